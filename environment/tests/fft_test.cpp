// The power-of-two transform against a naive double-precision DFT and
// against FFTW (single precision, scaled by 1/sqrt(N) per dimension).
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/waves/fft.h"

namespace tendra::fft_test {
namespace {

using cd = std::complex<double>;
// The double-precision value keeps the error of the reference roots far below the float error
// being measured.
constexpr double kTwoPi = 6.283185307179586;

// A fixed seed gives the same values on every run, so a failure can be repeated.
std::vector<float> random_data(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = u(gen);
  return v;
}

// Relative 2-norm distance of two float sequences of equal length.
double relative_error(const std::vector<float>& got, const std::vector<float>& want) {
  double num = 0.0, den = 0.0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    num += (double(got[i]) - want[i]) * (double(got[i]) - want[i]);
    den += double(want[i]) * want[i];
  }
  return std::sqrt(num / den);
}

// Naive unitary DFT along one dimension of a complex array (n1 fastest).
std::vector<float> naive_dft_2d(const std::vector<float>& x, int n1, int n2, int sign) {
  // Exact roots of unity, indexed by (j*k) mod n.
  auto roots = [sign](int n) {
    std::vector<cd> r(static_cast<std::size_t>(n));
    // Each root comes from its own angle and not from repeated multiplication, so no error builds
    // up along the table.
    for (int m = 0; m < n; ++m) r[m] = std::polar(1.0, sign * kTwoPi * m / n);
    return r;
  };
  const std::vector<cd> e1 = roots(n1), e2 = roots(n2);
  std::vector<float> out(x.size());
  for (int k2 = 0; k2 < n2; ++k2) {
    for (int k1 = 0; k1 < n1; ++k1) {
      cd s = 0.0;
      for (int j2 = 0; j2 < n2; ++j2) {
        // Roots repeat with period n2, so the product of the indices is reduced before the lookup.
        const cd w2 = e2[static_cast<std::size_t>((long(j2) * k2) % n2)];
        for (int j1 = 0; j1 < n1; ++j1) {
          // Index of the real part, with the imaginary part next to it: for n1 = 8, element j1 = 3
          // of row j2 = 2 starts at 2 * 19 = 38.
          const std::size_t p = 2 * (static_cast<std::size_t>(j2) * n1 + j1);
          s += cd(x[p], x[p + 1]) * (w2 * e1[static_cast<std::size_t>((long(j1) * k1) % n1)]);
        }
      }
      // Dividing by the root of the total count makes the transform unitary, so a forward and a
      // backward pass restore the data without further scaling.
      s /= std::sqrt(double(n1) * n2);
      const std::size_t q = 2 * (static_cast<std::size_t>(k2) * n1 + k1);
      out[q] = static_cast<float>(s.real());
      out[q + 1] = static_cast<float>(s.imag());
    }
  }
  return out;
}

// FFTW's unnormalised transforms, scaled to the unitary form.
std::vector<float> fftw_complex(const std::vector<float>& x, std::vector<int> dims, int sign) {
  // FFTW wants a writable input pointer, so it works on a copy of x.
  std::vector<float> in(x), out(x.size());
  // FFTW's sign convention, -1 forward and +1 backward, is the one used for FOUR2, so sign passes
  // through unchanged. FFTW_ESTIMATE plans without overwriting the arrays, which is why the input
  // can be filled before planning.
  fftwf_plan p = fftwf_plan_dft(static_cast<int>(dims.size()), dims.data(),
                                reinterpret_cast<fftwf_complex*>(in.data()),
                                reinterpret_cast<fftwf_complex*>(out.data()), sign, FFTW_ESTIMATE);
  fftwf_execute(p);
  fftwf_destroy_plan(p);
  const double n = static_cast<double>(x.size() / 2);
  for (float& v : out) v = static_cast<float>(v / std::sqrt(n));
  return out;
}

// Real forward transform: n1 reals per row (dims in FFTW's row-major order
// reversed: dims[last] = n1) to n1/2+1 complex values per row.
std::vector<float> fftw_real_forward(const std::vector<float>& x, std::vector<int> dims) {
  std::vector<float> in(x);
  std::size_t rows = 1;
  for (std::size_t i = 0; i + 1 < dims.size(); ++i) rows *= dims[i];
  const int n1 = dims.back();
  // A row of n1 reals has n1/2 + 1 independent complex values, two floats each: 10 floats for n1 =
  // 8.
  std::vector<float> out(2 * rows * (n1 / 2 + 1));
  fftwf_plan p = fftwf_plan_dft_r2c(static_cast<int>(dims.size()), dims.data(), in.data(),
                                    reinterpret_cast<fftwf_complex*>(out.data()), FFTW_ESTIMATE);
  fftwf_execute(p);
  fftwf_destroy_plan(p);
  // Here x holds reals, so its size is the number of samples, with no halving as in the complex
  // case.
  const double n = static_cast<double>(x.size());
  for (float& v : out) v = static_cast<float>(v / std::sqrt(n));
  return out;
}

// Form 1 is complex to complex, 0 is real to half-complex and -1 is half-complex back to real. The
// transform works in place, and nn lists the fastest dimension first.
int transform(std::vector<float>& data, std::vector<int> nn, int sign, int form) {
  int ierr = 0;
  FOUR2(data, nn, static_cast<int>(nn.size()), sign, form, 6, ierr);
  return ierr;
}

TEST(Four2, ComplexAgreesWithANaiveDftUpTo4096) {
  // The cost grows with n squared, nearly 17 million terms at 4096, which limits how far the naive
  // reference can go. Length 1 is included and is valid for complex data.
  for (int n = 1; n <= 4096; n *= 2) {
    for (int sign : {-1, 1}) {
      std::vector<float> x = random_data(2 * static_cast<std::size_t>(n), n + sign);
      // The reference must be taken before the transform overwrites x.
      const std::vector<float> want = naive_dft_2d(x, n, 1, sign);
      ASSERT_EQ(transform(x, {n}, sign, 1), 0);
      EXPECT_LE(relative_error(x, want), 2e-5) << "n = " << n << " sign " << sign;
    }
  }
}

TEST(Four2, TwoDimensionalComplexAndRealAgreeWithANaiveDft) {
  // The shapes cover a first dimension both longer and shorter than the second.
  for (auto [n1, n2] : {std::pair{8, 4}, std::pair{2, 16}, std::pair{32, 8}}) {
    std::vector<float> x = random_data(2 * static_cast<std::size_t>(n1) * n2, n1 * n2);
    const std::vector<float> want = naive_dft_2d(x, n1, n2, -1);
    std::vector<float> got(x);
    ASSERT_EQ(transform(got, {n1, n2}, -1, 1), 0);
    EXPECT_LE(relative_error(got, want), 2e-5);
    // Real data: the half-complex rows of the full complex transform.
    std::vector<float> real = random_data(static_cast<std::size_t>(n1) * n2, 7 * n1);
    std::vector<float> as_complex(2 * real.size(), 0.0f);
    for (std::size_t i = 0; i < real.size(); ++i) as_complex[2 * i] = real[i];
    const std::vector<float> full = naive_dft_2d(as_complex, n1, n2, -1);
    // The remaining values of each row follow from conjugate symmetry and are not stored.
    const int h = n1 / 2 + 1;
    std::vector<float> want_half(2 * static_cast<std::size_t>(h) * n2);
    for (int j = 0; j < n2; ++j) {
      // The stride is 2 * h floats in the half-complex array and 2 * n1 in the full one.
      for (int k = 0; k < 2 * h; ++k) want_half[2 * h * j + k] = full[2 * n1 * j + k];
    }
    std::vector<float> data(want_half.size(), 0.0f);
    // The reals are packed at the front without gaps between rows, and the spare room lies at the
    // end: for 8 x 4, 32 samples in 40 floats.
    std::copy(real.begin(), real.end(), data.begin());
    ASSERT_EQ(transform(data, {n1, n2}, -1, 0), 0);
    EXPECT_LE(relative_error(data, want_half), 2e-5) << n1 << " x " << n2;
    // The backward call starts from the forward result still in data; the resize then drops the
    // spare floats before the comparison with the samples.
    ASSERT_EQ(transform(data, {n1, n2}, 1, -1), 0);
    data.resize(real.size());
    EXPECT_LE(relative_error(data, real), 2e-5) << n1 << " x " << n2;
  }
}

TEST(Four2, ComplexAgreesWithFftwUpTo2To18) {
  for (int m = 8; m <= 18; ++m) {
    const int n = 1 << m;
    std::vector<float> x = random_data(2 * static_cast<std::size_t>(n), m);
    for (int sign : {-1, 1}) {
      const std::vector<float> want = fftw_complex(x, {n}, sign);
      std::vector<float> got(x);
      ASSERT_EQ(transform(got, {n}, sign, 1), 0);
      // The allowance is wider beyond 2^16, where both single-precision results carry more
      // rounding.
      EXPECT_LE(relative_error(got, want), m <= 16 ? 2e-5 : 5e-5) << "n = 2^" << m;
    }
  }
}

TEST(Four2, RealBothWaysAgreesWithFftwUpTo2To18) {
  for (int m = 1; m <= 18; ++m) {
    const int n = 1 << m;
    const std::vector<float> x = random_data(static_cast<std::size_t>(n), 100 + m);
    const std::vector<float> want = fftw_real_forward(x, {n});
    // Two extra floats make room for the n/2 + 1 complex values of the result.
    std::vector<float> data(static_cast<std::size_t>(n) + 2, 0.0f);
    std::copy(x.begin(), x.end(), data.begin());
    ASSERT_EQ(transform(data, {n}, -1, 0), 0);
    EXPECT_LE(relative_error(data, want), m <= 16 ? 2e-5 : 5e-5) << "n = 2^" << m;
    // The first and last values of a real signal's spectrum are real, and the test requires an
    // exact zero, not a small remainder.
    EXPECT_EQ(data[1], 0.0f);
    EXPECT_EQ(data[static_cast<std::size_t>(n) + 1], 0.0f);
    // Backward from FFTW's half-complex values gives the samples back.
    std::vector<float> back(want);
    // Starting from FFTW's spectrum and not from data tests the backward pass alone, so an error
    // in the forward pass cannot cancel against it.
    ASSERT_EQ(transform(back, {n}, 1, -1), 0);
    back.resize(static_cast<std::size_t>(n));
    EXPECT_LE(relative_error(back, x), m <= 16 ? 2e-5 : 5e-5) << "n = 2^" << m;
  }
}

TEST(Four2, TwoDimensionalAgreesWithFftw) {
  const int n1 = 256, n2 = 128;
  std::vector<float> x = random_data(2 * static_cast<std::size_t>(n1) * n2, 3);
  // FFTW is row-major: the last dimension runs fastest.
  const std::vector<float> want = fftw_complex(x, {n2, n1}, -1);
  ASSERT_EQ(transform(x, {n1, n2}, -1, 1), 0);
  EXPECT_LE(relative_error(x, want), 2e-5);
  std::vector<float> r = random_data(static_cast<std::size_t>(n1) * n2, 4);
  const std::vector<float> rwant = fftw_real_forward(r, {n2, n1});
  std::vector<float> data(rwant.size(), 0.0f);
  std::copy(r.begin(), r.end(), data.begin());
  ASSERT_EQ(transform(data, {n1, n2}, -1, 0), 0);
  EXPECT_LE(relative_error(data, rwant), 2e-5);
}

TEST(Four2, ParsevalAndRoundTrip) {
  const int n = 1 << 12;
  const std::vector<float> x = random_data(2 * static_cast<std::size_t>(n), 9);
  std::vector<float> y(x);
  ASSERT_EQ(transform(y, {n}, -1, 1), 0);
  double ex = 0.0, ey = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    ex += double(x[i]) * x[i];
    ey += double(y[i]) * y[i];
  }
  EXPECT_NEAR(ey / ex, 1.0, 1e-5);
  ASSERT_EQ(transform(y, {n}, 1, 1), 0);
  // The allowance is 2e-6 for each of the 12 factors of two in 4096.
  EXPECT_LE(relative_error(y, x), 2e-6 * 12);
  // Real: x^2 sums to X0^2 + XN/2^2 + 2 sum |Xk|^2.
  std::vector<float> r(x.begin(), x.begin() + n);
  r.resize(static_cast<std::size_t>(n) + 2);
  ASSERT_EQ(transform(r, {n}, -1, 0), 0);
  double er = 0.0;
  for (int k = 0; k <= n / 2; ++k) {
    const double m2 = double(r[2 * k]) * r[2 * k] + double(r[2 * k + 1]) * r[2 * k + 1];
    // An inner value also stands for its conjugate at n - k and counts twice, while 0 and n/2 have
    // no partner.
    er += (k == 0 || k == n / 2) ? m2 : 2 * m2;
  }
  double ex2 = 0.0;
  for (int i = 0; i < n; ++i) ex2 += double(x[i]) * x[i];
  EXPECT_NEAR(er / ex2, 1.0, 1e-5);
}

