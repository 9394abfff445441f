// Runs of kavrin, losteg and murval with the winch of radius 2 m at the top
// of a vertical cable on support vessel 1 (vessel_winch.inp): 40 bar
// elements of 2.5 m, weightless in water, from a fixed anchor; the last ten
// (25 m) wound on the drum, the 75 m free span stretched over 77 m. On a
// vessel that does not move the winch runs as the same winch on a fixed
// point; on a heaving and pitching vessel the winch point and the drum go
// with the vessel, the wound line turns with it, and the free span takes
// the heave and the length paid out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/vessel_rotation.h"

namespace tendra::test::vessel_winch_runs_test {
namespace {

constexpr double kEA = 2.0e4, kMass = 0.041, kElement = 2.5, kRadius = 2.0;
constexpr double kFree = 75.0, kSpan = 77.0;  // stress-free and stretched length of the free span
constexpr double kWound = 25.0;               // the line inside the winch in the static state
constexpr int kElements = 40, kPerTurn = 18;
constexpr int kElementResults = 157, kCoordinates = 138, kStaticCoordinates = 40,
              kWinchValues = 311;
constexpr double kStep = 0.05;
const double kArc = 2.0 * std::numbers::pi * kRadius / kPerTurn;

std::string fixture(const char* leaf) {
  // Built by appending, which compiles without a bounds warning.
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

// The fixture with the winch on the vessel, or (`fixed`) the same winch on
// a fixed point, and the vessel's reference point at `vessel` (x, y, z).
std::string winch_model(bool fixed, const std::string& vessel = "0.0  0.0  0.0") {
  MurvalEdits edits = {{"  1  NONE  0.0  0.0  0.0  0.0", "  1  NONE  " + vessel + "  0.0"}};
  if (fixed) edits.push_back({"VESSEL  1\n", "FIXED\n"});
  return murval_edited(fixture("vessel_winch.inp"), edits);
}

// kavrin and losteg on `model`; murval runs in the same folder.
class WinchJob {
 public:
  explicit WinchJob(const std::string& model) : dir_("vessel_winch") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << fixture("winch_drum_static.inp");
    ok_ = murval_run_statics(dir_) == 0;
  }
  bool ok() const { return ok_; }
  int run(const std::string& name, const std::string& input) {
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << input;
    return murval_run_named(dir_, name);
  }
  std::vector<double> dumped(const std::string& name, int n) const {
    return murval_dumped_array(dir_.path(name + "_dmp.db"), n);
  }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }
  std::vector<std::vector<double>> force_envelope(const std::string& name) const {
    return kurvex_block(murval_lines_of(murval_read_file(dir_.path(name + ".kvx"))),
                        "Force envelope curve, line   1")
        .rows;
  }
  std::string report(const std::string& name) const {
    return murval_read_file(dir_.path("losteg.txt")) + murval_read_file(dir_.path(name + ".txt")) +
           murval_read_file(dir_.path(name + ".prt"));
  }

 private:
  TempDir dir_;
  bool ok_ = false;
};

// The vessel's motion: amplitudes (m, degrees) and phases (degrees) of x,
// y, z, rx, ry, rz over `period` (s), ramped in over the first 10 s.
struct Motion {
  std::array<double, 6> amplitude{}, phase{};
  double period = 30.0;
};

// A nonlinear run of `periods` periods of the motion in steps of 0.05 s
// with the winch runs `runs`: Rayleigh damping A1 = `a1`, A2 = 0.001,
// iterations every step; the position of the winch node (node 31 in the
// static state) stored at every step; envelopes from `envelope_from` (s)
// on.
std::string winch_run(const Motion& motion, int periods, const std::string& runs, double a1,
                      double envelope_from) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nVessel winch\nTime-domain winch runs\nAnalysis run\n"
     << "  ANAL    REGU   DRUM    CALM   STAT01  NOIRR   VWI001\n"
     << "REGULAR WAVE ANALYSIS\n  " << periods << "  " << std::lround(motion.period / kStep)
     << "  0  2\n"
     << "REGULAR VESSEL MOTION\n ";
  for (const double a : motion.amplitude) in << " " << a;
  in << "  " << motion.period << "\n ";
  for (const double p : motion.phase) in << " " << p;
  in << "\nREGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n"
     << "  4.0  0.5  1.0  " << a1 << "  0.001\n  1  1  5  0.01  10.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  31\n"
     << "TIME DOMAIN LOADING\n"
     << runs << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  " << envelope_from
     << "  1.0E6  0 0 0  2\nEND\n";
  return in.str();
}

