// Which part of a column through the sea surface carries buoyancy in a
// regular wave, end to end (kavrin, losteg and murval, each in a process of
// its own): the sea-surface definition ISURF classifies the elements across
// the surface against the mean level at their positions in the step (1) or
// against the instantaneous surface at their ends (2 to 4). The column of
// surface_column.inp stands clamped 30 m below the mean level in a
// deep-water Airy wave of 1 m and 8 s, a node on the mean level; it is so
// stiff that it follows the load quasi-statically, so that the axial force
// at the foot of its lowest element is the vertical load on everything
// above. The runs with ISURF 1 and 4 differ by what the surface wets beyond
// the mean level: over a crest the element above the mean level is wet up
// to eta, under a trough the element below it only up to eta, each carrying
// the buoyancy b = rho g A of the wetted length and the Froude-Krylov load
// (rho A) dw/dt along the column of the vertical water acceleration,
//   dw/dt = -w^2 A sinh(k (z' + h)) / sinh(k h) sin(w t),  eta = A sin(w t),
// at the level z' = min(z, 0) of each node, run linearly between nodes.
// So the axial force differs by
//   over a crest:    (b + rho A dw/dt(0)) eta,
//   under a trough:  b eta - the load of the linear run between the lower
//                    node and the mean-level node over (eta, 0).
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

namespace tendra::test::surface_buoyancy_runs_test {
namespace {

constexpr double kPi = 3.14159265358979, kG = 9.81, kDepth = kSurfaceColumnDepth, kRho = 1.025;
constexpr double kAmplitude = kSurfaceColumnAmplitude, kPeriod = kSurfaceColumnPeriod;
constexpr double kArea = 0.78539816, kBelow = 2.0;
constexpr int kPeriods = kSurfaceColumnPeriods, kStepsPerPeriod = kSurfaceColumnStepsPerPeriod;

// The stored axial force of the lowest element (the first value of its
// force record), step by step.
std::vector<double> foot_axial_force(const TempDir& dir, const std::string& name) {
  const std::vector<float> series = surface_column_foot_forces(dir, name);
  const std::size_t steps = static_cast<std::size_t>(kPeriods * kStepsPerPeriod);
  if (series.size() < steps) return {};
  return std::vector<double>(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(steps));
}

// The difference that ISURF 4 makes to the vertical load above the foot at
// time t against ISURF 1.
double wetted_beyond_mean_level(double t) {
  const double w = 2.0 * kPi / kPeriod, k = surface_column_wave_number(w);
  const double eta = kAmplitude * std::sin(w * t);
  const double b = kRho * kG * kArea;
  // The Froude-Krylov load per length at the node at level z.
  const auto q = [&](double z) {
    const double level = std::min(z, 0.0);
    const double f = std::sinh(k * (level + kDepth)) / std::sinh(k * kDepth);
    return kRho * kArea * -w * w * kAmplitude * f * std::sin(w * t);
  };
  if (eta >= 0.0) return (b + q(0.0)) * eta;
  // The element below the mean level, wet from its lower node up to eta.
  const double q1 = q(-kBelow), q2 = q(0.0), wet = kBelow + eta;
  const double full = (q1 + q2) * kBelow / 2.0;
  const double part = q1 * wet + (q2 - q1) * wet * wet / (2.0 * kBelow);
  return b * eta + (part - full);
}

TEST(SurfaceBuoyancyRuns, TheWaveSurfaceWetsTheColumnBeyondTheMeanLevel) {
  const TempDir dir("surface_buoyancy");
  ASSERT_NO_FATAL_FAILURE(surface_column_statics(dir));
  const double dt = kPeriod / kStepsPerPeriod;
  const double b = kRho * kG * kArea;
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE("ITDMET " + std::to_string(itdmet));
    std::vector<std::vector<double>> force;
    for (const int isurf : {1, 4}) {
      const std::string name = "buoy" + std::to_string(isurf) + std::to_string(itdmet);
      std::ofstream(dir.path(name + ".inp"), std::ios::binary)
          << surface_column_run("Buoyancy up to the surface", "BUO", isurf, itdmet);
      ASSERT_EQ(murval_run_named(dir, name), 0) << murval_read_file(dir.path(name + ".prt"));
      force.push_back(foot_axial_force(dir, name));
    }
    ASSERT_EQ(force[0].size(), static_cast<std::size_t>(kPeriods * kStepsPerPeriod));
    ASSERT_EQ(force[1].size(), force[0].size());
    double largest = 0.0, crest = 0.0;
    // From the middle of the second period, the ramp of the first one past.
    for (int s = 3 * kStepsPerPeriod / 2; s <= kPeriods * kStepsPerPeriod; ++s) {
      const double t = s * dt;
      SCOPED_TRACE("t = " + std::to_string(t));
      const double diff = force[1][static_cast<std::size_t>(s - 1)] -
                          force[0][static_cast<std::size_t>(s - 1)];
      const double want = wetted_beyond_mean_level(t);
      EXPECT_NEAR(diff, want, 2e-4);
      largest = std::max(largest, std::abs(want));
      crest = std::max(crest, want);
    }
    // The surface reaches a wave amplitude beyond the mean level both ways:
    // some 40000 times the tolerance, and the Froude-Krylov part alone 6 per
    // cent of it.
    EXPECT_GT(largest, 0.9 * b * kAmplitude);
    EXPECT_GT(crest, 0.9 * b * kAmplitude);
  }
}

}  // namespace
}  // namespace tendra::test::surface_buoyancy_runs_test
