#include "linalg/orthogonalisation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/dot_kernel.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

void inner_product_line(int lpu, int k, const char* when, double value) {
  unit_write(lpu,
             Line().X(5).A("INNER-PRODUCT WITH VECTOR").I(k, 5).A(when).PE(value, 11, 3).str());
}

void dependent_vector_report(int lpu) {
  if (lpu < 1) return;
  vekta_error_head(lpu, "ORTHO1");
  unit_write(lpu, "     VECTOR IS LINEAR DEPENDENT");
}

// Rows of one tile of the blocked passes: the inner products are summed a
// tile at a time, the tile of v (4 KiB) in the first-level cache. The passes
// stream a block of four tiles of every column of Q at a time (16 KiB of
// each column in a row, which the prefetchers follow further than one page),
// each block updated whole and then projected while it is cached, so that
// each column streams from memory once per sweep instead of once per inner
// product and once per update. A block sums its tiles' products in the order
// of the tiles.
constexpr int kTileRows = 512;
constexpr int kBlockRows = 4 * kTileRows;

using detail::load_pair;
using detail::Pair;
using detail::store_pair;

// D(k) += Q(r, k) * V(r) over the LEN rows of a tile, for the NV columns of Q
// (leading dimension N) from the tile's first row. Four columns share each
// load of V.
void tile_dots(const double* q, std::ptrdiff_t n, const double* v, int len, int nv, double* d) {
  const int even = len - len % 2;
  int k = 0;
  for (; k + 4 <= nv; k += 4) {
    const double* q0 = q + k * n;
    const double* q1 = q0 + n;
    const double* q2 = q1 + n;
    const double* q3 = q2 + n;
    Pair s0 = {0.0, 0.0}, s1 = s0, s2 = s0, s3 = s0;
    for (int i = 0; i < even; i += 2) {
      const Pair vi = load_pair(v + i);
      s0 += load_pair(q0 + i) * vi;
      s1 += load_pair(q1 + i) * vi;
      s2 += load_pair(q2 + i) * vi;
      s3 += load_pair(q3 + i) * vi;
    }
    double t0 = s0[0] + s0[1], t1 = s1[0] + s1[1], t2 = s2[0] + s2[1], t3 = s3[0] + s3[1];
    if (even < len) {
      t0 += q0[even] * v[even];
      t1 += q1[even] * v[even];
      t2 += q2[even] * v[even];
      t3 += q3[even] * v[even];
    }
    d[k] += t0;
    d[k + 1] += t1;
    d[k + 2] += t2;
    d[k + 3] += t3;
  }
  for (; k < nv; ++k) {
    const double* qk = q + k * n;
    Pair s = {0.0, 0.0};
    for (int i = 0; i < even; i += 2) s += load_pair(qk + i) * load_pair(v + i);
    double t = s[0] + s[1];
    if (even < len) t += qk[even] * v[even];
    d[k] += t;
  }
}

// V(r) -= sum of C(m) * Q(r, COLS(m)) over the NC listed columns, in their
// order, for the LEN rows of a tile.
void tile_update(const double* q, std::ptrdiff_t n, double* v, int len, const int* cols,
                 const double* c, int nc) {
  const int even = len - len % 2;
  int m = 0;
  for (; m + 4 <= nc; m += 4) {
    const double* q0 = q + cols[m] * n;
    const double* q1 = q + cols[m + 1] * n;
    const double* q2 = q + cols[m + 2] * n;
    const double* q3 = q + cols[m + 3] * n;
    const double c0 = c[m], c1 = c[m + 1], c2 = c[m + 2], c3 = c[m + 3];
    const Pair p0 = {c0, c0}, p1 = {c1, c1}, p2 = {c2, c2}, p3 = {c3, c3};
    for (int i = 0; i < even; i += 2) {
      store_pair(v + i, load_pair(v + i) - p0 * load_pair(q0 + i) - p1 * load_pair(q1 + i) -
                            p2 * load_pair(q2 + i) - p3 * load_pair(q3 + i));
    }
    if (even < len) {
      const int i = even;
      v[i] = v[i] - c0 * q0[i] - c1 * q1[i] - c2 * q2[i] - c3 * q3[i];
    }
  }
  for (; m < nc; ++m) {
    const double* qk = q + cols[m] * n;
    const double ck = c[m];
    const Pair pk = {ck, ck};
    for (int i = 0; i < even; i += 2) store_pair(v + i, load_pair(v + i) - pk * load_pair(qk + i));
    if (even < len) v[even] -= ck * qk[even];
  }
}

