// Dynamic positioning in a closed loop that the test integrates: a planar
// rigid body with mass, inertia and linear damping, pushed by a constant
// current force and held by four azimuthing thrusters through the
// positioning system. The controller kinds must bring it to rest with the
// thrust balancing the current; the model-based kind must do so while the
// measurement carries a wave-frequency oscillation it is not to follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/packed_text.h"
#include "bodies/forces/positioning_system.h"
#include "bodies/tests/thruster_records.h"

namespace tendra::test::dp_closed_loop_test {
namespace {

constexpr int kUnit = 64;
constexpr float kDt = 0.2F;
constexpr double kMass = 1000.0, kInertia = 1.0e5, kDamp = 200.0, kYawDamp = 2.0e4;
constexpr std::array<double, 2> kCurrent = {300.0, 200.0};  // global, N
// Closed-loop frequency and damping ratio the PID gains are set for.
constexpr double kWn = 0.3, kZeta = 0.8;

// Tustin form of the second-order low-pass x'' = wf^2 (w - x) - 2 z wf x'
// as the controller filters take it: s = A s + ((w + p) / 2) B.
std::array<float, 6> lowpass(double wf, double z, double h) {
  const double a21 = -wf * wf, a22 = -2.0 * z * wf;
  // (I - A h/2)^-1 with A = [0 1; a21 a22].
  const double m11 = 1.0, m12 = -h / 2, m21 = -a21 * h / 2, m22 = 1.0 - a22 * h / 2;
  const double det = m11 * m22 - m12 * m21;
  const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
  const double p11 = 1.0, p12 = h / 2, p21 = a21 * h / 2, p22 = 1.0 + a22 * h / 2;
  const double b2 = wf * wf * h;
  return {float(i11 * p11 + i12 * p21),
          float(i21 * p11 + i22 * p21),
          float(i11 * p12 + i12 * p22),
          float(i21 * p12 + i22 * p22),
          float(i12 * b2),
          float(i22 * b2)};
}

struct Vessel {
  ThrusterSet thr;
  std::vector<std::int32_t> kdyn = std::vector<std::int32_t>(22, 0);
  std::vector<float> rdyn = std::vector<float>(51, 0.0F);
  std::vector<float> dpwrk = std::vector<float>(59 + 87, 0.0F);
  std::vector<float> allwrk;
  std::vector<std::int32_t> sw = std::vector<std::int32_t>(33, 0);
  PositioningSystem S;
  DpUserData user;
  ComponentStore store;
  // Low-frequency state: x, y, psi and their rates (global).
  std::array<double, 6> s{};
  std::array<float, 6> P{}, Q{};
  // The wave-frequency motion added to the measurement.
  double wave_amp = 0.0, wave_yaw = 0.0, wave_w = 0.0;
  double t = 0.0;
  int istep = 0;

  explicit Vessel(int kind, int failing = 0) {
    std::vector<ThrusterData> all;
    const float xs[4] = {10, 10, -10, -10}, ys[4] = {5, -5, 5, -5};
    for (int j = 0; j < 4; ++j) {
      ThrusterData d;
      d.x = xs[j];
      d.y = ys[j];
      d.thrust_column = {0.0F, 1000.0F};
      d.tau = 2.0F;
      d.turn_rate = 0.5F;
      d.directions = {0.0F};
      d.factors = {1.0F};
      if (j + 1 == failing) {
        d.failure_option = 1;
        d.failure_time = 250.0F;
      }
      all.push_back(d);
    }
    thr = thruster_set(all);
    allwrk.assign(15 * 8, 0.0F);
    kdyn[0] = 1;
    kdyn[1] = kind;
    kdyn[4] = 1;  // no wind feed-forward
    pack_text("GLOBAL  ", std::span(kdyn).subspan(7, 2));
    kdyn[14] = kdyn[15] = kdyn[16] = 1;
    kdyn[20] = 1;
    sw[22] = 2;
    sw[25] = 2;
    S = {{}, {}, {},   {},   0,      thr.KTHR, thr.RTHR, thr.IKTHR, thr.IRTHR,
         4,  8,  kdyn, rdyn, allwrk, dpwrk,    {},       0,         {}};
  }

