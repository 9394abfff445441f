// Throughput of print lines: 10^6 lines of ten 1PE14.6 fields, written by
// Line + unit_write to a file, beside the same lines written by a gfortran
// program (pe_lines.f90), run as a child process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"

namespace {

constexpr std::int64_t kLines = 1000000;
constexpr double kScale[10] = {1e-5, -1e-3, 1e-1, -1e0, 1e1, -1e3, 1e5, -1e7, 1e20, -1e-20};

// The value of field j (1..10) on line i, as pe_lines.f90 forms it.
double value(std::int64_t i, int j) {
  return static_cast<double>(i * 10 + j) * 1.2345678e-3 * kScale[j - 1];
}

std::string out_path(const char* leaf) {
  return (std::filesystem::temp_directory_path() /
          (std::string("tendra_bench_") + std::to_string(::getpid()) + "_" + leaf))
      .string();
}

// Formatting alone, into one reused line.
void BM_FormatPeLines(benchmark::State& state) {
  tendra::Line ln;
  for (auto _ : state) {
    for (std::int64_t i = 1; i <= kLines; ++i) {
      ln.clear();
      for (int j = 1; j <= 10; ++j) ln.PE(value(i, j), 14, 6);
      benchmark::DoNotOptimize(ln.str().data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// Formatting and writing to a file through the unit layer.
void BM_WritePeLines(benchmark::State& state) {
  const std::string path = out_path("cpp.txt");
  constexpr int kUnit = 71;
  for (auto _ : state) {
    tendra::UnitOpen how;
    how.status = tendra::kOpenUnknown;
    if (tendra::unit_open(kUnit, path, how) != 0) {
      state.SkipWithError("cannot open the output file");
      break;
    }
    tendra::Line ln;
    for (std::int64_t i = 1; i <= kLines; ++i) {
      ln.clear();
      for (int j = 1; j <= 10; ++j) ln.PE(value(i, j), 14, 6);
      tendra::unit_write(kUnit, ln.str());
    }
    tendra::unit_close(kUnit, tendra::kCloseDelete);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The same lines written by gfortran's run time (child process; wall time).
void BM_GfortranPeLines(benchmark::State& state) {
  const std::string path = out_path("gfortran.txt");
  const std::string cmd =
      std::string("\"") + TENDRA_PE_LINES + "\" \"" + path + "\" " + std::to_string(kLines);
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("pe_lines failed");
      break;
    }
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_FormatPeLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePeLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GfortranPeLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
