#include "linalg/lanczos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "linalg/dot_kernel.h"
#include "linalg/lanczos_steps.h"
#include "linalg/orthogonalisation.h"
#include "linalg/pencil_inertia.h"
#include "linalg/tridiagonal_eigen.h"

namespace tendra {

namespace {

constexpr double kRandomSeed = 0.1234567891234567;

struct Run {
  int lpu = -1;  // message unit; negative for none
  int ksa = 1;   // factorisation state of A (copy of LOPT(1))
  int ksb = 1;   // storage and factorisation state of B (copy of LOPT(2))
  int nzero = 0;
  double seed = kRandomSeed;
};

// V = V - B*W, then the inner product X.V of the updated V (X may be V), in
// one pass and in the order of additions of dot_unit.
double subtract_then_dot(double* v, const double* w, double b, const double* x, int n) {
  const int m = n % 5;
  double s = 0.0;
  int i = 0;
  for (; i < m; ++i) {
    v[i] -= b * w[i];
    s += x[i] * v[i];
  }
  for (; i < n; i += 5) {
    v[i] -= b * w[i];
    v[i + 1] -= b * w[i + 1];
    v[i + 2] -= b * w[i + 2];
    v[i + 3] -= b * w[i + 3];
    v[i + 4] -= b * w[i + 4];
    s += x[i] * v[i] + x[i + 1] * v[i + 1] + x[i + 2] * v[i + 2] + x[i + 3] * v[i + 3] +
         x[i + 4] * v[i + 4];
  }
  return s;
}

// Positions 0..total-1 of the Ritz values MU (the locked ones first) ordered
// by decreasing magnitude, nearest the shift first; on ties the earlier
// position comes first.
std::vector<int> nearest_first(std::span<const double> mu, int total) {
  std::vector<int> order(total);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return std::abs(mu[x]) > std::abs(mu[y]); });
  return order;
}

// Leading positions of ORDER that are accepted: locked, or accepted at two
// checks in a row.
int leading_good(const std::vector<int>& order, int nlock, std::span<const std::int32_t> prev,
                 std::span<const std::int32_t> flags) {
  int n = 0;
  for (const int p : order) {
    if (p >= nlock && (flags[p] == 0 || flags[p] != prev[p])) break;
    ++n;
  }
  return n;
}

// The accepted eigenvalues against the eigenvalue counts of the
// factorisations just beyond their range.
struct CountCheck {
  bool agrees = true;   // the counts confirm the accepted eigenvalues
  bool missed = false;  // the counts find more eigenvalues than were accepted
  int counted = 0;      // eigenvalues between lower and upper
  int accepted = 0;     // accepted eigenvalues inside: the leading ones
  double lower = 0.0, upper = 0.0;
};

// The NGOOD accepted values, the first of ORDER in MU, claim to hold every
// eigenvalue within the distance of the farthest of the first CLAIM of them
// from the shift (accepted values at that same distance, copies of one
// eigenvalue, join the claim). The factorisations of A - s*B at s just
// beyond that distance on either side count the eigenvalues there. Each
// true eigenvalue lies no farther from the shift than its Ritz value, so the
// margin only covers rounding. The side below the shift needs no
// factorisation when every eigenvalue below the shift was accepted. A
// factorisation that fails the singularity test (s too near an eigenvalue
// for the conditioning of A - s*B) is tried with a wider margin; when none
// succeeds nothing contradicts the accepted values.
CountCheck check_count(std::span<const double> mu, const std::vector<int>& order, int ngood,
                       int claim, double sigma, int below_shift, PencilInertia& pencil,
                       std::span<const double> factor, std::span<const double> u, double tol2) {
  CountCheck c;
  c.accepted = ngood;
  double reach = 0.0;
  double nearest = std::numeric_limits<double>::max();
  for (int k = 0; k < claim; ++k) {
    const double m = std::abs(mu[order[k]]);
    if (m == 0.0) continue;  // an infinite eigenvalue
    reach = std::max(reach, 1.0 / m);
    nearest = std::min(nearest, 1.0 / m);
  }
  if (reach == 0.0) return c;
  // Rounding in mu, relative to the largest |mu|, and in A and B, relative to
  // the diagonal ratio, limits how near an eigenvalue a count can tell.
  const double eps = std::numeric_limits<double>::epsilon();
  const double resolution =
      10.0 * eps * (pencil.diagonal_ratio(factor, sigma, u) + std::abs(sigma)) / reach;
  double margin = std::max({1e-8, 1e3 * eps * reach / nearest, resolution});
  for (int attempt = 0; attempt < 4; ++attempt, margin *= 10.0) {
    const double d = reach * (1.0 + margin);
    int above = 0;
    int below = 0;
    for (int k = 0; k < ngood; ++k) {
      const double m = mu[order[k]];
      if (m != 0.0 && 1.0 / std::abs(m) <= d) ++(m > 0.0 ? above : below);
    }
    const int upper = pencil.count_below(sigma + d, factor, sigma, u, tol2);
    if (upper < 0) continue;
    int lower = below_shift - below;
    if (below != below_shift) {
      lower = pencil.count_below(sigma - d, factor, sigma, u, tol2);
      if (lower < 0) continue;
    }
    const int counted_above = upper - below_shift;
    const int counted_below = below_shift - lower;
    c.accepted = above + below;
    c.counted = counted_above + counted_below;
    c.lower = sigma - d;
    c.upper = sigma + d;
    c.agrees = counted_above == above && counted_below == below;
    c.missed = counted_above > above || counted_below > below;
    return c;
  }
  return c;
}

