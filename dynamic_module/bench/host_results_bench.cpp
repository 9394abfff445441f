// The coupled-host result processing per step. Run with
//   tendra_dynamic_module_bench --benchmark_filter='Envelope|SeaSurface'
// BM_EnvelopeStep/<elements>: one step of the envelope statistics (every
// element of kind 2, all three groups, 100 listed nodes and 100 listed
// elements, level mode 3) against a streaming read-modify-write of the same
// records (each moment record's four sums and extremes, each peak record's
// running extreme). Counters: us_per_step and reference_ratio (reference
// time over ours; the goal is at least 0.5).
// BM_SeaSurfaceGrid/<points>: the irregular sea's elevation series of a
// grid of points, point by point (NFFT 2^14, 20 directions: the directional sum, then the real
// transform) against the same directional sum followed by FFTW's c2r
// transform (FFTW_MEASURE plan made before the timing). Counters:
// us_per_point, sum_share and fft_share of our time, reference_ratio.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "dynamic_module/results/envelope_accumulators.h"
#include "dynamic_module/results/sea_surface_grid.h"
#include "environment/waves/fft.h"
#include "environment/waves/wave_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_EnvelopeStep(benchmark::State& state) {
  const int nel = static_cast<int>(state.range(0)), nnod = nel + 1, ncomp = 16;
  tendra::EnvelopeSizes sizes;
  sizes.nnod = nnod, sizes.nel = nel, sizes.ncomp = ncomp, sizes.level_mode = 3;
  sizes.ramp = 100, sizes.groups = {1, 1, 1};
  std::vector<std::int32_t> nodes, elements, kind(nel, 2);
  for (int i = 0; i < 100; ++i) {
    nodes.push_back(1 + i * nnod / 100);
    elements.push_back(1 + i * nel / 100);
  }
  tendra::EnvelopeState st;
  tendra::envelope_setup(st, sizes, nodes, elements);
  std::vector<double> x0(3 * nnod), x(3 * nnod), r0(ncomp * nel), r(ncomp * nel);
  for (std::size_t i = 0; i < x0.size(); ++i) x0[i] = 0.1 * i;
  for (std::size_t i = 0; i < r0.size(); ++i) r0[i] = 1.0 + i % 13;
  // The reference touches the same records: every moment record and every
  // peak record once, as a plain loop would.
  std::vector<std::vector<double>*> moments, peaks;
  for (auto& m : st.node_moments) moments.push_back(&m);
  moments.push_back(&st.axial_moments);
  for (auto& g : st.group_moments) {
    for (auto& m : g) moments.push_back(&m);
  }
  for (auto& p : st.node_peaks) peaks.push_back(&p);
  peaks.push_back(&st.axial_peaks);
  for (auto& g : st.group_peaks) {
    for (auto& p : g) peaks.push_back(&p);
  }
  double ours = 0.0, reference = 0.0;
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = x0[i] + std::sin(0.01 * n + i);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = r0[i] + std::cos(0.01 * n + i);
    const auto t0 = Clock::now();
    tendra::envelope_step(st, x0, x, r0, r, 2, kind);
    const auto t1 = Clock::now();
    for (auto* m : moments) {
      double* a = m->data();
      const double v = 1e-3 * n;
      for (std::size_t k = 0; k + 6 <= m->size(); k += 6) {
        a[k] += v, a[k + 1] += v * v, a[k + 2] += v * v * v, a[k + 3] += v * v * v * v;
        a[k + 4] = std::min(a[k + 4], v), a[k + 5] = std::max(a[k + 5], v);
      }
    }
    for (auto* p : peaks) {
      for (std::size_t k = 14; k < p->size(); k += 15) (*p)[k] = std::max((*p)[k], 1e-3 * n);
    }
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(st.node_moments[0].data());
    ours += seconds(t0, t1);
    reference += seconds(t1, t2);
  }
  state.counters["us_per_step"] = 1e6 * ours / n;
  state.counters["reference_ratio"] = reference / ours;
}
BENCHMARK(BM_EnvelopeStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SeaSurfaceGrid(benchmark::State& state) {
  const int nfft = 1 << 14, F = nfft / 2 + 1, nd = 20;
  const float dw = 2.0f * std::numbers::pi_v<float> / 3600.0f;
  std::vector<float> theta(nd), k(F);
  std::vector<std::complex<float>> C(static_cast<std::size_t>(F) * nd);
  for (int q = 0; q < nd; ++q) theta[q] = -0.5f + 0.05f * q;
  for (int r = 0; r < F; ++r)
    k[r] = tendra::WAVNUM(std::numbers::pi_v<float>, r * dw, 9.81f, -1.0f, 0);
  for (int q = 0; q < nd; ++q) {
    for (int r = 100; r < 1500; ++r) {
      C[static_cast<std::size_t>(q) * F + r] = std::polar(0.01f, 0.37f * r + q);
    }
  }
  std::vector<float> work(2 * static_cast<std::size_t>(nfft) + 2),
      ref(2 * static_cast<std::size_t>(nfft) + 2);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(
      nfft, ref.data(), reinterpret_cast<fftwf_complex*>(ref.data()), FFTW_MEASURE);
  fftwf_destroy_plan(plan);
  plan = fftwf_plan_dft_c2r_1d(nfft, reinterpret_cast<fftwf_complex*>(ref.data()), ref.data(),
                               FFTW_MEASURE);
  double sum = 0.0, fft = 0.0, reference = 0.0;
  int points = 0;
  for (auto _ : state) {
    for (int p = 0; p < state.range(0); ++p) {
      const float x = 3.0f * points, y = -2.0f * points;
      ++points;
      const auto t0 = Clock::now();
      std::fill(work.begin(), work.end(), 0.0f);
      tendra::IRRSPC(F, nd, theta, k, x, y, C, work);
      const auto t1 = Clock::now();
      tendra::FFTONE(work, nfft, 0);
      const auto t2 = Clock::now();
      std::fill(ref.begin(), ref.end(), 0.0f);
      tendra::IRRSPC(F, nd, theta, k, x, y, C, ref);
      fftwf_execute(plan);
      const auto t3 = Clock::now();
      benchmark::DoNotOptimize(work.data());
      benchmark::DoNotOptimize(ref.data());
      sum += seconds(t0, t1);
      fft += seconds(t1, t2);
      reference += seconds(t2, t3);
    }
  }
  fftwf_destroy_plan(plan);
  const double ours = sum + fft;
  state.counters["us_per_point"] = 1e6 * ours / points;
  state.counters["sum_share"] = sum / ours;
  state.counters["fft_share"] = fft / ours;
  state.counters["reference_ratio"] = reference / ours;
}
BENCHMARK(BM_SeaSurfaceGrid)->Arg(100)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace
