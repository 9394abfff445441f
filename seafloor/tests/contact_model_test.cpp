// One contact point with two rollers, a tensioner and a tubular component
// over an examined line, run through the contact update and the assembly:
// the roller in contact, the tensioner's grip and tension, the tubular
// element out of contact, their result records and roller resultant; then
// the same with a pipe-in-pipe pair entering, through the whole contact
// check and the assembly.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "seafloor/contact_assembly.h"
#include "seafloor/contact_records.h"
#include "seafloor/contact_update.h"
#include "seafloor/pipe_in_pipe.h"
#include "seafloor/tests/seafloor_test_support.h"
#include "seafloor/tubular_contact.h"

namespace tendra::contact_model_test {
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
  raseda[41 + 3] = 3.14159265f * 0.01f;  // external area: contact radius 0.1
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


// The same contact point with a pipe-in-pipe pair beside it, the whole
// contact check of one iteration (CNTUPD, then CNTGEO and CNTSTA) and the
// assembly: every kind, the rewired topology and the result records.
TEST(ContactModel, AllKindsWithPipeInPipePair) {
  // Nodes: 1 NCP, 2 NB, 3..7 examined line at z = 0.5, 8..11 master pipe
  // along x at y = 5, 12..15 slave pipe at y = 5, z = 0.25 beyond master
  // end 2. Elements: 1 support, 2..5 examined, 6..8 master, 9..11 slave
  // (NELSTR 11); contact elements 12..15 of the contact point, 16..19 of
  // the pair (one per master node). Six dofs per node.
  D coord{0, 0, 0, -1, 0, 0};
  for (int n = 0; n < 5; ++n) coord.insert(coord.end(), {-2.0 + n, 0.0, 0.5});
  for (int n = 0; n < 4; ++n) coord.insert(coord.end(), {double(n), 5.0, 0.0});
  for (int n = 0; n < 4; ++n) coord.insert(coord.end(), {3.5 + n, 5.0, 0.25});
  const int nnode = 15;
  std::vector<IntVec> elements{{1, 2}};
  for (int e = 2; e <= 5; ++e) elements.push_back({e + 1, e + 2});
  for (int n = 8; n <= 10; ++n) elements.push_back({n, n + 1});
  for (int n = 12; n <= 14; ++n) elements.push_back({n, n + 1});
  for (int k = 0; k < 4; ++k) elements.push_back({1, 1, 1});
  for (int n = 8; n <= 11; ++n) elements.push_back({n, n, n});
  test::SmallModel sys(std::vector<int>(nnode, 6), elements);
  IntVec all;
  for (int n = 1; n <= nnode; ++n) all.push_back(n);
  test::SmallModel profile(std::vector<int>(nnode, 6), {all});
  profile.mpar[1] = 19;

  // Segments: 1 support, 2 examined line, 3 master pipe, 4 slave pipe.
  IntVec iaseda(4 * 27, 0), iasnc{1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  iaseda[1] = 1, iaseda[18] = 1, iaseda[20] = 1, iaseda[25] = 1;
  for (int g = 0; g < 4; ++g) iaseda[27 * g] = 1;
  std::vector<float> raseda(4 * 41, 0.0f);
  raseda[41 + 3] = 3.14159265f * 0.01f;  // external area: contact radius 0.1
  raseda[41 + 40] = 0.6f;
  raseda[2 * 41 + 39] = 0.1f;  // master pipe: external contact radius
  raseda[3 * 41 + 40] = 0.3f;  // slave pipe: internal contact radius
  IntVec mcntce{1, 1, 1, 1, 0, 0, 0}, lcntce{1, 1}, lelcte{2, 5}, ipcnty{1, 1},
      icntct{2, 1, 3, 1, 3};
  std::vector<float> rcntct{0.0f,       -1.0f, 0.0f, 2.0f, 0.0f, 100, 0, 0, 0, 1, 2, 0, 0, 0,
                            1.5707964f, 5.0f,  0.0f, 1.0f, 0.0f, 100, 0, 0, 0, 1, 2, 0, 0, 0};
  IntVec keypar(80, 0);
  keypar[5] = 10, keypar[6] = 12, keypar[19] = 1, keypar[62] = 2, keypar[68] = 11;
  keypar[74] = 1;
  D redata, tracon;
  for (int e = 0; e < 19; ++e) {
    redata.insert(redata.end(), {1, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    tracon.insert(tracon.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  }
  const auto positions = [&] {
    D pos;
    for (int n = 0; n < nnode; ++n) {
      pos.insert(pos.end(), coord.begin() + 3 * n, coord.begin() + 3 * n + 3);
      pos.insert(pos.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    return pos;
  };
  D pos = positions();
  D rec(8 * 20, 0.0);

  // The pair: component 1, four contact elements, three slave elements,
  // lists from 1; combination radii 1.
  IntVec pairint{1, 0, 4, 3, 1, 1, 0, 0, -1, -1, -1, -1};
  IntVec clist, slist{9, 4, 10, 4, 11, 4};
  for (int b = 1; b <= 4; ++b) {
    clist.insert(clist.end(), {15 + b, b <= 3 ? 5 + b : 8, 3, 0, 0, 0, 0});
  }
  D pairreal(28, 0.0);
  pairreal[0] = pairreal[1] = pairreal[2] = pairreal[3] = 1.0;
  const std::span<std::int32_t> flags(&pairint[8], 4);
  const std::span<double> vec(&pairreal[4], 24);
  const std::span<const double> radii(&pairreal[0], 4);

  ContactTables t;
  t.MCNTCE = mcntce, t.LCNTCE = lcntce, t.LELCTE = lelcte, t.ICNTCT = icntct;
  t.IPCNTY = ipcnty, t.RCNTCT = rcntct, t.COORD = coord, t.RASEDA = raseda;
  t.IASEDA = iaseda, t.IASNC = iasnc, t.MNPC = sys.mnpc, t.MPMNPC = sys.mpmnpc;
  t.KEYPAR = keypar, t.REDATA = redata, t.POS = pos;
  // One contact check: the update, then the pair's geometry and status.
  const auto check = [&](int first, int store) {
    int nc = 0, ichg = 0, ierr = 0;
    CNTUPD(1, 1, t, rec, nc, ichg, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nc, 4);
    bool active = pairint[7] != 0;
    CNTGEO(first, store, active, pairint[2], pairint[3], sys.mnpc, sys.mpmnpc, tracon, coord,
           clist, slist, vec, flags, radii);
    CNTSTA(sys.mnpc, sys.mpmnpc, coord, rec, clist, slist, pairint[2], pairint[3], 11, 1, flags,
           ichg, active, first);
    pairint[7] = active ? 1 : 0;
    return ichg;
  };
  const auto kinds = [&] {
    IntVec k;
    for (int i = 0; i < 8; ++i) k.push_back(record_int(rec[20 * i]));
    return k;
  };
  const auto nodes = [&](int e) {
    const int p = sys.mpmnpc[e - 1] - 1;
    return IntVec{sys.mnpc[p], sys.mnpc[p + 1], sys.mnpc[p + 2]};
  };
  check(1, 0);
  EXPECT_EQ(pairint[7], 0);
  EXPECT_EQ(kinds(), (IntVec{1, kKindRollerFree, kKindTensioner, kKindTubular, kKindPipNoSlave,
                             kKindPipNoSlave, kKindPipNoSlave, kKindPipNoSlave}));
  // The slave pipe slides 2.2 into master end 2, on the slave's side of the
  // axis: slave nodes at x = 1.3, 2.3, 3.3, 4.3.
  for (int n = 12; n <= 15; ++n) coord[3 * (n - 1)] -= 2.2;
  pos = positions();
  t.POS = pos;
  EXPECT_EQ(check(0, 0), -1);
  EXPECT_EQ(pairint[7], 1);
  EXPECT_EQ(std::vector<std::int32_t>(flags.begin(), flags.end()), (IntVec{-1, 1, -1, -1}));
  // From master end 2: node 11 (x = 3) over slave element 10, node 10
  // (x = 2) over slave element 9; node 9 (x = 1) projects before the slave
  // pipe's end and ends the run.
  EXPECT_EQ(kinds(), (IntVec{1, kKindRollerFree, kKindTensioner, kKindTubular, kKindPipNoSlave,
                             kKindPipNoSlave, kKindPipActive, kKindPipActive}));
  EXPECT_EQ(nodes(12), (IntVec{1, 4, 5}));
  EXPECT_EQ(nodes(13), (IntVec{1, 1, 1}));
  EXPECT_EQ(nodes(16), (IntVec{8, 8, 8}));
  EXPECT_EQ(nodes(17), (IntVec{9, 9, 9}));
  EXPECT_EQ(nodes(18), (IntVec{12, 13, 10}));
  EXPECT_EQ(nodes(19), (IntVec{13, 14, 11}));
  EXPECT_EQ(std::vector<double>(rec.begin() + 140, rec.begin() + 144), (D{-6, 1, 4, 2}));
  EXPECT_EQ(std::vector<double>(rec.begin() + 120, rec.begin() + 124), (D{-6, 1, 3, 1}));

  // The assembly of all eight elements in mode 0.
  const std::vector<float> tensio{100, 1000, 0, 50, 1};
  const IntVec compint{0, 1, 1, 1, 0, 0};
  const D compreal{0.05, 0, 0, 0, 0, 0, 0, 1000, 0};
  IntVec mark(nnode, 0);
  D axes(9 * nnode, 0.0), vel(6 * nnode, 0.0), inc(6 * nnode, 0.0), result(8 * 12, 9.0),
      second(6 * nnode, 0.0);
  std::vector<float> rolres(12, 3.0f);
  IntVec ifoctl(60, 0);
  ifoctl[2] = 1;
  const D tip(30, 0.0);
  ContactControl ctl;
  ctl.mode = 0, ctl.store = 0, ctl.roller_switch = 1, ctl.pip_switch = 1;
  ctl.fR = 2.0, ctl.fT = 0.5, ctl.fP = 3.0;
  ctl.IFOCTL = ifoctl, ctl.TIP = tip;
  ContactModel m;
  m.KEYPAR = keypar, m.ICNTCT = icntct, m.RCNTCT = rcntct, m.IASEDA = iaseda;
  m.RASEDA = raseda, m.ICMPSG = IntVec{1, 2, 3, 4}, m.LELCTE = lelcte, m.MCNTCE = mcntce;
  m.TENSIO = tensio, m.COORD = coord, m.MNPC = sys.mnpc, m.MPMNPC = sys.mpmnpc;
  m.P = sys.madof, m.TRACON = tracon, m.REDATA = redata, m.POS = pos, m.POS0 = pos;
  m.COMPINT = compint, m.COMPREAL = compreal, m.MARK = mark, m.AXES = axes;
  m.PAIRINT = pairint, m.PAIRLIST = clist, m.SLAVELIST = slist;
  SeafloorAssembly as = profile.assembly();
  as.MNPC = sys.mnpc, as.MPMNPC = sys.mpmnpc;
  int ierr = 0;
  CNTADD(ctl, m, vel, inc, 8, rec, result, rolres, as, second, kUnit, ierr);
  ASSERT_EQ(ierr, 0);

  // Contact point: the roller and the tensioner as in the model above.
  EXPECT_NEAR(rolres[2], 60.0f, 1e-3);
  EXPECT_NEAR(result[2], -2.0 * -60.0, 1e-3);
  EXPECT_DOUBLE_EQ(result[24], 0.5 * -50.0);
  // The pair elements without a slave have no result.
  for (int w = 48; w < 72; ++w) EXPECT_EQ(result[w], 0.0);
  // A matched pair element: its own TUBMAT on slave nodes (13, 14) and
  // master node 11, radii 0.1 and 0.3, length scale L(ME) = 1, its load
  // times -f_P; node 3's part is the result record (identity frames).
  const auto pair_element = [&](const IntVec& n, int slot) {
    TubularInput in;
    D p3, tri;
    for (int k = 0; k < 3; ++k) {
      p3.insert(p3.end(), coord.begin() + 3 * (n[k] - 1), coord.begin() + 3 * n[k]);
      tri.insert(tri.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    const D disp{0}, force{1000}, v(6, 0.0), eye{1, 0, 0, 0, 1, 0, 0, 0, 1};
    in.rsl = 0.3f, in.rm = 0.1f, in.direction = 1, in.npoints = 1;
    in.table_disp = disp, in.table_force = force;
    in.ndof1 = in.ndof2 = in.ndof3 = 6;
    in.vel1 = in.vel2 = in.vel3 = v;
    in.emat = eye, in.tracon = eye;
    in.pos = p3, in.pos0 = p3, in.triad = tri, in.triad0 = tri;
    in.scale = 1.0;
    std::array<double, 20> r{};
    std::array<double, 18> ev{};
    std::array<double, 324> ek{}, ec{};
    int ne = 0, icont = 0, status = 0;
    TUBMAT(in, r, ne, ev, ek, ec, icont, kUnit, status);
    EXPECT_EQ(icont, 1);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(result[12 * (slot - 1) + i], -3.0 * ev[12 + i], 1e-9) << slot << " " << i;
      EXPECT_NEAR(result[12 * (slot - 1) + 6 + i], -3.0 * ev[12 + i], 1e-9) << slot << " " << i;
    }
    return ev;
  };
  const std::array<double, 18> ev8 = pair_element({13, 14, 11}, 8);
  const std::array<double, 18> ev7 = pair_element({12, 13, 10}, 7);
  // The master node is pushed across the gap towards the slave pipe's axis.
  EXPECT_GT(result[12 * 7 + 8], 0.0);
  EXPECT_EQ(result[12 * 7 + 7], 0.0);
  // In the system: master node 11 (dofs 61..66) gets element 8's node 3.
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(profile.f(61 + i), -3.0 * ev8[12 + i], 1e-9);
    EXPECT_NEAR(profile.f(55 + i), -3.0 * ev7[12 + i], 1e-9);
  }
}

}  // namespace
}  // namespace tendra::contact_model_test
