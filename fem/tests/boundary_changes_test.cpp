// Boundary changes: the constraint description rebuilt from the node status
// table, a change and its reverse restoring the equation system, the rigid
// link of a slave to a free master against u + theta x r, the due rule of the
// dynamic analysis, the vessel attachment record, and every refused table
// with its whole message.
#include "fem/boundary_changes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::boundary_changes_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
// RefusedTables captures the output of this unit, so the routines under test must be given the
// same number or their messages are missed.
constexpr int kUnit = 58;

// The four-line closing block of a refusal, blank lines included. IERR is fixed at -1, the value
// that RefusedTables also expects back from each run.
Lines errrtn(const std::string& name, const std::string& label) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL " + label + ", IERR =   -1   ***", ""};
}

// Order matters: most refusals print the errrtn block first and their details after it, while
// CEQUPD label 7030 and UPDBC1 print the details first.
Lines join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Node status records of nodes with `dofs` dofs, all free.
I free_nodes(int n, int dofs) {
  I s(10 * n, 0);
  // A record is ten words: status, reference, one word left at 0 here, dof count, then six dof
  // codes. Status 4 is a free node; node n, counted from 1, starts at index 10 * (n - 1).
  for (int i = 0; i < n; ++i) s[10 * i] = 4, s[10 * i + 3] = dofs;
  return s;
}

// Writes status, reference and codes but leaves the dof count alone, so the table must come from
// free_nodes. With fewer than six codes the rest keep their old values.
void set_node(I& s, int n, int status, int ref, I codes) {
  s[10 * (n - 1)] = status, s[10 * (n - 1) + 1] = ref;
  for (std::size_t k = 0; k < codes.size(); ++k) s[10 * (n - 1) + 4 + k] = codes[k];
}

