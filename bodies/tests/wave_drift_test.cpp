// Wave drift of a body: regular waves give a^2 D, the heading derivative is
// the direction slope of the table, a constant table in an irregular sea
// gives 2 D m0 of the sampled spectrum; the drift damping against its
// formulas; refusals as whole lines.
#include "bodies/forces/wave_drift.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/forces/body_spectra.h"
#include "environment/current/current_model.h"

namespace tendra::test::wave_drift_test {
namespace {

// These tests call the wave drift routines with tables simple enough for the result to be worked
// out by hand. The force tests go through wavf2a, which supplies the work arrays to WAVF2A and
// returns its outputs as a Drift. The damping tests call INWADD, FOWADD and FOWAD2 directly. Those
// that need a current use a fixture, because the current model is state shared between tests.
// Refusals are checked through the lines captured on unit kPrint.
constexpr int kPrint = 83;
constexpr float kPi = 3.1415927F;
constexpr float kG = 9.81F;
constexpr float kDH = 0.087266F;

// Drift coefficients at directions 0 .. steps pi/8 (a quarter turn by
// default) and frequencies 0.2 .. 2.0 (steps 0.2): D = c0 + c1 beta + c2 w.
struct DriftTable {
  // Directions run fastest in values, so with the default five directions the coefficient at
  // frequency index j and direction index i is values[j * 5 + i].
  DriftTable(float c0, float c1, float c2, int steps = 4) {
    for (int i = 0; i <= steps; ++i) dirs.push_back(i * kPi / 8.0F);
    for (int j = 1; j <= 10; ++j) freqs.push_back(0.2F * j);
    for (float w : freqs) {
      for (float b : dirs) values.push_back(c0 + c1 * b + c2 * w);
    }
  }
  std::vector<float> dirs, freqs, values;
};

struct Drift {
  // The forces and the period start at -1, so that an expected zero shows the routine wrote it.
  float F = -1.0F, dF = -1.0F, TP = -1.0F;
  int ierr = 0;
};

constexpr int kNfreq = 300;

// regular holds four equal blocks, one each for amplitudes, periods, phases and directions, hence
// the wave count of size / 4. An empty vector means no regular waves.
Drift wavf2a(int icode, const DriftTable& t, int irew, int iirw, const std::vector<float>& regular,
             const std::vector<std::int32_t>& record, const std::vector<float>& par, float psi,
             float dh = kDH) {
  Drift d;
  std::vector<float> S(2 * kNfreq), work(5 * 8), coef(t.freqs.size());
  const std::vector<float> spread = {0.6F, 2.0F};
  WAVF2A(icode, 1, irew, iirw, static_cast<int>(regular.size() / 4), regular, record, par, spread,
         kNfreq, S, 0.01F, work, coef, static_cast<int>(t.dirs.size()),
         static_cast<int>(t.freqs.size()), t.dirs, t.freqs, t.values, kG, psi, dh, d.F, d.dF, d.TP,
         kPrint, d.ierr);
  return d;
}

std::vector<std::string> errwar(const std::string& name, int label) {
  return {"", " *** ERROR RETURN FROM ROUTINE - " + name,
          " *** AT OR NEAR LABEL  " + std::to_string(label) + ", IERR =   -1   ***", ""};
}

TEST(WaveDrift, RegularWaveAtATabulatedPointGivesAmplitudeSquaredTimesTheCoefficient) {
  const DriftTable t(0.5F, 3.0F, -1.0F);
  // Two components: amplitudes, periods, phases, directions (global).
  const float psi = 0.25F;
  // The periods put the frequencies on the table nodes 0.6 and 1.4. Adding psi to the directions
  // leaves pi/8 and 3 pi/8 relative to the heading, also nodes, so interpolation plays no part.
  const std::vector<float> regular = {1.5F, 2.0F, 2.0F * kPi / 0.6F, 2.0F * kPi / 1.4F,
                                      0.3F, 1.0F, psi + kPi / 8.0F,  psi + 3.0F * kPi / 8.0F};
  const Drift d = wavf2a(1, t, 1, 0, regular, {}, {}, psi);
  ASSERT_EQ(d.ierr, 0);
  // 0.6 is frequency index 2 and 1.4 is index 6, which gives D1 = 0.5 + 1.178 - 0.6 = 1.078 and D2
  // = 0.5 + 3.534 - 1.4 = 2.634. The force is then 2.25 * 1.078 + 4 * 2.634 = 12.96.
  const float D1 = t.values[2 * 5 + 1], D2 = t.values[6 * 5 + 3];
  EXPECT_NEAR(d.F, 1.5F * 1.5F * D1 + 2.0F * 2.0F * D2, 2e-4F);
  EXPECT_FLOAT_EQ(d.TP, 2.0F * kPi / 1.4F);
}

TEST(WaveDrift, HeadingDerivativeIsMinusTheDirectionSlope) {
  const DriftTable t(0.5F, 3.0F, -1.0F);
  const float a = 1.5F, psi = 0.2F;
  const std::vector<float> regular = {a, 7.0F, 0.0F, psi + 0.7F};
  const Drift central = wavf2a(3, t, 1, 0, regular, {}, {}, psi);
  ASSERT_EQ(central.ierr, 0);
  // The table is entered at the wave direction minus psi, so turning the heading up moves down the
  // slope: -2.25 * 3 = -6.75. The table is linear in direction, so codes 2 and 3 must agree.
  EXPECT_NEAR(central.dF, -a * a * 3.0F, 2e-3F);
  const Drift forward = wavf2a(2, t, 1, 0, regular, {}, {}, psi);
  EXPECT_NEAR(forward.dF, -a * a * 3.0F, 2e-3F);
  EXPECT_NEAR(forward.F, central.F, 1e-6F);
}

TEST(WaveDrift, ConstantTableInAnIrregularSeaGivesTwiceTheCoefficientTimesM0) {
  const float D = 0.75F;
  const DriftTable t(D, 0.0F, 0.0F, 16);  // the whole turn
  std::vector<std::int32_t> record(14, 0);
  record[4] = 23;  // JONSWAP from Hs, Tp, gamma
  record[5] = 1;   // spreading
  record[12] = 5;  // directions
  const std::vector<float> par = {3.0F, 9.0F, 2.0F, 0, 0, 0};
  // The ordinates on the same grid, directly.
  std::vector<float> S(kNfreq), epar(6);
  int n = kNfreq, code = 0, ierr = 0;
  float dw = 0.01F, wmin = 100.0F, wmax = 0.0F;
  std::vector<float> pcopy = par;
  WAMSPC(23, n, pcopy, 1, code, kG, S, dw, wmin, wmax, epar, kPrint, ierr);
  double m0 = 0.0;
  // Trapezoidal sum over the same ordinates and step that wavf2a uses. The drift can therefore be
  // held to 1e-4 below, while m0 itself is only within 2 percent of 9 / 16.
  for (int k = 1; k < n; ++k) m0 += 0.5 * (S[k] + S[k - 1]) * 0.01;
  EXPECT_NEAR(m0, 3.0 * 3.0 / 16.0, 0.02 * 9.0 / 16.0);  // Hs^2 / 16
  const Drift d = wavf2a(1, t, 0, 1, {}, record, par, 0.3F);
  ASSERT_EQ(d.ierr, 0);
  EXPECT_NEAR(d.F, 2.0 * D * m0, 1e-4 * m0);
  // Near 2 pi / 9 = 0.698 one frequency step of 0.01 changes the period by about 0.13, so the peak
  // may fall on a neighbouring ordinate.
  EXPECT_NEAR(d.TP, 9.0F, 0.2F);
}

TEST(WaveDrift, TabulatedSpectraAddTheirDirections) {
  const DriftTable t(0.5F, 1.0F, 0.0F);
  std::vector<std::int32_t> record(14, 0);
  record[4] = 100;
  record[8] = 3;   // frequencies
  record[12] = 2;  // directions
  // Frequencies, directions, then one triangle spectrum per direction.
  const std::vector<float> par = {0.5F, 1.0F, 1.5F, 0.2F, 1.0F, 0.0F, 2.0F, 0.0F, 0.0F, 1.0F, 0.0F};
  const Drift d = wavf2a(1, t, 0, 1, {}, record, par, 0.0F);
  ASSERT_EQ(d.ierr, 0);
  // Areas 1.0 and 0.5 at directions 0.2 and 1.0.
  EXPECT_NEAR(d.F, 2.0F * (0.5F + 0.2F) * 1.0F + 2.0F * (0.5F + 1.0F) * 0.5F, 1e-4F);
  // Both triangles peak at frequency 1.0. The force expected above is 1.4 + 1.5 = 2.9.
  EXPECT_NEAR(d.TP, 2.0F * kPi / 1.0F, 1e-4F);
}

TEST(WaveDrift, NoWavesGiveNoDrift) {
  const DriftTable t(1.0F, 0.0F, 0.0F);
  const Drift d = wavf2a(3, t, 0, 0, {}, {}, {}, 0.0F);
  EXPECT_EQ(d.ierr, 0);
  EXPECT_EQ(d.F, 0.0F);
  EXPECT_EQ(d.dF, 0.0F);
}

TEST(WaveDrift, RefusedComputationCodesAndDirections) {
  const DriftTable t(1.0F, 0.0F, 0.0F);
  const std::vector<float> regular = {1.0F, 7.0F, 0.0F, 0.5F};
  const std::string trailer = "       Calculation of WAVE DRIFT FORCE";
  struct Case {
    int icode;
    float dh;
    std::vector<std::string> lines;
    int label;
  };
  // Codes 4 and -1 lie just outside the accepted 0 to 3. Code 3 is accepted, but its derivative
  // cannot use a zero increment.
  const Case cases[] = {
      {4,
       kDH,
       {"       ICODE =     4 Computation code ", "", "       must  be : -1 < ICODE < 4 "},
       100},
      {-1,
       kDH,
       {"       ICODE =    -1 Computation code ", "", "       must  be : -1 < ICODE < 4 "},
       100},
      {3,
       0.0F,
       {"       ICODE =     3 Derivation code ", "",
        "       > 1 means derivation w.r. vessel heading",
        "        direction increment = .00000E+00 out of order"},
       110},
  };
  for (const Case& c : cases) {
    UnitCapture out(kPrint);
    const Drift d = wavf2a(c.icode, t, 1, 0, regular, {}, {}, 0.0F, c.dh);
    EXPECT_EQ(d.ierr, -1);
    std::vector<std::string> expected = c.lines;
    for (const auto& l : errwar("WAVF2A", c.label)) expected.push_back(l);
    expected.push_back(trailer);
    EXPECT_EQ(out.lines(), expected);
  }
  {
    // 0.5 - 2.4 reduced is 4.38 rad, outside 0 .. pi/2.
    UnitCapture out(kPrint);
    const Drift d = wavf2a(1, t, 1, 0, regular, {}, {}, 2.4F);
    EXPECT_EQ(d.ierr, -1);
    const auto lines = out.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), trailer);
    // The report ends with the label line, a blank and the trailer, which puts the label third
    // from the end.
    EXPECT_EQ(lines[lines.size() - 3], " *** AT OR NEAR LABEL  300, IERR =   -1   ***");
  }
}

