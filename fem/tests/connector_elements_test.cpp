// Ball and flex joints: tangents against central differences after a rigid
// turn and under a deformation, the joint angles of a known turn, released
// and attached joints, accumulated flex-joint angles past a half turn.
#include "fem/connector_elements.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "fem/kernels/line_tools.h"
#include "fem/tests/element_test_support.h"

namespace tendra::connector_elements_test {
namespace {

using test::Dense;
using test::ElementState;
using V = std::vector<double>;
using I = std::vector<std::int32_t>;

V axes() {
  const double a[3] = {0.4, 0.1, -0.8};
  return test::axis_rotation(a, 1.1);
}

// A rigid turn Q of both nodes (and of the joint axes), then a deformation
// of size delta drawn once.
struct Turned {
  V q, T;
  ElementState s;
};

Turned turned(const V& t0, double delta) {
  const double axis[3] = {-1.0, 0.5, 2.0};
  Turned r;
  r.q = test::axis_rotation(axis, 2.4);
  r.T = test::dense_product(t0, r.q, 3, false, true);  // rows turned by Q
  r.s.n1.r = r.s.n2.r = test::transpose3(r.q);
  r.s.n1.d = r.s.n2.d = {0.3, -0.2, 0.1};
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (test::NodeState* n : {&r.s.n1, &r.s.n2}) {
    for (int k = 0; k < 3; ++k) n->d[k] += delta * u(rng);
    for (int k = 0; k < 3; ++k) test::turn(n->r, k, delta * u(rng));
  }
  return r;
}

void ball(const V& A, const V& T, const ElementState& s, V& F, V& K, V* res = nullptr,
          I irot = {1, 1, 1}) {
  V r(20, 0.0), c(144, 0.0);
  F.assign(12, 0.0);
  K.assign(144, 0.0);
  int ierr = 0;
  CONECT(I{4, 0, 1}, irot, 1000.0, A, T, s.n1.d, s.n1.r, s.n2.d, s.n2.r, r, 20, K, F, c, 0,
         V(3, 0.0), 6, ierr);
  ASSERT_EQ(ierr, 0);
  if (res != nullptr) *res = r;
}

// Flex joint of codes x 1, y a three-point curve, z 1 (combined code
// `combined`); the state is restored before every evaluation.
struct Flex {
  I rec = {1, 3, 1, 0, 0, 1};
  V data = {0.1, 0.1, 0.1, 0.1, 50.0, -100.0, 50.0, 150.0, -1.0, 0.5, 1.0, 80.0};
  V state = V(4, 0.0);
  V A;

