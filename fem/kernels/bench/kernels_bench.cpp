// Element-matrix changes of axes against a plain dense congruence: each
// benchmark turns N distinct 12x12 matrices (and their direction-cosine
// matrices) per iteration, copying each from its source first. Run with
//   tendra_fem_kernels_bench --benchmark_filter=/10000$
// Counters: ns_per_matrix, and heap_allocations during the timed loop
// (expected 0).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "fem/kernels/block_transforms.h"
#include "fem/kernels/corotational_beam.h"

namespace {

std::size_t g_allocations = 0;

}  // namespace

// Counting replacements of the global allocation functions; gcc cannot see
// that the matching new is this one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using Matrix = std::array<double, 144>;
using Triad = std::array<double, 9>;

struct Inputs {
  std::vector<Matrix> full, pattern;
  std::vector<Triad> t;
  explicit Inputs(int n) : full(n), pattern(n), t(n) {
    std::mt19937 rng(97);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int m = 0; m < n; ++m) {
      for (double& x : full[m]) x = u(rng);
      pattern[m].fill(0.0);
      std::array<double, 12> f{};
      tendra::CRSTIF(1 + u(rng), 2 + u(rng), 50 + u(rng), 3 + u(rng), 1.0, 1.0, 0, 0, 0, 0, 0, 0, 1,
                     u(rng), 0, 1, 0, pattern[m], f);
      // Rotation from three angles, rows the element axes.
      const double a = 3 * u(rng), b = 1.5 * u(rng), c = 3 * u(rng);
      const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
      const double cc = std::cos(c), sc = std::sin(c);
      t[m] = {cb * cc,
              sa * sb * cc - ca * sc,
              ca * sb * cc + sa * sc,
              cb * sc,
              sa * sb * sc + ca * cc,
              ca * sb * sc - sa * cc,
              -sb,
              sa * cb,
              ca * cb};
    }
  }
};

const Inputs& inputs(int n) {
  static const Inputs in(n);
  return in;
}

template <class Kernel>
void run(benchmark::State& state, bool pattern, Kernel kernel) {
  const int n = static_cast<int>(state.range(0));
  const Inputs& in = inputs(n);
  Matrix k;
  const std::size_t before = g_allocations;
  for (auto _ : state) {
    for (int m = 0; m < n; ++m) {
      k = pattern ? in.pattern[m] : in.full[m];
      kernel(k, in.t[m]);
      benchmark::DoNotOptimize(k.data());
    }
    benchmark::ClobberMemory();
  }
  state.counters["heap_allocations"] = static_cast<double>(g_allocations - before);
  state.counters["ns_per_matrix"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Tb^T K Tb as two plain 12x12 products with the block-diagonal Tb formed.
void dense_congruence(Matrix& k, const Triad& t) {
  Matrix tb{}, p;
  for (int b = 0; b < 4; ++b) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) tb[(3 * b + i) + 12 * (3 * b + j)] = t[i + 3 * j];
    }
  }
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) {
      double s = 0.0;
      for (int l = 0; l < 12; ++l) s += k[i + 12 * l] * tb[l + 12 * j];
      p[i + 12 * j] = s;
    }
  }
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) {
      double s = 0.0;
      for (int l = 0; l < 12; ++l) s += tb[l + 12 * i] * p[l + 12 * j];
      k[i + 12 * j] = s;
    }
  }
}

void BM_DenseCongruence(benchmark::State& state) {
  run(state, false, dense_congruence);
}

void BM_TTKT12(benchmark::State& state) {
  run(state, false, [](Matrix& k, const Triad& t) {
    int ierr = 0;
    tendra::TTKT12(k, t, ierr);
  });
}

void BM_CONGRU(benchmark::State& state) {
  static const double e1[3] = {0.1, -0.2, 0.05}, e2[3] = {-0.1, 0.3, 0.2};
  run(state, false, [](Matrix& k, const Triad& t) {
    int ierr = 0;
    tendra::CONGRU(1, k, t, e1, e2, 6, ierr);
  });
}

void BM_CRTKT(benchmark::State& state) {
  run(state, true, [](Matrix& k, const Triad& t) { tendra::CRTKT(k, t); });
}

}  // namespace

BENCHMARK(BM_DenseCongruence)->Arg(10000);
BENCHMARK(BM_TTKT12)->Arg(10000);
BENCHMARK(BM_CONGRU)->Arg(10000);
BENCHMARK(BM_CRTKT)->Arg(10000);

BENCHMARK_MAIN();
