/*
 * Checks the tridiagonal QL solver against LAPACK's dstev and a closed form, and the Gram-Schmidt
 * routines against computed projections and small vectors worked by hand. The LAPACK comparison
 * gives each solver call fresh copies of D and E, since both are overwritten, and then sorts or
 * matches the eigenvalues because they come back in convergence order. The orthogonalisation tests
 * take Q from orthonormal_columns or from unit vectors, stored column by column. Where messages
 * matter, a UnitCapture is opened before the call and its lines are compared as exact text.
 */
#include "linalg/tridiagonal_eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/orthogonalisation.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::tridiagonal_eigen_test {
namespace {

constexpr int kUnit = 64;

TEST(Imachc, MachineConstants) {
  // 15 is measured by the routine at run time, so it depends on double arithmetic; the other codes
  // tested here return fixed values.
  EXPECT_EQ(IMACHC(3), 15);
  EXPECT_EQ(IMACHC(10), 0);
  EXPECT_EQ(IMACHC(4), 2147483647);
  EXPECT_EQ(IMACHC(5), 308);
}

TEST(Qls3d, EigenvaluesAndVectorsAgreeWithLapackDstev) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  for (int nt : {2, 7, 40}) {
    std::vector<double> d(nt), e(nt);
    for (double& v : d) v = val(rng);
    for (double& v : e) v = val(rng);
    // E(1) has no place in the matrix. A large value here would spoil the eigenvalues visibly if
    // the solver ever read it.
    e[0] = 123.0;  // ignored
    // dstev expects the n-1 off-diagonals from index 0, so E is passed without its first element;
    // the zero appended below only brings the array back to length nt.
    std::vector<double> dl = d, el(e.begin() + 1, e.end()), zl(nt * nt), work(2 * nt);
    el.push_back(0.0);
    int info = 0;
    dstev_("V", &nt, dl.data(), el.data(), zl.data(), &nt, work.data(), &info, 1);
    ASSERT_EQ(info, 0);

    std::vector<double> d1 = d, e1 = e;
    int ierr = 0;
    QLS3D(d1, e1, nt, 0, ierr);
    ASSERT_EQ(ierr, 0);
    // dstev returns ascending eigenvalues, so sorting makes the comparison index by index valid.
    std::sort(d1.begin(), d1.end());
    for (int i = 0; i < nt; ++i) EXPECT_NEAR(d1[i], dl[i], 1e-13);

    std::vector<double> d2 = d, e2 = e, z(nt * nt);
    QLS3DV(d2, e2, z, nt, 0, ierr);
    ASSERT_EQ(ierr, 0);
    // Each computed pair matches the LAPACK pair of the same eigenvalue up to sign.
    for (int k = 0; k < nt; ++k) {
      // d2 is unsorted, so each eigenvalue looks up its nearest LAPACK partner, and m then selects
      // the matching column of zl.
      const int m =
          static_cast<int>(std::min_element(dl.begin(), dl.end(),
                                            [&](double a, double b) {
                                              return std::abs(a - d2[k]) < std::abs(b - d2[k]);
                                            }) -
                           dl.begin());
      EXPECT_NEAR(d2[k], dl[m], 1e-13);
      double dot = 0.0;
      // Both vectors have unit length, so a dot product of +1 or -1 means the same direction; the
      // sign of an eigenvector is arbitrary.
      for (int i = 0; i < nt; ++i) dot += z[i + nt * k] * zl[i + nt * m];
      EXPECT_NEAR(std::abs(dot), 1.0, 1e-12) << "nt " << nt << " k " << k;
    }

    // The last components alone: the same eigenvalues bit for bit, and the
    // last row of LAPACK's eigenvectors up to sign.
    std::vector<double> d3 = d, e3 = e, last(nt);
    tridiagonal_last_components(d3, e3, last, nt, 0, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < nt; ++k) {
      // Exact equality is intended: the rotations applied to the vectors do not feed back into D
      // and E, so keeping one row or all rows must give identical eigenvalues.
      ASSERT_EQ(d3[k], d2[k]);
      EXPECT_NEAR(std::abs(last[k]), std::abs(z[nt - 1 + nt * k]), 1e-13) << "nt " << nt;
      // The search starts 1e-12 below the eigenvalue so that a LAPACK value smaller by rounding
      // alone is still found.
      const int m =
          static_cast<int>(std::lower_bound(dl.begin(), dl.end(), d3[k] - 1e-12) - dl.begin());
      EXPECT_NEAR(std::abs(last[k]), std::abs(zl[nt - 1 + nt * m]), 1e-12) << "nt " << nt;
    }
  }
}