  void eval(const ElementState& s, V& F, V& K, V* res = nullptr) const {
    V st = state, t(9), c(144), r(20, 0.0);
    F.assign(12, 0.0);
    K.assign(144, 0.0);
    int ierr = 0;
    FLXELM(0, rec, data, A, s.n1.r, s.n2.r, st, t, K, c, F, r, 20, 6, ierr);
    ASSERT_EQ(ierr, 0);
    if (res != nullptr) *res = r;
  }
};

TEST(ConnectorElements, TangentsMatchCentralDifferences) {
  const V t0 = axes();
  Flex flex;
  flex.A = t0;
  Flex bending = flex;
  bending.rec = {0, 0, 0, 1, 0, 1};
  bending.data = {0.1, 0.1, 0.1, 0.1, 70.0};
  struct Variant {
    const char* name;
    std::function<test::ElementEval(const Turned&)> make;
    double h;  // difference step: the bending angle acos P(1,1) loses digits near 0
  };
  const Variant variants[] = {
      {"CONECT",
       [&](const Turned& t) -> test::ElementEval {
         return [&t, &t0](const ElementState& s, V& F, V& K) { ball(t0, t.T, s, F, K); };
       },
       1e-6},
      {"FLXELM",
       [&](const Turned&) -> test::ElementEval {
         return [&flex](const ElementState& s, V& F, V& K) { flex.eval(s, F, K); };
       },
       1e-6},
      {"FLXELM combined",
       [&](const Turned&) -> test::ElementEval {
         return [&bending](const ElementState& s, V& F, V& K) { bending.eval(s, F, K); };
       },
       1e-4},
  };
  for (const Variant& v : variants) {
    const Turned rigid = turned(t0, 0.0);
    const test::ElementEval eval = v.make(rigid);
    V F, K;
    eval(rigid.s, F, K);
    EXPECT_LT(test::max_abs(F), 1e-9) << v.name;
    EXPECT_LT(test::relative_difference(K, test::jacobian(eval, rigid.s, 6, v.h)), 1e-6) << v.name;
    double last = 0.0;
    for (double delta : {0.02, 0.01, 0.005}) {
      const Turned t = turned(t0, delta);
      const test::ElementEval e = v.make(t);
      e(t.s, F, K);
      const double err = test::relative_difference(K, test::jacobian(e, t.s, 6, v.h));
      EXPECT_LT(err, 5.0 * delta) << v.name << " " << delta;
      if (last > 0.0) {
        EXPECT_LT(err, 0.65 * last) << v.name << " " << delta;
      }
      last = err;
    }
  }
}

TEST(ConnectorElements, BallJointAnglesOfAKnownTurn) {
  // Node 2 turned by E(t) in joint axes: R = T^T E(t) T with A = T.
  const V T = axes();
  const V t = {0.5, -1.2, 1.4};
  V e = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EULMAT(t, e);
  ElementState s;
  s.n2.r = test::dense_product(test::dense_product(T, e, 3, true), T, 3);
  V F, K, res;
  ball(T, T, s, F, K, &res);
  EXPECT_NEAR(res[1], 100.0 * t[0], 1e-9);  // kx = 0.1 S
  EXPECT_NEAR(res[2], -10.0 * t[1], 1e-9);  // ky = 0.01 S
  EXPECT_NEAR(res[3], -10.0 * t[1], 1e-9);
  EXPECT_NEAR(res[4], 10.0 * t[2], 1e-9);
  // A quarter turn about y: finite angles.
  s.n2.r = test::dense_product(
      test::dense_product(
          T, test::axis_rotation(std::array<double, 3>{0, 1, 0}.data(), std::numbers::pi / 2), 3,
          true),
      T, 3);
  ball(T, T, s, F, K, &res);
  for (double x : F) EXPECT_TRUE(std::isfinite(x));
  EXPECT_NEAR(std::abs(res[2]), 10.0 * std::numbers::pi / 2, 1e-6);
}

TEST(ConnectorElements, FlexJointAnglesRunPastAHalfTurn) {
  Flex f;
  f.A = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  f.rec = {1, 0, 0, 0, 0, 1};
  f.data = {0, 0, 0, 0, 50.0};
  V st(4, 0.0), t(9), K(144), C(144), F(12), res(20, 0.0);
  int ierr = 0;
  ElementState s;
  // Node 1 turned about x in steps of 0.5 rad up to 4 rad.
  for (int step = 1; step <= 8; ++step) {
    test::turn(s.n1.r, 0, 0.5);
    FLXELM(0, f.rec, f.data, f.A, s.n1.r, s.n2.r, st, t, K, C, F, res, 20, 6, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(std::abs(st[0]), 0.5 * step, 1e-9) << step;
  }
}

// Two ball joints and a flex joint; element 3 is a connector, elements 1, 2
// ordinary (segment 1) with nodes (1, 2) and (2, 3).
struct Joints {
  I mpmnpc = {1, 3, 5}, mnpc = {1, 2, 2, 3, 3, 4}, iasnc = {1, 1, -1};
  I iconat = {1, 0, 1, 2, 0, 3, 0, 0};
  I isegd = {0, 0, 0, 1, 0, 0};
  I mpcrs = {1};
  V crs = {5000.0};
  V eldat = V(26, 0.0), xyz = {0, 0, 0, 2, 0, 0, 4, 0, 0, 4, 0, 0}, disp = V(48, 0.0);
  I ictl = I(20, 0);
  Joints() {
    ictl[8] = 2;
    for (int e = 0; e < 2; ++e) {
      eldat[13 * e] = 2.0;
      eldat[13 * e + 1] = eldat[13 * e + 5] = eldat[13 * e + 9] = 1.0;
    }
    for (int n = 0; n < 4; ++n) disp[12 * n + 3] = disp[12 * n + 7] = disp[12 * n + 11] = 1.0;
  }
  int run(int& icon, int type, double& S, int& side, int& ield, int unit = 6) const {
    V tj(9, 0.0);
    int ierr = 0;
    CONPAR(0, 0, icon, 6, 13, 12, mpmnpc, mnpc, iasnc, iconat, isegd, mpcrs, crs, eldat, xyz, disp,
           S, tj, ictl, type, I(3, 0), side, ield, 0, unit, ierr);
    return ierr;
  }
};

TEST(ConnectorElements, AttachedElementStiffnessAndRelease) {
  const Joints j;
  double S = -1.0;
  int side = 0, ield = 0, icon = 1;
  EXPECT_EQ(j.run(icon, 4, S, side, ield), 0);
  EXPECT_EQ(side, 1);
  EXPECT_DOUBLE_EQ(S, 2500.0);
  EXPECT_EQ(ield, 1);
  icon = -2;  // released; elements on both sides: side 2
  EXPECT_EQ(j.run(icon, 4, S, side, ield), 0);
  EXPECT_EQ(icon, 2);
  EXPECT_EQ(side, 2);
  EXPECT_EQ(S, 0.0);
  EXPECT_EQ(ield, 14);
  icon = 1;  // flex joint 1 in slot 3
  EXPECT_EQ(j.run(icon, 5, S, side, ield), 0);
  EXPECT_EQ(side, 2);

  // A released ball joint carries nothing.
  ElementState s;
  s.n2.d = {0.1, 0.2, -0.3};
  test::turn(s.n2.r, 1, 0.2);
  V res(20, 0.0), K(144, 0.0), F(12), C(144, 0.0);
  int ierr = 0;
  const V T = axes();
  CONECT(I{4, 0, 2}, I{1, 1, 1}, S, T, T, s.n1.d, s.n1.r, s.n2.d, s.n2.r, res, 20, K, F, C, 1,
         V(3, 0.5), 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(test::max_abs(K) + test::max_abs(F) + test::max_abs(C) + test::max_abs(res), 0.0);
}

}  // namespace
}  // namespace tendra::connector_elements_test
