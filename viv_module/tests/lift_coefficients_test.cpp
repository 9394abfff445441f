// Lift coefficients: the parabolas of a parametric curve against their
// closed forms, the built-in curves at their tabulated points, the choice of
// curve per segment, the bilinear table curves against a hand evaluation,
// and the statuses and messages of the line interpolation.
#include "viv_module/response/lift_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::test::lift_coefficients_test {
namespace {

using Lines = std::vector<std::string>;
// Print unit passed to the routines and captured by UnitCapture, so that the tests can compare the
// printed messages line by line.
constexpr int kPrint = 71;

// The four lines printed for one failed routine. The IERR text is fixed at -1, so the block fits
// only that status; nested failures are matched by joining blocks, innermost routine first.
Lines error_block(const std::string& name, int label) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL " + std::to_string(label) + ", IERR =   -1   ***", ""};
}

// Segments 1 to 4 with lift ids 0, 5, 9 and 7; curve 5 parametric, curve 9
// a table of three f_hat lines; no curve has id 7.
VIV_GROUP_TABLE lift_input(int response_type) {
  VIV_GROUP_TABLE t;
  // 1 selects a cross-flow analysis and 2 an in-line one. The same segments and curves serve both,
  // which lets a test show that the in-line case passes over the user curves.
  t.control.response_type = response_type;
  t.sections.NSEGP = 4;
  // Six columns of NSEGP = 4 values stored one after the other: the segment numbers start at
  // offset 0 and the lift ids at offset 12, the fourth column. A change of NSEGP moves these
  // offsets.
  t.sections.table.assign(24, 0);
  const int ids[] = {0, 5, 9, 7};
  for (int s = 1; s <= 4; ++s) {
    t.sections.table[static_cast<std::size_t>(s - 1)] = s;
    t.sections.table[static_cast<std::size_t>(12 + s - 1)] = ids[s - 1];
  }
  VivLiftCoefficients& g = t.lift;
  g.default_count = 1;
  g.table_count = 1;
  // Parametric curves come first in the ids, then the table curves: with one of each kind, id 5
  // belongs to default_curves[0] and id 9 to table_curves[0]. The order must follow the two
  // counts.
  g.ids = {5, 9};
  g.default_points = {2};
  g.table_fhats = {3};
  VivDefaultLiftCurve d;
  d.fhat = {0.1F, 0.2F};
  d.ad_zero = {0.6F, 0.8F};
  d.ad_max = {0.3F, 0.4F};
  d.cl_max = {0.5F, 0.7F};
  d.cl_at_zero = {0.2F, 0.4F};
  g.default_curves = {d};
  VivTableLiftCurve c;
  c.FHTYP2 = {0.15F, 0.20F, 0.25F};
  c.points = {3, 3, 3};
  // One entry per f_hat: a0, the A/D points and the lift at them. Each a0 is where its line
  // crosses zero; in the first, lift falls from 0.6 at 0.5 with slope -2 and reaches 0 at 0.5 +
  // 0.3 = 0.8. Keep them in step when editing the points.
  c.tables = {{0.8F, {0.0F, 0.5F, 1.0F}, {0.2F, 0.6F, -0.4F}},
              {0.65F, {0.0F, 0.4F, 0.8F}, {0.1F, 0.5F, -0.3F}},
              {1.0F / 6.0F, {0.0F, 0.5F, 1.0F}, {0.05F, -0.1F, -0.2F}}};
  g.table_curves = {c};
  return t;
}

struct Lift {
  double cl = 0.0, slope = 0.0, a0 = 0.0;
  int built_in = 0, extrapolations = 0, ierr = 0;
};

// A is the amplitude itself, not A/D, and D comes before f_hat in the argument list. The result is
// fresh for each call, so the extrapolation count starts from 0.
Lift liftco(const VIV_GROUP_TABLE& t, int segment, double D, double fhat, double A) {
  Lift r;
  LIFTCO(segment, t, D, fhat, A, r.cl, r.slope, r.a0, r.built_in, r.extrapolations, kPrint, r.ierr);
  return r;
}

