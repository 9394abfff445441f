/*
 * Checks the skyline routines SKYSOL, SKYDET, PRESKY and TSKYMB against closed forms and against
 * LAPACK and BLAS. A matrix is stored by columns from its topmost kept row down to the diagonal,
 * and msky holds the 1-based position of each diagonal. SKYSOL replaces the matrix by its factor
 * and the right-hand side by the solution, so the tests copy whatever they need again. SKYDET
 * reads the pivots that a factorisation left on the diagonals, whereas PRESKY and TSKYMB multiply
 * with the matrix as stored.
 */
#include "linalg/skyline_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::skyline_solver_test {
namespace {

using test::SkylineMatrix;

constexpr int kUnit = 61;

// tridiag(-1, 2, -1) of order n, in skyline storage.
SkylineMatrix second_difference(int n) {
  // Each column after the first starts one row above its diagonal. For n = 4 the diagonals then
  // lie at 1, 3, 5 and 7.
  std::vector<int> tops(n);
  for (int j = 1; j <= n; ++j) tops[j - 1] = j == 1 ? 1 : j - 1;
  SkylineMatrix a;
  a.n = n;
  a.msky = test::pointers_from_tops(tops);
  // The last diagonal is also the last stored term, so its pointer is the length of the storage,
  // 2n - 1 here.
  a.sm.assign(a.msky.back(), 0.0);
  for (int j = 1; j <= n; ++j) {
    a.at(j, j) = 2.0;
    if (j > 1) a.at(j - 1, j) = -1.0;
  }
  return a;
}

TEST(Skysol, SecondDifferenceSystemHasTheClosedFormSolution) {
  // -u'' = 1 discretised: u(i) = i (n + 1 - i) / 2.
  const int n = 40;
  SkylineMatrix a = second_difference(n);
  std::vector<double> b(n, 1.0);
  // The -1 makes it visible that SKYSOL writes the count of negative pivots even when it is zero.
  int ipiv = -1, ierr = 0;
  // The flag before ipiv selects the steps: 1 factorises, 2 also reduces the right-hand side, 3
  // does the complete solution, 4 substitutes forward and back with an existing factor, 5 only
  // forward and 6 only back. The second of the two equation counts is the number of leading
  // equations to eliminate.
  SKYSOL(a.sm, b, a.msky, 1e-12, n, n, 1, -1, 3, ipiv, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ipiv, 0);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(b[i - 1], i * (n + 1.0 - i) / 2.0, 1e-11) << i;
}

TEST(Skysol, RandomBandSystemsAgreeWithLapackDpbsv) {
  std::mt19937 rng(3);
  const int n = 80, kd = 9, nrhs = 3;
  // Full band: every column reaches kd rows up, so LAPACK's band storage holds it exactly.
  SkylineMatrix a = test::random_spd(n, kd, rng);
  std::vector<int> tops(n);
  for (int j = 1; j <= n; ++j) tops[j - 1] = std::max(1, j - kd);
  // The same values stored with columns that reach kd rows up, so that SKYSOL can be run on two
  // profiles of one system.
  SkylineMatrix full;
  full.n = n;
  full.msky = test::pointers_from_tops(tops);
  full.sm.assign(full.msky.back(), 0.0);
  for (int j = 1; j <= n; ++j) {
    for (int i = full.top(j); i <= j; ++i) full.at(i, j) = a.get(i, j);
  }
  // LAPACK keeps the diagonal in the last row of the band array, with each column shifted to suit.
  // With kd = 9 the term (1, 2) goes to row 8 of the second column, index 8 + 10 = 18.
  std::vector<double> ab((kd + 1) * n, 0.0);  // upper band storage
  for (int j = 1; j <= n; ++j) {
    for (int i = full.top(j); i <= j; ++i) ab[(kd + i - j) + (kd + 1) * (j - 1)] = full.get(i, j);
  }
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> b(n * nrhs);
  for (double& v : b) v = val(rng);
  // dpbsv overwrites its right-hand sides with the solution, so b itself is kept for the SKYSOL
  // runs.
  std::vector<double> expected = b;
  int info = 0;
  const int ldab = kd + 1;
  // The trailing 1 is the length of the character argument, which Fortran compilers commonly
  // expect after the ordinary arguments.
  dpbsv_("U", &n, &kd, &nrhs, ab.data(), &ldab, expected.data(), &n, &info, 1);
  ASSERT_EQ(info, 0);

  // The same system in its own (shorter) profile and in the full band.
  for (SkylineMatrix* m : {&a, &full}) {
    // Each profile needs a fresh right-hand side, since SKYSOL returns the solution in the same
    // vector.
    std::vector<double> x = b;
    int ipiv = 0, ierr = 0;
    SKYSOL(m->sm, x, m->msky, 1e-12, n, n, nrhs, -1, 3, ipiv, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < n * nrhs; ++k) EXPECT_NEAR(x[k], expected[k], 1e-12);
  }
}

TEST(Skysol, SubstitutionStepsReproduceTheCompleteSolution) {
  // Factorise, then forward, back or both, equals the complete solution to
  // the last bit, also when only the leading equations are eliminated.
  std::mt19937 rng(5);
  const int n = 30;
  const SkylineMatrix a0 = test::random_spd(n, 6, rng);
  std::vector<double> b0(n);
  for (int i = 0; i < n; ++i) b0[i] = std::sin(i + 1.0);
  // With n - 4 the last four equations are retained instead of eliminated, and the split steps
  // must still agree with the single call.
  for (int neq1 : {n, n - 4}) {
    SkylineMatrix a = a0;
    std::vector<double> full = b0;
    int ipiv = 0, ierr = 0;
    SKYSOL(a.sm, full, a.msky, 1e-12, n, neq1, 1, -1, 3, ipiv, ierr);
    ASSERT_EQ(ierr, 0);

    SkylineMatrix f = a0;
    // Flag 1 only factorises, so a one-entry vector is enough in place of a right-hand side.
    std::vector<double> dummy(1);
    SKYSOL(f.sm, dummy, f.msky, 1e-12, n, neq1, 1, -1, 1, ipiv, ierr);
    ASSERT_EQ(ierr, 0);
    // The factor has to be identical whether or not a right-hand side was carried along.
    EXPECT_EQ(f.sm, a.sm);
    std::vector<double> x = b0;
    // Forward substitution must come before back substitution, because the second works on the
    // vector the first leaves behind.
    SKYSOL(f.sm, x, f.msky, 1e-12, n, neq1, 1, -1, 5, ipiv, ierr);
    SKYSOL(f.sm, x, f.msky, 1e-12, n, neq1, 1, -1, 6, ipiv, ierr);
    std::vector<double> y = b0;
    SKYSOL(f.sm, y, f.msky, 1e-12, n, neq1, 1, -1, 4, ipiv, ierr);
    // Exact comparison is intended: a tolerance would hide a change in the order of the
    // floating-point operations between the combined and the separate steps.
    EXPECT_EQ(x, full) << neq1;
    EXPECT_EQ(y, full) << neq1;
  }
}

TEST(Skysol, SingleEquationAndNegativePivotCount) {
  struct Case {
    double a, b, x;
    int negatives;
  };
  // 4x = 8 gives 2 and -4x = 8 gives -2. A negative pivot is counted but is not an error.
  for (const Case& c : {Case{4, 8, 2, 0}, Case{-4, 8, -2, 1}}) {
    std::vector<double> sm = {c.a}, b = {c.b};
    const std::vector<std::int32_t> msky = {1};
    int ipiv = -1, ierr = 0;
    SKYSOL(sm, b, msky, 1e-12, 1, 1, 1, -1, 3, ipiv, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(b[0], c.x);
    // On success ipiv is the number of negative pivots; after a failed pivot or a bad profile it
    // holds the equation concerned instead.
    EXPECT_EQ(ipiv, c.negatives);
  }
}

TEST(Skysol, PartialEliminationLeavesTheSchurComplement) {
  // Eliminating k leading equations of tridiag(-1, 2, -1) leaves
  // (k + 2) / (k + 1) at (k+1, k+1) and the rest of the matrix unchanged.
  const int n = 8, k = 5;
  SkylineMatrix a = second_difference(n);
  std::vector<double> b(n, 1.0);
  int ipiv = 0, ierr = 0;
  // Flag 2 with k = 5 of 8 equations factorises and reduces the leading part only, leaving a
  // condensed system in equations 6 to 8.
  SKYSOL(a.sm, b, a.msky, 1e-12, n, k, 1, -1, 2, ipiv, ierr);
  ASSERT_EQ(ierr, 0);
  // The pivots run 2, 3/2, 4/3 and so on, so the fifth is 6/5 and the retained diagonal becomes 2
  // - 5/6 = 7/6.
  EXPECT_NEAR(a.get(k + 1, k + 1), (k + 2.0) / (k + 1.0), 1e-14);
  EXPECT_EQ(a.get(k + 2, k + 2), 2.0);
  EXPECT_EQ(a.get(k + 1, k + 2), -1.0);
  // Condensed right-hand side: b(k+1) + (1 + 2 + ... + k) / (k + 1), not
  // divided by the retained pivot; later entries untouched.
  EXPECT_NEAR(b[k], 1.0 + k / 2.0, 1e-14);
  // Equation 7 has no coupling to the eliminated equations 1 to 5, so its load keeps the value 1.
  EXPECT_EQ(b[k + 1], 1.0);
  // Solving the condensed 3 by 3 system by hand and back-substituting gives
  // the full solution i (n + 1 - i) / 2.
  for (int i = k + 1; i <= n; ++i) b[i - 1] = i * (n + 1.0 - i) / 2.0;
  // Back substitution takes entries 6 to 8 as known solution values and fills in 1 to 5. The
  // entries above k therefore have to be in place before this call.
  SKYSOL(a.sm, b, a.msky, 1e-12, n, k, 1, -1, 6, ipiv, ierr);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(b[i - 1], i * (n + 1.0 - i) / 2.0, 1e-13);
}

TEST(Skysol, ZeroPivotFailsAlsoInARetainedEquation) {
  // [1 1; 1 1]: the second pivot is exactly zero.
  for (int neq1 : {2, 1}) {
    // Stored by columns: the terms (1, 1), (1, 2) and (2, 2), with diagonals at positions 1 and 3.
    std::vector<double> sm = {1, 1, 1};
    const std::vector<std::int32_t> msky = {1, 3};
    std::vector<double> b = {1, 1};
    int ipiv = 0, ierr = 0;
    SKYSOL(sm, b, msky, 1e-12, 2, neq1, 1, -1, 1, ipiv, ierr);
    // With NEQ1 = 1 the second equation is only reduced, to 1 - 1 = 0, and the zero is still
    // reported as an error.
    EXPECT_EQ(ierr, -3) << "NEQ1 " << neq1;
    EXPECT_EQ(ipiv, 2);
  }
}

TEST(Skysol, StabilityTestOnlyGuardsEliminatedEquations) {
  // [1 1; 1 1+1e-9]: the second pivot loses nine digits.
  for (int neq1 : {2, 1}) {
    std::vector<double> sm = {1, 1, 1 + 1e-9};
    const std::vector<std::int32_t> msky = {1, 3};
    std::vector<double> b(2);
    int ipiv = 0, ierr = 0;
    SKYSOL(sm, b, msky, 1e-6, 2, neq1, 1, -1, 1, ipiv, ierr);
    // The second diagonal falls from about 1 to 1e-9, below the 1e-6 allowed. That is an error
    // only when equation 2 is itself eliminated; as a retained equation it passes.
    EXPECT_EQ(ierr, neq1 == 2 ? -4 : 0);
  }
}

TEST(Skysol, ReportsPinTheirLayout) {
  UnitCapture out(kUnit);
  int ipiv = 0, ierr = 0;
  std::vector<double> sm = {1, 1, 2, 3, 4, 5};
  std::vector<double> b(3);
  // Column 3 claims a height of 4.
  SKYSOL(sm, b, std::vector<std::int32_t>{1, 2, 6}, 1e-12, 3, 3, 1, kUnit, 1, ipiv, ierr);
  EXPECT_EQ(ierr, -2);
  // NEQ1 = 4 exceeds NEQ = 3 while the profile is still the bad one, so the result -1 shows that
  // the parameters are judged before MSKY.
  SKYSOL(sm, b, std::vector<std::int32_t>{1, 2, 6}, 1e-12, 3, 4, 1, kUnit, 3, ipiv, ierr);
  EXPECT_EQ(ierr, -1);
  std::vector<double> st = {1, 1, 1 + 1e-9};
  // Here the reduced diagonal is 1e-9 against an original of about 1, and the report prints both
  // next to EPS.
  SKYSOL(st, b, std::vector<std::int32_t>{1, 3}, 1e-6, 2, 2, 1, kUnit, 1, ipiv, ierr);
  EXPECT_EQ(ierr, -4);
  const std::string head = " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE SKYSOL";
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "",
                "",
                "",
                head,
                "",
                "     INCORRECT ENTRIES IN MSKY :  J   MSKY(J-1)  MSKY(J)",
                "                                  3          2        6",  //
                "",
                "",
                "",
                head,
                "",
                "     ILLEGAL PARAMETER(S) :  NEQ    NEQ1    NRHS   IFLAG",
                "                               3       4       1       3",  //
                "",
                "",
                "",
                head,
                "",
                "     EQUATION     2  FAILED THE STABILITY TEST",
                "     EPS =  1.0000E-06     A(I,I) =  1.0000E+00     D(I,I) =  1.0000E-09"}));
}

