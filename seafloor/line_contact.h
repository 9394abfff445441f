// Contact between two straight axes in space, the axis of a roller (ends R1,
// R2) and the axis of a line element (nodes E1, E2): separation along the
// common normal, a tabulated force of that separation with optional viscous
// damping, the force distributed linearly to the four ends, and on request
// the exact tangent and damping matrices of the twelve end coordinates.
#pragma once

#include <span>

namespace tendra {

// Y and slope DYDX at X of the table (XTAB, YTAB) of N points, of which only
// the leading non-decreasing run is used; outside it the end intervals are
// extended. N = 1 gives YTAB(1) and slope 0. A negative IERR returns at once;
// a run shorter than two points or an interval narrower than 1e-20 sets
// IERR = -1 with a message.
void CURVX(float& Y, float& DYDX, float X, std::span<const float> XTAB,
           std::span<const float> YTAB, int N, int unit, int& IERR);

// Contact status of ELROCO.
enum RollerContactStatus : int {
  kOutsideElement = 0,  // closest point outside the element
  kNoForce = 1,         // outside the roller (with the range check) or negligible force
  kZeroForce = 2,       // contact with a force of exactly zero
  kContact = 3
};

// Modes of ELROCO: 2 contact test only, -1 forces linearised about DREF, 1
// forces and matrices, other values forces only. IDAMP +1 or -1 switches
// damping on; +1 also adds the position derivative of the damping force to
// the stiffness. IRANGE 1: a closest point outside the roller gives status 1.
// Matrices are 6x6 by columns: KRR roller ends by roller ends, KER element
// nodes by roller ends, KEE element nodes by element nodes (C likewise).
// IERR < 0 on entry returns at once; a degenerate geometry or a failing
// table lookup sets it to -1 with a message.
void ELROCO(std::span<double> FN, std::span<double> FR, std::span<double> FE, double& TE,
            double& TR, double& DELTA, double& DREF, std::span<double> KRR,
            std::span<double> KER, std::span<double> KEE, std::span<double> CRR,
            std::span<double> CER, std::span<double> CEE, std::span<double> PR,
            std::span<double> PE, int& ISTAT, std::span<const double> R1,
            std::span<const double> R2, std::span<const double> E1, std::span<const double> E2,
            std::span<const double> G, std::span<const double> VR1, std::span<const double> VR2,
            std::span<const double> VE1, std::span<const double> VE2, float CD,
            std::span<const float> YTAB, std::span<const float> XTAB, int N, int IDAMP, int MODE,
            int IRANGE, int unit, int& IERR);

}  // namespace tendra
