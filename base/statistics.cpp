/*
 * Sums in double precision, taking the mean first and then the squared deviations from it; AVG
 * serves both as the choice of divisor and as a result.
 */
#include "base/statistics.h"

#include <cmath>

namespace tendra {

void MEANVL(std::span<const float> X, int N, float& XMEAN) {
  if (N < 1) {
    XMEAN = 0.0f;
    return;
  }
  double sum = 0.0;
  for (int i = 0; i < N; ++i) sum += X[i];
  XMEAN = static_cast<float>(sum / N);
}

void STDDVL(std::span<const float> X, int N, float& AVG, float& STD) {
  if (N <= 0) {
    AVG = 0.0f;
    STD = 0.0f;
    return;
  }
  // Nearest integer of AVG equal to 1, without converting a wild value.
  const bool population = AVG >= 0.5f && AVG < 1.5f;
  float mean = 0.0f;
  MEANVL(X, N, mean);
  double s = 0.0;
  for (int i = 0; i < N; ++i) {
    const double d = double(X[i]) - double(mean);
    s += d * d;
  }
  // AVG = 1.4 on entry divides by N, 1.5 by N - 1.
  const int divisor = population ? N : N - 1;
  STD = divisor > 0 ? static_cast<float>(std::sqrt(s / divisor)) : 0.0f;
  AVG = mean;
}

}  // namespace tendra
