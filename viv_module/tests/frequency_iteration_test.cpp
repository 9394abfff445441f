// The response-frequency iteration against a fake eigen step whose natural
// frequency X is a function of the trial frequency F: the update rule, the
// limit of 21 analyses, the added-mass test and the f_hat of still water.
#include "viv_module/frequency_iteration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::frequency_iteration_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 52;
constexpr int kConsole = 53;
constexpr double kTwoPi = 6.283185307179586;

// A line of two elements, the second in still water, with one mode in the
// VIV plane per iteration frequency and the eigen step's X(F).
struct IterationRun {
  VIV_GROUP_TABLE table;
  std::array<float, 10> slots{};
  std::vector<std::int32_t> iwa = std::vector<std::int32_t>(8, 0);
  VivAnalysis r{iwa, table, 8, slots, kPrint};
  std::function<double(int mode, double trial)> X;
  int analyses = 0;
  std::vector<int> numbers;
  int label = 0, ierr = 0;

  explicit IterationRun(int nfreq, int response_type = 1) {
    table.control.response_type = response_type;
    table.sections.NSEGP = 1;
    table.sections.table = {1, 0, 0, 0, 0, 0};
    r.lcon = kConsole;
    r.NEL = 2;
    r.NFREQ = nfreq;
    r.VIVCTL[0] = 3;
    r.VIVCTL[1] = 2;
    r.elements = {1, 2};
    r.diameter = {0.5, 0.5};
    r.normal_current = {1.0, 0.0};
    r.strouhal = {0.2, 0.2};
    const std::size_t nf = static_cast<std::size_t>(nfreq);
    for (int j = 1; j <= nfreq; ++j) {
      r.F0.push_back(2.0 * j);
      r.MODE.push_back(j);
    }
    r.omega.assign(nf, 0.0);
    r.f_hz.assign(nf, 0.0);
    r.mode_shapes.assign(3 * nf, 0.0);
    r.mode_plot.assign(9 * nf, 0.0);
    r.added_mass.assign(2 * nf, 0.0);
    r.fhat.assign(2 * nf, 0.0F);
    r.mass_terms = 4;
    r.mass.assign(4 * nf, 0.0);
    r.mass[0] = 7.0;
    X = [](int mode, double) { return 2.0 * mode; };
    VivSteps s;
    s.CADMCO = [](VivAnalysis&, float fhat, int k, float& ca, int&) { ca = fhat + 10.0F * k; };
    s.UPDTAM = [](VivAnalysis&, int, int&) {};
    s.VIVEIG = [this](VivAnalysis&, int n, int&) {
      ++analyses;
      numbers.push_back(n);
    };
    // Modes 1..nfreq in the VIV plane after one that is not.
    s.RAREIG = [this](VivAnalysis& a, int& modes, int&) {
      modes = a.NFREQ;
      a.eigenvalues.clear();
      a.eigenvectors.clear();
      a.mode_flags = {0};
      a.mode_components.assign(9, -1.0);
      for (int m = 1; m <= modes; ++m) {
        // The trial frequency of the frequency in hand, as the added mass
        // of the fake's elements carries it.
        const double trial = kTwoPi * current_hz;
        a.eigenvalues.push_back(X(m, trial));
        for (int v = 1; v <= 3; ++v) a.eigenvectors.push_back(100.0 * m + v);
        a.mode_flags.push_back(1);
        for (int v = 1; v <= 9; ++v) a.mode_components.push_back(1000.0 * m + v);
      }
    };
    s.NOREIG = [](VivAnalysis&, int&) {};
    set_viv_steps(s);
  }
  ~IterationRun() { reset_viv_steps(); }

  double current_hz = 0.0;

  Lines run() {
    // The fake's eigen step sees the trial through the Hz value the
    // iteration stores before each analysis.
    VivSteps s = viv_steps();
    auto eig = s.VIVEIG;
    s.VIVEIG = [this, eig](VivAnalysis& a, int n, int& e) {
      const int j = std::abs(n);
      current_hz = j >= 1 ? a.f_hz[static_cast<std::size_t>(j - 1)] : 0.0;
      eig(a, n, e);
    };
    set_viv_steps(s);
    UnitCapture print(kPrint);
    UnitCapture console(kConsole);
    iterate_response_frequencies(r, label, ierr);
    console_lines = console.lines();
    return print.lines();
  }
  Lines console_lines;
};

