// Small kernels shared with the coupled vessel bodies: 3-vector products, the
// Euler rotation matrix of roll, pitch and yaw with the angle rates and
// accelerations, the rotation of a six-vector and the interval search in a
// monotone table. Single precision; nothing kept between calls, nothing
// fails.
#pragma once

#include <span>

namespace tendra {

// Y = A X and Y = A^T X, A 3 x 3 by columns; Z = X x Y. The result must not
// share storage with an input: it is written while the inputs are read.
void MXVEC(std::span<const float> A, std::span<const float> X, std::span<float> Y);
void MTXVEC(std::span<const float> A, std::span<const float> X, std::span<float> Y);
void VCROSS(std::span<const float> X, std::span<const float> Y, std::span<float> Z);

// SC = (sin phi, cos phi, sin theta, cos theta, sin psi, cos psi) of the
// angles A = (phi, theta, psi) and R = Rz(psi) Ry(theta) Rx(phi), 3 x 3 by
// columns.
void EULMTS(std::span<const float> A, std::span<float> SC, std::span<float> R);

// Euler-angle rates ANGD = (phi', theta', psi') of the angles ANG and the
// body-axis angular velocity W = (p, q, r). Unguarded at theta = +-90
// degrees, where the rates grow without bound.
void EULRAT(std::span<const float> ANG, std::span<const float> W, std::span<float> ANGD);

// Euler-angle accelerations ANGDD from ANG, W, the body-axis angular
// acceleration WD and the rates ANGD that EULRAT gave. cos(theta) is held at
// 1.0E-8 in magnitude, so the result stays finite at theta = +-90 degrees.
void EULACC(std::span<const float> ANG, std::span<const float> W, std::span<const float> WD,
            std::span<const float> ANGD, std::span<float> ANGDD);

// V(1..3) := R V(1..3) and V(4..6) := R V(4..6), R 3 x 3 by columns.
void ROTV6(std::span<float> V, std::span<const float> R);

// Interval of X in the monotone table XX(1..N), N >= 1: ascending (XX(1) <
// XX(N)) the largest J with XX(J) <= X, otherwise the largest J with XX(J) >=
// X; 0 before the first value, N at or beyond the last.
int TABLOC(std::span<const float> XX, int N, float X);

}  // namespace tendra
