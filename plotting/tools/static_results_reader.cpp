#include "plotting/tools/static_results_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <span>

#include "base/packed_text.h"
#include "base/units.h"
#include "database/result_files.h"

namespace tendra::plot_maker {

namespace {

constexpr int kStaticUnit = 21;
constexpr int kMessages = 6;
constexpr int kControlWords = 20;
constexpr int kKeyparWords = 12;

// The arrays of the file as its key and table give them, each checked to
// lie on the file's records before it is read.
class StaticResultsFile {
 public:
  explicit StaticResultsFile(std::string path) : path_(std::move(path)) {}
  ~StaticResultsFile() { unit_close(kStaticUnit); }

  // Opens the file and reads its key and table; why not, or empty.
  std::string open() {
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    if (unit_open(kStaticUnit, path_, how) != 0)
      return "cannot open the static results file " + path_;
    records_ = unit_record_count(kStaticUnit);
    std::vector<std::string> ids(64);
    int ierr = 0;
    GETKAR(kStaticUnit, key_, ids, {}, 1, ierr);
    // The table of key word 2 arrays, two words each, from the record of
    // key word 3 on: on the file, or this is no results file at all.
    if (ierr < 0 || key_[1] < 1 || !on_file(key_[2], 2 * std::int64_t{key_[1]}))
      return "not a static results file: " + path_;
    mfp_.assign(static_cast<std::size_t>(2 * key_[1]), 0);
    GETKAR(kStaticUnit, key_, ids, mfp_, 3, ierr);
    if (ierr < 0) return "the static results file's table cannot be read";
    return {};
  }

  // Whether array n is in the table.
  bool listed(std::int64_t n) const { return n >= 1 && n <= key_[1]; }

  // The element count of array n (of `words` words an element) when it is
  // stored whole on the file; 0 when it is not stored; -1 when the table
  // places it where the file's records cannot hold it.
  std::int64_t count(std::int64_t n, int words) const {
    if (!listed(n)) return 0;
    const std::int64_t first = mfp_[static_cast<std::size_t>(2 * n - 2)];
    const std::int64_t elements = mfp_[static_cast<std::size_t>(2 * n - 1)];
    if (first <= 0) return 0;
    return elements >= 1 && on_file(first, elements * words) ? elements : -1;
  }

  // "array n of c elements ...", the damage of an array count() refused.
  std::string misplaced(std::int64_t n) const {
    return damaged("array " + std::to_string(n) + " of " +
                   std::to_string(mfp_[static_cast<std::size_t>(2 * n - 1)]) +
                   " elements at record " +
                   std::to_string(mfp_[static_cast<std::size_t>(2 * n - 2)]) +
                   " does not lie on its " + std::to_string(records_) + " records");
  }

  std::string damaged(const std::string& what) const {
    return "the static results file " + path_ + " is damaged: " + what;
  }

  std::span<const std::int32_t> table() const { return mfp_; }

 private:
  // `words` words from record `first` on lie on the records after the key.
  bool on_file(std::int64_t first, std::int64_t words) const {
    if (first < 2 || words < 1) return false;
    return first + (words + kRecordWords - 1) / kRecordWords - 1 <= records_;
  }

  std::string path_;
  std::int64_t records_ = 0;
  std::array<std::int32_t, 10> key_{};
  std::vector<std::int32_t> mfp_;
};

}  // namespace

std::string unit_symbol(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  static const std::array<const char*, 16> kSymbols = {
      "s", "min", "h", "m", "mm", "cm", "km", "N", "kN", "MN", "GN", "kg", "t", "Mg", "g", "lbf"};
  for (const char* symbol : kSymbols) {
    const std::string s(symbol);
    if (s.size() == name.size() && std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        }))
      return s;
  }
  return name;
}

