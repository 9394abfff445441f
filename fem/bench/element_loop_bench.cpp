// Internal force and global tangent of every element of a turned, deformed
// beam line, by BEAM, CORTRA and CABLE, against plain references written
// here: a straight-line linear co-rotational beam (chord, triads, closed-form
// local 12x12, 3x3 block congruence, forces) and the bar k = (EA/L^3) d d^T
// + (N/L) I. Also the section law, congruence and force transformation alone
// (their shares of BEAM) and SSBEAM per wall point. Run with
//   tendra_fem_bench --benchmark_filter=/10000$
// Counter: s_per_element (s_per_wall_point for SSBEAM), seconds.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fem/bar_cable_element.h"
#include "fem/beam_element.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_helpers.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/plane_stress_plasticity.h"
#include "fem/stress_strain_beam.h"

namespace {

using M3 = std::array<double, 9>;
using V3 = std::array<double, 3>;
using M12 = std::array<double, 144>;
using V12 = std::array<double, 12>;

// In this file kEIy goes with the rotations about local y (dofs 5 and 11) and kEIz with those
// about local z (dofs 6 and 12); the two differ, so swapping them changes the results.
constexpr double kEA = 2.0e6, kEIy = 3.0e4, kEIz = 4.0e4, kGJ = 2.5e4, kL0 = 2.0;

// c = a b for 3x3 matrices by columns. c must not overlap a or b, because its entries are written
// while the factors are still being read.
void mul33(const double* a, const double* b, double* c) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      c[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[1 + 3 * j] + a[i + 6] * b[2 + 3 * j];
    }
  }
}

// A line of n elements along the first row of T0, turned by up to 0.05 rad
// per node and displaced by up to 1 % of the element length.
struct Line {
  M3 T0{};
  // Reference positions and displacements of the n + 1 nodes; element k joins nodes k and k + 1,
  // so k + 1 stays in range for k < n.
  std::vector<V3> X, D;
  std::vector<M3> R;
  int n;
  explicit Line(int n_) : X(n_ + 1), D(n_ + 1), R(n_ + 1), n(n_) {
    // The seed is fixed, so lines of equal n are identical and the element benchmarks work on the
    // same geometry.
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const std::array<double, 3> t = {0.4, -1.1, 2.0};
    tendra::rotation_increment_matrix(t, T0);
    for (int k = 0; k <= n; ++k) {
      for (int i = 0; i < 3; ++i) {
        // T0 is stored by columns, so the stride of 3 walks along its first row, the local x axis.
        // Node 3 lies 3 * 2.0 = 6.0 along it.
        X[k][i] = k * kL0 * T0[3 * i];
        D[k][i] = 0.01 * kL0 * u(rng);
      }
      // A braced list is evaluated from left to right, so the random draws keep a fixed order:
      // three displacements, then three rotation components per node.
      const std::array<double, 3> a = {0.05 * u(rng), 0.05 * u(rng), 0.05 * u(rng)};
      tendra::rotation_increment_matrix(a, R[k]);
    }
  }
};

// Results of one element, reused for the whole line: each element overwrites the one before, and
// no global matrix is assembled.
struct Outputs {
  M12 K{}, C{};
  V12 F{};
  M3 T{};
  std::array<double, 20> res{};
};

