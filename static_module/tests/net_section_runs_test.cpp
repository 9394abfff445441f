// A CRS6 net at an angle to the current through kavrin and losteg in
// processes of their own: the taut bar of span S and tension T across a
// uniform current U along y, given as a net of width P whose plane holds
// the bar's axis x and the line's local axis vector d = (0, cos a, sin a).
// The flow meets the net normal n = x times d at the angle theta, cos theta
// = sin a; the net's drag |v|^2 P (Cd0 + Cd1 cos theta) per metre acts along
// the flow and its lift |v|^2 P Cl 2 sin theta cos theta across it, in the
// plane of the flow and the normal (here along -z), with v = c U, c the
// net's own current factor. From the solidity x of the section, with F =
// 0.5 rho: Cd0 = 0.04 F, Cd1 = F (13.7 x^3 + x - 0.04 - 1.24 x^2) and Cl = F
// (0.57 x - 3.54 x^2 + 10.1 x^3). The bar sags at its middle along y and z
// by q S^2 / (8 T) under the two loads q per metre, T raised by the stretch
// of the sagged shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"
#include "static_module/tests/taut_bar_sag.h"

namespace tendra::test::net_section_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kSpan = kTautBarSpan, kLength = kTautBarLength, kEA = kTautBarEA;
constexpr double kSpeed = 0.2, kRho = 1.025, kPi = 3.14159265358979323846;

// A net section of solidity `solidity`, width `start` and `end` at the
// ends of the run and current factor `factor`, of mass `mass` per metre at
// the start's width (0.040: weight equal to buoyancy).
std::string net_section(double solidity, double start, double end, double factor,
                        double mass = 0.040) {
  const std::string hydrodynamics = "  " + std::to_string(solidity) + "  " + std::to_string(start) +
                                    "  " + std::to_string(end) + "  " + std::to_string(factor) +
                                    "\n";
  return std::string(
             "NEW COMPONENT CRS6\n"
             "  1       20.0         0.0           0.0\n  ") +
         std::to_string(mass) +
         "  0.039024390  0.0  0.02  0.0  0.0\n"
         "  1           0    0    0              0\n"
         "  2.0E7\n"
         "' solidity  width at start  width at end  current factor\n" +
         hydrodynamics +
         "' added mass along and across\n"
         "  0.0  0.0\n"
         "  1500.0                  0.0\n";
}