TEST(Skydet, LogDeterminantAndPivotSpreadMatchCholesky) {
  std::mt19937 rng(9);
  const int n = 25;
  SkylineMatrix a = test::random_spd(n, 5, rng);
  std::vector<double> dense = a.dense();
  int info = 0;
  dpotrf_("U", &n, dense.data(), &n, &info, 1);
  ASSERT_EQ(info, 0);
  double logdet = 0.0, dmin = 1e300, dmax = 0.0;
  for (int i = 0; i < n; ++i) {
    // Cholesky gives U'U, so the square of a diagonal term of U is the pivot that SKYSOL leaves
    // behind. The determinant is the product of these squares.
    const double d = dense[i + n * i] * dense[i + n * i];
    logdet += std::log10(d);
    dmin = std::min(dmin, d);
    dmax = std::max(dmax, d);
  }
  std::vector<double> dummy(1);
  int ipiv = 0, ierr = 0;
  // SKYDET works on pivots, so the matrix has to be factorised before it is called.
  SKYSOL(a.sm, dummy, a.msky, 1e-12, n, n, 1, -1, 1, ipiv, ierr);
  double ratio = -1, detlog = 0;
  SKYDET(ratio, detlog, a.sm, a.msky, n, -1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(detlog, logdet, 1e-12);
  EXPECT_NEAR(ratio, dmin / dmax, 1e-13);
}

TEST(Skydet, LogDeterminantOfPivotsWhoseProductLeavesTheDoubleRange) {
  const std::vector<std::vector<double>> cases = {
      {1e200, 1e200, 1e-150, 3.0},      // single pivots far from 1
      std::vector<double>(400, 1e-3),   // a product far below the smallest double
      std::vector<double>(300, -1e5),   // and far above the largest
      {-1e300, 2e-300, -1e300, 0.25}};  // mixed signs and magnitudes
  for (const std::vector<double>& d : cases) {
    const int n = static_cast<int>(d.size());
    std::vector<std::int32_t> msky(n);
    // Every column holds just its diagonal, so the list of values serves directly as a factored
    // matrix.
    for (int i = 0; i < n; ++i) msky[i] = i + 1;
    double logdet = 0.0, dmin = 1e308, dmax = 0.0;
    for (double v : d) {
      // Magnitudes are used because the cases contain negative pivots, for which the logarithm
      // would not exist.
      logdet += std::log10(std::abs(v));
      dmin = std::min(dmin, std::abs(v));
      dmax = std::max(dmax, std::abs(v));
    }
    double ratio = -1, detlog = 0;
    int ierr = 0;
    SKYDET(ratio, detlog, d, msky, n, -1, ierr);
    EXPECT_EQ(ierr, 0);
    // The bound grows with the result: 400 pivots of 1e-3 give a logarithm of -1200, where a fixed
    // 1e-9 would be needlessly tight.
    EXPECT_NEAR(detlog, logdet, 1e-9 * std::max(1.0, std::abs(logdet))) << n << " pivots";
    EXPECT_DOUBLE_EQ(ratio, dmin / dmax) << n << " pivots";
  }
}

TEST(Skydet, TinyOrZeroPivotsFailWithoutALogarithmOfZero) {
  UnitCapture out(kUnit);
  const std::vector<std::int32_t> msky = {1, 2};
  // The -7 is a value no ratio of magnitudes can take, so it shows whether SKYDET set the ratio.
  double ratio = -7, detlog = 0;
  int ierr = 0;
  SKYDET(ratio, detlog, std::vector<double>{1e-40, -1e-39}, msky, 2, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(ratio, -7);  // not set
  // The logarithms -40 and -39 are still summed although the call fails. The printed 0.10000E-38
  // is the larger of the two magnitudes.
  EXPECT_NEAR(detlog, -79.0, 1e-12);
  // Cleared so that the next -1 can only come from the second call.
  ierr = 0;
  SKYDET(ratio, detlog, std::vector<double>{4.0, 0.0}, msky, 2, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  // Unlike the tiny pivots above, an exact zero does set the ratio, and the logarithm stays
  // finite.
  EXPECT_EQ(ratio, 0.0);
  EXPECT_TRUE(std::isfinite(detlog));
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", "",
                                      "***ERROR IN SUBROUTINE SKYDETDIAGONAL TERMS IN STIFFNESS "
                                      "MATRIX IS UNREASONABLE LOW 0.10000E-38",
                                      "", "",
                                      "***ERROR IN SUBROUTINE SKYDETZERO DIAGONAL TERM IN "
                                      "EQUATION       2"}));
}

