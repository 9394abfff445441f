/*
 * Compares the element assembly routines with results worked out separately, by dense matrix
 * products or by short hand calculations. ConstrainedModel builds the model arrays and runs PRASS
 * in its constructor, because the assembly calls need the equation numbers in MEQN, the control
 * words in MPAR and, for matrices, the profile in MSKY. The tests then add elements one by one
 * into a skyline matrix and a right-hand side and compare the sums. VECTRA and MATTRA need no
 * model and are checked with a plain rotation. Several error paths also compare the captured
 * message lines.
 */
#include "linalg/assembly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/block_transform.h"
#include "linalg/equation_numbering.h"
#include "linalg/solver_codes.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::assembly_test {
namespace {

// The unit number passed as LPU, so that a UnitCapture on the same number can read the messages
// back.
constexpr int kUnit = 63;
using IntVec = std::vector<std::int32_t>;
using Dense = std::vector<double>;

// Six single-dof nodes; dof 1 fixed, dof 5 prescribed to 0.01, dof 3 the
// slave u3 = 0.02 + 0.5 u2 + 0.25 u4; free dofs 2, 4, 6 get equations 1-3.
struct ConstrainedModel {
  // With one dof per node, MADOF is just 1 to 7 and dof numbers equal node numbers, which
  // full_system relies on. MSC 0 marks dofs that get no equation: dof 1 has no constraint and
  // stays zero, while dofs 3 and 5 appear as slaves in MCEQDF.
  IntVec mpar = IntVec(50, 0), madof{1, 2, 3, 4, 5, 6, 7}, mpmnpc, melnod;
  // MPMCEQ starts with the pointer 1 and so holds one entry more than there are constraints;
  // add_constraint relies on this when it sets the count in MPAR.
  IntVec msc{0, 1, 0, 1, 0, 1}, mpmceq{1}, mceqdf, meqn = IntVec(6, 0), msky = IntVec(6, 0);
  Dense tceq;
  std::vector<IntVec> elements{{1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 6}, {3, 6}};
  std::vector<Dense> matrices, loads;

  explicit ConstrainedModel(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> val(-1.0, 1.0);
    mpmnpc.push_back(1);
    for (const IntVec& e : elements) {
      melnod.insert(melnod.end(), e.begin(), e.end());
      mpmnpc.push_back(static_cast<int>(melnod.size()) + 1);
      const int n = static_cast<int>(e.size());
      Dense k(n * n);
      for (int i = 0; i < n; ++i) {
        // Writing both triangles from one random value keeps the matrix exactly symmetric. The 3
        // added on the diagonal puts those entries between 2 and 4.
        for (int j = 0; j <= i; ++j) k[i + n * j] = k[j + n * i] = val(rng) + (i == j ? 3.0 : 0.0);
      }
      matrices.push_back(k);
      Dense f(n);
      for (double& v : f) v = val(rng);
      loads.push_back(f);
    }
    // The order of these two calls fixes the constraint numbers: dof 5 becomes constraint 1 and
    // dof 3 constraint 2, which MEQN later shows as -1 and -2. Swapping them would break the MEQN
    // values expected in the first test.
    add_constraint(5, {}, 0.01, {});
    add_constraint(3, {2, 4}, 0.02, {0.5, 0.25});
    mpar[0] = 6;
    mpar[1] = static_cast<int>(elements.size());
    mpar[2] = 6;
    IntVec work(1000);
    int ierr = 0;
    // PRASS reads the constraint arrays and the MPAR counts, so it has to follow both
    // add_constraint calls. It fills MEQN and MSKY and sets NEQ and the matrix length in MPAR,
    // from which the tests size SM.
    PRASS(madof, mpmnpc, melnod, msc, mpmceq, mceqdf, 0, mpar, work, meqn, msky, ierr);
    EXPECT_EQ(ierr, 0);
  }
  // TCEQ runs parallel to MCEQDF: the constant c0 sits at the slave's place and each coefficient
  // at its master's. After both calls MCEQDF is 5, 3, 2, 4, TCEQ is 0.01, 0.02, 0.5, 0.25 and
  // MPMCEQ is 1, 2, 5. The list t must be as long as masters, or the entries of later constraints
  // would shift.
  void add_constraint(int slave, const IntVec& masters, double c0, const Dense& t) {
    mceqdf.push_back(slave);
    tceq.push_back(c0);
    mceqdf.insert(mceqdf.end(), masters.begin(), masters.end());
    tceq.insert(tceq.end(), t.begin(), t.end());
    mpmceq.push_back(static_cast<int>(mceqdf.size()) + 1);
    mpar[6] = static_cast<int>(mpmceq.size()) - 1;
  }
  int neq() const { return mpar[10]; }
  // Adds element e, counted from 1, and returns the status of ADDEM. The tests use NSV 1 for
  // matrix and vector, 0 for the matrix alone and -1 for the vector alone.
  int addem(int e, int nsv, Dense& sm, Dense& sv, int lpu = 0) {
    IntVec meleq(10);
    int ierr = 0;
    ADDEM(matrices[e - 1], tceq, mpar, madof, meqn, mpmnpc, melnod, mpmceq, mceqdf, msky, e,
          static_cast<int>(elements[e - 1].size()), lpu, nsv, sm, sv, meleq, ierr);
    return ierr;
  }
  // The unreduced 6 by 6 matrix and load vector.
  void full_system(Dense& k, Dense& f) const {
    // Sizing and clearing here lets the caller pass empty vectors. The sums below go by dof number
    // and ignore statuses and constraints.
    k.assign(36, 0.0);
    f.assign(6, 0.0);
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const int n = static_cast<int>(elements[e].size());
      for (int i = 0; i < n; ++i) {
        f[elements[e][i] - 1] += loads[e][i];
        for (int j = 0; j < n; ++j) {
          k[(elements[e][i] - 1) + 6 * (elements[e][j] - 1)] += matrices[e][i + n * j];
        }
      }
    }
  }
};

