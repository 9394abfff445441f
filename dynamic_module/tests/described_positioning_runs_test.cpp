// Dynamic positioning of a body-file description in the time domain:
// bodyfile writes the coupling files of a buoy at the top of a riser held
// by its thrusters against a steady wind, then kavrin, losteg and murval
// run, each a process of its own. The static analysis holds the buoy at its
// reference with the wind cancelled; in the time domain the thrusters start
// from rest, the wind pushes the buoy off and the controller brings it
// back. A PD controller settles where its proportional gain and the riser
// carry the wind, F / (Kp + T / L); with integral action the buoy returns
// to its reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/coupled_buoy_job.h"
#include "dynamic_module/tests/murval_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::described_positioning_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81, kRho = 1025.0;
// The slowest motion, the integral action's return at about KI / Kp =
// 0.1 1/s, has died out long before the last 20 s of kDuration.
constexpr double kDt = 0.05, kDuration = 140.0;
constexpr double kWindSpeed = 20.0, kSurgeCoefficient = -500.0;  // N s2/m2
constexpr double kWindForce = -kSurgeCoefficient * kWindSpeed * kWindSpeed;  // along global x
constexpr double kMass = 2.5E6, kKp = 1.0E6;
constexpr double kLift = 4.0E6, kRiserLength = 290.0;
constexpr double kRiserWeight = (100.0 - kRho * 0.0491) * kG;  // N/m in water

// A nonlinear analysis of kDuration s in steps of kDt, storing the
// displacements of every node; the body program makes the (calm) sea.
std::string dynamic_input() {
  return coupled_buoy_dynamic_input("  1      140.0  0.05  NONE   NONE   NONE", true);
}

// The buoy, turned half a turn, in a wind of kWindSpeed towards global x:
// its surge coefficient pushes it against its own x-axis, along global x,
// so that its thrusters, pointing along its x-axis, need not turn. Its
// positioning reference is its place, its gains Kp in surge and sway, the
// derivative gains 0.7 of critical damping and the integral gains KI.
std::string description(double ki) {
  const double kd = 1.4 * std::sqrt(kKp * kMass);
  std::ostringstream d;
  d.precision(8);
  d << "SEA 0.1 9.0 0.0\nWIND " << kWindSpeed << " 0.0 10.0 0.0\n"
    << "TIME_STEP " << kDt << " " << kDuration + 1.0 << "\n"
    << "BODY BODY1\nPOSITION 400.0 0.0 -10.0 0.0 0.0 3.1415927\nMASS " << kMass << "\n"
    << "INERTIA 1.0E9 0.0 2.0E9 0.0 0.0 3.0E9\nCENTRE_OF_GRAVITY 0.0 0.0 2.0\n"
    << "WATERPLANE 2000\nRESTORING 1.0E9 1.0E9\nLIFT " << kLift << "\nHEAVE_DAMPING 2.0E6\n"
    << "WIND_COEFFICIENTS 10.0\n";
  for (int j = 0; j <= 8; ++j) d << "  " << 0.25 * kPi * j << " " << kSurgeCoefficient << " 0 0 0 0 0\n";
  d << "POSITIONING 400.0 0.0 3.1415927 " << kKp << " " << kKp << " 1.0E9\n"
    << "POSITIONING_CONTROL " << kd << " " << kd << " 1.0E10 " << ki << " " << ki << " 0 0.5\n"
    << "THRUSTER 10 0 -5 5.0E5\nTHRUSTER -10 0 -5 5.0E5\nEND\n";
  return d.str();
}

struct Case {
  double ki;  // integral gain, N/(m s)
  double offset;  // the buoy's settled place from its reference along global x, m
};

TEST(DescribedPositioningRuns, TheThrustersHoldTheBuoyAgainstASteadyWindAsItsPidPredicts) {
  // The riser, taut from its anchor below the buoy, resists a surge of its
  // top by its mean tension over its length.
  const double tension = kLift - 0.5 * kRiserWeight * kRiserLength;
  const double pd_offset = kWindForce / (kKp + tension / kRiserLength);
  TempDir dir("described_positioning");
  ASSERT_EQ(coupled_buoy_kavrin(dir, dynamic_input()), 0);
  for (const Case c : {Case{0.0, pd_offset}, Case{1.0E5, 0.0}}) {
    SCOPED_TRACE(c.ki);
    ASSERT_EQ(coupled_buoy_bodyfile(dir, description(c.ki), "dp"), 0)
        << murval_read_file(dir.path("dp_bodyfile.txt"));
    ASSERT_EQ(murval_run_program(dir, TENDRA_LOSTEG_EXE,
                                 {"static.inp", "static.prt", "model.db", "sys.db", "dump.db",
                                  "sta.ffi", "dp_ini.vekta"},
                                 "losteg.txt"),
              0)
        << murval_read_file(dir.path("static.prt"));
    ASSERT_EQ(murval_run_program(
                  dir, TENDRA_MURVAL_EXE,
                  {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db", "job_irr.ffi",
                   "job_dyn.ffi", "job.raf", "dp_ini.vekta", "dp_pre.vekta", "dp_tsf.ffi"},
                  "terminal.txt"),
              0)
        << murval_read_file(dir.path("terminal.txt")) << murval_read_file(dir.path("job.prt"));
    DynamicResultFile file(dir.path("job_dyn.ffi"));
    ASSERT_TRUE(file.ok());
    const int steps = file.ints(1)[1];
    const std::vector<float> series = file.reals(15 + steps + 11);
    ASSERT_GE(series.size(), 3 * static_cast<std::size_t>(steps));
    ASSERT_GE(steps, static_cast<int>(kDuration / kDt));
    // The buoy's surge from its static place (where the static balance of
    // its thrusters left it, within a centimetre of its reference at
    // x 400): the wind pushes it off first, the mean of the last 20 s is
    // where it settled.
    const double placed = 400.0 - final_static_state(dir.path("sta.ffi")).coordinates.at(30);
    const std::vector<double> x(series.begin(), series.begin() + steps);
    double most = 0.0;
    for (const double v : x) most = std::max(most, v - x[0]);
    EXPECT_GT(most, 0.5 * pd_offset);
    const std::size_t last = static_cast<std::size_t>(20.0 / kDt);
    double mean = 0.0;
    for (std::size_t i = x.size() - last; i < x.size(); ++i) mean += x[i] - x[0];
    mean /= static_cast<double>(last);
    EXPECT_NEAR(mean, c.offset + placed, 2e-2 * std::abs(pd_offset)) << pd_offset;
  }
}

}  // namespace
}  // namespace tendra::test::described_positioning_runs_test
