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
// checks in a row with a residual that CERTIFIED passes.
template <class Certified>
int leading_good(const std::vector<int>& order, int nlock, std::span<const std::int32_t> prev,
                 std::span<const std::int32_t> flags, const Certified& certified) {
  int n = 0;
  for (const int p : order) {
    if (p >= nlock && (flags[p] == 0 || flags[p] != prev[p] || !certified(p))) break;
    ++n;
  }
  return n;
}

// The Ritz values MU(1..N) by decreasing magnitude as DSORTK orders them,
// with the last components W of their tridiagonal eigenvectors along.
void sort_ritz_pairs(std::span<double> mu, std::span<double> w, int n) {
  for (int k = 1; k < n; ++k) {
    const int p = IXTRM(mu, k, n, 4);
    if (p <= k) continue;
    std::swap(mu[k - 1], mu[p - 1]);
    std::swap(w[k - 1], w[p - 1]);
  }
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

// What the steps of one LANCZ1 run share: the arguments, the factorisation
// states, the views of the work arrays and the state of the iteration.
struct LanczosRun {
  LanczosRun(std::span<double> a, std::span<double> b, std::span<double> tol,
             std::span<const std::int32_t> msky, std::span<const std::int32_t> lopt,
             std::span<std::int32_t> linf, std::span<double> evl, std::span<double> err,
             std::span<double> evec, std::span<double> v_, std::span<double> rwork,
             std::span<std::int32_t> iwork, int n, int neval, int nevec, int maxniv, int iprint,
             int& ierr)
      : A(a), B(b), TOL(tol), MSKY(msky), LOPT(lopt), LINF(linf), EVL(evl), ERR(err), EVEC(evec),
        V(v_), RWORK(rwork), IWORK(iwork), N(n), NEVAL(neval), NEVEC(nevec), MAXNIV(maxniv),
        IPRINT(iprint), IERR(ierr), X(maxniv), pencil(msky, n, std::abs(lopt[1]) == 2),
        residual(std::max(maxniv, 0), 0.0) {}

  std::span<double> A, B, TOL;
  std::span<const std::int32_t> MSKY, LOPT;
  std::span<std::int32_t> LINF;
  std::span<double> EVL, ERR, EVEC, V, RWORK;
  std::span<std::int32_t> IWORK;
  const int N, NEVAL, NEVEC, MAXNIV, IPRINT;
  int& IERR;
  const int X;  // MAXNIV: the length of the work columns

  int lpu = -1;  // message unit; negative for none
  int ksa = 1;   // factorisation state of A (copy of LOPT(1))
  int ksb = 1;   // storage and factorisation state of B (copy of LOPT(2))
  int nzero = 0;
  double seed = kRandomSeed;
  double sigma = 0.0;
  // Copies of A and B for the eigenvalue counts that confirm the result.
  PencilInertia pencil;

  // The iteration: the next residual vector v and its work vector, the
  // tridiagonal coefficients and the flags of the checks.
  std::span<double> v, vwork, alpha, beta, mu, offdiag, zmat;
  std::span<std::int32_t> prev_flags, flags;
  int below_shift = 0;  // eigenvalues below the shift, for the count check
  int interval = 2;     // steps between checks
  double bet = 1.0;
  int countdown = 0;
  int nrep = 0;
  int checks = 0;
  // Converged pairs kept from earlier sequences: columns 1..nlock of EVEC
  // hold their Ritz vectors, positions 1..nlock of EVL, ERR and the flags
  // their values. The current sequence uses the positions after them, and
  // alpha and beta from the start.
  int nlock = 0;
  // |H y - mu y| of the Ritz pair at each position, y of unit length: for
  // the current sequence from its last check, for a locked pair from the
  // check that locked it.
  std::vector<double> residual;

  std::span<double> column(int j) const {
    return EVEC.subspan(static_cast<std::ptrdiff_t>(j - 1) * N, N);
  }
  std::span<double> columns_from(int j) const {
    return EVEC.subspan(static_cast<std::ptrdiff_t>(j - 1) * N);
  }
  // Reports code through LANERR; false, so that a step returns it.
  bool error(int code, int i1, int i2, int i3) {
    LANERR(code, i1, i2, i3, lpu, IERR);
    return false;
  }
};

// Steps from JT held vectors to the next check: WANTED, but early enough
// for the checks a value needs before the budget ends. A value is accepted
// at its second check in a row with a small change, and its first change
// needs a check before that: a sequence checked first or second only at the
// end of the budget accepts nothing, however many of its values converged.
int steps_to_check(const LanczosRun& r, int jt, int wanted) {
  const int last = r.MAXNIV - r.interval;  // the check before the end's
  if (jt >= last) return wanted;
  const int first = last - r.interval;  // the one before that
  return std::max(1, std::min(wanted, jt < first ? first - jt : last - jt));
}

// Every check runs on every call, so that no inconsistent count goes on.
bool check_lanczos_arguments(LanczosRun& r) {
  bool illegal = false;
  auto reject = [&](int code, int i1, int i2, int i3) {
    LANERR(code, i1, i2, i3, r.lpu, r.IERR);
    illegal = true;
  };
  const int N = r.N, NEVAL = r.NEVAL, NEVEC = r.NEVEC, MAXNIV = r.MAXNIV;
  if (N < 2) reject(11, N, 0, 0);
  if (std::abs(r.ksa) != 1) reject(12, r.ksa, r.ksb, 0);
  if (NEVAL == 0 && r.ksa == -1) reject(13, r.ksa, NEVAL, 0);
  if (NEVAL < 0 || NEVAL > MAXNIV || MAXNIV < 1 || MAXNIV > N || NEVEC > NEVAL) {
    reject(14, NEVAL, NEVEC, MAXNIV);
  }
  if (std::abs(r.ksb) < 1 || std::abs(r.ksb) > 2) reject(12, r.ksa, r.ksb, 0);
  return !illegal;
}

// The shift and the tolerances by the machine precision, and the work
// arrays cleared.
void set_lanczos_defaults(LanczosRun& r, double& SHIFT) {
  const int digits = IMACHC(3);
  const double p = std::pow(10.0, digits / 5 - digits);
  if (std::abs(SHIFT) < p * p || r.ksa < 0) SHIFT = 0.0;
  const double tol_default = std::pow(10.0, -(2 * digits / 3));
  if (r.TOL[0] <= 0.0) r.TOL[0] = tol_default;
  if (r.TOL[1] <= 0.0) r.TOL[1] = tol_default;
  if (r.TOL[2] <= 0.0) r.TOL[2] = p;
  r.sigma = SHIFT;
  const int X = r.X;
  if (r.NEVAL > 0) {
    std::fill_n(r.RWORK.begin(), static_cast<std::ptrdiff_t>(X) * (X + 4), 0.0);
    std::fill_n(r.EVL.begin(), X, 0.0);
    std::fill_n(r.IWORK.begin(), 2 * X, 0);
    std::fill_n(r.LINF.begin(), 8, 0);
  }
}

// A - sigma B factorised when it is not yet; `done` when only that was
// asked (NEVAL = 0).
bool factorise_shifted_a(LanczosRun& r, bool& done) {
  done = false;
  if (r.ksa != 1) return true;
  if (r.NEVAL > 0) r.pencil.keep_a(r.A);
  int nneg = 0, status = 0;
  LANSFA(r.A, r.B, r.MSKY, r.N, r.ksb, r.sigma, r.TOL[1], nneg, r.lpu, status);
  if (status != 0) return r.error(21, 0, 0, 0);
  r.LINF[3] = nneg;
  r.ksa = -1;
  done = r.NEVAL == 0;
  return true;
}

// The start vector by LOPT(3): random, the diagonal of B, or ones.
void choose_start_vector(LanczosRun& r) {
  r.v = r.V.first(r.N);
  r.vwork = r.V.subspan(r.N, r.N);
  const int N = r.N;
  switch (std::abs(r.LOPT[2])) {
    case 1:
      RANVEC(r.v, N, r.seed);
      break;
    case 2:
      for (int i = 0; i < N; ++i) r.v[i] = std::abs(r.ksb) == 1 ? r.B[r.MSKY[i] - 1] : r.B[i];
      break;
    case 3:
      std::fill(r.v.begin(), r.v.end(), 1.0);
      break;
    default:
      break;
  }
}

// B factorised, or its zero terms counted when it is already; B must leave
// room for MAXNIV vectors.
bool factorise_b(LanczosRun& r) {
  const int N = r.N;
  if (r.ksb >= 1) {
    r.pencil.keep_b(r.B);
    int status = 0;
    LANFAB(r.B, r.MSKY, N, r.ksb, r.TOL[1], r.nzero, r.lpu, status);
    if (status != 0) return r.error(22, 0, 0, 0);
    r.ksb = -r.ksb;
  } else {
    for (int i = 0; i < N; ++i) {
      if ((std::abs(r.ksb) == 1 ? r.B[r.MSKY[i] - 1] : r.B[i]) == 0.0) ++r.nzero;
    }
  }
  r.LINF[5] = r.nzero;
  if (N - r.nzero < r.MAXNIV) return r.error(15, r.MAXNIV, N - r.nzero, 0);
  return true;
}

// The start vector through the operator when asked, normalised; a zero
// vector is replaced by a random one.
bool prepare_start_vector(LanczosRun& r) {
  int status = 0;
  if (r.LOPT[2] > 0) {
    LANOPH(r.A, r.B, r.v, r.vwork, r.vwork, r.MSKY, r.TOL[1], r.N, r.ksa, r.ksb, 3, r.lpu, status);
    if (status != 0) return r.error(23, 0, 0, 0);
  }
  VNORM1(r.v, r.N, 1, status);
  if (status != 0) {
    RANVEC(r.v, r.N, r.seed);
    VNORM1(r.v, r.N, 1, status);
  }
  return true;
}

// The views of the work arrays and the state of the iteration.
void set_up_iteration(LanczosRun& r) {
  const int X = r.X;
  r.alpha = r.RWORK.first(X);
  r.beta = r.RWORK.subspan(X, X);
  r.mu = r.RWORK.subspan(2 * static_cast<std::ptrdiff_t>(X), X);
  r.offdiag = r.RWORK.subspan(3 * static_cast<std::ptrdiff_t>(X), X);
  r.zmat = r.RWORK.subspan(4 * static_cast<std::ptrdiff_t>(X));
  r.prev_flags = r.IWORK.first(X);
  r.flags = r.IWORK.subspan(X, X);
  r.below_shift = r.LOPT[0] == 1 ? r.LINF[3] : negative_pivots(r.A, r.MSKY, r.N);
  r.interval = r.LOPT[4] >= 1 && r.LOPT[4] <= 5 ? r.LOPT[4] : 2;
  r.bet = 1.0;
  r.countdown = steps_to_check(r, 0, r.NEVAL);
}

// After the sequence has spanned an invariant subspace (copies of one
// block started alike never leave the subspace of their common modes), it
// goes on from a random vector through H made orthogonal to every vector
// held: T gains a block of its own (a zero coupling), the Ritz values of
// the first block are exact and the new one reaches the rest. False when
// no such vector can be found.
bool continue_from_fresh_vector(LanczosRun& r, std::span<double> q, int held) {
  const int N = r.N;
  int status = 0;
  RANVEC(q, N, r.seed);
  LANOPH(r.A, r.B, q, r.vwork, r.vwork, r.MSKY, r.TOL[1], N, r.ksa, r.ksb, 3, r.lpu, status);
  if (status != 0) return false;
  VRORT(r.EVEC.first(static_cast<std::ptrdiff_t>(held) * N), q, r.TOL[2], N, held, -2, r.IPRINT,
        r.lpu, status);
  return status >= 0;
}

// Lanczos step j: the next vector q, reorthogonalised, and v = H q less the
// previous vector's part; alpha(j) = q.v.
bool lanczos_step(LanczosRun& r, int j, double& a) {
  const int N = r.N;
  const int jt = r.nlock + j;  // Lanczos vectors held
  r.beta[j - 1] = r.bet;
  const auto q = r.column(jt);
  for (int i = 0; i < N; ++i) q[i] = r.v[i] / r.bet;
  int status = 0;
  if (j > 1) {
    // Without reorthogonalisation the locked vectors are still purged, or
    // the sequence would find their eigenvalues again.
    const bool locked_only = r.nlock > 0 && r.LOPT[3] == 0;
    const int against = locked_only ? r.nlock : jt - 1;
    const auto held = r.EVEC.first(static_cast<std::ptrdiff_t>(against) * N);
    const int mode = locked_only ? -1 : r.LOPT[3];
    // Quietly first: a vector that lies in the span of the earlier ones
    // means the sequence has spanned an invariant subspace, which is an
    // exact result, not a failure.
    VRORT(held, q, r.TOL[2], N, against, mode, r.IPRINT, locked_only ? r.lpu : 0, status);
    if (status < 0 && !locked_only) {
      if (!continue_from_fresh_vector(r, q, against)) return r.error(24, jt, 0, 0);
      r.beta[j - 1] = 0.0;
    } else if (status < 0) {
      return r.error(24, jt, 0, 0);
    }
  }
  LANOPH(r.A, r.B, q, r.v, r.vwork, r.MSKY, r.TOL[1], N, r.ksa, r.ksb, 4, r.lpu, status);
  if (status != 0) return r.error(23, jt, 0, 0);
  --r.countdown;
  a = j > 1 ? subtract_then_dot(r.v.data(), r.column(jt - 1).data(), r.beta[j - 1], q.data(), N)
            : detail::dot_unit(q.data(), r.v.data(), N);
  r.alpha[j - 1] = a;
  return true;
}

// |V - A*Q| (N terms): the norm of what H q(j) holds beyond the sequence.
double next_residual_norm(const double* v, const double* q, double a, int n) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += (v[i] - a * q[i]) * (v[i] - a * q[i]);
  return std::sqrt(s);
}

// The Ritz values of T(j), their relative changes and the acceptance
// flags; the number of accepted leading values; the residuals of the Ritz
// pairs, |H y - mu y| = |f| |s(j)|, f = v - A q(j) and s(j) the last
// component of the eigenvector of T(j). False after a failure.
bool ritz_values(LanczosRun& r, int j, double a, int& ngood_run, int& nacc) {
  const int X = r.X, nlock = r.nlock;
  ++r.checks;
  const auto evl = r.EVL.subspan(nlock);
  const auto err = r.ERR.subspan(nlock);
  const auto run_prev = r.prev_flags.subspan(nlock);
  const auto run_flags = r.flags.subspan(nlock);
  if (r.checks > 1) std::copy_n(run_flags.begin(), X - nlock, run_prev.begin());
  std::copy_n(r.alpha.begin(), j, r.mu.begin());
  std::copy_n(r.beta.begin(), j, r.offdiag.begin());
  int status = 0;
  // zmat is free until the sequence ends or restarts.
  const auto last = r.zmat.first(j);
  tridiagonal_last_components(r.mu, r.offdiag, last, j, r.lpu, status);
  if (status != 0) return r.error(26, j, 0, 0);
  sort_ritz_pairs(r.mu, last, j);
  RELDIF(r.mu, evl, err, j);
  LANACC(err, run_prev, run_flags, j, j, r.TOL[0], ngood_run, nacc);
  const double f = next_residual_norm(r.v.data(), r.column(nlock + j).data(), a, r.N);
  for (int i = 0; i < j; ++i) r.residual[nlock + i] = f * std::abs(last[i]);
  return true;
}

