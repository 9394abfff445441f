/*
 * Checks the quadrature routines SIMPSN, TRAPZ and NUMINT against closed-form integrals, and their
 * printed reports against exact text. Tables are passed in single precision with 1-based index
 * ranges or point counts, and results are compared with an antiderivative or a hand sum. NUMINT is
 * tested as a layer above: its method 1 must equal TRAPZ, and a TRAPZ failure must surface through
 * it. Where output matters, a UnitCapture on kUnit is opened before the call, because its lines
 * are what the test then reads.
 */
#include "base/integration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::integration_test {
namespace {

using Lines = std::vector<std::string>;
using Vec = std::vector<float>;

constexpr int kUnit = 64;

// q = 3 - 2x + 1.5x^2 and its antiderivative.
double q(double x) {
  return 3 - 2 * x + 1.5 * x * x;
}
double Q(double x) {
  return 3 * x - x * x + 0.5 * x * x * x;
}

// Evaluates f in double at the stored float abscissa and rounds once, so the table belongs to the
// x the routine really sees, 0.3f rather than 0.3.
Vec sample(const Vec& x, double (*f)(double)) {
  Vec v;
  for (float xi : x) v.push_back(static_cast<float>(f(xi)));
  return v;
}

TEST(Simpsn, ExactOnQuadraticsWithEqualAndUnequalSpacing) {
  struct Case {
    const char* what;
    Vec x;
    // 1-based: the integral runs from point i1 to point i2, and ia..ib are the points the rule may
    // draw on. A range wider than i1..i2 offers it neighbours.
    int ia, ib, i1, i2;
  };
  const Vec equal5 = {0, 0.5f, 1, 1.5f, 2};
  const Vec equal4 = {0, 1, 2, 3};
  const Vec uneq = {-1, 0, 0.3f, 1, 1.2f, 2.5f, 3};
  const Vec lone = {0, 0.4f, 1.5f, 1.7f};
  const Case cases[] = {
      {"equal, even", equal5, 1, 5, 1, 5},
      {"equal, odd", equal4, 1, 4, 1, 4},
      {"unequal, even", uneq, 1, 7, 2, 6},
      {"unequal, odd, point after", uneq, 1, 7, 2, 5},
      {"unequal, odd, no point after", uneq, 1, 5, 2, 5},
      {"lone interval, both neighbours", lone, 1, 4, 2, 3},
      {"lone interval, point before", lone, 1, 3, 2, 3},
      {"lone interval, point after", lone, 2, 4, 2, 3},
  };
  for (const Case& c : cases) {
    const Vec f = sample(c.x, q);
    // The shift by one turns 1-based indices into vector positions. The first case gives Q(2) -
    // Q(0) = 6 - 4 + 4 = 6, with a tolerance of 1.3e-5.
    const double exact = Q(c.x[c.i2 - 1]) - Q(c.x[c.i1 - 1]);
    EXPECT_NEAR(SIMPSN(c.ia, c.ib, c.i1, c.i2, c.x, f), exact, 2e-6 * std::abs(exact) + 1e-6)
        << c.what;
  }
}

TEST(Simpsn, LoneIntervalWithoutNeighboursIsTheTrapezoid) {
  const Vec x = {0, 0.4f, 1.5f, 1.7f};
  const Vec f = sample(x, q);
  const double h = double(x[2]) - x[1];
  // With ia..ib equal to i1..i2 there is no third point for a parabola. The trapezoid gives 1.1 *
  // (2.44 + 3.375) / 2 = 3.198, well away from the true 2.866, so a three-point estimate would
  // fail here.
  EXPECT_NEAR(SIMPSN(2, 3, 2, 3, x, f), h * (double(f[1]) + f[2]) / 2, 1e-6);
  // An empty or reversed range is exactly zero, not a negated integral.
  EXPECT_EQ(SIMPSN(1, 4, 3, 3, x, f), 0.0f);
  EXPECT_EQ(SIMPSN(1, 4, 3, 2, x, f), 0.0f);
}

TEST(Simpsn, LoneIntervalBetweenEqualNeighboursIsExactOnCubics) {
  // The mean of the two three-point estimates is the four-point rule
  // h/24 (-f0 + 13 f1 + 13 f2 - f3), exact for cubics.
  const Vec x = {0, 1, 2, 3};
  const Vec f = {0, 1, 8, 27};
  // (-0 + 13 * 1 + 13 * 8 - 27) / 24 = 90 / 24 = 3.75, which is also (2^4 - 1^4) / 4.
  EXPECT_FLOAT_EQ(SIMPSN(1, 4, 2, 3, x, f), 3.75f);
}

TEST(Trapz, TrapezoidalRule) {
  struct Case {
    Vec x, f;
    float result;
  };
  // By hand: 2 * 8 / 2 = 8; 0.5 + 10 = 10.5, where the integral is 9; 0.39 + 1.61 + 6.75 = 8.75.
  const Case cases[] = {
      {{1, 3}, {2, 6}, 8},
      {{0, 1, 3}, {0, 1, 9}, 10.5f},                 // x^2: the rule, not the integral
      {{0, 0.3f, 1, 2.5f}, {1, 1.6f, 3, 6}, 8.75f},  // 2x + 1: exact on lines
  };
  for (const Case& c : cases) {
    float r = -1;
    // Starts nonzero, so the zero expected below proves that TRAPZ writes the status on success
    // too.
    int ierr = 5;
    TRAPZ(static_cast<int>(c.x.size()), c.x, c.f, r, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(r, c.result);
  }
  UnitCapture out(kUnit);
  float r = -1;
  int ierr = 0;
  TRAPZ(1, Vec{1}, Vec{2}, r, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  // One point spans no interval, and the result keeps its old value; a caller has to look at ierr
  // first.
  EXPECT_EQ(r, -1.0f);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - TRAPZ  - ***",
                                "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "",
                                "       NUMBER OF INTEGRATION POINTS IS     1"}));
}

