// Sea states of the body loads: parametric spectra against the moments and
// peak of A w^-5 exp(-B/w^4) in closed form, the automatic frequency range,
// the spectrum type mapping, spreading weights and direction averages, the
// characteristic period, and the refusals and warnings as whole lines.
#include "bodies/forces/body_spectra.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/forces/directional_spreading.h"
#include "environment/waves/spectra.h"

namespace tendra::test::body_spectra_test {
namespace {

constexpr int kPrint = 82;
constexpr float kPi = 3.1415927F;
// Gravity in metres and seconds. WAMSPC prints a warning for several types when it gets 32.17, so
// the mapping test needs this value for its silent output.
constexpr float kG = 9.81F;

// Closing lines printed for WAMSPC, UNDIR and WAVETP. A three-digit label gets one more blank to
// fill four places. SISPEC and SIRFAC end in another form, so their tests do not use this helper.
std::vector<std::string> errwar(const std::string& name, int label) {
  return {"", " *** ERROR RETURN FROM ROUTINE - " + name,
          " *** AT OR NEAR LABEL " + std::string(label < 1000 ? " " : "") + std::to_string(label) +
              ", IERR =   -1   ***",
          ""};
}

struct Grid {
  // N goes in as the room and comes back as the number of ordinates in use. WMIN = 100 and WMAX =
  // 0 leave the range automatic, since positive limits can widen it and these two cannot. With
  // 4000 steps of 0.005 the grid may reach 20 rad/s.
  std::vector<float> S = std::vector<float>(4000, 0.0F);
  int N = 4000;
  float WMIN = 100.0F, WMAX = 0.0F, DW = 0.005F;
  int ierr = 0;
};

// Works on its own copy of the grid and returns it, so the caller has to assign the result. The
// capture takes up what SISPEC prints, and the parameters are padded with zeros to eight words.
Grid sispec(int code, std::vector<float> par, Grid g = Grid{}) {
  UnitCapture quiet(kPrint);
  par.resize(8, 0.0F);
  SISPEC(g.S, g.N, g.WMIN, g.WMAX, g.DW, par, kG, code, 0, kPi, kPrint, g.ierr);
  return g;
}

// Trapezoidal m0 and the frequency of the largest ordinate.
void moments(const Grid& g, double& m0, double& wpeak) {
  // Runs over the N ordinates in use, not the whole vector. Of equal ordinates the first counts as
  // the peak, since the comparison is strict.
  m0 = 0.0;
  int kmax = 0;
  for (int k = 0; k < g.N; ++k) {
    if (k > 0) m0 += 0.5 * (g.S[k] + g.S[k - 1]) * g.DW;
    if (g.S[k] > g.S[kmax]) kmax = k;
  }
  wpeak = g.WMIN + kmax * g.DW;
}

// A w^-5 exp(-B/w^4) has m0 = A/(4B) and its peak at (4B/5)^(1/4); the
// significant range leaves out about B/w_hi^4 of m0.
TEST(BodySpectra, PiersonMoskowitzAndPlainJonswapMeetTheClosedForms) {
  // For code 1, A = 173 * 16 / 4096 = 0.676 and B = 691 / 4096 = 0.169, so m0 is 1.0015 and the
  // peak lies at 0.606 rad/s. Code 3 has a peak factor of 1, which reduces JONSWAP to the same
  // form with B = 1.25 * 0.6^4 = 0.162 and the peak at 0.6.
  const double hs = 4.0, t1 = 8.0, wp = 0.6, alpha = 0.0081, beta = 1.25;
  struct Case {
    int code;
    std::vector<float> par;
    double A, B;
  };
  const Case cases[] = {
      {1, {float(hs), float(t1)}, 173.0 * hs * hs / std::pow(t1, 4), 691.0 / std::pow(t1, 4)},
      {2, {float(hs)}, 0.0081 * kG * kG, 3.11 / (hs * hs)},
      {3,
       {float(wp), float(alpha), float(beta), 1.0F, 0.07F, 0.09F},
       alpha * kG * kG,
       beta * std::pow(wp, 4)},
  };
  for (const Case& c : cases) {
    const Grid g = sispec(c.code, c.par);
    ASSERT_EQ(g.ierr, 0);
    double m0 = 0.0, wpeak = 0.0;
    moments(g, m0, wpeak);
    // For code 1 the range ends near 3.14 rad/s, so about 0.169 / 97.4 = 0.17 per cent of m0 is
    // cut off, inside the 0.4 per cent allowed.
    EXPECT_NEAR(m0, c.A / (4.0 * c.B), 4e-3 * c.A / (4.0 * c.B)) << c.code;
    EXPECT_NEAR(wpeak, std::pow(4.0 * c.B / 5.0, 0.25), g.DW) << c.code;
  }
}

TEST(BodySpectra, GridFollowsTheSignificantRangeOrTheGivenLimits) {
  // Code 1, T1 = 8: reference 2 pi / 8, range 0.4 to 4 times it.
  const float w0 = 2.0F * kPi / 8.0F;
  Grid g;
  g.DW = 0.05F;
  g = sispec(1, {4.0F, 8.0F}, g);
  // 0.4 * 0.7854 / 0.05 = 6.28 is cut to 6, so the grid starts at 0.3, a whole number of steps.
  const float lower = static_cast<float>(static_cast<int>(0.4F * w0 / 0.05F)) * 0.05F;
  const int top = static_cast<int>(4.0F * w0 / 0.05F);
  EXPECT_FLOAT_EQ(g.WMIN, lower);
  // 62 steps reach 3.1, and (3.1 - 0.3) / 0.05 gives 56 ordinates, the last at 3.05. The 0.01
  // keeps a quotient that rounds to just under 56 from being cut to 55.
  EXPECT_EQ(g.N, static_cast<int>((top * 0.05F - lower) / 0.05F + 0.01F));
  EXPECT_FLOAT_EQ(g.WMAX, lower + (g.N - 1) * 0.05F);
  // The recorded width uses the upper end before it is rounded to the grid: 3.1416 - 0.3 = 2.8416,
  // not 2.8.
  EXPECT_FLOAT_EQ(body_spectrum_record().width, 4.0F * w0 - lower);

  // A range starting below DW starts at DW; given limits widen the range.
  Grid low;
  low.DW = 0.5F;
  low = sispec(1, {4.0F, 8.0F}, low);
  // 0.314 / 0.5 is cut to 0, and a grid starting there would put a zero under w^-5.
  EXPECT_FLOAT_EQ(low.WMIN, 0.5F);
  Grid wide;
  wide.DW = 0.05F;
  wide.WMIN = 0.1F;
  wide.WMAX = 5.0F;
  wide = sispec(1, {4.0F, 8.0F}, wide);
  EXPECT_NEAR(wide.WMIN, 0.1F, 1e-6F);
  // Both limits lie outside the automatic range and replace its ends: 4.9 / 0.05 gives 98
  // ordinates.
  EXPECT_EQ(wide.N, static_cast<int>((5.0F - 0.1F) / 0.05F + 0.01F));

  // Negative limits: exactly the entry N from -WMIN.
  Grid given;
  // Seven ordinates from 0.3 in steps of 0.15 end at 0.3 + 6 * 0.15 = 1.2, which agrees with WMAX.
  // S[2] then belongs to 0.6 rad/s and is compared with SPPMOS directly.
  given.N = 7;
  given.WMIN = -0.3F;
  given.WMAX = -1.2F;
  given.DW = 0.15F;
  given = sispec(1, {4.0F, 8.0F}, given);
  EXPECT_EQ(given.N, 7);
  EXPECT_FLOAT_EQ(given.WMIN, 0.3F);
  EXPECT_FLOAT_EQ(given.WMAX, 1.2F);
  EXPECT_FLOAT_EQ(given.S[2], SPPMOS(4.0F, 8.0F, 0.6F, 1, kG, kPi));
}

TEST(BodySpectra, NoSeaGivesOneZeroOrdinate) {
  for (int code : {0, 1, 2, 3, 9}) {
    Grid g;
    // Set to 5 so that the zero has to be written. A first parameter of 0 counts as a calm sea and
    // not as an error, whichever of these codes is given.
    g.S[0] = 5.0F;
    g = sispec(code, {0.0F, 8.0F, 0.0F}, g);
    EXPECT_EQ(g.ierr, 0) << code;
    EXPECT_EQ(g.N, 1) << code;
    EXPECT_EQ(g.S[0], 0.0F) << code;
  }
}

TEST(BodySpectra, SpectrumEvaluationRefusalsAndCoverageWarning) {
  {
    UnitCapture out(kPrint);
    Grid g;
    std::vector<float> par(8, 1.0F);
    // For code 10 the label lines come first and the reason after them, the reverse of the order
    // in WAMSPC and UNDIR.
    SISPEC(g.S, g.N, g.WMIN, g.WMAX, g.DW, par, kG, 10, 0, kPi, kPrint, g.ierr);
    EXPECT_EQ(g.ierr, -1);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{"", "   *** ERROR RETURN FROM ROUTINE - SISPEC - ***",
                                        "   *** AT OR NEAR LABEL  100, IERR =   -1   ***", "", "",
                                        "", "", "      ***   ERROR IN SISPEC   ***",
                                        "      IMPROPER SPECTRUM CODE :   10"}));
  }
  {
    UnitCapture out(kPrint);
    Grid g;
    // Two negative limits ask for a grid exactly as given, positive ones for a widened range, so
    // one of each is refused.
    g.WMIN = -0.2F;
    g.WMAX = 2.0F;
    std::vector<float> par = {4.0F, 8.0F};
    SISPEC(g.S, g.N, g.WMIN, g.WMAX, g.DW, par, kG, 1, 0, kPi, kPrint, g.ierr);
    EXPECT_EQ(g.ierr, -1);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{"", "   *** ERROR RETURN FROM ROUTINE - SISPEC - ***",
                                        "   *** AT OR NEAR LABEL  200, IERR =   -1   ***", "",
                                        "      INCONSISTENT SIGNS OF PARAMETERS WMIN AND WMAX"}));
  }
  {
    // 20 frequencies of 0.05 rad/s cover 1.0 of a range 0.15 .. 3.14.
    body_spectrum_reset();
    UnitCapture out(kPrint);
    Grid g;
    // Twenty steps reach 1.0 while the range runs to 3.1416. The grid is cut there, which leaves
    // (1.0 - 0.3) / 0.05 = 14 ordinates, and the result is still usable: ierr stays 0.
    g.N = 20;
    g.DW = 0.05F;
    std::vector<float> par = {4.0F, 8.0F};
    SISPEC(g.S, g.N, g.WMIN, g.WMAX, g.DW, par, kG, 1, 0, kPi, kPrint, g.ierr);
    EXPECT_EQ(g.ierr, 0);
    EXPECT_EQ(g.N, 14);  // 0.3 up to 20 x 0.05
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "", "", "", "       *** WARNING FROM SISPEC -",
                               "           Number of frequencies times frequency increment",
                               "           (   20 *   0.0500 =   1.0000 ) is less than ",
                               "           wave frequency range (   0.3000 -   3.1416 )",
                               "           ie. You do not cover the spectrum frequency range", "",
                               "       *** Increase NUMBER OF FREQUENCIES or reduce TIME STEP",
                               "       *** Computation continues"}));
  }
}

