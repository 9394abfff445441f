/*
 * Checks table lookup, rotation matrices, vector transforms and angle rates, holding
 * single-precision results against references computed in double or by hand. Every 3x3 matrix is a
 * flat array by columns: element (i, j), counted from 0, sits at j * 3 + i, so reading a literal
 * as rows gives the transpose. EULMTS builds the matrix for ROTV6 and for the first half of the
 * MXVEC test, and the trajectory test feeds EULRAT's output to EULACC, so an error in the earlier
 * routine shows up there too.
 */
#include "base/rotation_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tendra::rotation_tables_test {
namespace {

// The index expected is the number of leading entries that x has reached in the table's direction,
// equality counted. In {3, 2, 1} the value 1.5 has passed 3 and 2, giving 2; results run from 0 to
// the table size. The one-entry table {5} acts as descending: 4 gives 1 and 6 gives 0.
TEST(Tabloc, AscendingAndDescendingTables) {
  struct Case {
    std::vector<float> xx;
    float x;
    int j;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3}, 0.5f, 0}, {{1, 2, 3}, 1.0f, 1}, {{1, 2, 3}, 2.5f, 2}, {{1, 2, 3}, 3.0f, 3},
      {{1, 2, 3}, 7.0f, 3}, {{3, 2, 1}, 3.5f, 0}, {{3, 2, 1}, 3.0f, 1}, {{3, 2, 1}, 1.5f, 2},
      {{3, 2, 1}, 0.0f, 3}, {{5}, 4.0f, 1},       {{5}, 6.0f, 0},       {{0, -10}, -5.0f, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TABLOC(c.xx, static_cast<int>(c.xx.size()), c.x), c.j) << c.x;
}

// R must equal the product of the three elementary rotations.
TEST(Eulmts, MatrixIsProductOfElementaryRotations) {
  const std::array<float, 3> a = {0.3f, -0.7f, 2.1f};
  std::array<float, 6> sc{};
  std::array<float, 9> r{};
  EULMTS(a, sc, r);
  auto mul = [](const std::array<double, 9>& p, const std::array<double, 9>& q) {
    std::array<double, 9> m{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) m[j * 3 + i] += p[k * 3 + i] * q[j * 3 + k];
    return m;
  };
  const double f = a[0], t = a[1], p = a[2];
  const std::array<double, 9> rx = {1, 0, 0, 0, std::cos(f), std::sin(f), 0, -std::sin(f), std::cos(f)};
  const std::array<double, 9> ry = {std::cos(t), 0, -std::sin(t), 0, 1, 0, std::sin(t), 0, std::cos(t)};
  const std::array<double, 9> rz = {std::cos(p), std::sin(p), 0, -std::sin(p), std::cos(p), 0, 0, 0, 1};
  // Rx acts on a vector first and Rz last. Rotations about different axes do not commute, so
  // another order gives another matrix.
  const auto ref = mul(rz, mul(ry, rx));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], ref[i], 1e-6) << i;
  EXPECT_FLOAT_EQ(sc[0], std::sin(0.3f));
  EXPECT_FLOAT_EQ(sc[5], std::cos(2.1f));
}

TEST(Rotv6, RotatesBothHalves) {
  // Yaw of 90 degrees: x goes to y, y to -x.
  std::array<float, 6> sc{};
  std::array<float, 9> r{};
  // The angle is the float nearest to pi/2, so its cosine is about -4e-8 rather than 0; the check
  // below therefore needs a tolerance.
  EULMTS(std::array<float, 3>{0.0f, 0.0f, 1.5707964f}, sc, r);
  std::array<float, 6> v = {1, 2, 3, -4, 5, 6};
  ROTV6(v, r);
  const std::array<float, 6> want = {-2, 1, 3, -5, -4, 6};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[i], want[i], 1e-6) << i;
}

