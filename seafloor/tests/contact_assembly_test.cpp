// Contact-element assembly: kinds that are skipped, a tubular element's
// scaled load in the system and in its result record, and a failure.
#include "seafloor/contact_assembly.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/contact_records.h"
#include "seafloor/tests/seafloor_test_support.h"
#include "seafloor/tubular_contact.h"

namespace tendra {
namespace {

constexpr int kUnit = 91;
using test::IntVec;
using D = std::vector<double>;

// Slave bar element 1 (nodes 1, 2) along x, master element 2 (nodes 3, 4);
// contact element 1 (global 3) tubular on nodes (1, 2, 3), contact elements
// 2 and 3 switched off and without contact. Six dofs per node.
struct Model {
  test::SmallModel sys{{6, 6, 6, 6}, {{1, 2}, {3, 4}, {1, 2, 3}, {1, 2, 3}, {3, 1, 2}}};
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
  Model() {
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
}  // namespace tendra
