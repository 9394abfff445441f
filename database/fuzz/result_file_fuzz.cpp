// Fuzz target: arbitrary bytes as a direct-access result file (static,
// dynamic or VIV results), read by key, names and file-pointer table through
// GETKAR, each part alone and all at once, then every array that the table
// locates read back as integers (compared with the file's words when the
// read reports no failure), reals of one and two words and doubles.
// Seeds: files written by PUTKAR and PUTIAR, PUTRAR, PUTDAR, with arrays
// stored, rewritten in place and rewritten as the last array.
// Built and run by scripts/fuzz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "database/result_files.h"

namespace tendra {
namespace {

constexpr int kResults = 11;  // recorded in KEY(10) by the writer
constexpr int kPrint = 22;
constexpr int kTableArrays = 100;
constexpr int kNames = 20;
// Room of the reader's arrays: a table entry asking for more is refused by
// the routines (-4), which is a path worth running too.
constexpr int kRoomWords = 4096;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("resfuzz");
}

std::vector<std::string> names(int n) {
  std::vector<std::string> v;
  for (int k = 1; k <= n; ++k) v.push_back("RES" + std::to_string(100 + k));
  return v;
}

void write_seed(const std::filesystem::path& corpus, std::string_view leaf, int table, int nnames,
                bool doubles) {
  const std::string path = dir().path(leaf);
  std::filesystem::remove(path);
  fuzz::open_records(kResults, path, kOpenUnknown);
  std::vector<std::int32_t> key(10, 0);
  std::vector<std::int32_t> mfp(2 * static_cast<std::size_t>(table), 0);
  std::vector<std::string> nm = names(nnames);
  key[1] = table;
  key[4] = nnames;
  int ierr = 0;
  PUTKAR(kResults, key, nm, mfp, 4, ierr);
  std::vector<std::int32_t> ia(300);
  for (std::size_t k = 0; k < ia.size(); ++k) ia[k] = static_cast<std::int32_t>(7000 + k);
  PUTIAR(key, mfp, ia, 7, 300, kPrint, ierr);
  const std::vector<float> ra = {1.5f, -2.0f, 3.25f, 0.0f, 1e30f, -1e-30f};
  PUTRAR(key, mfp, ra, 1, 2, 3, kPrint, ierr);
  PUTRAR(key, mfp, ra, 3, 6, 1, kPrint, ierr);
  if (doubles) {
    const std::vector<double> da = {3.141592653589793, -2.718281828459045, 1e300};
    PUTDAR(key, mfp, da, table, 3, 2, kPrint, ierr);
    PUTRAR(key, mfp, ra, 1, -1, 3, kPrint, ierr);
  }
  ia[0] = -1;
  PUTIAR(key, mfp, ia, 7, 0, kPrint, ierr);
  PUTKAR(kResults, key, nm, mfp, 4, ierr);
  unit_close(kResults);
  if (ierr == 0) fuzz::add_seed(corpus, leaf, path);
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  fuzz::open_print(kPrint);
  write_seed(corpus, "results.res", kTableArrays, kNames, true);
  write_seed(corpus, "small.res", 8, 1, false);
  units_reset();
}

// An integer array read without a failure holds the words of the file from
// the record that the table gives: anything else is data made up.
void check_read(std::span<const std::int32_t> mfp, int n, std::span<const std::int32_t> ia,
                const std::uint8_t* data, std::size_t size) {
  const std::int64_t rec = mfp[2 * static_cast<std::size_t>(n - 1)];
  const std::int64_t words = mfp[2 * static_cast<std::size_t>(n - 1) + 1];
  if (words <= 0) return;
  const std::uint64_t at = static_cast<std::uint64_t>(rec - 1) * kRecordBytes;
  const bool same = rec >= 1 && words <= static_cast<std::int64_t>(ia.size()) && at <= size &&
                    static_cast<std::uint64_t>(words) * 4 <= size - at &&
                    std::memcmp(ia.data(), data + at, static_cast<std::size_t>(words) * 4) == 0;
  if (!same) {
    std::fprintf(stderr, "result_file_fuzz: array %d read without failure differs from its %lld "
                         "words at record %lld of the file\n",
                 n, static_cast<long long>(words), static_cast<long long>(rec));
    std::abort();
  }
}

void read_arrays(std::span<const std::int32_t> mfp, const std::uint8_t* data, std::size_t size) {
  std::vector<std::int32_t> ia(kRoomWords);
  std::vector<float> ra(kRoomWords);
  std::vector<double> da(kRoomWords / 2);
  for (int n = 0; n <= kTableArrays + 1; ++n) {
    // Arrays the table does not locate take one path only: run it twice.
    const bool located = n >= 1 && n <= kTableArrays && mfp[2 * static_cast<std::size_t>(n - 1)] > 0;
    if (!located && n > 1 && n <= kTableArrays) continue;
    int ierr = 0;
    GETIAR(kResults, mfp, ia, n, kPrint, ierr);
    if (ierr == 0 && located) check_read(mfp, n, ia, data, size);
    GETRAR(kResults, mfp, ra, n, 1, kPrint, ierr);
    GETRAR(kResults, mfp, ra, n, 3, kPrint, ierr);
    GETDAR(kResults, mfp, da, n, 2, kPrint, ierr);
    // A short array of the caller: the stored length is refused.
    GETIAR(kResults, mfp, std::span<std::int32_t>(ia).first(5), n, kPrint, ierr);
  }
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string path = fuzz::stage_input(dir(), "input.res", data, size, kPrint);
  if (fuzz::open_records(kResults, path, kOpenReadOnly) == 0) {
    std::vector<std::int32_t> key(10, 0);
    std::vector<std::int32_t> mfp(2 * kTableArrays, 0);
    std::vector<std::string> nm(kNames);
    int ierr = 0;
    // The parts one at a time, as the modules read them, then all at once.
    for (int iop : {1, 2, 3, 0}) {
      ierr = 0;
      GETKAR(kResults, key, nm, mfp, iop, ierr);
    }
    if (ierr >= 0) read_arrays(mfp, data, size);
    // A table shorter than the file's: KEY(2) beyond it is refused.
    std::vector<std::int32_t> short_mfp(8, 0);
    std::vector<std::string> one_name(1);
    GETKAR(kResults, key, one_name, short_mfp, 0, ierr);
  }
  units_reset();
  return 0;
}
