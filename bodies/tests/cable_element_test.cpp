// The three-dimensional catenary element: balance of its end forces, its
// tangent stiffness against central differences, its limits, and the
// failure texts of an element that does not converge.
#include "bodies/cable/cable_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::cable_element_test {
namespace {

using namespace tendra::cable;

// Runs CAST3D on a table of elements and checks the end forces F and the 6 by 6 stiffness K
// against conditions that need no reference solution: equilibrium, symmetry and finite
// differences. The cast wrapper makes the call, and difference and product reduce forces and
// stiffness to comparable numbers along two directions. Straight, vertical and unloaded elements
// are compared with bar formulas instead. The last test goes through the assembly routine CABSK3
// to see how a failure travels up.
constexpr double kAcc = static_cast<double>(1.0E-16F);

// q is the load per unstretched length, so the total load is q L0 however far the element
// stretches. p1 and p2 are the ends.
struct Element {
  std::array<double, 3> q, p1, p2;
  double L0, EA;
  const char* what;
};

// Only the third element has a chord longer than its L0, about 100.025 against 100. The others
// hang slack, for instance the first with a chord of about 85.4.
const Element kElements[] = {
    {{0, 0, -10}, {0, 0, 0}, {80, 0, 30}, 100, 1.0E7, "slack, in the x-z plane"},
    {{0, 0, -10}, {0, 0, 0}, {60, 80, 0}, 120, 1.0E7, "slack, horizontal chord"},
    {{0, 0, -2}, {0, 0, 0}, {99.9, 0, 5}, 100, 1.0E7, "taut start"},
    {{3, -1, -8}, {5, -2, -50}, {40, 30, -10}, 70, 5.0E6, "under current, skew"},
    {{0, 0, 4}, {0, 0, -100}, {30, 10, -40}, 90, 1.0E6, "buoyant"},
    {{0, 0, -390 * 9.81}, {0, 0, -50}, {120, 0, 0}, 150, 1.674E9, "heavy chain"},
};

struct Result {
  // Stored by columns: row i, column j is K[6 * j + i], with the three directions of end 1 before
  // those of end 2.
  std::array<double, 36> K{};
  std::array<double, 6> F{};
  int ierr = 0;
};

// Takes end 2 from the argument and ignores e.p2, so the difference tests can shift that end
// without copying the element.
Result cast(const Element& e, const std::array<double, 3>& p2, int stiff = 1, int unit = 0) {
  Result r;
  CAST3D(e.q[0], e.q[1], e.q[2], e.p1[0], e.p1[1], e.p1[2], p2[0], p2[1], p2[2], stiff, e.L0,
         e.EA, kAcc, r.K, r.F, unit, r.ierr);
  return r;
}

double max_abs(const std::array<double, 6>& f) {
  double m = 0;
  for (double v : f) m = std::max(m, std::abs(v));
  return m;
}

TEST(CableElement, EndForcesBalanceTheLoad) {
  for (const Element& e : kElements) {
    SCOPED_TRACE(e.what);
    const Result r = cast(e, e.p2);
    ASSERT_EQ(r.ierr, 0);
    for (int i = 0; i < 3; ++i) {
      // F holds the forces acting on the element at its ends, so together with the load they sum
      // to zero. For the first element F[2] + F[5] must be 10 * 100 = 1000.
      EXPECT_NEAR(r.F[i] + r.F[i + 3] + e.q[i] * e.L0, 0.0, 1e-9 * max_abs(r.F));
    }
  }
}

TEST(CableElement, StiffnessIsSymmetricWithoutRigidTranslationForce) {
  for (const Element& e : kElements) {
    SCOPED_TRACE(e.what);
    const Result r = cast(e, e.p2);
    ASSERT_EQ(r.ierr, 0);
    double scale = 0;
    for (double v : r.K) scale = std::max(scale, std::abs(v));
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) EXPECT_NEAR(r.K[6 * j + i], r.K[6 * i + j], 1e-12 * scale);
      for (int d = 0; d < 3; ++d) {
        // Moving both ends by the same amount changes no force, so the columns of end 1 and end 2
        // cancel in every row.
        EXPECT_NEAR(r.K[6 * d + i] + r.K[6 * (d + 3) + i], 0.0, 1e-12 * scale);
      }
    }
  }
}

// dF/dx2 along v (central difference), projected on u.
double difference(const Element& e, const std::array<double, 3>& u,
                  const std::array<double, 3>& v, double h) {
  std::array<double, 3> pp = e.p2, pm = e.p2;
  for (int i = 0; i < 3; ++i) {
    pp[i] += h * v[i];
    pm[i] -= h * v[i];
  }
  const Result a = cast(e, pp), b = cast(e, pm);
  double s = 0;
  // Uses the force at end 1 while end 2 moves, which matches the off-diagonal block that product
  // reads.
  for (int i = 0; i < 3; ++i) s += u[i] * (a.F[i] - b.F[i]) / (2 * h);
  return s;
}

