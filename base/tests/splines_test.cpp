/*
 * Checks the spline routines SPLIN3 and SPLIN3A mainly against cubics, which a cubic spline with
 * fitting end conditions reproduces up to rounding, so values and derivatives are known in closed
 * form. Spline owns the arrays of a SPLIN3 call and takes its ordinates from a Cubic; run() fits
 * and evaluates, and expect_cubic compares the results. The fit stays in w between runs, which
 * lets a later run evaluate without fitting again. Arrays start as NaN, so an element the routine
 * did not write can be told from a result. Refused tables are checked by error code and printed
 * message.
 */
#include "base/splines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::splines_test {
namespace {

using Lines = std::vector<std::string>;
using Vec = std::vector<float>;

constexpr int kUnit = 63;

// A cubic with its first and second derivatives.
struct Cubic {
  double c0, c1, c2, c3;
  // Evaluated in double, so that the reference adds no single-precision error of its own.
  double f(double x) const { return c0 + x * (c1 + x * (c2 + x * c3)); }
  double d1(double x) const { return c1 + x * (2 * c2 + 3 * c3 * x); }
  double d2(double x) const { return 2 * c2 + 6 * c3 * x; }
};

// One SPLIN3 call with its own arrays; D has one spare row per column.
struct Spline {
  Vec x, y, w;
  float s1 = 0, sn = 0;
  Vec yo, d;
  int ld = 0;
  int ierr = 99;

