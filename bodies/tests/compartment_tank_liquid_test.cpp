/*
 * Checks how a body's liquid tanks gain and lose mass over time, where their liquid settles when
 * the body rolls or pitches, and what mass and weight they add to the body. Tanks are written in
 * packed integer and real form by make_tank and Tables, Body supplies the rotation and mass
 * matrices, and the results of TDMASS and GETCOG are read back from the same arrays. TDMASS
 * updates the tank record in place, so successive calls on one Tables carry on from the last mass
 * and time. The tank library is shared between calls and is emptied before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/compartments/tank_liquid.h"
#include "bodies/compartments/tank_volumes.h"

namespace tendra::compartment_tank_liquid_test {
namespace {

constexpr double kPi = std::numbers::pi;

// A tank as the set-up writes it: its ten integers and its real record.
struct TankData {
  // Counted from 1: 1 is the kind, 2 the table length, 3 the start of the real record, 6 the
  // current table interval, 7 the number of parts, 8 the reals per part, 9 turns to 1 once a
  // computed tank has been evaluated, 10 is the tank number.
  std::array<int, 10> ints{};
  std::vector<float> reals;
};

// Kind 1 (fixed centre) or 2 (parts); filling table (times, rates).
TankData make_tank(int kind, int number, std::array<float, 3> origin, float lowest, float highest,
                   float rho, float t0, float m0, const std::vector<float>& times,
                   const std::vector<float>& rates, int code = -1,
                   const std::vector<std::array<float, 9>>& parts = {}) {
  // With D table times the real record, counted from 1, holds the origin at 1 to 3, the mass
  // limits at 5 and 6, density, time and mass at 9 to 11, the times from 12, the rates from 12 +
  // D, the tank axes from 12 + 2D, the liquid centre at 22 + 2D to 24 + 2D, the axis code at 25 +
  // 2D and then the parts. The tests use these numbers directly, so a change of order here breaks
  // them.
  TankData t;
  const int D = static_cast<int>(times.size());
  t.ints = {kind, D, 0, 0, 0, 0, static_cast<int>(parts.size()), 9, 0, number};
  t.reals = {origin[0], origin[1], origin[2], 0.0F, lowest, highest, 0.0F, 0.0F, rho, t0, m0};
  t.reals.insert(t.reals.end(), times.begin(), times.end());
  t.reals.insert(t.reals.end(), rates.begin(), rates.end());
  // The tank axes equal the body axes unless a test overwrites these nine values, as the axis code
  // test does.
  const std::array<float, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  t.reals.insert(t.reals.end(), identity.begin(), identity.end());
  t.reals.insert(t.reals.end(), {0.0F, 0.0F, 0.0F, 0.0F, static_cast<float>(code)});
  for (const auto& p : parts) t.reals.insert(t.reals.end(), p.begin(), p.end());
  return t;
}

// The tank tables of one body from its tanks, in order.
struct Tables {
  std::vector<int> itdm;
  std::vector<float> rtdm;
  explicit Tables(const std::vector<TankData>& tanks) {
    for (const TankData& t : tanks) {
      std::array<int, 10> ints = t.ints;
      // The start counts from 1 and has to be taken before this tank's reals are appended. A tank
      // with one table time and no parts has 27 reals, so the next one starts at 28.
      ints[2] = static_cast<int>(rtdm.size()) + 1;
      itdm.insert(itdm.end(), ints.begin(), ints.end());
      rtdm.insert(rtdm.end(), t.reals.begin(), t.reals.end());
    }
  }
  // Both the start and k count from 1, hence the 2 taken off: element 11 of a tank that starts at
  // 28 is rtdm[28 + 11 - 2] = rtdm[37].
  float real(int tank, int k) const {
    return rtdm[static_cast<std::size_t>(itdm[static_cast<std::size_t>(10 * (tank - 1) + 2)] + k -
                                         2)];
  }
  float& real(int tank, int k) {
    return rtdm[static_cast<std::size_t>(itdm[static_cast<std::size_t>(10 * (tank - 1) + 2)] + k -
                                         2)];
  }
  // Gives a reference so that a test can preset an entry, such as the interval in integer 6,
  // before the call.
  int& integer(int tank, int k) { return itdm[static_cast<std::size_t>(10 * (tank - 1) + k - 1)]; }
};

struct Body {
  std::array<float, 6> state{};
  std::array<float, 9> rot{};
  // Three 6 x 6 matrices of 36 reals, each stored as four 3 x 3 blocks.
  std::array<float, 108> masbdy{};
  Body(float roll, float pitch, float heading = 0.0F) {
    state = {0.0F, 0.0F, 0.0F, roll, pitch, heading};
    std::array<float, 6> sc{};
    // The angles are in radians. rot is stored by columns, so its third row is at 2, 5 and 8, and
    // FOTDM takes the downward direction from it.
    EULMTS(std::array<float, 3>{roll, pitch, heading}, sc, rot);
    // A dry mass of 100 at the origin in the third matrix; the first holds
    // rubbish to be replaced.
    masbdy.fill(-1.0F);
    for (int k = 72; k < 108; ++k) masbdy[static_cast<std::size_t>(k)] = 0.0F;
    // Offset 72 is the upper left block and 99 = 72 + 27 the lower right one. A step of 4 walks
    // the diagonal of a 3 x 3 block, so the three rotations get 100 as well.
    for (int block : {72, 99})
      for (int i = 0; i < 3; ++i) masbdy[static_cast<std::size_t>(block + 4 * i)] = 100.0F;
  }
};

// Returns the error code of TDMASS, 0 or -1 in these tests. Both b and t change in place: the
// first mass matrix becomes the third plus the tanks, and the tank record takes the new mass and
// time.
int tdmass(Body& b, Tables& t, float time, int ntanks = 1, int iprint = 0, int unit = 6) {
  int ierr = 0;
  TDMASS(1, 2, 5, time, b.rot, b.masbdy, BodyTanks{1, ntanks}, 1, b.state, t.itdm, t.rtdm, 1,
         iprint, unit, unit, ierr);
  return ierr;
}

// The 6 x 6 matrix of the first block set of MASBDY, row r, column c (from
// 0).
float mass_entry(const std::array<float, 108>& m, int r, int c) {
  // Blocks follow one another by columns, as do the entries inside a block: row 4, column 2 lies
  // in block 1, at 9 + 3 * 2 + 1 = 16.
  const int block = (r < 3 ? 0 : 1) + (c < 3 ? 0 : 2);
  return m[static_cast<std::size_t>(9 * block + 3 * (c % 3) + r % 3)];
}

class TankLiquid : public ::testing::Test {
 protected:
  // Computed tanks leave their geometry in the shared library; without the reset a test could meet
  // the tank of an earlier one.
  void SetUp() override { tank_library_reset(); }
};

TEST_F(TankLiquid, SingleRateFillsAtRhoQtAndStopsAtItsLimits) {
  Tables t({make_tank(1, 1, {1, 2, 3}, 10.0F, 500.0F, 2.0F, 0.0F, 100.0F, {5.0F}, {3.0F})});
  Body b(0.0F, 0.0F);
  // Before the single table time the rate applies too.
  ASSERT_EQ(tdmass(b, t, 2.0F), 0);
  EXPECT_FLOAT_EQ(t.real(1, 11), 100.0F + 2.0F * 3.0F * 2.0F);
  EXPECT_EQ(t.real(1, 10), 2.0F);
  // The same time again integrates nothing.
  ASSERT_EQ(tdmass(b, t, 2.0F), 0);
  EXPECT_FLOAT_EQ(t.real(1, 11), 112.0F);
  // 112 + 2 * 3 * 198 = 1300 is above the highest mass, so the result is held at 500.
  ASSERT_EQ(tdmass(b, t, 200.0F), 0);
  EXPECT_EQ(t.real(1, 11), 500.0F);
  // With one table time the rate is element 13. Over the next 200 time units it would take 1200
  // from 500, so the mass stops at the lowest value, 10.
  t.real(1, 12 + 1) = -3.0F;  // emptying
  ASSERT_EQ(tdmass(b, t, 400.0F), 0);
  EXPECT_EQ(t.real(1, 11), 10.0F);
}

TEST_F(TankLiquid, StepAcrossSeveralTableTimesTakesEachIntervalAtItsRate) {
  const std::vector<float> times = {0.0F, 1.0F, 2.0F, 3.0F};
  const std::vector<float> rates = {1.0F, 2.0F, 4.0F, 8.0F};
  struct Case {
    float t0;
    // Goes into integer 6 as the interval the previous call ended in. A 0 makes the time up to the
    // next table time count for nothing.
    int kprev;
    float t;
    float dv;  // the integral of the piecewise rate
    int k;     // the interval at t
  };
  const std::vector<Case> cases = {
      {0.5F, 1, 0.8F, 0.3F, 1},                       // no crossing
      {0.5F, 1, 1.5F, 0.5F + 1.0F, 2},                // one crossing
      {0.5F, 1, 2.5F, 0.5F + 2.0F + 2.0F, 3},         // two
      {0.5F, 1, 4.0F, 0.5F + 2.0F + 4.0F + 8.0F, 4},  // three, beyond the table
      {0.5F, 0, 2.5F, 0.0F + 2.0F + 2.0F, 3},         // after a clip: no rate up to T(2)
  };
  // From 0.5 to 2.5 the rate integral is 0.5 * 1 + 1 * 2 + 0.5 * 4 = 4.5, so the mass goes from 50
  // to 50 + 1.5 * 4.5 = 56.75. With a stored interval of 0 the first 0.5 drops out and the mass is
  // 56.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    Tables t({make_tank(1, 1, {0, 0, 0}, 0.0F, 1000.0F, 1.5F, c.t0, 50.0F, times, rates)});
    t.integer(1, 6) = c.kprev;
    Body b(0.0F, 0.0F);
    ASSERT_EQ(tdmass(b, t, c.t), 0);
    EXPECT_NEAR(t.real(1, 11), 50.0F + 1.5F * c.dv, 1e-4F);
    EXPECT_EQ(t.integer(1, 6), c.k);
  }
}

TEST_F(TankLiquid, ClipResetsTheIntervalAndTimeBeforeTheTableFails) {
  Tables t(
      {make_tank(1, 1, {0, 0, 0}, 0.0F, 51.0F, 1.0F, 0.5F, 50.0F, {0.0F, 1.0F}, {4.0F, 1.0F})});
  // A rate of 4 over 0.4 would bring the mass to 51.6, past the limit of 51. The clip shows in
  // both the mass and the interval, which falls back to 0.
  t.integer(1, 6) = 1;
  Body b(0.0F, 0.0F);
  ASSERT_EQ(tdmass(b, t, 0.9F), 0);
  EXPECT_EQ(t.real(1, 11), 51.0F);
  EXPECT_EQ(t.integer(1, 6), 0);

  Tables late(
      {make_tank(1, 1, {0, 0, 0}, 0.0F, 100.0F, 1.0F, 2.0F, 50.0F, {1.0F, 3.0F}, {1.0F, 1.0F}),
       make_tank(1, 2, {0, 0, 0}, 0.0F, 100.0F, 1.0F, 0.0F, 50.0F, {1.0F, 3.0F}, {1.0F, 1.0F})});
  UnitCapture out(77);
  Body c(0.0F, 0.0F);
  // Time 0.5 lies before the first table time of 1. A table with a single time accepts that, but
  // one with two times gives -1.
  EXPECT_EQ(tdmass(c, late, 0.5F, 2, 0, 77), -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - TDMASS",
                                      " *** AT OR NEAR LABEL 1100, IERR =   -1   ***", ""}));
}

// Half of x A x must equal m v^2 / 2, where v is the velocity plus the rotation crossed with r. A
// unit rotation about z gives v = (2, 1.5, 0) and an energy of 3 * 6.25 / 2 = 9.375.
TEST_F(TankLiquid, PointMassMatrixGivesTheKineticEnergyOfThePoint) {
  const std::array<float, 3> r = {1.5F, -2.0F, 0.7F};
  const float m = 3.0F;
  std::array<float, 36> A{};
  int ierr = 0;
  CAMASS(r[0], r[1], r[2], m, A, 6, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<std::array<float, 6>> motions = {
      {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, {0.3F, -1.2F, 0.5F, 0.2F, -0.7F, 0.4F}};
  for (const auto& x : motions) {
    double quad = 0.0;
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const int block = (i < 3 ? 0 : 1) + (j < 3 ? 0 : 2);
        quad += x[static_cast<std::size_t>(i)] * x[static_cast<std::size_t>(j)] *
                A[static_cast<std::size_t>(9 * block + 3 * (j % 3) + i % 3)];
      }
    const std::array<double, 3> v = {x[0] + x[4] * r[2] - x[5] * r[1],
                                     x[1] + x[5] * r[0] - x[3] * r[2],
                                     x[2] + x[3] * r[1] - x[4] * r[0]};
    EXPECT_NEAR(quad / 2.0, m * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 2.0, 1e-4);
  }
}

TEST_F(TankLiquid, WeightInBodyAxesWithItsMomentAboutTheOrigin) {
  Tables t({make_tank(1, 1, {2, -1, 3}, 0.0F, 100.0F, 1.0F, 0.0F, 10.0F, {0.0F}, {0.0F}),
            make_tank(1, 2, {-4, 0, 1}, 0.0F, 100.0F, 1.0F, 0.0F, 5.0F, {0.0F}, {0.0F})});
  const float roll = 0.2F, pitch = -0.1F, g = 9.81F;
  Body b(roll, pitch, 0.7F);
  std::array<float, 6> f{};
  int ierr = 0;
  // FOTDM takes masses and positions from the tank record as it stands, so no TDMASS call has to
  // come first.
  FOTDM(b.rot, BodyTanks{1, 2}, 1, t.itdm, t.rtdm, g, f, 6, ierr);
  // Global (0, 0, -w) in body axes is -w times the third row of R.
  const std::array<float, 3> down = {-b.rot[2], -b.rot[5], -b.rot[8]};
  const double w = 15.0 * g;
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(f[static_cast<std::size_t>(k)], w * down[static_cast<std::size_t>(k)], 1e-4 * w);
  // Moments: sum of r x (m g down).
  const std::array<std::array<double, 4>, 2> tanks = {{{2, -1, 3, 10}, {-4, 0, 1, 5}}};
  std::array<double, 3> mom{};
  for (const auto& tk : tanks) {
    const double wk = tk[3] * g;
    mom[0] += wk * (tk[1] * down[2] - tk[2] * down[1]);
    mom[1] += wk * (tk[2] * down[0] - tk[0] * down[2]);
    mom[2] += wk * (tk[0] * down[1] - tk[1] * down[0]);
  }
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(f[static_cast<std::size_t>(3 + k)], mom[static_cast<std::size_t>(k)], 1e-3);
  // No tanks: zero.
  f.fill(7.0F);
  // The result is overwritten even with nothing to add, so the sevens must be gone.
  FOTDM(b.rot, BodyTanks{1, 2}, 0, t.itdm, t.rtdm, g, f, 6, ierr);
  EXPECT_EQ(f, (std::array<float, 6>{}));
}

// A box 20 x 10 x 8 (tank axes) less a cylinder along tank x of radius 1.
std::vector<std::array<float, 9>> box_less_cylinder() {
  // Each row is type, sign, position and sizes. The cylinder's last two values are full widths of
  // 2, so it removes pi * 1 * 10 = 31.4 from the box's 1600.
  return {{2, 1, 0.0F, 0.0F, -4.0F, 0.0F, 20.0F, 10.0F, 8.0F},
          {1, -1, -5.0F, 2.0F, 0.0F, 1.0F, 10.0F, 2.0F, 2.0F}};
}

TEST_F(TankLiquid, BodyWithAFixedAndAComputedTankGetsBothPointMassesAndWeights) {
  const float volume = 1600.0F - static_cast<float>(kPi) * 10.0F;
  Tables t({make_tank(1, 1, {10, 0, 2}, 0.0F, 1000.0F, 1.0F, 0.0F, 40.0F, {0.0F}, {0.0F}),
            // Capacity above the geometric one: lowered on the first evaluation.
            make_tank(2, 2, {-30, 5, 0}, 0.0F, 5000.0F, 1.025F, 0.0F, 0.5F * volume * 1.025F,
                      {0.0F}, {0.0F}, -1, box_less_cylinder())});
  const float roll = static_cast<float>(8.0 * kPi / 180.0);
  Body b(roll, 0.0F);
  UnitCapture out(78);
  ASSERT_EQ(tdmass(b, t, 0.0F, 2, 1, 78), 0);
  // The geometric capacity, about 1568.6 * 1.025 = 1607.8, replaces the 5000 given as highest
  // mass.
  EXPECT_NEAR(t.real(2, 6), volume * 1.025F, 1.0F);
  EXPECT_EQ(t.integer(2, 9), 1);
  // The liquid runs to the low side, body -y, and stays in the box.
  const int D = 1;
  const std::array<float, 3> c2 = {t.real(2, 22 + 2 * D), t.real(2, 23 + 2 * D),
                                   t.real(2, 24 + 2 * D)};
  // A half-full box of breadth 10 and mean depth 4 at 8 degrees moves its centre by 100 * 0.1405 /
  // 48 = 0.29 from the tank's y of 5. The cut-out at tank y = 2 removes liquid on the high side,
  // which takes the shift past 0.3.
  EXPECT_LT(c2[1], 5.0F - 0.3F);
  EXPECT_GT(c2[1], 0.0F);
  EXPECT_NEAR(c2[0], -30.0F, 0.05F);
  EXPECT_LT(c2[2], 0.0F);
  const std::vector<std::string> lines = out.lines();
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "     Body  1  Total volume of TDM  2 = " +
                          std::string(Line().F(t.real(2, 6) / 1.025F, 10, 3).str()));
  EXPECT_EQ(lines[2], "     Calculated COG of liquid in BODY system");
  EXPECT_EQ(lines[3],
            "     Xb, Yb, Zb : " + Line().F(c2[0], 12, 5).F(c2[1], 12, 5).F(c2[2], 12, 5).str());
  // Mass matrix: dry plus the two point masses.
  std::array<float, 36> expect{};
  // The dry matrix is the third one, which TDMASS must leave as it was. CAMASS adds to what it is
  // given, so two calls on top of the copy build the expected sum.
  std::copy(b.masbdy.begin() + 72, b.masbdy.end(), expect.begin());
  int ierr = 0;
  CAMASS(10.0F, 0.0F, 2.0F, 40.0F, expect, 6, ierr);
  CAMASS(c2[0], c2[1], c2[2], t.real(2, 11), expect, 6, ierr);
  for (int k = 0; k < 36; ++k)
    EXPECT_NEAR(b.masbdy[static_cast<std::size_t>(k)], expect[static_cast<std::size_t>(k)], 1e-3F)
        << k;
  EXPECT_NEAR(mass_entry(b.masbdy, 0, 0), 100.0F + 40.0F + t.real(2, 11), 1e-3F);
  // Weight of both.
  std::array<float, 6> f{};
  FOTDM(b.rot, BodyTanks{1, 2}, 1, t.itdm, t.rtdm, 9.81F, f, 6, ierr);
  const float w = (40.0F + t.real(2, 11)) * 9.81F;
  // A rotation keeps lengths, so the force has the size of the full weight at any attitude.
  EXPECT_NEAR(std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]), w, 1e-4F * w);
}

// The axis-aligned codes read heel and trim straight from roll and pitch;
// the general path from the tank axes' vertical components. Tank axes of
// code -3 are body -x, -y; of -2 body y, -x; of -4 body -y, x.
TEST_F(TankLiquid, AxisCodesAgreeWithTheDirectionMatrix) {
  struct Case {
    int code;
    // The three tank axes in body axes, one after the other: the first three values are tank x.
    std::array<float, 9> A;
    float roll, pitch;
  };
  const std::array<float, 9> I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::array<float, 9> minus = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  const std::array<float, 9> ycode = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const std::array<float, 9> mycode = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const float d = static_cast<float>(kPi / 180.0);
  const std::vector<Case> cases = {
      {-1, I, 6 * d, -4 * d},     {-1, I, -12 * d, 7 * d},   {-3, minus, 6 * d, -4 * d},
      {-3, minus, -9 * d, 3 * d}, {-2, ycode, 7 * d, 0.0F},  {-2, ycode, 0.0F, -5 * d},
      {-4, mycode, 7 * d, 0.0F},  {-4, mycode, 0.0F, 5 * d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.roll << " " << c.pitch);
    std::array<std::array<float, 3>, 2> centres{};
    // Path 0 passes the axis code; path 1 passes 0, which makes GETCOG work from the matrix. The
    // library is emptied for both, so the second cannot lean on the model of the first.
    for (int path = 0; path < 2; ++path) {
      tank_library_reset();
      TankData tank =
          make_tank(2, 1, {1, 2, 3}, 0.0F, 5000.0F, 1.0F, 0.0F, 300.0F, {0.0F}, {0.0F},
                    path == 0 ? c.code : 0, {{2, 1, 0.0F, 0.0F, -4.0F, 0.0F, 20.0F, 10.0F, 8.0F}});
      std::copy(c.A.begin(), c.A.end(), tank.reals.begin() + 13);
      Tables t({tank});
      Body b(c.roll, c.pitch);
      int ierr = 0;
      // Without TDMASS nothing is integrated, so the mass of 300 is used as written: a mean depth
      // of 1.5 on the 20 x 10 floor.
      GETCOG(b.state, 1, 5, b.rot, std::span<const int>(t.itdm).first(10), t.rtdm, 6, ierr);
      ASSERT_EQ(ierr, 0);
      centres[static_cast<std::size_t>(path)] = {t.real(1, 24), t.real(1, 25), t.real(1, 26)};
    }
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(centres[0][k], centres[1][k], 1e-3F) << k;
  }
}

TEST_F(TankLiquid, TrimBeyondTheLimitFailsWithItsMessage) {
  const float d = static_cast<float>(kPi / 180.0);
  for (const float pitch : {89.0F, 89.5F}) {
    SCOPED_TRACE(pitch);
    tank_library_reset();
    Tables t({make_tank(2, 2, {0, 0, 0}, 0.0F, 5000.0F, 1.0F, 0.0F, 100.0F, {0.0F}, {0.0F}, -1,
                        {{2, 1, 0.0F, 0.0F, -4.0F, 0.0F, 20.0F, 10.0F, 8.0F}})});
    Body b(0.0F, pitch * d);
    UnitCapture out(77);
    const int ierr = tdmass(b, t, 0.0F, 1, 0, 77);
    // A trim of 89 degrees is still accepted; the refusal starts beyond it.
    if (pitch < 89.001F) {
      EXPECT_EQ(ierr, 0);
      continue;
    }
    EXPECT_EQ(ierr, -1);
    // GETCOG reports the trim and its own return first, then TDMASS passes the code on and adds
    // its own trace, hence the two error returns.
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "", "     *** ERROR ***",
                               "     Abs. value of TRIM of TDM-tank can not exceed  89.00 degrees.",
                               "     Current trim of TDM-tank  2 is  89.50 degrees.", "",
                               "     Modify orientation of TANK x-axis", "",
                               " *** ERROR RETURN FROM ROUTINE - GETCOG",
                               " *** AT OR NEAR LABEL  100, IERR =   -1   ***", "", "",
                               " *** ERROR RETURN FROM ROUTINE - TDMASS",
                               " *** AT OR NEAR LABEL 1100, IERR =   -1   ***", ""}));
  }
}

TEST_F(TankLiquid, BodyWithoutTanksKeepsItsMassMatrix) {
  Tables t({make_tank(1, 1, {0, 0, 0}, 0.0F, 100.0F, 1.0F, 0.0F, 10.0F, {0.0F}, {1.0F})});
  Body b(0.0F, 0.0F);
  const std::array<float, 108> before = b.masbdy;
  int ierr = 0;
  // Over 3 time units the rate of 1 would raise the mass to 13. With 0 after BodyTanks the tank
  // keeps its 10, and the -1 values in the first matrix stay, so not even the dry matrix is copied
  // there.
  TDMASS(1, 1, 5, 3.0F, b.rot, b.masbdy, BodyTanks{1, 1}, 0, b.state, t.itdm, t.rtdm, 1, 0, 6, 6,
         ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(b.masbdy, before);
  EXPECT_EQ(t.real(1, 11), 10.0F);
}

}  // namespace
}  // namespace tendra::compartment_tank_liquid_test
