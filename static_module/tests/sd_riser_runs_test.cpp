// The finite-element start of the standard systems with one free end,
// through kavrin and losteg, each a process of its own: an SD riser stands
// on its lower end at the seafloor, held up by a buoy at its free upper end
// (fixtures/sd_buoy_riser.inp), of beam or of bar elements, and an SC line
// of beams hangs from its upper end 10 m below the surface
// (fixtures/cat_sc.inp). The stressfree start lays each line from its
// supported end at the given level, and the FEM procedure finds the
// vertical line of closed form: an effective tension T(s) = A + B s linear
// in the line coordinate s from node 1, the buoy's lift less the submerged
// weight above, or the submerged weight below, and the nodes at
// z(s) = z(s0) + (s - s0) + the stretch of T / EA between them. The lower
// end's angle of an SD riser turns a weightless one about that end.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::sd_riser_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1.025;
constexpr int kElements = 20, kSteps = 10;
constexpr double kLength = 200.0, kEA = 5.0e5;
// The line's weight in water per metre (0.140 Mg/m, 0.0491 m2 outside) and
// the lift of the buoy of 5 Mg and 30 m3.
constexpr double kWeight = (0.140 - kRho * 0.0491) * kG;
constexpr double kLift = (30.0 * kRho - 5.0) * kG;

// The FEM procedure from the stressfree start: weight and buoyancy in ten
// steps; key results on.
std::string statics(const std::string& riser) {
  std::string s = "LOSG CONTROL INFORMATION\nStandard system\nStressfree start\nAnalysis run\n";
  s += "**** 3.6\n1 " + riser + " 1 0 1 1 1 1 1 0\nRUN IDENTIFICATION\nSTAT01\n";
  s += "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 0 1.0\n";
  s += "COMPUTATIONAL PROCEDURE\nFEM\nFEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n";
  return s + std::to_string(kSteps) + " 20 1.0E-6\nVOLU\nEND\n";
}

struct Case {
  const char* what;
  std::string model, riser;
  double A, B;    // effective tension A + B s at the line coordinate s
  double s0, z0;  // the supported end: its line coordinate and level
};

// The level of the node at s: z0 at s0, then the stretched line between.
double level(const Case& c, double s) {
  const auto f = [&](double u) { return u + (c.A * u + 0.5 * c.B * u * u) / kEA; };
  return c.z0 + f(s) - f(c.s0);
}

TEST(SdRiserRuns, TheStressfreeStartLaysTheLineFromItsSupportedEndToTheVerticalEquilibrium) {
  const std::string buoyed = static_fixture("sd_buoy_riser.inp");
  const std::vector<Case> cases = {
      {"SD riser of beams on the seafloor", buoyed, "SDBUOY", kLift - kWeight * kLength, kWeight,
       0.0, -300.0},
      {"SD riser of bars on the seafloor",
       replaced(buoyed, "1 1 1 0 0\n5.0E5\n50.0\n100.0\n", "1 0 0 0 0\n5.0E5\n"), "SDBUOY",
       kLift - kWeight * kLength, kWeight, 0.0, -300.0},
      {"SC line of beams from z = -10", static_fixture("cat_sc.inp"), "CATSC", 0.0, kWeight,
       kLength, -10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramJob job(c.model, statics(c.riser));
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::vector<double> xyz = final_static_state(job.path("sta.ffi")).coordinates;
    ASSERT_EQ(xyz.size(), static_cast<std::size_t>(3 * (kElements + 1)));
    const double dl = kLength / kElements;
    for (int n = 0; n <= kElements; ++n) {
      const std::size_t k = static_cast<std::size_t>(3 * n);
      EXPECT_NEAR(xyz[k], 0.0, 1e-6) << "x of node " << n + 1;
      EXPECT_NEAR(xyz[k + 1], 0.0, 1e-6) << "y of node " << n + 1;
      EXPECT_NEAR(xyz[k + 2], level(c, n * dl), 1e-5) << "z of node " << n + 1;
    }
    // Each element's effective tension at its middle, to the print's digits.
    const std::vector<double> s = job.column("Static forces", kSteps, 1);
    const std::vector<double> t = job.column("Static forces", kSteps, 2);
    ASSERT_EQ(t.size(), static_cast<std::size_t>(kElements));
    ASSERT_EQ(s.size(), t.size());
    for (int e = 0; e < kElements; ++e) {
      const std::size_t k = static_cast<std::size_t>(e);
      EXPECT_NEAR(s[k], (e + 0.5) * dl, 1e-4) << "element " << e + 1;
      EXPECT_NEAR(t[k], c.A + c.B * (e + 0.5) * dl, 1e-3) << "element " << e + 1;
    }
  }
}

// The riser made weightless (0.040 Mg/m in 0.039024390 m2 of water) and
// without its buoy, its lower end turned to 10 degrees from vertical by
// the prescribed displacements: the line carries no load and turns as a
// rigid line about its lower end, towards +x.
TEST(SdRiserRuns, TheLowerEndAngleTurnsAWeightlessRiserAboutItsLowerEnd) {
  const std::string model = replaced(
      replaced(replaced(static_fixture("sd_buoy_riser.inp"), "\n-300.0 0.0\n", "\n-300.0 10.0\n"),
               "\n1 1 2 0\n", "\n1 1 0 0\n"),
      "0.140 0.0491 0.0324 0.08", "0.040 0.039024390 0.0 0.08");
  const ProgramJob job(model, replaced(statics("SDBUOY"), "\nVOLU\n", "\nVOLU\nDISP\n"));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<double> xyz = final_static_state(job.path("sta.ffi")).coordinates;
  ASSERT_EQ(xyz.size(), static_cast<std::size_t>(3 * (kElements + 1)));
  const double a = 10.0 * std::numbers::pi / 180.0, dl = kLength / kElements;
  for (int n = 0; n <= kElements; ++n) {
    const std::size_t k = static_cast<std::size_t>(3 * n);
    EXPECT_NEAR(xyz[k], n * dl * std::sin(a), 1e-4) << "x of node " << n + 1;
    EXPECT_NEAR(xyz[k + 1], 0.0, 1e-6) << "y of node " << n + 1;
    EXPECT_NEAR(xyz[k + 2], -300.0 + n * dl * std::cos(a), 1e-4) << "z of node " << n + 1;
  }
  for (const double t : job.column("Static forces", kSteps, 2)) EXPECT_NEAR(t, 0.0, 1e-3);
}

}  // namespace
}  // namespace tendra::test::sd_riser_runs_test
