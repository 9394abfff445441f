// The time-varying current profile read from the dynamic current-variation
// file: linear in time between the static profile at 0 and the file's
// profiles, in velocity components, and constant after the last profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "dynamic_module/drivers/time_loop_services.h"

namespace tendra::test::current_variation_test {
namespace {

constexpr int kPrint = 77;
constexpr int kLevels = 2;
constexpr double kDeg = std::numbers::pi / 180.0;

// The model's profile and the state RCUDYN keeps between calls; the
// static profile has level 1 at 0 m flowing along x at 1 m/s and level 2 at
// -50 m at rest.
class DynamicCurrentVariation : public ::testing::Test {
 protected:
  DynamicCurrentVariation() : dir_("current_variation"), print_(kPrint) {
    card_reader_reset();
    FRDSET(4, kPrint);
  }
  ~DynamicCurrentVariation() override { unit_close(INSPAR(36)); }

  void file(std::string_view text) {
    const std::string path = dir_.path("current.dat");
    std::ofstream(path, std::ios::binary) << text;
    unit_close(INSPAR(36));
    UnitOpen how;
    how.status = kOpenReadOnly;
    ASSERT_EQ(unit_open(INSPAR(36), path, how), 0);
  }
  int at(double t) {
    int ierr = 0;
    RCUDYN(INSPAR(36), t, kLevels, dir, vel, T1, T2, dyncur, iset, ndycur, kPrint, ierr);
    return ierr;
  }
  // Velocity components of level i (0-based) as the profile now gives them.
  double vx(int i) const { return vel[i] * std::cos(dir[i]); }
  double vy(int i) const { return vel[i] * std::sin(dir[i]); }
  bool printed(std::string_view line) const {
    const std::vector<std::string> lines = print_.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::vector<float> dir = {0.0F, 0.0F};
  std::vector<float> vel = {1.0F, 0.0F, 0.0F, -50.0F};
  std::vector<float> dyncur = std::vector<float>(6 * kLevels, 0.0F);
  double T1 = 0.0, T2 = 0.0;
  int iset = 0, ndycur = 0;
  TempDir dir_;
  UnitCapture print_;
};

TEST_F(DynamicCurrentVariation, ComponentsInterpolateFromTheStaticProfileAndLevelsMove) {
  file("' one profile\n1\n2 10.0\n90.0 2.0 0.0\n0.0 0.0 -60.0\n");
  ASSERT_EQ(at(2.5), 0);
  // A quarter of the way: x from 1 to 0, y from 0 to 2.
  EXPECT_NEAR(vx(0), 0.75, 1e-6);
  EXPECT_NEAR(vy(0), 0.5, 1e-6);
  EXPECT_NEAR(dir[0], std::atan2(0.5, 0.75), 1e-6);
  // At rest at both ends: direction 0, its level moving.
  EXPECT_EQ(vel[1], 0.0F);
  EXPECT_EQ(dir[1], 0.0F);
  EXPECT_NEAR(vel[3], -52.5, 1e-5);
  EXPECT_EQ(iset, 1);
  ASSERT_EQ(at(12.0), 0);
  EXPECT_EQ(iset, 2);
  EXPECT_NEAR(vel[0], 2.0, 1e-6);
  EXPECT_NEAR(dir[0], 90.0 * kDeg, 1e-6);
  EXPECT_NEAR(vel[3], -60.0, 1e-5);
  // Past the last profile nothing more is read or changed.
  vel[0] = 7.0F;
  ASSERT_EQ(at(30.0), 0);
  EXPECT_EQ(vel[0], 7.0F);
}

TEST_F(DynamicCurrentVariation, AStepPastSeveralProfilesReadsThemAllAndUsesTheNewestInterval) {
  file("3\n"
       "2 10.0\n0.0 2.0 0.0\n0.0 0.0 -50.0\n"
       "2 20.0\n0.0 4.0 0.0\n0.0 0.0 -50.0\n"
       "2 30.0\n0.0 8.0 0.0\n0.0 0.0 -50.0\n");
  ASSERT_EQ(at(5.0), 0);
  EXPECT_NEAR(vel[0], 1.5, 1e-6);
  ASSERT_EQ(at(25.0), 0);
  EXPECT_EQ(iset, 3);
  EXPECT_DOUBLE_EQ(T1, 20.0);
  EXPECT_DOUBLE_EQ(T2, 30.0);
  EXPECT_NEAR(vel[0], 6.0, 1e-6);
}

TEST_F(DynamicCurrentVariation, FaultyFilesStopWithTheirStatusAndLines) {
  struct Case {
    std::string_view name;
    std::string_view text;
    double t;
    int status;
    std::string_view line;
  };
  const Case cases[] = {
      {"no profiles", "0\n", 1.0, -3, "       ERROR INPUT : NDYCUR =          0"},
      {"another number of levels", "1\n3 10.0\n0.0 1.0 0.0\n", 1.0, -4,
       "       LEVELS TO BE READ, NCURIN =      3"},
      {"times not increasing",
       "2\n2 10.0\n0.0 1.0 0.0\n0.0 0.0 -50.0\n2 10.0\n0.0 1.0 0.0\n0.0 0.0 -50.0\n", 15.0, -5,
       "       SPECIFIED TIME FOR CURRENT VARIATION DESCRIPTION "},
      {"file shorter than announced", "2\n2 10.0\n0.0 1.0 0.0\n0.0 0.0 -50.0\n", 15.0, -1,
       "       ERROR DETECTED READING FILE UNIT :     29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    iset = 0;
    file(c.text);
    int status = at(1.0);
    if (status == 0) status = at(c.t);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(printed(c.line));
  }
}

}  // namespace
}  // namespace tendra::test::current_variation_test
