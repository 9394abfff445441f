// The elementary force laws of the body force summations: weight of a
// tilted body, hydrostatic restoring force with its angle wrapping and
// heading axes, damping laws, drift from base values and the turn into body
// axes.
#include "bodies/forces/force_laws.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tendra::test::force_laws_test {
namespace {

using V6 = std::array<float, 6>;

TEST(ForceLaws, WeightOfATiltedBodyInBodyAxes) {
  // Roll phi about x only: gravity (0, 0, -w) seen from the body is
  // (0, -w sin phi, -w cos phi); the moment is r_G x F.
  const double phi = 0.3;
  const float c = static_cast<float>(std::cos(phi)), s = static_cast<float>(std::sin(phi));
  const std::array<float, 9> T{1, 0, 0, 0, c, s, 0, -s, c};
  const std::array<float, 3> cog{2.0F, -1.0F, 4.0F};
  V6 f{};
  GRVFOR(cog, 1000.0F, 9.81F, T, f);
  const double w = 9810.0;
  const std::array<double, 3> F{0.0, -w * std::sin(phi), -w * std::cos(phi)};
  const std::array<double, 3> M{cog[1] * F[2] - cog[2] * F[1], cog[2] * F[0] - cog[0] * F[2],
                                cog[0] * F[1] - cog[1] * F[0]};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(f[i], F[i], 1e-3) << i;
    EXPECT_NEAR(f[3 + i], M[i], 1e-2) << i;
  }
}

// Diagonal hydrostatic data: reference values, then K by columns.
std::vector<float> diagonal_stiffness(const V6& ref, const V6& k) {
  std::vector<float> d(42, 0.0F);
  for (int i = 0; i < 6; ++i) {
    d[i] = ref[i];
    d[6 + 7 * i] = k[i];
  }
  return d;
}

TEST(ForceLaws, HydrostaticForceWrapsAnglesAndFollowsTheHeading) {
  const float pi = 3.1415927F;
  const std::array<float, 9> I{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const V6 k{10, 20, 30, 40, 50, 60};
  // Heading 90 degrees: the x offset acts along heading y, the y offset
  // along heading -x. A roll offset of exactly +pi is taken as -pi, one of
  // exactly -pi stays.
  const std::vector<float> data = diagonal_stiffness({1, 2, 3, 0, pi, 0}, k);
  const V6 state{4, 7, 5, pi, 0, pi / 2};
  std::vector<float> stiff(36, -1.0F);
  V6 f{};
  HSTFOR(data, state, I, stiff, f);
  const float d1 = 3 * std::cos(pi / 2) + 5 * std::sin(pi / 2);  // turned x offset
  const float d2 = 5 * std::cos(pi / 2) - 3 * std::sin(pi / 2);
  EXPECT_NEAR(f[0], -10 * d1, 1e-4);
  EXPECT_NEAR(f[1], -20 * d2, 1e-4);
  EXPECT_NEAR(f[2], -30 * 2, 1e-4);
  EXPECT_FLOAT_EQ(f[3], -40 * -pi);
  EXPECT_FLOAT_EQ(f[4], -50 * -pi);
  // Heading offset pi/2 - 0 stays.
  EXPECT_FLOAT_EQ(f[5], -60 * (pi / 2));
  EXPECT_TRUE(std::equal(stiff.begin(), stiff.end(), data.begin() + 6));

  // The force and moment are turned back with the heading-free rotation:
  // pitch 90 degrees sends body x to global -z.
  const std::array<float, 9> pitch{0, 0, -1, 0, 1, 0, 1, 0, 0};
  const std::vector<float> heave = diagonal_stiffness({0, 0, 0, 0, 0, 0}, {0, 0, 100, 0, 0, 0});
  const V6 up{0, 0, 1, 0, 0, 0};
  HSTFOR(heave, up, pitch, stiff, f);
  // K d = (0, 0, 100) along global z is -100 along body x; negated.
  EXPECT_FLOAT_EQ(f[0], 100.0F);
  EXPECT_FLOAT_EQ(f[2], 0.0F);
}

TEST(ForceLaws, DampingLaws) {
  std::vector<float> D(36, 1.0F);
  const V6 v{2, -3, 0, 0, 0, 0};
  V6 lin{}, quad{}, dia{};
  LINDMP(D, v, lin);
  QUADMP(D, v, quad);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(lin[i], -(2.0F - 3.0F));
    // -|2| 2 + |3| 3: each term follows its velocity's sign; zero gives none.
    EXPECT_FLOAT_EQ(quad[i], -4.0F + 9.0F);
  }
  DIAFOR(V6{1, 2, 3, 4, 5, 6}, V6{1, -1, 2, -2, 0, 1}, dia);
  EXPECT_EQ(dia, (V6{-1, 2, -6, 8, 0, -6}));
}

TEST(ForceLaws, DriftFromBaseValuesAndHeadingRates) {
  const std::array<std::int32_t, 6> flags{1, 1, 0, 0, 0, 1};
  const V6 f0{10, 20, 30, 40, 50, 60}, rate{1, -2, 3, 4, 5, 6};
  V6 f{};
  DRIFTL(1, flags, f0, rate, 0.5F, 0.2F, f);
  EXPECT_EQ(f, (V6{10, 20, 0, 0, 0, 60}));
  DRIFTL(2, flags, f0, rate, 0.5F, 0.2F, f);
  const float dh = 0.5F - 0.2F;
  EXPECT_EQ(f, (V6{10 + dh, 20 - 2 * dh, 0, 0, 0, 60 + 6 * dh}));
}

TEST(ForceLaws, TurnIntoBodyAxes) {
  // Body turned 90 degrees about z: a global x force is along body -y.
  const std::array<float, 9> T{0, 1, 0, -1, 0, 0, 0, 0, 1};
  V6 f{1, 0, 0, 0, 1, 5};
  ROTF6T(f, T);
  EXPECT_EQ(f, (V6{0, -1, 0, 1, 0, 5}));
}

}  // namespace
}  // namespace tendra::test::force_laws_test
