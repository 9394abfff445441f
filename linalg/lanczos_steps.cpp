#include "linalg/lanczos_steps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "linalg/dot_kernel.h"
#include "linalg/skyline_solver.h"

namespace tendra {

namespace {

// Storage code of U for the skyline products: 1 skyline, 0 diagonal.
int u_storage(int ksb) {
  return std::abs(ksb) == 1 ? 1 : 0;
}

// Solves with the factor of A - shift*B, factorising it first when KSA = 1.
void shifted_solve(std::span<double> a, std::span<double> x, std::span<const std::int32_t> msky,
                   double tol2, int n, int& ksa, int lpu, int& ierr) {
  int ipiv = 0;
  SKYSOL(a, x, msky, tol2, n, n, 1, lpu, ksa == 1 ? 3 : 4, ipiv, ierr);
  if (ierr == 0) ksa = -1;
}

// First row of skyline column j (one-based).
inline int top_row(const std::int32_t* msky, int j) {
  return j == 1 ? 1 : j - (msky[j - 1] - msky[j - 2]) + 1;
}

// Whether the profile is sound (as TSKYMB checks it) and every column
// starts no higher than the column before it (a banded or renumbered line):
// the columns that reach a row are then the ones from it to the last that
// does.
bool tops_ascend(const std::int32_t* msky, int n) {
  int previous = 1;
  for (int j = 1; j <= n; ++j) {
    const int t = top_row(msky, j);
    if (t < previous || t > j || msky[j - 1] < j) return false;
    previous = t;
  }
  return true;
}

// Z = F^-1 U^T X and Y = U Z for a factorised F = L D L^T (skyline, unit L
// below the stored pivots) and a skyline U in the same ascending profile,
// in two passes over F and U together instead of four: the operations of
// TSKYMB's products and SKYSOL's substitutions, each term added in their
// order, so that the result is theirs to the bit. Forward: z(i) = U(:, i) .
// x less L(i, :) . z; back: each z(k) divided by its pivot just before the
// back step first touches it, and y(i) formed once z(i) is final, its terms
// in ascending column order as TSKYMB adds them.
void fused_shifted_operator(const double* u, const double* f, const std::int32_t* msky, int n,
                            const double* x, double* z, double* y) {
  for (int i = 1; i <= n; ++i) {
    const int t = top_row(msky, i);
    const std::ptrdiff_t last = msky[i - 1] - 1;
    double zi = detail::dot_unit(u + last - (i - t), x + (t - 1), i - t + 1);
    if (i >= 2 && i - 1 >= t) zi -= detail::dot_unit(f + last - (i - t), z + (t - 1), i - t);
    z[i - 1] = zi;
  }
  int scaled = n + 1;  // z(scaled .. n) are divided
  auto divide_down_to = [&](int k) {
    for (; scaled > k; --scaled) z[scaled - 2] /= f[msky[scaled - 2] - 1];
  };
  int reach = n;  // the last column whose top lies at or above row i
  auto product_row = [&](int i) {
    while (reach > i && top_row(msky, reach) > i) --reach;
    double s = 0.0;
    for (int c = i; c <= reach; ++c) s += z[c - 1] * u[msky[c - 1] - 1 - (c - i)];
    y[i - 1] = s;
  };
  for (int i = n; i >= 2; --i) {
    divide_down_to(i);
    const int t = top_row(msky, i);
    if (i - 1 >= t) {
      divide_down_to(t);
      const double* col = f + (msky[i - 1] - 1) - (i - t);
      const double zi = z[i - 1];
      double* zt = z + (t - 1);
      for (int k = 0; k <= i - 1 - t; ++k) zt[k] -= col[k] * zi;
    }
    product_row(i);
  }
  divide_down_to(1);
  product_row(1);
}

// Rows of a tile of MPRQZ.
constexpr std::ptrdiff_t kRitzTileRows = 256;

// W(r) = sum over l of Z(l) * Q(r, l), r = 1..LEN, l = 1..J, Q with leading
// dimension N; the columns of Q in groups of four, the rows in pairs.
void ritz_tile(const double* q, std::ptrdiff_t n, const double* z, int j, double* w,
               std::ptrdiff_t len) {
  using detail::load_pair;
  using detail::Pair;
  using detail::store_pair;
  const std::ptrdiff_t even = len - len % 2;
  std::fill_n(w, len, 0.0);
  int l = 0;
  for (; l + 4 <= j; l += 4) {
    const double* q0 = q + l * n;
    const double* q1 = q0 + n;
    const double* q2 = q1 + n;
    const double* q3 = q2 + n;
    const double z0 = z[l], z1 = z[l + 1], z2 = z[l + 2], z3 = z[l + 3];
    const Pair p0 = {z0, z0}, p1 = {z1, z1}, p2 = {z2, z2}, p3 = {z3, z3};
    for (std::ptrdiff_t r = 0; r < even; r += 2) {
      store_pair(w + r, load_pair(w + r) + (p0 * load_pair(q0 + r) + p1 * load_pair(q1 + r) +
                                            p2 * load_pair(q2 + r) + p3 * load_pair(q3 + r)));
    }
    if (even < len) w[even] += z0 * q0[even] + z1 * q1[even] + z2 * q2[even] + z3 * q3[even];
  }
  for (; l < j; ++l) {
    const double* ql = q + l * n;
    const double zl = z[l];
    for (std::ptrdiff_t r = 0; r < len; ++r) w[r] += zl * ql[r];
  }
}

}  // namespace

void LANOPH(std::span<double> A, std::span<const double> B, std::span<double> X,
            std::span<double> Y, std::span<double> Z, std::span<const std::int32_t> MSKY,
            double TOL2, int N, int& KSA, int KSB, int MODE, int LPU, int& IERR) {
  IERR = 0;
  const int ku = u_storage(KSB);
  const auto x = X.first(N);
  const auto y = Y.first(N);
  switch (MODE) {
    case 1:
    case 2:
    case 3: {
      TSKYMB(B, x, y, y, MSKY, N, 1, ku, 22, LPU, IERR);  // y = U^T x
      if (IERR != 0) return;
      shifted_solve(A, y, MSKY, TOL2, N, KSA, LPU, IERR);
      if (IERR != 0) return;
      if (MODE == 1) std::copy_n(y.data(), N, x.data());
      if (MODE == 3) TSKYMB(B, y, x, x, MSKY, N, 1, ku, 11, LPU, IERR);  // x = U y
      return;
    }
    case 4: {
      const auto z = Z.first(N);
      if (KSA == -1 && ku == 1 && N > 1 && tops_ascend(MSKY.data(), N)) {
        fused_shifted_operator(B.data(), A.data(), MSKY.data(), N, x.data(), z.data(), y.data());
        return;
      }
      TSKYMB(B, x, z, z, MSKY, N, 1, ku, 22, LPU, IERR);
      if (IERR != 0) return;
      shifted_solve(A, z, MSKY, TOL2, N, KSA, LPU, IERR);
      if (IERR != 0) return;
      TSKYMB(B, z, y, y, MSKY, N, 1, ku, 11, LPU, IERR);
      return;
    }
    default:
      IERR = -1;
      return;
  }
}

void LANFAB(std::span<double> B, std::span<const std::int32_t> MSKY, int N, int KSB, double TOL2,
            int& ZEROS, int LPU, int& IERR) {
  IERR = 0;
  ZEROS = 0;
  if (std::abs(KSB) == 2) {
    for (int i = 0; i < N; ++i) {
      if (B[i] < 0.0) {
        IERR = -1;
        return;
      }
      if (B[i] == 0.0) {
        ++ZEROS;
      } else {
        B[i] = std::sqrt(B[i]);
      }
    }
    return;
  }
  int negative = 0;
  double unused = 0.0;
  SKYSOL(B, std::span<double>(&unused, 1), MSKY, TOL2, N, N, 1, LPU, 1, negative, IERR);
  if (IERR != 0) return;
  if (negative > 0) {
    IERR = -1;
    return;
  }
  // U = sqrt(D) * L^T: row i of column j scales by sqrt(d(i)); the diagonals
  // of the earlier columns already hold their square roots.
  for (int j = 1; j <= N; ++j) {
    const int h = j == 1 ? 1 : MSKY[j - 1] - MSKY[j - 2];
    const int t = j - h + 1;
    const std::ptrdiff_t jj = MSKY[j - 1] - 1;
    for (int i = t; i < j; ++i) B[jj - (j - i)] *= B[MSKY[i - 1] - 1];
    B[jj] = std::sqrt(B[jj]);
  }
}

void LANSFA(std::span<double> A, std::span<const double> B, std::span<const std::int32_t> MSKY,
            int N, int KSB, double SHIFT, double TOL2, int& NNEG, int LPU, int& IERR) {
  IERR = 0;
  if (SHIFT != 0.0) {
    if (KSB < 0) {
      IERR = -1;
      return;
    }
    if (std::abs(KSB) == 1) {
      const int len = MSKY[N - 1];
      for (int k = 0; k < len; ++k) A[k] -= SHIFT * B[k];
    } else {
      for (int i = 0; i < N; ++i) A[MSKY[i] - 1] -= SHIFT * B[i];
    }
  }
  double unused = 0.0;
  SKYSOL(A, std::span<double>(&unused, 1), MSKY, TOL2, N, N, 1, LPU, 1, NNEG, IERR);
}

void RANVEC(std::span<double> V, int N, double& SEED) {
  double s = SEED;
  for (int k = 0; k < N; ++k) {
    if (s == 0.0) s = 0.3141592653589793;
    double y = 10.0 * s * s / N;
    while (y < 1.0) y *= 10.0;
    const double f = y - std::trunc(y);
    s = f <= 0.5 ? f : f - 1.0;
    V[k] = s;
  }
  SEED = s;
}

void VNORM1(std::span<double> V, int N, int KODE, int& IERR) {
  IERR = 0;
  if (N < 1) {
    IERR = -1;
    return;
  }
  double divisor = 0.0;
  if (KODE > 0) {
    divisor = std::sqrt(detail::dot_unit(V.data(), V.data(), N));
  } else {
    divisor = V[IXTRM(V, 1, N, 4) - 1];
  }
  if (divisor == 0.0) {
    IERR = -1;
    return;
  }
  for (int i = 0; i < N; ++i) V[i] /= divisor;
}

int IXTRM(std::span<const double> V, int K, int N, int KODE) {
  if (N < K || KODE < 1 || KODE > 4) return 0;
  auto key = [&](int i) { return KODE == 2 || KODE == 4 ? std::abs(V[i - 1]) : V[i - 1]; };
  const bool smallest = KODE <= 2;
  int best = K;
  for (int i = K + 1; i <= N; ++i) {
    if (smallest ? key(i) < key(best) : key(i) > key(best)) best = i;
  }
  return best;
}

void DSORTK(std::span<double> V, int N, int KODE) {
  for (int k = 1; k < N; ++k) {
    const int p = IXTRM(V, k, N, KODE);
    if (p > k) std::swap(V[k - 1], V[p - 1]);
  }
}

void EIGSRT(std::span<double> D, std::span<double> Z, int NT, int NSORT) {
  const int last = std::min(NSORT, NT - 1);
  for (int k = 1; k <= last; ++k) {
    const int p = IXTRM(D, k, NT, 4);
    if (p <= k) continue;
    std::swap(D[k - 1], D[p - 1]);
    std::swap_ranges(Z.begin() + static_cast<std::ptrdiff_t>(k - 1) * NT,
                     Z.begin() + static_cast<std::ptrdiff_t>(k) * NT,
                     Z.begin() + static_cast<std::ptrdiff_t>(p - 1) * NT);
  }
}

void RELDIF(std::span<const double> MU, std::span<double> MUOLD, std::span<double> ERR, int N) {
  for (int i = 0; i < N; ++i) {
    const double mu = MU[i];
    const double old = MUOLD[i];
    if (mu == 0.0) {
      ERR[i] = old == 0.0 ? 0.0 : 1.0;
    } else {
      ERR[i] = std::abs((std::abs(old) - std::abs(mu)) / mu);
    }
    MUOLD[i] = mu;
  }
}

void LANACC(std::span<const double> ERR, std::span<const std::int32_t> PREV,
            std::span<std::int32_t> FLAGS, int N, int J, double TOL1, int& NGOOD, int& NACC) {
  NACC = 0;
  for (int i = 0; i < N; ++i) {
    if (ERR[i] < TOL1) {
      ++NACC;
      if (FLAGS[i] == 0) FLAGS[i] = J;
    } else {
      FLAGS[i] = 0;
    }
  }
  NGOOD = 0;
  while (NGOOD < N && FLAGS[NGOOD] != 0 && FLAGS[NGOOD] == PREV[NGOOD]) ++NGOOD;
}

void MPRQZ(std::span<double> Q, std::span<const double> Z, int N, int J, int NV,
           std::span<double> W) {
  if (NV < 1 || J < 1) return;
  // Tiles of rows: the tile of Q's J columns stays cached while the NV
  // products are formed in W, column by column with unit stride, and the
  // products then overwrite the tile's rows of the first NV columns.
  const std::ptrdiff_t fit = static_cast<std::ptrdiff_t>(W.size()) / NV;
  const std::ptrdiff_t rows = std::clamp<std::ptrdiff_t>(fit, 1, kRitzTileRows);
  double* q = Q.data();
  const double* z = Z.data();
  double* w = W.data();
  const std::ptrdiff_t n = N;
  for (std::ptrdiff_t r0 = 0; r0 < n; r0 += rows) {
    const std::ptrdiff_t len = std::min(rows, n - r0);
    for (int k = 0; k < NV; ++k) {
      double* wk = w + k * len;
      const double* zk = z + static_cast<std::ptrdiff_t>(k) * J;
      ritz_tile(q + r0, n, zk, J, wk, len);
    }
    for (int k = 0; k < NV; ++k) std::copy_n(w + k * len, len, q + r0 + k * n);
  }
}

void LANBTB(std::span<const double> U, std::span<double> X, std::span<const std::int32_t> MSKY,
            int N, int KSB, int& IERR) {
  IERR = 0;
  if (std::abs(KSB) == 2) {
    for (int i = 0; i < N; ++i) {
      if (U[i] <= 0.0) {
        IERR = -1;
        return;
      }
      X[i] /= U[i];
    }
    return;
  }
  // Column-oriented back substitution with the upper triangle U.
  for (int j = N; j >= 1; --j) {
    const std::ptrdiff_t jj = MSKY[j - 1] - 1;
    if (U[jj] <= 0.0) {
      IERR = -1;
      return;
    }
    const double xj = X[j - 1] / U[jj];
    X[j - 1] = xj;
    const int h = j == 1 ? 1 : MSKY[j - 1] - MSKY[j - 2];
    const int t = j - h + 1;
    for (int i = t; i < j; ++i) X[i - 1] -= U[jj - (j - i)] * xj;
  }
}

void lanczos_back_substitutions(std::span<const double> U, std::span<double> X,
                                std::span<const std::int32_t> MSKY, int N, int KSB, int NRHS,
                                int& IERR) {
  IERR = 0;
  if (NRHS < 1) return;
  const std::ptrdiff_t n = N;
  if (std::abs(KSB) == 2) {
    for (int k = 0; k < NRHS; ++k) {
      LANBTB(U, X.subspan(k * n, n), MSKY, N, KSB, IERR);
      if (IERR != 0) return;
    }
    return;
  }
  // The operations of LANBTB on each vector, a block of columns of U at a
  // time for all vectors, so that U is read from memory once.
  constexpr int kColumns = 512;
  constexpr int kGroup = 4;
  double* x = X.data();
  const double* u = U.data();
  for (int last = N; last >= 1; last -= kColumns) {
    const int first = std::max(1, last - kColumns + 1);
    for (int j = last; j >= first; --j) {
      if (u[MSKY[j - 1] - 1] <= 0.0) {
        IERR = -1;
        return;
      }
    }
    // Groups of vectors side by side: each vector is one long chain of
    // dependent operations, and the chains of a group overlap.
    for (int k0 = 0; k0 < NRHS; k0 += kGroup) {
      const int group = std::min(kGroup, NRHS - k0);
      for (int j = last; j >= first; --j) {
        const std::ptrdiff_t jj = MSKY[j - 1] - 1;
        const double ujj = u[jj];
        const int h = j == 1 ? 1 : MSKY[j - 1] - MSKY[j - 2];
        const int t = j - h + 1;
        const double* col = u + jj - (j - t);  // U(t, j)
        for (int k = k0; k < k0 + group; ++k) {
          double* xk = x + k * n;
          const double xj = xk[j - 1] / ujj;
          xk[j - 1] = xj;
          for (int i = t; i < j; ++i) xk[i - 1] -= col[i - t] * xj;
        }
      }
    }
  }
}

}  // namespace tendra
