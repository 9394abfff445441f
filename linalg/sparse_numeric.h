// Numeric phase of the sparse solver: multifrontal factorisation
// K = L D L^T (SPRFC1), forward substitution L D z = b (SPRFS1), back
// substitution L^T x = z (SPRBS1), and determinant and pivot spread
// (SPRDET). The matrix may be indefinite; negative pivots are counted.
// Structures and SM as described in sparse_control.h and sparse_symbolic.h.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Factorises the assembled SM in place: SM(1..NEQ) receives the pivots d_j,
// the trapezoids L with D on their diagonals. TOL(1) is the relative pivot
// threshold; on return TOL(2) = min d_j / a_j over the pivots (a_j the
// diagonal of K) and TOL(3) = trace(K) / smallest signed pivot. IWORK: at
// least MSPAR(14) words; RWORK: the multifrontal stack, MSPAR(17) reals (the
// shorter of the two is used). Sets MSPAR(1) = 6 and MSPAR(26) (negative
// pivots). IERR -1 (code 30) after an earlier failure, -2 (code 36) when an
// array is too short, -3 (code 40) on a numeric failure with MSPAR(27) = the
// column: -10 RWORK too small (MSPAR(17) raised to what was needed), -20
// factor storage too small, -30 pivot at or below TOL(1) times a_j.
void SPRFC1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<double> SM, std::span<double> TOL,
            std::span<std::int32_t> IWORK, std::span<double> RWORK, int LPU, int& IERR);

// Solves L D z = b for the NRHS columns of B (leading dimension LDB >= NEQ,
// equation numbers of MEQN); B is overwritten by z. RWORK: at least
// MSPAR(14) reals. Sets MSPAR(1) = 7. IERR -1 (code 30), -2 (code 37) when
// an array is too short.
void SPRFS1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<const double> SM, std::span<double> B,
            int LDB, int NRHS, std::span<std::int32_t> IWORK, std::span<double> RWORK, int LPU,
            int& IERR);

// Solves L^T x = z for the NRHS columns of B, as SPRFS1.
void SPRBS1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<const double> SM, std::span<double> B,
            int LDB, int NRHS, std::span<std::int32_t> IWORK, std::span<double> RWORK, int LPU,
            int& IERR);

// DETLOG = sum of log10 |D(j)|, RATIO = min |D(j)| / max |D(j)| over the N
// pivots D. IERR -1 with a message when max |D(j)| < 1.0E-38 (RATIO is then
// left unchanged).
void SPRDET(double& RATIO, double& DETLOG, std::span<const double> D, int N, int LPU, int& IERR);

}  // namespace tendra
