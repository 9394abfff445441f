#include "linalg/skyline_solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/dot_kernel.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

void write_head(int lpu, const char* routine) {
  vekta_error_head(lpu, routine);
  unit_write(lpu, "");
}

void skysol_parameters(int lpu, int neq, int neq1, int nrhs, int iflag) {
  if (lpu < 0) return;
  write_head(lpu, "SKYSOL");
  unit_write(lpu, "     ILLEGAL PARAMETER(S) :  NEQ    NEQ1    NRHS   IFLAG");
  unit_write(lpu, Line().I(neq, 32).I(neq1, 8).I(nrhs, 8).I(iflag, 8).str());
}

void skysol_profile(int lpu, int j, int before, int at) {
  if (lpu < 0) return;
  write_head(lpu, "SKYSOL");
  unit_write(lpu, "     INCORRECT ENTRIES IN MSKY :  J   MSKY(J-1)  MSKY(J)");
  unit_write(lpu, Line().I(j, 35).I(before, 11).I(at, 9).str());
}

void skysol_zero_pivot(int lpu, int j) {
  if (lpu < 0) return;
  write_head(lpu, "SKYSOL");
  unit_write(lpu, Line().X(5).A("ZERO PIVOT ELEMENT IN EQUATION").I(j, 6).str());
}

void skysol_unstable(int lpu, int j, double eps, double ajj, double djj) {
  if (lpu < 0) return;
  write_head(lpu, "SKYSOL");
  unit_write(lpu, Line().X(5).A("EQUATION").I(j, 6).A("  FAILED THE STABILITY TEST").str());
  unit_write(lpu, Line()
                      .X(5)
                      .A("EPS =")
                      .PE(eps, 12, 4)
                      .X(5)
                      .A("A(I,I) =")
                      .PE(ajj, 12, 4)
                      .X(5)
                      .A("D(I,I) =")
                      .PE(djj, 12, 4)
                      .str());
}

void product_parameters(int lpu, const char* routine, int m, int n, int iflag) {
  if (lpu <= 0) return;
  write_head(lpu, routine);
  unit_write(
      lpu,
      Line().X(5).A("ILLEGAL PARAMETER(S) :  M, N, IFLAG =").I(m, 8).I(n, 8).I(iflag, 8).str());
}

void product_profile(int lpu, const char* routine, int i, int before, int at) {
  if (lpu <= 0) return;
  write_head(lpu, routine);
  unit_write(lpu, Line()
                      .X(5)
                      .A("MSKY IN ERROR :  I, MSKY(I-1), MSKY(I) =")
                      .I(i, 8)
                      .I(before, 8)
                      .I(at, 8)
                      .str());
}

// Height of column j (one-based) of a skyline profile.
inline int height(const std::int32_t* msky, int j) {
  return j == 1 ? 1 : msky[j - 1] - msky[j - 2];
}

// Checks the profile as the products need it; returns the failing column or 0.
int bad_profile_column(const std::int32_t* msky, int m) {
  for (int i = 2; i <= m; ++i) {
    const int h = msky[i - 1] - msky[i - 2];
    if (msky[i - 1] < i || h > i || h < 1) return i;
  }
  return 0;
}

// V = A*x for a symmetric skyline A, or the diagonal product.
void symmetric_product(const double* a, const std::int32_t* msky, int m, bool skyline,
                       const double* x, double* v) {
  if (!skyline) {
    for (int i = 0; i < m; ++i) v[i] = a[i] * x[i];
    return;
  }
  v[0] = a[msky[0] - 1] * x[0];
  for (int i = 2; i <= m; ++i) {
    const int t = i - height(msky, i) + 1;
    const double* col = a + (msky[i - 1] - 1) - (i - t);  // a(t, i)
    v[i - 1] = detail::dot_unit(col, x + (t - 1), i - t + 1);
    const double xi = x[i - 1];
    double* vt = v + (t - 1);
    for (int k = 0; k < i - t; ++k) vt[k] += xi * col[k];
  }
}

}  // namespace

