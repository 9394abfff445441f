// The step routines of the linear analysis on a taut line of two bars whose
// middle node is free and whose top is prescribed across the line: the
// effective matrix and the load columns of the prescribed top against the
// bar's closed-form matrices, the Newmark and Wilson theta steps against a
// one-dof recurrence written here, and the iteration on the step loads.
#include "dynamic_module/drivers/linear_step_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "dynamic_module/tests/taut_line_fixture.h"
#include "fem/kernels/integration_constants.h"

namespace tendra::test::linear_step_routines_test {
namespace {

constexpr int kUnit = 71;
using V = std::vector<double>;

// The taut line of two bars as the linear driver leaves it before its
// first step: the static state in DISTOT, the dynamic state zero, the
// working arrays of the linear step defined.
class LinearLine {
 public:
  static constexpr double kTension = 1000.0, kMass = 2.0, kEA = 1.0e5;

  LinearLine(int consistent, double beta_inverse, double gamma, double theta, double dt)
      : line(data()) {
    auto keypar = line.ints(15);
    keypar[45] = consistent;
    const ArrayViews v(line.wa.words());
    const std::vector<double> stretch(v.dbls(147).begin(), v.dbls(147).end());
    const int nel = line.n, ndof = 3 * (nel + 1);
    neq = line.ints(16)[10];
    define(39, stretch.size()), std::copy(stretch.begin(), stretch.end(), dbl(39).begin());
    std::fill(dbl(147).begin(), dbl(147).end(), 0.0);
    define(112, static_cast<std::size_t>(consistent == 1 ? 36 : 6) * nel);
    define(113, 36 * static_cast<std::size_t>(nel));
    define(114, 1);
    define(62, static_cast<std::size_t>(neq));
    define(140, static_cast<std::size_t>(neq));
    for (int n : {142, 143, 144, 145, 151, 152, 153, 154}) define(n, ndof);
    define(158, 4 * static_cast<std::size_t>(ndof));
    define(162, static_cast<std::size_t>(neq));
    define(163, 36 * static_cast<std::size_t>(nel));
    define(192, 6 * static_cast<std::size_t>(nel));
    constc.assign(50, 0.0);
    step_constants(beta_inverse, gamma, theta, dt, constc);
    constc[20] = beta_inverse, constc[21] = gamma, constc[22] = theta;
    ctl.assign(kLinearControlWords, 0);
    ctl[15] = 1;  // an analysis run
    ctl[20] = 1;  // no load iteration
    ctl[25] = 5;
    ctl[18] = 1, ctl[19] = 2;
    state.ratio.assign(6, 0.0F);
  }

  std::span<double> dbl(int n) { return line.dbl(n); }
  std::span<std::int32_t> ints(int n) { return line.ints(n); }
  int equation(int node, int dof) {
    return ints(24)[3 * static_cast<std::size_t>(node - 1) + dof - 1];
  }

  int form() {
    int ierr = 0;
    INLTI2(ctl, line.wa.words(), ints(16), ints(15), constc, tolsol, kUnit, ierr);
    // The driver sets the words of the step after the formation.
    ctl[6] = 0, ctl[20] = model, ctl[23] = 0, ctl[25] = iterations;
    return ierr;
  }

  int step(int istep, double t, float tolerance = 0.01F) {
    int ierr = 0;
    LINRHS(dbl(62), dbl(158), ints(16), ints(23), dbl(156), dbl(45), dbl(162), kUnit, ierr);
    if (ierr != 0) return ierr;
    LINDY1(line.wa.words(), ctl, constc, ints(15), ints(16), ArrayViews(line.wa.words()).reals(60),
           t, istep, tolsol, tolerance, state, kUnit, ierr);
    if (ierr != 0) return ierr;
    LINDY2(ints(16), ints(20), ints(24), ints(15), prescribed, constc, dbl(138), dbl(40), dbl(142),
           dbl(143), dbl(144), dbl(145), dbl(151), dbl(152), dbl(153), dbl(154), dbl(147), dbl(140),
           dbl(191), dbl(146), ints(72), dbl(71), kUnit, ierr);
    return ierr;
  }