std::string read_static_state(const std::string& path, StaticState& s) {
  StaticResultsFile file(path);
  if (std::string why = file.open(); !why.empty()) return why;
  const auto mfp = file.table();
  int ierr = 0;
  const std::int64_t control_words = file.count(1, 1), keypar_words = file.count(2, 1);
  if (control_words < 0) return file.misplaced(1);
  if (keypar_words < 0) return file.misplaced(2);
  std::vector<std::int32_t> control(
      static_cast<std::size_t>(std::max<std::int64_t>(control_words, kControlWords)));
  std::vector<std::int32_t> keypar(
      static_cast<std::size_t>(std::max<std::int64_t>(keypar_words, kKeyparWords)));
  GETIAR(kStaticUnit, mfp, control, 1, kMessages, ierr);
  if (ierr != 0) return "no control record on the static results file";
  GETIAR(kStaticUnit, mfp, keypar, 2, kMessages, ierr);
  if (ierr != 0) return "no KEYPAR on the static results file";
  const std::int64_t nnod = control[3], ntot = control[9];
  s.nres = keypar[11];
  // KEYPAR words 22-29: the unit names of time, length, mass and force.
  if (keypar.size() >= 29) {
    const auto name = [&](int word) {
      return unit_symbol(unpack_text(
          std::span<const std::int32_t>(keypar).subspan(static_cast<std::size_t>(word - 1), 2)));
    };
    s.time_unit = name(22);
    s.length_unit = name(24);
    s.force_unit = name(28);
  }
  if (ntot == 0) return "no steps on the static results file (a catenary analysis alone)";
  if (nnod < 1 || s.nres < 1) return "no nodes or element results on the static results file";
  // Each step stores three arrays after the first fourteen.
  const std::int64_t coordinates = 3 * ntot + 13, results = 3 * ntot + 14;
  if (ntot < 0 || !file.listed(results)) {
    return file.damaged(std::to_string(ntot) + " steps in the control record, beyond its table");
  }
  const std::int64_t connections = file.count(6, 1);
  if (connections < 0) return file.misplaced(6);
  if (connections < 2 || connections % 2 != 0)
    return "no element connectivity on the static results file";
  const std::int64_t values = file.count(coordinates, 2);
  if (values < 0) return file.misplaced(coordinates);
  if (values == 0) return "the last step's coordinates are not stored (a data check?)";
  if (values != 3 * nnod) {
    return file.damaged("the last step's " + std::to_string(values) +
                        " coordinates, not three for each of " + std::to_string(nnod) + " nodes");
  }
  const std::int64_t forces = file.count(results, 2);
  if (forces < 0) return file.misplaced(results);
  if (forces == 0) return "the last step's element results are not stored";
  if (forces % s.nres != 0) {
    return file.damaged("the last step's " + std::to_string(forces) + " element results, not " +
                        std::to_string(s.nres) + " for each element");
  }
  s.mnpc.assign(static_cast<std::size_t>(connections), 0);
  GETIAR(kStaticUnit, mfp, s.mnpc, 6, kMessages, ierr);
  if (ierr != 0) return "no element connectivity on the static results file";
  for (std::size_t k = 0; k < s.mnpc.size(); ++k) {
    if (s.mnpc[k] < 1 || s.mnpc[k] > nnod) {
      return file.damaged("element " + std::to_string(k / 2 + 1) + " joins node " +
                          std::to_string(s.mnpc[k]) + " of " + std::to_string(nnod));
    }
  }
  s.coordinates.assign(static_cast<std::size_t>(values), 0.0);
  GETDAR(kStaticUnit, mfp, s.coordinates, static_cast<int>(coordinates), 2, kMessages, ierr);
  if (ierr != 0) return "the last step's coordinates are not stored (a data check?)";
  s.results.assign(static_cast<std::size_t>(forces), 0.0);
  GETDAR(kStaticUnit, mfp, s.results, static_cast<int>(results), 2, kMessages, ierr);
  if (ierr != 0) return "the last step's element results are not stored";
  return {};
}

}  // namespace tendra::plot_maker