// Body-axis vectors go to global axes through T and back through its
// transpose: a yaw of 90 degrees turns body x onto global y.
TEST(Mxvec, BodyAxesToGlobalAndBack) {
  std::array<float, 6> sc{};
  std::array<float, 9> t{};
  EULMTS(std::array<float, 3>{0.0f, 0.0f, 1.5707964f}, sc, t);
  std::array<float, 3> g{}, b{};
  MXVEC(t, std::array<float, 3>{1, 0, 0}, g);
  EXPECT_NEAR(g[0], 0.0f, 1e-7);
  EXPECT_NEAR(g[1], 1.0f, 1e-7);
  EXPECT_NEAR(g[2], 0.0f, 1e-7);
  MTXVEC(t, std::array<float, 3>{0, 1, 0}, b);
  EXPECT_NEAR(b[0], 1.0f, 1e-7);
  EXPECT_NEAR(b[1], 0.0f, 1e-7);

  // A non-symmetric matrix by columns: rows are (1 4 7), (2 5 8), (3 6 10).
  const std::array<float, 9> a = {1, 2, 3, 4, 5, 6, 7, 8, 10};
  // The first component takes row 1: 1*1 - 1*4 + 2*7 = 11. The transposed product takes column 1
  // instead: 1*1 - 1*2 + 2*3 = 5. Small integers are exact in float, so both results can be
  // compared for equality.
  MXVEC(a, std::array<float, 3>{1, -1, 2}, g);
  EXPECT_EQ(g, (std::array<float, 3>{11, 13, 17}));
  MTXVEC(a, std::array<float, 3>{1, -1, 2}, g);
  EXPECT_EQ(g, (std::array<float, 3>{5, 11, 19}));
}

