// The fluctuating-wind filters: their discrete form against a matrix
// exponential, the input vector, the still filter without mean wind, the
// refusals, and the spectra the continuous filters fit.
#include "bodies/coupled/wind_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/tests/unit_capture.h"

namespace tendra::test::wind_filter_test {
namespace {

constexpr int kPrint = 81;
constexpr double kPi = std::numbers::pi;
using Matrix = std::vector<double>;  // n x n by columns

Matrix multiply(int n, const Matrix& a, const Matrix& b) {
  Matrix c(static_cast<std::size_t>(n * n), 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) c[j * n + i] += a[k * n + i] * b[j * n + k];
    }
  }
  return c;
}

// exp(M) by scaling and squaring of a Taylor series, in double precision.
Matrix expm(int n, Matrix m) {
  double norm = 0.0;
  for (const double v : m) norm = std::max(norm, std::abs(v));
  int squarings = 0;
  while (norm * n > 0.05) {
    norm /= 2.0;
    ++squarings;
  }
  for (double& v : m) v = std::ldexp(v, -squarings);
  Matrix e(static_cast<std::size_t>(n * n), 0.0), term(e);
  for (int i = 0; i < n; ++i) e[i * n + i] = term[i * n + i] = 1.0;
  for (int k = 1; k <= 20; ++k) {
    term = multiply(n, term, m);
    for (double& v : term) v /= k;
    for (std::size_t i = 0; i < e.size(); ++i) e[i] += term[i];
  }
  for (int s = 0; s < squarings; ++s) e = multiply(n, e, e);
  return e;
}

struct Wind {
  int kind, n;
  float u, w3, w4, w5;
};

struct Filter {
  std::vector<float> a, b, phi, gam;
  int ierr = 0;
  std::vector<std::string> lines;
};

Filter run(const Wind& w, float dt) {
  Filter f;
  f.a.assign(9, 0.0f);
  f.b.assign(3, 0.0f);
  f.phi.assign(9, -7.0f);
  f.gam.assign(3, -7.0f);
  wind_filter_model(w.kind, w.n, w.u, w.w3, w.w4, w.w5, f.a, f.b);
  UnitCapture out(kPrint);
  INITIALIZE_WIND(w.kind, w.n, w.u, w.w3, w.w4, w.w5, dt, f.phi, f.gam, kPrint, f.ierr);
  f.lines = out.lines();
  return f;
}

// Phi against exp(A DT) in double precision and Gamma by its formula from
// the exact Phi, over the three kinds and steps short and long against the
// filters' time scales (1 / omega from about 30 s to 2000 s).
TEST(WindFilter, TransitionMatrixIsTheExponentialAndGammaItsFormula) {
  const std::vector<Wind> winds = {{1, 2, 12.0f, 0.0f, 1800.0f, 0.002f},
                                   {2, 2, 30.0f, 0.0f, 600.0f, 0.005f},
                                   {5, 3, 5.0f, 10.0f, 0.0f, 0.0f},
                                   {5, 3, 0.0f, 40.0f, 0.0f, 0.0f}};
  for (const Wind& w : winds) {
    for (const float dt : {0.05f, 2.0f, 200.0f}) {
      const Filter f = run(w, dt);
      ASSERT_EQ(f.ierr, 0);
      EXPECT_TRUE(f.lines.empty());
      const int n = w.n;
      Matrix adt(static_cast<std::size_t>(n * n));
      for (int k = 0; k < n * n; ++k) adt[k] = static_cast<double>(f.a[k]) * dt;
      const Matrix phi = expm(n, adt);
      for (int k = 0; k < n * n; ++k) {
        EXPECT_NEAR(f.phi[k], phi[k], 2.0e-5 * std::max(1.0, std::abs(phi[k])))
            << "kind " << w.kind << " dt " << dt << " element " << k;
      }
      for (int i = 0; i < n; ++i) {
        double g = f.b[i];
        for (int j = 0; j < n; ++j) g += phi[j * n + i] * f.b[j];
        g *= 0.5 * std::sqrt(kPi * dt);
        double scale = 0.0;
        for (int j = 0; j < n; ++j) scale = std::max(scale, std::abs(0.5 * std::sqrt(kPi * dt) * f.b[j]));
        EXPECT_NEAR(f.gam[i], g, 2.0e-5 * scale) << "kind " << w.kind << " dt " << dt << " " << i;
      }
    }
  }
}

