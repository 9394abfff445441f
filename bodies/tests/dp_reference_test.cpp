// The positioning reference of the dynamic path: the following filters
// start at rest on the followed point and pass a constant (and a constant
// speed) unchanged; the fixed, federation and user references.
#include "bodies/forces/dp_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/tests/recording_federation_port.h"
#include "bodies/tests/user_routine_log.h"
#include "bodies/user_library.h"

namespace tendra::test::dp_reference_test {
namespace {

using Lines = std::vector<std::string>;
using A3 = std::array<float, 3>;
constexpr int kUnit = 63;

struct Ref {
  std::vector<std::int32_t> kdyn = std::vector<std::int32_t>(22, 0);
  std::vector<float> rdyn = std::vector<float>(51, 0.0F);
  std::vector<float> dpwrk = std::vector<float>(146, 0.0F);
  std::array<float, 12> statr{};
  std::array<float, 9> gamr = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  A3 eta = {1.0F, 2.0F, 0.1F}, vr{};
  DpUserData user;
  explicit Ref(const char* type) {
    pack_text(type, std::span(kdyn).subspan(7, 2));
    kdyn[0] = 2;
    kdyn[12] = 2;
    kdyn[13] = 2;
    rdyn[9] = 10.0F;  // filter period
  }
  void set_body(float x, float y, float psi) {
    statr[0] = x;
    statr[1] = y;
    statr[5] = psi;
    const float c = std::cos(psi), s = std::sin(psi);
    gamr = {c, s, 0, -s, c, 0, 0, 0, 1};
  }
  int step(int istep, int exp1 = 1) {
    int ierr = 0;
    vr = {0.0F, 0.0F, 0.0F};
    REFDP(user, dpwrk, 1, istep, exp1, kdyn, rdyn, eta, statr, gamr, 0.5F, vr, kUnit, ierr);
    return ierr;
  }
};

TEST(DpReference, FollowingStartsOnThePointAtRestAndPassesAConstantSpeed) {
  Ref r("OTHER   ");
  r.rdyn[6] = 10.0F;  // followed point (10, 0) on the reference body
  r.rdyn[8] = 0.2F;   // heading offset
  r.set_body(100.0F, 50.0F, 1.5707964F);
  ASSERT_EQ(r.step(1), 0);
  // Heading 90 degrees turns the point to (0, 10) from the body.
  EXPECT_NEAR(r.rdyn[0], 100.0F, 1e-4);
  EXPECT_NEAR(r.rdyn[1], 60.0F, 1e-4);
  EXPECT_NEAR(r.rdyn[2], 1.5707964F + 0.2F, 1e-6);
  EXPECT_EQ(r.vr, (A3{0.0F, 0.0F, 0.0F}));

  // The body moves at (0.4, -0.2) per unit time: after the transient the
  // reference lags but its velocity is the body's (unit gain at zero
  // frequency); the heading output settles on a fixed heading.
  for (int istep = 2; istep <= 400; ++istep) {
    const float t = 0.5F * float(istep - 1);
    r.set_body(100.0F + 0.4F * t, 50.0F - 0.2F * t, 1.0F);
    ASSERT_EQ(r.step(istep), 0);
  }
  EXPECT_NEAR(r.vr[0], 0.4F, 2e-3);
  EXPECT_NEAR(r.vr[1], -0.2F, 2e-3);
  EXPECT_EQ(r.vr[2], 0.0F);
  EXPECT_NEAR(r.rdyn[2], 1.2F, 1e-4);
}

TEST(DpReference, FixedReferenceAndFollowingNeedTheirSwitches) {
  Ref global("GLOBAL  ");
  global.rdyn[0] = 5.0F;
  global.set_body(100.0F, 50.0F, 0.0F);
  ASSERT_EQ(global.step(1), 0);
  EXPECT_EQ(global.rdyn[0], 5.0F);

  Ref mode1("OTHER   ");
  mode1.kdyn[0] = 1;  // following needs mode 2
  mode1.rdyn[0] = 5.0F;
  mode1.set_body(100.0F, 50.0F, 0.0F);
  ASSERT_EQ(mode1.step(1), 0);
  EXPECT_EQ(mode1.rdyn[0], 5.0F);
}

TEST(DpReference, FederationReferenceReadsPositionAndVelocity) {
  RecordingFederationPort hla;
  hla.objects[{HobjTable::HOBJ_REFPOINT, 1, 1}] = 31;
  const int pos = RecordingFederationPort::handle(HLA_REFPOINT_POSITION);
  const int vel = RecordingFederationPort::handle(HLA_REFPOINT_VELOCITY);
  hla.received[{31, pos}] = {7.0, 8.0, -1.0, 0.0, 0.0, 0.5};
  hla.received[{31, vel}] = {0.1, 0.2, 0.0, 0.0, 0.0, 0.03};
  Ref r("HLAREF  ");
  r.kdyn[0] = 1;
  ASSERT_EQ(r.step(3), 0);
  EXPECT_EQ(r.rdyn[0], 7.0F);
  EXPECT_EQ(r.rdyn[1], 8.0F);
  EXPECT_EQ(r.rdyn[2], 0.5F);
  EXPECT_EQ(r.vr, (A3{0.1F, 0.2F, 0.03F}));

  // Without the federation switch the reference stays, silently.
  Ref quiet("HLAREF  ");
  quiet.kdyn[0] = 1;
  quiet.rdyn[0] = 3.0F;
  hla.clear_record();
  ASSERT_EQ(quiet.step(3, 0), 0);
  EXPECT_EQ(quiet.rdyn[0], 3.0F);
  EXPECT_TRUE(hla.gets.empty());
}

TEST(DpReference, FailingFederationReadIsReported) {
  RecordingFederationPort hla;
  hla.objects[{HobjTable::HOBJ_REFPOINT, 1, 1}] = 31;
  hla.fail_call = 2;  // the velocity read
  UnitCapture out(kUnit);
  Ref r("HLAREF  ");
  r.kdyn[0] = 1;
  EXPECT_EQ(r.step(3), -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - REFDP ",
                                " *** AT OR NEAR LABEL 4000, IERR =   -1   ***", ""}));
}