// Whether the residual rho of the Ritz pair (mu, y) at position P of the
// first JT certifies it to TOL(1). With delta the gap from mu to the rest of
// the spectrum (here to the other Ritz values), y lies within an angle
// rho / delta of the eigenspace and mu within rho^2 / delta of its
// eigenvalue; the test is rho^2 <= TOL(1) |mu| delta. Copies of one
// eigenvalue, and eigenvalues closer than sqrt(TOL(1)), share a subspace in
// which single vectors are not determined: delta is the gap to the values
// outside that cluster, and the bounds then hold for the angle to the
// cluster's subspace and for mu within the cluster's range. The Ritz value's
// change alone accepts a value whose vector still lags.
bool residual_certifies(const LanczosRun& r, int p, int jt) {
  const double m = std::abs(r.EVL[p]);
  if (m == 0.0) return true;  // an infinite eigenvalue
  const double tol = r.TOL[0];
  const double cluster = std::sqrt(tol) * m;
  double gap = m;
  for (int i = 0; i < jt; ++i) {
    const double d = std::abs(r.EVL[i] - r.EVL[p]);
    if (d > cluster) gap = std::min(gap, d);
  }
  return r.residual[p] * r.residual[p] <= tol * m * gap;
}

// The leading accepted values of the current sequence, NGOOD_RUN of them
// by their changes, cut at the first that its residual does not certify.
int certified_leading(const LanczosRun& r, int j, int ngood_run) {
  for (int i = 0; i < ngood_run; ++i) {
    if (!residual_certifies(r, r.nlock + i, r.nlock + j)) return i;
  }
  return ngood_run;
}

