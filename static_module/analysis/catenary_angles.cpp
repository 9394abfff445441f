/*
 * Wraps angles, sorts them into quadrants and takes table slopes; the wrapping in ANGWRP underlies
 * ANGPOS and ANGDIF, and ANGQUA builds on ANGPOS.
 */
#include "static_module/analysis/catenary_angles.h"

#include <cmath>

#include "base/interpolation.h"

namespace tendra {

namespace {
constexpr float kPi = 3.14159265F;
constexpr float kTwoPi = 6.28318531F;
}  // namespace

float ANGWRP(float a) {
  // The remainder lies strictly within one turn of zero, so a single correction below suffices.
  float r = std::fmod(a, kTwoPi);
  if (r > kPi) r -= kTwoPi;
  if (r < -kPi) r += kTwoPi;
  return r;
}

float ANGPOS(float a) {
  if (std::fabs(a) > kPi) a = ANGWRP(a);
  if (a < 0.0F) a += kTwoPi;
  return a;
}

int ANGQUA(float a) {
  const float b = ANGPOS(a);
  if (b < 0.5F * kPi) return 1;
  if (b < kPi) return 2;
  if (b < 1.5F * kPi) return 3;
  return 4;
}

void ANGPAR(float& a, float& b) {
  // For example, 3 and -3 become 3 and 3.283, whose mean is near pi instead of 0.
  if (a * b >= 0.0F) return;
  if (a < 0.0F) a += kTwoPi;
  if (b < 0.0F) b += kTwoPi;
}

float ANGDIF(float a, float b) { return ANGWRP(a - b); }

float TABSLP(std::span<const float> X, std::span<const float> Y, int N, float x) {
  int i = BRACKT(X, N, x);
  if (i < 1) i = 1;
  if (i > N - 1) i = N - 1;
  const auto k = static_cast<std::size_t>(i - 1);
  return (Y[k + 1] - Y[k]) / (X[k + 1] - X[k]);
}

}  // namespace tendra
