// BM_SoilContact/<n>/<model>/<reference>: one iteration of SEAFLO over n soil
// elements with 4 contact points each, on a lateral sweep, per soil model
// (1 Coulomb, 2 sand, 3 clay, 4 BRONDELA). reference 1 makes BRONDELA
// recompute what its per-evaluation record caches, as the literal library does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "seafloor/brondela.h"
#include "seafloor/seafloor_soil.h"

namespace {

using tendra::kContactPointWords;
using tendra::kSoilResultWords;

// Owns every array SEAFLO works on, so the timed loop reuses the same storage and the contact
// records carry over from one sweep to the next.
struct Model {
  std::vector<float> soipar = std::vector<float>(650, 0.0f);
  std::vector<std::int32_t> msopt = std::vector<std::int32_t>(15, 0);
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<float> botpar = std::vector<float>(20, 0.0f);
  std::vector<float> eldata = std::vector<float>(41, 0.0f);
  std::vector<float> rkey = std::vector<float>(15, 0.0f);
  std::vector<double> timpar = std::vector<double>(30, 0.0);
  std::vector<std::int32_t> ctl = std::vector<std::int32_t>(50, 0);
  std::vector<double> I3{1, 0, 0, 0, 1, 0, 0, 0, 1}, V0 = std::vector<double>(6, 0.0);
  std::vector<double> recs, soires, EK = std::vector<double>(144), EC = std::vector<double>(144),
                                    EV = std::vector<double>(12);
  std::vector<std::int32_t> iresbl;
  int n = 0;
  const double D = 0.5;

  Model(int nel, int model) : n(nel) {
    // Takes one-based element numbers: w(1, ...) writes soipar[0].
    auto w = [&](int i, float v) { soipar[static_cast<std::size_t>(i - 1)] = v; };
    w(1, 1e4f); w(2, 2e4f); w(3, 1e5f); w(5, 0.5f); w(9, 0.6f);
    w(14, 7000); w(15, 0.45f); w(16, 1.5f); w(17, 3000); w(18, 1); w(19, 40); w(20, 30);
    w(21, 100000); w(22, 0.01f); w(23, 0.05f); w(24, 1e3f); w(25, 1e9f); w(31, 10);
    w(32, 3); w(33, 1500); w(34, 0.5f); w(35, 1); w(36, 1e5f); w(37, -1); w(38, 0.1f); w(39, -1);
    msopt[0] = 4;
    msopt[7] = model;
    msopt[12] = 1;
    keypar[37] = 1;
    botpar[2] = 1e6f;  // cut-off level far above: every element is evaluated
    // Cross-section area pi/4 * D^2, 0.19635 for D = 0.5.
    eldata[3] = static_cast<float>(0.7853982 * D * D);
    eldata[21] = 1500;
    eldata[22] = 500;
    rkey[0] = 9.81f; rkey[1] = 1025; rkey[5] = 9.81f;
    ctl[2] = 1; ctl[3] = 1; ctl[40] = 1;
    recs.assign(static_cast<std::size_t>(n) * 4 * kContactPointWords, 0.0);
    soires.assign(static_cast<std::size_t>(n) * 4 * kSoilResultWords, 0.0);
    iresbl.resize(static_cast<std::size_t>(n));
    // One-based number of the element's first result record, four to an element: 1, 5, 9 and so
    // on.
    for (int e = 0; e < n; ++e) iresbl[static_cast<std::size_t>(e)] = 4 * e + 1;
  }

  // Evaluates all elements once with the whole pipe at lateral position y. The start flag is 1 for
  // the first evaluation and 0 for the later ones, which continue from the stored records.
  void sweep(double y, int start) {
    ctl[1] = start;
    // Axis level 0.225 for D = 0.5, which puts the pipe bottom at -0.025, 5 % of the diameter
    // below level 0.
    const double z = D / 2 - 0.05 * D;
    for (int e = 0; e < n; ++e) {
      const double x = 10.0 * e;
      const double X1[3] = {x, y, z}, X2[3] = {x + 10, y, z};
      int ihead = 1, ierr = 0;
      tendra::SEAFLO(EK, EC, EV,
                     std::span<double>(recs).subspan(static_cast<std::size_t>(e) * 4 * kContactPointWords,
                                                     4 * kContactPointWords),
                     X1, X2, I3, I3, I3, I3, V0, V0, V0, V0, 6, 6, 2, soipar, msopt, {}, {}, {}, 0, 0,
                     keypar, botpar, eldata, static_cast<float>(x), static_cast<float>(x + 10), timpar,
                     rkey, ctl, e + 1, 0, 0, iresbl, 0, 0, 0.0, soires, ihead, -1, ierr);
    }
  }
};

void BM_SoilContact(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int model = static_cast<int>(state.range(1));
  Model m(n, model);
  tendra::brondela::set_reference_evaluation(state.range(2) != 0);
  // The start evaluation runs before the timing and before the profile counter is reset, so
  // neither result includes it.
  m.sweep(0.0, 1);
  double phase = 0;
  tendra::brondela::reset_profile_evaluations();
  for (auto _ : state) {
    phase += 0.05;
    // The phase moves 0.05 rad per iteration, so a full cycle takes about 126 iterations and one
    // step is at most 0.0125 for D = 0.5.
    m.sweep(0.5 * m.D * std::sin(phase), 0);  // lateral sweep of +-D/2
    benchmark::DoNotOptimize(m.EV.data());
  }
  // The switch is global to the library and would otherwise stay on for the benchmarks that
  // follow.
  tendra::brondela::set_reference_evaluation(false);
  // Computed in double, since points times iterations can exceed the int range.
  const double points = 4.0 * n * static_cast<double>(state.iterations());
  state.counters["s_per_point"] =
      benchmark::Counter(4.0 * n, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
  state.counters["profiles_per_point"] =
      static_cast<double>(tendra::brondela::profile_evaluations()) / points;
}

// Twelve runs cover the four models at three sizes; three more repeat model 4 with the reference
// evaluation, which does not concern the other models.
BENCHMARK(BM_SoilContact)
    ->ArgsProduct({{100, 1000, 10000}, {1, 2, 3, 4}, {0}})
    ->ArgsProduct({{100, 1000, 10000}, {4}, {1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
