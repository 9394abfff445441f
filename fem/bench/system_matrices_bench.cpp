// Element contributions of an iteration and a time step against the best
// plain code for the same work:
//   BM_SysmatLoop/N/L      SYSMAT over N beam elements (consistent mass,
//                          Rayleigh damping, effective vector, a tenth of
//                          them crossing the surface); the beam stiffness is
//                          a copied matrix, so BEAM is timed apart. L 1 adds
//                          the hydrodynamic and gravity loads, L 0 leaves
//                          them off: the work of the reference.
//   BM_SysmatReference/N   the mass, damping and effective-vector work with
//                          Eigen's fixed-size matrices, 3x3 blocks: the
//                          consistent beam mass with the submerged part's
//                          added mass formed per element, as SYSMAT does.
//   BM_TimeStepContributions/N  WETFRC, ELCO12 and EFFELM per element.
//   BM_StreamElementMatrices/N  one read of the same mass and damping storage.
// Counter s_per_element (seconds). Run with --benchmark_filter='Sysmat|TimeStep|Stream'.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "fem/system_matrices.h"
#include "fem/time_step_contributions.h"

namespace {

using namespace tendra;
using Vec = std::vector<double>;

// Random element frames and states, the same for every benchmark.
struct Line {
  int n;
  Vec T, x1, x2, v, a;
  explicit Line(int count)
      : n(count), T(9 * count), x1(3 * count), x2(3 * count), v(12 * count), a(12 * count) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int e = 0; e < n; ++e) {
      const double th = u(rng), ph = 3 * u(rng);
      const double e1[3] = {std::cos(th) * std::cos(ph), std::cos(th) * std::sin(ph), std::sin(th)};
      const double h = std::hypot(e1[0], e1[1]);
      const double e2[3] = {-e1[1] / h, e1[0] / h, 0.0};
      const double e3[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
      for (int k = 0; k < 3; ++k) {
        T[9 * e + 3 * k] = e1[k];
        T[9 * e + 3 * k + 1] = e2[k];
        T[9 * e + 3 * k + 2] = e3[k];
      }
      const double z = e % 10 == 0 ? 0.0 : -20.0 - e % 7;  // every tenth crosses
      for (int k = 0; k < 3; ++k) {
        x1[3 * e + k] = (k == 2 ? z : 0.0) - 0.5 * e1[k];
        x2[3 * e + k] = (k == 2 ? z : 0.0) + 0.5 * e1[k];
      }
      for (int k = 0; k < 12; ++k) {
        v[12 * e + k] = u(rng);
        a[12 * e + k] = u(rng);
      }
    }
  }
};

Vec beam_stiffness() {
  Vec k(144, 0.0);
  for (int i = 0; i < 12; ++i) k[i * 13] = 100.0 + i;
  for (int i = 0; i < 6; ++i) k[i + 12 * (i + 6)] = k[(i + 6) + 12 * i] = -50.0;
  return k;
}

