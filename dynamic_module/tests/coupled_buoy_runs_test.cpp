// A coupled vessel body that moves in the time domain: kavrin on the buoy
// carrying a riser (the riser's free upper end is the buoy's origin),
// losteg's static analysis with the coupling-file writer's floating body,
// and murval's nonlinear time-domain analysis in calm water, each a process
// of its own. murval's body is the same but for its hydrostatic reference,
// which lifts it by a further 0.5 MN: released from the static place, the
// buoy heaves about its new place, held by its waterplane and the riser's
// axial stiffness, at the period of a mass on a spring; with linear damping
// each swing is smaller by the logarithmic decrement. In an irregular sea
// whose waves the body model makes by cosine series, the drift computed
// from the body's drift tables lifts the buoy by the mean drift force over
// its heave stiffness.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"
#include "bodies/coupling_file_writer.h"
#include "dynamic_module/tests/coupled_buoy_job.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::coupled_buoy_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81, kRho = 1025.0;
constexpr double kLift = 4.0E6, kRelease = 5.0E5;   // the static lift, murval's further lift
constexpr double kMass = 2.5E6, kAddedMass = 9000.0;  // the writer's body 1: m and a33
constexpr double kWaterplane = 2000.0;
constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0, kRiserMass = 100.0;  // kg/m
constexpr double kDt = 0.01, kDuration = 20.0;

// A nonlinear analysis of kDuration s in steps of kDt, without start-up
// ramp or Rayleigh damping, storing the displacements of every node.
std::string dynamic_input() {
  return coupled_buoy_dynamic_input("  1      20.0   0.01  NEW    NEW    NONE", true);
}

// The buoy of the writer floating at the top of the riser, level, with its
// centre of gravity on its vertical axis (its heave then moves it alone).
CouplingFixture buoy(double lift, float damping) {
  CouplingFixture f;
  f.wave_drift = false;
  f.selected_regular = 0;
  f.selected_current = 0;
  f.floating = true;
  f.excess_buoyancy = static_cast<float>(lift);
  f.heave_damping = damping;
  f.centre_of_gravity = {0.0F, 0.0F, 2.0F};
  f.body_position = {400.0F, 0.0F, -10.0F, 0.0F, 0.0F, 3.1415927F};
  f.line_centre = {400.0F, 0.0F, -10.0F, 3.1415927F};
  f.dthf = static_cast<float>(kDt);
  f.last_body_step = static_cast<int>(kDuration / kDt) + 10;
  return f;
}

// The whole chain in a directory of its own, losteg's body `statics` and
// murval's `dynamics`; the buoy's stored heave.
class BuoyRun {
 public:
  BuoyRun(const CouplingFixture& statics, const CouplingFixture& dynamics)
      : dir_("coupled_buoy") {
    EXPECT_EQ(write_coupling_files(statics, dir_.path("static.vekta"), "", ""), 0);
    EXPECT_EQ(write_coupling_files(dynamics, dir_.path("ifnini.vekta"),
                                   dir_.path("ifnpre.vekta"), dir_.path("ifntsf.ffi")),
              0);
    statics_ = coupled_buoy_kavrin(dir_, dynamic_input());
    if (statics_ == 0) {
      statics_ = murval_run_program(
          dir_, TENDRA_LOSTEG_EXE,
          {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi", "static.vekta"},
          "losteg.txt");
    }
    if (statics_ != 0) return;
    exit_ = murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db", "job_irr.ffi", "job_dyn.ffi",
         "job.raf", "ifnini.vekta", "ifnpre.vekta", "ifntsf.ffi"},
        "terminal.txt");
  }
  int statics_exit() const { return statics_; }
  int exit_code() const { return exit_; }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }
  std::string report() const { return text("kavrin.prt") + text("losteg.prt") + text("job.prt"); }
  // The stored z displacement of node `node` at every stored step.
  std::vector<double> heave(int node) const {
    DynamicResultFile file(dir_.path("job_dyn.ffi"));
    EXPECT_TRUE(file.ok());
    if (!file.ok()) return {};
    const std::vector<std::int32_t> ipdyn = file.ints(1);
    const int steps = ipdyn[1];
    const std::vector<float> series = file.reals(15 + steps + node);
    if (series.size() < 3 * static_cast<std::size_t>(steps)) return {};
    return {series.begin() + 2 * steps, series.begin() + 3 * steps};
  }

 private:
  TempDir dir_;
  int statics_ = -1;
  int exit_ = -1;
};

