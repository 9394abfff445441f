// Small tools of the line model shared by the element, seafloor, load,
// winch and output routines: transforms of 3-component groups, the
// incremental rotation of a node matrix, relative rotation angles between two
// orientations, a guarded single-precision arctangent, the load ramp factor
// and the lookup of a node or element by line, segment and local number.
// Matrices are 3x3 by columns; angles are radians.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// V(1..3) := T^T V(1..3), in place.
void TTVEC3(std::span<double> V, std::span<const double> T);

// V(1..3) := T^T V(1..3) and V(4..6) := T^T V(4..6), in place.
void TTVEC6(std::span<double> V, std::span<const double> T);

// R := R E(t), E(t) = (Rx(t1) Ry(t2) Rz(t3))^T. Neither limits the angles
// nor re-orthonormalises R.
void EULMAT(std::span<const double> t, std::span<double> R);

// With P = R(A) R(B)^T, R(a) = Rz(a3) Ry(a2) Rx(a1): B := the angles
// (asin(-P(3,2)/cos B2), asin P(3,1), atan2(-P(2,1), P(1,1))). The sines are
// clamped to -1..1; at cos B2 below 1e-9 B1 is 0 and B3 atan2(P(1,2), P(2,2)).
void ROTMA3(std::span<const double> A, std::span<double> B);

// atan2(Y, X) in -pi..pi, 0 when both are 0.
float ATAN2S(float Y, float X);

// Ramp factor at step q of p steps, type 1 (exponential) to 4 (polynomials
// of zero end slopes); 1.0 after the ramp, for p <= 0 and for another type.
double RAMPFA(int p, int q, int type);

// The ILOC-th node (IOP 1) or element entry (IOP 0) of segment ISEG of line
// ILIN: L(P(e)) for the element e of the local number, the second node of
// the segment's last element for ILOC 0 or one past the last element.
// ICTL holds the system control words (15 NTLIN, 2 NIDATS), LINFEM two
// words per line, IASEDA NIDATS words per segment, IASNC one segment number
// per element (negative for a connector). A request outside the line gives
// a warning on `unit` and -1 (IOP, line), -2 (segment) or -3 (local number).
int IELFEM(int ILIN, int ISEG, int ILOC, std::span<const std::int32_t> ICTL,
           std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
           std::span<const std::int32_t> IASNC, std::span<const std::int32_t> L,
           std::span<const std::int32_t> P, int IOP, int unit);

}  // namespace tendra