// The logarithm of the determinant is taken once, of a running product whose
// binary exponent is split off whenever it leaves a safe range.
void SkylinePivots::multiply_scaled(double m) {
  int e = 0;
  product *= std::frexp(m, &e);
  exponent += e;
  renormalise();
}

void SkylinePivots::renormalise() {
  int e = 0;
  product = std::frexp(product, &e);
  exponent += e;
}

namespace {

// cols[b][target] -= the dot of x with cols[b] + offset over len terms, for
// b < count: one length for the whole block, dispatched once.
template <int M, int G>
TENDRA_ALWAYS_INLINE void subtract_dots_fixed(const double* x, double* const* cols, int count,
                                              int offset, int target) {
  for (int b = 0; b < count; ++b) cols[b][target] -= detail::dot_fixed<M, G>(x, cols[b] + offset);
}

void subtract_dots(const double* x, double* const* cols, int count, int offset, int len,
                   int target) {
  switch (len) {
    case 1:
      return subtract_dots_fixed<1, 0>(x, cols, count, offset, target);
    case 2:
      return subtract_dots_fixed<2, 0>(x, cols, count, offset, target);
    case 3:
      return subtract_dots_fixed<3, 0>(x, cols, count, offset, target);
    case 4:
      return subtract_dots_fixed<4, 0>(x, cols, count, offset, target);
    case 5:
      return subtract_dots_fixed<0, 1>(x, cols, count, offset, target);
    case 6:
      return subtract_dots_fixed<1, 1>(x, cols, count, offset, target);
    case 7:
      return subtract_dots_fixed<2, 1>(x, cols, count, offset, target);
    case 8:
      return subtract_dots_fixed<3, 1>(x, cols, count, offset, target);
    case 9:
      return subtract_dots_fixed<4, 1>(x, cols, count, offset, target);
    case 10:
      return subtract_dots_fixed<0, 2>(x, cols, count, offset, target);
    case 11:
      return subtract_dots_fixed<1, 2>(x, cols, count, offset, target);
    case 12:
      return subtract_dots_fixed<2, 2>(x, cols, count, offset, target);
    default:
      for (int b = 0; b < count; ++b) cols[b][target] -= detail::dot_unit(x, cols[b] + offset, len);
  }
}

// Column-by-column L*D*L^T factorisation of the skyline in place. Returns 0
// or the failure status with IPIV at the equation.
//
// Consecutive columns are reduced as a block: the rows above the block need
// only finished columns, so one row is reduced in every column of the block
// before the next row, and the dependent chains of dot products of the
// different columns run side by side. The rows inside the block follow as
// each column is finished. Every entry is formed by the same dot product over
// the same rows as column by column.
int factorise(double* a, const std::int32_t* msky, double eps, int neq, int neq1, int lpu,
              int& ipiv, SkylinePivots& pivots) {
  constexpr int kBlock = 8;
  // Reciprocals of the latest pivots: one division per column instead of
  // one per multiplier. Older pivots (very tall columns) are divided by.
  constexpr int kRing = 256;
  double reciprocal[kRing];
  int top[kBlock];
  double* col[kBlock];

  for (int j = 1; j <= neq;) {
    const int h = height(msky, j);
    if (h == 1) {
      const double d = a[msky[j - 1] - 1];
      if (d == 0.0) {
        ipiv = j;
        skysol_zero_pivot(lpu, j);
        return -3;
      }
      pivots.add(d);
      if (j <= neq1) reciprocal[static_cast<unsigned>(j) % kRing] = 1.0 / d;
      ++j;
      continue;
    }
    if (h < 1 || j - h + 1 < 1) {
      ipiv = j;
      skysol_profile(lpu, j, msky[j - 2], msky[j - 1]);
      return -2;
    }
    // The block: columns j .. j+w-1 of at least two rows and a valid top. A
    // run of columns with one top row (the dofs of one node) is a block of
    // its own, so that the pattern of dot lengths repeats from block to block.
    int w = 0;
    int lowest = j;
    bool same_top = true;
    while (w < kBlock && j + w <= neq) {
      const int c = j + w;
      const int hc = height(msky, c);
      if (hc < 2 || c - hc + 1 < 1) break;
      const int tc = c - hc + 1;
      if (w > 0 && tc != top[0]) {
        if (same_top && w > 1) break;
        same_top = false;
      }
      top[w] = tc;
      col[w] = a + (msky[c - 1] - 1) - (hc - 1);
      lowest = std::min(lowest, tc);
      ++w;
    }
    // The rows i above the block: a(i, c) -= the dot product of the finished
    // column i with column c over their common eliminated rows.
    for (int i = lowest + 1; i < j; ++i) {
      const int ti = i - height(msky, i) + 1;
      const int k1 = std::min(i - 1, neq1);
      const double* coli = a + (msky[i - 1] - 1) - (i - ti);
      if (same_top) {
        const int k0 = std::max(top[0], ti);
        if (k1 >= k0) subtract_dots(coli + (k0 - ti), col, w, k0 - top[0], k1 - k0 + 1, i - top[0]);
        continue;
      }
      for (int b = 0; b < w; ++b) {
        if (i <= top[b]) continue;
        const int k0 = std::max(top[b], ti);
        if (k1 < k0) continue;
        col[b][i - top[b]] -=
            detail::dot_unit(coli + (k0 - ti), col[b] + (k0 - top[b]), k1 - k0 + 1);
      }
    }
    // Division by the pivots and the pivot tests column by column, each
    // column followed by its row in the later columns of the block.
    for (int b = 0; b < w; ++b) {
      const int c = j + b;
      const int t = top[b];
      double* colc = col[b];
      const double acc = colc[c - t];
      double d = acc;
      const int kend = std::min(c - 1, neq1);
      int k = t;
      for (; k <= kend && c - k >= kRing; ++k) {  // pivots older than the ring
        const double g = colc[k - t];
        const double l = g / a[msky[k - 1] - 1];
        colc[k - t] = l;
        d -= g * l;
      }
      for (; k <= kend; ++k) {
        const double g = colc[k - t];
        const double l = g * reciprocal[static_cast<unsigned>(k) % kRing];
        colc[k - t] = l;
        d -= g * l;
      }
      colc[c - t] = d;
      if (d == 0.0) {
        ipiv = c;
        skysol_zero_pivot(lpu, c);
        return -3;
      }
      if (c <= neq1 && std::abs(acc) * eps > std::abs(d)) {
        ipiv = c;
        skysol_unstable(lpu, c, eps, acc, d);
        return -4;
      }
      pivots.add(d);
      if (c <= neq1) reciprocal[static_cast<unsigned>(c) % kRing] = 1.0 / d;
      const int k1 = std::min(c - 1, neq1);
      if (same_top) {
        if (b + 1 < w && k1 >= t) subtract_dots(colc, col + b + 1, w - b - 1, 0, k1 - t + 1, c - t);
        continue;
      }
      for (int e = b + 1; e < w; ++e) {
        if (c <= top[e]) continue;
        const int k0 = std::max(top[e], t);
        if (k1 < k0) continue;
        col[e][c - top[e]] -=
            detail::dot_unit(colc + (k0 - t), col[e] + (k0 - top[e]), k1 - k0 + 1);
      }
    }
    j += w;
  }
  return 0;
}

}  // namespace