TEST(LiftParabolas, MeetTheirDefiningPointsAndSlopes) {
  struct Case {
    double c0, cm, am, a0;
  };
  // The second curve starts from zero lift. The last has C0 above Cm, so its inner parabola falls
  // towards the point at am instead of rising to it.
  for (const Case c : {Case{0.3, 0.6, 0.35, 0.7}, Case{0.0, 0.1, 0.1, 0.149},
                       Case{0.4, 0.8, 0.43, 0.9}, Case{0.05, 0.02, 0.2, 0.25}}) {
    SCOPED_TRACE(c.am);
    double cl = 0.0, s = 0.0;
    LIFPAR(c.c0, c.cm, c.am, c.a0, 0.0, cl, s);
    EXPECT_NEAR(cl, c.c0, 1e-14);
    LIFPAR(c.c0, c.cm, c.am, c.a0, c.am, cl, s);
    EXPECT_NEAR(cl, c.cm, 1e-14);
    EXPECT_NEAR(s, 0.0, 1e-14);
    LIFPAR(c.c0, c.cm, c.am, c.a0, c.a0, cl, s);
    EXPECT_NEAR(cl, 0.0, 1e-14);
    LIFPAR(c.c0, c.cm, c.am, c.a0, 1.5 * c.a0, cl, s);
    EXPECT_LT(cl, 0.0);
    // Both parabolas in their vertex form, and the slopes by differences.
    for (const double a : {0.3 * c.am, 0.9 * c.am, 0.5 * (c.am + c.a0), 1.2 * c.a0}) {
      // For the first curve at a = 0.3 am = 0.105 this gives 0.6 - 0.3 * 0.7^2 = 0.453. The inner
      // branch includes am itself.
      const double vertex = a <= c.am ? c.cm + (c.c0 - c.cm) * std::pow((a - c.am) / c.am, 2)
                                      : c.cm * (1.0 - std::pow((a - c.am) / (c.a0 - c.am), 2));
      LIFPAR(c.c0, c.cm, c.am, c.a0, a, cl, s);
      EXPECT_NEAR(cl, vertex, 1e-12) << a;
      double up = 0.0, down = 0.0, ignored = 0.0;
      // The step of 1e-6 keeps both samples on one side of am, where the two parabolas join. On a
      // single parabola the central difference equals the slope apart from rounding.
      LIFPAR(c.c0, c.cm, c.am, c.a0, a + 1e-6, up, ignored);
      LIFPAR(c.c0, c.cm, c.am, c.a0, a - 1e-6, down, ignored);
      EXPECT_NEAR(s, (up - down) / 2e-6, 1e-6) << a;
    }
  }
}

// With am equal to a0 the outer parabola has no width, and its formula would divide by zero. The
// results start at 1 so that the expected zeros must really be written.
TEST(LiftParabolas, WithoutAnOuterParabolaGiveNoLiftBeyondThePeak) {
  double cl = 1.0, s = 1.0;
  LIFPAR(0.0, 0.0, 0.0, 0.0, 0.3, cl, s);
  EXPECT_EQ(cl, 0.0);
  EXPECT_EQ(s, 0.0);
  LIFPAR(0.1, 0.2, 0.3, 0.3, 0.5, cl, s);
  EXPECT_EQ(cl, 0.0);
  EXPECT_EQ(s, 0.0);
  // An amplitude exactly at am counts as the peak even when am is 0: the result is Cm = 0.2, not
  // C0 = 0.1, and nothing is divided by am.
  LIFPAR(0.1, 0.2, 0.0, 0.0, 0.0, cl, s);
  EXPECT_EQ(cl, 0.2);
  EXPECT_EQ(s, 0.0);
}

