// The cable solver's band solver against LAPACK's banded Cholesky
// factorisation and solution, and its pivot failures.
#include "bodies/cable/band_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

extern "C" {
// LAPACK follows the Fortran convention: arguments go by address, and the length of the character
// argument is added by value at the end, hence the final 1 in the calls.
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info, std::size_t);
}

namespace tendra::test::band_solver_test {
namespace {

using tendra::cable::BANDEC;

// A symmetric positive definite band in the solver's layout (NEQ rows by
// NBW columns, by columns), with dominant diagonal.
std::vector<double> spd_band(int neq, int nbw, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> K(static_cast<std::size_t>(neq) * nbw, 0.0);
  for (int i = 0; i < neq; ++i) {
    // Element (i, i + k) is stored at k * neq + i. Places beyond the last column of the matrix
    // keep their zero.
    for (int k = 1; k < nbw && i + k < neq; ++k) K[static_cast<std::size_t>(k) * neq + i] = u(gen);
    // The diagonal is at least 2 * nbw - 1, while the at most 2 * (nbw - 1) neighbours in a row
    // are each no larger than 1, so the matrix is positive definite.
    K[i] = 2.0 * nbw + u(gen);
  }
  return K;
}

// B is taken by value because dpbtrs_ overwrites it with the solution.
std::vector<double> lapack_solve(const std::vector<double>& K, std::vector<double> B, int neq,
                                 int nbw, int nrhs) {
  const int kd = nbw - 1, ldab = nbw;
  std::vector<double> ab(static_cast<std::size_t>(ldab) * neq, 0.0);
  // Upper band: AB(kd + 1 + i - j, j) = A(i, j).
  for (int i = 0; i < neq; ++i) {
    for (int k = 0; k < nbw && i + k < neq; ++k) {
      const int j = i + k;
      // For nbw = 6, kd is 5: the diagonal goes to row 5 of the LAPACK array and the outermost
      // band to row 0.
      ab[static_cast<std::size_t>(j) * ldab + (kd + i - j)] = K[static_cast<std::size_t>(k) * neq + i];
    }
  }
  int info = 0;
  dpbtrf_("U", &neq, &kd, ab.data(), &ldab, &info, 1);
  EXPECT_EQ(info, 0);
  dpbtrs_("U", &neq, &kd, &nrhs, ab.data(), &ldab, B.data(), &neq, &info, 1);
  EXPECT_EQ(info, 0);
  return B;
}

TEST(BandSolver, SolutionsAgreeWithLapack) {
  struct Case {
    int neq, nbw, nrhs;
  };
  // The cases include a single equation, a purely diagonal matrix (nbw 1) and a full one (nbw
  // equal to neq).
  for (const Case c : {Case{1, 1, 1}, Case{7, 1, 2}, Case{2, 2, 1}, Case{30, 6, 1},
                       Case{300, 6, 3}, Case{40, 40, 2}, Case{25, 9, 1}}) {
    SCOPED_TRACE(testing::Message() << "NEQ=" << c.neq << " NBW=" << c.nbw);
    const std::vector<double> K0 = spd_band(c.neq, c.nbw, 7U + c.neq);
    std::vector<double> B(static_cast<std::size_t>(c.neq) * c.nrhs);
    for (std::size_t i = 0; i < B.size(); ++i) B[i] = std::sin(0.7 * i) + 0.1;
    const std::vector<double> ref = lapack_solve(K0, B, c.neq, c.nbw, c.nrhs);

    // BANDEC works in place, so it gets copies, and K0 and B stay intact for the split calls.
    std::vector<double> K = K0, X = B;
    int iop = 2, ierr = 0;
    BANDEC(K, X, 5e-10, c.neq, c.nbw, c.nrhs, 0, iop, ierr);
    ASSERT_EQ(ierr, 0);
    for (std::size_t i = 0; i < X.size(); ++i) EXPECT_NEAR(X[i], ref[i], 1e-12 * (1 + std::abs(ref[i])));

    // Decompose once, then solve; and the solve split into its two halves.
    std::vector<double> K1 = K0, X3 = B, X45 = B;
    iop = 1;
    BANDEC(K1, X3, 5e-10, c.neq, c.nbw, c.nrhs, 0, iop, ierr);
    ASSERT_EQ(ierr, 0);
    iop = 3;
    BANDEC(K1, X3, 5e-10, c.neq, c.nbw, c.nrhs, 0, iop, ierr);
    iop = 4;
    BANDEC(K1, X45, 5e-10, c.neq, c.nbw, c.nrhs, 0, iop, ierr);
    iop = 5;
    BANDEC(K1, X45, 5e-10, c.neq, c.nbw, c.nrhs, 0, iop, ierr);
    for (std::size_t i = 0; i < X.size(); ++i) {
      // Exact equality is meant: splitting the work must not change the arithmetic.
      EXPECT_EQ(X3[i], X[i]);
      EXPECT_EQ(X45[i], X[i]);
    }
  }
}

TEST(BandSolver, PivotFailuresAndNegativePivotCount) {
  double rhs[3] = {1, 1, 1};
  int iop = 2, ierr = 0;
  // Rows 1 and 2 of [[1, 1], [1, 1]] leave a reduced pivot of exactly 0.
  std::vector<double> singular = {1, 1, 1, 0};
  BANDEC(singular, rhs, 5e-10, 2, 2, 1, 0, iop, ierr);
  EXPECT_EQ(ierr, -2);
  // Unreduced diagonal 1 + 1e-10, reduced pivot 1e-10 of it.
  std::vector<double> tiny = {1, 1 + 1e-10, 1, 0};
  iop = 2;
  BANDEC(tiny, rhs, 5e-10, 2, 2, 1, 0, iop, ierr);
  // The pivot is not zero, but its ratio of 1e-10 to the diagonal is below the limit of 5e-10,
  // which has its own code.
  EXPECT_EQ(ierr, -3);
  std::vector<double> zero_diagonal = {2, 0, 5};
  iop = 2;
  BANDEC(zero_diagonal, rhs, 5e-10, 3, 1, 1, 0, iop, ierr);
  EXPECT_EQ(ierr, -2);
  std::vector<double> none;
  iop = 2;
  // No equations at all is an input error, -1, distinct from the pivot failures.
  BANDEC(none, rhs, 5e-10, 0, 1, 1, 0, iop, ierr);
  EXPECT_EQ(ierr, -1);
  // [[1, 2], [2, 1]]: pivots 1 and -3.
  std::vector<double> indefinite = {1, 1, 2, 0};
  double b[2] = {3, 3};
  // A negative iop lets negative pivots pass and returns their number in iop. The second pivot is
  // 1 - 2 * 2 / 1 = -3, so the count is 1, and the solution of x + 2y = 3, 2x + y = 3 is (1, 1).
  iop = -2;
  BANDEC(indefinite, b, 5e-10, 2, 2, 1, 0, iop, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(iop, 1);
  EXPECT_NEAR(b[0], 1.0, 1e-15);
  EXPECT_NEAR(b[1], 1.0, 1e-15);
}

}  // namespace
}  // namespace tendra::test::band_solver_test
