// One contact point with two rollers, a tensioner and a tubular component
// over an examined line, run through the contact update and the assembly:
// the roller in contact, the tensioner's grip and tension, the tubular
// element out of contact, their result records and roller resultant.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "seafloor/contact_assembly.h"
#include "seafloor/contact_records.h"
#include "seafloor/contact_update.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra {
namespace {

constexpr int kUnit = 93;
using test::IntVec;
using D = std::vector<double>;

TEST(ContactModel, UpdateThenAssembly) {
  // Supporting element 1 (NCP node 1 at the origin, NB node 2 at x = -1);
  // examined elements 2..5 along x at z = 0.5 (nodes 3..7); contact
  // elements 6..9; six dofs per node.
  D coord{0, 0, 0, -1, 0, 0};
  for (int n = 0; n < 5; ++n) coord.insert(coord.end(), {-2.0 + n, 0.0, 0.5});
  std::vector<IntVec> elements{{1, 2}};
  for (int e = 2; e <= 5; ++e) elements.push_back({e + 1, e + 2});
  for (int k = 0; k < 4; ++k) elements.push_back({1, 1, 1});
  test::SmallModel sys(std::vector<int>(7, 6), elements);
  // The assembly's equation numbers were made for the collapsed topology;
  // the contact elements' nodes all lie in the model, so a full profile is
  // used instead.
  std::vector<IntVec> full{{1, 2, 3, 4, 5, 6, 7}, {1, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 7}};
  test::SmallModel profile(std::vector<int>(7, 6), full);
  profile.mpar[1] = 9;  // the elements are those of the model

  IntVec iaseda(2 * 27, 0), iasnc{1, 2, 2, 2, 2};
  iaseda[1] = 1, iaseda[18] = 1, iaseda[20] = 1, iaseda[25] = 1;
  iaseda[0] = 1, iaseda[27] = 1;
  std::vector<float> raseda(2 * 41, 0.0f);
  raseda[41 + 4] = 3.14159265f * 0.01f;
  raseda[41 + 40] = 0.6f;  // internal contact radius of the examined line
  IntVec mcntce{1, 1, 1, 1, 0, 0, 0}, lcntce{1, 1}, lelcte{2, 5}, ipcnty{1, 1},
      icntct{2, 1, 3, 1, 3};
  std::vector<float> rcntct{0.0f,       -1.0f, 0.0f, 2.0f, 0.0f, 100, 0, 0, 0, 1, 2, 0, 0, 0,
                            1.5707964f, 5.0f,  0.0f, 1.0f, 0.0f, 100, 0, 0, 0, 1, 2, 0, 0, 0};
  IntVec keypar(80, 0);
  keypar[5] = 10, keypar[6] = 12, keypar[19] = 1, keypar[62] = 2, keypar[68] = 5;
  keypar[74] = 1;
  D redata, tracon, pos;
  for (int e = 0; e < 9; ++e) {
    redata.insert(redata.end(), {1, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    tracon.insert(tracon.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  }
  for (int n = 0; n < 7; ++n) {
    pos.insert(pos.end(), coord.begin() + 3 * n, coord.begin() + 3 * n + 3);
    pos.insert(pos.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  }
  D rec(4 * 20, 0.0);

  ContactTables t;
  t.MCNTCE = mcntce, t.LCNTCE = lcntce, t.LELCTE = lelcte, t.ICNTCT = icntct;
  t.IPCNTY = ipcnty, t.RCNTCT = rcntct, t.COORD = coord, t.RASEDA = raseda;
  t.IASEDA = iaseda, t.IASNC = iasnc, t.MNPC = sys.mnpc, t.MPMNPC = sys.mpmnpc;
  t.KEYPAR = keypar, t.REDATA = redata, t.POS = pos;
  int nc = 0, ichg = 0, ierr = 0;
  CNTUPD(1, 1, t, rec, nc, ichg, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(nc, 4);
  const IntVec kinds{record_int(rec[0]), record_int(rec[20]), record_int(rec[40]),
                     record_int(rec[60])};
  EXPECT_EQ(kinds, (IntVec{1, kKindRollerFree, kKindTensioner, kKindTubular}));

  // Tensioner component: T_ref 100, T_max 1000, T_min 0, k 50, direction +.
  const std::vector<float> tensio{100, 1000, 0, 50, 1};
  // Tubular component: master radius 0.05, linear table; direction 1.
  const IntVec compint{0, 1, 1, 1, 0, 0};
  const D compreal{0.05, 0, 0, 0, 0, 0, 0, 1000, 0};
  IntVec mark(7, 0);
  D axes(63, 0.0), vel(42, 0.0), inc(42, 0.0), result(4 * 12, 9.0), second(42, 0.0);
  std::vector<float> rolres(12, 3.0f);
  IntVec ifoctl(60, 0);
  ifoctl[2] = 1;
  const D tip(30, 0.0);
  ContactControl ctl;
  ctl.mode = 0, ctl.store = 0, ctl.roller_switch = 1, ctl.fR = 2.0, ctl.fT = 0.5;
  ctl.IFOCTL = ifoctl, ctl.TIP = tip;
  ContactModel m;
  m.KEYPAR = keypar, m.ICNTCT = icntct, m.RCNTCT = rcntct, m.IASEDA = iaseda;
  m.RASEDA = raseda, m.ICMPSG = IntVec{1, 2}, m.LELCTE = lelcte, m.MCNTCE = mcntce;
  m.TENSIO = tensio, m.COORD = coord, m.MNPC = sys.mnpc, m.MPMNPC = sys.mpmnpc;
  m.P = sys.madof, m.TRACON = tracon, m.REDATA = redata, m.POS = pos, m.POS0 = pos;
  m.COMPINT = compint, m.COMPREAL = compreal, m.MARK = mark, m.AXES = axes;
  SeafloorAssembly as = profile.assembly();
  as.MNPC = sys.mnpc, as.MPMNPC = sys.mpmnpc;
  CNTADD(ctl, m, vel, inc, nc, rec, result, rolres, as, second, kUnit, ierr);
  ASSERT_EQ(ierr, 0);

  // Roller 1: 60 along +z (table force at separation 0.5 with radius 0.1)
  // on the examined element, its reaction on NCP; mode 0 scales by -f_R.
  EXPECT_NEAR(rolres[2], 60.0f, 1e-3);
  EXPECT_EQ(rolres[0], 0.0f);
  EXPECT_EQ(std::vector<float>(rolres.begin() + 6, rolres.end()), std::vector<float>(6, 0.0f));
  EXPECT_NEAR(result[2], -2.0 * -60.0, 1e-3);
  EXPECT_NEAR(result[8], -2.0 * -60.0, 1e-3);
  // The roller free and the tubular element out of contact have no result;
  // the tubular element's state words were written (open).
  for (int w = 12; w < 24; ++w) EXPECT_EQ(result[w], 0.0);
  for (int w = 36; w < 48; ++w) EXPECT_EQ(result[w], 0.0);
  EXPECT_EQ(rec[60 + 8], 1.0);
  // Tensioner: committed grip from the update (element 3, xi 0), gripped at
  // xi = 1: travel 1, T = 0 + 50 * 1; load on NCP -T e, e = +x, times f_T.
  EXPECT_EQ(rec[40 + 9], 3.0);
  EXPECT_DOUBLE_EQ(rec[40 + 11], 50.0);
  EXPECT_DOUBLE_EQ(rec[40 + 12], 3.0);
  EXPECT_DOUBLE_EQ(rec[40 + 13], 1.0);
  EXPECT_DOUBLE_EQ(result[24], 0.5 * -50.0);
  EXPECT_DOUBLE_EQ(result[30], 0.5 * -50.0);
}

}  // namespace
}  // namespace tendra