TEST(WaveDrift, DampingCoefficientsAtThePeriod) {
  // Periods 5, 10, 15; column k is k times the period.
  std::vector<float> table = {5.0F, 10.0F, 15.0F};
  for (int k = 1; k <= 6; ++k) {
    for (float p : {5.0F, 10.0F, 15.0F}) table.push_back(k * p);
  }
  std::array<float, 6> B{};
  int ierr = 0;
  // 7.5 lies between two rows, while 20 and 2 lie outside the table and must follow the end
  // slopes: column 2 at 20 gives 40, not the last row's 30.
  for (float tp : {7.5F, 20.0F, 2.0F}) {
    INWADD(3, table, tp, B, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(B[k], (k + 1) * tp, 1e-5F) << tp;
  }
}

// Resetting on both sides keeps a current set by one test out of the next; the failure test relies
// on finding none.
class WaveDriftDamping : public ::testing::Test {
 protected:
  void SetUp() override { current_model_reset(); }
  void TearDown() override { current_model_reset(); }
  // A uniform current (ux, uy) at every depth.
  static void uniform_current(float ux, float uy) {
    const std::vector<float> tab = {0.0F, -100.0F, ux, ux, uy, uy, 0.0F, 0.0F};
    int ierr = 0;
    CURPRO(1, 2, tab, 0, {}, {}, {}, {}, {}, ierr);
    // A failed ASSERT here leaves only this helper, and the calling test carries on.
    ASSERT_EQ(ierr, 0);
  }
};

TEST_F(WaveDriftDamping, StaticDampingScalesSurgeSwayAndYawByTheRelativeWater) {
  const std::vector<float> drift = {1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F};
  const std::vector<float> B = {0.1F, 0.2F, 0.3F, 0.4F, 0.5F, 0.6F};
  std::vector<float> state(12, 0.0F), fwdd(6, -1.0F);
  const std::vector<float> spread = {0.5F, 2.0F};
  int ierr = 0;
  FOWADD(0, 0.0F, drift, state, spread, B, fwdd, kPrint, ierr);  // at rest, no current
  for (float f : fwdd) EXPECT_EQ(f, 0.0F);
  uniform_current(0.8F, -0.3F);
  state[6] = 0.2F;
  state[7] = 0.4F;
  FOWADD(1, 0.0F, drift, state, spread, B, fwdd, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The water moves at 0.8 - 0.2 = 0.6 and -0.3 - 0.4 = -0.7 relative to the body. Projected on
  // the wave direction 0.5 this is 0.527 - 0.336 = 0.191.
  const float vw = std::cos(0.5F) * 0.6F + std::sin(0.5F) * (-0.7F);
  const float expected[6] = {0.1F * vw, 0.4F * vw, 0.0F, 0.0F, 0.0F, 3.6F * vw};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(fwdd[k], expected[k], 1e-6F) << k;
}

TEST_F(WaveDriftDamping, DynamicDampingActsOnTheVelocityRelativeToTheCurrent) {
  uniform_current(1.0F, 0.5F);
  std::vector<float> state(12, 0.0F);
  state[5] = 0.4F;  // heading
  // The nines stand in the heave, roll and pitch rates, which must not affect the result.
  const std::vector<float> vel = {2.0F, -1.0F, 9.0F, 9.0F, 9.0F, 0.3F};
  // Stored column by column: the surge row is 1.0, 0.3, 0.05.
  const std::vector<float> D = {1.0F, 0.2F, 0.1F, 0.3F, 2.0F, 0.4F, 0.05F, 0.6F, 3.0F};
  // A heading-free rotation of 90 degrees about x: R^T (a, b, c) = (a, c, -b).
  const std::vector<float> R = {1.0F, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, -1.0F, 0.0F};
  std::vector<float> F(6, 0.0F);
  int ierr = 0;
  FOWAD2(1, 0.0F, state, 1, vel, D, F, R, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const double c = std::cos(0.4), s = std::sin(0.4);
  // The current is turned into heading axes before it is subtracted, giving vr1 = 2 - 1.116 =
  // 0.884 and vr2 = -1 - 0.071 = -1.071. The yaw rate has no current part.
  const double vr1 = 2.0 - (1.0 * c + 0.5 * s), vr2 = -1.0 - (0.5 * c - 1.0 * s), r = 0.3;
  const double fx = -(1.0 * vr1 + 0.3 * vr2 + 0.05 * r);
  const double fy = -(0.2 * vr1 + 2.0 * vr2 + 0.6 * r);
  const double mz = -(0.1 * vr1 + 0.4 * vr2 + 3.0 * r);
  const double expected[6] = {fx, 0.0, -fy, 0.0, mz, 0.0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(F[k], expected[k], 1e-5) << k;
  // Any other mode only turns the given surge, sway and yaw.
  F = {1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F};
  FOWAD2(1, 0.0F, state, 2, vel, D, F, R, kPrint, ierr);
  // Force (1, 2, 0) becomes (1, 0, -2) and moment (0, 0, 6) becomes (0, 6, 0); the given 3, 4 and
  // 5 are dropped.
  const std::vector<float> turned = {1.0F, 0.0F, -2.0F, 0.0F, 6.0F, 0.0F};
  EXPECT_EQ(F, turned);
}

TEST_F(WaveDriftDamping, FailedCurrentIsReported) {
  // No current model: the evaluation fails with its two message lines.
  std::vector<float> state(12, 0.0F), fwdd(6), F(6);
  const std::vector<float> six(6, 1.0F), R = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  UnitCapture out(kPrint);
  int ierr = 0;
  FOWADD(1, 0.0F, six, state, six, six, fwdd, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  // Three lines come from the current evaluation and four from the error report, whose routine
  // name is thus at index 4.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].substr(0, 29), "     ERROR. Wrong data card. ");
  EXPECT_EQ(lines[4], " *** ERROR RETURN FROM ROUTINE - FOWADD");
  // Cleared so that the -1 below can only come from FOWAD2.
  ierr = 0;
  FOWAD2(1, 0.0F, state, 1, six, R, F, R, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
}

}  // namespace
}  // namespace tendra::test::wave_drift_test
