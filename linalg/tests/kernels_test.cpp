/*
 * Runs the dense kernels on small arrays and compares the results with hand-worked values or with
 * BLAS dgemm. Matrices are stored by columns, so element (i, j) counted from zero sits at i + rows
 * * j. Every test builds its own data, and the random ones seed their own generator, so tests
 * share no state and repeat exactly. Comparisons are exact where the arithmetic is exact or the
 * order of additions is itself under test, and use a tolerance where dgemm may round differently.
 */
#include "linalg/kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "linalg/tests/lapack_oracle.h"

namespace tendra::kernels_test {
namespace {

std::vector<double> random_vector(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = val(rng);
  return v;
}

TEST(Ddotst, EmptyProductIsZeroAndStridesPairTheRightElements) {
  const std::vector<double> x = {1, 100, 2, 100, 3};
  const std::vector<double> y = {4, 5, 6};
  EXPECT_EQ(DDOTST(x, y, 1, 1, 0), 0.0);
  // Step 2 in x picks 1, 2, 3 and skips the 100s, so a wrong stride cannot give 32.
  EXPECT_EQ(DDOTST(x, y, 2, 1, 3), 1 * 4 + 2 * 5 + 3 * 6);
  EXPECT_EQ(DDOTST(x, y, 1, 1, -2), 0.0);
}

// The grouping fixes the order of the additions: with unit strides the
// leading N mod 5 products are summed first, then each group of five is
// summed on its own before it is added. 1 + 1e16 is lost in the last place
// when added one at a time but not when the ones are grouped.
TEST(Ddotst, SumsGroupsOfFiveAfterTheLeadingRemainder) {
  const std::vector<double> x = {1e16, 1, 1, 1, 1, 1};
  const std::vector<double> ones(6, 1.0);
  // Doubles near 1e16 are 2 apart. The leading product is 1e16 and the group sums to 5; 1e16 + 5
  // lies midway between two doubles and rounds to the even one, 1e16 + 4. Adding the ones singly
  // would leave 1e16.
  EXPECT_EQ(DDOTST(x, ones, 1, 1, 6), 1e16 + 4.0);
  // Non-unit strides: whole groups of six first, the rest one by one.
  const std::vector<double> y = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1e16};
  // Step 0 reuses ones[0] for all seven products. The six ones reach 6 before 1e16 is added, and
  // 1e16 + 6 is representable, so nothing is rounded.
  EXPECT_EQ(DDOTST(y, ones, 2, 0, 7), 1e16 + 6.0);
}

TEST(MatrixProducts, AgreeWithBlasDgemmForEverySignFlag) {
  std::mt19937 rng(7);
  // Three different sizes make a swapped dimension or leading dimension show up in the result.
  const int M = 5, N = 7, L = 4;
  const auto a = random_vector(M * N, rng);   // M by N
  const auto at = random_vector(N * M, rng);  // N by M
  const auto b = random_vector(N * L, rng);   // N by L
  const auto bt = random_vector(L * N, rng);  // L by N
  const auto c0 = random_vector(M * L, rng);
  struct Case {
    char ta, tb;
    const std::vector<double>& a;
    int lda;
    const std::vector<double>& b;
    int ldb;
    void (*routine)(std::span<const double>, std::span<const double>, std::span<double>, int, int,
                    int, int);
  };
  const Case cases[] = {{'N', 'N', a, M, b, N, MPRDAB},
                        {'T', 'N', at, N, b, N, MPRTAB},
                        {'N', 'T', a, M, bt, L, MPRABT}};
  for (const Case& c : cases) {
    for (int sign : {0, 1, -1}) {
      std::vector<double> expected = c0;
      const double alpha = sign < 0 ? -1.0 : 1.0;
      // Sign 0 stores the product, 1 adds it to C and -1 subtracts it. Both results start from c0,
      // so sign 0 must also overwrite old contents.
      const double beta = sign == 0 ? 0.0 : 1.0;
      dgemm_(&c.ta, &c.tb, &M, &L, &N, &alpha, c.a.data(), &c.lda, c.b.data(), &c.ldb, &beta,
             expected.data(), &M, 1, 1);
      std::vector<double> got = c0;
      c.routine(c.a, c.b, got, M, N, L, sign);
      for (int k = 0; k < M * L; ++k) {
        EXPECT_NEAR(got[k], expected[k], 1e-14) << c.ta << c.tb << " sign " << sign << " k " << k;
      }
    }
  }
}

TEST(MatrixProducts, SubtractingTheProductFromItselfGivesZero) {
  const std::vector<double> a = {1, 2, 3, 4};  // 2 by 2
  const std::vector<double> b = {5, 6, 7, 8};
  std::vector<double> c(4);
  // Stores {23, 34, 31, 46}, for example 1 * 5 + 3 * 6 = 23. Small integers are exact, so the
  // subtraction must leave true zeros.
  MPRDAB(a, b, c, 2, 2, 2, 0);
  MPRDAB(a, b, c, 2, 2, 2, -1);
  for (double v : c) EXPECT_EQ(v, 0.0);
}

TEST(Msytrp, TripleProductMatchesDgemmAndIdentityKeepsA) {
  std::mt19937 rng(11);
  const int N = 6, M = 3;
  auto a = random_vector(N * N, rng);
  for (int i = 0; i < N; ++i) {
    // Mirrors the upper triangle into the lower one: dgemm reads the full square, and the
    // reference holds only for a symmetric A.
    for (int j = 0; j < i; ++j) a[i + N * j] = a[j + N * i];
  }
  const auto b = random_vector(N * M, rng);
  std::vector<double> ab(N * M), expected(M * M);
  const double one = 1.0, zero = 0.0;
  dgemm_("N", "N", &N, &M, &N, &one, a.data(), &N, b.data(), &N, &zero, ab.data(), &N, 1, 1);
  // Completes the reference B^T (A B), an M by M matrix.
  dgemm_("T", "N", &M, &M, &N, &one, b.data(), &N, ab.data(), &N, &zero, expected.data(), &M, 1, 1);
  std::vector<double> c(M * M), v(N);
  MSYTRP(a, b, c, v, N, M);
  for (int k = 0; k < M * M; ++k) EXPECT_NEAR(c[k], expected[k], 1e-13);

  std::vector<double> identity(N * N, 0.0);
  for (int i = 0; i < N; ++i) identity[i + N * i] = 1.0;
  std::vector<double> same(N * N);
  MSYTRP(a, identity, same, v, N, N);
  // Products with 1 and 0 add no rounding, so equality is exact.
  for (int k = 0; k < N * N; ++k) EXPECT_EQ(same[k], a[k]);
}

TEST(SubBlocks, GetPutAndBoundsChecks) {
  // A is 3 by 4 with A(i, j) = 10 i + j.
  std::vector<double> a(12);
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 3; ++i) a[(i - 1) + 3 * (j - 1)] = 10 * i + j;
  }
  std::vector<double> b(4, -1.0);
  // Takes the 2 by 2 block whose first element is A(2, 3), positions counted from one.
  MSUBGT(a, b, 3, 4, 2, 2, 2, 3);
  EXPECT_EQ(b, (std::vector<double>{23, 33, 24, 34}));
  std::vector<double> untouched(4, -1.0);
  MSUBGT(a, untouched, 3, 4, 2, 2, 3, 3);  // would end one row beyond A
  EXPECT_EQ(untouched, std::vector<double>(4, -1.0));

  std::vector<double> z(12, 0.0);
  const std::vector<double> blk = {1, 2, 3, 4};
  MSUBPT(z, blk, 3, 4, 2, 2, 1, 2, 2);
  // Mode 2 adds, so the second call doubles the block; mode 1 below replaces it.
  MSUBPT(z, blk, 3, 4, 2, 2, 1, 2, 2);
  EXPECT_EQ(z, (std::vector<double>{0, 0, 0, 2, 4, 0, 6, 8, 0, 0, 0, 0}));
  MSUBPT(z, blk, 3, 4, 2, 2, 1, 2, 1);
  EXPECT_EQ(z, (std::vector<double>{0, 0, 0, 1, 2, 0, 3, 4, 0, 0, 0, 0}));
  const auto before = z;
  MSUBPT(z, blk, 3, 4, 2, 2, 2, 4, 1);  // one column too far
  // The block itself fits here, so the mode alone must stop the write.
  MSUBPT(z, blk, 3, 4, 2, 2, 2, 1, 3);  // unknown mode
  EXPECT_EQ(z, before);
}

