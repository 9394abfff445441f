// Runs of the static analysis, kavrin then losteg, each in a directory of
// its own: the state that a vessel-offset or current variation step reaches
// is compared with a separate run whose supports or current stand where the
// variation has taken them; a boundary change that frees a support with a
// run whose node was free; a winch run with the elastic bar; a restart
// inside the variation with the run that was not interrupted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::static_variation_runs_test {
namespace {

constexpr int kSystemFilePrint = 87;

// One job: the model text through kavrin, the static input through losteg.
class Job : public ProgramJob {
 public:
  using ProgramJob::ProgramJob;
  // The words of array n of the model database (model.db) or of the system
  // file (sys.db) as the last run left it; each is read on the unit its
  // directory names.
  std::vector<std::int32_t> file_words(std::string_view leaf, int n) const {
    UnitCapture print(kSystemFilePrint);
    WorkArray wa(2'000'000);
    auto iwa = wa.words();
    const int unit = leaf == "model.db" ? INSPAR(21) : INSPAR(26);
    unit_close(unit);
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    EXPECT_EQ(unit_open(unit, path(leaf), how), 0);
    int ierr = 0;
    DMSRST(iwa, static_cast<int>(wa.size()), unit, INSPAR(3), kSystemFilePrint, 1, ierr);
    DMSFET(iwa, n, 0, 0, 0, 0, 1, ierr);
    EXPECT_EQ(ierr, 0) << leaf << ", array " << n;
    std::vector<std::int32_t> words;
    if (ierr == 0) {
      const auto a = int_array(iwa, n);
      words.assign(a.begin(), a.end());
    }
    unit_close(unit);
    return words;
  }
  std::vector<double> system_doubles(int n) const {
    const std::vector<std::int32_t> words = file_words("sys.db", n);
    std::vector<double> values(words.size() / 2);
    std::memcpy(values.data(), words.data(), 8 * values.size());
    return values;
  }
  // Nodal coordinates x, y, z and the element tensions of step `s`.
  std::array<std::vector<double>, 4> state(int s, int line = 1) const {
    return {column("Static XZ configuration", s, 1, line),
            column("Static XY configuration", s, 2, line),
            column("Static XZ configuration", s, 2, line), column("Static forces", s, 2, line)};
  }
};

constexpr int kComplete = 0;
constexpr int kLoadSteps = 10;

// The model with the vessel support's final position at (x, y, z).
std::string model_with_support(double x, double y, double z) {
  char card[96];
  std::snprintf(card, sizeof card, "  100.0          0.0  -100.0   %.9f  %.9f  %.9f", x, y, z);
  return replaced(static_fixture("var_vessel.inp"),
                  "  100.0          0.0  -100.0   96.0      0.0  -70.0", card);
}

// A run with fixed parameters: the variation groups are left out.
std::string fixed_statics() {
  std::string s = static_fixture("var_vessel_static.inp");
  s = replaced(s, "  1       ARCAB   2", "  1       ARCAB   1");
  const std::size_t from = s.find("PARA VARI DEFI"), to = s.find("END\n");
  return s.erase(from, to - from);
}

std::string varied_statics(int steps, std::string_view offset) {
  return replaced(
      replaced(static_fixture("var_vessel_static.inp"), "@STEPS", std::to_string(steps)),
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
  const Job varied(static_fixture("var_vessel.inp"), varied_statics(steps, "-1 2.0 1.5 0.0 0 0.0"));
  ASSERT_EQ(varied.exit_code(), kComplete) << varied.report();
  for (int j = 1; j <= steps; ++j) {
    const Job fixed(model_with_support(96.0 + 2.0 * j, 1.5 * j, -70.0), fixed_statics());
    ASSERT_EQ(fixed.exit_code(), kComplete) << fixed.report();
    expect_same_state(varied, kLoadSteps + j, fixed);
  }
}

// A restart from the dump of the last variation step of a basis run
// continues the variation: the basis run of two steps (dump at step 12)
// and a restart of one step end where three steps of one run end. The
// restart's step numbers go on from the dump, so its variation step count
// counts from the end of the load steps.
TEST(VesselOffsetVariation, ARestartInsideTheVariationEndsAsTheUninterruptedRun) {
  const std::string offset = "-1 2.0 1.5 0.0 0 0.0";
  const Job whole(static_fixture("var_vessel.inp"), varied_statics(3, offset));
  ASSERT_EQ(whole.exit_code(), kComplete) << whole.report();
  Job basis(static_fixture("var_vessel.inp"), varied_statics(2, offset));
  ASSERT_EQ(basis.exit_code(), kComplete) << basis.report();
  // The restart hint names the step and the variation step that follow
  // the last dump.
  const std::vector<std::string> basis_lines = lines_of(basis.text("job.prt"));
  EXPECT_TRUE(has_line(basis_lines, " You may restart this run starting with load step   13"));
  EXPECT_TRUE(has_line(basis_lines, " i.e parameter variation step no:  3"));

  std::string restart = replaced(varied_statics(1, offset), "  1       ARCAB   2",
                                 "  2       ARCAB   2");
  restart = replaced(restart, "RUN IDENTIFICATION\n  STAT01\n",
                     "  STAT01\nRUN IDENTIFICATION\n  STAT02\n");
  ASSERT_EQ(basis.restart(restart), kComplete)
      << basis.text("restart.txt") << basis.text("restart.prt");
  const std::vector<std::string> lines = lines_of(basis.text("restart.prt"));
  EXPECT_TRUE(has_line(lines, "   RESTART FROM LOAD STEP .............:     13"));
  // One step is run, the variation's third.
  EXPECT_NE(basis.text("restart.txt").find(" Load step    13 of    13"), std::string::npos)
      << basis.text("restart.txt");
  EXPECT_EQ(basis.text("restart.txt").find(" Load step    14"), std::string::npos);

  // Displacements, coordinates, element results and the vessel position.
  for (const int n : {39, 40, 41, 76}) {
    const std::vector<double> a = basis.system_doubles(n), b = whole.system_doubles(n);
    ASSERT_EQ(a.size(), b.size()) << "array " << n;
    ASSERT_FALSE(b.empty()) << "array " << n;
    double scale = 0.0;
    for (const double v : b) scale = std::max(scale, std::abs(v));
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i], b[i], 1e-10 * scale) << "array " << n << ", value " << i + 1;
    }
  }
  // The vessel stands three increments from the origin.
  const std::vector<double> vessel = basis.system_doubles(76);
  ASSERT_GE(vessel.size(), 3u);
  EXPECT_NEAR(vessel[0], 6.0, 1e-12);
  EXPECT_NEAR(vessel[1], 4.5, 1e-12);
}

