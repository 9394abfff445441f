// Controller selection and the filtered PID controllers of the dynamic
// positioning: the error the PID acts on, the feed-forward filter, the
// federation's modes read through a recording port, and the failures.
#include "bodies/forces/dp_controllers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::dp_controllers_test {
namespace {

using Lines = std::vector<std::string>;
using A3 = std::array<float, 3>;
constexpr int kUnit = 62;

// CW word w (from 1).
float& cw(std::vector<float>& CW, int w) {
  return CW[static_cast<std::size_t>(w - 1)];
}

TEST(DpControllers, PidWithoutFiltersActsOnTheRawPositionInHeadingZeroAxes) {
  // Zero filter matrices keep every filtered state at 0, so the body axes
  // are those of heading 0 and the filtered position is the origin.
  std::vector<float> CW(87, 0.0F);
  const float g1[9] = {2, 0, 0, 0, 3, 0, 0, 0, 4};
  for (int k = 0; k < 9; ++k) cw(CW, 1 + k) = g1[k];
  for (int k = 0; k < 3; ++k) cw(CW, 19 + 4 * k) = 0.5F;  // G3 diagonal
  const A3 eta = {7.0F, -4.0F, 1.0F}, etar = {1.0F, 2.0F, 0.25F}, vr{};
  const std::array<float, 2> refpt = {0.5F, 0.2F};
  A3 tau{};
  PIDSIM(eta, etar, refpt, CW, 0.1F, vr, tau);
  const float e1 = 1.0F - 0.5F, e2 = 2.0F - 0.2F, e3 = 0.25F;
  const float t1 = 2 * e1 + 0.5F * 0.1F * e1, t2 = 3 * e2 + 0.5F * 0.1F * e2;
  const float t3 = 4 * e3 + 0.5F * 0.1F * e3;
  EXPECT_NEAR(tau[0], t1, 1e-5);
  EXPECT_NEAR(tau[1], t2, 1e-5);
  EXPECT_NEAR(tau[2], t3 - 0.2F * t1 + 0.5F * t2, 1e-5);
  for (int w : {61, 62, 70, 71, 77, 78, 83, 84}) EXPECT_EQ(cw(CW, w), 0.0F) << w;
  EXPECT_EQ(cw(CW, 58), 7.0F);  // previous measurement
  EXPECT_EQ(cw(CW, 67), 7.0F);  // e = eta
  EXPECT_EQ(cw(CW, 82), 1.0F);  // o = eta
  EXPECT_NEAR(cw(CW, 85), e1 * 0.1F, 1e-7);
}

TEST(DpControllers, PidHeadingErrorIsNotWrapped) {
  // Filter 5 averages its last two inputs into the filtered heading.
  std::vector<float> CW(87, 0.0F);
  cw(CW, 9) = 1.0F;   // G1(3, 3)
  cw(CW, 56) = 1.0F;  // B5 = (1, 0)
  cw(CW, 82) = -3.1F;
  const A3 eta = {0.0F, 0.0F, -3.1F}, etar = {0.0F, 0.0F, 3.1F}, vr{};
  const std::array<float, 2> refpt{};
  A3 tau{};
  PIDSIM(eta, etar, refpt, CW, 0.1F, vr, tau);
  EXPECT_NEAR(cw(CW, 83), -3.1F, 1e-6);
  EXPECT_NEAR(tau[2], 6.2F, 1e-5);
}

TEST(DpControllers, VelocityPidActsOnTheVelocityErrorAndItsIntegral) {
  std::vector<float> CW(87, 0.0F);
  cw(CW, 1) = 2.0F;
  cw(CW, 5) = 2.0F;
  cw(CW, 9) = 2.0F;
  cw(CW, 10) = 5.0F;
  cw(CW, 14) = 5.0F;
  cw(CW, 18) = 5.0F;
  cw(CW, 19) = 99.0F;  // G3 is not used
  const A3 eta = {3.0F, 4.0F, 0.5F}, vr = {1.0F, -1.0F, 0.1F};
  const std::array<float, 2> refpt{};
  A3 tau{};
  for (int step = 1; step <= 2; ++step) {
    VELPID(eta, refpt, CW, 0.5F, vr, tau);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(tau[k], 2 * vr[k] + 5 * vr[k] * 0.5F * step, 1e-5);
  }
}

// A body's positioning data for ADMDP.
struct Dp {
  std::vector<std::int32_t> kdyn = std::vector<std::int32_t>(22, 0);
  std::vector<float> rdyn = std::vector<float>(51, 0.0F);
  std::vector<float> dpwrk = std::vector<float>(59 + 87, 0.0F);
  std::array<float, 12> statot{};
  std::array<float, 9> gamtot = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, 6> wind{}, elem{}, cpl{};
  A3 taup{}, tau{}, vr{};
  DpUserData user;
  int nstore = -1, istart = -1;
  explicit Dp(int kind) {
    kdyn[0] = 1;
    kdyn[1] = kind;
    kdyn[4] = 1;
  }
  void set_heading(float psi) {
    statot[5] = psi;
    const float c = std::cos(psi), s = std::sin(psi);
    gamtot = {c, s, 0, -s, c, 0, 0, 0, 1};
  }
  int step(int istep, int module = 3, int exp1 = 1) {
    int ierr = 0;
    ADMDP(user, kdyn, rdyn, statot, gamtot, 0.5F, istep, wind, elem, cpl, taup, tau, dpwrk, vr, 1,
          module, exp1, nstore, istart, kUnit, ierr);
    return ierr;
  }
};

TEST(DpControllers, FilteredWindFeedForwardStartsAtTheWindAndThenLags) {
  // Model-based kind with no gains: after the start phase the demanded
  // force is minus the feed-forward.
  Dp dp(2);
  dp.kdyn[4] = 3;
  dp.rdyn[11] = 20.0F;                                                        // filter period
  for (int k = 18; k < 27; ++k) dp.rdyn[static_cast<std::size_t>(k)] = 1.0F;  // speeds, masses
  for (int k = 59 + 24; k < 59 + 27; ++k) dp.dpwrk[static_cast<std::size_t>(k)] = 0.5F;
  dp.wind = {100.0F, -50.0F, 0, 0, 0, 30.0F};
  for (int istep = 1; istep <= 22; ++istep) ASSERT_EQ(dp.step(istep), 0);
  EXPECT_EQ(dp.nstore, 24);
  EXPECT_EQ(dp.istart, 10);
  EXPECT_NEAR(dp.tau[0], -100.0F, 1e-3);
  EXPECT_NEAR(dp.tau[1], 50.0F, 1e-3);
  EXPECT_NEAR(dp.tau[2], -30.0F, 1e-3);
  dp.wind[0] = 200.0F;
  ASSERT_EQ(dp.step(23), 0);
  EXPECT_LT(dp.tau[0], -100.0F);
  EXPECT_GT(dp.tau[0], -150.0F);
}

TEST(DpControllers, FederationModeIsTheValuePlusATenthTruncated) {
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_DPFORCE, 1, 1}] = 55;
  const int ap = RecordingFederationPort::handle(HLA_FORCE_ATTACK_POINT);
  const int force = RecordingFederationPort::handle(HLA_FORCE_FORCE);
  hla.received[{55, force}] = {1000.0, 0.0, 0.0, 0.0, 0.0, 2000.0};

  Dp dp(5);
  dp.kdyn[21] = 1;
  dp.rdyn[3] = 1.0F;  // reference point (1, 0)
  dp.set_heading(1.5707964F);
  dp.statot[0] = 8.0F;
  dp.statot[1] = 9.0F;

  // 1.85 + 0.1 truncates to 1: the force is 0.
  hla.received[{55, ap}] = {1.85, 0.0, 0.0};
  dp.vr = {3.0F, 0.0F, 0.0F};
  ASSERT_EQ(dp.step(5), 0);
  EXPECT_EQ(dp.kdyn[21], 1);
  EXPECT_EQ(dp.tau, (A3{0.0F, 0.0F, 0.0F}));

  // 1.95 gives mode 2: the federation's force (tonnes) in body axes at
  // heading 90 degrees, its moment about the origin with the reference
  // point's lever.
  hla.received[{55, ap}] = {1.95, 0.0, 0.0};
  ASSERT_EQ(dp.step(6), 0);
  EXPECT_EQ(dp.kdyn[21], 2);
  EXPECT_NEAR(dp.tau[0], 0.0F, 1e-6);
  EXPECT_NEAR(dp.tau[1], -1.0F, 1e-6);
  EXPECT_NEAR(dp.tau[2], 2.0F - 1.0F, 1e-6);

  // While the mode is 2 the reference is pulled to the body and the
  // reference velocity is 0.
  ASSERT_EQ(dp.step(7), 0);
  EXPECT_EQ(dp.rdyn[0], 8.0F);
  EXPECT_EQ(dp.rdyn[1], 9.0F);
  EXPECT_EQ(dp.vr, (A3{0.0F, 0.0F, 0.0F}));

  // Only the dynamic path with the first export switch asks.
  hla.clear_record();
  ASSERT_EQ(dp.step(8, 2, 1), 0);
  ASSERT_EQ(dp.step(9, 3, 0), 0);
  EXPECT_TRUE(hla.gets.empty());
}

TEST(DpControllers, FailuresReportTheKindsLabel) {
  RecordingFederationPort hla;
  hla.objects[{HobjTable::HOBJ_DPFORCE, 1, 1}] = 55;
  UnitCapture out(kUnit);
  Dp none(4);
  EXPECT_EQ(none.step(3), -1);
  Dp unknown(7);
  EXPECT_EQ(unknown.step(3), -1);  // the caller reports
  Dp read(1);
  read.kdyn[21] = 1;
  hla.fail_call = 1;
  EXPECT_EQ(read.step(3), -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - ADMDP ",
                                " *** AT OR NEAR LABEL 4000, IERR =   -1   ***", "", "",
                                " *** ERROR RETURN FROM ROUTINE - ADMDP ",
                                " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::test::dp_controllers_test
