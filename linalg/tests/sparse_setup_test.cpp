/*
 * Exercises the first phases of the sparse set-up, from dof status codes to an elimination order,
 * on small models whose result can be worked out by hand. FrontPhases runs SPSPRP, SPRSAS and, if
 * asked, SPRRNM on its own arrays, each phase taking its array sizes from the MSPAR words that the
 * one before has written. MSPAR(1) carries the progress: 1 after SPRSAS, 2 after SPRRNM, negative
 * after a failure. The last test runs the whole preparation and counts the factor's entries.
 */
#include "linalg/sparse_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/sparse_control.h"
#include "linalg/tests/sparse_test_support.h"

namespace tendra::sparse_setup_test {
namespace {

constexpr int kUnit = 72;
using IntVec = std::vector<std::int32_t>;
using test::StructureModel;

// A model with any number of dofs per node; elements carry no matrices.
StructureModel model(const std::vector<int>& dofs_per_node,
                     const std::vector<std::vector<int>>& elements) {
  StructureModel m;
  m.nnodes = static_cast<int>(dofs_per_node.size());
  m.madof = {1};
  // MADOF holds the 1-based first dof of each node plus a closing entry: {3, 1, 2} dofs give {1,
  // 4, 5, 7}, six dofs in all.
  for (int d : dofs_per_node) m.madof.push_back(m.madof.back() + d);
  for (const auto& e : elements) {
    m.melnod.insert(m.melnod.end(), e.begin(), e.end());
    m.mpmnpc.push_back(static_cast<int>(m.melnod.size()) + 1);
    ++m.nel;
  }
  m.msc.assign(m.madof.back() - 1, 1);
  // External node numbers start at 101, which separates them from internal ones in messages.
  m.finish(101);
  return m;
}

// Leaves MSC alone, so the caller must also give the slave status 0.
void add_constraint(StructureModel& m, int slave, const IntVec& masters) {
  m.mceqdf.push_back(slave);
  m.tceq.push_back(0.0);
  for (int d : masters) {
    m.mceqdf.push_back(d);
    m.tceq.push_back(1.0);
  }
  m.mpmceq.push_back(static_cast<int>(m.mceqdf.size()) + 1);
  // The model is already finished when a constraint is added, so the count in MPAR has to be
  // brought up to date here. MPMCEQ has one entry more than there are constraints.
  m.mpar[6] = static_cast<int>(m.mpmceq.size()) - 1;
}

// SPSPRP, SPRSAS and (optionally) SPRRNM on arrays of their own.
struct FrontPhases {
  IntVec mspar = IntVec(50, 0), msica, work;
  int ierr = 0;
  // Stops at the first phase that fails and leaves its code in ierr. With order = false it ends
  // after SPRSAS, where the node order is still the initial one.
  explicit FrontPhases(StructureModel& m, bool order = true, int lpu = 0) {
    work.assign(3 * m.ndof + 10, 0);
    SPSPRP(m.madof, m.mnodex, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf, m.msc, lpu, m.mpar, mspar,
           m.meqn, work, ierr);
    if (ierr != 0) return;
    // The request is known only after SPSPRP. The fill of -7 is neither a pointer nor a node
    // number, so a word that was never written shows up in a comparison.
    msica.assign(mspar[mspar::kMsicaRequest - 1], -7);
    SPRSAS(m.mpar, m.mpmnpc, m.melnod, m.madof, m.msc, m.mpmceq, m.mceqdf, m.meqn, mspar, msica,
           work, lpu, ierr);
    if (ierr != 0 || !order) return;
    // SPRSAS reports the final length, which replaces the request; the work array is sized again
    // from words that are now set.
    msica.resize(mspar[mspar::kMsicaLength - 1]);
    work.assign(std::max(mspar[mspar::kOrderWork - 1], mspar[mspar::kTreeWork - 1]), 0);
    SPRRNM(mspar, msica, work, lpu, ierr);
  }
  // at is a 0-based offset as msica_layout() gives it, though the values stored there are 1-based.
  IntVec part(std::int64_t at, std::int64_t count) const {
    return IntVec(msica.begin() + at, msica.begin() + at + count);
  }
};

TEST(SparseSetUp, MastersAreSprNodesOfTheirOwnAndSlavesCoupleTheirMasters) {
  // Node 1: dofs 1-3 (status 1); node 2: dof 4, the slave of u4 = u2 + u6;
  // node 3: dof 5 (status 2) and dof 6 (status 1).
  StructureModel m = model({3, 1, 2}, {{1, 2}, {2, 3}});
  m.msc = {1, 1, 1, 0, 2, 1};
  add_constraint(m, 4, {2, 6});
  FrontPhases p(m, false);
  ASSERT_EQ(p.ierr, 0);
  // Dofs with status 1 are numbered first, 1, 2, 3 and 6 becoming equations 1 to 4. The status 2
  // dof follows as 5, and the slave gets a negative number instead of an equation.
  EXPECT_EQ(m.meqn, (IntVec{1, 2, 3, -1, 5, 4}));
  EXPECT_EQ(p.mspar[mspar::kSprNodes - 1], 4);
  EXPECT_EQ(p.mspar[mspar::kElementEntries - 1], 6);
  EXPECT_EQ(p.mspar[mspar::kMaxElementNodes - 1], 3);
  EXPECT_EQ(p.mspar[0], 1);
  const MsicaLayout l = msica_layout(p.mspar);
  // SPR nodes: {2} (master), {1, 3}; node 2 none; {6} (master), {5}.
  EXPECT_EQ(p.part(l.node_dof_pointers, 5), (IntVec{1, 2, 4, 5, 6}));
  EXPECT_EQ(p.part(l.dofs, 5), (IntVec{2, 1, 3, 6, 5}));
  EXPECT_EQ(p.part(l.element_pointers, 3), (IntVec{1, 4, 7}));
  // Element 1 brings its node 1 as SPR nodes 1 and 2 and, through slave dof 4, the masters' SPR
  // nodes 1 and 3. Element 2 brings 1 and 3 through the slave and 3 and 4 from node 3. A node
  // reached twice is listed once.
  EXPECT_EQ(p.part(l.element_nodes, 6), (IntVec{2, 1, 3, 1, 3, 4}));
  EXPECT_EQ(p.part(l.order, 4), (IntVec{1, 2, 3, 4}));
  EXPECT_EQ(p.mspar[mspar::kMsicaLength - 1], 4 * 4 + 2 * 6 + 2 + 5 + 3);
}

TEST(SparseSetUp, IllegalStatusIsReportedWithLocalDofAndExternalNode) {
  StructureModel m = model({2, 3}, {{1, 2}});
  // Dof 4 has the illegal code. Node 2 owns dofs 3 to 5, so the message must say local dof 2 and
  // external node 102.
  m.msc = {1, 1, 1, 5, 1};
  UnitCapture out(kUnit);
  FrontPhases p(m, false, kUnit);
  EXPECT_EQ(p.ierr, -1);
  EXPECT_EQ(p.mspar[0], -1);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "", "", "", " *** ERROR return from VEKTA library routine SPRSEQ",
                             "     Illegal status code encountered for",
                             "     DOF number   2 of node     102"}));
}

