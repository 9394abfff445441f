// Vector and matrix kernels on dense column-major double arrays (and one
// integer set). Arrays given with sizes N and M are N*M consecutive words.
// Sign flags: below 0 subtract (or negate), 0 set, above 0 add. No routine
// allocates or reports; sizes below 1 make a routine do nothing.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// IX(1..N*M) = IVAL.
void ISETAR(std::span<std::int32_t> IX, int N, int M, int IVAL);

// A(1..N*M) = VAL.
void DSETAR(std::span<double> A, int N, int M, double VAL);

// Y = X, or Y = -X when ISIGN < 0 (ISIGN = 0 copies).
void DCOPSG(std::span<const double> X, std::span<double> Y, int N, int M, int ISIGN);

// Y = S*X; Y may be X.
void DSCALC(std::span<const double> X, std::span<double> Y, int N, int M, double S);

// Z = S*X + Y; Z may be X or Y.
void DAXPYZ(std::span<const double> Y, std::span<const double> X, std::span<double> Z, int N, int M,
            double S);

// Z = X + Y (ISIGN >= 0) or Z = X - Y (ISIGN < 0); Z may be X or Y.
void DADDSB(std::span<const double> X, std::span<const double> Y, std::span<double> Z, int N, int M,
            int ISIGN);

// Sum of X(1+(k-1)*INCX) * Y(1+(k-1)*INCY), k = 1..N, in the fixed grouping
// of the system's dot products; 0 when N < 1 (nothing is read).
double DDOTST(std::span<const double> X, std::span<const double> Y, int INCX, int INCY, int N);

// C (M by L) = A*B, C + A*B or C - A*B for ISIGN 0, > 0, < 0; A is M by N,
// B is N by L.
void MPRDAB(std::span<const double> A, std::span<const double> B, std::span<double> C, int M, int N,
            int L, int ISIGN);

// As MPRDAB with A^T*B; A is N by M, B is N by L.
void MPRTAB(std::span<const double> A, std::span<const double> B, std::span<double> C, int M, int N,
            int L, int ISIGN);

// As MPRDAB with A*B^T; A is M by N, B is L by N.
void MPRABT(std::span<const double> A, std::span<const double> B, std::span<double> C, int M, int N,
            int L, int ISIGN);

// C (M by M) = B^T*A*B for a symmetric A (N by N) and B (N by M); both
// triangles of C are written. V is an N-word work vector.
void MSYTRP(std::span<const double> A, std::span<const double> B, std::span<double> C,
            std::span<double> V, int N, int M);

// B (MB by NB) = the block of A (M by N) whose first element is A(IR, JC).
// Nothing happens when a size or position is below 1 or the block leaves A.
void MSUBGT(std::span<const double> A, std::span<double> B, int M, int N, int MB, int NB, int IR,
            int JC);

// The block of A (M by N) at A(IR, JC) is replaced by B (MODE 1) or increased
// by B (MODE 2); other modes, and blocks that leave A, change nothing.
void MSUBPT(std::span<double> A, std::span<const double> B, int M, int N, int MB, int NB, int IR,
            int JC, int MODE);

}  // namespace tendra
