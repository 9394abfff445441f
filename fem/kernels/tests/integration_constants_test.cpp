#include "fem/kernels/integration_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

extern "C" void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a,
                       const int* lda, double* wr, double* wi, double* vl, const int* ldvl,
                       double* vr, const int* ldvr, double* work, const int* lwork, int* info,
                       std::size_t, std::size_t);

namespace tendra::integration_constants_test {
namespace {

constexpr int kUnit = 50;

// Input arrays with the parameters at IP = 5: 1/beta at 4, gamma at 5,
// theta at 6, then 7, 8, (9 unused), 10 .. 15.
struct Input {
  std::vector<float> rinp = std::vector<float>(20, 0.0f);
  std::vector<std::int32_t> ictl = std::vector<std::int32_t>(20, 0);
  Input(float B, float G, float T) {
    ictl[16] = 5;
    rinp[3] = B;
    rinp[4] = G;
    rinp[5] = T;
    for (int i = 6; i < 15; ++i) rinp[i] = 100.0f + i;
  }
};

std::vector<double> coefficients(float B, float G, float T, double dt, int* status = nullptr) {
  Input in(B, G, T);
  std::vector<double> c(40, -5.0);
  int ierr = 9;
  CCOEFF(dt, in.rinp, in.ictl, c, 1, kUnit, ierr);
  if (status) *status = ierr;
  return c;
}

// Newmark constants as the textbooks write them (Bathe, 9.2.4), with
// beta = 1/B and delta = gamma, and Wilson theta (Bathe, 9.2.3).
TEST(IntegrationConstants, AgreeWithTheTextbookNewmarkAndWilsonConstants) {
  struct Case {
    float B, G, T;
    double dt;
  };
  for (const Case& k : {Case{4, 0.5f, 1, 0.1}, Case{6, 0.5f, 1, 0.02}, Case{4, 0.6f, 1, 0.5},
                        Case{6, 0.5f, 1.4f, 0.01}, Case{3.0f, 0.55f, 1.2f, 2.0}}) {
    int ierr = 0;
    const auto c = coefficients(k.B, k.G, k.T, k.dt, &ierr);
    ASSERT_EQ(ierr, 0);
    const double beta = 1.0 / k.B, g = k.G, th = k.T, tau = th * k.dt;
    const double rel = 1e-14;
    const auto near = [&](int i, double v) {
      EXPECT_NEAR(c[i - 1], v, rel * std::max(1.0, std::abs(v))) << i;
    };
    near(1, g / (beta * tau));
    near(2, 1.0 / (beta * tau * tau));
    near(3, 1.0 / (beta * tau));
    near(4, 1.0 / (2 * beta) - 1.0);
    near(5, g / beta - 1.0);
    near(6, tau / 2 * (g / beta - 2.0));
    near(7, 1.0 / (beta * tau * tau * th));
    near(8, 1.0 / (beta * tau * th));
    near(9, 1.0 - 1.0 / (2 * beta * th));
    near(10, g * k.dt);
    near(11, (1 - g) * k.dt);
    near(12, beta * k.dt * k.dt);
    near(13, (0.5 - beta) * k.dt * k.dt);
    near(14, 1.0 / th);
    for (int i : {15, 16, 17, 18, 19, 20, 28, 29, 30}) EXPECT_EQ(c[i - 1], 0.0);
    EXPECT_EQ(c[20], k.B);
    EXPECT_EQ(c[21], k.G);
    EXPECT_EQ(c[22], k.T);
    EXPECT_EQ(c[25], k.dt);
    EXPECT_NEAR(c[26], tau, 1e-15 * tau);
    EXPECT_EQ(c[23], 106.0);
    EXPECT_EQ(c[24], 107.0);
    EXPECT_EQ(c[30], 106.0);
    EXPECT_EQ(c[31], 107.0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c[32 + i], 109.0 + i);
    EXPECT_EQ(c[38], -5.0);
  }
}

// Amplification matrix of one step of the free oscillator u'' + w^2 u = 0
// (unit mass) on the state (u, v, a), built with the constants: the Wilson
// form solves at t + theta dt and extrapolates back (theta 1: Newmark).
std::vector<double> amplification(const std::vector<double>& c, double w) {
  std::vector<double> A(9);
  for (int col = 0; col < 3; ++col) {
    double s[3] = {0, 0, 0};
    s[col] = 1.0;
    const double u = s[0], v = s[1], a = s[2];
    // Load at t + tau: the load is zero; inertia terms of the old state.
    const double ut = (c[1] * u + c[2] * v + c[3] * a) / (w * w + c[1]);
    const double anew = c[6] * (ut - u) - c[7] * v + c[8] * a;
    const double vnew = v + c[10] * a + c[9] * anew;
    const double unew = u + c[25] * v + c[12] * a + c[11] * anew;
    A[0 + 3 * col] = unew;
    A[1 + 3 * col] = vnew;
    A[2 + 3 * col] = anew;
  }
  return A;
}

std::vector<std::complex<double>> eigenvalues3(std::vector<double> a) {
  const int n = 3, lwork = 64;
  double wr[3], wi[3], work[64];
  int info = 0;
  double dummy[1];
  const int one = 1;
  dgeev_("N", "N", &n, a.data(), &n, wr, wi, dummy, &one, dummy, &one, work, &lwork, &info, 1, 1);
  std::vector<std::complex<double>> l;
  for (int i = 0; i < 3; ++i) l.emplace_back(wr[i], wi[i]);
  return l;
}

double spectral_radius(const std::vector<double>& c, double w) {
  double r = 0.0;
  for (auto l : eigenvalues3(amplification(c, w))) r = std::max(r, std::abs(l));
  return r;
}

TEST(IntegrationConstants, AverageAccelerationIsNeutralWithTheKnownPeriodError) {
  const auto c = coefficients(4, 0.5f, 1, 1.0);
  for (double wdt = 1e-3; wdt <= 1e3; wdt *= std::sqrt(10.0)) {
    const auto l = eigenvalues3(amplification(c, wdt));
    double r = 0.0, phase = 0.0;
    // The complex pair is the oscillation; the real eigenvalue (-1) belongs
    // to an initial acceleration out of equilibrium.
    for (auto x : l) {
      r = std::max(r, std::abs(x));
      if (x.imag() > 0.0) phase = std::arg(x);
    }
    EXPECT_NEAR(r, 1.0, 1e-12) << wdt;
    // Period ratio T_numerical / T = w dt / phase per step.
    EXPECT_NEAR(wdt / phase, wdt / (2 * std::atan(wdt / 2)), 1e-9 * wdt / phase) << wdt;
  }
}

TEST(IntegrationConstants, LinearAccelerationLosesStabilityBeyondTwoRootThree) {
  const auto c = coefficients(6, 0.5f, 1, 1.0);
  const double limit = 2 * std::sqrt(3.0);
  EXPECT_LE(spectral_radius(c, 0.5 * limit), 1.0 + 1e-12);
  EXPECT_LE(spectral_radius(c, 0.999 * limit), 1.0 + 1e-12);
  EXPECT_GT(spectral_radius(c, 1.001 * limit), 1.0 + 1e-6);
  EXPECT_GT(spectral_radius(c, 2.0 * limit), 1.5);
}

TEST(IntegrationConstants, WilsonThetaOnePointFourIsUnconditionallyStable) {
  const auto c = coefficients(6, 0.5f, 1.4f, 1.0);
  double worst = 0.0;
  for (double wdt = 1e-3; wdt <= 1e3; wdt *= 1.2) worst = std::max(worst, spectral_radius(c, wdt));
  EXPECT_LE(worst, 1.0 + 1e-9);
  // and damps the highest frequencies
  EXPECT_LT(spectral_radius(c, 1e3), 0.9);
}

}  // namespace
}  // namespace tendra::integration_constants_test
