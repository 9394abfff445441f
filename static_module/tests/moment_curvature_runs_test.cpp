// A tabulated bending law through kavrin and losteg in processes of their
// own: a weightless cantilever of a CRS2 section whose bending about its
// local y and z axes is given by a moment-curvature table, under a tip
// moment M about global y or z. The moment is the same all along the beam,
// so its curvature is the table's curvature at M, read off the table here
// by linear interpolation, and the beam bends into the circular arc of
// radius 1 / kappa: tip rotation kappa L, the tip drawn back to R sin(kappa
// L) and moved sideways by R (1 - cos(kappa L)). The two axes have tables
// three times apart, so that a moment read from the other axis's table
// misses by that factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/moment_curvature_table.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::moment_curvature_runs_test {
namespace {

constexpr double kL = 10.0;
constexpr int kElements = 20, kTip = kElements + 1;

TEST(MomentCurvatureRuns, ATipMomentBendsTheCantileverToTheTablesCurvatureAboutItsAxis) {
  struct Case {
    const char* what;
    int dof;        // 5: moment about global (and local) y, 6: about z
    double moment;  // kNm
  };
  const Case cases[] = {
      {"about y, first segment of the table", 5, 60.0},
      {"about y, second segment of the table", 5, 125.0},
      {"about y, third segment of the table", 5, 180.0},
      {"about z, second segment of the table", 6, 375.0},
      {"about z, third segment of the table", 6, 540.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string model = replaced(replaced(static_fixture("moment_curvature_cantilever.inp"),
                                                "@ELEMENTS", std::to_string(kElements)),
                                       "@SECTION\n", kMomentCurvatureCrs2);
    std::string statics = static_fixture("beam_cantilever_static.inp");
    statics = replaced(statics, "@TIP", std::to_string(kTip));
    statics = replaced(statics, "@DOF", std::to_string(c.dof));
    statics = replaced(statics, "@LOAD", std::to_string(c.moment));
    statics = replaced(statics, "@STEPS", "10");
    const ProgramJob job(model, statics);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const FinalStaticState f = final_static_state(job.path("sta.ffi"), 0, true);
    ASSERT_EQ(f.displacements.size(), 12u * kTip);
    const double* tip = &f.displacements[12 * (kTip - 1)];
    const double kappa =
        moment_curvature_at(c.dof == 5 ? kMomentCurvatureMomY : kMomentCurvatureMomZ, c.moment);
    const double turn = kappa * kL, radius = 1.0 / kappa;
    const double back = radius * std::sin(turn) - kL, side = radius * (1.0 - std::cos(turn));
    // A positive moment about y turns the tip from +x towards -z, one about
    // z towards +y. The tip's axis is the first row of its rotation matrix
    // (stored by columns).
    const int bend = c.dof == 5 ? 2 : 1, still = c.dof == 5 ? 1 : 2;
    const double sign = c.dof == 5 ? -1.0 : 1.0;
    const double theta = std::atan2(sign * tip[3 + 3 * bend], tip[3]);
    const double tol = 1e-3 * std::max(side, turn * kL);
    EXPECT_NEAR(tip[0], back, tol);
    EXPECT_NEAR(tip[bend], sign * side, tol);
    EXPECT_NEAR(tip[still], 0.0, 1e-9 * kL);
    EXPECT_NEAR(theta, turn, 1e-3 * turn);
  }
}

}  // namespace
}  // namespace tendra::test::moment_curvature_runs_test