// u = T * reduced + c for the model above.
const Dense kT = {0, 1, 0.5,  0, 0, 0,  //
                  0, 0, 0.25, 1, 0, 0,  //
                  0, 0, 0,    0, 0, 1};
// kT is stored by columns, so each printed row is one equation's effect on the six dofs: equation
// 1 moves u2 by 1 and u3 by 0.5. kC is what remains when the equations are all zero.
const Dense kC = {0, 0, 0.02, 0, 0.01, 0};

// MSKY holds the position of each diagonal, counted from 1, and a column is stored from its top
// row down to the diagonal. With MSKY 1, 3, 6, column 3 has height 6 - 3 = 3, so top is 1 and its
// entries are sm[3] to sm[5]. Entries above top stay zero in the dense copy.
Dense skyline_to_dense(const Dense& sm, const IntVec& msky, int n) {
  Dense d(n * n, 0.0);
  for (int j = 1; j <= n; ++j) {
    const int top = j == 1 ? 1 : j - (msky[j - 1] - msky[j - 2]) + 1;
    for (int i = top; i <= j; ++i) {
      d[(i - 1) + n * (j - 1)] = d[(j - 1) + n * (i - 1)] = sm[msky[j - 1] - (j - i) - 1];
    }
  }
  return d;
}

// ADDEM supplies the matrix and the -K c part of the right-hand side, ADDEV the load part, and
// both pass the slave's terms on to its masters. Both loops must therefore finish before sv can be
// compared with T^T (f - K c).
TEST(Addem, ConstraintEliminationEqualsTheHandPartitionedSystem) {
  ConstrainedModel m(21);
  ASSERT_EQ(m.neq(), 3);
  ASSERT_EQ(m.mpar[8], 1);  // one prescribed dof
  Dense sm(m.mpar[11], 0.0), sv(3, 0.0);
  for (int e = 1; e <= m.mpar[1]; ++e) ASSERT_EQ(m.addem(e, 1, sm, sv), 0);
  IntVec meleq(10);
  for (int e = 1; e <= m.mpar[1]; ++e) {
    int ierr = 0;
    ADDEV(m.loads[e - 1], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf,
          e, static_cast<int>(m.elements[e - 1].size()), 0, sv, meleq, ierr);
    ASSERT_EQ(ierr, 0);
  }

  // Reduced system by hand: T^T K T and T^T (f - K c).
  Dense k, f;
  m.full_system(k, f);
  const int six = 6, three = 3, one = 1;
  const double p1 = 1.0, m1 = -1.0, zero = 0.0;
  Dense kt(18), reduced(9);
  // The trailing 1, 1 are the lengths of the two character arguments, which the Fortran calling
  // convention places after the declared ones.
  dgemm_("N", "N", &six, &three, &six, &p1, k.data(), &six, kT.data(), &six, &zero, kt.data(), &six,
         1, 1);
  dgemm_("T", "N", &three, &three, &six, &p1, kT.data(), &six, kt.data(), &six, &zero,
         reduced.data(), &three, 1, 1);
  Dense rhs = f;
  // With factors -1 and 1, dgemm_ updates the copy of f in place to f - K c.
  dgemm_("N", "N", &six, &one, &six, &m1, k.data(), &six, kC.data(), &six, &p1, rhs.data(), &six, 1,
         1);
  Dense reduced_rhs(3);
  dgemm_("T", "N", &three, &one, &six, &p1, kT.data(), &six, rhs.data(), &six, &zero,
         reduced_rhs.data(), &three, 1, 1);

  const Dense got = skyline_to_dense(sm, m.msky, 3);
  // A tolerance is needed because the two routes combine the same terms in a different order and
  // round differently.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], reduced[i], 1e-14) << i;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sv[i], reduced_rhs[i], 1e-14) << i;

  // The full displacement from the reduced solution satisfies the constraints.
  Dense u(6, 0.0);
  const Dense x = {1.0, 2.0, 3.0};
  EXPECT_EQ(m.mpar[2], 6);
  EXPECT_EQ(m.meqn, (IntVec{0, 1, -2, 2, -1, 3}));
  EXPEQV(x, m.tceq, m.mpmceq, m.mceqdf, m.meqn, 1.0, 1.0, 6, u);
  EXPECT_EQ(u, (Dense{0.0, 1.0, 0.02 + 0.5 + 0.5, 2.0, 0.01, 3.0}));
  // The second call reuses u without clearing it and must double every value. EXPEQV adds to its
  // output, so a caller that wants fresh displacements has to zero u first.
  EXPEQV(x, m.tceq, m.mpmceq, m.mceqdf, m.meqn, 1.0, 1.0, 6, u);
  EXPECT_EQ(u, (Dense{0.0, 2.0, 2 * (0.02 + 0.5 + 0.5), 4.0, 0.02, 6.0}));
}

