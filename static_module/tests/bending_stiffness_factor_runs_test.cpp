// The bending stiffness brought in by the BEND load type, through kavrin
// and losteg in processes of their own: the weightless cantilever of the
// fixtures takes a small tip force F in a first load group of one step while
// the beams' bending stiffness waits for the second group of N steps, in
// which BEND is applied. Until then the stiffness is EI times the factor of
// the group's first step, f = (e^((1/N)^2.5) - 1) / (e - 1), and the tip
// deflects F L^3 / (3 f EI); at the end of the second group the factor is 1
// and the tip stands at F L^3 / (3 EI); at step j of the second group the
// factor is that of j. Without BEND the tip stands at the full stiffness'
// deflection at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::bending_stiffness_factor_runs_test {
namespace {

constexpr double kL = 10.0, kEI = 1.0e4;
constexpr int kElements = 10, kTip = kElements + 1, kBendSteps = 10;

// The factor of step j of a group of n steps that applies BEND.
double bending_factor(int n, int j) {
  const double e = std::exp(1.0);
  return (std::exp(std::pow(static_cast<double>(j) / n, 2.5)) - 1.0) / (e - 1.0);
}

// The tip's vertical displacement after each stored load step on the
// static results file (step s's total displacements in array 3 s + 12, 12
// values a node).
std::vector<double> tip_deflections(const std::string& path) {
  StaticResultsFile file(path);
  std::vector<double> w;
  for (int s = 1; s <= file.steps(); ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    const std::vector<double> d = file.doubles(3 * s + 12, 12 * file.nodes());
    if (d.size() >= 12 * static_cast<std::size_t>(kTip)) w.push_back(d[12 * (kTip - 1) + 2]);
  }
  return w;
}

// The fixture's statics with the tip force in a first group of one step
// and a second group of kBendSteps steps, which applies BEND when `bend`
// is set (otherwise SPRI, the global springs, of which the model has
// none); every step printed and stored (the fixture's print switch 10).
std::string two_group_statics(double force, bool bend) {
  std::string s = static_fixture("beam_cantilever_static.inp");
  s = replaced(s, "@TIP", std::to_string(kTip));
  s = replaced(s, "@DOF", "3");
  s = replaced(s, "@LOAD", std::to_string(force));
  s = replaced(s, "@STEPS", "1");
  const std::string second = "LOAD GROUP DATA\n  " + std::to_string(kBendSteps) +
                             "     50     1.0E-10\n" + (bend ? "BEND\n" : "SPRI\n");
  return replaced(s, "SFOR\n", "SFOR\n" + second);
}

TEST(BendingStiffnessFactorRuns, TheTipTakesTheStiffnessTheBendLoadTypeHasBroughtIn) {
  const double f = bending_factor(kBendSteps, 1);
  // A tip force that bends the softened cantilever by a thousandth of its
  // length: small deflections either way.
  const double F = 3.0 * f * kEI * 1.0e-3 / (kL * kL);
  const double full = F * kL * kL * kL / (3.0 * kEI);
  const std::string model =
      replaced(static_fixture("beam_cantilever.inp"), "@ELEMENTS", std::to_string(kElements));
  for (const bool bend : {true, false}) {
    SCOPED_TRACE(bend ? "BEND in the second group" : "no BEND");
    const ProgramJob job(model, two_group_statics(F, bend));
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::vector<double> w = tip_deflections(job.path("sta.ffi"));
    ASSERT_EQ(w.size(), static_cast<std::size_t>(1 + kBendSteps));
    // The first group's step and then step j of the second, whose factor
    // (that of j) the step takes: the factor rises from 0.0018 to 1.
    for (int k = 0; k <= kBendSteps; ++k) {
      SCOPED_TRACE("stored step " + std::to_string(k + 1));
      const double want = bend ? full / bending_factor(kBendSteps, std::max(k, 1)) : full;
      EXPECT_NEAR(w[static_cast<std::size_t>(k)], want, 1e-4 * want);
    }
  }
}

}  // namespace
}  // namespace tendra::test::bending_stiffness_factor_runs_test
