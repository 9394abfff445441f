// A pipe on a 3-D seafloor grid end to end (kavrin, losteg and murval, each
// in a process of its own): the pipe of slope_pipe.inp rests on a seafloor
// given as a grid file of the static input, a plane falling one in two
// (tan beta = 1/2) sampled every 5 m in hundredths, so that the grid's
// interpolation is the plane itself. The hand equilibrium of a pipe of
// submerged weight w per length on the slope gives the soil's normal
// reaction w cos beta per length and the tension w sin beta (L - s) at the
// arc length s from the top support; the pipe's axis rests D/2 less the
// embedment w cos beta / kv above the plane along its normal. The time run
// in still water keeps the tension.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/slope_grid_pipe.h"

namespace tendra::test::seafloor_grid_runs_test {
namespace {

constexpr double kD = kSlopeGridD, kLength = kSlopeGridLength, kKv = 200.0;
const double kSlope = slope_grid_angle();
constexpr double kWeight = (0.25 - 1.025 * 0.12566371) * 9.81;

double axis_height() {
  return (kD / 2 - kWeight * std::cos(kSlope) / kKv) / std::cos(kSlope);
}
double tension(double s) {
  return kWeight * std::sin(kSlope) * (kLength - s);
}
bool mid_pipe(double s) {
  return s > 0.3 * kLength && s < 0.7 * kLength;
}

// The grid file: x from -10 to 110 m every 5 m, y from -10 to 10 m every
// 10 m, the plane's level in hundredths of a metre (a row of the grid is
// one line of the file, at most 260 characters).
std::string grid_file() {
  std::ostringstream f;
  f << "Plane falling one in two\n  25  3  -10.0  110.0  -10.0  10.0  5.0  10.0\n"
    << "  0.0  0.0  0.0\n";
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 25; ++i) f << " " << -5000 - 250 * (i - 2);
    f << "\n";
  }
  return f.str();
}

std::string still_water_run() {
  return "MURVAL CONTROL INFORMATION 3.6\nPipe on a seafloor grid\nNonlinear analysis in still "
         "water\nAnalysis run\n  ANAL  REGU  PIPE  CALM  STAT01  NOIRR  REG001\n"
         "REGULAR WAVE ANALYSIS\n  1  20  1  0\nREGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  2  1  0  1  0  0\n  4.0  0.5  1.0  0.0  0.0\n"
         "  1  1  5  0.01  0.0  0  0  0  0\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1  1  4  1.0E-6  1  0  0\n"
         "FORCE RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
         "ENVELOPE CURVE SPECIFICATION\n  1  1  1  0.0  1.0E6  0  0  0  2\nEND\n";
}

Block block(const TempDir& dir, std::string_view kvx, std::string_view matrix) {
  return kurvex_block(murval_lines_of(murval_read_file(dir.path(kvx))), matrix);
}

TEST(SeafloorGridRuns, ThePipeRestsOnTheGriddedSlopeInItsHandEquilibrium) {
  const TempDir dir("seafloor_grid");
  slope_grid_pipe_job(dir, grid_file());
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  const std::string last = ", line   1 / step   10";
  const Block floor = block(dir, "losteg.kvx", "3D seafloor - XZ projection" + last);
  const Block pipe = block(dir, "losteg.kvx", "Static XZ configuration" + last);
  ASSERT_EQ(floor.rows.size(), 21U);
  ASSERT_EQ(pipe.rows.size(), floor.rows.size());
  int resting = 0;
  for (std::size_t n = 0; n < floor.rows.size(); ++n) {
    const double x = floor.rows[n][0];
    SCOPED_TRACE(x);
    EXPECT_NEAR(floor.rows[n][1], slope_grid_seafloor(x), 1e-6 * (std::abs(floor.rows[n][1]) + x));
    if (!mid_pipe((x - pipe.rows[0][0]) / std::cos(kSlope))) continue;
    ++resting;
    EXPECT_NEAR(pipe.rows[n][1] - floor.rows[n][1], axis_height(), 2e-5);
  }
  EXPECT_GE(resting, 7);
  const Block force = block(dir, "losteg.kvx", "Soil force" + last);
  ASSERT_EQ(force.rows.size(), 60U);
  const double normal = kWeight * std::cos(kSlope);
  for (const std::vector<double>& r : force.rows) {
    if (mid_pipe(r[0])) {
      EXPECT_NEAR(r[3], normal, 3e-4 * normal) << r[0];
    }
  }
  const Block tensions = block(dir, "losteg.kvx", "Static forces" + last);
  ASSERT_EQ(tensions.rows.size(), 20U);
  for (const std::vector<double>& r : tensions.rows) {
    EXPECT_NEAR(r[1], tension(r[0]), 1e-4 * tension(0.0)) << r[0];
  }

  std::ofstream(dir.path("job.inp"), std::ios::binary) << still_water_run();
  ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "terminal.txt"),
            0)
      << murval_read_file(dir.path("job.prt"));
  const Block envelope = block(dir, "job.kvx", "Force envelope curve, line   1");
  ASSERT_EQ(envelope.rows.size(), 20U);
  for (const std::vector<double>& r : envelope.rows) {
    EXPECT_NEAR(r[1], tension(r[0]), 5e-4 * tension(r[0])) << r[0];
    EXPECT_NEAR(r[2], tension(r[0]), 5e-4 * tension(r[0])) << r[0];
  }
}

}  // namespace
}  // namespace tendra::test::seafloor_grid_runs_test
