// The three-dimensional elastic catenary cable element: its local frame, the
// element iteration in the catenary plane, the end forces and tangent
// stiffness in global axes, and the assembly of all elements of a line system
// into its band system. Forces are those acting on the element; the
// stiffness is their derivative by the node positions.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra::cable {

// Local frame of an element under the load q = (qx, qy, qz) per unit length:
// c = -q/|q| (local z, against the load), a the unit horizontal axis in the
// plane of c and the chord (along (cz, 0, -cx) normalised, or z, for a chord
// along c), b = c x a; qabs = |q|, X and Z the projections of the chord from
// end 1 to end 2 on a and c. Needs |q| > 0.
void cable_local_frame(double qx, double qy, double qz, const std::array<double, 3>& p1,
                       const std::array<double, 3>& p2, std::array<double, 3>& a,
                       std::array<double, 3>& b, std::array<double, 3>& c, double& qabs,
                       double& X, double& Z);

// Element iteration: the end forces (H, V) at end 1 and (H2, V2) at end 2 of
// the elastic catenary of load q > 0 (along -z), unstretched length L0 and
// axial stiffness EA whose end 2 lies at (X, Z) from end 1, by Newton steps
// from a taut or slack start, within |acc L0|. MODE 1 returns in S (2 x 2
// by columns) the stiffness d(H, V)/d(X, Z), MODE 2 the flexibility. No
// convergence in 60 steps: IERR -1, with the failure text on LUNIT > 0.
void LOCAFX(double q, double L0, double EA, double X, double Z, double acc, int MODE, double& H,
            double& V, double& H2, double& V2, std::array<double, 4>& S, int LUNIT, int& IERR);

// End forces F (end 1 x, y, z then end 2) and, when ISTIF is 1, the 6 x 6
// tangent stiffness K6 (by columns, node 1 then node 2) of one element from
// its load, end positions, unstretched length L0 and axial stiffness EA.
// An element without load (|q| L0 <= 1e-12 EA) is a straight bar. A failed
// element iteration: IERR -1, its text and this routine's on LUNIT > 0.
void CAST3D(double qx, double qy, double qz, double x1, double y1, double z1, double x2,
            double y2, double z2, int ISTIF, double L0, double EA, double acc,
            std::array<double, 36>& K6, std::array<double, 6>& F, int LUNIT, int& IERR);

// Band system of one line system: K NEQ rows by NBW columns (column k of row i
// the coefficient of equations i and i + k - 1), r NEQ values.
struct BandSystem {
  int neq = 0;
  int nbw = 0;
  std::span<double> K;
  std::span<double> r;
};

// Evaluates every element (lengths SEL, section types ICRS, EA per type,
// loads QEL three per element, end nodes INOD two per element, coordinates
// COORD three per node, equation numbers IEQN three per node) and, as the
// switches ask, assembles the element stiffness into sys.K (ISTIF and
// IASSEM), subtracts the end forces from sys.r (IASSEM), stores them six
// per element in ELFOR (ISTORE) and the matrices 36 per element in ELMAT
// (IMAT). A failing element: IERR -1, the element's data on LUNIT > 0, and
// the later elements are not evaluated.
void CABSK3(int ISTIF, int IASSEM, int ISTORE, int IMAT, int NEL, std::span<const float> SEL,
            std::span<const std::int32_t> ICRS, std::span<const float> EA, BandSystem& sys,
            std::span<const float> QEL, std::span<const std::int32_t> INOD,
            std::span<const double> COORD, double acc, std::span<const std::int32_t> IEQN,
            std::span<double> ELFOR, std::span<double> ELMAT, int LUNIT, int& IERR);

}  // namespace tendra::cable
