// Near-equality tests and the guarded linear interpolation of the
// compartment library. All tolerances are absolute.
#pragma once

#include <cmath>

namespace tendra::compartment {

// Single precision: |A - B| < 1e-6, where a value below 1e-10 counts as
// zero and is near only to a value below 1e-6. Inline: the clipping and
// integration loops test every vertex with it.
inline bool RNEAR(float A, float B) {
  constexpr float kZero = 1e-10F;
  constexpr float kTol = 1e-6F;
  if (std::fabs(A) < kZero) return std::fabs(B) < kTol;
  if (std::fabs(B) < kZero) return std::fabs(A) < kTol;
  return std::fabs(A - B) < kTol;
}

// Double precision with tolerance 1e-10 (the single-precision constant
// widened): a value below the tolerance is near only to another such value.
bool DNEAR(double A, double B);

// Y at X on the line through (X1, Y1) and (X2, Y2), extrapolating beyond
// them; Y1 when X1 is near X2 or X, Y2 when X2 is near X.
float RLINT(float X1, float X, float X2, float Y1, float Y2);

}  // namespace tendra::compartment
