// The text description of a coupled run's vessel bodies, as
// docs/body-file.md gives it: one keyword line per quantity, SI units,
// turned into the body system that the coupling-file writer makes the run's three coupling files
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
// starts a comment; blank lines are skipped. The lines of the body system
// (sea, wind, current, time step) come first, then a block per body from
// its BODY line. Refused: an unknown keyword, a missing, extra or
// unreadable value, a value out of its range (a mass or waterplane area
// not positive, a tank whose masses do not rise, a line lighter than its
// buoyancy, a direction table that does not run from 0 to 2 pi in steps
// of at most pi/4, drift frequencies not equally spaced), a keyword given
// twice in its block, a table without the line it needs (drift without a
// sea, wind coefficients without a wind, current coefficients without a
// current profile), a body without its BODY line (named BODY1, BODY2, ...
// in order) or MASS, or text after END.
BodyDescription read_body_description(const std::string& text);

}  // namespace tendra
