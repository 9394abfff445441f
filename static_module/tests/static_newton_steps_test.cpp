// The load steps of the static analysis, run through kavrin and losteg: a
// load group in which nothing moves converges at once; the predictor holds
// a line coming down onto the seafloor there; a first group of one step on
// a stressfree start runs; the closing gap of a catenary start is closed
// over the first group like other prescribed displacements; a converged
// state with bars hanging in compression or negative pivots is run again in
// substeps and, when it stays folded, ends the run, while a beam column
// below its buckling load and a laid line pushed against friction pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran_format.h"
#include "static_module/tests/ar_cable_layout.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::static_newton_steps_test {
namespace {

// The terminal lines of the load steps, step s at index s - 1.
std::vector<std::string> step_lines(const ProgramJob& job) {
  std::vector<std::string> out;
  for (const std::string& l : job.terminal_lines()) {
    if (l.rfind(" Load step", 0) == 0) out.push_back(l);
  }
  return out;
}

bool converged_in(const std::string& step_line, int iterations) {
  char want[32];
  std::snprintf(want, sizeof want, "  iterations%4d  norm", iterations);
  return step_line.find(want) != std::string::npos &&
         step_line.find("NOT CONVERGED") == std::string::npos;
}

// The total norms of step s by iteration (0 the predictor) from the norm
// lines of the print file.
std::vector<double> total_norms(const ProgramJob& job, int s) {
  char head[80];
  std::snprintf(head, sizeof head, "    Displacement norms at incremental load step number :%5d", s);
  std::vector<double> norms;
  bool inside = false;
  for (const std::string& l : job.print_lines()) {
    if (l == head) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    int iteration = 0;
    double total = 0.0;
    if (std::sscanf(l.c_str(), "%d %lf", &iteration, &total) == 2) {
      norms.push_back(total);
    } else if (!norms.empty()) {
      break;
    }
  }
  return norms;
}

// A bar line held at both ends and heated uniformly, alone in the second
// load group: its stress-free length grows, its force falls, and no node
// moves, so the displacement norm is round-off. Each step of the group
// converges at its first iteration, without a warning, and the force is
// EA (D / L0 - 1) with L0 = L (1 + alpha dT).
TEST(StaticNewtonSteps, AGroupInWhichNothingMovesConvergesAtItsFirstIteration) {
  constexpr double kEA = 1.0e5, kL = 100.0, kSpan = 101.0, kRise = 50.0;
  const double alpha = static_cast<double>(1.0e-4f);
  const std::string statics =
      replaced(replaced(static_fixture("line_loads_bar_static.inp"), "@LOADS",
                        "0       0       1.0     1      1"),
               "@GROUPS\n",
               "LOAD GROUP DATA\n  3      50     1.0E-12\nTEMP 2\n  1  1  1  70.0\n"
               "  1  1  -20  70.0\n");
  const ProgramJob job(static_fixture("line_loads_bar.inp"), statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<std::string> steps = step_lines(job);
  ASSERT_EQ(steps.size(), 13u) << job.report();
  for (int s = 11; s <= 13; ++s) EXPECT_TRUE(converged_in(steps[s - 1], 1)) << steps[s - 1];
  for (const std::string& l : job.print_lines()) {
    EXPECT_EQ(l.find("REQUIRED ACCURACY WAS NOT"), std::string::npos) << l;
  }
  const double force = kEA * (kSpan / (kL * (1.0 + alpha * kRise)) - 1.0);
  const std::vector<double> f = job.column("Static forces", 13, 2);
  ASSERT_EQ(f.size(), 20u);
  for (std::size_t e = 0; e < f.size(); ++e) EXPECT_NEAR(f[e], force, 1e-6 * force) << e + 1;
}

// The AR cable of the bundled example laid straight on a seafloor of
// vertical stiffness kv = 100 at its own level, its ends held there, its
// weight applied over five steps. The predictor of the first step holds the
// nodes that come down onto the seafloor (without that support it drops the
// line metres through it), and every node between the ends comes to rest
// at the embedment ws / kv below the seafloor, ws the submerged weight per
// length: 0.040 Mg/m less 1.025 Mg/m3 on 0.002 m2, times 9.81.
TEST(StaticNewtonSteps, ThePredictorHoldsALineComingDownOntoTheSeafloor) {
  std::string model =
      replaced(bundled_example("ar_cable.inp"),
               "  100.0          0.0  -100.0   96.0      0.0  -70.0",
               "  100.0          0.0  -100.0   100.0     0.0  -100.0");
  model = replaced(model, "  0                                0.0   0\n",
                   "  1       -100.0   0\n  100.0   0.0   0.0   0.0   0.0\n");
  const std::string statics = replaced(bundled_example("ar_cable_static.inp"),
                                       "  10     50     1.0E-5\nVOLU\nDISP\n",
                                       "  5      50     1.0E-5\nVOLU\n");
  const ProgramJob job(model, statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<double> norms = total_norms(job, 1);
  ASSERT_GE(norms.size(), 2u) << job.print_file();
  EXPECT_LE(norms.front(), norms.back());
  const double ws = (0.040 - 1.025 * 0.002) * 9.81, kv = 100.0;
  const std::vector<double> z = job.column("Static XZ configuration", 5, 2);
  ASSERT_EQ(z.size(), 21u);
  // The key-results file holds 7 digits: 5e-5 m here.
  for (std::size_t n = 1; n + 1 < z.size(); ++n) {
    EXPECT_NEAR(z[n], -100.0 - ws / kv, 6e-5) << "node " << n + 1;
  }
}

// The bundled AR cable with its one load group in a single step: the step
// releases the initial axial forces of the stressfree start at once and
// still runs, to the state the ten steps of the example reach: the elastic
// catenary between the supports (0, -100) and (96, -70), whose tension at
// the middle of each element its bars carry to 0.1 %.
TEST(StaticNewtonSteps, AFirstGroupOfOneStepOnAStressfreeStartRuns) {
  const ProgramJob ten(bundled_example("ar_cable.inp"), bundled_example("ar_cable_static.inp"));
  const ProgramJob one(bundled_example("ar_cable.inp"),
                       replaced(bundled_example("ar_cable_static.inp"), "  10     50     1.0E-5",
                                "  1      50     1.0E-5"));
  ASSERT_EQ(ten.exit_code(), 0) << ten.report();
  ASSERT_EQ(one.exit_code(), 0) << one.report();
  const std::vector<std::string> steps = step_lines(one);
  ASSERT_EQ(steps.size(), 1u) << one.report();
  EXPECT_EQ(steps[0].find("NOT CONVERGED"), std::string::npos) << steps[0];
  ElasticCatenary cat{100.0, (0.040 - 1.025 * 0.002) * 9.81, 2.0e4};
  ASSERT_TRUE(cat.solve(96.0, 30.0));
  const std::vector<double> f = one.column("Static forces", 1, 2);
  ASSERT_EQ(f.size(), 20u);
  for (std::size_t e = 0; e < f.size(); ++e) {
    const double t = cat.tension(5.0 * e + 2.5);
    EXPECT_NEAR(f[e], t, 1e-3 * t) << "element " << e + 1;
  }
  for (const auto& [block, column] : {std::pair{"Static forces", 2},
                                      std::pair{"Static XZ configuration", 1},
                                      std::pair{"Static XZ configuration", 2}}) {
    const std::vector<double> a = ten.column(block, 10, column), b = one.column(block, 1, column);
    ASSERT_EQ(a.size(), b.size()) << block;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(b[i], a[i], 1e-4 * std::max(1.0, std::abs(a[i]))) << block << " " << i + 1;
    }
  }
}

// The bundled catenary riser with prescribed displacements in its first
// load group and every step printed: the catenary start leaves the anchor
// node short of its support horizontally and its line laid into the
// seabed, which the start raises onto it, so that the top node ends above
// its support; the group closes these gaps as it applies prescribed
// displacements, 1/10 in each of its ten steps, not at once in the first.
TEST(StaticNewtonSteps, TheCatenaryStartsGapClosesOverTheFirstGroup) {
  std::string statics = replaced(bundled_example("catenary_riser_static.inp"), "\nVOLU\n",
                                 "\nVOLU\nDISP\n");
  statics = replaced(statics, "  1       CATRIS  1      0       1       1       1",
                     "  1       CATRIS  1      0       1       10      1");
  const ProgramJob job(bundled_example("catenary_riser.inp"), statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (const std::string& l : step_lines(job)) {
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  // The horizontal gap at the anchor (first node), the vertical one at the
  // top (last node).
  for (const int c : {1, 2}) {
    const auto at_gap = [&](int step) {
      const std::vector<double> column = job.column("Static XZ configuration", step, c);
      return c == 1 ? column.front() : column.back();
    };
    const double end = at_gap(10);
    const double first = at_gap(1) - end;
    const double fifth = at_gap(5) - end;
    EXPECT_GT(std::abs(fifth), 0.01) << "a gap to close in coordinate " << c;
    // The key results hold 7 digits: 1e-4 m at the anchor's 300 m depth.
    EXPECT_NEAR(first, 1.8 * fifth, 3e-4) << "coordinate " << c;
  }
}

// A column of 20 elements standing 50 m up from a support at its foot, its
// top free, in water: the AR cable of the bundled example set upright, its
// weight applied over five steps. Bars carry no compression but straight
// and unstable: the step that first puts more than three element weights on
// them is run again in 2, 4 and 8 substeps, stays folded and ends the run
// as an analysis failure naming the bars. With bending stiffness (EI 1e4,
// the foot clamped) the column stands below its buckling load under its own
// weight (7.837 EI / L^3 = 0.63 kN/m against ws = 0.372 kN/m) and passes,
// each element carrying the weight above its middle.
std::string column_model(bool beams) {
  std::string m = replaced(bundled_example("ar_cable.inp"),
                           "  2      1     2       0     0       0     0",
                           "  2      1     1       0     0       0     0");
  m = replaced(m,
               "  2      0     1   1   1   0    0    0    GLOBAL  NO\n"
               "  100.0          0.0  -100.0   96.0      0.0  -70.0\n",
               "  2   0.0   0.0   -50.0\n");
  m = replaced(m, "  1      0      0      20     100.0", "  1      0      0      20     50.0");
  if (beams) {
    m = replaced(m, "  1           0    0    0              0\n' EA (kN)\n  2.0E4\n",
                 "  1           1    1    0              0\n  2.0E4\n  1.0E4\n  1.0E4\n");
    m = replaced(m, "  1      0     1   1   1   0    0    0    GLOBAL  NO",
                 "  1      0     1   1   1   1    1    1    GLOBAL  NO");
  }
  return m;
}

std::string column_statics() {
  return replaced(bundled_example("ar_cable_static.inp"), "  10     50     1.0E-5\nVOLU\nDISP\n",
                  "  5      50     1.0E-5\nVOLU\n");
}

// The bundled AR cable (100 m, EA 2e4) with its far support moved to
// `span` m at the depth of the near one, its weight and the move applied in
// `steps` steps.
std::string slack_cable(const std::string& span) {
  return replaced(bundled_example("ar_cable.inp"),
                  "  100.0          0.0  -100.0   96.0      0.0  -70.0",
                  "  100.0          0.0  -100.0   " + span + "      0.0  -100.0");
}
std::string cable_steps(int steps) {
  char group[32];
  std::snprintf(group, sizeof group, "  %-7d50     1.0E-5", steps);
  return replaced(bundled_example("ar_cable_static.inp"), "  10     50     1.0E-5", group);
}

// An input whose steps converge to folded states however finely they are
// divided: the column standing on its foot. The step is run again in 2, 4
// and 8 substeps and the run ends as an analysis failure naming the bars,
// never as a success.
TEST(StaticNewtonSteps, AStateThatStaysFoldedIsRunAgainInSubstepsAndNeverAccepted) {
  struct Case {
    const char* name;
    std::string model, statics;
    int step;
  };
  const Case cases[] = {{"standing column", column_model(false), column_statics(), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramJob job(c.model, c.statics);
    EXPECT_EQ(job.exit_code(), 6) << job.report();
    const std::vector<std::string> lines = job.print_lines();
    const std::string step = Line().A(" *** NONSTA: load step").I(c.step, 5).str();
    for (const std::string& l : {step + " has converged to a folded state:",
                                 step + " is run again in  2 substeps",
                                 step + " is run again in  4 substeps",
                                 step + " is run again in  8 substeps",
                                 step + " stays folded; its state is not accepted",
                                 std::string("   *** ERROR RETURN FROM ROUTINE - NONSTA - ***")}) {
      EXPECT_TRUE(has_line(lines, l)) << l;
    }
    // The bars are named with their axial forces, compressive.
    const auto named = std::find(lines.begin(), lines.end(),
                                 "     bars in compression (element, axial force):");
    ASSERT_NE(named, lines.end());
    ASSERT_NE(named + 1, lines.end());
    int element = 0;
    double force = 0.0;
    ASSERT_EQ(std::sscanf(named[1].c_str(), "%d %lf", &element, &force), 2) << named[1];
    EXPECT_EQ(element, 1);
    EXPECT_LT(force, 0.0);
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find("SUCCESSFULLY COMPLETED"), std::string::npos) << l;
    }
  }
}

// The cable's supports closed from 100 m to 50 m in one step: the step
// first converges to a folded state (its end bars in compression, four
// negative pivots), is run again in two substeps and reaches the elastic
// catenary of the 50 m span, whose tension at the middle of each element
// its bars carry to 0.5 %.
TEST(StaticNewtonSteps, AStepFoldedByALargeIncrementIsRunAgainAndReachesTheCatenary) {
  const ProgramJob job(slack_cable("50.0"), cable_steps(1));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<std::string> lines = job.print_lines();
  EXPECT_TRUE(has_line(lines, " *** NONSTA: load step    1 has converged to a folded state:"));
  EXPECT_TRUE(has_line(lines, " *** NONSTA: load step    1 is run again in  2 substeps"));
  EXPECT_FALSE(has_line(lines, " *** NONSTA: load step    1 is run again in  4 substeps"));
  ElasticCatenary cat{100.0, (0.040 - 1.025 * 0.002) * 9.81, 2.0e4};
  ASSERT_TRUE(cat.solve(50.0, 0.0));
  const std::vector<double> f = job.column("Static forces", 1, 2);
  ASSERT_EQ(f.size(), 20u);
  for (std::size_t e = 0; e < f.size(); ++e) {
    const double t = cat.tension(5.0 * e + 2.5);
    EXPECT_NEAR(f[e], t, 0.005 * t) << "element " << e + 1;
  }
}

TEST(StaticNewtonSteps, ABeamColumnBelowItsBucklingLoadPasses) {
  const ProgramJob job(column_model(true), column_statics());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (const std::string& l : job.print_lines()) {
    EXPECT_EQ(l.find("folded"), std::string::npos) << l;
  }
  const double ws = (0.040 - 1.025 * 0.002) * 9.81, le = 2.5;
  const std::vector<double> f = job.column("Static forces", 5, 2);
  ASSERT_EQ(f.size(), 20u);
  for (std::size_t e = 0; e < f.size(); ++e) {
    const double above = ws * (50.0 - (e + 0.5) * le);
    EXPECT_NEAR(f[e], -above, 1e-4 * ws * 50.0) << "element " << e + 1;
  }
}

// The AR cable laid straight on a seafloor with friction (kv, ka, kl 100,
// both friction coefficients 0.5) between supports at its ends; after its
// weight, the far support is pushed 0.5 m along the line. Held at both ends
// the line shortens by 0.5 m, so its mean force is -EA 0.5 / 100 m = -100 kN,
// and the friction, fully mobilised, adds mu ws per metre toward the pushed
// end: compression that friction and the ends put there, which passes.
TEST(StaticNewtonSteps, ALaidLinePushedAgainstFrictionPasses) {
  std::string model = replaced(bundled_example("ar_cable.inp"),
                               "  100.0          0.0  -100.0   96.0      0.0  -70.0",
                               "  100.0          0.0  -100.0   99.5      0.0  -100.0");
  model = replaced(model, "  0                                0.0   0\n",
                   "  1       -100.0   0\n  100.0   100.0   100.0   0.5   0.5\n");
  const std::string statics = replaced(bundled_example("ar_cable_static.inp"),
                                       "  10     50     1.0E-5\nVOLU\nDISP\n",
                                       "  5      50     1.0E-5\nVOLU\nFRIC\n"
                                       "LOAD GROUP DATA\n  5      50     1.0E-5\nDISP\n");
  const ProgramJob job(model, statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (const std::string& l : job.print_lines()) {
    EXPECT_EQ(l.find("folded"), std::string::npos) << l;
  }
  const double ws = (0.040 - 1.025 * 0.002) * 9.81, mu = 0.5, EA = 2.0e4;
  const std::vector<double> f = job.column("Static forces", 10, 2);
  ASSERT_EQ(f.size(), 20u);
  for (std::size_t e = 0; e < f.size(); ++e) {
    const double x = 5.0 * e + 2.5;
    EXPECT_NEAR(f[e], -EA * 0.5 / 100.0 - mu * ws * (x - 50.0), 0.2) << "element " << e + 1;
  }
}

}  // namespace
}  // namespace tendra::test::static_newton_steps_test
