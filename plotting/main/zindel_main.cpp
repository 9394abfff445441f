// ZINDEL, the plotting module: reads its commands from the terminal (or a
// script on standard input) through the command processor.
#include <cstdio>
#include <exception>

#include "base/units.h"
#include "plotting/zindel_commands.h"

int main() {
  using namespace tendra;
  constexpr int kUnexpected = 4;
  int code = 0;
  try {
    code = zindel::MAIN_ZINDEL();
  } catch (const std::exception& e) {
    std::fprintf(stderr, " *** ZINDEL STOPPED BY AN UNEXPECTED ERROR: %s\n", e.what());
    code = kUnexpected;
  }
  return units_finish_run("ZINDEL", code, kUnexpected);
}
