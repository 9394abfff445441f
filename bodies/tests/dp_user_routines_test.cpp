// The positioning user routines called in the Fortran test library: what
// the routine receives in each place, what comes back, the slots they are
// found in, and a failing routine reported by its caller.
#include "bodies/forces/dp_user_routines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/tests/user_routine_log.h"
#include "bodies/user_library.h"

namespace tendra::test::dp_user_routines_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kUnit = 61;

// Two bodies, one external force, one coupling and one winch: the reference
// routine of body 2 sits in slot 2 + 1 + 1 + 1 + 2 = 7.
struct UserFixture {
  // Each array has its own fill value (11, 2.5, 4.25, 9), so a logged argument can be traced to
  // the array it came from.
  std::vector<std::int32_t> iwa = std::vector<std::int32_t>(8, 11);
  std::vector<float> rwa = std::vector<float>(8, 2.5F);
  std::vector<double> dwa = std::vector<double>(4, 4.25);
  std::vector<std::int32_t> ipdms = std::vector<std::int32_t>(4, 9);
  std::vector<std::int32_t> idim = std::vector<std::int32_t>(160, 0);
  // Set s covers columns prang[s-1] up to, but not including, prang[s]. Set 1 is columns 1 and 2,
  // set 2 is columns 3 to 5.
  std::vector<std::int32_t> prang = {1, 3, 6};
  DpUserData U;
  UserRoutineLog log;

  UserFixture() {
    idim[82] = 1;
    idim[153] = 1;
    U = {iwa, rwa, dwa, ipdms, idim, prang, 2, 1};
    // The body storage is shared by the whole process, so it is emptied before this fixture lays
    // out its own.
    body_storage_reset();
    int ierr = 0;
    // The third size, 7, makes room for library handles up to slot 7, the highest one a test here
    // loads.
    ALLOCATE_STOR(2, 1, 7, 1, 4, kUnit, ierr);
    // Marks the first stored column. The reference test expects this 1.25 back as argument 9.
    stor_columns().STOR_COL_POS[0] = 1.25F;
    STOR_SET_FLAG(4);
  }
  ~UserFixture() {
    int st = 0;
    // Handles are released while the storage still holds them, so this loop has to run before the
    // reset. A zero handle marks a slot that was not loaded.
    for (std::int32_t& h : stor_items().STOR_ITEM_HANDLE) {
      if (h != 0) DMOD_RELEASE(h, st);
    }
    body_storage_reset();
  }
  // Slots count from 1 and the handle array from 0. ASSERT_EQ leaves only this helper, so a test
  // whose library does not load still runs on to its call.
  void load(int slot, const char* routine) {
    int st = 0;
    DMOD_OPEN(stor_items().STOR_ITEM_HANDLE[static_cast<std::size_t>(slot - 1)], st,
              TENDRA_TEST_FORTRAN_USER_LIB, routine);
    ASSERT_EQ(st, 0);
  }
};

