// The regular wave's load on a stiff column through the sea surface, end to
// end (kavrin, losteg and murval, each in a process of its own), with the
// sea surface of the loads at the mean level (ISURF 1) or with the
// kinematics held constant above the mean level up to the instantaneous
// crest (ISURF 4). The column of surface_column.inp stands clamped 30 m
// below the mean level in a deep-water Airy wave of 1 m and 8 s; it is so
// stiff that it follows the load quasi-statically, and the shear at the
// foot of its lowest element is minus the load on all nodes above that foot.
// The load per length at a node at the mean level or below is Morison's,
//   q = (rho A + ma) du/dt + cd |u| u,  u = w A e^{k z'} sin(w t),
//   du/dt = w^2 A e^{k z'} cos(w t),  eta = A sin(w t),
// at the node's level z' = min(z, 0), and at a node above the surface the
// mean level's; between nodes it runs linearly. With ISURF 1 it is
// integrated up to the mean level, with ISURF 4 up to the surface: over the
// crest the constant q(0) eta more, under a trough the part between the
// trough and the mean level less. The nonlinear and the linear time step
// alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/surface_column_run.h"

namespace tendra::test::wave_crest_kinematics_runs_test {
namespace {

constexpr double kPi = 3.14159265358979, kDepth = kSurfaceColumnDepth, kRho = 1.025;
constexpr double kAmplitude = kSurfaceColumnAmplitude, kPeriod = kSurfaceColumnPeriod;
// The column: its foot, the element lengths below and above the mean level
// and the number of elements below it; across it the Froude-Krylov and
// added mass and the drag per length.
constexpr double kFoot = -30.0, kBelow = 2.0, kAbove = 1.0;
constexpr int kElementsBelow = 15;
constexpr double kArea = 0.78539816, kAddedMass = 0.80503, kDrag = 0.5125;
constexpr int kPeriods = kSurfaceColumnPeriods, kStepsPerPeriod = kSurfaceColumnStepsPerPeriod;

// The stored horizontal (global x) shear at the foot of the lowest element,
// step by step: the local shear forces at end 1 turned to global axes with
// the element's stored local y axis and z = x cross y.
std::vector<double> foot_shear(const TempDir& dir, const std::string& name) {
  const std::vector<float> series = surface_column_foot_forces(dir, name);
  // Per step the force record's words 1 to 6 and 13 on (the shear along
  // local y and z at end 1 in the 7th and 9th place), then the local x and
  // y axes.
  const std::size_t steps = static_cast<std::size_t>(kPeriods * kStepsPerPeriod);
  const std::size_t values = series.size() / steps;
  EXPECT_EQ(series.size(), values * steps);
  EXPECT_GE(values, 16u);
  if (values < 16 || series.size() != values * steps) return {};
  const auto value = [&](std::size_t k, std::size_t s) { return double{series[k * steps + s]}; };
  const std::size_t axes = values - 6;
  std::vector<double> h;
  for (std::size_t s = 0; s < steps; ++s) {
    const double ex[3] = {value(axes, s), value(axes + 1, s), value(axes + 2, s)};
    const double ey[3] = {value(axes + 3, s), value(axes + 4, s), value(axes + 5, s)};
    const double ez_x = ex[1] * ey[2] - ex[2] * ey[1];
    h.push_back(value(6, s) * ey[0] + value(8, s) * ez_x);
  }
  return h;
}

// The wave load on the column at time t above the foot of its lowest
// element, for ISURF `isurf`, from the nodal Morison loads run linearly
// between the nodes and integrated up to the mean level (1) or the surface
// (4); less the share that the lowest element gives its foot node, (21 q0 +
// 9 q1) L / 60 of its cubic shape functions.
double load_above_foot(double t, int isurf) {
  const double w = 2.0 * kPi / kPeriod, k = surface_column_wave_number(w);
  const double eta = kAmplitude * std::sin(w * t);
  const auto q = [&](double z) {
    const double level = std::min(z, 0.0);
    const double f = std::cosh(k * (level + kDepth)) / std::sinh(k * kDepth);
    const double u = w * kAmplitude * f * std::sin(w * t);
    const double a = w * w * kAmplitude * f * std::cos(w * t);
    return (kRho * kArea + kAddedMass) * a + kDrag * std::abs(u) * u;
  };
  const double top = isurf == 4 ? eta : 0.0;
  double load = 0.0;
  for (int e = 0; e < kElementsBelow; ++e) {
    const double z1 = kFoot + kBelow * e, z2 = z1 + kBelow;
    const double wet = std::clamp(top - z1, 0.0, kBelow);
    load += q(z1) * wet + (q(z2) - q(z1)) * wet * wet / (2.0 * kBelow);
  }
  if (top > 0.0) load += q(0.0) * std::min(top, kAbove);
  return load - (21.0 * q(kFoot) + 9.0 * q(kFoot + kBelow)) * kBelow / 60.0;
}

// The stored shear of the two options' runs of driver `itdmet` (1 linear, 2
// nonlinear), ISURF 1 first.
std::vector<std::vector<double>> option_runs(const TempDir& dir, int itdmet) {
  std::vector<std::vector<double>> shear;
  for (const int isurf : {1, 4}) {
    const std::string name = "surf" + std::to_string(isurf) + std::to_string(itdmet);
    std::ofstream(dir.path(name + ".inp"), std::ios::binary)
        << surface_column_run("Regular wave loads up to the surface", "SUR", isurf, itdmet);
    EXPECT_EQ(murval_run_named(dir, name), 0) << murval_read_file(dir.path(name + ".prt"));
    shear.push_back(foot_shear(dir, name));
  }
  return shear;
}

TEST(WaveCrestKinematicsRuns, TheLoadOverTheCrestIsTheMeanLevelsUpToTheSurface) {
  const TempDir dir("wave_crest_kinematics");
  ASSERT_NO_FATAL_FAILURE(surface_column_statics(dir));
  const double dt = kPeriod / kStepsPerPeriod, w = 2.0 * kPi / kPeriod;
  // The inertia load's amplitude at the mean level over the wave's decay
  // length: the size of the load on the column.
  const double scale =
      (kRho * kArea + kAddedMass) * w * w * kAmplitude / surface_column_wave_number(w);
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE("ITDMET " + std::to_string(itdmet));
    const std::vector<std::vector<double>> shear = option_runs(dir, itdmet);
    ASSERT_EQ(shear.size(), 2u);
    ASSERT_EQ(shear[0].size(), static_cast<std::size_t>(kPeriods * kStepsPerPeriod));
    ASSERT_EQ(shear[1].size(), shear[0].size());
    double largest = 0.0;
    // From the middle of the second period, the ramp of the first one past.
    for (int s = 3 * kStepsPerPeriod / 2; s <= kPeriods * kStepsPerPeriod; ++s) {
      const double t = s * dt;
      SCOPED_TRACE("t = " + std::to_string(t));
      const double h1 = -shear[0][static_cast<std::size_t>(s - 1)];
      const double h4 = -shear[1][static_cast<std::size_t>(s - 1)];
      const double want1 = load_above_foot(t, 1), want4 = load_above_foot(t, 4);
      EXPECT_NEAR(h1, want1, 2e-4 * scale);
      EXPECT_NEAR(h4, want4, 2e-4 * scale);
      // The options differ by the part above the mean level over a crest
      // and by the part below it under a trough.
      EXPECT_NEAR(h4 - h1, want4 - want1, 1e-3 * std::abs(want4 - want1) + 5e-5 * scale);
      largest = std::max(largest, std::abs(want4 - want1));
    }
    // That part reaches 4 per cent of the load, some 400 times the
    // tolerance.
    EXPECT_GT(largest, 0.03 * scale);
  }
}

}  // namespace
}  // namespace tendra::test::wave_crest_kinematics_runs_test
