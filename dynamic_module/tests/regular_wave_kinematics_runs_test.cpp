// Where and how the regular wave's kinematics are taken for the loads, end
// to end (kavrin, losteg and murval, each in a process of its own): the
// taut string of the fixtures, 100 m deep, with its second support on a
// vessel that heaves 0.05 m in the wave, so that the string's nodes at the
// end of the run lie away from their static places. The water velocity that
// the last step's loads took at every node is the Airy wave's,
//   u = -w A exp(k z') sin(theta), w = w A exp(k z') cos(theta),
//   theta = k x - w t, eta = -A sin(theta) (deep water),
// at the static place of the node (IUPPOS 0 and 1) or at its place in the
// step (IUPPOS 2), with the level z' of the sea-surface definition ISURF: 1 and
// 4 the node's own level z (it lies below the mean level), 2 the level
// stretched to the instantaneous surface h (z - eta) / (h + eta), 3 the
// level moved with it, z - eta.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::regular_wave_kinematics_runs_test {
namespace {

constexpr double kPi = 3.14159265358979, kG = 9.81, kDepth = 300.0;
constexpr double kAmplitude = 2.0, kPeriod = 10.0, kHeave = 0.05;
constexpr int kElements = 10, kPeriods = 2, kStepsPerPeriod = 100;

// The wave number of the linear dispersion relation w^2 = g k tanh(k h).
double wave_number(double w) {
  double k = w * w / kG;
  for (int i = 0; i < 200; ++i) k = w * w / (kG * std::tanh(k * kDepth));
  return k;
}

std::string model() {
  std::ostringstream wave;
  wave << "\nREGULAR WAVE DATA\n  1  " << kAmplitude << "  " << kPeriod << "  0.0\nEND";
  return murval_edited(murval_string_on_vessel(kElements),
                       {{"  300.0  0          0        0", "  300.0  0          1        0"},
                        {"\nEND", wave.str()}});
}

// Two periods of the nonlinear time domain, the vessel heaving kHeave at
// the wave's period, a quarter period ahead of the wave's phase, no
// start-up ramp.
std::string regular_run(int isurf, int iuppos) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nRegular wave kinematics\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   KIN001\n"
     << "REGULAR WAVE ANALYSIS\n  " << kPeriods << "  " << kStepsPerPeriod << "  1  2\n"
     << "REGULAR WAVE LOADING\n  1  " << isurf << "  " << iuppos << "\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  " << kHeave << "  0.0  0.0  0.0  0.0\n"
     << "  0.0  0.0  90.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  0.0  0.001\n  1  1  5  0.01  0.0  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

TEST(RegularWaveKinematicsRuns, TheLoadsTakeTheWaveAtThePositionAndLevelTheOptionsName) {
  const TempDir statics("regular_wave_kinematics");
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  std::ofstream(statics.path("model.inp"), std::ios::binary) << model();
  std::ofstream(statics.path("static.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/taut_string_static.inp");
  ASSERT_EQ(murval_run_statics(statics), 0) << murval_read_file(statics.path("kavrin.prt"))
                                            << murval_read_file(statics.path("losteg.prt"));
  const double w = 2.0 * kPi / kPeriod, k = wave_number(w), t = kPeriods * kPeriod;
  struct Case {
    int isurf, iuppos;
  };
  const Case cases[] = {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ISURF " + std::to_string(c.isurf) + ", IUPPOS " + std::to_string(c.iuppos));
    const std::string name = "kin" + std::to_string(c.isurf) + std::to_string(c.iuppos);
    std::ofstream(statics.path(name + ".inp"), std::ios::binary) << regular_run(c.isurf, c.iuppos);
    ASSERT_EQ(murval_run_named(statics, name), 0) << murval_read_file(statics.path(name + ".prt"));
    const std::vector<double> vel = murval_dumped_array(statics.path(name + "_dmp.db"), 180);
    const std::vector<double> at =
        murval_dumped_array(statics.path(name + "_dmp.db"), c.iuppos == 2 ? 138 : 40);
    const std::vector<double> still = murval_dumped_array(statics.path(name + "_dmp.db"), 40);
    ASSERT_EQ(vel.size(), 3u * (kElements + 1));
    ASSERT_EQ(at.size(), vel.size());
    ASSERT_EQ(still.size(), vel.size());
    // The support has moved by the vessel's heave.
    EXPECT_NEAR(at[3 * kElements + 2] - still[3 * kElements + 2], c.iuppos == 2 ? kHeave : 0.0,
                1e-6);
    // The miss of the velocities against the wave at the places `p` with
    // the level of ISURF `isurf`.
    const auto miss = [&](const std::vector<double>& p, int isurf) {
      double worst = 0.0;
      for (std::size_t i = 0; i < vel.size(); i += 3) {
        const double x = p[i], z = p[i + 2], theta = k * x - w * t;
        const double eta = -kAmplitude * std::sin(theta);
        const double level = isurf == 2   ? kDepth * (z - eta) / (kDepth + eta)
                             : isurf == 3 ? z - eta
                                          : z;
        const double f = std::exp(k * level), scale = w * kAmplitude * f;
        worst = std::max({worst, std::abs(vel[i] + scale * std::sin(theta)) / scale,
                          std::abs(vel[i + 1]) / scale,
                          std::abs(vel[i + 2] - scale * std::cos(theta)) / scale});
      }
      return worst;
    };
    EXPECT_LT(miss(at, c.isurf), 1e-5);
    // The wave at the other places, or at the mean level's depth for a
    // stretched or moved level, misses by far more.
    if (c.iuppos == 2) {
      EXPECT_GT(miss(still, c.isurf), 1e-3);
    }
    if (c.isurf == 2 || c.isurf == 3) {
      EXPECT_GT(miss(at, 1), 1e-2);
    }
  }
}

}  // namespace
}  // namespace tendra::test::regular_wave_kinematics_runs_test
