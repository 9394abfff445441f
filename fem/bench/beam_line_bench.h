// Pieces the benchmarks of a line of co-rotational beams share: the nodes of
// a straight line along X displaced and turned a little at random, the
// element data rows, the forces (and stiffness) of one element by CORTRA,
// and the per-element rate counter.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "fem/beam_element.h"
#include "fem/kernels/finite_rotations.h"

namespace tendra::bench {

inline constexpr double kEA = 2.0e6, kEI = 3.0e4, kGJ = 2.5e4, kL0 = 2.0;

// Reference and current positions of the n + 1 nodes of elements of length
// kL0, and their displacement records (3 translations, rotation matrix), from
// the random stream seeded with `seed`.
inline void displaced_nodes(int n, unsigned seed, std::vector<double>& xref,
                            std::vector<double>& xcur, std::vector<double>& disp) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k <= n; ++k) {
    const std::array<double, 3> d = {0.01 * u(rng), 0.01 * u(rng), 0.01 * u(rng)};
    xref.insert(xref.end(), {k * kL0, 0.0, 0.0});
    xcur.insert(xcur.end(), {k * kL0 + d[0], d[1], d[2]});
    std::array<double, 9> r{};
    const std::array<double, 3> a = {0.02 * u(rng), 0.02 * u(rng), 0.02 * u(rng)};
    rotation_increment_matrix(a, r);
    disp.insert(disp.end(), d.begin(), d.end());
    disp.insert(disp.end(), r.begin(), r.end());
  }
}

// The element data row and unit transformation of one element along X.
inline void add_element_rows(std::vector<double>& eldat, std::vector<double>& trans) {
  eldat.insert(eldat.end(), {kL0, 1, 0, 0, 0, 1, 0, 0, 0, 1, kL0, kL0, 0.0});
  trans.insert(trans.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

// CORTRA for element e of the line, forces only (stiffness 0) or with the
// stiffness (1).
inline void beam_forces(int e, int stiffness, const std::vector<double>& eldat,
                        const std::vector<double>& xcur_, const std::vector<double>& disp_,
                        std::vector<double>& trans, std::vector<double>& elres,
                        std::array<double, 144>& ek, std::array<double, 144>& ec,
                        std::array<double, 12>& ef) {
  const std::span<const double> disp(disp_), xcur(xcur_);
  CORTRA(kEI, kEI, kEA, kGJ, kL0, std::span<const double>(eldat).subspan(13 * (e - 1) + 1, 9), 0,
         0.0, 0.0, 1, stiffness, 0, xcur.subspan(3 * (e - 1), 3), xcur.subspan(3 * e, 3),
         disp.subspan(12 * e + 3, 9), disp.subspan(12 * (e - 1) + 3, 9),
         std::span<double>(trans).subspan(9 * (e - 1), 9), ek, ec, ef,
         std::span<double>(elres).subspan(20 * (e - 1), 20));
}

// Time per element of a line of n elements.
inline void count_per_element(benchmark::State& state, int n) {
  state.counters["s_per_element"] = benchmark::Counter(
      static_cast<double>(n),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace tendra::bench
