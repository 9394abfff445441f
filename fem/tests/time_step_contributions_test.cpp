// Element loads of the time step: crossing states, consistent loads against
// Euler-Bernoulli cantilever deflections (nodal values of a Hermite element
// are exact for any distributed load), turning invariance, lumped Morison
// scaling, and the effective load against the Newmark recurrence.
#include "fem/time_step_contributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/integration_constants.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::time_step_contributions_test {
namespace {

using V = std::vector<double>;
const V kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
const V kZero(3, 0.0);

TEST(Wetfrc, StatesAndFractionsOfTheTwoHalves) {
  struct Case {
    double z1, z2, level;
    int state;
    float fr1, fr2;
  };
  const Case cases[] = {
      {-2, -1, 0, 2, 1, 1},         // below the level
      {1, 2, 0, 0, 0, 0},           // above
      {0, 0, 0, 2, 1, 1},           // level at the level: wet
      {0, 2, 0, 0, 0, 0},           // lower end at the level: dry
      {-2, 2, 0, 1, 1, 0},          // level at mid-height
      {-2, 2, 1, 1, 1, 0.5f},       // upper half half wet
      {-2, 2, -1, 1, 0.5f, 0},      // lower half half wet
      {2, -2, 1, -1, 0.5f, 1},      // end 2 lower: fractions exchanged
      {2, -2, -1.5, -1, 0, 0.25f},  //
      {-2, 2, 2, 2, 1, 1},          // level at the top end
  };
  for (const Case& c : cases) {
    const V x1{0, 0, c.z1}, x2{3, 0, c.z2};
    float fr1 = -1, fr2 = -1;
    int state = 9, ierr = 5;
    WETFRC(x1, x2, c.level, fr1, fr2, state, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(state, c.state) << c.z1 << " " << c.z2 << " " << c.level;
    EXPECT_FLOAT_EQ(fr1, c.fr1) << c.z1 << " " << c.z2 << " " << c.level;
    EXPECT_FLOAT_EQ(fr2, c.fr2) << c.z1 << " " << c.z2 << " " << c.level;
  }
}

// A beam element of length L along the first row of T.
struct LoadCase {
  ElementLoadInput in;
  V acc1 = V(3, 0.0), acc2 = V(3, 0.0), vrel1 = V(3, 0.0), vrel2 = V(3, 0.0);
  LoadCase(const V& T, double L) {
    in.kind = kElementBeam;
    in.model = 2;
    in.T = T;
    in.length = L;
    in.g = 9.81f;
    in.s = 1.0f;
  }
  const ElementLoadInput& bind() {
    in.acc1 = acc1, in.acc2 = acc2, in.vrel1 = vrel1, in.vrel2 = vrel2;
    return in;
  }
};

// Tip deflection w and rotation theta_y = -w' of a cantilever clamped at x =
// 0 under the transverse load q(x) (local z), by beam theory; q is a
// polynomial on each side of the waterline a.
std::pair<double, double> cantilever_exact(const std::function<double(double)>& q, double L,
                                           double a, double EI) {
  const double gx[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                        0.9061798459386640};
  const double gw[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                        0.4786286704993665, 0.2369268850561891};
  double w = 0.0, slope = 0.0;
  for (const auto& [lo, hi] : {std::pair{0.0, a}, std::pair{a, L}}) {
    for (int k = 0; k < 5; ++k) {
      const double x = lo + (hi - lo) * (gx[k] + 1) / 2, wt = gw[k] * (hi - lo) / 2;
      w += wt * q(x) * x * x * (3 * L - x) / (6 * EI);
      slope += wt * q(x) * x * x / (2 * EI);
    }
  }
  return {w, -slope};
}

// Node-2 deflection and rotation of the one-element cantilever (z plane,
// theta_y = -w') under the element vector F.
std::pair<double, double> cantilever_fem(const V& F, double L, double EI) {
  const double k11 = 12 * EI / (L * L * L), k12 = 6 * EI / (L * L), k22 = 4 * EI / L;
  const double det = k11 * k22 - k12 * k12;
  return {(k22 * F[8] - k12 * F[10]) / det, (k11 * F[10] - k12 * F[8]) / det};
}

TEST(Elco12, CantileverUnderWeightBuoyancyAndMorisonLoadIsEulerBernoulli) {
  const double L = 4.0, EI = 3.0;
  struct Case {
    const char* name;
    int part;  // 0 gravity, 1 hydrodynamic
    Submergence sub;
    std::function<double(double)> q;
  };
  const double w = 2.0, b = 5.0, q1 = 1.5, q2 = -0.7;
  // Waterlines at 0.75 L (end 1 lower, fractions 1 and 0.5) and 0.375 L (end
  // 2 lower, fractions 0.25 and 1).
  const double up = 0.75 * L, down = 0.375 * L;
  const Case cases[] = {
      {"weight only", 0, {0, 0, 0}, [&](double) { return -w; }},
      {"fully wet", 0, {2, 1, 1}, [&](double) { return b - w; }},
      {"end 1 lower", 0, {1, 1, 0.5f}, [&](double x) { return (x < up ? b : 0) - w; }},
      {"end 2 lower", 0, {-1, 0.25f, 1}, [&](double x) { return (x > down ? b : 0) - w; }},
      {"linear Morison, wet", 1, {2, 1, 1}, [&](double x) { return q1 + (q2 - q1) * x / L; }},
      {"Morison to the waterline",
       1,
       {1, 1, 0.5f},
       [&](double x) { return x < up ? q1 + (q2 - q1) * x / up : 0.0; }},
      {"Morison from the waterline",
       1,
       {-1, 0.25f, 1},
       [&](double x) { return x > down ? q2 + (q1 - q2) * (L - x) / (L - down) : 0.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadCase lc(kIdentity, L);
    lc.in.weight = static_cast<float>(w);
    lc.in.buoyancy = static_cast<float>(b);
    lc.in.added = {0, 0, 1};
    lc.acc1[2] = q1;
    lc.acc2[2] = q2;
    lc.in.gravity = lc.in.hydro = c.sub;
    V G(12, 9.0), H(12, 9.0), emom(6, 9.0);
    int ierr = 1;
    ELCO12(c.part == 0 ? 1 : 0, c.part == 1 ? 1 : 0, lc.bind(), 1, 0, emom, G, H, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const double a = c.sub.state == 1 ? up : down;
    const auto exact = cantilever_exact(c.q, L, a, EI);
    const auto fem = cantilever_fem(c.part == 0 ? G : H, L, EI);
    EXPECT_NEAR(fem.first, exact.first, 1e-12 * std::max(1.0, std::abs(exact.first)));
    EXPECT_NEAR(fem.second, exact.second, 1e-12 * std::max(1.0, std::abs(exact.second)));
  }
}

TEST(Elco12, TurnedAboutTheVerticalGivesTheTurnedLoads) {
  const double axis[3] = {0, 0, 1};
  const double L = 4.0;
  for (const double angle : {0.0, 0.6, 2.0}) {
    const V T = test::axis_rotation(axis, angle);
    // T by columns with rows the element axes: the transpose of the rotation.
    V Te(9);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) Te[i + 3 * j] = T[j + 3 * i];
    }
    LoadCase ref(kIdentity, L), turned(Te, L);
    for (LoadCase* lc : {&ref, &turned}) {
      lc->in.weight = 2.0f;
      lc->in.buoyancy = 5.0f;
      lc->in.gravity = {1, 1, 0.4f};
    }
    V g0(12), g1(12), h(12), m0(6), m1(6);
    int ierr = 0;
    ELCO12(1, 0, ref.bind(), 1, 0, m0, g0, h, 0, ierr);
    ELCO12(1, 0, turned.bind(), 1, 0, m1, g1, h, 0, ierr);
    // Back in element axes the turned element carries the same loads; the
    // end moments about the element's y axis need the global x component.
    TVEC12(g1, Te);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(g1[i], g0[i], 1e-13) << angle << " " << i;
    EXPECT_NE(g0[4], 0.0);
    EXPECT_EQ(m0, m1);
  }
}

TEST(Elco12, ThresholdsAndTheEndMomentFlag) {
  LoadCase lc(kIdentity, 4.0);
  lc.in.buoyancy = 5.0f;
  lc.in.added = {0, 1, 1};
  lc.acc1 = {0, 1, 1};
  lc.acc2 = {0, 1, 1};
  V G(12), H(12), m(6);
  int ierr = 0;
  for (const Submergence sub : {Submergence{1, 0.00009f, 0.0f}, Submergence{-1, 0.0f, 0.00019f}}) {
    lc.in.gravity = lc.in.hydro = sub;
    ELCO12(1, 1, lc.bind(), 1, 0, m, G, H, 0, ierr);
    EXPECT_EQ(G, V(12, 0.0));
    EXPECT_EQ(H, V(12, 0.0));
  }
  lc.in.hydro = {2, 1, 1};
  ELCO12(0, 1, lc.bind(), 0, 0, m, G, H, 0, ierr);
  EXPECT_EQ(H[4], 0.0);
  EXPECT_EQ(H[5], 0.0);
  EXPECT_EQ(H[10], 0.0);
  EXPECT_EQ(H[11], 0.0);
  EXPECT_DOUBLE_EQ(H[1], 2.0);
}

TEST(Ellump, InertiaIsScaledAndDragIsNot) {
  LoadCase lc(kIdentity, 4.0);
  lc.in.kind = kElementBar;
  lc.in.model = 1;
  lc.in.s = 0.001f;
  lc.in.rho = 1000.0f;
  lc.in.fk_area = 0.5f;
  lc.in.added = {0, 100, 100};
  lc.in.quad_drag = {0, 2, 2};
  lc.in.hydro = lc.in.gravity = {2, 1, 1};
  lc.in.weight = 3.0f;
  lc.in.buoyancy = 1.0f;
  lc.vrel1 = {0, 3, 4};
  lc.acc2 = {0, 0, 2};
  V G(6), H(6);
  ELLUMP(1, 1, lc.bind(), G, H);
  // Node 1: drag 2 * 5 * (3, 4) over L/2; node 2: (500 + 100) * 2 * 0.001 over L/2.
  EXPECT_NEAR(H[1], 2 * 5 * 3 * 2.0, 1e-12);
  EXPECT_NEAR(H[2], 2 * 5 * 4 * 2.0, 1e-12);
  EXPECT_NEAR(H[5], 600 * 2 * double(0.001f) * 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(G[2], (1.0 - 3.0) * 2.0);
  EXPECT_DOUBLE_EQ(G[5], (1.0 - 3.0) * 2.0);
}

TEST(Effelm, BothMethodsReproduceTheNewmarkRecurrenceOfADampedOscillator) {
  // Two masses on springs, consistent 2x2 mass, Rayleigh-like damping.
  const V M{2.0, 0.5, 0.5, 1.0}, K{30.0, -10.0, -10.0, 10.0}, C{0.4, -0.1, -0.1, 0.3};
  auto force = [](double t) { return V{std::sin(3 * t), 0.5 * std::cos(2 * t)}; };
  auto solve = [](const V& A, const V& b) {
    const double det = A[0] * A[3] - A[1] * A[2];
    return V{(A[3] * b[0] - A[2] * b[1]) / det, (A[0] * b[1] - A[1] * b[0]) / det};
  };
  for (const auto& [B, G] : {std::pair{4.0f, 0.5f}, std::pair{6.0f, 0.6f}}) {
    const double dt = 0.05, beta = 1.0 / B, gamma = G;
    std::vector<float> rinp{B, G, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::int32_t> ictl(20, 0);
    ictl[16] = 2;
    V c(38, 0.0);
    int ierr = 0;
    CCOEFF(dt, rinp, ictl, c, 1, 0, ierr);
    ASSERT_EQ(ierr, 0);
    V keff(4);
    for (int i = 0; i < 4; ++i) keff[i] = K[i] + c[1] * M[i] + c[0] * C[i];
    // Start from rest with the initial acceleration M a = F(0).
    V u{0, 0}, v{0, 0}, a = solve(M, force(0.0));
    V ur = u, vr = v, ar = a;  // predictor-corrector reference
    V u2 = u;                  // method 2, incremental
    for (int n = 1; n <= 80; ++n) {
      const V f = force(n * dt);
      V e1(2, 0.0), e2(2, 0.0);
      EFFELM(0, 1, 0, 1, 1, c, M, C, {&u[0], 1}, {&u[1], 1}, {&v[0], 1}, {&v[1], 1}, {&a[0], 1},
             {&a[1], 1}, 1, 1, e1, 0, ierr);
      EFFELM(0, 1, 0, 1, 2, c, M, C, {&u[0], 1}, {&u[1], 1}, {&v[0], 1}, {&v[1], 1}, {&a[0], 1},
             {&a[1], 1}, 1, 1, e2, 0, ierr);
      const V un = solve(keff, {f[0] + e1[0], f[1] + e1[1]});
      // Method 2: residual -(K u + M a + C v + effective vector) as the
      // right-hand side of the increment.
      V r(2);
      for (int i = 0; i < 2; ++i) {
        r[i] = f[i] - e2[i];
        for (int j = 0; j < 2; ++j)
          r[i] -= K[i + 2 * j] * u[j] + M[i + 2 * j] * a[j] + C[i + 2 * j] * v[j];
      }
      const V du = solve(keff, r);
      u2 = {u[0] + du[0], u[1] + du[1]};
      V an(2), vn(2);
      for (int i = 0; i < 2; ++i) {
        an[i] = c[1] * (un[i] - u[i]) - c[2] * v[i] - c[3] * a[i];
        vn[i] = v[i] + c[10] * a[i] + c[9] * an[i];
      }
      // Reference: predictor, effective mass, corrector.
      V ut(2), vt(2), rhs(2), meff(4);
      for (int i = 0; i < 2; ++i) {
        ut[i] = ur[i] + dt * vr[i] + dt * dt * (0.5 - beta) * ar[i];
        vt[i] = vr[i] + (1 - gamma) * dt * ar[i];
      }
      for (int i = 0; i < 2; ++i) {
        rhs[i] = f[i];
        for (int j = 0; j < 2; ++j) rhs[i] -= C[i + 2 * j] * vt[j] + K[i + 2 * j] * ut[j];
      }
      for (int i = 0; i < 4; ++i) meff[i] = M[i] + gamma * dt * C[i] + beta * dt * dt * K[i];
      ar = solve(meff, rhs);
      for (int i = 0; i < 2; ++i) {
        ur[i] = ut[i] + beta * dt * dt * ar[i];
        vr[i] = vt[i] + gamma * dt * ar[i];
      }
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(un[i], ur[i], 1e-12) << "B " << B << " step " << n;
        EXPECT_NEAR(u2[i], ur[i], 1e-12) << "B " << B << " step " << n;
      }
      u = un, v = vn, a = an;
    }
  }
}

TEST(Effelm, LumpedMassIsTakenComponentByComponent) {
  const V k{0, 2, 3, 4, 0, 0};
  const V m{1, 10, 100, 1000}, damp(16, 0.0);
  const V u1{1, 1}, u2{1, 1}, zero{0, 0};
  V ev(4, 0.0);
  int ierr = 0;
  EFFELM(0, 0, 0, 0, 1, k, m, damp, u1, u2, zero, zero, zero, zero, 2, 2, ev, 0, ierr);
  EXPECT_EQ(ev, (V{2, 20, 200, 2000}));
  EFFELM(1, 0, 0, 0, 1, k, m, damp, u1, u2, zero, zero, zero, zero, 2, 2, ev, 0, ierr);
  EXPECT_EQ(ev, (V{2, 20, 200, 2000}));
}

TEST(Damart, ThreeNodeDampingIntoTheEffectiveLoadAndItsAssemblyFailure) {
  std::mt19937 rng(9);
  std::vector<std::int32_t> mpar(50, 0), madof{1, 7, 13, 19}, meqn(18), mpmnpc{1, 4}, mnpc{1, 2, 3},
      mpmceq{1}, mceq{}, ipos{1, 7, 13};
  for (int i = 0; i < 18; ++i) meqn[i] = i + 1;
  mpar[1] = 1;
  mpar[10] = 18;
  const V tceq{}, k{0.5, 0, 0, 0, 2.0, 3.0};
  const V damp = test::random_values(324, rng), u = test::random_values(18, rng),
          v = test::random_values(18, rng), a = test::random_values(18, rng);
  V e(18, 1.0);
  int ierr = 0;
  const AssemblyTables tab{tceq, mpar, madof, meqn, mpmnpc, mnpc, mpmceq, mceq};
  DAMART(0, 1, 0, tab, ipos, k, u, v, a, damp, {}, {}, e, 0, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 0; i < 18; ++i) {
    double r = 1.0;
    for (int j = 0; j < 18; ++j) r += damp[i + 18 * j] * (0.5 * u[j] + 2.0 * v[j] + 3.0 * a[j]);
    EXPECT_NEAR(e[i], r, 1e-13);
  }
  mpar[1] = 0;  // the element is not in the model
  UnitCapture out(72);
  DAMART(0, 1, 0, tab, ipos, k, u, v, a, damp, {}, {}, e, 72, ierr);
  EXPECT_LT(ierr, 0);
  const std::vector<std::string> lines = out.lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[lines.size() - 6], "     Detected by subroutine ADDEV7");
  EXPECT_EQ(lines[lines.size() - 4], "   *** ERROR RETURN FROM ROUTINE - DAMART - ***");
  EXPECT_EQ(lines[lines.size() - 3], "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***");
  EXPECT_EQ(lines.back(), "DETECTED FOR ELEMENT   1");
}

}  // namespace
}  // namespace tendra::time_step_contributions_test