TEST(DpReference, UserReferenceOverridesTheFollowedOne) {
  UserRoutineLog log;
  body_storage_reset();
  int ierr = 0;
  ALLOCATE_STOR(1, 1, 2, 1, 4, kUnit, ierr);
  int st = 0;
  // One body, no forces, couplings or winches: slot 1 + 0 + 0 + 0 + 1.
  DMOD_OPEN(stor_items().STOR_ITEM_HANDLE[1], st, TENDRA_TEST_FORTRAN_USER_LIB, "dpref_");
  ASSERT_EQ(st, 0);
  Ref r("EXTREF  ");
  const std::vector<std::int32_t> idim(160, 0);
  r.user.IDIM = idim;
  r.user.NBDY = 1;
  r.rdyn[6] = 10.0F;
  r.set_body(100.0F, 50.0F, 0.0F);
  ASSERT_EQ(r.step(1), 0);
  const std::vector<LoggedCall> calls = log.calls();
  ASSERT_EQ(calls.size(), 1u);
  // The routine saw the followed reference and put its own in place.
  EXPECT_NEAR(calls[0].real_arg(15, 0), 110.0, 1e-4);
  EXPECT_FLOAT_EQ(r.rdyn[0], r.eta[0] + 1.0F);
  EXPECT_FLOAT_EQ(r.rdyn[3], 0.5F);
  EXPECT_FLOAT_EQ(r.vr[1], 0.2F);
  DMOD_RELEASE(stor_items().STOR_ITEM_HANDLE[1], st);
  body_storage_reset();
}

}  // namespace
}  // namespace tendra::test::dp_reference_test
