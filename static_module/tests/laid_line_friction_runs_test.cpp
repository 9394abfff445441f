// A mooring line laid on the seabed with soft stick springs of seafloor
// friction (stick stiffness 10 kN/m per metre, friction coefficient 0.3),
// the friction on in the load group of its weight, loaded in 100 steps;
// through kavrin and losteg in processes of their own. The catenary start
// closes to the default tolerance, so that the first step moves the ends
// and the laid part slides against the friction. Every step converges to a
// sound state; the fairlead's horizontal force is the elastic catenary's
// between the anchor and the fairlead, and along the laid part the tension
// rises toward the touchdown point by no more than the friction can carry,
// mu w a metre, which it reaches where the line slid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/seabed_catenary.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::laid_line_friction_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1.025, kPi = 3.14159265358979323846;

// A light wire (EA 1e5 kN, 0.0106 kN/m in water) of 514 m in 100 m of
// water: 300 m laid in elements of 10 m, then 214 m in elements of 2 m; its
// top where the inextensible catenary of horizontal tension 1 kN puts it.
constexpr double kMass = 0.006, kVolume = 0.0048, kEA = 1.0E5, kDepth = 100.0, kH0 = 1.0;
constexpr double kLaid = 300.0, kHanging = 214.0, kLength = kLaid + kHanging;
constexpr int kLaidElements = 30, kElements = 30 + 107;
constexpr double kKv = 1000.0, kStick = 10.0, kMu = 0.3;
double weight() { return (kMass - kRho * kVolume) * kG; }

std::string model_text() {
  const double w = weight(), a = kH0 / w;
  const double hanging = std::sqrt(kDepth * kDepth + 2 * kDepth * a);
  const double x_top = kLength - hanging + a * std::acosh(1 + kDepth / a);
  const double top_deg = std::atan2(kH0, w * hanging) * 180.0 / kPi;
  std::ostringstream s;
  s.precision(10);
  s << "KAVRIN IDENTIFICATION TEXT 3.6\nLaid line\nbar elements only\nUnits: s, m, Mg, kN\n"
    << "UNIT NAMES SPECIFICATION\nS M MG KN 9.81 1.0\nNEW SINGLE RISER\nSB LINE1\n"
    << "SINGLE RISER SB\n2 1\n1 1 2\n"
    << -kDepth << " " << x_top << " 0.0 90.0 " << top_deg + 10.0 << " 0.0 0.0\n"
    << kKv << " " << kStick << " " << kStick << " " << kMu << " " << kMu << "\n"
    << "1 NONE 0.0 0.0 0.0 0.0\nNEW LINE DATA\n1 2 0 0\n"
    << "1 0 0 " << kLaidElements << " " << kLaid << "\n"
    << "1 0 0 " << kElements - kLaidElements << " " << kHanging << "\n"
    << "NEW COMPONENT CRS1\n1 20.0 0.0 0.0\n"
    << kMass << " " << kVolume << " 0.0 0.05\n1 0 0 0 0\n"
    << kEA << "\n0.0 1.0 0.0 1.0 0.0 0.0 2 0.08\n20000.0 0.0\n"
    << "ENVIRONMENT IDENTIFICATION\nCalm water\nCALM\nWATER AND WAVE\n"
    << kDepth << " 0 0 0\nENVIRONMENT CONSTANTS\n1.3E-3 1.025 1.188E-6\nEND\n";
  return s.str();
}

// The finite-element procedure from the catenary start, every catenary
// parameter at its default; the weight and the friction in 100 steps.
const char* const kStatics =
    "LOSG CONTROL INFORMATION\nLaid line\nCatenary start\nAnalysis run\n**** 3.6\n"
    "1 LINE1 1 0 1 1 1 1 1 0\nRUN IDENTIFICATION\nSTAT01\n"
    "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 0 1.0\n"
    "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n"
    "-1000.0 -1000.0 -1000.0 -1000.0\nLOAD GROUP DATA\n100 20 1.0E-5\nVOLU\nFRIC\nEND\n";

TEST(LaidLineFrictionRuns, SoftStickSpringsInAHundredStepsEndAsTheCatenaryWithItsFriction) {
  const ProgramJob job(model_text(), kStatics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  int steps = 0;
  for (const std::string& l : job.terminal_lines()) {
    if (l.rfind(" Load step", 0) != 0) continue;
    ++steps;
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  EXPECT_EQ(steps, 100);
  for (const std::string& l : job.print_lines()) {
    EXPECT_EQ(l.find("folded"), std::string::npos) << l;
  }

  std::vector<double> forces;
  for (const Block& b : parse_kurvex(lines_of(job.text("job.kvx")))) {
    if (b.matrix != "Static forces, line   1 / step  100") continue;
    for (const auto& row : b.rows) forces.push_back(row.at(1));
  }
  ASSERT_EQ(forces.size(), static_cast<std::size_t>(kElements));
  const std::vector<double> x = final_static_state(job.path("sta.ffi")).coordinates;
  ASSERT_EQ(x.size(), 3u * (kElements + 1));
  const std::size_t top = 3 * kElements, below = top - 3;
  EXPECT_NEAR(x[0], 0.0, 1e-6) << "anchor x";
  EXPECT_NEAR(x[2], -kDepth, 1e-6) << "anchor z";

  // The fairlead's horizontal force: the top element's along the horizontal.
  const double w = weight();
  const double dx = x[top] - x[below], dz = x[top + 2] - x[below + 2];
  const double fairlead_h = forces.back() * dx / std::hypot(dx, dz);
  SeabedCatenary c{w, kEA, kLength};
  c.solve(x[0], -kDepth - w / kKv, x[top], x[top + 2], kH0);
  EXPECT_NEAR(fairlead_h, c.H, 1e-4 * c.H);

  // Along the laid part the tension rises toward the touchdown point, by
  // at most mu w a metre (7 digits of the forces: 1e-6 kN a difference),
  // and the friction is fully mobilised somewhere along it.
  const double le = kLaid / kLaidElements, most = kMu * w * le;
  double steepest = 0.0;
  for (int e = 1; e < kLaidElements; ++e) {
    const double rise = forces[static_cast<std::size_t>(e)] - forces[static_cast<std::size_t>(e - 1)];
    EXPECT_GE(rise, -2e-6) << "element " << e + 1;
    EXPECT_LE(rise, most + 2e-6) << "element " << e + 1;
    steepest = std::max(steepest, rise);
  }
  EXPECT_NEAR(steepest, most, 1e-3 * most);
}

}  // namespace
}  // namespace tendra::test::laid_line_friction_runs_test