// The Ritz vectors of the NV leading pairs of the current sequence into
// columns nlock+1.. of EVEC, each carried one inverse-iteration step
// further at no cost: H y = mu y + s(j) f, so H y / mu = y + (s(j) / mu) f,
// f = v - A q(j) the part of H q(j) beyond the sequence. That step damps the
// components of stiff modes, which a residual of the original problem
// magnifies, and leaves the returned vector there the residual of y in H.
// zmat holds the eigenvectors of T(j), sorted; v serves as work.
void ritz_vectors(LanczosRun& r, int j, int nv, double a) {
  const int N = r.N;
  const auto f = r.vwork;
  const double* q = r.column(r.nlock + j).data();
  double f2 = 0.0;
  for (int i = 0; i < N; ++i) {
    f[i] = r.v[i] - a * q[i];
    f2 += f[i] * f[i];
  }
  MPRQZ(r.columns_from(r.nlock + 1), r.zmat, N, j, nv, r.v);
  for (int k = 1; k <= nv; ++k) {
    const double c = r.zmat[static_cast<std::ptrdiff_t>(k - 1) * j + j - 1] / r.alpha[k - 1];
    // f is orthogonal to y, so this keeps the vector of unit length.
    const double scale = 1.0 / std::sqrt(1.0 + c * c * f2);
    const auto y = r.column(r.nlock + k);
    for (int i = 0; i < N; ++i) y[i] = (y[i] + c * f[i]) * scale;
  }
}

