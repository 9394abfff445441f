// Whole-program runs of kavrin, losteg and murval on the taut string of the
// fixtures whose second support rides on vessel 1 in surge, heave and
// pitch: boundary changes of the nonlinear run that put the string's mid
// node on the vessel, and another node as the slave of the vessel's node,
// move those nodes with the vessel from the change on, rigid with the
// vessel at their places, while the node on the vessel from the start
// keeps the vessel's motion.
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

namespace tendra::test {
namespace {

constexpr int kSteps = 400;
constexpr double kPeriod = 20.0, kStep = kPeriod / kSteps;
// The change's time: it applies at the start of the step ending there,
// when the node is where the step before left it.
constexpr double kChange = 5.0;
constexpr int kAttachedAfter = 99;
// Amplitudes (m, degrees) and phases (degrees) of x, y, z, rx, ry, rz.
constexpr std::array<double, 6> kAmplitude = {0.2, 0.0, 0.5, 0.0, 0.5, 0.0};
constexpr std::array<double, 6> kPhase = {0.0, 0.0, 90.0, 0.0, 30.0, 0.0};
// The vessel's reference point: the string's second support.
constexpr std::array<double, 3> kVessel = {100.1, 0.0, -100.0};

std::string attaching_run() {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nBoundary change to the vessel\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   ATT001\n"
     << "REGULAR WAVE ANALYSIS\n  1  " << kSteps << "  0  2\n"
     << "REGULAR VESSEL MOTION\n ";
  for (const double a : kAmplitude) in << " " << a;
  in << "  " << kPeriod << "\n ";
  for (const double p : kPhase) in << " " << p;
  in << "\nREGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n"
     << "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  3  0\n  1  1  21\n  1  1  41\n  1  1  11\n"
     << "TIME DOMAIN LOADING\nBOUN 2\n  " << kChange << "\n  1  1  21  0\n"
     << "  1  1  1  1  0  0  0\n  " << kChange << "\n  1  1  11  -1\n  1  1  41\n"
     << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  return in.str();
}

// The vessel's motion at the time of step k, as the run forms it (angles in
// radians from the single-precision factor of the input).
std::array<double, 6> vessel_motion(int k) {
  const double deg = static_cast<double>(0.017453292F);
  const double t = (k % kSteps) * kStep, w = 2.0 * M_PI / kPeriod;
  std::array<double, 6> m{};
  for (std::size_t j = 0; j < 6; ++j) {
    const double a = j >= 3 ? static_cast<double>(static_cast<float>(kAmplitude[j] * deg))
                            : kAmplitude[j];
    m[j] = a * std::sin(w * t + static_cast<double>(static_cast<float>(kPhase[j] * deg)));
  }
  return m;
}

TEST(VesselAttachmentRuns, ANodePutOnTheMovingVesselMovesWithItFromTheChangeOn) {
  const TempDir dir("vessel_attachment");
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  std::ofstream(dir.path("model.inp"), std::ios::binary) << murval_string_on_vessel(40);
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/taut_string_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0);
  std::ofstream(dir.path("job.inp"), std::ios::binary) << attaching_run();
  ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "job.txt"),
            0)
      << murval_read_file(dir.path("job.prt"));

  const std::vector<double> x0 = murval_dumped_array(dir.path("job_dmp.db"), 40);
  ASSERT_EQ(x0.size(), 3u * 41);
  DynamicResultFile file(dir.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  // The position of node 21, 41 or 11 (stored in this order) after step k.
  const auto position = [&](int k, int which) {
    const std::vector<float> d = file.reals(15 + k);
    const std::size_t node = which == 0 ? 20 : which == 1 ? 40 : 10;
    std::array<double, 3> p{};
    for (std::size_t j = 0; j < 3; ++j) p[j] = x0[3 * node + j] + d[3 * static_cast<std::size_t>(which) + j];
    return p;
  };
  const auto vessel_place = [&](int k, const std::array<double, 3>& r0) {
    const std::array<double, 6> m = vessel_motion(k);
    const std::array<double, 3> r = vessel_turned(m, r0);
    return std::array<double, 3>{kVessel[0] + m[0] + r[0], kVessel[1] + m[1] + r[1],
                                 kVessel[2] + m[2] + r[2]};
  };

  // The node the vessel carried from the start is at the vessel's point.
  for (int k = 1; k <= kSteps; k += 37) {
    const std::array<double, 3> p = position(k, 1), q = vessel_place(k, {0.0, 0.0, 0.0});
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[j], q[j], 1e-5) << k;
  }

  // Where the changes found the mid node, put on the vessel, and node 11,
  // made the slave of the vessel's node 41: their lever arms from the
  // vessel in its unturned axes; from then on both are points of the
  // vessel.
  const std::array<double, 6> m0 = vessel_motion(kAttachedAfter);
  // The inverse of Rx Ry Rz is Rz^T Ry^T Rx^T: turn back one axis at a time.
  auto axis = [](double a, int i, const std::array<double, 3>& r) {
    std::array<double, 6> m{};
    m[static_cast<std::size_t>(3 + i)] = a;
    return vessel_turned(m, r);
  };
  for (const int which : {0, 2}) {
    SCOPED_TRACE(which == 0 ? "node 21 on the vessel" : "node 11 slave of node 41");
    const std::array<double, 3> at = position(kAttachedAfter, which);
    const std::array<double, 3> lever = {at[0] - kVessel[0] - m0[0], at[1] - kVessel[1] - m0[1],
                                         at[2] - kVessel[2] - m0[2]};
    const std::array<double, 3> r0 = axis(-m0[5], 2, axis(-m0[4], 1, axis(-m0[3], 0, lever)));
    double moved = 0.0;
    for (int k = kAttachedAfter + 1; k <= kSteps; ++k) {
      const std::array<double, 3> p = position(k, which), q = vessel_place(k, r0);
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[j], q[j], 1e-5) << "step " << k << " dof " << j;
      moved = std::max(moved, std::abs(p[2] - at[2]));
    }
    // The node went with the vessel's heave and pitch, not a small share.
    EXPECT_GT(moved, 0.5);
  }
  // Before the change the mid node was free: it lagged the vessel.
  const std::array<double, 3> early = position(50, 0);
  EXPECT_GT(std::abs(early[2] - x0[3 * 20 + 2]), 1e-4);
}

}  // namespace
}  // namespace tendra::test
