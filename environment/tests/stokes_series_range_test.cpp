// The fifth-order wave at the end of its series: in 10 m of water a 12 s
// wave of 1.5 m amplitude asks for a height the series' lambda equation
// cannot reach, and is refused with its data; 1.45 m is still a wave. The
// largest amplitude is the breaking limit's in deep water and the series'
// own in shallow water, and REGWPA gives table frequencies beyond either
// limit the linear wave number.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"

namespace tendra::test::stokes_series_range_test {
namespace {

constexpr float kG = 9.81f, kPi = 3.1415927f;
using cf = std::complex<float>;

TEST(Stokes5SeriesRange, AWaveBeyondTheSeriesIsReportedAndLeavesTheOutputs) {
  std::array<float, 5> kn{}, omn{}, eta{}, phi{}, wpar{};
  kn.fill(-7.0f);
  int ideep = 0, ierr = 0;
  UnitCapture out(72);
  STOKE5(10.0f, 12.0f, 1.5f, kPi / 2, kG, kPi, kn, omn, eta, phi, wpar, ideep, 72, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(kn[0], -7.0f);
  const std::vector<std::string> lines = out.lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], "   *** ERROR RETURN FROM ROUTINE - STOKE5 - ***");
  EXPECT_EQ(lines[2], "   *** AT OR NEAR LABEL 1010, IERR =   -2   ***");
  EXPECT_EQ(lines[4], "       NO WAVES POSSIBLE ; BEYOND THE RANGE OF THE FIFTH-ORDER SERIES");
  EXPECT_EQ(lines[7], "       PERIOD :  1.20000E+01");

  STOKE5(10.0f, 12.0f, 1.45f, kPi / 2, kG, kPi, kn, omn, eta, phi, wpar, ideep, 72, ierr);
  ASSERT_EQ(ierr, 0);
  // The first harmonic is the amplitude's main part; the wave is finite.
  for (float v : eta) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(eta[0] * wpar[4], 1.45f, 0.35f);
}

TEST(Stokes5SeriesRange, TheLargestAmplitudeIsWhereTheStatusTurns) {
  struct Case {
    float h, T;
    bool breaking;  // the breaking limit comes first
  };
  for (const Case c : {Case{10.0f, 12.0f, false}, Case{10.0f, 16.0f, false},
                       Case{500.0f, 10.0f, true}, Case{10.0f, 3.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.h << " m, " << c.T << " s");
    const float a = stokes5_largest_amplitude(c.h, c.T, kG, kPi);
    EXPECT_EQ(stokes5_limit(c.h, c.T, 0.999f * a, kG, kPi), 0);
    EXPECT_EQ(stokes5_limit(c.h, c.T, 1.001f * a, kG, kPi), c.breaking ? -1 : -2);
    // H/L0 = 0.142 with L0 = g T^2 / (2 pi).
    const float breaking = 0.071f * kG * c.T * c.T / (2.0f * kPi);
    if (c.breaking) {
      EXPECT_NEAR(a, breaking, 1e-4f * breaking);
    } else {
      EXPECT_LT(a, breaking);
    }
  }
  const float a = stokes5_largest_amplitude(10.0f, 12.0f, kG, kPi);
  EXPECT_GT(a, 1.45f);
  EXPECT_LT(a, 1.5f);
}

TEST(Stokes5SeriesRange, RegwpaTakesTheLinearWaveNumberBeyondTheSeries) {
  // 10 m of water, amplitude 1.5: the 12 s frequency is beyond the series,
  // the 6 s one within it.
  const std::vector<double> pos = {0, 0, 0, 0, 0, 0};
  const std::vector<float> dirs = {0.0f};
  const std::vector<float> freqs = {2.0f * kPi / 12.0f, 2.0f * kPi / 6.0f};
  const std::vector<float> env = {10.0f, 0, 0, 0, kG, kPi};
  std::vector<cf> trf(12, cf(0, 0));
  trf[6] = trf[7] = {1, 0};  // roll of both frequencies
  int ierr = 0;
  UnitCapture out(80);
  REGWPA(pos, dirs, freqs, env, trf, 1, 2, 2, 1.5f, 0, 80, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_FLOAT_EQ(trf[6].real(), WAVNUM(kPi, freqs[0], kG, 10.0f, 6));
  std::array<float, 5> kn{}, omn{}, eta{}, phi{}, wpar{};
  int ideep = 0;
  STOKE5(10.0f, 6.0f, 1.5f, 0.0f, kG, kPi, kn, omn, eta, phi, wpar, ideep, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(trf[7].real(), wpar[0] / wpar[4]);
}

}  // namespace
}  // namespace tendra::test::stokes_series_range_test
