// Set-up of the current model from the database of the dynamic module:
// the hand-over of the static profile and its print.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"
#include "environment/current/current_setup.h"

namespace tendra::current_setup_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 81;
constexpr int kFirst = 100;  // N0: the five arrays of the current profiles

// A work array holding control array 15 and the profile arrays of one
// current profile of three levels.
class CurrentSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current_model_reset();
    // The set-up code keeps a line-current flag between calls, separate from the model itself. It
    // has to be cleared as well, or the outcome would depend on which test ran before.
    current_setup_reset();
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 400, 1, 0, ierr);
    ASSERT_EQ(ierr, 0);
    control_ = place(15, 100);
    lext_ = place(kFirst + 3, 2);
    // Room for two names of 30 words, with four characters packed in a word.
    names_ = place(kFirst + 4, 60);
    for (int n : {kFirst, kFirst + 1, kFirst + 2}) place(n, 1);
    // Eight items although the static profile uses three levels, so that the line-current test can
    // put its four levels and eight speeds in the same arrays.
    z_ = place(53, 8);
    dir_arr_ = place(54, 8);
    speed_ = place(55, 8);
    const int z = z_, dir = dir_arr_, speed = speed_;
    const float zs[3] = {0.0f, -50.0f, -200.0f};
    const float ds[3] = {0.0f, 1.5707964f, 1.5707964f};
    const float ss[3] = {1.0f, 0.5f, 0.25f};
    for (int i = 0; i < 3; ++i) {
      wa_.real(z + i) = zs[i];
      wa_.real(dir + i) = ds[i];
      wa_.real(speed + i) = ss[i];
    }
    set_control(36, 1);  // profile in use
    set_control(16, 3);  // levels
    set_control(85, 1);  // one line-current profile
    set_control(93, kFirst);
    for (int p = 0; p < 60; ++p) wa_.word(names_ + p) = pack4("    ");
  }
  void TearDown() override {
    unit_close(44);
    current_model_reset();
  }

  // Defines array n, clears it and returns the 0-based position of its first word. It uses EXPECT
  // since a fatal assertion isn't possible in a function returning a value.
  int place(int n, int nel) {
    int ierr = 0, pos = 0;
    DEFAL1(wa_.words(), n, nel, 1, pos, 1, ierr);
    EXPECT_EQ(ierr, 0);
    for (int k = 0; k < nel; ++k) wa_.word(pos + k) = 0;
    return pos;
  }
  // Control items are numbered from 1, so item k is at offset k - 1.
  void set_control(int k, int v) { wa_.word(control_ + k - 1) = v; }

  Lines run(int& ierr) {
    UnitCapture out(kPrint);
    ICDTND(wa_.words(), real_view(wa_.words()), kPrint, ierr);
    return out.lines();
  }

  WorkArray wa_{40000};
  TempDir dir_{"setup"};
  int control_ = 0, lext_ = 0, names_ = 0, z_ = 0, dir_arr_ = 0, speed_ = 0;
};

TEST_F(CurrentSetupTest, StaticProfileIsHandedOverAndPrinted) {
  int ierr = 5;
  const Lines lines = run(ierr);
  EXPECT_EQ(ierr, 0);
  // The angle 1.5707964 is slightly above a quarter turn as a float, so its cosine is a tiny
  // negative number. That is why Ux prints as -0.00 at the two lower levels.
  EXPECT_EQ(lines, (Lines{"", "", "", "", "   CURRENT PROFILE (from LOSTEG)",
                          "   -----------------------------", "", "   Current profile no    1",
                          " ", "   " + fixed_width("STATIONARY SHEAR CURRENT", 50), " ",
                          "   'npoints", "          3", "   '      z      Ux      Uy      Uz",
                          "       0.00    1.00    0.00    0.00",
                          "     -50.00   -0.00    0.50    0.00",
                          "    -200.00   -0.00    0.25    0.00"}));
  float u = 0, v = 0, w = 0;
  int iret = 0;
  CUREVA(0, 0, -100, 0, u, v, w, iret);
  // -100 is a third of the way from -50 to -200, so the speed falls from 0.5 by a third of 0.25,
  // to about 0.417.
  EXPECT_NEAR(v, 0.5f - 0.25f / 3.0f, 1e-5);
}

TEST_F(CurrentSetupTest, NoProfileInUse) {
  // No profile in use is a valid state: the report says so and the code comes back as 0.
  set_control(36, 0);
  int ierr = 5;
  EXPECT_EQ(run(ierr), (Lines{"", "", "", "", "   CURRENT PROFILE (from LOSTEG)",
                              "   -----------------------------", "", "",
                              "   No current included in static configuration", "", ""}));
  EXPECT_EQ(ierr, 0);
}

TEST_F(CurrentSetupTest, ExternalFileOfTheProfile) {
  const std::string path = dir_.path("profile.cur");
  std::ofstream(path) << "STATIONARY UNIFORM CURRENT\n0.3 0.4\nEND\n";
  // With this flag at 1 the profile comes from the named file; the levels in arrays 53 to 55 are
  // still filled but don't appear in the print.
  wa_.word(lext_) = 1;
  pack_text(path, std::span<std::int32_t>(&wa_.word(names_), 30));
  int ierr = 5;
  const Lines lines = run(ierr);
  EXPECT_EQ(ierr, 0);
  // Eight lines of report heading and five of model print. ASSERT stops the test here, before an
  // index past the end could be used.
  ASSERT_EQ(lines.size(), 8u + 5u);
  EXPECT_EQ(lines[12], "       0.30    0.40");
}

TEST_F(CurrentSetupTest, LineCurrentProfilesAndTheirPersistentFlag) {
  // Two profiles of two levels at x = 0 and x = 100, speeds 1 and 2 along x.
  const int ipos = place(363, 3), xy = place(364, 4);
  const int z = z_, dir = dir_arr_, speed = speed_;
  // 1-based starts of the two profiles, with a closing entry one past the last level.
  const int starts[3] = {1, 3, 5};
  const float zs[4] = {0, -100, 0, -100};
  // The first four values are horizontal speeds, the last four the vertical velocities of the same
  // levels.
  const float ss[8] = {1, 1, 2, 2, 0, 0, 0.5f, 0.5f};
  const float xys[4] = {0, 0, 100, 0};
  for (int i = 0; i < 3; ++i) wa_.word(ipos + i) = starts[i];
  for (int i = 0; i < 4; ++i) {
    wa_.real(z + i) = zs[i];
    wa_.real(dir + i) = 0.0f;
    wa_.real(xy + i) = xys[i];
  }
  for (int i = 0; i < 8; ++i) wa_.real(speed + i) = ss[i];
  // Two profiles switch the set-up from the single static profile to the line-current arrays 363
  // and 364.
  set_control(85, 2);
  int ierr = 5;
  Lines lines = run(ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(lines.size(), 8u + 3u + 3u + 4u);
  EXPECT_EQ(lines[9], "   " + fixed_width("STATIONARY SPATIALLY VARYING", 50));
  EXPECT_EQ(lines[17], "     100.00    0.00 -100.00    2.00    0.00    0.50");
  float u = 0, v = 0, w = 0;
  int iret = 0;
  CUREVA(50, 0, -50, 0, u, v, w, iret);
  // Midway between the profiles: (1 + 2) / 2 = 1.5 along x and (0 + 0.5) / 2 = 0.25 vertically.
  EXPECT_NEAR(u, 1.5f, 1e-5);
  EXPECT_NEAR(w, 0.25f, 1e-5);
  // A selection without line-current profiles keeps the flag of the last,
  // and so asks for line-current profiles of which there are none.
  set_control(85, 0);
  lines = run(ierr);
  EXPECT_EQ(ierr, -1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "   " + fixed_width("ERROR. Too few spatial points specified", 80));
  // One profile clears it: the single profile of arrays 53 to 55 again.
  set_control(85, 1);
  lines = run(ierr);
  EXPECT_EQ(ierr, 0);
  // Kind 2 is the shear profile, which shows that the flag kept through the failed call has been
  // cleared.
  EXPECT_EQ(selvik_model().KIND, 2);
}

TEST_F(CurrentSetupTest, FailuresAreReportedWithTheirMessages) {
  wa_.word(lext_) = 1;
  pack_text(dir_.path("absent.cur"), std::span<std::int32_t>(&wa_.word(names_), 30));
  int ierr = 0;
  // The file error is reported from the inside out: the message text first, then the box of
  // INICM_TENDRA, then that of its caller ICDTND. Both give -1, so the cause can be read from the
  // text but not from the code.
  EXPECT_EQ(run(ierr),
            (Lines{" ", "   " + fixed_width("ERROR. Error opening file.", 80),
                   "   " + fixed_width("Please check existence of specified file", 80), "",
                   "   *** ERROR RETURN FROM ROUTINE - INICM_TENDRA - ***",
                   "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***", "", "",
                   "   *** ERROR RETURN FROM ROUTINE - ICDTND - ***",
                   "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
  EXPECT_EQ(ierr, -1);
  // LEXT accepts 0 or 1; the value 2 is refused with a box that repeats it.
  wa_.word(lext_) = 2;
  const Lines box = run(ierr);
  EXPECT_EQ(ierr, -1);
  ASSERT_GE(box.size(), 11u);
  EXPECT_EQ(box[4], "");
  EXPECT_EQ(box[7], "       *** ERROR ***");
  EXPECT_EQ(box[8], "       Illegal value for LEXT.");
  EXPECT_EQ(box[9], "       LEXT =      2");
  EXPECT_EQ(box[10], "       Legal values are 0 and 1.");
}

}  // namespace
}  // namespace tendra::current_setup_test