TEST(Cequpd, ConstraintDescriptionFromStatus) {
  struct Case {
    std::string what;
    int dofs_master;
    int master_status;
    // mpmceq holds 1-based starts into mceq, one per constraint, plus a closing entry one past the
    // end. Each constraint lists its slave dof first, then its master dofs. In the free-master
    // case constraint 1 is entries 1 to 4, {7, 1, 5, 6}: x of the slave follows x, ry and rz of
    // the master, the terms of theta x r along x.
    I msc, mceq, mpmceq;
  };
  // Node 1 is the master, node 2 (6 dofs) its slave with all codes 2.
  const Case cases[] = {
      {"slave of a fixed master: every slave dof prescribed", 6, 1,
       {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {7, 8, 9, 10, 11, 12},
       {1, 2, 3, 4, 5, 6, 7}},
      {"slave of a free master: rigid-link masters", 6, 4,
       {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
       {7, 1, 5, 6, 8, 2, 4, 6, 9, 3, 4, 5, 10, 4, 11, 5, 12, 6},
       {1, 5, 9, 13, 15, 17, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    I st = free_nodes(2, 6);
    // Only the status word changes. The master's codes stay 0, so its dofs are still 1 in the
    // expected msc even in the fixed case.
    st[0] = c.master_status;
    set_node(st, 2, 3, 1, {2, 2, 2, 2, 2, 2});
    // First dof of each node and one entry past the last: node 2 owns dofs 7 to 12.
    const I madof = {1, 7, 13};
    I msc(12), mceq(40, 0), mpmceq(13, 0), mpar(20, 0);
    int ierr = 0;
    CEQUPD(2, 12, msc, madof, mceq, mpmceq, mpar, st, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(msc, c.msc);
    // mceq is larger than needed, so only the entries in use are compared.
    EXPECT_EQ(I(mceq.begin(), mceq.begin() + c.mceq.size()), c.mceq);
    EXPECT_EQ(I(mpmceq.begin(), mpmceq.begin() + 7), c.mpmceq);
    // mpar[6] counts the constraints, here one for each of the slave's six dofs.
    EXPECT_EQ(mpar[6], 6);
  }
}

// A slave of a free master with 3 dofs depends only on the translations.
TEST(Cequpd, ThreeDofMasterGivesTranslationsOnly) {
  I st = free_nodes(2, 3);
  set_node(st, 2, 3, 1, {2, 2, 2});
  const I madof = {1, 4, 7};
  I msc(6), mceq(20, 0), mpmceq(7, 0), mpar(20, 0);
  int ierr = 0;
  CEQUPD(2, 6, msc, madof, mceq, mpmceq, mpar, st, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Pairs of slave and master dof. The master has no rotations, so no lever-arm terms appear and
  // each constraint takes two entries.
  EXPECT_EQ(I(mceq.begin(), mceq.begin() + 6), (I{4, 1, 5, 2, 6, 3}));
  EXPECT_EQ(I(mpmceq.begin(), mpmceq.begin() + 4), (I{1, 3, 5, 7}));
}

// The model of the round trip: NNODE nodes of 6 dofs on a line, node 1 fixed,
// the equation system in a work array with arrays 25, 43 and 323.
struct Fixture {
  static constexpr int kNodes = 4;
  WorkArray wa{40000};
  I istnod = free_nodes(kNodes, 6), l1 = I(kNodes), l2 = I(kNodes), l3 = I(kNodes), ictrl = I(120, 0),
    mpar = I(50, 0), ibound, msc = I(6 * kNodes), mnpc, mpmnpc = {1}, mnodex, madof, mceq = I(400),
    meqn = I(6 * kNodes), mpmceq = I(6 * kNodes + 1), iasnc = I(kNodes - 1, 1), inocom = {0, 0, 0};
  V rbound, offset = V(3 * kNodes), coef = V(400), xcur, vel = V(6 * kNodes),
    acc = V(6 * kNodes), attrec = V(6 * kNodes), vesdat = V(18), posves = V(18);
  V copies_storage = V(6 * 6 * kNodes);

  Fixture() {
    for (int n = 1; n <= kNodes + 1; ++n) madof.push_back(1 + 6 * (n - 1));
    // Element e joins nodes e and e + 1. The start pointers become 1, 3, 5, 7, each set after the
    // element's two nodes are appended.
    for (int e = 1; e < kNodes; ++e) {
      mnpc.push_back(e), mnpc.push_back(e + 1);
      mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
    }
    for (int n = 1; n <= kNodes; ++n) mnodex.push_back(n);
    // Neighbouring nodes differ by (10, 1, -0.5). No component is zero, so every lever-arm term of
    // a rigid link shows up in the check.
    for (int n = 0; n < kNodes; ++n) xcur.insert(xcur.end(), {10.0 * n, 1.0 * n, -0.5 * n});
    mpar[0] = kNodes, mpar[1] = kNodes - 1, mpar[2] = 6 * kNodes;
    ictrl[68] = kNodes - 1;  // elements
    ictrl[74] = 1;           // skyline solver
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    int iadr = 0;
    for (int n : {25, 43, 323}) DEFAL1(wa.words(), n, 10, n == 25 ? 1 : 2, iadr, 1, ierr);
  }
  // Appends one ten-word integer record and one seven-word real record, which must stay in step.
  // All six codes are needed, since the record count is taken from the length of ibound. Static
  // changes are picked by group, dynamic ones by time.
  void add_change(int group, int node, int status, int ref, I codes, double time = 0.0) {
    ibound.insert(ibound.end(), {group, node, status, ref});
    ibound.insert(ibound.end(), codes.begin(), codes.end());
    rbound.insert(rbound.end(), {time, 0, 0, 0, 0, 0, 0});
    ictrl[90] = static_cast<int>(ibound.size() / 10);
  }
  // The model refers to the fixture's own vectors, which is how the tests can read results from
  // f.mpar or f.msc after a change. change() builds a new one on every call because add_change may
  // move ibound and rbound to other memory.
  BoundaryModel model() {
    BoundaryModel m;
    m.ISTNOD = istnod, m.LIST1 = l1, m.LIST2 = l2, m.LIST3 = l3, m.ICTRL = ictrl, m.MPAR = mpar;
    m.IBOUND = ibound, m.RBOUND = rbound, m.OFFSET = offset, m.MSC = msc, m.MPMNPC = mpmnpc;
    m.MNPC = mnpc, m.MNODEX = mnodex, m.MADOF = madof, m.MCEQ = mceq, m.MEQN = meqn;
    m.MPMCEQ = mpmceq, m.COEF = coef, m.XCUR = xcur, m.VEL = vel, m.ACC = acc;
    m.ATTREC = attrec, m.VESDAT = vesdat, m.POSVES = posves, m.IASNC = iasnc, m.INOCOM = inocom;
    const std::size_t n = 6 * kNodes;
    std::span<double> s(copies_storage);
    // Six slices of 24 values that do not overlap, one value per dof in each.
    m.copies = {s.subspan(0, n),     s.subspan(n, n),     s.subspan(2 * n, n),
                s.subspan(3 * n, n), s.subspan(4 * n, n), s.subspan(5 * n, n)};
    return m;
  }
  // Mode 1 applies the records of a static group; mode 2 applies those due at time t with step dt.
  // Returns the release flag.
  int change(int mode, int group, double t = 0.0, double dt = 1.0) {
    int irel = 0, nnod = 0, ierr = 0;
    CHGBOU(wa.words(), irel, mode, nnod, group, model(), t, dt, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return irel;
  }
  // Everything a change rebuilds.
  struct Snapshot {
    I istnod, msc, mceq, mpmceq, meqn, profile;
    int mpar7, mpar12;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snapshot() {
    Snapshot s{istnod, msc, {}, mpmceq, meqn, {}, mpar[6], mpar[11]};
    // The pointer after the last constraint is 1-based, so subtracting 1 gives the length in use:
    // six prescribed dofs give pointer 7 and 6 entries. Anything beyond that may be left over from
    // a larger table and must not enter the comparison.
    s.mceq.assign(mceq.begin(), mceq.begin() + (mpmceq[mpar[6]] - 1));
    int iadr = 0, ierr = 0;
    // The address is looked up for every snapshot, because a rebuild may place array 25 elsewhere.
    // It is 1-based, hence the - 1 below.
    DMSADR(wa.words(), 25, iadr, 1, ierr);
    s.profile.assign(wa.words().begin() + iadr - 1, wa.words().begin() + iadr - 1 + mpar[10]);
    return s;
  }
};

TEST(Chgbou, ChangeAndReverseRestoreTheEquationSystem) {
  Fixture f;
  f.add_change(1, 1, 1, 0, {1, 1, 1, 1, 1, 1});
  f.add_change(2, 4, 3, 3, {2, 2, 2, 2, 2, 2});
  // Group 3 returns node 4 to exactly the record free_nodes gave it: status 4, reference 0, codes
  // 0. The snapshot includes istnod, so a leftover reference to node 3 would fail the test.
  f.add_change(3, 4, 4, 0, {0, 0, 0, 0, 0, 0});
  f.change(1, 1);
  const Fixture::Snapshot base = f.snapshot();
  EXPECT_EQ(base.mpar7, 6);
  // 24 dofs less the 6 prescribed at node 1. Linking node 4 removes 6 more, which gives the 12
  // checked below.
  EXPECT_EQ(f.mpar[10], 18);  // NEQ

  f.change(1, 2);
  EXPECT_EQ(f.mpar[6], 12);
  EXPECT_EQ(f.mpar[10], 12);
  EXPECT_EQ(f.ictrl[73], 1);  // one slave of a free master
  EXPECT_EQ(f.l3[0], 4);

  // The slave moves rigidly with its master: u_s = u_m + theta x r.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  V um(6);
  for (double& x : um) x = u(rng);
  // The offset of node 4 starts at 3 * (4 - 1) = 9 and runs from master to slave: (30, 3, -1.5) -
  // (20, 2, -1).
  const double* r = &f.offset[9];
  EXPECT_EQ(V(r, r + 3), (V{10.0, 1.0, -0.5}));
  const double expected[6] = {um[0] + um[4] * r[2] - um[5] * r[1],
                              um[1] + um[5] * r[0] - um[3] * r[2],
                              um[2] + um[3] * r[1] - um[4] * r[0], um[3], um[4], um[5]};
  for (int k = 0; k < 6; ++k) {
    // A dependent dof holds its constraint number negated in meqn. Index 18 is the first dof of
    // node 4.
    const int c = -f.meqn[18 + k];
    ASSERT_GT(c, 0);
    // The first coefficient of a constraint is its constant term; the others multiply the master
    // dofs, so the loop starts one entry later.
    double us = f.coef[f.mpmceq[c - 1] - 1];
    for (int p = f.mpmceq[c - 1] + 1; p < f.mpmceq[c]; ++p) {
      // Node 3 owns dofs 13 to 18, so subtracting 13 maps a master dof to um: dof 17, its ry, is
      // um[4].
      us += f.coef[p - 1] * um[f.mceq[p - 1] - 13];
    }
    EXPECT_NEAR(us, expected[k], 1e-14) << k;
  }

  EXPECT_EQ(f.change(1, 3), 2);  // code 2 to 0 counts as a release too
  EXPECT_EQ(f.snapshot(), base);
}

// With no change due the work array is untouched: no new set-up.
TEST(Chgbou, NothingDueTouchesNothing) {
  Fixture f;
  f.add_change(1, 1, 1, 0, {1, 1, 1, 1, 1, 1});
  f.add_change(0, 2, 1, 0, {1, 0, 0, 0, 0, 0}, 2.5);
  f.change(1, 1);
  // The whole work array is copied, so a write anywhere in it shows, not just one in array 25.
  const I before(f.wa.words().begin(), f.wa.words().end());
  const Fixture::Snapshot base = f.snapshot();
  f.change(1, 7);
  f.change(2, 0, 2.0, 1.0);  // change at 2.5 is not in (1, 2]
  EXPECT_EQ(I(f.wa.words().begin(), f.wa.words().end()), before);
  EXPECT_EQ(f.snapshot(), base);
  // 2.5 lies in (2, 3], so the record now acts. This shows that the earlier calls skipped it
  // because of its time and not because it can never apply.
  f.change(2, 0, 3.0, 1.0);
  EXPECT_EQ(f.istnod[10], 1);
}

TEST(Chgbou, StaticReleaseFlag) {
  Fixture f;
  f.add_change(1, 1, 1, 0, {1, 1, 1, 1, 1, 1});
  f.add_change(2, 2, 1, 0, {1, 0, 0, 0, 0, 0});
  // Node 2 keeps status 1 and only its x code goes from 1 to 0, which is enough to count as a
  // release. Adding constraints, as groups 1 and 2 do, gives 0.
  f.add_change(3, 2, 1, 0, {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(f.change(1, 1), 0);
  EXPECT_EQ(f.change(1, 2), 0);
  EXPECT_EQ(f.change(1, 3), 2);
}

// Dynamic due rule: (T - DT, T], and everything before DT in the first step.
TEST(Chgbou, DynamicDueRule) {
  struct Case {
    double u, t;
    bool due;
  };
  // DT is 0.1, so t = 0.1 is the first step and takes even a change at -5. The time 0.1 is due at
  // t = 0.1 but not at 0.2, so a change on a step boundary is applied once.
  const Case cases[] = {{0.0, 0.1, true},   {-5.0, 0.1, true}, {0.1, 0.1, true},
                        {0.1, 0.2, false},  {0.2, 0.2, true},  {0.2000001, 0.2, false},
                        {0.15, 0.2, true},  {-1.0, 0.2, false}};
  for (const Case& c : cases) {
    // A new fixture per case, since a change applied earlier would leave node 2 at status 1.
    Fixture f;
    f.add_change(0, 2, 1, 0, {1, 1, 1, 1, 1, 1}, c.u);
    f.change(2, 0, c.t, 0.1);
    EXPECT_EQ(f.istnod[10] == 1, c.due) << c.u << " " << c.t;
  }
}

TEST(Vesatt, AttachmentRecord) {
  const double a1 = 0.3, a2 = -0.2, a3 = 0.7;
  V vesdat(36, 0.0), posves(18 * 4, 0.0), xcur = {5.0, -1.0, 2.0}, att(6, 0.0);
  // Each vessel has 18 values, so vessel 2 starts at index 18 with its position, followed by three
  // angles.
  vesdat[18] = 100, vesdat[19] = 200, vesdat[20] = 300;  // vessel 2 reference position
  vesdat[21] = a1, vesdat[22] = a2, vesdat[23] = a3;
  // The row is the control word plus the vessel number, 1 + 2 = 3, so the current position starts
  // at index 36.
  const int row = 1 + 2;  // control word 71 = 1
  posves[18 * (row - 1)] = 1.0, posves[18 * (row - 1) + 1] = 2.0, posves[18 * (row - 1) + 2] = 3.0;
  VESATT(1, 2, 1, xcur, posves, vesdat, att);
  // R = Rx Ry Rz by explicit products.
  const auto rx = [](double a) {
    return std::vector<V>{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  };
  const auto ry = [](double a) {
    return std::vector<V>{{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}};
  };
  const auto rz = [](double a) {
    return std::vector<V>{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
  };
  const auto mul = [](const std::vector<V>& p, const std::vector<V>& q) {
    std::vector<V> c(3, V(3, 0.0));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) c[i][j] += p[i][k] * q[k][j];
    return c;
  };
  const std::vector<V> R = mul(mul(rx(a1), ry(a2)), rz(a3));
  // Node less current vessel position: (5, -1, 2) - (1, 2, 3).
  const double d[3] = {4.0, -3.0, -1.0};
  for (int i = 0; i < 3; ++i) {
    // R is indexed by column, so this is the transpose of R times d, which turns the arm back into
    // vessel axes.
    const double rtd = R[0][i] * d[0] + R[1][i] * d[1] + R[2][i] * d[2];
    EXPECT_NEAR(att[i], d[i] - rtd + vesdat[18 + i], 1e-12);
  }
  EXPECT_EQ(V(att.begin() + 3, att.end()), (V{a1, a2, a3}));
}

TEST(Updbc1, AttachingToTheSameVesselKeepsTheRecord) {
  I st = free_nodes(1, 6);
  set_node(st, 1, 2, 1, {1, 1, 1, 1, 1, 1});
  const I ib = {0, 1, 2, 1, 1, 1, 1, 1, 1, 1};
  // The nines mark the old record. Computed afresh from these zero vessel data it would be all
  // zeros, so it survives only if the attachment is left alone.
  V att = {9, 9, 9, 9, 9, 9}, off(3), x = {1, 2, 3}, pos(36, 0.0), ves(18, 0.0);
  int irel = 0, ierr = 0;
  UPDBC1(2, 0, ib, 1, 1, irel, 1, st, 1, off, x, pos, ves, att, 0, I{}, I{}, I{}, I{}, kUnit,
         ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(att, V(6, 9.0));
}

TEST(BoundaryChanges, RefusedTables) {
  struct Case {
    std::string what;
    std::function<int()> run;
    Lines lines;
  };
  const I madof = {1, 7, 13, 19};
  const auto chk = [](I st, int nves) {
    int ierr = 0;
    CHKBC1(st, I(120, 0), nves, static_cast<int>(st.size() / 10), kUnit, ierr);
    return ierr;
  };
  const auto ceq = [&](I st) {
    I msc(18), mceq(60), mpmceq(19), mpar(20);
    int ierr = 0;
    CEQUPD(static_cast<int>(st.size() / 10), 18, msc, madof, mceq, mpmceq, mpar, st, kUnit, ierr);
    return ierr;
  };
  I vessel = free_nodes(2, 6);
  // Reference 3 is one above the two vessels passed to CHKBC1.
  set_node(vessel, 2, 2, 3, {1, 1, 1, 1, 1, 1});
  I master_and_slave = free_nodes(3, 6);
  set_node(master_and_slave, 2, 3, 1, {2, 2, 2, 2, 2, 2});
  set_node(master_and_slave, 3, 3, 2, {2, 2, 2, 2, 2, 2});
  // The same kind of chain as above with the links running towards higher node numbers: node 1
  // follows node 2, which follows node 3. CHKBC1 then stops at label 7030 instead of 7020, and
  // CEQUPD refuses the table with a message of its own.
  I slave_of_slave = free_nodes(3, 6);
  set_node(slave_of_slave, 1, 3, 2, {2, 2, 2, 2, 2, 2});
  set_node(slave_of_slave, 2, 3, 3, {2, 2, 2, 2, 2, 2});
  I small_master = free_nodes(2, 6);
  // Word 3 is the dof count: the master has 3 dofs and its slave 6.
  small_master[3] = 3;
  set_node(small_master, 2, 3, 1, {2, 2, 2, 2, 2, 2});
  I bad_code = free_nodes(1, 6);
  // Code 2 asks for a master, but the node has status 1 and reference 0.
  set_node(bad_code, 1, 1, 0, {1, 2, 0, 0, 0, 0});
  const Case cases[] = {
      {"vessel missing", [&] { return chk(vessel, 2); },
       join(errrtn("CHKBC1", "7010"),
            {"FEM node number        2", "is attached to vessel number       3.",
             "This vessel does not exist.", "The largest vessel number present is :       2"})},
      {"slave is a master", [&] { return chk(master_and_slave, 1); },
       join(errrtn("CHKBC1", "7020"),
            {"FEM node number        2is a slave node.", "It is also master of FEM node        3",
             "A node can not be master AND slave."})},
      {"master is a slave", [&] { return chk(slave_of_slave, 1); },
       join(errrtn("CHKBC1", "7030"),
            {"FEM node number        2is a master node.", "It is also slave of FEM node        3",
             "A node can not be master AND slave."})},
      {"master has fewer dofs", [&] { return ceq(small_master); },
       join(errrtn("CEQUPD", "7020"),
            {"Number of dofs at a master node           1", "must be larger than (or equal to)",
             "the number of dofs at a slave node        2"})},
      {"master is dependent", [&] { return ceq(slave_of_slave); },
       join(errrtn("CEQUPD", "7020"),
            {"A master node        2", "cannot be dependent of another master node"})},
      {"code 2 without master", [&] { return ceq(bad_code); },
       join({"*** Programming error: ", "Error in node dofs status, node no:       1",
             "  ISTATU =        1", "  IDEPEN =        0", "  ISNOD  =        0",
             "  NDOF   =        6", "  IX     =        1", "  IY     =        2",
             "  IZ     =        0", "  IRX    =        0", "  IRY    =        0",
             "  IRZ    =        0"},
            errrtn("CEQUPD", "7030"))},
      {"flex-joint node", [&] {
         // Element 2 is flex joint 1 (component 1 of kind 5) between nodes 2 and 3.
         I st = free_nodes(3, 6);
         const I ib = {0, 3, 1, 0, 1, 1, 1, 1, 1, 1};
         // The -1 in iasnc marks element 2 as a connector and points to record 1 of inocom.
         const I mnpc = {1, 2, 2, 3}, mpmnpc = {1, 3, 5}, iasnc = {1, -1}, inocom = {5, 0, 1};
         V off(9), x(9), att(18);
         int irel = 0, ierr = 0;
         UPDBC1(1, 0, ib, 1, 1, irel, 3, st, 0, off, x, V{}, V{}, att, 2, mnpc, mpmnpc, iasnc,
                inocom, kUnit, ierr);
         return ierr;
       },
       join({"*** ERROR IN BOUNDARY CHANGE SPECIFICATION ***",
             "Illegal boundary change specification: Attempt to change boundaries for ",
             "node attached to flex-joint! Global FE-node:       3"},
            errrtn("UPDBC1", "7001"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture must exist before the run, and one per case keeps the messages of different
    // refusals apart.
    UnitCapture out(kUnit);
    EXPECT_EQ(c.run(), -1);
    EXPECT_EQ(out.lines(), c.lines);
  }
}

}  // namespace
}  // namespace tendra::boundary_changes_test
