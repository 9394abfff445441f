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
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "static_module/tests/losteg_run.h"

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
  constexpr int kPrint = 89;
  UnitCapture print(kPrint);
  const int lsta = INSPAR(22);
  unit_close(lsta);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  EXPECT_EQ(unit_open(lsta, path, how), 0);
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> ids(20);
  int ierr = 0;
  GETKAR(lsta, key, ids, {}, 1, ierr);
  std::vector<std::int32_t> mpfsta(static_cast<std::size_t>(2 * std::max(key[1], 1)), 0);
  GETKAR(lsta, key, ids, mpfsta, 4, ierr);
  std::vector<std::int32_t> control(64, 0);
  GETIAR(lsta, mpfsta, control, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const int nnod = control[3], steps = control[9];
  std::vector<double> w;
  for (int s = 1; s <= steps; ++s) {
    std::vector<double> d(12 * static_cast<std::size_t>(std::max(nnod, 0)), 0.0);
    GETDAR(lsta, mpfsta, d, 3 * s + 12, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << "step " << s;
    if (d.size() >= 12 * static_cast<std::size_t>(kTip)) w.push_back(d[12 * (kTip - 1) + 2]);
  }
  unit_close(lsta);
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
