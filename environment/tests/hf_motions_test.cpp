// Wave-frequency vessel motions: one-component seas through tabulated
// transfer functions against the closed-form response, vessels at and off
// the origin, wind sea and swell, direction order, band limits and CPXPAD.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/prestochastic/hf_motions.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/tests/irregular_sea_fixture.h"
#include "environment/waves/wave_utils.h"

namespace tendra::hf_motions_test {
namespace {

using cf = std::complex<float>;
constexpr int kPrintUnit = 76;
constexpr float kPi = 3.1415927f;
constexpr float kG = 9.81f;
constexpr float kDepth = 3000.0f;  // deep water: k = w^2/g

// CPXPAD shifts the first N values up by IOFF in place and zeroes the rest of the NTOT places.
TEST(ComplexPad, MovesUpAndClearsAround) {
  struct Case {
    int ntot, n, ioff;
    std::vector<cf> in, want;
  };
  // The nines stand for leftovers that must be cleared. In the third case source and target
  // overlap, so a copy running upwards would overwrite values before they are read.
  const Case cases[] = {
      {3, 3, 0, {{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}}},
      {5, 2, 2, {{1, 1}, {2, 2}, {9, 9}, {9, 9}, {9, 9}}, {{0, 0}, {0, 0}, {1, 1}, {2, 2}, {0, 0}}},
      {4, 3, 1, {{1, 0}, {2, 0}, {3, 0}, {9, 9}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {4, 1, 0, {{5, 6}, {9, 9}, {9, 9}, {9, 9}}, {{5, 6}, {0, 0}, {0, 0}, {0, 0}}}};
  for (const Case& c : cases) {
    std::vector<cf> z = c.in;
    // Starts nonzero so that the check shows the routine resets it on success.
    int ierr = 3;
    CPXPAD(c.ntot, c.n, c.ioff, z, kPrintUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(z, c.want) << "NTOT " << c.ntot << " N " << c.n << " IOFF " << c.ioff;
  }
}

// One support vessel over a sea of a few components on a 256-step grid.
struct Sea {
  // The grid length must stay 2 to the power m, here 2^8 = 256, because irr_fft_parameters is
  // given m while the sizes use nwf.
  static constexpr int m = 8, nwf = 256;
  static constexpr float dtwf = 0.5f;
  float dw = 2.0f * kPi / (nwf * dtwf);
  IrregularSeaFile file;
  std::vector<std::int32_t> ipirr = std::vector<std::int32_t>(kIpirrLength, 0);
  std::vector<std::int32_t> ifftpr = std::vector<std::int32_t>(kIfftprLength);
  std::vector<float> rfftpr = std::vector<float>(kRfftprLength);
  std::vector<float> dwasp, wwasp;
  std::vector<cf> wind, swell;

  // Wind sea: directions wd at lines from k1; swell (optional) likewise.
  Sea(std::vector<float> wd, int k1, std::vector<cf> wc, std::vector<float> sd = {}, int k2 = 0,
      std::vector<cf> sc = {}) {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failure
    // here is recorded and construction goes on.
    EXPECT_TRUE(file.create(1));
    irr_fft_parameters(1, m, 0, dtwf, ifftpr, rfftpr);
    // Components are stored line by line with the direction running fastest, so the size of wc
    // must be a multiple of the number of directions.
    const int nw = static_cast<int>(wc.size() / wd.size());
    const int ns = sd.empty() ? 0 : static_cast<int>(sc.size() / sd.size());
    ipirr[0] = static_cast<int>(wd.size());
    ipirr[1] = nw;
    ipirr[2] = k1;
    // Without a swell there is still one swell direction but zero lines. The direction list
    // therefore needs the dummy 0.0 appended below, to keep its length equal to the two direction
    // counts together.
    ipirr[3] = sd.empty() ? 1 : static_cast<int>(sd.size());
    ipirr[4] = ns;
    ipirr[5] = sd.empty() ? 0 : k2;
    ipirr[6] = 1;
    ipirr[7] = nwf / 2 + 1;
    dwasp = wd;
    dwasp.insert(dwasp.end(), sd.begin(), sd.end());
    if (sd.empty()) dwasp.push_back(0.0f);
    // Holds the spacing, the first and last frequency of each sea, and the depth. The missing
    // swell gets the reversed range 100 to 0, so that a minimum and maximum over both seas give
    // the wind band alone.
    wwasp = {dw, k1 * dw, (k1 + nw - 1) * dw, sd.empty() ? 100.0f : k2 * dw,
             sd.empty() ? 0.0f : (k2 + ns - 1) * dw, kDepth};
    file.put_complex(irr_wind_sea_slot(), wc);
    if (!sd.empty()) file.put_complex(irr_swell_slot(), sc);
    wind = wc;
    swell = sc;
  }

  // The six series of a vessel at (x, y) with the given transfer functions.
  std::vector<std::vector<float>> motions(const VesselTransfer& tf, double x, double y, int& ierr,
                                          int unit = kPrintUnit) {
    std::vector<float> work(3 * nwf + 2, 0.0f);
    std::vector<cf> foucom(wind.size() + swell.size() + 4);
    const double ref[6] = {x, y, 0, 0, 0, 0};
    const float env[6] = {kDepth, 0, 0, 0, kG, kPi};
    int iarr = irr_wf_counter(1);
    HFTS(file.key, file.mpfirr, ipirr, ifftpr, rfftpr, swell.empty() ? 0 : 1, dwasp, wwasp, tf,
         work, foucom, 0, iarr, ref, env, 1, unit, ierr);
    std::vector<std::vector<float>> out;
    // On an error the result is empty; callers must look at ierr before they index a series.
    if (ierr != 0) return out;
    // The counter enters at irr_wf_counter(1) and must end at the slot of the sixth motion.
    EXPECT_EQ(iarr, irr_wf_motion_slot(1, 6));
    EXPECT_EQ(file.floats(irr_wf_header_slot(1)), (std::vector<float>{0.0f, dtwf}));
    for (int j = 1; j <= 6; ++j) out.push_back(file.floats(irr_wf_motion_slot(1, j)));
    // The components are left as stored.
    EXPECT_EQ(std::vector<cf>(foucom.begin(), foucom.begin() + wind.size()), wind);
    return out;
  }
};

// Transfer functions constant over the table: R_j at every direction and
// frequency.
struct ConstantTransfer {
  // The directions reach beyond -pi and pi, and the frequencies enclose the lines used in these
  // tests, so the default table needs no extrapolation.
  std::vector<float> dirs = {-3.5f, 0.0f, 3.5f};
  std::vector<float> freqs = {0.05f, 1.0f, 4.0f};
  std::vector<cf> blocks;
  explicit ConstantTransfer(const std::vector<cf>& r) {
    // Nine entries per degree of freedom, for three directions times three frequencies.
    for (const cf& v : r) blocks.insert(blocks.end(), 9, v);
  }
  VesselTransfer view() const { return {3, 3, dirs, freqs, blocks}; }
};

const std::vector<cf> kRao = {{1.0f, 0.0f}, {0.0f, 0.5f},  {-0.3f, 0.4f},
                              {0.2f, -0.1f}, {-1.0f, 0.0f}, {0.05f, 0.05f}};

// Closed-form response: each component c at line k and direction th adds
// 2/sqrt(N) |c R| cos(w t + arg c + arg R - k_w (x cos th + y sin th)).
double response(const std::vector<cf>& c, const std::vector<float>& dirs, int k0, float dw, cf r,
                double x, double y, int n, double dt, int nwf) {
  double v = 0.0;
  const int nd = static_cast<int>(dirs.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    // The integer quotient selects the line and the remainder the direction: with three
    // directions, i = 4 is line k0 + 1 and direction 1.
    const double w = (k0 + static_cast<int>(i) / nd) * double(dw);
    const double th = dirs[i % nd];
    const double kw = w * w / kG;
    const std::complex<double> z = std::complex<double>(c[i]) * std::complex<double>(r);
    // The factor is 2 because a real series also carries the conjugate line; 1/sqrt(N) is the
    // transform scale. For N = 256, |c| = 5 and |R| = 1 the amplitude is 0.625.
    v += 2.0 / std::sqrt(double(nwf)) * std::abs(z) *
         std::cos(w * n * dt + std::arg(z) - kw * (x * std::cos(th) + y * std::sin(th)));
  }
  return v;
}

TEST(HighFrequencyMotions, OneComponentGivesTheTransferFunctionResponse) {
  struct Case {
    const char* name;
    bool with_swell;
    double x, y;
  };
  const Case cases[] = {{"wind sea at origin", false, 0.0, 0.0},
                        {"wind sea off origin", false, 120.0, -45.0},
                        {"wind sea and swell off origin", true, -80.0, 200.0}};
  for (const Case& c : cases) {
    UnitCapture out(kPrintUnit);
    const std::vector<float> wd = {0.6f};
    const std::vector<cf> wc = {{3.0f, -4.0f}};
    const std::vector<float> sd = {-1.2f};
    const std::vector<cf> sc = {{-2.0f, 1.0f}};
    Sea sea = c.with_swell ? Sea(wd, 20, wc, sd, 9, sc) : Sea(wd, 20, wc);
    ConstantTransfer tf(kRao);
    int ierr = 9;
    const auto series = sea.motions(tf.view(), c.x, c.y, ierr);
    ASSERT_EQ(ierr, 0) << c.name;
    for (int j = 0; j < 6; ++j) {
      ASSERT_EQ(series[j].size(), std::size_t(Sea::nwf));
      double worst = 0.0;
      for (int n = 0; n < Sea::nwf; ++n) {
        double want = response(wc, wd, 20, sea.dw, kRao[j], c.x, c.y, n, Sea::dtwf, Sea::nwf);
        if (c.with_swell)
          want += response(sc, sd, 9, sea.dw, kRao[j], c.x, c.y, n, Sea::dtwf, Sea::nwf);
        worst = std::max(worst, std::abs(series[j][n] - want));
      }
      EXPECT_LT(worst, 2e-5) << c.name << ", dof " << j + 1;
    }
  }
}

TEST(HighFrequencyMotions, DecreasingDirectionsGiveTheResultsOfIncreasingOnes) {
  // A transfer function that varies with direction and frequency.
  std::vector<float> dirs = {-2.0f, -0.5f, 0.5f, 2.0f};
  std::vector<float> freqs = {0.1f, 0.8f, 1.6f};
  std::vector<cf> blocks;
  for (int j = 0; j < 6; ++j)
    for (float f : freqs)
      for (float d : dirs) blocks.push_back({1.0f + 0.3f * d + 0.1f * j, 0.2f * f - 0.1f * d});
  const VesselTransfer tf{4, 3, dirs, freqs, blocks};
  // Two lines, three directions; the second sea lists the directions reversed.
  const std::vector<float> up = {-0.7f, 0.1f, 0.9f}, down = {0.9f, 0.1f, -0.7f};
  const std::vector<cf> cu = {{1, 0}, {0, 2}, {-1, 1}, {0.5f, 0.5f}, {2, -1}, {0, -1}};
  // The values of cu with each group of three reversed, to match the reversed directions; the
  // order of the lines is unchanged.
  const std::vector<cf> cd = {{-1, 1}, {0, 2}, {1, 0}, {0, -1}, {2, -1}, {0.5f, 0.5f}};
  UnitCapture out(kPrintUnit);
  int e1 = 9, e2 = 9;
  // One file at a time: both use the unit of the irregular-sea file.
  const auto ra = Sea(up, 15, cu).motions(tf, 30.0, 10.0, e1);
  const auto rb = Sea(down, 15, cd).motions(tf, 30.0, 10.0, e2);
  ASSERT_EQ(e1, 0);
  ASSERT_EQ(e2, 0);
  for (int j = 0; j < 6; ++j)
    for (int n = 0; n < Sea::nwf; ++n) EXPECT_NEAR(ra[j][n], rb[j][n], 1e-5f);
}

TEST(HighFrequencyMotions, BandsBeyondTheGridOrTooManyDirectionsAreRefused) {
  ConstantTransfer tf(kRao);
  {
    // A swell band whose last line would be line NWF/2 + 1.
    UnitCapture out(kPrintUnit);
    Sea sea({0.0f}, 20, {{1, 0}}, {0.0f}, Sea::nwf / 2, {{1, 0}, {1, 0}});
    int ierr = 0;
    sea.motions(tf.view(), 0, 0, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "FREQUENCY BAND OF THE SWELL OUTSIDE ITS TARGET");
    EXPECT_EQ(lines.back(), "FIRST INDEX =   128 NUMBER =     2 LIMIT =   129");
    // The refusal must come before any output: the first motion slot is still empty.
    EXPECT_EQ(sea.file.floats(irr_wf_motion_slot(1, 1)).size(), 0u);
  }
  {
    UnitCapture out(kPrintUnit);
    // Eighteen directions are one more than the limit. The swell count of 1 in the message is the
    // dummy direction set by Sea.
    Sea sea(std::vector<float>(18, 0.0f), 20, std::vector<cf>(18, cf{1, 0}));
    int ierr = 0;
    sea.motions(tf.view(), 0, 0, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "TOO MANY DIRECTIONS  ");
    EXPECT_EQ(lines.back(), "NDWASP =    18 NDSWE   =     1 NDMAX  =    17");
  }
}

TEST(HighFrequencyMotions, NarrowTransferTableWarnsAndExtrapolates) {
  UnitCapture out(kPrintUnit);
  Sea sea({0.0f}, 20, {{1, 0}});
  ConstantTransfer tf(kRao);
  // The table now starts at 1.0, just above the only wave line at 0.9817, which forces both the
  // warning and the extrapolation.
  tf.freqs = {1.0f, 2.0f, 3.0f};  // above the wave line at 20*dw = 0.98
  int ierr = 9;
  const auto series = sea.motions(tf.view(), 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "*** WARNING - TRANSFER FUNCTION FREQUENCY RANGE SMALLER");
  EXPECT_EQ(lines[2], "              TRANSFER FUNCTION RANGE -   1.0000 -   3.0000");
  EXPECT_EQ(lines[3], "              WAVE SPECTRUM RANGE     -   0.9817 -   0.9817");
  EXPECT_EQ(lines[5], "*** COMPUTATION CONTINUES");
  // A constant table extends to the same constant.
  EXPECT_NEAR(series[0][0], 2.0 / 16.0, 1e-6);
}

}  // namespace
}  // namespace tendra::hf_motions_test

namespace tendra::hf_motions_test {
namespace {

// INTPC2 must return the same values whether it works from the columns around the wanted ordinate
// or from the whole table.
TEST(ComplexTableInterpolation, BracketingColumnsGiveTheWholeTablesResults) {
  // A 7 x 9 table of uneven grids; the print level 9 takes the whole table.
  const std::vector<float> x = {-3.0f, -2.1f, -1.0f, 0.0f, 0.4f, 1.7f, 3.1f};
  const std::vector<float> y = {0.1f, 0.2f, 0.35f, 0.5f, 0.8f, 1.0f, 1.4f, 2.0f, 3.0f};
  std::vector<cf> z;
  for (std::size_t j = 0; j < y.size(); ++j)
    for (std::size_t i = 0; i < x.size(); ++i)
      z.push_back({std::sin(1.3f * x[i] + y[j]), std::cos(0.7f * x[i] * y[j]) - 0.2f});
  // Covers points below and above the grid, on its nodes and between them; the ordinates in the
  // loop do the same.
  const std::vector<float> xi = {-3.5f, -2.0f, 0.0f, 0.39f, 3.1f, 4.0f};
  for (float w : {0.05f, 0.1f, 0.2f, 0.34f, 0.99f, 2.0f, 2.5f, 3.0f, 3.7f}) {
    std::vector<cf> narrow(6), whole(6);
    // The 63 is the 7 x 9 table, the 6 the number of abscissas and the 9 the number of ordinates;
    // a change of grid must change these too.
    std::vector<float> work(3 * 63 + 6 + 6 * 9);
    int e1 = 1, e2 = 1;
    const float yi[1] = {w};
    INTPC2(1, 1, 7, 7, x, 9, y, z, 6, 6, xi, 1, yi, narrow, work, 0, kPrintUnit, e1);
    {
      // Catches what print level 9 writes, so that it stays out of the test output.
      UnitCapture out(kPrintUnit);
      INTPC2(1, 1, 7, 7, x, 9, y, z, 6, 6, xi, 1, yi, whole, work, 9, kPrintUnit, e2);
    }
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(e2, 0);
    // Compares exactly, without a tolerance: the short way has to repeat the arithmetic of the
    // full one.
    EXPECT_EQ(narrow, whole) << "at " << w;
  }
}

}  // namespace
}  // namespace tendra::hf_motions_test
