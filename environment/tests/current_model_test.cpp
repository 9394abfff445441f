// The current model: set-up from profile data and from current-model files,
// evaluation of every kind, the node velocities, the print and the messages.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"
#include "environment/current/current_print.h"

namespace tendra::current_model_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kModelUnit = 44;
constexpr int kPrintUnit = 74;
constexpr float kDeg = 3.1415927f / 180.0f;

// The current model is one shared object behind free functions, so it is reset both before and
// after a test. Without that, a model read by one test would still be in force in the next.
class CurrentModelTest : public ::testing::Test {
 protected:
  void SetUp() override { current_model_reset(); }
  void TearDown() override {
    // A test that stops early may leave the unit connected, and the next test reads its model file
    // on the same unit number.
    unit_close(kModelUnit);
    current_model_reset();
  }

  std::string write(const std::string& leaf, const std::string& text) {
    const std::string path = dir_.path(leaf);
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the path is given to a reader.
    std::ofstream(path) << text;
    return path;
  }
  int read(const std::string& text) {
    // Starts at a value no test expects, so a CURFIL that left the code alone would be noticed.
    int ierr = 99;
    CURFIL(kModelUnit, write("model.cur", text), ierr);
    return ierr;
  }
  Lines print(int mode) {
    UnitCapture out(kPrintUnit);
    int ierr = 0;
    CURPRI(kPrintUnit, mode, fixed_width("3X", 80), ierr);
    EXPECT_EQ(ierr, 0);
    return out.lines();
  }
  // The three blanks come from the "3X" prefix given to CURPRI, and the title is padded to 50
  // characters.
  static std::string title(const std::string& t) { return "   " + fixed_width(t, 50); }
  static std::array<float, 3> at(float x, float y, float z, float t) {
    // The -9 start values make a component that CUREVA leaves unset show up in the comparison.
    std::array<float, 3> v{-9.0f, -9.0f, -9.0f};
    int iret = 0;
    CUREVA(x, y, z, t, v[0], v[1], v[2], iret);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value.
    EXPECT_EQ(iret, 0);
    return v;
  }

  TempDir dir_{"current"};
};

TEST_F(CurrentModelTest, UniformFileReadAndPrinted) {
  // The line starting with an apostrophe is passed over as a comment, so the keyword card is the
  // second line of the file.
  ASSERT_EQ(read("' uniform current\nSTATIONARY UNIFORM CURRENT\n0.5 -0.25\nEND\n"), 0);
  EXPECT_EQ(print(1), (Lines{" ", title("STATIONARY UNIFORM CURRENT"), " ", "   '     Ux      Uy",
                             "       0.50   -0.25"}));
  EXPECT_EQ(at(100, 5, -30, 7), (std::array<float, 3>{0.5f, -0.25f, 0.0f}));
  EXPECT_EQ(unit_connected(kModelUnit), false);
}

TEST_F(CurrentModelTest, KeywordCountsFirstFourCharactersOfThreeWords) {
  // Without blanks the card is a single word and gives -1. The second card passes with four
  // letters a word, which also shows that lower case is accepted.
  EXPECT_EQ(read("STATUNIFCURR\n0.5 0.2\nEND\n"), -1);
  EXPECT_EQ(read("stat unif curr\n0.5 0.2\nEND\n"), 0);
}