void skysol_with_pivots(std::span<double> SM, std::span<double> B,
                        std::span<const std::int32_t> MSKY, double EPS, int NEQ, int NEQ1, int NRHS,
                        int LPU, int IFLAG, int& IPIV, int& IERR, SkylinePivots& pivots) {
  IERR = 0;
  const bool substitute = IFLAG >= 2 && IFLAG <= 6;
  if (NEQ < 1 || NEQ1 < 1 || NEQ1 > NEQ || IFLAG < 1 || IFLAG > 6 || (IFLAG >= 4 && NRHS < 1)) {
    IERR = -1;
    skysol_parameters(LPU, NEQ, NEQ1, NRHS, IFLAG);
    return;
  }
  const std::int32_t* msky = MSKY.data();
  double* a = SM.data();
  auto pivot = [a, msky](int k) -> double& { return a[msky[k - 1] - 1]; };

  // Gathered in a local so that the stores into SM need not reload it.
  SkylinePivots gathered;
  if (IFLAG <= 3) {
    const int status = factorise(a, msky, EPS, NEQ, NEQ1, LPU, IPIV, gathered);
    if (status != 0) {
      IERR = status;
      return;
    }
    if (substitute && NRHS < 1) {
      IERR = -1;
      skysol_parameters(LPU, NEQ, NEQ1, NRHS, IFLAG);
      return;
    }
  }

  const bool forward = IFLAG == 2 || IFLAG == 3 || IFLAG == 4 || IFLAG == 5;
  const bool back = IFLAG == 3 || IFLAG == 4 || IFLAG == 6;
  if (substitute) {
    for (int r = 0; r < NRHS; ++r) {
      double* b = B.data() + static_cast<std::ptrdiff_t>(r) * NEQ;
      if (forward) {
        for (int i = 2; i <= NEQ; ++i) {
          const int ti = i - height(msky, i) + 1;
          const int k1 = std::min(i - 1, NEQ1);
          if (k1 < ti) continue;
          const double* coli = a + (msky[i - 1] - 1) - (i - ti);
          b[i - 1] -= detail::dot_unit(coli, b + (ti - 1), k1 - ti + 1);
        }
        if (!back) {
          for (int k = 1; k <= NEQ1; ++k) b[k - 1] /= pivot(k);
        }
      }
      if (back) {
        // After a forward step in the same call, each b(k) is divided by its
        // pivot just before the back step first touches it: the arithmetic of
        // a separate division pass, without reading the factor once more.
        // b(scaled .. NEQ1) are divided.
        int scaled = forward ? NEQ1 + 1 : 1;
        auto divide_down_to = [&](int k) {
          for (; scaled > k; --scaled) b[scaled - 2] /= pivot(scaled - 1);
        };
        for (int i = NEQ; i >= 2; --i) {
          if (i <= NEQ1) divide_down_to(i);
          const int ti = i - height(msky, i) + 1;
          const int k1 = std::min(i - 1, NEQ1);
          if (k1 < ti) continue;
          divide_down_to(ti);
          const double* coli = a + (msky[i - 1] - 1) - (i - ti);
          const double bi = b[i - 1];
          double* bt = b + (ti - 1);
          for (int k = 0; k <= k1 - ti; ++k) bt[k] -= coli[k] * bi;
        }
        divide_down_to(1);
      }
    }
  }

  if (IFLAG <= 3) {
    pivots = gathered;
    IPIV = gathered.negative;
  }
}