  // w has two columns of n + 1 rows for n points, one row more than needed, so a routine that
  // confused the row count with the column length would put the second column in the wrong place.
  Spline(const Vec& xs, const Cubic& p) : x(xs), w(2 * xs.size() + 2, NAN) {
    for (float xi : xs) y.push_back(static_cast<float>(p.f(xi)));
  }
  // ifit is -1 for a not-a-knot fit, 0 for a fit with s1 and sn as end second derivatives, and 1
  // to evaluate the fit already in w. The results are set to NaN anew here, but w is not, or mode
  // 1 would have nothing to use.
  void run(int ifit, int iext, const Vec& xo, float sa = 0, float sb = 0, int unit = kUnit) {
    const int n = static_cast<int>(x.size());
    const int m = static_cast<int>(xo.size());
    ld = m + 1;
    yo.assign(m, NAN);
    d.assign(2 * ld, NAN);
    SPLIN3(n, n + 1, x, y, w, s1, sn, iext, sa, sb, ifit, m, ld, xo, yo, d, unit, ierr);
  }
  float d1(int j) const { return d[j]; }
  // The second column starts at ld, not at the number of output points, because of the spare row.
  float d2(int j) const { return d[ld + j]; }
};

// Abscissas x, ordinates from the cubic p.
struct CubicCase {
  Vec x;
  Cubic p;
};

// n + 1 evenly spaced points from the first to the last of x.
Vec even_points(const Vec& x, int n) {
  Vec xo;
  const float a = x.front(), b = x.back();
  for (int k = 0; k <= n; ++k) xo.push_back(a + (b - a) * static_cast<float>(k) / n);
  return xo;
}

// The tolerance is absolute near zero and relative for large values: with tol = 2e-5 an expected
// 27 may be off by 28 * 2e-5 = 5.6e-4.
void expect_cubic(const Spline& s, const Vec& xo, const Cubic& p, double tol) {
  for (std::size_t j = 0; j < xo.size(); ++j) {
    const int k = static_cast<int>(j);
    const double u = xo[j];
    EXPECT_NEAR(s.yo[j], p.f(u), tol * (1 + std::abs(p.f(u)))) << "u=" << u;
    EXPECT_NEAR(s.d1(k), p.d1(u), tol * (1 + std::abs(p.d1(u)))) << "u=" << u;
    EXPECT_NEAR(s.d2(k), p.d2(u), tol * (1 + std::abs(p.d2(u)))) << "u=" << u;
  }
}

// Not-a-knot makes the third derivative continuous at the second and the last but one point. A
// single cubic meets that condition, so it must come back from four points or more.
TEST(Splin3, NotAKnotReproducesCubics) {
  const CubicCase cases[] = {
      {{0, 1, 2, 3}, {0, 0, 0, 1}},
      {{0, 0.5f, 1.5f, 3, 4}, {2, -1, 0.5, 0.25}},
      {{-2, -1.5f, 0, 0.25f, 1, 3}, {1, 2, -3, 0.5}},
  };
  for (const CubicCase& c : cases) {
    Spline s(c.x, c.p);
    s.s1 = 7;
    s.sn = -7;
    const Vec xo = even_points(c.x, 12);
    s.run(-1, 0, xo);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(s.s1, 0.0f);  // not-a-knot overwrites the end conditions
    EXPECT_EQ(s.sn, 0.0f);
    expect_cubic(s, xo, c.p, 2e-5);
  }
  // The worked value: y = x^3 at 1.5.
  Spline s({0, 1, 2, 3}, {0, 0, 0, 1});
  s.run(-1, 0, {1.5f});
  EXPECT_NEAR(s.yo[0], 3.375f, 1e-5);
  // The second derivative of x^3 is 6x, here 6 * 1.5 = 9.
  EXPECT_NEAR(s.d2(0), 9.0f, 1e-4);
}

TEST(Splin3, PrescribedEndSecondDerivativesReproduceCubics) {
  const CubicCase cases[] = {
      {{0, 1, 2, 3}, {0, 0, 0, 1}},
      {{0, 0.5f, 1.5f, 3, 4}, {2, -1, 0.5, 0.25}},
      {{-1, 0, 2, 2.5f, 3, 5, 6}, {0.5, 0, -1, 0.125}},
  };
  for (const CubicCase& c : cases) {
    Spline s(c.x, c.p);
    // With the cubic's own end second derivatives the fit has no other solution than the cubic;
    // for x^3 on 0 to 3 they are 0 and 18.
    s.s1 = static_cast<float>(c.p.d2(c.x.front()));
    s.sn = static_cast<float>(c.p.d2(c.x.back()));
    const Vec xo = even_points(c.x, 10);
    s.run(0, 0, xo);
    ASSERT_EQ(s.ierr, 0);
    expect_cubic(s, xo, c.p, 2e-5);
  }
}

// s1 and sn keep their default 0, the natural end condition, which a straight line meets exactly.
// On other data a natural spline would not give the cubic back.
TEST(Splin3, NaturalSplineThroughALineIsTheLine) {
  Spline s({-1, 0, 0.5f, 2, 5}, {3, -2, 0, 0});
  const Vec xo = {-1, -0.5f, 0.25f, 1, 4.5f, 5};
  s.run(0, 0, xo);
  ASSERT_EQ(s.ierr, 0);
  for (std::size_t j = 0; j < xo.size(); ++j) {
    EXPECT_NEAR(s.yo[j], 3 - 2 * xo[j], 1e-5);
    EXPECT_NEAR(s.d1(static_cast<int>(j)), -2, 1e-5);
    EXPECT_NEAR(s.d2(static_cast<int>(j)), 0, 1e-5);
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(s.w[i], -2, 1e-5);     // W(i, 1): slopes
    EXPECT_NEAR(s.w[6 + i], 0, 1e-5);  // W(i, 2) with LW = 6
  }
}

// Outside the table the curve goes on as a straight line from the end point, so its second
// derivative is 0 there. For x^3 the value at -1 is 0 minus the lower slope and the value at 4 is
// 27 plus the upper one: chords 1 and 19 give -1 and 46, given slopes 2 and -1 give -2 and 26.
TEST(Splin3, ExtrapolationModesAndOrderOfOutputPoints) {
  // x^3 fitted not-a-knot: end slopes 0 and 27, end chords 1 and 19.
  struct Case {
    int iext;
    float sa, sb;
    float below, above;  // values at -1 and 4
  };
  const Case cases[] = {
      {3, 0, 0, 0, 27},    // given slopes 0: constant outside
      {3, 2, -1, -2, 26},  // given slopes
      {2, 0, 0, -1, 46},   // chords of the end intervals
      {0, 5, 5, 0, 54},    // the spline's own end slopes
  };
  for (const Case& c : cases) {
    Spline s({0, 1, 2, 3}, {0, 0, 0, 1});
    // Decreasing, then jumping: the interval search goes both ways.
    const Vec xo = {4, 2.5f, 1.5f, 0.5f, -1, 2.9f, 0.1f, 3, 0};
    s.run(-1, c.iext, xo, c.sa, c.sb);
    ASSERT_EQ(s.ierr, 0);
    EXPECT_NEAR(s.yo[0], c.above, 1e-4) << c.iext;
    EXPECT_NEAR(s.yo[4], c.below, 1e-4) << c.iext;
    EXPECT_EQ(s.d2(0), 0.0f);
    EXPECT_EQ(s.d2(4), 0.0f);
    const Cubic p{0, 0, 0, 1};
    // The points 3 and 0 are the table ends and count as inside: their slope is the spline's own,
    // even where iext = 3 prescribes another one beyond them.
    for (int j : {1, 2, 3, 5, 6, 7, 8}) {
      EXPECT_NEAR(s.yo[j], p.f(xo[j]), 1e-4) << xo[j];
      EXPECT_NEAR(s.d1(j), p.d1(xo[j]), 1e-4) << xo[j];
    }
  }
}

TEST(Splin3, LaterCallsReuseTheFit) {
  const Cubic p{2, -1, 0.5, 0.25};
  Spline s({0, 0.5f, 1.5f, 3, 4}, p);
  s.run(-1, 0, {1.0f});
  ASSERT_EQ(s.ierr, 0);
  const Vec fitted = s.w;
  // End conditions that a fit would use: none is made, W stays as fitted.
  s.s1 = 100;
  s.sn = -100;
  const Vec xo = {3.5f, 0.25f, 2};
  s.run(1, 0, xo);
  EXPECT_EQ(s.ierr, 0);
  // A not-a-knot fit would have set this to 0.
  EXPECT_EQ(s.s1, 100.0f);
  for (std::size_t i = 0; i < fitted.size(); ++i) {
    // The spare rows of w are still NaN, and NaN never compares equal to itself, so they are left
    // out.
    if (!std::isnan(fitted[i])) {
      EXPECT_EQ(s.w[i], fitted[i]) << i;
    }
  }
  expect_cubic(s, xo, p, 2e-5);
}

TEST(Splin3, ShortTables) {
  {
    // One point: a constant, whatever the fit mode.
    for (int ifit : {0, 1}) {
      Spline s({2}, {4, 0, 0, 0});
      s.run(ifit, 0, {-1, 2, 3});
      EXPECT_EQ(s.ierr, 0);
      EXPECT_EQ(s.yo, (Vec{4, 4, 4}));
      EXPECT_EQ(s.d1(1), 0.0f);
      EXPECT_EQ(s.d2(2), 0.0f);
    }
  }
  // Two or three points are too few in the reuse mode as well, and the output must stay unwritten.
  for (int ifit : {-1, 0, 1}) {
    UnitCapture out(kUnit);
    Spline s({0, 1, 2}, {0, 1, 0, 0});
    s.run(ifit, 0, {0.5f});
    EXPECT_EQ(s.ierr, -1);
    EXPECT_TRUE(std::isnan(s.yo[0]));
    EXPECT_EQ(out.lines(),
              (Lines{"", "   *** ERROR RETURN FROM ROUTINE - SPLIN3 - ***",
                     "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", "",
                     "       LESS THAN 4 INPUT POINTS GIVEN - NO OF POINTS :  3", "", ""}));
  }
}

// Equal neighbours are refused like decreasing ones, and the message shows the offending pair. The
// values are printed in double, so 0.1f appears as 1.00000001490116E-01, the nearest float to 0.1.
TEST(Splin3, AbscissasNotIncreasing) {
  struct Case {
    Vec x;
    std::string line;
  };
  const Case cases[] = {
      {{0, 1.5f, 1.5f, 2.5f},
       "       X(IN) =  1.50000000000000E+00 X(IN+1) =  1.50000000000000E+00"},
      {{1.5f, 0.1f, 2, 3}, "       X(IN) =  1.50000000000000E+00 X(IN+1) =  1.00000001490116E-01"},
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    Spline s(c.x, {0, 1, 0, 0});
    s.run(0, 0, {0.5f});
    EXPECT_EQ(s.ierr, -2);
    EXPECT_TRUE(std::isnan(s.yo[0]));
    EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - SPLIN3 - ***",
                                  "   *** AT OR NEAR LABEL 7000, IERR =   -2   ***", "", c.line}));
  }
}

