#include "base/rotation_tables.h"

#include <cmath>
#include <cstddef>

namespace tendra {

void EULMTS(std::span<const float> A, std::span<float> SC, std::span<float> R) {
  const float sf = std::sin(A[0]), cf = std::cos(A[0]);
  const float st = std::sin(A[1]), ct = std::cos(A[1]);
  const float sp = std::sin(A[2]), cp = std::cos(A[2]);
  SC[0] = sf;
  SC[1] = cf;
  SC[2] = st;
  SC[3] = ct;
  SC[4] = sp;
  SC[5] = cp;
  R[0] = cp * ct;
  R[1] = sp * ct;
  R[2] = -st;
  R[3] = sf * st * cp - cf * sp;
  R[4] = sf * st * sp + cf * cp;
  R[5] = sf * ct;
  R[6] = cf * st * cp + sf * sp;
  R[7] = cf * st * sp - sf * cp;
  R[8] = cf * ct;
}

void ROTV6(std::span<float> V, std::span<const float> R) {
  for (std::size_t b = 0; b < 6; b += 3) {
    const float x = V[b], y = V[b + 1], z = V[b + 2];
    for (std::size_t i = 0; i < 3; ++i) V[b + i] = R[i] * x + R[3 + i] * y + R[6 + i] * z;
  }
}

int TABLOC(std::span<const float> XX, int N, float X) {
  const bool ascending = XX[0] < XX[static_cast<std::size_t>(N - 1)];
  int lo = 0, hi = N + 1;
  while (hi - lo > 1) {
    const int m = (hi + lo) / 2;
    const float v = XX[static_cast<std::size_t>(m - 1)];
    if (ascending ? X < v : X > v)
      hi = m;
    else
      lo = m;
  }
  return lo;
}

}  // namespace tendra
