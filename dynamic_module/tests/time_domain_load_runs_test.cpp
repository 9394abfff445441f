// Runs of kavrin, losteg and murval with the time-domain loads of group E13
// against closed forms. The taut string of the fixtures (100.1 m of bars at
// depth 100, weight equal to buoyancy, its second support on a vessel that
// stays where it is), here with thermal and pressure expansion and a main
// riser line: a segment-length change, a temperature change and an internal
// pressure change each take up the held line's stretch, N = EA ((1 + N0/EA)
// / k - 1) with k the stress-free length's factor; freed at one end under
// a force that keeps its tension, the line grows with its temperature; a node fixed by a
// boundary change stays where it is under a force, and once released
// settles to the string's deflection F L / (4 T). A vertical cable on a
// fixed winch: the length hauled in is the speed times the run's duration,
// and the tension follows the cable's stress-free length outside, hauling
// in and paying out again; steps split in two while the winch point passes
// a node end as half steps do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::time_domain_load_runs_test {
namespace {

constexpr double kEA = 2.0e4, kAlpha = 1.0e-4, kBeta = 1.0e-6;
// External pressure at the string's depth (g and the water density in the
// single precision the model keeps them in).
const double kOutside = static_cast<double>(9.81F) * static_cast<double>(1.025F) * 100.0;
constexpr int kElements = 40;
constexpr int kElementData = 30, kElementResults = 157, kStaticResults = 41, kCoordinates = 138,
              kStaticCoordinates = 40;
constexpr int kWinchValues = 311, kDisplacements = 147, kVelocities = 146;

// kavrin and losteg on `model` and `statics` once per job; murval runs in
// the same folder.
class LoadJob {
 public:
  LoadJob(const std::string& model, const std::string& statics) : dir_("tdl_job") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    ok_ = murval_run_statics(dir_) == 0;
  }
  bool ok() const { return ok_; }
  // A murval run with its dump and result files <files>_dmp.db, ... (the
  // run's own by default).
  int run(const std::string& name, const std::string& input, std::string files = "") {
    if (files.empty()) files = name;
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << input;
    return murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {name + ".inp", name + ".prt", "model.db", "sys.db", files + "_dmp.db", files + "_irr.ffi",
         files + "_dyn.ffi", files + ".raf"},
        name + ".txt");
  }
  std::vector<double> dumped(const std::string& name, int n) const {
    return murval_dumped_array(dir_.path(name + "_dmp.db"), n);
  }
  bool printed(const std::string& name, const std::string& line) const {
    const std::vector<std::string> lines =
        murval_lines_of(murval_read_file(dir_.path(name + ".prt")));
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

 private:
  TempDir dir_;
  bool ok_ = false;
};

// The taut string with thermal and pressure expansion, main riser line 1
// over its line and its second support on vessel 1.
LoadJob& string_job() {
  static std::unique_ptr<LoadJob> job;
  if (job) return *job;
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  const std::string model = murval_edited(
      murval_string_on_vessel(40, "MAIN RISER LINE\n  1  1\n  0.8  1  0.0  0.0  0.0\n"),
      {{"  1       20.0         0.0           0.0", "  1       20.0         1.0E-4        1.0E-6"}});
  job = std::make_unique<LoadJob>(model, murval_read_file(fixtures + "/taut_string_static.inp"));
  return *job;
}

// A nonlinear run of the string: `steps` steps of `dt` (the motionless
// vessel's period divided into them), mass-proportional damping A1, and the
// given groups before the end.
std::string string_input(int steps, double dt, double A1, const std::string& groups) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nTime-domain loads\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   TDL001\n"
     << "REGULAR WAVE ANALYSIS\n  1  " << steps << "  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << steps * dt
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  " << A1 << "  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << groups << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  return in.str();
}

// Axial force of every element from the element results of a dump.
std::vector<double> axial_forces(const std::vector<double>& results) {
  std::vector<double> n;
  const std::size_t per = results.size() / kElements;
  for (std::size_t e = 0; per > 0 && e < kElements; ++e) n.push_back(results[per * e]);
  return n;
}

