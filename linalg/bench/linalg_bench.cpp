// Skyline solver and Lanczos eigen solver against LAPACK's banded Cholesky and
// ARPACK's shift-invert mode, on a straight line of N nodes with six dofs each
// and 3-D beam elements of 1 m (half-bandwidth 11), clamped at one end and
// held in 1 MN of tension like a riser (an untensioned beam kilometres long
// is numerically singular at the solvers' singularity tolerance). Run with
//   tendra_linalg_bench --benchmark_filter=/1000/ --benchmark_out=results.json
// (fair_main.cpp adds the ratios of the rows of one size). Both sides of a
// pair get their matrices copied in untimed. LANCZ1 and ARPACK are compared
// at equal eigenvalue accuracy against a reference: the counters
// max_rel_eigenvalue_error, max_rel_residual and tolerance of both rows say
// how, reference_check how sure the reference is (see Calibration). Counters:
// peak_rss_mib is the process's peak resident set so far; steps and
// operator_applications show the work of the eigen solvers.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "linalg/lanczos.h"
#include "linalg/solver_dispatch.h"
#include "linalg/bench/spread.h"
#include "linalg/tests/beam_line_model.h"

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info, std::size_t);
void dsbmv_(const char* uplo, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* x, const int* incx, const double* beta, double* y,
            const int* incy, std::size_t);
#ifdef TENDRA_HAVE_ARPACK
void dsaupd_c(int* ido, const char* bmat, int n, const char* which, int nev, double tol,
              double* resid, int ncv, double* v, int ldv, int* iparam, int* ipntr, double* workd,
              double* workl, int lworkl, int* info);
void dseupd_c(int rvec, const char* howmny, const int* select, double* d, double* z, int ldz,
              double sigma, const char* bmat, int n, const char* which, int nev, double tol,
              double* resid, int ncv, double* v, int ldv, int* iparam, int* ipntr, double* workd,
              double* workl, int lworkl, int* info);
#endif
}

