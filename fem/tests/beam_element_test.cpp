// Beam and co-rotational beam: tangents against central differences of the
// internal forces, the Euler-Bernoulli matrix of a straight element, the
// buckling load of a cantilever (LAPACK) and the friction hysteresis law.
// In the current frame the tangent is the symmetric part of the derivative
// of the internal forces; with the reference transformation it is the
// consistent beam stiffness.
#include "fem/beam_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "fem/tests/element_test_support.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::beam_element_test {
namespace {

using test::Dense;
using test::ElementState;
using V = std::vector<double>;

constexpr int at(int i, int j) {
  return (i - 1) + 12 * (j - 1);
}

// An element of length L0 from X1 along the first row of T0, with section
// stiffnesses EA, EIy, EIz, GJ (section kind 2: two bending stiffnesses).
struct Beam {
  V T0 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  V X1 = {1.0, -2.0, 0.5}, X2;
  double L0 = 4.0;
  double EA = 2.0e4, EIy = 300.0, EIz = 500.0, GJ = 150.0;
  double fcorr = 0.0;
  int ireftr = 0;  // 1: the reference transformation
  std::vector<std::int32_t> iseg = std::vector<std::int32_t>(25, 0);

  Beam() { place(); }
  void place() {
    X2 = {X1[0] + L0 * T0[0], X1[1] + L0 * T0[3], X1[2] + L0 * T0[6]};
    iseg[3] = iseg[4] = iseg[5] = 1;
    iseg[12] = 2;
  }
  V table() const { return {EA, EIy, EIz, GJ}; }

  // BEAM in state s: internal forces and tangent, global axes.
  void beam(const ElementState& s, V& F, V& K, V* res = nullptr) const {
    V r(20, 0.0), T(9), C(144, 0.0), e(3, 0.0), st(12, 0.0), stb(12, 0.0), h;
    std::vector<std::int32_t> flags(6, 0);
    K.assign(144, 0.0);
    F.assign(12, 0.0);
    int ierr = 0;
    BEAM(ireftr, 1, 1, 0, 1, 1, 0.0, 0, L0, T0, table(), iseg, 0.0f, s.n1.r, s.n2.r, X1, X2, s.n1.d,
         s.n2.d, e, e, fcorr, r, 0.0, T, K, F, flags, st, stb, 0.0, 0, 1.0, C, 0, V(3, 0.0), h, h,
         0, 6, ierr);
    ASSERT_EQ(ierr, 0);
    if (res != nullptr) *res = r;
  }