// A new sequence orthogonal to the converged vectors, for the copies of
// eigenvalues the count found missing: the converged pairs of this
// sequence locked, a random start vector through H made orthogonal to them.
bool restart_sequence(LanczosRun& r, int j, int ngood_run, const CountCheck& count) {
  const int N = r.N, X = r.X;
  int status = 0;
  QLS3DV(r.alpha, r.beta, r.zmat, j, r.lpu, status);
  if (status != 0) return r.error(26, j, 0, 0);
  EIGSRT(r.alpha, r.zmat, j, ngood_run);
  MPRQZ(r.columns_from(r.nlock + 1), r.zmat, N, j, ngood_run, r.V);
  r.nlock += ngood_run;
  const int nlock = r.nlock;
  std::fill(r.EVL.begin() + nlock, r.EVL.begin() + X, 0.0);
  std::fill(r.prev_flags.begin() + nlock, r.prev_flags.end(), 0);
  std::fill(r.flags.begin() + nlock, r.flags.end(), 0);
  if (r.IPRINT > 1) {
    lanczos_restart_report(count.counted, count.accepted, count.lower, count.upper, nlock, r.lpu);
  }
  // A random vector through H, which favours the eigenvalues nearest the
  // shift, made orthogonal to the locked vectors.
  RANVEC(r.v, N, r.seed);
  LANOPH(r.A, r.B, r.v, r.vwork, r.vwork, r.MSKY, r.TOL[1], N, r.ksa, r.ksb, 3, r.lpu, status);
  if (status != 0) return r.error(23, nlock, 0, 0);
  VRORT(r.EVEC.first(static_cast<std::ptrdiff_t>(nlock) * N), r.v, r.TOL[2], N, nlock, -2,
        r.IPRINT, r.lpu, status);
  if (status < 0) return r.error(24, nlock + 1, 0, 0);
  r.countdown = steps_to_check(
      r, nlock, std::max(r.interval, std::min(count.counted - count.accepted, r.NEVAL)));
  return true;
}

