// Whole-program runs of kavrin, losteg and murval on the taut string of the
// fixtures whose second support rides on vessel 1, which moves in a regular
// wave by its six transfer functions. The vessel's reference point lies
// 10 m aft of and 10 m above the support, so that its roll, pitch and yaw
// move the support too. Each motion j is the wave amplitude A times the
// transfer function H_j (amplitude ratio and phase), the rotations taken
// per unit wave slope k A; the motions are harmonic in the wave's phase at
// the vessel's reference point, w t - k x_v. The support follows the
// vessel's translation plus (R - I) of its lever arm, R = Rx Ry Rz of the
// three angles, at every stored step; with the motion code -1 the phase is
// taken at the reference point displaced by the vessel's surge and sway.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/vessel_rotation.h"

namespace tendra::test::vessel_transfer_function_runs_test {
namespace {

constexpr double kPi = 3.14159265358979;
// The regular wave: amplitude, period; water depth.
constexpr double kAmplitude = 0.5, kPeriod = 10.0, kDepth = 300.0, kG = 9.81;
constexpr int kPeriods = 2, kStepsPerPeriod = 50;
// The transfer functions of surge, sway, heave, roll, pitch and yaw:
// amplitude ratios (translations per metre of wave, rotations per unit
// wave slope) and phases (degrees).
constexpr std::array<double, 6> kRatio = {0.04, 0.03, 0.05, 0.08, 0.10, 0.06};
constexpr std::array<double, 6> kPhase = {90.0, 0.0, 45.0, -60.0, 120.0, 30.0};
constexpr std::array<double, 6> kGiven = {0.02, 0.015, 0.025, 0.1, 0.12, 0.08};
// The vessel's reference point and the string's second support.
constexpr std::array<double, 3> kVessel = {90.1, 0.0, -90.0};

// The wave number of the linear dispersion relation w^2 = g k tanh(k h).
double wave_number(double w) {
  double k = w * w / kG;
  for (int i = 0; i < 100; ++i) k = w * w / (kG * std::tanh(k * kDepth));
  return k;
}

// The wave's direction and the vessel's heading (degrees), and the motion
// code: 1 the wave's phase at the vessel's reference point, -1 at its
// place displaced by the surge and sway of that phase; -2 the motions given
// in the input (kGiven, degrees for the rotations, with the transfer
// functions' phases) with their phases moved by the wave's phase shift
// over the vessel's surge and sway.
struct Heading {
  double wave, vessel;
  int code = 1;
  bool displaced = true;  // false: the negative codes' phase shift left out
};

// The string of the fixtures on vessel "RAOVES" at kVessel, in an
// environment with the regular wave and the vessel's transfer functions
// (one direction: they hold for every wave direction).
std::string model(const Heading& h) {
  std::ostringstream tables;
  tables << "SUPPORT VESSEL IDENTIFICATION\nVessel of the string's second support\nRAOVES\n"
         << "HFTR REFERENCE POSITION\n  " << kVessel[2] << "\n"
         << "HFTR CONTROL DATA\n  1  4  0  2\nWAVE DIRECTIONS\n  1  0.0\n"
         << "WAVE FREQUENCIES\n  1  0.2\n  2  0.5\n  3  0.8\n  4  1.1\n";
  // The same value at the four frequencies of the table (the wave's lies
  // between the second and the third): no interpolation error.
  const char* groups[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
  for (std::size_t j = 0; j < 6; ++j) {
    tables << "HFTR FUNCTION " << groups[j] << "\n";
    for (int f = 1; f <= 4; ++f) tables << "  1  " << f << "  " << kRatio[j] << "  " << kPhase[j] << "\n";
  }
  std::ostringstream vessel;
  vessel << "  1  RAOVES  " << kVessel[0] << "  " << kVessel[1] << "  " << kVessel[2] << "  "
         << h.vessel;
  return murval_edited(
      murval_string_on_vessel(40),
      {{"  1  NONE  100.1  0.0  -100.0  0.0", vessel.str()},
       {"  300.0  0          0        0", "  300.0  0          1        0"},
       {"\nEND", "\nREGULAR WAVE DATA\n  1  " + std::to_string(kAmplitude) + "  " +
                     std::to_string(kPeriod) + "  " + std::to_string(h.wave) + "\n" +
                     tables.str() + "END"}});
}

std::string regular_run(int code) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nVessel motion from transfer functions\n"
     << "Analysis run\n  ANAL    REGU   STRING  CALM   STAT01  NOIRR   RAO001\n"
     << "REGULAR WAVE ANALYSIS\n  " << kPeriods << "  " << kStepsPerPeriod << "  1  " << code
     << "\n"
     << "REGULAR WAVE LOADING\n  1  1  2\n";
  if (code == -2) {
    // The period is the wave's.
    in << "REGULAR VESSEL MOTION\n ";
    for (const double a : kGiven) in << " " << a;
    in << "  0.0\n ";
    for (const double p : kPhase) in << " " << p;
    in << "\n";
  }
  in
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n"
     << "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  41\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// The vessel's six motions after step k in global axes: A (s_j sin p +
// c_j cos p) with the wave's phase p at the vessel's reference point and
// (s_j, c_j) the transfer function as a complex number, rotations times k;
// surge and sway, roll and pitch turned by the heading. With code -1 the
// phase is taken again at the reference point moved by that surge and sway.
std::array<double, 6> vessel_motion(int step, const Heading& h) {
  const double w = 2.0 * kPi / kPeriod, k = wave_number(w), beta = h.wave * kPi / 180.0;
  const double t = (step % kStepsPerPeriod) * kPeriod / kStepsPerPeriod;
  const double cb = std::cos(beta), sb = std::sin(beta);
  const auto at = [&](double x, double y) {
    const double p = w * t - k * (x * cb + y * sb);
    std::array<double, 6> m{};
    for (std::size_t j = 0; j < 6; ++j) {
      const double scale = j >= 3 ? k * kAmplitude : kAmplitude;
      const double phase = kPhase[j] * kPi / 180.0;
      m[j] = scale * kRatio[j] * (std::cos(phase) * std::sin(p) + std::sin(phase) * std::cos(p));
    }
    const double c = std::cos(h.vessel * kPi / 180.0), s = std::sin(h.vessel * kPi / 180.0);
    for (const std::size_t j : {std::size_t{0}, std::size_t{3}}) {
      const double a = m[j], b = m[j + 1];
      m[j] = a * c - b * s;
      m[j + 1] = a * s + b * c;
    }
    return m;
  };
  if (h.code == -2) {
    // Angles in radians from the single-precision factor of the input.
    const double deg = static_cast<double>(0.017453292F);
    const auto given = [&](std::size_t j, double shift) {
      const double a = j >= 3 ? static_cast<double>(static_cast<float>(kGiven[j] * deg)) : kGiven[j];
      return a * std::sin(w * t + static_cast<double>(static_cast<float>(kPhase[j] * deg)) - shift);
    };
    const double shift = h.displaced ? k * (given(0, 0.0) * cb + given(1, 0.0) * sb) : 0.0;
    std::array<double, 6> m{};
    for (std::size_t j = 0; j < 6; ++j) m[j] = given(j, shift);
    return m;
  }
  const std::array<double, 6> m = at(kVessel[0], kVessel[1]);
  return h.code == -1 && h.displaced ? at(kVessel[0] + m[0], kVessel[1] + m[1]) : m;
}

void support_follows_the_vessel(const Heading& h) {
  const TempDir dir("vessel_transfer_functions");
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model(h);
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/taut_string_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  std::ofstream(dir.path("job.inp"), std::ios::binary) << regular_run(h.code);
  ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "job.txt"),
            0)
      << murval_read_file(dir.path("job.prt"));

