// Interpolating cubic splines through single-precision tables: fit, evaluation
// with first and second derivatives and linear extrapolation outside the
// table. The work array W(LW, 2), LW >= N, holds the spline's slope W(i, 1)
// and second derivative W(i, 2) at each node after a fit.
#pragma once

#include <span>

namespace tendra {

// Fits a spline through (X, Y) of N points (strictly increasing X) when IFIT
// <= 0 and evaluates it at XO(1..M) into YO, with D(j, 1) the slope and D(j, 2)
// the second derivative (leading dimension LD). IFIT = -1: not-a-knot ends
// (S1 and SN are overwritten with 0); other IFIT <= 0: second derivatives S1
// at X(1) and SN at X(N); IFIT > 0 evaluates with W of an earlier fit.
// IEXT selects the extrapolation slopes: 2 the end chords, 3 SA below and SB
// above, otherwise the spline's end slopes. N = 1 gives the constant Y(1).
// IERR is set to 0 on entry; -1 fewer than 4 points, -2 X not increasing.
void SPLIN3(int N, int LW, std::span<const float> X, std::span<const float> Y, std::span<float> W,
            float& S1, float& SN, int IEXT, float SA, float SB, int IFIT, int M, int LD,
            std::span<const float> XO, std::span<float> YO, std::span<float> D, int unit,
            int& IERR);

// Fits a spline through N values Y sampled at the constant spacing H, with
// second derivatives S1 at the first and SN at the last point, into W. Nothing
// is evaluated. IERR is set to 0 on entry; -1 fewer than 4 points (N = 1 does
// nothing and is no error).
void SPLIN3A(int N, int LW, float H, std::span<const float> Y, std::span<float> W, float S1,
             float SN, int unit, int& IERR);

}  // namespace tendra
