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
constexpr int kKeypar = 15, kStaticResults = 41, kDynamicResults = 157;

// A weightless CRS1 section of constant EI, displaced area kArea, drag
// coefficient 1 across the flow on the diameter 0.2 m.
std::string section() {
  return "NEW COMPONENT CRS1\n"
         "  1       20.0         0.0           0.0\n"
         "  " +
         std::to_string(kRho * kArea) + "  " + std::to_string(kArea) +
         "  0.0  0.25\n"
         "  1    1    1    0       0\n"
         "  2.0E6\n"
         "  " +
         std::to_string(kEI) +
         "\n"
         "  7700.0\n"
         "  0.0  1.0  0.0  0.0  0.0     0.0     2      0.2\n"
         "  1500.0                  0.0\n";
}

// A nonlinear run of 10 s in 400 steps in the fixture's negligible wave,
// without damping; the element forces of every step are formed for the
// envelopes.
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
  std::ofstream(dir.path("model.inp"), std::ios::binary) << murval_fixture(
      "moment_curvature_cantilever.inp",
      {{"@ELEMENTS", std::to_string(kElements)},
       {"@SECTION\n", section()},
       {"  300.0  0          1        0\n", "  300.0  0          1        1\n"},
       {"REGULAR WAVE DATA",
        "NEW CURRENT STATE\n  1  2  0\n  0.0  90.0  1.0\n  -300.0  90.0  1.0\nREGULAR WAVE DATA"}});
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_fixture(
      "moment_curvature_cantilever_static.inp",
      {{"@NODE", std::to_string(kElements + 1)},
       {"@DOF", "3"},
       {"@LOAD", "0.0"},
       {"  1       0       1.0     1      1\n", "  1       1       1.0     1      1\n"},
       {"SFOR\n", "SFOR\nCURR\n"}});
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.txt"));
  const auto nres =
      static_cast<std::size_t>(murval_system_array(dir.path("sys.db"), kKeypar).at(11));
  const std::vector<double> statics = murval_system_doubles(dir.path("sys.db"), kStaticResults);
  ASSERT_GE(statics.size(), nres * kElements);
  const double q = 0.5 * kRho * 1.0 * 0.2 * 1.0;
  // The static drag bends the beam about z: M = q (L - x)^2 / 2.
  EXPECT_NEAR(std::abs(statics[4]), 0.5 * q * kLength * kLength, 1e-3 * q * kLength * kLength);
  std::ofstream(dir.path("still.inp"), std::ios::binary) << nonlinear_run();
  ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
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

}  // namespace
}  // namespace tendra::test::nonlinear_current_equilibrium_runs_test
