// ZINDEL, the plotting module: reads its commands from the terminal (or a
// script on standard input) through the command processor; --help says so.
#include <cstdio>
#include <exception>
#include <string_view>

#include "base/units.h"
#include "plotting/zindel_commands.h"

namespace {

constexpr std::string_view kHelp =
    "ZINDEL, the plotting module of TENDRA, reads its commands from the terminal,\n"
    "or from a script on standard input:\n"
    "  zindel < plots.zin\n"
    "It reads the plot file that the plot maker wrote from the analysis results.\n"
    "Its command definitions come from $TENDRA_PLO_VOKA or\n"
    "$TENDRA_HOME/etc/zindel.voka, its logo from $TENDRA_PLO_LOGO or\n"
    "$TENDRA_HOME/etc/logo.dat. At its prompt, HELP lists the commands.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tendra;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
      return 0;
    }
  }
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
