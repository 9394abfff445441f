// Rotation tools, ramp factor and topology lookup of the line model:
// rotations against closed-form products of axis rotations, the ramp
// polynomials and their slopes, and every lookup outcome on a two-line model.
#include "fem/kernels/line_tools.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::line_tools_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using test::Dense;
using Lines = std::vector<std::string>;
constexpr double kPi = std::numbers::pi;

// Rotation about global axis k (0, 1, 2) by a, by columns.
Dense axis(int k, double a) {
  const double u[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  return test::axis_rotation(u[k], a);
}

// Both factors are stored by columns, and in a nested product the rightmost rotation acts on a
// vector first.
Dense mul(const Dense& a, const Dense& b) {
  return test::dense_product(a, b, 3);
}

// R(a) = Rz(a3) Ry(a2) Rx(a1).
Dense euler(const V& a) {
  return mul(axis(2, a[2]), mul(axis(1, a[1]), axis(0, a[0])));
}

// Angles b with euler(b) = M.
V angles_of(const Dense& m) {
  // By columns m[2] is -sin(a2), while m[5], m[8] and m[1], m[0] are the sine and cosine of a1 and
  // a3, each times cos(a2). That factor drops out of atan2 only while it is positive, so angles
  // come back as given for |a2| below pi/2. For a = (0.3, -0.2, 1.1), m[2] = 0.1987 and a2 = -0.2.
  return {std::atan2(m[5], m[8]), -std::asin(m[2]), std::atan2(m[1], m[0])};
}

TEST(LineTools, IncrementMatrixIsARotationAndSingleAxisTurnsUndo) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 5; ++trial) {
    const Dense r0 = test::random_rotation(rng);
    const V t = test::random_values(3, rng, -2.0, 2.0);
    // EULMAT updates its second argument in place, so starting from the identity leaves the
    // increment matrix itself in e.
    Dense e = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EULMAT(t, e);
    // E = (Rx Ry Rz)^T, orthonormal with determinant 1.
    const Dense want =
        test::dense_product(Dense{1, 0, 0, 0, 1, 0, 0, 0, 1},
                            mul(axis(0, t[0]), mul(axis(1, t[1]), axis(2, t[2]))), 3, false, true);
    EXPECT_LT(test::max_abs_difference(e, want), 1e-14);
    const Dense ete = test::dense_product(e, e, 3, true);
    EXPECT_LT(test::max_abs_difference(ete, Dense{1, 0, 0, 0, 1, 0, 0, 0, 1}), 1e-14);
    // With a single nonzero angle the opposite angle is the inverse turn. With three it is not,
    // because changing signs does not reverse the order of the factors, so each axis is tried
    // alone.
    for (int k = 0; k < 3; ++k) {
      V r = r0, tk(3, 0.0);
      tk[k] = t[k];
      EULMAT(tk, r);
      tk[k] = -t[k];
      EULMAT(tk, r);
      EXPECT_LT(test::max_abs_difference(r, r0), 1e-14);
    }
  }
  // A matrix that is no rotation shows that zero angles keep every entry exactly, with no
  // orthonormalisation on the way.
  V r = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EULMAT(V(3, 0.0), r);
  EXPECT_EQ(r, (V{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const double c = std::cos(0.4), s = std::sin(0.4);
  V e = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Fixes the sense of the turn: 0.4 about z gives the first column (0.9211, -0.3894, 0), the
  // transpose of axis(2, 0.4).
  EULMAT(V{0, 0, 0.4}, e);
  EXPECT_LT(test::max_abs_difference(e, V{c, -s, 0, s, c, 0, 0, 0, 1}), 1e-15);
}

// ROTMA3 reads the old orientation from its first argument and the new one from its second, which
// it overwrites with the turn between them. The draws keep beta within 1.5, below pi/2, and gamma
// within 3, below pi, so the three angles are unique and can be compared one by one.
TEST(LineTools, RelativeAnglesRebuildTheTurn) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-1.5, 1.5);
  for (int trial = 0; trial < 8; ++trial) {
    const V a = {u(rng), u(rng), 2.0 * u(rng)};
    const V turn = {u(rng), u(rng), 2.0 * u(rng)};
    // R(B) = Rx(alpha) Ry(beta) Rz(gamma) R(A).
    const Dense m = mul(axis(0, turn[0]), mul(axis(1, turn[1]), mul(axis(2, turn[2]), euler(a))));
    V b = angles_of(m);
    ROTMA3(a, b);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(b[k], turn[k], 1e-10) << trial << " " << k;
  }
  V same = {0.3, -0.2, 1.1};
  ROTMA3(V{0.3, -0.2, 1.1}, same);
  for (double x : same) EXPECT_NEAR(x, 0.0, 1e-7);

  // A quarter turn about y: finite angles that still rebuild the matrix.
  for (double beta : {kPi / 2, -kPi / 2, kPi / 2 + 1e-12}) {
    // At beta = pi/2 only alpha + gamma = 0.95 is determined, and at -pi/2 only alpha - gamma =
    // 0.45. The angles returned may therefore differ from 0.7 and 0.25, and the test compares the
    // rebuilt matrix instead.
    for (const V& a : {V{0.2, 0.4, -0.3}, V{0.0, 0.0, 0.0}}) {
      const Dense m = mul(axis(0, 0.7), mul(axis(1, beta), mul(axis(2, 0.25), euler(a))));
      V b = angles_of(m);
      ROTMA3(a, b);
      for (double x : b) EXPECT_TRUE(std::isfinite(x));
      const Dense back = mul(axis(0, b[0]), mul(axis(1, b[1]), mul(axis(2, b[2]), euler(a))));
      EXPECT_LT(test::max_abs_difference(back, m), 1e-7) << beta;
    }
  }
}

