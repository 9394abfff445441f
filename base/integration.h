// Numerical integration of tabulated single-precision functions of one or two
// variables: trapezoidal rule and a Simpson rule for unequal spacing.
#pragma once

#include <span>

namespace tendra {

// Integral of the table (X, F) of one variable (NVAR != 2: N(1) points) or two
// variables (NVAR = 2: X holds the N(1) first and then the N(2) second
// arguments, F(N(1), N(2)) by columns). IMETH 1 trapezoid, 2 Simpson, below 1
// leaves RESULT as it is. With two variables F(1..N(2)) is overwritten by the
// column integrals. IPRINT >= 5 prints the table on `unit`. IERR is set to 0
// on entry; -1 for IMETH > 2 or too few points.
void NUMINT(int NVAR, std::span<const int> N, std::span<const float> X, std::span<float> F,
            float& RESULT, int IMETH, int IPRINT, int unit, int& IERR);

// Trapezoidal integral of F over X(1)..X(N) into RESULT. IERR is set to 0 on
// entry; -1 for N < 2 (RESULT not written).
void TRAPZ(int N, std::span<const float> X, std::span<const float> F, float& RESULT, int unit,
           int& IERR);

// Integral of F from X(I1) to X(I2) by Simpson's rule for unequal spacing,
// exact for quadratics. Points IA..IB may be used for the end corrections of a
// lone interval. Neighbouring abscissas must differ. 0 when I2 <= I1.
float SIMPSN(int IA, int IB, int I1, int I2, std::span<const float> X, std::span<const float> F);

}  // namespace tendra
