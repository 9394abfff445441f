// The power-of-two transform at every length from 2 to 2^21, both ways, for
// complex and real data, against a double-precision transform with exactly
// rounded roots of unity and against FFTW's single-precision result.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "environment/waves/fft.h"

namespace tendra::fft_accuracy_test {
namespace {

using cd = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

std::vector<float> random_data(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = u(gen);
  return v;
}

// Unitary DFT of x in double precision: iterative radix 2, every root of
// unity taken from its own angle so that no recurrence error enters. It
// works on plain doubles through pointers and is optimised even where the
// test programs are not (-O0 under the sanitizers): at 2^21 values the
// reference, not the transform under test, took most of the test's time.
[[gnu::optimize("O2")]] std::vector<cd> exact_dft(std::vector<cd> x, int sign) {
  const std::size_t n = x.size();
  double* const v = reinterpret_cast<double*>(x.data());
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) {
      const double re = v[2 * i], im = v[2 * i + 1];
      v[2 * i] = v[2 * j];
      v[2 * i + 1] = v[2 * j + 1];
      v[2 * j] = re;
      v[2 * j + 1] = im;
    }
  }
  std::vector<cd> roots(n / 2 + 1);
  for (std::size_t k = 0; k < roots.size(); ++k) {
    roots[k] = std::polar(1.0, sign * kTwoPi * double(k) / double(n));
  }
  const double* const w = reinterpret_cast<const double*>(roots.data());
  for (std::size_t len = 2; len <= n; len *= 2) {
    const std::size_t step = n / len, half = len / 2;
    for (std::size_t b = 0; b < n; b += len) {
      for (std::size_t k = 0; k < half; ++k) {
        double* const a = v + 2 * (b + k);
        double* const c = a + 2 * half;
        const double* const r = w + 2 * (k * step);
        const double tr = r[0] * c[0] - r[1] * c[1], ti = r[0] * c[1] + r[1] * c[0];
        c[0] = a[0] - tr;
        c[1] = a[1] - ti;
        a[0] += tr;
        a[1] += ti;
      }
    }
  }
  const double scale = std::sqrt(double(n));
  for (std::size_t i = 0; i < 2 * n; ++i) v[i] /= scale;
  return x;
}

// Relative 2-norm distance of got (floats) from want (doubles).
[[gnu::optimize("O2")]] double relative_error(const std::vector<float>& got,
                                              const std::vector<double>& want) {
  const float* const g = got.data();
  const double* const w = want.data();
  const std::size_t n = want.size();
  double num = 0.0, den = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    num += (g[i] - w[i]) * (g[i] - w[i]);
    den += w[i] * w[i];
  }
  return std::sqrt(num / den);
}

std::vector<double> as_floats(const std::vector<cd>& z) {
  const double* const p = reinterpret_cast<const double*>(z.data());
  return {p, p + 2 * z.size()};
}

std::vector<double> widened(const std::vector<float>& x) { return {x.begin(), x.end()}; }

// Errors against the exact transform: rounding of a single-precision FFT
// grows as sqrt(log2 N) times eps; 1e-7 per pass bounds it with margin.
double bound(int m) { return 1e-7 * (1.0 + std::sqrt(double(m))); }

// The complex transform of 2^m values both ways against the exact one and
// FFTW's.
void expect_complex_accurate(int m) {
  const int n = 1 << m;
  for (int sign : {-1, 1}) {
    const std::vector<float> x = random_data(2 * static_cast<std::size_t>(n), 10 * m + sign + 1);
    std::vector<cd> z(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) z[i] = cd(x[2 * i], x[2 * i + 1]);
    const std::vector<double> want = as_floats(exact_dft(z, sign));
    std::vector<float> got(x);
    int ierr = 0;
    FOUR2(got, std::span<const int>(&n, 1), 1, sign, 1, 6, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_LE(relative_error(got, want), bound(m)) << "n = 2^" << m << " sign " << sign;
    // FFTW's unnormalised single-precision transform, scaled.
    std::vector<float> in(x), out(x.size());
    fftwf_plan p = fftwf_plan_dft_1d(n, reinterpret_cast<fftwf_complex*>(in.data()),
                                     reinterpret_cast<fftwf_complex*>(out.data()), sign,
                                     FFTW_ESTIMATE);
    fftwf_execute(p);
    fftwf_destroy_plan(p);
    std::vector<double> fftw(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) fftw[i] = out[i] / std::sqrt(double(n));
    EXPECT_LE(relative_error(got, fftw), 1e-6) << "n = 2^" << m << " sign " << sign;
  }
}

// The real transform of 2^m values forward and back against the exact one.
void expect_real_accurate(int m) {
  const int n = 1 << m;
  const std::vector<float> x = random_data(static_cast<std::size_t>(n), 500 + m);
  std::vector<cd> z(x.begin(), x.end());
  const std::vector<cd> full = exact_dft(z, -1);
  std::vector<double> want;
  for (int k = 0; k <= n / 2; ++k) {
    want.push_back(full[k].real());
    want.push_back(full[k].imag());
  }
  std::vector<float> data(static_cast<std::size_t>(n) + 2, 0.0f);
  std::copy(x.begin(), x.end(), data.begin());
  int ierr = 0;
  FOUR2(data, std::span<const int>(&n, 1), 1, -1, 0, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_LE(relative_error(data, want), bound(m)) << "n = 2^" << m;
  // Backward from the exact half spectrum, rounded to single precision,
  // against the samples it came from.
  std::vector<float> back(want.begin(), want.end());
  FOUR2(back, std::span<const int>(&n, 1), 1, 1, -1, 6, ierr);
  ASSERT_EQ(ierr, 0);
  back.resize(static_cast<std::size_t>(n));
  std::vector<cd> zb(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const int j = k <= n / 2 ? k : n - k;
    const cd c(float(want[2 * j]), float(want[2 * j + 1]));
    zb[k] = k <= n / 2 ? c : std::conj(c);
  }
  std::vector<double> wantb;
  for (const cd& c : exact_dft(zb, 1)) wantb.push_back(c.real());
  EXPECT_LE(relative_error(back, wantb), bound(m)) << "n = 2^" << m;
  EXPECT_LE(relative_error(back, widened(x)), 2 * bound(m)) << "n = 2^" << m;
}

TEST(Four2Accuracy, ComplexBothWaysAtEveryLengthTo2To18) {
  for (int m = 1; m <= 18; ++m) expect_complex_accurate(m);
}

TEST(Four2Accuracy, RealForwardAndBackAtEveryLengthTo2To18) {
  for (int m = 1; m <= 18; ++m) expect_real_accurate(m);
}

// Rows so long that the passes beyond a cache block take two column stages,
// the first writing back to the split arrays.
TEST(Four2Accuracy, RowsOfTwoColumnStages2To19To2To21) {
  for (int m = 19; m <= 21; ++m) {
    expect_complex_accurate(m);
    expect_real_accurate(m);
  }
}

}  // namespace
}  // namespace tendra::fft_accuracy_test
