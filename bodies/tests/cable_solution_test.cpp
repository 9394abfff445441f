// Equilibrium of whole cable lines against the closed-form elastic catenary,
// with both ends fixed and with a grounded length on a frictionless bottom,
// and the steps of the incremental solution.
#include "bodies/cable/cable_solution.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/incrementation.h"
#include "bodies/tests/cable_line_fixture.h"

namespace tendra::test::cable_solution_test {
namespace {

using namespace tendra::cable;

// Elastic catenary from a point where the line's tension has horizontal
// part H and vertical part Va, at unstretched arc length s.
std::array<double, 2> catenary_point(double H, double Va, double w, double EA, double s) {
  const double Vb = Va + w * s;
  return {H * s / EA + (H / w) * (std::asinh(Vb / H) - std::asinh(Va / H)),
          Va * s / EA + w * s * s / (2 * EA) +
              (H / w) * (std::sqrt(1 + (Vb / H) * (Vb / H)) - std::sqrt(1 + (Va / H) * (Va / H)))};
}

// Two equations in two unknowns by Newton steps with a difference Jacobian.
std::array<double, 2> solve2(const std::function<std::array<double, 2>(double, double)>& f,
                             double a, double b) {
  for (int it = 0; it < 100; ++it) {
    const auto r = f(a, b);
    const double ha = 1e-7 * std::abs(a) + 1e-9, hb = 1e-7 * std::abs(b) + 1e-9;
    const auto ra = f(a + ha, b), rb = f(a, b + hb);
    const double j11 = (ra[0] - r[0]) / ha, j21 = (ra[1] - r[1]) / ha;
    const double j12 = (rb[0] - r[0]) / hb, j22 = (rb[1] - r[1]) / hb;
    const double det = j11 * j22 - j12 * j21;
    const double da = (j22 * r[0] - j12 * r[1]) / det, db = (j11 * r[1] - j21 * r[0]) / det;
    double t = 1.0;
    while (a - t * da <= 0 && t > 1e-6) t *= 0.5;  // keep the tension positive
    a -= t * da;
    b -= t * db;
    if (std::abs(da) < 1e-14 * std::abs(a) && std::abs(db) < 1e-14 * (std::abs(b) + 1)) break;
  }
  return {a, b};
}

TEST(CableSolution, FixedEndsGiveTheWholeLinesElasticCatenary) {
  const double span = 300.0, rise = 120.0, length = 400.0;
  const float w = 800.0F, EA = 2.0E8F;
  // Tension components at end 1 of the closed form through both ends.
  const auto ends = solve2(
      [&](double H, double Va) {
        const auto p = catenary_point(H, Va, w, EA, length);
        return std::array<double, 2>{p[0] - span, p[1] - rise};
      },
      5.0E4, -5.0E4);
  for (int n : {1, 5, 50}) {
    SCOPED_TRACE(testing::Message() << n << " elements");
    CableLine line(n, length, {0.0, -500.0}, {span, -500.0 + rise}, w, EA, 20.0);
    CableSettings set;
    set.tolnor = static_cast<float>(1e-10 * span);
    int iters = 0, ierr = 0;
    QAVO_CASANA(0, line.sys, {}, adaptive(50), set, iters, ierr, 0);
    ASSERT_EQ(ierr, 0);
    // The element lengths are single precision; 400 / 50 is exact.
    ASSERT_EQ(static_cast<double>(line.sel[0]) * n, length);
    for (int k = 1; k <= n + 1; ++k) {
      const auto p = catenary_point(ends[0], ends[1], w, EA, length * (k - 1) / n);
      const auto x = line.node(k);
      EXPECT_NEAR(x[0], p[0], 1e-9 * span) << "node " << k;
      EXPECT_NEAR(x[1], 0.0, 1e-9 * span) << "node " << k;
      EXPECT_NEAR(x[2], -500.0 + p[1], 1e-9 * span) << "node " << k;
    }
    // The end force of the first element is the tension there.
    EXPECT_NEAR(line.elfor[0], -ends[0], 1e-8 * ends[0]);
    EXPECT_NEAR(line.elfor[2], -ends[1], 1e-8 * ends[0]);
  }
}

TEST(CableSolution, FrictionlessBottomGivesTouchdownAndFairleadTension) {
  const double depth = 100.0, length = 400.0, reach = 370.0;
  const float w = 1000.0F, EA = 1.0E9F;
  // Suspended length Ls and horizontal tension H of the closed form: the
  // grounded part lies straight, stretched by H.
  const auto hl = solve2(
      [&](double H, double Ls) {
        const auto p = catenary_point(H, 0.0, w, EA, Ls);
        return std::array<double, 2>{(length - Ls) * (1 + H / EA) + p[0] - reach, p[1] - depth};
      },
      5.0E4, 200.0);
  const double H = hl[0], Ls = hl[1];
  ASSERT_GT(Ls, 0.3 * length);
  ASSERT_LT(Ls, 0.8 * length);
  const double touchdown = (length - Ls) * (1 + H / EA);
  const double fairlead = std::hypot(H, w * Ls);

  const int n = 200;
  CableLine line(n, length, {0.0, -depth - 20.0}, {reach, -20.0}, w, EA, 5.0);
  // Bottom plane z = -120 with normal up; springs 1e7 per node, flags within 0.5.
  line.botrec = {0.0F, 0.0F, -120.0F, 0.0F, 0.0F, 1.0F, 1.0E7F, 0.5F, 0.0F, 0.0F, 0.0F, 0.0F};
  line.sys.botrec = line.botrec;
  line.sys.ibot = 2;
  CableSettings set;
  set.tolnor = 1.0E-7F;
  CableTransfer transfer{0.01, 1};  // the grounded elements hand nearly all their load to the nodes
  int iters = 0, ierr = 0;
  QAVO_CASANA(0, line.sys, transfer, adaptive(50), set, iters, ierr, 0);
  ASSERT_EQ(ierr, 0);
  // Touchdown: the last node, from the anchor, that the bottom carries.
  double x_td = 0.0;
  for (int k = 1; k <= n + 1; ++k) {
    if (line.node(k)[2] <= -120.0 + 1e-3) x_td = line.node(k)[0];
  }
  EXPECT_NEAR(x_td, touchdown, 0.01 * touchdown);
  const double T = std::hypot(line.elfor[6 * (n - 1) + 3], line.elfor[6 * (n - 1) + 5]);
  EXPECT_NEAR(T, fairlead, 0.01 * fairlead);
}

TEST(CableSolution, MaximumIterationsZeroAssemblesWithoutMovingTheNodes) {
  CableLine line(4, 120.0, {0.0, -200.0}, {100.0, -150.0}, 500.0F, 1.0E8F, 10.0);
  const std::vector<double> start = line.coord;
  CableLoadCase lc;
  lc.maxit = 0;
  CableSettings set;
  set.tolnor = 1.0E-6F;
  int used = 0, ierr = 0;
  ArtificialStiffness art;
  BCAFE3(line.sys, {}, set, 1e-6, false, art, {}, line.rhs, 0, used, ierr, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(line.coord, start);
  // r holds the out-of-balance force: the loads minus the element forces.
  double sum_z = 0;
  for (int k = 2; k <= 4; ++k) sum_z += line.rhs[3 * (k - 2) + 2];
  EXPECT_NE(sum_z, 0.0);
}

TEST(CableSolution, NoIterationsAllowedIsRefused) {
  constexpr int kUnit = 62;
  UnitCapture out(kUnit);
  CableLine line(4, 120.0, {0.0, -200.0}, {100.0, -150.0}, 500.0F, 1.0E8F, 10.0);
  const std::vector<double> start = line.coord;
  CableSettings set;
  set.tolnor = 1.0E-6F;
  int iters = 0, ierr = 0;
  QAVO_CASANA(0, line.sys, {}, adaptive(0), set, iters, ierr, kUnit);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(line.coord, start);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "", "     ** Error in routine QAVO_CASANA **",
                             "     Maximum number of iterations below 1: MAXIT =    0"}));
}

