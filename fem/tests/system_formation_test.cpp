// The final right-hand side and the time-domain VIV damping: a one-dof
// oscillator damped only through ADDVDMP follows the textbook Newmark
// recurrence.
#include "fem/system_formation.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "linalg/solver_dispatch.h"

namespace tendra::system_formation_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;

TEST(Efflod, CombinesTheGlobalVectors) {
  const V v1 = {1, 2}, v2 = {10, 20}, v3 = {100, 200}, v4 = {1000, 2000};
  V r(2);
  int ierr = 5;
  EFFLOD(0.0, 0.0, 0.0, 2, v1, v2, v3, v4, r, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r, v4);
  EFFLOD(1.0, 2.0, 3.0, 2, v1, v2, v3, v4, r, 0, ierr);
  EXPECT_EQ(r, (V{1000 + 10 + 2 + 300, 2000 + 20 + 4 + 600}));
}

// m u'' + c u' + k u = 0, with c entering through ADDVDMP only, stepped as
// the nonlinear time step does (one linear iteration per step), against
// the displacement form of Newmark's method (Chopra, Table 5.4.2).
TEST(Addvdmp, OneDofFollowsTheNewmarkRecurrence) {
  const double m = 2.0, k = 50.0, c = 0.8, dt = 0.05;
  for (const auto& [beta, gamma] : {std::pair{0.25, 0.5}, std::pair{0.3025, 0.6}}) {
    const V cst = {gamma / (beta * dt),        1.0 / (beta * dt * dt),
                   1.0 / (beta * dt),          1.0 / (2.0 * beta) - 1.0,
                   gamma / beta - 1.0,         dt * (gamma / (2.0 * beta) - 1.0)};
    const I mpar = [] {
      I p(20, 0);
      p[2] = 1, p[10] = 1, p[11] = 1;
      return p;
    }();
    const I meqn = {1}, msky = {1};
    double u = 1.0, v = 0.0, a = -k * u / m;
    double ur = u, vr = v, ar = a;
    for (int n = 0; n < 200; ++n) {
      V sm = {k + cst[1] * m}, b = {m * (cst[2] * v + cst[3] * a) - k * u}, w(2);
      int ierr = 0;
      ADDVDMP(mpar, 0, sm, b, V{c}, V{v}, V{a}, cst, meqn, msky, w, -1, ierr);
      ASSERT_EQ(ierr, 0);
      const double du = b[0] / sm[0];
      u += du;
      const double vn = cst[0] * du - cst[4] * v - cst[5] * a;
      a = cst[1] * du - cst[2] * v - cst[3] * a;
      v = vn;

      const double kh = k + gamma * c / (beta * dt) + m / (beta * dt * dt);
      const double ph = m * (ur / (beta * dt * dt) + vr / (beta * dt) + (1 / (2 * beta) - 1) * ar) +
                        c * (gamma * ur / (beta * dt) + (gamma / beta - 1) * vr +
                             dt * (gamma / (2 * beta) - 1) * ar);
      const double un = ph / kh;
      const double vrn = gamma / (beta * dt) * (un - ur) + (1 - gamma / beta) * vr +
                         dt * (1 - gamma / (2 * beta)) * ar;
      ar = (un - ur) / (beta * dt * dt) - vr / (beta * dt) - (1 / (2 * beta) - 1) * ar;
      ur = un, vr = vrn;
      ASSERT_NEAR(u, ur, 1e-12) << n;
      ASSERT_NEAR(v, vr, 1e-10) << n;
    }
  }
}

TEST(Addvdmp, MatrixOnlyLeavesTheLoadVector) {
  const I mpar = [] {
    I p(20, 0);
    p[2] = 1, p[10] = 1, p[11] = 1;
    return p;
  }();
  V sm = {1.0}, b = {7.0}, w(2);
  int ierr = 0;
  ADDVDMP(mpar, 1, sm, b, V{2.0}, V{3.0}, V{4.0}, V{10, 0, 0, 0, 1, 1}, I{1}, I{1}, w, -1, ierr);
  EXPECT_EQ(sm[0], 21.0);
  EXPECT_EQ(b[0], 7.0);
}

}  // namespace
}  // namespace tendra::system_formation_test

namespace tendra::system_formation_test {
namespace {

// The equation system defined in the work array at the first set-up and
// again after a release: the profile agrees with a set-up of its own.
TEST(Admprass, DefinesTheProfileWhereTheSetUpWroteIt) {
  const I madof = {1, 7, 13, 19}, mpmnpc = {1, 3, 5}, mnpc = {1, 2, 2, 3}, mnpex = {1, 2, 3};
  I msc(18, 1);
  for (int d = 0; d < 6; ++d) msc[d] = 0;
  const I mceq = {0}, mpmceq = {1};
  I mpar(50, 0), meqn(18, 0);
  mpar[0] = 3, mpar[1] = 2, mpar[2] = 18;
  I own(200, 0), own_meqn(18, 0), own_mpar = mpar;
  int len = 200, ierr = 0;
  MPRASS(1, own, len, mnpex, madof, mpmnpc, mnpc, msc, mpmceq, mceq, own_mpar, own_meqn, -1, ierr);
  ASSERT_EQ(ierr, 0);

  WorkArray wa(20000);
  DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
  I ictrl(120, 0), iadr(3, 0);
  ictrl[74] = 1;
  for (int keep : {1, 0, 0}) {
    ADMPRASS(keep, ictrl, wa.words(), mnpc, mpmnpc, madof, mpar, mceq, mpmceq, meqn, mnpex, msc,
             iadr, -1, ierr);
    ASSERT_EQ(ierr, 0) << keep;
    EXPECT_EQ(meqn, own_meqn);
    EXPECT_EQ(mpar[11], own_mpar[11]);
    EXPECT_EQ(I(wa.words().begin() + iadr[0] - 1, wa.words().begin() + iadr[0] - 1 + mpar[10]),
              I(own.begin(), own.begin() + mpar[10]));
    EXPECT_EQ(DMSINF(wa.words(), 43, 1), mpar[11]);
    EXPECT_EQ(DMSINF(wa.words(), 323, 1), mpar[11]);
    EXPECT_EQ(ictrl[75], len);
  }
}

}  // namespace
}  // namespace tendra::system_formation_test