// The system generation hands the analysis the first of the environment's
// current-model arrays (its integer data arrays in the model database):
// KEYPAR word 93 names them, and the fourth holds the profile's flag for a
// current-model file (0: the profile is in the input).
TEST(VesselOffsetVariation, TheSystemNamesTheEnvironmentsCurrentModelArrays) {
  const Job job(static_fixture("var_vessel.inp"), fixed_statics());
  ASSERT_EQ(job.exit_code(), kComplete) << job.report();
  const std::vector<std::int32_t> keypar = job.file_words("sys.db", 15);
  ASSERT_GE(keypar.size(), 93u);
  // The model database's table of the environments' integer arrays.
  const std::vector<std::int32_t> environments = job.file_words("model.db", 611);
  ASSERT_FALSE(environments.empty());
  EXPECT_EQ(keypar[92], environments[0]);
  EXPECT_GT(keypar[92], 399);
}

// After the last load group of a run with fixed parameters, a restart may
// add a load group or a parameter variation.
TEST(VesselOffsetVariation, ARunWithFixedParametersMayGoOnWithAGroupOrAVariation) {
  const Job fixed(static_fixture("var_vessel.inp"), fixed_statics());
  ASSERT_EQ(fixed.exit_code(), kComplete) << fixed.report();
  const std::vector<std::string> lines = lines_of(fixed.text("job.prt"));
  EXPECT_TRUE(has_line(lines, " You may restart this run starting with load step   11"));
  EXPECT_TRUE(has_line(lines, " i.e start again with load group no:  2"));
  EXPECT_TRUE(has_line(lines, "     or parameter variation step no:  1"));
}

