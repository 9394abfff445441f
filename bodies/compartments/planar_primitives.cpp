/*
 * Solves small plane problems from plain coordinates, with no shared state. Both crossing routines
 * find a parameter t along P1-P2 from two cross products and sort the result by t; they differ in
 * precision, tolerance and codes.
 */
#include "bodies/compartments/planar_primitives.h"

#include <cmath>

#include "bodies/compartments/near_equality.h"

namespace tendra::compartment {

void SEGPT2(float X1, float Y1, float X2, float Y2, double T, float& XO, float& YO) {
  if (T <= 0.0) {
    XO = X1;
    YO = Y1;
  } else if (T >= 1.0) {
    XO = X2;
    YO = Y2;
  } else {
    // The difference is formed in double and rounded to float only once, at the end.
    XO = static_cast<float>(X1 + T * (static_cast<double>(X2) - X1));
    YO = static_cast<float>(Y1 + T * (static_cast<double>(Y2) - Y1));
  }
}

void SEGXLN(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4,
            float& XO, float& YO, int& IC) {
  const float dx1 = X2 - X1, dy1 = Y2 - Y1, dx2 = X4 - X3, dy2 = Y4 - Y3;
  const float ex = X3 - X1, ey = Y3 - Y1;
  // The crossing lies at t = num / den. For (0, 0)-(10, 0) and the line through (4, -1) and (4,
  // 1), den is -20 and num -8, so t = 0.4 gives (4, 0).
  const double den = static_cast<double>(dy1) * dx2 - static_cast<double>(dx1) * dy2;
  const double num = static_cast<double>(dx2) * ey - static_cast<double>(dy2) * ex;
  if (DNEAR(den, 0.0)) {
    XO = YO = 0.0F;
    IC = -2;
    if (!(RNEAR(dx2, 0.0F) && RNEAR(dy2, 0.0F))) {
      const double len2 = static_cast<double>(dx2) * dx2 + static_cast<double>(dy2) * dy2;
      // As the two are parallel, the distance of P1 from the line settles it for the whole
      // segment. The direction test above keeps len2 from being zero.
      const auto dist = static_cast<float>(std::sqrt(std::fabs(num * num / len2)));
      if (RNEAR(dist, 0.0F)) {
        XO = X1;
        YO = Y1;
        IC = 3;
      }
    }
  } else {
    const double t = num / den;
    if (DNEAR(t, 0.0)) {
      XO = X1, YO = Y1, IC = 1;
    } else if (DNEAR(t, 1.0)) {
      XO = X2, YO = Y2, IC = 2;
    } else {
      XO = static_cast<float>(X1 + t * dx1);
      YO = static_cast<float>(Y1 + t * dy1);
      IC = t > 0.0 && t < 1.0 ? 0 : -1;
    }
  }
  // Whatever was output, an output on an end reports that end; P2 wins over
  // P1 on a segment shorter than the tolerance.
  if (IC != 3 && RNEAR(XO, X1) && RNEAR(YO, Y1)) IC = 1;
  if (RNEAR(XO, X2) && RNEAR(YO, Y2)) IC = 2;
}

void SEGXL1(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4,
            float& XO, float& YO, int& IC) {
  const float dx1 = X2 - X1, dy1 = Y2 - Y1, dx2 = X4 - X3, dy2 = Y4 - Y3;
  const float den = dy1 * dx2 - dx1 * dy2;
  const float num = dx2 * (Y3 - Y1) - dy2 * (X3 - X1);
  if (RNEAR(den, 0.0F)) {
    XO = YO = 0.0F;
    // This code stands unless P1 proves to lie on the line. Callers cannot swap this routine for
    // SEGXLN unchanged, since -2 there means parallel and apart.
    IC = -3;
    if (!(RNEAR(dx2, 0.0F) && RNEAR(dy2, 0.0F))) {
      const float dist = std::sqrt(std::fabs(num * num / (dx2 * dx2 + dy2 * dy2)));
      if (RNEAR(dist, 0.0F)) IC = -2;
    }
    return;
  }
  const float t = num / den;
  if (RNEAR(t, 0.0F)) {
    XO = X1, YO = Y1, IC = 1;
  } else if (RNEAR(t, 1.0F)) {
    XO = X2, YO = Y2, IC = 2;
  } else {
    XO = X1 + t * dx1;
    YO = Y1 + t * dy1;
    IC = t > 0.0F && t < 1.0F ? 0 : -1;
  }
}

float QUAINT(float X0, float X1, float X2, float Y0, float Y1, float Y2, float X) {
  // c and e are the lines through the first and last two points, blended by X. For (0, 0), (1, 1),
  // (2, 4) at X = 3 they give 3 and 7, and the result is 3 + 3 * 4 / 2 = 9.
  const float c = X1 - X0 == 0.0F ? Y0 : Y0 + (X - X0) * (Y1 - Y0) / (X1 - X0);
  const float e = X2 - X1 == 0.0F ? Y1 : Y1 + (X - X1) * (Y2 - Y1) / (X2 - X1);
  return X2 - X0 == 0.0F ? Y0 : c + (X - X0) * (e - c) / (X2 - X0);
}

}  // namespace tendra::compartment
