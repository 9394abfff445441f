#include "linalg/lanczos.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "linalg/dot_kernel.h"
#include "linalg/lanczos_steps.h"
#include "linalg/orthogonalisation.h"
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

  int status = 0;
  if (run.ksa == 1) {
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

  const int interval = LOPT[4] >= 1 && LOPT[4] <= 5 ? LOPT[4] : 2;
  double bet = 1.0;
  int countdown = NEVAL;
  int nrep = 0;
  int checks = 0;

  for (int j = 1;; ++j) {
    beta[j - 1] = bet;
    const auto q = column(j);
    for (int i = 0; i < N; ++i) q[i] = v[i] / bet;
    if (j > 1) {
      VRORT(EVEC.first(static_cast<std::ptrdiff_t>(j - 1) * N), q, TOL[2], N, j - 1, LOPT[3],
            IPRINT, run.lpu, status);
      if (status < 0) {
        LANERR(24, j, 0, 0, run.lpu, IERR);
        return;
      }
    }
    LANOPH(A, B, q, v, vwork, MSKY, TOL[1], N, run.ksa, run.ksb, 4, run.lpu, status);
    if (status != 0) {
      LANERR(23, j, 0, 0, run.lpu, IERR);
      return;
    }
    if (j > 1) {
      const auto qprev = column(j - 1);
      const double b = beta[j - 1];
      for (int i = 0; i < N; ++i) v[i] -= b * qprev[i];
    }
    --countdown;

    int kount = 0;
    double a = detail::dot_unit(q.data(), v.data(), N);
    alpha[j - 1] = a;
    for (;;) {
      if (countdown == 0 || j == MAXNIV) {
        ++checks;
        if (checks > 1) std::copy_n(flags.begin(), X, prev_flags.begin());
        std::copy_n(alpha.begin(), j, mu.begin());
        std::copy_n(beta.begin(), j, offdiag.begin());
        QLS3D(mu, offdiag, j, run.lpu, status);
        if (status != 0) {
          LANERR(26, j, 0, 0, run.lpu, IERR);
          return;
        }
        DSORTK(mu, j, 4);
        RELDIF(mu, EVL, ERR, j);
        int ngood = 0;
        int nacc = 0;
        LANACC(ERR, prev_flags, flags, j, j, TOL[0], ngood, nacc);
        if (IPRINT > 1) {
          LANSTP(alpha, beta, EVL, ERR, flags, TOL[0], j, ngood, IPRINT > 2 ? 2 : 1, run.lpu);
        }
        countdown = checks == 1 && NEVAL >= 2 ? NEVAL / 2 : interval;

        if (j == MAXNIV || ngood >= NEVAL) {
          LINF[0] = ngood;
          LINF[1] = nacc;
          LINF[2] = j;
          LINF[6] = checks;
          if (ngood == 0) {
            LANERR(32, MAXNIV, 0, 0, run.lpu, IERR);
            return;
          }
          if (ngood < NEVAL) LANERR(1, ngood, MAXNIV, NEVAL, run.lpu, IERR);
          const int nv = std::min(NEVEC, ngood);
          if (nv > 0) {
            LINF[4] = nv;
            QLS3DV(alpha, beta, zmat, j, run.lpu, status);
            if (status != 0) {
              LANERR(26, j, 0, 0, run.lpu, IERR);
              return;
            }
            EIGSRT(alpha, zmat, j, nv);
            MPRQZ(EVEC, zmat, N, j, nv, V);
            for (int k = 1; k <= nv; ++k) {
              const auto y = column(k);
              if (run.nzero > 0) {
                LANOPH(A, B, y, vwork, vwork, MSKY, TOL[1], N, run.ksa, run.ksb, 1, run.lpu,
                       status);
                if (status == 0) {
                  for (double& yi : y) yi /= alpha[k - 1];
                }
              } else {
                LANBTB(B, y, MSKY, N, run.ksb, status);
              }
              if (status != 0) {
                LANERR(27, k, 0, 0, run.lpu, IERR);
                return;
              }
            }
          }
          for (int i = 0; i < j; ++i) EVL[i] = sigma + 1.0 / EVL[i];
          if (IPRINT > 0) LANEND(LINF, TOL, EVL, ERR, flags, run.lpu);
          return;
        }
      }

      for (int i = 0; i < N; ++i) v[i] -= a * q[i];
      bet = std::sqrt(detail::dot_unit(v.data(), v.data(), N));
      const bool small =
          j > 1 ? bet < TOL[0] * beta[j - 1] || bet < TOL[2] * std::abs(a) : bet == 0.0;
      if (!small) break;
      ++nrep;
      if (kount == 1 || nrep > 3) {
        LANERR(30, j, kount, nrep, run.lpu, IERR);
        return;
      }
      kount = 1;
      a = detail::dot_unit(q.data(), v.data(), N);
      alpha[j - 1] += a;
    }
  }
}

}  // namespace tendra
