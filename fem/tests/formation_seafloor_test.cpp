// The seafloor and contact paths of the system formation: a long beam on
// the spring seafloor (lumped vertical springs at the element ends) against
// the beam on an elastic foundation, a drag chain hung from an element end
// (its force and tangent at that end's translations, the tangent consistent
// with the load), and the contact elements added after the line elements
// (with the saved-load vector taken before them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fem/step_end_forces.h"
#include "fem/system_formation.h"
#include "fem/tests/line_model_fixture.h"
#include "fem/update.h"
#include "linalg/skyline_solver.h"
#include "seafloor/contact_records.h"
#include "seafloor/drag_chain.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::formation_seafloor_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 66;

// The arrays of a formation over n co-rotational beam elements of a line.
struct LineFormation : test::LineState {
  int nel;
  double h;
  test::SmallModel model;
  I ictrl = I(120, 0), ifoctl = formation_record(), iasnc, isegd = I(25, 0), mpcrs = {1, 5};
  I ihflag = I(6, 0), ipair, isthor;
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f), elong;
  V xref, xcur, dref, crs, elres, sta = V(12, 0.0), stb = V(12, 0.0), cst = V(50, 0.0), coefs;
  V v2, v3, contact;

  LineFormation(int n, double h_, const I& fixed, V xyz, V section,
                std::vector<I> elements = {})
      : nel(n),
        h(h_),
        model(std::vector<int>(xyz.size() / 3, 6),
              elements.empty() ? test::line_elements(n) : elements, fixed),
        xref(std::move(xyz)),
        crs(std::move(section)) {
    const int nnod = static_cast<int>(xref.size() / 3);
    ictrl[0] = 1, ictrl[1] = 25, ictrl[2] = 40, ictrl[5] = 13, ictrl[6] = 12, ictrl[11] = 20;
    ictrl[14] = 1, ictrl[45] = 1, ictrl[68] = n, ictrl[74] = 1;
    iasnc.assign(n, 1);
    isegd[0] = 2, isegd[1] = 1, isegd[2] = n, isegd[22] = 1;
    rkey[0] = rkey[5] = 9.81f, rkey[1] = 1025.0f;
    xcur = xref;
    start(n, h);
    disp.resize(12 * nnod, 0.0);
    for (int i = 0; i < nnod; ++i) disp[12 * i + 3] = disp[12 * i + 7] = disp[12 * i + 11] = 1.0;
    dref = disp;
    elres.assign(20 * n, 0.0);
    coefs.assign(10 * n, 0.0);
    ipair.assign(2 * n, 0);
    for (int e = 0; e < n; ++e) ipair[2 * e + 1] = 10 * e + 1;
    v2.assign(model.rhs.size(), 0.0);
    v3 = v2;
    isthor.assign(4 * n, 0);
    elong.assign(4 * n, 0.0f);
    contact.assign(66 * n, 0.0);
    ifoctl[2] = 1, ifoctl[3] = 1;
  }
  FormationModel formation() {
    FormationModel m = test::formation_model(*this);
    m.ISTHOR = isthor, m.ELONG = elong, m.DISPREF = dref, m.CONTACT = contact;
    return m;
  }
  std::span<const double> rotation(int node) const {
    return std::span<const double>(disp).subspan(12 * (node - 1) + 3, 9);
  }
};

// A beam of length 24 (EI 250) on seafloor springs kv 1000 at its element ends, preloaded
// by q = 50 so that every node stays below the seafloor, with P = 100 at mid
// length: w(0) = P beta / (2 kv) and M(0) = P / (4 beta), beta = 1.
struct SpringFoundation : LineFormation {
  static constexpr double kLength = 24.0, kEI = 250.0, kKv = 1000.0, kQ = 50.0, kP = 100.0;
  int mid;
  I slaves;
  V coef = {0.0};
  I mpmceq = {1};

