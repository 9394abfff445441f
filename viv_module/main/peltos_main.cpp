// PELTOS, the VIV module: reads the names of its input, print, system and
// VIV result files from standard input, one per line.
#include <cstdio>
#include <exception>

#include "base/units.h"
#include "database/numbered_arrays.h"
#include "viv_module/peltos.h"

int main() {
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
  return units_finish_run("PELTOS", code, kPeltosFiles);
}
