// The static balance and the DP step of a body, read back from the thruster
// commands the allocation leaves: the force that four azimuthing thrusters
// deliver with those commands is the demanded force.
#include "bodies/forces/dynamic_positioning.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/packed_text.h"
#include "bodies/tests/thruster_records.h"

namespace tendra::test::dynamic_positioning_test {
namespace {

using A3 = std::array<float, 3>;
using V6 = std::array<float, 6>;
constexpr int kUnit = 65;
// Room for eight thrusters while four are in use, so the blocks of allwrk are spaced by kNc and
// not by the thruster count.
constexpr int kNc = 8;

struct Body {
  ThrusterSet thr;
  std::vector<std::int32_t> kdyn = std::vector<std::int32_t>(22, 0);
  std::vector<float> rdyn = std::vector<float>(51, 0.0F);
  std::vector<float> allwrk = std::vector<float>(15 * kNc, 0.0F);
  std::array<float, 12> state{};
  std::array<float, 9> gamma = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  DpThrusters T;

  explicit Body(int kind) {
    std::vector<ThrusterData> all;
    // The thrusters stand at the corners of a 20 by 10 rectangle, so together they can deliver
    // surge, sway and yaw moment.
    const float xs[4] = {10, 10, -10, -10}, ys[4] = {5, -5, 5, -5};
    for (int j = 0; j < 4; ++j) {
      ThrusterData d;
      d.x = xs[j];
      d.y = ys[j];
      d.thrust_column = {0.0F, 1.0E5F};
      d.directions = {0.0F};
      d.factors = {1.0F};
      all.push_back(d);
    }
    thr = thruster_set(all);
    kdyn[0] = 1;
    kdyn[1] = kind;
    kdyn[4] = 1;
    pack_text("GLOBAL  ", std::span(kdyn).subspan(7, 2));
    kdyn[14] = kdyn[15] = kdyn[16] = 1;
    kdyn[20] = 1;
    // T is filled last because it refers to the thruster records and to allwrk. The allocation
    // writes through it into this body's allwrk, which commanded() reads.
    T = {thr.KTHR, thr.RTHR, thr.IKTHR, thr.IRTHR, 4, kNc, allwrk};
  }