TEST(Vcross, RightHandedProduct) {
  struct Case {
    std::array<float, 3> x, y, z;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
      {{2, -1, 0.5f}, {2, -1, 0.5f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> z{};
    VCROSS(c.x, c.y, z);
    EXPECT_EQ(z, c.z);
  }
}

// Reference transformation matrix in double: Rz(psi) Ry(theta) Rx(phi).
std::array<double, 9> transformation(const std::array<double, 3>& a) {
  const double sf = std::sin(a[0]), cf = std::cos(a[0]);
  const double st = std::sin(a[1]), ct = std::cos(a[1]);
  const double sp = std::sin(a[2]), cp = std::cos(a[2]);
  return {cp * ct, sp * ct, -st, cp * st * sf - sp * cf, cp * cf + sp * st * sf, ct * sf,
          sp * sf + cp * st * cf, sp * st * cf - cp * sf, ct * cf};
}

// The angle rates must move T as a body turning at omega does:
// dT/dt = T [omega x], checked by central differences of the double matrix
// along the rates EULRAT returns.
TEST(Eulrat, RatesTurnTheMatrixAsTheAngularVelocity) {
  struct Case {
    std::array<float, 3> ang, w;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.1f, -0.2f, 0.3f}},
      {{0.3f, -0.7f, 2.1f}, {0.05f, 0.4f, -0.25f}},
      {{-1.2f, 1.3f, -0.4f}, {-0.3f, 0.1f, 0.2f}},
      {{2.8f, 0.2f, 3.0f}, {0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> angd{};
    EULRAT(c.ang, c.w, angd);
    // The central difference itself is good to about 1e-10 at this step in double. The 2e-5
    // allowed below is for the single-precision rates, whose error grows as cos(theta) shrinks; it
    // is 0.27 at the pitch of 1.3.
    const double h = 1e-5;
    std::array<double, 3> ap{}, am{};
    for (int i = 0; i < 3; ++i) {
      ap[i] = c.ang[i] + h * angd[i];
      am[i] = c.ang[i] - h * angd[i];
    }
    const auto tp = transformation(ap), tm = transformation(am);
    const auto t = transformation({c.ang[0], c.ang[1], c.ang[2]});
    // [omega x] by columns.
    const std::array<double, 9> wx = {0, c.w[2], -c.w[1], -c.w[2], 0, c.w[0], c.w[1], -c.w[0], 0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double want = 0;
        for (int k = 0; k < 3; ++k) want += t[k * 3 + i] * wx[j * 3 + k];
        EXPECT_NEAR((tp[j * 3 + i] - tm[j * 3 + i]) / (2 * h), want, 2e-5)
            << "angles " << c.ang[0] << " " << c.ang[1] << " element " << i << j;
      }
    }
  }
  std::array<float, 3> angd{};
  // With zero roll and pitch the rate relation is the identity whatever the yaw, so the body rates
  // must come back unchanged to the last bit.
  EULRAT(std::array<float, 3>{0, 0, 1.1f}, std::array<float, 3>{0.7f, -0.8f, 0.9f}, angd);
  EXPECT_EQ(angd, (std::array<float, 3>{0.7f, -0.8f, 0.9f}));
}

// Along a known angle trajectory the body rates follow from the inverse of
// the rate relation; EULACC must then give the trajectory's second
// derivative, with the angular acceleration taken by central differences.
TEST(Eulacc, AccelerationsFollowAnAngleTrajectory) {
  auto angles = [](double t) {
    return std::array<double, 3>{0.4 * std::sin(1.3 * t), -0.6 + 0.5 * t * t, 1.0 + 0.8 * t};
  };
  auto rates = [](double t) {
    return std::array<double, 3>{0.52 * std::cos(1.3 * t), 1.0 * t, 0.8};
  };
  auto second = [](double t) {
    return std::array<double, 3>{-0.676 * std::sin(1.3 * t), 1.0, 0.0};
  };
  auto body_rates = [&](double t) {
    const auto a = angles(t), d = rates(t);
    const double sf = std::sin(a[0]), cf = std::cos(a[0]), st = std::sin(a[1]), ct = std::cos(a[1]);
    return std::array<double, 3>{d[0] - d[2] * st, d[1] * cf + d[2] * sf * ct,
                                 -d[1] * sf + d[2] * cf * ct};
  };
  // The pitch at these times is -0.28, -0.6, about -0.5 and 0.12, well away from 90 degrees, where
  // the rate relation is singular.
  for (const double t : {-0.8, 0.0, 0.45, 1.2}) {
    const auto a = angles(t), w = body_rates(t);
    const double h = 1e-5;
    const auto wp = body_rates(t + h), wm = body_rates(t - h);
    const std::array<float, 3> af = {float(a[0]), float(a[1]), float(a[2])};
    const std::array<float, 3> wf = {float(w[0]), float(w[1]), float(w[2])};
    std::array<float, 3> wd{};
    // The difference is formed in double and narrowed last. Float values near 1 are about 6e-8
    // apart, which divided by 2h = 2e-5 would already give an error of 3e-3, far above the
    // tolerance on the accelerations.
    for (int i = 0; i < 3; ++i) wd[i] = float((wp[i] - wm[i]) / (2 * h));
    std::array<float, 3> angd{}, angdd{};
    EULRAT(af, wf, angd);
    const auto d = rates(t), dd = second(t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(angd[i], d[i], 2e-6) << "t " << t << " rate " << i;
    EULACC(af, wf, wd, angd, angdd);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(angdd[i], dd[i], 5e-5) << "t " << t << " acc " << i;
  }
}

TEST(Eulacc, StaysFiniteAtNinetyDegreesPitch) {
  const std::array<float, 3> ang = {0.2f, 1.5707964f, 0.0f};
  const std::array<float, 3> w = {0.1f, 0.2f, 0.3f}, wd = {0.01f, 0.02f, 0.03f};
  // These rates are set by hand and not taken from EULRAT; the test asks for finite results only,
  // not for particular values.
  const std::array<float, 3> angd = {0.5f, 0.1f, 0.4f};
  std::array<float, 3> angdd{};
  EULACC(ang, w, wd, angd, angdd);
  for (const float v : angdd) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace tendra::rotation_tables_test