TEST(Qls3d, DiagonalAndSingleElementMatricesAreLeftAsGiven) {
  // The 9 sits in the ignored E(1). The real off-diagonals are zero, so every eigenvalue is
  // accepted without a rotation, the order of D is kept and Z stays the identity.
  std::vector<double> d = {3, -1, 2}, e = {9, 0, 0}, z(9);
  int ierr = 0;
  QLS3DV(d, e, z, 3, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(d, (std::vector<double>{3, -1, 2}));
  EXPECT_EQ(z, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  std::vector<double> one = {5}, none = {7};
  QLS3D(one, none, 1, 0, ierr);
  EXPECT_EQ(one[0], 5.0);
}

TEST(Qls3d, SecondDifferenceEigenvaluesHaveTheClosedForm) {
  const int nt = 50;
  std::vector<double> d(nt, 2.0), e(nt, -1.0);
  int ierr = 0;
  QLS3D(d, e, nt, 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::sort(d.begin(), d.end());
  for (int k = 1; k <= nt; ++k) {
    // The cosine falls as k grows, so the formula is ascending like the sorted D. For k = 1 it
    // gives 2 - 2*cos(pi/51), about 0.0038.
    EXPECT_NEAR(d[k - 1], 2.0 - 2.0 * std::cos(k * M_PI / (nt + 1)), 1e-13);
  }
}

// Modified Gram-Schmidt on random columns: each projection is taken from the already reduced
// column, which limits the loss of orthogonality. nv must not exceed n, or a later column would be
// reduced to rounding noise before the division by its norm.
std::vector<double> orthonormal_columns(int n, int nv, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> q(n * nv);
  for (double& v : q) v = val(rng);
  for (int k = 0; k < nv; ++k) {
    double* c = q.data() + n * k;
    for (int p = 0; p < k; ++p) {
      const double* a = q.data() + n * p;
      double s = 0;
      for (int i = 0; i < n; ++i) s += a[i] * c[i];
      for (int i = 0; i < n; ++i) c[i] -= s * a[i];
    }
    double r = 0;
    for (int i = 0; i < n; ++i) r += c[i] * c[i];
    for (int i = 0; i < n; ++i) c[i] /= std::sqrt(r);
  }
  return q;
}

TEST(Vrort, MakesTheVectorOrthonormalToTheSet) {
  std::mt19937 rng(43);
  const int n = 30, nv = 8;
  const auto q = orthonormal_columns(n, nv, rng);
  for (int mode : {1, 3, -2}) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = std::cos(i + 0.3 * mode);
    // The nonzero start value shows that VRORT itself sets ierr to 0 on success.
    int ierr = 7;
    VRORT(q, v, 1e-12, n, nv, mode, 0, 0, ierr);
    EXPECT_EQ(ierr, 0) << mode;
    double norm = 0;
    for (double x : v) norm += x * x;
    EXPECT_NEAR(norm, 1.0, 1e-14);
    for (int k = 0; k < nv; ++k) {
      double dot = 0;
      for (int i = 0; i < n; ++i) dot += q[i + n * k] * v[i];
      EXPECT_NEAR(dot, 0.0, 1e-14) << "mode " << mode << " column " << k;
    }
  }
}

// The passes over vectors longer than a block of rows, with a column count
// that is not a multiple of the blocks of columns, against the projection
// (I - Q*Q^T)*v in long double.
TEST(Vrort, LongVectorsAgreeWithTheExactProjectionInEveryMode) {
  std::mt19937 rng(47);
  // 1101 rows are two runs of 512 and a remainder of 77, so full blocks and the tail are both
  // exercised.
  const int n = 2 * 512 + 77, nv = 11;
  const auto q = orthonormal_columns(n, nv, rng);
  std::vector<double> v0(n);
  for (int i = 0; i < n; ++i) v0[i] = std::sin(0.37 * i) + 0.25;
  std::vector<long double> p(v0.begin(), v0.end());
  for (int k = 0; k < nv; ++k) {
    long double c = 0;
    // The coefficient uses the untouched v0, not the partly reduced p, which is the projection as
    // written because the columns of q are orthonormal.
    for (int i = 0; i < n; ++i) c += static_cast<long double>(q[i + n * k]) * v0[i];
    for (int i = 0; i < n; ++i) p[i] -= c * q[i + n * k];
  }
  long double norm = 0;
  for (long double x : p) norm += x * x;
  for (long double& x : p) x /= std::sqrt(norm);
  for (int mode : {1, 2, 3, -1, -2, -3}) {
    std::vector<double> v = v0;
    int ierr = 7;
    VRORT(q, v, 1e-12, n, nv, mode, 0, 0, ierr);
    EXPECT_EQ(ierr, 0) << mode;
    double worst = 0;
    for (int i = 0; i < n; ++i) worst = std::max(worst, std::abs(static_cast<double>(v[i] - p[i])));
    EXPECT_LT(worst, 1e-14) << "mode " << mode;
  }
}

// A vector within 1e-11 of the span of Q keeps, after the first pass,
// components along Q far above TOL: the second pass purges every column and
// the result is orthogonal to Q.
TEST(Vrort, NearlyDependentVectorIsPurgedAgainBySelectivePasses) {
  std::mt19937 rng(53);
  const int n = 700, nv = 6;
  const auto q = orthonormal_columns(n, nv, rng);
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    // The part along Q has norm sqrt(1+4+...+36), about 9.5, while the rest is near 2e-10.
    // Rounding of about 1e-15 in the first pass therefore grows to roughly 1e-5 once the vector is
    // normalised, far above the tolerance of 1e-14.
    v[i] = 1e-11 * std::cos(1.3 * i);
    for (int k = 0; k < nv; ++k) v[i] += (k + 1.0) * q[i + n * k];
  }
  UnitCapture out(kUnit);
  int ierr = 7;
  VRORT(q, v, 1e-14, n, nv, 3, 5, kUnit, ierr);
  EXPECT_GE(ierr, 0);
  const auto lines = out.lines();
  const auto first = std::find(lines.begin(), lines.end(), "     ITERATION NO.    1");
  // Both positions are asserted before the dereference, so a missing trace fails the test instead
  // of reading past the end.
  ASSERT_NE(first, lines.end());
  ASSERT_NE(first + 1, lines.end());
  EXPECT_EQ(*(first + 1), "     NO. OF VECTORS CONTRIBUTING TO THE PURGING :    6");
  double norm = 0;
  for (double x : v) norm += x * x;
  EXPECT_NEAR(norm, 1.0, 1e-14);
  for (int k = 0; k < nv; ++k) {
    double dot = 0;
    for (int i = 0; i < n; ++i) dot += q[i + n * k] * v[i];
    EXPECT_LT(std::abs(dot), 1e-13) << "column " << k;
  }
}

TEST(Vrort, SecondPassPurgesNothingForAnOrthogonalVectorAndTracesIt) {
  // Q = e1, e2 in R^4; v = e3 + e4 is already orthogonal.
  const std::vector<double> q = {1, 0, 0, 0, 0, 1, 0, 0};
  std::vector<double> v = {0, 0, 1, 1};
  UnitCapture out(kUnit);
  int ierr = 7;
  VRORT(q, v, 1e-3, 4, 2, 3, 5, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // e3 + e4 has norm sqrt(2), so normalising alone turns each 1 into sqrt(0.5).
  EXPECT_NEAR(v[2], std::sqrt(0.5), 1e-15);
  // The vector number is 3 because the new vector follows the two columns of Q. Blank lines and
  // spacing are part of the expected text.
  EXPECT_EQ(
      out.lines(),
      (std::vector<std::string>{
          "", "", "", "     REORTHOGONALIZING VECTOR NO.   3",
          "     USING AN ITERATIVE G-S PROCEDURE", "     WITH TOLERANCE         =  1.000E-03  AND",
          "     MAX. NO. OF ITERATIONS =  3", "", "     FIRST PASS :  NO ITERATION", "",
          "     ITERATION NO.    1", "     NO. OF VECTORS CONTRIBUTING TO THE PURGING :    0"}));
}

TEST(Vrort, DependentVectorFailsAndReportsBothRoutines) {
  const std::vector<double> q = {1, 0, 0, 0, 1, 0};
  // v is twice the second column, so the projection leaves nothing to normalise. The report of
  // ORTHO1 comes first, then that of its caller VRORT.
  std::vector<double> v = {0, 2, 0};
  UnitCapture out(kUnit);
  int ierr = 0;
  VRORT(q, v, 1e-10, 3, 2, -1, 0, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", "", "",
                                      " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE ORTHO1",
                                      "     VECTOR IS LINEAR DEPENDENT", "", "", "",
                                      " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE VRORT",
                                      "     VECTOR NO    3 CANNOT BE MADE ORTHOGONAL"}));
}

