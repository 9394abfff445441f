// Retardation force of a body with 36 kernels (every output and input
// freedom) as long as its velocity history (L = NBUF): a new step, which
// forms the 36 history sums, against two contiguous dot products of the same
// total length written as plain loops, and against OpenBLAS's sdot; and a
// later iteration, which reuses the cached sums and should not depend on L.
// The ratios are measured in the same run, the cases interleaved. Run with
//   tendra_bodies_bench --benchmark_filter=Retardation
#include <benchmark/benchmark.h>
#include <cblas.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bodies/forces/retardation_forces.h"

namespace tendra::bench::retardation_bench {
namespace {

constexpr int kTerms = 36;

struct Memory {
  explicit Memory(int L) : NBUF(L), history(6 * static_cast<std::size_t>(L)) {
    for (int t = 0; t < kTerms; ++t) {
      const int OFS = static_cast<int>(kernel.size()) + 1;
      terms.insert(terms.end(), {t % 6 + 1, t / 6 + 1, L, OFS});
      for (int m = 0; m < L; ++m) kernel.push_back(std::exp(-0.01F * m) / (1.0F + t));
      kernel.push_back(0.0F);
    }
    for (std::size_t s = 0; s < history.size(); ++s) history[s] = std::sin(0.01F * s);
    // Two contiguous operands of the same total length as the 36 sums.
    const std::size_t total = static_cast<std::size_t>(kTerms) * static_cast<std::size_t>(L - 1);
    a.resize(total);
    b.resize(total);
    for (std::size_t i = 0; i < total; ++i) {
      a[i] = std::exp(-1e-5F * i);
      b[i] = std::cos(0.001F * i);
    }
  }
  void step(int iter) {
    RETFOR(kTerms, terms, kernel, POS, NBUF, history, velloc, F, iter, 1, T, 0.1F);
  }
  int NBUF, POS = 0;
  std::vector<std::int32_t> terms;
  std::vector<float> kernel, history, a, b;
  std::array<float, 6> velloc = {1.0F, 0.5F, 0.1F, 0.01F, 0.02F, 0.03F}, F{};
  std::array<float, 9> T = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

float plain_dot(const float* x, const float* y, std::size_t n) {
  float s = 0.0F;
  for (std::size_t i = 0; i < n; ++i) s += x[i] * y[i];
  return s;
}

float plain_dots(const Memory& m) {
  const std::size_t half = m.a.size() / 2;
  return plain_dot(m.a.data(), m.b.data(), half) +
         plain_dot(m.a.data() + half, m.b.data() + half, m.a.size() - half);
}

float blas_dots(const Memory& m) {
  const int half = static_cast<int>(m.a.size() / 2);
  const int rest = static_cast<int>(m.a.size()) - half;
  return cblas_sdot(half, m.a.data(), 1, m.b.data(), 1) +
         cblas_sdot(rest, m.a.data() + half, 1, m.b.data() + half, 1);
}

template <class F>
double seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A new step: the pointer steps back one slot, as the dynamic summation
// does, so the sums wrap at a different slot each time. The reported time is
// RETFOR's alone.
void BM_Retardation(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  Memory m(L);
  double own = 0.0, plain = 0.0, blas = 0.0;
  float sink = 0.0F;
  for (auto _ : state) {
    const double t = seconds([&] {
      m.POS = m.POS > 1 ? m.POS - 1 : m.NBUF;
      m.step(0);
    });
    benchmark::DoNotOptimize(m.F.data());
    own += t;
    plain += seconds([&] { sink += plain_dots(m); });
    blas += seconds([&] { sink += blas_dots(m); });
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(sink);
  state.counters["ratio_to_plain_dots"] = own / plain;
  state.counters["ratio_to_blas_dots"] = own / blas;
  state.SetItemsProcessed(state.iterations() * kTerms * (L - 1));
}
BENCHMARK(BM_Retardation)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Later iterations of a step: one product per term, whatever L. Batches of
// 100 calls, against the same batch with L = 100.
void BM_RetardationIteration(benchmark::State& state) {
  constexpr int kBatch = 100;
  const int L = static_cast<int>(state.range(0));
  Memory m(L);
  Memory small(100);
  m.POS = small.POS = 50;
  m.step(0);
  small.step(0);
  double own = 0.0, reference = 0.0;
  for (auto _ : state) {
    const double t = seconds([&] {
      for (int k = 0; k < kBatch; ++k) {
        m.step(1);
        benchmark::DoNotOptimize(m.F.data());
      }
    });
    own += t;
    reference += seconds([&] {
      for (int k = 0; k < kBatch; ++k) {
        small.step(1);
        benchmark::DoNotOptimize(small.F.data());
      }
    });
    state.SetIterationTime(t / kBatch);
  }
  state.counters["ratio_to_L100"] = own / reference;
}
BENCHMARK(BM_RetardationIteration)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tendra::bench::retardation_bench