// Puts the item at position ORDER(k) to position k in EVL, ERR, FLAGS and,
// when given, the columns of EVEC (N rows), by following the cycles.
void permute(const std::vector<int>& order, std::span<double> evl, std::span<double> err,
             std::span<std::int32_t> flags, std::span<double> evec, int n) {
  const int total = static_cast<int>(order.size());
  std::vector<char> placed(total, 0);
  auto swap_items = [&](int x, int y) {
    std::swap(evl[x], evl[y]);
    std::swap(err[x], err[y]);
    std::swap(flags[x], flags[y]);
    if (!evec.empty()) {
      const auto cx = evec.begin() + static_cast<std::ptrdiff_t>(x) * n;
      std::swap_ranges(cx, cx + n, evec.begin() + static_cast<std::ptrdiff_t>(y) * n);
    }
  };
  for (int start = 0; start < total; ++start) {
    if (placed[start]) continue;
    int at = start;
    for (;;) {
      placed[at] = 1;
      const int from = order[at];
      if (from == start) break;
      swap_items(at, from);
      at = from;
    }
  }
}

}  // namespace

void LANCZ1(std::span<double> A, std::span<double> B, std::span<double> TOL,
            std::span<const std::int32_t> MSKY, std::span<const std::int32_t> LOPT,
            std::span<std::int32_t> LINF, std::span<double> EVL, std::span<double> ERR,
            std::span<double> EVEC, std::span<double> V, std::span<double> RWORK,
            std::span<std::int32_t> IWORK, double& SHIFT, int N, int NEVAL, int NEVEC, int MAXNIV,
            int LPU, int IPRINT, int& IERR) {
  IERR = 0;
  Run run;
  run.lpu = IPRINT < 0 ? -1 : LPU;
  run.ksa = LOPT[0];
  run.ksb = LOPT[1];
  if (IPRINT > 0 && NEVAL > 0) LANPRI(MSKY, LOPT, SHIFT, N, NEVAL, NEVEC, MAXNIV, run.lpu);

  // Every check runs on every call, so that no inconsistent count goes on.
  bool illegal = false;
  auto reject = [&](int code, int i1, int i2, int i3) {
    LANERR(code, i1, i2, i3, run.lpu, IERR);
    illegal = true;
  };
  if (N < 2) reject(11, N, 0, 0);
  if (std::abs(run.ksa) != 1) reject(12, run.ksa, run.ksb, 0);
  if (NEVAL == 0 && run.ksa == -1) reject(13, run.ksa, NEVAL, 0);
  if (NEVAL < 0 || NEVAL > MAXNIV || MAXNIV < 1 || MAXNIV > N || NEVEC > NEVAL) {
    reject(14, NEVAL, NEVEC, MAXNIV);
  }
  if (std::abs(run.ksb) < 1 || std::abs(run.ksb) > 2) reject(12, run.ksa, run.ksb, 0);
  if (illegal) return;

  const int digits = IMACHC(3);
  const double p = std::pow(10.0, digits / 5 - digits);
  if (std::abs(SHIFT) < p * p || run.ksa < 0) SHIFT = 0.0;
  const double tol_default = std::pow(10.0, -(2 * digits / 3));
  if (TOL[0] <= 0.0) TOL[0] = tol_default;
  if (TOL[1] <= 0.0) TOL[1] = tol_default;
  if (TOL[2] <= 0.0) TOL[2] = p;
  const double sigma = SHIFT;

  const int X = MAXNIV;
  if (NEVAL > 0) {
    std::fill_n(RWORK.begin(), static_cast<std::ptrdiff_t>(X) * (X + 4), 0.0);
    std::fill_n(EVL.begin(), X, 0.0);
    std::fill_n(IWORK.begin(), 2 * X, 0);
    std::fill_n(LINF.begin(), 8, 0);
  }

  // Copies of A and B for the eigenvalue counts that confirm the result.
  PencilInertia pencil(MSKY, N, std::abs(run.ksb) == 2);
  int status = 0;
  if (run.ksa == 1) {
    if (NEVAL > 0) pencil.keep_a(A);
    int nneg = 0;
    LANSFA(A, B, MSKY, N, run.ksb, sigma, TOL[1], nneg, run.lpu, status);
    if (status != 0) {
      LANERR(21, 0, 0, 0, run.lpu, IERR);
      return;
    }
    LINF[3] = nneg;
    run.ksa = -1;
    if (NEVAL == 0) return;
  }

  const auto v = V.first(N);
  const auto vwork = V.subspan(N, N);
  switch (std::abs(LOPT[2])) {
    case 1:
      RANVEC(v, N, run.seed);
      break;
    case 2:
      for (int i = 0; i < N; ++i) v[i] = std::abs(run.ksb) == 1 ? B[MSKY[i] - 1] : B[i];
      break;
    case 3:
      std::fill(v.begin(), v.end(), 1.0);
      break;
    default:
      break;
  }

  if (run.ksb >= 1) {
    pencil.keep_b(B);
    LANFAB(B, MSKY, N, run.ksb, TOL[1], run.nzero, run.lpu, status);
    if (status != 0) {
      LANERR(22, 0, 0, 0, run.lpu, IERR);
      return;
    }
    run.ksb = -run.ksb;
  } else {
    for (int i = 0; i < N; ++i) {
      if ((std::abs(run.ksb) == 1 ? B[MSKY[i] - 1] : B[i]) == 0.0) ++run.nzero;
    }
  }
  LINF[5] = run.nzero;
  if (N - run.nzero < MAXNIV) {
    LANERR(15, MAXNIV, N - run.nzero, 0, run.lpu, IERR);
    return;
  }

  if (LOPT[2] > 0) {
    LANOPH(A, B, v, vwork, vwork, MSKY, TOL[1], N, run.ksa, run.ksb, 3, run.lpu, status);
    if (status != 0) {
      LANERR(23, 0, 0, 0, run.lpu, IERR);
      return;
    }
  }
  VNORM1(v, N, 1, status);
  if (status != 0) {
    RANVEC(v, N, run.seed);
    VNORM1(v, N, 1, status);
  }

  const auto alpha = RWORK.first(X);
  const auto beta = RWORK.subspan(X, X);
  const auto mu = RWORK.subspan(2 * static_cast<std::ptrdiff_t>(X), X);
  const auto offdiag = RWORK.subspan(3 * static_cast<std::ptrdiff_t>(X), X);
  const auto zmat = RWORK.subspan(4 * static_cast<std::ptrdiff_t>(X));
  const auto prev_flags = IWORK.first(X);
  const auto flags = IWORK.subspan(X, X);
  auto column = [&](int j) { return EVEC.subspan(static_cast<std::ptrdiff_t>(j - 1) * N, N); };
  auto columns_from = [&](int j) { return EVEC.subspan(static_cast<std::ptrdiff_t>(j - 1) * N); };

  // Eigenvalues below the shift, for the count check.
  const int below_shift = LOPT[0] == 1 ? LINF[3] : negative_pivots(A, MSKY, N);

  const int interval = LOPT[4] >= 1 && LOPT[4] <= 5 ? LOPT[4] : 2;
  double bet = 1.0;
  int countdown = NEVAL;
  int nrep = 0;
  int checks = 0;
  // Converged pairs kept from earlier sequences: columns 1..nlock of EVEC
  // hold their Ritz vectors, positions 1..nlock of EVL, ERR and the flags
  // their values. The current sequence uses the positions after them, and
  // alpha and beta from the start.
  int nlock = 0;

  for (int j = 1;; ++j) {
    const int jt = nlock + j;  // Lanczos vectors held
    beta[j - 1] = bet;
    const auto q = column(jt);
    for (int i = 0; i < N; ++i) q[i] = v[i] / bet;
    if (j > 1) {
      // Without reorthogonalisation the locked vectors are still purged, or
      // the sequence would find their eigenvalues again.
      const bool locked_only = nlock > 0 && LOPT[3] == 0;
      VRORT(EVEC.first(static_cast<std::ptrdiff_t>(locked_only ? nlock : jt - 1) * N), q, TOL[2], N,
            locked_only ? nlock : jt - 1, locked_only ? -1 : LOPT[3], IPRINT, run.lpu, status);
      if (status < 0) {
        LANERR(24, jt, 0, 0, run.lpu, IERR);
        return;
      }
    }
    LANOPH(A, B, q, v, vwork, MSKY, TOL[1], N, run.ksa, run.ksb, 4, run.lpu, status);
    if (status != 0) {
      LANERR(23, jt, 0, 0, run.lpu, IERR);
      return;
    }
    --countdown;

    int kount = 0;
    bool restarted = false;
    double a = j > 1 ? subtract_then_dot(v.data(), column(jt - 1).data(), beta[j - 1], q.data(), N)
                     : detail::dot_unit(q.data(), v.data(), N);
    alpha[j - 1] = a;
    for (;;) {
      if (countdown == 0 || jt == MAXNIV) {
        ++checks;
        const auto evl = EVL.subspan(nlock);
        const auto err = ERR.subspan(nlock);
        const auto run_prev = prev_flags.subspan(nlock);
        const auto run_flags = flags.subspan(nlock);
        if (checks > 1) std::copy_n(run_flags.begin(), X - nlock, run_prev.begin());
        std::copy_n(alpha.begin(), j, mu.begin());
        std::copy_n(beta.begin(), j, offdiag.begin());
        QLS3D(mu, offdiag, j, run.lpu, status);
        if (status != 0) {
          LANERR(26, j, 0, 0, run.lpu, IERR);
          return;
        }
        DSORTK(mu, j, 4);
        RELDIF(mu, evl, err, j);
        int ngood_run = 0;
        int nacc = 0;
        LANACC(err, run_prev, run_flags, j, j, TOL[0], ngood_run, nacc);
        const std::vector<int> order = nearest_first(EVL, jt);
        int ngood = nlock == 0 ? ngood_run : leading_good(order, nlock, prev_flags, flags);
        if (IPRINT > 1) {
          LANSTP(alpha, beta, evl, err, run_flags, TOL[0], j, ngood, IPRINT > 2 ? 2 : 1, run.lpu);
        }
        countdown = checks == 1 && NEVAL >= 2 ? NEVAL / 2 : interval;

        // After a restart the locked values alone may reach NEVAL: the new
        // sequence must also have settled the values it holds in the range
        // of the wanted ones and the next one beyond (its largest Ritz
        // values only grow towards the eigenvalues it has yet to find).
        bool settled = true;
        if (nlock > 0 && ngood >= NEVAL) {
          const double edge = std::abs(EVL[order[NEVAL - 1]]) / (1.0 + 1e-8);
          const int inside = static_cast<int>(std::count_if(
              evl.begin(), evl.begin() + j, [&](double m) { return std::abs(m) >= edge; }));
          settled = ngood_run >= std::min(j, inside + 1);
        }
        if (jt == MAXNIV || (ngood >= NEVAL && settled)) {
          LINF[0] = ngood;
          LINF[1] = nlock + nacc;
          LINF[2] = jt;
          LINF[6] = checks;
          if (ngood == 0) {
            LANERR(32, MAXNIV, 0, 0, run.lpu, IERR);
            return;
          }
          // Every accepted value is confirmed. When that fails, the values
          // beyond the NEVAL wanted may be the incomplete ones: the claim is
          // then narrowed to the range of the wanted ones, and after a
          // restart it is that range from the start.
          const int wanted = std::min(ngood, NEVAL);
          CountCheck count = check_count(EVL, order, ngood, nlock == 0 ? ngood : wanted, sigma,
                                         below_shift, pencil, A, B, TOL[1]);
          if (count.missed && nlock == 0 && wanted < ngood) {
            count =
                check_count(EVL, order, ngood, wanted, sigma, below_shift, pencil, A, B, TOL[1]);
          }
          if (count.agrees) {
            ngood = count.accepted;
            LINF[0] = ngood;
          }
          // A sequence sees one vector of each eigenspace: the copies it
          // missed are sought by a new sequence orthogonal to the converged
          // vectors, as long as it has room and the last one found any.
          if (count.missed && ngood_run > 0 && nlock + ngood_run <= MAXNIV - 2) {
            QLS3DV(alpha, beta, zmat, j, run.lpu, status);
            if (status != 0) {
              LANERR(26, j, 0, 0, run.lpu, IERR);
              return;
            }
            EIGSRT(alpha, zmat, j, ngood_run);
            MPRQZ(columns_from(nlock + 1), zmat, N, j, ngood_run, V);
            nlock += ngood_run;
            std::fill(EVL.begin() + nlock, EVL.begin() + X, 0.0);
            std::fill(prev_flags.begin() + nlock, prev_flags.end(), 0);
            std::fill(flags.begin() + nlock, flags.end(), 0);
            if (IPRINT > 1) {
              lanczos_restart_report(count.counted, count.accepted, count.lower, count.upper, nlock,
                                     run.lpu);
            }
            // A random vector through H, which favours the eigenvalues
            // nearest the shift, made orthogonal to the locked vectors.
            RANVEC(v, N, run.seed);
            LANOPH(A, B, v, vwork, vwork, MSKY, TOL[1], N, run.ksa, run.ksb, 3, run.lpu, status);
            if (status != 0) {
              LANERR(23, nlock, 0, 0, run.lpu, IERR);
              return;
            }
            VRORT(EVEC.first(static_cast<std::ptrdiff_t>(nlock) * N), v, TOL[2], N, nlock, -2,
                  IPRINT, run.lpu, status);
            if (status < 0) {
              LANERR(24, nlock + 1, 0, 0, run.lpu, IERR);
              return;
            }
            countdown = std::max(interval, std::min(count.counted - count.accepted, NEVAL));
            restarted = true;
            break;
          }
          if (ngood < NEVAL) LANERR(1, ngood, MAXNIV, NEVAL, run.lpu, IERR);
          if (!count.agrees) {
            lanczos_count_warning(count.counted, count.accepted, count.lower, count.upper, MAXNIV,
                                  run.lpu, IERR);
          }
          const int nv = std::min(NEVEC, ngood);
          if (nv > 0) LINF[4] = nv;
          // Ritz vectors of the current sequence among the first nv pairs.
          int nrun = nv;
          if (nlock > 0) {
            nrun = static_cast<int>(std::count_if(order.begin(), order.begin() + nv,
                                                  [&](int p) { return p >= nlock; }));
          }
          if (nrun > 0) {
            QLS3DV(alpha, beta, zmat, j, run.lpu, status);
            if (status != 0) {
              LANERR(26, j, 0, 0, run.lpu, IERR);
              return;
            }
            EIGSRT(alpha, zmat, j, nrun);
            MPRQZ(columns_from(nlock + 1), zmat, N, j, nrun, V);
          }
          if (nlock > 0) {
            permute(order, EVL, ERR, flags, nv > 0 ? EVEC : std::span<double>(), N);
          }
          if (nv > 0 && run.nzero == 0) {
            lanczos_back_substitutions(B, EVEC, MSKY, N, run.ksb, nv, status);
            if (status != 0) {
              LANERR(27, 1, 0, 0, run.lpu, IERR);
              return;
            }
          } else if (nv > 0) {
            for (int k = 1; k <= nv; ++k) {
              const auto y = column(k);
              LANOPH(A, B, y, vwork, vwork, MSKY, TOL[1], N, run.ksa, run.ksb, 1, run.lpu, status);
              if (status != 0) {
                LANERR(27, k, 0, 0, run.lpu, IERR);
                return;
              }
              const double muk = nlock == 0 ? alpha[k - 1] : EVL[k - 1];
              for (double& yi : y) yi /= muk;
            }
          }
          for (int i = 0; i < jt; ++i) EVL[i] = sigma + 1.0 / EVL[i];
          if (IPRINT > 0) LANEND(LINF, TOL, EVL, ERR, flags, run.lpu);
          return;
        }
      }

      bet = std::sqrt(subtract_then_dot(v.data(), q.data(), a, v.data(), N));
      const bool small =
          j > 1 ? bet < TOL[0] * beta[j - 1] || bet < TOL[2] * std::abs(a) : bet == 0.0;
      if (!small) break;
      ++nrep;
      if (kount == 1 || nrep > 3) {
        LANERR(30, jt, kount, nrep, run.lpu, IERR);
        return;
      }
      kount = 1;
      a = detail::dot_unit(q.data(), v.data(), N);
      alpha[j - 1] += a;
    }
    if (restarted) {
      j = 0;
      bet = 1.0;
    }
  }
}

}  // namespace tendra
