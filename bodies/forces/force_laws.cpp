#include "bodies/forces/force_laws.h"

#include <array>
#include <cmath>

#include "base/array_utils.h"
#include "base/rotation_tables.h"

namespace tendra {

namespace {

// v(1..3) and v(4..6) := T^T times themselves.
void turn_back(std::span<float> v, std::span<const float> T) {
  std::array<float, 3> a{}, b{};
  MTXVEC(T, v.first(3), a);
  MTXVEC(T, v.subspan(3, 3), b);
  for (std::size_t i = 0; i < 3; ++i) {
    v[i] = a[i];
    v[3 + i] = b[i];
  }
}

}  // namespace

void GRVFOR(std::span<const float> COG, float MASS, float GRAV, std::span<const float> GAMMA,
            std::span<float> F) {
  const std::array<float, 3> weight{0.0F, 0.0F, -MASS * GRAV};
  MTXVEC(GAMMA, weight, F.first(3));
  std::array<float, 3> m{};
  VCROSS(COG.first(3), F.first(3), m);
  for (std::size_t i = 0; i < 3; ++i) F[3 + i] = m[i];
}

void DIAFOR(std::span<const float> C, std::span<const float> X, std::span<float> F) {
  for (std::size_t i = 0; i < 6; ++i) F[i] = -C[i] * X[i];
}

void HSTFOR(std::span<const float> STFDAT, std::span<const float> STATE,
            std::span<const float> RNOHDG, std::span<float> STIFF, std::span<float> F) {
  constexpr float pi = 3.1415927F, twopi = 6.2831855F;
  std::array<float, 6> d{};
  for (std::size_t i = 0; i < 6; ++i) d[i] = STATE[i] - STFDAT[i];
  for (std::size_t i = 3; i < 6; ++i) {
    if (d[i] < -pi) d[i] += twopi;
    if (!(d[i] < pi)) d[i] -= twopi;
  }
  // The stiffness acts in axes that follow the heading.
  const float c = std::cos(STATE[5]), s = std::sin(STATE[5]);
  const float d1 = d[0] * c + d[1] * s;
  const float d2 = d[1] * c - d[0] * s;
  d[0] = d1;
  d[1] = d2;
  const std::span<const float> K = STFDAT.subspan(6, 36);
  GMPROD(K, d, F, 6, 6, 1, 6, 6, 6);
  std::copy(K.begin(), K.end(), STIFF.begin());
  turn_back(F.first(6), RNOHDG);
  for (std::size_t i = 0; i < 6; ++i) F[i] = -F[i];
}

void LINDMP(std::span<const float> D, std::span<const float> V, std::span<float> F) {
  GMPROD(D, V, F, 6, 6, 1, 6, 6, 6);
  for (std::size_t i = 0; i < 6; ++i) F[i] = -F[i];
}

void QUADMP(std::span<const float> D, std::span<const float> V, std::span<float> F) {
  std::array<float, 6> w{};
  for (std::size_t i = 0; i < 6; ++i) w[i] = -std::abs(V[i]) * V[i];
  GMPROD(D, w, F, 6, 6, 1, 6, 6, 6);
}

void DRIFTL(int IOPT, std::span<const std::int32_t> IFLAG, std::span<const float> F0,
            std::span<const float> R, float HEAD, float HEADREF, std::span<float> F) {
  for (std::size_t i = 0; i < 6; ++i) {
    F[i] = 0.0F;
    if (IFLAG[i] != 1) continue;
    F[i] = F0[i];
    if (IOPT > 1) F[i] += (HEAD - HEADREF) * R[i];
  }
}

void ROTF6T(std::span<float> F, std::span<const float> T) { turn_back(F.first(6), T); }

}  // namespace tendra