  void cortra(const ElementState& s, V& F, V& K, V* res = nullptr) const {
    V r(20, 0.0), T(9), C(144, 0.0), p1(3), p2(3);
    for (int i = 0; i < 3; ++i) p1[i] = X1[i] + s.n1.d[i], p2[i] = X2[i] + s.n2.d[i];
    K.assign(144, 0.0);
    F.assign(12, 0.0);
    CORTRA(EIy, EIz, EA, GJ, L0, T0, 0, 0.0, fcorr, 1, 1, 0, p1, p2, s.n2.r, s.n1.r, T, K, C, F, r);
    if (res != nullptr) *res = r;
  }
};

// The Euler-Bernoulli space-frame element in local axes (Przemieniecki)
// with the consistent geometric stiffness of axial force P.
Dense textbook(const Beam& b, double P) {
  Dense k(144, 0.0);
  const auto set = [&](int i, int j, double v) { k[at(i, j)] = k[at(j, i)] = v; };
  const double L = b.L0, L2 = L * L, L3 = L2 * L, g = P / (30.0 * L);
  set(1, 1, b.EA / L), set(7, 7, b.EA / L), set(1, 7, -b.EA / L);
  set(4, 4, b.GJ / L), set(10, 10, b.GJ / L), set(4, 10, -b.GJ / L);
  // x-y plane (v, rz): EIz.
  const double z = b.EIz, y = b.EIy;
  set(2, 2, 12 * z / L3 + 36 * g), set(8, 8, 12 * z / L3 + 36 * g);
  set(2, 8, -12 * z / L3 - 36 * g);
  set(2, 6, 6 * z / L2 + 3 * L * g), set(2, 12, 6 * z / L2 + 3 * L * g);
  set(6, 8, -6 * z / L2 - 3 * L * g), set(8, 12, -6 * z / L2 - 3 * L * g);
  set(6, 6, 4 * z / L + 4 * L2 * g), set(12, 12, 4 * z / L + 4 * L2 * g);
  set(6, 12, 2 * z / L - L2 * g);
  // x-z plane (w, ry): EIy, rotation ry = -w'.
  set(3, 3, 12 * y / L3 + 36 * g), set(9, 9, 12 * y / L3 + 36 * g);
  set(3, 9, -12 * y / L3 - 36 * g);
  set(3, 5, -6 * y / L2 - 3 * L * g), set(3, 11, -6 * y / L2 - 3 * L * g);
  set(5, 9, 6 * y / L2 + 3 * L * g), set(9, 11, 6 * y / L2 + 3 * L * g);
  set(5, 5, 4 * y / L + 4 * L2 * g), set(11, 11, 4 * y / L + 4 * L2 * g);
  set(5, 11, 2 * y / L - L2 * g);
  return k;
}

// Tb^T K Tb for the element's axes T0.
Dense to_global(const Dense& k, const V& t0) {
  const Dense tb = test::block_diagonal(t0, 4);
  return test::dense_product(test::dense_product(tb, k, 12, true), tb, 12);
}

V skew_axes() {
  const double axis[3] = {0.3, -0.7, 0.5};
  return test::axis_rotation(axis, 0.9);
}

using Formulation = void (Beam::*)(const ElementState&, V&, V&, V*) const;

struct Variant {
  const char* name;
  Formulation eval;
};

const Variant kVariants[] = {{"BEAM", &Beam::beam}, {"CORTRA", &Beam::cortra}};

// The derivative of end forces -P x and P x along the chord x: P / L0 on the
// transverse translations.
Dense string_stiffness(const Beam& b, double P) {
  Dense k(144, 0.0);
  const double s = P / b.L0;
  for (int d : {2, 3}) {
    k[at(d, d)] += s, k[at(d + 6, d + 6)] += s;
    k[at(d, d + 6)] -= s, k[at(d + 6, d)] -= s;
  }
  return k;
}

TEST(BeamElement, StraightElementGivesTheEulerBernoulliMatrix) {
  // The consistent geometric stiffness of the axial force with the reference
  // transformation; in the current frame the derivative of the end forces.
  struct Case {
    const char* name;
    Formulation eval;
    int ireftr;
    bool consistent;
  };
  const Case cases[] = {{"BEAM reference", &Beam::beam, 1, true},
                        {"BEAM current", &Beam::beam, 0, false},
                        {"CORTRA", &Beam::cortra, 0, false}};
  for (const Case& c : cases) {
    for (double P : {0.0, 250.0, -400.0}) {
      Beam b;
      b.T0 = skew_axes();
      b.place();
      b.fcorr = P;
      b.ireftr = c.ireftr;
      V F, K;
      (b.*c.eval)(ElementState{}, F, K, nullptr);
      Dense local = textbook(b, c.consistent ? P : 0.0);
      if (!c.consistent) {
        const Dense g = string_stiffness(b, P);
        for (int i = 0; i < 144; ++i) local[i] += g[i];
      }
      const Dense want = to_global(local, b.T0);
      EXPECT_LT(test::max_abs_difference(K, want), 1e-7 * test::max_abs(want))
          << c.name << " P " << P;
      EXPECT_LT(test::max_abs(F), 1e-9) << c.name;
    }
  }
}

// A rigid turn by more than 90 degrees about a skew axis through node 1,
// then a deformation of size delta (translations delta * L0, rotations
// delta) drawn once.
ElementState turned(const Beam& b, double delta) {
  const double axis[3] = {1.0, 2.0, -1.5};
  const V q = test::axis_rotation(axis, 2.2);
  ElementState s;
  const V chord = {b.X2[0] - b.X1[0], b.X2[1] - b.X1[1], b.X2[2] - b.X1[2]};
  const V moved = test::apply3(q, chord);
  for (int i = 0; i < 3; ++i) s.n2.d[i] = moved[i] - chord[i];
  s.n1.r = s.n2.r = test::transpose3(q);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (test::NodeState* n : {&s.n1, &s.n2}) {
    for (int k = 0; k < 3; ++k) n->d[k] += delta * b.L0 * u(rng);
    for (int k = 0; k < 3; ++k) test::turn(n->r, k, delta * u(rng));
  }
  return s;
}

// (J + J^T) / 2.
Dense symmetric_part(const Dense& J) {
  Dense s(144);
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) s[i + 12 * j] = 0.5 * (J[i + 12 * j] + J[j + 12 * i]);
  }
  return s;
}