// One sweep of the blocked passes over V (N words) and the NV columns of Q:
// V -= Q(:, COLS) * C for the NC listed columns, then, when D is given,
// D = Q^T * V for every column with the updated V. Returns ||V||^2 of the
// updated V. Each tile of rows is updated and projected while it is cached.
double gram_schmidt_sweep(const double* q, double* v, int n, int nv, const int* cols,
                          const double* c, int nc, double* d) {
  if (d != nullptr) std::fill_n(d, nv, 0.0);
  double norm2 = 0.0;
  for (int b0 = 0; b0 < n; b0 += kBlockRows) {
    const int block = std::min(kBlockRows, n - b0);
    double* vb = v + b0;
    if (nc > 0) tile_update(q + b0, n, vb, block, cols, c, nc);
    // Four columns at a time over the block's tiles.
    for (int k = 0; d != nullptr && k < nv; k += 4) {
      const int group = std::min(4, nv - k);
      for (int t0 = 0; t0 < block; t0 += kTileRows) {
        tile_dots(q + b0 + t0 + static_cast<std::ptrdiff_t>(k) * n, n, vb + t0,
                  std::min(kTileRows, block - t0), group, d + k);
      }
    }
    for (int t0 = 0; t0 < block; t0 += kTileRows) {
      const int len = std::min(kTileRows, block - t0);
      const double* vt = vb + t0;
      double s0 = 0.0, s1 = 0.0;
      int i = 0;
      for (; i + 2 <= len; i += 2) {
        s0 += vt[i] * vt[i];
        s1 += vt[i + 1] * vt[i + 1];
      }
      if (i < len) s0 += vt[i] * vt[i];
      norm2 += s0 + s1;
    }
  }
  return norm2;
}

}  // namespace

void DAXPYS(std::span<double> Y, std::span<const double> X, int INCY, int INCX, double A, int N) {
  if (N < 1 || A == 0.0) return;
  double* y = Y.data();
  const double* x = X.data();
  if (INCX == 1 && INCY == 1) {
    for (int k = 0; k < N; ++k) y[k] += A * x[k];
    return;
  }
  for (int k = 0; k < N; ++k) {
    y[static_cast<std::ptrdiff_t>(k) * INCY] += A * x[static_cast<std::ptrdiff_t>(k) * INCX];
  }
}

void ORTHO1(std::span<const double> Q, std::span<double> V, double TOL, int N, int NV, int KIND,
            int IPRINT, int LPU, int& NPURGE, int& IERR) {
  IERR = 0;
  NPURGE = 0;
  if (NV < 1 || (KIND != 1 && KIND != 2)) return;
  const bool trace = LPU >= 1 && IPRINT >= 6;
  double* v = V.data();
  for (int k = 1; k <= NV; ++k) {
    const double* q = Q.data() + static_cast<std::ptrdiff_t>(k - 1) * N;
    const double c = detail::dot_unit(q, v, N);
    if (trace) inner_product_line(LPU, k, "  (BEFORE PURGING) = ", -c);
    const bool purge = KIND == 1 || std::abs(c) > TOL;
    if (purge) {
      for (int i = 0; i < N; ++i) v[i] -= c * q[i];
      if (KIND == 2) ++NPURGE;
      if (trace && IPRINT >= 7) {
        const double after = KIND == 1 ? -detail::dot_unit(q, v, N) : -c;
        inner_product_line(LPU, k, "  (AFTER PURGING)  = ", after);
      }
    }
  }
  const double r = std::sqrt(detail::dot_unit(v, v, N));
  if (r < TOL) {
    IERR = -1;
    dependent_vector_report(LPU);
    return;
  }
  for (int i = 0; i < N; ++i) v[i] /= r;
}