// The vector Y (N terms) made orthogonal to the columns of EVEC at the
// positions other than P among the first NV of ORDER, and normalised:
// twice, as one pass leaves rounding of the size of the parts removed.
void orthonormalise_among(LanczosRun& r, std::span<double> y, int p, int nv,
                          const std::vector<int>& order, std::vector<double>& c) {
  const int N = r.N;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < nv; ++k) {
      c[k] = order[k] == p ? 0.0 : detail::dot_unit(r.column(order[k] + 1).data(), y.data(), N);
    }
    for (int k = 0; k < nv; ++k) {
      if (c[k] == 0.0) continue;
      const double* q = r.column(order[k] + 1).data();
      for (int i = 0; i < N; ++i) y[i] -= c[k] * q[i];
    }
  }
  const double norm = std::sqrt(detail::dot_unit(y.data(), y.data(), N));
  for (double& yi : y) yi /= norm;
}

// The locked Ritz vectors among the first NV pairs carried one inverse-
// iteration step further, y = H y / mu, as the current sequence's are at no
// cost: their sequences' residual vectors are gone. They stay as they were
// found until here, so that every later sequence is made orthogonal to an
// orthonormal set. The step scales the parts of a vector in other modes by
// their ratios to mu, which leaves the vectors orthogonal only to the size
// of their residuals: each is made orthogonal to the other returned vectors
// again. False after a failure of the operator.
bool improve_locked_vectors(LanczosRun& r, int nv, const std::vector<int>& order) {
  const int N = r.N;
  std::vector<double> c(nv);
  for (int k = 0; k < nv; ++k) {
    const int p = order[k];
    if (p >= r.nlock) continue;
    const auto y = r.column(p + 1);
    int status = 0;
    LANOPH(r.A, r.B, y, r.v, r.vwork, r.MSKY, r.TOL[1], N, r.ksa, r.ksb, 4, r.lpu, status);
    if (status != 0) return r.error(27, k + 1, 0, 0);
    std::copy_n(r.v.begin(), N, y.begin());
    orthonormalise_among(r, y, p, nv, order, c);
  }
  return true;
}