double distance(const double* a, const double* b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(VesselWinchRuns, AWinchOnAVesselThatDoesNotMoveRunsAsTheSameWinchOnAFixedPoint) {
  // Runs of 10 s from 1 s, within the winch's acceleration, pay out or haul
  // in the speed times 10 s; 1.5 m passes a node, so that a new winch node
  // takes the winch's condition: on the vessel it goes on with the vessel
  // from there. The winch on the still vessel leaves the nodes, element
  // forces and winch record of the fixed winch (to round-off), and the free
  // span takes the length paid out: each length d adds d / (1 + eps) to its
  // stress-free length S over the stretch D = 77 m, so S = S0 exp(L / D)
  // and the tension is EA (D / S - 1), held to 1e-4 of its change as for
  // the fixed winch alone. The runs last 20 s, damped with A1 = 1 and
  // A2 = 0.001 as the fixed winch's, so that the axial waves of the
  // winch's start and stop have died out.
  WinchJob on_vessel(winch_model(false)), fixed(winch_model(true));
  ASSERT_TRUE(on_vessel.ok());
  ASSERT_TRUE(fixed.ok());
  struct Case {
    std::string name, runs;
    double paid;  // length paid out
  };
  const std::vector<Case> cases = {
      {"pay_out", "WINC 1\n  1  1.0  11.0  0.02\n", 0.2},
      {"pay_out_past_node", "WINC 1\n  1  1.0  11.0  0.15\n", 1.5},
      {"haul_in_past_node", "WINC 1\n  1  1.0  11.0  -0.15\n", -1.5},
  };
  Motion still;
  still.period = 20.0;  // the run: one period
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(on_vessel.run(c.name, winch_run(still, 1, c.runs, 1.0, 0.0)), 0)
        << on_vessel.report(c.name);
    ASSERT_EQ(fixed.run(c.name, winch_run(still, 1, c.runs, 1.0, 0.0)), 0) << fixed.report(c.name);
    for (const int array : {kCoordinates, kElementResults, kWinchValues}) {
      const std::vector<double> a = on_vessel.dumped(c.name, array),
                                b = fixed.dumped(c.name, array);
      ASSERT_EQ(a.size(), b.size()) << "array " << array;
      ASSERT_FALSE(a.empty()) << "array " << array;
      for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-9 * (1.0 + std::abs(b[i])))
            << "array " << array << " word " << i;
      }
    }
    const std::vector<double> winch = on_vessel.dumped(c.name, kWinchValues);
    ASSERT_GE(winch.size(), 66U);
    EXPECT_NEAR(winch[9], kWound - c.paid, 1e-6);
    const std::vector<double> N = on_vessel.dumped(c.name, kElementResults);
    ASSERT_EQ(N.size() % kElements, 0U);
    const std::size_t per = N.size() / kElements;
    const double N0 = kEA * (kSpan / kFree - 1.0);
    const double expected = kEA * (kSpan / (kFree * std::exp(c.paid / kSpan)) - 1.0);
    const int inside = static_cast<int>(std::lround((kWound - c.paid) / kElement));
    for (int e = 1; e <= kElements - inside; ++e) {
      EXPECT_NEAR(N[per * static_cast<std::size_t>(e - 1)], expected,
                  1e-4 * std::abs(expected - N0))
          << "element " << e;
    }
  }
}

// The vessel's motion after step k as the run forms it: the harmonic
// motions (angles in radians from the single-precision factor of the
// input), ramped in over the first `ramp` steps.
std::array<double, 6> vessel_motion(const Motion& motion, int k, int ramp) {
  const double deg = static_cast<double>(0.017453292F);
  const double t = k * kStep, w = 2.0 * std::numbers::pi / motion.period;
  double f = 1.0;
  if (k < ramp) {
    const double d = static_cast<double>(k) / ramp;
    f = d * d * d * (20.0 - 45.0 * d + 36.0 * d * d - 10.0 * d * d * d);
  }
  std::array<double, 6> m{};
  for (std::size_t j = 0; j < 6; ++j) {
    const double a = j >= 3 ? static_cast<double>(static_cast<float>(motion.amplitude[j] * deg))
                            : motion.amplitude[j];
    m[j] = f * a * std::sin(w * t + static_cast<double>(static_cast<float>(motion.phase[j] * deg)));
  }
  return m;
}