// The extremes of a sampled history, each placed by the parabola through
// its sample and the two beside it: time (in steps) and value.
std::vector<std::pair<double, double>> extremes(const std::vector<double>& y) {
  std::vector<std::pair<double, double>> e;
  for (std::size_t i = 1; i + 1 < y.size(); ++i) {
    const double a = y[i - 1], b = y[i], c = y[i + 1];
    if ((b - a) * (c - b) >= 0.0) continue;
    const double curve = a - 2.0 * b + c;
    e.emplace_back(static_cast<double>(i) + 0.5 * (a - c) / curve,
                   b - (c - a) * (c - a) / (8.0 * curve));
  }
  return e;
}

// The buoy on its riser is one oscillator in heave: the stiffness of its
// waterplane and of the riser as a bar, k = rho g A + EA / L, the mass of
// the buoy, its heave added mass and, by Rayleigh's quotient, a third of
// the riser's mass, which moves with the buoy in the riser's linear
// stretch. Released 0.5 MN / k off its place, it swings at 2 pi sqrt(M /
// k); with a heave damping c each swing is smaller by exp(2 pi zeta /
// sqrt(1 - zeta^2)), zeta = c / (2 sqrt(k M)).
TEST(CoupledBuoyRuns, AFreeBuoyHeavesAtTheNaturalPeriodOfItsMassAndStiffness) {
  const double k = kRho * kG * kWaterplane + kRiserEA / kRiserLength;
  const double M = kMass + kAddedMass + kRiserMass * kRiserLength / 3.0;
  const double period = 2.0 * kPi * std::sqrt(M / k);
  const double amplitude = kRelease / k;
  struct Case {
    const char* what;
    double zeta;
  };
  for (const Case c : {Case{"undamped", 0.0}, Case{"linear damping", 0.02}}) {
    SCOPED_TRACE(c.what);
    const auto damping = static_cast<float>(2.0 * c.zeta * std::sqrt(k * M));
    const BuoyRun run(buoy(kLift, damping), buoy(kLift + kRelease, damping));
    ASSERT_EQ(run.statics_exit(), 0) << run.report();
    ASSERT_EQ(run.exit_code(), 0) << run.text("terminal.txt") << run.report();
    const std::vector<double> z = run.heave(11);
    ASSERT_GE(z.size(), static_cast<std::size_t>(kDuration / kDt)) << run.report();
    const std::vector<std::pair<double, double>> e = extremes(z);
    ASSERT_GE(e.size(), 12U);
    // The buoy starts at rest at its static place: its first swing is up.
    EXPECT_GT(e[0].second, z[0]);
    const double centre = 0.5 * (e[0].second + e[1].second);
    // Periods from the first to the last crest.
    std::vector<std::pair<double, double>> crests;
    for (const auto& x : e) {
      if (x.second > centre) crests.push_back(x);
    }
    ASSERT_GE(crests.size(), 6U);
    const double measured =
        (crests.back().first - crests.front().first) * kDt / static_cast<double>(crests.size() - 1);
    EXPECT_NEAR(measured, period, 1e-3 * period);
    if (c.zeta == 0.0) {
      EXPECT_NEAR(e[0].second - z[0], 2.0 * amplitude, 1e-2 * amplitude);
      continue;
    }
    // The decrement from the swings (crest less trough) one period apart.
    const double delta = 2.0 * kPi * c.zeta / std::sqrt(1.0 - c.zeta * c.zeta);
    const double first = e[0].second - e[1].second, later = e[10].second - e[11].second;
    EXPECT_NEAR(std::log(first / later) / 5.0, delta, 1e-2 * delta);
  }
}