void SKYSOL(std::span<double> SM, std::span<double> B, std::span<const std::int32_t> MSKY,
            double EPS, int NEQ, int NEQ1, int NRHS, int LPU, int IFLAG, int& IPIV, int& IERR) {
  SkylinePivots pivots;
  skysol_with_pivots(SM, B, MSKY, EPS, NEQ, NEQ1, NRHS, LPU, IFLAG, IPIV, IERR, pivots);
}

void skydet_from_pivots(double& RATIO, double& DETLOG, const SkylinePivots& pivots, int LPU,
                        int& IERR) {
  const auto report = [LPU](const Line& detail) {
    if (LPU < 0) return;
    unit_write(LPU, "");
    unit_write(LPU, "");
    unit_write(LPU, "***ERROR IN SUBROUTINE SKYDET" + detail.str());
  };
  DETLOG = std::log10(pivots.product) + static_cast<double>(pivots.exponent) * std::log10(2.0);
  if (pivots.largest < 1.0e-38) {
    IERR = -1;
    report(Line()
               .A("DIAGONAL TERMS IN STIFFNESS MATRIX IS UNREASONABLE LOW")
               .E(pivots.largest, 12, 5));
    return;
  }
  RATIO = pivots.smallest / pivots.largest;
  if (pivots.first_zero != 0) {
    // The determinant is zero; its logarithm would be minus infinity.
    IERR = -1;
    report(Line().A("ZERO DIAGONAL TERM IN EQUATION").I(pivots.first_zero, 8));
  }
}

