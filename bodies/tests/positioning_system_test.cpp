// The positioning system of a body, one call at a time: when the
// controller runs and when the thrusters only deliver, thruster failures,
// the switches, what is stored under which identifiers, and a refused
// element type.
#include "bodies/forces/positioning_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "bodies/forces/catenary_lines.h"
#include "bodies/tests/recording_federation_port.h"
#include "bodies/tests/thruster_records.h"
#include "bodies/tests/component_store_fixture.h"

namespace tendra::test::positioning_system_test {
namespace {

using Lines = std::vector<std::string>;
using V6 = std::array<float, 6>;
constexpr int kUnit = 66;
constexpr int kCodes = 26, kRows = 2;

struct System {
  ThrusterSet thr;
  std::vector<std::int32_t> kelm, kdyn = std::vector<std::int32_t>(22, 0);
  std::vector<float> relm, rdyn = std::vector<float>(51, 0.0F);
  std::vector<std::int32_t> ikelm, irelm;
  std::vector<float> dpwrk = std::vector<float>(146, 0.0F);
  std::vector<float> allwrk = std::vector<float>(15 * 4, 0.0F);
  std::vector<float> elmwrk = std::vector<float>(20, 0.0F);
  std::vector<std::int32_t> sw = std::vector<std::int32_t>(kCodes, 0);
  PositioningSystem S;
  PositioningStep step;
  TestComponentStore store{kCodes, kRows, -1.0F, -999.0F};
  DpUserData user;
  V6 P{}, Q{};
  std::array<float, 12> statot{};
  std::array<float, 9> gam = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  // Two azimuthing thrusters, the first with a failure time of 10.
  explicit System(int second_option = 0) {
    std::vector<ThrusterData> all(2);
    for (ThrusterData& d : all) {
      d.thrust_column = {0.0F, 1000.0F};
      d.directions = {0.0F};
      d.factors = {1.0F};
      d.thrust = 50.0F;
      d.y = 2.0F;
    }
    all[0].failure_option = 1;
    all[0].failure_time = 10.0F;
    all[1].failure_option = second_option;
    all[1].failure_time = 10.0F;
    all[1].y = -2.0F;
    thr = thruster_set(all);
    kdyn[0] = 1;
    kdyn[1] = 1;
    kdyn[4] = 1;
    pack_text("GLOBAL  ", std::span(kdyn).subspan(7, 2));
    kdyn[14] = kdyn[15] = kdyn[16] = 1;
    kdyn[20] = 1;
    sw[19] = sw[22] = sw[25] = 2;
    cw(58) = -5.0F;  // previous measurement: any controller step rewrites it
    step.DT = step.DTSUB = 0.5F;
    bind();
  }
  void bind() {
    S = {kelm,     relm,     ikelm,     irelm,     static_cast<int>(ikelm.size()),
         thr.KTHR, thr.RTHR, thr.IKTHR, thr.IRTHR, 2,
         4,        kdyn,     rdyn,      allwrk,    dpwrk,
         elmwrk,   0,        {}};
  }
  float& cw(int w) { return dpwrk[static_cast<std::size_t>(58 + w)]; }
  float& rthr(int j, int w) {
    return thr.RTHR[static_cast<std::size_t>(thr.IRTHR[static_cast<std::size_t>(j - 1)] + w - 2)];
  }
  std::int32_t kthr(int j, int w) const {
    return thr.KTHR[static_cast<std::size_t>(thr.IKTHR[static_cast<std::size_t>(j - 1)] + w - 2)];
  }
  int call() {
    int ierr = 0;
    const V6 none{};
    const ComponentStore st = store.view();
    FOPOSI(user, S, step, statot, gam, none, none, none, Q, P, statot, gam, st, 1, sw, kUnit, ierr);
    return ierr;
  }
};

TEST(PositioningSystem, ThrusterFailsOnceItsTimeIsReachedEvenInALaterIteration) {
  System s;
  s.sw[22] = 0;  // thrusters without positioning keep their thrust
  s.step.T = 9.9F;
  ASSERT_EQ(s.call(), 0);
  EXPECT_EQ(s.kthr(1, 3), 1);
  s.step.T = 10.0F;
  s.step.ITER = 2;
  s.step.KSUB = 2;
  ASSERT_EQ(s.call(), 0);
  EXPECT_EQ(s.kthr(1, 3), 0);
  EXPECT_EQ(s.rthr(1, 6), 0.0F);
  EXPECT_EQ(s.rthr(1, 7), 0.0F);
  // Only the second thruster pushes now: 50 along x at y = -2.
  EXPECT_EQ(s.Q, (V6{50, 0, 0, 0, 0, 100}));
  EXPECT_EQ(s.P, s.Q);
  s.step.T = 3.0F;
  ASSERT_EQ(s.call(), 0);
  EXPECT_EQ(s.kthr(1, 3), 0) << "a failed thruster stays failed";
}

TEST(PositioningSystem, ControllerRunsOnlyInTheFirstSubStepOfTheFirstIteration) {
  struct Case {
    int iter, ksub, sw23;
    bool runs;
  };
  for (const Case c :
       {Case{0, 1, 2, true}, Case{1, 1, 2, false}, Case{0, 2, 2, false}, Case{0, 1, 0, false}}) {
    System s;
    s.sw[22] = c.sw23;
    // A command the thrusters would follow if they were updated.
    s.allwrk[16] = 500.0F;
    s.step.ITER = c.iter;
    s.step.KSUB = c.ksub;
    ASSERT_EQ(s.call(), 0);
    EXPECT_EQ(s.cw(58) != -5.0F, c.runs) << c.iter << c.ksub << c.sw23;
    if (!c.runs) {
      // The thrusters deliver their last thrust.
      EXPECT_EQ(s.rthr(1, 6), 50.0F);
      EXPECT_EQ(s.Q[0], 100.0F);
    }
    // The realised thrust for the next step is kept at iteration 0 only.
    const bool kept = c.iter == 0 && c.sw23 >= 1;
    EXPECT_EQ(s.dpwrk[23] == s.Q[0], kept) << c.iter << c.ksub << c.sw23;
  }
}

TEST(PositioningSystem, NoControllerWhenEveryThrusterWithAFailureOptionHasFailed) {
  System both(1);
  both.step.T = 20.0F;
  ASSERT_EQ(both.call(), 0);
  EXPECT_EQ(both.cw(58), -5.0F);
  EXPECT_EQ(both.Q, (V6{}));
  // With one thruster that cannot fail the controller runs (on surge and
  // sway: one thruster cannot hold the heading as well).
  System one;
  one.kdyn[16] = 0;
  one.step.T = 20.0F;
  ASSERT_EQ(one.call(), 0);
  EXPECT_NE(one.cw(58), -5.0F);
}

TEST(PositioningSystem, WithoutTheThrusterSwitchNeitherThrustersNorController) {
  System s;
  s.sw[25] = 0;
  s.Q = {9, 9, 9, 9, 9, 9};
  ASSERT_EQ(s.call(), 0);
  EXPECT_EQ(s.Q, (V6{})) << "no thruster part";
  EXPECT_EQ(s.P, (V6{}));
  EXPECT_EQ(s.cw(58), -5.0F);
}

TEST(PositioningSystem, ResultsAreStoredUnderTheirCodesAndIdentifiers) {
  System s;
  s.kdyn[1] = 2;  // the model-based kind stores its 24 estimates
  for (int w = 25; w <= 27; ++w) s.rdyn[static_cast<std::size_t>(w - 1)] = 1.0F;
  for (int w = 25; w <= 27; ++w) s.cw(w) = 0.6F;
  s.cw(33) = 5.5F;
  std::vector<int> dp(24);
  for (int i = 0; i < 24; ++i) dp[static_cast<std::size_t>(i)] = i + 1;
  s.store.add(23, dp);
  s.store.add(26, {1, 2, 3, 4, 5, 6, 11, 12, 21, 22});
  s.step.ISTORE = 1;
  s.step.ROW = 2;
  ASSERT_EQ(s.call(), 0);
  EXPECT_EQ(s.store.value(23, 16, 2), 0.6F);
  EXPECT_EQ(s.store.value(23, 24, 2), 5.5F);
  EXPECT_EQ(s.store.value(26, 11, 2), s.rthr(1, 6));
  EXPECT_EQ(s.store.value(26, 22, 2), s.rthr(2, 5));
  EXPECT_EQ(s.store.value(26, 1, 2), s.Q[0]);
  EXPECT_EQ(s.store.value(26, 6, 2), s.Q[5]);
  EXPECT_EQ(s.store.value(26, 1, 1), -1.0F) << "other rows untouched";
}

TEST(PositioningSystem, ElementTypeOutsideTheLawsIsRefused) {
  System s;
  s.kelm = {8, 0, 0};
  s.relm = std::vector<float>(20, 0.0F);
  s.ikelm = {1};
  s.irelm = {1};
  s.bind();
  UnitCapture out(kUnit);
  EXPECT_EQ(s.call(), -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - FOPOSI",
                                " *** AT OR NEAR LABEL 1050, IERR =   -1   ***", ""}));
  EXPECT_EQ(s.cw(58), -5.0F) << "nothing after the failure";
}

