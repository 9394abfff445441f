/*
 * Checks the complex skyline solver COMSOL, the product DC_PRESKY and the dot products CDOTPR and
 * CDOTRI against LAPACK, BLAS and hand-worked numbers. Matrices start as column profiles, taken
 * from the beam line assembly or from a list of top rows, and are then filled and handed over as
 * interleaved real and imaginary doubles. COMSOL works in place on its matrix and right-hand side,
 * so a test that needs the original terms again works on copies or rebuilds the matrix. A dense
 * copy of the same matrix feeds the reference routines. The refusal tests also capture the print
 * unit and compare its text.
 */
#include "viv_module/response/complex_skyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/tests/beam_line_model.h"

extern "C" {
// Fortran compilers commonly append the length of each character argument, by value, after the
// listed arguments. That is the trailing std::size_t here and the two in zsymm_, for SIDE and
// UPLO; the callers pass 1 for them.
void zsysv_(const char* uplo, const int* n, const int* nrhs, std::complex<double>* a,
            const int* lda, int* ipiv, std::complex<double>* b, const int* ldb,
            std::complex<double>* work, const int* lwork, int* info, std::size_t);
void zsymm_(const char* side, const char* uplo, const int* m, const int* n,
            const std::complex<double>* alpha, const std::complex<double>* a, const int* lda,
            const std::complex<double>* b, const int* ldb, const std::complex<double>* beta,
            std::complex<double>* c, const int* ldc, std::size_t, std::size_t);
}

namespace tendra::test::complex_skyline_test {
namespace {

using cplx = std::complex<double>;
// Print unit for the calls whose text is compared. Passing -1 to COMSOL instead asks for no
// printing, which also changes the status of a failed stability test.
constexpr int kUnit = 63;

// A complex symmetric matrix in skyline storage (2 doubles per term).
struct ComplexSkyline {
  int n = 0;
  // msky[j - 1] is the 1-based position of the diagonal of column j, which is the last term of
  // that column. Column tops 1, 1, 3 give 1, 3, 4: column 2 holds two terms and column 3 its
  // diagonal alone.
  std::vector<std::int32_t> msky;
  std::vector<double> a;

  // The difference of neighbouring pointers is the column height. With msky 1, 3, 4, top(2) = 2 -
  // (3 - 1) + 1 = 1 and top(3) = 3 - (4 - 3) + 1 = 3. Column 1 has no pointer before it, so it is
  // answered apart.
  int top(int j) const { return j == 1 ? 1 : j - (msky[j - 1] - msky[j - 2]) + 1; }
  // Counts back from the diagonal: with msky 1, 3, 4, at(1, 2) = 2 * (3 - 1 - 1) = 2 and at(2, 2)
  // = 4. A row above top(j) would land in an earlier column, which is why get tests the top first.
  std::size_t at(int i, int j) const {  // i <= j, i >= top(j): offset in doubles
    return 2 * static_cast<std::size_t>(msky[j - 1] - (j - i) - 1);
  }
  cplx get(int i, int j) const {
    // The lower triangle mirrors the upper without conjugation, because the matrix is symmetric
    // and not Hermitian.
    if (i > j) std::swap(i, j);
    if (i < top(j)) return 0.0;
    return {a[at(i, j)], a[at(i, j) + 1]};
  }
  // Column-major dense copy, both triangles.
  std::vector<cplx> dense() const {
    std::vector<cplx> d(static_cast<std::size_t>(n) * n);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) d[(i - 1) + static_cast<std::size_t>(j - 1) * n] = get(i, j);
    }
    return d;
  }
};

// Turns the first stored row of each column into pointers and zero values. Tops 1, 2, 2, 4 give
// heights 1, 1, 2, 1 and pointers 1, 2, 4, 5, hence ten doubles. A top must lie between 1 and its
// column number, or the column would lose its diagonal or reach above row 1.
ComplexSkyline from_tops(const std::vector<int>& tops) {
  ComplexSkyline m;
  m.n = static_cast<int>(tops.size());
  int pos = 0;
  for (int j = 1; j <= m.n; ++j) {
    pos += j - tops[j - 1] + 1;
    m.msky.push_back(pos);
  }
  m.a.assign(2 * static_cast<std::size_t>(pos), 0.0);
  return m;
}

// The profile of a clamped line of 3-D beam elements as the assembly numbers
// it, in the natural node order or a shuffled one.
std::vector<std::int32_t> beam_line_profile(int nodes, bool shuffled) {
  LineModel line = shuffled ? make_line(nodes, nodes - 1.0, shuffled_numbers(nodes, 77))
                            : make_line(nodes, nodes - 1.0);
  line.set_status(0, {0, 1, 2, 3, 4, 5}, 0);
  const AssembledLine a = assemble_line(line, BeamSection{}, shuffled ? -1 : 1);
  reset_solver_dispatch_state();
  EXPECT_EQ(a.ierr, 0);
  // The first neq entries of mstruc are the diagonal pointers, one per equation, in the form msky
  // has here.
  return {a.mstruc.begin(), a.mstruc.begin() + a.neq};
}

// Random complex values on the profile; the diagonal dominates each row so
// that no pivot is lost, and its imaginary part (damping) is of the same order.
ComplexSkyline random_on_profile(const std::vector<std::int32_t>& msky, unsigned seed) {
  ComplexSkyline m;
  m.n = static_cast<int>(msky.size());
  m.msky = msky;
  m.a.assign(2 * static_cast<std::size_t>(msky.back()), 0.0);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  // This fills the diagonal too. Those values are replaced below once the row sums are known, and
  // the sums read just the terms above the diagonal.
  for (double& v : m.a) v = val(rng);
  std::vector<double> row(m.n, 0.0);
  for (int j = 1; j <= m.n; ++j) {
    for (int i = m.top(j); i < j; ++i) {
      // A stored term (i, j) stands in row i and, by symmetry, in row j, so its modulus counts
      // towards both sums.
      row[i - 1] += std::abs(m.get(i, j));
      row[j - 1] += std::abs(m.get(i, j));
    }
  }
  for (int j = 1; j <= m.n; ++j) {
    // The real part alone exceeds the off-diagonal moduli of the row by 1, whatever the imaginary
    // part. A row sum of 4 gives a real part of 5 and an imaginary part between -2.5 and 2.5.
    m.a[m.at(j, j)] = 1.0 + row[j - 1];
    m.a[m.at(j, j) + 1] = 0.5 * val(rng) * (1.0 + row[j - 1]);
  }
  return m;
}

// n counts complex entries, so each column takes 2 * n doubles and the columns follow each other
// without gaps.
std::vector<double> random_columns(int n, int nrhs, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> b(2 * static_cast<std::size_t>(n) * nrhs);
  for (double& v : b) v = val(rng);
  return b;
}

// LAPACK's solution of the dense complex symmetric system.
std::vector<double> zsysv_solution(const ComplexSkyline& m, const std::vector<double>& b,
                                   int nrhs) {
  // zsysv_ overwrites the matrix with its factors and the right-hand side with the solution, so
  // both are local copies and the caller's m and b stay as they were. m.n serves as the order and
  // as both leading dimensions.
  std::vector<cplx> a = m.dense();
  std::vector<cplx> x(b.size() / 2);
  for (std::size_t k = 0; k < x.size(); ++k) x[k] = {b[2 * k], b[2 * k + 1]};
  std::vector<int> ipiv(m.n);
  const int lwork = 64 * m.n;
  std::vector<cplx> work(lwork);
  int info = 0;
  zsysv_("U", &m.n, &nrhs, a.data(), &m.n, ipiv.data(), x.data(), &m.n, work.data(), &lwork, &info,
         1);
  EXPECT_EQ(info, 0);
  std::vector<double> out(b.size());
  for (std::size_t k = 0; k < x.size(); ++k) {
    out[2 * k] = x[k].real();
    out[2 * k + 1] = x[k].imag();
  }
  return out;
}

// max |x - y| / max |y| over complex entries.
double relative_difference(const std::vector<double>& x, const std::vector<double>& y) {
  // One largest error is set against one largest entry, so small entries are not judged by their
  // own size. y needs a nonzero entry: with y all zero the quotient is NaN or infinite and
  // EXPECT_LT fails.
  double diff = 0.0, size = 0.0;
  for (std::size_t k = 0; k + 1 < y.size(); k += 2) {
    diff = std::max(diff, std::hypot(x[k] - y[k], x[k + 1] - y[k + 1]));
    size = std::max(size, std::hypot(y[k], y[k + 1]));
  }
  return diff / size;
}

struct Profile {
  std::string name;
  std::vector<std::int32_t> msky;
};

