/*
 * Carries out elementwise updates, matrix products and block transfers on column-major storage,
 * keeping no state between calls. The elementwise routines turn their two sizes into one word
 * count and run a flat loop, so a count of zero leaves the output untouched. The three general
 * products share one triple-size loop and differ only in how they step through the operands. Span
 * lengths are never compared with the sizes, so the caller must supply arrays that are long
 * enough.
 */
#include "linalg/kernels.h"

#include <algorithm>
#include <cstddef>

#include "linalg/dot_kernel.h"

namespace tendra {

namespace {

// Number of words of an N by M argument, 0 for invalid sizes.
std::ptrdiff_t words(int N, int M) {
  if (N < 1 || M < 1) return 0;
  // Widening before the multiplication keeps large counts exact: 50000 by 50000 gives 2500000000,
  // beyond a 32-bit int.
  return static_cast<std::ptrdiff_t>(N) * M;
}

// In each form C is M by L and N is the length of the summed index; only the storage shape of A
// and B changes.
enum class Product { kAB, kATB, kABT };

// C(i, j) = sum over k of op(A)(i, k) * op(B)(k, j), each term one strided
// dot product, columns of C in order and rows within a column.
void matrix_product(Product form, const double* a, const double* b, double* c, int M, int N, int L,
                    int ISIGN) {
  // C must not overlap A or B, because its entries are written while later dot products still read
  // the operands.
  if (M < 1 || N < 1 || L < 1) return;
  for (int j = 0; j < L; ++j) {
    for (int i = 0; i < M; ++i) {
      double s = 0.0;
      switch (form) {
        case Product::kAB:  // row i of A (stride M), column j of B
          // With M = 2 and N = 3, row i = 1 of A is read at a[1], a[3] and a[5].
          s = detail::dot_strided(a + i, b + static_cast<std::ptrdiff_t>(j) * N, M, 1, N);
          break;
        case Product::kATB:  // column i of A, column j of B
          // Both operands are contiguous columns here, so no stride is needed.
          s = detail::dot_unit(a + static_cast<std::ptrdiff_t>(i) * N,
                               b + static_cast<std::ptrdiff_t>(j) * N, N);
          break;
        case Product::kABT:  // row i of A (stride M), row j of B (stride L)
          s = detail::dot_strided(a + i, b + j, M, L, N);
          break;
      }
      double& cij = c[i + static_cast<std::ptrdiff_t>(j) * M];
      // Zero overwrites without reading the old entry, so C needs no initial values in that case.
      if (ISIGN == 0) {
        cij = s;
      } else if (ISIGN > 0) {
        cij += s;
      } else {
        cij -= s;
      }
    }
  }
}

bool block_inside(int M, int N, int MB, int NB, int IR, int JC) {
  if (M < 1 || N < 1 || MB < 1 || NB < 1 || IR < 1 || JC < 1) return false;
  // Positions are 1-based, so the last row used is IR + MB - 1. With M = 5 and MB = 3, IR = 3 ends
  // at row 5 and fits, while IR = 4 ends at row 6 and is refused.
  return IR + MB - 1 <= M && JC + NB - 1 <= N;
}

}  // namespace

void ISETAR(std::span<std::int32_t> IX, int N, int M, int IVAL) {
  const std::ptrdiff_t n = words(N, M);
  std::fill_n(IX.data(), n, IVAL);
}

void DSETAR(std::span<double> A, int N, int M, double VAL) {
  const std::ptrdiff_t n = words(N, M);
  std::fill_n(A.data(), n, VAL);
}

void DCOPSG(std::span<const double> X, std::span<double> Y, int N, int M, int ISIGN) {
  const std::ptrdiff_t n = words(N, M);
  const double* x = X.data();
  double* y = Y.data();
  if (ISIGN >= 0) {
    std::copy_n(x, n, y);
  } else {
    for (std::ptrdiff_t i = 0; i < n; ++i) y[i] = -x[i];
  }
}

void DSCALC(std::span<const double> X, std::span<double> Y, int N, int M, double S) {
  const std::ptrdiff_t n = words(N, M);
  const double* x = X.data();
  double* y = Y.data();
  // Each element is read before the same position is written, which is what permits scaling in
  // place.
  for (std::ptrdiff_t i = 0; i < n; ++i) y[i] = S * x[i];
}

// Y precedes X in the argument list, yet S multiplies X; swapping the two spans changes the
// result.
void DAXPYZ(std::span<const double> Y, std::span<const double> X, std::span<double> Z, int N, int M,
            double S) {
  const std::ptrdiff_t n = words(N, M);
  const double* x = X.data();
  const double* y = Y.data();
  double* z = Z.data();
  for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = S * x[i] + y[i];
}

void DADDSB(std::span<const double> X, std::span<const double> Y, std::span<double> Z, int N, int M,
            int ISIGN) {
  const std::ptrdiff_t n = words(N, M);
  const double* x = X.data();
  const double* y = Y.data();
  double* z = Z.data();
  if (ISIGN >= 0) {
    for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = x[i] + y[i];
  } else {
    for (std::ptrdiff_t i = 0; i < n; ++i) z[i] = x[i] - y[i];
  }
}

double DDOTST(std::span<const double> X, std::span<const double> Y, int INCX, int INCY, int N) {
  if (N < 1) return 0.0;
  return detail::dot_strided(X.data(), Y.data(), INCX, INCY, N);
}

void MPRDAB(std::span<const double> A, std::span<const double> B, std::span<double> C, int M, int N,
            int L, int ISIGN) {
  matrix_product(Product::kAB, A.data(), B.data(), C.data(), M, N, L, ISIGN);
}

void MPRTAB(std::span<const double> A, std::span<const double> B, std::span<double> C, int M, int N,
            int L, int ISIGN) {
  matrix_product(Product::kATB, A.data(), B.data(), C.data(), M, N, L, ISIGN);
}

void MPRABT(std::span<const double> A, std::span<const double> B, std::span<double> C, int M, int N,
            int L, int ISIGN) {
  matrix_product(Product::kABT, A.data(), B.data(), C.data(), M, N, L, ISIGN);
}

void MSYTRP(std::span<const double> A, std::span<const double> B, std::span<double> C,
            std::span<double> V, int N, int M) {
  if (N < 1 || M < 1) return;
  const double* a = A.data();
  const double* b = B.data();
  double* c = C.data();
  double* v = V.data();
  for (int i = 0; i < M; ++i) {
    const double* bi = b + static_cast<std::ptrdiff_t>(i) * N;
    // V becomes A times column i of B. Symmetry lets column k of A stand in for row k, giving
    // unit-stride dot products, so both triangles of A must be filled.
    for (int k = 0; k < N; ++k)
      v[k] = detail::dot_unit(a + static_cast<std::ptrdiff_t>(k) * N, bi, N);
    // Starting at i uses the symmetry of the result: for M = 3, six dot products fill all nine
    // entries. C must not overlap B, whose later columns are still needed.
    for (int j = i; j < M; ++j) {
      const double s = detail::dot_unit(b + static_cast<std::ptrdiff_t>(j) * N, v, N);
      c[i + static_cast<std::ptrdiff_t>(j) * M] = s;
      c[j + static_cast<std::ptrdiff_t>(i) * M] = s;
    }
  }
}

void MSUBGT(std::span<const double> A, std::span<double> B, int M, int N, int MB, int NB, int IR,
            int JC) {
  if (!block_inside(M, N, MB, NB, IR, JC)) return;
  for (int j = 0; j < NB; ++j) {
    // The 1-based position becomes a zero-based offset: with M = 5, IR = 2 and JC = 3, the first
    // column starts at 1 + 2 * 5 = 11.
    const double* src = A.data() + (IR - 1) + static_cast<std::ptrdiff_t>(JC - 1 + j) * M;
    // B is packed with MB as its column length, so its columns follow one another without gaps.
    std::copy_n(src, MB, B.data() + static_cast<std::ptrdiff_t>(j) * MB);
  }
}

void MSUBPT(std::span<double> A, std::span<const double> B, int M, int N, int MB, int NB, int IR,
            int JC, int MODE) {
  // Rejecting other modes first means the else branch below handles mode 2 alone.
  if (MODE != 1 && MODE != 2) return;
  if (!block_inside(M, N, MB, NB, IR, JC)) return;
  for (int j = 0; j < NB; ++j) {
    double* dst = A.data() + (IR - 1) + static_cast<std::ptrdiff_t>(JC - 1 + j) * M;
    const double* src = B.data() + static_cast<std::ptrdiff_t>(j) * MB;
    if (MODE == 1) {
      std::copy_n(src, MB, dst);
    } else {
      // Adding lets repeated calls with overlapping blocks accumulate in A, whereas mode 1 keeps
      // just the last block written.
      for (int i = 0; i < MB; ++i) dst[i] += src[i];
    }
  }
}

}  // namespace tendra
