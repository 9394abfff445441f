// Bar element, bar transformation and hydrostatic pressures: the tangent
// against central differences, the closed-form bar, the chord term of a
// tabulated axial law, the damping pattern, the local axes and the end
// pressures and stress-free lengths of a two-line model.
#include "fem/bar_cable_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fem/tests/element_test_support.h"

namespace tendra::bar_cable_element_test {
namespace {

using test::Dense;
using test::ElementState;
using V = std::vector<double>;
using I = std::vector<std::int32_t>;

struct Bar {
  V X1 = {0.0, 0.0, 0.0}, X2 = {10.0, 0.0, 0.0};
  double L0 = 10.0;
  V table = {1000.0};
  I iseg = I(25, 0);
  int idamp = 0;
  double cdamp = 0.0;
  Bar() { iseg[3] = 1, iseg[12] = 1; }

  void eval(const ElementState& s, V& F, V& K, V* C = nullptr, V* res = nullptr) const {
    V r(20, 0.0), c(36, 0.0);
    F.assign(6, 0.0);
    K.assign(36, 0.0);
    int ierr = 0;
    CABLE(0, 1, 1, 0.0, L0, 0.0, iseg, table, 0, 0.0f, X1, X2, s.n1.d, s.n2.d, r, 0, K, F, c, idamp,
          cdamp, 6, ierr);
    ASSERT_EQ(ierr, 0);
    if (C != nullptr) *C = c;
    if (res != nullptr) *res = r;
  }
};

TEST(BarElement, ClosedFormBarUnderTension) {
  Bar b;
  ElementState s;
  s.n2.d = {1.0, 0.0, 0.0};
  V F, K, res;
  b.eval(s, F, K, nullptr, &res);
  EXPECT_DOUBLE_EQ(res[0], 100.0);
  EXPECT_DOUBLE_EQ(res[6], 0.1);
  EXPECT_NEAR(K[0], 100.0, 1e-12);         // k_xx = EA/L0
  EXPECT_NEAR(K[7], 100.0 / 11.0, 1e-12);  // k_yy = N/L
  EXPECT_NEAR(K[14], 100.0 / 11.0, 1e-12);
  EXPECT_NEAR(K[3], -100.0, 1e-12);  // (4, 1)
  EXPECT_EQ(F, (V{-100, 0, 0, 100, 0, 0}));
}

TEST(BarElement, TangentMatchesCentralDifferencesAtAnyStretch) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-4.0, 4.0);
  Bar b;
  const test::ElementEval eval = [&](const ElementState& s, V& F, V& K) { b.eval(s, F, K); };
  for (int trial = 0; trial < 6; ++trial) {
    ElementState s;
    for (int k = 0; k < 3; ++k) s.n1.d[k] = u(rng), s.n2.d[k] = u(rng);
    V F, K;
    eval(s, F, K);
    EXPECT_LT(test::relative_difference(K, test::jacobian(eval, s, 3)), 1e-6) << trial;
  }
}

TEST(BarElement, TabulatedAxialLawKeepsTheChordTermOfTheCurrentLength) {
  // N(eps) by three points; at eps = 0.05 the slope is 8000 and
  // N = 500, not EA * eps = 400: the chord entry exceeds the exact tangent
  // EA/L0 by (N - EA eps)/L.
  Bar b;
  b.table = {0.0, 0.1, 0.2, 100.0, 900.0, 1000.0};
  b.iseg[3] = 3;
  ElementState s;
  const double dir[3] = {0.6, 0.0, 0.8};
  const double L = b.L0 * 1.05;
  b.X2 = {b.L0 * dir[0], 0.0, b.L0 * dir[2]};
  for (int k = 0; k < 3; ++k) s.n2.d[k] = (L - b.L0) * dir[k];
  const test::ElementEval eval = [&](const ElementState& st, V& F, V& K) { b.eval(st, F, K); };
  V F, K;
  eval(s, F, K);
  const Dense J = test::jacobian(eval, s, 3);
  double along = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) along += dir[i] * (K[i + 6 * j] - J[i + 6 * j]) * dir[j];
  }
  EXPECT_NEAR(along, (500.0 - 8000.0 * 0.05) / L, 1e-6);
}

TEST(BarElement, AxialDampingInLocalAxes) {
  Bar b;
  ElementState s;
  s.n2.d = {1.0, 0.0, 0.0};
  V F, K, C;
  for (double c : {1.0e-5, 0.5}) {
    b.idamp = 1;
    b.cdamp = c;
    b.eval(s, F, K, &C);
    if (c <= 1.0e-5) {
      EXPECT_EQ(C, V(36, 0.0));
      continue;
    }
    const double ca = (1000.0 / 11.0 + 100.0 / 11.0) * c, ct = 100.0 / 11.0 * c;
    V want(36, 0.0);
    want[0] = want[21] = ca, want[3] = want[18] = -ca;
    for (int i : {1, 2}) {
      want[i + 6 * i] = want[(i + 3) + 6 * (i + 3)] = ct;
      want[i + 6 * (i + 3)] = want[(i + 3) + 6 * i] = -ct;
    }
    for (int k = 0; k < 36; ++k) EXPECT_NEAR(C[k], want[k], 1e-12) << k;
  }
}

