// Pipe-soil laws of the Coulomb, sand and clay models: published bearing and
// penetration laws, passive resistance, continuity and tangents, the friction
// spring, the reversal estimate and the BRONDELA set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <numbers>
#include <vector>

#include "base/units.h"
#include "seafloor/soil_friction.h"
#include "seafloor/soil_lateral.h"
#include "seafloor/soil_vertical.h"

namespace tendra::soil_laws_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kD = 0.8;
constexpr double kWs = 2000;  // submerged pipe weight per length
constexpr double kGw = 10050;

// Soil data words (one-based) of a sand or clay segment.
std::vector<float> soil(int model) {
  std::vector<float> s(650, 0.0f);
  auto w = [&](int i, float v) { s[static_cast<std::size_t>(i - 1)] = v; };
  w(1, 5e4f);
  w(2, 5e4f);
  w(3, 1e5f);
  w(5, 0.6f);
  w(9, 0.6f);
  w(14, model == kSoilSand ? 9000.0f : 6000.0f);
  w(15, 0.35f);
  w(16, 0.8f);
  w(17, 5000.0f);
  w(18, 1.0f);
  w(19, 30.0f);
  w(20, 30.0f);
  w(21, 100000.0f);
  w(22, 0.01f);
  w(23, 0.05f);
  w(24, 1e3f);
  w(25, 1e9f);
  w(31, 10.0f);
  return s;
}

double vercap_v(double w, const std::vector<float>& s, int model, int option) {
  double V = 0, KV = 0;
  VERCAP(V, KV, w, kD, kWs, kGw, s, model, option);
  return V;
}

TEST(SandBearing, GuidelineFactorsFollowTheClassicalFormulas) {
  for (double phi = 20; phi <= 40; phi += 2.5) {
    const double t = std::tan(phi * kPi / 180);
    const double nq = std::exp(kPi * t) * std::pow(std::tan((45 + phi / 2) * kPi / 180), 2);
    EXPECT_NEAR(sand_nq(phi), nq, 0.02 * nq) << phi;
    if (phi <= 35) {
      const double ng = 1.5 * (nq - 1) * t;
      EXPECT_NEAR(sand_ngamma(phi), ng, 0.06 * ng) << phi;
    }
  }
  EXPECT_NEAR(sand_nq(30), std::pow(10.0, 1.2595), 0.01);
}

TEST(SoilPenetration, PublishedOnBottomLaws) {
  const auto sand = soil(kSoilSand), clay = soil(kSoilClay);
  for (double pd : {0.01, 0.05, 0.1, 0.2, 0.4}) {
    const double p = pd * kD;
    // Sand: z/D = 0.037 kappa^-0.67, kappa = gamma' D^2 / V.
    const double vs = 9000 * kD * kD * std::pow(pd / 0.037, 1 / 0.67);
    EXPECT_NEAR(vercap_v(-p, sand, kSoilSand, 2), vs, 0.03 * vs) << pd;
    // Clay: z/D = 0.0071 Q^3.2 + 0.062 Q^0.7 with Q = V S^0.3 / (su D),
    // S = su / (gamma D) with the total unit weight.
    const double V = vercap_v(-p, clay, kSoilClay, 2);
    const double S = 5000 / ((6000 + kGw) * kD);
    const double Q = V * std::pow(S, 0.3) / (5000 * kD);
    EXPECT_NEAR(0.0071 * std::pow(Q, 3.2) + 0.062 * std::pow(Q, 0.7), pd, 1e-3 * pd) << pd;
  }
  // Clay guideline: strip bearing 5.14 su over the full width once embedded.
  const double p = 0.6 * kD;
  EXPECT_NEAR(vercap_v(-p, clay, kSoilClay, 1), kD * (5.14 * 5000 + 6000 * p), 1e-3 * kD * 5.14 * 5000);
}

TEST(SoilPenetration, StiffnessIsTheDerivativeOfTheResistance) {
  struct Case {
    int model, option;
  };
  for (const Case c : {Case{kSoilSand, 1}, Case{kSoilSand, 2}, Case{kSoilClay, 1},
                       Case{kSoilClay, 2}}) {
    const auto s = soil(c.model);
    for (double pd : {0.02, 0.15, 0.3, 0.45, 0.7}) {
      const double w = -pd * kD, h = 1e-6;
      double V = 0, KV = 0;
      VERCAP(V, KV, w, kD, kWs, kGw, s, c.model, c.option);
      const double fd = (vercap_v(w - h, s, c.model, c.option) - vercap_v(w + h, s, c.model, c.option)) / (2 * h);
      // The clay law's tangent comes from the fourth Newton iterate.
      EXPECT_NEAR(KV, fd, 2e-3 * std::abs(fd)) << c.model << " " << c.option << " " << pd;
    }
  }
}

