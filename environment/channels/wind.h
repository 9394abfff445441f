// Fluctuating wind in the time domain: a linear state-space filter driven by
// white Gaussian noise, one step per call. Single precision.
#pragma once

#include <span>

namespace tendra {

// Advances the wind state X(N+1) by one step: the deviation of X(1..N) from
// the mean X(N+1) is multiplied by the transition matrix A(N, N) (by columns)
// and the noise gain G(N) times one standard normal number is added. The mean
// is never changed. ISEED carries the uniform generator's state. LUNIT and
// IERR are not used.
void WINGEN(int N, std::span<const float> A, std::span<const float> G, std::span<float> X,
            int& ISEED, int LUNIT, int& IERR);

// One standard normal number (Box-Muller); every second call returns the
// spare number of the pair drawn by the call before, without drawing.
float GAUSRN(int& ISEED);

// Test hook: no spare number.
void gausrn_reset();

}  // namespace tendra
