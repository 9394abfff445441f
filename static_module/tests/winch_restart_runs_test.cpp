// A restart of a static analysis whose basis run hauled a winch in: the
// restart adds a load group after the winch run and ends where the run
// that was not interrupted ends. kavrin and losteg each run in a process
// of their own on the vertical cable on a winch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::winch_restart_runs_test {
namespace {

constexpr int kComplete = 0;
// The weight in ten steps and the winch run in one; the added group's two
// steps follow.
constexpr int kWinchStep = 11, kLastStep = 13;

// The cable's static input with a horizontal force of 5 kN at its middle
// node (line 1, segment 1, node 11), which only a third load group applies
// when `third` is set.
std::string winch_statics(bool third) {
  std::string s = replaced(static_fixture("var_winch_static.inp"),
                           "STATIC CONDITION INPUT\n  0       0       1.0     1      1\n",
                           "STATIC CONDITION INPUT\n  1       0       1.0     1      1\n"
                           "  1     1        11    1    5.0       GLOBAL\n");
  if (third) s = replaced(s, "END\n", "LOAD GROUP DATA\n  2      50     1.0E-10\nSFOR\nEND\n");
  return s;
}

// Column c of the key-results block `title` of step s, for x, z and the
// element tensions.
std::vector<std::vector<double>> state(const ProgramJob& job, int s) {
  return {job.column("Static XZ configuration", s, 1), job.column("Static XZ configuration", s, 2),
          job.column("Static forces", s, 2)};
}

TEST(WinchRestart, ARestartAfterTheWinchRunAddsAGroupAsTheUninterruptedRun) {
  const ProgramJob whole(static_fixture("var_winch.inp"), winch_statics(true));
  ASSERT_EQ(whole.exit_code(), kComplete) << whole.report();
  ProgramJob basis(static_fixture("var_winch.inp"), winch_statics(false));
  ASSERT_EQ(basis.exit_code(), kComplete) << basis.report();
  EXPECT_TRUE(
      has_line(basis.print_lines(), " You may restart this run starting with load step   12"));

  // The restart continues the basis run STAT01 as run STAT02.
  std::string restart = replaced(winch_statics(true), "  1       ARCAB   1", "  2       ARCAB   1");
  restart = replaced(restart, "RUN IDENTIFICATION\n  STAT01\n",
                     "  STAT01\nRUN IDENTIFICATION\n  STAT02\n");
  ASSERT_EQ(basis.restart(restart), kComplete)
      << basis.text("restart.txt") << basis.text("restart.prt");
  const std::vector<std::string> lines = lines_of(basis.text("restart.prt"));
  EXPECT_TRUE(has_line(lines, "   RESTART FROM LOAD STEP .............:     12"));
  EXPECT_FALSE(has_line(lines, "    Multiple winch run of winch no:       1"));

  const auto a = state(basis, kLastStep), b = state(whole, kLastStep);
  const char* what[3] = {"x", "z", "tension"};
  for (std::size_t q = 0; q < 3; ++q) {
    ASSERT_EQ(a[q].size(), b[q].size()) << what[q];
    ASSERT_FALSE(b[q].empty()) << what[q];
    for (std::size_t i = 0; i < a[q].size(); ++i) {
      EXPECT_NEAR(a[q][i], b[q][i], 1e-6 * std::max(std::abs(b[q][i]), 1.0))
          << what[q] << " at " << i + 1;
    }
  }
  // The force has moved the middle of the line sideways; the winch's run
  // of 7 m stays wound in: node 20 is on the drum at the surface.
  EXPECT_GT(a[0][10], 0.01);
  EXPECT_GT(a[1][19], -1e-9);
  // Before the added group the uninterrupted run stood where the basis run
  // ended.
  const auto basis_end = state(whole, kWinchStep);
  EXPECT_NEAR(basis_end[0][10], 0.0, 1e-9);
}

}  // namespace
}  // namespace tendra::test::winch_restart_runs_test