TEST(LineTools, ComponentTransformsAndArctangent) {
  const Dense t = test::axis_rotation(std::array<double, 3>{1, 2, 3}.data(), 0.8);
  V v = {1, -2, 0.5, 3, 0, -1};
  const V a = test::dense_apply(t, {1, -2, 0.5}, 3, true),
          b = test::dense_apply(t, {3, 0, -1}, 3, true);
  V v3 = v;
  TTVEC3(v3, t);
  TTVEC6(v, t);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(v3[i], a[i]);
    EXPECT_DOUBLE_EQ(v[i], a[i]);
    EXPECT_DOUBLE_EQ(v[i + 3], b[i]);
  }
  // The vector has six values, so this catches a TTVEC3 that runs on into the second triple.
  EXPECT_EQ(v3[3], 3.0);
  EXPECT_EQ(ATAN2S(0.0f, 0.0f), 0.0f);
  // std::atan2 returns -pi for two negative zeros; ATAN2S has to give zero for them as well.
  EXPECT_EQ(ATAN2S(-0.0f, -0.0f), 0.0f);
  EXPECT_FLOAT_EQ(ATAN2S(0.0f, -1.0f), static_cast<float>(kPi));
  EXPECT_FLOAT_EQ(ATAN2S(1.0f, 0.0f), static_cast<float>(kPi / 2));
}

TEST(LineTools, RampFactor) {
  struct Case {
    int p, q, type;
    double want;
  };
  // With d = q / p, type 1 is 1 - exp(-4.6 d) and the others are the integrals of the slopes
  // listed further down. Type 2 is 6d^2 - 8d^3 + 3d^4, which at d = 0.5 gives 1.5 - 1 + 0.1875 =
  // 0.6875.
  const Case cases[] = {
      {10, 5, 1, 1.0 - std::exp(-2.3)},
      {10, 5, 2, 0.6875},
      {10, 5, 3, 0.5},
      {10, 5, 4, 0.65625},
      {10, 10, 1, 1.0 - std::exp(-4.6)},
      {10, 10, 2, 1.0},
      {10, 10, 3, 1.0},
      {10, 10, 4, 1.0},
      {10, 11, 1, 1.0},
      {10, 11, 4, 1.0},
      {10, 0, 1, 0.0},
      {10, 0, 4, 0.0},
      // No ramp steps, or a type without a ramp: full load.
      {0, 0, 2, 1.0},
      {-3, -5, 3, 1.0},
      {10, 5, 0, 1.0},
      {10, 5, 5, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(RAMPFA(c.p, c.q, c.type), c.want, 1e-15) << c.p << " " << c.q << " " << c.type;
  }
  // Type 1 does not reach full load at the last ramp step; it jumps from 0.98995 to 1 at the step
  // after it.
  EXPECT_NEAR(RAMPFA(10, 10, 1), 0.98995, 5e-6);
  // Slopes by central differences against 12d(1-d)^2, 30d^2(1-d)^2,
  // 60d^2(1-d)^3, and zero at both ends.
  const int p = 100000;
  // Neighbouring steps lie 2 / p apart in d, hence the factor p / 2. Callers keep q within 1 to p
  // - 1 so that both samples stay on the ramp.
  const auto slope = [&](int type, int q) {
    return (RAMPFA(p, q + 1, type) - RAMPFA(p, q - 1, type)) * p / 2.0;
  };
  for (int q : {1, p / 4, p / 2, 3 * p / 4, p - 1}) {
    const double d = static_cast<double>(q) / p;
    EXPECT_NEAR(slope(2, q), 12 * d * (1 - d) * (1 - d), 1e-6) << q;
    EXPECT_NEAR(slope(3, q), 30 * d * d * (1 - d) * (1 - d), 1e-6) << q;
    EXPECT_NEAR(slope(4, q), 60 * d * d * std::pow(1 - d, 3), 1e-6) << q;
  }
  // One step from the end the slope is small but not zero: type 2 at q = 1 has about 12 / p =
  // 1.2e-4, inside the tolerance. Type 1 is left out because it starts with slope 4.6.
  for (int type : {2, 3, 4}) {
    EXPECT_NEAR(slope(type, 1), 0.0, 1e-3);
    EXPECT_NEAR((RAMPFA(p, p, type) - RAMPFA(p, p - 2, type)) * p / 2.0, 0.0, 1e-3);
  }
}

// Line 1: segment 1 of elements 1-4 and segment 2 of elements 5-6 (nodes
// 1-7). Line 2: connector element 7 (nodes 20, 8), then segment 3 of
// elements 8-10 (nodes 8-11).
struct Topology {
  I ictl = I(20, 0);
  // First and last element of each line: 1 to 6 and 7 to 10.
  I linfem = {1, 6, 7, 10};
  I iasnc = {1, 1, 1, 1, 2, 2, -1, 3, 3, 3};
  // Three words per segment, the last two being its first and last element.
  I iaseda = {0, 1, 4, 0, 5, 6, 0, 8, 10};
  I mnpc = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 20, 8, 8, 9, 9, 10, 10, 11};
  // Two end nodes per element; mpmnpc gives the 1-based position of the first, so element 7 starts
  // at 13 with node 20.
  I mpmnpc = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
  // External numbers differ from the internal 1 to 10, so a result such as 106 proves that the
  // lookup went through this table.
  I elements = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110},
    identity = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Topology() { ictl[14] = 2, ictl[1] = 3; }
  int node(int line, int seg, int loc, int unit = 6) const {
    return IELFEM(line, seg, loc, ictl, linfem, iaseda, iasnc, mnpc, mpmnpc, 1, unit);
  }
  int element(int line, int seg, int loc, int iop = 0, int unit = 6) const {
    return IELFEM(line, seg, loc, ictl, linfem, iaseda, iasnc, elements, identity, iop, unit);
  }
};

