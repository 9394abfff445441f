// Stress-strain beam with a linear pipe-wall material: the section
// stiffnesses summed over the wall points reproduce the beam element's
// matrix, the tangent matches central differences after a rigid turn, the
// end-cap and pressure-change stresses, and the committing second pass.
#include "fem/stress_strain_beam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "fem/beam_element.h"
#include "fem/kernels/plane_stress_plasticity.h"
#include "fem/tests/element_test_support.h"

namespace tendra::stress_strain_beam_test {
namespace {

using test::Dense;
using test::ElementState;
using V = std::vector<double>;

// Pipe of mean radius 0.2, wall 0.02, E 2e8, nu 0 (the wall law's axial
// tangent is then E), eight wall points; element along the first row of T0.
struct Pipe {
  double E = 2.0e8, rm = 0.2, tw = 0.02;
  int nc = 8;
  double L0 = 3.0;
  V T0 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  V X1 = {0.5, 0.5, -1.0}, X2;
  V crs = V(20, 0.0), wall, states, res = V(20, 0.0);
  Pipe() {
    crs[0] = E, crs[1] = 0.0, crs[2] = 1.0e12;  // E, nu, yield never reached
    crs[7] = rm, crs[9] = tw;
    const double w = 2.0 * std::numbers::pi * rm * tw / nc;
    for (int i = 0; i < nc; ++i) {
      const double a = 2.0 * std::numbers::pi * (i + 0.5) / nc;
      wall.insert(wall.end(), {rm * std::cos(a), rm * std::sin(a), w, 0.0, 0.0});
    }
    states.assign(3 * nc * kPlaneStressHistory, 0.0);
    place();
  }
  void place() { X2 = {X1[0] + L0 * T0[0], X1[1] + L0 * T0[3], X1[2] + L0 * T0[6]}; }
  double area() const { return 2.0 * std::numbers::pi * rm * tw; }