// Yaw steps of 10 degrees turn the vessel support about the vessel origin.
TEST(VesselOffsetVariation, YawStepsTurnTheSupportAboutTheVesselOrigin) {
  const int steps = 2;
  const Job varied(static_fixture("var_vessel.inp"),
                   varied_statics(steps, "-1 0.0 0.0 0.0 3 10.0"));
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
  const std::string supported = static_fixture("var_midspan.inp");
  const Job changed(supported, static_fixture("var_midspan_static.inp"));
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
  std::string one_group = static_fixture("var_midspan_static.inp");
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

// The bundled catenary riser's static input in the storm current (its
// current profile at factor 1.0), as a parameter-variation run.
std::string storm_current_statics() {
  std::string s = bundled_example("catenary_riser_static.inp");
  s = replaced(s, "\n  0       0                       1.0",
               "\n  0       1                       1.0");
  s = replaced(s, "\nVOLU\n", "\nVOLU\nCURR\n");
  return replaced(s, "  1       CATRIS  1      0       1       1 ",
                  "  1       CATRIS  2      0       1       10");
}

// The bundled catenary riser in the storm current with `steps` current
// variation steps of 0.5 m/s at the first level.
std::string current_variation_statics(int steps) {
  return replaced(storm_current_statics(), "END\n",
                  "PARA VARI DEFI\n  " + std::to_string(steps) +
                      " 0 1 0 50 1.0E-6\nCURR VARI INCR\n  0.5 0.0\nLOSG PRIN CONT\n  1 1\nEND\n");
}

// The bundled catenary riser in the storm current (1 m/s at the surface):
// two current-variation steps of 0.5 m/s at the first level scale the whole
// profile by 1 + j 0.5, so the second step ends where a run with the
// current factor 2 ends.
TEST(CurrentVariation, TheVariedProfileActsAsTheScaledCurrent) {
  const std::string model = bundled_example("catenary_riser.inp");
  const std::string varied_input = current_variation_statics(2);
  std::string fixed_input =
      replaced(storm_current_statics(), "  1       CATRIS  2", "  1       CATRIS  1");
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

// A restart from the dump of the first variation step goes on with the
// current of the second: the increments count from the end of the load
// steps, as in the run that was not interrupted.
TEST(CurrentVariation, ARestartInsideTheVariationGoesOnWithTheVariedCurrent) {
  const std::string model = bundled_example("catenary_riser.inp");
  const Job whole(model, current_variation_statics(2));
  ASSERT_EQ(whole.exit_code(), kComplete) << whole.report();
  Job basis(model, current_variation_statics(1));
  ASSERT_EQ(basis.exit_code(), kComplete) << basis.report();
  std::string restart = replaced(current_variation_statics(1), "  1       CATRIS  2",
                                 "  2       CATRIS  2");
  restart = replaced(restart, "10      1       1       1      0\n",
                     "10      1       1       1      0\n  STAT01\n");
  restart = replaced(restart, "  STAT01\n'\nENVIRONMENT", "  STAT02\n'\nENVIRONMENT");
  ASSERT_EQ(basis.restart(restart), kComplete)
      << basis.text("restart.txt") << basis.text("restart.prt");
  EXPECT_TRUE(has_line(lines_of(basis.text("restart.prt")),
                       "   RESTART FROM LOAD STEP .............:     12"));
  expect_same_state(basis, kLoadSteps + 2, whole, kLoadSteps + 2);
  // The restart's step is not the first variation step over again.
  EXPECT_GT(basis.state(kLoadSteps + 2)[0][60], whole.state(kLoadSteps + 1)[0][60] + 0.1);
}

// A vertical elastic bar of stressfree length L between supports D apart,
// the lower one below: the tension at stressfree distance s from the lower
// end under the submerged weight w per length.
double bar_tension(double L, double D, double w, double EA, double s) {
  return (D - L) * EA / L - w * L / 2.0 + w * s;
}

// The anchor of a vertical line 100 m long is lowered to 100.1 m below the
// winch at its top, which keeps the whole line in tension; the winch then
// hauls in 7 m of the line as it hangs. The line's stressfree length
// becomes 90 m plus the part of the two top elements (5 m each) left
// outside, |x(node 19) - winch| - 7, taken back to its stressfree length
// with the strain of the top element; the tension along the line is then
// that of the shorter elastic bar.
TEST(WinchRun, HaulingInShortensTheVerticalLineToTheElasticBarOfTheNewLength) {
  const Job run(static_fixture("var_winch.inp"), static_fixture("var_winch_static.inp"));
  ASSERT_EQ(run.exit_code(), kComplete) << run.report();
  const double w = (0.040 - 1.025 * 0.0020) * 9.81, EA = 2.0e4, D = 100.1, dL = 7.0;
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
  EXPECT_NEAR(z[0], -100.1, 1e-9);
  EXPECT_NEAR(z[19], 0.0, 6.0 + 1e-9);
  EXPECT_GT(z[19], -1e-9);
}

}  // namespace
}  // namespace tendra::test::static_variation_runs_test