TEST(BeamElement, TangentIsTheSymmetricPartOfTheForceDerivativeAfterLargeRotations) {
  // Rigidly turned by 2.2 rad, then deformed by delta (end turns up to delta
  // rad, translations up to delta L0). An axial-force correction P, which is
  // not in the forces, adds the derivative of end forces P along the chord:
  // (P / L) (I - x x^T) on the translations.
  for (const Variant& v : kVariants) {
    for (double delta : {0.0, 0.02, 0.1, 0.3}) {
      Beam b;
      b.T0 = skew_axes();
      b.place();
      const test::ElementEval eval = [&](const ElementState& s, V& F, V& K) {
        (b.*v.eval)(s, F, K, nullptr);
      };
      V F, K;
      const ElementState s = turned(b, delta);
      eval(s, F, K);
      if (delta == 0.0) {
        EXPECT_LT(test::max_abs(F), 1e-8 * b.EA) << v.name;
      }
      const Dense J = symmetric_part(test::jacobian(eval, s, 6));
      EXPECT_LT(test::relative_difference(J, K), 1e-7) << v.name << " delta " << delta;

      const double P = -300.0;
      b.fcorr = P;
      V FP, KP;
      eval(s, FP, KP);
      double d[3], L = 0.0;
      for (int i = 0; i < 3; ++i) {
        d[i] = b.X2[i] + s.n2.d[i] - b.X1[i] - s.n1.d[i];
        L += d[i] * d[i];
      }
      L = std::sqrt(L);
      Dense want = K;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          const double a = P / L * ((i == j ? 1.0 : 0.0) - d[i] * d[j] / (L * L));
          want[at(i + 1, j + 1)] += a, want[at(i + 7, j + 7)] += a;
          want[at(i + 1, j + 7)] -= a, want[at(i + 7, j + 1)] -= a;
        }
      }
      EXPECT_LT(test::max_abs_difference(KP, want), 1e-9 * test::max_abs(want))
          << v.name << " delta " << delta;
    }
  }
}

