// A tapered stress joint through a whole run: kavrin and losteg, each a
// process of its own, on a cantilever made of the joint alone
// (tests/fixtures/stress_joint_cantilever*.inp) with a small force across
// its free end. The tip's deflection is checked against the beam's unit-load
// integral F * int (L - x)^2 / EI(x) dx, taken by Simpson's rule over the
// joint's diameters and walls as they vary along it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::stress_joint_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kE = 2.1e8;  // kN/m2
// The joint: a taper from the root (x = 0) to kTaper, then a straight
// part to the free end at kLength.
constexpr double kTaper = 6.0, kLength = 10.0;
constexpr double kRootD = 0.60, kRootT = 0.05, kTipD = 0.40, kTipT = 0.03;

// Numbered arrays of the system file.
constexpr int kKeypar = 15, kStaticDisplacements = 39, kReference = 65;
constexpr int kDynamicDisplacements = 147;

// Bending stiffness of the pipe of outer diameter d and wall t.
double pipe_ei(double d, double t) {
  const double di = d - 2.0 * t;
  return kE * kPi * (std::pow(d, 4) - std::pow(di, 4)) / 64.0;
}

// The joint's bending stiffness at x: diameter and wall vary linearly
// along the taper.
double joint_ei(double x) {
  const double f = std::min(x / kTaper, 1.0);
  return pipe_ei(kRootD + f * (kTipD - kRootD), kRootT + f * (kTipT - kRootT));
}

// Tip deflection of the cantilever under a tip force f: the moment
// f (L - x) times the unit moment (L - x) over EI(x), by Simpson's rule on
// each part (the stiffness has a kink at the taper's end).
double tip_deflection(double f) {
  auto simpson = [](double a, double b, int n) {
    const double h = (b - a) / n;
    double s = 0.0;
    for (int i = 0; i <= n; ++i) {
      const double x = a + i * h;
      const double w = (i == 0 || i == n) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
      s += w * (kLength - x) * (kLength - x) / joint_ei(x);
    }
    return s * h / 3.0;
  };
  return f * (simpson(0.0, kTaper, 600) + simpson(kTaper, kLength, 400));
}

// The same deflection for the joint as the model builds it: 12 elements
// along the taper and 8 along the straight part, each of the section at its
// midpoint; (L - x)^2 integrates exactly over each.
double element_tip_deflection(double f) {
  double s = 0.0;
  auto add = [&s](double a, double b, int n) {
    const double h = (b - a) / n;
    for (int i = 0; i < n; ++i) {
      const double x0 = a + i * h, x1 = x0 + h;
      s +=
          (std::pow(kLength - x0, 3) - std::pow(kLength - x1, 3)) / 3.0 / joint_ei(0.5 * (x0 + x1));
    }
  };
  add(0.0, kTaper, 12);
  add(kTaper, kLength, 8);
  return f * s;
}

// The displacement of the free end (the node farthest along x) in the
// global direction c, under a tip force `force` across the line: losteg's,
// then murval's at the end of the still-water run.
std::array<double, 2> free_end_displacement(const std::string& force, int c) {
  TempDir dir("stress_joint_job");
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_fixture("stress_joint_cantilever.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_fixture("stress_joint_cantilever_static.inp", {{"@FORCE", force}});
  const int exit = murval_run_statics(dir);
  EXPECT_EQ(exit, 0) << murval_read_file(dir.path("kavrin.prt"))
                     << murval_read_file(dir.path("losteg.txt"));
  if (exit != 0) return {};
  const int nnodis = murval_system_array(dir.path("sys.db"), kKeypar).at(6);
  const std::vector<double> x = murval_system_doubles(dir.path("sys.db"), kReference),
                            u = murval_system_doubles(dir.path("sys.db"), kStaticDisplacements);
  std::size_t tip = 0;
  for (std::size_t n = 1; n < x.size() / 3; ++n) {
    if (x[3 * n] > x[3 * tip]) tip = n;
  }
  EXPECT_NEAR(x[3 * tip], kLength, 1e-9);
  const std::size_t at = static_cast<std::size_t>(nnodis) * tip + static_cast<std::size_t>(c);
  std::ofstream(dir.path("still.inp"), std::ios::binary)
      << murval_still_water_run("Stress-joint cantilever", "SJOINT");
  const int murval = murval_run_named(dir, "still");
  EXPECT_EQ(murval, 0) << murval_read_file(dir.path("still.prt"));
  if (murval != 0) return {u.at(at), 0.0};
  return {u.at(at), murval_dumped_array(dir.path("still_dmp.db"), kDynamicDisplacements).at(at)};
}

TEST(StressJointRuns, TipDeflectionFollowsTheTaperedBendingStiffness) {
  // 2 kN across the line: a deflection near 1 mm a kN, a 2e-4 part of the
  // length, so the beam stays linear.
  const double force = 2.0;
  const double expected = tip_deflection(force);
  const std::array<double, 2> tip = free_end_displacement("2.0", 1);
  const double y = tip[0];
  // The joint is modelled by elements of constant section taken at their
  // midpoints, which the continuous taper differs from by a few 1e-4; the
  // elements' own integral is met to rounding.
  EXPECT_NEAR(y, expected, 2e-3 * expected);
  EXPECT_NEAR(y, element_tip_deflection(force), 1e-5 * expected);
  // Neither a straight pipe of the root's section nor one of the tip's.
  const double l3 = std::pow(kLength, 3) / 3.0;
  EXPECT_GT(y, 1.5 * force * l3 / pipe_ei(kRootD, kRootT));
  EXPECT_LT(y, 0.8 * force * l3 / pipe_ei(kTipD, kTipT));
  // murval keeps the state.
  EXPECT_NEAR(tip[1], y, 1e-5 * expected);
}

}  // namespace
}  // namespace tendra::test::stress_joint_runs_test
