/*
 * Checks the symbolic phase of the sparse solver, which fixes the equation order, the supernodes
 * and the row lists before any value is assembled. Random models go through the complete set-up,
 * and the stored rows are compared with a plain elimination on sets of equation numbers. Further
 * tests look at the supernode tree of a structure in two parts, the positions of the diagonals in
 * the factor and the reports for arrays that are too short. The set-up writes MPAR and MEQN into
 * the model, so the tests read the equation numbers there afterwards.
 */
#include "linalg/sparse_symbolic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/equation_numbering.h"
#include "linalg/sparse_control.h"
#include "linalg/sparse_setup.h"
#include "linalg/tests/sparse_test_support.h"

namespace tendra::sparse_symbolic_test {
namespace {

constexpr int kUnit = 73;
using IntVec = std::vector<std::int32_t>;
using test::StructureModel;

// A random model: nodes of 1-4 dofs, elements of 1-4 distinct nodes, dof
// statuses 0, 1 and 2, a few constraints with and without masters.
StructureModel random_model(unsigned seed, int nnodes, int nel) {
  // Only the arrays that shape the pattern are filled; there are no element matrices, so these
  // models cannot be assembled. Nodes may lie in no element, and an element may have a single
  // node.
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  StructureModel m;
  m.nnodes = nnodes;
  m.madof = {1};
  for (int i = 0; i < nnodes; ++i) m.madof.push_back(m.madof.back() + pick(1, 4));
  m.ndof = m.madof.back() - 1;
  for (int e = 0; e < nel; ++e) {
    std::vector<int> nodes(nnodes);
    std::iota(nodes.begin(), nodes.end(), 1);
    std::shuffle(nodes.begin(), nodes.end(), rng);
    nodes.resize(pick(1, 4));
    m.melnod.insert(m.melnod.end(), nodes.begin(), nodes.end());
    m.mpmnpc.push_back(static_cast<int>(m.melnod.size()) + 1);
    ++m.nel;
  }
  m.msc.resize(m.ndof);
  // About 10 percent of the dofs get status 0, 15 percent status 2 and 75 percent status 1.
  for (auto& s : m.msc) s = pick(0, 9) < 1 ? 0 : (pick(0, 5) == 0 ? 2 : 1);
  // Slaves: fixed dofs made constrained, with up to two free masters.
  for (int d = 1; d <= m.ndof; ++d) {
    if (m.msc[d - 1] != 0 || pick(0, 1) == 0) continue;
    m.mceqdf.push_back(d);
    m.tceq.push_back(0.0);
    for (int k = pick(0, 2); k > 0; --k) {
      const int md = pick(1, m.ndof);
      // Fixed dofs are dropped as masters, which also keeps slaves out, since these have status 0.
      // A constraint can thus end up with no master at all.
      if (m.msc[md - 1] == 0) continue;
      m.mceqdf.push_back(md);
      m.tceq.push_back(0.5);
    }
    m.mpmceq.push_back(static_cast<int>(m.mceqdf.size()) + 1);
  }
  m.finish();
  return m;
}

// Runs the set-up in its constructor and keeps the outcome for the test to check. The model comes
// by reference because its MPAR and MEQN are results the tests need.
struct Prepared {
  IntVec mstruc;
  int lstruc = 0, result = 0;
  SparseAreas a;
  explicit Prepared(StructureModel& m) {
    mstruc.assign(test::structure_room(m), 0);
    lstruc = static_cast<int>(mstruc.size());
    // The set-up is entered directly and not through MPRASS, so this word is filled here
    // beforehand.
    m.mpar[19] = largest_element_dofs(m.madof, m.mpmnpc, m.melnod, m.nel);
    result = prepare_sparse_structure(mstruc, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc,
                                      m.mpmceq, m.mceqdf, m.mpar, m.meqn, 0);
    a = sparse_areas(mstruc);
  }
  // The words of MSPAR are counted from 1, as are the mspar constants.
  int w(int word) const { return a.mspar[word - 1]; }
};

// Structure of every factor column below its diagonal, by eliminating the
// equations of the assembled pattern one after the other.
std::vector<std::set<int>> brute_force_structure(const StructureModel& m) {
  const int neq = m.mpar[10];
  std::vector<std::set<int>> adj(neq + 1);
  for (int e = 1; e <= m.nel; ++e) {
    std::set<int> eqs;
    for (int p = m.mpmnpc[e - 1]; p < m.mpmnpc[e]; ++p) {
      const int n = m.melnod[p - 1];
      for (int d = m.madof[n - 1]; d < m.madof[n]; ++d) {
        const int eq = m.meqn[d - 1];
        if (eq > 0) eqs.insert(eq);
        // A negative number -c leads to constraint c, and the element then couples to the masters
        // of its slave. The + 1 skips the slave, which heads the group: for -2 and MPMCEQ {1, 2,
        // 5}, q runs over 3 and 4.
        if (eq < 0) {
          for (int q = m.mpmceq[-eq - 1] + 1; q < m.mpmceq[-eq]; ++q) {
            eqs.insert(m.meqn[m.mceqdf[q - 1] - 1]);
          }
        }
      }
    }
    for (int i : eqs) {
      for (int j : eqs) {
        // Only later equations are kept, so adj[i] is column i below the diagonal.
        if (j > i) adj[i].insert(j);
      }
    }
  }
  // The equations of one SPR node (the free non-master dofs of one node with
  // one status) form one dense block, whether an element holds them or not.
  std::vector<int> master(m.ndof + 1, 0);
  for (std::size_t p = 0; p < m.mceqdf.size(); ++p) master[m.mceqdf[p]] = 1;
  // The slaves were marked with the rest of MCEQDF and are unmarked here, so this loop has to come
  // second.
  for (std::size_t q = 0; q + 1 < m.mpmceq.size(); ++q) master[m.mceqdf[m.mpmceq[q] - 1]] = 0;
  for (int n = 1; n <= m.nnodes; ++n) {
    for (int d = m.madof[n - 1]; d < m.madof[n]; ++d) {
      for (int g = d + 1; g < m.madof[n]; ++g) {
        // The second dof needs no test of its own equation number: it shares the nonzero status of
        // the first and is therefore free too.
        if (m.meqn[d - 1] > 0 && m.msc[d - 1] == m.msc[g - 1] && !master[d] && !master[g]) {
          adj[std::min(m.meqn[d - 1], m.meqn[g - 1])].insert(
              std::max(m.meqn[d - 1], m.meqn[g - 1]));
        }
      }
    }
  }
  // Eliminating equation j couples all its later neighbours with each other: adj[1] = {3, 5} puts
  // 5 into adj[3]. The order must be ascending, so that adj[j] has received all its fill when its
  // turn comes.
  for (int j = 1; j <= neq; ++j) {
    for (int i : adj[j]) {
      for (int k : adj[j]) {
        if (k > i) adj[i].insert(k);
      }
    }
  }
  return adj;
}

TEST(SparseSymbolic, SupernodeRowsAreTheFactorStructureOfTheSolverOrder) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    // The models have 8 to 20 nodes and 7 to 31 elements.
    StructureModel m =
        random_model(seed, 8 + static_cast<int>(seed) % 13, 6 + static_cast<int>(seed));
    Prepared s(m);
    ASSERT_EQ(s.result, kSparseSetupDone) << seed;
    const int neq = m.mpar[10];
    // MEQN: the free dofs numbered 1..NEQ once each.
    std::vector<int> seen(neq + 1, 0);
    for (int d = 0; d < m.ndof; ++d) {
      if (m.msc[d] != 0) {
        ASSERT_GE(m.meqn[d], 1);
        ASSERT_LE(m.meqn[d], neq);
        ++seen[m.meqn[d]];
      }
    }
    // With every number in range, NEQ numbers seen exactly once mean that none is missing or
    // doubled.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), neq) << seed;

