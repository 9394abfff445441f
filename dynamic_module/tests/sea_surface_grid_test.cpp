// The sea surface of the animation: the regular wave's elevation, the
// irregular sea against a double-precision direct sum over frequencies and
// directions, the frame interpolation, and the cases that leave the grid
// zero.
#include "dynamic_module/results/sea_surface_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"

namespace tendra::test::sea_surface_grid_test {
namespace {

constexpr int kPrint = 0;
using cf = std::complex<float>;

TEST(SeaSurface, RegularWaveAtTheOrigin) {
  std::vector<float> e(5);
  int ierr = 9;
  REGSRF(0.5f, 0.25f, 2, 5, 0.0f, 0.0f, 1.0f, 1.0f, 0.1f, 1.0f, 0.0f, e, ierr);
  EXPECT_EQ(ierr, 0);
  for (int f = 0; f < 5; ++f) EXPECT_NEAR(e[f], std::sin(0.5 + f * 0.5), 1e-6) << f;
}

TEST(SeaSurface, RegularGridIsTheAiryElevation) {
  // A 9 s wave of amplitude 2 from 30 degrees in 300 m: the grid against
  // the regular-wave kinematics' elevation at each point and frame.
  const float pi = std::numbers::pi_v<float>, beta = pi / 6;
  std::vector<float> par(32, 0.0f);
  par[0] = 9.0f, par[1] = 2 * pi / 9.0f, par[2] = 2.0f, par[3] = beta;
  par[4] = WAVNUM(pi, par[1], 9.81f, 300.0f, kPrint);
  par[30] = std::cos(beta), par[31] = std::sin(beta);
  std::vector<float> rkey(20, 0.0f);
  rkey[4] = 300.0f;
  SeaSurfaceData sea;
  sea.regular = par;
  sea.depth60 = rkey;
  std::vector<float> E;
  float depth = 0.0f;
  sea_surface_grid(sea, -40.0f, 40.0f, 5, -20.0f, 20.0f, 3, 2.0f, 20.0f, 0.25f, 3, 4, E, depth,
                   kPrint);
  EXPECT_EQ(depth, 300.0f);
  std::array<std::int32_t, 9> ctrl{};
  ctrl[5] = 1;
  for (int f = 0; f < 4; ++f) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 5; ++i) {
        const double p[3] = {-40.0 + 20.0 * i, -20.0 + 20.0 * j, 0.0};
        double vel[3], acc[3], eta = 0.0;
        int ierr = 0;
        REGWAV(p, 2.0 + 0.75 * f, ctrl, par, vel, acc, std::span<double>(&eta, 1), 300.0f, 1,
               kPrint, ierr);
        EXPECT_NEAR(E[f * 15 + j * 5 + i], eta, 1e-4) << i << "," << j << " frame " << f;
      }
    }
  }
}

// One system of two directions and three frequencies from row 3 of an
// NFFT = 16 series in deep water.
struct IrregularSea {
  std::vector<float> regular = std::vector<float>(32, 0.0f);
  std::vector<std::int32_t> systems{2, 3, 2, 0, 0, 0}, series{0, 0, 4};
  std::vector<float> angles{0.3f, 1.9f}, spectrum{0.125f, 0, 0, 0, 0, -1.0f};
  std::vector<cf> amp{{0.5f, 0.2f},  {-0.3f, 0.4f},  {0.1f, -0.6f},
                      {0.7f, 0.05f}, {-0.2f, -0.2f}, {0.35f, 0.15f}};
  SeaSurfaceData data() const {
    SeaSurfaceData d;
    d.regular = regular;
    d.systems = systems;
    d.series = series;
    d.angles = angles;
    d.spectrum = spectrum;
    d.amplitudes = amp;
    d.g = 9.81f;
    return d;
  }
  // Elevation at (x, y) and sample q (from 0) as the inverse real transform
  // of the directional sums: 2 N^(-1/2) Re sum_r S_r exp(2 pi i r q / N).
  double direct(double x, double y, int q) const {
    const int N = 16, kf = 2, nf = 3, nd = 2;
    std::complex<double> sum{};
    for (int j = 1; j <= nf; ++j) {
      const int r = kf + j - 1;  // row kf + j holds frequency r dw
      const double w = r * 0.125, k = w * w / 9.81;
      std::complex<double> s{};
      for (int d = 0; d < nd; ++d) {
        const std::complex<double> a(amp[(j - 1) * nd + d]);
        s += a * std::exp(std::complex<double>(
                     0, -k * (x * std::cos(double{angles[d]}) + y * std::sin(double{angles[d]}))));
      }
      sum += s * std::exp(std::complex<double>(0, 2 * std::numbers::pi * r * q / N));
    }
    return 2 * sum.real() / std::sqrt(16.0);
  }
};

