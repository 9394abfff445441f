// Finite rotations of six-dof nodes and the rigid motion of slave nodes.
// A rotation matrix is 3x3 by columns; its rows are the node's local base
// vectors in global components. Angles are radians; the rotation-increment
// limit ALIM is in degrees. Scratch is on the stack: nothing allocates.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Status of a rotation increment above the limit when the caller can
// subdivide the step (IFLAG 1); no report is written then.
inline constexpr int kRotationStepTooLarge = -999666;

// Gram-Schmidt on the rows of R, in order 1, 2, 3. IERR 0, or -1 with a
// report on `unit` when a row has zero length; R is then unchanged.
void ORTNORM(std::span<double> R, int& IERR, int unit);

// R := (Rz(A3) Ry(A2) Rx(A1))^T.
void ROTM3S(double A1, double A2, double A3, std::span<double> R);

// Angles of R as ROTM3S builds it: A1, A2 in [-pi/2, pi/2], A3 in
// [-pi/2, 3pi/2). At gimbal lock (cos A2 below 1.5e-8, where A1 and A3 are
// not separable in double precision) A3 is 0 and A1 the angle, in
// (-pi, pi], that reproduces R.
void EULANG(std::span<const double> R, double& A1, double& A2, double& A3);

// D := (Rx(t1) Ry(t2) Rz(t3))^T, the increment matrix of three incremental
// rotations t (the E(t) of the rotation updates).
void rotation_increment_matrix(std::span<const double> t, std::span<double> D);

// R := R D(ROTINC), re-orthonormalised. An increment whose magnitude exceeds
// ALIM * 0.0174533 leaves R unchanged: IERR = kRotationStepTooLarge when
// IFLAG is 1, else -1 with a report under "UPROT " (label 7000). A failed
// orthonormalisation gives -1 (label 7001), R unchanged. IERR 0 otherwise.
void UPROT(std::span<const double> ROTINC, std::span<double> R, double ALIM, int IFLAG, int unit,
           int& IERR);

// UPROT for a node with skew axes S (global to skew components): the
// increment becomes S^T D S, orthonormalised, before R := R D. Reports under
// "UPROT_SKEW".
void UPROT_SKEW(std::span<const double> ROTINC, std::span<double> R, std::span<const double> S,
                double ALIM, int IFLAG, int unit, int& IERR);

// The report of node `node` whose rotation increment ROTINC(1:3) is too
// large; the slave update sets ROTINC apart by a blank line (`spaced`).
void write_rotation_failure(int node, const double* rotinc, bool spaced, int unit);

// Moves the slaves of free masters (node type 4) with their masters and the
// end-attached items with their nodes, after the master update. Dof counts
// are MADOF(n+1) - MADOF(n); DINC and MEQN are by dof position MADOF(n)+k-1.
// ICTL(1) is the number of slaves in SLAVES, ICTL(2) the stride of the
// displacement records DISP (3 translations, then the rotation matrix).
// OFFSET, XCUR and XSTAT hold 3 values per node, SINC 6 per node (filled for
// KIND 1 and 2), ITEMS 24 words and ITEMREC 66 values per item, ATTACH 11
// words per row, SKEW 9 values per node. IERR 0, kRotationStepTooLarge
// (IFLAG 1), or -1 after the rotation report and one under "UPSLAV".
void UPSLAV(std::span<const std::int32_t> NODREC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> ICTL, std::span<double> OFFSET, std::span<double> DISP,
            std::span<const double> DINC, std::span<double> XCUR, std::span<double> COEF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMCEQ, double ALIM,
            int IFLAG, std::span<const std::int32_t> SLAVES, std::span<const double> XSTAT,
            int unused, int NITEM, std::span<const std::int32_t> ITEMS, std::span<double> ITEMREC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> ATTACH, int KIND, std::span<double> SINC,
            std::span<const std::int32_t> ISKEW, std::span<const double> SKEW, int unit, int& IERR);

// V(1..3) := T V(1..3) and V(4..6) := T V(4..6), single precision, T by
// columns.
void ROTV6B(std::span<float> V, std::span<const float> T);

// Coefficients of the rigid link of a slave node to its master over the
// offset e (master to slave): for each slave dof k = 1..ds whose code
// MEQN(first + k - 1) is -c, COEF(MPMCEQ(c)) := 0 followed by E(k, j) for
// the master dofs j <= dm that slave dof k depends on (translation k on
// translation k and the two rotations about the other axes; rotation k on
// rotation k), E the identity with -S(e) in rows 1-3, columns 4-6.
void store_rigid_link_coefficients(std::span<const double> e, int first, int ds, int dm,
                                   std::span<const std::int32_t> MEQN,
                                   std::span<const std::int32_t> MPMCEQ, std::span<double> COEF);

}  // namespace tendra
