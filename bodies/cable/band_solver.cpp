#include "bodies/cable/band_solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace tendra::cable {

namespace {

// Dot product of n terms with strides; the band rows of K are strided.
inline double strided_dot(const double* x, std::ptrdiff_t incx, const double* y,
                          std::ptrdiff_t incy, std::ptrdiff_t n) {
  double s = 0.0;
  for (std::ptrdiff_t i = 0; i < n; ++i) s += x[i * incx] * y[i * incy];
  return s;
}

// U^T D U of the band, row by row: the coefficients of row i are reduced by
// the earlier rows that reach them; once row i is done the entries (k, i) of
// those rows are no longer needed unscaled and become u(k, i).
int decompose(double* K, std::ptrdiff_t neq, std::ptrdiff_t nbw, double eps, int& negative) {
  negative = 0;
  double u[64];
  double* tmp = u;
  std::ptrdiff_t cap = 64;
  std::unique_ptr<double[]> big;
  if (nbw > cap) {
    big = std::make_unique<double[]>(static_cast<std::size_t>(nbw));
    tmp = big.get();
    cap = nbw;
  }
  const std::ptrdiff_t step = neq - 1;  // from (k, c) to (k - 1, c + 1)
  for (std::ptrdiff_t i = 0; i < neq; ++i) {
    const std::ptrdiff_t kmin = std::max<std::ptrdiff_t>(0, i - nbw + 1);
    const std::ptrdiff_t nk = i - kmin;
    // tmp(m) = u(kmin + m, i) = g(kmin + m, i) / d(kmin + m)
    for (std::ptrdiff_t m = 0; m < nk; ++m) {
      const std::ptrdiff_t k = kmin + m;
      tmp[m] = K[(i - k) * neq + k] * K[k];
    }
    const double diag = K[i];
    const std::ptrdiff_t jmax = std::min(neq - 1, i + nbw - 1);
    for (std::ptrdiff_t j = i; j <= jmax; ++j) {
      // rows k from max(kmin, j - nbw + 1) to i - 1 reach column j
      const std::ptrdiff_t k0 = std::max(kmin, j - nbw + 1);
      const std::ptrdiff_t n = i - k0;
      if (n <= 0) continue;
      // g(k, j) sits at (j - k) neq + k: stride -(neq - 1) as k grows
      const double* g = K + (j - k0) * neq + k0;
      K[(j - i) * neq + i] -= strided_dot(tmp + (k0 - kmin), 1, g, -step, n);
    }
    const double d = K[i];
    if (d == 0.0) return -2;
    if (std::abs(d) <= eps * std::abs(diag)) return -3;
    if (d < 0.0) ++negative;
    K[i] = 1.0 / d;
    for (std::ptrdiff_t m = 0; m < nk; ++m) {
      const std::ptrdiff_t k = kmin + m;
      K[(i - k) * neq + k] = tmp[m];
    }
  }
  return 0;
}

void forward(const double* K, double* b, std::ptrdiff_t neq, std::ptrdiff_t nbw) {
  const std::ptrdiff_t step = neq - 1;
  for (std::ptrdiff_t i = 1; i < neq; ++i) {
    const std::ptrdiff_t k0 = std::max<std::ptrdiff_t>(0, i - nbw + 1);
    // u(k, i) at (i - k) neq + k
    b[i] -= strided_dot(K + (i - k0) * neq + k0, -step, b + k0, 1, i - k0);
  }
}

void scale_and_back(const double* K, double* b, std::ptrdiff_t neq, std::ptrdiff_t nbw) {
  for (std::ptrdiff_t i = 0; i < neq; ++i) b[i] *= K[i];
  for (std::ptrdiff_t i = neq - 2; i >= 0; --i) {
    const std::ptrdiff_t n = std::min(neq - 1, i + nbw - 1) - i;
    // u(i, i + m) at m neq + i
    b[i] -= strided_dot(K + neq + i, neq, b + i + 1, 1, n);
  }
}

}  // namespace

void BANDEC(std::span<double> K, std::span<double> B, double EPS, int NEQ, int NBW, int NRHS,
            int LUNIT, int& IOP, int& IERR) {
  (void)LUNIT;
  IERR = 0;
  if (NEQ < 1 || NBW < 1) {
    IERR = -1;
    return;
  }
  const int mode = std::abs(IOP);
  const bool count = IOP < 0;
  const std::ptrdiff_t neq = NEQ;
  const std::ptrdiff_t nbw = std::min(NBW, NEQ);
  const bool decomposes = mode == 1 || mode == 2;
  const bool diagonal = NEQ == 1 || NBW == 1;
  int negative = 0;
  if (decomposes) {
    if (diagonal) {
      for (std::ptrdiff_t i = 0; i < neq; ++i) {
        if (K[static_cast<std::size_t>(i)] == 0.0) {
          IERR = -2;
          return;
        }
        if (K[static_cast<std::size_t>(i)] < 0.0) ++negative;
        K[static_cast<std::size_t>(i)] = 1.0 / K[static_cast<std::size_t>(i)];
      }
    } else {
      IERR = decompose(K.data(), neq, nbw, EPS, negative);
      if (IERR != 0) return;
    }
    if (count) IOP = negative;
  }
  if (mode == 1) return;
  for (int c = 0; c < NRHS; ++c) {
    double* b = B.data() + static_cast<std::ptrdiff_t>(c) * neq;
    if (diagonal) {
      if (mode != 4) {
        for (std::ptrdiff_t i = 0; i < neq; ++i) b[i] *= K[static_cast<std::size_t>(i)];
      }
      continue;
    }
    if (mode == 2 || mode == 3 || mode == 4) forward(K.data(), b, neq, nbw);
    if (mode == 2 || mode == 3 || mode == 5) scale_and_back(K.data(), b, neq, nbw);
  }
}

}  // namespace tendra::cable
