// The wave drift of a body-file description: bodyfile writes the coupling
// files of a buoy at the top of a riser from its text, with drift tables
// and the body program's irregular sea made by cosine series (wave method
// 3), then kavrin, losteg and murval run, each a process of its own. The
// mean drift force of the tables over the sea's spectrum lifts the buoy by
// that force over its heave stiffness: in the static analysis, which sums
// the mean drift, and in the time domain, where the drift is computed from
// the tables at every step and the damped buoy settles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/coupled_buoy_job.h"
#include "dynamic_module/tests/murval_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::described_drift_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81, kRho = 1025.0;
constexpr double kMass = 2.5E6, kAddedMass = 9000.0, kWaterplane = 2000.0, kLift = 4.0E6;
constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0, kRiserMass = 100.0;  // kg/m
constexpr double kRiserWeight = (kRiserMass - kRho * 0.0491) * kG;            // N/m in water
constexpr double kDt = 0.01, kDuration = 20.0;
constexpr double kHs = 4.0, kTp = 9.0;
// The heave drift coefficient of the tables, N/m2: linear in the frequency,
// the same at every direction, so the tables give it exactly.
double drift3(double w) {
  return 2.0E5 + 5.0E4 * w;
}

// A nonlinear analysis of kDuration s in steps of kDt without start-up ramp
// or Rayleigh damping, storing the displacements of every node; the body
// program makes the waves, so the run itself makes none.
std::string dynamic_input() {
  return coupled_buoy_dynamic_input("  1      20.0   0.01  NONE   NONE   NONE", true);
}

// The buoy, level, turned half a turn as its floater force model is, its
// centre of gravity on its vertical axis, damped in heave at `zeta` of
// critical; with `drift`, its heave drift tables: nine directions and the
// frequencies 0.1 to 4.1 rad/s every 0.02 rad/s, the step the time domain
// integrates the spectrum with.
std::string description(bool drift, double damping) {
  std::ostringstream d;
  d.precision(8);
  d << "SEA " << kHs << " " << kTp << " 0.5   # JONSWAP Hs (m), Tp (s), towards 0.5 rad\n"
    << "TIME_STEP " << kDt << " " << kDuration + 0.1 << "\n"
    << "WAVE_SERIES 3 400   # cosine series of 400 components\n"
    << "BODY BODY1\nPOSITION 400.0 0.0 -10.0 0.0 0.0 3.1415927\nMASS " << kMass << "\n"
    << "INERTIA 1.0E9 0.0 2.0E9 0.0 0.0 3.0E9\nCENTRE_OF_GRAVITY 0.0 0.0 2.0\n"
    << "ADDED_MASS";
  for (int i = 0; i < 36; ++i) d << (i == 14 ? " 9000" : " 0");
  d << "\nWATERPLANE " << kWaterplane << "\nRESTORING 1.0E9 1.0E9\nLIFT " << kLift << "\n"
    << "HEAVE_DAMPING " << damping << "\n";
  if (drift) {
    d << "DRIFT_DIRECTIONS";
    for (int j = 0; j <= 8; ++j) d << " " << 0.25 * kPi * j;
    d << "\nDRIFT_FREQUENCIES";
    for (int f = 0; f <= 200; ++f) d << " " << 0.1 + 0.02 * f;
    d << "\nDRIFT 3\n";
    for (int f = 0; f <= 200; ++f) {
      for (int j = 0; j <= 8; ++j) d << " " << drift3(0.1 + 0.02 * f);
      d << "\n";
    }
  }
  d << "END\n";
  return d.str();
}

// The mean drift force in heave, F3 = integral of 2 D3 S over the JONSWAP
// spectrum of the sea (its peakedness from Hs and Tp), by Simpson's rule.
double mean_drift() {
  const double wp = 2.0 * kPi / kTp, ratio = kTp / std::sqrt(kHs);
  const double gamma = ratio <= 3.6 ? 5.0
                       : ratio >= 5.0
                           ? 1.0
                           : std::exp(3.484 * (1.0 - 0.1975 * (0.036 - 0.0056 * ratio) *
                                                         std::pow(kTp, 4) / (kHs * kHs)));
  const double alpha = 5.061 * kHs * kHs * (1.0 - 0.287 * std::log(gamma)) / std::pow(kTp, 4);
  const auto S = [&](double w) {
    const double sigma = w <= wp ? 0.07 : 0.09;
    const double r = -(w - wp) * (w - wp) / (2.0 * sigma * sigma * wp * wp);
    return alpha * kG * kG * std::pow(w, -5.0) *
           std::exp(std::log(gamma) * std::exp(r) - 1.25 * std::pow(wp / w, 4));
  };
  const int n = 20000;
  const double a = 0.1, b = 12.0, h = (b - a) / n;
  double F = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double w = a + h * i;
    F += 2.0 * drift3(w) * S(w) * (i == 0 || i == n ? 1.0 : i % 2 == 1 ? 4.0 : 2.0);
  }
  return F * h / 3.0;
}