TEST(BodySpectra, TypeCodesMapOntoEvaluators) {
  struct Case {
    int iwasp;
    std::vector<float> par;
    int code;
    std::array<float, 6> epar;
  };
  // Expected parameters for code 3: peak frequency, level, 1.25, peak factor and two widths. For
  // Hs = 4, Tp = 10 and a factor of 1 the level is 5.061 * 16 / 10000 = 0.0081.
  const auto jonswap = [](float hs, float tp, float gamma) {
    return std::array<float, 6>{
        2.0F * kPi / tp, 5.061F * hs * hs * (1.0F - 0.287F * std::log(gamma)) / std::pow(tp, 4.0F),
        1.25F,           gamma,
        0.07F,           0.09F};
  };
  // Tp / sqrt(Hs) of 3.6, 5.0 and 4.3 with Hs = 4.
  const float g43 = std::exp(
      3.484F * (1.0F - 0.1975F * (0.036F - 0.0056F * 4.3F) * std::pow(8.6F, 4.0F) / 16.0F));
  // Type 22 derives the peak factor from Tp / sqrt(Hs): 3.6 gives 5, 5.0 gives 1, and 4.3 between
  // them gives exp(3.484 * 0.195) = 1.97. Type 13 scales its period by 1.0864 before using code 1.
  const Case cases[] = {
      {11, {3.0F}, 2, {3.0F, 0, 0, 0, 0, 0}},
      {12, {3.0F, 7.0F}, 1, {3.0F, 7.0F, 0, 0, 0, 0}},
      {13, {3.0F, 7.0F}, 1, {3.0F, 7.0F * 1.0864F, 0, 0, 0, 0}},
      {21, {0.6F, 0.01F, 1.3F, 2.0F, 0.08F, 0.1F}, 3, {0.6F, 0.01F, 1.3F, 2.0F, 0.08F, 0.1F}},
      {22, {4.0F, 7.2F}, 3, jonswap(4.0F, 7.2F, 5.0F)},
      {22, {4.0F, 10.0F}, 3, jonswap(4.0F, 10.0F, 1.0F)},
      {22, {4.0F, 8.6F}, 3, jonswap(4.0F, 8.6F, g43)},
      {23, {4.0F, 9.0F, 2.5F}, 3, jonswap(4.0F, 9.0F, 2.5F)},
      {24, {4.0F, 9.0F}, 9, {4.0F, 9.0F, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    int n = 10, code = 0, ierr = 0;
    float dw = 0.1F, wmin = 100.0F, wmax = 0.0F;
    std::array<float, 6> epar{};
    std::vector<float> S(20), par = c.par;
    par.resize(6, 0.0F);
    UnitCapture out(kPrint);
    WAMSPC(c.iwasp, n, par, 0, code, kG, S, dw, wmin, wmax, epar, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(code, c.code) << c.iwasp;
    // The absolute part of 1e-9 serves the expected zeros, for which the relative part vanishes.
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(epar[i], c.epar[i], 1e-5F * std::fabs(c.epar[i]) + 1e-9F) << c.iwasp << " " << i;
    EXPECT_TRUE(out.lines().empty());
  }
}

TEST(BodySpectra, TypeMappingRefusesUnknownCodesAndWarnsOfOtherUnits) {
  int n = 10, code = 0, ierr = 0;
  float dw = 0.1F, wmin = 100.0F, wmax = 0.0F;
  std::array<float, 6> epar{};
  std::vector<float> S(20), par = {4.0F, 9.0F, 0, 0, 0, 0};
  {
    UnitCapture out(kPrint);
    WAMSPC(14, n, par, 1, code, kG, S, dw, wmin, wmax, epar, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<std::string> expected = {
        "     *** ERROR *** Wave spectrum type code , IWASP =    14 Illegal value"};
    for (const auto& l : errwar("WAMSPC", 100)) expected.push_back(l);
    EXPECT_EQ(out.lines(), expected);
  }
  // Still -1 from the refusal above; cleared so that the checks in the loop do not depend on
  // WAMSPC doing it.
  ierr = 0;
  for (int iwasp : {11, 12, 22, 23, 24}) {
    UnitCapture out(kPrint);
    WAMSPC(iwasp, n, par, 0, code, 32.17F, S, dw, wmin, wmax, epar, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    // Type 12 maps to code 1, whose 173 Hs^2 / T1^4 contains no g and scales with the unit of Hs,
    // so it has nothing to warn about.
    if (iwasp == 12) {
      EXPECT_TRUE(out.lines().empty());
    } else {
      EXPECT_EQ(out.lines(),
                (std::vector<std::string>{
                    " *** WARNING FROM WAMSPC - SPECTRUM TYPE IWASP =  " + std::to_string(iwasp) +
                    " ASSUMES METRES AND SECONDS, G =  32.170    "}));
    }
  }
}

TEST(BodySpectra, SpreadingWeightsIntegrateToOne) {
  const float n = 2.0F, theta0 = 0.3F;
  // dirs takes three columns of ndir words: the angle, its sine and its cosine.
  std::vector<float> dirs(9), w(3);
  int ndir = 3, ierr = 0;
  const std::vector<float> spread = {theta0, n};
  SIRFAC(1, spread, ndir, dirs, w, 2, 0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // cos^2(pi/4) = 0.5, so norm = 0.7854 * (0.25 + 1 + 0.25) = 1.178 and the weights are 0.424,
  // 0.849 and 0.424. The directions leave out the ends a quarter turn from theta0, where the
  // cosine is 0.
  const float c = std::pow(std::cos(kPi / 4.0F), n);
  const float norm = (kPi / 4.0F) * (0.5F * c + 1.0F + 0.5F * c);  // trapezoid
  const float expected_dirs[] = {theta0 - kPi / 4.0F, theta0, theta0 + kPi / 4.0F};
  const float expected_w[] = {c / norm, 1.0F / norm, c / norm};
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(dirs[j], expected_dirs[j], 1e-6F);
    EXPECT_NEAR(dirs[3 + j], std::sin(expected_dirs[j]), 1e-6F);
    EXPECT_NEAR(dirs[6 + j], std::cos(expected_dirs[j]), 1e-6F);
    EXPECT_NEAR(w[j], expected_w[j], 1e-6F);
  }
  // Many directions: the trapezoid of cos^n over (-pi/2, pi/2) is 1.
  std::vector<float> d41(123), w41(41);
  ndir = 41;
  SIRFAC(1, std::vector<float>{0.0F, 4.0F}, ndir, d41, w41, 2, 0, kPrint, ierr);
  double integral = 0.0;
  for (int j = 1; j < 41; ++j) integral += 0.5 * (w41[j] + w41[j - 1]) * (d41[j] - d41[j - 1]);
  EXPECT_NEAR(integral, 1.0, 1e-5);
  // The sum option: weights add up to 1.
  SIRFAC(1, std::vector<float>{0.0F, 4.0F}, ndir, d41, w41, 1, 0, kPrint, ierr);
  // Option 1 makes weights for a plain sum, so the spacing of the directions does not enter here
  // as it does in the integral above.
  double sum = 0.0;
  for (float v : w41) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-5);
  // Long-crested: one direction of weight 1.
  ndir = 5;
  SIRFAC(0, spread, ndir, dirs, w, 2, 0, kPrint, ierr);
  // ndir went in as 5 and is changed by the call, so a caller has to read it back before looping
  // over the directions.
  EXPECT_EQ(ndir, 1);
  EXPECT_EQ(dirs[0], theta0);
  EXPECT_EQ(w[0], 1.0F);
}

TEST(BodySpectra, OneSpreadingDirectionCannotBeNormalisedByTheTrapezoid) {
  std::vector<float> dirs(3), w(1);
  // Goes in as 0 and comes back as 1. A single direction leaves the trapezoid without an interval,
  // so its sum is 0 and cannot be divided by.
  int ndir = 0, ierr = 0;
  UnitCapture out(kPrint);
  SIRFAC(1, std::vector<float>{0.0F, 2.0F}, ndir, dirs, w, 2, 0, kPrint, ierr);
  EXPECT_EQ(ndir, 1);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 3u);
  // The block ends with the name, the label and one more line, so the name stands third from the
  // end. Text printed ahead of it is left open.
  EXPECT_EQ(lines[lines.size() - 3], "   *** ERROR RETURN FROM ROUTINE - SIRFAC - ***");
}

TEST(BodySpectra, DirectionAverageOfTablesInDirection) {
  // Directions 0 .. 2 pi in steps of pi/6; column k is constant k, or linear
  // in direction.
  std::vector<float> drdir;
  for (int i = 0; i <= 12; ++i) drdir.push_back(i * kPi / 6.0F);
  const int nd = 13, nf = 2;
  std::vector<float> constant(nd * nf), linear(nd * nf);
  for (int k = 0; k < nf; ++k) {
    for (int i = 0; i < nd; ++i) {
      // Direction runs fastest: direction i of frequency k is word k * nd + i.
      constant[k * nd + i] = 2.0F + k;
      linear[k * nd + i] = (1.0F + k) * drdir[i];
    }
  }
  std::vector<float> result(nf), work(5 * 21);
  int ierr = 0;
  // Constant table: the normalised weights return it.
  UNDIR(1, 21, std::vector<float>{1.0F, 2.0F}, 1, nf, nd, drdir, constant, 1, result, 1, work,
        kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // Spread about 1, some directions fall below 0, where the table begins, and are read a turn
  // higher. A constant table makes the place of reading irrelevant and tests the weights alone.
  EXPECT_NEAR(result[0], 2.0F, 1e-5F);
  EXPECT_NEAR(result[1], 3.0F, 1e-5F);
  // Linear table about a main direction of 3: the symmetric weights give
  // the value there.
  UNDIR(1, 21, std::vector<float>{3.0F, 2.0F}, 1, nf, nd, drdir, linear, 1, result, 1, work, kPrint,
        ierr);
  // Directions about 3 stay between 1.4 and 4.6, inside the table. That matters because the linear
  // table jumps at a full turn: a direction wrapped round would pull the average away from 3 and
  // 6.
  EXPECT_NEAR(result[0], 3.0F, 1e-4F);
  EXPECT_NEAR(result[1], 6.0F, 2e-4F);
  // Long-crested on a table from -pi: the direction reduced to [0, 2 pi) is
  // read a turn lower.
  std::vector<float> from_minus_pi = drdir;
  for (float& d : from_minus_pi) d -= kPi;
  for (int k = 0; k < nf; ++k) {
    for (int i = 0; i < nd; ++i) linear[k * nd + i] = (1.0F + k) * from_minus_pi[i];
  }
  UNDIR(0, 1, std::vector<float>{-1.0F, 0.0F}, 1, nf, nd, from_minus_pi, linear, 1, result, 1, work,
        kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  // -1 is reduced to 5.28, past the table's end at pi. One turn lower it is -1 again, which gives
  // -1 for the first frequency and -2 for the second.
  EXPECT_NEAR(result[0], -1.0F, 1e-5F);
  EXPECT_NEAR(result[1], -2.0F, 1e-5F);
}

TEST(BodySpectra, DirectionAverageRefusals) {
  const std::vector<float> drdir = {0.0F, 0.5F, 1.0F};
  const std::vector<float> table = {1.0F, 1.0F, 1.0F};
  std::vector<float> result(1), work(10);
  {
    UnitCapture out(kPrint);
    int ierr = 0;
    UNDIR(1, 0, std::vector<float>{0.5F, 2.0F}, 1, 1, 3, drdir, table, 1, result, 1, work, kPrint,
          ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<std::string> expected = {
        "     NO OF DIRECTIONS FOR WHICH SPREADING FUNCTION ARE TO ",
        "     BE CALCULATED, NDIR =     0", "     OUT OF RANGE, ALLOWED VALUES:  NDIR > 0 "};
    for (const auto& l : errwar("UNDIR", 100)) expected.push_back(l);
    EXPECT_EQ(out.lines(), expected);
  }
  {
    UnitCapture out(kPrint);
    int ierr = 0;
    // 2 rad is 114.6 degrees and the table ends at 1 rad, 57.3 degrees. A turn lower, at -4.28, is
    // outside as well, so no interval holds the direction.
    UNDIR(0, 1, std::vector<float>{2.0F, 0.0F}, 1, 1, 3, drdir, table, 1, result, 1, work, kPrint,
          ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<std::string> expected = {
        "     Calculations for wave direction:  0.1146E+03 deg.",
        "     Coefficients given from  0.0000E+00 to  0.5730E+02 degrees"};
    for (const auto& l : errwar("UNDIR", 300)) expected.push_back(l);
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(BodySpectra, CharacteristicPeriodOfRegularAndIrregularSeas) {
  std::vector<float> S(400);
  float TP = 0.0F;
  int ierr = 0;
  // Regular: the period of the first largest amplitude.
  const std::vector<float> regular = {1.0F, 3.0F, 3.0F, 2.0F, 5.0F, 6.0F, 7.0F, 8.0F,
                                      0,    0,    0,    0,    0,    0,    0,    0};
  const std::vector<std::int32_t> none(14, 0);
  WAVETP(1, 0, 4, regular, none, {}, 200, S, 0.02F, kG, TP, kPrint, ierr);
  // The amplitudes 1, 3, 3, 2 come first and their periods 5 to 8 after them. The largest
  // amplitude occurs twice, so the answer is 6 and not 7.
  EXPECT_EQ(TP, 6.0F);
  // Irregular JONSWAP of Hs 4, Tp 9, gamma 3.3: the peak of the grid.
  std::vector<std::int32_t> record(14, 0);
  // Word 5 of the record is the spectrum type and word 13 the number of directions.
  record[4] = 23;
  record[12] = 1;
  const std::vector<float> par = {4.0F, 9.0F, 3.3F, 0, 0, 0};
  WAVETP(0, 1, 0, {}, record, par, 200, S, 0.02F, kG, TP, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The peak is taken from a grid of step 0.02 and may be off by half a step, 0.01, so the bound
  // is slightly wider.
  EXPECT_NEAR(2.0F * kPi / TP, 2.0F * kPi / 9.0F, 0.011F);
  // Ordinates take the first 200 words of S and frequencies the next 200, so S needs twice the
  // number of frequencies.
  EXPECT_NEAR(S[200 + 1] - S[200], 0.02F, 1e-6F);
  // A tabulated spectrum per direction: the last direction's peak.
  record[4] = 100;
  record[8] = 4;
  record[12] = 2;
  // Four frequencies and two more words are followed by four ordinates per direction: 1, 3, 1, 0.5
  // and 0.5, 1, 3, 1. The peaks differ, so a result from the first direction, 2 pi / 0.6 = 10.5,
  // cannot pass for 2 pi / 0.8 = 7.85.
  const std::vector<float> table = {0.4F, 0.6F, 0.8F, 1.0F, 0.0F,
                                    1.0F, 1.0F, 3.0F, 1.0F, 0.5F,  // peak at 0.6
                                    0.5F, 1.0F, 3.0F, 1.0F};       // peak at 0.8
  WAVETP(0, 1, 0, {}, record, table, 200, S, 0.1F, kG, TP, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(TP, 2.0F * kPi / 0.8F, 1e-4F);
  EXPECT_NEAR(S[200], 0.4F, 1e-6F);
}

TEST(BodySpectra, WaveSelectionRefusals) {
  std::vector<float> S(20);
  float TP = 0.0F;
  std::vector<std::int32_t> record(14, 0);
  // A type that WAVETP accepts, so that the refusal comes from the value a case spoils.
  record[4] = 11;
  struct Case {
    int irew, iirw, ndir1, nfreq;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1,
       2,
       1,
       10,
       {"       ERROR in wave parameters, IREW =     1 IIRW =     2",
        "       One of the parameters must be > 0 and the other = 0"}},
      {0,
       1,
       0,
       10,
       {"       NDIR1 =     0 Number of direction(s) for wind sea ",
        "       description must be > 0 "}},
      {0, 1, 1, 0, {"       No. of frequencies =     0 must be > 0 "}},
  };
  const int labels[] = {100, 200, 200};
  int i = 0;
  for (const Case& c : cases) {
    record[12] = c.ndir1;
    UnitCapture out(kPrint);
    int ierr = 0;
    WAVETP(c.irew, c.iirw, 1, std::vector<float>(4, 1.0F), record, std::vector<float>(6, 1.0F),
           c.nfreq, S, 0.1F, kG, TP, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<std::string> expected = c.lines;
    // The range of this loop is evaluated once, so i advances by one per case and labels has to
    // stand in the order of cases.
    for (const auto& l : errwar("WAVETP", labels[i++])) expected.push_back(l);
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(BodySpectra, ResampledTableCoversItsFrequenciesOnTheGrid) {
  const std::vector<float> freq = {0.33F, 0.5F, 1.02F};
  const std::vector<float> ord = {1.0F, 2.0F, -1.0F,  // second value negative past 0.84
                                  0.0F, 1.0F, 2.0F};
  std::vector<float> S(40);
  // The room on entry and the count on return. S is ordered unlike ord, with direction fastest:
  // step k of the second direction is S[2 * k + 1].
  int N = 20, ierr = 0;
  float wmin = 0.0F, wmax = 0.0F;
  WANSPC(3, 2, freq, ord, N, S, 0.1F, wmin, wmax, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The ends move outwards to whole steps, 0.33 to 0.3 and 1.02 to 1.1, so the first and last
  // ordinates are extrapolated.
  EXPECT_EQ(N, 9);  // 0.3 .. 1.1
  EXPECT_FLOAT_EQ(wmin, 0.3F);
  EXPECT_FLOAT_EQ(wmax, 1.1F);
  // 0.3 lies 0.03 below the first sample on a slope of 1 / 0.17, which gives 0.824. The second
  // direction has the same slope but starts from 0, so it would be -0.18 and is cut to 0.
  EXPECT_NEAR(S[0], 1.0F + (0.3F - 0.33F) / 0.17F, 1e-5F);  // extrapolated
  EXPECT_EQ(S[1], 0.0F);                                    // extrapolated below 0
  // At 1.1 the last piece of the first direction gives 2 - 3 * 0.6 / 0.52 = -1.46, so the ordinate
  // is held at 0.
  EXPECT_EQ(S[2 * 8], 0.0F);                                // negative interpolated values are 0
  EXPECT_NEAR(S[2 * 8 + 1], 2.0F + (1.1F - 1.02F) / 0.52F, 1e-5F);
}

}  // namespace
}  // namespace tendra::test::body_spectra_test
