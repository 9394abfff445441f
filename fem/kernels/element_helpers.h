// Small helpers of the bar, beam, flex-joint and connector formulations:
// the cross-section stiffness law, the hysteretic bending law, beam shape
// functions, curvature rows, connector axes and flex-joint angles. Matrices
// are 3x3 by columns; vectors count from 1 in the comments.
#pragma once

#include <span>

namespace tendra {

// IERR := 0. N = 1: OUT = V(1); otherwise OUT = V(i+N)/V(i) for the first
// V(i) > 0 of V(1..N); OUT is not set when none is positive.
void FSTPOS(int N, std::span<const double> V, double& OUT, int unit, int& IERR);

// Section forces and tangent stiffnesses from the strains, reading the
// table in the order axial (code IEA), bending (IEJ, IPRESS), torsion (IGT).
// The bending block holds both axes' values for every kind (a symmetric
// section repeats them); the moment about axis 3 is formed for section kinds
// 2, 9 and 10 only; IEXTRA 1 reads the moment-jump values of the bending
// block; IDIR2 and IDIR3 sign the pressure jump of each axis. Outputs of an absent block are
// not set. IERR -1 with a report under "CROVAR" (labels 1100 axial, 1200
// bending, 1300 torsion) for codes out of range; unchanged otherwise.
void CROVAR(double EPS, double CURV2, double CURV3, double PRESS, double TWIST,
            std::span<const double> TABLE, int IEA, int IGT, int IEJ, int IPRESS, int IEXTRA,
            double& FAX, double& MOM2, double& MOM3, double& TORQ, double& EA, double& EI2,
            double& EI3, double& GT, int KIND, int IDIR2, int IDIR3, int unit, int& IERR);

// Moment and tangent at curvature CURV of a hysteretic law with combined
// hardening: the first table point (CURVS(1), MOMS(1)) is first yield, the
// table the backbone in accumulated curvature, BETA in 0..1 the kinematic
// share. STATE (5 values: curvature, moment, yield moment, accumulated
// plastic curvature, back moment) starts at zero and is updated.
void MOMCUR(int N, double BETA, std::span<const double> CURVS, std::span<const double> MOMS,
            double CURV, double& MOM, double& TANG, std::span<double> STATE);

// Beam shape functions at XI = x/L for element type ITYPE (3, 4, 6, 8, 12,
// 14 or 16) and code ICODE (1-6 one bending plane, 31-39 two planes and
// torsion). Each array receives all components of the code (6, 8, 12, 14 or
// 16), zero where a function does not act: axial functions NA, functions of
// the displacements along axis 2 and 3 (N2, N3), axial slopes DNA, first
// derivatives D2, D3, second derivatives DD2, DD3, torsion NT and its slope
// DNT, derivatives with respect to x. Codes 1-6 write only NA, N3, DNA, D3,
// DD3. An invalid type or code decreases IERR by 1 and writes a line on
// `unit` (not when unit is -321); the arrays are then untouched.
void BE_FUNC(int unit, int ITYPE, int ICODE, double XI, double L, std::span<double> NA,
             std::span<double> N2, std::span<double> N3, std::span<double> DNA,
             std::span<double> D2, std::span<double> D3, std::span<double> DD2,
             std::span<double> DD3, std::span<double> NT, std::span<double> DNT, double unused,
             int& IERR);

// Curvature rows at XI of a 12-dof beam of length L: B2 (bending about
// axis 3 by the axis-2 displacements 2, 6, 8, 12) and B3 (bending about
// axis 2 by the axis-3 displacements 3, 5, 9, 11).
void BECURV(double XI, double L, std::span<double> B2, std::span<double> B3);

// Former name: the dof count is not used.
inline void CURVBV(int /*ndof*/, double XI, double L, std::span<double> B2, std::span<double> B3) {
  BECURV(XI, L, B2, B3);
}

// Current axes T (rows) of a connector. MODE 1: T := R. Otherwise axis 1
// runs from end 1 to end 2 (static positions plus displacements); axis 3 is
// axis 1 x q normalised, q the mean second row of R A1 and R A2; axis 2 is
// axis 3 x axis 1. A zero chord gives the rows of R A1; q along axis 1 is
// replaced by the mean third row (axis 2 = r x axis 1, axis 3 = axis 1 x
// axis 2). E1 and E2 are cleared, IERR := 0; IECC and unit are not used.
void CONAXS(int MODE, int IECC, std::span<const double> X1, std::span<const double> X2,
            std::span<const double> R, std::span<const double> U1, std::span<const double> A1,
            std::span<const double> U2, std::span<const double> A2, std::span<double> E1,
            std::span<double> E2, std::span<double> T, int unit, int& IERR);

// Former name of CONAXS.
inline void JNTAXS(int MODE, int IECC, std::span<const double> X1, std::span<const double> X2,
                   std::span<const double> R, std::span<const double> U1,
                   std::span<const double> A1, std::span<const double> U2,
                   std::span<const double> A2, std::span<double> E1, std::span<double> E2,
                   std::span<double> T, int unit, int& IERR) {
  CONAXS(MODE, IECC, X1, X2, R, U1, A1, U2, A2, E1, E2, T, unit, IERR);
}

// Accumulated angles of a flex joint from its relative rotation R: of the
// two angle sets of R the one nearer the stored angles is taken, and its
// differences are added, so the angles run on past a half turn.
void FLXANG(double& A1, double& A2, double& A3, std::span<const double> R);

// Bending angle of a flex joint, acos R(1,1), and T the rotation about axis
// 1 that turns the bending plane; R(1,2) = R(1,3) = 0 gives T := R, angle 0.
void FLXBEN(double& ANGLE, std::span<const double> R, std::span<double> T);

// Former name of FLXBEN.
inline void FLXBND(double& ANGLE, std::span<const double> R, std::span<double> T) {
  FLXBEN(ANGLE, R, T);
}

// Axes with rows e1 (along X2 - X1), e2, e3 from the chord and a mean
// second row q (and third row r for a q along the chord); a zero chord gives
// FALLBACK's rows. Shared by the connector and the co-rotational beam.
// Returns the chord length.
double chord_axes(const double* X1, const double* X2, const double* q, const double* r,
                  const double* fallback, double* T);

}  // namespace tendra