void BM_SysmatLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool loads = state.range(1) != 0;
  const Line line(n);
  const Vec kb = beam_stiffness();
  std::vector<std::int32_t> ifoctl(60, 0), ident{1, kElementBeam, 0, 0, 1}, icomp(30, 0),
      ipair(2 * n, 1);
  icomp[12] = kCrs1;
  for (const FormationWord w :
       {kFoAnalysisMode, kFoCopyTransform, kFoForceVectors, kFoHydroLoad, kFoGravityLoad, kFoMass,
        kFoLcons, kFoSubmergenceSource, kFoSubmergenceMode, kFoRayleighOption, kFoDampingOption,
        kFoDampingMatrix}) {
    ifoctl[w - 1] = 1;
  }
  ifoctl[kFoAnalysisMode - 1] = 2;
  if (!loads) ifoctl[kFoHydroLoad - 1] = ifoctl[kFoGravityLoad - 1] = 0;
  std::vector<float> envf{9.81f, 1025.0f, 0, 0, 100.0f, 9.81f}, hyd(30, 1.0f);
  Vec env(8, 0.0), cordat(4, 0.0), elrec(12, 1.0), coef(10, 1.0), cpar(38, 0.0), zero(6, 0.0),
      water(3, 0.1), eye{1, 0, 0, 0, 1, 0, 0, 0, 1}, emom(6);
  cpar[0] = 1, cpar[1] = 2, cpar[2] = 3, cpar[3] = 4, cpar[4] = 5, cpar[5] = 6;
  cpar[23] = 0.05, cpar[24] = 0.002;
  Vec ek(144), ef(12), t(9), xm(144), fi(12), ce(144), cs(144), fd(12), v3(12), v2(12);
  FormationContext ctx;
  ElementSubmergence own;
  SysmatInput in;
  in.IFOCTL = ifoctl, in.IDENT = ident, in.ICOMP = icomp, in.ENV = env, in.ENVF = envf;
  in.HYD = hyd, in.CORDAT = cordat, in.COEF = coef, in.CPAR = cpar, in.IPAIR = ipair;
  in.R1 = eye, in.R2 = eye, in.ECC1 = zero, in.ECC2 = zero, in.own = &own;
  in.VREL1 = water, in.VREL2 = water, in.AW1 = water, in.AW2 = water;
  auto stiffness = [&](int& ierr) {
    std::copy(kb.begin(), kb.end(), ek.begin());
    ierr = 0;
  };
  in.formulations = {stiffness, [](std::span<const double>, int& e) { e = -1; },
                     stiffness, stiffness,
                     stiffness, stiffness};
  const ElementOutputs out{ek, ef, t, xm, fi, ce, cs, fd, v3, v2};
  for (auto _ : state) {
    for (int e = 0; e < n; ++e) {
      std::copy(line.T.begin() + 9 * e, line.T.begin() + 9 * e + 9, elrec.begin() + 1);
      in.ELREC = elrec;
      in.X1 = std::span<const double>(&line.x1[3 * e], 3);
      in.X2 = std::span<const double>(&line.x2[3 * e], 3);
      in.X1REF = in.X1, in.X2REF = in.X2;
      in.V1 = std::span<const double>(&line.v[12 * e], 6);
      in.V2 = std::span<const double>(&line.v[12 * e + 6], 6);
      in.A1 = std::span<const double>(&line.a[12 * e], 6);
      in.A2 = std::span<const double>(&line.a[12 * e + 6], 6);
      std::fill(xm.begin(), xm.end(), 0.0);
      std::fill(ce.begin(), ce.end(), 0.0);
      std::fill(cs.begin(), cs.end(), 0.0);
      int ierr = 0;
      SYSMAT(in, ctx, out, emom, 0, ierr);
      benchmark::DoNotOptimize(fi.data());
    }
  }
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The mass, damping and effective-vector work with Eigen's fixed-size
// matrices, as the best plain code does it: Tb is block diagonal and the
// matrices symmetric, so each congruence turns the ten upper 3x3 blocks and
// mirrors them, and nothing is allocated per element.
using Matrix12 = Eigen::Matrix<double, 12, 12>;
using Vector12 = Eigen::Matrix<double, 12, 1>;

void turn_blocks(Matrix12& a, const Eigen::Matrix3d& t) {
  for (int bj = 0; bj < 4; ++bj) {
    for (int bi = 0; bi <= bj; ++bi) {
      const Eigen::Matrix3d r = t.transpose() * a.block<3, 3>(3 * bi, 3 * bj) * t;
      a.block<3, 3>(3 * bi, 3 * bj) = r;
      if (bi != bj) a.block<3, 3>(3 * bj, 3 * bi) = r.transpose();
    }
  }
}

// The consistent mass of a beam of length L: axial and torsional groups
// (linear shapes) and the two bending planes (cubic shapes), each with its
// own mass per length.
void consistent_beam_mass(Matrix12& m, double L, double axial, double torsion, double bend_y,
                          double bend_z) {
  m.setZero();
  auto linear = [&](int i, int j, double c) {
    m(i, i) = m(j, j) = c * L / 3.0;
    m(i, j) = m(j, i) = c * L / 6.0;
  };
  linear(0, 6, axial);
  linear(3, 9, torsion);
  // Bending with lateral dof u and end rotation r: (u1, r1, u2, r2) with
  // the sign s of the rotation that the displacement's slope gives.
  auto bending = [&](int u, int r, double c, double s) {
    const int d[4] = {u, r, u + 6, r + 6};
    const double a = c * L / 420.0, l = s * L;
    const double k[4][4] = {{156.0, 22.0 * l, 54.0, -13.0 * l},
                            {22.0 * l, 4.0 * L * L, 13.0 * l, -3.0 * L * L},
                            {54.0, 13.0 * l, 156.0, -22.0 * l},
                            {-13.0 * l, -3.0 * L * L, -22.0 * l, 4.0 * L * L}};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) m(d[i], d[j]) = a * k[i][j];
    }
  };
  bending(1, 5, bend_y, 1.0);
  bending(2, 4, bend_z, -1.0);
}

