#include "base/lowpass_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace tendra::lowpass_filter_test {
namespace {

constexpr double kPi = std::numbers::pi;

struct Filter {
  float xh[3] = {}, yh[3] = {}, b[3] = {}, a[2] = {};
  int init = 0;
  // One step with input x; returns the filtered value.
  float step(float fc, float fs, float x) {
    xh[0] = x;
    LPFCOF(fc, fs, init, xh, yh, b, a);
    init = 1;
    return yh[0];
  }
};

// Magnitude of the digital filter's response at frequency f.
double gain(const Filter& flt, double f, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2 * kPi * f / fs);  // z^-1
  const std::complex<double> num =
      double(flt.b[0]) + z1 * (double(flt.b[1]) + z1 * double(flt.b[2]));
  const std::complex<double> den = 1.0 + z1 * (double(flt.a[0]) + z1 * double(flt.a[1]));
  return std::abs(num / den);
}

TEST(Lpfcof, CoefficientsAtAQuarterOfTheSamplingFrequency) {
  Filter flt;
  flt.step(1.0f, 4.0f, 0.0f);
  // tan(pi/4) = 1: b = (1, 2, 1)/(2 + sqrt 2), a = (0, (2 - sqrt 2)/(2 + sqrt 2)).
  EXPECT_NEAR(flt.b[0], 0.29289322, 1e-6);
  EXPECT_NEAR(flt.b[1], 0.58578644, 1e-6);
  EXPECT_NEAR(flt.b[2], 0.29289322, 1e-6);
  EXPECT_NEAR(flt.a[0], 0.0, 1e-6);
  EXPECT_NEAR(flt.a[1], 0.17157288, 1e-6);
}

TEST(Lpfcof, ResponseIsTheButterworthMagnitudeWithPrewarping) {
  // |H(f)|^2 = 1 / (1 + (tan(pi f/fs) / tan(pi fc/fs))^4): gain 1 at DC and
  // 1/sqrt(2) at the cut-off.
  struct Case {
    float fc, fs;
  };
  const Case cases[] = {{1, 4}, {1, 10}, {0.5f, 20}, {3, 7}};
  for (const Case& c : cases) {
    Filter flt;
    flt.step(c.fc, c.fs, 0.0f);
    // Single-precision rounding of a(1) and a(2) weighs more as the poles
    // approach z = 1, that is as 1 + a(1) + a(2) gets small.
    const double tol = 2e-6 + 2e-7 / (1.0 + flt.a[0] + flt.a[1]);
    EXPECT_NEAR(gain(flt, 0, c.fs), 1.0, tol) << c.fc << "/" << c.fs;
    EXPECT_NEAR(gain(flt, c.fc, c.fs), std::numbers::sqrt2 / 2, tol) << c.fc << "/" << c.fs;
    for (double f : {0.25 * c.fc, 0.5 * c.fc, 1.5 * c.fc, 0.45 * c.fs}) {
      const double r = std::tan(kPi * f / c.fs) / std::tan(kPi * c.fc / c.fs);
      EXPECT_NEAR(gain(flt, f, c.fs), 1 / std::sqrt(1 + r * r * r * r), tol)
          << c.fc << "/" << c.fs << " at " << f;
    }
  }
}

TEST(Lpfcof, ConstantInputPassesFromTheFirstStep) {
  struct Case {
    float fc, fs, tol;
  };
  // Time step 0.1 s against a 20 s cut-off period: single-precision
  // coefficients leave a DC gain of 1 within 1e-4.
  const Case cases[] = {{1, 4, 1e-6f}, {0.1f, 20, 2e-4f}};
  for (const Case& c : cases) {
    Filter flt;
    for (int n = 0; n < 3000; ++n) {
      ASSERT_NEAR(flt.step(c.fc, c.fs, 3.7f), 3.7f, 3.7f * c.tol) << n;
    }
    EXPECT_EQ(flt.yh[1], flt.yh[0]);
    EXPECT_EQ(flt.xh[1], 3.7f);
    EXPECT_EQ(flt.xh[2], 3.7f);
  }
}

TEST(Lpfcof, SteppedSineAtTheCutOffComesOutAtMinusThreeDecibels) {
  const float fs = 1.0f, fc = 0.05f;  // 20 samples per period
  Filter flt;
  const int settle = 1000, window = 400;  // whole periods
  double s = 0, c = 0;
  for (int n = 0; n < settle + window; ++n) {
    const double ph = 2 * kPi * fc * n;
    const float y = flt.step(fc, fs, static_cast<float>(std::sin(ph)));
    if (n >= settle) {
      s += y * std::sin(ph);
      c += y * std::cos(ph);
    }
  }
  const double amp = 2 * std::hypot(s, c) / window;
  EXPECT_NEAR(amp, std::numbers::sqrt2 / 2, 1e-3);
}

TEST(Lpfcof, LaterStepsKeepTheCallersCoefficients) {
  Filter flt;
  flt.b[0] = 1;  // a pass-through filter given by the caller
  flt.init = 1;
  EXPECT_EQ(flt.step(1, 4, 2.5f), 2.5f);
  EXPECT_EQ(flt.step(1, 4, -1.0f), -1.0f);
  EXPECT_EQ(flt.b[1], 0.0f);
  EXPECT_EQ(flt.xh[2], 2.5f);
}

}  // namespace
}  // namespace tendra::lowpass_filter_test
