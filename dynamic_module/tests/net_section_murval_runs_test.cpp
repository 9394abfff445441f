// A CRS6 net at an angle to the current through a whole run: kavrin,
// losteg and murval, each a process of its own, on the taut bar of
// taut_bar_in_current.inp given as a net of width P whose plane holds the
// bar's axis x and the line's local axis vector d = (0, cos a, sin a). The
// flow U along y meets the net normal n = x times d at the angle theta, cos
// theta = sin a; the net's drag |U|^2 P (Cd0 + Cd1 cos theta) per metre
// acts along the flow and its lift |U|^2 P Cl 2 sin theta cos theta along
// -z, with, from the solidity x and F = 0.5 rho: Cd0 = 0.04 F, Cd1 = F (13.7
// x^3 + x - 0.04 - 1.24 x^2), Cl = F (0.57 x - 3.54 x^2 + 10.1 x^3). The
// statics and the nonlinear time steps (murval's time-domain run, damped,
// with the structure at rest relative to nothing but the current) hold the
// bar at the sag q S^2 / (8 T) along y and z under the two loads, T raised
// by the stretch of the sagged shape.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "static_module/tests/taut_bar_sag.h"

namespace tendra::test::net_section_murval_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kSpeed = 0.2, kRho = 1.025, kPi = 3.14159265358979323846;
constexpr double kSolidity = 0.5, kWidth = 0.5;

// The fixture's bar as a net of weight equal to buoyancy, whose plane the
// local axis vector at the angle `degrees` from y towards z sets.
std::string net_model(double degrees) {
  std::string text = murval_fixture("taut_bar_in_current.inp");
  const std::size_t from = text.find("NEW COMPONENT CRS1");
  const std::size_t to = text.find("NEW COMPONENT FLUID");
  EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
  if (from == std::string::npos || to == std::string::npos) return text;
  const std::string width = std::to_string(kWidth);
  text.replace(from, to - from,
               "NEW COMPONENT CRS6\n"
               "  1       20.0         0.0           0.0\n"
               "  0.040  0.039024390  0.0  0.02  0.0  0.0\n"
               "  1           0    0    0              0\n"
               "  2.0E7\n"
               "  " +
                   std::to_string(kSolidity) + "  " + width + "  " + width +
                   "  1.0\n"
                   "  0.0  0.0\n"
                   "  1500.0                  0.0\n");
  const double a = degrees * kPi / 180.0;
  return murval_edited(
      text, {{"NEW LINE DATA\n", "LOCAL LINE AXIS\n  1\n  1  0.0  " + std::to_string(std::cos(a)) +
                                     "  " + std::to_string(std::sin(a)) + "\nNEW LINE DATA\n"}});
}

// A nonlinear run over four periods of 10 s, 100 steps each, with
// mass-proportional damping 0.5, which takes any transient down by e^-10.
const char* const kNonlinearRun =
    "MURVAL CONTROL INFORMATION 3.6\nTaut net in current\nDrag and lift\nAnalysis run\n"
    "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   NET001\n"
    "REGULAR WAVE ANALYSIS\n  4  100  0  2\n"
    "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  10.0\n"
    "  0.0  0.0  0.0  0.0  0.0  0.0\n"
    "REGWAV PRINT OPTIONS\n  0  0  0\n"
    "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
    "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
    "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n"
    "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";

TEST(NetSectionMurvalRuns, TheStaticsAndTheTimeStepsHoldTheNetAtItsDragAndLift) {
  for (const double degrees : {30.0, 90.0}) {
    SCOPED_TRACE("local axis vector " + std::to_string(degrees) + " degrees from y");
    TempDir dir("net_section_job");
    std::ofstream(dir.path("model.inp"), std::ios::binary) << net_model(degrees);
    std::ofstream(dir.path("static.inp"), std::ios::binary)
        << murval_fixture("taut_bar_in_current_static.inp");
    ASSERT_EQ(murval_run_statics(dir), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.txt"));
    std::ofstream(dir.path("job.inp"), std::ios::binary) << kNonlinearRun;
    ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                                 {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                  "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                 "terminal.txt"),
              0)
        << murval_read_file(dir.path("job.prt"));

    const double a = degrees * kPi / 180.0;
    const double x = kSolidity, F = 0.5 * kRho;
    const double cd0 = 0.04 * F, cd1 = F * (13.7 * x * x * x + x - 0.04 - 1.24 * x * x);
    const double cl = F * (0.57 * x - 3.54 * x * x + 10.1 * x * x * x);
    const double cs = std::abs(std::sin(a)), sn = std::abs(std::cos(a));
    const double drag = kSpeed * kSpeed * kWidth * (cd0 + cd1 * cs);
    const double lift = kSpeed * kSpeed * kWidth * cl * 2.0 * sn * cs;
    double sy = 0.0, sz = 0.0;
    taut_bar_sag(drag, lift, sy, sz);
    const double tol = 2e-3 * std::hypot(sy, sz);
    // The static and the final nodal coordinates, arrays 40 and 138 of the
    // dump.
    for (const int array : {40, 138}) {
      SCOPED_TRACE(array == 40 ? "losteg" : "murval");
      const std::vector<double> c = murval_dumped_array(dir.path("job_dmp.db"), array);
      ASSERT_EQ(c.size(), 3u * (kElements + 1));
      EXPECT_NEAR(c[3 * (kMid - 1) + 1], sy, tol);
      EXPECT_NEAR(c[3 * (kMid - 1) + 2], -100.0 - sz, tol);
    }
  }
}

}  // namespace
}  // namespace tendra::test::net_section_murval_runs_test
