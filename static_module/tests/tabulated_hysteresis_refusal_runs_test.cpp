// A beam section whose bending stiffness is a table of curvatures and
// moments, through kavrin and losteg in processes of their own: without the
// hysteresis option (IMF 0) the weightless cantilever of the fixtures bends
// under a small tip force as beam theory says, F L^3 / (3 EI) with EI the
// table's slope; with the symmetric un- and reloading curves (IMF 1) the law
// needs hysteresis directions that no program of the system builds, and
// losteg refuses the run with a message instead of reading past them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::tabulated_hysteresis_refusal_runs_test {
namespace {

constexpr double kL = 10.0, kEI = 1.0e4, kF = 0.1;
constexpr int kElements = 10, kTip = kElements + 1;

// The fixture's cantilever with the bending stiffness given as the table
// (0, 0), (0.01, 100), (0.02, 200) of slope kEI, hysteresis option `imf`.
std::string tabulated_model(int imf) {
  std::string model =
      replaced(static_fixture("beam_cantilever.inp"), "@ELEMENTS", std::to_string(kElements));
  model = replaced(model, "  1           1    1    0              0\n",
                   "  1           3    1    0              " + std::to_string(imf) + "  0.5\n");
  return replaced(model, "  2.0E6\n  1.0E4\n", "  2.0E6\n  0.0  0.01  0.02\n  0.0  100.0  200.0\n");
}

std::string tip_force_statics() {
  std::string s = static_fixture("beam_cantilever_static.inp");
  s = replaced(s, "@TIP", std::to_string(kTip));
  s = replaced(s, "@DOF", "3");
  s = replaced(s, "@LOAD", std::to_string(kF));
  return replaced(s, "@STEPS", "5");
}

TEST(TabulatedHysteresisRefusalRuns, TheCurvesWithoutTheirDirectionsAreRefusedNotRead) {
  {
    SCOPED_TRACE("IMF 0");
    const ProgramJob job(tabulated_model(0), tip_force_statics());
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const FinalStaticState f = final_static_state(job.path("sta.ffi"), 0, true);
    ASSERT_GE(f.displacements.size(), 12u * kTip);
    const double want = kF * kL * kL * kL / (3.0 * kEI);
    EXPECT_NEAR(f.displacements[12 * (kTip - 1) + 2], want, 1e-4 * want);
  }
  {
    SCOPED_TRACE("IMF 1");
    const ProgramJob job(tabulated_model(1), tip_force_statics());
    // Kavrin accepts the section; losteg stops at the first formation with
    // its exit code for a refused run, not a signal.
    EXPECT_EQ(job.exit_code(), 6) << job.report();
    const std::string message =
        " *** BEAM: the hysteresis directions of a tabulated bending stiffness with IMF = 1 are"
        " missing";
    EXPECT_TRUE(has_line(lines_of(job.print_file()), message)) << job.print_file();
    EXPECT_NE(job.text("terminal.txt").find(message), std::string::npos);
  }
}

}  // namespace
}  // namespace tendra::test::tabulated_hysteresis_refusal_runs_test