  TautLine line;
  int neq = 0, model = 1, iterations = 5;
  V constc, prescribed = V(1, 0.0);
  std::vector<std::int32_t> ctl;
  LinearStepState state;
  double tolsol = 0.0;

 private:
  static TautLineData data() {
    TautLineData d;
    d.elements = 2;
    d.length = 10.0;
    d.EA = kEA;
    d.tension = kTension;
    d.mass = kMass;
    return d;
  }
  // Array n of `count` doubles, zeroed; one the nonlinear step's line holds
  // already takes the linear layout.
  void define(int n, std::size_t count) {
    int adr = 0, ierr = 0;
    if (DMSINF(line.wa.words(), n, 2) > 0) DMSREL(line.wa.words(), n, 0, ierr);
    ASSERT_EQ(ierr, 0) << n;
    DEFAL1(line.wa.words(), n, static_cast<int>(count), 2, adr, 0, ierr);
    ASSERT_EQ(ierr, 0) << n;
    std::fill(dbl(n).begin(), dbl(n).end(), 0.0);
  }
};

// One dof of mass m and stiffness k under a constant force F from rest,
// stepped by the Newmark family with 1/beta B, gamma G and the Wilson
// factor theta: the equations at t + theta dt, then, for theta above 1.36,
// the acceleration at the step end interpolated back.
struct OneDof {
  double u = 0.0, v = 0.0, a = 0.0;
  void step(double m, double k, double F, double B, double G, double theta, double dt) {
    const double beta = 1.0 / B, tau = theta * dt;
    const double K = k + m / (beta * tau * tau);
    const double R = F + m * (u / (beta * tau * tau) + v / (beta * tau) + (0.5 / beta - 1.0) * a);
    const double ut = R / K;
    const double at = (ut - u) / (beta * tau * tau) - v / (beta * tau) - (0.5 / beta - 1.0) * a;
    double a1 = at, v1 = v + tau * ((1.0 - G) * a + G * at);
    if (theta > 1.36) {
      a1 = a + (at - a) / theta;
      v1 = v + dt * ((1.0 - G) * a + G * a1);
    }
    u += dt * v + dt * dt * ((0.5 - beta) * a + beta * a1);
    v = v1, a = a1;
  }
};

TEST(LinearStepRoutines, StepsFollowTheNewmarkAndWilsonRecurrences) {
  struct Case {
    double B, G, theta;
  };
  // Average acceleration; Wilson theta with linear acceleration; theta
  // 1.36, which is not taken for Wilson.
  const Case cases[] = {{4.0, 0.5, 1.0}, {6.0, 0.5, 1.4}, {6.0, 0.5, 1.36}};
  UnitCapture print(kUnit);
  for (const Case& c : cases) {
    const double dt = 0.05, F = 3.0;
    LinearLine s(0, c.B, c.G, c.theta, dt);
    ASSERT_EQ(s.form(), 0) << c.theta;
    // The middle node across the line: half of each bar's mass (per
    // unstretched length), the tension over the length of each bar.
    const double m = LinearLine::kMass * s.line.h0, k = 2.0 * LinearLine::kTension / s.line.h;
    const int e = s.equation(2, 2);
    ASSERT_GT(e, 0);
    s.dbl(62)[static_cast<std::size_t>(e - 1)] = -F;
    const std::size_t y = 4;  // the middle node's y dof
    OneDof want;
    double scale = 0.0;
    for (int n = 1; n <= 40; ++n) {
      ASSERT_EQ(s.step(n, n * dt), 0) << c.theta << " step " << n;
      want.step(m, k, F, c.B, c.G, c.theta, dt);
      scale = std::max(scale, std::abs(want.u));
      EXPECT_NEAR(s.dbl(147)[y], want.u, 1e-9 * scale) << c.theta << " step " << n;
      EXPECT_NEAR(s.dbl(146)[y], want.v, 1e-8 * scale / dt) << c.theta << " step " << n;
      EXPECT_NEAR(s.dbl(191)[y], want.a, 1e-7 * scale / (dt * dt)) << c.theta << " step " << n;
    }
  }
}

TEST(LinearStepRoutines, LoadColumnsAreMinusTheFreePrescribedBlockOfTheEffectiveMatrix) {
  // The top's y dof against the middle node's: the bar's geometric
  // stiffness -T/h and, with consistent mass, c2 m h0 / 6 of the mass.
  UnitCapture print(kUnit);
  for (int consistent : {0, 1}) {
    LinearLine s(consistent, 4.0, 0.5, 1.0, 0.01);
    ASSERT_EQ(s.form(), 0);
    const double c2 = s.constc[1];
    const double mass = consistent == 1 ? LinearLine::kMass * s.line.h0 / 6.0 : 0.0;
    const double coupling = -LinearLine::kTension / s.line.h + c2 * mass;
    const std::span<const double> column = s.dbl(162);
    ASSERT_EQ(column.size(), 3U);
    EXPECT_NEAR(column[static_cast<std::size_t>(s.equation(2, 2) - 1)], -coupling,
                1e-9 * std::abs(coupling))
        << consistent;
    EXPECT_EQ(column[static_cast<std::size_t>(s.equation(2, 1) - 1)], 0.0) << consistent;
    EXPECT_EQ(column[static_cast<std::size_t>(s.equation(2, 3) - 1)], 0.0) << consistent;
    // Its own diagonal: the effective mass and the stiffness.
    const double own_mass = LinearLine::kMass * s.line.h0 * (consistent == 1 ? 2.0 / 3.0 : 1.0);
    const double diagonal = c2 * own_mass + 2.0 * LinearLine::kTension / s.line.h;
    EXPECT_NEAR(s.dbl(43)[2], diagonal, 1e-9 * diagonal) << consistent;
  }
}

TEST(LinearStepRoutines, PrescribedTopMovesTheMiddleThroughTheLoadColumn) {
  // A top held at a static offset d: the middle settles about d / 2.
  UnitCapture print(kUnit);
  LinearLine s(0, 4.0, 0.5, 1.0, 0.05);
  ASSERT_EQ(s.form(), 0);
  const double d = 0.01;
  s.prescribed[0] = d;
  s.dbl(158)[static_cast<std::size_t>(s.ints(23)[0] - 1)] = d;
  double low = 1.0, high = -1.0;
  for (int n = 1; n <= 400; ++n) {
    ASSERT_EQ(s.step(n, n * 0.05), 0);
    if (n > 200) low = std::min(low, s.dbl(147)[4]), high = std::max(high, s.dbl(147)[4]);
  }
  // Undamped: it swings between 0 and d about d / 2.
  EXPECT_NEAR(0.5 * (low + high), 0.5 * d, 0.01 * d);
  EXPECT_EQ(s.dbl(147)[static_cast<std::size_t>(s.line.top_dof - 1)], d);
}

TEST(LinearStepRoutines, ElementForcesComeFromTheRetainedBarMatrices) {
  UnitCapture print(kUnit);
  LinearLine s(1, 4.0, 0.5, 1.0, 0.05);
  ASSERT_EQ(s.form(), 0);
  const auto force = [&](int istep, int all, std::span<const std::int32_t> list, int count) {
    int ierr = 0;
    LINFOR(s.ints(15), s.ints(26), s.ints(31), s.ints(18), s.ints(17), s.ints(20), s.dbl(147),
           s.dbl(41), s.dbl(157), list, count, all, istep, s.dbl(163), s.dbl(141), s.dbl(182),
           s.dbl(374), s.ints(29), s.dbl(192), kUnit, ierr);
    return ierr;
  };
  ASSERT_EQ(force(0, 1, {}, 0), 0);
  // The middle node moved along the line by d: the first bar is stretched
  // and the second shortened, each by EA d over its stress-free length.
  const double d = 1.0e-3;
  s.dbl(147)[3] = d;
  const std::span<double> delres = s.dbl(157);
  delres[20] = 99.0, delres[21] = 7.0;
  // Only the second bar, from the list of stored elements.
  const std::vector<std::int32_t> stored = {0, 0, 0, 2};
  const double untouched = delres[0];
  ASSERT_EQ(force(1, 0, stored, 1), 0);
  EXPECT_EQ(delres[0], untouched);
  EXPECT_NEAR(delres[20], -LinearLine::kEA * d / s.line.h0, 1e-9);
  ASSERT_EQ(force(1, 1, {}, 0), 0);
  EXPECT_NEAR(delres[0], LinearLine::kEA * d / s.line.h0, 1e-9);
  // An element without results gets an axial force of 0 and keeps the rest.
  s.ints(31)[1] = -1;
  ASSERT_EQ(force(1, 1, {}, 0), 0);
  EXPECT_EQ(delres[20], 0.0);
  EXPECT_EQ(delres[21], 7.0);
}

// Lines of the print file after `from` (the size of `print` before).
std::vector<std::string> lines_after(const UnitCapture& print, std::size_t from) {
  const std::vector<std::string> all = print.lines();
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

TEST(LinearStepRoutines, LoadIterationStopsAtTheToleranceOrAfterItsPasses) {
  UnitCapture print(kUnit);
  LinearLine s(0, 4.0, 0.5, 1.0, 0.05);
  s.model = 3;
  s.iterations = -5;
  ASSERT_EQ(s.form(), 0);
  const int e = s.equation(2, 2);
  s.dbl(62)[static_cast<std::size_t>(e - 1)] = -3.0;

  // From rest the step loads are all 0: ratio 0 in the first pass.
  std::size_t mark = print.lines().size();
  ASSERT_EQ(s.step(1, 0.05), 0);
  EXPECT_EQ(s.state.passes, 1);
  EXPECT_EQ(s.state.ratio[0], 0.0F);
  EXPECT_EQ(
      lines_after(print, mark),
      (std::vector<std::string>{
          "", "", "      CONVERGENCE OF LOAD ITERATION LOAD STEP     1 ELAPSED TIME      0.05 SEC",
          "", "        ITER. NO     NORM VALUE   ", "           0       0.000000E+00"}));

  // Moving, the effective load of the mass is the same in every pass: the
  // first pass changes it all (ratio 1), the second nothing.
  mark = print.lines().size();
  ASSERT_EQ(s.step(2, 0.10), 0);
  EXPECT_EQ(s.state.passes, 2);
  EXPECT_EQ(s.state.ratio[0], 1.0F);
  EXPECT_EQ(s.state.ratio[1], 0.0F);
  std::vector<std::string> got = lines_after(print, mark);
  ASSERT_EQ(got.size(), 7U);
  EXPECT_EQ(got[5], "           0       0.100000E+01");
  EXPECT_EQ(got[6], "           1       0.000000E+00");

  // A tolerance no ratio meets: |-5| + 1 passes and the warning.
  mark = print.lines().size();
  s.ctl[25] = 5;
  ASSERT_EQ(s.step(3, 0.15, -1.0F), 0);
  EXPECT_EQ(s.state.passes, 6);
  got = lines_after(print, mark);
  const std::vector<std::string> warning = {
      "",
      "",
      "   *** WARNING FROM LINDY1 - LOAD ITERATION HAS NOT CONVERGED",
      "       FOR STEP NO    3 LOAD ITERATION NO    5",
      "       MAX RELATIVE CHANGE IN AXIAL FORCE :    0.0000000",
      "       REQUIRED ACCURACY                  :   -1.0000000",
      "       NODE NO.                           :    2",
      "       DOF NO.                            :    2",
      "",
      "       COMPUTATION WILL, HOWEVER, CONTINUE",
      ""};
  EXPECT_EQ(got, warning);
}

}  // namespace
}  // namespace tendra::test::linear_step_routines_test