TEST(Presky, SymmetricProductAgreesWithBlasDsymv) {
  std::mt19937 rng(13);
  const int m = 20, nvec = 2;
  const SkylineMatrix a = test::random_spd(m, 7, rng);
  const std::vector<double> dense = a.dense();
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> x(m * nvec), y0(m * nvec);
  for (double& v : x) v = val(rng);
  for (double& v : y0) v = val(rng);
  for (int iflag : {1, -1, 2, -2}) {
    std::vector<double> expected = y0;
    // The sign of the flag is the sign of the product, and its magnitude tells whether y is
    // overwritten (1) or added to (2). These are alpha and beta of dsymv.
    const double alpha = iflag < 0 ? -1.0 : 1.0;
    const double beta = std::abs(iflag) == 2 ? 1.0 : 0.0;
    const int one = 1;
    for (int j = 0; j < nvec; ++j) {
      dsymv_("U", &m, &alpha, dense.data(), &m, x.data() + j * m, &one, &beta,
             expected.data() + j * m, &one, 1);
    }
    // y starts from y0 for each flag, so a product that added to it instead of overwriting it
    // would differ from the reference.
    std::vector<double> y = y0, v(m);
    int ierr = 0;
    PRESKY(a.sm, x, y, v, a.msky, m, nvec, 1, iflag, 0, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < m * nvec; ++k) EXPECT_NEAR(y[k], expected[k], 1e-13) << iflag;
  }
}