TEST(SoilVertical, CoulombSpringCarriesThePipeWeight) {
  auto s = soil(kSoilCoulomb);
  s[2] = 100;
  std::vector<double> st(50, 0.0);
  int ierr = 0;
  double V = 0, KV = 0;
  CHUVST(V, KV, st, 0.0, 0, 0, kD, 1.0, kGw, s, kSoilCoulomb, 0, 2, 0, 1, -1, ierr);
  EXPECT_NEAR(st[6], 0.01, 1e-12);
  EXPECT_NEAR(V, 1.0, 1e-12);
  CHUVST(V, KV, st, 0.02, 0, 0, kD, 1.0, kGw, s, kSoilCoulomb, 0, 2, 0, 1, -1, ierr);
  EXPECT_EQ(V, 0.0);
}

TEST(SoilVertical, ElasticPlasticPathKeepsTheReferenceLevel) {
  auto s = soil(kSoilClay);
  s[20] = 1e8f;  // a stiff soil: the bearing curve governs at 10 % penetration
  std::vector<double> st(50, 0.0);
  int ierr = 0;
  double V = 0, KV = 0;
  CHUVST(V, KV, st, -0.1 * kD, 0, 0, kD, kWs, kGw, s, kSoilClay, 1, 0, 0, 1, -1, ierr);
  ASSERT_EQ(ierr, 0);
  const double zp = st[6];
  EXPECT_LT(zp, 0.0);
  EXPECT_EQ(st[13], 1.0);
  EXPECT_GE(st[21], -zp);
  // Lifted above the reference level: no force, zp kept.
  CHUVST(V, KV, st, zp + 0.01, 0, 0, kD, kWs, kGw, s, kSoilClay, 1, 0, 0, 1, -1, ierr);
  EXPECT_EQ(V, 0.0);
  EXPECT_EQ(st[13], -1.0);
  EXPECT_EQ(st[6], zp);
  // Lowered again: the elastic line from zp.
  CHUVST(V, KV, st, zp - 1e-4, 0, 0, kD, kWs, kGw, s, kSoilClay, 1, 0, 0, 1, -1, ierr);
  EXPECT_EQ(st[13], 0.0);
  EXPECT_NEAR(V, 1e-4 * KV, 1e-9 * V);
}

TEST(SoilStiffness, LimitedBySoilDataWords24And25) {
  auto s = soil(kSoilSand);
  s[23] = 5e7f;
  s[24] = 6e7f;
  double ka = 0, kl = 0, kv = 0;
  SOISTF(ka, kl, kv, 0.1, kD, s, kSoilSand, 1);
  EXPECT_EQ(kv, 5e7);
  s[23] = 1;
  s[24] = 2;
  SOISTF(ka, kl, kv, 0.1, kD, s, kSoilSand, -1);
  EXPECT_EQ(kv, 2);
  EXPECT_EQ(ka, 5e4);
}

TEST(LateralCurve, ContinuousWithItsSlopes) {
  const LateralCurve P{0.01, 0.4, 1.2, 300, 1000, 600};
  auto F = [&](double y) {
    double f = 0, df = 0;
    LATCRV(f, df, y, P);
    return f;
  };
  for (double y : {0.01, 0.4, 1.2}) EXPECT_NEAR(F(y - 1e-12), F(y), 1e-6) << y;
  for (double y : {0.005, 0.2, 0.8, 2.0}) {
    double f = 0, df = 0;
    LATCRV(f, df, y, P);
    EXPECT_NEAR(df, (F(y + 1e-7) - F(y - 1e-7)) / 2e-7, 1e-4 * (1 + std::abs(df))) << y;
  }
  double f = 1, df = 1;
  LATCRV(f, df, -0.1, P);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(df, 0.0);
  LATCRV(f, df, 0.4, P);  // at y2 the segment that starts there
  EXPECT_NEAR(df, (600.0 - 1000.0) / 0.8, 1e-9);
}

