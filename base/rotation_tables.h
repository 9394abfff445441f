// Small kernels shared with the coupled vessel bodies: the Euler rotation
// matrix of roll, pitch and yaw, the rotation of a six-vector and the
// interval search in a monotone table. Single precision; nothing kept between
// calls, nothing fails.
#pragma once

#include <span>

namespace tendra {

// SC = (sin phi, cos phi, sin theta, cos theta, sin psi, cos psi) of the
// angles A = (phi, theta, psi) and R = Rz(psi) Ry(theta) Rx(phi), 3 x 3 by
// columns.
void EULMTS(std::span<const float> A, std::span<float> SC, std::span<float> R);

// V(1..3) := R V(1..3) and V(4..6) := R V(4..6), R 3 x 3 by columns.
void ROTV6(std::span<float> V, std::span<const float> R);

// Interval of X in the monotone table XX(1..N), N >= 1: ascending (XX(1) <
// XX(N)) the largest J with XX(J) <= X, otherwise the largest J with XX(J) >=
// X; 0 before the first value, N at or beyond the last.
int TABLOC(std::span<const float> XX, int N, float X);

}  // namespace tendra
