// Transformation of one block of a vector or of a symmetric matrix by a
// square matrix T (N by N, column-major), as used for nodal coordinate
// transformations of system quantities. W is an N-word work vector.
#pragma once

#include <span>

namespace tendra {

// V (M values): the block V(I0 .. I0+N-1) is replaced by T times it (IFLAG 1)
// or T^T times it (IFLAG 2); other IFLAG values leave V unchanged. IERR 0, or
// -1 when the block does not fit in V (reported to LPU when LPU > 0).
void VECTRA(std::span<const double> T, std::span<double> V, std::span<double> W, int M, int N,
            int I0, int IFLAG, int LPU, int& IERR);

// A (M by M, symmetric, stored in full) is replaced by G^T*A*G, G the
// identity with T in rows and columns I0 .. I0+N-1; both triangles are
// written. IERR 0 or -1 as VECTRA.
void MATTRA(std::span<const double> T, std::span<double> A, std::span<double> W, int M, int N,
            int I0, int LPU, int& IERR);

}  // namespace tendra
