// A whole CATFEM static run of the long SB riser of the catenary start
// benchmark (2,000 m of line, 1,000 m of water, 658 m on seafloor springs),
// n elements in its two segments: kavrin writes the model database (not
// timed), then the losteg program runs in a process of its own, from the
// input to the stored results, and is timed by the wall clock. The riser is
// a flexible pipe of 0.5 kN/m submerged weight (EA 1e6 kN, EI 100 kN m2).
// Run with
//   tendra_static_module_bench --benchmark_filter=StaticAnalysis/catfem
// Counters: ns_per_element; static_phase_s, the CPU seconds of the static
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

namespace {

constexpr double kDepth = 1000.0, kH = 200.0, kW = 0.5, kLength = 2000.0;  // m, kN, kN/m, m

std::string model_input(int n) {
  const double suspended = std::sqrt(kDepth * kDepth + 2.0 * kDepth * kH / kW);
  const double span = kH / kW * std::acosh(1.0 + kW * kDepth / kH);
  const double x_upper = kLength - suspended + span;
  const double top_deg = std::atan2(kH, kW * suspended) * 180.0 / 3.14159265358979;
  const int n1 = 2 * n / 5, n2 = n - n1;
  char ends[160], segments[200];
  std::snprintf(ends, sizeof ends, "  %.1f  %.4f  0.0  90.0  %.4f  0.0  0.0\n", -kDepth, x_upper,
                top_deg + 10.0);
  std::snprintf(segments, sizeof segments, "  1 0 0 %d %.1f 3 5 %.1f\n  1 0 0 %d %.1f\n", n1,
                0.4 * kLength, 0.4 * kLength, n2, 0.6 * kLength);
  std::ostringstream s;
  s << "KAVRIN IDENTIFICATION TEXT 3.6\nLong SB riser\nbenchmark model\nUnits: s, m, Mg, kN\n"
    << "UNIT NAMES SPECIFICATION\n   S    M      MG   KN     9.81  1.0\n"
    << "NEW SINGLE RISER\n  SB    CATRIS\nSINGLE RISER SB\n  2      1\n  1       1       2\n"
    << ends << "  100.0  10.0  10.0  0.5  0.5\n  1     FPSO    0.0  0.0  0.0  0.0\n"
    << "NEW LINE DATA\n  1       2     0                0\n"
    << segments
    // Submerged weight (0.06122 - 1.025 * 0.01) * 9.81 = 0.5 kN/m.
    << "NEW COMPONENT CRS1\n  1  20.0  0.0  0.0\n  0.06122  0.01  0.0  0.05\n  1  1  1  0  0\n"
    << "  1.0E6\n  100.0\n  100.0\n  0.0  1.0  0.0  1.0  0.0  0.0  2  0.11\n  5000.0  0.5\n"
    << "ENVIRONMENT IDENTIFICATION\nStill water, 1000 m\nSTORM\n"
    << "WATER AND WAVE\n  1000.0  1  1  1\nENVIRONMENT CONSTANTS\n  1.3E-3   1.025   1.188E-6\n"
    << "NEW IRREGULAR SEASTATE\n  1  9  0  0  0\nWAVE SPECTRUM WIND\n  4.0  10.0\n"
    << "DIRECTION PARAMETERS\n  0.0\nREGULAR WAVE DATA\n  1  2.0  10.0  0.0\n"
    << "NEW CURRENT STATE\n  1  2  0\n  0.0  0.0  0.5\n  -1000.0  0.0  0.1\n"
    << "SUPPORT VESSEL IDENTIFICATION\nVessel\nFPSO\nHFTR REFERENCE POSITION\n  0.0\n"
    << "HFTR CONTROL DATA\n  4  4  1  2\nWAVE DIRECTIONS\n  1  0.0\n  2  45.0\n  3  90.0\n"
    << "  4  180.0\nWAVE FREQUENCIES\n  1  0.2\n  2  0.4\n  3  0.6\n  4  0.8\n"
    << "HFTR FUNCTION HEAVE\n";
  for (int f = 1; f <= 4; ++f) {
    for (int d = 1; d <= 4; ++d) s << "  " << d << "  " << f << "  1.0  0.0\n";
  }
  s << "END\n";
  return s.str();
}

// Catenary start, then the weight with the start's residual forces
// unloaded in ten steps; no result prints but the norms.
constexpr const char* kStaticInput =
    "LOSG CONTROL INFORMATION\nLong SB riser\nCATFEM benchmark run\nAnalysis run\n**** 3.6\n"
    "  1  CATRIS  1  0  0  0  1  1  1  0\nRUN IDENTIFICATION\n  STAT01\n"
    "ENVIRONMENT REFERENCE IDENTIFIER\n  STORM\nSTATIC CONDITION INPUT\n  0  0  1.0  1  1\n"
    "COMPUTATIONAL PROCEDURE\n  CATFEM\nCATFEM ANALYSIS PARAMETERS\n"
    "  -1000.0 -1000.0 -1000.0 -1000.0\nLOAD GROUP DATA\n  10  20  1.0E-5\nVOLU\nEND\n";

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
    std::ofstream(dir.path("model.inp")) << model_input(n);
    std::ofstream(dir.path("job.inp")) << kStaticInput;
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
  state.counters["ns_per_element"] =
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