  float& cw(int w) { return dpwrk[static_cast<std::size_t>(58 + w)]; }

  // Filters 3-5 track position and rate; filters 1-2 pass the measurement.
  void pid_filters() {
    const std::array<float, 6> f = lowpass(2.0, 0.7, kDt);
    for (int k = 3; k <= 5; ++k)
      for (int i = 0; i < 6; ++i) cw(28 + 6 * (k - 1) + i) = f[static_cast<std::size_t>(i)];
    // The filters start at rest on the first measurement.
    const std::array<float, 3> eta = measured();
    const float c = std::cos(eta[2]), sn = std::sin(eta[2]);
    for (int k = 0; k < 3; ++k) cw(58 + k) = cw(67 + k) = eta[static_cast<std::size_t>(k)];
    cw(76) = cw(77) = eta[0] * c + eta[1] * sn;
    cw(79) = cw(80) = eta[1] * c - eta[0] * sn;
    cw(82) = cw(83) = eta[2];
  }
  void diagonal(int first, double a, double b, double c) {
    cw(first) = float(a);
    cw(first + 4) = float(b);
    cw(first + 8) = float(c);
  }

  std::array<float, 3> measured() const {
    const double w = wave_amp * std::sin(wave_w * t);
    return {float(s[0] + w), float(s[1] + wave_amp * std::sin(wave_w * t + 1.0)),
            float(s[2] + wave_yaw * std::sin(wave_w * t + 2.0))};
  }

  // One time step: the positioning force on the measured (total) motion,
  // then the body integrated over dt with that force held.
  void step() {
    ++istep;
    const std::array<float, 3> eta = measured();
    std::array<float, 12> statot{};
    statot[0] = eta[0];
    statot[1] = eta[1];
    statot[5] = eta[2];
    statot[6] = float(s[3]);
    statot[7] = float(s[4]);
    statot[11] = float(s[5]);
    const float c = std::cos(eta[2]), sn = std::sin(eta[2]);
    const std::array<float, 9> gam = {c, sn, 0, -sn, c, 0, 0, 0, 1};
    const std::array<float, 6> vel = {
        float(c * s[3] + sn * s[4]), float(-sn * s[3] + c * s[4]), 0, 0, 0, float(s[5])};
    const std::array<float, 6> none{};
    PositioningStep st;
    st.T = float(t);
    st.DT = kDt;
    st.DTSUB = kDt;
    st.ISTEP = istep;
    int ierr = 0;
    FOPOSI(user, S, st, statot, gam, vel, none, none, Q, P, statot, gam, store, 1, sw, kUnit, ierr);
    ASSERT_EQ(ierr, 0) << "t " << t;
    const double fx = c * P[0] - sn * P[1] + kCurrent[0];
    const double fy = sn * P[0] + c * P[1] + kCurrent[1];
    const double mz = P[5];
    s[3] += kDt * (fx - kDamp * s[3]) / kMass;
    s[4] += kDt * (fy - kDamp * s[4]) / kMass;
    s[5] += kDt * (mz - kYawDamp * s[5]) / kInertia;
    for (int k = 0; k < 3; ++k)
      s[static_cast<std::size_t>(k)] += kDt * s[static_cast<std::size_t>(k + 3)];
    t += kDt;
  }

