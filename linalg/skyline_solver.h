// Skyline (profile) storage of a symmetric matrix: the upper triangle column
// by column, each column from its first non-zero row down to the diagonal.
// MSKY(j) is the one-based position in SM of the diagonal of column j, so
// entry (i, j), i <= j, is SM(MSKY(j) - (j - i)); MSKY(1) = 1 and column j
// has height MSKY(j) - MSKY(j-1), between 1 and j.
//
// SKYSOL's IFLAG: 1 factorise, 2 factorise and forward, 3 factorise, forward
// and back, 4 forward and back, 5 forward, 6 back. Only the leading NEQ1
// equations are eliminated: the trailing block of SM is left holding the
// condensed matrix and the trailing values of B are taken as they stand. The
// factor holds D on the diagonal and the unit multipliers above it.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// L*D*L^T factorisation and/or substitutions (IFLAG) for B (NEQ by NRHS); SM
// becomes the factor. IPIV: negative pivots after IFLAG 1-3, the equation
// reached after a failed factorisation. IERR -1 illegal parameters, -2 bad
// MSKY, -3 zero pivot (also a retained one), -4 |a(j,j)|*EPS > |d(j)| for an
// eliminated equation. Messages to LPU when LPU >= 0.
void SKYSOL(std::span<double> SM, std::span<double> B, std::span<const std::int32_t> MSKY,
            double EPS, int NEQ, int NEQ1, int NRHS, int LPU, int IFLAG, int& IPIV, int& IERR);

// From the pivots of a factor: DETLOG = sum of log10|d(i)| (the non-zero
// ones), RATIO = min|d| / max|d|. IERR = -1 with a message when max|d| is
// below 1.0E-38 (RATIO not set) or when a pivot is exactly zero (RATIO = 0);
// otherwise IERR is left as it was.
void SKYDET(double& RATIO, double& DETLOG, std::span<const double> SM,
            std::span<const std::int32_t> MSKY, int NEQ, int LPU, int& IERR);

// V = A*x for each of the N columns x of X (M rows), A symmetric in SM
// (skyline when KSA >= 1 and M > 1, else a diagonal of M words); then column
// j of Y = V (IFLAG 1), -V (-1), Y + V (2) or Y - V (-2). IFLAG 88 with N = 1
// forms V only. IERR 0, -1 illegal parameters, -2 bad MSKY; messages to LPU
// when LPU > 0.
void PRESKY(std::span<const double> SM, std::span<const double> X, std::span<double> Y,
            std::span<double> V, std::span<const std::int32_t> MSKY, int M, int N, int KSA,
            int IFLAG, int LPU, int& IERR);

// Pivot statistics of a factor as SKYDET reports them, gathered while the
// factor is formed so that the solver dispatch need not read it again.
struct SkylinePivots {
  int negative = 0;                      // pivots below zero
  int first_zero = 0;                    // first equation with a zero pivot, 0 when none
  double smallest = 0.0, largest = 0.0;  // of |d|
  double product = 1.0;                  // of the non-zero |d|, times 2^exponent
  long long exponent = 0;
  int count = 0;

  void add(double d) {
    ++count;
    if (d < 0.0) ++negative;
    const double m = d < 0.0 ? -d : d;
    if (count == 1) {
      smallest = m;
      largest = m;
    } else {
      smallest = m < smallest ? m : smallest;
      largest = m > largest ? m : largest;
    }
    if (m == 0.0) {
      if (first_zero == 0) first_zero = count;
    } else if (m > 1e100 || m < 1e-100) {
      multiply_scaled(m);
    } else {
      product *= m;
      if (product > 1e100 || product < 1e-100) renormalise();
    }
  }

 private:
  void multiply_scaled(double m);  // a factor far from 1
  void renormalise();              // splits the binary exponent off the product
};

// SKYSOL that also returns the statistics of the pivots it formed (IFLAG 1
// to 3; untouched otherwise).
void skysol_with_pivots(std::span<double> SM, std::span<double> B,
                        std::span<const std::int32_t> MSKY, double EPS, int NEQ, int NEQ1, int NRHS,
                        int LPU, int IFLAG, int& IPIV, int& IERR, SkylinePivots& pivots);

// SKYDET from gathered statistics.
void skydet_from_pivots(double& RATIO, double& DETLOG, const SkylinePivots& pivots, int LPU,
                        int& IERR);

// As PRESKY with the triangles of A: V = U*x (IFLAG 1 or 11) or U^T*x (2 or
// 22), U the upper triangle with the diagonal; for a diagonal A, V = diag*x.
// IFLAG 1 and 2 store V in column j of Y; 11 and 22 with N = 1 leave the
// result in V only.
void TSKYMB(std::span<const double> SM, std::span<const double> X, std::span<double> Y,
            std::span<double> V, std::span<const std::int32_t> MSKY, int M, int N, int KSA,
            int IFLAG, int LPU, int& IERR);

}  // namespace tendra
