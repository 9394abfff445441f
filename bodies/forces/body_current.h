// The current at a point as the body force models read it, with the report
// they share when the current model fails.
#pragma once

namespace tendra {

// (U, V, W) of the run's current model at (X, Y, Z) and time T. On failure
// writes an empty line and the two message lines of the return code, each
// after `indent` blanks, on LUNIT and returns false (U, V, W unchanged).
bool body_current(float X, float Y, float Z, float T, float& U, float& V, float& W, int indent,
                  int LUNIT);

}  // namespace tendra
