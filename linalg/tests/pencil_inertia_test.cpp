/*
 * Checks inertia counts for the symmetric pencil (A, B) in skyline storage, using random positive
 * definite matrices from fixed seeds. The first test multiplies factors back together and compares
 * them with the matrices they came from. The second relies on such products: it takes eigenvalues
 * from LAPACK, places shifts between them, and expects the count below each shift to match the
 * index, whether the pencil holds copies of A and B or only receives their factors.
 */
#include "linalg/pencil_inertia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "linalg/lanczos_steps.h"
#include "linalg/skyline_solver.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::pencil_inertia_test {
namespace {

using test::SkylineMatrix;

double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::abs(x));
  return m;
}

TEST(PencilInertia, ProductsOfTheFactorsGiveBackTheMatrices) {
  std::mt19937 rng(11);
  const int n = 50;
  const SkylineMatrix A = test::random_spd(n, 7, rng);
  const SkylineMatrix B = test::random_spd_like(A, rng);
  struct Case {
    const char* name;
    double shift;  // A - shift*B: definite, then indefinite
  };
  for (const Case& c : {Case{"definite", 0.0}, Case{"indefinite", 1.7}}) {
    SCOPED_TRACE(c.name);
    std::vector<double> shifted = A.sm;
    // Entrywise subtraction is valid because B was built on A's profile, so index k is the same
    // matrix position in both.
    for (std::size_t k = 0; k < shifted.size(); ++k) shifted[k] -= c.shift * B.sm[k];
    // Factorisation overwrites its input, so the shifted matrix stays apart as the reference.
    std::vector<double> factor = shifted;
    double unused = 0;
    int nneg = 0, ierr = 0;
    SKYSOL(factor, std::span<double>(&unused, 1), A.msky, 1e-12, n, n, 1, -1, 1, nneg, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(negative_pivots(factor, A.msky, n), nneg);
    std::vector<double> rebuilt(shifted.size());
    skyline_gram_product(factor, A.msky, n, true, rebuilt);
    for (std::size_t k = 0; k < rebuilt.size(); ++k) {
      // The tolerance scales with the largest entry, as rounding errors do.
      EXPECT_NEAR(rebuilt[k], shifted[k], 1e-12 * max_abs(shifted)) << k;
    }
  }
  // B = U^T*U with U from the factorisation of the Lanczos solver.
  std::vector<double> u = B.sm;
  int zeros = 0, ierr = 0;
  LANFAB(u, B.msky, n, 1, 1e-12, zeros, -1, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<double> rebuilt(u.size());
  skyline_gram_product(u, B.msky, n, false, rebuilt);
  for (std::size_t k = 0; k < rebuilt.size(); ++k) {
    EXPECT_NEAR(rebuilt[k], B.sm[k], 1e-13 * max_abs(B.sm)) << k;
  }
}

TEST(PencilInertia, CountsAgreeWithLapackWhetherKeptOrFormedFromTheFactors) {
  std::mt19937 rng(3);
  const int n = 40;
  const SkylineMatrix A = test::random_spd(n, 6, rng);
  const SkylineMatrix Bs = test::random_spd_like(A, rng);
  std::vector<double> bdiag(n);
  for (double& x : bdiag) x = std::uniform_real_distribution<double>(0.5, 2.0)(rng);
  for (bool diagonal : {false, true}) {
    std::vector<double> bdense = Bs.dense();
    if (diagonal) {
      std::fill(bdense.begin(), bdense.end(), 0.0);
      for (int i = 0; i < n; ++i) bdense[i + n * i] = bdiag[i];
    }
    // An empty result signals a LAPACK failure, so the size check must precede any indexing of w.
    const auto w = test::generalised_eigenvalues(A.dense(), bdense, n);
    ASSERT_EQ(static_cast<int>(w.size()), n);
    const std::vector<double>& B = diagonal ? bdiag : Bs.sm;
    // The factors LANCZ1 holds: A - sigma*B and U.
    const double sigma = 0.5 * (w[4] + w[5]);
    std::vector<double> factor = A.sm;
    std::vector<double> u = B;
    int nneg = 0, zeros = 0, ierr = 0;
    // This must run before LANFAB, while u still holds B itself. Sigma lies between w[4] and w[5],
    // so five eigenvalues are below it and A - sigma*B has five negative pivots.
    LANSFA(factor, u, A.msky, n, diagonal ? 2 : 1, sigma, 1e-12, nneg, -1, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nneg, 5);
    LANFAB(u, A.msky, n, diagonal ? 2 : 1, 1e-12, zeros, -1, ierr);
    ASSERT_EQ(ierr, 0);
    for (bool kept : {true, false}) {
      SCOPED_TRACE(testing::Message() << (diagonal ? "diagonal" : "skyline") << " B, "
                                      << (kept ? "kept copies" : "formed from the factors"));
      // Without the keep calls, the pencil has only factor, sigma and u to work from.
      PencilInertia pencil(A.msky, n, diagonal);
      if (kept) {
        pencil.keep_a(A.sm);
        pencil.keep_b(B);
      }
      // Several counts in a row: each uses up the copy of A.
      for (int below : {0, 3, 17, 39, 40, 12}) {
        // Both matrices are positive definite, so w[0] > 0 and half of it lies below the spectrum.
        // For 3 the shift is midway between w[2] and w[3]; for 40 it exceeds w[39].
        const double s = below == 0   ? 0.5 * w[0]
                         : below == n ? 1.5 * w[n - 1]
                                      : 0.5 * (w[below - 1] + w[below]);
        EXPECT_EQ(pencil.count_below(s, factor, sigma, u, 1e-12), below) << s;
      }
    }
  }
}

}  // namespace
}  // namespace tendra::pencil_inertia_test
