// One nonlinear time step of a chain-like line through the equilibrium
// iteration (NONDY1): 760 m of bars of 390 kg/m (weight carried by
// buoyancy), EA 1.674e9 N, 1 MN tension, its top moved sideways by
// 5 sin(2 pi t / 10) m ramped in over 20 s, time step 0.1 s, true Newton
// iterations to an accuracy of 1e-6. Each benchmark iteration is the next
// step of the run, so the line is in motion. Run with
//   tendra_dynamic_module_bench --benchmark_filter=TimeStep
// Counters: s_per_element (CPU seconds per element and step) and
// iterations_per_step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "dynamic_module/tests/taut_line_fixture.h"
#include "fem/kernels/line_tools.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 0.1, kAmplitude = 5.0, kPeriod = 10.0;
constexpr int kRampSteps = 200;  // 20 s
constexpr int kMaxIterations = 10;
// The print unit of the step's failure reports.
constexpr int kPrintUnit = 6;

// The top's sideways motion, its velocity and acceleration at time t, ramped
// in with the ramp of the wave kinematics.
double top_position(double t) {
  const int step = static_cast<int>(std::lround(t / kDt));
  return tendra::RAMPFA(kRampSteps, step, 4) * kAmplitude * std::sin(2.0 * kPi * t / kPeriod);
}

void BM_TimeStep(benchmark::State& state) {
  tendra::test::TautLineData d;
  d.elements = static_cast<int>(state.range(0));
  d.length = 760.0, d.EA = 1.674e9, d.tension = 1.0e6, d.mass = 390.0, d.dt = kDt;
  tendra::test::TautLine line(d);
  if (!line.ok) {
    state.SkipWithError("the line could not be set up in the work array");
    return;
  }
  int istep = 0;
  long iterations = 0, steps = 0;
  for (auto _ : state) {
    ++istep;
    const double t = istep * kDt;
    // Velocity and acceleration of the top by central differences of its
    // ramped motion.
    const double x0 = top_position(t - kDt), x1 = top_position(t), x2 = top_position(t + kDt);
    line.move_top(x1 - x0, (x2 - x0) / (2.0 * kDt), (x2 - 2.0 * x1 + x0) / (kDt * kDt));
    const auto r = line.step(istep, t, kMaxIterations + 1, kMaxIterations, 1.0e-6F, kPrintUnit);
    if (r.ierr != 0) {
      state.SkipWithError(("step " + std::to_string(istep) + " failed").c_str());
      return;
    }
    iterations += r.iter;
    ++steps;
  }
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(steps) * d.elements,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["iterations_per_step"] =
      static_cast<double>(iterations) / static_cast<double>(std::max(steps, 1L));
}
BENCHMARK(BM_TimeStep)->Arg(76)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(
    benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