// The fitted filters have real eigenvalues; a damped oscillator and a
// third-order model with one real and one complex pair give a real Phi
// equal to the exponential.
TEST(WindFilter, ComplexEigenvaluePairsGiveTheRealExponential) {
  const std::vector<std::vector<float>> models = {{0.0f, -4.0f, 1.0f, -0.4f},
                                                  {0.0f, 0.0f, -2.0f, 1.0f, 0.0f, -3.0f, 0.0f, 1.0f, -1.5f}};
  for (const std::vector<float>& a : models) {
    const int n = a.size() == 4 ? 2 : 3;
    const std::vector<float> b(3, 1.0f);
    std::vector<float> phi(9), gam(3);
    int ierr = 0;
    UnitCapture out(kPrint);
    wind_filter_discrete(n, a, b, 0.7f, phi, gam, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    Matrix adt(static_cast<std::size_t>(n * n));
    for (int k = 0; k < n * n; ++k) adt[k] = a[k] * 0.7;
    const Matrix e = expm(n, adt);
    for (int k = 0; k < n * n; ++k) EXPECT_NEAR(phi[k], e[k], 2.0e-5) << n << " " << k;
  }
}

// Doubling U and W4 leaves the time scale and multiplies the level by 4
// (kinds 1, 2); kind 5 ignores U; a short step gives Phi near I and Gamma
// near sqrt(pi DT) B.
TEST(WindFilter, ScalingsAndShortSteps) {
  for (const int kind : {1, 2}) {
    const Filter f = run({kind, 2, 10.0f, 0.0f, 900.0f, 0.003f}, 1.0f);
    const Filter g = run({kind, 2, 20.0f, 0.0f, 1800.0f, 0.003f}, 1.0f);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(g.phi[k], f.phi[k], 1.0e-6f) << kind;
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(g.gam[k], 2.0f * f.gam[k], 1.0e-5f * std::abs(f.gam[k])) << kind;
  }
  const Filter f = run({5, 3, 3.0f, 20.0f, 0.0f, 0.0f}, 1.0f);
  const Filter g = run({5, 3, 50.0f, 20.0f, 7.0f, 9.0f}, 1.0f);
  EXPECT_EQ(f.phi, g.phi);
  EXPECT_EQ(f.gam, g.gam);

  const float dt = 1.0e-3f;
  const Filter s = run({5, 3, 0.0f, 20.0f, 0.0f, 0.0f}, dt);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(s.phi[j * 3 + i], i == j ? 1.0f : 0.0f, 2.0e-3f);
    EXPECT_NEAR(s.gam[i], std::sqrt(kPi * dt) * s.b[i], 1.0e-3 * std::abs(std::sqrt(kPi * dt) * s.b[i]));
  }
}