TEST(VesselWinchRuns, TheWinchPointAndTheDrumGoWithTheHeavingAndPitchingVessel) {
  // The vessel's reference point 10 m off the winch point: a heave of 0.3 m
  // and a pitch of 1 degree, both at their crest at the run's end (40 s,
  // two periods of 20 s), lift the winch point by the heave and 10 sin(ry)
  // and turn the drum about the pitch axis. The winch pays out from 1 s to
  // 11 s meanwhile: 0.2 m, or 1.5 m past a node, whose node then leaves
  // the drum for the winch point and goes on with the vessel from there.
  const std::array<double, 3> vessel = {10.0, 0.0, 0.0};
  WinchJob job(winch_model(false, "10.0  0.0  0.0"));
  ASSERT_TRUE(job.ok());
  Motion moving;
  moving.amplitude = {0.0, 0.0, 0.3, 0.0, 1.0, 0.0};
  moving.phase = {0.0, 0.0, 90.0, 0.0, 90.0, 0.0};
  moving.period = 20.0;
  Motion still;
  still.period = 20.0;
  constexpr int kSteps = 800, kRamp = 200;

  // Where the vessel takes a point x of its static state after step k.
  const auto carried = [&](int k, const std::array<double, 3>& x) {
    const std::array<double, 6> m = vessel_motion(moving, k, kRamp);
    const std::array<double, 3> r = {x[0] - vessel[0], x[1] - vessel[1], x[2] - vessel[2]};
    const std::array<double, 3> q = vessel_turned(m, r);
    return std::array<double, 3>{vessel[0] + m[0] + q[0], vessel[1] + m[1] + q[1],
                                 vessel[2] + m[2] + q[2]};
  };
  struct Case {
    std::string name;
    float speed;
    double paid;
  };
  const Case cases[] = {{"pay_out", 0.02F, 0.2}, {"pay_out_past_node", 0.15F, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream runs;
    runs << "WINC 1\n  1  1.0  11.0  " << c.speed << "\n";
    const std::string moved = c.name + "_moving", kept = c.name + "_still";
    ASSERT_EQ(job.run(moved, winch_run(moving, 2, runs.str(), 0.0, 15.0)), 0) << job.report(moved);
    ASSERT_EQ(job.run(kept, winch_run(still, 2, runs.str(), 0.0, 15.0)), 0) << job.report(kept);
    const std::vector<double> x0 = job.dumped(moved, kStaticCoordinates);
    ASSERT_EQ(x0.size(), 3U * (kElements + 1));
    const std::array<double, 3> winch_point = {x0[90], x0[91], x0[92]};
    EXPECT_NEAR(std::hypot(winch_point[0], winch_point[1], winch_point[2]), 0.0, 1e-9);
    const int inside = static_cast<int>(std::lround((kWound - c.paid) / kElement));
    const int winch_node = kElements + 1 - inside;

    // The winch node is at the winch point that the vessel carries, step by
    // step, while no node passes it.
    if (winch_node == 31) {
      DynamicResultFile file(job.path(moved + "_dyn.ffi"));
      ASSERT_TRUE(file.ok());
      double lifted = 0.0;
      for (int k = 1; k <= kSteps; ++k) {
        const std::vector<float> d = file.reals(15 + k);
        ASSERT_GE(d.size(), 3U) << "step " << k;
        const std::array<double, 3> q = carried(k, winch_point);
        for (std::size_t j = 0; j < 3; ++j) {
          EXPECT_NEAR(winch_point[j] + d[j], q[j], 1e-6) << "step " << k << " dof " << j;
        }
        lifted = std::max(lifted, std::abs(q[2]));
      }
      EXPECT_GT(lifted, 0.45);
    }

    // At the end the winch node is at the carried winch point and the line
    // inside the winch on the drum turned and lifted with the vessel: on
    // the circle of radius 2 m about the drum's centre (2 m across the
    // winch point, on the side the line is wound to), an arc of the drum
    // apart. Where no node passed the winch point, the line lies as on the
    // still vessel, turned and lifted; where one did, the lengths the
    // elements at the winch point take up depend on the stretch of the
    // line paid out, which the heave changes.
    const std::vector<double> x = job.dumped(moved, kCoordinates);
    const std::vector<double> xs = job.dumped(kept, kCoordinates);
    ASSERT_EQ(x.size(), x0.size());
    ASSERT_EQ(xs.size(), x0.size());
    const std::array<double, 3> end = carried(kSteps, winch_point);
    const std::array<double, 6> m_end = vessel_motion(moving, kSteps, kRamp);
    const std::array<double, 3> across = vessel_turned(m_end, {-kRadius, 0.0, 0.0});
    const std::array<double, 3> centre = {end[0] + across[0], end[1] + across[1],
                                          end[2] + across[2]};
    const auto at = [&](int node) { return &x[3 * static_cast<std::size_t>(node - 1)]; };
    EXPECT_NEAR(distance(at(winch_node), end.data()), 0.0, 1e-7);
    EXPECT_NEAR(distance(&xs[3 * static_cast<std::size_t>(winch_node - 1)], winch_point.data()),
                0.0, 1e-9);
    for (int node = winch_node + 1; node <= kElements + 1; ++node) {
      EXPECT_NEAR(distance(at(node), centre.data()), kRadius, 1e-6) << "node " << node;
      EXPECT_NEAR(at(node)[1], 0.0, 1e-9) << "node " << node;
      if (node > winch_node + 1) {
        EXPECT_NEAR(distance(at(node), at(node - 1)), kArc, 1e-6) << "node " << node;
      }
    }
    for (int node = winch_node; node <= kElements + 1 && winch_node == 31; ++node) {
      const std::size_t i = 3 * static_cast<std::size_t>(node - 1);
      const std::array<double, 3> q = vessel_turned(
          m_end, {xs[i] - winch_point[0], xs[i + 1] - winch_point[1], xs[i + 2] - winch_point[2]});
      for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(x[i + j], end[j] + q[j], 1e-6) << "node " << node << " dof " << j;
      }
    }
    EXPECT_NEAR(job.dumped(moved, kWinchValues)[9], kWound - c.paid, 1e-6);
    EXPECT_NEAR(job.dumped(kept, kWinchValues)[9], kWound - c.paid, 1e-6);

    // The free span: each length d paid out adds d / (1 + eps) to its
    // stress-free length S, 1 + eps = D / S with D its length to the winch
    // point where the vessel has it, so ln(S / S0) is the sum of d / D over
    // the steps of the run (d from the winch's speed and acceleration:
    // 0.05 m/s^2 up to the speed from 1 s, down again from 11 s). At the
    // end the tension is EA (D / S - 1) and the inertia of the span that
    // the heave accelerates: the span's steady response to the lift
    // U cos(w t) of its top, along the stress-free length X from the
    // anchor, gives the tension EA U (k cos(k X) / sin(k S) - 1 / S) beyond
    // the static one, k^2 = m w^2 / EA (no tangential added mass). The
    // heave's period is some hundred times the span's first axial period,
    // so that this is a few times 1e-4 of the heave's tension and the
    // start-up has long died out. The pay-out is held as for the fixed
    // winch, to 1e-4 of its change, the heave to 2e-5 of its share.
    const std::array<double, 3> anchor = {x0[0], x0[1], x0[2]};
    double logS = 0.0, u = 0.0;
    std::array<double, 3> top = winch_point;
    for (int k = 1; k <= kSteps; ++k) {
      const double t = k * kStep;
      const double v = t >= 1.0 - 1e-9 && t < 11.0 - 1e-9 ? static_cast<double>(c.speed) : 0.0;
      const double a = 0.05 * kStep;
      const double unext = v >= u ? std::min(v, u + a) : std::max(v, u - a);
      logS += 0.5 * (u + unext) * kStep / distance(top.data(), anchor.data());
      u = unext;
      top = carried(k, winch_point);
    }
    const double S = kFree * std::exp(logS);
    const double D = distance(end.data(), anchor.data());
    const double expected = kEA * (D / S - 1.0);
    const double heave = kEA * (D - kSpan) / kFree, paid = kEA * kSpan * (1.0 / S - 1.0 / kFree);
    EXPECT_GT(std::abs(heave), 100.0);
    const double tolerance = 2e-5 * std::abs(heave) + 1e-4 * std::abs(paid);
    const double w = 2.0 * std::numbers::pi / moving.period, U = end[2] - winch_point[2];
    const double kw = w * std::sqrt(kMass / kEA);
    const std::vector<double> N = job.dumped(moved, kElementResults);
    ASSERT_EQ(N.size() % kElements, 0U);
    const std::size_t per = N.size() / kElements;
    for (int e = 1; e < winch_node; ++e) {
      const double X = (e - 0.5) * kElement;
      const double inertia = kEA * U * (kw * std::cos(kw * X) / std::sin(kw * S) - 1.0 / S);
      EXPECT_NEAR(N[per * static_cast<std::size_t>(e - 1)], expected + inertia, tolerance)
          << "element " << e;
    }
    // Wound elements carry nothing; over the last period and a half the
    // free span's tension runs between the crest's and the trough's (in
    // four digits).
    const std::vector<std::vector<double>> envelope = job.force_envelope(moved);
    ASSERT_EQ(envelope.size(), static_cast<std::size_t>(kElements));
    const double low = kEA * ((2.0 * kSpan - D) / S - 1.0);
    for (int e = 1; e <= kElements; ++e) {
      const std::vector<double>& row = envelope[static_cast<std::size_t>(e - 1)];
      ASSERT_EQ(row.size(), 3U);
      if (e >= winch_node) {
        EXPECT_NEAR(row[1], 0.0, 1e-6) << "element " << e;
        EXPECT_NEAR(row[2], 0.0, 1e-6) << "element " << e;
        EXPECT_NEAR(N[per * static_cast<std::size_t>(e - 1)], 0.0, 1e-6) << "element " << e;
      } else {
        EXPECT_NEAR(row[1], low, 1e-3 * std::abs(heave)) << "element " << e;
        EXPECT_NEAR(row[2], expected, 1e-3 * std::abs(heave)) << "element " << e;
      }
    }
  }
}

}  // namespace
}  // namespace tendra::test::vessel_winch_runs_test
