/*
 * Counts the eigenvalues of a pencil below a shift by factorising a working copy of A - s*B and
 * taking its negative pivots. The copies come from the caller's matrices or are multiplied back
 * from their factors, and both public queries make sure of them first. A count uses up the copy of
 * A, while that of B stays for later calls.
 */
#include "linalg/pencil_inertia.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "linalg/dot_kernel.h"
#include "linalg/skyline_solver.h"

namespace tendra {

namespace {

inline int top_row(const std::int32_t* msky, int j) {
  // MSKY holds 1-based positions of the diagonals, so the difference of neighbours is the column
  // height: with MSKY = 1, 3, 5 column 3 has height 2 and starts at row 2.
  return j == 1 ? 1 : j - (msky[j - 1] - msky[j - 2]) + 1;
}

}  // namespace

void PencilInertia::keep_a(std::span<const double> a) {
  a_.assign(a.begin(), a.begin() + msky_[n_ - 1]);
  a_shift_ = 0.0;
  have_a_ = true;
}

void PencilInertia::keep_b(std::span<const double> b) {
  const std::ptrdiff_t len = diagonal_b_ ? n_ : msky_[n_ - 1];
  b_.assign(b.begin(), b.begin() + len);
  have_b_ = true;
}

void PencilInertia::form_copies(std::span<const double> factor, double sigma,
                                std::span<const double> u) {
  const std::ptrdiff_t len = msky_[n_ - 1];
  if (!have_b_) {
    if (diagonal_b_) {
      b_.resize(n_);
      for (int i = 0; i < n_; ++i) b_[i] = u[i] * u[i];
    } else {
      b_.resize(len);
      skyline_gram_product(u, msky_, n_, false, b_);
    }
    have_b_ = true;
  }
  if (!have_a_) {
    a_.resize(len);
    skyline_gram_product(factor, msky_, n_, true, a_);
    // The product of the factors is A - sigma*B, not A, so the shift is recorded with it; sigma
    // must be the one the factor was made with.
    a_shift_ = sigma;
    have_a_ = true;
  }
}

double PencilInertia::diagonal_ratio(std::span<const double> factor, double sigma,
                                     std::span<const double> u) {
  form_copies(factor, sigma, u);
  double ratio = 0.0;
  for (int j = 0; j < n_; ++j) {
    const double b = b_[diagonal_b_ ? j : msky_[j] - 1];
    // Adding the shift back gives A(j,j): a stored 1 with shift 2 and B(j,j) = 4 gives 9, ratio
    // 2.25.
    if (b > 0.0) ratio = std::max(ratio, std::abs(a_[msky_[j] - 1] + a_shift_ * b) / b);
  }
  return ratio;
}

int PencilInertia::count_below(double s, std::span<const double> factor, double sigma,
                               std::span<const double> u, double tol2) {
  const std::ptrdiff_t len = msky_[n_ - 1];
  form_copies(factor, sigma, u);
  // Only the difference is subtracted, since the copy may already carry a shift: from 2 to 5 takes
  // off 3*B.
  const double delta = s - a_shift_;
  if (delta != 0.0) {
    if (diagonal_b_) {
      for (int i = 0; i < n_; ++i) a_[msky_[i] - 1] -= delta * b_[i];
    } else {
      for (std::ptrdiff_t k = 0; k < len; ++k) a_[k] -= delta * b_[k];
    }
  }
  // The copy is factorised in place: a further count forms it again.
  have_a_ = false;
  int negative = 0;
  int ierr = 0;
  double unused = 0.0;
  SKYSOL(a_, std::span<double>(&unused, 1), msky_, tol2, n_, n_, 1, -1, 1, negative, ierr);
  return ierr == 0 ? negative : -1;
}

int negative_pivots(std::span<const double> factor, std::span<const std::int32_t> msky, int n) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (factor[msky[i] - 1] < 0.0) ++count;
  }
  return count;
}

void skyline_gram_product(std::span<const double> factor, std::span<const std::int32_t> msky, int n,
                          bool unit_ldlt, std::span<double> product) {
  const std::int32_t* p = msky.data();
  const double* f = factor.data();
  int tallest = 1;
  for (int j = 1; j <= n; ++j) tallest = std::max(tallest, j - top_row(p, j) + 1);
  std::vector<double> g(tallest);
  for (int j = 1; j <= n; ++j) {
    const int tj = top_row(p, j);
    const double* colj = f + (p[j - 1] - 1) - (j - tj);  // F(tj, j)
    // Later columns still read the earlier columns of the factor, so the product needs storage of
    // its own.
    double* out = product.data() + (p[j - 1] - 1) - (j - tj);
    // g(k) = W(k) * F(k, j) over the rows of column j.
    if (unit_ldlt) {
      for (int k = tj; k < j; ++k) g[k - tj] = f[p[k - 1] - 1] * colj[k - tj];
      g[j - tj] = f[p[j - 1] - 1];
    } else {
      for (int k = tj; k <= j; ++k) g[k - tj] = colj[k - tj];
    }
    for (int i = tj; i <= j; ++i) {
      const int ti = top_row(p, i);
      // Terms above either column's top are zero, so the sum starts at the lower of the two tops.
      const int k0 = std::max(ti, tj);
      const double* coli = f + (p[i - 1] - 1) - (i - ti);  // F(ti, i)
      // The unit diagonal of an L*D*L^T factor is not stored: row i of F
      // contributes g(i) alone.
      const int last = unit_ldlt ? i - 1 : i;
      double sum = last >= k0
                       ? detail::dot_unit(coli + (k0 - ti), g.data() + (k0 - tj), last - k0 + 1)
                       : 0.0;
      if (unit_ldlt) sum += g[i - tj];
      out[i - tj] = sum;
    }
  }
}

}  // namespace tendra
