// Low-frequency and total vessel motions: the generated series against its
// spectrum (Parseval), the spectrum at the grid, the resampling onto the
// wave-frequency grid and the sum written as total motion.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/prestochastic/lf_motions.h"
#include "environment/tests/irregular_sea_fixture.h"

namespace tendra::lf_motions_test {
namespace {

constexpr int kPrintUnit = 77;
constexpr float kPi = 3.1415927f;

// Piecewise-linear spectrum, zero outside its table.
double table_value(const std::vector<float>& f, const std::vector<float>& s, double w) {
  if (w < f.front() || w > f.back()) return 0.0;
  // Takes the first interval whose upper end reaches w. In the table of the next test w = 0.035
  // lies halfway from 0.02 to 0.05 and gives 40 - 0.5 * 25 = 27.5.
  for (std::size_t i = 0; i + 1 < f.size(); ++i)
    if (w <= f[i + 1]) return s[i] + (w - f[i]) / (f[i + 1] - f[i]) * (s[i + 1] - s[i]);
  // Reached at the single frequency of a one-point table, where the loop finds no interval.
  return s.back();
}

TEST(LowFrequencySeries, VarianceIsTheSpectrumOverTheInteriorLines) {
  const std::vector<float> f = {0.0f, 0.02f, 0.05f, 0.12f};
  const std::vector<float> s = {0.0f, 40.0f, 15.0f, 0.0f};
  const int m = 11, n = 1 << m;
  const float dt = 4.0f;
  const double dw = 2.0 * kPi / (n * dt);
  double want = 0.0;
  for (int k = 1; k < n / 2; ++k) want += table_value(f, s, k * dw) * dw;
  // The variance has to agree for both seeds, so it may depend on the spectrum but not on the
  // random numbers.
  for (int seed : {3, 40001}) {
    // x has n + 2 values, enough for n / 2 + 1 complex lines, and is passed twice so that TSGENR
    // works in place. Only the first n values are the series.
    std::vector<float> fw(n / 2 + 1), sw(n / 2 + 1), x(n + 2);
    int ierr = 9;
    TSGENR(kPi, m, dt, seed, 4, f, s, fw, sw, x, x, kPrintUnit, ierr);
    ASSERT_EQ(ierr, 0);
    double m1 = 0.0, m2 = 0.0;
    for (int i = 0; i < n; ++i) {
      m1 += x[i];
      m2 += double(x[i]) * x[i];
    }
    EXPECT_NEAR((m2 / n - (m1 / n) * (m1 / n)) / want, 1.0, 1e-4) << "seed " << seed;
  }
}

TEST(LowFrequencySeries, SpectrumAtTheGrid) {
  const std::vector<float> f = {0.1f, 0.2f, 0.4f};
  const std::vector<float> s = {1.0f, 3.0f, 2.0f};
  const std::vector<float> fw = {0.0f, 0.1f, 0.15f, 0.3f, 0.4f, 0.5f};
  // Starts at -1 so that the zeros expected outside the table must really be written.
  std::vector<float> sw(6, -1.0f);
  int ierr = 9;
  SPECIN(3, f, s, 6, fw, sw, kPrintUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // Both ends of the table count as inside and give 1 and 2. In between, 0.15 lies halfway from 1
  // to 3 and 0.3 halfway from 3 to 2.
  const std::vector<float> want = {0.0f, 1.0f, 2.0f, 2.5f, 2.0f, 0.0f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(sw[i], want[i], 1e-6f) << "at " << fw[i];
}

TEST(LowFrequencySeries, BadTablesStopTheGenerationWithAnError) {
  struct Case {
    int np;
    std::vector<float> f, s;
    std::string last;
  };
  const Case cases[] = {{1, {0.1f}, {1.0f}, "N1=     1"},
                        {3, {0.1f, 0.3f, 0.2f}, {1, 1, 1}, "ARGUMENTS NOT IN INCREASING ORDER"}};
  for (const Case& c : cases) {
    UnitCapture out(kPrintUnit);
    std::vector<float> fw = {0.0f, 0.1f}, sw(2, -1.0f);
    int ierr = 0;
    SPECIN(c.np, c.f, c.s, 2, fw, sw, kPrintUnit, ierr);
    EXPECT_EQ(ierr, -1);
    // After a refused table the output keeps its old content.
    EXPECT_EQ(sw[1], -1.0f);
    const auto lines = out.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last);
    EXPECT_NE(lines[1].find("*** ERROR RETURN FROM ROUTINE - SPECIN"), std::string::npos);
  }
}

TEST(Resampling, CopiesOrFollowsACubicThroughTheShiftedPoints) {
  std::vector<float> in(16);
  auto cubic = [](double t) { return 0.5 + 0.2 * t - 0.03 * t * t + 0.001 * t * t * t; };
  for (int i = 0; i < 16; ++i) in[i] = static_cast<float>(cubic(i));
  std::vector<float> work(48), out(16, -1.0f);
  int ierr = 9;
  // Equal lengths must give an exact copy, with no interpolation error.
  EQUINT(16, in, 16, out, work, kPrintUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out, in);
  // 64 outputs at t = j/4 - 1: the last on the last input, the first at -3/4.
  std::vector<float> fine(64);
  EQUINT(16, in, 64, fine, work, kPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Before the first sample the spline goes on along its end tangent.
  for (int j = 1; j <= 64; ++j) {
    // The outputs are spaced 16 / 64 = 0.25 input steps apart and shifted so that the last ones
    // coincide: j = 64 gives t = 15, the last input, and j = 4 gives t = 0, the first.
    const double t = j * 0.25 - 1.0;
    // The cubic has value 0.5 and slope 0.2 at t = 0, so the three outputs before the first sample
    // follow that straight line; j = 1 gives 0.5 - 0.75 * 0.2 = 0.35.
    EXPECT_NEAR(fine[j - 1], t < 0.0 ? 0.5 + 0.2 * t : cubic(t), 2e-5) << j;
  }
}

TEST(LowFrequencyMotions, SeriesSeedsSlotsAndTotals) {
  const int nves = 2, iv = 2, m = 6, mlf = 4;  // NWF 64, NLF 16
  IrregularSeaFile file;
  ASSERT_TRUE(file.create(nves));
  std::vector<std::int32_t> ifftpr(kIfftprLength);
  std::vector<float> rfftpr(kRfftprLength);
  irr_fft_parameters(11, m, mlf, 0.5f, ifftpr, rfftpr);
  // The low-frequency series covers the same time span with fewer steps: 64 * 0.5 / 16 = 2.
  EXPECT_FLOAT_EQ(rfftpr[1], 2.0f);  // DTLF = NWF*DTWF/NLF
  // Each table holds its frequencies first and then as many spectrum values, and np gives the
  // number of points: 3 for surge, none for sway, 2 for yaw.
  const std::vector<float> surge = {0.0f, 0.2f, 0.5f, 0.0f, 5.0f, 0.0f};
  const std::vector<float> yaw = {0.0f, 0.3f, 0.0f, 0.01f};
  const std::array<int, 3> np = {3, 0, 2};
  const std::array<std::span<const float>, 3> tables = {surge, std::span<const float>{}, yaw};
  const float env[6] = {100.0f, 0, 0, 0, 9.81f, kPi};
  std::vector<float> work(2 * 16 + 4);
  int ierr = 9;
  UnitCapture out(kPrintUnit);
  LFMOTN(0, file.key, file.mpfirr, file.ident, ifftpr, rfftpr, env, np, tables, work,
         irr_lf_counter(nves, iv), iv, kPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // One header and two motions. Sway has no table, so it adds no array and its slot stays empty.
  EXPECT_EQ(file.key[0], 3);
  EXPECT_EQ(file.floats(irr_lf_header_slot(nves, iv)), (std::vector<float>{0.0f, 2.0f}));
  EXPECT_TRUE(file.floats(irr_lf_motion_slot(nves, iv, 2)).empty());
  // Surge from IRAND, yaw from IRAND + 4.
  const std::vector<float> lf1 = file.floats(irr_lf_motion_slot(nves, iv, 1));
  const std::vector<float> lf3 = file.floats(irr_lf_motion_slot(nves, iv, 3));
  std::vector<float> fw(9), sw(9), x(18);
  TSGENR(kPi, mlf, 2.0f, 11, 3, std::span(surge).first(3), std::span(surge).last(3), fw, sw, x, x,
         kPrintUnit, ierr);
  // Equality is exact because the same seed, step and table must repeat the same numbers. The two
  // extra values at the end of x are not part of the series.
  EXPECT_EQ(lf1, std::vector<float>(x.begin(), x.begin() + 16));
  TSGENR(kPi, mlf, 2.0f, 15, 2, std::span(yaw).first(2), std::span(yaw).last(2), fw, sw, x, x,
         kPrintUnit, ierr);
  EXPECT_EQ(lf3, std::vector<float>(x.begin(), x.begin() + 16));

  // Wave-frequency series of the vessel, then the totals.
  std::vector<std::int32_t> ipirr(kIpirrLength, 0);
  // The kIp constants count from 1, hence the - 1 for the vector index.
  ipirr[kIpNwf - 1] = 64;
  ipirr[kIpNlf - 1] = 16;
  const float head[2] = {0.0f, 0.5f};
  PUTRAR(file.key, file.mpfirr, head, irr_wf_header_slot(iv), 2, 1, kPrintUnit, ierr);
  std::vector<std::vector<float>> wf(6, std::vector<float>(64));
  for (int j = 1; j <= 6; ++j) {
    // Component and time step both enter the value, so a total built from the wrong component or
    // shifted in time would not match.
    for (int i = 0; i < 64; ++i) wf[j - 1][i] = 0.1f * j + 0.01f * i;
    PUTRAR(file.key, file.mpfirr, wf[j - 1], irr_wf_motion_slot(iv, j), 64, 1, kPrintUnit, ierr);
  }
  std::vector<float> wfbuf(66), lfbuf(16), rsbuf(64), eqwork(48);
  // A code left in another vessel's record does not reach this vessel.
  const std::vector<std::int32_t> lfmo(6, 0);
  TOTMOT(kIrrFileUnit, file.key, file.ident, file.mpfirr, 1, 0, ipirr, wfbuf, lfbuf, rsbuf,
         eqwork, np, lfmo, iv, nves, kPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(file.floats(irr_total_header_slot(nves, iv)), (std::vector<float>{0.0f, 0.5f}));
  // With no low-frequency part the total is the wave-frequency motion itself, compared exactly.
  EXPECT_EQ(file.floats(irr_total_motion_slot(nves, iv, 2)), wf[1]);  // no LF sway
  const std::vector<std::vector<float>> lf = {lf1, {}, lf3};
  // Maps the three low-frequency motions to the six wave-frequency components: the third one, yaw,
  // belongs to component 6.
  const int dof[3] = {1, 2, 6};
  for (int j : {1, 3}) {
    std::vector<float> rs(64);
    // Repeats the resampling from 16 to 64 steps, so that the expected total is the wave-frequency
    // value plus the resampled one at the same step.
    EQUINT(16, lf[j - 1], 64, rs, eqwork, kPrintUnit, ierr);
    const std::vector<float> tot = file.floats(irr_total_motion_slot(nves, iv, j));
    ASSERT_EQ(tot.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_FLOAT_EQ(tot[i], wf[dof[j - 1] - 1][i] + rs[i]);
  }
}

}  // namespace
}  // namespace tendra::lf_motions_test
