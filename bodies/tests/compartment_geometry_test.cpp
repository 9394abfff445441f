/*
 * Checks the numeric helpers under the compartment geometry: tolerance comparison, guarded
 * interpolation, reading of definition texts, planes, and segment crossings in space and in the
 * plane. Tables of worked cases pin down status codes and degenerate input, while random trials
 * compare single-precision results with a formula evaluated in double inside the test. The helpers
 * return results through reference arguments, so several tests preset these to values such as 9,
 * which shows up if an output is left unwritten. Each test builds its own inputs and needs nothing
 * from the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "bodies/compartments/definition_texts.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/planar_primitives.h"
#include "bodies/compartments/planes.h"

namespace tendra::compartment_geometry_test {
namespace {

using namespace tendra::compartment;

TEST(NearEquality, ValuesBelowTheZeroThresholdAreNearOnlyToSmallValues) {
  struct Case {
    float a, b;
    bool rnear;
  };
  // These cases fit an absolute tolerance between 9e-7 and 1.1e-6 for RNEAR; the double cases
  // further down place the one of DNEAR between 9e-11 and 2e-10. So 2e-10 is near 2.5e-10, a
  // difference of 5e-11, but not near 0.
  const Case single[] = {
      {0.0F, 9e-7F, true},          {0.0F, 1.1e-6F, false},   {9e-7F, 0.0F, true},
      {5e-11F, 5e-7F, true},        {1.0F, 1.0000005F, true}, {1.0F, 1.000002F, false},
      {1000.0F, 1000.0001F, false},  // one unit in the last place of 1000 is above 1e-6
  };
  for (const Case& c : single) EXPECT_EQ(RNEAR(c.a, c.b), c.rnear) << c.a << " " << c.b;
  struct DCase {
    double a, b;
    bool dnear;
  };
  const DCase dbl[] = {
      {0.0, 9e-11, true},     {0.0, 2e-10, false},      {2e-10, 0.0, false},
      {2e-10, 2.5e-10, true}, {1.0, 1.0 + 5e-11, true}, {1.0, 1.0 + 2e-10, false},
  };
  for (const DCase& c : dbl) EXPECT_EQ(DNEAR(c.a, c.b), c.dnear) << c.a << " " << c.b;
  // Guarded interpolation: extrapolates, and falls back to an end value
  // when the abscissae meet.
  EXPECT_FLOAT_EQ(RLINT(1.0F, 4.0F, 3.0F, 10.0F, 20.0F), 25.0F);
  // The arguments are first abscissa, wanted abscissa, second abscissa, then the two end values:
  // the call above gives 10 + (4 - 1) * (20 - 10) / (3 - 1) = 25. Here both end abscissae are 1,
  // so the slope would divide by zero and the first value is expected instead.
  EXPECT_FLOAT_EQ(RLINT(1.0F, 4.0F, 1.0F, 10.0F, 20.0F), 10.0F);
  EXPECT_FLOAT_EQ(RLINT(1.0F, 3.0F, 3.0F, 10.0F, 20.0F), 20.0F);
}

TEST(DefinitionTexts, ComparisonIgnoresCaseAndNumbersAreRead) {
  const std::string field = "x12 ";
  EXPECT_TRUE(TXTEQU(field, 1, "X", 1, 1));
  EXPECT_TRUE(TXTEQU("cl  ", 1, "CL", 1, 2));
  EXPECT_TRUE(TXTEQU("d   ", 1, "D ", 1, 2));  // the blank takes part
  EXPECT_FALSE(TXTEQU("d1  ", 1, "D ", 1, 2));
  // A last argument of 0 leaves nothing to compare, and that counts as no match.
  EXPECT_FALSE(TXTEQU("x12 ", 1, "X", 1, 0));
  // Beyond either text the characters read as blanks.
  EXPECT_TRUE(TXTEQU("y", 1, "Y   ", 1, 4));
  // The fourth character decides: a blank read beyond "y" meets the z.
  EXPECT_FALSE(TXTEQU("y", 1, "Y  z", 1, 4));
  // The first characters, a and x, differ, so this holds only if both starting positions are
  // honoured.
  EXPECT_TRUE(TXTEQU("abc", 2, "xBC", 2, 2));

  struct Case {
    const char* text;
    float value;
  };
  // Letters and blanks are skipped rather than ending the number, a minus sign counts wherever it
  // stands ("1-2" reads as -12), and a second point is ignored while its digits still count
  // ("1.2.3" reads as 1.23). Text without digits gives 0.
  const Case cases[] = {
      {"x12", 12.0F},
      {"y3", 3.0F},
      {"cl", 0.0F},
      {"z-1.5", -1.5F},
      {"1-2", -12.0F},
      {".5", 0.5F},
      {"1.2.3", 1.23F},
      {"", 0.0F},
      // Twelve digits before the point: the place value does not overflow.
      {"123456789012", 123456789012.0F},
  };
  for (const Case& c : cases) {
    std::string field25(c.text);
    field25.resize(25, ' ');
    // The preset 99 makes the cases expecting 0 prove that TXTVAL writes its output even when it
    // finds no digit.
    float v = 99.0F;
    TXTVAL(field25, v);
    // The tolerance grows with the value because floats near 1.2e11 are 8192 apart, while near
    // zero it stays at about 1e-6.
    EXPECT_NEAR(v, c.value, 1e-6F * (1.0F + std::fabs(c.value))) << c.text;
  }
  // Only the first 25 characters are read.
  float v = 0.0F;
  std::string long_field(26, ' ');
  // Index 25 is the 26th character, the first one past the field.
  long_field[25] = '7';
  TXTVAL(long_field, v);
  EXPECT_EQ(v, 0.0F);
}

TEST(Planes, PlaneThroughRandomPointsHoldsThemAndIsScaledToOneHundred) {
  std::mt19937 rng(1904);
  std::uniform_real_distribution<float> u(-100.0F, 100.0F);
  for (int trial = 0; trial < 500; ++trial) {
    float p[3][3];
    for (auto& pt : p)
      for (float& c : pt) c = u(rng);
    double a = 0, b = 0, c = 0, d = 0;
    PLANE3(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2], a, b, c,
           d);
    // Exact equality is meant: for a plane off the origin d is set to 100 and a, b and c are
    // scaled to suit, not the other way round.
    EXPECT_EQ(d, 100.0);
    // Coordinates reach 100 in size, so each product is at most 100 times its coefficient. Scaling
    // the allowed error by the sum of the coefficients keeps the check meaningful for planes close
    // to the origin, whose coefficients become large.
    const double scale = std::fabs(a) + std::fabs(b) + std::fabs(c);
    for (auto& pt : p) {
      EXPECT_NEAR(a * pt[0] + b * pt[1] + c * pt[2], d, 1e-10 * scale * 100.0 + 1e-10);
    }
  }
  // Through the origin: unscaled, still holding the points.
  double a = 0, b = 0, c = 0, d = 0;
  PLANE3(0, 0, 0, 1, 2, 3, -2, 1, 4, a, b, c, d);
  EXPECT_EQ(d, 0.0);
  // The coefficients are the cross product of the second and third points, 5, -10 and 5; the point
  // (1, 2, 3) then gives 5 - 20 + 15 = 0.
  EXPECT_DOUBLE_EQ(a, 2 * 4 - 3 * 1);
  EXPECT_DOUBLE_EQ(b, 3 * -2 - 1 * 4);
  EXPECT_DOUBLE_EQ(c, 1 * 1 - 2 * -2);
}

TEST(Planes, SpecialAndUndefinedPlanes) {
  struct Case {
    const char* what;
    float p[9];
    double a, b, c, d;
  };
  // Planes square to an axis follow the same scaling: x = 4 gives a = 100 / 4 = 25, and z = 5
  // gives c = 20. With d = 0 there is nothing to scale to, so the coefficient is 1. An x of 10000
  // marks a point as unset; such points, like collinear ones, yield four zeros, which callers can
  // take as "no plane".
  const Case cases[] = {
      {"x = 0", {0, 0, 0, 0, 10, 0, 0, 10, 10}, 1, 0, 0, 0},
      {"x = 4", {4, 0, 0, 4, 10, 0, 4, 10, 10}, 25, 0, 0, 100},
      {"z = 5", {1, 2, 5, 7, -3, 5, 0, 9, 5}, 0, 0, 20, 100},
      {"z = 0", {1, 2, 0, 7, -3, 0, 0, 9, 0}, 0, 0, 1, 0},
      // Equal x and equal z: the later test wins.
      {"x and z equal", {3, 0, 2, 3, 5, 2, 3, 9, 2}, 0, 0, 50, 100},
      {"unset first point", {10000, 0, 0, 1, 2, 3, 4, 5, 7}, 0, 0, 0, 0},
      {"unset third point", {1, 0, 0, 1, 2, 3, 10000, 5, 7}, 0, 0, 0, 0},
      {"collinear", {0, 0, 1, 1, 1, 2, 2, 2, 3}, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    double a = 9, b = 9, c = 9, d = 9;
    PLANE3(k.p[0], k.p[1], k.p[2], k.p[3], k.p[4], k.p[5], k.p[6], k.p[7], k.p[8], a, b, c, d);
    EXPECT_DOUBLE_EQ(a, k.a) << k.what;
    EXPECT_DOUBLE_EQ(b, k.b) << k.what;
    EXPECT_DOUBLE_EQ(c, k.c) << k.what;
    EXPECT_DOUBLE_EQ(d, k.d) << k.what;
  }
}

TEST(Planes, SegmentCrossingMatchesTheExactIntersection) {
  std::mt19937 rng(19041);
  std::uniform_real_distribution<float> u(-10.0F, 10.0F);
  int inside = 0, outside = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const float A = u(rng), B = u(rng), C = u(rng), D = u(rng);
    const float p1[3] = {u(rng), u(rng), u(rng)}, p2[3] = {u(rng), u(rng), u(rng)};
    // With the plane as Ax + By + Cz = D, h is what the first end lacks to reach D and den is the
    // change along the whole segment, so t = h / den is 0 at the first end and 1 at the second.
    double den = 0, h = D;
    for (int k = 0; k < 3; ++k) {
      const double n = k == 0 ? A : k == 1 ? B : C;
      den += n * (static_cast<double>(p2[k]) - p1[k]);
      h -= n * p1[k];
    }
    // A nearly parallel segment makes t too sensitive to rounding for a fixed tolerance.
    if (std::fabs(den) < 1e-2) continue;
    const double t = h / den;
    float xc = 0, yc = 0, zc = 0;
    int status = 9;
    SEGPLN(A, B, C, D, p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], xc, yc, zc, status);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " t " << t);
    // Within 1e-3 of an end the code may turn out as an end code or as inside or outside, so only
    // the coordinates are checked there.
    if (t > 1e-3 && t < 1 - 1e-3) {
      EXPECT_EQ(status, 0);
      ++inside;
    } else if (t < -1e-3 || t > 1 + 1e-3) {
      EXPECT_EQ(status, -1);
      ++outside;
    }
    // The crossing is compared for outside trials too: status -1 still comes with the point on the
    // extended segment.
    const float got[3] = {xc, yc, zc};
    for (int k = 0; k < 3; ++k) {
      const double exact = p1[k] + t * (static_cast<double>(p2[k]) - p1[k]);
      EXPECT_NEAR(got[k], exact, 1e-4 * (1.0 + std::fabs(exact)));
    }
  }
  // Guards against a loop that passes because hardly any trial reached one of the two status
  // checks.
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);
}

TEST(Planes, SegmentCrossingCodesAndEndSnaps) {
  struct Case {
    const char* what;
    float plane[4], p1[3], p2[3];
    int status;
    float xc, yc, zc;
  };
  // Status 0 is a crossing between the ends, 1 and 2 are the ends themselves, -1 is on the
  // extension, -2 is a segment lying in the plane and -3 a parallel one off it. The last two
  // return zero coordinates, so the status must be read first. For x = 6 on the segment from x = 0
  // to 4, t = 1.5 and y = 1 + 1.5 * 2 = 4.
  const Case cases[] = {
      {"between the ends", {1, 0, 0, 2}, {0, 1, 1}, {4, 3, 1}, 0, 2, 2, 1},
      {"at the first end", {1, 0, 0, 0}, {0, 1, 1}, {4, 3, 1}, 1, 0, 1, 1},
      {"at the second end", {1, 0, 0, 4}, {0, 1, 1}, {4, 3, 1}, 2, 4, 3, 1},
      {"beyond the second end", {1, 0, 0, 6}, {0, 1, 1}, {4, 3, 1}, -1, 6, 4, 1},
      {"in the plane", {0, 0, 1, 1}, {0, 1, 1}, {4, 3, 1}, -2, 0, 0, 0},
      {"parallel, off the plane", {0, 0, 1, 2}, {0, 1, 1}, {4, 3, 1}, -3, 0, 0, 0},
      // 5e-7 of the parameter beyond an end: the double test says outside,
      // the single-precision look snaps it to the end.
      {"just beyond the second end", {1, 0, 0, 1.0000005F}, {0, 0, 0}, {1, 2, 3}, 2, 1, 2, 3},
      {"just before the first end", {1, 0, 0, -5e-7F}, {0, 0, 0}, {1, 2, 3}, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float xc = 9, yc = 9, zc = 9;
    int status = 9;
    SEGPLN(c.plane[0], c.plane[1], c.plane[2], c.plane[3], c.p1[0], c.p1[1], c.p1[2], c.p2[0],
           c.p2[1], c.p2[2], xc, yc, zc, status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_FLOAT_EQ(xc, c.xc) << c.what;
    EXPECT_FLOAT_EQ(yc, c.yc) << c.what;
    EXPECT_FLOAT_EQ(zc, c.zc) << c.what;
  }
}

TEST(PlanarPrimitives, PointOnASegmentIsClampedToItsEnds) {
  struct Case {
    double t;
    float x, y;
  };
  // Parameters below 0 or above 1 give the end itself, not an extrapolated point. A quarter of the
  // way the point is (1.1 + 0.9, -2.3 + 2.8) = (2, 0.5).
  const Case cases[] = {{0.0, 1.1F, -2.3F},
                        {1.0, 4.7F, 8.9F},
                        {-0.5, 1.1F, -2.3F},
                        {7.0, 4.7F, 8.9F},
                        {0.25, 1.1F + 0.25F * 3.6F, -2.3F + 0.25F * 11.2F}};
  for (const Case& c : cases) {
    float x = 0, y = 0;
    SEGPT2(1.1F, -2.3F, 4.7F, 8.9F, c.t, x, y);
    EXPECT_FLOAT_EQ(x, c.x) << c.t;
    EXPECT_FLOAT_EQ(y, c.y) << c.t;
  }
}

TEST(PlanarPrimitives, SegmentLineCrossingMatchesTheExactIntersection) {
  std::mt19937 rng(1905);
  std::uniform_real_distribution<float> u(-20.0F, 20.0F);
  for (int trial = 0; trial < 2000; ++trial) {
    float p[8];
    for (float& c : p) c = u(rng);
    // Exact crossing in double from the single-precision inputs.
    const double dx1 = static_cast<double>(p[2]) - p[0], dy1 = static_cast<double>(p[3]) - p[1];
    const double dx2 = static_cast<double>(p[6]) - p[4], dy2 = static_cast<double>(p[7]) - p[5];
    // Only t along the segment P1-P2 is solved for; the second pair of points merely gives a line,
    // so its own parameter has no bounds and no influence on the code.
    const double den = dy1 * dx2 - dx1 * dy2;
    if (std::fabs(den) < 1.0) continue;
    const double t =
        (dx2 * (static_cast<double>(p[5]) - p[1]) - dy2 * (static_cast<double>(p[4]) - p[0])) / den;
    const double x = p[0] + t * dx1, y = p[1] + t * dy1;
    // The 9 stands for "too close to an end to predict" and switches the code check off.
    const int expected = t > 1e-3 && t < 1 - 1e-3 ? 0 : (t < -1e-3 || t > 1 + 1e-3) ? -1 : 9;
    float xo = 0, yo = 0;
    int ic = 0;
    SCOPED_TRACE(testing::Message() << "trial " << trial << " t " << t);
    SEGXLN(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], xo, yo, ic);
    // An error in t is multiplied by the segment's extent, up to 40 in each coordinate, so far
    // extrapolations get a wider allowance. SEGXL1 below gets five times as much.
    EXPECT_NEAR(xo, x, 2e-5 * (1.0 + std::fabs(x) + std::fabs(t) * 40));
    EXPECT_NEAR(yo, y, 2e-5 * (1.0 + std::fabs(y) + std::fabs(t) * 40));
    if (expected != 9) {
      EXPECT_EQ(ic, expected);
    }
    SEGXL1(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], xo, yo, ic);
    EXPECT_NEAR(xo, x, 1e-4 * (1.0 + std::fabs(x) + std::fabs(t) * 40));
    EXPECT_NEAR(yo, y, 1e-4 * (1.0 + std::fabs(y) + std::fabs(t) * 40));
    if (expected != 9) {
      EXPECT_EQ(ic, expected);
    }
  }
}

TEST(PlanarPrimitives, SegmentLineCrossingCodesOfBothPrecisions) {
  struct Case {
    const char* what;
    float p[8];
    float x, y;
    int ic;
    float x1, y1;
    int ic1;
  };
  // The two routines share the codes 0, 1, 2 and -1 but differ on parallel input, so their codes
  // are not interchangeable. A segment on the line is 3 with P1 returned from SEGXLN, but -2 with
  // zeros from SEGXL1; a parallel one apart is -2 from the first and -3 from the second.
  const Case cases[] = {
      {"inside", {0, 0, 4, 0, 1, -1, 1, 1}, 1, 0, 0, 1, 0, 0},
      {"at P1", {0, 0, 4, 0, 0, -1, 0, 1}, 0, 0, 1, 0, 0, 1},
      {"at P2", {0, 0, 4, 0, 4, -1, 4, 1}, 4, 0, 2, 4, 0, 2},
      {"on the extension", {0, 0, 4, 0, 6, -1, 6, 1}, 6, 0, -1, 6, 0, -1},
      {"segment on the line", {1, 1, 3, 1, -5, 1, 9, 1}, 1, 1, 3, 0, 0, -2},
      {"parallel, apart", {1, 1, 3, 1, -5, 2, 9, 2}, 0, 0, -2, 0, 0, -3},
      {"line without direction", {1, 1, 3, 2, 5, 5, 5, 5}, 0, 0, -2, 0, 0, -3},
      // t a little below 1: the double test keeps the point and the re-test
      // reports P2; the single-precision test takes P2 itself.
      {"5e-7 before P2", {0, 0, 1, 0, 0.9999995F, -1, 0.9999995F, 1}, 0.9999995F, 0, 2, 1, 0, 2},
      // The zero output of the parallel case lies on P1.
      {"P1 at the origin, parallel and apart", {5e-7F, 0, 3, 0, -5, 2, 9, 2}, 0, 0, 1, 0, 0, -3},
  };
  for (const Case& c : cases) {
    float xo = 9, yo = 9;
    int ic = 9;
    SEGXLN(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], xo, yo, ic);
    EXPECT_EQ(ic, c.ic) << c.what;
    EXPECT_FLOAT_EQ(xo, c.x) << c.what;
    EXPECT_FLOAT_EQ(yo, c.y) << c.what;
    // Without this reset, coordinates left by SEGXLN could satisfy the checks on SEGXL1.
    xo = yo = 9;
    SEGXL1(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], xo, yo, ic);
    EXPECT_EQ(ic, c.ic1) << c.what << " (single precision)";
    EXPECT_FLOAT_EQ(xo, c.x1) << c.what << " (single precision)";
    EXPECT_FLOAT_EQ(yo, c.y1) << c.what << " (single precision)";
  }
}

TEST(PlanarPrimitives, QuadraticInterpolationIsExactOnParabolasAndFallsBackOnEqualAbscissae) {
  std::mt19937 rng(1906);
  std::uniform_real_distribution<float> u(-5.0F, 5.0F);
  for (int trial = 0; trial < 500; ++trial) {
    const float a = u(rng), b = u(rng), c = u(rng);
    const auto f = [&](double x) { return a + b * x + c * x * x; };
    float xs[3] = {u(rng), u(rng), u(rng)};
    // Close abscissae would magnify the rounding of the three float ordinates beyond the tolerance
    // used below.
    if (std::fabs(xs[0] - xs[1]) < 0.5F || std::fabs(xs[1] - xs[2]) < 0.5F ||
        std::fabs(xs[0] - xs[2]) < 0.5F)
      continue;
    const float x = u(rng);
    const float got = QUAINT(xs[0], xs[1], xs[2], static_cast<float>(f(xs[0])),
                             static_cast<float>(f(xs[1])), static_cast<float>(f(xs[2])), x);
    // The term 25 * |c| covers the largest size of c * x * x for x within 5 of zero, which can
    // cancel against the others and leave a small f(x).
    EXPECT_NEAR(got, f(x), 2e-4 * (1.0 + std::fabs(f(x)) + 25 * std::fabs(c)));
  }
  // X0 = X1: the line through the first two points becomes Y0.
  const float e = 3.0F + (2.5F - 1.0F) * (7.0F - 3.0F) / (4.0F - 1.0F);
  // Here e is the line through the last two points at 2.5: 3 + 1.5 * 4 / 3 = 5. Combining it with
  // Y0 = 2 gives 2 + 1.5 * (5 - 2) / 3 = 3.5.
  EXPECT_FLOAT_EQ(QUAINT(1, 1, 4, 2, 3, 7, 2.5F),
                  2.0F + (2.5F - 1.0F) * (e - 2.0F) / (4.0F - 1.0F));
  // With X0 = X2 the result is Y0 at any abscissa, inside or outside the data.
  for (float x : {-3.0F, 0.0F, 2.0F, 11.0F}) EXPECT_EQ(QUAINT(2, 5, 2, 6, 1, 9, x), 6.0F);
}

}  // namespace
}  // namespace tendra::compartment_geometry_test