TEST(CableSolution, ArtificialStiffnessReductionLaws) {
  const double S = 7.0;
  EXPECT_DOUBLE_EQ(ARTSTF(1.0, 0.5, 2.0, 1, 1, 10, S), 1.5 * S);  // first iteration: f = 1
  EXPECT_DOUBLE_EQ(ARTSTF(1.0, 0.5, 2.0, 1, 4, 10, S), (1.0 + 0.5 / 16.0) * S);
  EXPECT_DOUBLE_EQ(ARTSTF(1.0, 0.5, 2.0, 2, 3, 10, S), (1.0 + 0.5 / 8.0) * S);
  EXPECT_DOUBLE_EQ(ARTSTF(0.0, 1.0, 2.0, 3, 5, 10, S), EXPINC(0.5, 0.0, 2.0) * S);
  EXPECT_DOUBLE_EQ(ARTSTF(0.0, 1.0, 1.0E6, 1, 100, 10, S), 0.0);  // beyond the representable
  EXPECT_DOUBLE_EQ(EXPINC(1.0, 0.0, 3.0), 1.0);
  EXPECT_DOUBLE_EQ(EXPINC(0.0, 0.0, 3.0), 0.0);
  EXPECT_NEAR(EXPINC(0.5, 0.0, 2.0), (std::exp(0.25) - 1.0) / (std::exp(1.0) - 1.0), 1e-15);
}

TEST(CableSolution, NormsByType) {
  const std::vector<double> v = {3.0, -4.0, 1.0};
  EXPECT_DOUBLE_EQ(cable_norm(v, 1), 8.0);
  EXPECT_DOUBLE_EQ(cable_norm(v, 2), std::sqrt(26.0));
  EXPECT_DOUBLE_EQ(cable_norm(v, 3), 4.0);
}

}  // namespace
}  // namespace tendra::test::cable_solution_test
