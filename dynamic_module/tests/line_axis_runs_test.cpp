// The local line axes through a whole run: kavrin, losteg and murval, each
// a process of its own, on a beam cantilever whose local axis definition
// takes a reference vector (tests/fixtures/line_axis_cantilever*.inp),
// under its weight and a force across its free end; murval holds the state
// through a nonlinear time-domain run in still water. In both programs the
// root's bending moments about the element's local y and z axes are the
// projections of the hand equilibrium's moment on the axes the reference
// vector sets: local x along the line, local z along x times the reference
// vector, local y along z times x. With a section of different bending
// stiffnesses about its two local axes, the vector turns the stiff axis and
// the tip deflections follow the cantilever's closed forms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::line_axis_runs_test {
namespace {

constexpr double kLength = 10.0, kForce = 5.0;
// Submerged weight per metre of the fixture's beam.
constexpr double kWeight = (0.080 - 1.025 * 0.050) * 9.81;

// Numbered arrays of the system file.
constexpr int kKeypar = 15, kStaticDisplacements = 39, kStaticResults = 41, kReference = 65;
constexpr int kDynamicResults = 157;

// The moments about local y and z at the root (element 1, end 1) of the
// job with reference vector `ref`: losteg's, then murval's at the end of
// the still-water run.
std::array<double, 4> root_moments(const std::array<std::string, 3>& ref) {
  TempDir dir("line_axis_job");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << murval_fixture(
      "line_axis_cantilever.inp", {{"@RNX", ref[0]}, {"@RNY", ref[1]}, {"@RNZ", ref[2]}});
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_fixture("line_axis_cantilever_static.inp", {{"@FORCE", "5.0"}});
  const int exit = murval_run_statics(dir);
  EXPECT_EQ(exit, 0) << murval_read_file(dir.path("kavrin.prt"))
                     << murval_read_file(dir.path("losteg.txt"));
  if (exit != 0) return {};
  const int nres = murval_system_array(dir.path("sys.db"), kKeypar).at(11);
  EXPECT_GE(nres, 6);
  const std::vector<double> res = murval_system_doubles(dir.path("sys.db"), kStaticResults);
  std::ofstream(dir.path("still.inp"), std::ios::binary)
      << murval_still_water_run("Line-axis cantilever", "LAXIS");
  const int murval = murval_run_named(dir, "still");
  EXPECT_EQ(murval, 0) << murval_read_file(dir.path("still.prt"));
  if (murval != 0) return {res.at(2), res.at(4), 0.0, 0.0};
  const std::vector<double> dyn = murval_dumped_array(dir.path("still_dmp.db"), kDynamicResults);
  return {res.at(2), res.at(4), dyn.at(2), dyn.at(4)};
}

struct Case {
  const char* name;
  std::array<std::string, 3> ref;
  std::array<double, 3> y, z;  // the local axes the vector sets
};

TEST(LineAxisRuns, RootMomentsAreTheEquilibriumMomentOnTheLocalAxes) {
  const double r = std::sqrt(0.5);
  const Case cases[] = {
      {"vertical", {"0.0", "0.0", "1.0"}, {0.0, 0.0, 1.0}, {0.0, -1.0, 0.0}},
      {"across", {"0.0", "1.0", "0.0"}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}},
      {"diagonal", {"0.0", "1.0", "1.0"}, {0.0, r, r}, {0.0, -r, r}},
  };
  // The moment about the root of the weight (down) and of the tip force
  // (along global y) on the beam.
  const std::array<double, 3> m = {0.0, 0.5 * kWeight * kLength * kLength, kForce * kLength};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<double, 4> got = root_moments(c.ref);
    const double my = m[1] * c.y[1] + m[2] * c.y[2], mz = m[1] * c.z[1] + m[2] * c.z[2];
    // The results' sign conventions aside, each is the projection on its
    // axis; the small deflection shifts them by a few 1e-6.
    for (const std::size_t k : {std::size_t{0}, std::size_t{2}}) {
      EXPECT_NEAR(std::abs(got[k]), std::abs(my), 1e-5 * m[2]) << (k == 0 ? "losteg" : "murval");
      EXPECT_NEAR(std::abs(got[k + 1]), std::abs(mz), 1e-5 * m[2])
          << (k == 0 ? "losteg" : "murval");
    }
  }
}

