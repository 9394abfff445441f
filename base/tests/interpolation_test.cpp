/*
 * Checks table lookup and linear interpolation in one and two variables, for real and complex
 * values, along with the two-point formulas and the blending of two depth profiles. Most tests
 * walk a table of cases whose answers were worked out by hand, or rebuild a function that the
 * scheme reproduces exactly. Outputs and statuses start at odd values or NaN, so that a test can
 * tell a written result from one left alone. The two-variable routines work through the
 * one-variable ones, which is why some failures print a chain of two reports. Several arguments
 * carry state from call to call, namely the interval hints, the check flag and an incoming warning
 * status, so the order of calls within a test matters.
 */
#include "base/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::interpolation_test {
namespace {

using Lines = std::vector<std::string>;
using cf = std::complex<float>;

constexpr int kUnit = 62;
// Fills outputs before a call. NaN equals nothing, itself included, so an element that was never
// written fails its comparison.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Bracketing, IncreasingDecreasingAndFlatTables) {
  struct Case {
    std::vector<double> x;
    double xx;
    int k;
  };
  // k counts the nodes reached when walking the table in its own order up to xx, a node equal to
  // xx included. In 1, 2, 3, 4 the value 2.5 has passed two nodes, and in 3, 2, 1 only one. So 0
  // means before the table and N means at or past its last node; neither is a usable interval
  // number by itself.
  const std::vector<Case> cases = {
      {{1, 2, 3, 4}, 0.5, 0},
      {{1, 2, 3, 4}, 1, 1},
      {{1, 2, 3, 4}, 2.5, 2},
      {{1, 2, 3, 4}, 4, 4},
      {{1, 2, 3, 4}, 9, 4},
      {{3, 2, 1}, 3.5, 0},
      {{3, 2, 1}, 3, 1},
      {{3, 2, 1}, 2.5, 1},
      {{3, 2, 1}, 2, 2},
      {{3, 2, 1}, 1, 3},
      {{3, 2, 1}, -4, 3},
      {{5}, 4, 1},
      {{5}, 5, 1},
      {{5}, 6, 0},  // one node counts as decreasing
      // X(1) = X(N) counts as decreasing: above the nodes is before the table.
      {{2, 2}, 3, 0},
      {{2, 2}, 1, 2},
  };
  for (const Case& c : cases) {
    // The nodes and arguments are exact in float too, so both precisions must give the same k.
    std::vector<float> xf(c.x.begin(), c.x.end());
    EXPECT_EQ(DBRACK(c.x, static_cast<int>(c.x.size()), c.xx), c.k) << "xx=" << c.xx;
    EXPECT_EQ(BRACKT(xf, static_cast<int>(xf.size()), static_cast<float>(c.xx)), c.k)
        << "xx=" << c.xx;
  }
}

// An empty fixture that only carries the type; the suite below runs each test body once for float
// and once for double.
template <class T>
class Lint1Test : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Lint1Test, Precisions);

TYPED_TEST(Lint1Test, InterpolatesAndExtrapolatesTheEndSegments) {
  using T = TypeParam;
  const std::vector<T> x = {0, 1, 2};
  const std::vector<T> y = {0, 10, 40};
  struct Case {
    T xx, yy, slope;
  };
  // The last node has no segment starting there and uses the one that ends there. Outside the
  // table the end segment is prolonged: xx = 3 gives 10 + 30 * (3 - 1) = 70, and xx = -1 gives 0 -
  // 10 = -10.
  const Case cases[] = {
      {1, 10, 30},  // a node selects the segment that starts there
      {0.5, 5, 10}, {2, 40, 30}, {3, 70, 30}, {-1, -10, 10},
  };
  for (const Case& c : cases) {
    T yy = -99, dy = -99;
    int ierr = 7;  // written only on failure
    LINT1(x, y, 3, 3, c.xx, yy, dy, kUnit, ierr);
    EXPECT_EQ(yy, c.yy) << "xx=" << c.xx;
    EXPECT_EQ(dy, c.slope) << "xx=" << c.xx;
    EXPECT_EQ(ierr, 7);
  }
}