TEST(BeamElement, CantileverBucklesAtTheEulerLoad) {
  // Ten BEAM elements along x, clamped at node 1; EIy = EIz so both planes
  // buckle at pi^2 EI / (4 L^2).
  // The reference transformation gives the consistent geometric stiffness.
  Beam b;
  b.ireftr = 1;
  b.EIy = b.EIz = 300.0;
  b.L0 = 0.8;
  b.X1 = {0.0, 0.0, 0.0};
  b.place();
  const int ne = 10, n = 6 * ne;
  Dense K(n * n, 0.0), G(n * n, 0.0);
  V F, k0, k1;
  for (int e = 0; e < ne; ++e) {
    b.fcorr = 0.0;
    b.beam(ElementState{}, F, k0, nullptr);
    b.fcorr = -1.0;  // unit compression
    b.beam(ElementState{}, F, k1, nullptr);
    for (int j = 0; j < 12; ++j) {
      for (int i = 0; i < 12; ++i) {
        const int gi = 6 * e + i - 6, gj = 6 * e + j - 6;  // node 1 dofs dropped
        if (gi < 0 || gj < 0) continue;
        K[gi + gj * n] += k0[i + 12 * j];
        G[gi + gj * n] -= k1[i + 12 * j] - k0[i + 12 * j];  // -Kg, semi-definite
      }
    }
  }
  // (-Kg) x = mu K x, mu = 1 / lambda: the largest mu is the first load.
  const V mu = test::generalised_eigenvalues(G, K, n);
  const double lambda = 1.0 / mu.back();
  const double L = ne * b.L0;
  const double euler = std::numbers::pi * std::numbers::pi * b.EIy / (4.0 * L * L);
  EXPECT_NEAR(lambda / euler, 1.0, 1e-3);
}

TEST(BeamElement, ResultColumnOfAUniformlyBentElement) {
  // Equal and opposite end rotations about local z: constant curvature
  // 2 psi / L0 (small), no shear.
  Beam b;
  ElementState s;
  const double psi = 1e-4;
  test::turn(s.n1.r, 2, psi);
  test::turn(s.n2.r, 2, -psi);
  for (const Variant& v : kVariants) {
    V F, K, res;
    (b.*v.eval)(s, F, K, &res);
    const double kappa = 2.0 * psi / b.L0;
    EXPECT_NEAR(res[10], -kappa, 1e-9) << v.name;
    EXPECT_NEAR(res[11], -kappa, 1e-9) << v.name;
    EXPECT_NEAR(res[4], -b.EIz * kappa, 1e-6) << v.name;
    EXPECT_NEAR(res[5], -b.EIz * kappa, 1e-6) << v.name;
    EXPECT_NEAR(res[12], 0.0, 1e-9) << v.name;
  }
}

TEST(BeamElement, TabulatedHysteresisTangentMatchesCentralDifferences) {
  // Axisymmetric section with a three-point bending curve and IMF 1: the
  // bending acts through four hysteresis directions on the wall; the curve
  // is elastic (slope 1000) up to a curvature of 0.5.
  Beam b;
  b.T0 = skew_axes();
  b.place();
  std::vector<std::int32_t> iseg(25, 0);
  iseg[3] = iseg[4] = 1, iseg[5] = 3, iseg[7] = 1, iseg[12] = 1, iseg[24] = 4;
  // Laid out as the system data store it: the curve (curvatures, moments
  // about y and z), the hysteresis curve and hardening, the reference ring,
  // then the torsion stiffness.
  V table(20, 0.0);
  table[0] = b.EA;
  table[1] = 0.0, table[2] = 0.5, table[3] = 1.0, table[4] = 0.0, table[5] = 500.0;
  table[6] = 600.0, table[7] = 0.0, table[8] = 500.0, table[9] = 600.0;
  table[10] = 0.0, table[11] = 0.5, table[12] = 1.0;
  table[13] = 0.0, table[14] = 500.0, table[15] = 600.0, table[16] = 0.5;
  table[17] = 1.0, table[18] = 0.0006283185, table[19] = b.GJ;
  V dirs;
  for (int i = 0; i < 4; ++i) {
    const double a = 0.5 * std::numbers::pi * i + 0.3;
    dirs.insert(dirs.end(), {0.3 * std::cos(a), 0.3 * std::sin(a), 0.25, 0.0, 0.0});
  }
  const V states(60, 0.0);
  const test::ElementEval eval = [&](const ElementState& s, V& F, V& K) {
    V r(20, 0.0), T(9), C(144, 0.0), e(3, 0.0), st(12, 0.0), hd = dirs, hs = states;
    std::vector<std::int32_t> flags(6, 0);
    K.assign(144, 0.0);
    F.assign(12, 0.0);
    int ierr = 0;
    BEAM(0, 1, 1, 0, 1, 1, 0.0, 0, b.L0, b.T0, table, iseg, 0.0f, s.n1.r, s.n2.r, b.X1, b.X2,
         s.n1.d, s.n2.d, e, e, 0.0, r, 0.0, T, K, F, flags, st, st, 0.0, 0, 1.0, C, 0, V(3, 0.0),
         hd, hs, 4, 6, ierr);
    ASSERT_EQ(ierr, 0);
  };
  V F, K;
  const ElementState rigid = turned(b, 0.0);
  eval(rigid, F, K);
  EXPECT_LT(test::max_abs(F), 1e-8 * b.EA);
  EXPECT_LT(test::relative_difference(K, test::jacobian(eval, rigid, 6)), 1e-6);
  const ElementState bent = turned(b, 0.01);
  eval(bent, F, K);
  EXPECT_LT(test::relative_difference(symmetric_part(test::jacobian(eval, bent, 6)), K), 1e-6);
}