// Call after the timing loop, when the iteration count is final. The inverted rate is time /
// (iterations * per_item): 0.1 s for 500 iterations of 1000 elements gives 2e-7 s.
void finish(benchmark::State& state, int per_item, const char* name = "s_per_element") {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(state.iterations()) * per_item,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ElementLoop_BEAM(benchmark::State& state) {
  const Line line(static_cast<int>(state.range(0)));
  std::vector<std::int32_t> iseg(25, 0), flags(6, 0);
  iseg[3] = iseg[4] = iseg[5] = 1, iseg[12] = 2;
  const std::array<double, 4> table = {kEA, kEIy, kEIz, kGJ};
  const std::array<double, 3> e{}, cd{};
  std::array<double, 12> sa{}, sb{};
  Outputs o;
  std::vector<double> none;
  for (auto _ : state) {
    for (int k = 0; k < line.n; ++k) {
      // BEAM adds its tangent to the matrix it is given, so without this reset the stiffness of
      // earlier elements would pile up. The fill is part of the measured time.
      o.K.fill(0.0);
      int ierr = 0;
      // ISTIFF 1 with IREFTR, ICONS and FCORR 0 and ISOLIT 1 selects the symmetric part of the
      // exact tangent, without string stiffness. LITER 1 leaves the hysteresis states uncommitted,
      // so passes do not build on each other.
      tendra::BEAM(0, 1, 1, 0, 1, 1, 0.0, 0, kL0, line.T0, table, iseg, 0.0f, line.R[k],
                   line.R[k + 1], line.X[k], line.X[k + 1], line.D[k], line.D[k + 1], e, e, 0.0,
                   o.res, 0.0, o.T, o.K, o.F, flags, sa, sb, 0.0, 0, 1.0, o.C, 0, cd, none, none, 0,
                   6, ierr);
      benchmark::DoNotOptimize(o.K.data());
    }
  }
  finish(state, line.n);
}

void BM_ElementLoop_CORTRA(benchmark::State& state) {
  const Line line(static_cast<int>(state.range(0)));
  Outputs o;
  for (auto _ : state) {
    for (int k = 0; k < line.n; ++k) {
      V3 p1, p2;
      // CORTRA takes current end positions, where BEAM is given X and D separately; these sums are
      // therefore timed with the element.
      for (int i = 0; i < 3; ++i) p1[i] = line.X[k][i] + line.D[k][i];
      for (int i = 0; i < 3; ++i) p2[i] = line.X[k + 1][i] + line.D[k + 1][i];
      o.K.fill(0.0);
      // The rotation of node k + 1 comes before that of node k, as the parameter order R2, R1
      // demands. IGIVEN 0 and PADD 0 leave the element's own axial force in the geometric part.
      tendra::CORTRA(kEIy, kEIz, kEA, kGJ, kL0, line.T0, 0, 0.0, 0.0, 1, 1, 0, p1, p2,
                     line.R[k + 1], line.R[k], o.T, o.K, o.C, o.F, o.res);
      benchmark::DoNotOptimize(o.K.data());
    }
  }
  finish(state, line.n);
}

void BM_ElementLoop_CABLE(benchmark::State& state) {
  const Line line(static_cast<int>(state.range(0)));
  std::vector<std::int32_t> iseg(25, 0);
  iseg[3] = 1, iseg[12] = 1;
  const std::array<double, 1> table = {kEA};
  std::array<double, 36> K{}, C{};
  std::array<double, 6> F{};
  std::array<double, 20> res{};
  for (auto _ : state) {
    for (int k = 0; k < line.n; ++k) {
      int ierr = 0;
      tendra::CABLE(0, 1, 1, 0.0, kL0, 0.0, iseg, table, 0, 0.0f, line.X[k], line.X[k + 1],
                    line.D[k], line.D[k + 1], res, 0, K, F, C, 0, 0.0, 6, ierr);
      benchmark::DoNotOptimize(K.data());
    }
  }
  finish(state, line.n);
}

// The reference beam: everything inline, no tables, no dispatch.
void reference_beam(const Line& line, int k, Outputs& o) {
  // The rows of t1 and t2 are the axes of T0 turned with each end node. q is the mean of their
  // second rows and fixes how the element frame is rolled about its chord.
  M3 t1, t2;
  mul33(line.T0.data(), line.R[k].data(), t1.data());
  mul33(line.T0.data(), line.R[k + 1].data(), t2.data());
  double d[3], q[3];
  for (int i = 0; i < 3; ++i) {
    d[i] = line.X[k + 1][i] + line.D[k + 1][i] - line.X[k][i] - line.D[k][i];
    q[i] = 0.5 * (t1[1 + 3 * i] + t2[1 + 3 * i]);
  }
  const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double x[3] = {d[0] / L, d[1] / L, d[2] / L};
  // z = x cross q drops the part of q along the chord. This needs q not parallel to x, which holds
  // here because the nodes turn by at most 0.05 rad per component.
  double z[3] = {x[1] * q[2] - x[2] * q[1], x[2] * q[0] - x[0] * q[2], x[0] * q[1] - x[1] * q[0]};
  const double zn = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
  for (double& v : z) v /= zn;
  // No normalization is needed: z and x are already perpendicular unit vectors.
  const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                       z[0] * x[1] - z[1] * x[0]};
  for (int j = 0; j < 3; ++j) o.T[3 * j] = x[j], o.T[1 + 3 * j] = y[j], o.T[2 + 3 * j] = z[j];
  const auto row = [](const M3& m, int i, const double* v) {
    return m[i] * v[0] + m[i + 3] * v[1] + m[i + 6] * v[2];
  };
  // Each measure is the dot product of an end axis with a frame axis: y_i.z for twist, z_i.x and
  // x_i.y for bending. They vanish when triad and frame coincide; a turn of 0.05 about z alone
  // gives tz = sin 0.05 = 0.04998.
  const double tx1 = row(t1, 1, z), ty1 = row(t1, 2, x), tz1 = row(t1, 0, y);
  const double tx2 = row(t2, 1, z), ty2 = row(t2, 2, x), tz2 = row(t2, 0, y);
  // g is the common factor of the consistent geometric stiffness. With an elongation of 0.02, N =
  // 2e6 * 0.01 = 20000 and g = 20000 / 60 = 333.3, so the term 36 g is 12000, which equals 6 N /
  // (5 L0).
  const double N = kEA * (L - kL0) / kL0, L2 = kL0 * kL0, L3 = L2 * kL0, g = N / (30 * kL0);
  M12& K = o.K;
  K.fill(0.0);
  // Takes dof numbers from 1 and writes both mirror entries, so only one triangle has to be
  // listed; entries not set stay zero.
  const auto set = [&](int i, int j, double v) {
    K[(i - 1) + 12 * (j - 1)] = K[(j - 1) + 12 * (i - 1)] = v;
  };
  set(1, 1, kEA / kL0), set(7, 7, kEA / kL0), set(1, 7, -kEA / kL0);
  set(4, 4, kGJ / kL0), set(10, 10, kGJ / kL0), set(4, 10, -kGJ / kL0);
  const double a = 12 * kEIz / L3 + 36 * g, b = 6 * kEIz / L2 + 3 * kL0 * g;
  const double c = 4 * kEIz / kL0 + 4 * L2 * g, e = 2 * kEIz / kL0 - L2 * g;
  set(2, 2, a), set(8, 8, a), set(2, 8, -a), set(2, 6, b), set(2, 12, b), set(6, 8, -b);
  set(8, 12, -b), set(6, 6, c), set(12, 12, c), set(6, 12, e);
  // Bending about y has the same form, but its couplings of translation and rotation change sign,
  // since a positive turn about y tips the x axis towards negative z.
  const double ay = 12 * kEIy / L3 + 36 * g, by = 6 * kEIy / L2 + 3 * kL0 * g;
  const double cy = 4 * kEIy / kL0 + 4 * L2 * g, ey = 2 * kEIy / kL0 - L2 * g;
  set(3, 3, ay), set(9, 9, ay), set(3, 9, -ay), set(3, 5, -by), set(3, 11, -by), set(5, 9, by);
  set(9, 11, by), set(5, 5, cy), set(11, 11, cy), set(5, 11, ey);
  V12& F = o.F;
  const double mt = kGJ * (tx2 - tx1) / kL0;
  // The forces are the linear stiffness times the deformations; g enters K only. End moments
  // balance the shear: tz1 = tz2 = 0.01 gives moments of 1200 each and a shear of 1200, and 1200 *
  // L0 = 2400.
  F = {-N,  6 * kEIz * (tz1 + tz2) / L2,      -6 * kEIy * (ty1 + ty2) / L2,
       -mt, (4 * ty1 + 2 * ty2) * kEIy / kL0, (4 * tz1 + 2 * tz2) * kEIz / kL0,
       N,   -6 * kEIz * (tz1 + tz2) / L2,     6 * kEIy * (ty1 + ty2) / L2,
       mt,  (2 * ty1 + 4 * ty2) * kEIy / kL0, (2 * tz1 + 4 * tz2) * kEIz / kL0};
  // Block congruence T^T K T and forces T^T f.
  M12 W;
  for (int bj = 0; bj < 4; ++bj) {
    for (int bi = 0; bi < 4; ++bi) {
      double blk[9], tmp[9];
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) blk[i + 3 * j] = K[(3 * bi + i) + 12 * (3 * bj + j)];
      }
      // The rows of T are the local axes, so T takes global components to local ones and the
      // global block is T^T (K T). Column i of T starts at T[3 * i].
      mul33(blk, o.T.data(), tmp);  // K T
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
          W[(3 * bi + i) + 12 * (3 * bj + j)] = o.T[3 * i] * tmp[3 * j] +
                                                o.T[1 + 3 * i] * tmp[1 + 3 * j] +
                                                o.T[2 + 3 * i] * tmp[2 + 3 * j];
        }
      }
    }
  }
  K = W;
  for (int b4 = 0; b4 < 4; ++b4) {
    // The three local components are copied first, because each global component needs all of them
    // and F is overwritten in place.
    const double v[3] = {F[3 * b4], F[3 * b4 + 1], F[3 * b4 + 2]};
    for (int i = 0; i < 3; ++i)
      F[3 * b4 + i] = o.T[3 * i] * v[0] + o.T[1 + 3 * i] * v[1] + o.T[2 + 3 * i] * v[2];
  }
}