TEST(TimeDomainLoadRuns, AHeldLineTakesUpEachChangeOfItsStressFreeLengthInItsTension) {
  // Each change ramps from 1 s to 11 s; the run goes on to 20 s with A1 =
  // 1, which damps the axial modes by e^-4.5 after the ramp.
  LoadJob& job = string_job();
  ASSERT_TRUE(job.ok());
  struct Case {
    std::string name, group;
    double rise;  // of the stress-free length, or 0 for a factor
    double k;     // factor of the stress-free length
  };
  const std::vector<Case> cases = {
      {"segment", "SEGV 1\n  1  1  1.0  11.0  0.005\n", 0.05, 1.0},
      {"temperature", "TEMP 1\n  1  ALL  ALL  1.0  11.0  25.0\n", 0.0, 1.0 + kAlpha * 5.0},
      {"pressure", "PRES 1\n  1  1.0  11.0  1000.0  0.0\n", 0.0,
       (1.0 + kBeta * (1000.0 - kOutside)) / (1.0 + kBeta * (0.0 - kOutside))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(job.run(c.name, string_input(400, 0.05, 1.0, "TIME DOMAIN LOADING\n" + c.group)), 0);
    const std::vector<double> N = axial_forces(job.dumped(c.name, kElementResults));
    const std::vector<double> N0 = axial_forces(job.dumped(c.name, kStaticResults));
    ASSERT_EQ(N.size(), static_cast<std::size_t>(kElements));
    ASSERT_EQ(N0.size(), static_cast<std::size_t>(kElements));
    // The stress-free length of the stretched line and its factor.
    const double free_length = 100.1 / (1.0 + N0[0] / kEA);
    const double k = c.rise != 0.0 ? (free_length + c.rise) / free_length : c.k;
    const double expected = kEA * ((1.0 + N0[0] / kEA) / k - 1.0);
    for (int e = 0; e < kElements; ++e) {
      EXPECT_NEAR(N[e], expected, 1e-3 * std::abs(N0[0] - expected)) << "element " << e + 1;
    }
  }
}

TEST(TimeDomainLoadRuns, ALineFreedAtOneEndUnderItsTensionGrowsWithItsTemperature) {
  // The second support is freed along the line at the first step, a force
  // of 40 kN (about the static tension) pulling it; the line then warms by
  // 5 degrees from 1 s to 11 s and settles by 30 s. The force alone holds
  // the tension, and the line's length grows by the factor 1 + alpha dT.
  LoadJob& job = string_job();
  ASSERT_TRUE(job.ok());
  const double F = 40.0;
  const std::string loads =
      "DYNAMIC NODAL FORCES\n  1  NOFILE\n  1  1  41  1  GLOBAL  1  0.0  1.0E5  40.0  0.0  0.0\n"
      "TIME DOMAIN LOADING\nBOUN 1\n  0.0\n  1  1  41  0\n  0  0  1  1  0  0  0\n"
      "TEMP 1\n  1  ALL  ALL  1.0  11.0  25.0\n";
  ASSERT_EQ(job.run("freed", string_input(600, 0.05, 1.0, loads)), 0);
  const std::vector<double> N0 = axial_forces(job.dumped("freed", kStaticResults));
  ASSERT_EQ(N0.size(), static_cast<std::size_t>(kElements));
  const double free_length = 100.1 / (1.0 + N0[0] / kEA);
  const std::vector<double> x = job.dumped("freed", kCoordinates);
  ASSERT_EQ(x.size(), 3U * (kElements + 1));
  double left = x[0], right = x[0];
  for (std::size_t n = 0; n < x.size(); n += 3) {
    left = std::min(left, x[n]);
    right = std::max(right, x[n]);
  }
  const double length = free_length * (1.0 + kAlpha * 5.0) * (1.0 + F / kEA);
  EXPECT_NEAR(right - left, length, 1e-3 * kAlpha * 5.0 * 100.0);
  for (const double n : axial_forces(job.dumped("freed", kElementResults))) {
    EXPECT_NEAR(n, F, 1e-3 * F);
  }
}

TEST(TimeDomainLoadRuns, ANodeFixedByABoundaryChangeStaysAndOnceReleasedTakesTheStringsDeflection) {
  // A transverse force of 0.1 kN on the mid node from the start; the node
  // is fixed at the first step and freed at 10 s. A1 = 1 damps the string's
  // first mode (period about 9 s) by e^-25 over the 50 s after the release.
  LoadJob& job = string_job();
  ASSERT_TRUE(job.ok());
  const double F = 0.1;
  const std::string loads =
      "DYNAMIC NODAL FORCES\n  1  NOFILE\n  1  1  21  2  GLOBAL  1  0.0  1.0E5  0.1  0.0  0.0\n"
      "TIME DOMAIN LOADING\nBOUN 2\n  0.0\n  1  1  21  0\n  0  1  1  1  0  0  0\n"
      "  10.0\n  1  1  21  0\n  0  0  0  0  0  0  0\n";
  struct Case {
    std::string name;
    int steps;
    bool released;
  };
  for (const Case& c : {Case{"held", 190, false}, Case{"released", 1200, true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(job.run(c.name, string_input(c.steps, 0.05, 1.0, loads)), 0);
    const std::vector<double> N0 = axial_forces(job.dumped(c.name, kStaticResults));
    const std::vector<double> y0 = job.dumped(c.name, kStaticCoordinates);
    const std::vector<double> y = job.dumped(c.name, kCoordinates);
    ASSERT_EQ(N0.size(), static_cast<std::size_t>(kElements));
    ASSERT_EQ(y.size(), y0.size());
    const double mid = c.released ? F * 100.1 / (4.0 * N0[19]) : 0.0;
    const double tolerance = c.released ? 0.01 * mid : 1e-12;
    for (std::size_t n = 1; n < y.size(); n += 3) {
      // Every node on the straight lines from the supports to the mid node.
      const double along = std::min(y0[n - 1], 100.1 - y0[n - 1]) / (100.1 / 2.0);
      EXPECT_NEAR(y[n] - y0[n], along * mid, tolerance) << "node " << n / 3 + 1;
    }
  }
}

// The cable of the fixtures on its fixed winch at the surface, its anchor on
// vessel 1 (which stays where it is).
LoadJob& winch_job() {
  static std::unique_ptr<LoadJob> job;
  if (job) return *job;
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  const std::string model = murval_edited(
      murval_read_file(fixtures + "/winch_cable.inp"),
      {{"  2      1     1       0     0       0     0",
        "  2      1     1       1     0       0     0"},
       {"  1      0     1   1   1   0    0    0    GLOBAL  NO",
        "  1      1     1   1   1   0    0    0    GLOBAL  NO"},
       {"  2  0.0  0.0  0.0\n", "  2  0.0  0.0  0.0\n  1  NONE  0.0  0.0  -100.1  0.0\n"}});
  job = std::make_unique<LoadJob>(model, murval_read_file(fixtures + "/winch_cable_static.inp"));
  return *job;
}

TEST(TimeDomainLoadRuns, AWinchHaulsInAndPaysOutItsSpeedTimesTheRunsDurationAndTheTensionFollows) {
  // 100 m of bars (EA 2E4 kN) from the anchor at -100.1 m to the winch
  // point at 0; the winch's speed is the line's speed at the winch point, so
  // the stress-free length outside falls as dS/dt = -v S / H while the line
  // is straight: S = S0 exp(-L / H) after a net length L hauled in, and the
  // mean tension is EA (H / S - 1). Hauling 6 m passes the winch point over
  // a node; paying 3 m out again brings it back into the element. Hauling 8 m
  // at 0.5 m/s passes the node and half the next element; paying 5 m out
  // again passes the node once more, from the other side. Each passing may
  // miss one step's travel of the length outside. A1 = 1 lets each run
  // settle before the end.
  LoadJob& job = winch_job();
  ASSERT_TRUE(job.ok());
  constexpr double kSpan = 100.1, kFree = 100.0;
  struct Case {
    std::string name, runs;
    int steps;
    double hauled;  // net length hauled in
    double tolerance;  // of the stress-free length outside
  };
  const std::vector<Case> cases = {
      {"haul", "WINC 1\n  1  1.0  61.0  -0.1\n", 1600, 6.0, 1e-4 * kFree},
      {"haul_pay", "WINC 2\n  1  1.0  61.0  -0.1\n  1  71.0  101.0  0.1\n", 2400, 3.0,
       1e-4 * kFree},
      {"haul_pay_past", "WINC 2\n  1  0.0  16.0  -0.5\n  1  22.0  36.0  0.5\n", 1100, 3.0,
       1.5 * 0.5 * 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input = string_input(c.steps, 0.05, 1.0, "TIME DOMAIN LOADING\n" + c.runs);
    input = murval_edited(input, {{"Taut string", "Winch cable"}, {"STRING", "ARCAB "}});
    ASSERT_EQ(job.run(c.name, input), 0);
    const std::vector<double> winch = job.dumped(c.name, kWinchValues);
    ASSERT_GE(winch.size(), 66U);
    // The winch length counts the line's length at the winch point (a
    // reversal starts it again from the line table).
    if (c.name == "haul") {
      EXPECT_NEAR(winch[9], c.hauled, 1e-6);
    }
    const std::vector<double> data = job.dumped(c.name, kElementData);
    const std::vector<double> results = job.dumped(c.name, kElementResults);
    const std::size_t nd = data.size() / 20, nr = results.size() / 20;
    ASSERT_GT(nd, 0U);
    ASSERT_GT(nr, 0U);
    // Elements 1 to 19 are outside; element 20 is on the drum.
    double S = 0.0, weighted = 0.0;
    for (std::size_t e = 0; e < 19; ++e) {
      S += data[nd * e];
      weighted += data[nd * e] * results[nr * e];
    }
    const double expected_S = kFree * std::exp(-c.hauled / kSpan);
    EXPECT_NEAR(S, expected_S, c.tolerance);
    // The tension to what the length's tolerance allows, dN = EA H / S^2 dS,
    // and half as much again.
    const double tension = kEA * (kSpan / expected_S - 1.0);
    EXPECT_NEAR(
        weighted / S, tension,
        std::max(3e-3 * tension, 1.5 * kEA * kSpan / (expected_S * expected_S) * c.tolerance));
  }
}

TEST(TimeDomainLoadRuns, StepsSplitInTwoWhileTheWinchPointPassesNodesEndAsHalfStepsDo) {
  // Forced subdivision computes each step whole, gives it up and computes
  // it again as two half steps: the winch point passing a node in the step
  // given up must leave nothing behind. The cable of the winch runs above,
  // hauled in at 0.5 m/s (a node passes at 15 s), and hauled in and paid
  // out again (the winch reverses at 26 s); steps of 0.05 s split in two
  // against steps of 0.025 s.
  LoadJob& job = winch_job();
  ASSERT_TRUE(job.ok());
  struct Case {
    std::string name, runs;
    int steps;
  };
  const std::vector<Case> cases = {
      {"haul", "WINC 1\n  1  0.0  60.0  -0.5\n", 420},
      {"haul_pay", "WINC 2\n  1  0.0  16.0  -0.5\n  1  22.0  30.0  0.5\n", 600},
  };
  const auto input = [](int steps, double dt, const std::string& runs, const std::string& ivarst) {
    return murval_edited(string_input(steps, dt, 0.2, "TIME DOMAIN LOADING\n" + runs),
                         {{"Taut string", "Winch cable"},
                          {"STRING", "ARCAB "},
                          {"1.0E-9   1   0   0", "1.0E-9   1   " + ivarst + "   0"}});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(job.run(c.name + "_half", input(2 * c.steps, 0.025, c.runs, "0")), 0);
    ASSERT_EQ(job.run(c.name + "_split", input(c.steps, 0.05, c.runs, "-1")), 0);
    for (const int n : {kDisplacements, kVelocities, kElementResults, kElementData, kWinchValues}) {
      const std::vector<double> got = job.dumped(c.name + "_split", n);
      const std::vector<double> want = job.dumped(c.name + "_half", n);
      ASSERT_EQ(got.size(), want.size()) << "array " << n;
      double size = 0.0, diff = 0.0;
      for (std::size_t i = 0; i < got.size(); ++i) {
        size = std::max(size, std::abs(want[i]));
        diff = std::max(diff, std::abs(got[i] - want[i]));
      }
      EXPECT_LE(diff, 1e-9 * size) << "array " << n;
    }
  }
}

}  // namespace
}  // namespace tendra::test::time_domain_load_runs_test