TEST(BeamElement, FrictionHysteresisSticksThenSlides) {
  // Axisymmetric section (kind 1) with bending code 1 and IMF 1: EI 100,
  // moment jump Mj 1. Uniform bending about local z by end turns +-psi.
  const double EI = 100.0, Mj = 1.0, L0 = 2.0;
  std::vector<std::int32_t> iseg(25, 0), flags(6, 0);
  iseg[3] = iseg[4] = iseg[5] = 1, iseg[7] = 1, iseg[12] = 1;
  const V table = {1.0e4, EI, EI, Mj, Mj, 50.0};
  const V id = {1, 0, 0, 0, 1, 0, 0, 0, 1}, e(3, 0.0), X1(3, 0.0), X2 = {L0, 0, 0};
  struct Case {
    double r;                       // 9 EI |dkappa| / Mj
    double moment, tangent, slide;  // in EI kappa, EI, kappa
  };
  for (const Case& c : {Case{0.5, 10.0, 10.0, 0.0}, Case{4.0, 3.25, 1.0, 0.75}}) {
    const double psi = std::asin(c.r * Mj * L0 / (18.0 * EI));
    V r1 = id, r2 = id;
    test::turn(r1, 2, psi);
    test::turn(r2, 2, -psi);
    V res(20, 0.0), T(9), K(144, 0.0), F(12), C(144, 0.0), sta(12, 0.0), stb(12, 0.0), h;
    int ierr = 0;
    BEAM(0, 1, 1, 0, 0, 1, 0.0, 0, L0, id, table, iseg, 0.0f, r1, r2, X1, X2, e, e, e, e, 0.0, res,
         0.0, T, K, F, flags, sta, stb, 0.0, 1, 1.0, C, 0, V(3, 0.0), h, h, 0, 6, ierr);
    ASSERT_EQ(ierr, 0);
    const double kappa = res[10];
    EXPECT_NEAR(kappa, -2.0 * std::sin(psi) / L0, 1e-12);
    EXPECT_NEAR(res[4], c.moment * EI * kappa, 1e-9) << c.r;
    // The end-rotation measure is the sine of the end's turn.
    EXPECT_NEAR(K[at(6, 6)], 4.0 * c.tangent * EI / L0 * std::cos(psi), 1e-9) << c.r;
    for (int p = 1; p <= 3; ++p) {
      EXPECT_NEAR(sta[2 * p + 5], c.slide * kappa, 1e-12) << c.r << " point " << p;
      EXPECT_NEAR(sta[2 * p - 1], (1.0 - c.slide) * kappa, 1e-12) << c.r << " point " << p;
      EXPECT_NEAR(stb[2 * p - 1], kappa, 1e-12);
    }
  }
}

}  // namespace
}  // namespace tendra::beam_element_test
