// Element-matrix changes of axes against the best plain code for the same
// results: 3x3-blocked loops written for speed and Eigen's fixed-size
// matrices (BM_Blocked_*, BM_Eigen_*), on the same inputs. Each benchmark
// turns N distinct 12x12 matrices (and their direction-cosine matrices) per
// iteration, copying each from its source first; before the timing, every
// peer's result is checked against the kernel's. Run with
//   tendra_fem_kernels_bench --benchmark_filter=/10000$
// Counters: s_per_matrix (seconds), and heap_allocations during the timed
// loop (expected 0).
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <algorithm>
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
  state.counters["s_per_matrix"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The peers: the best plain code for the same results, not a straw man.
// Tb is block diagonal, so Tb^T K Tb is T^T B T for each 3x3 block B; K is
// symmetric and read from its upper triangle as the kernels read it, so the
// ten upper blocks are turned and mirrored.

// 3x3 blocks with loops of fixed length, written for speed.
void blocked_congruence(Matrix& k, const Triad& t) {
  for (int bj = 0; bj < 4; ++bj) {
    for (int bi = 0; bi <= bj; ++bi) {
      double b[9], p[9];
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
          const int r = 3 * bi + i, c = 3 * bj + j;
          b[i + 3 * j] = r <= c ? k[r + 12 * c] : k[c + 12 * r];
        }
      }
      for (int j = 0; j < 3; ++j) {  // p = B T
        for (int i = 0; i < 3; ++i) {
          p[i + 3 * j] = b[i] * t[3 * j] + b[i + 3] * t[1 + 3 * j] + b[i + 6] * t[2 + 3 * j];
        }
      }
      for (int j = 0; j < 3; ++j) {  // T^T p, and its mirror
        for (int i = 0; i < 3; ++i) {
          const double v =
              t[3 * i] * p[3 * j] + t[1 + 3 * i] * p[1 + 3 * j] + t[2 + 3 * i] * p[2 + 3 * j];
          k[(3 * bi + i) + 12 * (3 * bj + j)] = v;
          k[(3 * bj + j) + 12 * (3 * bi + i)] = v;
        }
      }
    }
  }
}

using Matrix12 = Eigen::Matrix<double, 12, 12>;

// Eigen's fixed-size matrices.
void eigen_congruence(Matrix& k, const Triad& t) {
  Eigen::Map<Matrix12> K(k.data());
  const Eigen::Map<const Eigen::Matrix3d> T(t.data());
  for (int bj = 0; bj < 4; ++bj) {
    const Eigen::Matrix3d d = K.block<3, 3>(3 * bj, 3 * bj).selfadjointView<Eigen::Upper>();
    K.block<3, 3>(3 * bj, 3 * bj).noalias() = T.transpose() * d * T;
    for (int bi = 0; bi < bj; ++bi) {
      const Eigen::Matrix3d r = T.transpose() * K.block<3, 3>(3 * bi, 3 * bj) * T;
      K.block<3, 3>(3 * bi, 3 * bj) = r;
      K.block<3, 3>(3 * bj, 3 * bi) = r.transpose();
    }
  }
}

const double kOffset1[3] = {0.1, -0.2, 0.05}, kOffset2[3] = {-0.1, 0.3, 0.2};

// Then K := E^T K E for the rigid end offsets: an end's translation is the
// node's less e x theta, so the rotation columns lose the translation
// columns times S(e) (S(e) v = e x v) and the rotation rows gain S(e) times
// the translation rows.
void eigen_offsets(Matrix& k) {
  Eigen::Map<Matrix12> K(k.data());
  for (int end = 0; end < 2; ++end) {
    const double* e = end == 0 ? kOffset1 : kOffset2;
    Eigen::Matrix3d S;
    S << 0, -e[2], e[1], e[2], 0, -e[0], -e[1], e[0], 0;
    const int u = 6 * end, r = u + 3;
    K.middleCols<3>(r) -= K.middleCols<3>(u) * S;
    K.middleRows<3>(r) += S * K.middleRows<3>(u);
  }
}

