// The load model of a cross section end to end (kavrin and losteg, each in
// a process of its own): the beam cantilever of line_axis_cantilever.inp,
// its local axes turned 45 degrees about the line by the reference vector
// (0, 1, 1), in a current of U = 1 m/s along global y, so that the flow has
// the components U / sqrt 2 along both local normal axes. With the drag
// coefficient c in both normal directions, a CRS1 section loads across the
// flow: c U u_i in each, c U^2 per metre along y in all. A CRS2 section
// loads its two normal directions apart: c |u_i| u_i in each, c U^2 / sqrt 2
// per metre along y. The root moment of the drag about global z is f L^2 / 2
// (the lumped and the consistent loads alike), next to the weight's moment
// about global y; each shows as its projection on the local axes. Murval's
// nonlinear and linear time steps, in a wave of no height, hold the CRS2
// beam at the static deflection of its tip across the flow, f L^4 / 8 EI.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::crs2_load_model_runs_test {
namespace {

constexpr double kLength = 10.0, kDrag = 1.0, kSpeed = 1.0;
// Submerged weight per metre of the fixture's beam.
constexpr double kWeight = (0.080 - 1.025 * 0.050) * 9.81;
constexpr int kKeypar = 15, kStaticResults = 41;

std::string fixture(std::string_view leaf, const MurvalEdits& edits) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_edited(murval_read_file(path), edits);
}

// The cantilever with the cross section `section` (the text from its
// component card to the environment) in the current along y.
std::string model(const std::string& section) {
  std::string text = fixture("line_axis_cantilever.inp",
                             {{"@RNX", "0.0"},
                              {"@RNY", "1.0"},
                              {"@RNZ", "1.0"},
                              {"  300.0  0          1        0", "  300.0  0          1        1"},
                              {"\nEND", "\nNEW CURRENT STATE\n  1  2  0\n  0.0  90.0  1.0\n"
                                        "  -300.0  90.0  1.0\nEND"}});
  const std::size_t from = text.find("NEW COMPONENT CRS1");
  const std::size_t to = text.find("ENVIRONMENT IDENTIFICATION");
  EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
  if (from == std::string::npos || to == std::string::npos) return text;
  return text.replace(from, to - from, section);
}

const char* const kCrs1 =
    "NEW COMPONENT CRS1\n  1  20.0  0.0  0.0\n  0.080  0.050  0.0  0.1\n  1  1  1  0  0\n"
    "  1.0E6\n  1.0E5\n  1.0E4\n  0.0  1.0  0.0  0.0  0.0  0.0  1  0.1\n  1500.0  0.0\n'\n";
const char* const kCrs2 =
    "NEW COMPONENT CRS2\n  1  20.0\n  0.080  0.050  0.0  0.1\n  1  1  1  0\n  1.0E6\n"
    "  1.0E5  1.0E5\n  1.0E4\n  0.0 1.0 1.0 0.0 0.0 0.0 0.0 0.0  0.0 0.0 0.0\n"
    "  1500.0  0.0  0.0\n'\n";

// The statics of the cantilever with `section` in `dir`; losteg's exit.
int run_statics(const TempDir& dir, const std::string& section) {
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model(section);
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << fixture("line_axis_cantilever_static.inp",
                 {{"@FORCE", "0.0"},
                  {"  1       0       1.0     1      1", "  1       1       1.0     1      1"},
                  {"SFOR\n", "SFOR\nCURR\n"}});
  const int exit = murval_run_statics(dir);
  EXPECT_EQ(exit, 0) << murval_read_file(dir.path("kavrin.prt"))
                     << murval_read_file(dir.path("losteg.prt"));
  return exit;
}

