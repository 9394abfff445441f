// Whole-program murval runs on the catenary riser example with inputs that
// the analysis cannot take as given: a run whose number of steps does not
// fit a step number, a Newmark beta of no size, and a linear run with
// time-domain loads, which only the nonlinear time loop applies. Each ends
// with a line that names the input, never as a success.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::refused_dynamic_inputs_runs_test {
namespace {

std::string example(const char* leaf) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

constexpr std::string_view kCompleted =
    "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---";

TEST(RefusedDynamicInputs, ARegularRunOfMoreStepsThanAStepNumberHoldsIsRefused) {
  struct Case {
    const char *periods, *steps, *line;
  };
  const Case cases[] = {
      {"65536", "65536",
       " Number of time steps NPER x NSTPPR =           4294967296 exceeds 2147483647"},
      {"2147483647", "80",
       " Number of time steps NPER x NSTPPR =         171798691760 exceeds 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.periods);
    const MurvalRun run(murval_edited(
        example("catenary_riser_nonlinear.inp"),
        {{"  2     80      1      1", std::string("  ") + c.periods + "  " + c.steps + "  1  1"}}));
    EXPECT_NE(run.exit_code(), 0);
    EXPECT_TRUE(run.printed(c.line)) << run.text("job.prt");
    EXPECT_FALSE(run.printed(kCompleted));
  }
}

TEST(RefusedDynamicInputs, AnInputThatNoStepCanTakeIsAnErrorOfItsGroupOnItsLine) {
  struct Case {
    const char *what, *example;
    std::string from, to, line;
  };
  const Case cases[] = {
      {"Newmark's 1/beta of 0", "catenary_riser_nonlinear.inp",
       "  4.0     0.5    1.0    0.0  0.001", "  0.0     0.5    1.0    0.0  0.001",
       "   INVERSE BETA PARAMETER..............:   0.000     ** ERROR INPUT**"},
      {"an irregular sea of 1.0E9 s in steps of 0.1 s", "catenary_riser_irregular.inp",
       "  1      300.0  0.1   NEW", "  1      1.0E9  0.1   NEW",
       "   TOTAL NO OF STEPS IN ANALYSIS ......:   9999999851   ** ERROR INPUT **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MurvalRun run(murval_edited(example(c.example), {{c.from, c.to}}));
    EXPECT_NE(run.exit_code(), 0);
    EXPECT_TRUE(run.printed(c.line)) << run.text("job.prt");
    EXPECT_FALSE(run.printed(kCompleted));
  }
}

TEST(RefusedDynamicInputs, ALinearRunWithTimeDomainLoadsIsRefused) {
  const MurvalRun run(
      murval_edited(example("catenary_riser_linear.inp"),
                    {{"\nEND", "\nTIME DOMAIN LOADING\nSEGV 1\n  1  1  1.0  11.0  0.005\nEND"}}));
  EXPECT_NE(run.exit_code(), 0);
  EXPECT_TRUE(run.printed("       TIME DOMAIN LOADING (DATA GROUP E13) IS NOT APPLIED IN LINEAR"))
      << run.text("job.prt");
  EXPECT_TRUE(run.printed("       DYNAMIC ANALYSIS: USE THE NONLINEAR METHOD (ITDMET = 2)"));
  EXPECT_FALSE(run.printed(kCompleted));
}

}  // namespace
}  // namespace tendra::test::refused_dynamic_inputs_runs_test
