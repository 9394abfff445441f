// Fuzz target: a damaged model database or system file under a MURVAL run.
// The bundled eigenvalue input, as a data check or as its analysis, is run
// against the bundled example's model database and system file (KAVRIN and
// LOSTEG write them when the target starts), these damaged: the restore of
// the control data from the system file, the dynamic input's reading of the
// system arrays and of the model database, and the eigenvalue analysis read
// what both files hold.
// As in LOSTEG's model-database target the input is a list of changes to
// the files' words: 8 bytes each, a selector and a value (little-endian).
// The selector's bit 30 picks the system file rather than the model
// database, its low bits a word among those that matter (the header, the
// control words of every defined array, the words of the arrays on file and
// the start of the name table); its top bit adds the value to the word
// instead of replacing it. Bit 29 of the first selector runs the analysis
// rather than the data check (the analysis is the slower by far). Seeds: no
// change (the data check and the analysis of the valid files) and each word
// of the system's key records (KEYPAR and MPAR) raised by one under the
// analysis.
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment seafloor fem bodies coupling dynamic_module input_module static_module
// Link options: -Wl,--wrap=_ZN6tendra8stop_runEi
// Replay mutants: 0
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/key_results.h"
#include "database/raf_arrays.h"
#include "database/raf_file.h"
#include "database/work_array.h"
#include "dynamic_module/murval.h"
#include "static_module/fuzz/losteg_fuzz_support.h"

namespace tendra {
namespace {

// MURVAL's smallest work array holds the example's eigenvalue analysis.
constexpr int kMurvalRunWords = static_cast<int>(kMurvalMinWords);
// Words of the name table taken: its head and the first names.
constexpr std::int64_t kMurvalNameWords = 256;
constexpr std::uint32_t kAddBit = 0x80000000U, kSystemFileBit = 0x40000000U,
                        kAnalysisBit = 0x20000000U;
// KEYPAR and MPAR, the key records of the system.
constexpr int kMurvalKeypar = 15, kMurvalMpar = 16;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("murvaldb");
}

struct DatabaseFile {
  std::vector<std::int32_t> words;
  std::vector<std::uint32_t> chosen;
};

// The example's model database [0] and system file [1].
std::array<DatabaseFile, 2>& files() {
  static std::array<DatabaseFile, 2> f;
  return f;
}

void load(DatabaseFile& f, const std::string& path) {
  const std::vector<std::uint8_t> bytes = fuzz::read_file(path);
  if (bytes.empty() || bytes.size() % kRecordBytes != 0) std::abort();
  f.words.resize(bytes.size() / 4);
  std::memcpy(f.words.data(), bytes.data(), bytes.size());
  f.chosen = fuzz::database_words_that_matter(f.words, kMurvalNameWords);
  if (f.chosen.empty()) std::abort();
}

// The two files with the changes of one input.
std::array<std::vector<std::int32_t>, 2> changed_files(const std::uint8_t* data, std::size_t size) {
  const std::array<DatabaseFile, 2>& f = files();
  std::array<std::vector<std::int32_t>, 2> out{f[0].words, f[1].words};
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    std::uint32_t selector = 0;
    std::int32_t value = 0;
    std::memcpy(&selector, data + at, 4);
    std::memcpy(&value, data + at + 4, 4);
    const std::size_t which = (selector & kSystemFileBit) != 0 ? 1 : 0;
    const std::vector<std::uint32_t>& chosen = f[which].chosen;
    std::int32_t& w = out[which][chosen[(selector & (kAnalysisBit - 1)) % chosen.size()]];
    w = (selector & kAddBit) != 0 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(w) +
                                                              static_cast<std::uint32_t>(value))
                                  : value;
  }
  return out;
}

bool runs_analysis(const std::uint8_t* data, std::size_t size) {
  std::uint32_t first = 0;
  if (size >= 4) std::memcpy(&first, data, 4);
  return (first & kAnalysisBit) != 0;
}