TEST(ArrayKernels, SetCopyScaleAndAdd) {
  std::vector<std::int32_t> ix(6, 0);
  ISETAR(ix, 2, 3, 7);
  EXPECT_EQ(ix, std::vector<std::int32_t>(6, 7));
  // A zero dimension must leave the array as it was.
  ISETAR(ix, 0, 3, 1);
  EXPECT_EQ(ix, std::vector<std::int32_t>(6, 7));

  const std::vector<double> x = {1, -2, 3, -4, 5, -6, 7};
  std::vector<double> y(7);
  DCOPSG(x, y, 7, 1, 0);
  EXPECT_EQ(y, x);
  DCOPSG(x, y, 7, 1, -1);
  EXPECT_EQ(y, (std::vector<double>{-1, 2, -3, 4, -5, 6, -7}));
  DSCALC(y, y, 1, 7, 2.0);
  EXPECT_EQ(y, (std::vector<double>{-2, 4, -6, 8, -10, 12, -14}));
  std::vector<double> z(7);
  // y is -2x by now, so x + 0.5 y vanishes; with the factor on x instead, the result would be
  // -1.5x.
  DAXPYZ(x, y, z, 7, 1, 0.5);
  EXPECT_EQ(z, std::vector<double>(7, 0.0));
  DADDSB(x, x, z, 7, 1, -1);
  EXPECT_EQ(z, std::vector<double>(7, 0.0));
  DADDSB(x, x, z, 7, 1, 1);
  EXPECT_EQ(z, (std::vector<double>{2, -4, 6, -8, 10, -12, 14}));
  DSETAR(z, 7, 1, 3.5);
  EXPECT_EQ(z, std::vector<double>(7, 3.5));
}

}  // namespace
}  // namespace tendra::kernels_test
