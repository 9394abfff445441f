// Mean and standard deviation of a single-precision series.
#pragma once

#include <span>

namespace tendra {

// Mean of X(1..N) into XMEAN (summed in double precision); 0 when N < 1.
void MEANVL(std::span<const float> X, int N, float& XMEAN);

// Standard deviation of X(1..N) into STD and the mean into AVG. AVG on entry,
// rounded to the nearest integer, selects the divisor: 1 gives N (population),
// anything else N - 1 (sample; a single value then has deviation 0). N < 1
// gives AVG = STD = 0.
void STDDVL(std::span<const float> X, int N, float& AVG, float& STD);

}  // namespace tendra
