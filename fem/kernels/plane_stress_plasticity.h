// Plane-stress elasto-plastic law of a pipe-wall material point (J2 with
// mixed hardening, explicit tangent and radial return), with the transverse
// (hoop) stress prescribed from a pressure-like load.
#pragma once

#include <span>

namespace tendra {

// Number of values of the history record of one material point.
inline constexpr int kPlaneStressHistory = 25;

// Stresses (axial, hoop, shear) and the tangent (D11, D12, D22, D13, D23,
// D33) for the total strains STRAIN (engineering shear; STRAIN(2) is
// returned). MAT: 1 E, 2 Poisson's ratio, 3 initial yield stress, 5
// kinematic share of the hardening, from 7 the N backbone points (strain,
// stress). The hoop stress grows by (P - last P) A / B; EIMP is an imposed
// axial strain. DP, DE0 and NUEFF are outputs (increments of P and EIMP, and
// the effective transverse ratio). HIST (25 values) carries the point's state
// and is rewritten; MODE = VIRGIN starts it afresh. The tangent is blended
// with the stored one by the weight W. E not above 0, a Poisson's ratio
// outside [0, 0.5) or a negative yield stress decrease IERR by 1 after a
// report on `unit`, writing nothing else.
void MA_EP2DSYT(int MODE, int N, std::span<const double> MAT, std::span<double> STRAIN,
                std::span<double> STRESS, std::span<double> TANG, double A, double B, double& DP,
                double& DE0, double& NUEFF, std::span<double> HIST, double W, int VIRGIN, double P,
                double EIMP, double unused, int unit, int& IERR);

}  // namespace tendra