TEST_F(CurrentModelTest, ShearFileGivenBottomUpIsStoredTopDown) {
  ASSERT_EQ(read("STATIONARY SHEAR CURRENT\n3\n-100 0.1 0 0.01\n-50 0.5 0.1 0.02\n0 1.0 0.2 "
                 "0.03\nEND\n"),
            0);
  EXPECT_EQ(print(2), (Lines{" ", title("STATIONARY SHEAR CURRENT"), " ", "   'npoints",
                             "          3", "   '      z      Ux      Uy      Uz",
                             "       0.00    1.00    0.20    0.03",
                             "     -50.00    0.50    0.10    0.02",
                             "    -100.00    0.10    0.00    0.01"}));
  // Mode 2 still lists the levels of a shear profile; mode 3 stops after the heading.
  EXPECT_EQ(print(3), (Lines{" ", title("STATIONARY SHEAR CURRENT"), " "}));
  // Beyond the ends the stored level with its vertical velocity; between
  // levels no vertical velocity.
  const auto top = at(0, 0, 5, 0);
  EXPECT_FLOAT_EQ(top[2], 0.03f);
  const auto bottom = at(0, 0, -300, 0);
  EXPECT_FLOAT_EQ(bottom[0], 0.1f);
  EXPECT_FLOAT_EQ(bottom[2], 0.01f);
  // Halfway between -50 and -100 an interpolated vertical velocity would be 0.015, from 0.02 and
  // 0.01, so the exact 0 tells the two rules apart.
  EXPECT_EQ(at(0, 0, -75, 0)[2], 0.0f);
}

TEST_F(CurrentModelTest, ShearProfileTurningNinetyDegreesKeepsItsSpeed) {
  // The table is stored column by column: two z values, then two Ux, two Uy and two Uz. The
  // current is thus (1, 0) at the surface and (0, 1) at -100.
  const std::vector<float> tab = {0.0f, -100.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
  int ierr = 0;
  CURPRO(1, 2, tab, 0, {}, {}, {}, {}, {}, ierr);
  ASSERT_EQ(ierr, 0);
  for (float z : {-10.0f, -50.0f, -90.0f}) {
    const auto v = at(0, 0, z, 0);
    // Interpolating the components alone would give a speed of about 0.707 at z = -50. The model
    // takes the direction from that chord, here 45 degrees, but keeps the speed at 1.
    EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-6) << z;
    // The direction lies between the two: that of the chord between them.
    const float t = -z / 100.0f;
    EXPECT_NEAR(std::atan2(v[1], v[0]), std::atan2(t, 1.0f - t), 1e-5) << z;
  }
}

TEST_F(CurrentModelTest, ProfileSetUpOrdersLevelsAndRefusesBadCases) {
  // Bottom-up table: stored reversed, vertical velocity 0.
  const std::vector<float> tab = {-100.0f, 0.0f, 0.2f, 1.0f, 0.0f, 0.5f, 9.0f, 9.0f};
  int ierr = 0;
  CURPRO(1, 2, tab, 0, {}, {}, {}, {}, {}, ierr);
  EXPECT_EQ(ierr, 0);
  CurrentModel& m = selvik_model();
  EXPECT_EQ(m.KIND, 2);
  // After the reversal, point 1 is the second row of the table: z = 0 with velocity (1, 0.5). The
  // first index is the point, the second the component.
  EXPECT_EQ(m.xp(1, 3), 0.0f);
  EXPECT_EQ(m.up(1, 1), 1.0f);
  EXPECT_EQ(m.up(1, 2), 0.5f);
  // The table holds 9 in its vertical column, and 0 is stored instead.
  EXPECT_EQ(m.up(2, 3), 0.0f);
  // Zero levels give -13 and leave the kind at 2 while the stored points are emptied, so KIND
  // alone doesn't tell that a profile is present.
  CURPRO(1, 0, {}, 0, {}, {}, {}, {}, {}, ierr);
  EXPECT_EQ(ierr, -13);
  EXPECT_EQ(m.KIND, 2);
  EXPECT_TRUE(m.XP.empty());
  ierr = 0;
  // A case other than 1 or 2, here 3, gives -7 and also clears the kind.
  CURPRO(3, 2, tab, 0, {}, {}, {}, {}, {}, ierr);
  EXPECT_EQ(ierr, -7);
  EXPECT_EQ(m.KIND, 0);
}

