// A whole-program linear run of the catenary riser example at a time step
// of 0.5 s: without load iteration the drag takes the structure velocity of
// the step before, and the run grows without bound. It ends with an error
// that names the force model and the remedy; with load iteration the same
// run holds the example's forces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::linear_divergence_runs_test {
namespace {

// Sixty wave periods of 20 steps, the force envelope computed, with the
// hydrodynamic force model `model`.
std::string long_step_run(int model) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser_linear.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  5     80      1      1", "  60    20      1      1"},
       {"  1     1            5                0.01       10.0",
        "  1     " + std::to_string(model) + "            5                0.01       10.0"},
       {"  0              0       0           0.0    1.0E6   0  0  0     0",
        "  0              1       0           0.0    1.0E6   0  0  0     2"}});
}

TEST(LinearDivergenceRuns, ALagDivergenceNamesTheForceModelAndTheRemedy) {
  const MurvalRun lagged(long_step_run(1));
  EXPECT_NE(lagged.exit_code(), 0);
  EXPECT_TRUE(
      lagged.printed("       HYDRODYNAMIC FORCE MODEL 1 TAKES THE DRAG FROM THE STRUCTURE "
                     "VELOCITY OF THE STEP BEFORE:"))
      << lagged.text("job.prt");
  EXPECT_TRUE(lagged.printed(
      "       USE THE LOAD ITERATION (HYDRODYNAMIC FORCE MODEL 3) OR A SMALLER TIME STEP"));
  EXPECT_FALSE(
      lagged.printed("   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS "
                     "SUCCESSFULLY COMPLETED ---"));

  // The load iteration runs to the end, the top element's tension within
  // a few percent of the example's own 0.1 s run (345 to 379 kN).
  const MurvalRun iterated(long_step_run(3));
  ASSERT_EQ(iterated.exit_code(), 0) << iterated.text("job.prt");
  bool found = false;
  for (const Block& b : parse_kurvex(murval_lines_of(iterated.text("job.kvx")))) {
    if (b.matrix != "Force envelope curve, line   1" || b.rows.empty()) continue;
    found = true;
    EXPECT_NEAR(b.rows.back()[1], 345.0, 0.05 * 345.0);
    EXPECT_NEAR(b.rows.back()[2], 379.0, 0.05 * 379.0);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tendra::test::linear_divergence_runs_test