TEST(LineTools, LookupInsideTheLines) {
  const Topology t;
  struct Case {
    int line, seg, loc, node;
  };
  const Case nodes[] = {{1, 1, 1, 1}, {1, 1, 4, 4},  {1, 1, 5, 5}, {1, 1, 0, 5},  {1, 2, 1, 5},
                        {1, 2, 3, 7}, {1, 1, -3, 3}, {2, 1, 1, 8}, {2, 1, 4, 11}, {2, 1, 0, 11}};
  for (const Case& c : nodes) {
    EXPECT_EQ(t.node(c.line, c.seg, c.loc), c.node) << c.line << " " << c.seg << " " << c.loc;
  }
  EXPECT_EQ(t.element(1, 2, 2), 106);
  EXPECT_EQ(t.element(2, 1, -2), 109);
  EXPECT_EQ(t.element(1, 1, 4), 104);
}

// The printed IERR is positive, while the lookup returns the same number with a minus sign.
Lines warning(const std::string& label, int status) {
  return {"", "   *** WARNING FROM ROUTINE - IELFEM -      ***",
          "   *** AT OR NEAR LABEL " + label + ", IERR =    " + std::to_string(status) + "   ***",
          ""};
}

TEST(LineTools, LookupOutsideTheLinesWarns) {
  const Topology t;
  constexpr int kUnit = 53;
  struct Case {
    const char* what;
    int line, seg, loc, iop, value;
    Lines lines;
  };
  // The added blank line and the one that opens the warning make two between message and warning.
  const auto with = [](Lines text, const Lines& tail) {
    text.push_back("");
    text.insert(text.end(), tail.begin(), tail.end());
    return text;
  };
  const std::vector<Case> cases = {
      {"IOP 2", 1, 1, 1, 2, -1,
       with({"       IOP MUST BE EITHER 0 OR 1. PRESENT VALUE IS :     2"}, warning("1000", 1))},
      {"line 0", 0, 1, 1, 1, -1,
       with({"       REQUESTED LINE NUMBER    0 MUST BELARGER THAN ZERO."}, warning("1000", 1))},
      {"line 3", 3, 1, 1, 1, -1,
       with({"       REQUESTED LINE NUMBER    3 EXCEEDS AVAILABLE NUMBER OF LINES    2"},
            warning("1000", 1))},
      {"segment 3", 1, 3, 1, 1, -2,
       with({"       LINE NUMBER    1 IS SPECIFIED WITH    2 SEGMENTS",
             "       REQUESTED SEGMENT NUMBER :    3"},
            warning("2000", 2))},
      {"segment 0", 2, 0, 1, 1, -2,
       with({"       LINE NUMBER    2 IS SPECIFIED WITH    1 SEGMENTS",
             "       REQUESTED SEGMENT NUMBER :    0"},
            warning("2000", 2))},
      {"element 5 of 4", 1, 1, 5, 0, -3,
       with({"       LINE NUMBER    1, SEGMENT NUMBER    1 IS SPECIFIED WITH    4 ELEMENTS",
             "       REQUESTED ELEMENT NUMBER :    5"},
            warning("3000", 3))},
      {"node 6 of 5", 1, 1, -6, 1, -3,
       with({"       LINE NUMBER    1, SEGMENT NUMBER    1 IS SPECIFIED WITH    5 NODES",
             "       REQUESTED NODE NUMBER :   -6"},
            warning("3000", 3))},
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    // An iop other than 1, including the refused 2, goes through element(), which hands it on
    // unchanged.
    const int got = c.iop == 1 ? t.node(c.line, c.seg, c.loc, kUnit)
                               : t.element(c.line, c.seg, c.loc, c.iop, kUnit);
    EXPECT_EQ(got, c.value) << c.what;
    EXPECT_EQ(out.lines(), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace tendra::line_tools_test