TEST(BuiltInLiftCurves, GiveTheTabulatedParameters) {
  const VIV_GROUP_TABLE cross = lift_input(1), inline_ = lift_input(2);
  struct Case {
    const char* what;
    // Held by reference because the loop compares addresses to recognise the in-line table; a copy
    // would make that comparison fail and select segment 1.
    const VIV_GROUP_TABLE& t;
    double fhat, A, D;
    double cl, slope, a0;
  };
  // Slopes are per unit of A/D, not of A. At zero amplitude the slope is 2 (Cm - C0) / am, and at
  // a0 it is -2 Cm / (a0 - am): with D = 0.5 and A = 0.45 that is -1.6 / 0.47, about -3.40, with
  // no further division by D.
  const Case cases[] = {
      {"cross flow at A = 0 gives C0", cross, 0.172, 0.0, 1.0, 0.4, 2.0 * (0.8 - 0.4) / 0.43, 0.9},
      {"cross flow at am gives Cm", cross, 0.172, 0.43, 1.0, 0.8, 0.0, 0.9},
      {"cross flow at a0 gives 0", cross, 0.172, 0.9 * 0.5, 0.5, 0.0,
       2.0 * -0.8 / (0.47 * 0.47) * 0.47, 0.9},
      {"between two points", cross, 0.1735, 0.0, 1.0, 0.3, 2.0 * (0.75 - 0.3) / 0.415, 0.8685},
      {"the last point", cross, 0.31, 0.09, 1.0, 0.1, 0.0, 0.136},
      {"below the curve", cross, 0.11, 0.0, 1.0, 0.0, 0.0, 0.0},
      {"above the curve", cross, 0.32, 0.0, 1.0, 0.0, 0.0, 0.0},
      {"in line at am", inline_, 0.3, 0.07, 1.0, 0.07, 0.0, 0.11},
      {"in line, zero parameters, some amplitude", inline_, 0.22, 0.05, 1.0, 0.0, 0.0, 0.0},
      {"in line, no amplitude, no diameter", inline_, 0.425, 0.0, 0.0, 0.0, 2.0 * 0.14 / 0.07,
       0.12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCapture out(kPrint);
    // Segment 2 has a user curve, which an in-line analysis never uses.
    const Lift r = liftco(c.t, &c.t == &inline_ ? 2 : 1, c.D, c.fhat, c.A);
    EXPECT_EQ(r.ierr, 0);
    // -1 reports that a built-in curve was used, also when f_hat lies outside it and the lift is
    // 0. User curves report 0.
    EXPECT_EQ(r.built_in, -1);
    EXPECT_NEAR(r.cl, c.cl, 2e-6);
    EXPECT_NEAR(r.slope, c.slope, 2e-5);
    EXPECT_NEAR(r.a0, c.a0, 2e-6);
    // Guards the case with neither amplitude nor diameter, where a plain A/D would be 0/0.
    EXPECT_TRUE(std::isfinite(r.cl) && std::isfinite(r.slope));
    EXPECT_TRUE(out.lines().empty());
  }
}

TEST(UserLiftCurves, AreChosenBySegment) {
  const VIV_GROUP_TABLE t = lift_input(1);
  // Parametric curve 5 at f_hat 0.15: a0 0.7, am 0.35, Cm 0.6, C0 0.3.
  Lift r = liftco(t, 2, 2.0, 0.15, 2.0 * 0.5);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.built_in, 0);
  // A/D is 1.0 / 2.0 = 0.5, which lies 0.15 beyond am on an outer parabola 0.35 wide, so the lift
  // is about 0.49.
  EXPECT_NEAR(r.cl, 0.6 * (1.0 - std::pow(0.15 / 0.35, 2)), 1e-6);
  EXPECT_NEAR(r.slope, -2.0 * 0.6 * 0.15 / (0.35 * 0.35), 1e-5);
  EXPECT_NEAR(r.a0, 0.7, 1e-6);
  // f_hat 0.25 is above the curve's last value of 0.2. A parametric curve gives no lift there,
  // whereas a table curve extrapolates.
  r = liftco(t, 2, 2.0, 0.25, 0.0);
  EXPECT_EQ(r.cl, 0.0);
  EXPECT_EQ(r.a0, 0.0);
  // Table curve 9 inside its lines: line 1 at A/D 0.3 gives 0.44, line 2
  // gives 0.4, and f_hat 0.17 lies 0.4 of the way from line 1 to line 2.
  r = liftco(t, 3, 1.0, 0.17, 0.3);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.built_in, 0);
  EXPECT_NEAR(r.cl, 0.44 + 0.4 * (0.4 - 0.44), 1e-6);
  EXPECT_NEAR(r.slope, 0.8 + 0.4 * (1.0 - 0.8), 1e-5);
  EXPECT_NEAR(r.a0, 0.8 + 0.4 * (0.65 - 0.8), 1e-6);
  EXPECT_EQ(r.extrapolations, 0);
  // An id no curve has, and a negative id, give no lift.
  r = liftco(t, 4, 1.0, 0.17, 0.3);
  // An unknown id is not an error, and it does not fall back to the built-in curve either.
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.built_in, 0);
  EXPECT_EQ(r.cl, 0.0);
  EXPECT_EQ(r.a0, 0.0);
  VIV_GROUP_TABLE negative = t;
  // Offset 12 + 1 is the lift id of segment 2. Curve 5 would give a lift of 0.3 at this f_hat and
  // zero amplitude, so a result of 0 shows that the sign is not dropped in the search.
  negative.sections.table[12 + 1] = -5;
  r = liftco(negative, 2, 1.0, 0.15, 0.0);
  EXPECT_EQ(r.cl, 0.0);
  EXPECT_EQ(r.built_in, 0);
}