void BM_SysmatReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Line line(n);
  const Vec kb_storage = beam_stiffness();
  const Eigen::Map<const Matrix12> kb(kb_storage.data());
  Matrix12 m, c;
  Vector12 fi;
  // Structural mass per length, its torsional inertia and the transverse
  // added mass, the last scaled by the submerged part of the element.
  const double mu = 2.0, torsion = 0.01, added = 1.0;
  for (auto _ : state) {
    for (int e = 0; e < n; ++e) {
      const Eigen::Map<const Eigen::Matrix3d> t(&line.T[9 * e]);
      const double z1 = line.x1[3 * e + 2], z2 = line.x2[3 * e + 2];
      const double wet = z1 <= 0.0 && z2 <= 0.0 ? 1.0
                         : z1 >= 0.0 && z2 >= 0.0 ? 0.0
                                                  : std::max(-z1, -z2) / std::abs(z2 - z1);
      consistent_beam_mass(m, 1.0, mu, torsion, mu + wet * added, mu + wet * added);
      turn_blocks(m, t);
      c = 0.05 * m + 0.002 * kb;
      turn_blocks(c, t);
      const Eigen::Map<const Vector12> v(&line.v[12 * e]), a(&line.a[12 * e]);
      fi.noalias() = -(m * (3 * v + 5 * a) + c * (6 * v + 6 * a));
      benchmark::DoNotOptimize(fi.data());
    }
  }
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_TimeStepContributions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Line line(n);
  Vec mass(144 * static_cast<std::size_t>(n), 0.01), damp(144 * static_cast<std::size_t>(n), 0.02),
      k{1, 2, 3, 4, 5, 6}, g(12), h(12), ev(12), emom(6), water(3, 0.1);
  ElementLoadInput in;
  in.kind = kElementBeam;
  in.model = 1;
  in.rho = 1025.0f;
  in.length = 1.0;
  in.weight = 2.0f;
  in.buoyancy = 1.0f;
  in.added = {0.1f, 1.0f, 1.0f};
  in.quad_drag = {0.1f, 1.0f, 1.0f};
  in.g = 9.81f;
  in.acc1 = in.acc2 = in.vrel1 = in.vrel2 = water;
  for (auto _ : state) {
    for (int e = 0; e < n; ++e) {
      Submergence s;
      int ierr = 0;
      WETFRC(std::span<const double>(&line.x1[3 * e], 3),
             std::span<const double>(&line.x2[3 * e], 3), 0.0, s.fraction1, s.fraction2, s.state, 0,
             ierr);
      in.T = std::span<const double>(&line.T[9 * e], 9);
      in.hydro = in.gravity = s;
      ELCO12(1, 1, in, 1, 1, emom, g, h, 0, ierr);
      std::fill(ev.begin(), ev.end(), 0.0);
      const double* v = &line.v[12 * e];
      const double* a = &line.a[12 * e];
      EFFELM(0, 1, 0, 1, 1, k, std::span<const double>(&mass[144 * e], 144),
             std::span<const double>(&damp[144 * e], 144), {v, 6}, {v + 6, 6}, {v, 6}, {v + 6, 6},
             {a, 6}, {a + 6, 6}, 6, 6, ev, 0, ierr);
      benchmark::DoNotOptimize(ev.data());
      benchmark::DoNotOptimize(h.data());
    }
  }
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * n * 288 * 8);
}

void BM_StreamElementMatrices(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Vec mass(144 * static_cast<std::size_t>(n), 0.01), damp(144 * static_cast<std::size_t>(n), 0.02);
  for (auto _ : state) {
    double s = 0.0;
    for (std::size_t i = 0; i < mass.size(); ++i) s += mass[i] + damp[i];
    benchmark::DoNotOptimize(s);
  }
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * n * 288 * 8);
}

}  // namespace

BENCHMARK(BM_SysmatLoop)->Args({10000, 1})->Args({10000, 0});
BENCHMARK(BM_SysmatReference)->Arg(10000);
BENCHMARK(BM_TimeStepContributions)->Arg(10000);
BENCHMARK(BM_StreamElementMatrices)->Arg(10000);
