// A weightless cantilever under a tip moment M of fixed direction through
// kavrin and losteg in processes of their own, with a torsional stiffness
// GJ well below its bending stiffness EI: it bends into the circular arc of
// radius EI / M, its tip turned by M L / EI, drawn back to R sin(M L / EI)
// and moved sideways by R (1 - cos(M L / EI)), up to the full circle. The
// symmetric part of the tangent that the solver factorises loses a
// positive pivot on the way (once the tip has turned by 0.66 rad when GJ =
// 0.1 EI, by 3.15 rad when GJ = EI): under the moment of fixed direction
// that shows no unstable equilibrium, and the states are accepted, with
// one note on the print file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::end_moment_arc_runs_test {
namespace {

constexpr double kL = 10.0, kEI = 1.0e4, kPi = 3.14159265358979323846;
constexpr int kElements = 40, kTip = kElements + 1;

TEST(EndMomentArcRuns, ACantileverOfLowTorsionalStiffnessBendsIntoTheArcUpToTheFullCircle) {
  struct Case {
    const char* what;
    double gj;    // kNm2
    double turn;  // M L / EI, rad
    int steps;
    bool pivots;  // the symmetric tangent loses a positive pivot on the way
  };
  const Case cases[] = {
      {"GJ 0.1 EI, below the lost pivot", 1.0e3, 0.6, 4, false},
      {"GJ 0.1 EI, tip turned by 1 rad", 1.0e3, 1.0, 5, true},
      {"GJ 0.1 EI, the full circle", 1.0e3, 2.0 * kPi, 20, true},
      {"GJ EI, tip turned by 4 rad", 1.0e4, 4.0, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string model =
        replaced(static_fixture("beam_cantilever.inp"), "@ELEMENTS", std::to_string(kElements));
    model = replaced(model, "  7700.0\n", "  " + std::to_string(c.gj) + "\n");
    const double moment = c.turn * kEI / kL;
    std::string statics = static_fixture("beam_cantilever_static.inp");
    statics = replaced(statics, "@TIP", std::to_string(kTip));
    statics = replaced(statics, "@DOF", "5");
    statics = replaced(statics, "@LOAD", std::to_string(moment));
    statics = replaced(statics, "@STEPS", std::to_string(c.steps));
    const ProgramJob job(model, statics);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const FinalStaticState f = final_static_state(job.path("sta.ffi"), 0, true);
    ASSERT_EQ(f.displacements.size(), 12u * kTip);
    const double* tip = &f.displacements[12 * (kTip - 1)];
    const double radius = kEI / moment;
    // A positive moment about y turns the tip from +x towards -z; its axis
    // is the first row of its rotation matrix (stored by columns).
    EXPECT_NEAR(tip[0], radius * std::sin(c.turn) - kL, 2e-3 * kL);
    EXPECT_NEAR(tip[1], 0.0, 1e-9 * kL);
    EXPECT_NEAR(tip[2], -radius * (1.0 - std::cos(c.turn)), 2e-3 * kL);
    const double theta = std::atan2(-tip[3 + 6], tip[3]);
    EXPECT_NEAR(std::remainder(theta - c.turn, 2.0 * kPi), 0.0, 2e-3 * c.turn);
    int notes = 0;
    for (const std::string& l : job.print_lines()) {
      EXPECT_EQ(l.find("folded"), std::string::npos) << l;
      if (l.find("under specified nodal moments they do not show an unstable") != std::string::npos) ++notes;
    }
    EXPECT_EQ(notes, c.pivots ? 1 : 0);
  }
}

}  // namespace
}  // namespace tendra::test::end_moment_arc_runs_test