// Both runs visit the same elements in the same order, so the two vectors can be compared for
// exact equality.
TEST(Addem, NegativeNsvAddsOnlyTheRightHandSide) {
  ConstrainedModel m(22);
  Dense sm1(m.mpar[11], 0.0), sv1(3, 0.0), sm2(m.mpar[11], 0.0), sv2(3, 0.0);
  for (int e = 1; e <= m.mpar[1]; ++e) {
    ASSERT_EQ(m.addem(e, 1, sm1, sv1), 0);
    ASSERT_EQ(m.addem(e, -1, sm2, sv2), 0);
  }
  EXPECT_EQ(sm2, Dense(m.mpar[11], 0.0));
  EXPECT_EQ(sv2, sv1);
}

TEST(Addem, OneVectorPerPrescribedDof) {
  // Three single-dof nodes in one element; dofs 1 and 3 prescribed.
  IntVec mpar(50, 0), madof{1, 2, 3, 4}, mpmnpc{1, 4}, melnod{1, 2, 3}, msc{0, 1, 0};
  // The pointers 1, 2, 3 give each constraint one entry, the slave itself, and no masters. Dof 2
  // is then the single equation.
  IntVec mpmceq{1, 2, 3}, mceqdf{1, 3}, meqn(3), msky(3), work(1000);
  const Dense tceq{0.1, 0.2};
  mpar[0] = 3, mpar[1] = 1, mpar[2] = 3, mpar[6] = 2;
  int ierr = 0;
  PRASS(madof, mpmnpc, melnod, msc, mpmceq, mceqdf, 0, mpar, work, meqn, msky, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(mpar[8], 2);
  const Dense em = {4, 1, 2, 1, 5, 3, 2, 3, 6};
  // With one equation and NSV 2, sv holds two vectors of length 1, one after the other.
  Dense sm(1, 0.0), sv(2, 0.0);
  IntVec meleq(3);
  ADDEM(em, tceq, mpar, madof, meqn, mpmnpc, melnod, mpmceq, mceqdf, msky, 1, 3, 0, 2, sm, sv,
        meleq, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(sm[0], 5.0);
  EXPECT_NEAR(sv[0], -0.1 * 1.0, 1e-15);  // vector of dof 1: -c0 * K(2, 1)
  EXPECT_NEAR(sv[1], -0.2 * 3.0, 1e-15);  // vector of dof 3: -c0 * K(2, 3)

  UnitCapture out(kUnit);
  // NSV is 3 although two dofs are prescribed, so the call must fail. The first five captured
  // lines are the common heading, hence the checks at index 5 and 6.
  ADDEM(em, tceq, mpar, madof, meqn, mpmnpc, melnod, mpmceq, mceqdf, msky, 1, 3, kUnit, 3, sm, sv,
        meleq, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "     Incorrect value of argument NSV (=       3)");
  EXPECT_EQ(lines[6], "     when calling  ADDEM  for element        1");
}

TEST(Addem, SlaveWithUnitMasterAddsItsRowAndColumnToTheMaster) {
  // Two single-dof nodes in one element, u2 = u1: the 2 by 2 element matrix
  // collapses onto equation 1 as K11 + 2 K12 + K22.
  IntVec mpar(50, 0), madof{1, 2, 3}, mpmnpc{1, 3}, melnod{1, 2}, msc{1, 0};
  IntVec mpmceq{1, 3}, mceqdf{2, 1}, meqn(2), msky(2), work(1000);
  const Dense tceq{0.0, 1.0};
  mpar[0] = 2, mpar[1] = 1, mpar[2] = 2, mpar[6] = 1;
  int ierr = 0;
  PRASS(madof, mpmnpc, melnod, msc, mpmceq, mceqdf, 0, mpar, work, meqn, msky, ierr);
  ASSERT_EQ(ierr, 0);
  const Dense em = {3, 0.5, 0.5, 7};
  // The right-hand side may stay empty because the call below passes NSV 0.
  Dense sm(1, 0.0), sv;
  MADDEM(kSolverSkyline, em, tceq, mpar, madof, meqn, mpmnpc, melnod, mpmceq, mceqdf, msky, 1, 2, 0,
         0, sm, sv, ierr);
  ASSERT_EQ(ierr, 0);
  // This is 3 + 1 + 7 = 11. The coupling term counts twice because K12 and K21 both land on the
  // same diagonal.
  EXPECT_EQ(sm[0], 3 + 2 * 0.5 + 7);
}

TEST(Maddem, RejectsLargeElementsAndUnknownSolvers) {
  ConstrainedModel m(23);
  Dense sm(m.mpar[11], 0.0), sv(3, 0.0);
  UnitCapture out(kUnit);
  int ierr = 0;
  // The element matrix has nine values, so NEDOF 1001 has to be refused before any of it is used.
  MADDEM(kSolverSkyline, m.matrices[0], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod,
         m.mpmceq, m.mceqdf, m.msky, 1, 1001, kUnit, 1, sm, sv, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(sm, Dense(m.mpar[11], 0.0));
  MADDEM(3, m.matrices[0], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf,
         m.msky, 1, 3, kUnit, 1, sm, sv, ierr);
  EXPECT_EQ(ierr, -2);
  MADDEM(kSolverSkyline, m.matrices[0], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod,
         m.mpmceq, m.mceqdf, m.msky, 9, 3, kUnit, 1, sm, sv, ierr);  // no element 9
  EXPECT_EQ(ierr, -3);
  // Repeats the bad element number with kSolverNone. The expected lines hold a single report for
  // element 9, so the two calls together print it once.
  MADDEM(kSolverNone, m.matrices[0], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq,
         m.mceqdf, m.msky, 9, 3, kUnit, 1, sm, sv, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "  *** ERROR IN MADDEM ***", "",
                "  *** ILLEGAL NEDOF =      1001 >       1000 = MXNEDO ***",                //
                "", "  *** ERROR IN MADDEM ***", "", "  *** ILLEGAL SOLVER  :          3",  //
                "", "", "", " *** ERROR return from a VEKTA library routine", "",
                "     Inconsistent control information encountered",
                "     during assembly of element no.       9", "",
                "     Detected by subroutine ADDEM",  //
                "", "  *** ERROR IN MADDEM ***"}));
}

TEST(Addem, FixedElementChangesNothing) {
  // Element 1 holds only node 1, whose dof is fixed.
  IntVec mpar(50, 0), madof{1, 2, 3, 4}, mpmnpc{1, 2, 4}, melnod{1, 2, 3}, msc{0, 1, 1};
  IntVec mpmceq{1}, mceqdf, meqn(3), msky(3), work(1000);
  mpar[0] = 3, mpar[1] = 2, mpar[2] = 3;
  int ierr = 0;
  PRASS(madof, mpmnpc, melnod, msc, mpmceq, mceqdf, 0, mpar, work, meqn, msky, ierr);
  ASSERT_EQ(ierr, 0);
  Dense sm(mpar[11], 0.0), sv(2, 0.0);
  IntVec meleq(3);
  // Dof 1 has equation 0 and no constraint, so the stiffness 5.0 has no row to go to, and its zero
  // displacement adds nothing to the right-hand side.
  ADDEM(Dense{5.0}, Dense{}, mpar, madof, meqn, mpmnpc, melnod, mpmceq, mceqdf, msky, 1, 1, 0, 1,
        sm, sv, meleq, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(sm, Dense(mpar[11], 0.0));
  EXPECT_EQ(sv, Dense(2, 0.0));
}

// Rotation about z by 30 degrees.
Dense rotation() {
  // Stored by columns: t[0] and t[1] are cosine and sine, t[3] is minus the sine. T times (1, 2)
  // is then about (-0.134, 2.232).
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  return {c, s, 0, -s, c, 0, 0, 0, 1};
}

TEST(Vectra, TransformsOneBlockByTOrItsTranspose) {
  const Dense t = rotation();
  Dense v = {9, 1, 2, 3, 9}, w(3);
  int ierr = 0;
  // The arguments 5, 3, 2 are the vector length M, the block size N and the first entry I0,
  // counted from 1, so the block is v[1] to v[3]. The 9s on either side reveal a write outside it.
  VECTRA(t, v, w, 5, 3, 2, 1, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(v[1], t[0] * 1 + t[3] * 2, 1e-15);
  EXPECT_NEAR(v[2], t[1] * 1 + t[4] * 2, 1e-15);
  EXPECT_EQ(v[3], 3.0);
  EXPECT_EQ(v[0], 9.0);
  EXPECT_EQ(v[4], 9.0);
  VECTRA(t, v, w, 5, 3, 2, 2, 0, ierr);  // back again
  EXPECT_NEAR(v[1], 1.0, 1e-15);
  EXPECT_NEAR(v[2], 2.0, 1e-15);
  const Dense keep = v;
  // A selector of 3 is neither direction: the vector stays as it is and the status is still 0.
  VECTRA(t, v, w, 5, 3, 2, 3, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v, keep);

  UnitCapture out(kUnit);
  VECTRA(t, v, w, 5, 3, 4, 1, kUnit, ierr);  // I0 + N - 1 = M + 1
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "", "", " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE VECTRA", "", "",
                "     ILLEGAL MATRIX DIMENSION(S) :  M, N  =       5       3",
                "     AND/OR SUBMATRIX POSITION            =       4"}));
}