// SPLIN3A takes the spacing h instead of abscissas and only fits, leaving slopes in the first
// column of w and second derivatives in the second, which starts at lw. The seven points run from
// 0 to 3, with end second derivatives 1.5 and 10.5.
TEST(Splin3a, EquallySpacedFitGivesTheCubicsSlopesAndMoments) {
  const Cubic p{1, -2, 0.75, 0.5};
  const float h = 0.5f;
  const int n = 7, lw = 8;
  Vec y;
  for (int i = 0; i < n; ++i) y.push_back(static_cast<float>(p.f(i * h)));
  Vec w(2 * lw, NAN);
  int ierr = 99;
  SPLIN3A(n, lw, h, y, w, static_cast<float>(p.d2(0)), static_cast<float>(p.d2((n - 1) * h)), kUnit,
          ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(w[i], p.d1(i * h), 1e-4) << i;
    EXPECT_NEAR(w[lw + i], p.d2(i * h), 1e-4) << i;
  }
}

TEST(Splin3a, ShortTables) {
  Vec w(8, NAN);
  int ierr = 99;
  SPLIN3A(1, 4, 1.0f, Vec{3}, w, 0, 0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // One point is accepted without a fit, so w is not touched.
  EXPECT_TRUE(std::isnan(w[0]));

  UnitCapture out(kUnit);
  SPLIN3A(2, 4, 1.0f, Vec{3, 4}, w, 0, 0, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - SPLIN3A - ***",
                   "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", "",
                   "       LESS THAN 4 INPUT POINTS GIVEN - NO OF POINTS :  2", "", ""}));
}

}  // namespace
}  // namespace tendra::splines_test
