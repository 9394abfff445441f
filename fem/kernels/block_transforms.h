// Changes of axes of element vectors and matrices by 3x3 blocks, the rigid
// end-offset (eccentricity) transformation and the turn into the own axes of
// skew nodes. T is a 3x3 direction-cosine matrix by columns; Tb the
// block-diagonal matrix holding T once per 3-component group. Element vectors
// have groups (force 1, moment 1, force 2, moment 2); matrices are by
// columns. The kernels are fixed-size and allocate nothing.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

namespace block_detail {
// The sums stay in registers through the columns.
template <int n>
inline void add_matrix_times(const double* A, const double* x, double* f) {
  double s[n];
#pragma GCC unroll 12
  for (int i = 0; i < n; ++i) s[i] = f[i];
  for (int j = 0; j < n; ++j) {
    const double xj = x[j];
#pragma GCC unroll 12
    for (int i = 0; i < n; ++i) s[i] += A[i + n * j] * xj;
  }
#pragma GCC unroll 12
  for (int i = 0; i < n; ++i) f[i] = s[i];
}
}  // namespace block_detail

// f(i) += A(i, j) x(j) over j for the n x n element matrix A by columns,
// added column by column, so that each f(i) takes its terms in the order of
// j; the sizes of bars and beams, 6 and 12, have loops of fixed length. f
// must not overlap A or x.
inline void add_element_matrix_times(const double* A, const double* x, int n, double* f) {
  if (n == 6) return block_detail::add_matrix_times<6>(A, x, f);
  if (n == 12) return block_detail::add_matrix_times<12>(A, x, f);
  for (int j = 0; j < n; ++j) {
    const double xj = x[j];
    for (int i = 0; i < n; ++i) f[i] += A[i + n * j] * xj;
  }
}

// V(12) := Tb^T V, each group g becoming T^T g. Safe in place.
void TTVC12(std::span<double> V, std::span<const double> T);

// V(12) := Tb V, each group g becoming T g.
void TVEC12(std::span<double> V, std::span<const double> T);

// K(6x6) := Tb^T K Tb with Tb = diag(T, T). Only the upper triangle of K is
// read; the full symmetric result is written.
void TTKT6(std::span<double> K, std::span<const double> T);

// K(12x12) := Tb^T K Tb, upper triangle read, full symmetric result. IERR 0.
void TTKT12(std::span<double> K, std::span<const double> T, int& IERR);

// End forces of an element to its nodes: TTVC12, then moment of each end's
// force about its node added to the end's moment (m1 += E1 x f1,
// m2 += E2 x f2). IECC 0: no offsets; 1: E1, E2 used and remembered; other:
// the pair remembered by the last flag-1 call of ECCTRA. IERR 0; unit unused.
void ECCTRA(int IECC, std::span<double> V, std::span<const double> T, std::span<const double> E1,
            std::span<const double> E2, int unit, int& IERR);

// Element matrix to its nodes: TTKT12, then K := E^T K E with E the rigid
// end-offset matrix of E1 and E2 (IECC as ECCTRA, own remembered pair).
// Consistent with ECCTRA: transformed K times nodal displacements gives the
// transformed end forces. IERR 0, or -1 with a report under "CONGRU".
void CONGRU(int IECC, std::span<double> K, std::span<const double> T, std::span<const double> E1,
            std::span<const double> E2, int unit, int& IERR);

// Forgets the pairs remembered by ECCTRA and CONGRU (both become zero) and
// the node layout of ADELMS (two nodes of two blocks).
void reset_block_transform_state();

// Element vector EV and matrix EM of NDOF 6 (two nodes, 3 dofs each), 12 (two
// nodes, 6 dofs) or 18 (three nodes, 6 dofs) into the own axes of the nodes
// whose marker MARK(node) is positive, with their matrices AXES(9*node-8 ..
// 9*node). Option 1 with MFLAG nonzero: EM := R EM R^T; options 1 and 2:
// EV := R EV. Another NDOF keeps the layout of the previous call. Node 3 is
// read only for three-node elements. Cannot fail.
void ADELMS(int IOPT, int MFLAG, int NDOF, int N1, int N2, int N3,
            std::span<const std::int32_t> MARK, std::span<const double> AXES, std::span<double> EV,
            std::span<double> EM);

}  // namespace tendra