TEST_F(CurrentModelTest, LineCurrentProfilesInterpolateBetweenColumns) {
  // Two profiles at x = 0 and x = 100, each of two levels; speeds 1 and 2
  // along x, vertical velocities from the second half of the speed array.
  const std::vector<std::int32_t> ipos = {1, 3, 5};
  const std::vector<float> dir = {0, 0, 0, 0};
  const std::vector<float> speed = {1, 1, 2, 2, 0.1f, 0.1f, 0.3f, 0.3f};
  const std::vector<float> z = {0, -100, 0, -100};
  const std::vector<float> xy = {0, 0, 100, 0};
  int ierr = 0;
  // ipos holds 1-based starts with one closing entry: profile 1 owns levels 1 to 2, profile 2 owns
  // 3 to 4, and 5 ends the list. The four levels share one z array and one speed array, the latter
  // twice as long because the vertical velocities follow the horizontal speeds.
  CURPRO(2, 4, {}, 2, ipos, dir, speed, z, xy, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(selvik_model().KIND, 5);
  // A quarter of the way from x = 0 to x = 100 gives 1 + 0.25 * (2 - 1) = 1.25, and for the
  // vertical velocity 0.1 + 0.25 * (0.3 - 0.1) = 0.15. The offset of 10 in y doesn't change the
  // result.
  EXPECT_NEAR(at(25, 10, -50, 0)[0], 1.25f, 1e-5);
  EXPECT_NEAR(at(25, 10, -50, 0)[2], 0.15f, 1e-5);
  EXPECT_NEAR(at(-30, 0, -50, 0)[0], 1.0f, 1e-6);   // before the first column
  EXPECT_NEAR(at(250, 0, -50, 0)[0], 2.0f, 1e-6);   // beyond the last column
  EXPECT_NEAR(at(50, 0, 10, 0)[0], 1.5f, 1e-6);     // above the still-water level
}

TEST_F(CurrentModelTest, SpatiallyVaryingFileIsEvaluatedAndPrinted) {
  // Rows give x, y, z and then the three velocity components. Points with the same x and y form a
  // column, so these four make two columns of two levels.
  ASSERT_EQ(read("STATIONARY SPATIALLY VARYING\n4\n0 0 0 1 0 0\n0 0 -100 1 0 0\n"
                 "100 0 0 0 2 0\n100 0 -100 0 2 0.5\nEND\n"),
            0);
  EXPECT_EQ(print(1),
            (Lines{" ", title("STATIONARY SPATIALLY VARYING"), " ", "   'npoints", "          4",
                   "   '      x       y       z      Ux      Uy      Uz",
                   "       0.00    0.00    0.00    1.00    0.00    0.00",
                   "       0.00    0.00 -100.00    1.00    0.00    0.00",
                   "     100.00    0.00    0.00    0.00    2.00    0.00",
                   "     100.00    0.00 -100.00    0.00    2.00    0.50"}));
  // Midway between the columns each component is the mean of its two values: (1 + 0) / 2, (0 + 2)
  // / 2 and (0 + 0.5) / 2. Speed is not preserved here, unlike within a shear profile whose
  // direction turns.
  const auto v = at(50, 0, -100, 0);
  EXPECT_NEAR(v[0], 0.5f, 1e-5);
  EXPECT_NEAR(v[1], 1.0f, 1e-5);
  EXPECT_NEAR(v[2], 0.25f, 1e-5);
}

TEST_F(CurrentModelTest, SpatiallyVaryingModelWithoutInterpolationMethodIsRefused) {
  ASSERT_EQ(read("STATIONARY SPATIALLY VARYING\n2\n0 0 0 1 0 0\n0 0 -100 1 0 0\nEND\n"), 0);
  // Reading a file selects method 2, so the refusal can be reached only by changing the field
  // afterwards.
  EXPECT_EQ(selvik_model().ipolmet, 2);
  selvik_model().ipolmet = 0;
  float u = 7, v = 7, w = 7;
  int iret = 0;
  CUREVA(0, 0, -10, 0, u, v, w, iret);
  EXPECT_EQ(iret, -5);
  // On refusal the output arguments keep the caller's values.
  EXPECT_EQ(u, 7.0f);
  selvik_model().ipolmet = 1;
  iret = 0;
  CUREVA(0, 0, -10, 0, u, v, w, iret);
  EXPECT_EQ(iret, 0);
  // Method 1 is accepted without an error, yet it sets the velocity to zero rather than
  // interpolating.
  EXPECT_EQ(u, 0.0f);
}

TEST_F(CurrentModelTest, HarmonicFluctuatingCurrent) {
  ASSERT_EQ(read("FLUCTUATING CURRENT SPECIFICATION\n1\n2 3\n0\n-50\n-100\n10 20\n"
                 "1 0.5\n0 90\n0.2 0\n90 0\n"
                 "1 0.5\n0 90\n0 0\n0 0\n"
                 "0.5 0.5\n0 90\n0 0\n0 0\nEND\n"),
            0);
  const Lines lines = print(1);
  // Eleven lines come before the points: three of heading, two for the counts, four for the levels
  // and two for the periods. Each of the three points then takes eight, four captions with a row
  // of values under each, giving 35 in all.
  ASSERT_EQ(lines.size(), 3u + 1 + 1 + 1 + 3 + 1 + 1 + 3 * 8);
  EXPECT_EQ(lines[3], "   '   nper npoints");
  EXPECT_EQ(lines[4], "          2       3");
  EXPECT_EQ(lines[10], "      10.00   20.00");
  EXPECT_EQ(lines[13], "   '  theta");
  EXPECT_EQ(lines[14], "       0.00   90.00");
  EXPECT_EQ(lines[17], "   '    phi");
  EXPECT_EQ(lines[18], "      90.00    0.00");
  // At the top point and t = 0: (1 + 0.2 sin 90) along x and 0.5 along y.
  const auto v = at(0, 0, 0, 0);
  EXPECT_NEAR(v[0], 1.2f, 1e-5);
  EXPECT_NEAR(v[1], 0.5f, 1e-5);
  // Below the lowest point: linear extrapolation of the two lowest.
  EXPECT_NEAR(at(0, 0, -150, 0)[0], 0.0f, 1e-5);
}

TEST_F(CurrentModelTest, TimeSeriesFluctuatingCurrent) {
  // This file has to exist before the model file is read, since the model file only names it. Its
  // first step lists point 2 ahead of point 1, so values must be placed by point number and not by
  // row order.
  write("series.dat",
        "0\n-100\n"
        "0 2 0.5 0 0\n0 1 1 0 0\n"
        "10 1 2 0 0\n10 2 1 0 0\n"
        "20 1 3 0 0\n20 2 1.5 0 0\n");
  ASSERT_EQ(read("FLUCTUATING CURRENT SPECIFICATION\n2\n3 2\n" + dir_.path("series.dat") +
                 "\nEND\n"),
            0);
  EXPECT_EQ(selvik_model().ITCUR, 2);
  const Lines lines = print(1);
  ASSERT_EQ(lines.size(), 3u + 2 + 1 + 2 + 1 + 6);
  EXPECT_EQ(lines[8], "   '      t    ptno      Ux      Uy      Uz");
  // Point 1 is printed first although the file gave it second.
  EXPECT_EQ(lines[9], "       0.00       1    1.00    0.00    0.00");
  // Mode 2 leaves out the time-step table: its caption and the six rows for three steps of two
  // points.
  EXPECT_EQ(print(2).size(), 3u + 2 + 1 + 2);
  // For point 1 the velocity goes from 1 at t = 0 to 2 at t = 10, so t = 5 gives 1.5. The order of
  // these calls matters, because the interval index moves forward with the requested time.
  EXPECT_NEAR(at(0, 0, 0, 5)[0], 1.5f, 1e-5);
  EXPECT_NEAR(at(0, 0, -100, 15)[0], 1.25f, 1e-5);
  // The last interval rises from 2 to 3 over 10 time units, so t = 30 continues to 3 + 1 = 4.
  EXPECT_NEAR(at(0, 0, 0, 30)[0], 4.0f, 1e-5);  // after the last step: extrapolated
  // An earlier time keeps the later interval.
  EXPECT_NEAR(at(0, 0, 0, 5)[0], 1.5f, 1e-5);
  // The velocity can't show which interval was used: going back from 2 at t = 10 with the slope of
  // the second interval also gives 1.5 at t = 5. The index does show it.
  EXPECT_EQ(selvik_model().ITCUR, 3);
}

TEST_F(CurrentModelTest, EkmanCurrent) {
  ASSERT_EQ(read("EKMAN VEERING CURRENT\n1.0 30 0.05 1.0 0\n2\nEND\n"), 0);
  EXPECT_EQ(print(1), (Lines{" ", title("EKMAN VEERING CURRENT"), " "}));
  // With these inputs f is about 1.227e-4, D about 28.5 and a about -0.70. The expected velocities
  // are worked out here from the same numbers as in the model file.
  const float f = 0.0001458f * std::sin(1.0f);
  const float D = std::sqrt(2 * 0.05f / f);
  const float a = -20.0f / D;
  const auto v = at(0, 0, -20, 0);
  EXPECT_NEAR(v[0], std::cos(30 * kDeg) * (1 - std::exp(-a) * std::cos(a)), 1e-4);
  EXPECT_NEAR(v[1], std::sin(30 * kDeg) * (1 - std::exp(-a) * std::sin(a)), 1e-4);
  // Modes 1 and 3 give no velocity at all.
  ASSERT_EQ(read("EKMAN VEERING CURRENT\n1.0 30 0.05 1.0 0\n1\nEND\n"), 0);
  EXPECT_EQ(at(0, 0, -20, 0), (std::array<float, 3>{0, 0, 0}));
}

TEST_F(CurrentModelTest, NoDataFluctuatingCurrentReadsOnlyTheEndCard) {
  // Method 3 takes no data of its own, so END may follow directly and the print ends after the
  // heading.
  EXPECT_EQ(read("FLUCTUATING CURRENT SPECIFICATION\n3\nEND\n"), 0);
  EXPECT_EQ(print(1), (Lines{" ", title("FLUCTUATING CURRENT SPECIFICATION"), " "}));
}

TEST_F(CurrentModelTest, BadFilesGiveTheirCodeAndMessage) {
  // Two levels followed by a single time step; used with the counts "1 2" to reach the minimum
  // number of steps.
  write("short.dat", "0\n-100\n0 1 1 0 0\n0 2 1 0 0\n");
  // One level, but the first row names point 3, which lies outside the declared range of one
  // point.
  write("badpoint.dat", "0\n0 3 1 0 0\n10 1 1 0 0\n");
  struct Case {
    std::string text;
    int code;
    std::string msg1;
  };
  const std::string ts = "FLUCTUATING CURRENT SPECIFICATION\n2\n";
  // Codes are shared between causes. For example, -13 stands both for zero shear levels and for a
  // spatially varying file whose second column has a single point, while -89 means the data were
  // read but the closing card was not END.
  const Case cases[] = {
      {"STATIONARY FLOW CURRENT\n1 1\nEND\n", -1, "ERROR. Wrong data card."},
      {"STATIONARY UNIFORM CURRENT\n1 x1\nEND\n", -10,
       "ERROR. Wrong number or type of input data."},
      {"STATIONARY UNIFORM CURRENT\n", -10, "ERROR. Wrong number or type of input data."},
      {"STATIONARY SHEAR CURRENT\n0\nEND\n", -13, "ERROR. Too few spatial points specified"},
      {"STATIONARY SHEAR CURRENT\n2\n0 1 0 0\nEND\n", -10,
       "ERROR. Wrong number or type of input data."},
      {"FLUCTUATING CURRENT SPECIFICATION\n4\nEND\n", -3,
       "ERROR. Wrong current generation method specified."},
      {"FLUCTUATING CURRENT SPECIFICATION\n1\n0 2\nEND\n", -15,
       "ERROR. Too few periods specified"},
      {ts + "1 2\n" + dir_.path("short.dat") + "\nEND\n", -17, "ERROR. Too few time-steps specified"},
      {ts + "2 1\n \nEND\n", -99, "ERROR. Error opening file."},
      {ts + "2 2\nmissing.dat\nEND\n", -1, "ERROR. Wrong data card."},
      {ts + "2 1\n" + dir_.path("badpoint.dat") + "\nEND\n", -10, "ERROR. Wrong number or type of input data."},
      {ts + "2 1\n" + std::string(300, 'a') + "\nEND\n", -99, "ERROR. Error opening file."},
      {"EKMAN VEERING CURRENT\n1 0 0.05 0 0\n2\nEND\n", -10,
       "ERROR. Wrong number or type of input data."},
      {"STATIONARY SPATIALLY VARYING\n3\n0 0 0 1 0 0\n0 0 -9 1 0 0\n5 0 0 1 0 0\nEND\n", -13,
       "ERROR. Too few spatial points specified"},
      {"STATIONARY UNIFORM CURRENT\n1 1\nSTOP\n", -89,
       "ERROR. Wrong number or type of input data."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.text), c.code) << c.text;
    std::string m1, m2;
    CURMSG(m1, m2, c.code);
    EXPECT_EQ(trim_trailing(m1), c.msg1) << c.text;
    EXPECT_EQ(m1.size(), 80u);
    // A failed read must release the unit as well, since the next case connects another file to
    // it.
    EXPECT_FALSE(unit_connected(kModelUnit)) << c.text;
  }
  int ierr = 0;
  // A missing file, a blank name and a name of 300 characters are reported with the same code.
  CURFIL(kModelUnit, dir_.path("absent.cur"), ierr);
  EXPECT_EQ(ierr, -99);
  CURFIL(kModelUnit, "   ", ierr);
  EXPECT_EQ(ierr, -99);
  CURFIL(kModelUnit, std::string(300, 'n'), ierr);
  EXPECT_EQ(ierr, -99);
}

