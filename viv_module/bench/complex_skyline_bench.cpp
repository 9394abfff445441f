// The complex skyline solver (COMSOL, factorisation and one solution)
// against LAPACK's banded LU (zgbtrf + zgbtrs) on the same matrix in band
// storage: the harmonic response matrix A = K - w^2 M - i w a2 K of a
// straight line of 3-D beam elements of 1 m, clamped at one end and held in
// 1 MN of tension, six equations per free node (half-bandwidth 11). Both
// sides get their matrix copied in untimed. Run with
//   tendra_viv_module_bench --benchmark_filter=ComplexSkyline
// and compare BM_ComplexSkyline/<NEQ> with BM_ComplexSkylineLapackBand/<NEQ>;
// the counter rel_residual is max |A x - b| / max |b| of each side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "linalg/tests/beam_line_model.h"
#include "viv_module/response/complex_skyline.h"

extern "C" {
void zgbtrf_(const int* m, const int* n, const int* kl, const int* ku, std::complex<double>* ab,
             const int* ldab, int* ipiv, int* info);
void zgbtrs_(const char* trans, const int* n, const int* kl, const int* ku, const int* nrhs,
             const std::complex<double>* ab, const int* ldab, const int* ipiv,
             std::complex<double>* b, const int* ldb, int* info, std::size_t);
}

namespace {

using namespace tendra;

constexpr int kBand = 11;            // half-bandwidth of two six-dof nodes
constexpr double kOmega = 1.5;       // rad/s
constexpr double kStiffDamp = 0.01;  // w a2 = 2 RELDAM with RELDAM = 0.005

struct Harmonic {
  int neq = 0;
  std::vector<std::int32_t> msky;
  std::vector<double> a;                   // complex skyline
  std::vector<double> b;                   // one load column
  std::vector<std::complex<double>> band;  // LAPACK band, ldab = 3 kBand + 1
};

const Harmonic& harmonic(int neq) {
  static std::map<int, std::unique_ptr<Harmonic>> cache;
  auto& slot = cache[neq];
  if (slot) return *slot;
  slot = std::make_unique<Harmonic>();
  Harmonic& h = *slot;
  const int nodes = neq / 6 + 1;
  test::BeamSection section;
  section.tension = 1e6;
  test::LineModel line = test::make_line(nodes, nodes - 1.0);
  line.set_status(0, {0, 1, 2, 3, 4, 5}, 0);
  const test::AssembledLine km = test::assemble_line(line, section, 1);
  reset_solver_dispatch_state();
  if (km.ierr != 0 || km.neq != neq) {
    std::fprintf(stderr, "assembly failed\n");
    std::abort();
  }
  h.neq = neq;
  h.msky.assign(km.mstruc.begin(), km.mstruc.begin() + neq);
  const std::size_t nsky = km.k.size();
  h.a.resize(2 * nsky);
  for (std::size_t p = 0; p < nsky; ++p) {
    h.a[2 * p] = km.k[p] - kOmega * kOmega * km.m[p];
    h.a[2 * p + 1] = -kStiffDamp * km.k[p];
  }
  h.b.resize(2 * static_cast<std::size_t>(neq));
  for (int i = 0; i < neq; ++i) {
    h.b[2 * i] = std::sin(6.0 * i + 1.0);
    h.b[2 * i + 1] = std::cos(3.0 * i);
  }
  const int ldab = 3 * kBand + 1;
  h.band.assign(static_cast<std::size_t>(ldab) * neq, 0.0);
  for (int j = 1; j <= neq; ++j) {
    const int height = j == 1 ? 1 : h.msky[j - 1] - h.msky[j - 2];
    for (int i = j - height + 1; i <= j; ++i) {
      const std::size_t p = 2 * static_cast<std::size_t>(h.msky[j - 1] - (j - i) - 1);
      const std::complex<double> v(h.a[p], h.a[p + 1]);
      h.band[(2 * kBand + i - j) + static_cast<std::size_t>(ldab) * (j - 1)] = v;
      h.band[(2 * kBand + j - i) + static_cast<std::size_t>(ldab) * (i - 1)] = v;
    }
  }
  return h;
}

// max |A x - b| / max |b| with the unfactorised skyline matrix.
double relative_residual(const Harmonic& h, const std::vector<double>& x) {
  std::vector<double> ax(h.b.size()), work(h.b.size());
  int ierr = 0;
  DC_PRESKY(h.a, x, ax, work, h.msky, h.neq, 1, 1, 1, 0, ierr);
  double r = 0.0, s = 0.0;
  for (std::size_t k = 0; k < h.b.size(); k += 2) {
    r = std::max(r, std::hypot(ax[k] - h.b[k], ax[k + 1] - h.b[k + 1]));
    s = std::max(s, std::hypot(h.b[k], h.b[k + 1]));
  }
  return r / s;
}

void BM_ComplexSkyline(benchmark::State& state) {
  const Harmonic& h = harmonic(static_cast<int>(state.range(0)));
  std::vector<double> a, x;
  for (auto _ : state) {
    state.PauseTiming();
    a = h.a;
    x = h.b;
    state.ResumeTiming();
    int ieq = 0, ierr = 0;
    COMSOL(a, x, h.msky, 1e-6, 2 * h.neq, 1, -1, 3, ieq, ierr);
    if (ierr != 0) state.SkipWithError("COMSOL failed");
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["rel_residual"] = relative_residual(h, x);
  state.counters["profile_terms"] = static_cast<double>(h.a.size() / 2);
}

void BM_ComplexSkylineLapackBand(benchmark::State& state) {
  const Harmonic& h = harmonic(static_cast<int>(state.range(0)));
  const int n = h.neq, kl = kBand, ku = kBand, ldab = 3 * kBand + 1, nrhs = 1;
  std::vector<std::complex<double>> ab, x;
  std::vector<int> ipiv(n);
  for (auto _ : state) {
    state.PauseTiming();
    ab = h.band;
    x.resize(n);
    for (int i = 0; i < n; ++i) x[i] = {h.b[2 * i], h.b[2 * i + 1]};
    state.ResumeTiming();
    int info = 0;
    zgbtrf_(&n, &n, &kl, &ku, ab.data(), &ldab, ipiv.data(), &info);
    if (info == 0)
      zgbtrs_("N", &n, &kl, &ku, &nrhs, ab.data(), &ldab, ipiv.data(), x.data(), &n, &info, 1);
    if (info != 0) state.SkipWithError("zgbtrf/zgbtrs failed");
    benchmark::DoNotOptimize(x.data());
  }
  std::vector<double> xd(2 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    xd[2 * i] = x[i].real();
    xd[2 * i + 1] = x[i].imag();
  }
  state.counters["rel_residual"] = relative_residual(h, xd);
  state.counters["band_terms"] = static_cast<double>(h.band.size());
}

void equation_counts(benchmark::internal::Benchmark* b) {
  for (const int neq : {1200, 12000, 120000}) b->Arg(neq);
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ComplexSkyline)->Apply(equation_counts);
BENCHMARK(BM_ComplexSkylineLapackBand)->Apply(equation_counts);
