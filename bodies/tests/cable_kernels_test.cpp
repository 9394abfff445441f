// The closed-form catenary kernels against the textbook elastic catenary,
// their own equations and central differences, and the table routines.
#include "bodies/cable/catenary_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tendra::test::cable_kernels_test {
namespace {

using namespace tendra::cable;

// Elastic catenary in asinh form: horizontal tension H > 0, vertical tension
// Va at end 1 along the line towards end 2, weight w per unstretched length.
struct Projections {
  // Offsets of end 2 from end 1, across the load and along it.
  double X, Z;
};
// In both results the terms with EA are the stretch and the terms with H / w the shape of the
// hanging line. It divides by w and H, so neither may be zero; that is why buoyant elements are
// checked by mirroring and not by this formula.
Projections textbook(double H, double Va, double w, double L0, double EA) {
  // The vertical tension grows by the weight: 200 + 10 * 100 = 1200 for the first element of the
  // table. For the second it runs from -400 to 600, passing zero 40 along the length, where the
  // lowest point lies.
  const double Vb = Va + w * L0;
  const double X = H * L0 / EA + (H / w) * (std::asinh(Vb / H) - std::asinh(Va / H));
  const double Z = Va * L0 / EA + w * L0 * L0 / (2.0 * EA) +
                   (H / w) * (std::sqrt(1.0 + (Vb / H) * (Vb / H)) -
                              std::sqrt(1.0 + (Va / H) * (Va / H)));
  return {X, Z};
}

struct Element {
  double H, Va, w, L0, EA;
  const char* what;
};

// The last two have w L0 / H of 1.99E-4 and 2.01E-4. The taut and light one, at 2.0E-5, lies below
// the 2.0E-4 used in the tests as well.
const Element kElements[] = {
    {1000.0, 200.0, 10.0, 100.0, 1.0E7, "rising from end 1"},
    {1000.0, -400.0, 10.0, 100.0, 1.0E7, "lowest point inside the span"},
    {50.0, 20.0, 400.0, 300.0, 1.674E9, "heavy chain, slack"},
    {5.0E5, 1.0E5, 1.0, 10.0, 1.0E6, "taut and light"},
    {1.0, -5000.0, 10.0, 100.0, 1.0E7, "steep, both ends pointing down"},
    {1.0E6, 100.0, 0.199, 1000.0, 1.0E8, "nearly weightless, just below the series limit"},
    {1.0E6, 100.0, 0.201, 1000.0, 1.0E8, "nearly weightless, just above the series limit"},
};

TEST(CatenaryKernels, ProjectionsFollowTheTextbookCatenaryAndItsMirror) {
  for (const Element& e : kElements) {
    SCOPED_TRACE(e.what);
    // CATSPN takes the forces acting on the element at end 1, which oppose the tension there,
    // hence the minus signs.
    double H1 = -e.H, V1 = -e.Va, H2 = 0, V2 = 0, X = 0, Z = 0;
    CATSPN(H1, V1, e.w, e.L0, e.EA, H2, V2, X, Z);
    const Projections t = textbook(e.H, e.Va, e.w, e.L0, e.EA);
    const double scale = std::hypot(t.X, t.Z);
    // The series form of a nearly weightless element drops terms of order r^2.
    const double tol = e.w * e.L0 / e.H < 2.0E-4 ? 1.0E-8 : 1.0E-11;
    EXPECT_NEAR(X, t.X, tol * scale);
    EXPECT_NEAR(Z, t.Z, tol * scale);
    // The forces at end 1 are passed as variables and must come back unchanged.
    EXPECT_EQ(H1, -e.H);
    EXPECT_EQ(V1, -e.Va);
    EXPECT_EQ(H2, e.H);
    // Equilibrium: V1 + V2 equals the weight w L0, so V2 = w L0 + Va.
    EXPECT_DOUBLE_EQ(V2, e.w * e.L0 + e.Va);

    // A buoyant element is the mirror image: projections negated, forces as passed.
    double h1 = e.H, v1 = e.Va, h2 = 0, v2 = 0, x = 0, z = 0;
    CATSPN(h1, v1, -e.w, e.L0, e.EA, h2, v2, x, z);
    EXPECT_EQ(h1, e.H);
    EXPECT_EQ(v1, e.Va);
    EXPECT_EQ(h2, -e.H);
    EXPECT_DOUBLE_EQ(v2, -e.w * e.L0 - e.Va);
    EXPECT_NEAR(x, -X, 1e-14 * scale);
    EXPECT_NEAR(z, -Z, 1e-14 * scale);
  }
}

TEST(CatenaryKernels, SeriesAndLogarithmicFormsMeetAtTheWeightlessLimit) {
  // w L0 / (T1 + T2) just below and just above 1e-4.
  const double H = 1.0E6, Va = 0.0, L0 = 1000.0, EA = 1.0E8;
  const auto at = [&](double w) {
    // Fresh variables on each call, because CATSPN writes its results into its arguments.
    double H1 = -H, V1 = -Va, H2 = 0, V2 = 0, X = 0, Z = 0;
    CATSPN(H1, V1, w, L0, EA, H2, V2, X, Z);
    return std::array<double, 2>{X, Z};
  };
  const double w_limit = 1.0E-4 * 2.0 * H / L0;
  const auto below = at(w_limit * (1.0 - 1e-9));
  const auto above = at(w_limit * (1.0 + 1e-9));
  EXPECT_NEAR(below[0], above[0], 1e-8 * L0);
  // Z is only about 0.1 here while X is about 1010, so its tolerance follows its own size. The
  // small term in L0 keeps it from vanishing.
  EXPECT_NEAR(below[1], above[1], 1e-6 * std::abs(above[1]) + 1e-10 * L0);
}

TEST(CatenaryKernels, AnAlmostVerticalUpperEndStaysFinite) {
  // The square of H1 is lost next to 25 in double precision, so the tension at end 1 rounds to
  // exactly 5 and T1 - V1 to zero. A quotient or logarithm built on that difference would be
  // infinite.
  double H1 = -1.0E-12, V1 = 5.0, H2 = 0, V2 = 0, X = 0, Z = 0;
  CATSPN(H1, V1, 1.0, 10.0, 1.0E6, H2, V2, X, Z);
  EXPECT_TRUE(std::isfinite(X));
  EXPECT_TRUE(std::isfinite(Z));
  // The exact X is about 6e-11: H / w times twice asinh(5E12), which is near 30.
  EXPECT_LT(std::abs(X), 1e-9);
}

TEST(CatenaryKernels, FlexibilityIsTheDerivativeOfTheProjections) {
  for (const Element& e : kElements) {
    SCOPED_TRACE(e.what);
    if (e.w * e.L0 / e.H < 2.0E-4) continue;  // the series form is not differentiated
    for (double sign : {1.0, -1.0}) {
      const double w = sign * e.w;
      // h and v are taken by value, so the shifted forces can be handed to CATSPN without touching
      // H1 and V1.
      const auto proj = [&](double h, double v) {
        double H2 = 0, V2 = 0, X = 0, Z = 0;
        CATSPN(h, v, w, e.L0, e.EA, H2, V2, X, Z);
        return std::array<double, 2>{X, Z};
      };
      // Forces change sign with the load, which gives the mirrored shape for negative w.
      const double H1 = -sign * e.H, V1 = -sign * e.Va;
      double H2 = 0, V2 = 0, X = 0, Z = 0, h = H1, v = V1;
      CATSPN(h, v, w, e.L0, e.EA, H2, V2, X, Z);
      double F11 = 0, F12 = 0, F21 = 0, F22 = 0;
      // Needs X, H2 and V2 of the same state, so CATSPN has to run first.
      CATFLX(w, e.L0, e.EA, X, H1, V1, H2, V2, F11, F12, F21, F22);
      // Scaled with the end force: about 1.0E-3 for the first element, whose force is about 1020.
      const double dh = 1e-6 * std::hypot(H1, V1);
      const auto xp = proj(H1 + dh, V1), xm = proj(H1 - dh, V1);
      const auto vp = proj(H1, V1 + dh), vm = proj(H1, V1 - dh);
      // First index: X or Z. Second index: the end force that is varied, H1 or V1.
      const double f11 = (xp[0] - xm[0]) / (2 * dh), f21 = (xp[1] - xm[1]) / (2 * dh);
      const double f12 = (vp[0] - vm[0]) / (2 * dh), f22 = (vp[1] - vm[1]) / (2 * dh);
      const double scale = std::max({std::abs(f11), std::abs(f12), std::abs(f22)});
      EXPECT_NEAR(F11, f11, 1e-5 * scale);
      EXPECT_NEAR(F12, f12, 1e-5 * scale);
      EXPECT_NEAR(F21, f21, 1e-5 * scale);
      EXPECT_NEAR(F22, f22, 1e-5 * scale);
      // Exactly equal, not just close: the flexibility is symmetric and both words must carry the
      // same value.
      EXPECT_EQ(F12, F21);
    }
  }
}

TEST(CatenaryKernels, StartTensionSolvesTheParabolicSagEquationInBothRegimes) {
  // (q, L0, EA, l): the taut ones have one real root of the cubic, the
  // slack ones three.
  const std::array<double, 4> cases[] = {
      {1.0, 100.0, 1.0E6, 100.1},  {10.0, 100.0, 1.0E4, 100.5}, {1.0, 100.0, 1.0E6, 100.0},
      {1.0, 100.0, 1.0E3, 99.5},   {1.0, 100.0, 1.0E6, 99.0},   {100.0, 100.0, 1.0E6, 90.0},
  };
  for (const auto& c : cases) {
    const double q = c[0], L0 = c[1], EA = c[2], l = c[3];
    SCOPED_TRACE(testing::Message() << "q=" << q << " L0=" << L0 << " EA=" << EA << " l=" << l);
    double H = 0.0;
    CATST1(q, L0, EA, l, H);
    ASSERT_TRUE(std::isfinite(H));
    ASSERT_GT(H, 0.0);
    // Left the stretched length of the element, right the chord plus the extra length of a
    // parabola sagging under q. The H found must make them equal.
    const double lhs = L0 * (1.0 + H / EA) + q * q * L0 * L0 * L0 / (8.0 * EA * H);
    const double rhs = l + q * q * l * l * l / (24.0 * H * H);
    // The single-precision thirds of the closed form limit the agreement.
    EXPECT_NEAR(lhs, rhs, 1e-6 * (std::abs(rhs - l) + 1e-3 * l));
  }
}

TEST(CatenaryKernels, TableSearchInterpolationAndExtrapolation) {
  const std::vector<double> up = {1.0, 2.0, 4.0, 8.0};
  const std::vector<double> down = {8.0, 4.0, 2.0, 1.0};
  struct Case {
    double x;
    int j_up, j_down;
  };
  // j counts the entries up to and including x in the ascending table, and those not below x in
  // the descending one. For x = 4 that is 1, 2, 4, so 3, against 8, 4, so 2. Zero means x lies
  // before the first entry.
  const Case cases[] = {{0.5, 0, 4}, {1.0, 1, 4}, {3.0, 2, 2}, {4.0, 3, 2},
                        {8.0, 4, 1}, {9.0, 4, 0}, {2.0, 2, 3}};
  for (const Case& c : cases) {
    int j = -1;
    TABSRC(up, 4, c.x, j);
    EXPECT_EQ(j, c.j_up) << "ascending x=" << c.x;
    TABSRC(down, 4, c.x, j);
    EXPECT_EQ(j, c.j_down) << "descending x=" << c.x;
  }
  EXPECT_DOUBLE_EQ(TABLIN(2.0, 10.0, 4.0, 20.0, 3.0), 15.0);
  EXPECT_DOUBLE_EQ(TABSLP(2.0, 10.0, 4.0, 20.0), 5.0);

  const std::vector<double> f = {0.0, 10.0, 30.0, 70.0};  // slopes 10, 10, 10
  const std::vector<double> g = {0.0, 10.0, 50.0, 60.0};  // slopes 10, 20, 2.5
  double y = 0, dy = 0;
  TABLKP(up, f, 4, 3.0, y, dy);
  EXPECT_DOUBLE_EQ(y, 20.0);
  TABLKP(up, g, 4, 3.0, y, dy);
  // Between 2 and 4 the slope is 20, so 10 + 20 * (3 - 2) = 30.
  EXPECT_DOUBLE_EQ(y, 30.0);
  EXPECT_DOUBLE_EQ(dy, 20.0);
  TABLKP(up, g, 4, 0.0, y, dy);  // before the table: the first interval
  // No entry precedes x = 0, so the first interval is extended backwards: 0 + 10 * (0 - 1) = -10.
  EXPECT_DOUBLE_EQ(y, -10.0);
  EXPECT_DOUBLE_EQ(dy, 10.0);
  TABLKP(up, g, 4, 10.0, y, dy);  // beyond it: the last one
  // The search gives 4 here, which has no right neighbour, so the interval from 4 to 8 is used: 60
  // + 2.5 * (10 - 8) = 65.
  EXPECT_DOUBLE_EQ(y, 65.0);
  EXPECT_DOUBLE_EQ(dy, 2.5);
}

}  // namespace
}  // namespace tendra::test::cable_kernels_test