    const auto structure = brute_force_structure(m);
    const int nsuper = s.w(mspar::kSupernodes);
    const MtreesLayout l = mtrees_layout(nsuper, s.w(mspar::kGroups));
    // The offsets of the layout count from 0 and the entries from 1.
    auto tree = [&](std::int64_t at, int k) { return s.a.mtrees[at + k - 1]; };
    std::int64_t entries = 0;
    for (int sn = 1; sn <= nsuper; ++sn) {
      const int first = tree(l.first_columns, sn);
      const int last = tree(l.first_columns, sn + 1) - 1;
      const int r0 = tree(l.row_pointers, sn);
      const int r1 = tree(l.row_pointers, sn + 1);
      std::vector<int> rows(s.a.msifa.begin() + r0 - 1, s.a.msifa.begin() + r1 - 1);
      for (int j = first; j <= last; ++j) {
        std::set<int> expected = structure[j];
        expected.insert(j);
        // The columns of a supernode share one row list, and each starts one row further down.
        // Columns 4 and 5 with rows {4, 5, 9} give {4, 5, 9} and {5, 9}, five entries in all.
        // Equality also rules out rows stored without need.
        const std::set<int> got(rows.begin() + (j - first), rows.end());
        EXPECT_EQ(got, expected) << "seed " << seed << " column " << j;
        entries += static_cast<std::int64_t>(expected.size());
      }
      // The sets above hide the order of the list, so it is checked here.
      EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    }
    EXPECT_EQ(s.w(mspar::kFactorReals), entries) << seed;
    EXPECT_EQ(tree(l.first_columns, nsuper + 1), neq + 1);

    // Every element with an equation is placed once, in the group of the
    // supernode of its first equation.
    int with_equations = 0;
    for (int e = 1; e <= m.nel; ++e) {
      const int size = s.a.msica[e] - s.a.msica[e - 1];
      // An element whose dofs are all fixed and lead to no master has an empty list and is not
      // placed.
      with_equations += size > 0;
    }
    EXPECT_EQ(s.w(mspar::kPlacedElements), with_equations) << seed;
    std::vector<int> placed(s.a.mtrees.begin() + l.elements,
                            s.a.mtrees.begin() + l.elements + with_equations);
    std::sort(placed.begin(), placed.end());
    EXPECT_TRUE(std::adjacent_find(placed.begin(), placed.end()) == placed.end());
  }
}

TEST(SparseSymbolic, TwoSeparatePartsGiveTwoRootsWithoutUpdates) {
  StructureModel m = test::line_model(6);
  StructureModel other = test::line_model(5);
  // Append the second line as nodes 7..11.
  for (int e = 0; e < other.nel; ++e) {
    m.add_element({other.melnod[2 * e] + 6, other.melnod[2 * e + 1] + 6}, 0);
  }
  m.nnodes = 11;
  // close() fills MSC only when it is empty; without this the first line's 36 statuses would
  // remain for 66 dofs. The nodes are fixed after it because fix_node writes into MSC.
  m.msc.clear();
  m.close();
  m.fix_node(1);
  m.fix_node(7);
  Prepared s(m);
  ASSERT_EQ(s.result, kSparseSetupDone);
  const int nsuper = s.w(mspar::kSupernodes);
  const MtreesLayout l = mtrees_layout(nsuper, s.w(mspar::kGroups));
  std::vector<int> is_child(nsuper + 1, 0);
  // The entry after the last supernode's pointer is one past the end of the child list.
  for (int p = 1; p < s.a.mtrees[l.child_pointers + nsuper]; ++p) {
    ++is_child[s.a.mtrees[l.children + p - 1]];
  }
  int roots = 0;
  for (int sn = 1; sn <= nsuper; ++sn) {
    const int c = s.a.mtrees[l.first_columns + sn] - s.a.mtrees[l.first_columns + sn - 1];
    const int r = s.a.mtrees[l.row_pointers + sn] - s.a.mtrees[l.row_pointers + sn - 1];
    EXPECT_LE(is_child[sn], 1);
    if (is_child[sn] == 0) {
      ++roots;
      // A root has no rows beyond its own columns, so it passes no update on; every other
      // supernode has some for its parent.
      EXPECT_EQ(r, c) << sn;
    } else {
      EXPECT_GT(r, c) << sn;
    }
  }
  EXPECT_EQ(roots, 2);
}