bool has(const Lines& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST(FrequencyIteration, TrialBelowTheNaturalFrequencyReachesItAfterOneUpdate) {
  IterationRun it(1);
  it.X = [](int, double) { return 2.5; };
  it.run();
  ASSERT_EQ(it.ierr, 0);
  EXPECT_EQ(it.analyses, 2);
  EXPECT_EQ(it.r.omega[0], 2.5);
  EXPECT_DOUBLE_EQ(it.r.f_hz[0], 2.5 / kTwoPi);
  EXPECT_TRUE(has(it.console_lines, "        Converged after     2 iterations"));
}

TEST(FrequencyIteration, TrialAboveApproachesByHalvesAndIsAcceptedInTheSeventh) {
  IterationRun it(1);
  it.X = [](int, double) { return 1.5; };
  it.run();
  ASSERT_EQ(it.ierr, 0);
  EXPECT_EQ(it.analyses, 7);
  // After six halvings the trial lies 0.5 / 64 = 0.0078125 rad/s above.
  EXPECT_NEAR(it.r.f_hz[0] * kTwoPi, 1.5 + 0.0078125, 1e-12);
  EXPECT_TRUE(has(it.console_lines, "        Iteration no.  6    Frequency :    0.23998 (Hz)."));
  EXPECT_TRUE(has(it.console_lines, "        Converged after     7 iterations"));
  EXPECT_TRUE(has(it.console_lines, "        " + std::string(51, '=')));
}

TEST(FrequencyIteration, AMovingNaturalFrequencyStopsAfterTwentyOneAnalyses) {
  IterationRun it(1);
  it.X = [](int, double trial) { return trial + 1.0; };
  const Lines print = it.run();
  ASSERT_EQ(it.ierr, 0);
  EXPECT_EQ(it.analyses, 21);
  EXPECT_TRUE(has(it.console_lines, "        NOT converged after    21 iterations"));
  EXPECT_TRUE(has(print, "        WARNING: Frequency     1"));
  EXPECT_TRUE(has(print, "        did NOT converge after    21 iterations"));
  EXPECT_TRUE(has(print, "    Added mass is not constant. Eigenvalue iterations"));
  EXPECT_TRUE(has(print, "    will be preformed to find the response frequencies"));
}

TEST(FrequencyIteration, ConstantAddedMassServesEveryFrequencyWithOneAnalysis) {
  IterationRun it(3);
  it.table.sections.table = {1, 0, 4, 0, 0, 0};
  it.table.added_mass.ids = {4};
  it.table.added_mass.curves = {VivCurve{{0.1F, 0.5F, 0.9F}, {1.0F, 1.0F, 1.00005F}}};
  const Lines print = it.run();
  ASSERT_EQ(it.ierr, 0);
  EXPECT_EQ(it.numbers, (std::vector<int>{-1}));
  EXPECT_TRUE(has(print, "    Added mass is constant. All response frequencies and"));
  EXPECT_TRUE(has(print, "    mode shapes are found in a single eigenvalue analysis."));
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(it.r.omega[static_cast<std::size_t>(j - 1)], 2.0 * j);
    // The mass matrix of frequency 1 serves the others.
    EXPECT_EQ(it.r.mass[static_cast<std::size_t>(4 * (j - 1))], 7.0);
    // Mode shape and plot shape of mode j.
    EXPECT_EQ(it.r.mode_shapes[static_cast<std::size_t>(3 * (j - 1))], 100.0 * j + 1);
    EXPECT_EQ(it.r.mode_plot[static_cast<std::size_t>(9 * (j - 1))], 1000.0 * j + 1);
  }
  const auto converged = std::count(it.console_lines.begin(), it.console_lines.end(),
                                    "        Converged after     1 iterations");
  EXPECT_EQ(converged, 3);
}

TEST(FrequencyIteration, AddedMassTestTakesTheBuiltInCurvesOfEachResponseType) {
  struct Case {
    int response_type, property;
    bool constant;
  };
  // The built-in cross-flow curve (-0.6 to 2.2) and the in-line curve (0 to
  // 1.02, whatever the property) vary; a flat user curve does not.
  for (const Case c : {Case{1, 0, false}, Case{2, 4, false}, Case{1, 4, true}}) {
    VIV_GROUP_TABLE t;
    t.control.response_type = c.response_type;
    t.sections.NSEGP = 1;
    t.sections.table = {1, 0, c.property, 0, 0, 0};
    t.added_mass.ids = {4};
    t.added_mass.curves = {VivCurve{{0.1F, 0.9F}, {0.8F, 0.8F}}};
    UnitCapture print(kPrint);
    EXPECT_EQ(added_mass_is_constant(t, kPrint), c.constant) << c.response_type << c.property;
  }
}

TEST(FrequencyIteration, StillWaterTakesItsOwnNonDimensionalFrequency) {
  IterationRun it(1);
  std::vector<float> seen;
  VivSteps s = viv_steps();
  s.CADMCO = [&seen](VivAnalysis&, float fhat, int, float& ca, int&) {
    seen.push_back(fhat);
    ca = 1.0F;
  };
  set_viv_steps(s);
  it.run();
  ASSERT_EQ(it.ierr, 0);
  // Element 1: 0.2 f D / (U St) at f = 2 / 2 pi; element 2 in still water.
  const float moving = static_cast<float>(0.2 * (2.0 / kTwoPi) * 0.5 / (1.0 * 0.2));
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_FLOAT_EQ(seen[0], moving);
  EXPECT_EQ(seen[1], 1.0F);
  EXPECT_FLOAT_EQ(it.r.fhat[0], moving);
  EXPECT_EQ(it.r.fhat[1], 1.5F);
}

TEST(FrequencyIteration, AFrequencyWithoutItsModeInTheVivPlaneIsRefused) {
  IterationRun it(2);
  VivSteps s = viv_steps();
  auto rareig = s.RAREIG;
  s.RAREIG = [rareig](VivAnalysis& a, int& m, int& e) {
    rareig(a, m, e);
    a.mode_flags = {0, 1, 0};  // only one mode in the VIV plane
  };
  set_viv_steps(s);
  const Lines print = it.run();
  EXPECT_EQ(it.ierr, -1);
  EXPECT_EQ(it.label, 7200);
  EXPECT_TRUE(has(print, "   *** Error in frequency arrays ***"));
}

}  // namespace
}  // namespace tendra::test::frequency_iteration_test
