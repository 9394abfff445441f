// Body kinematics: Euler rates and body angular velocity against the
// rotation matrix differentiated numerically, the reduction of angles, the
// body conditions taken from finite-element nodes and the body-axis
// velocities.
#include "bodies/forces/body_kinematics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"

namespace tendra::test::body_kinematics_test {
namespace {

constexpr int kPrint = 83;
constexpr double kPi = std::numbers::pi;

using M3 = std::array<double, 9>;  // by columns

M3 mul(const M3& a, const M3& b) {
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i + 3 * j] += a[i + 3 * k] * b[k + 3 * j];
  return c;
}
M3 transpose(const M3& a) {
  M3 t{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i + 3 * j] = a[j + 3 * i];
  return t;
}

// Body to global, built from the three elementary rotations.
M3 rotation(double phi, double theta, double psi) {
  const M3 rx{1, 0, 0, 0, std::cos(phi), std::sin(phi), 0, -std::sin(phi), std::cos(phi)};
  const M3 ry{std::cos(theta), 0, -std::sin(theta), 0, 1, 0, std::sin(theta), 0, std::cos(theta)};
  const M3 rz{std::cos(psi), std::sin(psi), 0, -std::sin(psi), std::cos(psi), 0, 0, 0, 1};
  return mul(rz, mul(ry, rx));
}

// A smooth attitude history and its exact derivatives.
struct Attitude {
  std::array<double, 3> a0, a1, a2;  // angle = a0 + a1 t + a2 t^2
  std::array<double, 3> angles(double t) const {
    return {a0[0] + a1[0] * t + a2[0] * t * t, a0[1] + a1[1] * t + a2[1] * t * t,
            a0[2] + a1[2] * t + a2[2] * t * t};
  }
  std::array<double, 3> rates(double t) const {
    return {a1[0] + 2 * a2[0] * t, a1[1] + 2 * a2[1] * t, a1[2] + 2 * a2[2] * t};
  }
  M3 T(double t) const {
    const auto a = angles(t);
    return rotation(a[0], a[1], a[2]);
  }
  // Body angular velocity from T^T dT/dt (a skew matrix), by central
  // differences of the matrix.
  std::array<double, 3> omega(double t) const {
    constexpr double h = 1e-4;
    const M3 tp = T(t + h), tm = T(t - h);
    M3 d{};
    for (int k = 0; k < 9; ++k) d[k] = (tp[k] - tm[k]) / (2 * h);
    const M3 w = mul(transpose(T(t)), d);
    return {w[2 + 3 * 1], w[0 + 3 * 2], w[1 + 3 * 0]};
  }
  std::array<double, 3> omega_dot(double t) const {
    constexpr double h = 1e-3;
    const auto p = omega(t + h), m = omega(t - h);
    return {(p[0] - m[0]) / (2 * h), (p[1] - m[1]) / (2 * h), (p[2] - m[2]) / (2 * h)};
  }
  std::array<float, 6> sceul(double t) const {
    const auto a = angles(t);
    return {static_cast<float>(std::sin(a[0])), static_cast<float>(std::cos(a[0])),
            static_cast<float>(std::sin(a[1])), static_cast<float>(std::cos(a[1])),
            static_cast<float>(std::sin(a[2])), static_cast<float>(std::cos(a[2]))};
  }
};

template <std::size_t N>
std::array<float, N> to_float(const std::array<double, N>& a) {
  std::array<float, N> f{};
  for (std::size_t i = 0; i < N; ++i) f[i] = static_cast<float>(a[i]);
  return f;
}

const std::vector<Attitude> kHistories = {
    {{0.1, 0.2, 0.3}, {0.05, -0.02, 0.1}, {0.01, 0.03, -0.02}},
    {{-0.6, 1.2, 2.5}, {0.3, 0.1, -0.4}, {-0.05, 0.02, 0.07}},
    {{1.3, -1.4, -2.0}, {-0.2, 0.25, 0.6}, {0.04, -0.06, 0.01}},
};

TEST(BodyKinematics, EulerRatesAndAngularVelocityMatchTheTurningMatrix) {
  for (const Attitude& h : kHistories) {
    for (const double t : {0.0, 0.7}) {
      const auto sc = h.sceul(t);
      const auto w = to_float(h.omega(t));
      std::array<float, 3> omega{}, rates{}, back{};
      EULOMG(sc, to_float(h.rates(t)), omega);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(omega[i], w[i], 1e-5) << i;
      int ierr = 5;
      TRDEUL(sc, w, rates, kPrint, ierr);
      EXPECT_EQ(ierr, 0);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(rates[i], h.rates(t)[i], 1e-4) << i;
      EULOMG(sc, rates, back);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], w[i], 1e-5) << i;
    }
  }
}

