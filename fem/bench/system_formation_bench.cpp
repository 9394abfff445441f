// The system formation of a line of co-rotational beams (DYFORM, mode 0,
// skyline assembly) against the element loop it drives with a plain
// assembly: CORTRA (stiffness and force) followed by MADDEM and ADDEV7 for
// every element, without the formation's bookkeeping. Run with
//   tendra_fem_bench --benchmark_filter=SystemFormation\|PlainAssembly
// Counter: ns_per_element.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "fem/beam_element.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/system_formation.h"
#include "linalg/assembly.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using F = std::vector<float>;

constexpr double kEA = 2.0e6, kEI = 3.0e4, kGJ = 2.5e4, kL0 = 2.0;

std::vector<int> six_dofs(int n) { return std::vector<int>(n + 1, 6); }
std::vector<I> chain(int n) {
  std::vector<I> e;
  for (int i = 1; i <= n; ++i) e.push_back({i, i + 1});
  return e;
}

struct Model {
  int n;
  tendra::test::SmallModel sys;
  I ictrl = I(120, 0), ifoctl = I(60, 0), iasnc, isegd = I(25, 0), mpcrs = {1, 5}, ipair;
  I ihflag = I(6, 0);
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f);
  V cst = V(50, 0.0), eldat, crs = {kEA, kEI, kEI, kGJ}, xref, disp, xcur, trans, elres, coefs;
  V sta = V(12, 0.0), stb = V(12, 0.0), v2, v3;
  explicit Model(int n_) : n(n_), sys(six_dofs(n_), chain(n_), {1, 2, 3, 4, 5, 6}) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    ictrl[0] = 1, ictrl[1] = 25, ictrl[2] = 40, ictrl[5] = 13, ictrl[6] = 12, ictrl[11] = 20;
    ictrl[45] = 1, ictrl[68] = n, ictrl[74] = 1;
    ifoctl[2] = 1, ifoctl[3] = 1, ifoctl[9] = -1;
    isegd[0] = 2, isegd[1] = 1, isegd[2] = n, isegd[22] = 1;
    rkey[0] = rkey[5] = 9.81f, rkey[1] = 1025.0f;
    for (int e = 1; e <= n; ++e) {
      iasnc.push_back(1);
      eldat.insert(eldat.end(), {kL0, 1, 0, 0, 0, 1, 0, 0, 0, 1, kL0, kL0, 0.0});
      trans.insert(trans.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
      ipair.insert(ipair.end(), {0, 10 * (e - 1) + 1});
    }
    elres.assign(20 * n, 0.0);
    coefs.assign(10 * n, 0.0);
    for (int k = 0; k <= n; ++k) {
      const std::array<double, 3> d = {0.01 * u(rng), 0.01 * u(rng), 0.01 * u(rng)};
      xref.insert(xref.end(), {k * kL0, 0.0, 0.0});
      xcur.insert(xcur.end(), {k * kL0 + d[0], d[1], d[2]});
      std::array<double, 9> r{};
      const std::array<double, 3> a = {0.02 * u(rng), 0.02 * u(rng), 0.02 * u(rng)};
      tendra::rotation_increment_matrix(a, r);
      disp.insert(disp.end(), d.begin(), d.end());
      disp.insert(disp.end(), r.begin(), r.end());
    }
    v2.assign(sys.rhs.size(), 0.0);
    v3.assign(sys.rhs.size(), 0.0);
  }
  tendra::FormationModel formation() {
    tendra::FormationModel m;
    m.IFOCTL = ifoctl, m.ICTRL = ictrl, m.MPAR = sys.mpar, m.MNPC = sys.mnpc;
    m.MPMNPC = sys.mpmnpc, m.MADOF = sys.madof, m.MEQN = sys.meqn, m.MPMCEQ = sys.mpmceq;
    m.MCEQ = sys.mceq, m.IASNC = iasnc, m.MSTRUC = sys.msky, m.TCEQ = sys.tceq, m.ISEGD = isegd;
    m.RSEGD = rsegd, m.MPCRS = mpcrs, m.CRSDAT = crs, m.ELDAT = eldat, m.XREF = xref;
    m.DISP = disp, m.XCUR = xcur, m.RKEY = rkey, m.TRANS = trans, m.ELRES = elres;
    m.IHFLAG = ihflag, m.STA = sta, m.STB = stb, m.IPAIR = ipair, m.COEF = coefs, m.SM = sys.sm;
    m.B = sys.rhs, m.V2 = v2, m.V3 = v3, m.CONST = cst;
    return m;
  }
};

void BM_SystemFormation(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  const tendra::FormationModel m = model.formation();
  for (auto _ : state) {
    int ierr = 0;
    tendra::DYFORM(m, -1, ierr);
    benchmark::DoNotOptimize(model.sys.sm.data());
  }
  state.counters["ns_per_element"] = benchmark::Counter(
      static_cast<double>(model.n), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}

void BM_PlainAssembly(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  tendra::test::SmallModel& s = model.sys;
  std::array<double, 144> ek{}, ec{};
  std::array<double, 12> ef{};
  std::array<std::int32_t, 12> eq{};
  for (auto _ : state) {
    std::fill(s.sm.begin(), s.sm.end(), 0.0);
    std::fill(s.rhs.begin(), s.rhs.end(), 0.0);
    for (int e = 1; e <= model.n; ++e) {
      const std::span<const double> disp(model.disp), xcur(model.xcur);
      ek.fill(0.0);
      tendra::CORTRA(kEI, kEI, kEA, kGJ, kL0,
                     std::span<const double>(model.eldat).subspan(13 * (e - 1) + 1, 9), 0, 0.0,
                     0.0, 1, 1, 0, xcur.subspan(3 * (e - 1), 3), xcur.subspan(3 * e, 3),
                     disp.subspan(12 * e + 3, 9), disp.subspan(12 * (e - 1) + 3, 9),
                     std::span<double>(model.trans).subspan(9 * (e - 1), 9), ek, ec, ef,
                     std::span<double>(model.elres).subspan(20 * (e - 1), 20));
      for (double& f : ef) f = -f;
      int ierr = 0;
      tendra::MADDEM(1, ek, s.tceq, s.mpar, s.madof, s.meqn, s.mpmnpc, s.mnpc, s.mpmceq, s.mceq,
                     s.msky, e, 12, -1, 0, s.sm, s.rhs, ierr);
      tendra::ADDEV7(ef, s.tceq, s.mpar, s.madof, s.meqn, s.mpmnpc, s.mnpc, s.mpmceq, s.mceq, e,
                     12, -1, s.rhs, eq, ierr);
    }
    benchmark::DoNotOptimize(s.sm.data());
  }
  state.counters["ns_per_element"] = benchmark::Counter(
      static_cast<double>(model.n), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}

BENCHMARK(BM_SystemFormation)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainAssembly)->Arg(1000)->Arg(10000);

}  // namespace