  double offset() const { return std::hypot(s[0] - rdyn[0], s[1] - rdyn[1]); }
  double speed() const { return std::hypot(s[3], s[4]); }
  // The thrusters' force in global axes plus the current.
  double imbalance() const {
    const double c = std::cos(s[2]), sn = std::sin(s[2]);
    return std::hypot(c * Q[0] - sn * Q[1] + kCurrent[0], sn * Q[0] + c * Q[1] + kCurrent[1]);
  }
  float thrust(int j) const { return thr.RTHR[static_cast<std::size_t>(thr.IRTHR[j - 1] + 4)]; }
};

// Runs until T_END; returns the time after which the offset from the
// reference stays below TOL.
double settle(Vessel& v, double t_end, double tol) {
  double settled = 0.0;
  while (v.t < t_end - 1e-9) {
    v.step();
    if (::testing::Test::HasFatalFailure()) return -1.0;
    if (v.offset() > tol) settled = v.t;
  }
  return settled;
}

TEST(DpClosedLoop, PositionPidSettlesOnTheReference) {
  Vessel v(1);
  v.s = {5.0, -3.0, 0.1, 0.0, 0.0, 0.0};
  v.pid_filters();
  v.diagonal(1, kMass * kWn * kWn, kMass * kWn * kWn, kInertia * kWn * kWn);
  const double kd = 2 * kZeta * kWn * kMass - kDamp, kdy = 2 * kZeta * kWn * kInertia - kYawDamp;
  v.diagonal(10, kd, kd, kdy);
  v.diagonal(19, kMass * kWn * kWn * kWn / 8, kMass * kWn * kWn * kWn / 8,
             kInertia * kWn * kWn * kWn / 8);
  const double ts = settle(v, 300.0, 0.05);
  EXPECT_LT(ts, 200.0);
  EXPECT_LT(v.offset(), 0.02);
  EXPECT_NEAR(v.s[2], 0.0, 1e-3);
  EXPECT_LT(v.speed(), 1e-3);
  EXPECT_LT(v.imbalance(), 5.0) << "thrust balances the current";
  std::printf("kind 1: settled within 0.05 m after %.1f s; thrust (body) %.1f %.1f %.2f\n", ts,
              v.Q[0], v.Q[1], v.Q[5]);
}

TEST(DpClosedLoop, VelocityPidComesToRestWithTheThrustBalancingTheCurrent) {
  Vessel v(5);
  v.pid_filters();
  const double kd = 2 * kZeta * kWn * kMass - kDamp, kdy = 2 * kZeta * kWn * kInertia - kYawDamp;
  v.diagonal(1, kd, kd, kdy);
  v.diagonal(10, kMass * kWn * kWn, kMass * kWn * kWn, kInertia * kWn * kWn);
  double rest = 0.0;
  while (v.t < 300.0 - 1e-9) {
    v.step();
    ASSERT_FALSE(HasFatalFailure());
    if (v.speed() > 1e-3) rest = v.t;
  }
  EXPECT_LT(rest, 200.0);
  EXPECT_LT(v.speed(), 1e-4);
  // Without a position reference the body rests where the integral of the
  // velocity error balances the current: offset F / k.
  EXPECT_NEAR(v.offset(), std::hypot(kCurrent[0], kCurrent[1]) / (kMass * kWn * kWn), 0.05);
  EXPECT_LT(v.imbalance(), 5.0);
  std::printf("kind 5: at rest (speed < 1 mm/s) after %.1f s, %.2f m off; thrust %.1f %.1f\n", rest,
              v.offset(), v.Q[0], v.Q[1]);
}

TEST(DpClosedLoop, OtherThrustersTakeTheShareOfAFailedOne) {
  Vessel v(1, 1);
  v.pid_filters();
  v.diagonal(1, kMass * kWn * kWn, kMass * kWn * kWn, kInertia * kWn * kWn);
  const double kd = 2 * kZeta * kWn * kMass - kDamp, kdy = 2 * kZeta * kWn * kInertia - kYawDamp;
  v.diagonal(10, kd, kd, kdy);
  v.diagonal(19, kMass * kWn * kWn * kWn / 8, kMass * kWn * kWn * kWn / 8,
             kInertia * kWn * kWn * kWn / 8);
  settle(v, 249.9, 0.05);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_LT(v.imbalance(), 5.0);
  const float before = v.thrust(2) + v.thrust(3) + v.thrust(4);
  EXPECT_GT(v.thrust(1), 10.0F);
  double worst = 0.0;
  while (v.t < 500.0 - 1e-9) {
    v.step();
    ASSERT_FALSE(HasFatalFailure());
    worst = std::max(worst, v.offset());
  }
  EXPECT_EQ(v.thr.KTHR[2], 0) << "thruster 1 has failed";
  EXPECT_EQ(v.thrust(1), 0.0F);
  EXPECT_GT(v.thrust(2) + v.thrust(3) + v.thrust(4), before);
  EXPECT_LT(v.offset(), 0.05);
  EXPECT_LT(v.imbalance(), 5.0);
  std::printf("thruster failure at 250 s: largest offset %.3f m; thrusts 2-4 %.1f %.1f %.1f\n",
              worst, v.thrust(2), v.thrust(3), v.thrust(4));
}

TEST(DpClosedLoop, ModelBasedControllerHoldsTheLowFrequencyMotionOnly) {
  Vessel v(2);
  v.kdyn[5] = 1;  // bias model
  v.s = {2.0, -1.0, 0.05, 0.0, 0.0, 0.0};
  v.wave_amp = 0.5;
  v.wave_yaw = 0.01;
  v.wave_w = 0.7;
  const auto r = [&v](int w) -> float& { return v.rdyn[static_cast<std::size_t>(w - 1)]; };
  // Model: linear damping 2 D U = 200 in surge and sway, the masses, and
  // PD gains on the estimates (restoring gains negative).
  r(16) = r(17) = 1.0F;
  r(19) = r(20) = 100.0F;
  r(21) = 1.0F;
  r(25) = r(26) = float(kMass);
  r(27) = float(kInertia);
  r(28) = r(29) = float(-kMass * kWn * kWn);
  r(30) = float(-kInertia * kWn * kWn);
  r(31) = r(32) = float(-(2 * kZeta * kWn * kMass - kDamp));
  r(33) = float(-(2 * kZeta * kWn * kInertia - kYawDamp));
  // Observer gains per unit time (position, velocity, bias, wave position,
  // wave velocity), placed for poles at -0.08, 0.12 rad/s (damping 0.7) and
  // 0.6 rad/s (damping 0.3) of the surge and yaw models.
  const double surge[5] = {0.064992, 0.0159936, 1.152, 0.343008, 0.0195264};
  const double yaw[5] = {0.27584, 0.028992, 115.2, 0.33216, 0.088128};
  for (int g = 0; g < 5; ++g) {
    r(34 + 3 * g) = r(35 + 3 * g) = float(surge[g]);
    r(36 + 3 * g) = float(yaw[g]);
  }
  const float wbar = 0.6F;
  v.cw(25) = v.cw(26) = v.cw(27) = wbar;

  double lf_error = 0.0, wmin = 1e9, wmax = -1e9;
  float qlo = 1e9F, qhi = -1e9F;
  double settled = 0.0;
  while (v.t < 600.0 - 1e-9) {
    v.step();
    ASSERT_FALSE(HasFatalFailure());
    if (v.istep > 21) {
      for (int i = 25; i <= 27; ++i) {
        wmin = std::min(wmin, double(v.cw(i)));
        wmax = std::max(wmax, double(v.cw(i)));
      }
    }
    if (v.offset() > 0.1) settled = v.t;
    if (v.t > 500.0) {
      // E 1-2 are advanced to the next step: compare with the body now.
      lf_error = std::max(lf_error, std::hypot(v.cw(10) - v.s[0], v.cw(11) - v.s[1]));
      qlo = std::min(qlo, v.Q[0]);
      qhi = std::max(qhi, v.Q[0]);
    }
  }
  EXPECT_LT(lf_error, 0.1) << "the estimate follows the body, not the waves of 0.5 m";
  EXPECT_LT(settled, 400.0);
  EXPECT_LT(v.offset(), 0.1);
  EXPECT_LT(v.imbalance(), 0.05 * std::hypot(kCurrent[0], kCurrent[1]));
  // A PD law on the raw measurement would swing the surge thrust by about
  // 2 (kp + kd w) A = 290 N.
  EXPECT_LT(qhi - qlo, 60.0F);
  EXPECT_GE(wmin, 0.4 * wbar - 1e-6);
  EXPECT_LE(wmax, 1.25 * wbar + 1e-6);
  const double werr = std::abs(v.cw(25) - 0.7);
  EXPECT_LT(werr, 0.01) << "surge frequency moves from 0.6 to 0.7";
  std::printf(
      "kind 2: within 0.1 m after %.1f s; LF estimate error %.3f m; surge thrust swing %.1f N;"
      " frequencies %.5f %.5f %.5f (wave 0.7), band seen %.3f..%.3f\n",
      settled, lf_error, qhi - qlo, v.cw(25), v.cw(26), v.cw(27), wmin, wmax);
}

}  // namespace
}  // namespace tendra::test::dp_closed_loop_test
