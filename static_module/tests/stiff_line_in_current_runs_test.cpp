// A free-hanging, nearly inextensible SC line of bar elements (EA 1e9 kN
// on 1 m elements) swept by a uniform current of 0.5 m/s, applied in 20
// steps after the weight's group, through kavrin and losteg, each a
// process of its own. Inclined by the drag, the stiff bars leave pivots of
// their lateral tension stiffness a billionth of their axial stiffness,
// which the solver's stability test refused in the current's 15th step.
// The run now ends in equilibrium, and the line is the one of EA 1e6 kN
// (where the bars stretch by a thousand times more, still below 1e-5):
// the same tension at the top and the same free end.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::stiff_line_in_current_runs_test {
namespace {

constexpr int kElements = 200, kSteps = 30;

// 200 m of a steel wire (0.0478 kN/m in water, 0.08 m across) hanging from
// z = -10 in 300 m of water with a current of 0.5 m/s at all depths.
std::string model_text(std::string_view ea) {
  std::ostringstream s;
  s << "KAVRIN IDENTIFICATION TEXT 3.6\nSC line\nbar elements only\nUnits: s, m, Mg, kN\n"
    << "UNIT NAMES SPECIFICATION\nS M MG KN 9.81 1.0\nNEW SINGLE RISER\nSC CATBAR\n"
    << "SINGLE RISER SC\n-10.0 0.0\n1\n1 NONE 0.0 0.0 0.0 0.0\nNEW LINE DATA\n1 1 0 0\n"
    << "1 0 0 " << kElements << " 200.0\nNEW COMPONENT CRS1\n1 20.0 0.0 0.0\n"
    << "0.01 0.005 0.0 0.05\n1 0 0 0 0\n" << ea << "\n0.0 1.0 0.0 1.0 0.0 0.0 2 0.08\n"
    << "20000.0 0.0\nENVIRONMENT IDENTIFICATION\nUniform current\nCURR\nWATER AND WAVE\n"
    << "300.0 0 0 1\nENVIRONMENT CONSTANTS\n1.3E-3 1.025 1.188E-6\nNEW CURRENT STATE\n"
    << "1 2 0\n0.0 0.0 0.5\n-300.0 0.0 0.5\nEND\n";
  return s.str();
}

// The finite-element procedure from the catenary start: the weight in ten
// steps, then the current in twenty; key results on.
const char* const kStatics =
    "LOSG CONTROL INFORMATION\nSC line\nCatenary start\nAnalysis run\n**** 3.6\n"
    "1 CATBAR 1 0 1 1 1 1 1 0\nRUN IDENTIFICATION\nSTAT01\n"
    "ENVIRONMENT REFERENCE IDENTIFIER\nCURR\nSTATIC CONDITION INPUT\n0 1 1.0\n"
    "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n"
    "-1000.0 -1000.0 -1000.0 -1000.0\nLOAD GROUP DATA\n10 20 1.0E-5\nVOLU\n"
    "LOAD GROUP DATA\n20 20 1.0E-5\nCURR\nEND\n";

// The rows of the key-results block "<title>, line 1 / step <s>".
std::vector<std::vector<double>> block_rows(const ProgramJob& job, std::string_view title, int s) {
  char step[16];
  std::snprintf(step, sizeof step, "%5d", s);
  const std::string name = std::string(title) + ", line   1 / step" + step;
  for (const Block& b : parse_kurvex(lines_of(job.text("job.kvx")))) {
    if (b.matrix == name) return b.rows;
  }
  ADD_FAILURE() << "no block " << name;
  return {};
}

struct Line {
  std::vector<std::vector<double>> xz, forces;
};

Line converged_line(std::string_view ea) {
  const ProgramJob job(model_text(ea), kStatics);
  EXPECT_EQ(job.exit_code(), 0) << job.report();
  int steps = 0;
  for (const std::string& l : job.terminal_lines()) {
    if (l.rfind(" Load step", 0) != 0) continue;
    ++steps;
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  EXPECT_EQ(steps, kSteps) << job.report();
  return {block_rows(job, "Static XZ configuration", kSteps),
          block_rows(job, "Static forces", kSteps)};
}

TEST(StiffLineInCurrentRuns, ConvergesToTheLineOfAModerateAxialStiffness) {
  const Line stiff = converged_line("1.0E9"), moderate = converged_line("1.0E6");
  ASSERT_EQ(stiff.xz.size(), static_cast<std::size_t>(kElements + 1));
  ASSERT_EQ(moderate.xz.size(), stiff.xz.size());
  ASSERT_EQ(stiff.forces.size(), static_cast<std::size_t>(kElements));
  ASSERT_EQ(moderate.forces.size(), stiff.forces.size());
  // The top tension, and the free end swept 41 m downstream.
  const double top = moderate.forces.back()[1];
  EXPECT_NEAR(stiff.forces.back()[1], top, 1e-4 * top);
  ASSERT_GT(moderate.xz.front()[0], 40.0);
  for (const std::size_t k : {std::size_t{0}, std::size_t{1}}) {
    EXPECT_NEAR(stiff.xz.front()[k], moderate.xz.front()[k], 1e-4 * 200.0) << "free end " << k;
  }
  // Every element's tension, to 1e-4 of the top tension.
  for (std::size_t e = 0; e < stiff.forces.size(); ++e) {
    EXPECT_NEAR(stiff.forces[e][1], moderate.forces[e][1], 1e-4 * top) << "element " << e + 1;
  }
}

}  // namespace
}  // namespace tendra::test::stiff_line_in_current_runs_test
