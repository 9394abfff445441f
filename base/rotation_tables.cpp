#include "base/rotation_tables.h"

#include <cmath>
#include <cstddef>

namespace tendra {

void MXVEC(std::span<const float> A, std::span<const float> X, std::span<float> Y) {
  for (std::size_t i = 0; i < 3; ++i) Y[i] = A[i] * X[0] + A[3 + i] * X[1] + A[6 + i] * X[2];
}

void MTXVEC(std::span<const float> A, std::span<const float> X, std::span<float> Y) {
  for (std::size_t i = 0; i < 3; ++i)
    Y[i] = A[3 * i] * X[0] + A[3 * i + 1] * X[1] + A[3 * i + 2] * X[2];
}

void VCROSS(std::span<const float> X, std::span<const float> Y, std::span<float> Z) {
  Z[0] = X[1] * Y[2] - X[2] * Y[1];
  Z[1] = X[2] * Y[0] - X[0] * Y[2];
  Z[2] = X[0] * Y[1] - X[1] * Y[0];
}

void EULRAT(std::span<const float> ANG, std::span<const float> W, std::span<float> ANGD) {
  const float sf = std::sin(ANG[0]), cf = std::cos(ANG[0]);
  const float a = W[1] * sf + W[2] * cf;
  ANGD[0] = W[0] + std::tan(ANG[1]) * a;
  ANGD[1] = W[1] * cf - W[2] * sf;
  ANGD[2] = a / std::cos(ANG[1]);
}

void EULACC(std::span<const float> ANG, std::span<const float> W, std::span<const float> WD,
            std::span<const float> ANGD, std::span<float> ANGDD) {
  constexpr float kSmallestCosine = 1.0E-8F;
  float c = std::cos(ANG[1]);
  if (std::fabs(c) < kSmallestCosine) c = c < 0.0F ? -kSmallestCosine : kSmallestCosine;
  const float t = std::sin(ANG[1]) / c;
  const float rc = 1.0F / c;
  const float sf = std::sin(ANG[0]), cf = std::cos(ANG[0]);
  const float a = W[1] * sf + W[2] * cf;
  const float b = W[1] * cf - W[2] * sf;
  const float ad = WD[1] * sf + WD[2] * cf;
  ANGDD[0] = WD[0] + t * ad + t * b * ANGD[0] + a * ANGD[1] * rc * rc;
  ANGDD[1] = WD[1] * cf - WD[2] * sf - a * ANGD[0];
  ANGDD[2] = ad * rc + b * ANGD[0] * rc + a * t * ANGD[1] * rc;
}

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