double product(const std::array<double, 36>& K, const std::array<double, 3>& u,
               const std::array<double, 3>& v) {
  // u^T (dF1/dx2) v: rows 1-3, columns 4-6.
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) s += u[i] * K[6 * (j + 3) + i] * v[j];
  }
  return s;
}

// Checks the stiffness only for directions a and c, which span the plane of the hanging element.
TEST(CableElement, InPlaneStiffnessMatchesCentralDifferences) {
  for (const Element& e : kElements) {
    SCOPED_TRACE(e.what);
    const Result r = cast(e, e.p2);
    // The catenary plane: c against the load, a horizontal in it.
    const double qa = std::sqrt(e.q[0] * e.q[0] + e.q[1] * e.q[1] + e.q[2] * e.q[2]);
    // Points against the load, so it flips for the buoyant element. For the first element c = (0,
    // 0, 1), Z = 30 and X = 80.
    const std::array<double, 3> c = {-e.q[0] / qa, -e.q[1] / qa, -e.q[2] / qa};
    std::array<double, 3> d = {e.p2[0] - e.p1[0], e.p2[1] - e.p1[1], e.p2[2] - e.p1[2]};
    const double Z = d[0] * c[0] + d[1] * c[1] + d[2] * c[2];
    for (int i = 0; i < 3; ++i) d[i] -= Z * c[i];
    const double X = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Needs a chord that is not parallel to the load, otherwise X is zero. The table has no such
    // element.
    const std::array<double, 3> a = {d[0] / X, d[1] / X, d[2] / X};
    const double h = 1e-6 * e.L0;
    double scale = 0;
    for (double v : r.K) scale = std::max(scale, std::abs(v));
    for (const auto* u : {&a, &c}) {
      for (const auto* v : {&a, &c}) {
        EXPECT_NEAR(product(r.K, *u, *v), difference(e, *u, *v, h), 1e-5 * scale);
      }
    }
  }
}

TEST(CableElement, FullStiffnessMatchesCentralDifferencesForAChordAcrossTheLoad) {
  const Element e = kElements[1];  // horizontal chord under a vertical load
  const Result r = cast(e, e.p2);
  double scale = 0;
  for (double v : r.K) scale = std::max(scale, std::abs(v));
  const double h = 1e-5 * e.L0;
  for (int node = 0; node < 2; ++node) {
    for (int j = 0; j < 3; ++j) {
      // Both ends get shifted copies, but only those of the current node are changed. The other
      // pair stays equal, so each pass yields one column of K.
      std::array<double, 3> p1p = e.p1, p1m = e.p1, p2p = e.p2, p2m = e.p2;
      (node == 0 ? p1p : p2p)[j] += h;
      (node == 0 ? p1m : p2m)[j] -= h;
      Element ep = e, em = e;
      ep.p1 = p1p;
      em.p1 = p1m;
      const Result a = cast(ep, p2p), b = cast(em, p2m);
      for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(r.K[6 * (3 * node + j) + i], (a.F[i] - b.F[i]) / (2 * h), 1e-5 * scale)
            << "row " << i + 1 << " column " << 3 * node + j + 1;
      }
    }
  }
}

TEST(CableElement, TautLightElementCarriesTheBarTension) {
  const double L0 = 100, EA = 1.0E7;
  // The chord is 100.1 (0.6, 0, 0.8), which gives T = 1.0E7 * 0.1 / 100 = 10000, while the whole
  // weight is only 0.1.
  const Element e = {{0, 0, -1.0E-3}, {0, 0, 0}, {60.06, 0, 80.08}, L0, EA, "taut"};
  const Result r = cast(e, e.p2);
  ASSERT_EQ(r.ierr, 0);
  const double C = 100.1;
  const double T = EA * (C - L0) / L0;
  // The tension grows by the small weight from end 1 to end 2.
  EXPECT_NEAR(0.5 * (std::hypot(r.F[0], r.F[2]) + std::hypot(r.F[3], r.F[5])), T, 1e-6 * T);
  // Moves end 2 along the chord and reads the x force at end 1: -EA / L0 * 0.6 = -60000, as for a
  // straight bar.
  EXPECT_NEAR(r.K[6 * 3 + 0] * 0.6 + r.K[6 * 5 + 0] * 0.8, -EA / L0 * 0.6, 1e-4 * EA / L0);
}

