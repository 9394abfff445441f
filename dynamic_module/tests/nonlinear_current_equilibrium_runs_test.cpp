// The nonlinear time-domain analysis of beams in a static current starts in
// the equilibrium the static analysis found: kavrin, losteg and murval, each
// a process of its own, on the cantilever of
// tests/fixtures/moment_curvature_cantilever.inp (ten beams of 1 m along x,
// clamped at node 1, free at node 11), weightless (m = rho A), in a current
// of 1 m/s along global y with drag coefficient 1 on the diameter 0.2 m.
//
// The static analysis balances the drag q = rho Cd D U^2 / 2 as nodal
// forces, without the fixed-end moments of the consistent load; a time step
// that added them would leave the free end with the unbalanced moment
// q Le^2 / 12 and the beam would swing about the static state without any
// load. Undamped, in the fixture's negligible wave, the beam must stay where
// the statics left it and its element end moments at the static ones,
// q (L - x)^2 / 2 at each element end x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::nonlinear_current_equilibrium_runs_test {
namespace {

constexpr int kElements = 10;
constexpr double kLength = 10.0, kEI = 1.0e5, kRho = 1.025, kArea = 0.05;
// Numbered arrays of the system file and of murval's dump.
constexpr int kKeypar = 15, kStaticResults = 41, kDynamicDisplacements = 147, kDynamicResults = 157,
              kStaticDisplacements = 39;

// The cantilever in the current `current` (m/s along global y; negative:
// no current state at all) and the regular wave `wave` (amplitude, period)
// through kavrin and losteg in `dir`; empty, or the reports of a failed
// statics.
std::string run_statics(const TempDir& dir, double current, const std::string& wave) {
  MurvalEdits model = {{"@ELEMENTS", std::to_string(kElements)},
                       {"@SECTION\n", murval_crs1_section(kRho * kArea, kArea, kEI, 1.0)},
                       {"  1     1.0E-6     10.0    0.0", "  1     " + wave + "    0.0"}};
  MurvalEdits statics = {{"@NODE", std::to_string(kElements + 1)}, {"@DOF", "3"}, {"@LOAD", "0.0"}};
  if (current >= 0.0) {
    const std::string u = std::to_string(current);
    model.push_back({"  300.0  0          1        0\n", "  300.0  0          1        1\n"});
    model.push_back({"REGULAR WAVE DATA", "NEW CURRENT STATE\n  1  2  0\n  0.0  90.0  " + u +
                                              "\n  -300.0  90.0  " + u + "\nREGULAR WAVE DATA"});
    statics.push_back(
        {"  1       0       1.0     1      1\n", "  1       1       1.0     1      1\n"});
    statics.push_back({"SFOR\n", "SFOR\nCURR\n"});
  }
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_fixture("moment_curvature_cantilever.inp", model);
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_fixture("moment_curvature_cantilever_static.inp", statics);
  if (murval_run_statics(dir) == 0) return "";
  return murval_read_file(dir.path("kavrin.prt")) + murval_read_file(dir.path("losteg.txt"));
}

// A nonlinear run of 10 s in 400 steps in the model's wave, without
// damping; the element forces of every step are formed for the envelopes.
std::string nonlinear_run() {
  return "MURVAL CONTROL INFORMATION 3.6\nCantilever\nNonlinear analysis\nAnalysis run\n"
         "  ANAL    REGU   CANTIL  CALM   STAT01  NOIRR   NON001\n"
         "REGULAR WAVE ANALYSIS\n  1     400      1      0\n"
         "REGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  2   1   0   0   0   0\n  4.0  0.5  1.0  0.0  0.0\n"
         "  1   1   5   0.01   0.0   0   0   0   0\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
         "ENVELOPE CURVE SPECIFICATION\n  1 1 1  0.0  1.0E6  0 0 0  2\nEND\n";
}

TEST(NonlinearCurrentEquilibriumRuns, TheNonlinearRunInAStaticCurrentStaysAtTheStaticState) {
  TempDir dir("nonlinear_current_job");
  ASSERT_EQ(run_statics(dir, 1.0, "1.0E-6     10.0"), "");
  const auto nres =
      static_cast<std::size_t>(murval_system_array(dir.path("sys.db"), kKeypar).at(11));
  const std::vector<double> statics = murval_system_doubles(dir.path("sys.db"), kStaticResults);
  ASSERT_GE(statics.size(), nres * kElements);
  const double q = 0.5 * kRho * 1.0 * 0.2 * 1.0;
  // The static drag bends the beam about z: M = q (L - x)^2 / 2.
  EXPECT_NEAR(std::abs(statics[4]), 0.5 * q * kLength * kLength, 1e-3 * q * kLength * kLength);
  std::ofstream(dir.path("still.inp"), std::ios::binary) << nonlinear_run();
  ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
  // The displacements at the end of the run are the static ones.
  const std::vector<double> u =
      murval_dumped_array(dir.path("still_dmp.db"), kDynamicDisplacements);
  const std::vector<double> u0 =
      murval_dumped_array(dir.path("still_dmp.db"), kStaticDisplacements);
  ASSERT_EQ(u.size(), u0.size());
  ASSERT_FALSE(u.empty());
  double drift = 0.0;
  for (std::size_t i = 0; i < u.size(); ++i) drift = std::max(drift, std::abs(u[i] - u0[i]));
  EXPECT_LT(drift, 1e-9);
  const std::vector<double> r = murval_dumped_array(dir.path("still_dmp.db"), kDynamicResults);
  ASSERT_GE(r.size(), nres * kElements);
  // Words 5 and 6 of an element's results: the moments about z at its ends.
  for (int e = 1; e <= kElements; ++e) {
    const std::size_t at = nres * static_cast<std::size_t>(e - 1);
    for (std::size_t end = 0; end < 2; ++end) {
      const double x = e - 1 + static_cast<double>(end);
      const double closed = 0.5 * q * (kLength - x) * (kLength - x);
      EXPECT_NEAR(std::abs(r[at + 4 + end]), closed, 1e-3 * q * kLength * kLength)
          << "element " << e << " end " << end + 1;
      EXPECT_NEAR(r[at + 4 + end], statics[at + 4 + end], 1e-6 * q * kLength * kLength)
          << "element " << e << " end " << end + 1;
    }
  }
}

// In a wave (2 m, 20 s: about 0.3 m/s of orbital velocity across the beam
// at its depth of 100 m) a still current of zero speed takes nothing off:
// the run is bit for bit the run without a current state, the wave's
// Morison load with its end moments.
TEST(NonlinearCurrentEquilibriumRuns, AStillCurrentOfZeroSpeedLeavesTheWavesEndMomentsAlone) {
  std::vector<std::vector<double>> results, displacements;
  for (const double current : {-1.0, 0.0}) {
    SCOPED_TRACE(current);
    TempDir dir("nonlinear_wave_job");
    ASSERT_EQ(run_statics(dir, current, "2.0        20.0"), "");
    std::ofstream(dir.path("wave.inp"), std::ios::binary) << nonlinear_run();
    ASSERT_EQ(murval_run_named(dir, "wave"), 0) << murval_read_file(dir.path("wave.prt"));
    results.push_back(murval_dumped_array(dir.path("wave_dmp.db"), kDynamicResults));
    displacements.push_back(murval_dumped_array(dir.path("wave_dmp.db"), kDynamicDisplacements));
  }
  ASSERT_FALSE(results[0].empty());
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(displacements[0], displacements[1]);
  // The wave moves the beam: the tip has left the static line.
  ASSERT_GE(displacements[0].size(), 12u * (kElements + 1));
  EXPECT_GT(std::abs(displacements[0][12 * kElements + 2]), 1e-6);
}

}  // namespace
}  // namespace tendra::test::nonlinear_current_equilibrium_runs_test
