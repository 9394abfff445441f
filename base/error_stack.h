// The error stack: a routine that fails returns a negative status after
// writing a short block naming itself, a label near the failure and the
// status; each caller that receives it reports itself the same way, so the
// print file shows the chain from the failure up to the module routine.
#pragma once

#include <string_view>

namespace tendra {

// Writes the report block of routine `name` (full given length, trailing
// blanks included) at `label` to `unit`. IERR < 0 gives the error form,
// IERR > 0 the warning form; both leave IERR as it is. IERR = 0 gives the
// error form with a note and sets IERR to -1, so the chain of returns stops.
void ERRRTN(std::string_view name, int label, int unit, int& IERR);

// Reporter of the routines shared with the body-motion code: the same block
// as ERRRTN indented by one blank, nothing after the name, and nothing at
// all for IERR = 0. Never changes IERR.
void ERRWAR(std::string_view name, int label, int unit, int IERR);

}  // namespace tendra
