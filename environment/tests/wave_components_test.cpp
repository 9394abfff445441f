// Wave components: directional spreading, random-phase components of the
// wind sea and the swell on the irregular-sea file, their variance after the
// inverse transform (Parseval) and the key table.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numeric>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/tests/irregular_sea_fixture.h"
#include "environment/waves/fft.h"
#include "environment/waves/spectra.h"
#include "environment/waves/wave_components.h"

namespace tendra::wave_components_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrintUnit = 75;
constexpr float kPi = 3.1415927f;

TEST(DirectionalSpreading, DirectionsAndWeightsAboutTheMainDirection) {
  struct Case {
    int k;
    float n;
    std::vector<float> rel;  // directions relative to the main one, degrees
    std::vector<float> w;
  };
  // cos^2 at -45, 0, 45 degrees: 0.5, 1, 0.5 over 2.
  const Case cases[] = {{0, 2.0f, {0.0f}, {1.0f}},
                        {1, 2.0f, {0.0f}, {1.0f}},
                        {3, 2.0f, {-45.0f, 0.0f, 45.0f}, {0.25f, 0.5f, 0.25f}},
                        {2, 0.0f, {-30.0f, 30.0f}, {0.5f, 0.5f}}};
  // The directions lie 180/(K + 1) degrees apart, centred on the main one: 45 degrees for K = 3,
  // 60 for K = 2, hence -30 and 30. K = 0 is treated as one direction, and an exponent of 0
  // weights the directions equally.
  for (const Case& c : cases) {
    const float par[2] = {0.4f, c.n};
    std::vector<float> dir(5, -9.0f), w(5, -9.0f);
    // ierr starts at 7 so that the 0 below must come from DIRFAC.
    int d = 0, ierr = 7;
    DIRFAC(c.k, par, d, dir, w, 1, 0, kPrintUnit, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(d, static_cast<int>(c.rel.size())) << "K = " << c.k;
    for (int j = 0; j < d; ++j) {
      EXPECT_NEAR(dir[j], 0.4f + c.rel[j] * kPi / 180.0f, 1e-6f) << "K = " << c.k;
      EXPECT_NEAR(w[j], c.w[j], 1e-6f) << "K = " << c.k;
    }
  }
}

// A sea state run through WAFOCO onto a fresh file.
struct Generated {
  IrregularSeaFile file;
  std::vector<std::int32_t> ipirr = std::vector<std::int32_t>(kIpirrLength, 0);
  std::vector<float> dwasp = std::vector<float>(40, 0.0f);
  std::vector<float> wwasp = std::vector<float>(6, 0.0f);
  std::vector<float> weight = std::vector<float>(40, 0.0f);
  std::vector<float> ampl;
  std::vector<std::complex<float>> foucom;
  std::vector<std::int32_t> ifftpr = std::vector<std::int32_t>(kIfftprLength);
  std::vector<float> rfftpr = std::vector<float>(kRfftprLength);
  int iarr = 0;
  int ierr = 99;

  Generated(int m, float dtwf, int seed, const std::vector<std::int32_t>& isea,
            const std::vector<float>& winpar, const std::vector<float>& swepar,
            const std::vector<float>& windir, const std::vector<float>& swedir, int ispred,
            int print_unit, int ipri = 0) {
    EXPECT_TRUE(file.create(1));
    // WAFOCO takes its step count, time step and seed through ifftpr and rfftpr, so these must be
    // filled first.
    irr_fft_parameters(seed, m, 0, dtwf, ifftpr, rfftpr);
    const int nwf = 1 << m;
    // nwf + 2 reals are the nwf/2 + 1 complex lines of a real series: 512 steps give 514 reals and
    // 257 lines. foucom has room for 20 times that many lines.
    ampl.assign(static_cast<std::size_t>(nwf + 2), 0.0f);
    foucom.assign(static_cast<std::size_t>(20 * (nwf / 2 + 1)), {});
    const float env[6] = {2000.0f, 0, 0, 0, 9.81f, kPi};
    WAFOCO(ispred, ifftpr, rfftpr, 7, iarr, file.key, file.mpfirr, env, ipirr, isea, winpar,
           swepar, windir, swedir, dwasp, wwasp, weight, ampl, foucom, ipri, 0, print_unit, ierr);
  }
  // The file holds real and imaginary parts in turn as floats, so 128 floats come back as 64
  // components.
  std::vector<std::complex<float>> block(int slot) const {
    const std::vector<float> v = file.floats(slot);
    std::vector<std::complex<float>> z(v.size() / 2);
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = {v[2 * i], v[2 * i + 1]};
    return z;
  }
};

// Sample variance of the real series whose half-complex spectrum holds the
// components at lines first, first+1, ...
double synthesised_variance(const std::vector<std::complex<float>>& c, int first, int nwf) {
  std::vector<float> data(static_cast<std::size_t>(nwf + 2), 0.0f);
  for (std::size_t i = 0; i < c.size(); ++i) {
    // Line L occupies data[2L] and data[2L + 1]; lines without a component stay zero, and FOUR2
    // turns the array into the real series in place.
    data[2 * (first + i)] = c[i].real();
    data[2 * (first + i) + 1] = c[i].imag();
  }
  const int nn[1] = {nwf};
  FOUR2(data, nn, 1, 1, -1);
  double s = 0.0, s2 = 0.0;
  for (int n = 0; n < nwf; ++n) {
    s += data[n];
    s2 += double(data[n]) * data[n];
  }
  return s2 / nwf - (s / nwf) * (s / nwf);
}

TEST(WaveComponents, UnidirectionalSeaHasTheSpectrumVarianceForAnySeed) {
  // JONSWAP Hs 4, Tp 10 and a swell Hs 2, Tp 16 on 4096 steps of 0.5 s.
  const int m = 12, nwf = 1 << m;
  const float dtwf = 0.5f;
  const std::vector<float> winpar = {4.0f, 10.0f, 3.3f, 0, 0, 0, 0};
  const std::vector<float> swepar = {2.0f, 16.0f, 1.0f, 0, 0, 0, 0};
  for (int seed : {1, 12345, 714000}) {
    UnitCapture out(kPrintUnit);
    // The seed sets the phases but not the amplitudes, so the variance must be the same for the
    // three seeds.
    Generated g(m, dtwf, seed, {9, 1, 9, 1, 0, 0}, winpar, swepar, {0.3f, 2.0f}, {1.0f, 2.0f}, 1,
                kPrintUnit);
    ASSERT_EQ(g.ierr, 0);
    const float dw = g.wwasp[0];
    // The record length fixes the increment: 2 pi/(4096 * 0.5) = 0.00307 rad/s.
    EXPECT_FLOAT_EQ(dw, 2.0f * kPi / (nwf * dtwf));
    for (int sea = 0; sea < 2; ++sea) {
      // The spectrum itself on the same grid.
      std::vector<float> s(nwf / 2 + 1);
      // n goes in as the room allowed, 2048 for the wind sea and 2049 for the swell, and comes
      // back as the number of ordinates, which must equal the block length on the file.
      int n = sea == 0 ? nwf / 2 : nwf / 2 + 1;
      float lo = 100.0f, hi = 0.0f;
      int ierr = 0;
      SPEC(s, n, lo, hi, dw, sea == 0 ? winpar : swepar, 9.81f, 9, 0, kPi, kPrintUnit, ierr);
      // A plain sum and not the trapezoidal rule, as a line of the sea carries the variance S dw.
      const double want = std::accumulate(s.begin(), s.begin() + n, 0.0) * dw;
      const std::vector<std::complex<float>> c = g.block(irr_wind_sea_slot() + sea);
      ASSERT_EQ(static_cast<int>(c.size()), n);
      // The kIp constants count from 1, the vector from 0.
      const int first = g.ipirr[sea == 0 ? kIpWindLowIndex - 1 : kIpSwellLowIndex - 1];
      EXPECT_NEAR(first * dw, sea == 0 ? g.wwasp[1] : g.wwasp[3], 1e-4f);
      ASSERT_GT(first, 0);
      ASSERT_LT(first + n, nwf / 2);
      EXPECT_NEAR(synthesised_variance(c, first, nwf) / want, 1.0, 1e-4)
          << "seed " << seed << (sea == 0 ? " wind sea" : " swell");
    }
  }
}

TEST(WaveComponents, SameSeedSameComponentsOtherSeedOtherPhases) {
  const std::vector<float> winpar = {3.0f, 9.0f, 2.0f, 0, 0, 0, 0};
  UnitCapture out(kPrintUnit);
  auto components = [&](int seed) {
    Generated g(9, 1.0f, seed, {9, 3, 0, 0, 0, 0}, winpar, {}, {0.0f, 2.0f}, {0.0f, 0.0f}, 2,
                kPrintUnit);
    EXPECT_EQ(g.ierr, 0);
    return g.block(irr_wind_sea_slot());
  };
  const auto a = components(77), b = components(77), c = components(78);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  ASSERT_EQ(a.size(), c.size());
  int same_phase = 0;
  // Lines of zero amplitude are left out because their phase has no meaning.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i]) > 0.0f && std::abs(std::arg(a[i]) - std::arg(c[i])) < 1e-6f) ++same_phase;
  EXPECT_EQ(same_phase, 0);
}

TEST(WaveComponents, SpreadSeaDividesEachLineOverItsDirections) {
  // Three directions of weights 1/4, 1/2, 1/4: |c(d, i)|^2 = a_i^2 w_d.
  UnitCapture out(kPrintUnit);
  Generated g(9, 1.0f, 5, {9, 3, 0, 0, 0, 0}, {3.0f, 9.0f, 2.0f}, {}, {0.5f, 2.0f},
              {0.0f, 0.0f}, 2, kPrintUnit);
  ASSERT_EQ(g.ierr, 0);
  EXPECT_EQ(g.ipirr[0], 3);
  const auto c = g.block(irr_wind_sea_slot());
  ASSERT_EQ(static_cast<int>(c.size()), 3 * g.ipirr[1]);
  // Direction runs fastest, c[3 * i + d]. The squared moduli of the three directions add up to the
  // line's a_i^2; the margin is absolute for small lines and relative for large ones.
  for (int i = 0; i < g.ipirr[1]; ++i) {
    const float a2 = std::norm(c[3 * i]) + std::norm(c[3 * i + 1]) + std::norm(c[3 * i + 2]);
    EXPECT_NEAR(std::norm(c[3 * i + 1]), 0.5f * a2, 1e-5f * (1.0f + a2));
    EXPECT_NEAR(std::norm(c[3 * i]), 0.25f * a2, 1e-5f * (1.0f + a2));
  }
  const std::vector<float> dirs = g.file.floats(irr_directions_slot());
  ASSERT_EQ(dirs.size(), 4u);  // three wind-sea directions and the unset swell one
  EXPECT_NEAR(dirs[1], 0.5f, 1e-6f);
}

TEST(WaveComponents, KeyTableWithoutSwellAndArraysWritten) {
  // JONSWAP of peak 1 rad/s on a grid of 0.0625 rad/s: 64 lines from 0.5.
  UnitCapture out(kPrintUnit);
  // Chosen from dw = 2 pi/(nwf dt) so that the grid step is 0.0625: dt = 2 pi/16 = 0.3927.
  const float dtwf = 2.0f * kPi / (256 * 0.0625f);
  Generated g(8, dtwf, 3, {3, 0, 0, 0, 0, 0}, {1.0f, 0.0081f, 1.25f, 3.3f, 0.07f, 0.09f, 0},
              {}, {0.0f, 2.0f}, {0.0f, 0.0f}, 2, kPrintUnit);
  ASSERT_EQ(g.ierr, 0);
  // The table counts lines from 1 while ipirr counts from 0: 0.5/0.0625 = 8 is printed as 9. The
  // upper frequency is 0.5 + 63 * 0.0625 = 4.4375. The swell column shows an empty range, 100 down
  // to 0.
  EXPECT_EQ(out.lines(), (Lines{"", "", "   Key FFT data used in prestochastic simulation",
                                "   ---------------------------------------------",
                                "                                   Wind Sea       Swell",
                                "   No of wave directions      :           1           1",
                                "   No of non-zero frequencies :          64           0",
                                "   Lower frequency no         :           9           1",
                                "   Lower frequency            :      0.5000    100.0000",
                                "   Upper frequency            :      4.4375      0.0000",
                                "   Frequency increment        :      0.0625      0.0625",
                                "   Frequencies are given in (RAD/T)"}));
  // With no swell, iarr stops at the slot the swell would have taken, and that slot stays empty.
  EXPECT_EQ(g.iarr, irr_swell_slot());
  EXPECT_EQ(g.file.key[0], 3);  // directions, parameters, wind sea
  EXPECT_EQ(g.file.floats(irr_directions_slot()).size(), 2u);
  EXPECT_EQ(g.file.floats(irr_parameters_slot()).size(), 6u);
  // 64 complex lines make 128 floats.
  EXPECT_EQ(g.file.floats(irr_wind_sea_slot()).size(), 128u);
  EXPECT_TRUE(g.file.floats(irr_swell_slot()).empty());
  EXPECT_EQ((std::vector<std::int32_t>(g.ipirr.begin(), g.ipirr.begin() + 10)),
            (std::vector<std::int32_t>{1, 64, 8, 1, 0, 0, 0, 129, 0, 7}));
}

TEST(WaveComponents, ZeroSpectrumGivesOneZeroLine) {
  UnitCapture out(kPrintUnit);
  // A spectrum of no energy still puts a block on the file: one line with a zero component.
  Generated g(8, 1.0f, 3, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {}, {0.0f, 2.0f},
              {0.0f, 0.0f}, 2, kPrintUnit);
  ASSERT_EQ(g.ierr, 0);
  EXPECT_EQ(g.ipirr[1], 1);
  EXPECT_EQ(g.block(irr_wind_sea_slot()), (std::vector<std::complex<float>>{{0.0f, 0.0f}}));
}

}  // namespace
}  // namespace tendra::wave_components_test
