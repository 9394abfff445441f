// Linear interpolation in tabulated functions: bracketing, one- and
// two-dimensional tables (real and complex), vectors of points, two-point
// formulas and the blend of two depth profiles. Every routine extrapolates
// with the end segment outside the table, allocates nothing and keeps no state.
// Tables count from 1; a two-dimensional table Y(i, j) is stored column by
// column with leading dimension LD.
#pragma once

#include <complex>
#include <span>

namespace tendra {

// Bisection position of XX in X(1..N): for an increasing table (X(1) < X(N))
// the largest k with X(k) <= XX, for a decreasing one the largest k with
// X(k) >= XX; 0 before the first and N at or beyond the last node.
int BRACKT(std::span<const float> X, int N, float XX);
int DBRACK(std::span<const double> X, int N, double XX);

// Value YY and slope DYDX at XX of the table (X, Y) of N points (LD is not
// used). N = 1 gives Y(1) and slope Y(1)/X(1) (slope untouched when X(1) = 0).
// IERR is written only on failure: -1 for N <= 0, reported on `unit`.
void LINT1(std::span<const double> X, std::span<const double> Y, int N, int LD, double XX,
           double& YY, double& DYDX, int unit, int& IERR);
void LINT1(std::span<const float> X, std::span<const float> Y, int N, int LD, float XX, float& YY,
           float& DYDX, int unit, int& IERR);

// Value and the two partial slopes at (XX1, XX2) of the table Y(N1, N2) with
// leading dimension LD; `spare` is not used. IERR is written only on failure
// (-1, reported on `unit`); a positive status passed in is kept on success.
void LINT2(std::span<const double> X1, std::span<const double> X2, std::span<const double> Y,
           int N1, int LD, int N2, int spare, double XX1, double XX2, double& YY, double& DYDX1,
           double& DYDX2, int unit, int& IERR);
void LINT2(std::span<const float> X1, std::span<const float> X2, std::span<const float> Y, int N1,
           int LD, int N2, int spare, float XX1, float XX2, float& YY, float& DYDX1, float& DYDX2,
           int unit, int& IERR);

// Complex value at XX with the phase of the linear interpolant and the
// linearly interpolated modulus, and the plain linear slope. `hint` is the
// interval found last time (negative: full search); it is updated. The forward
// search from the hint assumes increasing abscissas. IERR is written only on
// failure (-1 for N <= 0, reported through ERRWAR on `unit`).
void LINTC1(std::span<const float> X, std::span<const std::complex<float>> Y, int N, int LD,
            float XX, int& hint, std::complex<float>& YY, std::complex<float>& DYDX, int unit,
            int& IERR);

// Two-dimensional form of LINTC1 over the complex table Y(N1, N2), leading
// dimension LD; `hint1` and `hint2` are the interval hints of the two
// dimensions (both updated). IERR as for LINTC1 (-1 for N2 <= 0 or a failing
// column interpolation).
void LINTC2(std::span<const float> X1, std::span<const float> X2,
            std::span<const std::complex<float>> Y, int N1, int LD, int N2, int spare, float XX1,
            float XX2, int& hint1, int& hint2, std::complex<float>& YY, std::complex<float>& DYDX1,
            std::complex<float>& DYDX2, int unit, int& IERR);

// Interpolates the table (X, Y) of N points at the M abscissas XI into YI.
// With ICHECK = 0 the abscissas are checked first (X strictly increasing, and
// XI too when M != 1) and ICHECK is then set to 1; a non-zero ICHECK skips the
// checks. IERR is set to 0 on entry; -1 X not increasing, -2 XI not increasing
// (reported on `unit`, nothing interpolated).
void DDLINT(std::span<const double> Y, std::span<double> YI, std::span<const double> X,
            std::span<const double> XI, int N, int M, int& ICHECK, int unit, int& IERR);

// Value at X of the straight line through (X1, Y1) and (X2, Y2); X1 != X2.
float LINP2(float X1, float Y1, float X2, float Y2, float X);

// Slope of the straight line through (X1, Y1) and (X2, Y2); X1 != X2.
float SLOPE2(float X1, float Y1, float X2, float Y2);

// Velocity V(1..3) at the vertical coordinate Z blended from two depth
// profiles with weights W1 and W2. Profile p has levels Zp(1..Np) decreasing
// downwards, directions Dp in radians, horizontal speeds Sp(i) and vertical
// speeds Sp(LS+i). IERR is set to 0 on entry; -1 when the weighted deepest
// level is 0, -2 when a profile has no level interval for the point. On
// failure V is zero.
void INTP2T(std::span<const float> Z1, std::span<const float> D1, std::span<const float> S1, int N1,
            std::span<const float> Z2, std::span<const float> D2, std::span<const float> S2, int N2,
            int LS, double W1, double W2, double Z, std::span<double> V, int& IERR);

}  // namespace tendra