TEST(UserLiftCurves, TablesExtrapolateInBothDirectionsAndCountIt) {
  const VIV_GROUP_TABLE t = lift_input(1);
  struct Case {
    const char* what;
    double fhat, ad;
    double cl, slope, a0;
    int count;
  };
  // The count rises by one for each of the two lines left in A/D and by one for f_hat, hence 3 in
  // the first case. Sitting exactly on the last point or the last line already counts, although
  // the value is the tabulated one. At f_hat 0.5 the distance is (0.5 - 0.25) / 0.05 = 5 spacings.
  const Case cases[] = {
      // Lines 1 and 2 at A/D 1.2 beyond their ends: -0.8 and -1.1, slopes
      // -2; f_hat 0.10 is one line spacing below line 1.
      {"below the lines and beyond the points", 0.10, 1.2, -0.8 - 1.0 * (-1.1 + 0.8), -2.0,
       0.8 - 1.0 * (0.65 - 0.8), 3},
      // At the last line: lines 2 and 3, counted, line 3's value.
      {"on the last line", 0.25, 0.25, 0.05 - 0.3 * 0.25, -0.3, 1.0 / 6.0, 1},
      // Far above: a0 extrapolates below 0 and is held at 0.
      {"far above the lines", 0.5, 0.25, 0.05 - 0.3 * 0.25 + 5.0 * (0.05 - 0.3 * 0.25 - 0.35),
       -0.3 + 5.0 * (-0.3 - 1.0), 0.0, 1},
      {"at the last point of both lines", 0.17, 1.0, -0.4 + 0.4 * (-0.7 + 0.4), -2.0, 0.74, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lift r;
    // A start value other than 0 shows that USRL02 adds to the caller's count instead of resetting
    // it.
    r.extrapolations = 10;
    // The 1 is the place among the table curves, not a segment: segment 1 has no user curve. Here
    // the amplitude comes before the diameter, unlike in LIFTCO.
    USRL02(t, 1, c.fhat, 2.0 * c.ad, 2.0, r.cl, r.slope, r.extrapolations, r.a0, kPrint, r.ierr);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.cl, c.cl, 2e-5);
    EXPECT_NEAR(r.slope, c.slope, 2e-5);
    EXPECT_NEAR(r.a0, c.a0, 2e-5);
    EXPECT_GE(r.a0, 0.0);
    EXPECT_EQ(r.extrapolations, 10 + c.count);
  }
}

