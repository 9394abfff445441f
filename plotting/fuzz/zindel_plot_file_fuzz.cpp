// Fuzz target: arbitrary bytes as the plot file that ZINDEL opens, the
// whole program run (see zindel_fuzz_support.h) on a script that lists the
// plots, selects each of the first six in turn, draws it on the display and
// the PostScript device, stores it on a pseudo-file and ends, as the
// bundled examples' scripts do. A damaged plot may fail its command; the
// run must end normally whatever the file holds.
// Seeds: a plot file of one plot of each type 1-4 from the plot writer.
// Libraries: command_processor plotting
// Replay mutants: 8
// Link options: -Wl,--wrap=_ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE -Wl,--wrap=_ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE
// Built and run by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plotting/fuzz/zindel_fuzz_support.h"

namespace tendra {
namespace {

constexpr std::string_view kScript =
    "OPEN-PLOT-FILE input.plo\nLIST-FILE-CONTENT PL\nOPEN-GPGS-FILE \"pictures.qdl\"\n"
    "SELECT-PICTURE 1\nREMOTE-PLOT\nSTORE-PLOT\nSELECT-PICTURE 2\nREMOTE-PLOT\nSTORE-PLOT\n"
    "SELECT-PICTURE 3\nREMOTE-PLOT\nSTORE-PLOT\nSET-VIEW-PARAMETERS -60 0 30\n"
    "SELECT-PICTURE 4\nREMOTE-PLOT\nSTORE-PLOT\nSELECT-PICTURE 5\nREMOTE-PLOT\n"
    "SELECT-PICTURE 6\nREMOTE-PLOT\nLIST-FILE-CONTENT GP\nSTOP\n";

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tendra;
  zindel_fuzz::prepare_program();
  const std::filesystem::path corpus = fuzz::corpus_dir(*argc, *argv);
  if (!corpus.empty()) {
    const std::string path = zindel_fuzz::definitions_dir().path("seed.plo");
    if (!zindel_fuzz::write_plot_file(path)) std::abort();
    fuzz::add_seed(corpus, "plots.plo", path);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const bool ok = zindel_fuzz::in_run_dir([&] {
    fuzz::write_file("input.plo", data, size);
    fuzz::write_file("script.in", kScript.data(), kScript.size());
    return zindel_fuzz::run_program("script.in");
  });
  if (!ok) std::abort();
  return 0;
}
