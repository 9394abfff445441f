// Runs of the static analysis, kavrin then losteg, each in a directory of
// its own: the state that a vessel-offset or current variation step reaches
// is compared with a separate run whose supports or current stand where the
// variation has taken them; a boundary change that frees a support with a
// run whose node was free; a winch run with the elastic bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/temp_dir.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test {
namespace {

std::string fixture(std::string_view name) {
  return read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/" + std::string(name));
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One job: the model text through kavrin, the static input through losteg.
class Job {
 public:
  Job(const std::string& model, const std::string& statics) : dir_("variation_run") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    const std::string command =
        "cd '" + dir_.dir().string() + "' && printf '%s\\n' model.inp kavrin.prt model.db | '"
        TENDRA_KAVRIN_EXE "' > kavrin.txt 2>&1 && printf '%s\\n' static.inp job.prt model.db "
        "sys.db dump.db sta.ffi | '" TENDRA_LOSTEG_EXE "' > terminal.txt 2>&1";
    exit_ = exit_code_of(std::system(command.c_str()));
  }
  int exit_code() const { return exit_; }
  std::string text(std::string_view leaf) const { return read_file(dir_.path(leaf)); }
  std::string report() const {
    return text("kavrin.txt") + text("terminal.txt") + text("job.prt");
  }
  // Column `c` (1 or 2) of the key-results block `title` of line `line`
  // and step `s`.
  std::vector<double> column(std::string_view title, int s, int c, int line = 1) const {
    const std::vector<std::string> lines = lines_of(text("job.kvx"));
    char step[16];
    std::snprintf(step, sizeof step, "%5d", s);
    const std::string head = "MATRIX    " + std::string(title) + ", line" +
                             Line().I(line, 4).str() + " / step" + step;
    std::vector<double> values;
    bool inside = false;
    for (const std::string& l : lines) {
      if (l.rfind("MATRIX", 0) == 0) {
        inside = l == head;
        continue;
      }
      if (!inside || l.size() < 12 || (l.rfind("VALUES", 0) != 0 && l[0] != ' ')) continue;
      double x = 0.0, y = 0.0;
      if (std::sscanf(l.c_str() + 6, "%lf %lf", &x, &y) == 2) values.push_back(c == 1 ? x : y);
    }
    EXPECT_FALSE(values.empty()) << head;
    return values;
  }
  // Nodal coordinates x, y, z and the element tensions of step `s`.
  std::array<std::vector<double>, 4> state(int s, int line = 1) const {
    return {column("Static XZ configuration", s, 1, line),
            column("Static XY configuration", s, 2, line),
            column("Static XZ configuration", s, 2, line), column("Static forces", s, 2, line)};
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

constexpr int kComplete = 0;
constexpr int kLoadSteps = 10;

// The model with the vessel support's final position at (x, y, z).
std::string model_with_support(double x, double y, double z) {
  char card[96];
  std::snprintf(card, sizeof card, "  100.0          0.0  -100.0   %.9f  %.9f  %.9f", x, y, z);
  return replaced(fixture("var_vessel.inp"), "  100.0          0.0  -100.0   96.0      0.0  -70.0",
                  card);
}

// A run with fixed parameters: the variation groups are left out.
std::string fixed_statics() {
  std::string s = fixture("var_vessel_static.inp");
  s = replaced(s, "  1       ARCAB   2", "  1       ARCAB   1");
  const std::size_t from = s.find("PARA VARI DEFI"), to = s.find("END\n");
  return s.erase(from, to - from);
}

std::string varied_statics(int steps, std::string_view offset) {
  return replaced(replaced(fixture("var_vessel_static.inp"), "@STEPS", std::to_string(steps)),
                  "@OFFSET", offset);
}

void expect_same_state(const Job& varied, int s, const Job& fixed, int fixed_step = kLoadSteps,
                       int line = 1) {
  const auto a = varied.state(s, line), b = fixed.state(fixed_step, line);
  const char* what[4] = {"x", "y", "z", "tension"};
  for (std::size_t q = 0; q < 4; ++q) {
    ASSERT_EQ(a[q].size(), b[q].size()) << what[q];
    for (std::size_t i = 0; i < a[q].size(); ++i) {
      EXPECT_NEAR(a[q][i], b[q][i], 1e-4 * std::max(std::abs(b[q][i]), 1.0))
          << what[q] << " at " << i + 1 << ", step " << s << ", line " << line;
    }
  }
}

// Translation steps of the vessel (heading 0: the increment is global):
// after j steps the cable hangs as in a run whose vessel support stands at
// its final position moved by j increments.
TEST(VesselOffsetVariation, TranslationStepsReachTheStatesOfTheMovedSupport) {
  const int steps = 3;
  const Job varied(fixture("var_vessel.inp"), varied_statics(steps, "-1 2.0 1.5 0.0 0 0.0"));
  ASSERT_EQ(varied.exit_code(), kComplete) << varied.report();
  for (int j = 1; j <= steps; ++j) {
    const Job fixed(model_with_support(96.0 + 2.0 * j, 1.5 * j, -70.0), fixed_statics());
    ASSERT_EQ(fixed.exit_code(), kComplete) << fixed.report();
    expect_same_state(varied, kLoadSteps + j, fixed);
  }
}

// Yaw steps of 10 degrees turn the vessel support about the vessel origin.
TEST(VesselOffsetVariation, YawStepsTurnTheSupportAboutTheVesselOrigin) {
  const int steps = 2;
  const Job varied(fixture("var_vessel.inp"), varied_statics(steps, "-1 0.0 0.0 0.0 3 10.0"));
  ASSERT_EQ(varied.exit_code(), kComplete) << varied.report();
  for (int j = 1; j <= steps; ++j) {
    const double psi = 10.0 * j * std::numbers::pi / 180.0;
    const Job fixed(model_with_support(96.0 * std::cos(psi), 96.0 * std::sin(psi), -70.0),
                    fixed_statics());
    ASSERT_EQ(fixed.exit_code(), kComplete) << fixed.report();
    expect_same_state(varied, kLoadSteps + j, fixed);
  }
}

// A second load group frees the mid-span super node that joins the two
// lines, and so does a parameter variation in a second run: the cable ends
// where it hangs in a run whose joint was free from the start.
TEST(BoundaryChange, FreeingAMidSpanSupportEndsAtTheEquilibriumOfTheFreeJoint) {
  const std::string supported = fixture("var_midspan.inp");
  const Job changed(supported, fixture("var_midspan_static.inp"));
  ASSERT_EQ(changed.exit_code(), kComplete) << changed.report();
  // Until the change the joint (last node of line 1) stays on its support.
  const auto held = changed.state(kLoadSteps, 1);
  EXPECT_NEAR(held[0].back(), 50.0, 1e-6);
  EXPECT_NEAR(held[2].back(), -100.0, 1e-6);

  std::string free_joint = replaced(supported, "  3      2     3       0", "  3      2     2       0");
  free_joint = replaced(free_joint,
                        "  3      0     1   1   1   0    0    0    GLOBAL  NO\n"
                        "  50.0           0.0  -100.0   50.0      0.0  -100.0\n",
                        "' free super node\n  3  50.0  0.0  -100.0\n");
  std::string one_group = fixture("var_midspan_static.inp");
  const std::size_t second = one_group.rfind("LOAD GROUP DATA");
  one_group = one_group.substr(0, second) + "END\n";
  const Job reference(free_joint, one_group);
  ASSERT_EQ(reference.exit_code(), kComplete) << reference.report();
  for (int line : {1, 2}) expect_same_state(changed, 2 * kLoadSteps, reference, kLoadSteps, line);
  EXPECT_LT(changed.state(2 * kLoadSteps, 1)[2].back(), -101.0);

  // The same change given as a boundary change of a parameter
  // variation of five steps.
  std::string variation = replaced(one_group, "  1       ARCAB   1", "  1       ARCAB   2");
  variation = replaced(variation, "END\n",
                       "PARA VARI DEFI\n  5 0 0 0 50 1.0E-10 BOUN 1\n  2 1 1 0\n"
                       "  0 0 0 0 0 0 0\nLOSG PRIN CONT\n  1 1\nEND\n");
  const Job varied(supported, variation);
  ASSERT_EQ(varied.exit_code(), kComplete) << varied.report();
  for (int line : {1, 2}) expect_same_state(varied, kLoadSteps + 5, reference, kLoadSteps, line);
}

// The bundled catenary riser in the storm current (1 m/s at the surface):
// two current-variation steps of 0.5 m/s at the first level scale the whole
// profile by 1 + j 0.5, so the second step ends where a run with the
// current factor 2 ends.
TEST(CurrentVariation, TheVariedProfileActsAsTheScaledCurrent) {
  const std::string examples = TENDRA_EXAMPLES_DIR;
  const std::string model = read_file(examples + "/catenary_riser.inp");
  std::string statics = read_file(examples + "/catenary_riser_static.inp");
  statics = replaced(statics, "\n  0       0                       1.0",
                     "\n  0       1                       1.0");
  statics = replaced(statics, "\nVOLU\n", "\nVOLU\nCURR\n");
  statics = replaced(statics, "  1       CATRIS  1      0       1       1 ",
                     "  1       CATRIS  2      0       1       10");
  const std::string varied_input =
      replaced(statics, "END\n",
               "PARA VARI DEFI\n  2 0 1 0 50 1.0E-6\nCURR VARI INCR\n  0.5 0.0\n"
               "LOSG PRIN CONT\n  1 1\nEND\n");
  std::string fixed_input = replaced(statics, "  1       CATRIS  2", "  1       CATRIS  1");
  fixed_input = replaced(fixed_input, "\n  0       1                       1.0",
                         "\n  0       1                       2.0");
  const Job varied(model, varied_input);
  ASSERT_EQ(varied.exit_code(), kComplete) << varied.report();
  EXPECT_EQ(varied.text("terminal.txt").find("NOT CONVERGED"), std::string::npos);
  const Job fixed(model, fixed_input);
  ASSERT_EQ(fixed.exit_code(), kComplete) << fixed.report();
  expect_same_state(varied, kLoadSteps + 2, fixed);
  // The first step is not yet there: the riser drifts on.
  EXPECT_GT(varied.state(kLoadSteps + 2)[0][60], varied.state(kLoadSteps + 1)[0][60] + 0.1);
}

// A vertical elastic bar of stressfree length L between supports D apart,
// the lower one below: the tension at stressfree distance s from the lower
// end under the submerged weight w per length.
double bar_tension(double L, double D, double w, double EA, double s) {
  return (D - L) * EA / L - w * L / 2.0 + w * s;
}

// The winch at the top of a vertical line hauls in 7 m of the line as it
// hangs. The line's stressfree length becomes 90 m plus the part of the
// two top elements (5 m each) left outside, |x(node 19) - winch| - 7,
// taken back to its stressfree length with the strain of the top element;
// the tension along the line is then that of the shorter elastic bar.
TEST(WinchRun, HaulingInShortensTheVerticalLineToTheElasticBarOfTheNewLength) {
  const Job run(fixture("var_winch.inp"), fixture("var_winch_static.inp"));
  ASSERT_EQ(run.exit_code(), kComplete) << run.report();
  const double w = (0.040 - 1.025 * 0.0020) * 9.81, EA = 2.0e4, D = 100.0, dL = 7.0;
  const double e19 = bar_tension(100.0, D, w, EA, 92.5) / EA;
  const double e20 = bar_tension(100.0, D, w, EA, 97.5) / EA;
  // Before the run the line hangs as the bar of its full length.
  const std::vector<double> before = run.column("Static forces", kLoadSteps, 2);
  ASSERT_EQ(before.size(), 20u);
  for (int e = 1; e <= 20; ++e) {
    const double t = bar_tension(100.0, D, w, EA, 5.0 * e - 2.5);
    EXPECT_NEAR(before[static_cast<std::size_t>(e - 1)], t, 1e-4 * std::abs(t) + 1e-3) << e;
  }
  const double L = 90.0 + (10.0 + 5.0 * (e19 + e20) - dL) / (1.0 + e20);
  const std::vector<double> after = run.column("Static forces", kLoadSteps + 1, 2);
  ASSERT_EQ(after.size(), 20u);
  for (int e = 1; e <= 18; ++e) {
    const double t = bar_tension(L, D, w, EA, 5.0 * e - 2.5);
    EXPECT_NEAR(after[static_cast<std::size_t>(e - 1)], t, 1e-4 * t) << e;
  }
  // The element wound on the drum carries nothing.
  EXPECT_NEAR(after[19], 0.0, 1e-6);
  // The anchor stays, and node 20 has gone onto the drum (radius 3 m).
  const std::vector<double> z = run.column("Static XZ configuration", kLoadSteps + 1, 2);
  ASSERT_EQ(z.size(), 21u);
  EXPECT_NEAR(z[0], -100.0, 1e-9);
  EXPECT_NEAR(z[19], 0.0, 6.0 + 1e-9);
  EXPECT_GT(z[19], -1e-9);
}

}  // namespace
}  // namespace tendra::test
