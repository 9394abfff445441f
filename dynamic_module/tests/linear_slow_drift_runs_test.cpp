// A vessel that only drifts slowly, in the linear time domain, end to end
// (kavrin, losteg and murval, each in a process of its own): the taut
// string of the fixtures with its second support on vessel 1 in an
// irregular sea, the run asking for the low-frequency motions generated
// from their spectra (IRLFM NEW), no wave-frequency motions and no wave
// forces. The slow surge spectrum is a single line of the series'
// frequency grid, w_k = k dw with dw = 2 pi / (N DTLF), so that the
// generated surge is one cosine of amplitude sqrt(2 S(w_k) dw). The support
// follows that cosine; the string, whose first axial mode lies far above
// the drift, follows it quasi-statically, each node by its share of the
// span, and nothing moves it sideways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/slow_drift_string.h"

namespace tendra::test::linear_slow_drift_runs_test {
namespace {

// The series and its surge line; the run: 30 s of 0.1 s steps, the
// start-up ramp lasting 10 s.
constexpr int kSamples = kSlowDriftSamples, kLine = kSlowDriftLine;
constexpr double kDtlf = kSlowDriftDtlf, kAmplitude = kSlowDriftAmplitude;
constexpr double kDt = 0.1, kLength = 30.0, kRamp = 10.0;
constexpr int kElements = kSlowDriftElements, kNodes = kElements + 1;

// The linear irregular run with the slow motions only, every node's
// displacements stored at every step.
std::string linear_drift_run() {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nLinear slow drift\nAnalysis run\n"
     << "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  LFM001\n"
     << "IRREGULAR RESPONSE ANALYSIS\n  1  " << kLength << "  " << kDt
     << "  NONE  NONE  NEW   0.0   0\n"
     << slow_drift_surge_spectrum() << "IRREGULAR TIME PARAMETERS\n"
     << "  1  " << kSamples * kDtlf << "  " << kDtlf << "  " << kDtlf << "\n"
     << "TIME DOMAIN PROCEDURE\n  1  1  1  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
     << "  1  1  5  0.01  " << kRamp << "  0  0  0  0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

TEST(LinearSlowDriftRuns, TheStringFollowsTheSlowSurgeOfItsVessel) {
  const TempDir dir("linear_slow_drift");
  ASSERT_NO_FATAL_FAILURE(slow_drift_statics(dir));
  std::ofstream(dir.path("job.inp"), std::ios::binary) << linear_drift_run();
  ASSERT_EQ(murval_run_named(dir, "job"), 0) << murval_read_file(dir.path("job.prt"));
  DynamicResultFile file(dir.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());

  // Past the ramp the support's surge is c cos(w t) + s sin(w t): least
  // squares with the line's frequency.
  const double w = kLine * slow_drift_line_spacing();
  const int steps = static_cast<int>(std::lround(kLength / kDt));
  std::vector<std::vector<float>> d(static_cast<std::size_t>(steps + 1));
  CosineFit fit(w);
  for (int step = 1; step <= steps; ++step) {
    d[static_cast<std::size_t>(step)] = file.reals(15 + step);
    ASSERT_GE(d[static_cast<std::size_t>(step)].size(), 3u * kNodes) << step;
    const double t = step * kDt;
    if (t <= kRamp + kDt) continue;
    fit.add(t, d[static_cast<std::size_t>(step)][3 * (kNodes - 1)]);
  }
  const double a = fit.a(), b = fit.b();
  EXPECT_NEAR(std::hypot(a, b), kAmplitude, 1e-4 * kAmplitude);

  // Every step, ramp included: the support is on the cosine (ramped), node
  // n at (n - 1) / 10 of it, and no node leaves the vertical plane of the
  // string or the static state vertically by more than the sag's share.
  double support_miss = 0.0, share_miss = 0.0, sideways = 0.0;
  for (int step = 1; step <= steps; ++step) {
    const std::vector<float>& u = d[static_cast<std::size_t>(step)];
    const double t = step * kDt;
    const double surge = u[3 * (kNodes - 1)];
    if (t > kRamp + kDt) {
      support_miss =
          std::max(support_miss, std::abs(surge - a * std::cos(w * t) - b * std::sin(w * t)));
    }
    for (int n = 1; n <= kNodes; ++n) {
      const double share = static_cast<double>(n - 1) / kElements;
      share_miss = std::max(share_miss, std::abs(u[3 * (n - 1)] - share * surge));
      sideways = std::max(sideways, std::abs(double(u[3 * (n - 1) + 1])));
    }
  }
  EXPECT_LT(support_miss, 1e-4 * kAmplitude);
  EXPECT_LT(share_miss, 2e-3 * kAmplitude);
  EXPECT_LT(sideways, 1e-9);
}

}  // namespace
}  // namespace tendra::test::linear_slow_drift_runs_test