  // Surge, sway and yaw moment of the commanded thrusts.
  A3 commanded() const {
    A3 f{};
    for (int j = 0; j < 4; ++j) {
      // The commands start at word 5 kNc = 40 as pairs of thrust and azimuth: thruster j has its
      // thrust at 40 + 2j and its angle at 41 + 2j.
      const float t = allwrk[static_cast<std::size_t>(5 * kNc + 2 * j)];
      const float a = allwrk[static_cast<std::size_t>(5 * kNc + 2 * j + 1)];
      // IRTHR gives where each thruster's real record starts; its first two words are x and y.
      const float x = thr.RTHR[static_cast<std::size_t>(thr.IRTHR[static_cast<std::size_t>(j)])];
      const float y =
          thr.RTHR[static_cast<std::size_t>(thr.IRTHR[static_cast<std::size_t>(j)] + 1)];
      f[0] += t * std::cos(a);
      f[1] += t * std::sin(a);
      // The moment is x Fy - y Fx: a thrust of 100 at azimuth 0 from (10, 5) gives -500.
      f[2] += x * t * std::sin(a) - y * t * std::cos(a);
    }
    return f;
  }
};

// Each load has its own size, so a sum shows which loads went in: a surge of 111 is wind, drift
// and current, and 5111 adds the 1000 and 4000 of the last two.
const V6 kWind = {1, 2, 0, 0, 0, 3}, kDrift = {10, 20, 0, 0, 0, 30},
         kCur = {100, 200, 0, 0, 0, 300}, kElem = {1000, 2000, 0, 0, 0, 3000},
         kCpl = {4000, 5000, 0, 0, 0, 6000};

TEST(DynamicPositioning, StaticBalanceWithoutGainsMeetsTheSelectedLoads) {
  struct Case {
    int mooring, wind;
    A3 demand;  // minus the loads the options select
    A3 left;    // what is left to the controller (RDYN 13-15)
  };
  // Drift and current appear in both the demand and the remainder. Wind and the pair kElem and
  // kCpl appear in just one: wind option 1 keeps the 1 out of the demand, and mooring option 1
  // moves the 5000 into it. So case one demands 110 and leaves 110 + 1 + 5000 = 5111.
  const Case cases[] = {
      {0, 1, {-110, -220, -330}, {5111, 7222, 9333}},
      {1, 2, {-5111, -7222, -9333}, {110, 220, 330}},
      {0, 3, {-111, -222, -333}, {5110, 7220, 9330}},
  };
  for (const Case& c : cases) {
    Body b(1);
    b.kdyn[3] = c.mooring;
    b.kdyn[4] = c.wind;
    b.kdyn[6] = 1;
    b.state[0] = 3.0F;  // an offset the zero gains ignore
    b.rdyn[3] = 2.0F;
    int ierr = 0;
    STADP(b.kdyn, b.rdyn, b.state, b.gamma, 1000.0F, 1.0E5F, kWind, kDrift, kCur, kElem, kCpl, b.T,
          kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    const A3 f = b.commanded();
    for (int k = 0; k < 3; ++k) {
      // The tolerance of 0.1 percent is 0.11 on a demand of 110, tight enough to notice a wind
      // load of 1 on the wrong side.
      EXPECT_NEAR(f[k], c.demand[k], 1e-3 * std::abs(c.demand[k])) << c.mooring << c.wind << k;
      // The loads are small whole numbers that a float holds exactly, so equality can be asked
      // for.
      EXPECT_EQ(b.rdyn[static_cast<std::size_t>(12 + k)], c.left[k]) << c.mooring << c.wind << k;
    }
  }
}

TEST(DynamicPositioning, StaticBalanceRestoresTheOffsetByTheGains) {
  // Reference point at the origin: each freedom's gain times its offset.
  Body b(1);
  // The three gains sit in rdyn words 15 to 17. The demand opposes the offset: -50 x 1, -60 x 2 =
  // -120 and -7000 x 0.1 = -700.
  b.rdyn[15] = 50.0F;
  b.rdyn[16] = 60.0F;
  b.rdyn[17] = 7000.0F;
  b.state = {1.0F, 2.0F, 0, 0, 0, 0.1F};
  const V6 none{};
  int ierr = 0;
  STADP(b.kdyn, b.rdyn, b.state, b.gamma, 1000.0F, 1.0E5F, none, none, none, none, none, b.T, kUnit,
        ierr);
  ASSERT_EQ(ierr, 0);
  const A3 f = b.commanded();
  EXPECT_NEAR(f[0], -50.0F, 1e-3);
  EXPECT_NEAR(f[1], -120.0F, 1e-3);
  EXPECT_NEAR(f[2], -700.0F, 1e-2);

  // The velocity controller has no static force: the commands stay.
  Body v(5);
  // Filled with 7 so that a single command word written by the call would show.
  std::fill(v.allwrk.begin(), v.allwrk.end(), 7.0F);
  STADP(v.kdyn, v.rdyn, v.state, v.gamma, 1000.0F, 1.0E5F, kWind, kDrift, kCur, kElem, kCpl, v.T,
        kUnit, ierr);
  EXPECT_EQ(v.allwrk, std::vector<float>(15 * kNc, 7.0F));
}

TEST(DynamicPositioning, StepWithoutControllerOrWithModeOff) {
  const std::array<float, 12> st{};
  const std::array<float, 9> g = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const V6 none{};
  std::vector<float> dpwrk(146, 0.0F);
  DpUserData user;
  // Kind 4: nothing at all.
  Body four(4);
  std::fill(four.allwrk.begin(), four.allwrk.end(), 7.0F);
  A3 tau = {9, 9, 9}, vr{};
  // The counters start at -1, so the 0 and 1 expected below must have been set by DYNPOS.
  int n = -1, s = -1, ierr = 0;
  DYNPOS(user, 1, 0.5F, 3, 0, tau, vr, four.kdyn, four.rdyn, st, g, st, g, none, none, none, 1, 3,
         dpwrk, four.T, n, s, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(tau, (A3{9, 9, 9}));
  EXPECT_EQ(four.allwrk, std::vector<float>(15 * kNc, 7.0F));

  // Mode 0 after an allocation: zero demand, the thrust commands set to 0.
  Body off(1);
  off.rdyn[15] = 50.0F;
  off.state[0] = 1.0F;
  // A static balance with an offset of 1 and a gain of 50 first leaves real thrusts in the
  // commands; otherwise the zeros checked at the end would prove nothing.
  STADP(off.kdyn, off.rdyn, off.state, off.gamma, 1.0F, 1.0F, none, none, none, none, none, off.T,
        kUnit, ierr);
  ASSERT_GT(std::abs(off.commanded()[0]), 1.0F);
  // The mode is switched off only after that balance, so the step meets commands from an earlier
  // allocation.
  off.kdyn[0] = 0;
  DYNPOS(user, 1, 0.5F, 3, 0, tau, vr, off.kdyn, off.rdyn, st, g, st, g, none, none, none, 1, 3,
         dpwrk, off.T, n, s, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // tau still held the 9s of the first part, so the zero demand was written by this call.
  EXPECT_EQ(tau, (A3{0, 0, 0}));
  // Only the thrust of each pair is checked; the azimuth beside it is left open.
  for (int j = 0; j < 4; ++j)
    EXPECT_EQ(off.allwrk[static_cast<std::size_t>(5 * kNc + 2 * j)], 0.0F);
}

}  // namespace
}  // namespace tendra::test::dynamic_positioning_test