  // Internal forces and tangent; states are restored, as the step-end loop
  // restores them, unless `keep`.
  int eval(const ElementState& s, V& F, V& K, int liter = 1, bool keep = false) {
    const V c0 = crs, s0 = states;
    V T(9), C(144, 0.0), e(3, 0.0);
    F.assign(12, 0.0);
    K.assign(144, 0.0);
    int ierr = 0;
    SSBEAM(0, 1, 1, 0, liter, 0, L0, L0, T0, crs, 0, s.n1.r, s.n2.r, X1, X2, s.n1.d, s.n2.d, e, e,
           res, 0.0, T, K, F, C, 0, V(3, 0.0), wall, states, nc, 6, ierr);
    if (!keep) crs = c0, states = s0;
    return ierr;
  }
};

TEST(StressStrainBeam, LinearWallMatchesTheBeamOfSummedStiffnesses) {
  Pipe p;
  const double axis[3] = {0.2, 0.9, -0.4};
  p.T0 = test::axis_rotation(axis, 0.7);
  p.place();
  V F, K;
  ASSERT_EQ(p.eval(ElementState{}, F, K), 0);
  EXPECT_LT(test::max_abs(F), 1e-6);
  // EA = E A, EI = E A rm^2 / 2 about both axes, GJ = G A rm^2 with G = E/2.
  const double ea = p.E * p.area(), ei = 0.5 * ea * p.rm * p.rm,
               gj = 0.5 * p.E * p.area() * p.rm * p.rm;
  std::vector<std::int32_t> iseg(25, 0);
  iseg[3] = iseg[4] = iseg[5] = 1, iseg[12] = 2;
  V r(20, 0.0), T(9), KB(144, 0.0), FB(12), C(144, 0.0), e(3, 0.0), st(12, 0.0), h;
  std::vector<std::int32_t> flags(6, 0);
  int ierr = 0;
  const ElementState s;
  BEAM(0, 1, 1, 0, 1, 1, 0.0, 0, p.L0, p.T0, V{ea, ei, ei, gj}, iseg, 0.0f, s.n1.r, s.n2.r, p.X1,
       p.X2, s.n1.d, s.n2.d, e, e, 0.0, r, 0.0, T, KB, FB, flags, st, st, 0.0, 0, 1.0, C, 0,
       V(3, 0.0), h, h, 0, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_LT(test::max_abs_difference(K, KB), 1e-4 * test::max_abs(KB));
}

TEST(StressStrainBeam, TangentMatchesCentralDifferencesAfterARigidTurn) {
  Pipe p;
  const double axis[3] = {1.0, -2.0, 0.5};
  const V q = test::axis_rotation(axis, 2.0);
  ElementState s;
  const V chord = {p.X2[0] - p.X1[0], p.X2[1] - p.X1[1], p.X2[2] - p.X1[2]};
  const V moved = test::apply3(q, chord);
  for (int i = 0; i < 3; ++i) s.n2.d[i] = moved[i] - chord[i];
  s.n1.r = s.n2.r = test::transpose3(q);
  const test::ElementEval eval = [&](const ElementState& st, V& F, V& K) { p.eval(st, F, K); };
  V F, K;
  eval(s, F, K);
  EXPECT_LT(test::max_abs(F), 1e-6);
  EXPECT_LT(test::relative_difference(K, test::jacobian(eval, s, 6)), 1e-6);
  // A small deformation on top: the mismatch is of its order.
  double last = 0.0;
  for (double delta : {0.004, 0.002, 0.001}) {
    ElementState d = s;
    d.n2.d[0] += delta * 0.3, d.n2.d[1] -= delta * 0.2;
    test::turn(d.n1.r, 0, delta), test::turn(d.n2.r, 1, -delta), test::turn(d.n2.r, 2, delta);
    eval(d, F, K);
    const double e = test::relative_difference(K, test::jacobian(eval, d, 6));
    EXPECT_LT(e, 5.0 * delta) << delta;
    if (last > 0.0) {
      EXPECT_LT(e, 0.65 * last) << delta;
    }
    last = e;
  }
}

// With the hoop stress held by the pressure, the wall's axial stress is
// E times the axial strain whatever Poisson's ratio: the axial, torsion and
// bending terms of the tangent are the derivatives of the end forces.
TEST(StressStrainBeam, TangentFollowsTheForcesWithPoissonsRatio) {
  for (double nu : {0.0, 0.3, 0.45}) {
    Pipe p;
    p.crs[1] = nu;
    const test::ElementEval eval = [&](const ElementState& st, V& F, V& K) { p.eval(st, F, K); };
    ElementState s;
    s.n2.d = {1e-6 * p.L0, 0.0, 0.0};  // terms of the strain's order stay below 1e-5
    V F, K;
    eval(s, F, K);
    const Dense J = test::jacobian(eval, s, 6);
    // u2, then the x, y and z rotations of end 2 (dofs from 1).
    for (int d : {7, 10, 11, 12}) {
      const double want = J[(d - 1) + 12 * (d - 1)];
      EXPECT_NEAR(K[(d - 1) + 12 * (d - 1)], want, 1e-4 * std::abs(want))
          << "nu " << nu << " dof " << d;
    }
    const double ea = p.E * p.area() / p.L0;
    EXPECT_NEAR(K[6 + 12 * 6], ea, 1e-4 * ea) << nu;
  }
}

TEST(StressStrainBeam, PressureStressesAndTheCommittingPass) {
  Pipe p;
  ElementState s;
  s.n2.d = {1e-4 * p.L0, 0.0, 0.0};
  const double am = 3.1415927410125732 * p.rm * p.rm;
  const double aw = 0.7853981852531433 *
                    (std::pow(2 * (p.rm + p.tw / 2), 2) - std::pow(2 * (p.rm - p.tw / 2), 2));
  // Internal pressure 1e6 at both ends: the end cap pulls with -(pe - pi) Am/Aw
  // on the whole wall; a trial call stores the pressures as reference.
  p.res[18] = p.res[19] = 1.0e6;
  V F, K;
  ASSERT_EQ(p.eval(s, F, K, 1, true), 0);
  EXPECT_EQ(p.crs[14], 1.0e6);
  EXPECT_EQ(p.crs[15], 0.0);
  // Axial force A (E eps0 + sigma_cap), eps0 on the current length.
  const double L = p.L0 * (1 + 1e-4);
  const double n = p.area() * (p.E * (L - p.L0) / L - 1.0e6 * am / aw);
  EXPECT_NEAR(p.res[0], n, 1e-6 * std::abs(n));
  // The committing call runs pass 2 and stores the elongation L0 - LN (0);
  // with unchanged pressures it adds no pressure-change stiffness.
  const V r1 = p.res;
  V F2, K2;
  ASSERT_EQ(p.eval(s, F2, K2, 0, true), 0);
  EXPECT_EQ(p.crs[13], 0.0);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(F2[i], F[i], 1e-9 * std::abs(n)) << i;
  EXPECT_LT(test::max_abs_difference(K2, K), 1e-9 * test::max_abs(K));

  // A rise of the internal pressure alone: negative pressure-change stress,
  // which softens the transverse terms by dsp A 6/(5L) on (v1, v1).
  p.res[18] = p.res[19] = 2.0e6;
  V F3, K3;
  ASSERT_EQ(p.eval(s, F3, K3, 1), 0);  // trial: no pressure-change stress
  ASSERT_EQ(p.eval(s, F2, K2, 0), 0);  // measured from the stored 1e6
  const double dsp = -1.0e6 * am / aw;
  EXPECT_NEAR(K2[13] - K3[13], dsp * p.area() * 6.0 / (5.0 * L),
              1e-3 * std::abs(dsp * p.area() / L));
}

}  // namespace
}  // namespace tendra::stress_strain_beam_test