void SKYDET(double& RATIO, double& DETLOG, std::span<const double> SM,
            std::span<const std::int32_t> MSKY, int NEQ, int LPU, int& IERR) {
  SkylinePivots pivots;
  for (int i = 1; i <= NEQ; ++i) pivots.add(SM[MSKY[i - 1] - 1]);
  skydet_from_pivots(RATIO, DETLOG, pivots, LPU, IERR);
}

void PRESKY(std::span<const double> SM, std::span<const double> X, std::span<double> Y,
            std::span<double> V, std::span<const std::int32_t> MSKY, int M, int N, int KSA,
            int IFLAG, int LPU, int& IERR) {
  IERR = 0;
  if (M < 1 || N < 1) {
    IERR = -1;
    product_parameters(LPU, "PRESKY", M, N, IFLAG);
    return;
  }
  const bool skyline = KSA >= 1 && M > 1;
  if (skyline) {
    if (const int i = bad_profile_column(MSKY.data(), M); i != 0) {
      IERR = -2;
      product_profile(LPU, "PRESKY", i, MSKY[i - 2], MSKY[i - 1]);
      return;
    }
  }
  double* v = V.data();
  for (int j = 0; j < N; ++j) {
    const double* x = X.data() + static_cast<std::ptrdiff_t>(j) * M;
    symmetric_product(SM.data(), MSKY.data(), M, skyline, x, v);
    if (IFLAG == 88 && N == 1) return;
    double* y = Y.data() + static_cast<std::ptrdiff_t>(j) * M;
    switch (IFLAG) {
      case 1:
        std::copy_n(v, M, y);
        break;
      case -1:
        for (int i = 0; i < M; ++i) y[i] = -v[i];
        break;
      case 2:
        for (int i = 0; i < M; ++i) y[i] += v[i];
        break;
      case -2:
        for (int i = 0; i < M; ++i) y[i] -= v[i];
        break;
      default:
        IERR = -1;
        product_parameters(LPU, "PRESKY", M, N, IFLAG);
        return;
    }
  }
}

void TSKYMB(std::span<const double> SM, std::span<const double> X, std::span<double> Y,
            std::span<double> V, std::span<const std::int32_t> MSKY, int M, int N, int KSA,
            int IFLAG, int LPU, int& IERR) {
  IERR = 0;
  const bool upper = IFLAG == 1 || IFLAG == 11;
  const bool lower = IFLAG == 2 || IFLAG == 22;
  if (M < 1 || N < 1 || !(upper || lower)) {
    IERR = -1;
    product_parameters(LPU, "TSKYMB", M, N, IFLAG);
    return;
  }
  const bool skyline = KSA >= 1 && M > 1;
  const std::int32_t* msky = MSKY.data();
  if (skyline) {
    if (const int i = bad_profile_column(msky, M); i != 0) {
      IERR = -2;
      product_profile(LPU, "TSKYMB", i, msky[i - 2], msky[i - 1]);
      return;
    }
  }
  const double* a = SM.data();
  double* v = V.data();
  for (int j = 0; j < N; ++j) {
    const double* x = X.data() + static_cast<std::ptrdiff_t>(j) * M;
    if (!skyline) {
      for (int i = 0; i < M; ++i) v[i] = a[i] * x[i];
    } else if (upper) {
      std::fill_n(v, M, 0.0);
      for (int i = 1; i <= M; ++i) {
        const int t = i - height(msky, i) + 1;
        const double* col = a + (msky[i - 1] - 1) - (i - t);
        const double xi = x[i - 1];
        double* vt = v + (t - 1);
        for (int k = 0; k <= i - t; ++k) vt[k] += xi * col[k];
      }
    } else {
      for (int i = 1; i <= M; ++i) {
        const int t = i - height(msky, i) + 1;
        const double* col = a + (msky[i - 1] - 1) - (i - t);
        v[i - 1] = detail::dot_unit(col, x + (t - 1), i - t + 1);
      }
    }
    if ((IFLAG == 11 || IFLAG == 22) && N == 1) return;
    std::copy_n(v, M, Y.data() + static_cast<std::ptrdiff_t>(j) * M);
  }
}

}  // namespace tendra
