// Fuzz target: a damaged VIV result file as MURVAL reads it for the
// time-domain VIV loads. The bundled example's system file (KAVRIN and
// LOSTEG write it when the target starts) is restored into a work array as
// MURVAL's start restores it, with the seed array of the time-domain VIV
// loads; a VIV result file of two response frequencies is written
// for its model in the layout of the VIV module. Each input is a list of
// changes to that file's words, 8 bytes each, a selector and a value
// (little-endian): the selector's low bits pick a word among those that
// size or place what the import reads (the key, the table entries of the
// arrays it reads, the control record and the first words of every array),
// its top bit adds the value to the word instead of replacing it. The
// import (REAVIV) then reads the file into a fresh copy of the work array.
// Seeds: no change, and the counts that once asked for gigabytes (the
// table's length, the number of response frequencies, the control
// record's length).
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment seafloor fem bodies coupling dynamic_module input_module static_module
// Link options: -Wl,--wrap=_ZN6tendra8stop_runEi
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/viv_import.h"
#include "dynamic_module/murval.h"
#include "static_module/fuzz/losteg_fuzz_support.h"

namespace tendra {
namespace {

constexpr int kWords = static_cast<int>(kMurvalMinWords);
constexpr int kPrint = 79;
constexpr int kFrequencies = 2;
constexpr std::uint32_t kAddBit = 0x80000000U;
// The seed array of the time-domain VIV loads (its word 2 the seed).
constexpr int kVivSeedArray = 248;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("vivfile");
}

struct Setup {
  WorkArray wa{kWords};
  std::vector<std::int32_t> restored;  // the work array after the set-up
  std::vector<std::int32_t> file;      // the VIV result file's words
  std::vector<std::uint32_t> chosen;   // indices of the words worth changing
};

Setup& setup() {
  static Setup s;
  return s;
}

// The system restored as MURVAL's start restores it, its arrays fetched,
// and the seed array defined.
void restore_system() {
  Setup& s = setup();
  if (fuzz::open_records(INSPAR(26), dir().path("basis_sys.db"), kOpenReadOnly) != 0) std::abort();
  fuzz::open_print(kPrint);
  int ierr = 0;
  DMSRST(s.wa.words(), kWords, INSPAR(26), INSPAR(3), kPrint, 1, ierr);
  if (ierr != 0) std::abort();
  for (const int n : {15, 16, 60, 27, 20, 24, 17, 18, 51, 31, 390, 392}) {
    DMSFET(s.wa.words(), n, 0, 0, 0, 0, 1, ierr);
    if (ierr != 0) std::abort();
  }
  int pos = 0;
  DEFAL1(s.wa.words(), kVivSeedArray, 2, INSPAR(5), pos, 1, ierr);
  if (ierr != 0) std::abort();
  const ArrayViews v(s.wa.words());
  v.ints(kVivSeedArray)[0] = 11;
  v.ints(kVivSeedArray)[1] = 280495;
  s.restored.assign(s.wa.words().begin(), s.wa.words().end());
}

// The VIV result file of the restored model: a load at every tenth
// equation, a damping diagonal, added-mass coefficient 1.
void write_viv_file(const std::string& path) {
  const ArrayViews v(setup().wa.words());
  const auto mpar = v.ints(16);
  const int nnod = mpar[0], nel = mpar[1], neq = mpar[10], nsky = mpar[11];
  constexpr int kUnit = 68;
  if (fuzz::open_records(kUnit, path, kOpenUnknown) != 0) std::abort();
  std::vector<std::int32_t> key(10, 0), mfp(2 * 2000, 0);
  key[1] = 2000, key[4] = 10, key[9] = kUnit;
  const std::vector<std::string> ids(10, "VIVFUZ");
  int ierr = 0;
  PUTKAR(kUnit, key, ids, mfp, 2, ierr);
  for (int k = 1; k <= 9; ++k) PUTIAR(key, mfp, std::vector<std::int32_t>{k}, k, 1, kPrint, ierr);
  PUTRAR(key, mfp, std::vector<float>{1.0F}, 10, 1, 1, kPrint, ierr);
  std::vector<std::int32_t> control(20, 0);
  control[0] = nnod, control[1] = nel, control[9] = 2, control[16] = kFrequencies;
  PUTIAR(key, mfp, control, 11, 20, kPrint, ierr);
  PUTRAR(key, mfp, std::vector<float>{0.5F, 1.5F}, 12, kFrequencies, 1, kPrint, ierr);
  PUTRAR(key, mfp, std::vector<float>{0.2F, 0.4F}, 13, kFrequencies, 1, kPrint, ierr);
  std::vector<double> load(2 * static_cast<std::size_t>(neq), 0.0);
  for (std::size_t j = 0; j < load.size(); j += 20) load[j] = 0.5;
  const std::array<std::vector<double>, 5> blocks = {
      std::vector<double>(static_cast<std::size_t>(nnod), 0.1), load, load,
      std::vector<double>(static_cast<std::size_t>(nsky), 0.01),
      std::vector<double>(static_cast<std::size_t>(nel), 1.0)};
  int k = 14;
  for (const std::vector<double>& b : blocks) {
    for (int f = 0; f < kFrequencies; ++f) {
      PUTDAR(key, mfp, b, k++, static_cast<int>(b.size()), 2, kPrint, ierr);
    }
  }
  PUTKAR(kUnit, key, ids, mfp, 3, ierr);
  if (ierr != 0) std::abort();
  unit_close(kUnit);
}

// The words of the file worth changing: the key, the table entries of the
// arrays on file, the whole control record and the first two words of
// every other array.
void choose_words() {
  Setup& s = setup();
  const auto word = [&](std::int64_t k) { return s.file[static_cast<std::size_t>(k - 1)]; };
  for (std::uint32_t k = 0; k < 10; ++k) s.chosen.push_back(k);
  const std::int64_t table = (std::int64_t{word(3)} - 1) * kRecordWords;
  for (int n = 1; n <= 13 + 5 * kFrequencies; ++n) {
    const std::int64_t e = table + 2 * (n - 1);
    s.chosen.push_back(static_cast<std::uint32_t>(e));
    s.chosen.push_back(static_cast<std::uint32_t>(e + 1));
    const std::int64_t first = (std::int64_t{word(e + 1)} - 1) * kRecordWords;
    const int words = n == 11 ? 20 : 2;
    for (int w = 0; w < words; ++w) s.chosen.push_back(static_cast<std::uint32_t>(first + w));
  }
}

void write_seeds(const std::filesystem::path& corpus) {
  fuzz::add_seed_bytes(corpus, "unchanged", "", 0);
  const Setup& s = setup();
  const auto index_of = [&](std::int64_t k) {
    return static_cast<std::uint32_t>(
        std::find(s.chosen.begin(), s.chosen.end(), static_cast<std::uint32_t>(k - 1)) -
        s.chosen.begin());
  };
  const std::int64_t table = (std::int64_t{s.file[2]} - 1) * kRecordWords;
  const std::int64_t control = (std::int64_t{s.file[static_cast<std::size_t>(table + 20)]} - 1) *
                               kRecordWords;
  const struct {
    const char* name;
    std::int64_t word;
    std::int32_t value;
  } seeds[] = {{"table_of_2_31_arrays", 2, 2'147'483'647},
               {"a_billion_frequencies", control + 17, 1'000'000'000},
               {"control_record_of_2_31_words", table + 22, 2'147'483'647}};
  for (const auto& seed : seeds) {
    const std::array<std::uint32_t, 2> change{index_of(seed.word),
                                              static_cast<std::uint32_t>(seed.value)};
    fuzz::add_seed_bytes(corpus, seed.name, change.data(), sizeof change);
  }
}

// REAVIV on `file` in a fresh copy of the restored work array; its status.
int import_file(const std::vector<std::int32_t>& file) {
  Setup& s = setup();
  const std::string path = dir().path("input_viv.ffi");
  fuzz::write_file(path, file.data(), 4 * file.size());
  constexpr int kUnit = 68;
  if (fuzz::open_records(kUnit, path, kOpenReadOnly) != 0) return -1;
  std::copy(s.restored.begin(), s.restored.end(), s.wa.words().begin());
  const std::array<float, 2> spec = {0.0F, 0.0F};
  int ierr = 0;
  try {
    REAVIV(s.wa.words(), {}, spec, kUnit, kPrint, ierr);
  } catch (const fuzz::FatalStop&) {
    ierr = -1;
  }
  unit_close(kUnit);
  return ierr;
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tendra;
  fuzz::make_example_files(dir());
  restore_system();
  write_viv_file(dir().path("viv.ffi"));
  const std::vector<std::uint8_t> bytes = fuzz::read_file(dir().path("viv.ffi"));
  if (bytes.empty() || bytes.size() % kRecordBytes != 0) std::abort();
  setup().file.resize(bytes.size() / 4);
  std::memcpy(setup().file.data(), bytes.data(), bytes.size());
  choose_words();
  // The undamaged file imports whole: else the target tests nothing.
  if (import_file(setup().file) != 0) std::abort();
  write_seeds(fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  Setup& s = setup();
  std::vector<std::int32_t> file = s.file;
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    std::uint32_t selector = 0;
    std::int32_t value = 0;
    std::memcpy(&selector, data + at, 4);
    std::memcpy(&value, data + at + 4, 4);
    const std::uint32_t k = s.chosen[(selector & ~kAddBit) % s.chosen.size()];
    if (k >= file.size()) continue;
    std::int32_t& w = file[k];
    w = (selector & kAddBit) != 0 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(w) +
                                                              static_cast<std::uint32_t>(value))
                                  : value;
  }
  import_file(file);
  return 0;
}

// A fatal stop of the run under test ends its input, not the fuzzing process.
extern "C" [[noreturn]] void __wrap__ZN6tendra8stop_runEi(int code) {
  throw tendra::fuzz::FatalStop{code};
}