  const std::vector<double> x0 = murval_dumped_array(dir.path("job_dmp.db"), 40);
  ASSERT_EQ(x0.size(), 3u * 41);
  const std::array<double, 3> support = {x0[120], x0[121], x0[122]};
  const std::array<double, 3> lever = {support[0] - kVessel[0], support[1] - kVessel[1],
                                       support[2] - kVessel[2]};
  // The vessel's place is held in single precision.
  EXPECT_NEAR(lever[0], 10.0, 1e-5);
  EXPECT_NEAR(lever[2], -10.0, 1e-5);
  DynamicResultFile file(dir.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  double largest = 0.0, worst = 0.0;
  int worst_step = 0;
  for (int step = 1; step <= kPeriods * kStepsPerPeriod; ++step) {
    const std::vector<float> d = file.reals(15 + step);
    ASSERT_GE(d.size(), 3u);
    const std::array<double, 6> m = vessel_motion(step, h);
    const std::array<double, 3> r = vessel_turned(m, lever);
    for (std::size_t j = 0; j < 3; ++j) {
      const double expected = m[j] + r[j] - lever[j];
      largest = std::max(largest, std::abs(expected));
      if (std::abs(d[j] - expected) > worst) worst = std::abs(d[j] - expected), worst_step = step;
    }
  }
  EXPECT_LT(worst, 1e-7) << "step " << worst_step;
  // Every motion contributes: the support moves by centimetres.
  EXPECT_GT(largest, 0.02);
  if (h.code < 0) {
    // The displaced phase moves the vessel by far more than the agreement.
    double shift = 0.0;
    for (int step = 1; step <= kStepsPerPeriod; ++step) {
      const std::array<double, 6> a = vessel_motion(step, h),
                                  b = vessel_motion(step, Heading{h.wave, h.vessel, h.code, false});
      for (std::size_t j = 0; j < 6; ++j) shift = std::max(shift, std::abs(a[j] - b[j]));
    }
    EXPECT_GT(shift, 1e-5);
  }
}

TEST(VesselTransferFunctionRuns, TheVesselEndMovesAsEachMotionsTransferFunctionTimesTheWave) {
  for (const Heading h : {Heading{0.0, 0.0}, Heading{30.0, 0.0}, Heading{0.0, 30.0},
                          Heading{30.0, 20.0, -1}, Heading{30.0, 0.0, -2}}) {
    SCOPED_TRACE("wave " + std::to_string(h.wave) + ", heading " + std::to_string(h.vessel) +
                 ", code " + std::to_string(h.code));
    support_follows_the_vessel(h);
  }
}

}  // namespace
}  // namespace tendra::test::vessel_transfer_function_runs_test
