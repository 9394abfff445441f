// Complex symmetric (not Hermitian) matrices in the skyline storage of the
// real system matrices: the harmonic response equations
// (K - w^2 M - i w C) x = f of the VIV module. A complex value is two
// doubles, real part first; a matrix of the model's profile MSKY (MSKY(j)
// the position, in complex values, of the diagonal of column j) takes
// 2 MSKY(NEQ) doubles, and a vector of NEQ equations 2 NEQ doubles.
// Products are never conjugated: these are the counterparts of SKYSOL and
// PRESKY for A = A^T.
#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

// A = L D L^T without conjugation, and/or substitutions for NRHS columns of
// B, each NEQ2 = 2 NEQ doubles long; the solution overwrites B and the
// factors overwrite A. IFLAG: 1 factorise, 2 factorise and forward,
// 3 factorise, forward and back, 4 forward and back, 5 forward, 6 back.
// IERR: -1 illegal NEQ2, NRHS or IFLAG (for jobs 2 and 3 NRHS is found
// wrong after the factorisation), -2 a column height outside 1..j, -3 zero
// pivot, -4 |d(j)| < EPS |a(j,j)|, reported as -j when LPU >= 0. IEQ is the
// equation of a failure of the factorisation (0 otherwise), so that callers
// need not decode IERR. Messages to LPU when LPU >= 0.
void COMSOL(std::span<double> A, std::span<double> B, std::span<const std::int32_t> MSKY,
            double EPS, int NEQ2, int NRHS, int LPU, int IFLAG, int& IEQ, int& IERR);

// W = A x for each of the N columns x of B (M complex values each), A a
// complex symmetric skyline matrix (KSA >= 1 and M > 1) or a diagonal of M
// complex values (KSA < 1 or M = 1, MSKY unread); then column c of
// C = W (IFLAG 1), -W (-1), C + W (2) or C - W (-2). W is M complex values
// of work. IERR -1 illegal M, N or IFLAG, -2 bad MSKY; messages to LPU when
// LPU > 0. C is untouched when IERR < 0.
void DC_PRESKY(std::span<const double> A, std::span<const double> B, std::span<double> C,
               std::span<double> W, std::span<const std::int32_t> MSKY, int M, int N, int KSA,
               int IFLAG, int LPU, int& IERR);

// x(1) y(1) + x(1+incx) y(1+incy) + ... over n complex values, strides in
// complex values (a negative stride walks from the end, as in BLAS);
// 0 when n < 1.
void CDOTPR(std::complex<double>& result, std::span<const double> x, std::span<const double> y,
            int incx, int incy, int n);

// The imaginary part of that sum when `part` is 2, else its real part.
double CDOTRI(std::span<const double> x, std::span<const double> y, int incx, int incy, int n,
              int part);

}  // namespace tendra