void BM_ElementLoop_ReferenceBeam(benchmark::State& state) {
  const Line line(static_cast<int>(state.range(0)));
  Outputs o;
  for (auto _ : state) {
    for (int k = 0; k < line.n; ++k) {
      reference_beam(line, k, o);
      benchmark::DoNotOptimize(o.K.data());
    }
  }
  finish(state, line.n);
}

void BM_ElementLoop_ReferenceBar(benchmark::State& state) {
  const Line line(static_cast<int>(state.range(0)));
  std::array<double, 36> K{};
  std::array<double, 6> F{};
  for (auto _ : state) {
    for (int k = 0; k < line.n; ++k) {
      double d[3];
      for (int i = 0; i < 3; ++i)
        d[i] = line.X[k + 1][i] + line.D[k + 1][i] - line.X[k][i] - line.D[k][i];
      const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // This is the exact tangent of N = EA (L - L0) / L0. The material part EA / (L0 L^2) less
      // the geometric part N / L^3 reduces to EA / L^3, so L0 drops out of the factor of d d^T.
      const double N = kEA * (L - kL0) / kL0, a = kEA / (L * L * L), kg = N / L;
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
          const double v = a * d[i] * d[j] + (i == j ? kg : 0.0);
          // The force depends only on the difference of the end positions, so the diagonal blocks
          // are equal and the coupling blocks are their negatives.
          K[i + 6 * j] = K[i + 3 + 6 * (j + 3)] = v;
          K[i + 3 + 6 * j] = K[i + 6 * (j + 3)] = -v;
        }
      }
      for (int i = 0; i < 3; ++i) F[i] = -N * d[i] / L, F[i + 3] = N * d[i] / L;
      benchmark::DoNotOptimize(K.data());
      benchmark::DoNotOptimize(F.data());
    }
  }
  finish(state, line.n);
}