TEST(SparseSymbolic, RowListsBeforeTheTreeFailTheirLengthChecks) {
  StructureModel m = test::line_model(4);
  IntVec mspar(50, 0), work(3 * m.ndof);
  int ierr = 0;
  SPSPRP(m.madof, m.mnodex, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf, m.msc, 0, m.mpar, mspar, m.meqn,
         work, ierr);
  // SPSPRP leaves the length needed for MSICA in MSPAR, so the array is made between the two
  // calls.
  IntVec msica(mspar[mspar::kMsicaRequest - 1]);
  SPRSAS(m.mpar, m.mpmnpc, m.melnod, m.madof, m.msc, m.mpmceq, m.mceqdf, m.meqn, mspar, msica, work,
         0, ierr);
  ASSERT_EQ(ierr, 0);
  // Both arrays are left empty on purpose. The expected output names both, so the first shortage
  // does not end the checking.
  IntVec mtrees, msifa, iwork(100);
  UnitCapture out(kUnit);
  SPRSMB(mspar, msica, mtrees, msifa, m.meqn, iwork, kUnit, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(mspar[0], -2);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "MTREES too small       0       6", "", "MSIFA too small       0      20", "",
                "", "", " *** ERROR RETURN FROM  V E K T A / SPR  LIBRARY ROUTINE : SPRSMB",
                "     WITH ERROR FLAG :   -2", "",
                "     MSICA/MTREES/MSIFA, AND/OR IWORK: NOT GREAT ENOUGH"}));
}

TEST(SparseSymbolic, DiagonalPositionsPointAtTheTrapezoidDiagonals) {
  StructureModel m = test::grid_model(4);
  Prepared s(m);
  ASSERT_EQ(s.result, kSparseSetupDone);
  const int neq = m.mpar[10];
  const int nsuper = s.w(mspar::kSupernodes);
  const MtreesLayout l = mtrees_layout(nsuper, s.w(mspar::kGroups));
  const int rowsum = s.w(mspar::kRowListLength);
  // Walk the trapezoids column by column: the first value of each column is
  // its diagonal.
  int pos = neq + 1;
  for (int sn = 1; sn <= nsuper; ++sn) {
    const int c = s.a.mtrees[l.first_columns + sn] - s.a.mtrees[l.first_columns + sn - 1];
    const int r = s.a.mtrees[l.row_pointers + sn] - s.a.mtrees[l.row_pointers + sn - 1];
    // The start positions follow the row lists in MSIFA and leave out the NEQ values ahead of the
    // trapezoids. Here 12 free nodes give NEQ 72, so the first trapezoid starts at 73.
    EXPECT_EQ(s.a.msifa[rowsum + sn - 1] + neq, pos);
    for (int k = 0; k < c; ++k) {
      EXPECT_EQ(s.a.diagonal[s.a.mtrees[l.first_columns + sn - 1] + k - 1], pos);
      // Column k holds r - k values. With two columns and three rows the diagonals lie at pos and
      // pos + 3, and the next supernode starts at pos + 5.
      pos += r - k;
    }
  }
  // The trapezoids fill the matrix array exactly up to its length in MPAR(12).
  EXPECT_EQ(pos, m.mpar[11] + 1);
  EXPECT_EQ(s.w(1), 66);
}

}  // namespace
}  // namespace tendra::sparse_symbolic_test
