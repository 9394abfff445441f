// The system formation of a line of co-rotational beams (DYFORM, mode 0,
// skyline assembly) against the element loop it drives with a plain
// assembly: CORTRA (stiffness and force) followed by MADDEM and ADDEV7 for
// every element, without the formation's bookkeeping. Run with
//   tendra_fem_bench --benchmark_filter=SystemFormation\|PlainAssembly
// Counter: s_per_element, seconds per element.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "fem/bench/beam_line_bench.h"
#include "fem/system_formation.h"
#include "fem/tests/line_model_fixture.h"
#include "linalg/assembly.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using F = std::vector<float>;

using tendra::bench::kEA, tendra::bench::kEI, tendra::bench::kGJ;

// A line of n beams with the arrays that DYFORM and the plain loop share, so both benchmarks work
// on the same geometry and element data. Keep a Model alive, and its vectors unresized, while a
// FormationModel filled by formation() is in use.
struct Model {
  int n;
  tendra::test::SmallModel sys;
  I ictrl = I(120, 0), ifoctl = tendra::formation_record(), iasnc, isegd = I(25, 0), mpcrs = {1, 5}, ipair;
  I ihflag = I(6, 0);
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f);
  V cst = V(50, 0.0), eldat, crs = {kEA, kEI, kEI, kGJ}, xref, disp, xcur, trans, elres, coefs;
  V sta = V(12, 0.0), stb = V(12, 0.0), v2, v3;
  explicit Model(int n_)
      : n(n_),
        sys(tendra::test::line_dofs(n_), tendra::test::line_elements(n_), {1, 2, 3, 4, 5, 6}) {
    // Some of these words repeat array sizes and must change with them: ictrl[1] = 25 and ictrl[2]
    // = 40 equal the lengths of isegd and rsegd, and ictrl[11] = 20 equals the values per element
    // in elres.
    ictrl[0] = 1, ictrl[1] = 25, ictrl[2] = 40, ictrl[5] = 13, ictrl[6] = 12, ictrl[11] = 20;
    ictrl[45] = 1, ictrl[68] = n, ictrl[74] = 1;
    ifoctl[2] = 1, ifoctl[3] = 1, ifoctl[9] = -1;
    isegd[0] = 2, isegd[1] = 1, isegd[2] = n, isegd[22] = 1;
    rkey[0] = rkey[5] = 9.81f, rkey[1] = 1025.0f;
    for (int e = 1; e <= n; ++e) {
      iasnc.push_back(1);
      tendra::bench::add_element_rows(eldat, trans);
      // The second word is the element's start in coefs, counted from 1 in steps of ten: elements
      // 1, 2 and 3 get 1, 11 and 21. The step must agree with the 10 * n that sizes coefs.
      ipair.insert(ipair.end(), {0, 10 * (e - 1) + 1});
    }
    elres.assign(20 * n, 0.0);
    coefs.assign(10 * n, 0.0);
    tendra::bench::displaced_nodes(n, 9, xref, xcur, disp);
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
  // Filled once outside the timed loop, so that only DYFORM itself is measured.
  const tendra::FormationModel m = model.formation();
  for (auto _ : state) {
    int ierr = 0;
    tendra::DYFORM(m, -1, ierr);
    benchmark::DoNotOptimize(model.sys.sm.data());
  }
  tendra::bench::count_per_element(state, model.n);
}

void BM_PlainAssembly(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  tendra::test::SmallModel& s = model.sys;
  std::array<double, 144> ek{}, ec{};
  std::array<double, 12> ef{};
  std::array<std::int32_t, 12> eq{};
  for (auto _ : state) {
    // Assembly adds to what is already stored, so the matrix and right-hand side must start from
    // zero in each iteration. The clearing is part of the measured time.
    std::fill(s.sm.begin(), s.sm.end(), 0.0);
    std::fill(s.rhs.begin(), s.rhs.end(), 0.0);
    for (int e = 1; e <= model.n; ++e) {
      // Cleared per element so that no stiffness term of the previous element can carry over.
      ek.fill(0.0);
      // The flag 1 asks for the stiffness as well as the forces.
      tendra::bench::beam_forces(e, 1, model.eldat, model.xcur, model.disp, model.trans,
                                 model.elres, ek, ec, ef);
      // The right-hand side takes the internal forces with opposite sign, so the turn must come
      // before ADDEV7.
      for (double& f : ef) f = -f;
      int ierr = 0;
      tendra::MADDEM(1, ek, s.tceq, s.mpar, s.madof, s.meqn, s.mpmnpc, s.mnpc, s.mpmceq, s.mceq,
                     s.msky, e, 12, -1, 0, s.sm, s.rhs, ierr);
      tendra::ADDEV7(ef, s.tceq, s.mpar, s.madof, s.meqn, s.mpmnpc, s.mnpc, s.mpmceq, s.mceq, e,
                     12, -1, s.rhs, eq, ierr);
    }
    benchmark::DoNotOptimize(s.sm.data());
  }
  tendra::bench::count_per_element(state, model.n);
}

// Both benchmarks run the same two sizes, so their times per element can be compared pair by pair.
BENCHMARK(BM_SystemFormation)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainAssembly)->Arg(1000)->Arg(10000);

}  // namespace
