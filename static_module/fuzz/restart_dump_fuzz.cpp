// Fuzz target: arbitrary bytes as the dump of a basis run, restored by a
// restart of the bundled example's static input as LOSTEG restores it (the
// model check, the restore of the control data, the fetch of the basis run's
// arrays and the enlarged input stores), against the example's model
// database and the static results file of its basis run, both written when
// the target starts. Seeds: the basis run's dump and its system file.
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment seafloor fem bodies coupling dynamic_module input_module static_module
// Link options: -Wl,--wrap=_ZN6tendra8stop_runEi
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/fuzz/fuzz_support.h"
#include "database/work_array.h"
#include "static_module/fuzz/losteg_fuzz_support.h"

namespace tendra {
namespace {

// A restart restores the basis run's work array: LOSTEG's default size.
constexpr int kRestartWords = static_cast<int>(kLostegDefaultWords);

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("rstdump");
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tendra;
  fuzz::make_example_files(dir());
  const std::string restart = fuzz::example_restart_statics();
  fuzz::write_file(dir().path("restart.inp"), restart.data(), restart.size());
  const std::filesystem::path corpus = fuzz::corpus_dir(*argc, *argv);
  fuzz::add_seed(corpus, "dump.db", dir().path("basis_dump.db"));
  fuzz::add_seed(corpus, "system.db", dir().path("basis_sys.db"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  static WorkArray wa(kRestartWords);
  const std::string dump = dir().path("input_dump.db");
  fuzz::write_file(dump, data, size);
  fuzz::read_static_input(dir(), wa, dir().path("restart.inp"), dir().path("model.db"), dump,
                          dir().path("basis_sta.ffi"));
  return 0;
}

// A fatal stop of the run under test ends its input, not the fuzzing process.
extern "C" [[noreturn]] void __wrap__ZN6tendra8stop_runEi(int code) {
  throw tendra::fuzz::FatalStop{code};
}
