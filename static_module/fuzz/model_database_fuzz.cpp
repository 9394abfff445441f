// Fuzz target: a damaged model database under a LOSTEG run. The bundled
// example's static input, made a data-check run, is read against the damaged
// database and the system generated and stored, as LOSTEG does before its
// analysis: the restore of the control data, the input's cross-checks
// against the model and the generation read every array the database holds.
// The example's model database (KAVRIN writes it when the target starts) is
// mostly control data and name table of arrays that are never defined, so
// the input is a list of changes to its words rather than the whole file:
// 8 bytes each, a selector and a value (little-endian). The selector picks a
// word among those that matter (the header, the control words of every
// defined array, the words of the arrays on file and the start of the name
// table); its top bit adds the value to the word instead of replacing it, so
// that counts off by a little are as near as counts far out of range. Seeds:
// no change (the valid model) and one count of each model array raised by
// one.
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment seafloor fem bodies coupling dynamic_module input_module static_module
// Link options: -Wl,--wrap=_ZN6tendra8stop_runEi
// Replay mutants: 1
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "database/work_array.h"
#include "static_module/fuzz/losteg_fuzz_support.h"
#include "static_module/losteg.h"

namespace tendra {
namespace {

// LOSTEG's smallest work array holds the example with room to spare.
constexpr int kModelRunWords = static_cast<int>(kLostegMinWords);
// Words of the name table taken: its head and the first names.
constexpr std::size_t kNameTableWords = 256;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("modeldb");
}

struct ModelWords {
  std::vector<std::int32_t> file;     // the example's database, word by word
  std::vector<std::uint32_t> chosen;  // indices (from 0) of the words that matter
};

ModelWords& model() {
  static ModelWords m;
  return m;
}

// The changes of one input applied to a copy of the example's words.
std::vector<std::int32_t> changed_words(const std::uint8_t* data, std::size_t size) {
  const ModelWords& m = model();
  std::vector<std::int32_t> words = m.file;
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    std::uint32_t selector = 0;
    std::int32_t value = 0;
    std::memcpy(&selector, data + at, 4);
    std::memcpy(&value, data + at + 4, 4);
    const bool add = (selector & 0x80000000U) != 0;
    std::int32_t& w = words[m.chosen[(selector & 0x7FFFFFFFU) % m.chosen.size()]];
    w = add ? static_cast<std::int32_t>(static_cast<std::uint32_t>(w) +
                                        static_cast<std::uint32_t>(value))
            : value;
  }
  return words;
}

void write_seeds(const std::filesystem::path& corpus) {
  fuzz::add_seed_bytes(corpus, "unchanged", "", 0);
  const ModelWords& m = model();
  const std::int64_t nla = m.file.size() > 5 ? m.file[5] : 0;
  for (std::size_t c = 0; c < m.chosen.size(); ++c) {
    const std::int64_t k = static_cast<std::int64_t>(m.chosen[c]) + 1;
    if (k <= 10 || k > nla) continue;  // the element counts MAD(n) only
    const std::array<std::uint32_t, 2> change{static_cast<std::uint32_t>(c) | 0x80000000U, 1};
    fuzz::add_seed_bytes(corpus, "count_" + std::to_string(k), change.data(), sizeof change);
  }
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tendra;
  fuzz::make_example_files(dir());
  // A data-check run: input and generation, no analysis.
  const std::string check = fuzz::with_replaced(
      fuzz::file_text(fuzz::source_file("examples/catenary_riser_static.inp")),
      "  1       CATRIS  1", "  0       CATRIS  1");
  fuzz::write_file(dir().path("check.inp"), check.data(), check.size());
  const std::vector<std::uint8_t> bytes = fuzz::read_file(dir().path("model.db"));
  if (bytes.empty() || bytes.size() % kRecordBytes != 0) std::abort();
  ModelWords& m = model();
  m.file.resize(bytes.size() / 4);
  std::memcpy(m.file.data(), bytes.data(), bytes.size());
  m.chosen = fuzz::database_words_that_matter(m.file, kNameTableWords);
  if (m.chosen.empty()) std::abort();
  write_seeds(fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  static WorkArray wa(kModelRunWords);
  static std::vector<std::int32_t> mpfsta(2 * static_cast<std::size_t>(kLostegMinMaxsta));
  const std::vector<std::int32_t> words = changed_words(data, size);
  const std::string path = dir().path("input_model.db");
  fuzz::write_file(path, words.data(), 4 * words.size());
  std::fill(wa.words().begin(), wa.words().end(), 0);
  std::fill(mpfsta.begin(), mpfsta.end(), 0);
  fuzz::with_names(dir(),
                   {dir().path("check.inp"), dir().path("check.prt"), path,
                    dir().path("check_sys.db"), dir().path("check_dump.db"),
                    dir().path("check_sta.ffi")},
                   [] {
                     int status = 0;
                     try {
                       LOSTEG(wa.words(), wa.size(), "", mpfsta, kLostegMinMaxsta, "",
                              kLostegDefaultMaxsta, status);
                     } catch (const fuzz::FatalStop& stop) {
                       status = stop.code;
                     }
                     return status;
                   });
  return 0;
}

// A fatal stop of the run under test ends its input, not the fuzzing process.
extern "C" [[noreturn]] void __wrap__ZN6tendra8stop_runEi(int code) {
  throw tendra::fuzz::FatalStop{code};
}