// The fixture's beam as a CRS2 section of bending stiffness kEIy about its
// local y axis and kEIz about its local z axis, without hydrodynamic terms.
constexpr double kEIy = 1.0e5, kEIz = 4.0e5;
const char* const kCrs2 =
    "NEW COMPONENT CRS2\n  1  20.0\n  0.080  0.050  0.0  0.1\n  1  1  1  0\n  1.0E6\n"
    "  1.0E5  4.0E5\n  1.0E4\n  0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0  0.0 0.0 0.0\n"
    "  1500.0  0.0  0.0\n'\nENVIRONMENT IDENTIFICATION";

// The model text with the CRS2 beam in place of the CRS1 beam.
std::string crs2_model(const std::array<std::string, 3>& ref) {
  std::string text = murval_fixture("line_axis_cantilever.inp",
                                    {{"@RNX", ref[0]}, {"@RNY", ref[1]}, {"@RNZ", ref[2]}});
  const std::size_t from = text.find("NEW COMPONENT CRS1");
  const std::size_t to = text.find("ENVIRONMENT IDENTIFICATION");
  EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
  if (from == std::string::npos || to == std::string::npos) return text;
  return text.replace(from, to + std::strlen("ENVIRONMENT IDENTIFICATION") - from, kCrs2);
}

// losteg's displacement of the free end (the node farthest along x) in
// global y and z.
std::array<double, 2> free_end_displacement(const std::string& model) {
  TempDir dir("line_axis_crs2_job");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model;
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_fixture("line_axis_cantilever_static.inp", {{"@FORCE", "5.0"}});
  const int exit = murval_run_statics(dir);
  EXPECT_EQ(exit, 0) << murval_read_file(dir.path("kavrin.prt"))
                     << murval_read_file(dir.path("losteg.txt"));
  if (exit != 0) return {};
  const auto nnodis =
      static_cast<std::size_t>(murval_system_array(dir.path("sys.db"), kKeypar).at(6));
  const std::vector<double> x = murval_system_doubles(dir.path("sys.db"), kReference),
                            u = murval_system_doubles(dir.path("sys.db"), kStaticDisplacements);
  std::size_t tip = 0;
  for (std::size_t n = 1; n < x.size() / 3; ++n) {
    if (x[3 * n] > x[3 * tip]) tip = n;
  }
  EXPECT_NEAR(x[3 * tip], kLength, 1e-9);
  return {u.at(nnodis * tip + 1), u.at(nnodis * tip + 2)};
}

// Tip deflection times EI of the cantilever under its weight w as the
// model applies it: w h at the 20 nodes along the beam, w h / 2 at the free
// end, each deflecting the tip by P x^2 (3 L - x) / 6 EI. It exceeds the
// continuous beam's w L^4 / 8 EI by 1/12 of 1 %.
double lumped_weight_deflection_ei() {
  constexpr int n = 20;
  constexpr double h = kLength / n;
  double s = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double x = i * h, p = kWeight * (i < n ? h : 0.5 * h);
    s += p * x * x * (3.0 * kLength - x) / 6.0;
  }
  return s;
}

// A beam of different bending stiffnesses about its two local axes: the
// reference vector decides which of them carries the tip force across the
// line and which the weight. The tip deflections are the cantilever's
// F L^3 / 3 EI and w L^4 / 8 EI (of the weight's nodal loads) with the
// stiffness about the axis each load bends the beam about.
TEST(LineAxisRuns, TheReferenceVectorTurnsTheStiffAxisOfTheSection) {
  struct StiffCase {
    const char* name;
    std::array<std::string, 3> ref;
    double across, vertical;  // the stiffness bending in global y, in global z
  };
  const StiffCase cases[] = {
      {"local y across", {"0.0", "1.0", "0.0"}, kEIz, kEIy},
      {"local y vertical", {"0.0", "0.0", "1.0"}, kEIy, kEIz},
  };
  for (const StiffCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<double, 2> tip = free_end_displacement(crs2_model(c.ref));
    const double y = kForce * std::pow(kLength, 3) / (3.0 * c.across);
    const double z = -lumped_weight_deflection_ei() / c.vertical;
    EXPECT_NEAR(tip[0], y, 1e-4 * std::abs(y));
    EXPECT_NEAR(tip[1], z, 1e-4 * std::abs(z));
    EXPECT_NEAR(tip[1], -kWeight * std::pow(kLength, 4) / (8.0 * c.vertical), 1e-3 * std::abs(z));
  }
}

}  // namespace
}  // namespace tendra::test::line_axis_runs_test
