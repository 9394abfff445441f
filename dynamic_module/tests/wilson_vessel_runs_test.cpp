// Whole-program linear runs of the catenary riser example under its moving
// vessel, by Newmark's method and by Wilson's theta method: the top
// element, next to the vessel, sees the same axial forces by both, as the
// displacements are the same; a solve at t + theta dt that imposed the
// step's end value on the vessel's node would stretch it by the vessel's
// velocity times (theta - 1) dt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::wilson_vessel_runs_test {
namespace {

// The example's linear analysis over one wave period of 80 steps, the
// force envelope computed, by `method` with its coefficients.
std::string linear_run(const std::string& method) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser_linear.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  5     80      1      1", "  1     80      1      1"},
       {"  1                1                    0", "  1                " + method + "0"},
       {"  4.0     0.5    1.0    0.0  0.001", method.starts_with("2")
                                                  ? "  6.0     0.5    1.4    0.0  0.001"
                                                  : "  4.0     0.5    1.0    0.0  0.001"},
       {"  0              0       0           0.0    1.0E6   0  0  0     0",
        "  0              1       0           0.0    1.0E6   0  0  0     2"}});
}

// The least and largest axial force of the top element over the run.
std::vector<double> top_force_range(const MurvalRun& run) {
  for (const Block& b : parse_kurvex(murval_lines_of(run.text("job.kvx")))) {
    if (b.matrix == "Force envelope curve, line   1" && !b.rows.empty()) {
      return {b.rows.back()[1], b.rows.back()[2]};
    }
  }
  ADD_FAILURE() << "no force envelope";
  return {0.0, 0.0};
}

TEST(WilsonVesselRuns, TheTopElementsAxialForceIsNewmarksToTwoPercent) {
  const MurvalRun newmark(linear_run("1                    "));
  const MurvalRun wilson(linear_run("2                    "));
  ASSERT_EQ(newmark.exit_code(), 0) << newmark.text("job.prt");
  ASSERT_EQ(wilson.exit_code(), 0) << wilson.text("job.prt");
  EXPECT_TRUE(wilson.printed("   PROCEDURE INDICATOR ................:    2     WILSON METHOD"));
  const std::vector<double> n = top_force_range(newmark), w = top_force_range(wilson);
  const double swing = n[1] - n[0];
  ASSERT_GT(swing, 10.0);
  EXPECT_NEAR(w[0], n[0], 0.02 * n[0]);
  EXPECT_NEAR(w[1], n[1], 0.02 * n[1]);
  EXPECT_NEAR(w[1] - w[0], swing, 0.02 * swing);
}

}  // namespace
}  // namespace tendra::test::wilson_vessel_runs_test
