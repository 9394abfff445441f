// Fuzz target: arbitrary bytes as ZINDEL's standard input, the whole
// program run on them (see zindel_fuzz_support.h) in a folder that holds a
// plot file of the four plot types (plots.plo, written by the plot writer)
// and a macro file (plots.mac), so that the commands open, list, select,
// draw, store and print pictures, run macros and fail in every way a
// script can make them. The run must end: with the end of its input, the
// end command, a confirmed ABORT, or the read budget.
// Seeds: scripts of the bundled examples' kind, of the macro commands and
// of the commands' failures.
// Libraries: command_processor plotting
// Replay mutants: 6
// Link options: -Wl,--wrap=_ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE -Wl,--wrap=_ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE
// Built and run by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plotting/fuzz/zindel_fuzz_support.h"

namespace tendra {
namespace {

constexpr std::string_view kMacros =
    ">M,PICTURES\nSELECT-PICTURE 1\nREMOTE-PLOT\nSELECT-PICTURE\n2\n>E\n"
    ">M,LOOP\nPAGE 1\nEXECUTE-MACRO plots.mac LOOP\n>E\n>ENDFILE\n";

std::vector<std::uint8_t>& plot_file() {
  static std::vector<std::uint8_t> bytes;
  return bytes;
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  const std::vector<std::pair<std::string_view, std::string_view>> seeds = {
      {"pictures.zin",
       "OPEN-PLOT-FILE plots.plo\nLIST-FILE-CONTENT PL\nSELECT-PICTURE 1\nREMOTE-PLOT\n"
       "SELECT-PICTURE 2\nREMOTE-PLOT\nSELECT-PICTURE 3\nDISPLAY-PLOT\n"
       "SET-VIEW-PARAMETERS -60 0 30\nSELECT-PICTURE 4\nREMOTE-PLOT\nSTOP\n"},
      {"files.zin",
       "OPEN-PRINT-FILE zindel.lis\nOPEN-PLOT-FILE plots.plo\nOPEN-GPGS-FILE \"pictures.qdl\"\n"
       "ASSIGN-PICTURE-PARTS ON ON OFF ON ON ON\nSELECT-PICTURE 2\nSTORE-PLOT\n"
       "OPEN-GPGS-FILE pictures.qdl\nLIST-FILE-CONTENT GP\nLIST-FILE-CONTENT PR\n"
       "PRINT-QDL-STATUS\nLIST-OPEN-FILES\nCLOSE-PRINT-FILE\nCLOSE-GPGS-FILE\nCLOSE-PLOT-FILE\n"
       "STOP\n"},
      {"settings.zin",
       "OPEN-PLOT-FILE plots.plo\nSET-AXIS-RANGE 0 5 0 50\nSELECT-GRID-TYPE 2\nPAGE 1\n"
       "SET-AUTO-DISPLAY OFF\nSET-AXIS-DEPENDANCY ON OFF\nSET-ANIMATION ON 0\n"
       "DEFINE-PICTURE-TITLES 9 'A TITLE OF MORE THAN TWENTY CHARACTERS'\n"
       "SELECT-COLOUR 1 2 3 4 5 6\n"
       "SET-LETTER-FORMAT\nSET-REMOTE-DEVICE EPS 0\nSELECT-PICTURE 1\nREMOTE-PLOT\n"
       "CLOSE-REMOTE-DEVICE\nSET-DISPLAY-DEVICE PS\nSELECT-PICTURE 3\nDISPLAY-PLOT\nSTOP\n"},
      {"macros.zin",
       "OPEN-PLOT-FILE plots.plo\nEXECUTE-MACRO plots.mac PICTURES\nLIST-MACROS plots.mac\n"
       "DEFINE-MACRO new.mac ONE\nSELECT-PICTURE 4\nEND-MACRO\nEXECUTE-MACRO new.mac ONE\n"
       "DELETE-MACRO plots.mac PICTURES\nEXECUTE-MACRO plots.mac LOOP\nSTOP\n"},
      {"failures.zin",
       "SELECT-PICTURE 1\nOPEN-PLOT-FILE none.plo\nOPEN-PLOT-FILE plots.plo\nSELEKT 1\nS-P 1\n"
       "SELECT-PICTURE 9\nSELECT-PICTURE x\n0\nREMOTE-PLOT\nSET-DISPLAY-DEVICE XYZ\n"
       "OPEN-PRINT-FILE plots.plo\nEXECUTE-MACRO none.mac A\nHELP SELECT-PICTURE\nREPEAT ON\n"
       "1\n!\nABORT YES\nSELECT-PICTURE\n"},
  };
  for (const auto& [leaf, text] : seeds)
    fuzz::add_seed_bytes(corpus, leaf, text.data(), text.size());
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace tendra;
  zindel_fuzz::prepare_program();
  const std::string path = zindel_fuzz::definitions_dir().path("plots.plo");
  if (!zindel_fuzz::write_plot_file(path)) std::abort();
  plot_file() = fuzz::read_file(path);
  write_seeds(fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const bool ok = zindel_fuzz::in_run_dir([&] {
    fuzz::write_file("plots.plo", plot_file().data(), plot_file().size());
    fuzz::write_file("plots.mac", kMacros.data(), kMacros.size());
    fuzz::write_file("script.in", data, size);
    return zindel_fuzz::run_program("script.in");
  });
  if (!ok) std::abort();
  return 0;
}