TEST(LateralCurve, PassiveResistanceFollowsTheOnBottomPractice) {
  const auto sand = soil(kSoilSand), clay = soil(kSoilClay);
  for (double zd : {0.1, 0.2, 0.4}) {
    for (double V : {2000.0, 4000.0, 8000.0}) {
      LateralCurve P{};
      LATPAR(P, V, 1e5, zd * kD, 0, sand, kD, kWs, kGw, kSoilSand);
      const double kappa = 9000 * kD * kD / V;
      ASSERT_LE(kappa, 20);
      // F_R = V (5 kappa - 0.15 kappa^2) (z/D)^1.25, the peak at m = zD.
      const double fr = V * (5 * kappa - 0.15 * kappa * kappa) * std::pow(zd, 1.25);
      EXPECT_NEAR(P[4], fr, 1e-5 * fr) << zd << " " << V;
      // Clay: F_R = 4.1 su D / G^0.39 (z/D)^1.31 for an embedment above the
      // level that carries V.
      LATPAR(P, 100.0, 1e5, zd * kD, 0, clay, kD, kWs, kGw, kSoilClay);
      const double G = 5000 / ((6000 + kGw) * kD);
      const double frc = 4.1 * 5000 * kD / std::pow(G, 0.39) * std::pow(zd, 1.31);
      EXPECT_NEAR(P[4], frc, 0.02 * frc) << zd;
    }
  }
  LateralCurve P{1, 1, 1, 1, 1, 1};
  LATPAR(P, 1000, 1e5, 0.1, 0, sand, kD, kWs, kGw, kSoilCoulomb);
  EXPECT_EQ(P, (LateralCurve{0, 0, 0, 0, 0, 0}));
}

// A point state in a trench of depth d and width b around v = 0.
std::vector<double> trench_state(double d, double b, double K) {
  std::vector<double> st(50, 0.0);
  st[1] = K;
  st[6] = -d;
  st[15] = -b / 2;
  st[16] = -b / 2;
  st[17] = b / 2;
  st[18] = b / 2;
  st[20] = d;
  st[21] = d;
  st[23] = 1e30;
  return st;
}

TEST(LateralResistance, ElasticRangeAndGrowingTrench) {
  const auto s = soil(kSoilClay);
  auto st = trench_state(0.1 * kD, 0, 1e5);
  double H = 0, KH = 0;
  LATRES(H, KH, st, kWs, 1e-4, s, kD, kWs, kGw, kSoilClay);
  EXPECT_NEAR(H, 1e5 * 1e-4, 1e-9);
  EXPECT_EQ(KH, 1e5);
  EXPECT_EQ(st[5], 0.0);
  EXPECT_EQ(st[12], 0.0);
  double largest = st[21];
  for (double v = 0; v <= 2 * kD; v += 0.02 * kD) {
    LATRES(H, KH, st, kWs, v, s, kD, kWs, kGw, kSoilClay);
    EXPECT_GE(st[21], largest);
    largest = st[21];
  }
  EXPECT_GT(st[12], 0.0);  // sliding to the right
}

TEST(LateralResistance, TangentOnThePassiveCurve) {
  for (int model : {kSoilSand, kSoilClay}) {
    const auto s = soil(model);
    auto H = [&](double v) {
      auto st = trench_state(0.2 * kD, 0.0, 1e7);
      st[5] = -5 * kD;  // elastic origin far behind: the curve governs
      double h = 0, kh = 0;
      LATRES(h, kh, st, kWs, v, s, kD, kWs, kGw, model);
      return std::array<double, 2>{h, kh};
    };
    for (double v : {0.1 * kD, 0.3 * kD, 0.6 * kD}) {
      ASSERT_GT(H(v)[0], 0.0);
      const double fd = (H(v + 1e-7)[0] - H(v - 1e-7)[0]) / 2e-7;
      EXPECT_NEAR(H(v)[1], fd, 1e-4 * (1 + std::abs(fd))) << model << " " << v;
    }
  }
}

