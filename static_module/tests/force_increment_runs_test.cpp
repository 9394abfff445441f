// The force increments of a parameter variation end to end (kavrin, then
// losteg): the taut string of the fixtures, weight equal to buoyancy,
// carries a vertical force F at its middle node from the load steps on,
// and each variation step adds the increment of the force-increment group
// to it. The middle node of a string of span S under a point load sinks
// until F = 2 T d / sqrt((S/2)^2 + d^2), T = EA (arc / L - 1) the tension
// of the two straight halves; each step's sag is that of F + j dF.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::force_increment_runs_test {
namespace {

constexpr double kSpan = 100.1, kLength = 100.0, kEA = 2.0E4;
constexpr int kLoadSteps = 5, kMid = 21;

// The middle node's sag under the point load F (downwards for F < 0).
double point_load_sag(double F) {
  const double half = kSpan / 2.0;
  double d = std::abs(F) * kSpan / (4.0 * kEA * (kSpan - kLength) / kLength);
  for (int i = 0; i < 100; ++i) {
    const double arm = std::sqrt(half * half + d * d);
    const double T = kEA * (2.0 * arm / kLength - 1.0);
    d = std::abs(F) * arm / (2.0 * T);
  }
  return F < 0.0 ? -d : d;
}

TEST(ForceIncrementRuns, EachVariationStepAddsItsIncrementToTheSpecifiedForce) {
  const double force = -0.2, increment = -0.1;
  const int steps = 2;
  std::string statics = static_fixture("taut_string_mid_force_static.inp");
  statics = replaced(statics, "@FORCE", std::to_string(force));
  statics = replaced(statics, "@STEPS", std::to_string(steps));
  statics = replaced(statics, "@INCREMENT", std::to_string(increment));
  const ProgramJob job(static_fixture("taut_string_mid_force.inp"), statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (int j = 0; j <= steps; ++j) {
    SCOPED_TRACE("variation step " + std::to_string(j));
    const std::vector<double> z = job.column("Static XZ configuration", kLoadSteps + j, 2);
    ASSERT_EQ(z.size(), 41u);
    const double sag = z[kMid - 1] - (-100.0);
    const double expected = point_load_sag(force + j * increment);
    // The key results hold the coordinates to 1e-4 m.
    EXPECT_NEAR(sag, expected, 6e-5);
    // The supports stay where they were put.
    EXPECT_NEAR(z[0], -100.0, 1e-6);
    EXPECT_NEAR(z[40], -100.0, 1e-6);
  }
}

}  // namespace
}  // namespace tendra::test::force_increment_runs_test
