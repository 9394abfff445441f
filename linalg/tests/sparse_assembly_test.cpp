/*
 * Checks the assembly of element matrices into the supernodal matrix by sending the same elements
 * through the skyline assembly and demanding equal values entry by entry. Both keeps a copy of the
 * model for each solver, because both set-ups write MPAR and the equation numbers. Its constructor
 * has to prepare the two structures before add() can feed elements, and expect_equal() then
 * translates skyline equation numbers into sparse ones. The ascending sort is compared with
 * std::sort, and bad arguments are checked through return codes and messages captured from a unit.
 */
#include "linalg/sparse_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/equation_numbering.h"
#include "linalg/sparse_control.h"
#include "linalg/sparse_symbolic.h"
#include "linalg/tests/sparse_test_support.h"

namespace tendra::sparse_assembly_test {
namespace {

// sparse() defaults to unit 0, so only calls that pass this unit can add lines to a capture.
constexpr int kUnit = 75;
using IntVec = std::vector<std::int32_t>;
using Dense = std::vector<double>;
using test::StructureModel;

TEST(SparseSort, SortsLikeTheStandardLibrary) {
  std::mt19937 rng(5);
  std::vector<IntVec> lists;
  for (int n : {0, 1, 2, 9, 10, 11, 17, 64, 200, 1000, 20000}) {
    IntVec v(n);
    for (auto& x : v) x = std::uniform_int_distribution<int>(-50, 50 + n)(rng);
    lists.push_back(v);
    // Each length also gets an ascending, a descending and a constant list, for n = 3 {0,1,2},
    // {2,1,0} and {4,4,4}, so ordered input and input of nothing but duplicates are covered too.
    IntVec up(n), down(n), equal(n, 4);
    std::iota(up.begin(), up.end(), 0);
    std::iota(down.rbegin(), down.rend(), 0);
    lists.insert(lists.end(), {up, down, equal});
  }
  for (IntVec v : lists) {
    IntVec expected = v;
    std::sort(expected.begin(), expected.end());
    // Starts away from 0, so a sort that leaves the status unwritten fails the check below.
    int status = 7;
    spr_sort_ascending(v, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(v, expected);
  }
}

// Six single-dof nodes; dof 1 fixed, dof 5 prescribed to 0.01, dof 3 the
// slave u3 = 0.02 + 0.5 u2 + 0.25 u4, and a second slave u6 = u4 whose
// element also holds its master. Random symmetric element matrices.
StructureModel constrained_model(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  StructureModel m;
  m.nnodes = 7;
  m.madof = {1, 2, 3, 4, 5, 6, 7, 8};
  m.ndof = 7;
  const std::vector<IntVec> elements{{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 6, 7}, {3, 6}, {7}};
  for (const IntVec& e : elements) {
    m.melnod.insert(m.melnod.end(), e.begin(), e.end());
    m.mpmnpc.push_back(static_cast<int>(m.melnod.size()) + 1);
    const int n = static_cast<int>(e.size());
    Dense k(n * n);
    for (int i = 0; i < n; ++i) {
      // One value goes to both triangles, which makes the matrix exactly symmetric. Diagonal terms
      // lie between 3 and 5, the others between -1 and 1.
      for (int j = 0; j <= i; ++j) k[i + n * j] = k[j + n * i] = val(rng) + (i == j ? 4.0 : 0.0);
    }
    // The index is taken before the matrix is appended, so each element points at a matrix of its
    // own.
    m.kind.push_back(static_cast<int>(m.kinds.size()));
    m.kinds.push_back(k);
    m.nedof.push_back(n);
    ++m.nel;
  }
  // Dofs 2, 4 and 7 have a nonzero status and become the three equations; the four zeros are the
  // dofs that the constraints below must specify.
  m.msc = {0, 1, 0, 1, 0, 0, 2};
  // MCEQDF and TCEQ run in parallel: the slave stands beside the constant c0, then each master
  // beside its factor. The call for dof 3 appends {3, 2, 4} and {0.02, 0.5, 0.25}. The pointer
  // added last is the 1-based start of the next constraint.
  auto constraint = [&](int slave, const IntVec& masters, double c0, const Dense& t) {
    m.mceqdf.push_back(slave);
    m.tceq.push_back(c0);
    m.mceqdf.insert(m.mceqdf.end(), masters.begin(), masters.end());
    m.tceq.insert(m.tceq.end(), t.begin(), t.end());
    m.mpmceq.push_back(static_cast<int>(m.mceqdf.size()) + 1);
  };
  // The slaves come in the order 5, 3, 6, 1, so code reading the constraints cannot count on
  // ascending dofs.
  constraint(5, {}, 0.01, {});
  constraint(3, {2, 4}, 0.02, {0.5, 0.25});
  constraint(6, {4}, 0.0, {1.0});
  constraint(1, {}, -0.03, {});
  m.finish();
  return m;
}

// Value of entry (r, c) of a sparse SM, found through the row list.
double sparse_entry(const SparseAreas& a, const Dense& sm, int r, int c) {
  // Only the lower triangle is stored, so an entry above the diagonal is read from its mirror
  // image.
  if (r < c) std::swap(r, c);
  const int neq = a.mspar[mspar::kEquations - 1];
  const int nsuper = a.mspar[mspar::kSupernodes - 1];
  const MtreesLayout l = mtrees_layout(nsuper, 0);
  const int s = a.maps[neq + c - 1];
  const int first = a.mtrees[l.first_columns + s - 1];
  const int r0 = a.mtrees[l.row_pointers + s - 1];
  const int rows = a.mtrees[l.row_pointers + s] - r0;
  // The table of value starts lies in MSIFA directly behind the row lists, one word for each
  // supernode.
  const int start = a.msifa[a.mspar[mspar::kRowListLength - 1] + s - 1];
  for (int p = 0; p < rows; ++p) {
    if (a.msifa[r0 + p - 1] != r) continue;
    const int k = c - first;
    // The supernode is a trapezoid stored by columns, column k holding rows - k values from its
    // diagonal down. With rows = 4, column 2 starts after 4 + 3 = 7 values, which is 2 * 4 - 2 * 1
    // / 2, and row position p = 3 lies one further. The first neq words of SM are not part of the
    // trapezoids and are skipped.
    return sm[neq + start + k * rows - k * (k - 1) / 2 + (p - k) - 1];
  }
  // A row missing from the list has no storage, which means a zero of the structure.
  return 0.0;
}

// One model assembled twice, as skyline and as sparse matrix. The two numberings differ, so values
// may be compared only through expect_equal().
struct Both {
  StructureModel sky_model, sparse_model;
  IntVec msky, mstruc;
  Dense sky_sm, sparse_sm, sky_sv, sparse_sv;
  SparseAreas a;
  int neq = 0;

  Both(const StructureModel& m, int nsv) : sky_model(m), sparse_model(m) {
    StructureModel& k = sky_model;
    msky.assign(k.ndof, 0);
    IntVec work(1000);
    int ierr = 0;
    k.mpar[19] = largest_element_dofs(k.madof, k.mpmnpc, k.melnod, k.nel);
    PRASS(k.madof, k.mpmnpc, k.melnod, k.msc, k.mpmceq, k.mceqdf, 0, k.mpar, work, k.meqn, msky,
          ierr);
    EXPECT_EQ(ierr, 0);
    neq = k.mpar[10];
    // The sign of NSV selects what is assembled and its size the number of vectors; NSV = 0 still
    // gets one vector of zeros, which keeps the comparison loop valid.
    const int nvec = std::max(1, std::abs(nsv));
    sky_sm.assign(k.mpar[11], 0.0);
    sky_sv.assign(neq * nvec, 0.0);
    StructureModel& s = sparse_model;
    mstruc.assign(test::structure_room(s), 0);
    int lstruc = static_cast<int>(mstruc.size());
    s.mpar[19] = k.mpar[19];
    EXPECT_EQ(prepare_sparse_structure(mstruc, lstruc, s.mnodex, s.madof, s.mpmnpc, s.melnod, s.msc,
                                       s.mpmceq, s.mceqdf, s.mpar, s.meqn, 0),
              kSparseSetupDone);
    // The areas are located from what the set-up wrote into MSTRUC, so this has to follow the
    // preparation.
    a = sparse_areas(mstruc);
    sparse_sm.assign(s.mpar[11], 0.0);
    sparse_sv.assign(neq * nvec, 0.0);
  }
  // Adds element e to both systems, times times over. The vectors start at zero and no loads are
  // passed, so whatever reaches them comes from the element matrix and the constraint constants.
  void add(int e, int nsv, int times = 1) {
    for (int t = 0; t < times; ++t) {
      IntVec meleq(100);
      int ierr = 0;
      StructureModel& k = sky_model;
      ADDEM(k.kinds[k.kind[e - 1]], k.tceq, k.mpar, k.madof, k.meqn, k.mpmnpc, k.melnod, k.mpmceq,
            k.mceqdf, msky, e, k.nedof[e - 1], 0, nsv, sky_sm, sky_sv, meleq, ierr);
      ASSERT_EQ(ierr, 0);
      EXPECT_EQ(sparse(e, nsv, k.nedof[e - 1]), 0);
    }
  }
  int sparse(int e, int nsv, int nedof, int lpu = 0) {
    StructureModel& s = sparse_model;
    int ierr = 0;
    // An element number outside the model borrows the first matrix, so the test can pass e = 0
    // without reading outside the arrays.
    const Dense& em = e >= 1 && e <= s.nel ? s.kinds[s.kind[e - 1]] : s.kinds[0];
    SPRADE(em, s.tceq, s.mpar, s.madof, s.meqn, s.mpmnpc, s.melnod, s.mpmceq, s.mceqdf, a.mspar,
           a.maps, a.msica, a.mtrees, a.msifa, a.iwork, e, nedof, lpu, nsv, sparse_sm, sparse_sv,
           ierr);
    return ierr;
  }
  // Both matrices and vectors in the skyline's equation numbers.
  void expect_equal() const {
    // Indexed by the 1-based skyline equation. Dofs without an equation have numbers that are not
    // positive and are passed over.
    IntVec to_sparse(neq + 1);
    for (int d = 0; d < sky_model.ndof; ++d) {
      if (sky_model.meqn[d] > 0) to_sparse[sky_model.meqn[d]] = sparse_model.meqn[d];
    }
    for (int j = 1; j <= neq; ++j) {
      // MSKY holds the position of each diagonal, so the difference of neighbours is the column
      // height. With diagonals at 9 and 12, column 5 has height 3 and starts at row 3.
      const int top = j == 1 ? 1 : j - (msky[j - 1] - msky[j - 2]) + 1;
      for (int i = 1; i <= j; ++i) {
        // Above the skyline the expected value is zero, so an entry that the sparse side stores
        // there must be zero as well.
        const double sky = i >= top ? sky_sm[msky[j - 1] - (j - i) - 1] : 0.0;
        EXPECT_EQ(sparse_entry(a, sparse_sm, to_sparse[i], to_sparse[j]), sky) << i << "," << j;
      }
    }
    for (std::size_t v = 0; v < sky_sv.size() / neq; ++v) {
      for (int i = 1; i <= neq; ++i) {
        EXPECT_EQ(sparse_sv[v * neq + to_sparse[i] - 1], sky_sv[v * neq + i - 1]) << v << "," << i;
      }
    }
  }
};

TEST(Spradm, ConstraintEliminationEqualsTheSkylineAssembly) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const StructureModel m = constrained_model(seed);
    // One vector, two vectors, two vectors without the matrix, and the matrix alone.
    for (int nsv : {1, 2, -2, 0}) {
      Both both(m, nsv);
      ASSERT_EQ(both.neq, 3);
      ASSERT_EQ(both.sparse_model.mpar[8], 2);  // two prescribed dofs
      for (int e = 1; e <= m.nel; ++e) both.add(e, nsv);
      both.expect_equal();
    }
  }
}

TEST(Spradm, RightHandSideOnlyAndRepeatedElements) {
  const StructureModel m = constrained_model(4);
  Both rhs_only(m, -1), full(m, 1), twice(m, 1);
  for (int e = 1; e <= m.nel; ++e) {
    rhs_only.add(e, -1);
    full.add(e, 1);
    twice.add(e, 1, 2);
  }
  // A negative NSV leaves the matrix at zero, yet the vector must equal the one from the full
  // assembly exactly.
  EXPECT_EQ(rhs_only.sparse_sm, Dense(rhs_only.sparse_sm.size(), 0.0));
  EXPECT_EQ(rhs_only.sparse_sv, full.sparse_sv);
  for (std::size_t i = 0; i < full.sparse_sm.size(); ++i) {
    EXPECT_EQ(twice.sparse_sm[i], 2 * full.sparse_sm[i]);
  }
  twice.expect_equal();
}

TEST(Spradm, ElementsOfAGridLandWhereTheSkylinePutsThem) {
  StructureModel m = test::grid_model(5);
  // The node order changes before either set-up runs, so both number the same shuffled grid.
  m.shuffle_nodes(9);
  Both both(m, 0);
  for (int e = 1; e <= m.nel; ++e) both.add(e, 0);
  both.expect_equal();
}

TEST(Spradm, ReportsBadElementsAndArguments) {
  const StructureModel m = constrained_model(5);
  Both both(m, 1);
  UnitCapture out(kUnit);
  EXPECT_EQ(both.sparse(0, 1, 3, kUnit), -1);
  EXPECT_EQ(out.lines().back(),
            "     INCONSISTENCY IN CONTROL DATA, CHECK VEKTA CONTROL STRUCTURES");
  // NSV = 2 is accepted in the elimination test, 3 is refused.
  EXPECT_EQ(both.sparse(1, 3, 3, kUnit), -2);
  auto lines = out.lines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"     INCORRECT VALUE OF ARGUMENT NSV (=     3)",
                                      "     FOR ELEMENT            1"}));
  // Element 2 has three single-dof nodes, so NEDOF = 4 contradicts the model.
  EXPECT_EQ(both.sparse(2, 1, 4, kUnit), -3);
  EXPECT_EQ(out.lines().back(),
            "     INCONSISTENCY IN CONTROL DATA, CHECK VEKTA CONTROL STRUCTURES");
  // This overwrites the stored work length for all later calls, so it has to come after the other
  // argument checks. Four words are too few for matrix and vector of this three-dof element.
  both.a.mspar[mspar::kAssemblyWork - 1] = 4;
  EXPECT_EQ(both.sparse(2, 1, 3, kUnit), -1);
  EXPECT_EQ(out.lines().back(), "     IWORK: NOT GREAT ENOUGH");
  EXPECT_EQ(both.sparse(2, -1, 3, kUnit), 0);  // the vector alone needs NEDOF words
}

}  // namespace
}  // namespace tendra::sparse_assembly_test