// losteg's moments about local y and z at the root (element 1, end 1).
std::array<double, 2> root_moments(const std::string& section) {
  TempDir dir("crs2_load_model_job");
  if (run_statics(dir, section) != 0) return {};
  EXPECT_GE(murval_system_array(dir.path("sys.db"), kKeypar).at(11), 6);
  const std::vector<std::int32_t> words = murval_system_array(dir.path("sys.db"), kStaticResults);
  std::vector<double> res(words.size() / 2);
  std::memcpy(res.data(), words.data(), 8 * res.size());
  return {res.at(2), res.at(4)};
}

TEST(Crs2LoadModelRuns, TheSectionsLoadModelSetsTheDragOfAnObliqueFlow) {
  struct Case {
    const char* name;
    const char* section;
    double drag;  // per metre along global y
  };
  const Case cases[] = {
      {"CRS1 across the flow", kCrs1, kDrag * kSpeed * kSpeed},
      {"CRS2 directions apart", kCrs2, kDrag * kSpeed * kSpeed / std::sqrt(2.0)},
  };
  const double r = std::sqrt(0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<double, 2> got = root_moments(c.section);
    // About global y the weight, about global z the drag; local y is
    // (0, r, r) and local z (0, -r, r).
    const double mw = 0.5 * kWeight * kLength * kLength, md = 0.5 * c.drag * kLength * kLength;
    const double my = (mw + md) * r, mz = (md - mw) * r;
    // The small deflection shifts them by a few 1e-5.
    EXPECT_NEAR(std::abs(got[0]), std::abs(my), 2e-4 * md);
    EXPECT_NEAR(std::abs(got[1]), std::abs(mz), 2e-4 * md);
  }
}

// A run of driver `itdmet` (1 linear, 2 nonlinear) over four periods of the
// fixture's wave of no height, with mass-proportional damping 0.5, which
// would take a transient down by e^-10; the linear driver iterates its
// loads, as the drag of the light beam would not keep a step explicit.
int run_murval(const TempDir& dir, int itdmet) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nLine-axis cantilever\nCurrent\nAnalysis run\n"
     << "  ANAL    REGU   LAXIS   CALM   STAT01  NOIRR   REG001\n"
     << "REGULAR WAVE ANALYSIS\n  4  100  1  0\nREGULAR WAVE LOADING\n  1  1  2\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  " << itdmet << "  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  0.5  0.0\n  1  3  5  0.01  0.0  0  0  0  1\n";
  if (itdmet == 2) in << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-8   1   0   0\n";
  in << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  std::ofstream(dir.path("job.inp"), std::ios::binary) << in.str();
  return murval_run_named(dir, "job");
}

// The y of the free end (the node farthest along x) in the nodal
// coordinates `array` of the run's dump (40 static, 138 at the end).
double tip_y(const TempDir& dir, int array) {
  const std::vector<double> x = murval_dumped_array(dir.path("job_dmp.db"), array);
  if (x.size() < 3) return 1.0e9;
  std::size_t tip = 0;
  for (std::size_t n = 1; n < x.size() / 3; ++n) {
    if (x[3 * n] > x[3 * tip]) tip = n;
  }
  return x[3 * tip + 1];
}

TEST(Crs2LoadModelRuns, BothTimeDomainDriversHoldTheStaticDragAcrossTheFlow) {
  constexpr double kEI = 1.0e5;
  const double f = kDrag * kSpeed * kSpeed / std::sqrt(2.0);
  const double deflection = f * std::pow(kLength, 4) / (8.0 * kEI);
  TempDir dir("crs2_load_model_murval");
  ASSERT_EQ(run_statics(dir, kCrs2), 0);
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE(itdmet == 1 ? "linear" : "nonlinear");
    ASSERT_EQ(run_murval(dir, itdmet), 0) << murval_read_file(dir.path("job.prt"));
    // The loads lumped at the nodes bend the tip by 1/12 of 1 % more.
    EXPECT_NEAR(tip_y(dir, 40), deflection, 2e-3 * deflection);
    EXPECT_NEAR(tip_y(dir, 138), deflection, 2e-3 * deflection);
  }
}

}  // namespace
}  // namespace tendra::test::crs2_load_model_runs_test
