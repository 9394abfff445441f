// Fuzz target: arbitrary bytes as LOSTEG's static input, read by the static
// input reader as LOSTEG reads it, against the model database of the bundled
// example (written by KAVRIN when the target starts) and, for a restart,
// the dump and static results file of the example's basis run. Seeds: the
// example's static input, the same as a restart of its basis run, and the
// static inputs of the static tests' fixtures.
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

// Room for the example's model and its input stores, a quarter of LOSTEG's
// default work array.
constexpr int kStaticInputWords = 1'000'000;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("stainp");
}

void write_static_input_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  const std::string example =
      fuzz::file_text(fuzz::source_file("examples/catenary_riser_static.inp"));
  fuzz::add_seed_bytes(corpus, "example.inp", example.data(), example.size());
  const std::string restart = fuzz::example_restart_statics();
  fuzz::add_seed_bytes(corpus, "restart.inp", restart.data(), restart.size());
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator(fuzz::source_file("static_module/tests/fixtures"), ec)) {
    const std::string leaf = e.path().filename().string();
    if (leaf.size() > 11 && leaf.ends_with("_static.inp")) {
      fuzz::add_seed(corpus, leaf, e.path().string());
    }
  }
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tendra;
  fuzz::make_example_files(dir());
  write_static_input_seeds(fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  static WorkArray wa(kStaticInputWords);
  const std::string input = dir().path("job.inp");
  fuzz::write_file(input, data, size);
  fuzz::read_static_input(dir(), wa, input, dir().path("model.db"), dir().path("basis_dump.db"),
                          dir().path("basis_sta.ffi"));
  return 0;
}

// A fatal stop of the run under test ends its input, not the fuzzing process.
extern "C" [[noreturn]] void __wrap__ZN6tendra8stop_runEi(int code) {
  throw tendra::fuzz::FatalStop{code};
}
