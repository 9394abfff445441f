// vokac: compiles a command-definition source into the binary file that the
// command processor loads at start-up.
//
//   vokac SOURCE OUTPUT
//
// The source is read line by line; blank lines and lines starting with "#"
// are skipped, keywords may be written in either case:
//   TITLE text                header columns 1-60 (shown in the banner)
//   VERSION text              header columns 62-66
//   DATE text                 header columns 68-75
//   TIME text                 header columns 77-80
//   COMMAND NAME [SUBSET n]   up to 4 hyphen-joined words of 1-12 characters
//   PARAM "leading text" TYPE KIND MAXIMUM [DEFAULT v...] [RANGE low high]
//         [VALID v...] [CASE option]
//   HELP text                 an explanatory line of the command or parameter
//                             just above (at most 80 characters)
// TYPE is INTEGER, REAL, NAME or TEXT (or 1-4), KIND 1-5 (integer, real,
// double precision, character, Hollerith words). Numbers of INTEGER and
// REAL parameters are stored as single reals; texts in 4-character items, so
// each valid entry of a NAME or TEXT parameter holds at most 4 characters.
// Values with blanks are written in double quotes.
//
// A source the file layout cannot hold is refused with its line number and
// exit code 1; counts beyond the limits of the command processor are written
// with a warning (such a file is refused when loaded).
#include <cstdio>
#include <exception>
#include <string>

#include "command_processor/vokac/source_compiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vokac SOURCE OUTPUT\n");
    return 2;
  }
  try {
    std::string message;
    const int status = tendra::cmdproc::compile_definition_source(argv[1], argv[2], message);
    if (!message.empty()) std::fprintf(stderr, "%s", message.c_str());
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vokac: %s\n", e.what());
    return 1;
  }
}
