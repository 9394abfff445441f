// BM_CableSolver/<elements>: one solution of each of 4 equal mooring lines of
// 10 to 1000 elements after a 0.5 m fairlead move from their converged
// shape; counters give the iterations per line, the time per element and the
// shares of the element evaluations (CABSK3 over LOCAFX) and of the band
// solutions (BANDEC) in a solution, timed apart on the converged shape.
// BM_Bandec/<neq>/<reference>: decomposition and solution of the line's
// band (NBW 6) by BANDEC (reference 0) and by LAPACK's dpbtrf and dpbtrs
// (reference 1), each with the copy of its band and right-hand side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bodies/cable/band_solver.h"
#include "bodies/cable/cable_element.h"
#include "bodies/cable/cable_solution.h"
#include "bodies/tests/cable_line_fixture.h"

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info, std::size_t);
}

namespace {

using namespace tendra::cable;

// A chain of 400 m in 150 m of water from its anchor to a fairlead 320 m
// away, both ends fixed.
struct Line : tendra::test::CableLine {
  std::vector<double> converged;
  explicit Line(int n)
      : CableLine(n, 400.0, {0.0, -160.0}, {320.0, -10.0}, 3300.0F, 1.674E9F, 15.0) {}
};

// The load case and settings the solver's entry derives for adaptive
// increments (code 2, N = 10, M = 1) and a norm limit of 1e-6.
CableLoadCase load_case() {
  CableLoadCase lc;
  lc.maxit = 30;
  lc.icode = 2;
  lc.dsmin = 0.1F;
  lc.dsmax = 1.0F;
  lc.ds = 0.2F;
  lc.tolinc = 1.0E-3F;
  return lc;
}

CableSettings settings() {
  CableSettings set;
  set.tolnor = 1.0E-6F;
  set.acc = static_cast<double>(1.0E-16F);
  return set;
}

int solve(Line& l) {
  int iters = 0, ierr = 0;
  QAVO_CASANA(0, l.sys, {}, load_case(), settings(), iters, ierr, 0);
  if (ierr != 0) std::abort();
  return iters;
}

void move_fairlead(Line& l) {
  l.coord = l.converged;
  l.coord[3 * static_cast<std::size_t>(l.nel)] += 0.5;
}

void BM_CableSolver(benchmark::State& state) {
  const int nel = static_cast<int>(state.range(0));
  std::vector<Line> lines;
  lines.reserve(4);
  for (int i = 0; i < 4; ++i) {
    lines.emplace_back(nel);
    solve(lines.back());
    lines.back().converged = lines.back().coord;
  }
  long iterations = 0, solutions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (Line& l : lines) move_fairlead(l);
    state.ResumeTiming();
    for (Line& l : lines) {
      iterations += solve(l);
      ++solutions;
    }
  }
  // Shares, timed apart on the first line, the best of five: one solution
  // against as many element passes and band solutions as it iterated.
  using clock = std::chrono::steady_clock;
  const auto seconds = [](clock::time_point t) {
    return std::chrono::duration<double>(clock::now() - t).count();
  };
  Line& l = lines[0];
  BandSystem bs{l.sys.neq, l.sys.nbw, l.band, l.rhs};
  double t_solve = 1e30, t_elements = 1e30, t_band = 1e30;
  for (int rep = 0; rep < 5; ++rep) {
    move_fairlead(l);
    auto t = clock::now();
    const int it = solve(l);
    t_solve = std::min(t_solve, seconds(t));
    t = clock::now();
    for (int k = 0; k < it; ++k) {
      int ierr = 0;
      CABSK3(1, 1, 1, 0, nel, l.sel, l.icrs, l.ea, bs, l.qel, l.inod, l.coord, 1.0E-16, l.ieqn,
             l.elfor, {}, 0, ierr);
    }
    t_elements = std::min(t_elements, seconds(t));
    // The band as the element pass left it, restored before each solution
    // (the copies are timed with it).
    const std::vector<double> K = l.band, r = l.rhs;
    t = clock::now();
    for (int k = 0; k < it; ++k) {
      std::copy(K.begin(), K.end(), l.band.begin());
      std::copy(r.begin(), r.end(), l.rhs.begin());
      int iop = 2, ierr = 0;
      BANDEC(l.band, l.rhs, 5e-10, l.sys.neq, 6, 1, 0, iop, ierr);
    }
    t_band = std::min(t_band, seconds(t));
  }
  state.counters["iterations_per_line"] =
      static_cast<double>(iterations) / static_cast<double>(solutions);
  state.counters["time_per_element"] = benchmark::Counter(
      4.0 * nel, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["locafx_share"] = t_elements / t_solve;
  state.counters["bandec_share"] = t_band / t_solve;
}
BENCHMARK(BM_CableSolver)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Bandec(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool lapack = state.range(1) == 1;
  const int nbw = 6, kd = nbw - 1, one = 1;
  std::vector<double> K(static_cast<std::size_t>(n) * nbw, 0.0), B(n);
  for (int i = 0; i < n; ++i) {
    K[i] = 20.0 + std::sin(i);
    for (int k = 1; k < nbw && i + k < n; ++k) {
      K[static_cast<std::size_t>(k) * n + i] = std::cos(0.3 * i + k);
    }
    B[i] = std::sin(0.7 * i);
  }
  std::vector<double> ab(static_cast<std::size_t>(nbw) * n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < nbw && i + k < n; ++k) {
      ab[static_cast<std::size_t>(i + k) * nbw + (kd - k)] = K[static_cast<std::size_t>(k) * n + i];
    }
  }
  std::vector<double> Kw(K.size()), Bw(B.size());
  for (auto _ : state) {
    int info = 0;
    if (lapack) {
      Kw = ab;
      Bw = B;
      dpbtrf_("U", &n, &kd, Kw.data(), &nbw, &info, 1);
      dpbtrs_("U", &n, &kd, &one, Kw.data(), &nbw, Bw.data(), &n, &info, 1);
    } else {
      Kw = K;
      Bw = B;
      int iop = 2;
      BANDEC(Kw, Bw, 5e-10, n, nbw, 1, 0, iop, info);
    }
    if (info != 0) state.SkipWithError("band solution failed");
    benchmark::DoNotOptimize(Bw.data());
  }
}
BENCHMARK(BM_Bandec)
    ->Args({27, 0})->Args({27, 1})
    ->Args({297, 0})->Args({297, 1})
    ->Args({2997, 0})->Args({2997, 1});

}  // namespace
