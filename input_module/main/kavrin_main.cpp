// KAVRIN, the input module: reads the names of its input, print and model
// database files from standard input, one per line.
// At a terminal it asks for each name; --help lists them. A failed run
// names its reason and print file on standard error.
#include <cstdio>
#include <exception>

#include "base/units.h"
#include "database/module_files.h"
#include "database/work_array.h"
#include "input_module/kavrin.h"
#include "input_module/kavrin_tables.h"

int main(int argc, char** argv) {
  if (tendra::module_command_line("KAVRIN", argc, argv)) return 0;
  int code = tendra::kKavrinFatal;
  try {
    tendra::WorkArray iwa(tendra::kKavrinWorkWords);
    code = tendra::KAVRIN(iwa.words());
  } catch (const std::exception& e) {
    std::fprintf(stderr, " *** KAVRIN STOPPED BY AN UNEXPECTED ERROR: %s\n", e.what());
    code = tendra::kKavrinFatal;
  }
  return tendra::module_finish_run("KAVRIN", code, tendra::kKavrinFatal);
}
