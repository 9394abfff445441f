// The finite-element analysis from a catenary start brings the line's ends
// to the positions the input gives, whatever the tolerance to which the
// start's shot closed: a taut SB mooring line from a start with the
// default tolerance (a thousandth of its length) ends with its anchor and
// fairlead where the input puts them (read back from the static results
// file) and with the fairlead tension of the elastic catenary between
// them. Through kavrin and losteg, each a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_params.h"
#include "base/tests/kurvex_blocks.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/seabed_catenary.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::catenary_end_moves_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1.025;

// A steel wire of one CRS1 bar section: 1150 m in 230 elements, EA 1e6 kN,
// 0.0478 kN/m in water, in 200 m of water.
constexpr double kMass = 0.010, kVolume = 0.005, kEA = 1.0E6, kLength = 1150.0, kDepth = 200.0;
constexpr int kElements = 230;
double weight() { return (kMass - kRho * kVolume) * kG; }

// The line of system type `riser` whose system data are `data`.
std::string model_text(std::string_view riser, const std::string& data) {
  std::ostringstream s;
  s.precision(10);
  s << "KAVRIN IDENTIFICATION TEXT 3.6\nTaut line\nbar elements only\nUnits: s, m, Mg, kN\n"
    << "UNIT NAMES SPECIFICATION\nS M MG KN 9.81 1.0\nNEW SINGLE RISER\n" << riser
    << " CATBAR\nSINGLE RISER " << riser << "\n" << data << "1 NONE 0.0 0.0 0.0 0.0\n"
    << "NEW LINE DATA\n1 1 0 0\n1 0 0 " << kElements << " " << kLength << "\n"
    << "NEW COMPONENT CRS1\n1 20.0 0.0 0.0\n"
    << kMass << " " << kVolume << " 0.0 0.05\n1 0 0 0 0\n"
    << kEA << "\n0.0 1.0 0.0 1.0 0.0 0.0 2 0.08\n20000.0 0.0\n"
    << "ENVIRONMENT IDENTIFICATION\nCalm water\nCALM\nWATER AND WAVE\n"
    << kDepth << " 0 0 0\nENVIRONMENT CONSTANTS\n1.3E-3 1.025 1.188E-6\nEND\n";
  return s.str();
}

// The SB line from its anchor at (0, -depth) to its fairlead at (xt, 0),
// whose angle is given 10 degrees off the catenary's.
std::string model_text(double xt, double top_deg) {
  std::ostringstream s;
  s.precision(10);
  s << "2 1\n1 1 2\n" << -kDepth << " " << xt << " 0.0 90.0 " << top_deg + 10.0
    << " 0.0 0.0\n1000.0 0.0 0.0 0.0 0.0\n";
  return model_text("SB", s.str());
}

// The finite-element procedure from the catenary start with every
// catenary parameter at its default; the weight in ten steps, key results
// on, no load group that applies prescribed displacements.
const char* const kStatics =
    "LOSG CONTROL INFORMATION\nTaut line\nCatenary start\nAnalysis run\n**** 3.6\n"
    "1 CATBAR 1 0 1 1 1 1 1 0\nRUN IDENTIFICATION\nSTAT01\n"
    "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 0 1.0\n"
    "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n"
    "-1000.0 -1000.0 -1000.0 -1000.0\nLOAD GROUP DATA\n10 20 1.0E-6\nVOLU\nEND\n";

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

// The fairlead of an inextensible catenary of horizontal tension 150 kN
// (a fifth of the line laid), on a multiple of 1/16 m so that the input's
// single-precision value is the decimal one.
TEST(CatenaryEndMovesRuns, TautLineFromTheDefaultToleranceEndsAtTheGivenEnds) {
  const double w = weight(), H0 = 150.0, a = H0 / w;
  const double hanging = std::sqrt(kDepth * kDepth + 2 * kDepth * a);
  const double xt = std::round(16.0 * (kLength - hanging + a * std::acosh(1 + kDepth / a))) / 16.0;
  const double top_deg = std::atan2(H0, w * hanging) * 180.0 / 3.14159265358979323846;
  const ProgramJob job(model_text(xt, top_deg), kStatics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (const std::string& l : job.terminal_lines()) {
    if (l.rfind(" Load step", 0) == 0) {
      EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
    }
  }
  const std::vector<double> x = final_static_state(job.path("sta.ffi")).coordinates;
  ASSERT_EQ(x.size(), 3U * (kElements + 1));
  const std::size_t top = 3 * kElements;
  EXPECT_NEAR(x[0], 0.0, 1e-6) << "anchor x";
  EXPECT_NEAR(x[2], -kDepth, 1e-6) << "anchor z";
  EXPECT_NEAR(x[top], xt, 1e-6) << "fairlead x";
  EXPECT_NEAR(x[top + 2], 0.0, 1e-6) << "fairlead z";

  SeabedCatenary c{w, kEA, kLength};
  c.solve(0.0, 0.0, xt, kDepth, H0);
  const auto forces = block_rows(job, "Static forces", 10);
  ASSERT_EQ(forces.size(), static_cast<std::size_t>(kElements));
  const double le = kLength / kElements;
  const double want = c.tension(kLength - 0.5 * le);
  EXPECT_NEAR(forces.back()[1], want, 1e-4 * want) << "fairlead element";
}

// The echo of the catenary parameters names the ends the shot starts from
// and aims at: an SB line is shot from its upper end at its lower end, an
// SC line from its free lower end at its upper end.
TEST(CatenaryEndMovesRuns, ParameterEchoNamesTheEndsOfTheShot) {
  const std::string sc = model_text("SC", "-10.0 0.0\n1\n");
  struct Case {
    const char* name;
    std::string model;
    const char *start, *aim;
  };
  const Case cases[] = {{"SB", model_text(1000.0, 0.0), "upper", "lower"},
                        {"SC", sc, "lower", "upper"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramJob job(c.model, replaced(kStatics, "Analysis run\n**** 3.6\n1 ", "Data check run\n**** 3.6\n0 "));
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::vector<std::string> lines = job.print_lines();
    const std::string s = c.start, a = c.aim;
    for (const std::string& want :
         {"   Initial estimate of angle at " + s + " end (DEG) ........: DEFAULT VALUE",
          "   Initial estimate of horizontal force at " + s + " end ...: DEFAULT VALUE",
          "   Tolerance of X1-coordinate at " + a + " end .............: DEFAULT VALUE",
          "   Tolerance of X3-coordinate at " + a + " end .............: DEFAULT VALUE"}) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    }
  }
}

}  // namespace
}  // namespace tendra::test::catenary_end_moves_runs_test
