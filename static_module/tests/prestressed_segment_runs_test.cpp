// A pre-stressed segment end to end (kavrin, then losteg): the taut string
// of the fixtures, weight equal to buoyancy, has its segment given with a
// stress-free length below its length (the segment card's item after the
// two storage counts). The load groups that apply volume
// forces and the supports' displacements leave the segment at its length
// L, so that the straight bar between the supports S apart carries
// EA (S / L - 1); the group that applies the pre-stressed segments brings
// its stress-free length to L0 step by step, and the bar then carries
// EA (S / L0 - 1), at every element.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::prestressed_segment_runs_test {
namespace {

constexpr double kSpan = 100.1, kLength = 100.0, kStressFree = 99.9, kEA = 2.0E4;

std::string statics() {
  return "LOSG CONTROL INFORMATION\nTaut string\nPre-stressed segment\nAnalysis run\n**** 3.6\n"
         "  1       STRING  1      0       0       10      1       1       1      0\n"
         "RUN IDENTIFICATION\n  STAT01\nENVIRONMENT REFERENCE IDENTIFIER\n  CALM\n"
         "STATIC CONDITION INPUT\n  0       0       1.0     1      1\n"
         "COMPUTATIONAL PROCEDURE\n  FEM\nFEM ANALYSIS PARAMETERS\n"
         "LOAD GROUP DATA\n  5      50     1.0E-10\nVOLU\nDISP\n"
         "LOAD GROUP DATA\n  4      50     1.0E-10\nISTR\nEND\n";
}

TEST(PrestressedSegmentRuns, TheSegmentTakesItsStressFreeLengthInTheGroupThatAppliesIt) {
  const std::string model = replaced(static_fixture("taut_string_mid_force.inp"),
                                     "  1      0      0      40     100.0",
                                     "  1      0      0      40     100.0  3  5  99.9");
  const ProgramJob job(model, statics());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  struct Stage {
    int step;
    double tension;
  };
  // After the first group, then half-way through the second and at its end.
  const double before = kEA * (kSpan / kLength - 1.0);
  const double after = kEA * (kSpan / kStressFree - 1.0);
  const double half = kEA * (kSpan / (0.5 * (kLength + kStressFree)) - 1.0);
  for (const Stage& s : {Stage{5, before}, Stage{7, half}, Stage{9, after}}) {
    SCOPED_TRACE("step " + std::to_string(s.step));
    const std::vector<double> t = job.column("Static forces", s.step, 2);
    ASSERT_EQ(t.size(), 40u);
    for (const double v : t) EXPECT_NEAR(v, s.tension, 1e-4 * s.tension);
  }
}

// The same bar on a tabulated axial force-elongation relation of four
// pairs: its tension is the relation's value at the bar's strain, read
// between the pairs around it, before and after the pre-stress.
TEST(PrestressedSegmentRuns, ATabulatedAxialStiffnessGivesTheTableForceAtTheBarsStrain) {
  std::string model = replaced(static_fixture("taut_string_mid_force.inp"),
                               "  1      0      0      40     100.0",
                               "  1      0      0      40     100.0  3  5  99.9");
  model = replaced(model, "  1           0    0    0              0\n' EA (kN)\n  2.0E4",
                   "  4           0    0    0              0\n"
                   "  0.0  0.0  10.0  0.0005  40.0  0.0015  100.0  0.003");
  const ProgramJob job(model, statics());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  // Force at strain e on the straight pieces of the table.
  const auto table = [](double e) {
    const double f[4] = {0.0, 10.0, 40.0, 100.0}, x[4] = {0.0, 0.0005, 0.0015, 0.003};
    for (int i = 1; i < 4; ++i) {
      if (e <= x[i]) return f[i - 1] + (f[i] - f[i - 1]) * (e - x[i - 1]) / (x[i] - x[i - 1]);
    }
    return f[3];
  };
  struct Stage {
    int step;
    double strain;
  };
  for (const Stage& s : {Stage{5, kSpan / kLength - 1.0}, Stage{9, kSpan / kStressFree - 1.0}}) {
    SCOPED_TRACE("step " + std::to_string(s.step));
    const double tension = table(s.strain);
    const std::vector<double> t = job.column("Static forces", s.step, 2);
    ASSERT_EQ(t.size(), 40u);
    for (const double v : t) EXPECT_NEAR(v, tension, 1e-4 * tension);
  }
}

}  // namespace
}  // namespace tendra::test::prestressed_segment_runs_test