TEST(Presky, DiagonalStorageAndVectorOnlyProduct) {
  const std::vector<double> diag = {2, 3, 4};
  const std::vector<double> x = {1, 1, 2};
  std::vector<double> y = {9, 9, 9}, v(3);
  int ierr = 0;
  // The storage code 0 before the flag means a diagonal matrix, which needs no pointers, and flag
  // 88 leaves the product in v alone: 2*1, 3*1 and 4*2.
  PRESKY(diag, x, y, v, std::vector<std::int32_t>{}, 3, 1, 0, 88, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v, (std::vector<double>{2, 3, 8}));
  EXPECT_EQ(y, (std::vector<double>{9, 9, 9}));
}

TEST(Tskymb, TriangleProductsAgreeWithBlasDtrmv) {
  std::mt19937 rng(17);
  const int m = 15;
  const SkylineMatrix a = test::random_spd(m, 4, rng);
  const std::vector<double> dense = a.dense();
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> x(m);
  for (double& v : x) v = val(rng);
  const int one = 1;
  for (int iflag : {1, 11, 2, 22}) {
    std::vector<double> expected = x;
    // A last digit of 1 multiplies by the upper triangle, a last digit of 2 by its transpose.
    const char trans = iflag % 10 == 1 ? 'N' : 'T';
    dtrmv_("U", &trans, "N", &m, dense.data(), &m, expected.data(), &one, 1, 1, 1);
    std::vector<double> y(m, 0.0), v(m);
    int ierr = 0;
    TSKYMB(a.sm, x, y, v, a.msky, m, 1, 1, iflag, 0, ierr);
    ASSERT_EQ(ierr, 0);
    // The two-digit flags deliver the product in v and must leave y as it was, which is checked
    // after the comparison.
    const std::vector<double>& got = iflag > 10 ? v : y;
    for (int k = 0; k < m; ++k) EXPECT_NEAR(got[k], expected[k], 1e-13) << iflag;
    if (iflag > 10) {
      EXPECT_EQ(y, std::vector<double>(m, 0.0));
    }
  }
}