std::vector<Profile> real_profiles() {
  return {{"natural beam line", beam_line_profile(30, false)},
          {"renumbered beam line", beam_line_profile(30, true)}};
}

TEST(Comsol, EveryJobSequenceSolvesAsLapackZsysv) {
  const int nrhs = 3;
  // Each sequence of calls on one matrix must end with the solution.
  const std::vector<std::vector<int>> sequences = {{3}, {1, 4}, {2, 6}, {1, 5, 6}};
  for (const Profile& p : real_profiles()) {
    const ComplexSkyline m = random_on_profile(p.msky, 11);
    // COMSOL takes the number of equations in doubles, twice the complex order, whereas DC_PRESKY
    // takes the complex order itself.
    const int neq2 = 2 * m.n;
    const std::vector<double> b = random_columns(m.n, nrhs, 12);
    const std::vector<double> expected = zsysv_solution(m, b, nrhs);
    for (const auto& jobs : sequences) {
      // Copied once per sequence and not per job, because the factors and partly reduced columns
      // left by one job are the input of the next. {1, 4} and {1, 5, 6} must end in the same
      // solution, so job 5 followed by job 6 does the work of job 4.
      std::vector<double> a = m.a, x = b;
      for (const int job : jobs) {
        // ieq starts at -1 so that the check for 0 shows that COMSOL set it.
        int ieq = -1, ierr = 0;
        COMSOL(a, x, m.msky, 1e-6, neq2, nrhs, -1, job, ieq, ierr);
        ASSERT_EQ(ierr, 0) << p.name << " job " << job;
        EXPECT_EQ(ieq, 0);
      }
      EXPECT_LT(relative_difference(x, expected), 1e-10) << p.name << " jobs " << jobs[0];
    }
  }
}