TYPED_TEST(Lint1Test, SinglePointGivesItsValueAndSlopeThroughOrigin) {
  using T = TypeParam;
  T yy = 0, dy = -5;
  int ierr = 0;
  LINT1(std::vector<T>{0}, std::vector<T>{4}, 1, 1, T(3), yy, dy, kUnit, ierr);
  EXPECT_EQ(yy, 4);
  EXPECT_EQ(dy, -5);  // X(1) = 0 leaves the slope alone
  LINT1(std::vector<T>{2}, std::vector<T>{6}, 1, 1, T(3), yy, dy, kUnit, ierr);
  EXPECT_EQ(yy, 6);
  // The slope is that of the line from the origin, 6 / 2 = 3, yet the value does not follow that
  // line: at xx = 3 it stays 6, not 9.
  EXPECT_EQ(dy, 3);
  EXPECT_EQ(ierr, 0);
}

TEST(Lint1, EmptyTableReportsAndLeavesOutputs) {
  UnitCapture out(kUnit);
  // Stops the test here if the unit did not open, since the comparison of lines below would then
  // mean nothing.
  ASSERT_EQ(out.open_status(), 0);
  double yy = 1.5, dy = 2.5;
  int ierr = 0;
  LINT1(std::vector<double>{}, std::vector<double>{}, 0, 0, 1.0, yy, dy, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(yy, 1.5);
  EXPECT_EQ(dy, 2.5);
  EXPECT_EQ(out.lines(), (Lines{"", "       ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR",
                                "       INTERPOLATION,  NX1 =     0", "",
                                "   *** ERROR RETURN FROM ROUTINE - LINT1  - ***",
                                "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""}));
}

// f = 1 + 2 x1 + 3 x2 + 4 x1 x2 is bilinear, so cellwise linear interpolation
// and end-cell extrapolation reproduce it and its partial derivatives.
template <class T>
T bilinear(T x1, T x2) {
  // The partial derivatives are 2 + 4 x2 and 3 + 4 x1, the values the test below expects for d1
  // and d2.
  return 1 + 2 * x1 + 3 * x2 + 4 * x1 * x2;
}

template <class T>
class Lint2Test : public ::testing::Test {};
TYPED_TEST_SUITE(Lint2Test, Precisions);

TYPED_TEST(Lint2Test, ReproducesABilinearFunctionInsideAndOutside) {
  using T = TypeParam;
  const std::vector<T> x1 = {0, 1, 3};
  const std::vector<T> x2 = {-1, 0.5, 2};
  const int ld = 4;  // one unused row per column
  // NaN stays in the unused fourth row. If a lookup stepped by the row count 3 instead of ld, or
  // read past row 3, the NaN would spread into the result and fail the test.
  std::vector<T> y(ld * 3, std::numeric_limits<T>::quiet_NaN());
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) y[j * ld + i] = bilinear(x1[i], x2[j]);
  // In turn: two points inside cells, an interior node, a point before both tables, one beyond
  // both, and two corners.
  const T points[][2] = {{0.5, 0}, {2, 1.25}, {1, 0.5}, {-1, -2}, {4, 3}, {3, -1}, {0, 2}};
  for (const auto& p : points) {
    T yy = 0, d1 = 0, d2 = 0;
    int ierr = 0;
    LINT2(x1, x2, y, 3, ld, 3, 0, p[0], p[1], yy, d1, d2, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    // An absolute bound, 8e-4 for float and 4e-11 for double. The largest value compared is 1 + 8
    // + 9 + 48 = 66, at (4, 3).
    const T tol = std::is_same_v<T, float> ? T(2e-5) * 40 : T(1e-12) * 40;
    EXPECT_NEAR(yy, bilinear(p[0], p[1]), tol) << p[0] << "," << p[1];
    EXPECT_NEAR(d1, 2 + 4 * p[1], tol) << p[0] << "," << p[1];
    EXPECT_NEAR(d2, 3 + 4 * p[0], tol) << p[0] << "," << p[1];
  }
}

TYPED_TEST(Lint2Test, OneColumnGivesTheColumnResultAndSlopeThroughOrigin) {
  using T = TypeParam;
  const std::vector<T> x1 = {0, 2};
  const std::vector<T> x2 = {4};
  const std::vector<T> y = {1, 5};
  T yy = 0, d1 = 0, d2 = 0;
  int ierr = 0;
  LINT2(x1, x2, y, 2, 2, 1, 0, T(1), T(9), yy, d1, d2, kUnit, ierr);
  // Half way between 1 and 5. With a single column the second argument, 9, has no effect on the
  // value.
  EXPECT_EQ(yy, 3);
  EXPECT_EQ(d1, 2);
  EXPECT_EQ(d2, T(0.75));  // A0 / X2(1)
  EXPECT_EQ(ierr, 0);
}

TEST(Lint2, KeepsACallersWarningStatusOnSuccess) {
  const std::vector<double> x1 = {0, 1}, x2 = {0, 1}, y = {0, 1, 2, 3};
  double yy = 0, d1 = 0, d2 = 0;
  // LINT2 does not clear the status on success, so a caller who wants to read 0 as success must
  // set it to 0 beforehand.
  int ierr = 3;
  LINT2(x1, x2, y, 2, 2, 2, 0, 0.5, 0.5, yy, d1, d2, kUnit, ierr);
  EXPECT_EQ(ierr, 3);
  // At the centre of the cell the result is the mean of the four corners, (0 + 1 + 2 + 3) / 4.
  EXPECT_DOUBLE_EQ(yy, 1.5);
}

TEST(Lint2, FailuresReportTheChain) {
  const std::vector<double> x1 = {0, 1}, x2 = {0, 1}, y = {0, 1, 2, 3};
  double yy = 0, d1 = 0, d2 = 0;
  {
    UnitCapture out(kUnit);
    int ierr = 3;  // a warning does not hide the failure
    LINT2(x1, x2, y, 0, 2, 2, 0, 0.5, 0.5, yy, d1, d2, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    // The bad first dimension is found by LINT1 while it works on a column, so its report comes
    // first and LINT2 adds its own.
    EXPECT_EQ(out.lines(), (Lines{"", "       ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR",
                                  "       INTERPOLATION,  NX1 =     0", "",
                                  "   *** ERROR RETURN FROM ROUTINE - LINT1  - ***",
                                  "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", "", "",
                                  "   *** ERROR RETURN FROM ROUTINE - LINT2  - ***",
                                  "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""}));
  }
  {
    UnitCapture out(kUnit);
    int ierr = 0;
    LINT2(x1, x2, y, 2, 2, -3, 0, 0.5, 0.5, yy, d1, d2, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    // The column count is checked by LINT2 itself, hence a single report under a different label.
    // Negative counts are refused like zero.
    EXPECT_EQ(out.lines(), (Lines{"", "       ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR",
                                  "       INTERPOLATION,  NX2 =    -3", "",
                                  "   *** ERROR RETURN FROM ROUTINE - LINT2  - ***",
                                  "   *** AT OR NEAR LABEL 7010, IERR =   -1   ***", ""}));
  }
}

TEST(LintC1, KeepsThePhaseAndInterpolatesTheModulus) {
  const std::vector<float> x = {0, 2};
  {
    const std::vector<cf> y = {{1, 0}, {0, 1}};
    cf yy, dy;
    int hint = -1, ierr = 0;
    LINTC1(x, y, 2, 2, 1.0f, hint, yy, dy, kUnit, ierr);
    const float r = static_cast<float>(std::numbers::sqrt2 / 2);
    EXPECT_NEAR(yy.real(), r, 1e-6);  // modulus 1 on the diagonal, not 0.707
    EXPECT_NEAR(yy.imag(), r, 1e-6);
    // The derivative is (i - 1) / 2 and takes no part in the rescaling, so it is not the
    // derivative of the returned value.
    EXPECT_EQ(dy, cf(-0.5f, 0.5f));  // the plain linear slope
    EXPECT_EQ(ierr, 0);
  }
  {
    // From 2 to 4i: at a quarter the modulus is 2.5 along the linear value 1.5 + i.
    const std::vector<cf> y = {{2, 0}, {0, 4}};
    cf yy, dy;
    int hint = -1, ierr = 0;
    LINTC1(x, y, 2, 2, 0.5f, hint, yy, dy, kUnit, ierr);
    // The linear value 1.5 + i has modulus 1.803, while the interpolated modulus is 2 + 0.25 * (4
    // - 2) = 2.5. The factor of about 1.387 stretches the one to the other without turning it.
    const float s = 2.5f / std::sqrt(1.5f * 1.5f + 1.0f);
    EXPECT_NEAR(yy.real(), 1.5f * s, 1e-6);
    EXPECT_NEAR(yy.imag(), 1.0f * s, 1e-6);
  }
}

TEST(LintC1, HintSelectsAndSearchesForwardOnly) {
  // Positive real values: the result is the plain line of the interval used.
  const std::vector<float> x = {0, 1, 2, 3};
  const std::vector<cf> y = {{0, 0}, {10, 0}, {40, 0}, {90, 0}};
  struct Case {
    // A 1-based interval number on entry; a negative value asks for a full search.
    int hint_in;
    float xx;
    float value;
    int hint_out;
  };
  // Interval 2 runs from (1, 10) to (2, 40), so a hint of 2 with xx = 0.5 gives 10 + 30 * (0.5 -
  // 1) = -5 instead of the 5 that interval 1 would give. In the same way interval 3 gives 40 + 50
  // * (0.5 - 2) = -35.
  const Case cases[] = {
      {-1, 1.5f, 25, 2},    // full search
      {-5, -1.0f, -10, 1},  // full search below the table
      {7, 0.5f, -35, 3},    // beyond N-1: the last interval, extrapolated
      {0, 0.5f, 5, 1},      // 0 starts at interval 1
      {0, 2.5f, 65, 3},     // forward search
      {2, 0.5f, -5, 2},     // below the hinted interval: extrapolated from it
      {1, 9.0f, 390, 3},    // forward search runs off the end
      {3, 2.5f, 65, 3},
  };
  for (const Case& c : cases) {
    cf yy, dy;
    int hint = c.hint_in, ierr = 0;
    LINTC1(x, y, 4, 4, c.xx, hint, yy, dy, kUnit, ierr);
    EXPECT_NEAR(yy.real(), c.value, 1e-4) << "hint " << c.hint_in << " xx " << c.xx;
    EXPECT_EQ(yy.imag(), 0.0f);
    // The interval used comes back in the hint, ready for the next call. That suits rising
    // arguments; a caller who steps back has to pass a negative hint again, or the value is
    // extrapolated from too high an interval.
    EXPECT_EQ(hint, c.hint_out) << "hint " << c.hint_in << " xx " << c.xx;
    EXPECT_EQ(ierr, 0);
  }
}

TEST(LintC1, SinglePointAndEmptyTable) {
  cf yy, dy(7, 7);
  int hint = -1, ierr = 0;
  LINTC1(std::vector<float>{0}, std::vector<cf>{{2, 4}}, 1, 1, 5.0f, hint, yy, dy, kUnit, ierr);
  EXPECT_EQ(yy, cf(2, 4));
  // X(1) = 0 defines no slope through the origin, so dy keeps what the caller put there.
  EXPECT_EQ(dy, cf(7, 7));
  LINTC1(std::vector<float>{2}, std::vector<cf>{{2, 4}}, 1, 1, 5.0f, hint, yy, dy, kUnit, ierr);
  // (2 + 4i) / 2 = 1 + 2i.
  EXPECT_EQ(dy, cf(1, 2));
  EXPECT_EQ(ierr, 0);

  UnitCapture out(kUnit);
  LINTC1(std::vector<float>{}, std::vector<cf>{}, 0, 0, 5.0f, hint, yy, dy, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  // The complex routines word their report differently from LINT1: one leading blank instead of
  // three, and label 0.
  EXPECT_EQ(out.lines(), (Lines{"", "       ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR",
                                "       INTERPOLATION,  NX1 =     0", "",
                                " *** ERROR RETURN FROM ROUTINE - LINTC1",
                                " *** AT OR NEAR LABEL    0, IERR =   -1   ***", ""}));
}

TEST(LintC2, ReproducesABilinearPositiveTableAndUpdatesHints) {
  const std::vector<float> x1 = {0, 1, 2}, x2 = {0, 1, 3};
  const int ld = 3;
  std::vector<cf> y(ld * 3);
  // Positive at the nodes and points used, so modulus and value agree and the complex scheme comes
  // down to plain bilinear interpolation. The partial derivatives are 1 + b and 2 + a.
  auto f = [](float a, float b) { return 10 + a + 2 * b + a * b; };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) y[j * ld + i] = cf(f(x1[i], x2[j]), 0);
  // Declared outside the loop so that each point starts from the intervals of the one before.
  int h1 = -1, h2 = -1;
  // Both coordinates rise from point to point, as they must, because the hints are only searched
  // forward.
  const float pts[][2] = {{0.5f, 0.5f}, {1.5f, 2.0f}, {2.5f, 4.0f}};
  for (const auto& p : pts) {
    cf yy, d1, d2;
    int ierr = 4;  // a warning passed in stays
    LINTC2(x1, x2, y, 3, ld, 3, 3, p[0], p[1], h1, h2, yy, d1, d2, kUnit, ierr);
    EXPECT_EQ(ierr, 4);
    EXPECT_NEAR(yy.real(), f(p[0], p[1]), 1e-4);
    EXPECT_NEAR(d1.real(), 1 + p[1], 1e-4);
    EXPECT_NEAR(d2.real(), 2 + p[0], 1e-4);
  }
  // The last point, (2.5, 4), lies beyond both tables and leaves each hint at the last interval, 2
  // of 2.
  EXPECT_EQ(h1, 2);
  EXPECT_EQ(h2, 2);
}

TEST(LintC2, InterpolatesTheModulusAcrossColumns) {
  // Column 1 is 1, column 2 is i everywhere: half way the modulus stays 1.
  const std::vector<float> x1 = {0, 1}, x2 = {0, 1};
  const std::vector<cf> y = {{1, 0}, {1, 0}, {0, 1}, {0, 1}};
  cf yy, d1, d2;
  int h1 = 0, h2 = 0, ierr = 0;
  LINTC2(x1, x2, y, 2, 2, 2, 2, 0.3f, 0.5f, h1, h2, yy, d1, d2, kUnit, ierr);
  EXPECT_NEAR(std::abs(yy), 1.0f, 1e-6);
  // Equal parts put the value on the diagonal, half way between the directions of 1 and i.
  EXPECT_NEAR(yy.real(), yy.imag(), 1e-6);
  // The plain difference i - 1 over a step of 1, again without rescaling. Each column is constant,
  // so d1 is zero.
  EXPECT_EQ(d2, cf(-1, 1));
  EXPECT_EQ(d1, cf(0, 0));
}

TEST(LintC2, SingleColumnAndFailures) {
  const std::vector<float> x1 = {0, 2}, x2 = {4};
  const std::vector<cf> y = {{0, 2}, {2, 2}};
  cf yy, d1, d2;
  int h1 = -1, h2 = 9, ierr = 0;
  LINTC2(x1, x2, y, 2, 2, 1, 1, 1.0f, 7.0f, h1, h2, yy, d1, d2, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // The moduli 2 and sqrt(8) are averaged to 2.414; the linear value 1 + 2i alone would have
  // modulus 2.236.
  EXPECT_NEAR(std::abs(yy), (2.0f + std::sqrt(8.0f)) / 2, 1e-5);
  EXPECT_EQ(d1, cf(1, 0));
  // With one column the second slope is the line through the origin, yy / X2(1). It is formed from
  // the rescaled value, unlike d1, which is the plain difference 2 / 2.
  EXPECT_NEAR(d2.real(), yy.real() / 4, 1e-6);
  EXPECT_NEAR(d2.imag(), yy.imag() / 4, 1e-6);

  {
    UnitCapture out(kUnit);
    LINTC2(x1, x2, y, 2, 2, 0, 0, 1.0f, 7.0f, h1, h2, yy, d1, d2, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out.lines(), (Lines{"", "       ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR",
                                  "       INTERPOLATION,  NX2 =     0", "",
                                  " *** ERROR RETURN FROM ROUTINE - LINTC2",
                                  " *** AT OR NEAR LABEL    0, IERR =   -1   ***", ""}));
  }
  {
    UnitCapture out(kUnit);
    ierr = 2;
    LINTC2(x1, x2, y, 0, 2, 1, 1, 1.0f, 7.0f, h1, h2, yy, d1, d2, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    // LINTC1 rejects the empty first table and LINTC2 adds its report; the incoming status 2 gives
    // way to -1.
    EXPECT_EQ(out.lines(), (Lines{"", "       ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR",
                                  "       INTERPOLATION,  NX1 =     0", "",
                                  " *** ERROR RETURN FROM ROUTINE - LINTC1",
                                  " *** AT OR NEAR LABEL    0, IERR =   -1   ***", "", "",
                                  " *** ERROR RETURN FROM ROUTINE - LINTC2",
                                  " *** AT OR NEAR LABEL    0, IERR =   -1   ***", ""}));
  }
}

TEST(Ddlint, InterpolatesAVectorOfPointsWithEndExtrapolation) {
  const std::vector<double> x = {0, 1, 3, 4};
  const std::vector<double> y = {0, 2, 4, 8};
  const std::vector<double> xi = {-1, 0, 0.5, 1, 2, 3, 3.5, 4, 6};
  // At -1 the first segment gives 0 - 2 = -2, and at 6 the last one gives 4 + 4 * (6 - 3) = 16.
  const std::vector<double> expect = {-2, 0, 1, 2, 3, 4, 6, 8, 16};
  std::vector<double> yi(xi.size(), kNaN);
  int check = 0, ierr = 5;
  DDLINT(y, yi, x, xi, 4, static_cast<int>(xi.size()), check, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // The flag is set once both sets of abscissas have passed the order check.
  EXPECT_EQ(check, 1);
  for (std::size_t i = 0; i < xi.size(); ++i) EXPECT_DOUBLE_EQ(yi[i], expect[i]) << xi[i];
}

TEST(Ddlint, ShortTablesAndTheCheckFlag) {
  std::vector<double> yi(3, kNaN);
  int check = 0, ierr = 0;
  // One point: its value everywhere, the flag stays 0.
  DDLINT(std::vector<double>{7}, yi, std::vector<double>{1}, std::vector<double>{5, 4, 3}, 1, 3,
         check, kUnit, ierr);
  // The abscissas 5, 4, 3 are decreasing, yet nothing is reported: a one-point table is answered
  // before any order check.
  EXPECT_EQ(yi, (std::vector<double>{7, 7, 7}));
  EXPECT_EQ(check, 0);
  // A single output abscissa is not checked; a set flag skips every check.
  const std::vector<double> x = {0, 2}, y = {0, 4};
  DDLINT(y, yi, x, std::vector<double>{1}, 2, 1, check, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(yi[0], 2);
  EXPECT_EQ(check, 1);
  // 1.5 before 0.5 would be refused with the flag at 0, but the call above left it at 1. A caller
  // who moves on to new abscissas must reset the flag to have them checked.
  DDLINT(y, yi, x, std::vector<double>{1.5, 0.5}, 2, 2, check, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(yi[0], 3);
  EXPECT_EQ(yi[1], 1);
}

TEST(Ddlint, UncheckedNaNAbscissaStaysInsideTheTable) {
  // A single output abscissa is not checked, and NaN compares false with every node.
  const std::vector<double> x = {0, 1, 3, 4}, y = {0, 2, 4, 8};
  // Starts at 0, so the NaN expected below must have been written by the call.
  std::vector<double> yi(1, 0.0);
  int check = 0, ierr = 5;
  DDLINT(y, yi, x, std::vector<double>{kNaN}, 4, 1, check, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // The status is 0 although the result is NaN, so ierr alone does not tell a caller that the
  // value is usable.
  EXPECT_TRUE(std::isnan(yi[0]));
}

TEST(Ddlint, RejectsAbscissasNotIncreasing) {
  std::vector<double> yi(2, kNaN);
  const std::vector<double> y(6, 1.0);
  {
    UnitCapture out(kUnit);
    int check = 0, ierr = 0;
    // The repeated 1 is enough to fail: the nodes must increase strictly.
    DDLINT(y, yi, std::vector<double>{0, 1, 1, 2, 15, 20}, std::vector<double>{0, 1}, 6, 2, check,
           kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    // The flag stays 0 after a failure, so the next call checks again.
    EXPECT_EQ(check, 0);
    EXPECT_TRUE(std::isnan(yi[0]));
    // The report lists the whole offending table, five values to a line, which puts the sixth on a
    // line of its own.
    EXPECT_EQ(out.lines(),
              (Lines{"", "   *** ERROR RETURN FROM ROUTINE - DDLINT - ***",
                     "   *** AT OR NEAR LABEL 1011, IERR =   -1   ***", "",
                     "       ABSCISSA OF TABULATED FUNCTION NOT IN INCREASING ORDER:",
                     "       0.000E+00   1.000E+00   1.000E+00   2.000E+00   1.500E+01",
                     "       2.000E+01"}));
  }
  {
    UnitCapture out(kUnit);
    int check = 0, ierr = 0;
    DDLINT(y, yi, std::vector<double>{0, 1}, std::vector<double>{0.5, -0.25}, 2, 2, check, kUnit,
           ierr);
    // A different status tells bad output abscissas from a bad table.
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(check, 0);
    EXPECT_EQ(out.lines(),
              (Lines{"", "   *** ERROR RETURN FROM ROUTINE - DDLINT - ***",
                     "   *** AT OR NEAR LABEL 1012, IERR =   -2   ***", "",
                     "       ABSCISSA FOR INTERPOLATED VALUES NOT IN INCREASING ORDER:",
                     "       5.000E-01  -2.500E-01"}));
  }
}

// Both points lie on y = 2x. Giving them in the opposite order must change neither the value nor
// the slope.
TEST(TwoPointFormulas, LineThroughTwoPoints) {
  EXPECT_EQ(LINP2(1, 2, 3, 6, 2), 4);
  EXPECT_EQ(LINP2(1, 2, 3, 6, 5), 10);  // also outside the points
  EXPECT_EQ(LINP2(3, 6, 1, 2, 0), 0);
  EXPECT_EQ(SLOPE2(1, 2, 3, 6), 2);
  EXPECT_EQ(SLOPE2(3, 6, 1, 2), 2);
}

// Two profiles with the deepest weighted level at -30 (weights 1/2 each).
struct Profiles {
  // The depths fall from 0 downwards. d1 is an angle in radians: only the last level is turned, by
  // a quarter circle.
  std::vector<float> z1{0, -10, -20}, d1{0, 0, static_cast<float>(std::numbers::pi) / 2};
  // Two blocks of three levels: a magnitude, which the angle splits into the first two results,
  // and then a quantity blended straight into the third.
  std::vector<float> s1{1, 2, 3, 0.1f, 0.2f, 0.3f};
  std::vector<float> z2{0, -20, -40}, d2{0, 0, 0};
  std::vector<float> s2{4, 5, 6, 0, 0, -1};
};

TEST(Intp2t, BlendsTwoProfilesByRelativeDepth) {
  const Profiles p;
  struct Case {
    double z;
    double v[3];
  };
  // The relative depth is h = z / -30, and each profile is read at h times its own deepest level.
  // For z = -7.5, h = 0.25 reads them at -5 and -10, giving (1.5 + 4.5) / 2 = 3. At the bottom,
  // magnitude 3 at a right angle and 6 at angle 0 blend to (3, 1.5).
  const Case cases[] = {
      {5, {2.5, 0, 0.05}},     // above the origin: first levels
      {0, {2.5, 0, 0.05}},     // at the origin
      {-7.5, {3, 0, 0.075}},   // half way between levels 1 and 2 of both
      {-15, {3.5, 0, 0.1}},    // on level 2 of both
      {-30, {3, 1.5, -0.35}},  // h = 1: last levels through the interior branch
      {-60, {3, 1.5, -0.35}},  // below: last levels
  };
  for (const Case& c : cases) {
    std::vector<double> v(3, kNaN);
    int ierr = 9;
    INTP2T(p.z1, p.d1, p.s1, 3, p.z2, p.d2, p.s2, 3, 3, 0.5, 0.5, c.z, v, ierr);
    EXPECT_EQ(ierr, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.v[i], 1e-6) << "z=" << c.z << " i=" << i;
  }
}

TEST(Intp2t, ReportsAZeroDepthScaleAndMissingLevelsInsteadOfNaN) {
  const Profiles p;
  std::vector<double> v(3, kNaN);
  int ierr = 0;
  INTP2T(p.z1, p.d1, p.s1, 3, p.z2, p.d2, p.s2, 3, 3, 0.0, 0.0, -5.0, v, ierr);
  // Zero weights make the scale 0 * -20 + 0 * -40 = 0, and z cannot be divided by it. The results
  // are set to 0, so a caller sees the failure only in ierr.
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(v, (std::vector<double>{0, 0, 0}));

  // Levels above the origin: no interval holds an interior point.
  const std::vector<float> high{10, 5};
  // Filled with NaN again, or the zeros left by the call above would satisfy the check below.
  v.assign(3, kNaN);
  INTP2T(high, p.d1, p.s1, 2, p.z2, p.d2, p.s2, 3, 3, 0.5, 0.5, -5.0, v, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(v, (std::vector<double>{0, 0, 0}));

  // A single level has no interval either; two equal top levels give none of
  // positive height.
  INTP2T(p.z1, p.d1, p.s1, 1, p.z2, p.d2, p.s2, 3, 1, 1.0, 1.0, -1.0, v, ierr);
  EXPECT_EQ(ierr, -2);
  const std::vector<float> flat{0, 0, -20};
  INTP2T(flat, p.d1, p.s1, 3, p.z2, p.d2, p.s2, 3, 3, 0.5, 0.5, 0.0, v, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(v, (std::vector<double>{0, 0, 0}));
}

}  // namespace
}  // namespace tendra::interpolation_test
