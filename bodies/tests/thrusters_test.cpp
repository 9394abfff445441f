// Thrusters: force and moment of a thruster, the turn the shorter way with
// its dead band and rate limit, the thrust response with its dead band, rate
// limit and direction-dependent limits, failed thrusters and the reports of
// a bad direction table.
#include "bodies/forces/thrusters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/recording_federation_port.h"
#include "bodies/tests/thruster_records.h"

namespace tendra::test::thrusters_test {
namespace {

constexpr int kPrint = 84;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

float rad(double deg) {
  return static_cast<float>(deg * kDeg);
}

const std::array<float, 9> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// One update of the thruster towards (thrust, direction) through FOTHR with
// the DP flag on; returns the pair.
std::array<float, 2> follow(ThrusterSet& set, float thrust, float direction, float dt) {
  const std::array<float, 2> cmd = {thrust, direction};
  std::array<float, 6> F{};
  std::array<float, 2> pair{};
  int ierr = 0;
  FOTHR(set.KTHR, set.RTHR, cmd, F, pair, dt, kIdentity, 2, 1, 1, 1, 0, 0, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  return pair;
}

TEST(Thrusters, ForceAlongTheDirectionAndItsMomentAboutTheOrigin) {
  ThrusterData d;
  d.x = -40.0F;
  d.y = 6.0F;
  d.z = -8.0F;
  d.direction = rad(120.0);
  d.thrust = 250.0F;
  ThrusterSet set = thruster_set({d});
  std::array<float, 6> F{};
  std::array<float, 2> pair{};
  int ierr = 0;
  const std::array<float, 2> cmd = {999.0F, 1.0F};  // not followed without the DP flag
  FOTHR(set.KTHR, set.RTHR, cmd, F, pair, 0.5F, kIdentity, 2, 0, 1, 1, 0, 0, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const double fx = 250.0 * std::cos(120.0 * kDeg), fy = 250.0 * std::sin(120.0 * kDeg);
  const std::array<double, 6> expected = {fx,           fy,        0.0,
                                          -(-8.0) * fy, -8.0 * fx, -40.0 * fy - 6.0 * fx};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(F[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 2e-3) << i;
  EXPECT_EQ(pair[0], 250.0F);
  EXPECT_EQ(pair[1], rad(120.0));

  set.KTHR[2] = 0;  // failed
  FOTHR(set.KTHR, set.RTHR, cmd, F, pair, 0.5F, kIdentity, 2, 1, 1, 1, 0, 0, kPrint, ierr);
  EXPECT_EQ(F, (std::array<float, 6>{}));
  EXPECT_EQ(pair, (std::array<float, 2>{}));
  EXPECT_EQ(set.RTHR[5], 250.0F);  // a failed thruster does not follow its command
}

TEST(Thrusters, TurnTakesTheShorterWayAtTheRateLimit) {
  struct Case {
    double from, to, rate_deg, band_deg;
    std::vector<double> path;  // directions after each update, degrees
  };
  const Case cases[] = {
      // 179 from -179 is 2 degrees the negative way, through 180.
      {-179.0, 179.0, 0.5, 0.0, {-179.5, -180.0, 179.5, 179.0, 179.0}},
      {179.0, -179.0, 0.5, 0.0, {179.5, -180.0, -179.5, -179.0, -179.0}},
      // A step within the rate is taken whole.
      {10.0, 40.0, 20.0, 0.0, {30.0, 40.0, 40.0}},
      {40.0, 10.0, 20.0, 0.0, {20.0, 10.0, 10.0}},
      // Within the dead band nothing turns, however often.
      {10.0, 12.5, 1.0, 3.0, std::vector<double>(50, 10.0)},
      // Outside it the thruster turns until the rest lies within the band.
      {10.0, 14.5, 1.0, 3.0, {11.0, 12.0, 12.0, 12.0}},
  };
  for (const Case& c : cases) {
    ThrusterData d;
    d.direction = rad(c.from);
    d.turn_rate = rad(c.rate_deg) / 0.5F;  // per unit time, updates of 0.5
    d.direction_band = rad(c.band_deg);
    ThrusterSet set = thruster_set({d});
    for (std::size_t k = 0; k < c.path.size(); ++k) {
      const std::array<float, 2> pair = follow(set, 0.0F, rad(c.to), 0.5F);
      // -180 and 180 are the same direction.
      const double got = pair[1] / kDeg;
      const double diff = std::remainder(got - c.path[k], 360.0);
      EXPECT_NEAR(diff, 0.0, 1e-4) << c.from << " -> " << c.to << " update " << k + 1;
      EXPECT_GT(pair[1], -3.1415927F);
      EXPECT_LE(pair[1], 3.1415927F);
    }
  }
}

TEST(Thrusters, ThrustFollowsTheCommandAtTheRateLimitAndStopsAtTheScaledMaximum) {
  // Range -20 .. 80 (factor 1), tau 10: (hi - lo)/tau = 10 per unit time.
  ThrusterData d;
  d.type = 1;
  d.thrust_column = {-20.0F, 30.0F, 80.0F};
  d.directions = {0.0F};
  d.factors = {1.0F};
  d.tau = 10.0F;
  ThrusterSet set = thruster_set({d});
  for (int k = 1; k <= 20; ++k) {
    const std::array<float, 2> pair = follow(set, 200.0F, 0.0F, 0.5F);
    EXPECT_FLOAT_EQ(pair[0], std::fmin(5.0F * static_cast<float>(k), 80.0F)) << k;
  }
  // Down again towards a command inside the range: 5 per update, then exact.
  for (float expected : {75.0F, 70.0F, 68.0F, 68.0F}) {
    EXPECT_FLOAT_EQ(follow(set, 68.0F, 0.0F, 0.5F)[0], expected);
  }

  // Without a rate limit the thrust jumps to the clamped command.
  set.RTHR[7] = 0.0F;
  EXPECT_FLOAT_EQ(follow(set, -300.0F, 0.0F, 0.5F)[0], -20.0F);
  EXPECT_FLOAT_EQ(follow(set, 42.0F, 0.0F, 0.5F)[0], 42.0F);

  // A factor of 0.5 halves the limits.
  set.RTHR[static_cast<std::size_t>(17 + 3 * 3 - 1)] = 0.5F;
  EXPECT_FLOAT_EQ(follow(set, 200.0F, 0.0F, 0.5F)[0], 40.0F);
}

TEST(Thrusters, ThrustDeadBandHoldsTheThrustEvenOutsideTheLimits) {
  // Range 0 .. 100, dead band 5 percent; the thrust 96 lies above the new
  // maximum 90 once the factor drops to 0.9.
  ThrusterData d;
  d.type = 1;
  d.thrust_column = {0.0F, 100.0F};
  d.directions = {0.0F};
  d.factors = {0.9F};
  d.thrust = 96.0F;
  d.thrust_band = 0.05F;
  ThrusterSet set = thruster_set({d});
  EXPECT_FLOAT_EQ(follow(set, 92.0F, 0.0F, 0.5F)[0], 96.0F);  // |96 - 92| < 4.5
  EXPECT_FLOAT_EQ(follow(set, 91.6F, 0.0F, 0.5F)[0], 96.0F);  // 4.4, still inside
  EXPECT_FLOAT_EQ(follow(set, 91.4F, 0.0F, 0.5F)[0], 90.0F);  // 4.6: the clamped command
  EXPECT_FLOAT_EQ(follow(set, 50.0F, 0.0F, 0.5F)[0], 50.0F);  // outside: clamped command
}

TEST(Thrusters, ThrustFactorFromTheDirectionTable) {
  ThrusterData d;
  d.thrust_column = {0.0F, 100.0F};
  d.turn_rate = 100.0F;
  // The table starts at -90 degrees; directions below it are read a turn up.
  d.directions = {rad(-90.0), rad(0.0), rad(90.0), rad(270.0)};
  d.factors = {0.4F, 1.0F, 0.6F, 0.4F};
  struct Case {
    double direction;
    float factor;
  };
  const Case cases[] = {{0.0, 1.0F}, {45.0, 0.8F}, {-45.0, 0.7F}, {180.0, 0.5F}, {-135.0, 0.45F}};
  for (const Case& c : cases) {
    ThrusterSet set = thruster_set({d});
    float f = 0.0F;
    int ierr = 0;
    THRROT(set.KTHR, set.RTHR, rad(c.direction), 1.0F, f, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(f, c.factor, 1e-5F) << c.direction;
    // The thrust limit follows the factor.
    EXPECT_NEAR(follow(set, 500.0F, rad(c.direction), 1.0F)[0], 100.0F * c.factor, 1e-3F);
  }
  // Without a table every direction has the factor 1.
  ThrusterData plain;
  plain.turn_rate = 100.0F;
  for (double a : {-170.0, -30.0, 0.0, 95.0, 180.0}) {
    ThrusterSet set = thruster_set({plain});
    EXPECT_FLOAT_EQ(follow(set, 500.0F, rad(a), 1.0F)[0], 100.0F) << a;
  }
}

TEST(Thrusters, DirectionTableOutOfOrderIsReportedUpTheChain) {
  ThrusterData d;
  d.turn_rate = 1.0F;
  d.directions = {0.0F, 1.0F, 0.5F};
  d.factors = {1.0F, 1.0F, 1.0F};
  ThrusterSet set = thruster_set({d});
  UnitCapture out(kPrint);
  const std::array<float, 2> cmd = {50.0F, 0.3F};
  std::array<float, 6> F{};
  std::array<float, 2> pair{};
  int ierr = 0;
  FOTHR(set.KTHR, set.RTHR, cmd, F, pair, 0.1F, kIdentity, 2, 1, 1, 1, 0, 0, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<std::string> lines = out.lines();
  const std::vector<std::string> tail(lines.end() - 12, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - THRROT",
                                            " *** AT OR NEAR LABEL 1100, IERR =   -1   ***", "", "",
                                            " *** ERROR RETURN FROM ROUTINE - THRDYN",
                                            " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "", "",
                                            " *** ERROR RETURN FROM ROUTINE - FOTHR ",
                                            " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
  EXPECT_FLOAT_EQ(set.RTHR[4], 0.1F);  // the turn was made before the table was read
  EXPECT_EQ(set.RTHR[5], 0.0F);
}

TEST(Thrusters, DynamicPathPublishesTheForceInGlobalAxesAndNewtons) {
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_THRUSTER, 2, 3}] = 55;
  ThrusterData d;
  d.y = -10.0F;
  d.thrust = 4.0F;
  d.direction = 0.0F;
  // Heading 90 degrees: body x is global y.
  const std::array<float, 9> G = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const std::array<float, 2> cmd{};
  struct Case {
    int path, flag, exp1, exp2, state;
    bool published;
  };
  const Case cases[] = {
      {3, 1, 1, 0, 1, true},  {3, 0, 1, 0, 1, false}, {3, 0, 0, 1, 1, true},
      {2, 1, 1, 1, 1, false}, {3, 1, 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    hla.clear_record();
    d.export_flag = c.flag;
    d.state = c.state;
    ThrusterSet set = thruster_set({d});
    std::array<float, 6> F{};
    std::array<float, 2> pair{};
    int ierr = 0;
    FOTHR(set.KTHR, set.RTHR, cmd, F, pair, 0.5F, G, c.path, 0, 3, 2, c.exp1, c.exp2, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    if (!c.published) {
      EXPECT_TRUE(hla.updates.empty()) << c.path << c.flag << c.exp1 << c.exp2 << c.state;
      continue;
    }
    ASSERT_EQ(hla.updates.size(), 1u);
    EXPECT_EQ(hla.updates[0].object, 55);
    EXPECT_EQ(hla.updates[0].attribute, RecordingFederationPort::handle(HLA_FORCE_FORCE));
    // Body force (4, 0, 0) kN and moment (0, 0, 40) kNm, turned to global.
    EXPECT_EQ(hla.updates[0].values, (std::vector<double>{0.0, 4000.0, 0.0, 0.0, 0.0, 40000.0}));
    EXPECT_EQ(hla.sends, std::vector<int>{55});
  }

  hla.clear_record();
  hla.fail_call = 2;  // the send
  d.export_flag = 1;
  d.state = 1;
  ThrusterSet set = thruster_set({d});
  std::array<float, 6> F{};
  std::array<float, 2> pair{};
  int ierr = 0;
  UnitCapture out(kPrint);
  FOTHR(set.KTHR, set.RTHR, cmd, F, pair, 0.5F, G, 3, 0, 3, 2, 1, 0, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - FOTHR ",
                                      " *** AT OR NEAR LABEL 2000, IERR =   -1   ***", ""}));
  EXPECT_FLOAT_EQ(F[0], 4.0F);  // the force is formed before the export
}

}  // namespace
}  // namespace tendra::test::thrusters_test
