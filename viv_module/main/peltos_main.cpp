// PELTOS, the VIV module: reads the names of its input, print, system and
// VIV result files from standard input, one per line.
// At a terminal it asks for each name; --help lists them. A failed run
// names its reason and print file on standard error.
#include <cstdio>
#include <exception>

#include "base/units.h"
#include "database/module_files.h"
#include "database/numbered_arrays.h"
#include "viv_module/peltos.h"

int main(int argc, char** argv) {
  if (tendra::module_command_line("PELTOS", argc, argv)) return 0;
  using namespace tendra;
  int code = 0;
  // The VIV module places its arrays without pairing words.
  set_array_placement(ArrayPlacement::kUnpaired);
  try {
    code = MAIN_PELTOS();
  } catch (const std::exception& e) {
    std::fprintf(stderr, " *** PELTOS STOPPED BY AN UNEXPECTED ERROR: %s\n", e.what());
    code = kPeltosFiles;
  }
  return module_finish_run("PELTOS", code, kPeltosFiles);
}
