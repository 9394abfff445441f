// The text description of a coupled run's vessel body, as docs/body-file.md
// gives it: one keyword line per quantity, SI units, turned into the body
// system that the coupling-file writer makes the run's three coupling files
// of (the initial-condition and pregenerated-data databases and the body
// time-series file).
#pragma once

#include <string>

#include "bodies/coupling_file_writer.h"

namespace tendra {

// The outcome of reading a description: the body system, or the first bad
// line's number (from 1, 0 for the text as a whole) and the reason.
struct BodyDescription {
  CouplingFixture body;
  int line = 0;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads the description TEXT. A line is a keyword and its values; '#'
// starts a comment; blank lines are skipped. Refused: an unknown keyword,
// a missing, extra or unreadable value, a value out of its range (a mass
// or waterplane area not positive, a tank whose masses do not rise), a
// keyword given twice, a description without its BODY line or MASS, or
// text after END.
BodyDescription read_body_description(const std::string& text);

}  // namespace tendra
