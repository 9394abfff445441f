// Angle services: guarded arctangents, reduction to a standard range and
// degrees to radians. Angles are radians unless stated.
#pragma once

namespace tendra {

// atan2(Y, X) in -pi..pi; 0 when Y and X are both zero (of either sign).
double DATN2S(double Y, double X);

// Direction of the vector (X, Y) in [0, 2*pi). A component within 1e-6 of 0
// counts as zero; a component of exactly +-1e-6 gives 0.
float ANGXY(float X, float Y);

// The angle reduced to [0, 2*pi).
float ANGRED(float A);

// The angle reduced by whole turns to -pi..pi (pi itself gives -pi).
double ANGMPI(double A);

// Degrees to radians in single precision.
float DTORAD(float DEG);

}  // namespace tendra