TEST(Numint, OneVariableByEachMethod) {
  const Vec x = {0, 0.3f, 1, 1.2f, 2.5f};
  Vec f = sample(x, q);
  const int n[] = {5};
  float r = -1;
  int ierr = 9;
  NUMINT(1, n, x, f, r, 2, 0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(r, Q(2.5) - Q(0), 1e-5);

  float t = -1;
  TRAPZ(5, x, f, t, kUnit, ierr);
  NUMINT(1, n, x, f, r, 1, 0, kUnit, ierr);
  // Compared for equality, not nearness: method 1 has to do the same arithmetic as TRAPZ.
  EXPECT_EQ(r, t);

  r = 42;
  NUMINT(1, n, x, f, r, 0, 0, kUnit, ierr);  // no method: result as it was
  EXPECT_EQ(r, 42.0f);
  EXPECT_EQ(ierr, 0);
}

// x holds both abscissa tables end to end, n[0] values and then n[1]. In f the first variable runs
// fastest, so each column is one integral over the first variable.
TEST(Numint, TwoVariablesIntegrateColumnsThenAcross) {
  {
    // x^2 y + y^2 over [0, 2] x [1, 4], unequal steps both ways: 62.
    const Vec x = {0, 0.5f, 2, 1, 2, 2.5f, 4};
    Vec f;
    // The second variable's abscissas begin at x[3], right behind the three of the first.
    for (int j = 3; j < 7; ++j)
      for (int i = 0; i < 3; ++i) f.push_back(x[i] * x[i] * x[j] + x[j] * x[j]);
    const int n[] = {3, 4};
    float r = 0;
    int ierr = 0;
    NUMINT(2, n, x, f, r, 2, 0, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(r, 62.0f, 1e-4);
    // f doubles as work space: its first n[1] entries come back as column integrals, so a caller
    // who needs the table must keep a copy.
    for (int j = 0; j < 4; ++j) {  // the column integrals 8y/3 + 2y^2
      const double y = x[3 + j];
      EXPECT_NEAR(f[j], 8 * y / 3 + 2 * y * y, 1e-4) << j;
    }
  }
  {
    // x y over [0, 3] x [0, 5] by trapezoids: exact on bilinear functions.
    const Vec x = {0, 1, 3, 0, 2, 5};
    Vec f;
    for (int j = 3; j < 6; ++j)
      for (int i = 0; i < 3; ++i) f.push_back(x[i] * x[j]);
    const int n[] = {3, 3};
    float r = 0;
    int ierr = 0;
    NUMINT(2, n, x, f, r, 1, 0, kUnit, ierr);
    // (9 / 2) * (25 / 2) = 56.25.
    EXPECT_FLOAT_EQ(r, 56.25f);
  }
  {
    // No method: every column "integral" is the unchanged result.
    const Vec x = {0, 1, 0, 1};
    Vec f = {5, 6, 7, 8};
    const int n[] = {2, 2};
    float r = 3;
    int ierr = 0;
    NUMINT(2, n, x, f, r, -1, 0, kUnit, ierr);
    EXPECT_EQ(r, 3.0f);
    // Two columns overwrite two entries; 7 and 8 were read as column 2 but never written.
    EXPECT_EQ(f, (Vec{3, 3, 7, 8}));
  }
}

TEST(Numint, PrintsTheTableFromPrintLevelFive) {
  {
    UnitCapture out(kUnit);
    const Vec x = {0.5f, 1, 2};
    Vec f = {1.25f, -0.003f, 12346};
    const int n[] = {3};
    float r = 0;
    int ierr = 0;
    NUMINT(1, n, x, f, r, 1, 4, kUnit, ierr);
    // Level 4 is the highest that prints nothing. The next call then prints the same f values, so
    // a one-variable pass leaves f alone.
    EXPECT_TRUE(out.lines().empty());
    NUMINT(1, n, x, f, r, 1, 5, kUnit, ierr);
    EXPECT_EQ(out.lines(), (Lines{"     ARGUMENT      FUNCTION", "   0.5000       1.250    ",
                                  "    1.000      -.3000E-02", "    2.000      0.1235E+05"}));
  }
  {
    UnitCapture out(kUnit);
    const Vec x = {0, 0.5f, 1, 3};
    Vec f = {1, 2, 7.5f, -4};
    const int n[] = {2, 2};
    float r = 0;
    int ierr = 0;
    NUMINT(2, n, x, f, r, 1, 7, kUnit, ierr);
    // The table shows the input values, so it must be printed before the column integrals
    // overwrite f.
    EXPECT_EQ(
        out.lines(),
        (Lines{"    ARGUMENT1  ARGUMENT2     FUNCTION", "    0.000       1.000       1.000    ",
               "   0.5000       1.000       2.000    ", "    0.000       3.000       7.500    ",
               "   0.5000       3.000      -4.000    "}));
    // The columns give 0.5 * 3 / 2 = 0.75 and 0.5 * 3.5 / 2 = 0.875; across them, 2 * 1.625 / 2 =
    // 1.625.
    EXPECT_FLOAT_EQ(r, 1.625f);
  }
}

TEST(Numint, Failures) {
  {
    UnitCapture out(kUnit);
    const Vec x = {0, 1};
    Vec f = {1, 1};
    const int n[] = {2};
    float r = 7;
    int ierr = 0;
    NUMINT(1, n, x, f, r, 3, 9, kUnit, ierr);  // fails before printing
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(r, 7.0f);
    EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - NUMINT - ***",
                                  "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "",
                                  "       IMETH = 3 IS NOT INCLUDED", "", ""}));
  }
  // Too few points: the trapezoid's report, then NUMINT's with the pass.
  struct Case {
    int nvar, n1, n2, label;
  };
  // Label 100 is the one-variable pass, 200 the pass down the columns and 210 the pass across
  // them. In the last case the columns have two points and succeed, so only the second pass fails.
  const Case cases[] = {{1, 1, 0, 100}, {2, 1, 2, 200}, {2, 2, 1, 210}};
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    const Vec x = {0, 1, 2, 3};
    Vec f = {1, 1, 1, 1};
    const int n[] = {c.n1, c.n2};
    float r = 0;
    int ierr = 0;
    NUMINT(c.nvar, n, x, f, r, 1, 0, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    // One pair of reports even with two bad columns: NUMINT stops at the first failure.
    EXPECT_EQ(
        out.lines(),
        (Lines{"", "   *** ERROR RETURN FROM ROUTINE - TRAPZ  - ***",
               "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "",
               "       NUMBER OF INTEGRATION POINTS IS     1", "",
               "   *** ERROR RETURN FROM ROUTINE - NUMINT - ***",
               "   *** AT OR NEAR LABEL  " + std::to_string(c.label) + ", IERR =   -1   ***", ""}))
        << c.label;
  }
}

}  // namespace
}  // namespace tendra::integration_test