TEST(Mattra, RotatesOneNodesRowsAndColumns) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  const int M = 7, I0 = 3;
  Dense a(M * M);
  for (int i = 0; i < M; ++i) {
    for (int j = 0; j <= i; ++j) a[i + M * j] = a[j + M * i] = val(rng);
  }
  // G is the identity with T placed at rows and columns 3 to 5, so the dense product G^T A G gives
  // the full matrix that MATTRA must reach by changing one block of rows and columns.
  Dense g(M * M, 0.0);
  for (int i = 0; i < M; ++i) g[i + M * i] = 1.0;
  const Dense t = rotation();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) g[(I0 - 1 + i) + M * (I0 - 1 + j)] = t[i + 3 * j];
  }
  Dense ag(M * M), expected(M * M);
  const double one = 1.0, zero = 0.0;
  dgemm_("N", "N", &M, &M, &M, &one, a.data(), &M, g.data(), &M, &zero, ag.data(), &M, 1, 1);
  dgemm_("T", "N", &M, &M, &M, &one, g.data(), &M, ag.data(), &M, &zero, expected.data(), &M, 1, 1);
  Dense w(3);
  int ierr = 0;
  Dense same = a;
  // With the identity as T the matrix must come back without any rounding, so plain equality is
  // used.
  MATTRA(Dense{1, 0, 0, 0, 1, 0, 0, 0, 1}, same, w, M, 3, I0, 0, ierr);
  EXPECT_EQ(same, a);
  MATTRA(t, a, w, M, 3, I0, 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (int k = 0; k < M * M; ++k) EXPECT_NEAR(a[k], expected[k], 1e-14) << k;
  // I0 6 with a block of 3 would reach row 8 of a 7 by 7 matrix.
  MATTRA(t, a, w, M, 3, 6, 0, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST(Addev7, AddsLikeAddevAndReportsUnderItsOwnName) {
  ConstrainedModel m(5);
  Dense a(3, 0.0), b(3, 0.0);
  IntVec work(10);
  for (int e = 1; e <= m.mpar[1]; ++e) {
    const int n = static_cast<int>(m.elements[e - 1].size());
    int ierr = 0;
    ADDEV(m.loads[e - 1], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf,
          e, n, 0, a, work, ierr);
    ASSERT_EQ(ierr, 0);
    // Starting from 7 shows that ADDEV7 sets the status to 0 itself on success.
    ierr = 7;
    ADDEV7(m.loads[e - 1], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq,
           m.mceqdf, e, n, kUnit, b, work, ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_EQ(a, b);

  UnitCapture out(kUnit);
  // There is no element 0, and element 2 has three dofs, not four. Both calls must fail and leave
  // b unchanged.
  for (const auto& [iel, nedof] : {std::pair{0, 3}, std::pair{2, 4}}) {
    int ierr = 0;
    ADDEV7(m.loads[0], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf,
           iel, nedof, kUnit, b, work, ierr);
    EXPECT_LT(ierr, 0);
  }
  EXPECT_EQ(a, b);
  const std::vector<std::string> one{"",
                                     "",
                                     "",
                                     " *** ERROR return from a VEKTA library routine",
                                     "",
                                     "     Inconsistent control information encountered",
                                     "     during assembly of element no.       0",
                                     "",
                                     "     Detected by subroutine ADDEV7"};
  std::vector<std::string> both = one;
  both.insert(both.end(), one.begin(), one.end());
  // Each report is nine lines long, so index 15 = 9 + 6 is the element line of the second one.
  both[15] = "     during assembly of element no.       2";
  EXPECT_EQ(out.lines(), both);
}

TEST(Addem7, AddsTheMatrixLikeAddemAndReportsUnderItsOwnName) {
  ConstrainedModel m(6);
  Dense a(m.mpar[11], 0.0), sv(3, 0.0), b(m.mpar[11], 0.0);
  IntVec meleq(10);
  for (int e = 1; e <= m.mpar[1]; ++e) {
    // NSV 0 limits ADDEM to the matrix, the counterpart of ADDEM7, which takes no right-hand side.
    // The check on sv after the loop confirms that it stays zero.
    ASSERT_EQ(m.addem(e, 0, a, sv), 0);
    int ierr = 7;
    ADDEM7(m.matrices[e - 1], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq,
           m.mceqdf, m.msky, e, static_cast<int>(m.elements[e - 1].size()), kUnit, b, meleq,
           ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_EQ(a, b);
  EXPECT_EQ(sv, Dense(3, 0.0));

  UnitCapture out(kUnit);
  int ierr = 0;
  // The model has five elements, so number 9 is refused, and b must still equal a afterwards.
  ADDEM7(m.matrices[0], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf,
         m.msky, 9, 3, kUnit, b, meleq, ierr);
  EXPECT_LT(ierr, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "", "", "", " *** ERROR return from a VEKTA library routine", "",
                             "     Inconsistent control information encountered",
                             "     during assembly of element no.       9", "",
                             "     Detected by subroutine ADDEM7"}));
}

}  // namespace
}  // namespace tendra::assembly_test
