// BM_CatenaryElement/<reference>: one elastic catenary element without
// bottom from a cold start, 105 m of 10 N/m line (EA 1e7 N) between points
// 60 m apart horizontally and 80 m vertically, rising from its lower end so
// that no part could rest on a bottom there: LOCAFX with its flexibility
// (reference 0) against MoorDyn's Catenary() with a two-node profile
// (reference 1, built only when TENDRA_MOORDYN_SRC names its sources).
#include <benchmark/benchmark.h>

#include <array>

#include "bodies/cable/cable_element.h"

#ifdef TENDRA_HAVE_MOORDYN_QSLINES
#include "QSlines.hpp"
#endif

namespace {

constexpr double kX = 60.0, kZ = 80.0, kL = 105.0, kEA = 1.0E7, kW = 10.0;

void BM_CatenaryElement(benchmark::State& state) {
  const bool peer = state.range(0) == 1;
  double horizontal = 0.0;
  if (!peer) {
    for (auto _ : state) {
      double H = 0, V = 0, H2 = 0, V2 = 0;
      std::array<double, 4> S{};
      int ierr = 0;
      tendra::cable::LOCAFX(kW, kL, kEA, kX, kZ, static_cast<double>(1.0E-16F), 2, H, V, H2, V2,
                            S, 0, ierr);
      if (ierr != 0) state.SkipWithError("LOCAFX failed");
      benchmark::DoNotOptimize(H);
      horizontal = -H;
    }
  } else {
#ifdef TENDRA_HAVE_MOORDYN_QSLINES
    std::vector<double> s(2), X(2), Z(2), Te(2);
    for (auto _ : state) {
      double HF = 0, VF = 0, HA = 0, VA = 0;
      const int rc = Catenary(kX, kZ, kL, kEA, kW, 0.0, 1.0E-10, &HF, &VF, &HA, &VA, 2U, s, X, Z,
                              Te);
      benchmark::DoNotOptimize(HF);
      benchmark::DoNotOptimize(rc);
      horizontal = HF;
    }
#else
    state.SkipWithError("TENDRA_MOORDYN_SRC not set");
#endif
  }
  state.counters["horizontal_tension"] = horizontal;
}
BENCHMARK(BM_CatenaryElement)->Arg(0)->Arg(1);

}  // namespace