TEST(BarTransformation, LocalAxesByCase) {
  struct Case {
    const char* what;
    V x2;
    V y, z;
  };
  const double r = 1.0 / std::sqrt(2.0);
  const Case cases[] = {
      {"horizontal along x", {2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"horizontal along -x", {-2, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {"horizontal along y", {0, 3, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"vertical up", {0, 0, 5}, {0, 1, 0}, {-1, 0, 0}},
      {"vertical down", {0, 0, -5}, {0, 1, 0}, {1, 0, 0}},
      {"in the x-z plane", {1, 0, 1}, {0, 1, 0}, {-r, 0, r}},
  };
  for (const Case& c : cases) {
    V T(9, 0.0);
    double L = 0.0;
    int ierr = 0;
    TRACOS(T, V{0, 0, 0}, c.x2, L, 0, V(3, 0.0), 1e-9, 6, ierr);
    EXPECT_EQ(ierr, 0);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(T[1 + 3 * j], c.y[j], 1e-12) << c.what;
      EXPECT_NEAR(T[2 + 3 * j], c.z[j], 1e-12) << c.what;
    }
  }
  // A reference vector: z normal to bar and vector, y in their plane.
  V T(9, 0.0);
  double L = 0.0;
  int ierr = 0;
  TRACOS(T, V{1, 1, 1}, V{1, 1, 4}, L, 1, V{1, 0, 0}, 1e-9, 6, ierr);
  EXPECT_DOUBLE_EQ(L, 3.0);
  EXPECT_EQ(T, (V{0, 1, 0, 0, 0, 1, 1, 0, 0}));
}

TEST(HydrostaticPressure, EndPressuresAndStressFreeLengths) {
  // Two elements in one segment on one line: nodes at z = -10, -6, 2; the
  // second element is listed against the line's direction.
  const V xyz = {0, 0, -10, 0, 0, -6, 0, 0, 2};
  const I mnpc = {1, 2, 3, 2}, mpmnpc = {1, 3};  // element 2 runs from node 3 to node 2
  const I lini = {0, 0, 1, 2}, lelem = {1, -2};
  const std::vector<float> linr = {800.0f, 1.0e5f, 10.0f, 0.0f};
  const std::vector<float> env = {10.0f, 1000.0f};
  const I isegd = {0, 1, 2};
  std::vector<float> rsegd(40, 0.0f);
  rsegd[1] = 20.0f;     // T0
  rsegd[37] = 1.0e-5f;  // beta T
  rsegd[38] = 2.0e-9f;  // beta p
  V res(40, -1.0), eldat(26, 0.0);
  eldat[11] = 4.0, eldat[12] = 30.0;  // element 1: nominal 4, temperature 30
  eldat[13 + 11] = 8.0, eldat[13 + 12] = 20.0;
  int ierr = 7;
  HYDPRE(1, isegd, 3, rsegd, 40, env, mnpc, mpmnpc, xyz, 2, lini, linr, lelem, 1, res, 20, eldat,
         13, 0, ierr);
  EXPECT_EQ(ierr, 0);
  // External: -g rho z below the surface, 0 above.
  EXPECT_DOUBLE_EQ(res[16], 1.0e5);
  EXPECT_DOUBLE_EQ(res[17], 6.0e4);
  EXPECT_DOUBLE_EQ(res[20 + 16], 0.0);
  EXPECT_DOUBLE_EQ(res[20 + 17], 6.0e4);
  // Internal: start 1e5 at z = -10, drop 10 per unit length, contents 800.
  EXPECT_DOUBLE_EQ(res[18], 1.0e5);
  EXPECT_DOUBLE_EQ(res[19], 1.0e5 - 40.0 - 4.0 * 8000.0);
  const double pa = 1.0e5 - 40.0, pb = pa - 80.0;  // element 2 listed negative
  EXPECT_DOUBLE_EQ(res[20 + 18], pb - 12.0 * 8000.0);
  EXPECT_DOUBLE_EQ(res[20 + 19], pa - 4.0 * 8000.0);
  const double b_t = static_cast<double>(1.0e-5f), b_p = static_cast<double>(2.0e-9f);
  const double l1 = 4.0 * (1.0 + b_p * (0.5 * (res[18] + res[19]) - 8.0e4)) * (1.0 + b_t * 10.0);
  EXPECT_DOUBLE_EQ(eldat[0], l1);
  const double l2 = 8.0 * (1.0 + b_p * (0.5 * (res[38] + res[39]) - 3.0e4));
  EXPECT_DOUBLE_EQ(eldat[13], l2);
}

}  // namespace
}  // namespace tendra::bar_cable_element_test