  static I fixed(int n) {
    I f;
    for (int i = 0; i <= n; ++i) f.insert(f.end(), {6 * i + 2, 6 * i + 4, 6 * i + 6});
    f.push_back(6 * (n / 2) + 1);
    std::sort(f.begin(), f.end());
    return f;
  }
  static V line(int n) {
    V x;
    const double h = kLength / n;
    for (int i = 0; i <= n; ++i) x.insert(x.end(), {i * h - 0.5 * kLength, 0.0, -kQ / kKv});
    return x;
  }
  // A flat 3-D seafloor grid at level 0 over -100 .. 100 in x and y.
  I grid_data = I(4, 0), grid_header = I(12, 0);
  F grid_frame = F(10, 0.0f);

  // IBTANG 1: the spring seafloor at ZBOT = 0; -1: the contact springs of
  // the element ends over the same level; IBOT3D 1: those springs over the
  // flat grid.
  SpringFoundation(int n, int ibtang, int ibot3d)
      : LineFormation(n, kLength / n, fixed(n), line(n), {1.0e8, kEI, kEI, kEI}), mid(n / 2 + 1) {
    ictrl[37] = ibtang, ictrl[71] = ibot3d;
    rkey[3] = static_cast<float>(kKv);
    grid_header[2] = grid_header[3] = 20000;
    grid_header[4] = grid_header[5] = -10000;
    grid_header[7] = grid_header[8] = 10000;
  }
  SeafloorGrid grid() const { return {grid_data, grid_frame, grid_header, 2, 2}; }
  FormationModel formation() {
    FormationModel m = LineFormation::formation();
    m.grid = grid();
    return m;
  }
  void add_load(int node, double fz) {
    const int q = model.meqn[6 * (node - 1) + 2];
    if (q > 0) model.rhs[q - 1] += fz;
  }
  bool solve() {
    const int neq = model.neq();
    double previous = 0.0;
    for (int it = 0; it < 30; ++it) {
      ifoctl[8] = it;
      int ierr = 0;
      DYFORM(formation(), kUnit, ierr);
      if (ierr != 0) return false;
      for (int i = 1; i <= nel + 1; ++i) add_load(i, -kQ * (i == 1 || i == nel + 1 ? h / 2 : h));
      add_load(mid, -kP);
      int ipiv = 0;
      SKYSOL(model.sm, model.rhs, model.msky, 1e-14, neq, neq, 1, -1, 3, ipiv, ierr);
      if (ierr != 0) return false;
      UPDIS(0, 0, ictrl, model.mpar, model.madof, model.meqn, model.mnpc, model.mpmnpc, mpmceq,
            coef, xref, model.rhs, disp, xcur, askew, V{}, istnod, offset, slaves, SlaveItems{},
            30.0, sinc, dinc, 1, kUnit, ierr);
      if (ierr != 0) return false;
      double norm = 0.0;
      DISNRM(ictrl, nel + 1, model.madof, model.meqn, disp, V(disp.size(), 0.0), askew, norm);
      if (it > 0 && std::abs(norm - previous) <= 1e-14 * norm + 1e-24) return true;
      previous = norm;
    }
    return false;
  }
  double mid_moment() {
    test::StepEndArrays a(nel);
    StepEndModel m = test::step_end_model(*this, a, a.axf, rkey, 12);
    const V va(6, 0.0);
    m.VEL = va, m.ACC = va, m.SEARES_BLOCKS = contact, m.DISPREF = dref, m.ELONG = elong;
    m.ISTHOR = isthor, m.grid = grid();
    int ierr = 0;
    NONFOR(m, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return a.elres[20 * (mid - 2) + 3];
  }
};

TEST(DyformSeafloor, BeamOnTheSpringSeafloor) {
  const double beta = 1.0;
  const double w0 = SpringFoundation::kP * beta / (2.0 * SpringFoundation::kKv);
  const double m0 = SpringFoundation::kP / (4.0 * beta);
  struct Seafloor {
    int ibtang, ibot3d;
  };
  for (const Seafloor sf : {Seafloor{1, 0}, Seafloor{-1, 0}, Seafloor{1, 1}}) {
  double previous = 0.0;
  for (int n : {120, 240}) {  // h = 0.2 / beta and 0.1 / beta
    SCOPED_TRACE("IBTANG " + std::to_string(sf.ibtang) + ", IBOT3D " + std::to_string(sf.ibot3d) +
                 ", " + std::to_string(n) + " elements");
    SpringFoundation f(n, sf.ibtang, sf.ibot3d);
    ASSERT_TRUE(f.solve());
    EXPECT_NEAR(-f.disp[12 * (f.mid - 1) + 2], w0, 0.01 * w0);
    // The moment at the load, from the step-end forces, converges as h^2.
    const double err = std::abs(std::abs(f.mid_moment()) - m0) / m0;
    if (n == 240) {
      EXPECT_LT(err, 0.01);
      EXPECT_GT(previous / err, 3.0);
    }
    previous = err;
    // Every node stayed in contact: its result records the penetration.
    for (int e = 1; e <= n; ++e) EXPECT_GT(f.contact[66 * (e - 1) + 9], 0.0) << e;
  }
  }
}

// One element from node 1 (fixed) to node 2 at 10 m above the seafloor; a
// drag chain hangs from end 2 with its heap 4 m aside.
struct DragChainLine : LineFormation {
  static constexpr double kDepth = 100.0, kZ = -90.0;
  V drag;
  I inocom = {16, 1, 2};
  static V make_record(int np, int node, double x0, double y0) {
    V r(16 + 3 * static_cast<std::size_t>(np), 0.0);
    const double lc = 40.0, w = 2.0, mu = 0.5, ds = lc / (np - 1);
    r[0] = lc, r[2] = w, r[4] = mu;
    r[9] = np + 0.5;
    r[10] = ds;
    r[11] = node;
    r[13] = x0, r[14] = y0, r[15] = ds / 2;
    for (int i = 0; i < np; ++i) {
      r[16 + i] = x0;
      r[16 + np + i] = y0;
      r[16 + 2 * np + i] = i * ds;
    }
    return r;
  }
  DragChainLine()
      : LineFormation(1, 10.0, {1, 2, 3, 4, 5, 6}, {0, 0, kZ, 10, 0, kZ}, {1e6, 1e4, 1e4, 1e4}),
        drag(make_record(50, 2, 14.0, 0.0)) {
    rkey[4] = static_cast<float>(kDepth);
    ictrl[87] = 1, ictrl[88] = 50;
    ifoctl[6] = 1;  // word 7: the chain's force goes to the load vector
  }
  FormationModel chain_formation() {
    FormationModel m = formation();
    m.DRAG = drag, m.INOCOM = inocom;
    return m;
  }
};

TEST(DyformSeafloor, DragChainAtItsElementEnd) {
  DragChainLine bare;
  bare.ictrl[87] = 0;
  int ierr = 0;
  DYFORM(bare.chain_formation(), kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  DragChainLine c;
  c.ifoctl[8] = 1;  // an iteration: the lay is not stored
  DYFORM(c.chain_formation(), kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // The chain on its own at node 2.
  V rec = DragChainLine::make_record(50, 2, 14.0, 0.0), f(3), k(9), k2(9), k3(9), p(2);
  DCEMAT(V{10, 0, DragChainLine::kZ}, -DragChainLine::kDepth, 0, 0, rec, p, f, k, k2, k3, {},
         kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // The heap lies aside in +x: the chain pulls its node that way and down.
  EXPECT_LT(f[0], 0.0);
  EXPECT_GT(f[2], 0.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(c.model.f(7 + i) - bare.model.f(7 + i), -f[i], 1e-9 * (1 + std::abs(f[i])));
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(c.model.k(7 + i, 7 + j) - bare.model.k(7 + i, 7 + j), k[i + 3 * j],
                  1e-9 * (1 + std::abs(k[i + 3 * j])));
    }
  }
  // Along each translation of node 2 the load falls by the assembled
  // diagonal stiffness (central differences of the load vector; the chain's
  // tangent is symmetric, so only the diagonal is exact).
  const double d = 1e-4;
  for (int j = 0; j < 3; ++j) {
    double load[2];
    for (int s = 0; s < 2; ++s) {
      DragChainLine m;
      m.ifoctl[8] = 1, m.ifoctl[2] = 0;
      m.xcur[3 + j] += s == 0 ? d : -d;
      m.disp[12 + j] += s == 0 ? d : -d;
      DYFORM(m.chain_formation(), kUnit, ierr);
      ASSERT_EQ(ierr, 0);
      load[s] = m.model.f(7 + j);
    }
    const double slope = (load[0] - load[1]) / (2 * d), kjj = c.model.k(7 + j, 7 + j);
    EXPECT_NEAR(-slope, kjj, 1e-3 * (1 + std::abs(kjj))) << j;
  }
  // Without the stiffness switch the system matrix is left as it was.
  DragChainLine keep;
  std::fill(keep.model.sm.begin(), keep.model.sm.end(), 7.0);
  keep.ifoctl[2] = 0;
  DYFORM(keep.chain_formation(), kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  for (double x : keep.model.sm) EXPECT_EQ(x, 7.0);
}

// A linear bottom spring of stiffness 500 on the vertical of node 2, at its
// current displacement 0.02: stiffness 500 on that dof and the restoring
// load -10, only while the stiffness is formed and word 44 is set.
TEST(DyformSeafloor, BottomSpringAtItsNode) {
  const I isprin = {1, 2, 3, 6, 1, 1};
  const V rsprin = {0.0, 0.0, 500.0, 0.0, 0.02, 0.0};
  struct Case {
    int stiffness, word44;
    double k, f;
  };
  for (const Case c : {Case{1, 1, 500.0, -10.0}, Case{1, 0, 0.0, 0.0}, Case{0, 1, 0.0, 0.0}}) {
    SCOPED_TRACE("word 3 " + std::to_string(c.stiffness) + ", word 44 " + std::to_string(c.word44));
    DragChainLine bare, spring;
    for (DragChainLine* l : {&bare, &spring}) {
      l->ictrl[87] = 0;
      l->ifoctl[2] = c.stiffness, l->ifoctl[43] = c.word44;
    }
    spring.ictrl[66] = 1;
    int ierr = 0;
    DYFORM(bare.formation(), kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    FormationModel m = spring.formation();
    m.ISPRIN = isprin, m.RSPRIN = rsprin;
    DYFORM(m, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(spring.model.k(9, 9) - bare.model.k(9, 9), c.k, 1e-9);
    EXPECT_NEAR(spring.model.f(9) - bare.model.f(9), c.f, 1e-9);
    EXPECT_NEAR(spring.model.f(7) - bare.model.f(7), 0.0, 1e-12);
  }
}

// A slave line element 1 (nodes 1, 2), a master element 2 (nodes 3, 4) and
// a tubular contact element on nodes (1, 2, 3): the formation adds the
// contact terms after the line elements; in the static mode with word 57 =
// 2 the saved-load vector holds the line loads and, with the general
// selector, the contact loads too.
struct ContactLines : LineFormation {
  I keypar = I(120, 0), iaseda = I(2 * 27, 0), icmpsg = {11, 12}, compint = {0, 2, 1, 1, 0, 0};
  F raseda = F(2 * 41, 0.0f);
  V coord = {0, 0, 0, 2, 0, 0, 0.7, 0.2, 0.1, 0.7, 0.2, 1.1};
  V tracon, redata, pos, compreal = {0.3, 0, 0, 0, 0, 0, 0, 1000, 0};
  I mark = I(4, 0);
  V axes = V(36, 0.0), vel = V(24, 0.0), inc = V(24, 0.0);
  V rec = V(20, 0.0), result = V(12, 0.0), saved;
  std::vector<float> rolres = std::vector<float>(6, 0.0f);
  ContactModel cm;

  ContactLines()
      : LineFormation(2, 1.0, {}, {0, 0, 0, 2, 0, 0, 0.7, 0.2, 0.1, 0.7, 0.2, 1.1},
                      {1e6, 1e4, 1e4, 1e4}, {{1, 2}, {3, 4}, {1, 2, 3}}) {
    keypar[5] = 10, keypar[6] = 12, keypar[19] = 1, keypar[62] = 1, keypar[68] = 2;
    keypar[74] = 1;
    iaseda[0] = 1, iaseda[27] = 1;
    iaseda[27 + 25] = 1;
    raseda[39] = 0.1f;
    for (int e = 0; e < 2; ++e) {
      tracon.insert(tracon.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
      redata.insert(redata.end(), {e == 0 ? 2.0 : 1.0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    for (int n = 0; n < 4; ++n) {
      pos.insert(pos.end(), coord.begin() + 3 * n, coord.begin() + 3 * n + 3);
      pos.insert(pos.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    rec[0] = kKindTubular, rec[1] = 2, rec[2] = 2, rec[3] = 1, rec[4] = 1, rec[5] = 1;
    iasnc = {1, 1};
    isegd[2] = 2;
    ictrl[100] = 1;
    ifoctl[34] = 1;  // word 35: roller and tubular elements
    ifoctl[8] = 1;
    saved.assign(model.rhs.size(), 0.0);
    cm.KEYPAR = keypar, cm.IASEDA = iaseda, cm.RASEDA = raseda, cm.ICMPSG = icmpsg;
    cm.COORD = coord, cm.MNPC = model.mnpc, cm.MPMNPC = model.mpmnpc, cm.P = model.madof;
    cm.TRACON = tracon, cm.REDATA = redata, cm.POS = pos, cm.POS0 = pos;
    cm.COMPINT = compint, cm.COMPREAL = compreal, cm.MARK = mark, cm.AXES = axes;
  }
  int form(int selector) {
    FormationModel m = formation();
    m.VEL = vel, m.SAVED = saved;
    m.contact.model = &cm, m.contact.NC = 1, m.contact.REC = rec, m.contact.RESULT = result;
    m.contact.ROLRES = rolres, m.contact.INC = inc, m.contact.fR = 2.0;
    m.contact.general_selector = selector;
    int ierr = 0;
    DYFORM(m, kUnit, ierr);
    return ierr;
  }
};

TEST(DyformContact, ContactElementsAfterTheLineElements) {
  ContactLines lines;
  lines.ictrl[100] = 0;
  ASSERT_EQ(lines.form(0), 0);
  // The contact element on its own.
  ContactLines alone;
  ContactControl ctl;
  ctl.mode = 0, ctl.store = 1, ctl.roller_switch = 1, ctl.fR = 2.0, ctl.IFOCTL = alone.ifoctl;
  ctl.TIP = alone.cst;
  int ierr = 0;
  CNTADD(ctl, alone.cm, alone.vel, alone.inc, 1, alone.rec, alone.result, alone.rolres,
         alone.model.assembly(), alone.saved, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  double largest = 0.0;
  for (double x : alone.model.rhs) largest = std::max(largest, std::abs(x));
  ASSERT_GT(largest, 0.0);  // the master node touches the slave pipe
  for (const int selector : {0, 1}) {
    SCOPED_TRACE("general selector " + std::to_string(selector));
    ContactLines both;
    both.ifoctl[56] = 2;
    ASSERT_EQ(both.form(selector), 0);
    for (std::size_t q = 0; q < both.model.rhs.size(); ++q) {
      EXPECT_NEAR(both.model.rhs[q], lines.model.rhs[q] + alone.model.rhs[q], 1e-9);
      EXPECT_NEAR(both.saved[q], lines.model.rhs[q] + selector * alone.model.rhs[q], 1e-9);
    }
    for (std::size_t i = 0; i < both.model.sm.size(); ++i) {
      EXPECT_NEAR(both.model.sm[i], lines.model.sm[i] + alone.model.sm[i],
                  1e-9 * (1 + std::abs(both.model.sm[i])));
    }
    EXPECT_EQ(both.result, alone.result);
  }
}

}  // namespace
}  // namespace tendra::formation_seafloor_test