// The buoy at its static place (no drift there) in the writer's irregular
// sea, made by the body model by FFT and cosine series (wave method 2), JONSWAP Hs 4 m, Tp 9 s, long-crested towards 0.5 rad, the buoy
// heading half a turn: its heave drift coefficient at the relative
// direction beta = 0.5 - pi + 2 pi and frequency w is D3 = 3000 (1 + 0.5
// beta - 0.3 w) (drift tables every 0.02 rad/s). The mean drift force is
// F3 = integral of 2 D3 S over the spectrum, integrated here; damped
// (zeta 0.2), the buoy settles F3 / k above its static place.
TEST(CoupledBuoyRuns, ComputedDriftLiftsTheBuoyByTheMeanDriftOverTheSpectrum) {
  const double k = kRho * kG * kWaterplane + kRiserEA / kRiserLength;
  const double M = kMass + kAddedMass + kRiserMass * kRiserLength / 3.0;
  const double Hs = 4.0, Tp = 9.0, wp = 2.0 * kPi / Tp, ratio = Tp / std::sqrt(Hs);
  const double gamma = ratio <= 3.6 ? 5.0
                       : ratio >= 5.0
                           ? 1.0
                           : std::exp(3.484 * (1.0 - 0.1975 * (0.036 - 0.0056 * ratio) *
                                                         std::pow(Tp, 4) / (Hs * Hs)));
  const double alpha = 5.061 * Hs * Hs * (1.0 - 0.287 * std::log(gamma)) / std::pow(Tp, 4);
  const auto S = [&](double w) {
    const double sigma = w <= wp ? 0.07 : 0.09;
    const double r = -(w - wp) * (w - wp) / (2.0 * sigma * sigma * wp * wp);
    return alpha * kG * kG * std::pow(w, -5.0) *
           std::exp(std::log(gamma) * std::exp(r) - 1.25 * std::pow(wp / w, 4));
  };
  const double beta = 0.5 - kPi + 2.0 * kPi;
  const auto D3 = [&](double w) { return 3000.0 * (1.0 + 0.5 * beta - 0.3 * w); };
  // Simpson's rule over the spectrum.
  const int n = 20000;
  const double a = 0.1, b = 12.0, h = (b - a) / n;
  double F3 = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double w = a + h * i, f = 2.0 * D3(w) * S(w);
    F3 += f * (i == 0 || i == n ? 1.0 : i % 2 == 1 ? 4.0 : 2.0);
  }
  F3 *= h / 3.0;
  const auto damping = static_cast<float>(2.0 * 0.2 * std::sqrt(k * M));
  CouplingFixture statics = buoy(kLift, damping);
  statics.wave_drift = false;
  statics.selected_irregular = 1;
  CouplingFixture dynamics = buoy(kLift, damping);
  dynamics.selected_irregular = 1;
  dynamics.drift_coefficients = true;
  dynamics.drift_frequency_step = 0.02F;
  dynamics.heave_drift = true;
  dynamics.computed_drift = true;
  dynamics.wave_components = 400;
  dynamics.wave_method = 2;
  const BuoyRun run(statics, dynamics);
  ASSERT_EQ(run.statics_exit(), 0) << run.report();
  ASSERT_EQ(run.exit_code(), 0) << run.text("terminal.txt") << run.report();
  const std::vector<double> z = run.heave(11);
  ASSERT_GE(z.size(), static_cast<std::size_t>(kDuration / kDt)) << run.report();
  // The mean over the last two seconds, the swings long died out.
  double mean = 0.0;
  const std::size_t last = 200;
  for (std::size_t i = z.size() - last; i < z.size(); ++i) mean += z[i];
  mean /= static_cast<double>(last);
  EXPECT_NEAR(mean - z[0], F3 / k, 1e-2 * F3 / k) << F3;
}

}  // namespace
}  // namespace tendra::test::coupled_buoy_runs_test