TEST(DcPresky, ProductOfTheSolutionGivesBackTheRightHandSide) {
  const int nrhs = 2;
  for (const Profile& p : real_profiles()) {
    const ComplexSkyline m = random_on_profile(p.msky, 21);
    const std::vector<double> b = random_columns(m.n, nrhs, 22);
    // The solver gets a copy because the product below needs the unfactored terms in m.a.
    std::vector<double> a = m.a, x = b;
    int ieq = 0, ierr = 0;
    COMSOL(a, x, m.msky, 1e-6, 2 * m.n, nrhs, -1, 3, ieq, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<double> back(b.size(), 0.0), work(2 * m.n);
    DC_PRESKY(m.a, x, back, work, m.msky, m.n, nrhs, 1, 1, 0, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_LT(relative_difference(back, b), 1e-12) << p.name;
  }
}

TEST(DcPresky, EveryOperationAgreesWithBlasZsymm) {
  const ComplexSkyline m = random_on_profile(beam_line_profile(12, true), 31);
  const int n = m.n, cols = 2;
  const std::vector<double> x = random_columns(n, cols, 32), c0 = random_columns(n, cols, 33);
  const std::vector<cplx> dense = m.dense();
  std::vector<cplx> xc(x.size() / 2);
  for (std::size_t k = 0; k < xc.size(); ++k) xc[k] = {x[2 * k], x[2 * k + 1]};
  struct Case {
    int iflag;
    cplx alpha, beta;  // C = alpha A X + beta C
  };
  for (const Case& c :
       {Case{1, 1.0, 0.0}, Case{-1, -1.0, 0.0}, Case{2, 1.0, 1.0}, Case{-2, -1.0, 1.0}}) {
    std::vector<cplx> expected(xc.size());
    for (std::size_t k = 0; k < expected.size(); ++k) expected[k] = {c0[2 * k], c0[2 * k + 1]};
    // A stands on the left and its upper triangle is read. expected goes in as C and comes out as
    // the result, so it is refilled from c0 for each case.
    zsymm_("L", "U", &n, &cols, &c.alpha, dense.data(), &n, xc.data(), &n, &c.beta, expected.data(),
           &n, 1, 1);
    std::vector<double> want(c0.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      want[2 * k] = expected[k].real();
      want[2 * k + 1] = expected[k].imag();
    }
    // The sign of iflag is that of the product; 1 replaces C and 2 adds to it. Starting from c0 in
    // all four cases makes a leftover of the old C show up for 1 and -1.
    std::vector<double> got = c0, work(2 * n);
    int ierr = 0;
    DC_PRESKY(m.a, x, got, work, m.msky, n, cols, 1, c.iflag, 0, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_LT(relative_difference(got, want), 1e-13) << c.iflag;
  }
}

TEST(DcPresky, StorageKindZeroIsADiagonalAndNeverReadsThePointers) {
  const std::vector<double> diag = {2.0, 1.0, 0.0, -3.0};  // 2+i, -3i
  const std::vector<double> x = {1.0, 1.0, 2.0, 0.5};      // 1+i, 2+0.5i
  // c starts at 9 so that an entry left unwritten, or added to, would show. Conjugating the first
  // factor would give (2 - i)(1 + i) = 3 + i in row 1 and fail as well.
  std::vector<double> c(4, 9.0), work(4);
  int ierr = 0;
  DC_PRESKY(diag, x, c, work, {}, 2, 1, 0, 1, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // (2+i)(1+i) = 1+3i; (-3i)(2+0.5i) = 1.5-6i
  EXPECT_EQ(c, (std::vector<double>{1.0, 3.0, 1.5, -6.0}));
}

TEST(Comsol, OneEquationIsADivision) {
  std::vector<double> a = {2.0, 1.0}, b = {3.0, -1.0};
  const std::vector<std::int32_t> msky = {1};
  int ieq = 0, ierr = 0;
  COMSOL(a, b, msky, 1e-6, 2, 1, -1, 3, ieq, ierr);
  ASSERT_EQ(ierr, 0);
  // (3 - i)/(2 + i) = 1 - i
  EXPECT_NEAR(b[0], 1.0, 1e-15);
  EXPECT_NEAR(b[1], -1.0, 1e-15);
  // The single pivot is its own factor, so A comes back unchanged.
  EXPECT_EQ(a, (std::vector<double>{2.0, 1.0}));
}

TEST(Comsol, OnlyReducedColumnsMeetTheStabilityTest) {
  // With EPS above 1 every reduced pivot fails the test and no column of
  // one term does, however small its diagonal. Column 3 reaches row 2 with
  // a zero term, so that it is reduced without changing its pivot.
  struct Case {
    std::vector<int> tops;
    int status, equation;
  };
  for (const Case& c : {Case{{1, 2, 3, 4}, 0, 0}, Case{{1, 2, 2, 4}, -4, 3}}) {
    ComplexSkyline m = from_tops(c.tops);
    // The diagonals are 0.001 to 0.004. In the second profile column 3 keeps its pivot 0.003,
    // which is below 2 * 0.003 = 0.006, so equation 3 is reported. The first profile is purely
    // diagonal and passes.
    for (int j = 1; j <= 4; ++j) m.a[m.at(j, j)] = 1.0e-3 * j;
    int ieq = -1, ierr = 0;
    std::vector<double> b;
    COMSOL(m.a, b, m.msky, 2.0, 8, 0, -1, 1, ieq, ierr);  // job 1 ignores NRHS
    EXPECT_EQ(ierr, c.status);
    EXPECT_EQ(ieq, c.equation);
  }
}

TEST(Comsol, FailedStabilityTestReportsMinusTheEquationWhenItPrints) {
  // tridiag(1, 2, 1) has the pivots d(k+1) = 2 - 1/d(k): 2, 3/2, 4/3, 5/4;
  // with a55 = 0.8 + 1e-9 equation 5 keeps 1e-9 of its pivot.
  auto matrix = [] {
    ComplexSkyline m = from_tops({1, 1, 2, 3, 4});
    // Pivot 5 is a55 - 1 / (5/4) = 0.8 + 1e-9 - 0.8 = 1e-9, far below EPS * a55 = 1e-6 * 0.8 =
    // 8e-7.
    for (int j = 1; j <= 5; ++j) m.a[m.at(j, j)] = j == 5 ? 0.8 + 1e-9 : 2.0;
    for (int j = 2; j <= 5; ++j) m.a[m.at(j - 1, j)] = 1.0;
    return m;
  };
  ComplexSkyline quiet = matrix();
  int ieq = 0, ierr = 0;
  std::vector<double> b(10, 1.0);
  COMSOL(quiet.a, b, quiet.msky, 1e-6, 10, 1, -1, 3, ieq, ierr);
  EXPECT_EQ(ierr, -4);
  EXPECT_EQ(ieq, 5);
  // A failed factorisation leaves the right-hand side alone, so b can serve the second call too.
  // The matrix cannot, which is why it is built anew.
  EXPECT_EQ(b, std::vector<double>(10, 1.0));

  UnitCapture out(kUnit);
  ComplexSkyline loud = matrix();
  COMSOL(loud.a, b, loud.msky, 1e-6, 10, 1, kUnit, 3, ieq, ierr);
  EXPECT_EQ(ierr, -5);
  EXPECT_EQ(ieq, 5);
  const std::vector<std::string> lines = out.lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE COMSOL");
  EXPECT_EQ(lines[5], "     EQUATION     5  FAILED THE STABILITY TEST");
  EXPECT_EQ(lines[6], "     EPS =  1.0000E-06");
  EXPECT_EQ(lines[7], "     ABS(A(I,I)) =  8.0000E-01");
  EXPECT_EQ(lines[8], "     ABS(D(I,I)) =  1.0000E-09");
}

TEST(Comsol, RefusedCallsGiveTheirStatusAndMessage) {
  struct Case {
    std::string name;
    std::vector<int> tops;
    std::vector<double> diagonal;  // real diagonal
    int neq2, nrhs, iflag;
    int status, equation;
    std::vector<std::string> message;  // after the heading and a blank line
  };
  // The digits of the second message line end under the last letters of their headings: 32 blanks
  // and one digit reach column 33, where NEQ2 ends, and the next two follow at steps of eight.
  // Both zero-pivot matrices have zeros off the diagonal, so the zero given on the diagonal is the
  // pivot itself. It gets its own status, -3, apart from the stability test.
  const std::vector<Case> cases = {
      {"one double",
       {1},
       {1.0},
       1,
       1,
       3,
       -1,
       0,
       {"     ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG",
        std::string(32, ' ') + "1       1       3"}},
      {"job 7",
       {1},
       {1.0},
       2,
       1,
       7,
       -1,
       0,
       {"     ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG",
        std::string(32, ' ') + "2       1       7"}},
      {"substitution without columns",
       {1},
       {1.0},
       2,
       0,
       4,
       -1,
       0,
       {"     ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG",
        std::string(32, ' ') + "2       0       4"}},
      {"zero pivot",
       {1, 1, 3},
       {1.0, 1.0, 0.0},
       6,
       1,
       3,
       -3,
       3,
       {"     ZERO PIVOT ELEMENT IN EQUATION     3"}},
      {"zero first pivot",
       {1, 2},
       {0.0, 1.0},
       4,
       1,
       1,
       -3,
       1,
       {"     ZERO PIVOT ELEMENT IN EQUATION     1"}},
  };
  for (const Case& c : cases) {
    ComplexSkyline m = from_tops(c.tops);
    for (int j = 1; j <= m.n; ++j) m.a[m.at(j, j)] = c.diagonal[j - 1];
    // Sized from the matrix and not from neq2, since the first case passes neq2 = 1.
    std::vector<double> b(2 * m.n, 1.0);
    const std::vector<double> b0 = b;
    UnitCapture out(kUnit);
    int ieq = -1, ierr = 0;
    COMSOL(m.a, b, m.msky, 1e-6, c.neq2, c.nrhs, kUnit, c.iflag, ieq, ierr);
    EXPECT_EQ(ierr, c.status) << c.name;
    EXPECT_EQ(ieq, c.equation) << c.name;
    // This holds even for the zero pivot under job 3, where two equations come before the one that
    // stops the call.
    EXPECT_EQ(b, b0) << c.name;
    std::vector<std::string> expected = {
        "", "", "", " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE COMSOL", ""};
    expected.insert(expected.end(), c.message.begin(), c.message.end());
    EXPECT_EQ(out.lines(), expected) << c.name;
  }
}

TEST(Comsol, ColumnAboveRowOneAndLateMissingColumnsAreRefused) {
  // Column 2 claims three rows.
  std::vector<std::int32_t> msky = {1, 4};
  // Four complex terms, as many as the last pointer claims. Column 2 has room for rows 1 and 2,
  // yet its pointers ask for 4 - 1 = 3 terms. The last printed line gives the column, the pointer
  // before it and its own.
  std::vector<double> a(8, 1.0), b(4, 1.0);
  UnitCapture out(kUnit);
  int ieq = 0, ierr = 0;
  COMSOL(a, b, msky, 1e-6, 4, 1, kUnit, 3, ieq, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(ieq, 2);
  EXPECT_EQ(out.lines().back(),
            std::string(34, ' ') + "2" + std::string(10, ' ') + "1" + std::string(8, ' ') + "4");

  // Job 3 without columns: the factors stand in A, then the refusal.
  ComplexSkyline m = from_tops({1, 1});
  m.a = {2.0, 0.0, 1.0, 0.0, 3.0, 0.0};
  COMSOL(m.a, b, m.msky, 1e-6, 4, 0, -1, 3, ieq, ierr);
  EXPECT_EQ(ierr, -1);
  // From a11 = 2, a12 = 1, a22 = 3 come u12 = 1 / 2 = 0.5 and d2 = 3 - 0.5 * 1 = 2.5. A then holds
  // D on the diagonal and the unit triangular factor above it.
  EXPECT_EQ(m.a, (std::vector<double>{2.0, 0.0, 0.5, 0.0, 2.5, 0.0}));
}

TEST(DcPresky, RefusedCallsLeaveTheResultAlone) {
  struct Case {
    std::vector<std::int32_t> msky;
    int m, n, iflag, status;
    std::string line;
  };
  // {1, 3} is a valid profile of two columns, so the first two cases fail on N and IFLAG. In {1,
  // 3, 4, 4} column 4 has no term, not even a diagonal, and is refused for that.
  const std::vector<Case> cases = {
      {{1, 3}, 2, 0, 1, -1, "     ILLEGAL PARAMETER(S) :  M, N, IFLAG =       2       0       1"},
      {{1, 3}, 2, 1, 3, -1, "     ILLEGAL PARAMETER(S) :  M, N, IFLAG =       2       1       3"},
      // The pointers are checked before the operation.
      {{1, 4},
       2,
       1,
       3,
       -2,
       "     MSKY IN ERROR :  I, MSKY(I-1), MSKY(I) =       2       1       4"},
      {{1, 3, 4, 4},
       4,
       1,
       1,
       -2,
       "     MSKY IN ERROR :  I, MSKY(I-1), MSKY(I) =       4       4       4"},
  };
  for (const Case& c : cases) {
    // Sized for the largest case, four rows of one complex column. y starts at 7 so that a write
    // before the refusal would show.
    std::vector<double> a(16, 1.0), x(8, 1.0), y(8, 7.0), work(8);
    UnitCapture out(kUnit);
    int ierr = 0;
    DC_PRESKY(a, x, y, work, c.msky, c.m, c.n, 1, c.iflag, kUnit, ierr);
    EXPECT_EQ(ierr, c.status) << c.line;
    EXPECT_EQ(y, std::vector<double>(8, 7.0));
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{
                  "", "", "", " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE DC_PRESKY", "",
                  c.line}));
  }
}

TEST(ComplexDots, UnconjugatedSumsOverStrides) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> x(2 * 40), y(2 * 40);
  for (double& v : x) v = val(rng);
  for (double& v : y) v = val(rng);
  auto z = [](const std::vector<double>& v, int k) { return cplx(v[2 * k], v[2 * k + 1]); };
  struct Case {
    int incx, incy, n;
  };
  for (const Case& c : {Case{1, 1, 13}, Case{2, 3, 11}, Case{1, -2, 7}, Case{3, 1, 1},
                        Case{1, 1, 0}, Case{1, 1, -3}}) {
    cplx want = 0.0;
    for (int k = 0; k < c.n; ++k) {
      // BLAS rule for a negative increment: the walk starts at the far end. With n = 7 and incy =
      // -2, k = 0 reads entry 12 and k = 6 reads entry 0. The highest entry reached is 30, for
      // incy = 3 and n = 11, within the 40 available.
      const int ix = c.incx > 0 ? k * c.incx : (c.n - 1 - k) * -c.incx;
      const int iy = c.incy > 0 ? k * c.incy : (c.n - 1 - k) * -c.incy;
      want += z(x, ix) * z(y, iy);
    }
    // Counts of 0 and -3 must still store a zero, hence the nonzero start value.
    cplx got = {9.0, 9.0};
    CDOTPR(got, x, y, c.incx, c.incy, c.n);
    EXPECT_NEAR(std::abs(got - want), 0.0, 1e-14) << c.incx << " " << c.incy << " " << c.n;
    EXPECT_NEAR(CDOTRI(x, y, c.incx, c.incy, c.n, 1), want.real(), 1e-14);
    EXPECT_NEAR(CDOTRI(x, y, c.incx, c.incy, c.n, 2), want.imag(), 1e-14);
  }
}

}  // namespace
}  // namespace tendra::test::complex_skyline_test