TEST(LateralResistance, BreakoutDoesNotDependOnTheUnitSystem) {
  // A pipe at rest outside its trench whose origin has moved X beyond its last
  // leftward origin; X between y2 D and y2 (D = 0.8 m) tells a threshold in
  // length units from one that depends on the unit of length.
  auto flag = [](double L, double xfrac) {
    auto s = soil(kSoilClay);
    s[13] = static_cast<float>(6000 / (L * L * L));
    s[16] = static_cast<float>(5000 / (L * L));
    const double D = kD * L, ws = kWs / L, gw = kGw / (L * L * L), K = 1e7 / (L * L);
    LateralCurve P{};
    LATPAR(P, ws, K, 0.1 * D, 0, s, D, ws, gw, kSoilClay);
    const double y2 = P[1], y3 = P[2], Ff = s[8] * ws;
    const double X = xfrac * y2, v = 3 * D, ve = v - 1e-6 * L;
    const double a = v - (y3 + X + Ff / K + 0.1 * D);
    auto st = trench_state(0.1 * D, 0.0, K);
    st[15] = a - 0.1 * D;
    st[17] = a;
    st[5] = ve;
    st[25] = ve - X;
    st[26] = ve;
    double H = 0, KH = 0;
    LATRES(H, KH, st, ws, v, s, D, ws, gw, kSoilClay);
    return std::lround(st[27]);
  };
  for (double L : {1.0, 1000.0}) {
    EXPECT_EQ(flag(L, 0.9), 0) << L;
    EXPECT_EQ(flag(L, 1.1), 1) << L;
  }
}

TEST(FrictionSpring, StickSlipAndTangent) {
  double K = 0, F = 0, x0 = 0;
  int slide = 0;
  FRISPR(K, F, x0, slide, 5.0, 0.0, 100, 0.5);
  EXPECT_EQ(F, 0.0);
  EXPECT_EQ(K, 0.0);
  // |d| equal to delta slides.
  x0 = 0;
  FRISPR(K, F, x0, slide, 0.5, 100, 100, 0.5);
  EXPECT_EQ(slide, 1);
  EXPECT_EQ(F, 50.0);
  EXPECT_EQ(x0, 0.0);
  x0 = 0;
  FRISPR(K, F, x0, slide, -2.0, 100, 100, 0.5);
  EXPECT_EQ(slide, -1);
  EXPECT_EQ(F, -50.0);
  EXPECT_EQ(x0, -1.5);
  for (double x : {-0.3, 0.1, 0.4}) {
    double x0a = 0, x0b = 0, Ka = 0, Fa = 0, Fb = 0, K0 = 0;
    x0 = 0;
    FRISPR(K, F, x0, slide, x, 100, 100, 0.5);
    FRISPR(K0, Fa, x0a, slide, x + 1e-6, 100, 100, 0.5);
    FRISPR(Ka, Fb, x0b, slide, x - 1e-6, 100, 100, 0.5);
    EXPECT_NEAR(K, (Fa - Fb) / 2e-6, 1e-6) << x;
  }
}

TEST(ClayFriction, CoefficientLimits) {
  const auto s = soil(kSoilClay);
  double mu = 0;
  CLAFRI(mu, 0.6, -0.1, 0.0, s, kD, kSoilClay);
  EXPECT_EQ(mu, 0.6);
  CLAFRI(mu, 0.6, -0.1, 1000, s, kD, kSoilSand);
  EXPECT_EQ(mu, 0.6);
  CLAFRI(mu, 0.6, -0.001, 1e7, s, kD, kSoilClay);  // shear stress beyond su
  EXPECT_EQ(mu, 0.0);
}

TEST(VelocityReversal, HermiteCubicThroughBothEndStates) {
  struct Case {
    double x0, v0, x1, v1, dt;
  };
  for (const Case c : {Case{0, 1, 0.2, -1, 0.5}, Case{1, 2, 1.1, -0.5, 0.2},
                       Case{0, -1, -0.3, 0.4, 1.0}}) {
    double xr = 0, zr = 0;
    int found = 0;
    VELREV(xr, zr, found, c.x0, c.v0, c.x1, c.v1, 5, 0, 5, 0, c.dt, 1);
    ASSERT_EQ(found, 1);
    // The turning point is the extreme of the Hermite cubic over the step.
    const double dx = c.x1 - c.x0;
    const double c2 = 3 * dx - (2 * c.v0 + c.v1) * c.dt, c3 = -2 * dx + (c.v0 + c.v1) * c.dt;
    auto x = [&](double s) { return c.x0 + c.v0 * c.dt * s + c2 * s * s + c3 * s * s * s; };
    EXPECT_NEAR(x(1), c.x1, 1e-12);
    EXPECT_NEAR((x(1) - x(1 - 1e-7)) / 1e-7, c.v1 * c.dt, 1e-5);
    EXPECT_NEAR((x(1e-7) - x(0)) / 1e-7, c.v0 * c.dt, 1e-5);
    double extreme = c.x0;
    for (int i = 0; i <= 100000; ++i) {
      const double v = x(i / 100000.0);
      extreme = c.v0 > 0 ? std::max(extreme, v) : std::min(extreme, v);
    }
    EXPECT_NEAR(xr, extreme, 1e-9);
    EXPECT_NEAR(zr, 5.0, 1e-12);
  }
  double xr = 0, zr = 0;
  int found = 1;
  VELREV(xr, zr, found, 0, 1, 0.2, 0.5, 0, 0, 0, 0, 0.5, 1);  // no reversal
  EXPECT_EQ(found, 0);
}

