/*
 * Computes a load factor that runs from B at A = 0 to 1 at A = 1 for positive C.
 */
#include "bodies/incrementation.h"

#include <algorithm>
#include <cmath>

namespace tendra {

float EXPINC(float A, float B, float C) {
  const float e = std::exp(1.0F);
  const float d = 1.0F + B * (1.0F - e) / (1.0F - B);
  const float f = (d - std::exp(std::pow(std::max(A, 0.0F), C))) / (d - e);
  return std::clamp(f, 0.0F, 1.0F);
}

}  // namespace tendra