TEST(SeaSurface, IrregularGridIsTheDirectSumAtTheFrameTimes) {
  const IrregularSea sea;
  // dts = 2 pi / dw / 16: frames every second sample from sample 3.
  const float dts = 2.0f * std::numbers::pi_v<float> / 0.125f / 16.0f;
  std::vector<float> E;
  float depth = 0.0f;
  // Regular record present but value 1 zero: the irregular sea is used.
  sea_surface_grid(sea.data(), -100.0f, 100.0f, 3, 0.0f, 50.0f, 2, 3 * dts, 12 * dts, dts / 2, 4, 5,
                   E, depth, kPrint);
  EXPECT_EQ(depth, -1.0f);
  ASSERT_EQ(E.size(), 3u * 2 * 5);
  for (int f = 0; f < 5; ++f) {
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 3; ++i) {
        const double x = -100.0 + 100.0 * i, y = 50.0 * j;
        EXPECT_NEAR(E[f * 6 + j * 3 + i], sea.direct(x, y, 3 + 2 * f), 2e-5)
            << "point " << i << "," << j << " frame " << f;
      }
    }
  }
}

TEST(SeaSurface, GridStaysZeroWhenTheSeaDoesNotApply) {
  const IrregularSea sea;
  const float D = 2.0f * std::numbers::pi_v<float> / 0.125f;
  struct Case {
    const char* what;
    float t1, t2;
    int frames;
  };
  for (const Case& c :
       {Case{"window beyond the series", 0.0f, D * 1.01f, 3},
        Case{"window before the series", -1.0f, 10.0f, 3}, Case{"no frames", 0.0f, 10.0f, 0}}) {
    std::vector<float> E{1.0f};
    float depth = 5.0f;
    sea_surface_grid(sea.data(), 0.0f, 1.0f, 2, 0.0f, 1.0f, 2, c.t1, c.t2, 1.0f, 1, c.frames, E,
                     depth, kPrint);
    EXPECT_EQ(E.size(), 4u * c.frames) << c.what;
    for (const float e : E) EXPECT_EQ(e, 0.0f) << c.what;
  }
}

TEST(SeaSurface, FrameValuesInterpolateThePeriodicSeries) {
  const std::vector<float> eta{1.0f, 3.0f, -1.0f, 5.0f};
  std::vector<float> v(5);
  int ierr = 9;
  // Times 1, 1.75, 2.5, 3.25, 4 with a sample every second: 4 wraps to 0.
  SRFINT(1.0f, eta, 4, 1.0f, 0.25f, 3, 5, v, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(v[0], 3.0f);
  EXPECT_FLOAT_EQ(v[1], 0.25f * 3.0f + 0.75f * -1.0f);
  EXPECT_FLOAT_EQ(v[2], 0.5f * -1.0f + 0.5f * 5.0f);
  EXPECT_FLOAT_EQ(v[3], 0.75f * 5.0f + 0.25f * 1.0f);
  EXPECT_FLOAT_EQ(v[4], 1.0f);
}

}  // namespace
}  // namespace tendra::test::sea_surface_grid_test