// The end of the run: the warnings, the eigenvectors of the first pairs
// back in the original problem, the eigenvalues from the Ritz values.
void finish_eigenpairs(LanczosRun& r, int j, double a, int ngood, const std::vector<int>& order,
                       const CountCheck& count) {
  const int N = r.N, nlock = r.nlock, jt = nlock + j;
  int nv = std::min(r.NEVEC, ngood);
  // Ritz vectors of the current sequence among the first nv pairs.
  int nrun = nv;
  if (nlock > 0) {
    nrun = static_cast<int>(
        std::count_if(order.begin(), order.begin() + nv, [&](int p) { return p >= nlock; }));
  }
  int status = 0;
  if (nrun > 0) {
    QLS3DV(r.alpha, r.beta, r.zmat, j, r.lpu, status);
    if (status != 0) return static_cast<void>(r.error(26, j, 0, 0));
    EIGSRT(r.alpha, r.zmat, j, nrun);
    ritz_vectors(r, j, nrun, a);
  }
  if (r.nzero == 0 && !improve_locked_vectors(r, nv, order)) return;
  if (nlock > 0) permute(order, r.EVL, r.ERR, r.flags, nv > 0 ? r.EVEC : std::span<double>(), N);
  if (nv > 0) r.LINF[4] = nv;
  if (ngood < r.NEVAL) LANERR(1, ngood, r.MAXNIV, r.NEVAL, r.lpu, r.IERR);
  if (!count.agrees) {
    lanczos_count_warning(count.counted, count.accepted, count.lower, count.upper, r.MAXNIV, r.lpu,
                          r.IERR);
  }
  if (nv > 0 && r.nzero == 0) {
    lanczos_back_substitutions(r.B, r.EVEC, r.MSKY, N, r.ksb, nv, status);
    if (status != 0) return static_cast<void>(r.error(27, 1, 0, 0));
  } else if (nv > 0) {
    for (int k = 1; k <= nv; ++k) {
      const auto y = r.column(k);
      LANOPH(r.A, r.B, y, r.vwork, r.vwork, r.MSKY, r.TOL[1], N, r.ksa, r.ksb, 1, r.lpu, status);
      if (status != 0) return static_cast<void>(r.error(27, k, 0, 0));
      const double muk = nlock == 0 ? r.alpha[k - 1] : r.EVL[k - 1];
      for (double& yi : y) yi /= muk;
    }
  }
  for (int i = 0; i < jt; ++i) r.EVL[i] = r.sigma + 1.0 / r.EVL[i];
  if (r.IPRINT > 0) LANEND(r.LINF, r.TOL, r.EVL, r.ERR, r.flags, r.lpu);
}

// What a check leads to.
enum class LanczosCheck { go_on, restarted, ended };

// The check at step j: the Ritz values and their flags; at the end of the
// budget or when enough have converged, the count confirms them, and either
// a new sequence seeks the eigenvalues missed or the run ends.
LanczosCheck check_convergence(LanczosRun& r, int j, double a) {
  const int nlock = r.nlock, jt = nlock + j, NEVAL = r.NEVAL, MAXNIV = r.MAXNIV;
  int ngood_run = 0, nacc = 0;
  if (!ritz_values(r, j, a, ngood_run, nacc)) return LanczosCheck::ended;
  ngood_run = certified_leading(r, j, ngood_run);
  const auto evl = r.EVL.subspan(nlock);
  const std::vector<int> order = nearest_first(r.EVL, jt);
  int ngood =
      nlock == 0 ? ngood_run
                 : leading_good(order, nlock, r.prev_flags, r.flags,
                                [&](int p) { return residual_certifies(r, p, jt); });
  if (r.IPRINT > 1) {
    LANSTP(r.alpha, r.beta, evl, r.ERR.subspan(nlock), r.flags.subspan(nlock), r.TOL[0], j, ngood,
           r.IPRINT > 2 ? 2 : 1, r.lpu);
  }
  r.countdown = steps_to_check(r, jt, r.checks == 1 && NEVAL >= 2 ? NEVAL / 2 : r.interval);

  // After a restart the locked values alone may reach NEVAL: the new
  // sequence must also have settled the values it holds in the range of
  // the wanted ones and the next one beyond (its largest Ritz values only
  // grow towards the eigenvalues it has yet to find).
  bool settled = true;
  if (nlock > 0 && ngood >= NEVAL) {
    const double edge = std::abs(r.EVL[order[NEVAL - 1]]) / (1.0 + 1e-8);
    const int inside = static_cast<int>(std::count_if(
        evl.begin(), evl.begin() + j, [&](double m) { return std::abs(m) >= edge; }));
    settled = ngood_run >= std::min(j, inside + 1);
  }
  if (jt != MAXNIV && !(ngood >= NEVAL && settled)) return LanczosCheck::go_on;
  r.LINF[0] = ngood;
  r.LINF[1] = nlock + nacc;
  r.LINF[2] = jt;
  r.LINF[6] = r.checks;
  if (ngood == 0) {
    r.error(32, MAXNIV, 0, 0);
    return LanczosCheck::ended;
  }
  // Every accepted value is confirmed. When that fails, the values beyond
  // the NEVAL wanted may be the incomplete ones: the claim is then narrowed
  // to the range of the wanted ones, and after a restart it is that range
  // from the start.
  const int wanted = std::min(ngood, NEVAL);
  CountCheck count = check_count(r.EVL, order, ngood, nlock == 0 ? ngood : wanted, r.sigma,
                                 r.below_shift, r.pencil, r.A, r.B, r.TOL[1]);
  if (count.missed && nlock == 0 && wanted < ngood) {
    count = check_count(r.EVL, order, ngood, wanted, r.sigma, r.below_shift, r.pencil, r.A, r.B,
                        r.TOL[1]);
  }
  if (count.agrees) {
    ngood = count.accepted;
    r.LINF[0] = ngood;
  }
  // A sequence sees one vector of each eigenspace: the copies it missed are
  // sought by a new sequence orthogonal to the converged vectors, as long
  // as it has room and the last one found any.
  if (count.missed && ngood_run > 0 && nlock + ngood_run <= MAXNIV - 2) {
    return restart_sequence(r, j, ngood_run, count) ? LanczosCheck::restarted
                                                    : LanczosCheck::ended;
  }
  finish_eigenpairs(r, j, a, ngood, order, count);
  return LanczosCheck::ended;
}

