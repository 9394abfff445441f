/*
 * Builds a plane from three points and cuts segments with such planes. PLANE3 delivers double
 * coefficients while SEGPLN takes them as float, then works first in double and, for negative
 * results, once more in float.
 */
#include "bodies/compartments/planes.h"

#include <cmath>

#include "bodies/compartments/near_equality.h"

namespace tendra::compartment {

void PLANE3(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
            float z3, double& A, double& B, double& C, double& D) {
  A = B = C = D = 0.0;
  if (x1 == 10000.0F || x2 == 10000.0F || x3 == 10000.0F) return;
  constexpr float kSame = 0.00001F;
  bool special = false;
  if (std::fabs(x1 - x2) < kSame && std::fabs(x1 - x3) < kSame) {
    A = 1.0, B = 0.0, C = 0.0, D = x1;
    special = true;
  }
  if (std::fabs(y1 - y2) < kSame && std::fabs(y1 - y3) < kSame) {
    A = 0.0, B = 1.0, C = 0.0, D = y1;
    special = true;
  }
  if (std::fabs(z1 - z2) < kSame && std::fabs(z1 - z3) < kSame) {
    A = 0.0, B = 0.0, C = 1.0, D = z1;
    special = true;
  }
  if (!special) {
    const double ax = static_cast<double>(x2) - x1, ay = static_cast<double>(y2) - y1,
                 az = static_cast<double>(z2) - z1;
    const double bx = static_cast<double>(x3) - x1, by = static_cast<double>(y3) - y1,
                 bz = static_cast<double>(z3) - z1;
    // The normal is the cross product of the two edges from P1. The points (1, 0, 0), (0, 1, 0)
    // and (0, 0, 1) give A = B = C = D = 1, scaled below to 100 each.
    A = ay * bz - az * by;
    B = az * bx - ax * bz;
    C = ax * by - ay * bx;
    D = A * x1 + B * y1 + C * z1;
  }
  // Scaling by a negative D also turns the normal round, so D ends up positive. A plane through
  // the origin keeps its unscaled coefficients.
  if (D != 0.0) {
    const double s = 100.0 / D;
    A *= s;
    B *= s;
    C *= s;
    D = 100.0;
  }
}

void SEGPLN(float A, float B, float C, float D, float x1, float y1, float z1, float x2, float y2,
            float z2, float& xc, float& yc, float& zc, int& status) {
  const float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  // h is what P1 lacks to reach D, and den is the gain from P1 to P2. For 20 x = 100 and x running
  // from 0 to 10, h = 100 and den = 200, so t = 0.5 and xc = 5.
  const auto h = static_cast<float>(static_cast<double>(D) - static_cast<double>(A) * x1 -
                                    static_cast<double>(B) * y1 - static_cast<double>(C) * z1);
  const double den =
      static_cast<double>(A) * dx + static_cast<double>(B) * dy + static_cast<double>(C) * dz;
  if (DNEAR(den, 0.0)) {
    xc = yc = zc = 0.0F;
    status = DNEAR(h, 0.0) ? -2 : -3;
  } else {
    const double t = h / den;
    xc = static_cast<float>(x1 + t * dx);
    yc = static_cast<float>(y1 + t * dy);
    zc = static_cast<float>(z1 + t * dz);
    if (DNEAR(t, 0.0))
      status = 1;
    else if (DNEAR(t, 1.0))
      status = 2;
    else
      status = t > 0.0 && t < 1.0 ? 0 : -1;
  }
  // Only negative codes go on: t = -5e-7 ends as status 1 exactly on P1, while t = 5e-7 keeps
  // status 0 and its computed point.
  if (status >= 0) return;
  // A looser single-precision look at the ends: a crossing that misses an
  // end only by rounding snaps to it.
  const float den1 = A * dx + B * dy + C * dz;
  if (RNEAR(den1, 0.0F)) return;
  const float t1 = h / den1;
  if (RNEAR(t1, 0.0F)) {
    status = 1;
    xc = x1, yc = y1, zc = z1;
  } else if (RNEAR(t1, 1.0F)) {
    status = 2;
    xc = x2, yc = y2, zc = z2;
  }
}

}  // namespace tendra::compartment
