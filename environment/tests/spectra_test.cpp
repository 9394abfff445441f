// Wave spectra: moments against closed forms and published energy
// relations, the grid and range of the spectrum routine, and the sea-state parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/waves/spectra.h"

namespace tendra::spectra_test {
namespace {

using Lines = std::vector<std::string>;
constexpr float kPi = 3.1415927f;
constexpr float kG = 9.81f;
constexpr float kTwoPi = 6.2831855f;

struct Moments {
  float m0, m1, m2;
};

// Trapezoidal moments of the spectrum routine's ordinates over n points from w0 with step dw.
Moments spec_moments(int code, std::vector<float> par, float w0, float dw, int n, float g = kG) {
  std::vector<float> s(static_cast<std::size_t>(n));
  int N = n, ierr = 0;
  // Negative limits ask SPEC for the caller's own range; it hands wmin back positive, and SPMOMS
  // then uses it as the start of the grid. For w0 = 0.05, dw = 0.001 and n = 20000 the last
  // ordinate lies at 20.049.
  float wmin = -w0, wmax = -(w0 + (n - 1) * dw);
  SPEC(s, N, wmin, wmax, dw, par, g, code, 0, kPi, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(N, n);
  Moments m{};
  float m3, m4, e2;
  SPMOMS(s, {}, wmin, N, dw, 1, m.m0, m.m1, m.m2, m3, m4, e2, 0, ierr);
  return m;
}

// Moments of A w^-5 exp(-B/w^4): (A/4) B^((n-4)/4) Gamma(1 - n/4).
double closed_moment(double A, double B, int n) {
  // Holds for n below 4, since Gamma(1 - n/4) has a pole at n = 4. For n = 0 it reduces to A/(4B).
  return A / 4.0 * std::pow(B, (n - 4) / 4.0) * std::tgamma(1.0 - n / 4.0);
}

TEST(Spectra, MomentsOfTheExponentialFormsMatchTheClosedForm) {
  struct Case {
    int code;
    std::vector<float> par;
    double A, B;
  };
  const float hs = 4.0f, t1 = 8.0f, wp = 0.8f;
  // The parameters are restated as A and B of the exponential form. For code 1, Hs = 4 and T1 = 8
  // give A = 0.676 and B = 0.169, hence m0 = A/(4B) = 1.001, close to Hs^2/16 = 1. Code 3 has a
  // peak factor of 1, which keeps the closed form valid.
  const Case cases[] = {
      {1, {hs, t1}, 173.0 * hs * hs / std::pow(t1, 4), 691.0 / std::pow(t1, 4)},
      {2, {hs}, 0.0081 * kG * kG, 3.11 / (hs * hs)},
      {3, {wp, 0.01f, 1.25f, 1.0f, 0.07f, 0.09f}, 0.01 * kG * kG, 1.25 * std::pow(wp, 4)},
  };
  for (const Case& c : cases) {
    const Moments m = spec_moments(c.code, c.par, 0.05f, 0.001f, 20000);
    EXPECT_NEAR(m.m0 / closed_moment(c.A, c.B, 0), 1.0, 2e-3) << c.code;
    EXPECT_NEAR(m.m1 / closed_moment(c.A, c.B, 1), 1.0, 3e-3) << c.code;
    // The w^-3 tail beyond the grid is missing from m2: added analytically.
    const double tail = c.A / (2.0 * 20.05 * 20.05);
    // Out there the exponential is practically 1, so the missing part is the integral of A w^-3
    // from 20.05 up, A/(2 * 20.05^2). For code 2 that is about 0.001 on an m2 of 0.78.
    EXPECT_NEAR((m.m2 + tail) / closed_moment(c.A, c.B, 2), 1.0, 5e-3) << c.code;
  }
}

TEST(Spectra, EnergyOfOchiHubbleAndBretschneider) {
  const float hs = 5.0f;
  // Ochi-Hubble: m0 = (H1^2 + H2^2)/16 with H1 = 0.84 Hs, H2 = 0.54 Hs.
  const Moments ochi = spec_moments(6, {hs}, 0.02f, 0.001f, 6000);
  // 0.84^2 + 0.54^2 = 0.9972, so for Hs = 5 the expected m0 is 1.558, a little under Hs^2/16 =
  // 1.5625.
  EXPECT_NEAR(ochi.m0 / ((0.84 * 0.84 + 0.54 * 0.54) * hs * hs / 16.0), 1.0, 5e-3);
  // Bretschneider of (Hs, T): m0 = Hs^2/16.
  const Moments b8 = spec_moments(8, {hs, 9.0f}, 0.05f, 0.001f, 8000);
  EXPECT_NEAR(b8.m0 / (hs * hs / 16.0), 1.0, 5e-3);
  // Of wind and fetch: the height is BRTHGT's, as SPECHS gives it.
  const std::vector<float> wind = {20.0f, 200000.0f};
  const float h7 = SPECHS(7, wind, kTwoPi, 0);
  // BRTHGT works in feet, so wind speed and fetch are divided by 0.3048 and the height is
  // multiplied by it: 20 m/s enters as 65.6 ft/s.
  EXPECT_NEAR(h7, BRTHGT(20.0f / 0.3048f, 200000.0f / 0.3048f) * 0.3048f, 1e-5);
  const Moments b7 = spec_moments(7, wind, 0.05f, 0.001f, 8000);
  EXPECT_NEAR(b7.m0 / (h7 * h7 / 16.0), 1.0, 5e-3);
}

TEST(Spectra, JonswapOfSeaStateHoldsItsEnergyForEveryGamma) {
  const float hs = 6.0f, tp = 11.0f;
  for (float gamma : {1.0f, 2.0f, 3.3f, 5.0f, 7.0f}) {
    const Moments m = spec_moments(9, {hs, tp, gamma}, 0.05f, 0.001f, 8000);
    // A larger gamma sharpens the peak and would add energy by itself, so the ratio stays near 1
    // when the overall level is lowered to match.
    EXPECT_NEAR(m.m0 / (hs * hs / 16.0), 1.0, 0.025) << gamma;
  }
  // Gamma 1 is Pierson-Moskowitz with alpha g^2 = 1.2905 * 1.4072^4 g^2 Hs^2/Tp^4.
  const std::vector<float> par = {hs, tp, 1.0f};
  std::vector<float> s(1);
  int n = 1, ierr = 0;
  float w = 0.7f, wmax = 0.7f;
  // One point with both limits at 0.7 puts the ordinate at that frequency into s[0], so level and
  // exponent are tested directly and not through an integral. With wp = 0.571 the expected value
  // is about 4.09.
  SPEC(s, n, w, wmax, 0.01f, par, kG, 9, 0, kPi, 6, ierr);
  const double wp = kTwoPi / tp;
  const double a = 1.2905 * std::pow(1.4072, 4) * hs * hs / std::pow(tp, 4) * kG * kG;
  EXPECT_NEAR(s[0] / (a * std::pow(0.7, -5) * std::exp(-1.25 * std::pow(wp / 0.7, 4))), 1.0, 1e-4);
}

TEST(Spectra, TorsethaugenHoldsItsEnergyInBothBranches) {
  struct Case {
    float hs, tp;
    bool swell;
  };
  for (const Case c : {Case{6.0f, 8.0f, false}, Case{4.0f, 16.0f, true}, Case{3.0f, 20.0f, true},
                       Case{8.0f, 10.0f, false}}) {
    const float tf = 6.6f * std::cbrt(c.hs);
    // Checks the case table itself: the branch turns at Tf = 6.6 Hs^(1/3), which is 11.99 s for Hs
    // = 6 (Tp = 8 is wind sea) and 10.48 s for Hs = 4 (Tp = 16 is swell).
    EXPECT_EQ(c.tp > tf, c.swell);
    const Moments m = spec_moments(10, {c.hs, c.tp}, 0.05f, 0.001f, 8000);
    EXPECT_NEAR(m.m0 / (c.hs * c.hs / 16.0), 1.0, 0.05) << c.hs << " " << c.tp;
  }
  // The secondary peak of a swell-dominated sea is a wind sea, seconds long.
  const TorsethaugenPeaks p = TORPAR(4.0f, 16.0f);
  EXPECT_GT(p.Tp2, 4.0f);
  EXPECT_LT(p.Tp2, 16.0f);
  // At Tp = Tf the sea counts as wind dominated without secondary energy.
  const float hs = 3.0f;
  const TorsethaugenPeaks w = TORPAR(hs, 6.6f * std::cbrt(hs));
  EXPECT_FLOAT_EQ(w.H1, hs);
  EXPECT_EQ(w.H2, 0.0f);
}

TEST(Spectra, GammaFunctionsAgreeWithTgamma) {
  for (float x : {-0.5f, -0.25f, 0.0f, 0.1f, 0.5f, 0.99f, 1.5f, 2.2f, 3.7f, 5.0f}) {
    // GAMFAC is the factorial function, Gamma(1 + x), so GAMFAC(5) is 120, while GAMMAF below
    // takes the argument of Gamma itself and gives 120 at 6.
    EXPECT_NEAR(GAMFAC(x) / std::tgamma(1.0 + x), 1.0, 2e-6) << x;
  }
  for (double x : {0.05, 0.3, 1.0, 1.7, 2.4, 2.5, 3.3, 6.0, 12.5}) {
    EXPECT_NEAR(GAMMAF(x) / std::tgamma(x), 1.0, 1e-5) << x;
  }
}

TEST(SpectraDeathTest, GammaOfANegativeIntegerEndsTheRun) {
  // Gamma(1 + x) has a pole at x = -2, and GAMFAC ends the process with status 1 there. The death
  // test runs the call in a child process, so the remaining tests go on.
  EXPECT_EXIT(GAMFAC(-2.0f), ::testing::ExitedWithCode(1), "");
}

TEST(Spectra, OwnRangeGridAndCoverageWarning) {
  const std::vector<float> par = {1.0f, 0.01f, 0.0f, 3.3f, 0.0f, 0.0f};
  std::vector<float> s(80);
  int n = 80, ierr = 0;
  // A lower limit above the upper one asks SPEC to choose the range itself. It settles on 64
  // ordinates from 0.5 to 0.5 + 63 * 0.0625 = 4.4375.
  float wmin = 100.0f, wmax = 0.0f;
  UnitCapture out(75);
  SPEC(s, n, wmin, wmax, 0.0625f, par, kG, 3, 0, kPi, 75, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n, 64);
  EXPECT_FLOAT_EQ(wmin, 0.5f);
  EXPECT_FLOAT_EQ(wmax, 4.4375f);
  EXPECT_TRUE(out.lines().empty());
  // Forty places cannot hold the 64 ordinates, so SPEC returns 32 and warns, with ierr still 0.
  // The limits are set again because the first call replaced them with its own range.
  n = 40;
  wmin = 100.0f;
  wmax = 0.0f;
  SPEC(s, n, wmin, wmax, 0.0625f, par, kG, 3, 0, kPi, 75, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n, 32);
  EXPECT_FLOAT_EQ(wmin + (n - 1) * 0.0625f, wmax);
  const Lines lines = out.lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "*** WARNING FROM SPEC -");
  EXPECT_EQ(lines[6], "*** COMPUTATION CONTINUES");
}

TEST(Spectra, GivenRangeAndRefusedRequests) {
  const std::vector<float> par = {4.0f, 8.0f};
  std::vector<float> s(50, -1.0f);
  int n = 50, ierr = 0;
  float wmin = -0.2f, wmax = -1.0f;
  SPEC(s, n, wmin, wmax, 0.1f, par, kG, 1, 0, kPi, 6, ierr);
  EXPECT_EQ(n, 50);
  EXPECT_FLOAT_EQ(wmin, 0.2f);
  // The step and N fix the grid: N stays 50 and s[10] lies at 1.2, beyond the 1.0 passed as the
  // upper limit.
  EXPECT_FLOAT_EQ(s[10], SPPMOS(4.0f, 8.0f, 0.2f + 10 * 0.1f, 1, kG, kPi));
  UnitCapture out(76);
  n = 50;
  wmin = 0.2f;
  wmax = -1.0f;
  s.assign(50, -1.0f);
  SPEC(s, n, wmin, wmax, 0.1f, par, kG, 1, 0, kPi, 76, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(s[0], -1.0f);
  n = 50;
  SPEC(s, n, wmin, wmax, 0.1f, par, kG, 11, 0, kPi, 76, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  EXPECT_EQ(lines, (Lines{"", "   *** ERROR RETURN FROM ROUTINE - SPEC   - ***",
                          "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", "",
                          "     INCONSISTENT SIGNS OF PARAMETERS WMIN AND WMAX", "",
                          "   *** ERROR RETURN FROM ROUTINE - SPEC   - ***",
                          "   *** AT OR NEAR LABEL   20, IERR =   -1   ***", "",
                          "     ***   ERROR IN SPEC   ***", "     IMPROPER SPECTRUM CODE :   11"}));
}

TEST(Spectra, ParametersThatDescribeNoSpectrumGiveOneZeroOrdinate) {
  struct Case {
    int code;
    std::vector<float> par;
  };
  const Case cases[] = {{1, {4, 0}},           {1, {0, 8}},        {4, {0, 0, 0, 3, 0, 0, 0}},
                        {8, {3, 0}},           {9, {4, 0, 3.3f}},  {9, {4, 10, 0}},
                        {9, {4, 10, 40.0f}},   {10, {4, -1}},      {7, {0, 1000}},
                        {3, {0, 0.01f, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    std::vector<float> s(30, -1.0f);
    std::vector<float> par = c.par;
    par.resize(7, 0.0f);
    int n = 30, ierr = 0;
    float wmin = 100.0f, wmax = 0.0f;
    SPEC(s, n, wmin, wmax, 0.05f, par, kG, c.code, 0, kPi, 6, ierr);
    EXPECT_EQ(ierr, 0);
    // A spectrum that cannot be formed is not an error: ierr stays 0, and the caller gets a single
    // zero ordinate with wmin left at its starting value.
    EXPECT_EQ(n, 1) << c.code;
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(wmin, 100.0f);
    EXPECT_FALSE(std::isnan(SPECTZ(c.code, par, kTwoPi, 0))) << c.code;
    EXPECT_FALSE(std::isnan(SPECTP(c.code, par, kTwoPi, 0))) << c.code;
  }
}

TEST(Spectra, GravityOutsideMetricUnitsIsWarnedInOneLine) {
  UnitCapture out(77);
  std::vector<float> s(100);
  int n = 100, ierr = 0;
  float wmin = 100.0f, wmax = 0.0f;
  const std::vector<float> par = {4.0f};
  SPEC(s, n, wmin, wmax, 0.05f, par, 32.174f, 2, 0, kPi, 77, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(n, 1);
  ASSERT_EQ(out.lines().size(), 1u);
  EXPECT_EQ(out.lines()[0].substr(0, 24), " *** WARNING FROM SPEC -");
}

TEST(Spectra, NumericalAndDerbyshireScottSpectra) {
  // Three frequencies come first, then their three ordinates. SPNUME interpolates linearly between
  // them and gives zero outside: 1.25 lies midway between 1.0 and 1.5, hence (2.0 + 0.4)/2 = 1.2.
  const std::vector<float> tab = {0.5f, 1.0f, 1.5f, 0.2f, 2.0f, 0.4f};
  // SPNUME keeps its last interval in j between calls, which is why the 0.75 further down tests a
  // step backwards.
  int j = 1;
  EXPECT_EQ(SPNUME(tab, 0.4f, j, 3), 0.0f);
  EXPECT_EQ(SPNUME(tab, 0.5f, j, 3), 0.2f);
  EXPECT_EQ(SPNUME(tab, 1.0f, j, 3), 2.0f);
  EXPECT_FLOAT_EQ(SPNUME(tab, 1.25f, j, 3), 1.2f);
  EXPECT_EQ(SPNUME(tab, 1.5f, j, 3), 0.4f);
  EXPECT_EQ(SPNUME(tab, 1.6f, j, 3), 0.0f);
  EXPECT_FLOAT_EQ(SPNUME(tab, 0.75f, j, 3), 1.1f);  // back below the remembered interval
  EXPECT_NEAR(SPECTP(5, tab, kTwoPi, 3), kTwoPi / 1.0f, 1e-6);
  // With the frequency equal to the peak frequency the exponential is 1, leaving 0.214 Hs^2 =
  // 1.926 for Hs = 3.
  EXPECT_FLOAT_EQ(SPSCOT(0, 0, 0, 3.0f, 0.9f, 0, 0, 0.9f), 0.214f * 9.0f);
}

TEST(Spectra, RangesOfTheTableAndTorsethaugenKinds) {
  const std::vector<float> tab = {0.5f, 1.0f, 1.5f, 0.2f, 2.0f, 0.4f};
  std::vector<float> s(20);
  int n = 20, ierr = 0;
  float wmin = 100.0f, wmax = 0.0f;
  SPEC(s, n, wmin, wmax, 0.25f, tab, kG, 5, 3, kPi, 6, ierr);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(wmin, 0.5f);
  EXPECT_EQ(wmax, 1.5f);
  EXPECT_EQ(std::vector<float>(s.begin(), s.begin() + 5),
            (std::vector<float>{0.2f, 1.1f, 2.0f, 1.2f, 0.4f}));
  // Torsethaugen: a lower limit below the increment is raised to it.
  const std::vector<float> tors = {4.0f, 12.0f};
  n = 200;
  wmin = 100.0f;
  wmax = 0.0f;
  s.assign(200, 0.0f);
  SPEC(s, n, wmin, wmax, 0.2f, tors, kG, 10, 0, kPi, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(wmin, 0.2f);
  EXPECT_FLOAT_EQ(wmax, wmin + (n - 1) * 0.2f);
  EXPECT_GT(s[1], 0.0f);
}

TEST(Spectra, SeaStateParametersFromTheSpectrum) {
  const std::vector<float> ochi = {5.0f};
  const float tp = SPECTP(6, ochi, kTwoPi, 0);
  const float tz = SPECTZ(6, ochi, kTwoPi, 0);
  EXPECT_NEAR(tp, kTwoPi / (0.7f * std::exp(-0.046f * 5.0f)) * 0.97, 1.0);
  EXPECT_GT(tz, 3.0f);
  EXPECT_LT(tz, tp);
  const std::vector<float> tors = {4.0f, 10.0f};
  const float tz10 = SPECTZ(10, tors, kTwoPi, 0);
  EXPECT_GT(tz10, 5.0f);
  EXPECT_LT(tz10, 10.0f);
  const std::vector<float> wind = {20.0f, 200000.0f};
  EXPECT_GT(SPECTP(7, wind, kTwoPi, 0), 1.0f);
  EXPECT_GT(SPECTZ(7, wind, kTwoPi, 0), 1.0f);
  // For gamma 1 the zero-crossing period is Tp/1.4072, here 7.106 s.
  EXPECT_NEAR(SPECTZ(9, std::vector<float>{4, 10, 1}, kTwoPi, 0), 10.0f / 1.4072f, 1e-4);
}

}  // namespace
}  // namespace tendra::spectra_test