// The Lanczos steps with their checks, until the run ends; after a restart
// the new sequence starts again from step 1.
void run_lanczos_steps(LanczosRun& r) {
  const int N = r.N;
  for (int j = 1;; ++j) {
    double a = 0.0;
    if (!lanczos_step(r, j, a)) return;
    const auto q = r.column(r.nlock + j);
    int kount = 0;
    bool restarted = false;
    for (;;) {
      if (r.countdown == 0 || r.nlock + j == r.MAXNIV) {
        const LanczosCheck check = check_convergence(r, j, a);
        if (check == LanczosCheck::ended) return;
        if (check == LanczosCheck::restarted) {
          restarted = true;
          break;
        }
      }
      r.bet = std::sqrt(subtract_then_dot(r.v.data(), q.data(), a, r.v.data(), N));
      const bool small = j > 1 ? r.bet < r.TOL[0] * r.beta[j - 1] || r.bet < r.TOL[2] * std::abs(a)
                               : r.bet == 0.0;
      if (!small) break;
      ++r.nrep;
      if (kount == 1 || r.nrep > 3) {
        r.error(30, r.nlock + j, kount, r.nrep);
        return;
      }
      kount = 1;
      a = detail::dot_unit(q.data(), r.v.data(), N);
      r.alpha[j - 1] += a;
    }
    if (restarted) {
      j = 0;
      r.bet = 1.0;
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
  LanczosRun r(A, B, TOL, MSKY, LOPT, LINF, EVL, ERR, EVEC, V, RWORK, IWORK, N, NEVAL, NEVEC,
               MAXNIV, IPRINT, IERR);
  r.lpu = IPRINT < 0 ? -1 : LPU;
  r.ksa = LOPT[0];
  r.ksb = LOPT[1];
  if (IPRINT > 0 && NEVAL > 0) LANPRI(MSKY, LOPT, SHIFT, N, NEVAL, NEVEC, MAXNIV, r.lpu);
  if (!check_lanczos_arguments(r)) return;
  set_lanczos_defaults(r, SHIFT);
  bool done = false;
  if (!factorise_shifted_a(r, done) || done) return;
  choose_start_vector(r);
  if (!factorise_b(r)) return;
  if (!prepare_start_vector(r)) return;
  set_up_iteration(r);
  run_lanczos_steps(r);
}

}  // namespace tendra
