// A whole CATFEM static run of the long SB riser of the catenary start
// benchmark (2,000 m of line, 1,000 m of water, 658 m on seafloor springs),
// n elements in its two segments: kavrin writes the model database (not
// timed), then the losteg program runs in a process of its own, from the
// input to the stored results, and is timed by the wall clock. The riser is
// a flexible pipe of 0.5 kN/m submerged weight (EA 1e6 kN, EI 100 kN m2).
// Run with
//   tendra_static_module_bench --benchmark_filter=StaticAnalysis/catfem
// Counters: s_per_element (seconds); static_phase_s, the CPU seconds of the static
// analysis in the program's own time log (0.01 s resolution), catenary and
// FEM together; newton_iterations of the ten load steps.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/tests/temp_dir.h"
#include "static_module/tests/long_riser_job.h"

namespace {

using tendra::test::kLongRiserStatic;
using tendra::test::long_riser_model;

int exit_code(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The CPU seconds of the static analysis in the time log of the print file;
// negative when the line is missing.
double static_phase_seconds(const std::string& print) {
  const std::string key = "    STATIC ANALYSIS ....";
  const std::size_t at = print.find(key);
  if (at == std::string::npos) return -1.0;
  const std::size_t end = print.find('\n', at);
  const std::string line = print.substr(at, end - at);
  return std::atof(line.substr(line.find_last_of(' ') + 1).c_str());
}

// Iterations of all load steps from the terminal lines.
int newton_iterations(const std::string& terminal) {
  std::istringstream in(terminal);
  int total = 0;
  for (std::string l; std::getline(in, l);) {
    const std::size_t at = l.find(" iterations ");
    if (l.rfind(" Load step", 0) == 0 && at != std::string::npos) {
      total += std::atoi(l.c_str() + at + 12);
    }
  }
  return total;
}

void BM_StaticAnalysisCatfem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Work array: generously 2,000 words an element, 250,000 words a megabyte.
  const std::string mem = std::to_string(16 + n / 125);
  double phase = 0.0;
  int iterations = 0;
  for (auto _ : state) {
    tendra::TempDir dir("catfem_bench");
    std::ofstream(dir.path("model.inp")) << long_riser_model(n);
    std::ofstream(dir.path("job.inp")) << kLongRiserStatic;
    std::ofstream(dir.path("kavrin_names.txt")) << "model.inp\nkavrin.prt\nmodel.db\n";
    std::ofstream(dir.path("names.txt"))
        << "job.inp\njob.prt\nmodel.db\njob_sys.db\njob_dump.db\njob_sta.ffi\n";
    const std::string cd = "cd '" + dir.dir().string() + "' && ";
    const std::string kavrin =
        cd + "'" TENDRA_KAVRIN_EXE "' < kavrin_names.txt > kavrin_terminal.txt 2>&1";
    if (exit_code(std::system(kavrin.c_str())) != 0) {
      state.SkipWithError("kavrin did not write the model database");
      break;
    }
    const std::string losteg = cd + "env TENDRA_LOSTEG_MEM=" + mem +
                               " '" TENDRA_LOSTEG_EXE "' < names.txt > terminal.txt 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int code = exit_code(std::system(losteg.c_str()));
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    const std::string terminal = read_file(dir.path("terminal.txt"));
    if (code != 0 || terminal.find("NOT CONVERGED") != std::string::npos) {
      state.SkipWithError(("the CATFEM run failed, exit code " + std::to_string(code)).c_str());
      break;
    }
    phase = static_phase_seconds(read_file(dir.path("job.prt")));
    iterations = newton_iterations(terminal);
  }
  state.counters["static_phase_s"] = phase;
  state.counters["newton_iterations"] = iterations;
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

BENCHMARK(BM_StaticAnalysisCatfem)
    ->Name("BM_StaticAnalysis/catfem")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