TEST_F(CurrentModelTest, MessagesOfEveryCode) {
  struct Case {
    int code;
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      {0, "No error in Selvik", ""},
      {10, "WARNING. Wrong number or type of input data.", "Please check input."},
      {-5, "ERROR. Wrong 3D interpolation method specified.", "Please check parameter ipolmet"},
      {-51, "ERROR. Error occured while interpolating data.", ""},
      {-89, "ERROR. Wrong number or type of input data.",
       "Please check input. Specify END at end of input."},
      {-99, "ERROR. Error opening file.", "Please check existence of specified file"},
  };
  std::string m1, m2;
  // -7 has no text of its own and the strings are left as they were, here still empty. The same
  // call after the loop therefore finds the lines of the last case.
  CURMSG(m1, m2, -7);
  EXPECT_EQ(m1, "");
  for (const Case& c : cases) {
    CURMSG(m1, m2, c.code);
    EXPECT_EQ(m1, fixed_width(c.a, 80));
    EXPECT_EQ(m2, fixed_width(c.b, 80));
  }
  CURMSG(m1, m2, -7);  // unknown: the previous lines
  EXPECT_EQ(m1, fixed_width(cases[5].a, 80));
}

TEST_F(CurrentModelTest, NodeVelocitiesScaledAndStoppedAtAFailingNode) {
  ASSERT_EQ(read("STATIONARY UNIFORM CURRENT\n0.5 -0.25\nEND\n"), 0);
  const std::vector<double> xyz = {0, 0, -10, 5, 5, -20};
  std::vector<double> vel(6, 7.0);
  // Starts at 3 to show that CUVELO clears the code on success instead of keeping the caller's
  // value.
  int ierr = 3;
  CUVELO(0, 12.5, xyz, 2, 0, 2.0f, vel, 6, ierr);
  EXPECT_EQ(ierr, 0);
  // The factor 2 scales the components: 0.5 becomes 1.0 and -0.25 becomes -0.5.
  EXPECT_EQ(vel, (std::vector<double>{1.0, -0.5, 0.0, 1.0, -0.5, 0.0}));
  // Column 1 has its bottom at z = 0: the points it alone serves fail.
  ASSERT_EQ(read("STATIONARY SPATIALLY VARYING\n4\n0 0 10 1 0 0\n0 0 0 1 0 0\n"
                 "100 0 0 2 0 0\n100 0 -100 2 0 0\nEND\n"),
            0);
  // The column at x = 0 reaches from z = 10 down to 0, the one at x = 100 from 0 down to -100.
  // Nodes 1 and 2 lie beyond the second column and take its value; node 3, at x = -50 and z = -30,
  // depends on the first column and is below its bottom.
  const std::vector<double> nodes = {200, 0, -10, 300, 0, -20, -50, 0, -30, 250, 0, -5};
  std::vector<double> v(12, 7.0);
  UnitCapture out(kPrintUnit);
  CUVELO(0, 0.0, nodes, 4, 0, 1.0f, v, kPrintUnit, ierr);
  EXPECT_EQ(ierr, -3);
  // Work stops at node 3. Node 4 would get 2 from the second column, but stays zero; as the buffer
  // was filled with 7, the zeros of both nodes were written by the call.
  EXPECT_EQ(v, (std::vector<double>{2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(out.lines(),
            (Lines{"", "       Error message 1 from SELVIK",
                   "       " + fixed_width("ERROR. Error occured while interpolating data.", 80),
                   "       Error message 2 from SELVIK", "       " + std::string(80, ' '), "",
                   "   *** ERROR RETURN FROM ROUTINE - CUVELO - ***",
                   "   *** AT OR NEAR LABEL 7030, IERR =   -3   ***", ""}));
}

TEST_F(CurrentModelTest, VelocitiesAlongAVertical) {
  std::vector<float> u(4), v(4), w(4), z(4);
  int ierr = 0;
  const std::vector<float> one = {-5.0f, 0.7f, 0.0f, 0.0f};
  CURPRO(1, 1, one, 0, {}, {}, {}, {}, {}, ierr);
  CURATL(0, 0, 0, 3, u, v, w, z, ierr);
  EXPECT_EQ(ierr, 0);
  // With one stored level the points are spaced 1 apart from the surface, whatever the level's own
  // z of -5. The fourth element is beyond the three points asked for and is left alone.
  EXPECT_EQ(z, (std::vector<float>{0, -1, -2, 0}));
  EXPECT_EQ(u[2], 0.7f);
  const std::vector<float> four = {0, -30, -60, -90, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  CURPRO(1, 4, four, 0, {}, {}, {}, {}, {}, ierr);
  CURATL(0, 0, 0, 4, u, v, w, z, ierr);
  EXPECT_EQ(z, (std::vector<float>{0, -30, -60, -90}));
  CURATL(0, 0, 0, 3, u, v, w, z, ierr);
  EXPECT_EQ(z[0], 0.0f);
  // Three points on a profile of four levels are spread evenly from top to bottom, 90 / 2 = 45
  // apart, so the middle one falls between stored levels.
  EXPECT_EQ(z[1], -45.0f);
  EXPECT_EQ(z[2], -90.0f);
  CURATL(0, 0, 0, 1, u, v, w, z, ierr);
  EXPECT_EQ(z[0], 0.0f);
  CURATL(0, 0, 0, 0, u, v, w, z, ierr);
  EXPECT_EQ(ierr, -1);
  int n = 0;
  // Cleared because the refused request for zero points just above left -1 in it.
  ierr = 0;
  CURNLV(10, n, ierr);
  // Four levels are stored, which is within the 10 passed in; passing 0 is an error.
  EXPECT_EQ(n, 4);
  CURNLV(0, n, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST_F(CurrentModelTest, NoModelIsAnError) {
  float u = 1, v = 2, w = 3;
  int iret = 0;
  CUREVA(0, 0, 0, 0, u, v, w, iret);
  EXPECT_EQ(iret, -1);
  EXPECT_EQ(u, 1.0f);
  int ierr = 0;
  UnitCapture out(kPrintUnit);
  CURPRI(kPrintUnit, 1, "3X", ierr);
  // The print needs a model too: it returns the error and writes nothing to the unit.
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(out.lines().empty());
}

}  // namespace
}  // namespace tendra::current_model_test
