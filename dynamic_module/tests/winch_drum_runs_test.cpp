// Runs of kavrin, losteg and murval with a fixed winch of radius 2 m at the
// top of a vertical cable (winch_drum.inp): 40 bar elements of 2.5 m,
// weightless in water, the last ten (25 m) wound on the drum, each one
// eighteenth of its circumference; the 75 m free span is stretched over
// 77 m. While the winch pays out or hauls in, the wound nodes stay on the
// drum circle a chord apart and the wound elements carry nothing, as the
// static state has them; the free span takes the length paid out. murval
// starts from losteg's state of the wound nodes, also after a static winch
// run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::winch_drum_runs_test {
namespace {

constexpr double kEA = 2.0e4, kRadius = 2.0, kElement = 2.5;
constexpr double kFree = 75.0, kSpan = 77.0;  // stress-free and stretched length of the free span
constexpr double kWound = 25.0;               // the line inside the winch in the static state
constexpr int kElements = 40, kPerTurn = 18;
constexpr int kElementResults = 157, kStaticResults = 41, kCoordinates = 138,
              kStaticCoordinates = 40, kWinchValues = 311;
// The arc of the drum each wound element takes up, and the drum's centre:
// R across the winch point at the origin, on the side the line is wound to.
const double kArc = 2.0 * std::numbers::pi * kRadius / kPerTurn;
constexpr double kCentre[3] = {-kRadius, 0.0, 0.0};

// kavrin and losteg on the fixture's model and `statics`; murval runs in the
// same folder.
class DrumJob {
 public:
  explicit DrumJob(const std::string& statics) : dir_("winch_drum") {
    const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << murval_read_file(fixtures + "/winch_drum.inp");
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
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
  // Array n (doubles) as losteg left it on the system file.
  std::vector<double> statics(int n) const {
    const std::vector<std::int32_t> words = murval_system_array(dir_.path("sys.db"), n);
    std::vector<double> values(words.size() / 2);
    std::memcpy(values.data(), words.data(), sizeof(double) * values.size());
    return values;
  }
  // The envelope of the axial force over the run, element by element: the
  // rows (midpoint, minimum, maximum) of the key-results file.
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

std::string static_input() {
  // Built by appending, which compiles without a bounds warning.
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/winch_drum_static.inp");
  return murval_read_file(path);
}

DrumJob& drum_job() {
  static std::unique_ptr<DrumJob> job;
  if (!job) job = std::make_unique<DrumJob>(static_input());
  return *job;
}

// The static state after a static winch run that hauls in 1.5 m more, past
// a node: the winch length 26.5 m; the free span's stress-free length less
// the length hauled in over its stretch 77 / 75.
constexpr double kHauled = 1.5;
DrumJob& hauled_job() {
  static std::unique_ptr<DrumJob> job;
  if (job) return *job;
  std::string statics = static_input();
  const std::string end = "VOLU\nDISP\nEND\n";
  const std::size_t at = statics.find(end);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) {
    statics.replace(at, end.size(),
                    "VOLU\nDISP\nLOAD GROUP DATA\n  1  50  1.0E-10\nWINC 1\n  1  -1.5\nEND\n");
  }
  job = std::make_unique<DrumJob>(statics);
  return *job;
}

// A nonlinear run of `steps` steps of 0.05 s with the winch runs `runs`:
// Rayleigh damping A1 = 1, A2 = 0.001, equilibrium iterations every
// `itfreq` steps and envelopes over the whole run.
std::string drum_input(int steps, const std::string& runs, int itfreq = 1) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nWinch drum\nTime-domain winch runs\nAnalysis run\n"
     << "  ANAL    REGU   DRUM    CALM   STAT01  NOIRR   TDL001\n"
     << "REGULAR WAVE ANALYSIS\n  1  " << steps << "  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << steps * 0.05
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  1  1  1\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  1.0  0.001\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  " << itfreq << "   1   10   1.0E-9   1   0   0\n"
     << "TIME DOMAIN LOADING\n"
     << runs << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  0.0  1.0E6  0 0 0  2\nEND\n";
  return in.str();
}

double distance(const double* a, const double* b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(WinchDrumRuns, WoundElementsStayOnTheDrumUnstrainedWhileTheWinchPaysOutOrHaulsIn) {
  // Each run lasts 10 s from 1 s and ramps up and down within the winch's
  // acceleration, so that the line paid out is the speed times 10 s; the
  // fastest pays out 1.5 m, past the node at the middle of the tenth wound
  // element. The winch's speed is the line's speed at the winch point:
  // each length d paid out adds d / (1 + eps) to the stress-free length S
  // of the free span, which it stretches over D = 77 m (1 + eps = D / S),
  // so S = S0 exp(L / D) after a length L paid out and the tension is
  // EA (D / S - 1); to first order the change is -EA L / S0, less by the
  // relative L / (2 D). The tension change is held to 1e-4 of itself: the
  // stretch taken at the start of each step and the speeds read in single
  // precision leave errors well below it, a passing node one step's
  // hand-over at most. The damping takes the axial modes (the first with a
  // period of about 0.2 s, 3 % damped) down by e^-14 and more over the
  // 16 s after the runs end. The last run pays out from the static state
  // of a static winch run; turning from hauling in to paying out, the winch
  // starts its length again from the line table, which counts the 1.5 m
  // hauled in by its stress-free length.
  struct Case {
    std::string name, runs;
    double paid;   // length paid out (negative hauled in)
    bool recut;    // a node passed the winch point, in the run or the static state
    DrumJob* job;  // the static state
    double wound;  // the winch length the run starts from
    double free;   // the free span's stress-free length in it
  };
  const std::vector<Case> cases = {
      {"pay_out", "WINC 1\n  1  1.0  11.0  0.02\n", 0.2, false, &drum_job(), kWound, kFree},
      {"haul_in", "WINC 1\n  1  1.0  11.0  -0.02\n", -0.2, false, &drum_job(), kWound, kFree},
      {"pay_out_past_node", "WINC 1\n  1  1.0  11.0  0.15\n", 1.5, true, &drum_job(), kWound,
       kFree},
      {"pay_out_hauled", "WINC 1\n  1  1.0  11.0  0.02\n", 0.2, true, &hauled_job(),
       kWound + kHauled * kFree / kSpan, kFree - kHauled * kFree / kSpan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrumJob& job = *c.job;
    ASSERT_TRUE(job.ok());
    ASSERT_EQ(job.run(c.name, drum_input(600, c.runs)), 0) << job.report(c.name);
    const double N0 = kEA * (kSpan / c.free - 1.0);
    const int wound = static_cast<int>(std::lround(c.wound / kElement));  // in the static state
    const double L = c.wound - c.paid;  // winch length after the run
    const std::vector<double> winch = job.dumped(c.name, kWinchValues);
    ASSERT_GE(winch.size(), 66U);
    EXPECT_NEAR(winch[9], L, 1e-6);

    // The winch node is the node nearest the winch point; the elements
    // inside take up a whole arc of the drum each, but the one at the
    // winch point, which takes the line inside beyond the full elements in
    // proportion. Where a node passed the winch point, the two elements at
    // it were cut anew, and that one's share is only held within the drum
    // arc of two elements.
    const int inside = static_cast<int>(std::lround(L / kElement));
    const double first = kArc * (L - kElement * (inside - 1)) / kElement;
    const std::vector<double> x = job.dumped(c.name, kCoordinates);
    ASSERT_EQ(x.size(), 3U * (kElements + 1));
    const auto at = [&](int node) { return &x[3 * static_cast<std::size_t>(node - 1)]; };
    const int winch_node = kElements + 1 - inside;  // node p + 1 ends element p
    const double origin[3] = {0.0, 0.0, 0.0};
    EXPECT_LT(distance(at(winch_node), origin), 1e-9);
    for (int node = winch_node + 1; node <= kElements + 1; ++node) {
      EXPECT_NEAR(distance(at(node), kCentre), kRadius, 1e-6 * kRadius) << "node " << node;
      const double d = distance(at(node), at(node - 1));
      if (node > winch_node + 1) {
        EXPECT_NEAR(d, kArc, 1e-6 * kRadius) << "node " << node;
      } else if (!c.recut) {
        EXPECT_NEAR(d, first, 1e-6 * kRadius) << "node " << node;
      } else {
        EXPECT_GT(d, 0.0);
        EXPECT_LT(d, 2.0 * kArc);
      }
    }

    // The wound elements carry nothing, at the end and all through the
    // run; the free span takes the length paid out.
    const std::vector<double> N = job.dumped(c.name, kElementResults);
    const std::vector<double> Ns = job.dumped(c.name, kStaticResults);
    ASSERT_EQ(N.size() % kElements, 0U);
    ASSERT_EQ(Ns.size(), N.size());
    const std::size_t per = N.size() / kElements;
    const std::vector<std::vector<double>> envelope = job.force_envelope(c.name);
    ASSERT_EQ(envelope.size(), static_cast<std::size_t>(kElements));
    const double S = c.free * std::exp(c.paid / kSpan);
    const double expected = kEA * (kSpan / S - 1.0);
    for (int e = 1; e <= kElements; ++e) {
      const std::size_t i = per * static_cast<std::size_t>(e - 1);
      // The static state: the free span at its tension, the drum unloaded.
      EXPECT_NEAR(Ns[i], e > kElements - wound ? 0.0 : N0, 1e-6 * N0) << "element " << e;
      if (e > kElements - inside) {
        EXPECT_NEAR(N[i], 0.0, 1e-6) << "element " << e;
      } else {
        EXPECT_NEAR(N[i], expected, 1e-4 * std::abs(expected - N0)) << "element " << e;
        const double first_order = -kEA * c.paid / c.free;
        EXPECT_NEAR(N[i] - N0, first_order, std::abs(c.paid) / kSpan * std::abs(first_order))
            << "element " << e;
      }
      // Wound all through the run.
      if (e > kElements - std::min(inside, wound)) {
        const std::vector<double>& row = envelope[static_cast<std::size_t>(e - 1)];
        ASSERT_EQ(row.size(), 3U);
        EXPECT_NEAR(row[1], 0.0, 1e-6) << "element " << e;
        EXPECT_NEAR(row[2], 0.0, 1e-6) << "element " << e;
      }
    }
  }
}

TEST(WinchDrumRuns, TheFreeSpanFollowsThePayOutAlsoInStepsThatDoNotIterate) {
  // The pay-out of 0.2 m, the equilibrium iterated only every third step:
  // the line moves through the winch point while the winch node stays
  // there, so that between the static tension and the final one of the
  // pay-out (EA (D / S - 1), S = S0 exp(L / D)) the free span only sees
  // the small axial waves of the winch's start and stop, a few per cent of
  // the change.
  DrumJob& job = drum_job();
  ASSERT_TRUE(job.ok());
  ASSERT_EQ(job.run("every_third", drum_input(600, "WINC 1\n  1  1.0  11.0  0.02\n", 3)), 0)
      << job.report("every_third");
  const double N0 = kEA * (kSpan / kFree - 1.0);
  const double N1 = kEA * (kSpan / (kFree * std::exp(0.2 / kSpan)) - 1.0);
  const std::vector<std::vector<double>> envelope = job.force_envelope("every_third");
  ASSERT_EQ(envelope.size(), static_cast<std::size_t>(kElements));
  const std::vector<double> N = job.dumped("every_third", kElementResults);
  ASSERT_EQ(N.size() % kElements, 0U);
  const std::size_t per = N.size() / kElements;
  for (int e = 1; e <= kElements - 10; ++e) {
    const std::vector<double>& row = envelope[static_cast<std::size_t>(e - 1)];
    ASSERT_EQ(row.size(), 3U);
    EXPECT_GT(row[1], N1 - 0.02 * (N0 - N1)) << "element " << e;
    EXPECT_LT(row[2], N0 + 0.02 * (N0 - N1)) << "element " << e;
    EXPECT_NEAR(N[per * static_cast<std::size_t>(e - 1)], N1, 1e-3 * (N0 - N1)) << "element " << e;
  }
  for (int e = kElements - 9; e <= kElements; ++e) {
    const std::vector<double>& row = envelope[static_cast<std::size_t>(e - 1)];
    ASSERT_EQ(row.size(), 3U);
    EXPECT_NEAR(row[1], 0.0, 1e-6) << "element " << e;
    EXPECT_NEAR(row[2], 0.0, 1e-6) << "element " << e;
  }
}

TEST(WinchDrumRuns, MurvalStartsFromLostegsStateOfTheWoundNodes) {
  // The static state as the winch start left it, and after a static winch
  // run that hauls in 1.5 m, past a node: murval's copy of the static
  // coordinates, and the nodes and element forces it holds after 0.5 s
  // with the winch at rest (its run starts at 10 s), are losteg's.
  struct Case {
    std::string name;
    DrumJob* job;
    int inside;  // elements inside the winch
  };
  const std::vector<Case> cases = {{"wound", &drum_job(), 10}, {"hauled", &hauled_job(), 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.job->ok());
    ASSERT_EQ(c.job->run("rest", drum_input(10, "WINC 1\n  1  10.0  20.0  0.02\n")), 0)
        << c.job->report("rest");
    const std::vector<double> x0 = c.job->statics(kStaticCoordinates);
    const std::vector<double> N0 = c.job->statics(kStaticResults);
    ASSERT_EQ(x0.size(), 3U * (kElements + 1));
    EXPECT_EQ(c.job->dumped("rest", kStaticCoordinates), x0);
    const std::vector<double> x = c.job->dumped("rest", kCoordinates);
    const std::vector<double> N = c.job->dumped("rest", kElementResults);
    ASSERT_EQ(x.size(), x0.size());
    ASSERT_EQ(N.size(), N0.size());
    const std::size_t per = N.size() / kElements;
    // The winch node at the winch point and the wound nodes on the drum.
    const int winch_node = kElements + 1 - c.inside;
    for (int node = winch_node; node <= kElements + 1; ++node) {
      const double* p = &x0[3 * static_cast<std::size_t>(node - 1)];
      if (node > winch_node) {
        EXPECT_NEAR(distance(p, kCentre), kRadius, 1e-6 * kRadius) << "node " << node;
      }
      for (int k = 0; k < 3; ++k) {
        const std::size_t i = 3 * static_cast<std::size_t>(node - 1) + static_cast<std::size_t>(k);
        EXPECT_NEAR(x[i], x0[i], 1e-12) << "node " << node;
      }
    }
    for (int e = kElements + 1 - c.inside; e <= kElements; ++e) {
      const std::size_t i = per * static_cast<std::size_t>(e - 1);
      EXPECT_NEAR(N0[i], 0.0, 1e-6) << "element " << e;
      EXPECT_NEAR(N[i], N0[i], 1e-6) << "element " << e;
    }
  }
}

}  // namespace
}  // namespace tendra::test::winch_drum_runs_test