// A fixed line from the body origin to the point (5, 0, 0): linear
// characteristic of 100 per unit length, not exported.
void add_fixed_line(System& s) {
  s.ikelm.push_back(static_cast<std::int32_t>(s.kelm.size() + 1));
  s.irelm.push_back(static_cast<std::int32_t>(s.relm.size() + 1));
  std::vector<std::int32_t> k(10, 0);
  k[0] = 1;
  k[2] = 1;
  k[3] = 2;  // N
  k[4] = 1;  // M
  k[6] = 1;  // linear readings
  std::vector<float> r(23, 0.0F);
  r[11] = 5.0F;  // fixed point x
  r[15] = 0.0F;  // X
  r[16] = 10.0F;
  r[18] = 0.0F;  // F
  r[19] = 1000.0F;
  s.kelm.insert(s.kelm.end(), k.begin(), k.end());
  s.relm.insert(s.relm.end(), r.begin(), r.end());
}

// A catenary line to an anchor at (X, 0, -150) with tension 1000 and
// fairlead angle 0.5 over horizontal distances 900 to 1000, exported.
void add_catenary(System& s, float X) {
  s.ikelm.push_back(static_cast<std::int32_t>(s.kelm.size() + 1));
  s.irelm.push_back(static_cast<std::int32_t>(s.relm.size() + 1));
  std::vector<std::int32_t> k(20, 0);
  k[0] = 3;
  k[2] = 1;
  k[3] = 2;
  k[4] = 2;
  k[7] = 1;   // export flag
  k[15] = 1;  // a straight line for the export
  std::vector<float> r(15 + 4 + 16, 0.0F);
  r[11] = X;
  r[13] = -150.0F;
  const float grid[4] = {900.0F, 1000.0F, 100.0F, 200.0F};
  for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(14 + i)] = grid[i];
  for (int i = 0; i < 4; ++i) {
    r[static_cast<std::size_t>(18 + i)] = 1000.0F;   // tension
    r[static_cast<std::size_t>(18 + 8 + i)] = 0.5F;  // angle
  }
  s.kelm.insert(s.kelm.end(), k.begin(), k.end());
  s.relm.insert(s.relm.end(), r.begin(), r.end());
}

