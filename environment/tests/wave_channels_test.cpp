/*
 * Tests WTDEVA, which sums wave components into elevation and motion channels at one point and one
 * time step, against the whole time series that WKQAV1B makes from the same components. ChannelSea
 * holds one fixed sea; its series() rearranges the components for WKQAV1B, while call() turns them
 * to step m before handing them to WTDEVA, so step m of the series must equal the channel. Further
 * tests cover channel codes, points above the surface and below the floor, and the phase shift of
 * TFPHAS.
 */
#include "environment/channels/wave_channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <array>
#include <cstdint>
#include <numbers>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/prestochastic/wave_kinematics.h"
#include "environment/waves/wave_utils.h"

namespace tendra::wave_channels_test {
namespace {

using cf = std::complex<float>;
constexpr int kUnit = 67;

// Wind sea of two directions over lines 6..15 and swell of one direction
// over lines 6..9 of a grid of 33 lines (dw = 0.05, NWF = 64) in water of
// 1000 m, where every line has kh > 2 pi.
struct ChannelSea {
  static constexpr int NTOTW = 33, N = 64, NW = 10, NS = 4;
  const float dw = 0.05f, h = 1000.0f;
  std::vector<float> k = std::vector<float>(NTOTW);
  std::vector<float> dir1 = {0.4f, 2.0f}, dir2 = {5.0f};
  std::vector<cf> wind, swell;
  std::vector<std::int32_t> envctl = std::vector<std::int32_t>(100, 0);
  ChannelSea() {
    for (int i = 0; i < NTOTW; ++i) k[i] = WAVNUM(3.1415927f, i * dw, 9.81f, h, kUnit);
    // Stored line by line with the direction running fastest, wind[n * 2 + d]. The unequal values
    // make a mixed-up line or direction change the sums.
    for (int n = 0; n < NW; ++n)
      for (int d = 0; d < 2; ++d) wind.emplace_back(0.3f * std::cos(1.7f * n + d), 0.3f * std::sin(0.9f * n * n + d));
    for (int n = 0; n < NS; ++n) swell.emplace_back(0.5f * std::cos(2.3f * n), -0.4f * std::sin(1.1f * n));
    envctl[90] = 1;
  }
  // Angles first, then their sines, then their cosines: {0.4, 2.0} becomes {0.4, 2.0, sin 0.4, sin
  // 2.0, cos 0.4, cos 2.0}.
  static std::vector<float> table(const std::vector<float>& d) {
    std::vector<float> t = d;
    for (float v : d) t.push_back(std::sin(v));
    for (float v : d) t.push_back(std::cos(v));
    return t;
  }
  // The series of WKQAV1B at the point.
  std::vector<float> series(float x, float y, float z) const {
    // WKQAV1B wants a column of 33 lines per direction, so the line runs fastest here; the swell
    // is the third column, and lines without a component stay zero.
    std::vector<cf> a(NTOTW * 3);
    for (int n = 0; n < NW; ++n)
      for (int d = 0; d < 2; ++d) a[d * NTOTW + 6 + n] = wind[n * 2 + d];
    for (int n = 0; n < NS; ++n) a[2 * NTOTW + 6 + n] = swell[n];
    const std::vector<float> th = {dir1[0], dir1[1], dir2[0]};
    std::vector<float> out(7 * N);
    int ierr = 0;
    WKQAV1B(NTOTW, 3, dw, th, k, x, y, z, a, out, h, kUnit, ierr);
    return out;
  }
  // The components advanced to step m and scaled as the inverse transform.
  std::vector<cf> advanced(const std::vector<cf>& c, int nd, int m) const {
    std::vector<cf> out = c;
    for (std::size_t j = 0; j < c.size(); ++j) {
      const int n = 6 + static_cast<int>(j) / nd;
      const double ph = 2 * std::numbers::pi * n * m / N;
      out[j] *= static_cast<float>(2 / std::sqrt(double(N))) * cf(std::cos(ph), std::sin(ph));
    }
    return out;
  }
  int call(float x, float y, float z, int m, std::vector<std::int32_t> el,
           std::vector<std::int32_t> va, std::vector<float>& vel, std::vector<float>& vva,
           int swd = 1, int swt = 1) const {
    const auto w = advanced(wind, 2, m), s = advanced(swell, 1, m);
    std::vector<float> k1(k.begin() + 6, k.begin() + 16), k2(k.begin() + 6, k.begin() + 10);
    std::vector<cf> tel(NW * std::max<std::size_t>(el.size(), 1)), tva(NW * std::max<std::size_t>(va.size(), 1));
    const std::vector<float> freq = {dw, 6 * dw, 0, 6 * dw, 0, dw};
    int ierr = 0;
    WTDEVA(h, x, y, z, envctl, {}, {}, k1, k2, NW, NW, NS, 2, 1, table(dir1), table(dir2), w, s,
           freq, static_cast<int>(el.size()), static_cast<int>(va.size()), swd, swt, swd, swt, el,
           va, tel, tva, vel, vva, kUnit, ierr);
    return ierr;
  }
};

TEST(WaveChannels, TotalsEqualTheKinematicsSeries) {
  const ChannelSea s;
  for (const auto& p : std::vector<std::array<float, 3>>{{0, 0, 0}, {120, -80, -10}, {-300, 45, -60}}) {
    const auto ser = s.series(p[0], p[1], p[2]);
    for (int m : {0, 5, 37}) {
      std::vector<float> vel(1), vva(6);
      ASSERT_EQ(s.call(p[0], p[1], p[2], m, {0}, {1, 2, 3, 4, 5, 6}, vel, vva), 0);
      EXPECT_NEAR(vel[0], ser[m], 1e-4f);
      // The series holds seven blocks of 64 steps, elevation first, so motion c at step m is at (1
      // + c) * 64 + m.
      for (int c = 0; c < 6; ++c) EXPECT_NEAR(vva[c], ser[(1 + c) * ChannelSea::N + m], 1e-4f) << c;
    }
  }
}

TEST(WaveChannels, PositionalAndAllTotalsCodes) {
  const ChannelSea s;
  std::vector<float> tel(2), tva(6), vel(3), vva(2), all_el(1), all_va(3);
  ASSERT_EQ(s.call(10, 20, -5, 3, {0, 3}, {1, 2, 3, 4, 5, 6}, tel, tva), 0);
  // Codes 13 and 11: the first channel gets velocity x of direction 1, the
  // second velocity y; the swell (direction 3) channel only its own part;
  // direction 4 does not exist.
  ASSERT_EQ(s.call(10, 20, -5, 3, {1, 3, 4}, {13, 11}, vel, vva), 0);
  std::vector<float> one_el(1), one_va(6);
  ChannelSea only1 = s;
  // Without the second direction and the swell, the totals are those of direction 1 alone, the
  // reference for the coded channels. Codes 13 and 11 are compared with components 0 and 1, so the
  // channel's place picks the component, not the last digit.
  for (int n = 0; n < ChannelSea::NW; ++n) only1.wind[n * 2 + 1] = 0;
  for (auto& c : only1.swell) c = 0;
  ASSERT_EQ(only1.call(10, 20, -5, 3, {0}, {1, 2, 3, 4, 5, 6}, one_el, one_va), 0);
  EXPECT_NEAR(vel[0], one_el[0], 1e-5f);
  EXPECT_NEAR(vva[0], one_va[0], 1e-5f);
  EXPECT_NEAR(vva[1], one_va[1], 1e-5f);
  EXPECT_NEAR(vel[1], tel[1], 1e-5f);
  EXPECT_EQ(vel[2], 0.0f);
  // With 10001 in front the motion channels are totals by position, and the 99 and 0 behind it do
  // not change that; elevation code 7 gives the total as well.
  ASSERT_EQ(s.call(10, 20, -5, 3, {7}, {10001, 99, 0}, all_el, all_va), 0);
  EXPECT_NEAR(all_el[0], tel[0], 1e-5f);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(all_va[c], tva[c], 1e-5f);
}

TEST(WaveChannels, SurfaceFloorAndNoChannel) {
  const ChannelSea s;
  std::vector<float> a(1), b(6), c(1), d(6);
  // A point 2 mm above the surface is taken as at the surface, so the results agree exactly.
  s.call(3, 4, 0.002f, 2, {0}, {1, 2, 3, 4, 5, 6}, a, b);
  s.call(3, 4, 0.0f, 2, {0}, {1, 2, 3, 4, 5, 6}, c, d);
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
  // 4 % below the floor: elevation as usual, no motion; 6 %: failure.
  std::vector<float> e(1), f(6, 9.0f);
  EXPECT_EQ(s.call(3, 4, -1040.0f, 2, {0}, {1, 2, 3, 4, 5, 6}, e, f), 0);
  EXPECT_EQ(e[0], c[0]);
  for (float v : f) EXPECT_EQ(v, 0.0f);
  {
    UnitCapture out(kUnit);
    EXPECT_EQ(s.call(3, 4, -1060.0f, 2, {0}, {1}, e, f), -1);
    EXPECT_EQ(out.lines().at(1), "       Water depth       =  1000.    ");
  }
  std::vector<float> g(1, 7.0f), h(1, 7.0f);
  {
    UnitCapture out(kUnit);
    EXPECT_EQ(s.call(3, 4, -5, 2, {}, {}, g, h), 1);
    EXPECT_EQ(out.lines().at(1), "       *** WARNING ***: NCHEL =   0 NCHVA =   0");
  }
  EXPECT_EQ(g[0], 7.0f);
}

TEST(Tfphas, ShiftsToThePosition) {
  const std::vector<float> dirt = {0.5f, std::sin(0.5f), std::cos(0.5f)};
  std::vector<cf> c = {cf(1, 2), cf(-3, 1)};
  const std::vector<float> k = {0.1f, 0.02f};
  int ierr = 3;
  auto kept = c;
  TFPHAS(0, 0, 2, 1, dirt, kept, k, kUnit, ierr);
  EXPECT_EQ(kept, c);
  TFPHAS(30, -10, 2, 1, dirt, c, k, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // The shift is -k (x cos th + y sin th), here -0.02 * (26.33 - 4.79) = -0.43 rad.
  const float ph = -0.02f * (30 * std::cos(0.5f) - 10 * std::sin(0.5f));
  EXPECT_NEAR(std::abs(c[1] - cf(-3, 1) * cf(std::cos(ph), std::sin(ph))), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace tendra::wave_channels_test
