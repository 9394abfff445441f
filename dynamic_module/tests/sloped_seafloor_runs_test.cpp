// Whole runs of kavrin, losteg and murval on a pipe resting on a seafloor
// that slopes at 30 degrees (slope_pipe.inp): without axial friction the
// pipe hangs from its top support, and the hand equilibrium of a pipe of
// submerged weight w per length on a slope beta gives the soil's normal
// reaction w cos beta per length, no axial soil force and the effective
// tension w sin beta (L - s) at the arc length s from the top. The
// seafloor lies at z = zref - x tan beta, the plane whose normal is
// (sin beta, 0, cos beta): the seafloor level printed under every node is
// that plane, and the pipe's axis rests on it at D/2 less the soil's
// embedment w cos beta / kv along the normal. The time run in still water
// keeps that state at every step.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::sloped_seafloor_runs_test {
namespace {

// The pipe and its slope: level at the reference point x = 0, slope,
// outer diameter, length, vertical soil spring, submerged weight per length
// (mass less displaced water, times g).
constexpr double kZref = -50.0, kSlope = 30.0 * std::numbers::pi / 180.0, kD = 0.4;
constexpr double kLength = 100.0, kKv = 200.0;
constexpr double kWeight = (0.25 - 1.025 * 0.12566371) * 9.81;

double seafloor(double x) {
  return kZref - x * std::tan(kSlope);
}
// Height of the resting pipe's axis above the seafloor under it.
double axis_height() {
  return (kD / 2 - kWeight * std::cos(kSlope) / kKv) / std::cos(kSlope);
}
double tension(double s) {
  return kWeight * std::sin(kSlope) * (kLength - s);
}
// Away from the top support, which bends the pipe, and from its free foot,
// whose soil points settle unevenly.
bool mid_pipe(double s) {
  return s > 0.3 * kLength && s < 0.7 * kLength;
}

std::string still_water_run() {
  return "MURVAL CONTROL INFORMATION 3.6\nPipe on a slope\nNonlinear analysis in still water\n"
         "Analysis run\n  ANAL  REGU  PIPE  CALM  STAT01  NOIRR  REG001\n"
         "REGULAR WAVE ANALYSIS\n  1  20  1  0\nREGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  2  1  1  1  0  0\n  4.0  0.5  1.0  0.0  0.0\n"
         "  1  1  5  0.01  0.0  0  0  0  0\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1  1  4  1.0E-6  1  0  0\n"
         "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
         "FORCE RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
         "ENVELOPE CURVE SPECIFICATION\n  1  1  1  0.0  1.0E6  0  0  0  2\nEND\n";
}

// kavrin, losteg (the pipe's weight in ten steps) and murval in a folder of
// their own, once.
class SlopeJob {
 public:
  static const SlopeJob& get() {
    static const SlopeJob job;
    return job;
  }
  int statics_exit() const { return statics_; }
  int murval_exit() const { return murval_; }
  // The block `matrix` of the key results of losteg or murval.
  Block block(std::string_view kvx, std::string_view matrix) const {
    return kurvex_block(murval_lines_of(murval_read_file(dir_.path(kvx))), matrix);
  }

