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

namespace tendra::test::surface_buoyancy_runs_test {
namespace {

constexpr double kPi = 3.14159265358979, kG = 9.81, kDepth = 300.0, kRho = 1.025;
constexpr double kAmplitude = 1.0, kPeriod = 8.0;
constexpr double kArea = 0.78539816, kBelow = 2.0;
constexpr int kPeriods = 3, kStepsPerPeriod = 80;

double wave_number(double w) {
  double k = w * w / kG;
  for (int i = 0; i < 200; ++i) k = w * w / (kG * std::tanh(k * kDepth));
  return k;
}

// The run of driver `itdmet` (1 linear, 2 nonlinear) with ISURF `isurf`
// over three periods (positions of the step, IUPPOS 2), the loads ramped in
// over the first; the forces of the lowest element stored at every step.
std::string column_run(int isurf, int itdmet) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nSurface column\nBuoyancy up to the surface\n"
     << "Analysis run\n  ANAL    REGU   COLUMN  WAVE   STAT01  NOIRR   BUO00" << isurf << "\n"
     << "REGULAR WAVE ANALYSIS\n  " << kPeriods << "  " << kStepsPerPeriod << "  1  0\n"
     << "REGULAR WAVE LOADING\n  1  " << isurf << "  2\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  " << itdmet << "  1  0  1  0  0\n"
     << "  3.3057851  0.6  1.0  0.0  0.0\n"
     << "  1  1  5  0.01  " << kPeriod << "  0  0  0  0\n"
     << (itdmet == 2 ? "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n" : "")
     << "FORCE RESPONSE STORAGE\n  1  1  0\n  1  1  1\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// The stored axial force of the lowest element (the first value of its
// force record), step by step.
std::vector<double> foot_axial_force(const TempDir& dir, const std::string& name) {
  DynamicResultFile file(dir.path(name + "_dyn.ffi"));
  EXPECT_TRUE(file.ok()) << name;
  if (!file.ok()) return {};
  const std::vector<std::int32_t> ipdyn = file.ints(1);
  const int sd = ipdyn[1], nd = ipdyn[2], sf = ipdyn[4], nf = ipdyn[5];
  EXPECT_EQ(sf, kPeriods * kStepsPerPeriod);
  EXPECT_EQ(nf, 1);
  const std::vector<float> series = file.reals(15 + sd + nd + sf + 1);
  const std::size_t steps = static_cast<std::size_t>(sf);
  if (steps == 0 || series.size() < steps) return {};
  return std::vector<double>(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(steps));
}

// The difference that ISURF 4 makes to the vertical load above the foot at
// time t against ISURF 1.
double wetted_beyond_mean_level(double t) {
  const double w = 2.0 * kPi / kPeriod, k = wave_number(w);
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
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/surface_column.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/surface_column_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0) << murval_read_file(dir.path("kavrin.prt"))
                                        << murval_read_file(dir.path("losteg.prt"));
  const double dt = kPeriod / kStepsPerPeriod;
  const double b = kRho * kG * kArea;
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE("ITDMET " + std::to_string(itdmet));
    std::vector<std::vector<double>> force;
    for (const int isurf : {1, 4}) {
      const std::string name = "buoy" + std::to_string(isurf) + std::to_string(itdmet);
      std::ofstream(dir.path(name + ".inp"), std::ios::binary) << column_run(isurf, itdmet);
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