TEST(BrondelaSetup, RefusesDataTheLibraryCannotUse) {
  auto s = soil(kSoilClay);
  s[22] = 0.05f;   // Z0
  s[33] = 0.5f;    // RA
  s[31] = 1.0f;    // PR
  std::vector<double> st(50, 0.0);
  brondela::State lib;
  brondela::SOILPA p;
  int ierr = 0;
  BRNSET(lib, p, st, s, kD, kGw, -1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(p.WW, kGw);
  EXPECT_EQ(p.IVC, 1);
  for (int bad : {23, 15, 34}) {
    auto b = s;
    b[static_cast<std::size_t>(bad - 1)] = bad == 34 ? 1.5f : (bad == 15 ? 1.0f : 0.0f);
    ierr = 0;
    BRNSET(lib, p, st, b, kD, kGw, -1, ierr);
    EXPECT_EQ(ierr, -1) << bad;
  }
}

// The scripted path penetrate, lateral +-1 D and uplift on one point per
// model through CASOPA, storing every step: the largest trench depth never
// decreases and the stored state is never touched by CASOPA itself.
TEST(PipeSoilInterface, ScriptedPathPerModel) {
  for (int model : {kSoilCoulomb, kSoilSand, kSoilClay, kSoilBrondela}) {
    auto s = soil(model == kSoilBrondela ? kSoilClay : model);
    auto w = [&](int i, float v) { s[static_cast<std::size_t>(i - 1)] = v; };
    w(32, 3); w(33, 1500); w(34, 0.5f); w(35, 1); w(36, 1e5f); w(37, -1); w(38, 0.1f); w(39, -1);
    const std::vector<int> msopt{model, 0, 0, 0, 0, 1, 0};  // words 8 to 14
    std::vector<double> stored(50, 0.0), work(50, 0.0);
    if (model == kSoilBrondela) {
      stored[20] = -2;
      stored[21] = stored[23] = stored[25] = stored[30] = -1.7976931348623156e306;
      stored[41] = -1;
    }
    std::vector<std::array<double, 2>> path;
    for (int i = 1; i <= 10; ++i) path.push_back({0.0, -0.02 * kD * i});
    for (int i = 1; i <= 10; ++i) path.push_back({0.1 * kD * i, -0.2 * kD});
    for (int i = 1; i <= 20; ++i) path.push_back({kD - 0.1 * kD * i, -0.2 * kD});
    for (int i = 1; i <= 10; ++i) path.push_back({-kD, -0.2 * kD + 0.03 * kD * i});
    std::array<double, 3> pos_s{0, 0, 0}, vel{0, 0, 0};
    double largest = 0, t = 0;
    for (const auto& [v, z] : path) {
      t += 1;
      const std::array<double, 3> pos{0.0, v, z};
      std::array<double, 3> k{}, c{}, f{}, f0{};
      const std::vector<double> before = stored;
      int ierr = 0, itsoil = 0;
      CASOPA(k, c, f, f0, work, pos_s, vel, pos, vel, t, 1.0, stored, s, msopt, 1, 0, itsoil, kD,
             kWs, kGw, -1, ierr);
      ASSERT_EQ(ierr, 0) << model;
      EXPECT_EQ(stored, before);
      for (double x : f) ASSERT_TRUE(std::isfinite(x)) << model;
      const double depth = model == kSoilBrondela ? -work[6] : work[21];
      if (model != kSoilCoulomb) {
        EXPECT_GE(depth, largest - 1e-12) << model << " " << v << " " << z;
      }
      largest = std::max(largest, depth);
      stored = work;
      pos_s = pos;
    }
    if (model != kSoilCoulomb) {
      EXPECT_GT(largest, 0.0) << model;
    }
  }
}

}  // namespace
}  // namespace tendra::soil_laws_test
