// A vessel that only drifts slowly, end to end (kavrin, losteg and murval,
// each in a process of its own): the taut string of the fixtures with its
// second support on vessel 1 in an irregular sea, the run asking for the
// low-frequency motions generated from their spectra (IRLFM NEW) and no
// wave-frequency motions (IRMOT NONE), with the sea's wave forces or
// without them. The slow surge spectrum is a single line of the series'
// frequency grid, w_k = k dw with dw = 2 pi / (N DTLF), so that the
// generated surge is one cosine of amplitude sqrt(2 S(w_k) dw); the support
// follows it in surge and stays still in the other five motions. With the
// slow motions read from a measured series (IRLFM FILE) the support goes
// where the series puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/slow_drift_string.h"

namespace tendra::test::slow_drift_runs_test {
namespace {

constexpr double kPi = 3.14159265358979;
// The series and its surge line; the run: 30 s of 0.1 s steps, the
// start-up ramp lasting 10 s.
constexpr int kSamples = kSlowDriftSamples, kLine = kSlowDriftLine;
constexpr double kDtlf = kSlowDriftDtlf, kAmplitude = kSlowDriftAmplitude;
constexpr double kDt = 0.1, kLength = 30.0, kRamp = 10.0;
constexpr int kElements = kSlowDriftElements;

// The irregular run of the nonlinear time domain, the support's
// displacements stored at every step; `irwav` the wave indicator.
std::string drift_run(const std::string& irwav) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nSlow drift\nAnalysis run\n"
     << "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  LFM001\n"
     << "IRREGULAR RESPONSE ANALYSIS\n  1  " << kLength << "  " << kDt << "  " << irwav
     << "  NONE  NEW   0.0   0\n"
     << "IRREGULAR WAVE PROCEDURE\n  1  1  0  NODE  1.0  -300.0  0.0  0\n"
     << slow_drift_surge_spectrum() << "IRREGULAR TIME PARAMETERS\n"
     << "  1  " << kSamples * kDtlf << "  " << kDtlf << "  " << kDtlf << "\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
     << "  1  1  5  0.01  " << kRamp << "  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  " << kElements + 1 << "\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

TEST(SlowDriftRuns, WithoutWaveFrequencyMotionsTheSupportFollowsTheSlowSurgeAlone) {
  for (const char* irwav : {"NEW ", "NONE"}) {
    SCOPED_TRACE(irwav);
    const TempDir dir("slow_drift");
    ASSERT_NO_FATAL_FAILURE(slow_drift_statics(dir));
    std::ofstream(dir.path("job.inp"), std::ios::binary) << drift_run(irwav);
    ASSERT_EQ(murval_run_named(dir, "job"), 0)
        << murval_read_file(dir.path("job.prt"));
    DynamicResultFile file(dir.path("job_dyn.ffi"));
    ASSERT_TRUE(file.ok());
    // Past the ramp the surge is c cos(w t) + s sin(w t): least squares
    // with the line's frequency; the other motions stay nil.
    const double w = kLine * slow_drift_line_spacing();
    const int steps = static_cast<int>(std::lround(kLength / kDt));
    CosineFit fit(w);
    double still = 0.0;
    int used = 0;
    for (int step = 1; step <= steps; ++step) {
      const std::vector<float> d = file.reals(15 + step);
      ASSERT_GE(d.size(), 3u) << step;
      still = std::max({still, std::abs(double(d[1])), std::abs(double(d[2]))});
      const double t = step * kDt;
      if (t <= kRamp + kDt) continue;
      fit.add(t, d[0]);
      ++used;
    }
    ASSERT_GT(used, 100);
    const double a = fit.a(), b = fit.b();
    EXPECT_NEAR(std::hypot(a, b), kAmplitude, 1e-4 * kAmplitude);
    // The residual of the fit: the surge is that one cosine.
    double worst = 0.0;
    for (int step = 1; step <= steps; ++step) {
      const double t = step * kDt;
      if (t <= kRamp + kDt) continue;
      const double x = file.reals(15 + step)[0];
      worst = std::max(worst, std::abs(x - a * std::cos(w * t) - b * std::sin(w * t)));
    }
    EXPECT_LT(worst, 1e-4 * kAmplitude);
    EXPECT_LT(still, 1e-6);
  }
}

// The slow surge and sway of a measured series, starting from rest: smooth
// enough that the spline through its 0.5 s samples is the series itself.
double file_surge(double t) {
  return 1.5 * (1.0 - std::cos(2.0 * kPi * t / 40.0));
}
double file_sway(double t) {
  return 0.8 * (1.0 - std::cos(2.0 * kPi * t / 25.0));
}

// The irregular run with the slow motions of vessel 1 from the text file
// drift.asc (time, surge, sway; no yaw), no wave forces and no start-up
// ramp.
std::string file_run() {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nSlow drift from a file\nAnalysis run\n"
     << "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  LFM002\n"
     << "IRREGULAR RESPONSE ANALYSIS\n  1  20.0  " << kDt << "  NONE  NONE  FILE  0.0   0\n"
     << "LFMOTION TIME SERIES\n  1  drift.asc  ASCI  DYND  RADI  1  2  3  0\n"
     << "IRREGULAR TIME PARAMETERS\n  1  " << kSamples * kDtlf << "  " << kDtlf << "  " << kDtlf
     << "\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
     << "  1  1  5  0.01  0.0  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  " << kElements + 1 << "\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// The support on a vessel whose slow surge and sway come from a measured
// series (IRLFM FILE) follows that series at every step.
TEST(SlowDriftRuns, TheSupportFollowsTheSlowMotionOfTheFile) {
  const TempDir dir("slow_drift_file");
  ASSERT_NO_FATAL_FAILURE(slow_drift_statics(dir));
  {
    std::ofstream series(dir.path("drift.asc"), std::ios::binary);
    series.precision(9);
    for (int i = 0; i <= 120; ++i) {
      const double t = i * kDtlf;
      series << t << "  " << file_surge(t) << "  " << file_sway(t) << "\n";
    }
  }
  std::ofstream(dir.path("job.inp"), std::ios::binary) << file_run();
  ASSERT_EQ(murval_run_named(dir, "job"), 0)
      << murval_read_file(dir.path("job.prt"));
  DynamicResultFile file(dir.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  // At the file's samples (every fifth step) the support is where the file
  // puts it; between them on the spline through the samples, which bends
  // off the series only near its start, where the first sample is held
  // before it.
  double at_samples = 0.0, between = 0.0;
  for (int step = 1; step <= 200; ++step) {
    const std::vector<float> d = file.reals(15 + step);
    ASSERT_GE(d.size(), 3u) << step;
    const double t = step * kDt;
    const double miss = std::max({std::abs(d[0] - file_surge(t)), std::abs(d[1] - file_sway(t)),
                                  std::abs(double(d[2]))});
    if (step % 5 == 0) {
      at_samples = std::max(at_samples, miss);
    } else if (t > 2.0) {
      between = std::max(between, miss);
    }
  }
  EXPECT_LT(at_samples, 1e-6);
  EXPECT_LT(between, 1e-5);
}

}  // namespace
}  // namespace tendra::test::slow_drift_runs_test