// The pieces of BEAM alone: three section-law calls, one congruence, one
// force transformation per element.
void BM_ElementLoop_BeamCrovar(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::array<double, 4> table = {kEA, kEIy, kEIz, kGJ};
  double out[8];
  for (auto _ : state) {
    for (int k = 0; k < 3 * n; ++k) {
      int ierr = 0;
      // The first argument cycles through 0 to 6e-4 in steps of 1e-4, so successive calls do not
      // all get the same input.
      tendra::CROVAR(1e-4 * (k % 7), 1e-3, 2e-3, 0.0, 1e-3, table, 1, 1, 1, 0, 0, out[0], out[1],
                     out[2], out[3], out[4], out[5], out[6], out[7], 2, 0, 0, 6, ierr);
      benchmark::DoNotOptimize(out);
    }
  }
  // The loop makes 3 n calls but n is counted, so the figure is the cost of three section calls,
  // comparable with one BEAM element.
  finish(state, n);
}

void BM_ElementLoop_BeamCongru(benchmark::State& state) {
  const Line line(static_cast<int>(state.range(0)));
  Outputs o, source;
  reference_beam(line, 0, source);
  const std::array<double, 3> e{};
  for (auto _ : state) {
    for (int k = 0; k < line.n; ++k) {
      // The result replaces the matrix passed in, so it is restored before each call; otherwise
      // transformations would compound. The copy of 144 values is timed too.
      o.K = source.K;
      int ierr = 0;
      tendra::CONGRU(0, o.K, line.R[k], e, e, 6, ierr);
      benchmark::DoNotOptimize(o.K.data());
    }
  }
  finish(state, line.n);
}

