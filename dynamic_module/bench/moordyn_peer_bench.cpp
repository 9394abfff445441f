// The MoorDyn peer (a lumped-mass mooring library with explicit time
// integration) on its 200 m water-depth chain case, 76 segments of 10 m:
// the fairlead surges by 5 sin(2 pi t / 10) m ramped in over 20 s, coupled
// every 0.1 s for 600 s, MoorDyn subdividing each coupling step by its own
// stability limit. The library is built from the source that
// TENDRA_MOORDYN_SRC named when the benchmarks were configured and loaded
// at run time; it is never linked into a program. Run with
//   tendra_dynamic_module_bench --benchmark_filter=MoorDyn
// Counter: max_fairlead_tension_N. Each iteration is a whole run, from the
// input file and its initial condition to the end time; the medians of five
// repetitions are compared with BM_ChainRun's.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

#include "fem/kernels/line_tools.h"

namespace {

#ifdef TENDRA_MOORDYN_LIB

constexpr double kPi = 3.14159265358979323846;
constexpr double kCouplingStep = 0.1, kEnd = 600.0, kAmplitude = 5.0, kPeriod = 10.0;
constexpr int kRampSteps = 200;  // 20 s of coupling steps
constexpr const char* kCase = "WD0200_Chain.txt";

// The entries of the C interface the run uses.
struct MoorDynApi {
  using System = void*;
  using Line = void*;
  System (*create)(const char*) = nullptr;
  int (*coupled_dofs)(System, unsigned int*) = nullptr;
  int (*init)(System, const double*, const double*) = nullptr;
  int (*step)(System, const double*, const double*, double*, double*, double*) = nullptr;
  int (*close)(System) = nullptr;
  Line (*line)(System, unsigned int) = nullptr;
  int (*fairlead_tension)(Line, double*) = nullptr;
  void* handle = nullptr;

  bool load(std::string& error) {
    handle = dlopen(TENDRA_MOORDYN_LIB, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      error = dlerror();
      return false;
    }
    const auto entry = [&](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(handle, name));
      if (f == nullptr && error.empty()) error = std::string("no entry ") + name;
    };
    entry(create, "MoorDyn_Create");
    entry(coupled_dofs, "MoorDyn_NCoupledDOF");
    entry(init, "MoorDyn_Init");
    entry(step, "MoorDyn_Step");
    entry(close, "MoorDyn_Close");
    entry(line, "MoorDyn_GetLine");
    entry(fairlead_tension, "MoorDyn_GetLineFairTen");
    return error.empty();
  }
};

// The fairlead's surge at time t, ramped in as the time-domain analysis ramps
// its excitation.
double fairlead_surge(double t) {
  const int step = static_cast<int>(std::lround(t / kCouplingStep));
  return tendra::RAMPFA(kRampSteps, step, 4) * kAmplitude * std::sin(2.0 * kPi * t / kPeriod);
}

// The case and its initial condition in a folder that MoorDyn may write its
// log into (the source folder may be read-only).
bool prepare_case(std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  dir = fs::temp_directory_path() / "tendra_moordyn_case";
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const std::string& name : {std::string(kCase), std::string(kCase) + ".ic"}) {
    fs::copy_file(fs::path(TENDRA_MOORDYN_CASES) / name, dir / name,
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "cannot copy " + name + ": " + ec.message();
      return false;
    }
  }
  return true;
}

void BM_MoorDyn(benchmark::State& state) {
  MoorDynApi api;
  std::string error;
  std::filesystem::path dir;
  if (!api.load(error) || !prepare_case(dir, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  double largest = 0.0;
  for (auto _ : state) {
    MoorDynApi::System system = api.create(kCase);
    unsigned int n = 0;
    if (system == nullptr || api.coupled_dofs(system, &n) != 0 || n != 3) {
      state.SkipWithError("MoorDyn did not set up the chain case with one coupled point");
      break;
    }
    double x[3] = {0.0, 0.0, 0.0}, v[3] = {0.0, 0.0, 0.0}, f[3] = {0.0, 0.0, 0.0};
    if (api.init(system, x, v) != 0) {
      state.SkipWithError("MoorDyn_Init failed");
      api.close(system);
      break;
    }
    const MoorDynApi::Line line = api.line(system, 1);
    const int steps = static_cast<int>(std::lround(kEnd / kCouplingStep));
    bool failed = false;
    for (int k = 1; k <= steps && !failed; ++k) {
      double t = (k - 1) * kCouplingStep, dt = kCouplingStep;
      const double t1 = k * kCouplingStep;
      x[0] = fairlead_surge(t1);
      v[0] = (fairlead_surge(t1 + kCouplingStep) - fairlead_surge(t1 - kCouplingStep)) /
             (2.0 * kCouplingStep);
      failed = api.step(system, x, v, f, &t, &dt) != 0;
      double tension = 0.0;
      if (line != nullptr && api.fairlead_tension(line, &tension) == 0) {
        largest = std::max(largest, tension);
      }
    }
    api.close(system);
    if (failed) {
      state.SkipWithError("MoorDyn_Step failed");
      break;
    }
  }
  std::filesystem::current_path(home);
  state.counters["max_fairlead_tension_N"] = largest;
}

#else

void BM_MoorDyn(benchmark::State& state) {
  for (auto _ : state) {
    state.SkipWithError(
        "MoorDyn is not built: set TENDRA_MOORDYN_SRC to its source (folder or tarball) "
        "when configuring the benchmarks");
    break;
  }
}

#endif

BENCHMARK(BM_MoorDyn)->Arg(76)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->Iterations(1)
    ->Repetitions(5);

}  // namespace
