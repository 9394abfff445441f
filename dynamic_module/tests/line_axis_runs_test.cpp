// The local line axes through a whole run: kavrin and losteg, each a
// process of its own, on a beam cantilever whose local axis definition
// takes a reference vector (tests/fixtures/line_axis_cantilever*.inp),
// under its weight and a force across its free end. The root's bending
// moments about the element's local y and z axes are the projections of
// the hand equilibrium's moment on the axes the reference vector sets:
// local x along the line, local z along x times the reference vector,
// local y along z times x.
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
constexpr int kKeypar = 15, kStaticResults = 41;

std::string fixture(std::string_view leaf, const MurvalEdits& edits) {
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

// The moments about local y and z at the root (element 1, end 1) of the
// run with reference vector `ref`.
std::array<double, 2> root_moments(const std::array<std::string, 3>& ref) {
  TempDir dir("line_axis_job");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << fixture(
      "line_axis_cantilever.inp", {{"@RNX", ref[0]}, {"@RNY", ref[1]}, {"@RNZ", ref[2]}});
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << fixture("line_axis_cantilever_static.inp", {{"@FORCE", "5.0"}});
  const int exit = murval_run_statics(dir);
  EXPECT_EQ(exit, 0) << murval_read_file(dir.path("kavrin.prt"))
                     << murval_read_file(dir.path("losteg.txt"));
  if (exit != 0) return {};
  const int nres = murval_system_array(dir.path("sys.db"), kKeypar).at(11);
  EXPECT_GE(nres, 6);
  const std::vector<double> res = stored(dir, kStaticResults);
  return {res.at(2), res.at(4)};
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
    const std::array<double, 2> got = root_moments(c.ref);
    const double my = m[1] * c.y[1] + m[2] * c.y[2], mz = m[1] * c.z[1] + m[2] * c.z[2];
    // The results' sign conventions aside, each is the projection on its
    // axis; the small deflection shifts them by a few 1e-6.
    EXPECT_NEAR(std::abs(got[0]), std::abs(my), 1e-5 * m[2]);
    EXPECT_NEAR(std::abs(got[1]), std::abs(mz), 1e-5 * m[2]);
  }
}

}  // namespace
}  // namespace tendra::test::line_axis_runs_test
