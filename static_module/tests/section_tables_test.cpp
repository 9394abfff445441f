// General cross-section tables of a circular profile against the areas and
// centroids of the circle, and the artificial stress-strain relation of a
// thin ring against the elastic ring (sigma = E kappa r).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/section_tables.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::section_tables_test {
namespace {

constexpr int kUnit = 79;
constexpr double kPi = std::numbers::pi;

// Half a circle of radius R: from the top outward to (R, 0) and back along
// the lower outline to the bottom, one point per degree.
struct CircleTables {
  static constexpr int kN1 = 181, kN2 = 3, kNA = 2;
  explicit CircleTables(float R) {
    for (int i = 0; i < kN1; ++i) {
      const double phi = (90.0 - i) * kPi / 180.0;
      x.push_back(static_cast<float>(std::max(0.0, R * std::cos(phi))));
      y.push_back(static_cast<float>(R * std::sin(phi)));
    }
  }
  int run(int unit) {
    int ierr = 0;
    SECARG(kN1, kN2, kNA, x, y, sect, pos, ang, area, xc, yc, w1, w2, unit, ierr);
    return ierr;
  }
  // Entry of position k (1..3: n = -1, 0, 1) at angle j (1, 2).
  float at(const std::vector<float>& t, int k, int j) const {
    return t[static_cast<std::size_t>((k - 1) + (j - 1) * kN2)];
  }
  std::vector<float> x, y;
  std::vector<float> sect = std::vector<float>(3), pos = std::vector<float>(kN2),
                     ang = std::vector<float>(kNA), area = std::vector<float>(kN2 * kNA),
                     xc = std::vector<float>(kN2 * kNA), yc = std::vector<float>(kN2 * kNA),
                     w1 = std::vector<float>(kN1), w2 = std::vector<float>(kN1);
};

TEST(SectionTables, CircularProfileAreasAndCentroids) {
  const UnitCapture print(kUnit);
  const float R = 0.5F;
  CircleTables c(R);
  ASSERT_EQ(c.run(kUnit), 0) << text(print.lines());
  EXPECT_FLOAT_EQ(c.sect[0], R);
  EXPECT_FLOAT_EQ(c.sect[1], 2 * R);
  EXPECT_FLOAT_EQ(c.sect[2], 2 * R);
  EXPECT_EQ(c.pos, (std::vector<float>{-1, 0, 1}));
  // End angles are moved inward by twice the tolerance R 1e-6.
  EXPECT_NEAR(c.ang[0], 2e-6 * R, 1e-9);
  EXPECT_NEAR(c.ang[1], kPi / 2 - 2e-6 * R, 1e-6);

  const double full = kPi * R * R;
  // The 20 strips cut the rounded ends: within 1 % of the area.
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(c.at(c.area, 1, j), full, 0.01 * full) << "n = -1: the whole section";
    EXPECT_EQ(c.at(c.area, 3, j), 0.0F) << "n = 1: nothing below the axis";
    EXPECT_NEAR(c.at(c.area, 2, j), full / 2, 0.01 * full);
  }
  // Half a circle below a horizontal axis through the centre: centroid at
  // -4R/(3 pi); below the vertical axis: on the negative x side.
  const double bar = 4 * R / (3 * kPi);
  EXPECT_NEAR(c.at(c.yc, 2, 1), -bar, 0.02 * bar);
  EXPECT_NEAR(c.at(c.xc, 2, 1), 0.0, 1e-4);
  EXPECT_NEAR(c.at(c.xc, 2, 2), -bar, 0.02 * bar);
  EXPECT_NEAR(c.at(c.yc, 2, 2), 0.0, 1e-3);
  // An empty part: -x_peak sin(theta), y(N1) cos(theta).
  EXPECT_NEAR(c.at(c.xc, 3, 1), -R * std::sin(c.ang[0]), 1e-7);
  EXPECT_NEAR(c.at(c.yc, 3, 1), -R * std::cos(c.ang[0]), 1e-6);
  EXPECT_NEAR(c.at(c.xc, 3, 2), -R * std::sin(c.ang[1]), 1e-6);
  // The whole section has its centroid at the centre.
  EXPECT_NEAR(c.at(c.yc, 1, 1), 0.0, 1e-3);
}

TEST(SectionTables, ProfileWithoutPeakFails) {
  const UnitCapture print(kUnit);
  CircleTables c(1.0F);
  std::fill(c.x.begin(), c.x.end(), 0.25F);
  EXPECT_EQ(c.run(kUnit), -1);
  EXPECT_EQ(print.lines(), (std::vector<std::string>{"*** ERROR IN DEF. OF GENERAL CR.SEC EL. ***",
                                                     "*** ERROR RETURN FROM SECARG ***"}));
}

TEST(SectionTables, ReturnBranchIsMadeStrictlyDecreasing) {
  const UnitCapture print(kUnit);
  CircleTables c(1.0F);
  c.x[150] = c.x[149];  // the lower outline runs back on itself
  ASSERT_EQ(c.run(kUnit), 0);
  EXPECT_FLOAT_EQ(c.x[150], c.x[149] - 1e-6F);
  for (std::size_t i = 91; i < c.x.size(); ++i) EXPECT_LT(c.x[i], c.x[i - 1]) << i;
}

// A ring of radius r and area A has I = A r^2 / 2: a linear moment curve
// M = E I kappa gives sigma = E kappa r at every point.
TEST(SectionTables, LinearCurveGivesElasticRingStresses) {
  const UnitCapture print(kUnit);
  const double E = 2.1e8, A = 0.0006283185, r = 1.0;
  const std::vector<double> curv = {1e-4, 2e-4, 4e-4, 8e-4};
  std::vector<double> mom;
  for (const double k : curv) mom.push_back(E * A * r * r / 2 * k);
  std::vector<double> eps(4), sig(4);
  int ierr = 0;
  MOM2STR(4, 20, A, r, curv, mom, eps, sig, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << text(print.lines());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(eps[i], curv[i] * r);
    EXPECT_NEAR(sig[i], E * curv[i] * r, 1e-3 * E * curv[i] * r) << i;
  }
}

TEST(SectionTables, SofteningCurveGivesRisingStresses) {
  const UnitCapture print(kUnit);
  // M = C kappa^(1/2): the secant stiffness halves when the curvature
  // quadruples.
  const double A = 0.0006283185, r = 1.0, C = 2.1e8 * A / 2 * std::sqrt(1e-3);
  std::vector<double> curv, mom;
  for (int i = 1; i <= 6; ++i) {
    curv.push_back(i * 1e-3);
    mom.push_back(C * std::sqrt(i * 1e-3));
  }
  std::vector<double> eps(6), sig(6);
  int ierr = 0;
  MOM2STR(6, 20, A, r, curv, mom, eps, sig, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_GT(sig[i], sig[i - 1]) << i;
  // The secant stiffness falls as the curve softens.
  for (std::size_t i = 1; i < 6; ++i) EXPECT_LT(sig[i] / eps[i], sig[i - 1] / eps[i - 1]) << i;
}

// Two integration points both lie where sin(theta) = 0: no stress reaches
// the moment.
TEST(SectionTables, UnreachableMomentFails) {
  const UnitCapture print(kUnit);
  const std::vector<double> curv = {1e-3, 2e-3}, mom = {10.0, 20.0};
  std::vector<double> eps(2), sig(2);
  int ierr = 0;
  MOM2STR(2, 2, 1.0, 1.0, curv, mom, eps, sig, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(print.lines(), (std::vector<std::string>{" * ERROR RETURN FROM MOM2STR *"}));
}

}  // namespace
}  // namespace tendra::test::section_tables_test
