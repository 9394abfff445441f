/*
 * Tests the numeric half of the sparse solver: factorisation, forward and back substitution, and
 * the determinant taken from the pivots. Assembled carries a model through set-up and assembly,
 * after which factorise(), forward() and back() must run in that order on the same SM, since the
 * factor replaces the matrix in place. The first word of MSPAR records the phase reached and
 * blocks the factorisation when it is negative. Expected values come from the matrix saved
 * beforehand or from solving the same systems one at a time.
 */
#include "linalg/sparse_numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "linalg/equation_numbering.h"
#include "linalg/sparse_assembly.h"
#include "linalg/sparse_control.h"
#include "linalg/sparse_symbolic.h"
#include "linalg/tests/sparse_test_support.h"

namespace tendra::sparse_numeric_test {
namespace {

constexpr int kUnit = 74;
using IntVec = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
using test::StructureModel;

// A model prepared and assembled for the sparse solver, with its loads.
struct Assembled {
  StructureModel m;
  IntVec mstruc;
  std::vector<double> sm, b;
  int neq = 0;
  SparseAreas a;

  // The shift is subtracted from the diagonal of each element matrix, so a dof shared by four
  // elements loses four times the shift. A large enough value makes the assembled matrix
  // indefinite.
  explicit Assembled(StructureModel model, double shift = 0.0) : m(std::move(model)) {
    mstruc.assign(test::structure_room(m), 0);
    int lstruc = static_cast<int>(mstruc.size());
    m.mpar[19] = largest_element_dofs(m.madof, m.mpmnpc, m.melnod, m.nel);
    EXPECT_EQ(prepare_sparse_structure(mstruc, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc,
                                       m.mpmceq, m.mceqdf, m.mpar, m.meqn, 0),
              kSparseSetupDone);
    a = sparse_areas(mstruc);
    neq = m.mpar[10];
    sm.assign(m.mpar[11], 0.0);
    b.assign(neq, 0.0);
    const std::vector<double> f = m.dof_loads();
    // Loads on dofs without a positive equation number are dropped; nothing moves them to other
    // equations.
    for (int d = 0; d < m.ndof; ++d) {
      if (m.meqn[d] > 0) b[m.meqn[d] - 1] = f[d];
    }
    // NSV is 0 in the assembly, so an empty vector will do and constraint constants do not reach
    // b.
    std::vector<double> none;
    for (int e = 1; e <= m.nel; ++e) {
      std::vector<double> em = m.kinds[m.kind[e - 1]];
      const int n = m.nedof[e - 1];
      for (int i = 0; i < n; ++i) em[i + n * i] -= shift;
      int ierr = 0;
      SPRADE(em, m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf, a.mspar,
             a.maps, a.msica, a.mtrees, a.msifa, a.iwork, e, n, 0, 0, sm, none, ierr);
      EXPECT_EQ(ierr, 0);
    }
  }
  // Takes the 1-based word number, like the mspar constants.
  int w(int word) const { return a.mspar[word - 1]; }
  // Overwrites sm with the factor. tol[0] is the pivot threshold going in; tol[1] and tol[2] are
  // results.
  int factorise(std::vector<double>& tol, std::vector<double>& rwork, int lpu = 0) {
    int ierr = 0;
    SPRFC1(a.mspar, a.mtrees, a.msifa, sm, tol, a.iwork, rwork, lpu, ierr);
    return ierr;
  }
  int forward(std::vector<double>& rhs, int ldb, int nrhs, std::vector<double>& rwork) {
    int ierr = 0;
    SPRFS1(a.mspar, a.mtrees, a.msifa, sm, rhs, ldb, nrhs, a.iwork, rwork, 0, ierr);
    return ierr;
  }
  int back(std::vector<double>& rhs, int ldb, int nrhs, std::vector<double>& rwork) {
    int ierr = 0;
    SPRBS1(a.mspar, a.mtrees, a.msifa, sm, rhs, ldb, nrhs, a.iwork, rwork, 0, ierr);
    return ierr;
  }
};

TEST(Sprdet, LogDeterminantAndPivotSpread) {
  double ratio = -1, detlog = 0;
  int ierr = 5;
  SPRDET(ratio, detlog, std::vector<double>{2.0, -4.0, 0.5}, 3, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(detlog, std::log10(4.0), 1e-15);
  // The spread is the smallest over the largest absolute pivot, 0.5 / 4. The determinant is -4,
  // and the logarithm takes its absolute value.
  EXPECT_DOUBLE_EQ(ratio, 0.125);

  UnitCapture out(kUnit);
  // With all pivots this small the call fails and prints the largest of them, 2e-39, in the
  // 0.2E-38 form.
  SPRDET(ratio, detlog, std::vector<double>{1e-40, -2e-39}, 2, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_DOUBLE_EQ(ratio, 0.125);  // left as it was
  EXPECT_EQ(out.lines(),
            (Lines{"", "",
                   "***ERROR IN SUBROUTINE SPRDETDIAGONAL TERMS IN STIFFNESS MATRIX IS "
                   "UNREASONABLE LOW 0.20000E-38"}));
}

TEST(Sprdet, ProductsBeyondTheDoubleRangeAndZeroPivots) {
  const double minus_infinity = -std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> d;
    double detlog, ratio;
  };
  // The second case adds 150 + 150 - 120 + log10(4), about 180.6, and its spread is 1e-120 /
  // 1e150. A single zero among ordinary pivots is no error: it gives minus infinity and a spread
  // of 0.
  const std::vector<Case> cases = {
      {std::vector<double>(700, 0.5), 700 * std::log10(0.5), 1.0},
      {{1e150, -1e150, 1e-120, 4.0}, 180 + std::log10(4.0), 1e-270},
      {{3.0, 0.0, -2.0}, minus_infinity, 0.0}};  // the logarithm of a zero determinant
  for (const Case& c : cases) {
    double ratio = -1, detlog = 0;
    int ierr = 5;
    SPRDET(ratio, detlog, c.d, static_cast<int>(c.d.size()), 0, ierr);
    EXPECT_EQ(ierr, 0);
    // The difference of two equal infinities is NaN and the tolerance would be infinite, so this
    // case is compared directly.
    if (std::isinf(c.detlog)) {
      EXPECT_EQ(detlog, c.detlog);
    } else {
      EXPECT_NEAR(detlog, c.detlog, 1e-9 * std::abs(c.detlog));
    }
    EXPECT_DOUBLE_EQ(ratio, c.ratio);
  }
}

TEST(Sprfc1, IndefiniteMatrixCountsItsNegativePivots) {
  Assembled s(test::grid_model(4), 4e8);
  std::vector<double> diag(s.neq);
  // The diagonal has to be saved now because the factorisation writes the pivots over it.
  for (int j = 1; j <= s.neq; ++j) diag[j - 1] = s.sm[s.a.diagonal[j - 1] - 1];
  std::vector<double> tol{1e-12, 0, 0}, rwork(s.w(mspar::kStackReals));
  ASSERT_EQ(s.factorise(tol, rwork), 0);
  int negative = 0;
  double worst = 0.0, trace = 0.0, smallest = s.sm[0];
  for (int j = 1; j <= s.neq; ++j) {
    // The first neq words of SM hold the pivots D.
    negative += s.sm[j - 1] < 0;
    worst = std::max(worst, diag[j - 1] / s.sm[j - 1]);
    trace += diag[j - 1];
    smallest = std::min(smallest, s.sm[j - 1]);
    EXPECT_EQ(s.sm[s.a.diagonal[j - 1] - 1], s.sm[j - 1]);  // D on the trapezoid diagonal
  }
  EXPECT_GT(negative, 0);
  EXPECT_EQ(s.w(mspar::kNegativePivots), negative);
  // tol[1] is the inverse of the largest ratio of original diagonal to pivot: a diagonal of 8
  // reduced to a pivot of 2 gives 4, hence 0.25.
  EXPECT_DOUBLE_EQ(tol[1], 1.0 / worst);
  // The smallest pivot is taken with its sign, so one negative pivot is enough to turn this
  // quotient negative while the trace is positive.
  EXPECT_DOUBLE_EQ(tol[2], trace / smallest);
  EXPECT_LT(tol[2], 0.0);
  EXPECT_EQ(s.w(1), 6);
}

TEST(Sprfc1, SingularMatrixStopsAtTheVanishingPivot) {
  // A free chain can move as a whole without strain, so its last pivot cancels. For a single
  // spring k the pivots are k and k - k * k / k = 0.
  Assembled s(test::free_spring_chain(12));
  std::vector<double> tol{1e-12, 0, 0}, rwork(s.w(mspar::kStackReals));
  UnitCapture out(kUnit);
  EXPECT_EQ(s.factorise(tol, rwork, kUnit), -3);
  EXPECT_EQ(s.w(mspar::kFailedColumn), s.neq);  // the last column eliminated
  // The phase word reads 6 even after this failure, so the return code is what tells a caller that
  // the factor is unusable.
  EXPECT_EQ(s.w(1), 6);
  const Lines lines = out.lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], "     WITH ERROR FLAG :   -3");
  EXPECT_EQ(lines[7], "     OCCURED IN EQUATION:          13");
}

TEST(Sprfc1, TooLittleRealWorkRaisesTheRequest) {
  Assembled s(test::star_model(5));
  const std::vector<double> assembled = s.sm;
  const int needed = s.w(mspar::kStackReals);
  std::vector<double> tol{1e-12, 0, 0}, rwork(needed - 1);
  // One word short gives the same -3 as a vanishing pivot. The request word must still state the
  // full need, so that a caller can enlarge RWORK and try again.
  EXPECT_EQ(s.factorise(tol, rwork), -3);
  EXPECT_EQ(s.w(mspar::kStackReals), needed);
  // The factorisation works in place, so the second attempt has to start from the assembled matrix
  // again.
  s.sm = assembled;
  rwork.resize(needed);
  EXPECT_EQ(s.factorise(tol, rwork), 0);
}

TEST(Sprfc1, RefusesToRunAfterAFailedTreePhase) {
  Assembled s(test::line_model(5));
  s.a.mspar[0] = -3;  // as SPRTRS leaves it after a failure
  const std::vector<double> before = s.sm;
  std::vector<double> tol{1e-12, 0, 0}, rwork(s.w(mspar::kStackReals));
  UnitCapture out(kUnit);
  EXPECT_EQ(s.factorise(tol, rwork, kUnit), -1);
  // A refused run leaves its own phase number negated and does not touch SM.
  EXPECT_EQ(s.w(1), -6);
  EXPECT_EQ(s.sm, before);
  EXPECT_EQ(out.lines().back(),
            "     ERROR FROM PRECEEDING  V E K T A / SPR  ROUTINE IS NOT CLEARED");
}

TEST(Sprfs1, SeveralRightHandSidesWithALeadingDimensionBeyondNeq) {
  Assembled s(test::pipe_in_pipe_model(6));
  std::vector<double> tol{1e-12, 0, 0}, rwork(s.w(mspar::kStackReals));
  const std::vector<double> k = s.sm;
  ASSERT_EQ(s.factorise(tol, rwork), 0);
  const int ldb = s.neq + 3;
  std::vector<double> b(3 * ldb, 99.0);
  for (int c = 0; c < 3; ++c) {
    // The columns are b, 2b and 3b + 1. The three rows below each column keep the marker 99.
    for (int i = 0; i < s.neq; ++i) b[c * ldb + i] = s.b[i] * (c + 1) + (c == 2 ? 1.0 : 0.0);
  }
  ASSERT_EQ(s.forward(b, ldb, 3, rwork), 0);
  EXPECT_EQ(s.w(1), 7);
  ASSERT_EQ(s.back(b, ldb, 3, rwork), 0);
  // Solving each column alone must give the same bits as solving all three together; the single
  // solves reuse the same factor.
  for (int c = 0; c < 3; ++c) {
    std::vector<double> one(s.neq);
    for (int i = 0; i < s.neq; ++i) one[i] = s.b[i] * (c + 1) + (c == 2 ? 1.0 : 0.0);
    ASSERT_EQ(s.forward(one, s.neq, 1, rwork), 0);
    ASSERT_EQ(s.back(one, s.neq, 1, rwork), 0);
    for (int i = 0; i < s.neq; ++i) EXPECT_EQ(b[c * ldb + i], one[i]);
    for (int i = s.neq; i < ldb; ++i) EXPECT_EQ(b[c * ldb + i], 99.0);
  }
  UnitCapture out(kUnit);
  int ierr = 0;
  // A leading dimension below neq would make the columns overlap, so the call is refused. The
  // length note comes out ahead of the general message.
  SPRFS1(s.a.mspar, s.a.mtrees, s.a.msifa, s.sm, b, s.neq - 1, 1, s.a.iwork, rwork, kUnit, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(s.w(1), -2);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{"", " *** ERROR from SPRFS1", "",
                   "LDB < NEQ " + std::string(Line().I(s.neq - 1, 8).I(s.neq, 8).str())}));
  EXPECT_EQ(lines.back(), "     MTREES/MSIFA/SM/B, AND/OR IWORK/RWORK: NOT GREAT ENOUGH");
}

}  // namespace
}  // namespace tendra::sparse_numeric_test
