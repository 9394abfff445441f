// Mechanical building blocks: zeroing, copying and precision conversion of
// arrays, an indexed copy, the gather and scatter of values by identifier,
// packed text to characters, and small dense linear algebra in three
// dimensions. Counts and indices are one-based; a count below 1 does
// nothing, and no routine reaches beyond the spans it is given (a count
// larger than a span is cut to the span). Matrices are column-major.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// A(1..N) = 0, single precision.
void ZERSGL(std::span<float> A, int N);

// IA(1..N) = 0.
void ZERINT(std::span<std::int32_t> IA, int N);

// The N*M values of D(N, M) = 0; nothing when N or M is below 1.
void ZERDBL(std::span<double> D, int N, int M);

// C(1..N) = 0, single-precision complex.
void ZERCPX(std::span<std::complex<float>> C, int N);

// S(i) = D(i) rounded to single precision, i = 1..N.
void DBLSGL(std::span<const double> D, std::span<float> S, int N);

// D(i) = S(i), i = 1..N.
void SGLDBL(std::span<const float> S, std::span<double> D, int N);

// IB(i) = IA(i), i = 1..N: 32-bit words copied unchanged, so integers, reals
// and packed text alike. The two may overlap (both in the work array).
void CPYIAR(std::span<const std::int32_t> IA, std::span<std::int32_t> IB, int N);

// DB(i) = DA(i), i = 1..N, double precision; the two may overlap.
void CPYDAR(std::span<const double> DA, std::span<double> DB, int N);

// B(i) = A(IX(i)), i = 1..N, 32-bit words; IX holds one-based positions in A.
void GATIND(std::span<const std::int32_t> A, std::span<std::int32_t> B, int N,
            std::span<const std::int32_t> IX);

// TEXT (its current length is the field length) = blanks, then the
// characters of the packed words IW(1..min(NW, 64)), cut to TEXT's length.
void INT2CH(std::string& TEXT, std::span<const std::int32_t> IW, int NW);

// V(1..3) = T*V(1..3) and V(4..6) = T*V(4..6), in place; T is 3x3.
void TRAN33(std::span<double, 6> V, std::span<const double, 9> T);

// C(i, j) = sum over k = 1..K of A(i, k)*B(k, j) for i = 1..M, j = 1..N, with
// leading dimensions LDA, LDB, LDC; K below 1 sets that block of C to 0.
// Sums are formed in double precision.
void GMPROD(std::span<const float> A, std::span<const float> B, std::span<float> C, int M, int K,
            int N, int LDA, int LDB, int LDC);

// AI = inverse of the 3x3 matrix A (adjugate over a determinant formed in
// double precision). IERR is set to 0; a determinant of exactly 0 sets it to
// -1, reports "M3INV " at label 1000 on `unit` and leaves AI as it was.
void M3INV(std::span<const float, 9> A, std::span<float, 9> AI, int unit, int& IERR);

// Distance between the points P and Q.
double VECLEN(std::span<const double, 3> P, std::span<const double, 3> Q);

// Moves values between VAL and the value store ST by identifier. The entry
// (k1, k2) of the index table T(2, LT, *) gives a count n and a first position
// c; for each identifier IDS(c + r), r = 0..n-1, found first at position p of
// LIST(1..NL), direction 1 copies VAL(p) into ST(IO + (c-1+r)*IS), direction
// 2 copies that store element into VAL(p). Identifiers not in LIST, and any
// other direction, move nothing. `unit` and IERR are not used.
void GATHRV(int direction, std::span<float> VAL, int NL, std::span<const std::int32_t> LIST, int k1,
            int k2, int IO, int IS, std::span<const std::int32_t> T,
            std::span<const std::int32_t> IDS, int LT, std::span<float> ST, int unit, int& IERR);

}  // namespace tendra
