// The mooring chain of the time-domain benchmark (bench/chain/) through
// kavrin, losteg and murval: its drag resists the surge of the fairlead, and
// the Newton iterations of every time step, whose tangent holds the drag's
// derivative, converge quadratically: at most three iterations a step to an
// accuracy of 1E-6, and the end state the same as a run iterated to 1E-10.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/bench_chain_job.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::chain_drag_newton_runs_test {
namespace {

constexpr int kDisplacements = 147, kStaticDisplacements = 39;
constexpr int kSteps = 200;  // two periods of 100 steps: 20 s, the ramp

struct ChainRun {
  std::vector<float> record;  // the run record (array 13)
  std::vector<double> motion;  // end displacements less the static ones
};

// murval on the chain's surge run of two periods at `accuracy`.
ChainRun run_chain(const TempDir& dir, const std::string& name, const std::string& accuracy) {
  const std::string input =
      murval_edited(murval_read_file(chain_case("chain_wd0200_surge.inp")),
                    {{"  60    100     0                2", "  2     100     0                2"},
                     {"  1       1     10          1.0E-6    1",
                      "  1       1     10          " + accuracy + "    1"}});
  std::ofstream(dir.path(name + ".inp"), std::ios::binary) << input;
  ChainRun run;
  EXPECT_EQ(murval_run_named(dir, name), 0) << name;
  DynamicResultFile file(dir.path(name + "_dyn.ffi"));
  EXPECT_TRUE(file.ok()) << name;
  if (file.ok()) run.record = file.reals(13);
  const std::vector<double> u = murval_dumped_array(dir.path(name + "_dmp.db"), kDisplacements);
  const std::vector<double> u0 =
      murval_dumped_array(dir.path(name + "_dmp.db"), kStaticDisplacements);
  EXPECT_EQ(u.size(), u0.size()) << name;
  for (std::size_t i = 0; i < std::min(u.size(), u0.size()); ++i) {
    run.motion.push_back(u[i] - u0[i]);
  }
  return run;
}

TEST(ChainDragNewton, EveryStepConvergesInAtMostThreeIterations) {
  TempDir dir("chain_drag_newton");
  ASSERT_EQ(chain_statics(dir), 0);
  const ChainRun run = run_chain(dir, "surge", "1.0E-6");
  const ChainRun tight = run_chain(dir, "tight", "1.0E-10");
  ASSERT_EQ(run.record.size(), 20U);
  ASSERT_EQ(tight.record.size(), 20U);
  // Quadratic convergence from the predictor: the first iteration's change
  // is the predictor's error (about 1E-3), the second's its square.
  EXPECT_LE(run.record[18], 2.5F * kSteps);
  EXPECT_LE(run.record[19], 3.0F);
  // Four orders tighter cost about one iteration a step more.
  EXPECT_LE(tight.record[18], 4.0F * kSteps);
  ASSERT_FALSE(run.motion.empty());
  ASSERT_EQ(run.motion.size(), tight.motion.size());
  double largest = 0.0, apart = 0.0;
  for (std::size_t i = 0; i < run.motion.size(); ++i) {
    largest = std::max(largest, std::abs(tight.motion[i]));
    apart = std::max(apart, std::abs(run.motion[i] - tight.motion[i]));
  }
  // The fairlead is surged by 5 sin 0 = 0 at the end, but the chain moves.
  EXPECT_GT(largest, 0.01);
  EXPECT_LE(apart, 2e-6 * largest) << "largest motion " << largest;
}

}  // namespace
}  // namespace tendra::test::chain_drag_newton_runs_test
