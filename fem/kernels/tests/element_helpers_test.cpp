#include "fem/kernels/element_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::element_helpers_test {
namespace {

using test::Dense;
using V = std::vector<double>;
constexpr int kUnit = 48;

TEST(Fstpos, FirstPositiveEntryGivesTheSlope) {
  struct Case {
    int n;
    std::vector<double> v;
    double expect;
  };
  for (const Case& c :
       {Case{1, {5.0}, 5.0}, Case{3, {0.0, 2.0, 4.0, 9.0, 8.0, 12.0}, 4.0},
        Case{2, {-1.0, 0.5, 3.0, 2.0}, 4.0}, Case{2, {0.0, -1.0, 3.0, 2.0}, -7.0}}) {
    double out = -7.0;
    int ierr = 3;
    FSTPOS(c.n, c.v, out, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(out, c.expect);
  }
}

// Section laws: linear values, tables read in order axial, bending, torsion.
TEST(Crovar, LinearAndTabulatedLawsReadTheTableInOrder) {
  struct Out {
    double n = -1, m2 = -1, m3 = -1, t = -1, ea = -1, ei2 = -1, ei3 = -1, gt = -1;
  };
  const auto run = [](std::vector<double> table, int iea, int igt, int iej, int ipress, int extra,
                      int kind, double eps, double k2, double k3, double p, double tw, int dir2 = 0,
                      int dir3 = 0) {
    Out o;
    int ierr = 0;
    CROVAR(eps, k2, k3, p, tw, table, iea, igt, iej, ipress, extra, o.n, o.m2, o.m3, o.t, o.ea,
           o.ei2, o.ei3, o.gt, kind, dir2, dir3, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return o;
  };
  // All linear, a section with two bending axes.
  Out o = run({100.0, 20.0, 30.0, 5.0}, 1, 1, 1, 0, 0, 2, 0.01, 0.1, -0.2, 0.0, 0.3);
  EXPECT_DOUBLE_EQ(o.n, 1.0);
  EXPECT_DOUBLE_EQ(o.m2, 2.0);
  EXPECT_DOUBLE_EQ(o.m3, -6.0);
  EXPECT_DOUBLE_EQ(o.t, 1.5);
  EXPECT_EQ(o.gt, 5.0);
  // A symmetric section (kind 1) as the system data store it: its bending
  // stiffness twice, the torsion value after both; axis 3 untouched.
  o = run({100.0, 20.0, 20.0, 5.0}, 1, 1, 1, 0, 0, 1, 0.0, 0.1, 0.2, 0.0, 1.0);
  EXPECT_EQ(o.ei2, 20.0);
  EXPECT_EQ(o.ei3, -1.0);
  EXPECT_EQ(o.gt, 5.0);
  // Moment jump: the stored jump value (also twice) is returned about axis 3.
  o = run({100.0, 20.0, 20.0, 7.0, 7.0, 5.0}, 1, 1, 1, 0, 1, 1, 0.0, 0.1, 0.2, 0.0, 1.0);
  EXPECT_EQ(o.m3, 7.0);
  EXPECT_EQ(o.gt, 5.0);
  // Pressure-dependent bending: EI = EI0 + (p - p0) dEI/dp with p0 after both
  // axes' pairs and the second pressure after p0.
  o = run({100.0, 20.0, 0.5, 30.0, 1.0, 10.0, 12.0, 5.0}, 1, 1, 1, 1, 0, 2, 0.0, 0.1, 0.1, 14.0,
          0.0);
  EXPECT_DOUBLE_EQ(o.ei2, 22.0);
  EXPECT_DOUBLE_EQ(o.ei3, 34.0);
  EXPECT_DOUBLE_EQ(o.m3, 3.4);
  EXPECT_EQ(o.gt, 5.0);
  // A symmetric section's jump (p - p0) F1 - F0 signed by the direction flag;
  // its pair follows the pressures twice.
  o = run({100.0, 20.0, 0.5, 20.0, 0.5, 10.0, 12.0, 2.0, 0.1, 2.0, 0.1, 5.0}, 1, 1, 1, 1, 1, 1,
          0.0, 0.1, 0.1, 14.0, 0.0, 1, 0);
  EXPECT_DOUBLE_EQ(o.ei2, 22.0);
  EXPECT_DOUBLE_EQ(o.m2, 2.2 - (4.0 * 0.1 - 2.0));
  EXPECT_EQ(o.gt, 5.0);
  // Tables: strain-force, curvature-moment by magnitude with the sign put
  // back (the curvatures shared, the moments about axes 2 and 3 after them),
  // twist-torque; slopes of the segments.
  o = run({0.0, 0.01, 0.02, 0.0, 100.0, 150.0, 0.0, 1.0, 0.0, 10.0, 0.0, 10.0, 0.0, 2.0, 0.0, 4.0},
          3, 2, 2, 0, 0, 1, 0.015, -0.5, 0.0, 0.0, 1.5);
  EXPECT_DOUBLE_EQ(o.n, 125.0);
  EXPECT_DOUBLE_EQ(o.ea, 5000.0);
  EXPECT_DOUBLE_EQ(o.m2, -5.0);
  EXPECT_DOUBLE_EQ(o.ei2, 10.0);
  EXPECT_DOUBLE_EQ(o.t, 3.0);
  EXPECT_DOUBLE_EQ(o.gt, 2.0);
  // Two bending axes share the curvatures.
  o = run({100.0, 0.0, 1.0, 0.0, 10.0, 0.0, 30.0, 5.0}, 1, 1, 2, 0, 0, 2, 0.0, -0.5, 0.2, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(o.m2, -5.0);
  EXPECT_DOUBLE_EQ(o.m3, 6.0);
  EXPECT_DOUBLE_EQ(o.ei3, 30.0);
  EXPECT_EQ(o.gt, 5.0);
}

// Bilinear law: first yield (1, 1), hardening slope 0.1 (point (11, 2)).
// Expected values drawn from the loops by hand.
TEST(Momcur, BilinearLoopsWithKinematicAndIsotropicHardening) {
  const std::vector<double> k = {1.0, 11.0}, m = {1.0, 2.0};
  struct Step {
    double curv, moment, tangent;
  };
  // Kinematic (BETA 1): the elastic range keeps its width 2 and moves.
  const std::vector<Step> kinematic = {{0.5, 0.5, 1.0},  {3.0, 1.2, 0.1},   {2.0, 0.2, 1.0},
                                       {0.0, -0.9, 0.1}, {-1.0, -1.0, 0.1}, {0.9, 0.9, 1.0},
                                       {1.5, 1.05, 0.1}};
  // Isotropic (BETA 0): the range grows with the yield moment.
  const std::vector<Step> isotropic = {
      {3.0, 1.2, 0.1}, {0.0, -1.26, 0.1}, {-0.5, -1.31, 0.1}, {0.0, -0.81, 1.0}, {2.5, 1.348, 0.1}};
  for (const auto& [beta, steps] : {std::pair{1.0, kinematic}, std::pair{0.0, isotropic}}) {
    std::vector<double> state(5, 0.0);
    for (const Step& s : steps) {
      double mom = 0, tang = 0;
      MOMCUR(2, beta, k, m, s.curv, mom, tang, state);
      EXPECT_NEAR(mom, s.moment, 1e-12) << beta << " at " << s.curv;
      EXPECT_NEAR(tang, s.tangent, 1e-12) << beta << " at " << s.curv;
      EXPECT_EQ(state[0], s.curv);
      EXPECT_EQ(state[1], mom);
    }
  }
}

TEST(Momcur, NoNoticeableStepAtALimitGivesTheSecant) {
  const std::vector<double> k = {1.0, 11.0}, m = {1.0, 2.0};
  std::vector<double> state(5, 0.0);
  double mom = 0, tang = 0;
  MOMCUR(2, 0.5, k, m, 3.0, mom, tang, state);
  const double m3 = mom;
  MOMCUR(2, 0.5, k, m, 3.0 + 1e-10, mom, tang, state);
  EXPECT_EQ(mom, m3);
  EXPECT_EQ(tang, m3 / 3.0);
  // Unloading from the limit is elastic with the initial stiffness.
  MOMCUR(2, 0.5, k, m, 2.5, mom, tang, state);
  EXPECT_NEAR(mom, m3 - 0.5, 1e-9);
  EXPECT_EQ(tang, 1.0);
}

struct Shapes {
  std::vector<double> a[10];
  Shapes() {
    for (auto& v : a) v.assign(16, -99.0);
  }
  int eval(int type, int code, double xi, double L, int unit = kUnit) {
    int ierr = 0;
    BE_FUNC(unit, type, code, xi, L, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
            0.0, ierr);
    return ierr;
  }
};

TEST(ShapeFunctions, PartitionOfUnityAndInterpolationAtTheNodes) {
  const double L = 3.0;
  for (int code : {1, 4, 31, 34, 37}) {
    const int n = code == 1 ? 6 : code == 4 ? 8 : code == 31 ? 12 : code == 34 ? 14 : 16;
    for (double xi : {0.0, 0.2, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.9, 1.0}) {
      Shapes s;
      ASSERT_EQ(s.eval(n, code, xi, L), 0);
      double sum_axial = 0, sum_trans = 0, sum_tors = 0;
      for (int i = 0; i < n; ++i) sum_axial += s.a[0][i];
      const int u1 = 1, u2 = code < 30 ? 4 : 7;  // translations in N3 / N2
      const auto& trans = code < 30 ? s.a[2] : s.a[1];
      sum_trans = trans[u1] + trans[u2];
      EXPECT_NEAR(sum_axial, 1.0, 1e-14) << code << " " << xi;
      EXPECT_NEAR(sum_trans, 1.0, 1e-14) << code << " " << xi;
      if (code > 30) {
        for (int i = 0; i < n; ++i) sum_tors += s.a[8][i];
        EXPECT_NEAR(sum_tors, 1.0, 1e-14);
        EXPECT_NEAR(s.a[2][2] + s.a[2][8], 1.0, 1e-14);  // axis-3 translations
      }
      for (int i = n; i < 16; ++i) EXPECT_EQ(s.a[0][i], -99.0);  // nothing past the code's size
    }
  }
  // Cubic axial functions: one at their own point (0, 1, 1/3, 2/3), zero at the others.
  const double pts[4] = {0.0, 1.0, 1.0 / 3.0, 2.0 / 3.0};
  const int pos[4] = {1, 7, 13, 14};
  for (int p = 0; p < 4; ++p) {
    Shapes s;
    s.eval(14, 34, pts[p], L);
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(s.a[0][pos[q] - 1], p == q ? 1.0 : 0.0, 1e-14);
  }
}

TEST(ShapeFunctions, DerivativesAgreeWithDifferences) {
  const double L = 2.5, h = 1e-6;
  for (int code : {4, 31, 37}) {
    const int n = code == 4 ? 8 : code == 31 ? 12 : 16;
    for (double xi : {0.15, 0.5, 0.8}) {
      Shapes s, p, m;
      s.eval(n, code, xi, L);
      p.eval(n, code, xi + h, L);
      m.eval(n, code, xi - h, L);
      // (function array, derivative array) pairs; derivative by x = xi L.
      const int pairs[5][2] = {{0, 3}, {1, 4}, {2, 5}, {4, 6}, {8, 9}};
      for (const auto& pr : pairs) {
        if (code < 30 && (pr[0] == 1 || pr[0] == 4 || pr[0] == 8)) continue;
        for (int i = 0; i < n; ++i) {
          const double fd = (p.a[pr[0]][i] - m.a[pr[0]][i]) / (2 * h * L);
          EXPECT_NEAR(s.a[pr[1]][i], fd, 1e-7) << code << " " << pr[0] << " " << i;
        }
      }
      for (int i = 0; i < n; ++i) {  // axis-3 second derivatives
        EXPECT_NEAR(s.a[7][i], (p.a[5][i] - m.a[5][i]) / (2 * h * L), 1e-7);
      }
    }
  }
}

TEST(ShapeFunctions, CodesOfOneGroupGiveTheSameFunctions) {
  for (const auto& group : {std::vector<int>{1, 2, 3}, std::vector<int>{31, 32, 33}}) {
    Shapes first;
    first.eval(12, group[0], 0.37, 1.7);
    for (int code : group) {
      Shapes s;
      s.eval(12, code, 0.37, 1.7);
      for (int k = 0; k < 10; ++k) EXPECT_EQ(s.a[k], first.a[k]) << code;
    }
  }
  // The second derivatives are the curvature rows.
  Shapes s;
  s.eval(12, 33, 0.37, 1.7);
  std::vector<double> b2(12), b3(12);
  BECURV(0.37, 1.7, b2, b3);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(s.a[6][i], b2[i]);
    EXPECT_EQ(s.a[7][i], b3[i]);
  }
  std::vector<double> v(12), w(12);
  CURVBV(12, 0.37, 1.7, v, w);
  EXPECT_EQ(v, b2);
  EXPECT_EQ(w, b3);
}

TEST(ConnectorAxes, ModeOneCopiesAndOtherwiseFollowsTheChord) {
  const Dense r = test::axis_rotation(std::array<double, 3>{0.2, 0.3, 0.9}.data(), 0.7);
  const Dense id = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> e1 = {5, 5, 5}, e2 = {5, 5, 5}, t(9);
  int ierr = 4;
  CONAXS(1, 1, V{0, 0, 0}, V{1, 0, 0}, r, V{0, 0, 0}, id, V{0, 0, 0}, id, e1, e2, t, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, r);
  EXPECT_EQ(e1, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(e2, (std::vector<double>{0, 0, 0}));
  // Along z with unrotated triads: axis 1 = z, mean second row y, axis 3 =
  // z x y = -x, axis 2 = -x x z = y.
  JNTAXS(0, 0, V{0, 0, 0}, V{0, 0, 1}, id, V{1, 1, 1}, id, V{1, 1, 3}, id, e1, e2, t, kUnit, ierr);
  EXPECT_EQ(t, (std::vector<double>{0, 0, -1, 0, 1, 0, 1, 0, 0}));
  // Zero chord: the axes of end 1; second rows along the chord: third rows.
  CONAXS(0, 0, V{0, 0, 0}, V{1, 0, 0}, id, V{0, 0, 0}, r, V{-1, 0, 0}, id, e1, e2, t, kUnit, ierr);
  EXPECT_EQ(t, r);
  const Dense along = {0, 1, 0, 1, 0, 0, 0, 0, -1};  // rows (0,1,0), (1,0,0), (0,0,-1)
  CONAXS(0, 0, V{0, 0, 0}, V{2, 0, 0}, id, V{0, 0, 0}, along, V{0, 0, 0}, along, e1, e2, t, kUnit,
         ierr);
  for (double x : t) EXPECT_TRUE(std::isfinite(x));
  EXPECT_EQ(t, (V{1, 0, 0, 0, -1, 0, 0, 0, -1}));  // e2 = r x e1, e3 = e1 x e2
}

TEST(FlexJoint, AnglesRunOnPastAHalfTurn) {
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  for (int axis = 0; axis < 3; ++axis) {
    const double* a = axis == 0 ? x : axis == 1 ? y : z;
    double ang[3] = {0, 0, 0};
    for (int step = 1; step <= 50; ++step) {
      // Axis 2 stays below a quarter turn: beyond it the angle set flips.
      const double phi = axis == 1 ? 0.03 * step : 0.1 * step;
      const Dense r = test::axis_rotation(a, -phi);  // the joint's relative rotation
      FLXANG(ang[0], ang[1], ang[2], r);
      for (int i = 0; i < 3; ++i) ASSERT_NEAR(ang[i], i == axis ? phi : 0.0, 1e-12) << step;
    }
  }
}

TEST(FlexJoint, BendingAngleAndPlane) {
  const double axis[3] = {0.0, 0.6, 0.8};
  const Dense r = test::axis_rotation(axis, 0.4);
  double angle = 0;
  std::vector<double> t(9);
  FLXBND(angle, r, t);
  EXPECT_NEAR(angle, 0.4, 1e-15);
  const double s = std::hypot(r[3], r[6]);
  EXPECT_EQ(t, (std::vector<double>{1, 0, 0, 0, -r[6] / s, -r[3] / s, 0, r[3] / s, -r[6] / s}));
  const Dense twist = test::axis_rotation(std::array<double, 3>{1, 0, 0}.data(), 0.3);
  FLXBEN(angle, twist, t);
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(t, twist);
}

}  // namespace
}  // namespace tendra::element_helpers_test