TEST(PositioningSystem, CatenaryLinesArePublishedOnceUnderTheObjectAtTheLastOfThem) {
  RecordingFederationPort hla;
  reset_catenary_export();
  for (std::vector<float>& w : hla.cat_work_buf) w.assign(16, 0.0F);
  for (int o = 1; o <= 5; ++o) hla.objects[{HobjTable::HOBJ_POSELEM, o, 1}] = 100 + o;
  System s;
  s.sw[25] = 0;
  add_fixed_line(s);
  add_catenary(s, 950.0F);
  add_fixed_line(s);
  add_catenary(s, 950.0F);
  add_fixed_line(s);
  s.bind();
  s.S.NCAT = 2;
  s.step.EXP1 = 1;
  s.step.ISTORE = 1;
  s.store.add(20, {1, 2, 3, 4, 5, 6, 10, 11, 20, 21});
  ASSERT_EQ(s.call(), 0);
  // Objects advance after each fixed line and once after the last
  // catenary line: 1, (2), 2, 3 -> the lines go to object 3.
  EXPECT_EQ(hla.sends, std::vector<int>{103});
  const float cat = 1000.0F * std::cos(0.5F);
  EXPECT_NEAR(s.P[0], 3 * 500.0F + 2 * cat, 1e-2);
  EXPECT_NEAR(s.P[2], -2 * 1000.0F * std::sin(0.5F), 1e-2);
  EXPECT_EQ(s.store.value(20, 10, 1), 500.0F);
  EXPECT_EQ(s.store.value(20, 11, 1), 500.0F);
  EXPECT_EQ(s.store.value(20, 20, 1), 1000.0F);
  EXPECT_NEAR(s.store.value(20, 21, 1), cat, 1e-3);
  EXPECT_EQ(s.store.value(20, 1, 1), s.P[0]);
  reset_catenary_export();
}

TEST(PositioningSystem, EachCatenaryLineFailsWithItsOwnLabel) {
  RecordingFederationPort hla;
  reset_catenary_export();
  System s;
  add_catenary(s, 950.0F);
  add_fixed_line(s);
  add_catenary(s, 1200.0F);  // off its table
  s.bind();
  s.S.NCAT = 2;
  UnitCapture out(kUnit);
  EXPECT_EQ(s.call(), -1);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (Lines{"", " *** ERROR RETURN FROM ROUTINE - FOPOSI",
                   " *** AT OR NEAR LABEL 1401, IERR =   -1   ***", ""}));
  // The first line and the fixed line are in the partial sum.
  EXPECT_NEAR(s.P[0], 500.0F + 1000.0F * std::cos(0.5F), 1e-2);
  reset_catenary_export();
}

}  // namespace
}  // namespace tendra::test::positioning_system_test
