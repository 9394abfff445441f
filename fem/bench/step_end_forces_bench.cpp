// Step-end forces of a line of co-rotational beams: NONFOR over the whole
// model against the forces-only element loop it wraps (CORTRA with the
// stiffness flag 0 for every element). Run with
//   tendra_fem_bench --benchmark_filter=StepEnd\|ForcesOnly
// Counter: s_per_element, seconds per element.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "fem/bench/beam_line_bench.h"
#include "fem/step_end_forces.h"
#include "fem/system_formation.h"

namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using F = std::vector<float>;

using tendra::bench::kEA, tendra::bench::kEI, tendra::bench::kGJ;

// A straight line of n co-rotational beams along X, its nodes displaced and
// turned a little, with every array NONFOR reads.
struct BeamLine {
  int n;
  I ictrl = I(120, 0), ifoctl = tendra::formation_record(), mnpc, mpmnpc, iasnc, isegd = I(25, 0), mpcrs = {1, 5};
  I madof, ihflag = I(6, 0);
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f);
  V cst = V(50, 0.0), eldat, axf, crs = {kEA, kEI, kEI, kGJ}, xref, disp, trans, xcur, elres;
  V sta = V(12, 0.0), stb = V(12, 0.0);
  explicit BeamLine(int n_) : n(n_) {
    ictrl[0] = 1, ictrl[6] = 12, ictrl[68] = n;
    ifoctl[3] = 1, ifoctl[9] = -1;
    isegd[0] = 2, isegd[1] = 1, isegd[2] = n, isegd[22] = 1;
    rkey[0] = 9.81f, rkey[1] = 1025.0f;
    for (int e = 1; e <= n; ++e) {
      mnpc.insert(mnpc.end(), {e, e + 1});
      mpmnpc.push_back(2 * e - 1);
      iasnc.push_back(1);
      tendra::bench::add_element_rows(eldat, trans);
    }
    mpmnpc.push_back(2 * n + 1);
    axf.assign(n, 0.0);
    elres.assign(20 * n, 0.0);
    for (int k = 0; k <= n + 1; ++k) madof.push_back(1 + 6 * k);
    tendra::bench::displaced_nodes(n, 5, xref, xcur, disp);
  }
  tendra::StepEndModel model() {
    tendra::StepEndModel m;
    m.ICTRL = ictrl, m.IFOCTL = ifoctl, m.CONST = cst, m.MNPC = mnpc, m.MPMNPC = mpmnpc;
    m.IASNC = iasnc, m.ISEGD = isegd, m.NSI = 25, m.MPCRS = mpcrs, m.ELDAT = eldat, m.NR = 13;
    m.AXFORC = axf, m.AXCORR = axf, m.RSEGD = rsegd, m.NSR = 40, m.CRSDAT = crs, m.XREF = xref;
    m.DISP = disp, m.NRD = 12, m.TRANS = trans, m.XCUR = xcur, m.IHFLAG = ihflag, m.STA = sta;
    m.STB = stb, m.ELRES = elres, m.NRES = 20, m.RKEY = rkey, m.MADOF = madof;
    return m;
  }
};

void BM_StepEndForces(benchmark::State& state) {
  BeamLine line(static_cast<int>(state.range(0)));
  const tendra::StepEndModel m = line.model();
  for (auto _ : state) {
    int ierr = 0;
    tendra::NONFOR(m, -1, ierr);
    benchmark::DoNotOptimize(line.elres.data());
  }
  tendra::bench::count_per_element(state, line.n);
}

void BM_ForcesOnlyLoop(benchmark::State& state) {
  BeamLine line(static_cast<int>(state.range(0)));
  std::array<double, 144> ek{}, ec{};
  std::array<double, 12> ef{};
  for (auto _ : state) {
    for (int e = 1; e <= line.n; ++e) {
      tendra::bench::beam_forces(e, 0, line.eldat, line.xcur, line.disp, line.trans, line.elres,
                                 ek, ec, ef);
    }
    benchmark::DoNotOptimize(line.elres.data());
  }
  tendra::bench::count_per_element(state, line.n);
}

BENCHMARK(BM_StepEndForces)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ForcesOnlyLoop)->Arg(1000)->Arg(10000);

}  // namespace