// The buoy's heave stiffness, k = rho g A + EA / L (its waterplane and the
// riser as a bar), its mass with the heave added mass and a third of the
// riser's, and its place without drift: the lift less the waterplane and
// the riser's stiffness holds the riser, stretched by its own weight.
constexpr double kStiffness = kRho * kG * kWaterplane + kRiserEA / kRiserLength;
constexpr double kMassHeave = kMass + kAddedMass + kRiserMass * kRiserLength / 3.0;
constexpr double kRest = (kLift - 0.5 * kRiserWeight * kRiserLength) / kStiffness;  // above -10 m

TEST(DescribedDriftRuns,
     TheMeanDriftOfTheTablesOverTheSpectrumLiftsTheBuoyStaticallyAndInCosineSeriesSeas) {
  const double F3 = mean_drift(), rise = F3 / kStiffness;
  const double damping = 2.0 * 0.2 * std::sqrt(kStiffness * kMassHeave);
  TempDir dir("described_drift");
  ASSERT_EQ(coupled_buoy_bodyfile(dir, description(false, damping), "calm"), 0)
      << murval_read_file(dir.path("calm_bodyfile.txt"));
  ASSERT_EQ(coupled_buoy_bodyfile(dir, description(true, damping), "drift"), 0)
      << murval_read_file(dir.path("drift_bodyfile.txt"));
  ASSERT_EQ(coupled_buoy_kavrin(dir, dynamic_input()), 0);
  // The static analysis of the description with drift: the mean drift in
  // the body's force table (to the four digits of its print) and the buoy
  // lifted by it.
  ASSERT_EQ(murval_run_program(dir, TENDRA_LOSTEG_EXE,
                               {"static.inp", "drift.prt", "model.db", "drift_sys.db",
                                "drift_dump.db", "drift_sta.ffi", "drift_ini.vekta"},
                               "drift_losteg.txt"),
            0)
      << murval_read_file(dir.path("drift.prt"));
  double printed = 0.0;
  for (const std::string& l : murval_lines_of(murval_read_file(dir.path("drift.prt")))) {
    if (l.rfind("     Wave drift", 0) != 0) continue;
    std::istringstream in(l.substr(15));
    double f1 = 0.0, f2 = 0.0;
    in >> f1 >> f2 >> printed;
  }
  EXPECT_NEAR(printed, F3, 1e-2 * F3);
  const double z_drift = final_static_state(dir.path("drift_sta.ffi")).coordinates.at(32);
  EXPECT_NEAR(z_drift + 10.0 - kRest, rise, 1e-2 * rise);

  // The time domain from the place without drift: the buoy rises by the
  // drift computed at every step and settles (zeta 0.2).
  ASSERT_EQ(murval_run_program(dir, TENDRA_LOSTEG_EXE,
                               {"static.inp", "calm.prt", "model.db", "sys.db", "dump.db",
                                "sta.ffi", "calm_ini.vekta"},
                               "calm_losteg.txt"),
            0)
      << murval_read_file(dir.path("calm.prt"));
  ASSERT_EQ(murval_run_program(
                dir, TENDRA_MURVAL_EXE,
                {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db", "job_irr.ffi",
                 "job_dyn.ffi", "job.raf", "drift_ini.vekta", "drift_pre.vekta", "drift_tsf.ffi"},
                "terminal.txt"),
            0)
      << murval_read_file(dir.path("terminal.txt")) << murval_read_file(dir.path("job.prt"));
  DynamicResultFile file(dir.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  const int steps = file.ints(1)[1];
  const std::vector<float> series = file.reals(15 + steps + 11);
  ASSERT_GE(series.size(), 3 * static_cast<std::size_t>(steps));
  ASSERT_GE(steps, static_cast<int>(kDuration / kDt));
  // The stored heave from the static place.
  const std::vector<double> z(series.begin() + 2 * steps, series.begin() + 3 * steps);
  // The mean over the last two seconds, the swings long died out.
  double mean = 0.0;
  const std::size_t last = 200;
  for (std::size_t i = z.size() - last; i < z.size(); ++i) mean += z[i];
  mean /= static_cast<double>(last);
  EXPECT_NEAR(mean - z[0], rise, 1e-2 * rise) << F3;
}

}  // namespace
}  // namespace tendra::test::described_drift_runs_test
