// The dot product of the linear-algebra kernels, inline so that the skyline
// and Lanczos loops get it without a call. The grouping fixes the order of the
// additions, so every dot product of the system sums the same way whatever
// routine forms it: unit strides add the leading n mod 5 products one by one
// and then whole groups of five; other strides add whole groups of six first
// and the remaining products last. Each group is summed before it is added.
#pragma once

#include <cstddef>
#include <cstring>

namespace tendra::detail {

// M leading products, then G groups of five: the order of dot_unit for
// n = M + 5 G, in straight-line code for the short dots of skyline columns.
#if defined(__GNUC__)
#define TENDRA_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define TENDRA_ALWAYS_INLINE inline
#endif

template <int M, int G>
TENDRA_ALWAYS_INLINE double dot_fixed(const double* x, const double* y) {
  double s = 0.0;
  for (int i = 0; i < M; ++i) s += x[i] * y[i];
  for (int g = 0; g < G; ++g) {
    const int i = M + 5 * g;
    s += x[i] * y[i] + x[i + 1] * y[i + 1] + x[i + 2] * y[i + 2] + x[i + 3] * y[i + 3] +
         x[i + 4] * y[i + 4];
  }
  return s;
}

TENDRA_ALWAYS_INLINE double dot_unit(const double* x, const double* y, int n) {
  switch (n) {
    case 1:
      return dot_fixed<1, 0>(x, y);
    case 2:
      return dot_fixed<2, 0>(x, y);
    case 3:
      return dot_fixed<3, 0>(x, y);
    case 4:
      return dot_fixed<4, 0>(x, y);
    case 5:
      return dot_fixed<0, 1>(x, y);
    case 6:
      return dot_fixed<1, 1>(x, y);
    case 7:
      return dot_fixed<2, 1>(x, y);
    case 8:
      return dot_fixed<3, 1>(x, y);
    case 9:
      return dot_fixed<4, 1>(x, y);
    case 10:
      return dot_fixed<0, 2>(x, y);
    case 11:
      return dot_fixed<1, 2>(x, y);
    case 12:
      return dot_fixed<2, 2>(x, y);
    default:
      break;
  }
  double s = 0.0;
  if (n < 1) return s;
  const int m = n % 5;
  int i = 0;
  for (; i < m; ++i) s += x[i] * y[i];
  for (; i < n; i += 5) {
    s += x[i] * y[i] + x[i + 1] * y[i + 1] + x[i + 2] * y[i + 2] + x[i + 3] * y[i + 3] +
         x[i + 4] * y[i + 4];
  }
  return s;
}

// Two doubles side by side, for loops that work on two rows at a time on any
// target (the order of the operations on each row stays as written).
using Pair = double __attribute__((vector_size(16)));

inline Pair load_pair(const double* p) {
  Pair x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

inline void store_pair(double* p, Pair x) {
  std::memcpy(p, &x, sizeof x);
}

inline double dot_strided(const double* x, const double* y, std::ptrdiff_t incx,
                          std::ptrdiff_t incy, int n) {
  if (n < 1) return 0.0;
  if (incx == 1 && incy == 1) return dot_unit(x, y, n);
  double s = 0.0;
  const int whole = n - n % 6;
  int k = 0;
  for (; k < whole; k += 6) {
    const double* a = x + k * incx;
    const double* b = y + k * incy;
    s += a[0] * b[0] + a[incx] * b[incy] + a[2 * incx] * b[2 * incy] + a[3 * incx] * b[3 * incy] +
         a[4 * incx] * b[4 * incy] + a[5 * incx] * b[5 * incy];
  }
  for (; k < n; ++k) s += x[k * incx] * y[k * incy];
  return s;
}

}  // namespace tendra::detail