TEST(DpUserRoutines, ForceRoutineGetsTheBodyDataAndReturnsTheForce) {
  UserFixture f;
  f.load(2, "dpexfo_");
  std::array<float, 3> eta = {1.0F, 2.0F, 0.3F}, vr = {0.1F, 0.2F, 0.3F}, tau{};
  // Words 0 to 2 are the reference and words 3 and 4 the reference point, which the call also
  // passes separately as a subspan. The rest are zero.
  std::array<float, 10> rdyn = {4.0F, 6.0F, 0.5F, 1.5F, -2.5F};
  std::array<float, 36> cw{};
  cw[0] = 12.5F;
  int ierr = 0;
  EXDPFO(f.U, 2, 2, eta, rdyn, std::span(rdyn).subspan(3, 2), cw, vr, tau, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<LoggedCall> calls = f.log.calls();
  ASSERT_EQ(calls.size(), 1u);
  const LoggedCall& c = calls[0];
  EXPECT_EQ(c.routine, "dpexfo_");
  EXPECT_EQ(c.count, 19);
  EXPECT_EQ(c.int_arg(1), 11);
  EXPECT_EQ(c.real_arg(3), 4.25);
  EXPECT_EQ(c.int_arg(5), 4);  // the storage mode
  EXPECT_EQ(c.int_arg(6), 2);  // the current body
  // For set 2 the column count (6 - 3) and the first column are both 3, so these two lines cannot
  // tell the arguments apart. The reference test uses set 1, where they differ.
  EXPECT_EQ(c.int_arg(7), 3);  // set 2: columns 3 .. 5
  EXPECT_EQ(c.int_arg(8), 3);
  EXPECT_FLOAT_EQ(c.real_arg(13, 2), 0.3F);
  EXPECT_FLOAT_EQ(c.real_arg(14, 1), 6.0F);
  EXPECT_FLOAT_EQ(c.real_arg(15, 1), -2.5F);
  EXPECT_FLOAT_EQ(c.real_arg(16), 12.5F);
  EXPECT_FLOAT_EQ(c.real_arg(17, 2), 0.3F);
  // The library's force: 10 (reference - measured) + reference velocity.
  EXPECT_FLOAT_EQ(tau[0], 30.1F);
  EXPECT_FLOAT_EQ(tau[1], 40.2F);
  EXPECT_FLOAT_EQ(tau[2], 2.3F);
}

TEST(DpUserRoutines, ReferenceRoutineIsFoundInItsSlotAndMovesTheReference) {
  UserFixture f;
  f.load(7, "dpref_");
  std::array<float, 3> eta = {1.0F, 2.0F, 0.3F}, ref = {9.0F, 9.0F, 9.0F}, vr{};
  std::array<float, 2> refpt = {1.0F, -1.0F};
  int ierr = 0;
  EXDPR(f.U, 1, 2, eta, refpt, ref, vr, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<LoggedCall> calls = f.log.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].routine, "dpref_");
  // Set 1 has 3 - 1 = 2 columns starting at column 1: argument 7 is the count and argument 8 the
  // first column.
  EXPECT_EQ(calls[0].int_arg(7), 2);
  EXPECT_EQ(calls[0].int_arg(8), 1);
  EXPECT_FLOAT_EQ(calls[0].real_arg(9), 1.25F);
  EXPECT_FLOAT_EQ(calls[0].real_arg(15, 0), 9.0F);
  // The incoming 9s are replaced by values built on the measured position, 1 + 1 and 0.3 + 3,
  // while the reference point is moved by 0.5 from what was passed in.
  EXPECT_FLOAT_EQ(ref[0], 2.0F);
  EXPECT_FLOAT_EQ(ref[2], 3.3F);
  EXPECT_FLOAT_EQ(refpt[0], 1.5F);
  EXPECT_FLOAT_EQ(refpt[1], -0.5F);
  EXPECT_FLOAT_EQ(vr[2], 0.3F);
}

TEST(DpUserRoutines, FailuresAreReportedByTheCaller) {
  UserFixture f;
  f.load(7, "dpref_");
  std::array<float, 3> eta{}, ref{}, vr{}, tau{};
  std::array<float, 2> refpt{};
  std::array<float, 10> rdyn{};
  std::array<float, 36> cw{};
  UnitCapture out(kUnit);
  // Body 1's force slot holds no library; body 2's reference routine fails.
  int ierr = 0;
  EXDPFO(f.U, 1, 1, eta, rdyn, std::span(rdyn).subspan(3, 2), cw, vr, tau, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  // The routine's own code is -7, yet the caller is expected to return -1, so the routine's value
  // does not reach ierr.
  f.log.fail_with(-7);
  // Cleared so that the -1 checked below can only come from the second call.
  ierr = 0;
  EXDPR(f.U, 1, 2, eta, refpt, ref, vr, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - EXDPFO",
                                " *** AT OR NEAR LABEL    0, IERR =   -1   ***", "", "",
                                " *** ERROR RETURN FROM ROUTINE - EXDPR ",
                                " *** AT OR NEAR LABEL    0, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::test::dp_user_routines_test