TEST(CableElement, VerticalElementHasNoHorizontalForce) {
  std::array<double, 3> a{}, b{}, c{};
  double q = 0, X = 0, Z = 0;
  cable_local_frame(0, 0, -10, {1, 2, -50}, {1, 2, -10}, a, b, c, q, X, Z);
  EXPECT_EQ(X, 0.0);
  EXPECT_EQ(Z, 40.0);
  // Without a horizontal part of the chord there is nothing to normalise, so the frame must fall
  // back to fixed axes instead of dividing by zero.
  EXPECT_EQ(a, (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(b, (std::array<double, 3>{0, 1, 0}));
  const Element e = {{0, 0, -10}, {1, 2, -50}, {1, 2, -10}, 40.5, 1.0E6, "vertical"};
  const Result r = cast(e, e.p2);
  ASSERT_EQ(r.ierr, 0);
  for (int i : {0, 1, 3, 4}) EXPECT_NEAR(r.F[i], 0.0, 1e-9);
  // Both ends together carry the weight of the unstretched length: 10 * 40.5 = 405, not 10 times
  // the distance of 40.
  EXPECT_NEAR(r.F[2] + r.F[5], 10 * 40.5, 1e-8);
}

TEST(CableElement, ElementWithoutLoadIsAStraightBar) {
  const double L0 = 10, EA = 1000;
  // Stretched by 0.5 along (3, 4, 0)/5 and, shorter than L0, slack.
  const Element taut = {{0, 0, 0}, {0, 0, 0}, {6.3, 8.4, 0}, L0, EA, "taut"};
  const Result r = cast(taut, taut.p2);
  ASSERT_EQ(r.ierr, 0);
  // The chord is 10.5, so T = 1000 * 0.5 / 10 = 50 and the end forces are 30 and 40 in x and y.
  const double T = EA * 0.5 / L0;
  const std::array<double, 6> F = {-0.6 * T, -0.8 * T, 0, 0.6 * T, 0.8 * T, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(r.F[i], F[i], 1e-12);
  // Along the chord EA/L0, across it T/C.
  EXPECT_NEAR(product(r.K, {0.6, 0.8, 0}, {0.6, 0.8, 0}), -EA / L0, 1e-9);
  EXPECT_NEAR(product(r.K, {0, 0, 1}, {0, 0, 1}), -T / 10.5, 1e-9);
  const Element slack = {{0, 0, 0}, {0, 0, 0}, {3, 4, 0}, L0, EA, "slack"};
  const Result s = cast(slack, slack.p2);
  for (double f : s.F) EXPECT_EQ(f, 0.0);
  // The slack bar, 5 long against 10, carries no force but keeps its axial stiffness of 100.
  EXPECT_NEAR(product(s.K, {0.6, 0.8, 0}, {0.6, 0.8, 0}), -EA / L0, 1e-9);
}

TEST(CableElement, AssemblyFailsOnANonConvergingElementWithThreeTexts) {
  constexpr int kUnit = 61;
  UnitCapture out(kUnit);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<float> sel = {100.0F, 100.0F};
  const std::vector<std::int32_t> icrs = {1, 1}, inod = {1, 2, 2, 3};
  const std::vector<float> ea = {1.0E6F}, qel = {0, 0, -10, 0, 0, -10};
  // The NaN sits in the z of node 2, which both elements share. Comparisons with NaN are false, so
  // no convergence test can succeed and the iteration runs to its limit.
  const std::vector<double> coord = {0, 0, 0, 90, 0, nan, 180, 0, 0};
  const std::vector<std::int32_t> ieqn = {0, 0, 0, 1, 2, 3, 0, 0, 0};
  // The -1 marks untouched words. Each element owns six of them, so elfor[6] is the first one of
  // element 2.
  std::vector<double> K(3 * 3), r(3), elfor(12, -1.0);
  BandSystem sys{3, 3, K, r};
  int ierr = 0;
  CABSK3(1, 1, 1, 0, 2, sel, icrs, ea, sys, qel, inod, coord, kAcc, ieqn, elfor, {}, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<std::string> lines = out.lines();
  std::vector<std::string> headings;
  for (const std::string& l : lines) {
    if (l.find("** Error in routine") != std::string::npos) headings.push_back(l);
  }
  // Innermost routine first: each caller adds its heading after the one it called.
  EXPECT_EQ(headings, (std::vector<std::string>{"     ** Error in routine LOCAFX **",
                                                 "     ** Error in routine CAST3D **",
                                                 "     ** Error in routine CABSK3 **"}));
  // Stops here when output is missing, before lines are read by index.
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[2], "     No convergence in element iteration");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "     Max. no of iterations..: 60"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "      iel   =                1 icrsmt =                1"),
            lines.end());
  // The element after the failing one is not evaluated.
  EXPECT_EQ(elfor[6], -1.0);
}

}  // namespace
}  // namespace tendra::test::cable_element_test