// Seeds: no change, and each word of KEYPAR and MPAR on the system file
// raised by one, checked by the data check (an analysis of every one would
// make the replay of the seeds alone take minutes).
void write_seeds(const std::filesystem::path& corpus) {
  fuzz::add_seed_bytes(corpus, "unchanged", "", 0);
  // A change of a word to its own value: the analysis of the valid files.
  const std::array<std::uint32_t, 2> none{kAnalysisBit | kAddBit, 0};
  fuzz::add_seed_bytes(corpus, "analysis", none.data(), sizeof none);
  const DatabaseFile& sys = files()[1];
  const auto word = [&](std::int64_t k) {
    return k >= 1 && static_cast<std::size_t>(k) <= sys.words.size()
               ? sys.words[static_cast<std::size_t>(k - 1)]
               : 0;
  };
  const std::int64_t nla = word(6);
  for (const int n : {kMurvalKeypar, kMurvalMpar}) {
    const std::int64_t first = (static_cast<std::int64_t>(word(4 * nla + n)) - 1) * kRecordWords;
    const std::int64_t count = word(n);
    for (std::int64_t e = 0; e < count; ++e) {
      const auto c = std::find(sys.chosen.begin(), sys.chosen.end(),
                               static_cast<std::uint32_t>(first + e));
      if (c == sys.chosen.end()) continue;
      const std::array<std::uint32_t, 2> change{
          static_cast<std::uint32_t>(c - sys.chosen.begin()) | kSystemFileBit | kAddBit,
          1};
      fuzz::add_seed_bytes(corpus, "array_" + std::to_string(n) + "_word_" + std::to_string(e + 1),
                           change.data(), sizeof change);
    }
  }
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tendra;
  fuzz::make_example_files(dir());
  const std::string eigen = fuzz::file_text(fuzz::source_file("examples/catenary_riser_eigen.inp"));
  fuzz::write_file(dir().path("eigen.inp"), eigen.data(), eigen.size());
  const std::string check = fuzz::with_replaced(eigen, "  ANAL    EIGE", "  DATA    EIGE");
  fuzz::write_file(dir().path("check.inp"), check.data(), check.size());
  load(files()[0], dir().path("model.db"));
  load(files()[1], dir().path("basis_sys.db"));
  write_seeds(fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  static WorkArray wa(kMurvalRunWords);
  static std::vector<std::int32_t> mpfirr(2 * static_cast<std::size_t>(kMurvalMinMaxirr));
  static std::vector<std::int32_t> mpfdyn(2 * static_cast<std::size_t>(kMurvalMinMaxdyn));
  const std::array<std::vector<std::int32_t>, 2> changed = changed_files(data, size);
  const std::string model = dir().path("input_model.db");
  const std::string system = dir().path("input_sys.db");
  fuzz::write_file(model, changed[0].data(), 4 * changed[0].size());
  fuzz::write_file(system, changed[1].data(), 4 * changed[1].size());
  std::fill(wa.words().begin(), wa.words().end(), 0);
  std::fill(mpfirr.begin(), mpfirr.end(), 0);
  std::fill(mpfdyn.begin(), mpfdyn.end(), 0);
  raf_reset();
  arbook_reset();
  kvx_reset();
  fuzz::with_names(dir(),
                   {dir().path(runs_analysis(data, size) ? "eigen.inp" : "check.inp"),
                    dir().path("eigen.prt"), model, system,
                    dir().path("eigen_dmp.db"), dir().path("eigen_irr.ffi"),
                    dir().path("eigen_dyn.ffi"), dir().path("eigen.raf")},
                   [] {
                     int status = 0;
                     bool completed = false;
                     try {
                       MURVAL(wa.words(), wa.size(), "", mpfirr, kMurvalMinMaxirr, "",
                              kMurvalDefaultMaxirr, mpfdyn, kMurvalMinMaxdyn, "",
                              kMurvalDefaultMaxdyn, completed, status);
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
