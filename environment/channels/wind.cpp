/*
 * Steps a wind state vector through a linear filter fed by normal random numbers. WINGEN takes one
 * number per step from GAUSRN, which keeps half of each pair in a process-wide spare. A sequence
 * therefore depends on that spare as well as on ISEED.
 */
#include "environment/channels/wind.h"

#include <cmath>
#include <vector>

#include "environment/waves/uniform_draws.h"

namespace tendra {

namespace {
// The second number of the last Box-Muller pair, shared by every caller.
struct Spare {
  bool held = false;
  float value = 0.0f;
};
Spare spare;
}  // namespace

// Call this whenever ISEED is restarted, or the first number may still come from the old sequence.
void gausrn_reset() { spare = Spare{}; }

float GAUSRN(int& ISEED) {
  if (spare.held) {
    spare.held = false;
    return spare.value;
  }
  // The generator can return exactly 0, whose logarithm is infinite.
  float u1 = UNIRAN(0.0f, 1.0f, 1, ISEED);
  while (u1 <= 0.0f) u1 = UNIRAN(0.0f, 1.0f, 1, ISEED);
  const float u2 = UNIRAN(0.0f, 1.0f, 1, ISEED);
  const float rho = std::sqrt(-2.0f * std::log(u1));
  const float theta = 6.2831855f * u2;
  spare.value = rho * std::sin(theta);
  spare.held = true;
  return rho * std::cos(theta);
}

void WINGEN(int N, std::span<const float> A, std::span<const float> G, std::span<float> X,
            int& ISEED, int /*LUNIT*/, int& /*IERR*/) {
  if (N < 1) return;
  const float mean = X[static_cast<std::size_t>(N)];
  std::vector<float> y(X.begin(), X.begin() + N);
  y[0] -= mean;
  std::vector<float> z(static_cast<std::size_t>(N), 0.0f);
  for (int i = 0; i < N; ++i) {
    const float yi = y[i];
    // Column i of A, scaled by yi, goes into all of z; for N = 2, A[2] is row 1 of column 2.
    for (int j = 0; j < N; ++j) z[j] += A[static_cast<std::size_t>(i) * N + j] * yi;
  }
  const float w = GAUSRN(ISEED);
  for (int j = 0; j < N; ++j) X[j] = z[j] + w * G[j];
  X[0] += mean;
}

}  // namespace tendra
