// Test helper: the taut string of the fixtures with its second support on
// vessel 1 in an irregular sea, through kavrin and losteg in processes of
// their own, and the slow surge spectrum of a single line of the generated
// series' frequency grid, w_k = k dw with dw = 2 pi / (N DTLF), whose
// surge is one cosine of amplitude sqrt(2 S(w_k) dw).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// The series: 2048 samples of 0.5 s; the surge line k and its amplitude.
inline constexpr int kSlowDriftSamples = 2048, kSlowDriftLine = 100;
inline constexpr double kSlowDriftDtlf = 0.5, kSlowDriftAmplitude = 2.0;
inline constexpr int kSlowDriftElements = 10;

// The spacing dw of the series' frequency grid.
inline double slow_drift_line_spacing() {
  return 2.0 * std::numbers::pi / (kSlowDriftSamples * kSlowDriftDtlf);
}

// The surge spectrum: S on the line k, nil at its neighbours k - 1 and
// k + 1 (a plateau of a fifth of the spacing about the line).
inline std::string slow_drift_surge_spectrum() {
  const double dw = slow_drift_line_spacing(), w = kSlowDriftLine * dw;
  const double s = kSlowDriftAmplitude * kSlowDriftAmplitude / (2.0 * dw);
  std::ostringstream t;
  t.precision(9);
  t << "LFMOTION SPECTRUM SURGE\n  4\n  " << w - 0.9 * dw << "  0.0\n  " << w - 0.1 * dw << "  "
    << s << "\n  " << w + 0.1 * dw << "  " << s << "\n  " << w + 0.9 * dw << "  0.0\n";
  return t.str();
}

// The string on vessel 1 in a one-parameter Pierson-Moskowitz sea, as
// model.inp in `dir` with the string's static job, through kavrin and
// losteg; a failed run fails the test.
inline void slow_drift_statics(const TempDir& dir) {
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_edited(murval_string_on_vessel(kSlowDriftElements),
                       {{"  300.0  0          0        0", "  300.0  1          0        0"},
                        {"\nEND",
                         "\nNEW IRREGULAR SEASTATE\n  1  2  0  0  0\nWAVE SPECTRUM WIND\n  4.0\n"
                         "DIRECTIONAL PARAMETERS\n  0.0\nEND"}});
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
}

// The least-squares fit x(t) = a cos(w t) + b sin(w t) of the samples
// added to it.
class CosineFit {
 public:
  explicit CosineFit(double w) : w_(w) {}
  void add(double t, double x) {
    const double c = std::cos(w_ * t), s = std::sin(w_ * t);
    cc_ += c * c, cs_ += c * s, ss_ += s * s, xc_ += x * c, xs_ += x * s;
  }
  double a() const { return (xc_ * ss_ - xs_ * cs_) / (cc_ * ss_ - cs_ * cs_); }
  double b() const { return (xs_ * cc_ - xc_ * cs_) / (cc_ * ss_ - cs_ * cs_); }

 private:
  double w_, cc_ = 0.0, cs_ = 0.0, ss_ = 0.0, xc_ = 0.0, xs_ = 0.0;
};

}  // namespace tendra::test