 private:
  SlopeJob() : dir_("slope_pipe") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/slope_pipe.inp");
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/soil_pipe_static.inp");
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << still_water_run();
    statics_ = murval_run_statics(dir_);
    if (statics_ != 0) return;
    murval_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                                 {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                  "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                 "terminal.txt");
  }
  TempDir dir_;
  int statics_ = -1, murval_ = -1;
};

const std::string kLast = ", line   1 / step   10";

TEST(SlopedSeafloorRuns, TheStaticPipeRestsOnTheSlopeInItsHandEquilibrium) {
  const SlopeJob& job = SlopeJob::get();
  ASSERT_EQ(job.statics_exit(), 0);
  // The seafloor under every node is the plane of the normal.
  const Block floor = job.block("losteg.kvx", "3D seafloor - XZ projection" + kLast);
  const Block pipe = job.block("losteg.kvx", "Static XZ configuration" + kLast);
  ASSERT_EQ(floor.rows.size(), 21U);
  ASSERT_EQ(pipe.rows.size(), floor.rows.size());
  int resting = 0;
  for (std::size_t n = 0; n < floor.rows.size(); ++n) {
    const double x = floor.rows[n][0];
    SCOPED_TRACE(x);
    // Seven digits of the printed form.
    EXPECT_NEAR(floor.rows[n][1], seafloor(x), 1e-6 * (std::abs(floor.rows[n][1]) + x));
    EXPECT_EQ(pipe.rows[n][0], x);
    // Arc length from the top, along the fall line.
    if (!mid_pipe((x - pipe.rows[0][0]) / std::cos(kSlope))) continue;
    ++resting;
    EXPECT_NEAR(pipe.rows[n][1] - floor.rows[n][1], axis_height(), 2e-5);
  }
  EXPECT_GE(resting, 7);

  const Block force = job.block("losteg.kvx", "Soil force" + kLast);
  ASSERT_EQ(force.rows.size(), 60U);
  const double normal = kWeight * std::cos(kSlope);
  for (const std::vector<double>& r : force.rows) {
    SCOPED_TRACE(r[0]);
    EXPECT_EQ(r[1], 0.0) << "axial";
    if (mid_pipe(r[0])) {
      EXPECT_NEAR(r[3], normal, 2e-4 * normal);
    }
  }
  const Block tensions = job.block("losteg.kvx", "Static forces" + kLast);
  ASSERT_EQ(tensions.rows.size(), 20U);
  for (const std::vector<double>& r : tensions.rows) {
    EXPECT_NEAR(r[1], tension(r[0]), 1e-4 * tension(0.0)) << r[0];
  }
}

TEST(SlopedSeafloorRuns, TheTimeRunInStillWaterKeepsTheStaticEquilibrium) {
  const SlopeJob& job = SlopeJob::get();
  ASSERT_EQ(job.statics_exit(), 0);
  ASSERT_EQ(job.murval_exit(), 0);
  const Block force = job.block("job.kvx", "Force envelope curve, line   1");
  ASSERT_EQ(force.rows.size(), 20U);
  for (const std::vector<double>& r : force.rows) {
    SCOPED_TRACE(r[0]);
    // Three decimals of the printed form.
    EXPECT_NEAR(r[1], tension(r[0]), 5e-4 * tension(r[0]));
    EXPECT_NEAR(r[2], tension(r[0]), 5e-4 * tension(r[0]));
  }
  const Block soil = job.block("job.kvx", "Vertical soil force, line   1");
  ASSERT_EQ(soil.rows.size(), 60U);
  const double normal = kWeight * std::cos(kSlope);
  int checked = 0;
  for (const std::vector<double>& r : soil.rows) {
    if (!mid_pipe(r[0])) continue;
    ++checked;
    EXPECT_NEAR(r[1], normal, 2e-4 * normal) << r[0];
    EXPECT_NEAR(r[2], normal, 2e-4 * normal) << r[0];
  }
  EXPECT_GE(checked, 20);
  // The pipe in contact lies on the slope throughout.
  const Block laid = job.block("job.kvx", "Constant seafloor contact - XZ, line   1");
  ASSERT_FALSE(laid.rows.empty());
  checked = 0;
  for (const std::vector<double>& r : laid.rows) {
    if (!mid_pipe((r[0] - laid.rows[0][0]) / std::cos(kSlope))) continue;
    ++checked;
    EXPECT_NEAR(r[1] - seafloor(r[0]), axis_height(), 1e-4) << r[0];
  }
  EXPECT_GE(checked, 20);
}

}  // namespace
}  // namespace tendra::test::sloped_seafloor_runs_test