TEST(Ortho1, SelectivePassCountsOnlyLargeInnerProductsAndUnknownKindDoesNothing) {
  const std::vector<double> q = {1, 0, 0, 0, 1, 0};
  // The inner products with the two columns are 1e-9 and 0.5. Against the tolerance of 1e-6 only
  // the second is purged, hence a count of 1.
  std::vector<double> v = {1e-9, 0.5, 1};
  int npurge = -1, ierr = 0;
  ORTHO1(q, v, 1e-6, 3, 2, 2, 0, 0, npurge, ierr);
  EXPECT_EQ(npurge, 1);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(v[0], 1e-9, 1e-15);  // kept, then normalised by a norm of 1
  EXPECT_EQ(v[1], 0.0);
  std::vector<double> w = {3, 4, 0};
  // Kind 5 is unknown, so w must not even be normalised: it keeps its length of 5.
  ORTHO1(q, w, 1e-6, 3, 2, 5, 0, 0, npurge, ierr);
  EXPECT_EQ(w, (std::vector<double>{3, 4, 0}));
}

TEST(Daxpys, StridedUpdate) {
  std::vector<double> y = {1, 1, 1, 1, 1, 1};
  const std::vector<double> x = {1, 2, 3};
  // The step is 2 in y and 1 in x: y[0], y[2] and y[4] gain 2, 4 and 6, and the elements between
  // stay 1.
  DAXPYS(y, x, 2, 1, 2.0, 3);
  EXPECT_EQ(y, (std::vector<double>{3, 1, 5, 1, 7, 1}));
  // A zero factor and, below, a zero count must both leave y as it was.
  DAXPYS(y, x, 2, 1, 0.0, 3);
  DAXPYS(y, x, 2, 1, 1.0, 0);
  EXPECT_EQ(y, (std::vector<double>{3, 1, 5, 1, 7, 1}));
}

}  // namespace
}  // namespace tendra::tridiagonal_eigen_test
