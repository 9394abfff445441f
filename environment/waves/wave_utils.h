// Numerical services of the sea environment: the linear dispersion relation,
// linear interpolation in an increasing table and two-dimensional
// interpolation of real and complex tables. Single precision throughout.
#pragma once

#include <complex>
#include <span>

namespace tendra {

// Wave number k (rad per length) of a linear wave of angular frequency W in
// water of depth H under gravity G. Deep water (deep-water wavelength below
// 0.3 H, or a negative depth) gives W*W/G. No convergence in 25 Newton steps,
// and a depth of 0, give a warning on LUNIT and the result 0.
float WAVNUM(float PI, float W, float G, float H, int LUNIT);

// YI(j) = the piecewise-linear function through (X(i), Y(i)), i = 1..N, at
// XI(j), j = 1..NI, extrapolated with the end segments. With ICHECK = 0 the
// table (and XI when NI != 1) is checked for strictly increasing arguments
// first and ICHECK becomes 1; N < 2 then gives Y(1) everywhere, ICHECK 0.
// IERR = -1 after a failed check (reported on LUNIT, YI untouched).
void LININT(std::span<const float> Y, std::span<float> YI, std::span<const float> X,
            std::span<const float> XI, int N, int NI, int& ICHECK, int LUNIT, int& IERR);

// ZI(1..NXI, 1..NYI) (leading dimension LDZI) = the table Z(1..NX, 1..NY)
// (leading dimension LDZ, X along the first index) interpolated at XI x YI.
// INTX, INTY: 1 linear, 3 cubic spline. WORK holds at least
// max(NXI, NYI) + NXI*NY floats (more for splines). KPRI is a print level.
// IERR: the status of a failing interpolation, reported on LUNIT.
void INTPO2(int INTX, int INTY, int NX, int LDZ, std::span<const float> X, int NY,
            std::span<const float> Y, std::span<const float> Z, int NXI, int LDZI,
            std::span<const float> XI, int NYI, std::span<const float> YI, std::span<float> ZI,
            std::span<float> WORK, int KPRI, int LUNIT, int& IERR);

// INTPO2 of a complex table: real parts, imaginary parts and moduli are
// interpolated separately and each result is rescaled to the interpolated
// modulus. WORK holds 3*NX*NY floats followed by the work area of INTPO2.
void INTPC2(int INTX, int INTY, int NX, int LDZ, std::span<const float> X, int NY,
            std::span<const float> Y, std::span<const std::complex<float>> Z, int NXI, int LDZI,
            std::span<const float> XI, int NYI, std::span<const float> YI,
            std::span<std::complex<float>> ZI, std::span<float> WORK, int KPRI, int LUNIT,
            int& IERR);

}  // namespace tendra