// Without mean wind the filter is still: Phi = I + A DT (+ A^2 DT^2 / 2)
// with A = 0 but its ones, Gamma = 0, and no failure.
TEST(WindFilter, StillWindGivesTheFiniteSeries) {
  const float dt = 0.5f;
  const Filter two = run({1, 2, 0.0f, 10.0f, 1800.0f, 0.002f}, dt);
  EXPECT_EQ(two.ierr, 0);
  EXPECT_TRUE(two.lines.empty());
  EXPECT_EQ(std::vector<float>(two.phi.begin(), two.phi.begin() + 4),
            (std::vector<float>{1.0f, 0.0f, dt, 1.0f}));
  EXPECT_EQ(std::vector<float>(two.gam.begin(), two.gam.begin() + 2), (std::vector<float>{0.0f, 0.0f}));
  const Filter three = run({5, 3, 8.0f, 0.0f, 0.0f, 0.0f}, dt);
  EXPECT_EQ(three.ierr, 0);
  EXPECT_EQ(three.phi, (std::vector<float>{1.0f, 0.0f, 0.0f, dt, 1.0f, 0.0f, 0.5f * dt * dt, dt, 1.0f}));
  EXPECT_EQ(three.gam, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST(WindFilter, RefusedKindsAndOrders) {
  struct Case {
    int kind, n, label;
  };
  for (const Case& c : {Case{1, 3, 500}, Case{5, 4, 500}, Case{5, 1, 500}, Case{5, 2, 1000},
                        Case{3, 2, 1000}, Case{4, 2, 1000}}) {
    const Filter f = run({c.kind, c.n, 10.0f, 10.0f, 1800.0f, 0.002f}, 1.0f);
    EXPECT_EQ(f.ierr, -1) << c.kind << " " << c.n;
    UnitCapture expected(kPrint);
    ERRWAR("INITIALIZE_WIND", c.label, kPrint, -1);
    EXPECT_EQ(f.lines, expected.lines()) << c.kind << " " << c.n;
    EXPECT_EQ(f.phi[0], -7.0f);
  }
}

// |H(i 2 pi f)|^2 of the continuous filter, driven by the unit noise of the
// discrete loop (one-sided level 2 pi per Hz), against the spectrum it
// fits over the band that matters for slow drift: kind 5 the NPD spectrum
// at 10 m, kind 2 Harris's, kind 1 Davenport's.
TEST(WindFilter, SpectraFollowTheWindSpectra) {
  struct Case {
    Wind w;
    double lo, hi, tol;  // band in f / fp
  };
  const std::vector<Case> cases = {{{5, 3, 0.0f, 12.0f, 0.0f, 0.0f}, 0.1, 3.0, 0.03},
                                   {{5, 3, 0.0f, 35.0f, 0.0f, 0.0f}, 0.1, 3.0, 0.03},
                                   {{2, 2, 15.0f, 0.0f, 1800.0f, 0.002f}, 0.01, 3.0, 0.02},
                                   {{1, 2, 15.0f, 0.0f, 1200.0f, 0.005f}, 0.3, 3.0, 0.03}};
  for (const Case& c : cases) {
    const Filter f = run(c.w, 1.0f);
    const int n = c.w.n;
    const double s = c.w.w3 / 10.0;
    const double fp = n == 3 ? std::pow(s, 0.75) / 172.0 : c.w.u / c.w.w4;
    const double level = n == 3 ? 320.0 * s * s : 4.0 * c.w.w5 * c.w.u * c.w.w4;
    double worst = 1.0;
    for (double x = c.lo; x <= c.hi * 1.0001; x *= std::pow(10.0, 0.05)) {
      // H = e1' (sI - A)^-1 B by Cramer's rule on the companion form.
      const std::complex<double> si(0.0, 2.0 * kPi * x * fp);
      std::vector<std::complex<double>> m(static_cast<std::size_t>(n * n));
      for (int k = 0; k < n * n; ++k) m[k] = -static_cast<double>(f.a[k]);
      for (int i = 0; i < n; ++i) m[i * n + i] += si;
      const auto det = [n](const std::vector<std::complex<double>>& a) {
        if (n == 2) return a[0] * a[3] - a[2] * a[1];
        return a[0] * (a[4] * a[8] - a[7] * a[5]) - a[3] * (a[1] * a[8] - a[7] * a[2]) +
               a[6] * (a[1] * a[5] - a[4] * a[2]);
      };
      std::vector<std::complex<double>> m1 = m;
      for (int i = 0; i < n; ++i) m1[i] = f.b[i];
      const double h2 = std::norm(det(m1) / det(m));
      const double shape = c.w.kind == 5   ? 1.0 / std::pow(1.0 + std::pow(x, 0.468), 5.0 / (3.0 * 0.468))
                           : c.w.kind == 2 ? 1.0 / std::pow(2.0 + x * x, 5.0 / 6.0)
                                           : x / std::pow(1.0 + x * x, 4.0 / 3.0);
      const double ratio = 2.0 * kPi * h2 / (level * shape);
      if (std::abs(ratio - 1.0) > std::abs(worst - 1.0)) worst = ratio;
    }
    EXPECT_NEAR(worst, 1.0, c.tol) << "kind " << c.w.kind;
  }
}

}  // namespace
}  // namespace tendra::test::wind_filter_test
