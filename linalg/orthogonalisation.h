// Gram-Schmidt orthogonalisation of a vector against a set of orthonormal
// vectors, the services of the Lanczos solver's reorthogonalisation.
// Q is N by NV, column-major, with orthonormal columns.
#pragma once

#include <span>

namespace tendra {

// Y(1+(k-1)*INCY) += A * X(1+(k-1)*INCX), k = 1..N; nothing when N < 1 or
// A = 0.
void DAXPYS(std::span<double> Y, std::span<const double> X, int INCY, int INCX, double A, int N);

// One modified Gram-Schmidt pass of V against the NV columns of Q, then V is
// normalised. KIND 1 purges every column, KIND 2 only those whose inner
// product with V exceeds TOL in magnitude (counted in NPURGE). NV < 1 or
// another KIND does nothing. IERR -1 when the norm left is below TOL. Traces
// at IPRINT >= 6; messages to LPU when LPU >= 1.
void ORTHO1(std::span<const double> Q, std::span<double> V, double TOL, int N, int NV, int KIND,
            int IPRINT, int LPU, int& NPURGE, int& IERR);

// Makes V orthogonal to the NV columns of Q and normalises it. MODE < 0:
// |MODE| full passes; MODE > 0: one full pass and up to MODE-1 selective
// passes, stopping at the first pass that purges nothing; MODE 0 or NV < 1
// does nothing. IERR 0, +1 when every selective pass still purged (warning),
// -1 when V is linearly dependent on Q. With two passes or more they run as
// classical Gram-Schmidt over blocks of rows (a pass's inner products all
// taken before its updates); a single pass, and the traces of ORTHO1 at
// IPRINT >= 6, use ORTHO1's modified form.
void VRORT(std::span<const double> Q, std::span<double> V, double TOL, int N, int NV, int MODE,
           int IPRINT, int LPU, int& IERR);

}  // namespace tendra
