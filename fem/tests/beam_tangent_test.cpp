// The exact tangent of a beam in its chord frame, and its symmetric form,
// against central differences of end forces that are a fixed local force
// plus a linear law of the local deformations, after large rotations and
// with end eccentricities.
#include "fem/beam_tangent.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fem/kernels/block_transforms.h"
#include "fem/tests/element_test_support.h"

namespace tendra::beam_tangent_test {
namespace {

using test::Dense;
using test::ElementState;
using V = std::vector<double>;

// An element of length 3 whose local end forces are F0 + KM u(q), with u the
// local deformations (elongation, twist and end-rotation measures).
struct LawElement {
  V T0, X1 = {0.5, 1.0, -2.0}, X2, E1, E2;
  double L0 = 3.0;
  Dense KM;
  V F0;
  int iecc = 1;

  explicit LawElement(std::mt19937& rng) {
    T0 = test::random_rotation(rng);
    X2 = {X1[0] + L0 * T0[0], X1[1] + L0 * T0[3], X1[2] + L0 * T0[6]};
    E1 = test::random_values(3, rng, -0.4, 0.4);
    E2 = test::random_values(3, rng, -0.4, 0.4);
    KM = test::random_values(144, rng, -50.0, 50.0);
    F0 = test::random_values(12, rng, -20.0, 20.0);
  }

  // Frame, local forces and global forces in state s.
  void forces(const ElementState& s, beam_frame& fr, V& T, double& L, V& fl, V& F) const {
    T.assign(9, 0.0);
    L = beam_frame_of(T0, s.n1.r, s.n2.r, X1, X2, s.n1.d, s.n2.d, E1, E2, iecc, T, fr);
    double x[3], y[3], z[3];
    row3(T.data(), 1, x), row3(T.data(), 2, y), row3(T.data(), 3, z);
    V u(12, 0.0);
    u[6] = L - L0;
    for (int i = 0; i < 2; ++i) {
      const double* t = i == 0 ? fr.t1 : fr.t2;
      double xi[3], yi[3], zi[3];
      row3(t, 1, xi), row3(t, 2, yi), row3(t, 3, zi);
      u[6 * i + 3] = dot3(yi, z);
      u[6 * i + 4] = dot3(zi, x);
      u[6 * i + 5] = dot3(xi, y);
    }
    fl = F0;
    for (int a = 0; a < 12; ++a) {
      for (int b = 0; b < 12; ++b) fl[a] += KM[a + 12 * b] * u[b];
    }
    F = fl;
    int ierr = 0;
    ECCTRA(iecc, F, T, std::span<const double>(fr.e1, 3), std::span<const double>(fr.e2, 3), 6,
           ierr);
  }
};

// A rigid turn of `angle` about a skew axis through node 1, then end
// translations of size `delta` times the length and end turns of `delta`.
ElementState law_state(const LawElement& el, double angle, double delta, std::mt19937& rng) {
  const double axis[3] = {0.4, -1.0, 0.7};
  const V q = test::axis_rotation(axis, angle);
  const V chord = {el.X2[0] - el.X1[0], el.X2[1] - el.X1[1], el.X2[2] - el.X1[2]};
  const V moved = test::apply3(q, chord);
  ElementState s;
  for (int i = 0; i < 3; ++i) s.n2.d[i] = moved[i] - chord[i];
  s.n1.r = s.n2.r = test::transpose3(q);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (test::NodeState* n : {&s.n1, &s.n2}) {
    for (int k = 0; k < 3; ++k) n->d[k] += delta * el.L0 * u(rng);
    for (int k = 0; k < 3; ++k) test::turn(n->r, k, delta * u(rng));
  }
  return s;
}

TEST(BeamTangent, IsTheDerivativeOfTheEndForcesAfterLargeRotations) {
  struct Case {
    double angle, delta;
    int iecc;
  };
  const Case cases[] = {{0.0, 0.0, 0}, {2.2, 0.0, 1},  {2.2, 0.05, 0},
                        {2.2, 0.3, 1}, {-1.4, 0.6, 1}, {3.0, 0.8, 0}};
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    LawElement el(rng);
    el.iecc = c.iecc;
    const ElementState s = law_state(el, c.angle, c.delta, rng);
    const test::ElementEval eval = [&](const ElementState& st, V& F, V& K) {
      beam_frame fr;
      V T, fl;
      double L = 0.0;
      el.forces(st, fr, T, L, fl, F);
      K.assign(144, 0.0);
      beam_exact_tangent(fr, T, L, el.iecc, fl, el.KM, false, K);
    };
    V F, K;
    eval(s, F, K);
    const Dense J = test::jacobian(eval, s, 6, 1e-5);
    EXPECT_LT(test::relative_difference(J, K), 1e-8)
        << "angle " << c.angle << " delta " << c.delta << " ecc " << c.iecc;
    // The symmetric form is (J + J^T) / 2.
    beam_frame fr;
    V T, fl, F2, KS(144, 0.0);
    double L = 0.0;
    el.forces(s, fr, T, L, fl, F2);
    beam_exact_tangent(fr, T, L, el.iecc, fl, el.KM, true, KS);
    Dense JS(144);
    for (int j = 0; j < 12; ++j) {
      for (int i = 0; i < 12; ++i) JS[i + 12 * j] = 0.5 * (J[i + 12 * j] + J[j + 12 * i]);
    }
    EXPECT_LT(test::relative_difference(JS, KS), 1e-8) << "symmetric, angle " << c.angle;
  }
}

}  // namespace
}  // namespace tendra::beam_tangent_test