TEST(UserLiftCurves, RefuseAnAmplitudeWithoutDiameter) {
  const VIV_GROUP_TABLE t = lift_input(1);
  // The segment decides which routine meets the zero diameter: built-in, parametric or table.
  // LIFTCO then adds its own block after the inner one and returns -1 too.
  for (const auto& [segment, callee] :
       {std::pair{1, "DEFLIF"}, std::pair{2, "USRL01"}, std::pair{3, "USRL02"}}) {
    UnitCapture out(kPrint);
    const Lift r = liftco(t, segment, 0.0, 0.17, 0.1);
    EXPECT_EQ(r.ierr, -1);
    Lines want = error_block(callee, 7005);
    const Lines outer = error_block("LIFTCO", 7010);
    want.insert(want.end(), outer.begin(), outer.end());
    EXPECT_EQ(out.lines(), want) << segment;
  }
}

TEST(LineInterpolation, ExtrapolatesOrRefusesByItsOptions) {
  const std::vector<float> up_x{1.0F, 2.0F, 4.0F}, up_y{10.0F, 20.0F, 0.0F};
  const std::vector<float> down_x{4.0F, 2.0F, 1.0F}, down_y{0.0F, 20.0F, 10.0F};
  struct Case {
    const char* what;
    bool down;
    float x;
    int iexl, iexu;
    float y, slope;
    int count, ierr;
    Lines message;
  };
  // Option 0 refuses, 1 extends the end line, 2 holds the end value and 3 takes the value supplied
  // by the caller. Lower means before the first point in storage order, so on the decreasing line
  // x = 5 falls under iexl. A refusal gives -1 on the lower side and -2 on the upper, and it is
  // counted like an extrapolation.
  const Case cases[] = {
      {"inside", false, 3.0F, 0, 0, 10.0F, -10.0F, 0, 0, {}},
      {"below, extrapolated", false, 0.0F, 1, 0, 0.0F, 10.0F, 1, 0, {}},
      {"below, end value", false, 0.0F, 2, 0, 10.0F, 0.0F, 1, 0, {}},
      {"below, value below", false, 0.0F, 3, 0, -7.0F, 0.0F, 1, 0, {}},
      {"below, refused",
       false,
       0.0F,
       0,
       0,
       0.0F,
       0.0F,
       1,
       -1,
       {"** Error in routine LINEX **", "X is out of range , Lower side",
        "Lower side extrapolation not allowed (IEXL=0)",
        "X=   0.0000E+00 I=      1 XX(I)=   1.0000E+00 N=      3"}},
      {"below, undefined",
       false,
       0.0F,
       4,
       0,
       0.0F,
       0.0F,
       1,
       -3,
       {"** Error in routine LINEX **", "Undefined lower side extrapolation parameter",
        "IEXL =      4"}},
      {"beyond, extrapolated", false, 5.0F, 0, 1, -10.0F, -10.0F, 1, 0, {}},
      {"at the last point, refusing", false, 4.0F, 0, 0, 0.0F, -10.0F, 1, 0, {}},
      {"beyond, value above", false, 5.0F, 0, 3, 9.0F, 0.0F, 1, 0, {}},
      {"beyond, refused",
       false,
       5.0F,
       0,
       0,
       0.0F,
       0.0F,
       1,
       -2,
       {"** Error in routine LINEX **", "X is out of range , Upper side",
        "Upper side extrapolation not allowed (IEXU=0)",
        "X=   5.0000E+00 I=      3 XX(I)=   4.0000E+00 N=      3"}},
      {"beyond, undefined",
       false,
       5.0F,
       0,
       -1,
       0.0F,
       0.0F,
       1,
       -3,
       {"** Error in routine LINEX **", "Undefined upper side extrapolation parameter",
        "IEXU =     -1"}},
      {"decreasing, inside", true, 3.0F, 0, 0, 10.0F, -10.0F, 0, 0, {}},
      {"decreasing, before the first", true, 5.0F, 1, 0, -10.0F, -10.0F, 1, 0, {}},
      {"decreasing, beyond the last", true, 0.0F, 0, 1, 0.0F, 10.0F, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCapture out(kPrint);
    float y = 0.0F, slope = 0.0F;
    int count = 0, ierr = 0;
    LINEX(c.down ? down_x : up_x, c.down ? down_y : up_y, 3, c.x, -7.0F, 9.0F, c.iexl, c.iexu, y,
          slope, count, ierr, kPrint);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(count, c.count);
    // After a refusal, status -1 or -2, the value and slope are left out of the comparison.
    if (c.ierr == 0 || c.ierr == -3) {
      EXPECT_NEAR(y, c.y, 1e-5);
      EXPECT_NEAR(slope, c.slope, 1e-5);
    }
    EXPECT_EQ(out.lines(), c.message);
  }
}

TEST(LineInterpolation, NeedsTwoDistinctAbscissae) {
  struct Case {
    float x1, y1, x2, y2;
    Lines message;
  };
  // Identical points and points that share only their abscissa get different messages but the same
  // status.
  for (const Case& c :
       {Case{1.0F,
             2.0F,
             1.0F,
             2.0F,
             {"** Error in routine LINCOF **", "Impossible to calculate line coeff. ,",
              "Input points are equal"}},
        Case{1.0F,
             2.0F,
             1.0F,
             3.0F,
             {"** Error in routine LINCOF **", "Impossible to calculate line coeff. ,",
              "X-coord of input points are equal"}}}) {
    UnitCapture out(kPrint);
    float a = 5.0F, b = 6.0F;
    int ierr = 0;
    LINCOF(c.x1, c.y1, c.x2, c.y2, a, b, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out.lines(), c.message);
  }
  float a = 0.0F, b = 0.0F;
  int ierr = 0;
  // Slope (7 - 3) / (3 - 1) = 2 and intercept 3 - 2 * 1 = 1.
  LINCOF(1.0F, 3.0F, 3.0F, 7.0F, a, b, -1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(a, 2.0F);
  EXPECT_FLOAT_EQ(b, 1.0F);

  // A repeated first abscissa leaves no line to extrapolate along; the
  // table curve's interpolation passes the failure up.
  UnitCapture out(kPrint);
  const std::vector<float> x{0.5F, 0.5F, 1.0F}, y{1.0F, 2.0F, 0.0F};
  float v = 0.0F, s = 0.0F;
  int count = 0;
  // x = 0 lies before the first point, so option 1 needs the line through the first two points,
  // which share x = 0.5. LINEX reports this as -3, the status it also uses for an undefined
  // option.
  LINEX(x, y, 3, 0.0F, 0.0F, 0.0F, 1, 1, v, s, count, ierr, kPrint);
  EXPECT_EQ(ierr, -3);
  const std::vector<VivLiftTable> lines{{0.0F, x, y}, {0.0F, x, y}};
  const std::vector<float> fhat{0.1F, 0.2F};
  // f_hat 0.15 lies between the two lines, so the failure comes from the amplitude direction.
  // LINX2 returns -1 in place of the inner -3 and prints its own line last.
  LINX2(lines, fhat, 2, 0.0F, 0.15F, v, s, count, ierr, kPrint);
  EXPECT_EQ(ierr, -1);
  const Lines printed = out.lines();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), "** Error in routine LINX2 **");
}

}  // namespace
}  // namespace tendra::test::lift_coefficients_test
