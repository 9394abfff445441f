/*
 * Transforms one block of a vector or of a full symmetric matrix in place. Both routines first
 * check that the block fits, and on failure set IERR to -1, report if asked to, and leave the data
 * as it was. Results are gathered in W and copied back only when the inputs they were formed from
 * are no longer needed, so W must not overlap the data.
 */
#include "linalg/block_transform.h"

#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

// The last test compares the one-based end of the block with m: with m = 6 and n = 3, i0 = 4 ends
// at 6 and fits, i0 = 5 ends at 7 and does not.
bool block_fits(int m, int n, int i0) {
  return m >= 1 && n >= 1 && i0 >= 1 && i0 + n - 1 <= m;
}

void report(int lpu, const char* routine, const char* dims, const char* position, int m, int n,
            int i0) {
  if (lpu <= 0) return;
  vekta_error_head(lpu, routine);
  unit_write_empty(lpu, 2);
  unit_write(lpu, Line().X(5).A(dims).I(m, 8).I(n, 8).str());
  unit_write(lpu, Line().X(5).A(position).I(i0, 8).str());
}

}  // namespace

void VECTRA(std::span<const double> T, std::span<double> V, std::span<double> W, int M, int N,
            int I0, int IFLAG, int LPU, int& IERR) {
  IERR = 0;
  if (!block_fits(M, N, I0)) {
    IERR = -1;
    report(LPU, "VECTRA",
           "ILLEGAL MATRIX DIMENSION(S) :  M, N  =", "AND/OR SUBMATRIX POSITION            =", M, N,
           I0);
    return;
  }
  // The dimensions are checked before this, so a bad block gives -1 even when IFLAG asks for no
  // work.
  if (IFLAG != 1 && IFLAG != 2) return;
  const double* t = T.data();
  double* v = V.data() + (I0 - 1);
  double* w = W.data();
  for (int i = 0; i < N; ++i) w[i] = 0.0;
  if (IFLAG == 1) {
    for (int k = 0; k < N; ++k) {
      const double vk = v[k];
      const double* tk = t + static_cast<std::ptrdiff_t>(k) * N;
      for (int i = 0; i < N; ++i) w[i] += tk[i] * vk;
    }
  } else {
    for (int i = 0; i < N; ++i) {
      const double* ti = t + static_cast<std::ptrdiff_t>(i) * N;
      double s = 0.0;
      for (int k = 0; k < N; ++k) s += ti[k] * v[k];
      w[i] = s;
    }
  }
  // Each product reads the whole old block, so nothing may be written to v before all N sums
  // exist.
  for (int i = 0; i < N; ++i) v[i] = w[i];
}

void MATTRA(std::span<const double> T, std::span<double> A, std::span<double> W, int M, int N,
            int I0, int LPU, int& IERR) {
  IERR = 0;
  if (!block_fits(M, N, I0)) {
    IERR = -1;
    report(LPU, "MATTRA",
           "ILLEGAL MATRIX DIMENSION(S) :  M, N =", "AND/OR SUBMATRIX POSITION           =", M, N,
           I0);
    return;
  }
  const double* t = T.data();
  double* a = A.data();
  double* w = W.data();
  const int b0 = I0 - 1;  // zero-based first row / column of the block
  auto at = [a, M](int i, int j) -> double& { return a[i + static_cast<std::ptrdiff_t>(j) * M]; };
  auto tt = [t, N](int i, int j) { return t[i + static_cast<std::ptrdiff_t>(j) * N]; };

  // Rows of the block times T^T, for the block columns and those after them.
  for (int j = b0; j < M; ++j) {
    for (int i = 0; i < N; ++i) {
      double s = 0.0;
      for (int k = 0; k < N; ++k) s += tt(k, i) * at(b0 + k, j);
      w[i] = s;
    }
    for (int i = 0; i < N; ++i) {
      at(b0 + i, j) = w[i];
      // Only columns after the block are final here and can be mirrored. Inside the block this is
      // just T^T*A, and the second pass still needs its full rows.
      if (j >= b0 + N) at(j, b0 + i) = w[i];
    }
  }
  // Columns of the block times T, for the rows before it and (upper triangle
  // only) the block rows.
  for (int i = 0; i < b0 + N; ++i) {
    // With b0 = 2, row 3 starts at c0 = 1, its diagonal entry.
    const int c0 = i < b0 ? 0 : i - b0;
    for (int c = c0; c < N; ++c) {
      double s = 0.0;
      for (int k = 0; k < N; ++k) s += at(i, b0 + k) * tt(k, c);
      w[c] = s;
    }
    for (int c = c0; c < N; ++c) {
      at(i, b0 + c) = w[c];
      if (i < b0) at(b0 + c, i) = w[c];
    }
  }
  // The lower triangle of the block still holds T^T*A from the first pass, so it is overwritten
  // from the finished upper one.
  for (int j = 0; j < N; ++j) {
    for (int i = j + 1; i < N; ++i) at(b0 + i, b0 + j) = at(b0 + j, b0 + i);
  }
}

}  // namespace tendra