void tendra_ttkt12(Matrix& k, const Triad& t) {
  int ierr = 0;
  tendra::TTKT12(k, t, ierr);
}
void tendra_congru(Matrix& k, const Triad& t) {
  int ierr = 0;
  tendra::CONGRU(1, k, t, kOffset1, kOffset2, 6, ierr);
}
void tendra_crtkt(Matrix& k, const Triad& t) {
  tendra::CRTKT(k, t);
}
void blocked_congru(Matrix& k, const Triad& t) {
  blocked_congruence(k, t);
  eigen_offsets(k);
}
void eigen_congru(Matrix& k, const Triad& t) {
  eigen_congruence(k, t);
  eigen_offsets(k);
}

// A peer raced only when it gives the kernel's results on every input, to
// rounding; the largest difference relative to the largest term is a counter.
template <class Peer, class Kernel>
void run_peer(benchmark::State& state, bool pattern, Peer peer, Kernel kernel) {
  const Inputs& in = inputs(static_cast<int>(state.range(0)));
  double diff = 0.0;
  for (std::size_t m = 0; m < in.t.size(); ++m) {
    Matrix mine = pattern ? in.pattern[m] : in.full[m], theirs = mine;
    kernel(mine, in.t[m]);
    peer(theirs, in.t[m]);
    double d = 0.0, size = 0.0;
    for (int i = 0; i < 144; ++i) {
      d = std::max(d, std::abs(mine[i] - theirs[i]));
      size = std::max(size, std::abs(mine[i]));
    }
    diff = std::max(diff, d / size);
  }
  if (diff > 1e-12) {
    state.SkipWithError("the peer's results differ from the kernel's");
    return;
  }
  run(state, pattern, peer);
  state.counters["max_rel_diff_to_kernel"] = diff;
}

void BM_TTKT12(benchmark::State& state) {
  run(state, false, tendra_ttkt12);
}
void BM_Blocked_TTKT12(benchmark::State& state) {
  run_peer(state, false, blocked_congruence, tendra_ttkt12);
}
void BM_Eigen_TTKT12(benchmark::State& state) {
  run_peer(state, false, eigen_congruence, tendra_ttkt12);
}
void BM_CONGRU(benchmark::State& state) {
  run(state, false, tendra_congru);
}
void BM_Blocked_CONGRU(benchmark::State& state) {
  run_peer(state, false, blocked_congru, tendra_congru);
}
void BM_Eigen_CONGRU(benchmark::State& state) {
  run_peer(state, false, eigen_congru, tendra_congru);
}
// CRTKT reads only the beam pattern: it and its peers turn matrices that are
// zero outside it, which the peers do not exploit.
void BM_CRTKT(benchmark::State& state) {
  run(state, true, tendra_crtkt);
}
void BM_Blocked_CRTKT(benchmark::State& state) {
  run_peer(state, true, blocked_congruence, tendra_crtkt);
}
void BM_Eigen_CRTKT(benchmark::State& state) {
  run_peer(state, true, eigen_congruence, tendra_crtkt);
}

}  // namespace

BENCHMARK(BM_TTKT12)->Arg(10000);
BENCHMARK(BM_Blocked_TTKT12)->Arg(10000);
BENCHMARK(BM_Eigen_TTKT12)->Arg(10000);
BENCHMARK(BM_CONGRU)->Arg(10000);
BENCHMARK(BM_Blocked_CONGRU)->Arg(10000);
BENCHMARK(BM_Eigen_CONGRU)->Arg(10000);
BENCHMARK(BM_CRTKT)->Arg(10000);
BENCHMARK(BM_Blocked_CRTKT)->Arg(10000);
BENCHMARK(BM_Eigen_CRTKT)->Arg(10000);

BENCHMARK_MAIN();
