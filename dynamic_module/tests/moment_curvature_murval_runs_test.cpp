// A tabulated bending law through a whole run: kavrin, losteg and murval,
// each a process of its own, on a weightless cantilever of a CRS2 section
// whose bending about its local y and z axes is given by a moment-curvature
// table (tests/fixtures/moment_curvature_cantilever*.inp), under a tip
// moment M about global y or z; murval holds the state through a nonlinear
// time-domain run in still water. The moment is the same all along the
// beam, so in both programs every element carries M about the axis and the
// table's curvature at M, read off the table here by linear interpolation.
// The two axes have tables three times apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "static_module/tests/moment_curvature_table.h"

namespace tendra::test::moment_curvature_murval_runs_test {
namespace {

constexpr int kElements = 20;
// Numbered arrays of the system file and of murval's dump.
constexpr int kKeypar = 15, kStaticResults = 41, kDynamicResults = 157;

TEST(MomentCurvatureMurvalRuns, BothProgramsCarryTheTablesCurvatureAtTheTipMoment) {
  struct Case {
    const char* what;
    int dof;        // 5: moment about global (and local) y, 6: about z
    double moment;  // kNm
  };
  const Case cases[] = {
      {"about y", 5, 125.0},
      {"about z", 6, 540.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("moment_curvature_job");
    std::ofstream(dir.path("model.inp"), std::ios::binary) << murval_fixture(
        "moment_curvature_cantilever.inp",
        {{"@ELEMENTS", std::to_string(kElements)}, {"@SECTION\n", kMomentCurvatureCrs2}});
    std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_fixture(
        "moment_curvature_cantilever_static.inp", {{"@NODE", std::to_string(kElements + 1)},
                                                   {"@DOF", std::to_string(c.dof)},
                                                   {"@LOAD", std::to_string(c.moment)}});
    const int exit = murval_run_statics(dir);
    ASSERT_EQ(exit, 0) << murval_read_file(dir.path("kavrin.prt"))
                       << murval_read_file(dir.path("losteg.txt"));
    const auto nres =
        static_cast<std::size_t>(murval_system_array(dir.path("sys.db"), kKeypar).at(11));
    ASSERT_GE(nres, 12u);
    const std::vector<double> statics = murval_system_doubles(dir.path("sys.db"), kStaticResults);
    std::ofstream(dir.path("still.inp"), std::ios::binary)
        << murval_still_water_run("Cantilever", "CANTIL");
    ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
    const std::vector<double> dynamics =
        murval_dumped_array(dir.path("still_dmp.db"), kDynamicResults);
    ASSERT_GE(statics.size(), nres * kElements);
    ASSERT_GE(dynamics.size(), nres * kElements);

    const double kappa =
        moment_curvature_at(c.dof == 5 ? kMomentCurvatureMomY : kMomentCurvatureMomZ, c.moment);
    // Result words (from 0): the moments about y at ends 1 and 2 at 2, 3,
    // about z at 4, 5; the curvatures about y at 8, 9, about z at 10, 11.
    const std::size_t moment = c.dof == 5 ? 2 : 4, curvature = c.dof == 5 ? 8 : 10;
    const std::size_t other_moment = c.dof == 5 ? 4 : 2, other_curvature = c.dof == 5 ? 10 : 8;
    for (const std::vector<double>* r : {&statics, &dynamics}) {
      SCOPED_TRACE(r == &statics ? "losteg" : "murval");
      for (const std::size_t e :
           {std::size_t{0}, std::size_t{kElements / 2}, std::size_t{kElements - 1}}) {
        SCOPED_TRACE("element " + std::to_string(e + 1));
        const double* w = &(*r)[nres * e];
        for (const std::size_t end : {std::size_t{0}, std::size_t{1}}) {
          EXPECT_NEAR(std::abs(w[moment + end]), c.moment, 1e-4 * c.moment);
          EXPECT_NEAR(std::abs(w[curvature + end]), kappa, 1e-3 * kappa);
          EXPECT_NEAR(w[other_moment + end], 0.0, 1e-6 * c.moment);
          EXPECT_NEAR(w[other_curvature + end], 0.0, 1e-6 * kappa);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tendra::test::moment_curvature_murval_runs_test
