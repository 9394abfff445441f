// The model-based positioning controller's building blocks against closed
// forms: the oscillators' propagation is an exact rotation in phase space,
// the vessel model's step converges at second order to the solution of a
// damped spring, and the innovation and the start-up averaging take the
// heading across the +-pi seam.
#include "bodies/forces/dp_observer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tendra::test::dp_observer_test {
namespace {

using A3 = std::array<float, 3>;

TEST(DpObserver, OscillatorPropagationKeepsItsEnergy) {
  // omega^2 p^2 + v^2 is the invariant of p'' = -omega^2 p; the step is an
  // exact rotation, so it holds after many steps of any length.
  struct Case {
    float w, dt;
  };
  for (const Case c : {Case{0.3F, 0.1F}, Case{0.8F, 0.5F}, Case{1.2F, 2.0F}}) {
    std::array<float, 9> ew = {1.0F, -0.5F, 0.2F, 0.3F, 0.1F, -0.4F, c.w, c.w, c.w};
    std::array<double, 3> inv{};
    for (int i = 0; i < 3; ++i) inv[i] = double(c.w) * c.w * ew[i] * ew[i] + ew[3 + i] * ew[3 + i];
    for (int step = 0; step < 500; ++step) WFPRED(ew, c.dt);
    for (int i = 0; i < 3; ++i) {
      const double now = double(c.w) * c.w * ew[i] * ew[i] + ew[3 + i] * ew[3 + i];
      EXPECT_NEAR(now / inv[i], 1.0, 2e-4) << "w " << c.w << " dt " << c.dt << " i " << i;
    }
    // The phase after n steps is n omega dt: compare with the closed form.
    std::array<float, 9> one = {1.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, c.w, c.w, c.w};
    for (int step = 0; step < 7; ++step) WFPRED(one, c.dt);
    EXPECT_NEAR(one[0], std::cos(7.0 * c.w * c.dt), 1e-5);
    EXPECT_NEAR(one[3], -c.w * std::sin(7.0 * c.w * c.dt), 1e-5);
  }
}

// Surge of the bias model with the heading held at 0: m x'' = F - c x' +
// W11 (x - xr), a damped spring about x* = xr + F / k with k = -W11.
double lfpred_error(float dt) {
  const float m = 2.0F, Dx = 0.4F, Ux = 1.0F, k = 5.0F, F = 3.0F, xr = 1.0F;
  const A3 mass = {m, m, 1.0F}, D = {Dx, Dx, 0.0F}, U = {Ux, Ux, 0.0F};
  const std::array<float, 9> W = {-k, 0, 0, 0, -k, 0, 0, 0, 0};
  const A3 taup = {1.5F, 1.5F, 0.0F}, fff = {0.5F, 0.5F, 0.0F};
  const A3 etar = {xr, xr, 0.0F};
  std::array<float, 24> E{};
  E[6] = E[7] = 1.0F;            // bias force, body axes
  const double a = Dx * Ux / m;  // c / 2m with c = 2 D U
  const double wd = std::sqrt(k / m - a * a);
  const double y0 = -(xr + F / k);
  // Largest error over the samples at every 0.1 of [0, 4].
  const int per_sample = static_cast<int>(std::lround(0.1 / dt));
  double worst = 0.0;
  for (int sample = 1; sample <= 40; ++sample) {
    for (int s = 0; s < per_sample; ++s) {
      LFPRED(E, std::span(E).subspan(6, 3), taup, fff, etar, mass, D, U, W, 1, dt);
    }
    const double t = 0.1 * sample;
    const double exact =
        xr + F / k + std::exp(-a * t) * (y0 * std::cos(wd * t) + a * y0 / wd * std::sin(wd * t));
    worst = std::max(worst, std::abs(E[0] - exact));
    EXPECT_NEAR(E[1], E[0], 1e-5) << "sway follows surge";
  }
  EXPECT_EQ(E[2], 0.0F);
  return worst;
}

TEST(DpObserver, VesselModelStepConvergesAtSecondOrder) {
  const double e1 = lfpred_error(0.1F), e2 = lfpred_error(0.05F), e3 = lfpred_error(0.025F);
  EXPECT_LT(e1, 0.05);
  EXPECT_NEAR(e1 / e2, 4.0, 0.5);
  EXPECT_NEAR(e2 / e3, 4.0, 0.5);
}

// A controller in a quiet state: unit masses and frequencies, no gains.
struct Observer {
  std::array<float, 24> E{};
  std::array<float, 14> aux{};
  std::array<float, 18> K{};
  std::array<float, 9> W{};
  std::array<float, 6> gains{};
  A3 mass = {1, 1, 1}, D{}, U = {1, 1, 1}, fff{}, vr{}, etar{};
  std::array<float, 2> refpt{};
  A3 tau{};
  Observer() { E[15] = E[16] = E[17] = 0.6F; }
  void step(const A3& eta, const A3& taup, int n) {
    DPOBSC(E, eta, etar, refpt, taup, fff, mass, D, U, gains, K, W, 0.5F, 0, n, tau,
           std::span(E).subspan(21, 3), aux, vr);
  }
};

TEST(DpObserver, StartPhaseAveragesAcrossTheHeadingSeamAndHoldsTheThrust) {
  Observer o;
  const A3 taup = {4.0F, -2.0F, 7.0F};
  for (int n = 0; n <= 20; ++n) {
    o.step({float(n), 2.0F * n, n % 2 == 0 ? 3.1F : -3.1F}, taup, n);
    EXPECT_EQ(o.tau, taup) << n;
  }
  EXPECT_NEAR(o.E[0], 10.0F, 1e-4);
  EXPECT_NEAR(o.E[1], 20.0F, 1e-4);
  // Headings of +-3.1 average to pi, not to 0.
  EXPECT_NEAR(std::abs(o.E[2]), 3.1415927F, 0.01F);
  EXPECT_NEAR(o.aux[0], 0.4F * 0.6F, 1e-6);
  EXPECT_NEAR(o.aux[1], 1.25F * 0.6F, 1e-6);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(o.aux[8 + i], 0.01F * 0.36F, 1e-7);
}

TEST(DpObserver, HeadingInnovationIsTakenTheShortWayRound) {
  Observer o;
  o.E[2] = -3.13F;
  o.step({0.0F, 0.0F, 3.13F}, {}, 21);
  EXPECT_NEAR(o.E[23], 6.26F - 6.2831853F, 1e-5);
}

TEST(DpObserver, CurrentUpdateIsScaledByTheLargerOfEstimateAndSpeed) {
  // Option 0 divides the current correction by max(|estimate|, U(1)).
  struct Case {
    float estimate, expected_step;
  };
  for (const Case c : {Case{0.2F, 0.5F / 2.0F}, Case{-4.0F, 0.5F / 4.0F}}) {
    std::array<float, 24> E{};
    E[6] = c.estimate;
    std::array<float, 18> K{};
    K[6] = 0.5F;
    const A3 nu = {1.0F, 0.0F, 0.0F}, U = {2.0F, 9.0F, 9.0F};
    OBSCOR(E, nu, K, U, 0);
    EXPECT_NEAR(E[6] - c.estimate, c.expected_step, 1e-6) << c.estimate;
    // The bias model adds the plain gain times the innovation.
    std::array<float, 24> B{};
    B[6] = c.estimate;
    OBSCOR(B, nu, K, U, 1);
    EXPECT_NEAR(B[6] - c.estimate, 0.5F, 1e-6);
  }
}

TEST(DpObserver, AdaptedFrequencyStaysInItsBand) {
  std::array<float, 9> ew = {1, 1, 1, 0, 0, 0, 1.0F, 1.0F, 1.0F};
  std::array<float, 18> K{};
  std::array<float, 6> phi = {1, -1, -1, 0, 0, 0};
  std::array<float, 3> P = {10, 10, 10}, R = {0.01F, 0.01F, 0.01F};
  // Large innovations of either sign drive the estimate against the band.
  WFFREQ(ew, 0.4F, 1.25F, K, 0.1F, A3{100.0F, 100.0F, -100.0F}, phi, P, 0.995F, R, 1e-10F);
  EXPECT_EQ(ew[6], 1.25F);
  EXPECT_EQ(ew[7], 0.4F);
  EXPECT_EQ(ew[8], 1.25F);
}

TEST(DpObserver, ControlLawCompensatesTheCurrentAndActsInBodyAxes) {
  // Heading 90 degrees: a global x error is a body sway error.
  std::array<float, 24> E{};
  E[0] = 2.0F;
  E[2] = 1.5707964F;
  E[6] = 0.0F;
  const A3 b = {0.0F, 1.0F, 0.5F}, fff = {1.0F, 2.0F, 3.0F}, etar = {0, 0, 1.5707964F}, vr{},
           D = {3.0F, 4.0F, 0.0F};
  const std::array<float, 2> refpt{};
  const std::array<float, 6> gains = {-10.0F, -20.0F, -30.0F, 0, 0, 0};
  A3 tau{};
  OBSLAW(E, b, std::span(E).subspan(18, 3), fff, etar, refpt, gains, D, 0, tau, vr);
  EXPECT_NEAR(E[18], 2.0F, 1e-6);  // the error kept is in global axes
  // Body axes: error (0, -2); the current (0, 1) global is (1, 0) in body
  // axes and is met with -D|c|c.
  EXPECT_NEAR(tau[0], -1.0F - 3.0F * 1.0F, 1e-5);
  EXPECT_NEAR(tau[1], -20.0F * -2.0F - 2.0F, 1e-4);
  EXPECT_NEAR(tau[2], -3.0F - 0.5F, 1e-5);
}

}  // namespace
}  // namespace tendra::test::dp_observer_test
