// The current on surface-crossing and net sections through kavrin and
// losteg in processes of their own: a taut bar of span S and tension T
// across a uniform current U, given as a CRS3 or a CRS5 section with linear
// drag c across its axis, sags at its middle by q S^2 / (8 T) under its drag
// q = c f U per metre, f the static current factor of the load case. The
// drag of a CRS5 section comes from the linear coefficients of its record,
// and the factor scales the current at the sections' own points as it
// scales the nodal current of the other sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::crossing_section_current_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kSpan = 100.01, kLength = 100.0, kEA = 2.0E7;
constexpr double kTension = kEA * (kSpan - kLength) / kLength;
constexpr double kSpeed = 0.2, kLinearDrag = 0.04;

// A bar section (no bending or torsion) of weight equal to buoyancy with
// linear drag kLinearDrag across its axis and no quadratic drag.
const char* const kCrs3 =
    "NEW COMPONENT CRS3\n"
    "  1       20.0         0.0           0.0\n"
    "  0.040  0.039024390                      0.0        0.02\n"
    "  1           0    0    0              0\n"
    "  2.0E7\n"
    "  0.0  0.0  0.0  0.0322  0.0     0.04    1      0.2\n"
    "  1500.0                  0.0\n";
// The same as a CRS5 section of 0.2 m diameter given by five offset
// points; its linear drag in the two transverse directions.
const char* const kCrs5 =
    "NEW COMPONENT CRS5\n"
    "  1       20.0\n"
    "  0.040  0.039024390  0.0  0.02\n"
    "  1           0    0    0\n"
    "  2.0E7\n"
    "  0.0  0.0  0.0  0.0  0.0  0.0  0.04  0.04\n"
    "  5 30 6 10\n"
    "  1  0.0     0.1\n"
    "  2  0.0707  0.0707\n"
    "  3  0.1     0.0\n"
    "  4  0.0707 -0.0707\n"
    "  5  0.0    -0.1\n"
    "  1500.0  0.0  0.0\n";

TEST(CrossingSectionCurrentRuns, ABarAcrossTheCurrentSagsUnderItsLinearDragTimesTheFactor) {
  struct Case {
    const char* what;
    const char* section;
    double factor;
  };
  const Case cases[] = {
      {"CRS3, current factor 1", kCrs3, 1.0},
      {"CRS3, current factor 0.5", kCrs3, 0.5},
      {"CRS5, current factor 1", kCrs5, 1.0},
      {"CRS5, current factor 0.5", kCrs5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string model =
        replaced(static_fixture("crossing_bar_in_current.inp"), "@SECTION\n", c.section);
    const std::string statics = replaced(static_fixture("crossing_bar_in_current_static.inp"),
                                         "@FACTOR", std::to_string(c.factor));
    const ProgramJob job(model, statics);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const FinalStaticState state = final_static_state(job.path("sta.ffi"));
    ASSERT_EQ(state.coordinates.size(), 3u * (kElements + 1));
    const double q = kLinearDrag * c.factor * kSpeed;
    const double sag = q * kSpan * kSpan / (8.0 * kTension);
    EXPECT_NEAR(state.coordinates[3 * (kMid - 1) + 1], sag, 1e-3 * sag);
    // Across the current only.
    EXPECT_NEAR(state.coordinates[3 * (kMid - 1) + 2], -100.0, 1e-3 * sag);
  }
}

// A CRS6 net of width P = 1 m along the same bar, with no net direction
// given: its drag is |v|^2 P Cd0 per metre along the flow, Cd0 = 0.04 x
// 0.5 rho for the static module's derivation of the net's coefficients,
// and v = f U, so that the factor acts squared. The net in current ran
// before into the refusal that no current profile exists.
TEST(CrossingSectionCurrentRuns, ANetAcrossTheCurrentSagsUnderItsDragTimesTheFactorSquared) {
  const char* const crs6 =
      "NEW COMPONENT CRS6\n"
      "  1       20.0         0.0           0.0\n"
      "  0.040  0.039024390  0.0  0.02  0.0  0.0\n"
      "  1           0    0    0              0\n"
      "  2.0E7\n"
      "  0.2  1.0  1.0  1.0\n"
      "  0.0  0.0\n"
      "  1500.0                  0.0\n";
  const double rho = 1.025, width = 1.0, cd0 = 0.04 * 0.5 * rho;
  for (const double factor : {1.0, 0.5}) {
    SCOPED_TRACE("current factor " + std::to_string(factor));
    const std::string model =
        replaced(static_fixture("crossing_bar_in_current.inp"), "@SECTION\n", crs6);
    const std::string statics = replaced(static_fixture("crossing_bar_in_current_static.inp"),
                                         "@FACTOR", std::to_string(factor));
    const ProgramJob job(model, statics);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const FinalStaticState state = final_static_state(job.path("sta.ffi"));
    ASSERT_EQ(state.coordinates.size(), 3u * (kElements + 1));
    const double v = factor * kSpeed;
    const double sag = v * v * width * cd0 * kSpan * kSpan / (8.0 * kTension);
    EXPECT_NEAR(state.coordinates[3 * (kMid - 1) + 1], sag, 1e-3 * sag);
    EXPECT_NEAR(state.coordinates[3 * (kMid - 1) + 2], -100.0, 1e-3 * sag);
  }
}

}  // namespace
}  // namespace tendra::test::crossing_section_current_runs_test
