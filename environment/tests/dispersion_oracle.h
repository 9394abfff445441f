// The tests' oracle for the linear dispersion relation: the program solves
// it in single precision, the tests check against a double-precision root.
#pragma once

#include <cmath>

namespace tendra::test {

// The wave number k of circular frequency W at water depth H under gravity
// G: the root of W^2 = G k tanh(k H) by Newton's method in double precision;
// 0 for W <= 0.
inline double wave_number(double W, double G, double H) {
  if (W <= 0.0) return 0.0;
  double k = W * W / G;
  for (int i = 0; i < 100; ++i) {
    const double t = std::tanh(k * H);
    const double step = (G * k * t - W * W) / (G * t + G * k * H * (1.0 - t * t));
    k -= step;
    if (std::abs(step) < 1e-15 * k) break;
  }
  return k;
}

}  // namespace tendra::test