TEST(Four2, UnitImpulseGivesFlatSpectrum) {
  std::vector<float> x(16, 0.0f);
  x[0] = 1.0f;
  ASSERT_EQ(transform(x, {8}, -1, 1), 0);
  for (int k = 0; k < 8; ++k) {
    // A unit impulse at index 0 has phase zero throughout, so each value is the bare scale factor,
    // about 0.3536.
    EXPECT_NEAR(x[2 * k], 1.0 / std::sqrt(8.0), 1e-7);
    EXPECT_NEAR(x[2 * k + 1], 0.0, 1e-7);
  }
}

TEST(Four2, BadArgumentsLeaveTheDataUntouched) {
  struct Case {
    std::vector<int> nn;
    int sign, form, label;
  };
  // Label 710 goes with a length that is no power of two, 0 included, in either dimension; 700
  // with a sign or form outside the accepted codes; 720 with a real transform whose first length
  // is 1, although that length is valid for complex data.
  const Case cases[] = {{{12}, -1, 1, 710}, {{8, 6}, -1, 1, 710}, {{8}, 2, 1, 700},
                        {{8}, -1, 2, 700},  {{1}, -1, 0, 720},    {{1, 4}, 1, -1, 720},
                        {{0}, 1, 1, 710}};
  for (const Case& c : cases) {
    std::vector<float> x = random_data(64, 1);
    const std::vector<float> before(x);
    UnitCapture out(73);
    int ierr = 0;
    FOUR2(x, c.nn, static_cast<int>(c.nn.size()), c.sign, c.form, 73, ierr);
    EXPECT_EQ(ierr, -1);
    // Exact equality: the arguments are rejected before any value is changed, also when the second
    // dimension is the bad one.
    EXPECT_EQ(x, before);
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "   *** ERROR RETURN FROM ROUTINE - FOUR2 - ***");
    EXPECT_NE(lines[2].find(std::to_string(c.label)), std::string::npos);
    // The form without status refuses the same calls.
    FOUR2(x, c.nn, static_cast<int>(c.nn.size()), c.sign, c.form);
    EXPECT_EQ(x, before);
  }
}

TEST(Fftone, ForwardGivesRealEndsAndBackwardRestores) {
  const int n = 64;
  const std::vector<float> x = random_data(n, 5);
  std::vector<float> d(x);
  // FFTONE also works in place, and 64 samples become 33 complex values, or 66 floats.
  d.resize(n + 2);
  FFTONE(d, n, 1);
  EXPECT_EQ(d[1], 0.0f);
  EXPECT_EQ(d[n + 1], 0.0f);
  // The last argument selects the direction, 1 forward and 2 backward, and the pair restores the
  // samples without scaling by the caller.
  FFTONE(d, n, 2);
  d.resize(n);
  EXPECT_LE(relative_error(d, x), 1e-6);
}

}  // namespace
}  // namespace tendra::fft_test
