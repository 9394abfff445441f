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

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::moment_curvature_murval_runs_test {
namespace {

constexpr int kElements = 20;
// Numbered arrays of the system file and of murval's dump.
constexpr int kKeypar = 15, kStaticResults = 41, kDynamicResults = 157;

// The table: four curvatures (1/m), the moments about y and about z (kNm).
constexpr std::array<double, 4> kCurv = {0.0, 0.01, 0.02, 0.04};
constexpr std::array<double, 4> kMomY = {0.0, 100.0, 150.0, 200.0};
constexpr std::array<double, 4> kMomZ = {0.0, 300.0, 450.0, 600.0};

const char* const kCrs2 =
    "NEW COMPONENT CRS2\n"
    "  1       20.0\n"
    "  0.040  0.039024390  0.0  0.02\n"
    "  1           4    1    0\n"
    "  2.0E6\n"
    "  0.0  0.01   0.02   0.04\n"
    "  0.0  100.0  150.0  200.0\n"
    "  0.0  300.0  450.0  600.0\n"
    "  7700.0\n"
    "  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0\n"
    "  1500.0  0.0  0.0\n";

// A nonlinear time-domain run in still water: one period of the fixture's
// regular wave of 1.0E-6 m and 10 s in 40 steps.
const char* const kStillWater =
    "MURVAL CONTROL INFORMATION 3.6\nCantilever\nStill water\nAnalysis run\n"
    "  ANAL    REGU   CANTIL  CALM   STAT01  NOIRR   REG001\n"
    "REGULAR WAVE ANALYSIS\n  1     40       1      0\n"
    "REGULAR WAVE LOADING\n  1  1  2\n"
    "REGWAV PRINT OPTIONS\n  0  0  0\n"
    "TIME DOMAIN PROCEDURE\n  2   1   0   0   0   0\n  4.0  0.5  1.0  0.0  0.0\n"
    "  1   1   5   0.01   0.0   0   0   0   0\n"
    "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-8   1   0   0\n"
    "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";

std::string fixture(const char* leaf, const MurvalEdits& edits) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_edited(murval_read_file(path), edits);
}

std::vector<double> stored(const TempDir& dir, int n) {
  const std::vector<std::int32_t> words = murval_system_array(dir.path("sys.db"), n);
  std::vector<double> values(words.size() / 2);
  std::memcpy(values.data(), words.data(), 8 * values.size());
  return values;
}

// The curvature at which the table's moments reach `m`.
double table_curvature(const std::array<double, 4>& moments, double m) {
  for (std::size_t i = 1; i < moments.size(); ++i) {
    if (m <= moments[i]) {
      return kCurv[i - 1] +
             (kCurv[i] - kCurv[i - 1]) * (m - moments[i - 1]) / (moments[i] - moments[i - 1]);
    }
  }
  return kCurv.back();
}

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
    std::ofstream(dir.path("model.inp"), std::ios::binary)
        << fixture("moment_curvature_cantilever.inp",
                   {{"@ELEMENTS", std::to_string(kElements)}, {"@SECTION\n", kCrs2}});
    std::ofstream(dir.path("static.inp"), std::ios::binary) << fixture(
        "moment_curvature_cantilever_static.inp", {{"@NODE", std::to_string(kElements + 1)},
                                                   {"@DOF", std::to_string(c.dof)},
                                                   {"@LOAD", std::to_string(c.moment)}});
    const int exit = murval_run_statics(dir);
    ASSERT_EQ(exit, 0) << murval_read_file(dir.path("kavrin.prt"))
                       << murval_read_file(dir.path("losteg.txt"));
    const auto nres =
        static_cast<std::size_t>(murval_system_array(dir.path("sys.db"), kKeypar).at(11));
    ASSERT_GE(nres, 12u);
    const std::vector<double> statics = stored(dir, kStaticResults);
    std::ofstream(dir.path("still.inp"), std::ios::binary) << kStillWater;
    ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
    const std::vector<double> dynamics =
        murval_dumped_array(dir.path("still_dmp.db"), kDynamicResults);
    ASSERT_GE(statics.size(), nres * kElements);
    ASSERT_GE(dynamics.size(), nres * kElements);

    const double kappa = table_curvature(c.dof == 5 ? kMomY : kMomZ, c.moment);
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