TEST(SparseSetUp, FailureMarksHoldUntilTheSetUpStartsAgain) {
  StructureModel m = model({1, 1, 1}, {{1, 2}, {2, 3}});
  FrontPhases p(m, false);
  ASSERT_EQ(p.ierr, 0);
  IntVec other = m.mpar;
  // MSPAR was prepared for two elements, and this disagreement is what SPRSAS has to detect.
  other[1] = 5;  // another model's NEL
  UnitCapture out(kUnit);
  int ierr = 0;
  SPRSAS(other, m.mpmnpc, m.melnod, m.madof, m.msc, m.mpmceq, m.mceqdf, m.meqn, p.mspar, p.msica,
         p.work, kUnit, ierr);
  EXPECT_EQ(ierr, -4);
  EXPECT_EQ(p.mspar[0], -1);
  EXPECT_EQ(out.lines().back(), "     INCONSISTENCY IN CONTROL DATA, CHECK MPAR AND MSPAR");
  // The negative mark left by SPRSAS makes the next phase refuse to run and put down its own mark,
  // -2 in place of -1.
  SPRRNM(p.mspar, p.msica, p.work, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(p.mspar[0], -2);
  EXPECT_EQ(out.lines().back(),
            "     ERROR FROM PRECEEDING  V E K T A / SPR  ROUTINE IS NOT CLEARED");
  // A new SPSPRP clears the mark.
  FrontPhases again(m);
  EXPECT_EQ(again.ierr, 0);
  EXPECT_EQ(again.mspar[0], 2);
}

TEST(SparseSetUp, OneElementHoldingAllNodesIsOrderedAfterTheIsolatedNodes) {
  // Nodes 2 and 5 belong to no element.
  StructureModel m = model({2, 1, 3, 1, 2, 1}, {{1, 3, 4, 6}});
  FrontPhases p(m);
  ASSERT_EQ(p.ierr, 0);
  const MsicaLayout l = msica_layout(p.mspar);
  IntVec order = p.part(l.order, 6);
  EXPECT_EQ(IntVec(order.begin(), order.begin() + 2), (IntVec{2, 5}));
  // Only the two isolated nodes have a fixed place. For the other four it is enough that each
  // appears exactly once.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (IntVec{1, 2, 3, 4, 5, 6}));
  // The SPR-node-to-element lists.
  EXPECT_EQ(p.part(l.node_element_pointers, 7), (IntVec{1, 2, 2, 3, 4, 4, 5}));
}

// Entries of the lower triangle of K (diagonal included) for a model whose
// elements are all two-node elements: nothing can fill in a tree.
std::int64_t tree_entries(const StructureModel& m) {
  // Two joined nodes with 3 and 2 dofs give 6 + 3 for their own triangles and 3 * 2 for the
  // coupling, 15 in all, the full triangle of a 5 by 5 matrix.
  std::int64_t n = 0;
  auto size = [&](int node) { return m.madof[node] - m.madof[node - 1]; };
  for (int i = 1; i <= m.nnodes; ++i) n += size(i) * (size(i) + 1) / 2;
  for (int e = 0; e < m.nel; ++e) n += size(m.melnod[2 * e]) * size(m.melnod[2 * e + 1]);
  return n;
}

TEST(SparseSetUp, MinimumDegreeGivesNoFillOnChainsStarsAndTrees) {
  std::vector<StructureModel> models = {test::line_model(40), test::star_model(9)};
  std::mt19937 rng(3);
  for (int t = 0; t < 6; ++t) {
    const int n = 10 + 15 * t;
    std::vector<int> dofs(n);
    for (int& d : dofs) d = std::uniform_int_distribution<int>(1, 6)(rng);
    std::vector<std::vector<int>> edges;
    // Joining each node to one earlier node gives a connected graph without cycles. Eliminating a
    // leaf of it couples no new pair of nodes, so an order that takes leaves first has no fill.
    for (int i = 2; i <= n; ++i)
      edges.push_back({std::uniform_int_distribution<int>(1, i - 1)(rng), i});
    StructureModel tree = model(dofs, edges);
    tree.shuffle_nodes(11 + t);
    models.push_back(tree);
  }
  for (StructureModel& m : models) {
    m.msc.assign(m.ndof, 1);  // nothing fixed: every node keeps all its dofs
    IntVec mstruc(test::structure_room(m));
    int lstruc = static_cast<int>(mstruc.size());
    // Two nodes with at most six dofs each make twelve the largest element here.
    m.mpar[19] = 12;
    ASSERT_EQ(prepare_sparse_structure(mstruc, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc,
                                       m.mpmceq, m.mceqdf, m.mpar, m.meqn, 0),
              kSparseSetupDone);
    const SparseAreas a = sparse_areas(mstruc);
    // Equality rules out fill: a worse order would store more reals than the matrix itself has.
    EXPECT_EQ(a.mspar[mspar::kFactorReals - 1], tree_entries(m)) << m.nnodes;
  }
}

}  // namespace
}  // namespace tendra::sparse_setup_test
