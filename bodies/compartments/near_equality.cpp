/*
 * Holds the double-precision nearness test and the interpolation, which relies on RNEAR to return
 * end values unchanged.
 */
#include "bodies/compartments/near_equality.h"

#include <cmath>

namespace tendra::compartment {

bool DNEAR(double A, double B) {
  constexpr double kTol = static_cast<double>(1e-10F);
  if (std::fabs(A) < kTol) return std::fabs(B) < kTol;
  if (std::fabs(B) < kTol) return false;
  return std::fabs(A - B) < kTol;
}

float RLINT(float X1, float X, float X2, float Y1, float Y2) {
  // Testing X1 against X2 first keeps a near-zero divisor out of the last line.
  if (RNEAR(X1, X2) || RNEAR(X1, X)) return Y1;
  if (RNEAR(X2, X)) return Y2;
  return Y1 + (X - X1) * (Y2 - Y1) / (X2 - X1);
}

}  // namespace tendra::compartment
