// Angle and table utilities of the catenary start solvers. Angles are
// single-precision radians; a direction is measured from +z toward +x.
#pragma once

#include <span>

namespace tendra {

// a wrapped into [-pi, pi]: the remainder of a by 2*pi (sign of a), then one
// turn off when it lies beyond pi or below -pi.
float ANGWRP(float a);

// a in [0, 2*pi): wrapped first when |a| > pi, a negative result plus 2*pi.
float ANGPOS(float a);

// Quadrant 1..4 of ANGPOS(a), counted from 0 in steps of pi/2.
int ANGQUA(float a);

// When a and b have opposite signs, each negative one gets 2*pi added, so
// that the mean of the two lies between them across the +-pi cut.
void ANGPAR(float& a, float& b);

// a - b wrapped into [-pi, pi].
float ANGDIF(float a, float b);

// Slope (Y(i+1) - Y(i)) / (X(i+1) - X(i)) of the table X(1..N) (increasing)
// in the interval that holds x; the first interval below the table, the last
// at or above its last point. N >= 2.
float TABSLP(std::span<const float> X, std::span<const float> Y, int N, float x);

}  // namespace tendra
