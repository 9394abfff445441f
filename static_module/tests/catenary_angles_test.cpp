// Angle utilities of the catenary solvers and the in-plane current profile:
// tables of cases worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_angles.h"
#include "static_module/analysis/catenary_current.h"

namespace tendra::test::catenary_angles_test {
namespace {

// Checks angle wrapping, shifting and table slope routines, and LOCUR, which turns current levels
// into a profile in the line plane, against tables of expected values. Angles are written as
// degrees times kDeg because the routines work in radians. LOCUR takes its levels from the top
// down and returns them lowest first, with ncurl telling how many are valid. In the profile table
// the outputs start at values that no case expects, so a result left unwritten shows up as a
// failure.
constexpr float kPi = 3.14159265F;
constexpr float kDeg = kPi / 180.0F;

TEST(CatenaryAngles, WrapPositiveAndQuadrantTables) {
  struct Case {
    float a, wrap, pos;
    int quadrant;
  };
  // Angles beyond one turn need more than a single correction: 750 degrees loses two turns to give
  // 30, and -750 gains two to give -30, which ANGPOS returns as 330. The quadrant follows the
  // wrapped direction, so -200 falls in the second one together with 160.
  const Case cases[] = {
      {0.0F, 0.0F, 0.0F, 1},
      {30 * kDeg, 30 * kDeg, 30 * kDeg, 1},
      {200 * kDeg, -160 * kDeg, 200 * kDeg, 3},
      {-200 * kDeg, 160 * kDeg, 160 * kDeg, 2},
      {-30 * kDeg, -30 * kDeg, 330 * kDeg, 4},
      {100 * kDeg, 100 * kDeg, 100 * kDeg, 2},
      {-100 * kDeg, -100 * kDeg, 260 * kDeg, 3},
      {750 * kDeg, 30 * kDeg, 30 * kDeg, 1},
      {-750 * kDeg, -30 * kDeg, 330 * kDeg, 4},
      {530 * kDeg, 170 * kDeg, 170 * kDeg, 2},
      {-530 * kDeg, -170 * kDeg, 190 * kDeg, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a / kDeg);
    // Near 750 degrees, about 13.09 rad, neighbouring floats lie roughly 1e-6 apart, so a much
    // tighter tolerance would fail on rounding alone.
    EXPECT_NEAR(ANGWRP(c.a), c.wrap, 2e-6F);
    EXPECT_NEAR(ANGPOS(c.a), c.pos, 2e-6F);
    EXPECT_EQ(ANGQUA(c.a), c.quadrant);
    EXPECT_LE(std::fabs(ANGWRP(c.a)), kPi + 1e-6F);
  }
  // The difference is first minus second, wrapped: 170 - (-170) = 340 becomes -20. Swapping the
  // arguments flips the sign.
  EXPECT_NEAR(ANGDIF(170 * kDeg, -170 * kDeg), -20 * kDeg, 2e-6F);
  EXPECT_NEAR(ANGDIF(-170 * kDeg, 170 * kDeg), 20 * kDeg, 2e-6F);
}

TEST(CatenaryAngles, ParallelShiftOnlyAcrossOppositeSigns) {
  struct Case {
    float a, b, a_out, b_out;
  };
  // The negative angle of a shifted pair gains a full turn, whichever argument holds it: 170 and
  // -170 become 170 and 190, 20 degrees apart instead of 340. Zero does not count as opposite in
  // sign to -20, so that pair stays.
  const Case cases[] = {
      {170 * kDeg, -170 * kDeg, 170 * kDeg, 190 * kDeg},
      {-170 * kDeg, 170 * kDeg, 190 * kDeg, 170 * kDeg},
      {-10 * kDeg, -20 * kDeg, -10 * kDeg, -20 * kDeg},
      {10 * kDeg, 20 * kDeg, 10 * kDeg, 20 * kDeg},
      {0.0F, -20 * kDeg, 0.0F, -20 * kDeg},
  };
  for (const Case& c : cases) {
    // ANGPAR changes its arguments in place, so it works on copies of the constant case.
    float a = c.a, b = c.b;
    ANGPAR(a, b);
    EXPECT_NEAR(a, c.a_out, 2e-6F);
    EXPECT_NEAR(b, c.b_out, 2e-6F);
  }
}

TEST(CatenaryAngles, TableSlopeUsesTheHoldingIntervalAndTheEndIntervalsOutside) {
  const std::vector<float> X = {0.0F, 10.0F, 30.0F, 60.0F};
  const std::vector<float> Y = {0.0F, 1.0F, 2.0F, 5.0F};
  // The interval slopes are 1/10, 1/20 and 3/30. At the inner point x = 10 the interval starting
  // there holds, giving 0.05; the last point, 60, has none starting at it and takes the last
  // interval.
  const struct {
    float x, slope;
  } cases[] = {{-5.0F, 0.1F}, {0.0F, 0.1F},  {5.0F, 0.1F},  {10.0F, 0.05F},
               {29.0F, 0.05F}, {45.0F, 0.1F}, {60.0F, 0.1F}, {99.0F, 0.1F}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TABSLP(X, Y, 4, c.x), c.slope) << c.x;
}

struct CurrentCase {
  const char* name;
  std::vector<float> vel, lev, dir;
  float deplim, curfac;
  int ncurl;
  std::vector<float> z_out, v_out;  // lowest level first; z empty: none stored
};

TEST(LocalCurrent, ProfilesInTheLinePlane) {
  const float c60 = std::cos(60 * kDeg);
  // Expected velocities are vel * curfac * cos(dir), so 2.0 at 60 degrees with factor 1.5 gives
  // 1.5. At 90 degrees the single-precision cosine is tiny but not exactly zero, and the count
  // must still be 0.
  const CurrentCase cases[] = {
      {"no levels", {}, {}, {}, 100.0F, 1.0F, 0, {}, {}},
      {"factor zero", {1.0F}, {0.0F}, {0.0F}, 100.0F, 0.0F, 0, {}, {}},
      {"uniform", {2.0F}, {0.0F}, {60 * kDeg}, 100.0F, 1.5F, 1, {}, {1.5F * 2.0F * c60}},
      {"uniform across the plane", {2.0F}, {0.0F}, {90 * kDeg}, 100.0F, 1.0F, 0, {}, {}},
      // Ends above the limit: the deepest velocity continues down to it.
      {"continued",
       {1.0F, 0.5F},
       {0.0F, -50.0F},
       {0.0F, 0.0F},
       100.0F,
       1.0F,
       3,
       {-100.0F, -50.0F, 0.0F},
       {0.5F, 0.5F, 1.0F}},
      // Reaches below the limit: cut at the first level below, the
      // velocity at the limit interpolated.
      {"cut",
       {1.0F, 0.6F, 0.2F, 0.0F},
       {0.0F, -50.0F, -150.0F, -300.0F},
       {0.0F, 0.0F, 0.0F, 0.0F},
       100.0F,
       1.0F,
       3,
       {-100.0F, -50.0F, 0.0F},
       {0.4F, 0.6F, 1.0F}},
      {"ends at the limit",
       {1.0F, 0.5F},
       {0.0F, -100.0F},
       {0.0F, 180 * kDeg},
       100.0F,
       2.0F,
       2,
       {-100.0F, 0.0F},
       {-1.0F, 2.0F}},
  };
  for (const CurrentCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> vel(8, -9.0F), z(8, -9.0F);
    int ncurl = -1, ierr = 5;
    const int ncur = static_cast<int>(c.vel.size());
    LOCUR(c.vel, c.lev, c.dir, ncur, c.deplim, c.curfac, ncurl, vel, z, 6, ierr);
    EXPECT_EQ(ierr, 0);
    // A wrong count ends the test here, before the entries are compared.
    ASSERT_EQ(ncurl, c.ncurl);
    for (std::size_t i = 0; i < c.z_out.size(); ++i) EXPECT_NEAR(z[i], c.z_out[i], 1e-4F) << i;
    for (std::size_t i = 0; i < c.v_out.size(); ++i) EXPECT_NEAR(vel[i], c.v_out[i], 1e-6F) << i;
  }
}

TEST(LocalCurrent, ProfileStartingBelowTheDepthLimitIsRefused) {
  UnitCapture out(79);
  // The top level, at -120, already lies below the limit of 100, so no level falls within the
  // depth.
  const std::vector<float> vel = {1.0F, 0.5F}, lev = {-120.0F, -200.0F}, dir = {0.0F, 0.0F};
  std::vector<float> v(3), z(3);
  int ncurl = 7, ierr = 0;
  LOCUR(vel, lev, dir, 2, 100.0F, 1.0F, ncurl, v, z, 79, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(ncurl, 0);
  const std::vector<std::string> lines = out.lines();
  // The iterators end() - 6 below are valid only with at least six lines.
  ASSERT_GE(lines.size(), 6U);
  const std::vector<std::string> tail(lines.end() - 6, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "",
                      "",
                      "       IMPOSSIBLE CURRENT PROFILE :",
                      "        WATER DEPTH :     100.0000",
                      "       Z-COORD     CURRENT VELOCITY",
                      "        -120.0000           1.0000        -200.0000           0.5000"}));
  const bool reported = std::any_of(lines.begin(), lines.end() - 6, [](const std::string& l) {
    return l.find("LOCUR") != std::string::npos;
  });
  EXPECT_TRUE(reported) << "the error-stack report comes first";
}

}  // namespace
}  // namespace tendra::test::catenary_angles_test