TEST(NetSectionRuns, ANetAtAnAngleToTheCurrentCarriesItsAngleDependentDragAndItsLift) {
  struct Case {
    const char* what;
    double angle;  // a, degrees
    double solidity, width, factor;
  };
  const Case cases[] = {
      {"flow in the net's plane: drag Cd0 only", 0.0, 0.5, 0.5, 1.0},
      {"flow 60 degrees off the normal: drag and lift", 30.0, 0.5, 0.5, 1.0},
      {"flow 45 degrees off the normal, current factor 0.8", 45.0, 0.5, 0.5, 0.8},
      {"flow along the normal: full drag, no lift", 90.0, 0.5, 0.5, 1.0},
      {"flow along the normal, solidity 0.3", 90.0, 0.3, 0.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double a = c.angle * kPi / 180.0;
    const std::string axis = "LOCAL LINE AXIS\n  1\n  1  0.0  " + std::to_string(std::cos(a)) +
                             "  " + std::to_string(std::sin(a)) + "\nNEW LINE DATA\n";
    std::string model = static_fixture("crossing_bar_in_current.inp");
    model = replaced(model, "NEW LINE DATA\n", axis);
    model = replaced(model, "@SECTION\n", net_section(c.solidity, c.width, c.width, c.factor));
    const std::string statics =
        replaced(static_fixture("crossing_bar_in_current_static.inp"), "@FACTOR", "1.0");
    const ProgramJob job(model, statics);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const FinalStaticState state = final_static_state(job.path("sta.ffi"));
    ASSERT_EQ(state.coordinates.size(), 3u * (kElements + 1));

    const double x = c.solidity, F = 0.5 * kRho;
    const double cd0 = 0.04 * F, cd1 = F * (13.7 * x * x * x + x - 0.04 - 1.24 * x * x);
    const double cl = F * (0.57 * x - 3.54 * x * x + 10.1 * x * x * x);
    const double cs = std::abs(std::sin(a)), sn = std::abs(std::cos(a));
    const double v = c.factor * kSpeed;
    const double drag = v * v * c.width * (cd0 + cd1 * cs);
    const double lift = v * v * c.width * cl * 2.0 * sn * cs;
    double sy = 0.0, sz = 0.0;
    taut_bar_sag(drag, lift, sy, sz);
    const double tol = 1e-3 * std::hypot(sy, sz);
    EXPECT_NEAR(state.coordinates[3 * (kMid - 1) + 1], sy, tol);
    EXPECT_NEAR(state.coordinates[3 * (kMid - 1) + 2], -100.0 - sz, tol);
  }
}

// A net whose width runs from P1 at the first support to P2 at the second,
// along the flow's normal, a little heavier than the water: its drag and
// its submerged weight per metre grow with the width, q = a + b s, and the
// taut bar bends to y(s) = (s (a S / 2 + b S^2 / 6) - a s^2 / 2 - b s^3 /
// 6) / T under each, T raised by the stretch of that shape. The mass and
// volumes of the section are given at the width at the start of the run;
// the width of each element comes from its place in the run.
TEST(NetSectionRuns, ATaperingNetCarriesTheDragAndTheWeightOfItsWidthAlongTheRun) {
  constexpr double kP1 = 0.2, kP2 = 0.6, kSolidity = 0.5, kMass = 0.0402;
  const std::string axis = "LOCAL LINE AXIS\n  1\n  1  0.0  0.0  1.0\nNEW LINE DATA\n";
  std::string model = static_fixture("crossing_bar_in_current.inp");
  model = replaced(model, "NEW LINE DATA\n", axis);
  model = replaced(model, "@SECTION\n", net_section(kSolidity, kP1, kP2, 1.0, kMass));
  // The weight and buoyancy with the current.
  const std::string statics =
      replaced(replaced(static_fixture("crossing_bar_in_current_static.inp"), "@FACTOR", "1.0"),
               "DISP\nCURR\n", "VOLU\nDISP\nCURR\n");
  const ProgramJob job(model, statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const FinalStaticState state = final_static_state(job.path("sta.ffi"));
  ASSERT_EQ(state.coordinates.size(), 3u * (kElements + 1));

  // Per metre of width: the drag (along y) and the submerged weight.
  const double x = kSolidity, F = 0.5 * kRho;
  const double cd = 0.04 * F + F * (13.7 * x * x * x + x - 0.04 - 1.24 * x * x);
  const double drag = kSpeed * kSpeed * cd;
  const double weight = (kMass - kRho * 0.039024390) * 9.81 / kP1;
  // The shape of the unit load of the width, q = P1 + (P2 - P1) s / S.
  const double a = kP1, b = (kP2 - kP1) / kSpan;
  const auto shape = [&](double s) {  // y(s) T
    return s * (a * kSpan / 2.0 + b * kSpan * kSpan / 6.0) - a * s * s / 2.0 - b * s * s * s / 6.0;
  };
  const auto slope = [&](double s) {  // y'(s) T
    return a * kSpan / 2.0 + b * kSpan * kSpan / 6.0 - a * s - b * s * s / 2.0;
  };
  // The stretch of the shape, half the integral of y'^2 + z'^2, by
  // Simpson's rule.
  double stretch = 0.0;
  constexpr int kPanels = 200;
  for (int i = 0; i <= kPanels; ++i) {
    const double w = i == 0 || i == kPanels ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    const double d = slope(kSpan * i / kPanels);
    stretch += w * d * d;
  }
  stretch *= 0.5 * (kSpan / kPanels) / 3.0 * (drag * drag + weight * weight);
  double tension = kEA * (kSpan - kLength) / kLength;
  for (int i = 0; i < 50; ++i) {
    tension = kEA * (kSpan - kLength + stretch / (tension * tension)) / kLength;
  }
  for (const int node : {6, 11, 16}) {
    SCOPED_TRACE("node " + std::to_string(node));
    const double s = kSpan * (node - 1) / kElements;
    const double y = drag * shape(s) / tension, z = weight * shape(s) / tension;
    EXPECT_NEAR(state.coordinates[3 * (node - 1) + 1], y, 1e-3 * y);
    EXPECT_NEAR(state.coordinates[3 * (node - 1) + 2], -100.0 - z, 1e-3 * y);
  }
}

}  // namespace
}  // namespace tendra::test::net_section_runs_test
