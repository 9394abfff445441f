// LANCZ1's operator on a factorised pencil (LANOPH mode 4) gives, to the
// bit, what its three steps give one after another: U^T x by TSKYMB, the
// substitutions of SKYSOL with the factor of A - s B, and U z by TSKYMB,
// for profiles whose column tops ascend (read in two fused passes) and for
// one with a tall late column (read step by step).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "linalg/lanczos_steps.h"
#include "linalg/skyline_solver.h"

namespace tendra::lanczos_operator_test {
namespace {

// Skyline pointers from column heights.
std::vector<std::int32_t> profile(const std::vector<int>& heights) {
  std::vector<std::int32_t> msky;
  int p = 0;
  for (int h : heights) msky.push_back(p += h);
  return msky;
}

// A diagonally dominant matrix in the profile: positive definite.
std::vector<double> matrix(const std::vector<std::int32_t>& msky, double scale) {
  std::vector<double> a(msky.back());
  for (std::size_t j = 0; j < msky.size(); ++j) {
    const int h = j == 0 ? 1 : msky[j] - msky[j - 1];
    for (int k = 0; k < h; ++k) {
      a[msky[j] - 1 - k] = k == 0 ? scale * 40.0 : scale * std::sin(3.0 * j + k) / (k + 1);
    }
  }
  return a;
}

TEST(LanczosOperator, FactorisedPencilGivesItsThreeStepsToTheBit) {
  std::vector<int> band, tall_late;
  for (int j = 1; j <= 60; ++j) {
    // Tops j - 5 or j - 6, never falling: heights of 6 and 7.
    band.push_back(j - std::max(1, j - 5 - (j % 3 == 0 ? 1 : 0)) + 1);
    tall_late.push_back(j == 50 ? 40 : std::min(j, 4));
  }
  for (const std::vector<int>& heights : {band, tall_late}) {
    const std::vector<std::int32_t> msky = profile(heights);
    const int n = static_cast<int>(msky.size());
    std::vector<double> f = matrix(msky, 1.0), u = matrix(msky, 0.5);
    int ipiv = 0, ierr = 0;
    double unused = 0.0;
    SKYSOL(f, std::span<double>(&unused, 1), msky, 1e-12, n, n, 1, -1, 1, ipiv, ierr);
    ASSERT_EQ(ierr, 0);
    SKYSOL(u, std::span<double>(&unused, 1), msky, 1e-12, n, n, 1, -1, 1, ipiv, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<double> x(n), y(n), z(n);
    for (int i = 0; i < n; ++i) x[i] = std::cos(0.7 * i) - 0.2;

    std::vector<double> z_steps(n), y_steps(n);
    TSKYMB(u, x, z_steps, z_steps, msky, n, 1, 1, 22, -1, ierr);
    SKYSOL(f, z_steps, msky, 1e-12, n, n, 1, -1, 4, ipiv, ierr);
    TSKYMB(u, z_steps, y_steps, y_steps, msky, n, 1, 1, 11, -1, ierr);
    ASSERT_EQ(ierr, 0);

    int ksa = -1;
    LANOPH(f, u, x, y, z, msky, 1e-12, n, ksa, -1, 4, -1, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(z, z_steps);
    EXPECT_EQ(y, y_steps);
  }
}

}  // namespace
}  // namespace tendra::lanczos_operator_test