namespace {

using namespace tendra;

constexpr int kEigenpairs = 20;
constexpr int kLanczosSteps = 80;    // MAXNIV
constexpr int kArnoldiVectors = 40;  // ARPACK's NCV, twice the wanted pairs
constexpr double kTolerance = 1e-10;
constexpr int kBand = 11;  // half-bandwidth of two six-dof nodes

double peak_rss_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

// The assembled line for one size, in natural and in renumbered order, with
// LAPACK band copies of the stiffness and the mass.
struct Line {
  int neq = 0;
  test::AssembledLine natural, renumbered;
  std::vector<double> rhs, rhs_renumbered;
  std::vector<double> k_band, m_band;  // upper band storage, kd = 11
};

std::vector<double> band_of(const test::AssembledLine& a) {
  std::vector<double> ab(static_cast<std::size_t>(kBand + 1) * a.neq, 0.0);
  for (int j = 1; j <= a.neq; ++j) {
    const int h = j == 1 ? 1 : a.mstruc[j - 1] - a.mstruc[j - 2];
    for (int i = j - h + 1; i <= j; ++i) {
      ab[(kBand + i - j) + static_cast<std::size_t>(kBand + 1) * (j - 1)] =
          a.k[a.mstruc[j - 1] - (j - i) - 1];
    }
  }
  return ab;
}

const Line& line(int n) {
  static std::map<int, std::unique_ptr<Line>> cache;
  auto& slot = cache[n];
  if (slot) return *slot;
  slot = std::make_unique<Line>();
  Line& l = *slot;
  test::BeamSection section;
  section.tension = 1e6;
  const double length = n - 1.0;  // 1 m elements

  test::LineModel natural = test::make_line(n, length);
  natural.set_status(0, {0, 1, 2, 3, 4, 5}, 0);
  reset_solver_dispatch_state();
  l.natural = test::assemble_line(natural, section, 1);

  test::LineModel renumbered = test::make_line(n, length, test::shuffled_numbers(n, 12345));
  renumbered.set_status(0, {0, 1, 2, 3, 4, 5}, 0);
  l.renumbered = test::assemble_line(renumbered, section, -1);
  reset_solver_dispatch_state();
  if (l.natural.ierr != 0 || l.renumbered.ierr != 0) {
    std::fprintf(stderr, "assembly failed\n");
    std::abort();
  }
  l.neq = l.natural.neq;

  // A load at every free dof, the same in both numberings.
  l.rhs.assign(l.neq, 0.0);
  l.rhs_renumbered.assign(l.neq, 0.0);
  for (int p = 1; p < n; ++p) {
    for (int d = 0; d < 6; ++d) {
      const double load = std::sin(6.0 * p + d);
      l.rhs[natural.equation(p, d) - 1] = load;
      l.rhs_renumbered[renumbered.equation(p, d) - 1] = load;
    }
  }
  l.k_band = band_of(l.natural);
  test::AssembledLine mass = l.natural;
  mass.k = l.natural.m;
  l.m_band = band_of(mass);
  return l;
}

void skyline_solve(benchmark::State& state, bool renumbered) {
  const Line& l = line(static_cast<int>(state.range(0)));
  const test::AssembledLine& a = renumbered ? l.renumbered : l.natural;
  std::vector<std::int32_t> mstruc = a.mstruc;
  std::vector<double> sm, b, rwork;
  for (auto _ : state) {
    state.PauseTiming();
    sm = a.k;
    b = renumbered ? l.rhs_renumbered : l.rhs;
    state.ResumeTiming();
    int neqerr = 0, nneg = 0, ierr = 0;
    double ratio = 0, detlog = 0;
    MSOLVE(1, 3, mstruc, neqerr, sm, b, rwork, 1e-12, l.neq, l.neq, 1, nneg, ratio, detlog, 0,
           ierr);
    if (ierr != 0) state.SkipWithError("MSOLVE failed");
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["profile_words"] = static_cast<double>(a.k.size());
  state.counters["peak_rss_mib"] = peak_rss_mib();
}

void BM_SkylineSolve(benchmark::State& state) {
  skyline_solve(state, false);
}
void BM_SkylineRenumberedSolve(benchmark::State& state) {
  skyline_solve(state, true);
}

void BM_LapackBandSolve(benchmark::State& state) {
  const Line& l = line(static_cast<int>(state.range(0)));
  std::vector<double> ab, b;
  const int n = l.neq, kd = kBand, ldab = kBand + 1, nrhs = 1;
  for (auto _ : state) {
    state.PauseTiming();
    ab = l.k_band;
    b = l.rhs;
    state.ResumeTiming();
    int info = 0;
    dpbtrf_("U", &n, &kd, ab.data(), &ldab, &info, 1);
    dpbtrs_("U", &n, &kd, &nrhs, ab.data(), &ldab, b.data(), &n, &info, 1);
    if (info != 0) state.SkipWithError("dpbtrf/dpbtrs failed");
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["band_words"] = static_cast<double>(l.k_band.size());
  state.counters["peak_rss_mib"] = peak_rss_mib();
}

// Relative accuracy of computed eigenpairs of K q = lambda M q: the largest
// relative eigenvalue error against a reference and the largest residual
// |K q - lambda M q| / (|lambda| |M q|) (2-norms).
struct Accuracy {
  double eigenvalue = 0.0, residual = 0.0;
};

// Pairs (lambda, q), q a column of `vectors` with leading dimension n, sorted
// by eigenvalue before they are compared with the sorted reference.
Accuracy accuracy_of(const Line& l, const double* values, const double* vectors, int count,
                     const std::vector<double>& reference) {
  std::vector<int> order(count);
  for (int i = 0; i < count; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
  const int n = l.neq, kd = kBand, ldab = kBand + 1, one = 1;
  const double alpha = 1.0, zero = 0.0;
  std::vector<double> kq(n), mq(n);
  Accuracy acc;
  for (int i = 0; i < count; ++i) {
    const double lambda = values[order[i]];
    const double* q = vectors + static_cast<std::size_t>(n) * order[i];
    if (i < static_cast<int>(reference.size())) {
      acc.eigenvalue = std::max(acc.eigenvalue, std::abs(lambda / reference[i] - 1.0));
    }
    dsbmv_("U", &n, &kd, &alpha, l.k_band.data(), &ldab, q, &one, &zero, kq.data(), &one, 1);
    dsbmv_("U", &n, &kd, &alpha, l.m_band.data(), &ldab, q, &one, &zero, mq.data(), &one, 1);
    double r = 0.0, m = 0.0;
    for (int j = 0; j < n; ++j) {
      r += (kq[j] - lambda * mq[j]) * (kq[j] - lambda * mq[j]);
      m += mq[j] * mq[j];
    }
    acc.residual = std::max(acc.residual, std::sqrt(r / m) / std::abs(lambda));
  }
  return acc;
}

// The arrays of one LANCZ1 call, allocated once as a caller's work array would
// be; A and B are restored before each call because LANCZ1 factorises them.
// The timed run returns eigenvectors, as ARPACK's does.
struct LanczosWork {
  int n = 0;
  std::vector<double> a, b, tol, evl, err, evec, v, rwork;
  std::vector<std::int32_t> lopt{1, 1, 1, 2, 2}, linf = std::vector<std::int32_t>(8), iwork;
  explicit LanczosWork(int n_)
      : n(n_),
        evl(kLanczosSteps),
        err(kLanczosSteps),
        evec(static_cast<std::size_t>(n_) * kLanczosSteps),
        v(2 * n_),
        rwork(kLanczosSteps * (kLanczosSteps + 4)),
        iwork(2 * kLanczosSteps) {}
  double tol1 = kTolerance;
  void restore(const Line& l) {
    a = l.natural.k;
    b = l.natural.m;
    tol = {tol1, 0, 0};
  }
  int run(const Line& l) {
    double shift = 0.0;
    int ierr = 0;
    LANCZ1(a, b, tol, l.natural.mstruc, lopt, linf, evl, err, evec, v, rwork, iwork, shift, n,
           kEigenpairs, kEigenpairs, kLanczosSteps, 0, -1, ierr);
    return ierr;
  }
};

#ifdef TENDRA_HAVE_ARPACK
// The 20 eigenvalues nearest 0 of K q = lambda M q by ARPACK in shift-invert
// mode (OP = K^-1 M, M-inner product), K factorised by dpbtrf, from a fixed
// start vector so that every run does the same work. The arrays are
// allocated once; K and the start vector are restored before each call
// because ARPACK overwrites them.
struct ArpackWork {
  int n = 0;
  double tol = kTolerance;
  static constexpr int kLworkl = kArnoldiVectors * (kArnoldiVectors + 8);
  std::vector<double> k, start, resid, v, workd, workl, d, z;
  std::vector<int> select;
  int iterations = 0, applications = 0;
  explicit ArpackWork(int n_)
      : n(n_),
        start(n_),
        resid(n_),
        v(static_cast<std::size_t>(n_) * kArnoldiVectors),
        workd(3 * n_),
        workl(kLworkl),
        d(kEigenpairs),
        z(static_cast<std::size_t>(n_) * kEigenpairs),
        select(kArnoldiVectors) {
    for (int i = 0; i < n; ++i) start[i] = std::sin(12.9898 * (i + 1)) + 0.5;
  }
  void restore(const Line& l) {
    k = l.k_band;
    resid = start;
  }
  int run(const Line& l) {
    const int kd = kBand, ldab = kBand + 1, one = 1;
    int info = 0;
    dpbtrf_("U", &n, &kd, k.data(), &ldab, &info, 1);
    if (info != 0) return info;
    int iparam[11] = {1, 0, 1000, 1, 0, 0, 3, 0, 0, 0, 0};
    int ipntr[11] = {};
    int ido = 0;
    info = 1;  // resid holds the start vector
    const double alpha = 1.0, zero = 0.0;
    for (;;) {
      dsaupd_c(&ido, "G", n, "LM", kEigenpairs, tol, resid.data(), kArnoldiVectors, v.data(), n,
               iparam, ipntr, workd.data(), workl.data(), kLworkl, &info);
      double* x = workd.data() + ipntr[0] - 1;
      double* y = workd.data() + ipntr[1] - 1;
      int status = 0;
      if (ido == -1) {
        dsbmv_("U", &n, &kd, &alpha, l.m_band.data(), &ldab, x, &one, &zero, y, &one, 1);
        dpbtrs_("U", &n, &kd, &one, k.data(), &ldab, y, &n, &status, 1);
      } else if (ido == 1) {
        std::copy_n(workd.data() + ipntr[2] - 1, n, y);
        dpbtrs_("U", &n, &kd, &one, k.data(), &ldab, y, &n, &status, 1);
      } else if (ido == 2) {
        dsbmv_("U", &n, &kd, &alpha, l.m_band.data(), &ldab, x, &one, &zero, y, &one, 1);
      } else {
        break;
      }
    }
    iterations = iparam[2];
    applications = iparam[8];
    if (info != 0) return info;
    dseupd_c(1, "A", select.data(), d.data(), z.data(), n, 0.0, "G", n, "LM", kEigenpairs, tol,
             resid.data(), kArnoldiVectors, v.data(), n, iparam, ipntr, workd.data(),
             workl.data(), kLworkl, &info);
    return info != 0 ? info : iparam[4] < kEigenpairs ? 1 : 0;
  }
};

// q^T A q of a symmetric band matrix A (upper band storage, kd = 11),
// summed in extended precision.
long double band_form(const std::vector<double>& ab, const double* q, int n) {
  long double s = 0.0L;
  for (int j = 1; j <= n; ++j) {
    const double* col = ab.data() + static_cast<std::size_t>(kBand + 1) * (j - 1) + kBand - j;
    long double c = 0.0L;
    for (int i = std::max(1, j - kBand); i < j; ++i) {
      c += static_cast<long double>(col[i]) * q[i - 1];
    }
    s += (2.0L * c + static_cast<long double>(col[j]) * q[j - 1]) * q[j - 1];
  }
  return s;
}

// The eigenvalues that `count` computed eigenvectors give as
// Rayleigh quotients q^T K q / q^T M q, sorted. A quotient's error is of
// the order of the square of its vector's residual, and summed in extended
// precision it carries no factorisation's rounding: a reference that
// neither solver's own errors enter.
std::vector<double> rayleigh_quotients(const Line& l, const double* vectors, int count) {
  std::vector<double> rq(count);
  for (int k = 0; k < count; ++k) {
    const double* q = vectors + static_cast<std::size_t>(l.neq) * k;
    rq[k] = static_cast<double>(band_form(l.k_band, q, l.neq) / band_form(l.m_band, q, l.neq));
  }
  std::sort(rq.begin(), rq.end());
  return rq;
}

// The two solvers at equal eigenvalue accuracy on one line. The reference
// eigenvalues are the Rayleigh quotients of the vectors of an ARPACK run at
// machine precision (LAPACK's banded solvers cost n^2 and their small
// eigenvalues carry errors of eps times the largest one; a tight run's own
// eigenvalues would share its factorisation's rounding with every looser
// run of the same solver). reference_check is their largest relative
// difference from the quotients of LANCZ1's vectors: how far the reference
// can be trusted. A run of either side is correct when it returns every
// wanted pair with eigenvalues within 1e-6 of the reference; an incorrect
// ARPACK setting (too few Arnoldi vectors for a loose tolerance can land on
// other eigenvalues) is rejected. ARPACK's tolerance is the loosest of a
// half-decade ladder that is correct; when LANCZ1 at TOL(1) = 1e-10 is the
// more accurate, ARPACK's is tightened until it is no less accurate in the
// eigenvalues, else LANCZ1's TOL(1) is tightened by decades until it is no
// less accurate than ARPACK's, as long as that helps. Each side is timed at
// its setting.
struct Calibration {
  double arpack_tol = 0.0, lanczos_tol = kTolerance;
  double reference_check = 0.0;
  Accuracy lanczos, arpack;
  bool failed = false;
};

constexpr double kCorrect = 1e-6;

const Calibration& calibration(const Line& l) {
  static std::map<int, Calibration> cache;
  auto found = cache.find(l.neq);
  if (found != cache.end()) return found->second;
  Calibration& c = cache[l.neq];
  ArpackWork arpack(l.neq);
  arpack.tol = 0.0;
  arpack.restore(l);
  if (arpack.run(l) != 0) {
    c.failed = true;
    return c;
  }
  const std::vector<double> reference = rayleigh_quotients(l, arpack.z.data(), kEigenpairs);

  LanczosWork lanczos(l.neq);
  auto run_lanczos = [&](double tol1) {
    lanczos.tol1 = tol1;
    lanczos.restore(l);
    if (lanczos.run(l) != 0) return Accuracy{1.0, 1.0};
    return accuracy_of(l, lanczos.evl.data(), lanczos.evec.data(), kEigenpairs, reference);
  };
  c.lanczos = run_lanczos(kTolerance);
  if (c.lanczos.eigenvalue > kCorrect) {
    c.failed = true;
    return c;
  }
  const std::vector<double> check = rayleigh_quotients(l, lanczos.evec.data(), kEigenpairs);
  for (int i = 0; i < kEigenpairs; ++i) {
    c.reference_check = std::max(c.reference_check, std::abs(check[i] / reference[i] - 1.0));
  }

  // The loosest correct ARPACK run, then tighter ones while LANCZ1 is the
  // more accurate. A tighter setting is kept only when it halves the error
  // of the one kept: ARPACK's eigenvalues, too, stop at a level that no
  // tolerance moves, and timing it at a tolerance that buys nothing would
  // flatter LANCZ1.
  for (int rung = 2; rung <= 30; ++rung) {
    arpack.tol = std::pow(10.0, -0.5 * rung);
    arpack.restore(l);
    if (arpack.run(l) != 0) continue;
    const Accuracy a = accuracy_of(l, arpack.d.data(), arpack.z.data(), kEigenpairs, reference);
    if (a.eigenvalue > kCorrect) continue;
    if (c.arpack_tol == 0.0 || a.eigenvalue <= 0.5 * c.arpack.eigenvalue) {
      c.arpack_tol = arpack.tol;
      c.arpack = a;
    }
    // Two decades that moved nothing: the error has found its level.
    if (c.arpack.eigenvalue <= c.lanczos.eigenvalue || arpack.tol < 0.011 * c.arpack_tol) break;
  }
  if (c.arpack_tol == 0.0) {
    c.failed = true;
    return c;
  }
  // A tighter TOL(1) is kept only while it halves the error at least: the
  // error can stop at a level that no tolerance moves, and the rows then
  // show both errors.
  for (double tol1 = 0.1 * kTolerance;
       c.lanczos.eigenvalue > c.arpack.eigenvalue && tol1 >= 1e-14; tol1 *= 0.1) {
    const Accuracy a = run_lanczos(tol1);
    if (a.eigenvalue > 0.5 * c.lanczos.eigenvalue) break;
    c.lanczos = a;
    c.lanczos_tol = tol1;
  }
  return c;
}

void accuracy_counters(benchmark::State& state, const Accuracy& a, double tol) {
  state.counters["max_rel_eigenvalue_error"] = a.eigenvalue;
  state.counters["max_rel_residual"] = a.residual;
  state.counters["tolerance"] = tol;
}
#endif

void BM_Lanczos(benchmark::State& state) {
  const Line& l = line(static_cast<int>(state.range(0)));
  LanczosWork w(l.neq);
#ifdef TENDRA_HAVE_ARPACK
  const Calibration& c = calibration(l);
  if (!c.failed) w.tol1 = c.lanczos_tol;
#endif
  for (auto _ : state) {
    state.PauseTiming();
    w.restore(l);
    state.ResumeTiming();
    if (w.run(l) != 0) state.SkipWithError("LANCZ1 failed");
    benchmark::DoNotOptimize(w.evl.data());
  }
  state.counters["steps"] = w.linf[2];
  state.counters["operator_applications"] = w.linf[2];
  state.counters["work_mib"] =
      8.0 * (w.a.size() + w.b.size() + w.evec.size() + w.v.size() + w.rwork.size()) / (1 << 20);
  state.counters["peak_rss_mib"] = peak_rss_mib();
#ifdef TENDRA_HAVE_ARPACK
  if (!c.failed) {
    accuracy_counters(state, c.lanczos, c.lanczos_tol);
    state.counters["reference_check"] = c.reference_check;
  }
#endif
}

#ifdef TENDRA_HAVE_ARPACK
void BM_ArpackShiftInvert(benchmark::State& state) {
  const Line& l = line(static_cast<int>(state.range(0)));
  const Calibration& c = calibration(l);
  if (c.failed) {
    state.SkipWithError("ARPACK or LANCZ1 failed in the accuracy calibration");
    return;
  }
  ArpackWork w(l.neq);
  w.tol = c.arpack_tol;
  for (auto _ : state) {
    state.PauseTiming();
    w.restore(l);
    state.ResumeTiming();
    if (w.run(l) != 0) state.SkipWithError("ARPACK failed");
    benchmark::DoNotOptimize(w.d.data());
  }
  accuracy_counters(state, c.arpack, c.arpack_tol);
  state.counters["reference_check"] = c.reference_check;
  state.counters["restarts"] = w.iterations;
  state.counters["operator_applications"] = w.applications;
  state.counters["work_mib"] =
      8.0 *
      (w.k.size() + l.m_band.size() + w.v.size() + w.workd.size() + w.z.size() + w.resid.size()) /
      (1 << 20);
  state.counters["peak_rss_mib"] = peak_rss_mib();
}
#endif

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
  tendra::test::with_spread(b);
}

BENCHMARK(BM_SkylineSolve)->Apply(sizes);
BENCHMARK(BM_SkylineRenumberedSolve)->Apply(sizes);
BENCHMARK(BM_LapackBandSolve)->Apply(sizes);
BENCHMARK(BM_Lanczos)->Apply(sizes);
#ifdef TENDRA_HAVE_ARPACK
BENCHMARK(BM_ArpackShiftInvert)->Apply(sizes);
#endif

}  // namespace
