// Contact-element assembly: kinds that are skipped, a tubular element's
// scaled load in the system and in its result record, its turn to the skew
// axes of its nodes, and a failure.
#include "seafloor/contact_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/contact_records.h"
#include "seafloor/tests/seafloor_test_support.h"
#include "seafloor/tubular_contact.h"

namespace tendra::contact_assembly_test {
namespace {

constexpr int kUnit = 91;
using test::IntVec;
using D = std::vector<double>;

// Slave bar element 1 (nodes 1, 2) along x, master element 2 (nodes 3, 4);
// contact element 1 (global 3) tubular on nodes (1, 2, 3), contact elements
// 2 and 3 switched off and without contact. Six dofs per node unless given.
struct Model {
  test::SmallModel sys;
  IntVec keypar = IntVec(120, 0);
  IntVec iaseda = IntVec(2 * 27, 0), icmpsg{11, 12}, compint{0, 2, 1, 1, 0, 0};
  std::vector<float> raseda = std::vector<float>(2 * 41, 0.0f);
  D coord{0, 0, 0, 2, 0, 0, 0.7, 0.2, 0.1, 0.7, 0.2, 1.1};
  D tracon, redata, pos, compreal{0.3, 0, 0, 0, 0, 0, 0, 1000, 0};
  IntVec mark = IntVec(4, 0);
  D axes = D(36, 0.0), vel = D(24, 0.0), inc = D(24, 0.0);
  D rec = D(3 * 20, 0.0), result = D(3 * 12, 5.0), second = D(24, 0.0);
  std::vector<float> rolres = std::vector<float>(6, 1.0f);
  IntVec ifoctl = IntVec(60, 0);
  D tip = D(30, 0.0);
  int ierr = 9;
  std::vector<std::string> lines;
  explicit Model(const std::vector<int>& dofs = {6, 6, 6, 6})
      : sys(dofs, {{1, 2}, {3, 4}, {1, 2, 3}, {1, 2, 3}, {3, 1, 2}}) {
    keypar[5] = 10, keypar[6] = 12, keypar[19] = 1, keypar[62] = 1, keypar[68] = 2;
    keypar[74] = 1;
    iaseda[0] = 1, iaseda[27] = 1;
    iaseda[27 + 25] = 1;  // master segment 2, slot 1: component 1
    raseda[39] = 0.1f;    // slave external contact radius
    for (int e = 0; e < 2; ++e) {
      tracon.insert(tracon.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
      redata.insert(redata.end(), {e == 0 ? 2.0 : 1.0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    for (int n = 0; n < 4; ++n) {
      pos.insert(pos.end(), coord.begin() + 3 * n, coord.begin() + 3 * n + 3);
      pos.insert(pos.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    rec[0] = kKindTubular, rec[1] = 2, rec[2] = 2, rec[3] = 1, rec[4] = 1, rec[5] = 1;
    rec[20] = kKindTubularOff;
    rec[40] = kKindRollerFree;
    ifoctl[2] = 1;
  }
  void go(const ContactControl& base) {
    ContactControl ctl = base;
    ctl.IFOCTL = ifoctl;
    ctl.TIP = tip;
    ContactModel m;
    m.KEYPAR = keypar, m.IASEDA = iaseda, m.RASEDA = raseda, m.ICMPSG = icmpsg;
    m.COORD = coord, m.MNPC = sys.mnpc, m.MPMNPC = sys.mpmnpc, m.P = sys.madof;
    m.TRACON = tracon, m.REDATA = redata, m.POS = pos, m.POS0 = pos;
    m.COMPINT = compint, m.COMPREAL = compreal, m.MARK = mark, m.AXES = axes;
    UnitCapture out(kUnit);
    CNTADD(ctl, m, vel, inc, 3, rec, result, rolres, sys.assembly(), second, kUnit, ierr);
    lines = out.lines();
  }
};

TEST(Cntadd, TubularElementAndSkippedKinds) {
  Model md;
  ContactControl ctl;
  ctl.mode = 0, ctl.store = 1, ctl.roller_switch = 1, ctl.fR = 2.0;
  md.go(ctl);
  ASSERT_EQ(md.ierr, 0);
  // The element on its own.
  TubularInput in;
  const D pos{0, 0, 0, 2, 0, 0, 0.7, 0.2, 0.1};
  const D tri = [] {
    D t(27, 0.0);
    for (int n = 0; n < 3; ++n) t[9 * n] = t[9 * n + 4] = t[9 * n + 8] = 1.0;
    return t;
  }();
  const D disp{0}, force{1000}, v(6, 0.0), eye{1, 0, 0, 0, 1, 0, 0, 0, 1};
  in.rsl = 0.1f, in.rm = 0.3, in.direction = 2, in.npoints = 1;
  in.table_disp = disp, in.table_force = force;
  in.ndof1 = in.ndof2 = in.ndof3 = 6;
  in.vel1 = in.vel2 = in.vel3 = v;
  in.emat = eye, in.tracon = eye;
  in.pos = pos, in.pos0 = pos, in.triad = tri, in.triad0 = tri;
  std::array<double, 20> rec{};
  std::array<double, 18> ev{};
  std::array<double, 324> ek{}, ec{};
  int ne = 0, icont = 0, ierr = 0;
  TUBMAT(in, rec, ne, ev, ek, ec, icont, kUnit, ierr);
  ASSERT_EQ(ne, 18);
  // Mode 0: the load times -f_R, into the system and, for node 3, the record.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(md.result[i], -2.0 * ev[12 + i], 1e-12);
    EXPECT_NEAR(md.result[6 + i], -2.0 * ev[12 + i], 1e-12);
    EXPECT_NEAR(md.sys.f(13 + i), -2.0 * ev[12 + i], 1e-12);
    EXPECT_NEAR(md.sys.f(1 + i), -2.0 * ev[i], 1e-12);
  }
  EXPECT_NEAR(md.sys.k(15, 15), ek[14 + 18 * 14], 1e-9);
  // The state words were written back; the other records are clear.
  EXPECT_EQ(md.rec[8], 0.0);
  for (int w = 12; w < 36; ++w) EXPECT_EQ(md.result[w], 0.0);
  EXPECT_EQ(md.rolres, std::vector<float>(6, 0.0f));
  // Without the roller and tubular switch nothing is added.
  Model off;
  ctl.roller_switch = 0;
  off.go(ctl);
  for (double x : off.sys.rhs) EXPECT_EQ(x, 0.0);
}

// A rotation about the axis (a) by angle t, by columns as AXES holds it.
D rotation(std::array<double, 3> a, double t) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  for (double& x : a) x /= n;
  const double c = std::cos(t), s = std::sin(t);
  D r(9);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int k = 3 - i - j;  // the third index when i != j
      const double cross = i == j ? 0.0 : ((j - i + 3) % 3 == 1 ? -1.0 : 1.0) * a[k];
      r[i + 3 * j] = (i == j ? c : 0.0) + (1.0 - c) * a[i] * a[j] + s * cross;
    }
  }
  return r;
}

// A tubular element of 12, 15 or 18 dofs on nodes with skew boundaries is
// turned node block by node block in topology order: with R the
// block-diagonal turn of the model's dofs, the load becomes R f and the
// stiffness R K R^T of the same element assembled without skew axes.
TEST(Cntadd, TubularElementTurnedToSkewAxes) {
  struct Case {
    std::vector<int> dofs;  // nodes 1 to 4
    IntVec marked;          // nodes with a skew boundary
  };
  const std::vector<Case> cases{
      {{3, 3, 6, 6}, {1, 3}},  // n_e 12: node 3's turn must not land on node 1
      {{6, 6, 3, 3}, {2, 3}},  // n_e 15
      {{3, 6, 6, 6}, {3}},     // n_e 15, only the master node
      {{6, 6, 6, 6}, {1, 2, 3}},
  };
  const D axes[3] = {rotation({1, 2, 3}, 0.7), rotation({-2, 1, 0.5}, 1.1),
                     rotation({0.3, -1, 2}, -0.9)};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.dofs));
    ContactControl ctl;
    ctl.mode = 0, ctl.store = 1, ctl.roller_switch = 1, ctl.fR = 1.0;
    Model plain(c.dofs);
    plain.go(ctl);
    ASSERT_EQ(plain.ierr, 0);
    Model skew(c.dofs);
    skew.keypar[40] = 1;
    for (int n : c.marked) {
      skew.mark[n - 1] = 1;
      std::copy(axes[n - 1].begin(), axes[n - 1].end(), skew.axes.begin() + 9 * (n - 1));
    }
    skew.go(ctl);
    ASSERT_EQ(skew.ierr, 0);
    // R over the model's dofs, each node's 3-blocks turned by its axes.
    const int ndof = plain.sys.madof.back() - 1;
    D r(static_cast<std::size_t>(ndof) * ndof, 0.0);
    for (int n = 1; n <= 4; ++n) {
      const bool own = skew.mark[n - 1] > 0;
      for (int b = plain.sys.madof[n - 1] - 1; b < plain.sys.madof[n] - 1; b += 3) {
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) {
            r[(b + i) + ndof * (b + j)] =
                own ? skew.axes[9 * (n - 1) + i + 3 * j] : (i == j ? 1.0 : 0.0);
          }
        }
      }
    }
    double fmax = 0.0, kmax = 0.0;
    for (int i = 1; i <= ndof; ++i) {
      double f = 0.0;
      for (int a = 1; a <= ndof; ++a) f += r[(i - 1) + ndof * (a - 1)] * plain.sys.f(a);
      EXPECT_NEAR(skew.sys.f(i), f, 1e-9) << "load dof " << i;
      fmax = std::max(fmax, std::abs(f));
      for (int j = 1; j <= ndof; ++j) {
        double k = 0.0;
        for (int a = 1; a <= ndof; ++a) {
          for (int b = 1; b <= ndof; ++b) {
            k += r[(i - 1) + ndof * (a - 1)] * plain.sys.k(a, b) * r[(j - 1) + ndof * (b - 1)];
          }
        }
        EXPECT_NEAR(skew.sys.k(i, j), k, 1e-6) << "stiffness " << i << ", " << j;
        kmax = std::max(kmax, std::abs(k));
      }
    }
    // The element is in contact, so the comparison has something to see.
    EXPECT_GT(fmax, 1.0);
    EXPECT_GT(kmax, 1.0);
  }
}

TEST(Cntadd, TubularSlaveRadius) {
  Model md;
  md.raseda[39] = 0.0f;
  ContactControl ctl;
  ctl.roller_switch = 1;
  md.go(ctl);
  EXPECT_EQ(md.ierr, -1);
  EXPECT_EQ(test::last_report(md.lines), "7002 -1");
  ASSERT_GE(md.lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(md.lines.begin(), md.lines.begin() + 5),
            (std::vector<std::string>{
                "", "", "     *** ERROR IN ELASTIC CONTACT SURFACE:",
                "             TUBULAR CONTACT POINT",
                "     The contact radius of the slave line is less or equal to zero!"}));
}

}  // namespace
}  // namespace tendra::contact_assembly_test