TEST(BodyKinematics, EulerSecondDerivativesMatchTheAttitudeHistory) {
  for (const Attitude& h : kHistories) {
    const double t = 0.4;
    std::array<float, 3> dd{};
    const auto r = to_float(h.rates(t));
    EULDDT(h.sceul(t), to_float(h.omega(t)), to_float(h.omega_dot(t)), std::span(r).first(2), dd);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dd[i], 2 * h.a2[i], 2e-4) << i;
  }
}

TEST(BodyKinematics, PitchOfNinetyDegrees) {
  // TRDEUL refuses and leaves the rates; EULDDT holds cos(pitch) at +1e-8,
  // so exactly 0 behaves as a small positive cosine, not a negative one.
  const std::array<float, 6> sc{0.5F, 0.8660254F, 1.0F, 0.0F, 0.0F, 1.0F};
  const std::array<float, 3> w{0.1F, 0.2F, 0.3F}, wd{0.01F, -0.02F, 0.03F};
  // No pitch rate, so the terms in 1/cos(pitch) carry the sign of the
  // cosine.
  const std::array<float, 2> r{0.1F, 0.0F};
  {
    UnitCapture out(kPrint);
    std::array<float, 3> rates{7.0F, 7.0F, 7.0F};
    int ierr = 0;
    TRDEUL(sc, w, rates, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(rates, (std::array<float, 3>{7.0F, 7.0F, 7.0F}));
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "", " *** ERROR RETURN FROM ROUTINE - TRDEUL",
                               " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
  }
  std::array<float, 3> at0{}, above{}, below{};
  EULDDT(sc, w, wd, r, at0);
  auto s2 = sc;
  s2[3] = 1e-9F;
  EULDDT(s2, w, wd, r, above);
  s2[3] = -1e-9F;
  EULDDT(s2, w, wd, r, below);
  EXPECT_EQ(at0, above);
  EXPECT_LT(at0[0] * below[0], 0.0F);
  for (const float v : at0) EXPECT_TRUE(std::isfinite(v));
}

TEST(BodyKinematics, AnglesReduceToPlusMinusPi) {
  struct Case {
    float in, out;
  };
  const float pi = 3.1415927F, twopi = 6.2831855F;
  for (const Case& c : {Case{4.0F, 4.0F - twopi}, Case{-4.0F, -4.0F + twopi},
                        Case{7.0F, 7.0F - twopi}, Case{pi, -pi}, Case{-pi, pi},
                        Case{0.5F, 0.5F}, Case{-13.0F, -13.0F + 2 * twopi}}) {
    EXPECT_NEAR(ANGSYM(c.in), c.out, 2e-6F) << c.in;
  }
  EXPECT_EQ(ANGSYM(pi), -pi);
  EXPECT_EQ(ANGSYM(-pi), pi);
}

// One body on node 2 of a two-node element, the node's freedoms starting at
// 7, its node matrix N chosen so that B N has the wanted angles.
struct NodeBody {
  std::vector<std::int32_t> mnpc{1, 2}, mpmnpc{1}, madof{1, 7, 13};
  std::vector<double> xnod = std::vector<double>(2 * 12, 0.0);
  std::vector<double> xcor{0, 0, 0, 10.0, -5.0, 2.5};
  std::vector<double> vel = std::vector<double>(12, 0.0), acc = std::vector<double>(12, 0.0);
  std::vector<std::int32_t> iqavbo{1, 2, 2, 6, 0, 0, 0, 0, 0, 0, 0};
  M3 B = {-1, 0, 0, 0, -1, 0, 0, 0, 1};  // turned 180 degrees about z
  std::vector<float> state = std::vector<float>(12, 9.0F), accsta = std::vector<float>(6, 9.0F);
  std::vector<double> accloc = std::vector<double>(6, 9.0);

  NodeBody(double phi, double theta, double psi) {
    // M = B N has the body axes as rows: M = T^T, so N = B^T T^T.
    const M3 n = mul(transpose(B), transpose(rotation(phi, theta, psi)));
    for (int k = 0; k < 9; ++k) xnod[12 + 3 + k] = n[k];
  }
  int run(int kanal) {
    int ierr = 3;
    QAVCND(kanal, 12, 1, mnpc, mpmnpc, madof, xnod, xcor, vel, acc, iqavbo, B, state, accsta,
           accloc, kPrint, ierr);
    return ierr;
  }
};

TEST(BodyKinematics, ConditionsTakeTheAnglesOfTheNodeMatrix) {
  const double deg = kPi / 180;
  struct Case {
    double phi, theta, psi;
  };
  for (const Case& c : {Case{10, 20, 30}, Case{-80, 45, -85}, Case{60, -70, 265},
                        Case{0, 0, 180}, Case{-30, 10, 120}}) {
    NodeBody body(c.phi * deg, c.theta * deg, c.psi * deg);
    ASSERT_EQ(body.run(1), 0);
    EXPECT_FLOAT_EQ(body.state[0], 10.0F);
    EXPECT_FLOAT_EQ(body.state[1], -5.0F);
    EXPECT_FLOAT_EQ(body.state[2], 2.5F);
    EXPECT_NEAR(body.state[3], c.phi * deg, 1e-5) << c.psi;
    EXPECT_NEAR(body.state[4], c.theta * deg, 1e-5) << c.psi;
    EXPECT_NEAR(body.state[5], c.psi * deg, 1e-5) << c.psi;
    // Not analysis code 2: no rates or accelerations, ACCLOC untouched.
    for (int i = 6; i < 12; ++i) EXPECT_EQ(body.state[i], 0.0F);
    for (const float a : body.accsta) EXPECT_EQ(a, 0.0F);
    for (const double a : body.accloc) EXPECT_EQ(a, 9.0);
  }
}

TEST(BodyKinematics, ConditionsTakeTheNodeMotionIntoBodyAxes) {
  const double phi = 0.2, theta = -0.3, psi = 2.0;
  NodeBody body(phi, theta, psi);
  const std::array<double, 6> v{1.0, -2.0, 0.5, 0.03, -0.02, 0.1};
  const std::array<double, 6> a{0.1, 0.2, -0.3, 0.004, 0.005, -0.006};
  for (int i = 0; i < 6; ++i) body.vel[6 + i] = v[i], body.acc[6 + i] = a[i];
  ASSERT_EQ(body.run(2), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(body.state[6 + i], static_cast<float>(v[i]));
    EXPECT_FLOAT_EQ(body.accsta[i], static_cast<float>(a[i]));
  }
  // Body-axis values are T^T times the global ones.
  const M3 tt = transpose(rotation(phi, theta, psi));
  for (int i = 0; i < 3; ++i) {
    double wi = 0, ai = 0, wdi = 0;
    for (int k = 0; k < 3; ++k) {
      wi += tt[i + 3 * k] * v[3 + k];
      ai += tt[i + 3 * k] * a[k];
      wdi += tt[i + 3 * k] * a[3 + k];
    }
    EXPECT_NEAR(body.accloc[i], ai, 1e-6);
    EXPECT_NEAR(body.accloc[3 + i], wdi, 1e-6);
    // The Euler rates give back the body angular velocity.
    std::array<float, 3> omega{};
    EULOMG(std::array<float, 6>{static_cast<float>(std::sin(phi)), static_cast<float>(std::cos(phi)),
                                static_cast<float>(std::sin(theta)),
                                static_cast<float>(std::cos(theta)),
                                static_cast<float>(std::sin(psi)), static_cast<float>(std::cos(psi))},
           std::span(body.state).subspan(9, 3), omega);
    EXPECT_NEAR(omega[i], wi, 1e-6);
  }
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(std::isfinite(body.accsta[i]));

  // Fewer than six coupled freedoms: the body's own orientation whatever
  // the node does, no rates, ACCLOC untouched.
  NodeBody three(0.4, 0.5, 0.6);
  three.iqavbo[3] = 3;
  for (int i = 0; i < 6; ++i) three.vel[6 + i] = v[i], three.acc[6 + i] = a[i];
  ASSERT_EQ(three.run(2), 0);
  EXPECT_NEAR(three.state[3], 0.0, 1e-6);
  EXPECT_NEAR(three.state[4], 0.0, 1e-6);
  EXPECT_NEAR(three.state[5], kPi, 1e-6);
  EXPECT_FLOAT_EQ(three.state[6], 1.0F);
  for (int i = 9; i < 12; ++i) EXPECT_EQ(three.state[i], 0.0F);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(three.accsta[i], 0.0F);
  for (const double x : three.accloc) EXPECT_EQ(x, 9.0);
}

TEST(BodyKinematics, VelocitiesInBodyAxes) {
  // Two bodies: the first refreshes its orientation, the second keeps the
  // matrix, sines and angular velocity it has.
  std::vector<float> state(24, 0.0F);
  const std::array<float, 12> s1{1, 2, 3, 0.1F, -0.2F, 1.5F, 2.0F, -1.0F, 0.5F, 0.01F, 0.02F, 0.03F};
  std::copy(s1.begin(), s1.end(), state.begin());
  std::copy(s1.begin(), s1.end(), state.begin() + 12);
  std::vector<float> gamma(18, 0.0F), sceul(12, 0.0F), velloc(12, 0.0F);
  const std::array<float, 9> kept{0, 1, 0, -1, 0, 0, 0, 0, 1};  // 90 degrees about z
  std::copy(kept.begin(), kept.end(), gamma.begin() + 9);
  sceul[6] = 4.0F;
  velloc[9] = 8.0F, velloc[10] = 8.0F, velloc[11] = 8.0F;
  const std::vector<std::int32_t> iupd{1, 2};
  BODVEL(2, iupd, state, gamma, sceul, velloc);

  const M3 t = rotation(0.1, -0.2, 1.5);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(gamma[k], t[k], 1e-6) << k;
  EXPECT_NEAR(sceul[4], std::sin(1.5), 1e-6);
  for (int i = 0; i < 3; ++i) {
    double vi = 0;
    for (int k = 0; k < 3; ++k) vi += t[k + 3 * i] * s1[6 + k];
    EXPECT_NEAR(velloc[i], vi, 1e-5);
    // Second body: T^T v with its kept matrix, angular velocity kept.
    double v2 = 0;
    for (int k = 0; k < 3; ++k) v2 += kept[k + 3 * i] * s1[6 + k];
    EXPECT_NEAR(velloc[6 + i], v2, 1e-6);
    EXPECT_EQ(velloc[9 + i], 8.0F);
  }
  EXPECT_EQ(sceul[6], 4.0F);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), gamma.begin() + 9));
}

}  // namespace
}  // namespace tendra::test::body_kinematics_test
