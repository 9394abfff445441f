// Drag chain: a chain lying on the seafloor and hung from one node, with an
// optional lighter cable above it. The part hanging from the node forms a
// catenary down to the touch-down point, the part being pulled along slides
// against Coulomb friction and the rest stays where it was last laid. The
// chain's record (16 + 3 NP doubles, words counted from 1):
//   1 chain length Lc, 2 cable length Lw, 3 chain weight w, 4 cable weight ww,
//   5 friction coefficient mu, 6-9 reserved, 10 NP + 0.5, 11 spacing DS,
//   12 node, 13 seafloor level at the last force evaluation, 14-15 far end
//   (XE, YE) of the active part, 16 active length LACT, then X, Y and arc
//   length S of the NP lay points.
#pragma once

#include <span>

namespace tendra {

// Reach of the active length S at height H above the seafloor with the node
// at (X, Y) and the far end at (XE, YE): catenary radius A (horizontal
// tension over w), horizontal reach R and the mismatch E = distance - R.
void DCECAT(double X, double Y, double H, double XE, double YE, double MU, double S, double& E,
            double& A, double& R, int unit, int& IERR);

// Horizontal position (X, Y) of the stored lay at arc length S. IERR 0, or
// -1 after a report (7010 more than 100 points, 7020 fewer than 2) or from
// the interpolation.
void DCEMAP(std::span<const double> RECORD, double S, double& X, double& Y, int unit, int& IERR);

// State of the chain for the node at X(3) over the seafloor level ZB: the
// force F(3) the node exerts on the chain, the chain's far end P(2) on the
// lay, the active length LACT. IUPD 1 stores the new lay; IPRT 1 writes the
// point table and summary to `unit` and returns the points in TABLE (NP rows
// of X, Y, Z). IERR 0, or the failure of a lay lookup, or -1 with a report
// at 7030 for a friction coefficient that is not positive.
void DCEFOR(std::span<const double> X, double ZB, int IUPD, int IPRT, std::span<double> RECORD,
            std::span<double> F, std::span<double> P, double& LACT, std::span<double> TABLE,
            int unit, int& IERR);

// Force F(3) and symmetric tangent K(3x3 by columns, central differences
// with the step 1e-4 LT) of the chain; K2 and K3 are set to zero. Stores ZB
// in word 13; IUPD and IPRT act on the evaluation at X only.
void DCEMAT(std::span<const double> X, double ZB, int IUPD, int IPRT, std::span<double> RECORD,
            std::span<double> P, std::span<double> F, std::span<double> K, std::span<double> K2,
            std::span<double> K3, std::span<double> TABLE, int unit, int& IERR);

// Mismatch of the last bisection of DCEFOR; 0 when the last evaluation did
// not bisect.
double drag_chain_last_mismatch();

}  // namespace tendra