void BM_ElementLoop_BeamEcctra(benchmark::State& state) {
  const Line line(static_cast<int>(state.range(0)));
  V12 f{};
  const std::array<double, 3> e{};
  for (auto _ : state) {
    for (int k = 0; k < line.n; ++k) {
      // The vector is transformed in place, so it is refilled to give each call the same input.
      f.fill(1.0);
      int ierr = 0;
      tendra::ECCTRA(0, f, line.R[k], e, e, 6, ierr);
      benchmark::DoNotOptimize(f.data());
    }
  }
  finish(state, line.n);
}

void BM_SSBEAM_PerWallPoint(benchmark::State& state) {
  const int nc = static_cast<int>(state.range(0));
  const Line line(1);
  std::vector<double> crs(20, 0.0), wall, states(3 * nc * tendra::kPlaneStressHistory, 0.0);
  crs[0] = 2.0e8, crs[2] = 1.0e12, crs[7] = 0.2, crs[9] = 0.02;
  for (int i = 0; i < nc; ++i) {
    // Points sit at the middle of nc equal arcs on a circle of radius 0.2. With nc = 8 the first
    // angle is 22.5 degrees, at about (0.185, 0.077).
    const double a = 6.283185307179586 * (i + 0.5) / nc;
    wall.insert(wall.end(), {0.2 * std::cos(a), 0.2 * std::sin(a), 0.001, 0.0, 0.0});
  }
  Outputs o;
  const std::array<double, 3> e{}, cd{};
  for (auto _ : state) {
    int ierr = 0;
    tendra::SSBEAM(0, 1, 1, 0, 1, 0, kL0, kL0, line.T0, crs, 0, line.R[0], line.R[1], line.X[0],
                   line.X[1], line.D[0], line.D[1], e, e, o.res, 0.0, o.T, o.K, o.F, o.C, 0, cd,
                   wall, states, nc, 6, ierr);
    benchmark::DoNotOptimize(o.K.data());
  }
  // Counts 3 nc points per call, matching the size of states: nc = 8 gives 24.
  finish(state, 3 * nc, "s_per_wall_point");
}

}  // namespace

// The argument is the number of elements. A node takes 120 bytes in X, D and R, so the line data
// grow from about 0.12 MB to 1.2 MB between the two sizes.
BENCHMARK(BM_ElementLoop_BEAM)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ElementLoop_ReferenceBeam)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ElementLoop_CORTRA)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ElementLoop_CABLE)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ElementLoop_ReferenceBar)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ElementLoop_BeamCrovar)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ElementLoop_BeamCongru)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ElementLoop_BeamEcctra)->Arg(1000)->Arg(10000);
// Here the argument is the number of wall points around the section, not a number of elements.
BENCHMARK(BM_SSBEAM_PerWallPoint)->Arg(8)->Arg(16);

// Defines main, so the program this is linked into can have no other main.
BENCHMARK_MAIN();
