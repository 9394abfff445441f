// The reference point of a vessel's transfer functions end to end (kavrin,
// losteg and murval, each in a process of its own): the taut string of the
// fixtures with its second support on vessel 1, whose origin is the support
// itself, and whose transfer functions give pitch alone, referred to the
// height ZG of their data. The vessel pitches about that point in a regular
// wave, so that the support, h = z_support - ZG above it, moves by
// (R - I) (0, 0, h) = (h sin theta, 0, h (cos theta - 1)) with theta the
// pitch: the transfer function's amplitude ratio times the wave slope k A
// in the wave's phase at the vessel. A reference point at the support keeps
// it still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::vessel_reference_height_runs_test {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kAmplitude = 0.5, kPeriod = 10.0, kDepth = 300.0, kG = 9.81;
constexpr int kStepsPerPeriod = 200;
// Pitch per unit wave slope and its phase (degrees); the support and the
// vessel origin.
constexpr double kPitch = 0.10, kPhase = 120.0;
constexpr double kX = 100.1, kZ = -100.0;

double wave_number(double w) {
  double k = w * w / kG;
  for (int i = 0; i < 100; ++i) k = w * w / (kG * std::tanh(k * kDepth));
  return k;
}

// The string on vessel "RAOVES" at the support, its transfer functions
// referred to the height zg; the wave runs along x.
std::string model(double zg) {
  std::ostringstream tables;
  tables << "SUPPORT VESSEL IDENTIFICATION\nVessel of the string's second support\nRAOVES\n"
         << "HFTR REFERENCE POSITION\n  " << zg << "\n"
         << "HFTR CONTROL DATA\n  1  4  0  2\nWAVE DIRECTIONS\n  1  0.0\n"
         << "WAVE FREQUENCIES\n  1  0.2\n  2  0.5\n  3  0.8\n  4  1.1\n"
         << "HFTR FUNCTION PITCH\n";
  for (int f = 1; f <= 4; ++f) tables << "  1  " << f << "  " << kPitch << "  " << kPhase << "\n";
  return murval_edited(
      murval_string_on_vessel(40),
      {{"  1  NONE  100.1  0.0  -100.0  0.0", "  1  RAOVES  100.1  0.0  -100.0  0.0"},
       {"  300.0  0          0        0", "  300.0  0          1        0"},
       {"\nEND", "\nREGULAR WAVE DATA\n  1  0.5  10.0  0.0\n" + tables.str() + "END"}});
}

const char* const kRun =
    "MURVAL CONTROL INFORMATION 3.6\nTaut string\nVessel pitch about its reference point\n"
    "Analysis run\n  ANAL    REGU   STRING  CALM   STAT01  NOIRR   RAO001\n"
    "REGULAR WAVE ANALYSIS\n  1  200  1  1\nREGULAR WAVE LOADING\n  1  1  2\n"
    "REGWAV PRINT OPTIONS\n  0  0  0\n"
    "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n"
    "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
    "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
    "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  41\n"
    "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";

// The pitch after step `step`: k A r sin(w t - k x + phase).
double pitch(int step) {
  const double w = 2.0 * kPi / kPeriod, k = wave_number(w);
  const double t = (step % kStepsPerPeriod) * kPeriod / kStepsPerPeriod;
  return k * kAmplitude * kPitch * std::sin(w * t - k * kX + kPhase * kPi / 180.0);
}

TEST(VesselReferenceHeightRuns, APitchingVesselMovesTheSupportByItsHeightAboveTheReferencePoint) {
  for (const double h : {10.0, -10.0, 0.0}) {
    SCOPED_TRACE("h = " + std::to_string(h));
    const TempDir dir("vessel_reference_height");
    std::ofstream(dir.path("model.inp"), std::ios::binary) << model(kZ - h);
    std::ofstream(dir.path("static.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp");
    ASSERT_EQ(murval_run_statics(dir), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    std::ofstream(dir.path("job.inp"), std::ios::binary) << kRun;
    ASSERT_EQ(murval_run_named(dir, "job"), 0) << murval_read_file(dir.path("job.prt"));
    DynamicResultFile file(dir.path("job_dyn.ffi"));
    ASSERT_TRUE(file.ok());
    double worst = 0.0, largest = 0.0;
    for (int step = 1; step <= kStepsPerPeriod; ++step) {
      const std::vector<float> d = file.reals(15 + step);
      ASSERT_GE(d.size(), 3u);
      const double theta = pitch(step);
      const double x = h * std::sin(theta), z = h * (std::cos(theta) - 1.0);
      largest = std::max(largest, std::abs(x));
      worst = std::max({worst, std::abs(d[0] - x), std::abs(double{d[1]}), std::abs(d[2] - z)});
    }
    EXPECT_LT(worst, 1e-7);
    // The pitch of k A r = 2e-3 moves the support by 2 cm at 10 m.
    if (h != 0.0) {
      EXPECT_GT(largest, 0.015);
    }
  }
}

}  // namespace
}  // namespace tendra::test::vessel_reference_height_runs_test
