// Line characteristics: the parabolic reading against the Lagrange parabola
// through the chosen points, its straight-line fall-backs and end segments,
// its refusals, and the damping law with its linearisation and zero-rate
// rules.
#include "bodies/forces/line_characteristics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::line_characteristics_test {
namespace {

// The same unit number goes to the routines and to UnitCapture; the two must agree for the printed
// refusals to be collected.
constexpr int kPrint = 81;

// Lagrange form, in double, of the parabola through three points.
double lagrange(double x1, double y1, double x2, double y2, double x3, double y3, double x) {
  // Each term equals its own y at its own point and vanishes at the other two, so the sum passes
  // through all three. The three x values must be distinct, or a denominator is zero.
  return y1 * (x - x2) * (x - x3) / ((x1 - x2) * (x1 - x3)) +
         y2 * (x - x1) * (x - x3) / ((x2 - x1) * (x2 - x3)) +
         y3 * (x - x1) * (x - x2) / ((x3 - x1) * (x3 - x2));
}

// Starts y at -999 so that a result left unwritten stands out, and expects success; refusals need
// a direct call to PARINT.
float parint(float x, const std::vector<float>& xx, const std::vector<float>& yy) {
  float y = -999.0F;
  int ierr = 0;
  PARINT(x, static_cast<int>(xx.size()), xx, yy, y, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  return y;
}

// A convex increasing table (yy = x^2 + x): every parabola rises at its first
// point, so the parabolic values themselves are read.
TEST(LineCharacteristics, ParabolicReadingUsesThePointBelowAndTwoFromXUp) {
  const std::vector<float> xx = {0.0F, 1.0F, 2.5F, 3.0F, 4.5F};
  std::vector<float> yy;
  // The extra term above 2 takes the five points off a single parabola. Without it every choice of
  // three points would give the same value, and reading the wrong three would go unnoticed. At 0.5
  // the parabola through points 1-3 gives 0.745, while x^2 + x gives 0.75.
  for (float x : xx) yy.push_back(x * x + x + 0.3F * (x > 2.0F ? (x - 2.0F) * (x - 2.0F) : 0.0F));
  // k may run from 1 to 3 only, since point k + 2 must still lie in the five-point table.
  auto p = [&](int k, double x) {  // parabola through points k, k+1, k+2 (from 1)
    return lagrange(xx[k - 1], yy[k - 1], xx[k], yy[k], xx[k + 1], yy[k + 1], x);
  };
  struct Case {
    float x;
    double expected;
  };
  // The last interval has no second point above it, so 4.0 steps back to points 3-5. Outside the
  // table the end segments carry on straight: -0.5 gives -1, and 5.5 gives 26.625 + 9.55 = 36.175.
  const Case cases[] = {
      {0.0F, yy[0]},                                // X = XX(1): points 1-3
      {0.5F, p(1, 0.5)},                            // interval 1: points 1-3
      {1.0F, yy[1]},                                // X = XX(2): points 1-3
      {1.7F, p(2, 1.7)},                            // interval 2: points 2-4
      {2.8F, p(3, 2.8)},                            // interval 3: points 3-5
      {4.0F, p(3, 4.0)},                            // last interval: the last three points
      {4.5F, yy[4]},                                // X = XX(N)
      {-0.5F, yy[0] - 0.5 * (yy[1] - yy[0])},       // first segment extrapolated
      {5.5F, yy[4] + (yy[4] - yy[3]) / 1.5 * 1.0},  // last segment extrapolated
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(parint(c.x, xx, yy), c.expected, 2e-5 * (1.0 + std::fabs(c.expected))) << c.x;
  }
}

TEST(LineCharacteristics, FallingParabolaIsReadAsStraightSegments) {
  // The parabola through (0,0), (1,0), (2,10) falls at its first point.
  EXPECT_FLOAT_EQ(parint(1.5F, {0.0F, 1.0F, 2.0F}, {0.0F, 0.0F, 10.0F}), 5.0F);
  // The parabola 5x(x - 1) would give -1.25 here and 3.75 at 1.5, so both readings tell it from
  // the straight segments.
  EXPECT_FLOAT_EQ(parint(0.5F, {0.0F, 1.0F, 2.0F}, {0.0F, 0.0F, 10.0F}), 0.0F);
  float y = 0.0F;
  PARAB3(1, 0.0F, 0.0F, 1.0F, 0.0F, 2.0F, 10.0F, 1.5F, y);  // fall-back off: the parabola
  EXPECT_FLOAT_EQ(y, static_cast<float>(lagrange(0, 0, 1, 0, 2, 10, 1.5)));
}

TEST(LineCharacteristics, TwoPointsAndLinearTablesAreStraightEverywhere) {
  const std::vector<float> xx = {-1.0F, 0.5F, 2.0F, 3.5F};
  std::vector<float> yy;
  for (float x : xx) yy.push_back(2.5F * x);
  // The values cover both sides of the first table, its two end points and its inside; for the
  // two-point table only 1.1 lies inside.
  for (float x : {-3.0F, -1.0F, 0.2F, 1.1F, 3.5F, 6.0F}) {
    EXPECT_NEAR(parint(x, xx, yy), 2.5F * x, 2e-5F) << x;
    EXPECT_NEAR(parint(x, {1.0F, 2.0F}, {3.0F, 5.0F}), 2.0F * x + 1.0F, 2e-5F) << x;
  }
}

TEST(LineCharacteristics, ParabolicReadingRefusesShortTablesAndEqualArguments) {
  struct Case {
    std::vector<float> xx, yy;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{1.0F}, {2.0F}, {"", " *** ERROR in routine PARINT", "", "  NLIDAT =       1", ""}},
      {{0.0F, 1.0F, 1.0F, 2.0F},
       {0.0F, 1.0F, 2.0F, 3.0F},
       {"", " *** ERROR in routine PARINT", "", "  NLIDAT =       4",
        "  EQUAL ARGUMENTS, XX(2) =  1.00000E+00  XX(3) =  1.00000E+00", ""}},
  };
  for (const Case& c : cases) {
    UnitCapture out(kPrint);
    // A refused call must leave y alone, so it starts at a value that can be recognised
    // afterwards.
    float y = 123.0F;
    int ierr = 0;
    PARINT(1.0F, static_cast<int>(c.xx.size()), c.xx, c.yy, y, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(y, 123.0F);
    std::vector<std::string> expected = c.lines;
    // Both refusals end with the same error-return lines, so the cases list only what comes before
    // them.
    expected.insert(expected.end(), {"", " *** ERROR RETURN FROM ROUTINE - PARINT",
                                     " *** AT OR NEAR LABEL  100, IERR =   -1   ***", ""});
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(LineCharacteristics, DotProductOfSingles) {
  // Small whole numbers are exact in single precision, which allows exact comparison of the sums.
  const float a[] = {1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F, 7.0F};
  const float b[] = {7.0F, 6.0F, 5.0F, 4.0F, 3.0F, 2.0F, 1.0F};
  EXPECT_EQ(DOTSGL(a, b, 3), 7.0F + 12.0F + 15.0F);
  EXPECT_EQ(DOTSGL(a, b, 7), 84.0F);
  // A zero or negative count gives an empty sum.
  EXPECT_EQ(DOTSGL(a, b, 0), 0.0F);
  EXPECT_EQ(DOTSGL(a, b, -2), 0.0F);
}

TEST(LineCharacteristics, DampingLawLinearisesSubLinearPowersBelowTheRateLimit) {
  const float Cd = 3.0F;
  struct Case {
    float r, n, VL;
    ZeroRateRule rule;
    double expected;
  };
  // The law is Cd |r|^n with the sign of r. For n below 1 and |r| below VL it becomes the straight
  // line from zero to the value at VL: at r = 0.05 that is 3 * 0.3162 * 0.5 = 0.474, where the
  // power itself would give 0.671. With floored_rate a zero rate counts as 1e-8, so n = 0.5 gives
  // 3e-4 instead of zero.
  const Case cases[] = {
      {0.05F, 0.5F, 0.1F, ZeroRateRule::zero_force, Cd * std::sqrt(0.1) / 0.1 * 0.05},
      {0.4F, 0.5F, 0.1F, ZeroRateRule::zero_force, Cd * std::sqrt(0.4)},
      {-0.4F, 0.5F, 0.1F, ZeroRateRule::zero_force, -Cd * std::sqrt(0.4)},
      {0.1F, 0.5F, 0.1F, ZeroRateRule::zero_force, Cd * std::sqrt(0.1)},    // continuous at VL
      {0.05F, 2.0F, 1.0F, ZeroRateRule::zero_force, Cd * 0.05 * 0.05},      // n >= 1: never
      {0.05F, 0.5F, 0.0F, ZeroRateRule::zero_force, Cd * std::sqrt(0.05)},  // VL = 0: off
      {0.0F, 0.5F, 0.1F, ZeroRateRule::zero_force, 0.0},
      {0.0F, 0.5F, 0.0F, ZeroRateRule::floored_rate, Cd * std::sqrt(1.0e-8)},
      {0.0F, 2.0F, 0.0F, ZeroRateRule::floored_rate, Cd * 1.0e-16},
  };
  for (const Case& c : cases) {
    // The absolute part of the tolerance is needed where the expected force is zero.
    EXPECT_NEAR(characteristic_damping(Cd, c.r, c.n, c.VL, c.rule), c.expected,
                1e-6 * std::fabs(c.expected) + 1e-12)
        << c.r << " " << c.n << " " << c.VL;
  }
}

TEST(LineCharacteristics, ReadingFollowsTheInterpolationOptionPerColumn) {
  // Force and damping columns on which parabolic and linear readings differ.
  const std::vector<float> X = {0.0F, 1.0F, 2.0F, 3.0F};
  // F is x^2 and C is 2x^2, so at 1.5 the parabola gives 2.25 and 4.5, while the chord from 1 to 2
  // gives 2.5 and 5.
  const std::vector<float> F = {0.0F, 1.0F, 4.0F, 9.0F};
  const std::vector<float> C = {0.0F, 2.0F, 8.0F, 18.0F};
  const float x = 1.5F;
  const float f_lin = 2.5F, f_par = 2.25F, c_lin = 5.0F, c_par = 4.5F;
  struct Case {
    int option;
    float force, coefficient;
  };
  // Option 1 reads both columns linearly, 2 only the force, 3 only the coefficient, and 0 neither.
  const Case cases[] = {{1, f_lin, c_lin}, {2, f_lin, c_par}, {3, f_par, c_lin}, {0, f_par, c_par}};
  // Both linear readers must agree on this table, so they share the expected values.
  for (LinearReading how : {LinearReading::lint1, LinearReading::linint}) {
    for (const Case& c : cases) {
      LineCharacteristic curve{X, F, C, 4, c.option, how, 1.0F, 0.0F, ZeroRateRule::zero_force};
      CharacteristicReading got;
      int ierr = 0;
      read_characteristic(curve, x, -0.2F, got, kPrint, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_NEAR(got.force, c.force, 1e-5F) << c.option;
      EXPECT_NEAR(got.coefficient, c.coefficient, 1e-5F) << c.option;
      // The damping here is proportional to the rate and keeps its sign: option 2 gives -0.2 * 4.5
      // = -0.9.
      EXPECT_NEAR(got.damping, -0.2F * c.coefficient, 1e-5F) << c.option;
    }
  }
}

TEST(LineCharacteristics, FailedReadingIsPassedOn) {
  const std::vector<float> X = {0.0F, 2.0F, 1.0F};  // not increasing: LININT refuses it
  const std::vector<float> F = {0.0F, 1.0F, 2.0F};
  // Option 1 with linint sends the reading to the routine that refuses the table.
  LineCharacteristic curve{
      X, F, F, 3, 1, LinearReading::linint, 1.0F, 0.0F, ZeroRateRule::zero_force};
  CharacteristicReading got;
  int ierr = 0;
  UnitCapture out(kPrint);
  read_characteristic(curve, 0.5F, 0.0F, got, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
}

}  // namespace
}  // namespace tendra::test::line_characteristics_test