TEST(Skysol, ColumnOfZeroHeightIsABadProfile) {
  // MSKY(3) = MSKY(2): column 3 would share the diagonal of column 2.
  std::vector<double> sm = {2, 1, 2}, b(3);
  const std::vector<std::int32_t> msky = {1, 3, 3};
  int ipiv = 0, ierr = 0;
  SKYSOL(sm, b, msky, 1e-12, 3, 3, 1, -1, 1, ipiv, ierr);
  EXPECT_EQ(ierr, -2);
  // ipiv names the column whose pointer fails to increase.
  EXPECT_EQ(ipiv, 3);
  std::vector<double> y(3), v(3);
  PRESKY(sm, std::vector<double>(3, 1.0), y, v, msky, 3, 1, 1, 1, 0, ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(Products, IllegalArgumentsAndBadProfilesAreReported) {
  UnitCapture out(kUnit);
  const std::vector<double> sm(10, 1.0), x(3, 1.0);
  std::vector<double> y(3), v(3);
  int ierr = 0;
  // The pointers 3 and 7 give column 3 a height of 4, one more than the rows it can have.
  PRESKY(sm, x, y, v, std::vector<std::int32_t>{1, 3, 7}, 3, 1, 1, 1, kUnit, ierr);
  EXPECT_EQ(ierr, -2);  // column 3 taller than 3
  TSKYMB(sm, x, y, v, std::vector<std::int32_t>{1, 2, 3}, 3, 1, 1, 5, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  // The profile is valid this time, with heights 1, 2 and 2. With every stored term equal to 1 the
  // row sums are 2, 3 and 2, which v holds although the flag is rejected.
  PRESKY(sm, x, y, v, std::vector<std::int32_t>{1, 3, 5}, 3, 1, 1, 7, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(v, (std::vector<double>{2, 3, 2}));  // formed before the flag was judged
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "", "", " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE PRESKY", "",
                "     MSKY IN ERROR :  I, MSKY(I-1), MSKY(I) =       3       3       7",  //
                "", "", "", " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE TSKYMB", "",
                "     ILLEGAL PARAMETER(S) :  M, N, IFLAG =       3       1       5",  //
                "", "", "", " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE PRESKY", "",
                "     ILLEGAL PARAMETER(S) :  M, N, IFLAG =       3       1       7"}));
}

}  // namespace
}  // namespace tendra::skyline_solver_test