void VRORT(std::span<const double> Q, std::span<double> V, double TOL, int N, int NV, int MODE,
           int IPRINT, int LPU, int& IERR) {
  IERR = 0;
  if (MODE == 0 || NV < 1) return;
  const bool trace = LPU > 0 && IPRINT > 4;
  if (trace) {
    unit_write_empty(LPU, 3);
    unit_write(LPU, Line().X(5).A("REORTHOGONALIZING VECTOR NO.").I(NV + 1, 4).str());
    if (MODE < 0) {
      unit_write(
          LPU,
          Line().X(5).A("USING A MULTI-PASS (=").I(std::abs(MODE), 3).A(") G-S PROCEDURE").str());
      unit_write(LPU, "");
    } else {
      unit_write(LPU, "     USING AN ITERATIVE G-S PROCEDURE");
      unit_write(LPU, Line().X(5).A("WITH TOLERANCE         =").PE(TOL, 11, 3).A("  AND").str());
      unit_write(LPU, Line().X(5).A("MAX. NO. OF ITERATIONS =").I(MODE, 3).str());
      unit_write(LPU, "");
      unit_write(LPU, "     FIRST PASS :  NO ITERATION");
      unit_write(LPU, "");
    }
  }
  int npurge = 0;
  int status = 0;
  auto failed = [&]() {
    if (status == 0) return false;
    IERR = status;
    if (LPU > 0) {
      vekta_error_head(LPU, "VRORT");
      unit_write(LPU,
                 Line().X(5).A("VECTOR NO").I(NV + 1, 5).A(" CANNOT BE MADE ORTHOGONAL").str());
    }
    return true;
  };
  auto purged_line = [&](int count) {
    unit_write(LPU,
               Line().X(5).A("NO. OF VECTORS CONTRIBUTING TO THE PURGING :").I(count, 5).str());
  };
  auto warn = [&]() {
    IERR = 1;
    if (LPU < 1) return;
    unit_write_empty(LPU, 3);
    unit_write(LPU, "   * WARNING FROM  V E K T A  LIBRARY ROUTINE VRORT");
    unit_write(LPU, Line().X(5).A("REORTHOGONALIZATION OF VECTOR NO.").I(NV + 1, 5).str());
    unit_write(LPU, Line().X(5).A("NOT ACCOMPLISHED IN").I(MODE, 4).A("  ITERATIONS").str());
    unit_write(LPU, Line().X(5).A("(WITH TOL =").PE(TOL, 11, 3).A(")").str());
  };

  // With a second pass to follow, the passes run as classical Gram-Schmidt
  // in cache-sized tiles of rows: the second pass restores the orthogonality
  // the classical form loses against the modified one. The inner products
  // of a pass are all taken before its updates (the same quantities as
  // ORTHO1's, to rounding), and each pass's update is fused with the next
  // pass's inner products. The inner-product traces of ORTHO1 need its
  // column-by-column form.
  const bool blocked = std::abs(MODE) >= 2 && !(LPU >= 1 && IPRINT >= 6);
  if (blocked) {
    const double* q = Q.data();
    double* v = V.data();
    const int total = std::abs(MODE);
    std::vector<double> c(NV);
    std::vector<double> d(NV);
    std::vector<int> cols(NV);
    std::iota(cols.begin(), cols.end(), 0);
    gram_schmidt_sweep(q, v, N, NV, nullptr, nullptr, 0, c.data());
    int nc = NV;
    for (int pass = 1; pass <= total; ++pass) {
      const bool selective = MODE > 0 && pass > 1;
      const bool more = pass < total;
      if (selective && trace) unit_write(LPU, Line().X(5).A("ITERATION NO.").I(pass - 1, 5).str());
      const double r = std::sqrt(
          gram_schmidt_sweep(q, v, N, NV, cols.data(), c.data(), nc, more ? d.data() : nullptr));
      if (r < TOL) {
        dependent_vector_report(LPU);
        status = -1;
        failed();
        return;
      }
      for (int i = 0; i < N; ++i) v[i] /= r;
      if (selective && trace) purged_line(nc);
      if (!more) break;
      nc = 0;
      for (int k = 0; k < NV; ++k) {
        const double dk = d[k] / r;
        if (MODE > 0 && std::abs(dk) <= TOL) continue;
        cols[nc] = k;
        c[nc] = dk;
        ++nc;
      }
      if (MODE > 0 && nc == 0) {
        // A pass that purges nothing leaves V as it is, of unit length.
        if (trace) {
          unit_write(LPU, Line().X(5).A("ITERATION NO.").I(pass, 5).str());
          purged_line(0);
        }
        return;
      }
    }
    if (MODE > 0) warn();
    return;
  }

  if (MODE < 0) {
    for (int pass = 1; pass <= -MODE; ++pass) {
      ORTHO1(Q, V, TOL, N, NV, 1, IPRINT, LPU, npurge, status);
      if (failed()) return;
    }
    return;
  }
  ORTHO1(Q, V, TOL, N, NV, 1, IPRINT, LPU, npurge, status);
  if (failed()) return;
  if (MODE == 1) return;
  for (int pass = 1; pass <= MODE - 1; ++pass) {
    if (trace) unit_write(LPU, Line().X(5).A("ITERATION NO.").I(pass, 5).str());
    ORTHO1(Q, V, TOL, N, NV, 2, IPRINT, LPU, npurge, status);
    if (failed()) return;
    if (trace) purged_line(npurge);
    if (npurge == 0) return;
  }
  warn();
}

}  // namespace tendra
