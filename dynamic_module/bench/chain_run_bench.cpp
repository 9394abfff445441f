// The MoorDyn peer's 200 m water-depth chain case as a TENDRA model
// (bench/chain/): 760 m of chain in 76 bar elements from an anchor on the
// seafloor springs to the fairlead of a vessel that surges by
// 5 sin(2 pi t / 10) m, ramped in over 20 s, 6000 steps of 0.1 s with true
// Newton iterations, no responses stored. kavrin and losteg prepare the
// model and its static state once, outside the timing; each benchmark
// iteration is one whole murval run in a process of its own, timed by the
// CPU time of that child (getrusage RUSAGE_CHILDREN before and after).
// Race it against the peer on the same case with
//   tendra_dynamic_module_bench --benchmark_filter='ChainRun|MoorDyn'
//     --benchmark_enable_random_interleaving=true
// Counters: s_per_step (CPU seconds per time step), completed (1 when
// every run exited with status 0), and from the run record of the last
// run's dynamic result file iterations_per_step (Newton iterations per time
// step) and largest_iterations (the most of one step).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/units.h"
#include "database/result_files.h"

namespace {

#ifdef TENDRA_CHAIN_CASE_DIR

constexpr int kChainSteps = 6000;  // 60 periods of 100 steps

// CPU seconds (user and system) of the children waited for so far.
double chain_children_cpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Runs `exe` in `dir` with `names` on standard input, one a line, and its
// terminal output in `terminal`. The exit code, or -1 when it did not exit.
int chain_run_program(const std::filesystem::path& dir, const char* exe,
                      const std::vector<std::string>& names, const std::string& terminal) {
  const std::filesystem::path input = dir / (terminal + ".names");
  {
    std::ofstream f(input, std::ios::binary);
    for (const std::string& n : names) f << n << '\n';
  }
  const std::string in = input.string(), out = (dir / terminal).string(), home = dir.string();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int fin = open(in.c_str(), O_RDONLY);
    const int fout = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(home.c_str()) != 0 || fin < 0 || fout < 0 || dup2(fin, 0) < 0 ||
        dup2(fout, 1) < 0 || dup2(fout, 2) < 0) {
      _exit(127);
    }
    execl(exe, exe, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The run record (array 13, 20 reals) of the dynamic result file at `path`;
// empty when it cannot be read.
std::vector<float> chain_run_record(const std::string& path) {
  constexpr int kUnit = 13, kMaxArrays = 200'000;
  tendra::UnitOpen how;
  how.status = tendra::kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = tendra::kRecordWords;
  tendra::unit_close(kUnit);
  if (tendra::unit_open(kUnit, path, how) != 0) return {};
  std::array<std::int32_t, 10> key{};
  std::array<std::string, 10> names;
  std::vector<std::int32_t> table(2 * static_cast<std::size_t>(kMaxArrays), 0);
  std::vector<float> record(20, 0.0F);
  int ierr = 0;
  tendra::GETKAR(kUnit, key, names, table, 0, ierr);
  if (ierr == 0) tendra::GETRAR(kUnit, table, record, 13, 1, 0, ierr);
  tendra::unit_close(kUnit);
  if (ierr != 0) record.clear();
  return record;
}

// The model database and the static state of the chain, once per process.
struct ChainStatics {
  std::filesystem::path dir;
  std::string error;

  ChainStatics() {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("tendra_chain_run_" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) {
      error = "cannot make " + dir.string() + ": " + ec.message();
      return;
    }
    const std::string cases = TENDRA_CHAIN_CASE_DIR;
    if (chain_run_program(dir, TENDRA_KAVRIN_EXE,
                          {cases + "/chain_wd0200.inp", "kavrin.prt", "model.db"},
                          "kavrin.txt") != 0) {
      error = "kavrin failed on the chain model (see " + dir.string() + "/kavrin.prt)";
    } else if (chain_run_program(dir, TENDRA_LOSTEG_EXE,
                                 {cases + "/chain_wd0200_static.inp", "losteg.prt", "model.db",
                                  "sys.db", "dump.db", "sta.ffi"},
                                 "losteg.txt") != 0) {
      error = "losteg failed on the chain statics (see " + dir.string() + "/losteg.prt)";
    }
  }
  ~ChainStatics() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_ChainRun(benchmark::State& state) {
  static const ChainStatics statics;
  if (!statics.error.empty()) {
    state.SkipWithError(statics.error.c_str());
    return;
  }
  const std::string input = std::string(TENDRA_CHAIN_CASE_DIR) + "/chain_wd0200_surge.inp";
  const std::vector<std::string> outputs = {"surge.prt", "surge_dmp.db", "surge_irr.ffi",
                                            "surge_dyn.ffi", "surge.raf"};
  double cpu = 0.0;
  long runs = 0, completed = 0;
  for (auto _ : state) {
    // Each run writes its files afresh.
    for (const std::string& leaf : outputs) {
      std::error_code ec;
      std::filesystem::remove(statics.dir / leaf, ec);
    }
    const double before = chain_children_cpu();
    const int code = chain_run_program(
        statics.dir, TENDRA_MURVAL_EXE,
        {input, outputs[0], "model.db", "sys.db", outputs[1], outputs[2], outputs[3], outputs[4]},
        "surge.txt");
    const double seconds = chain_children_cpu() - before;
    state.SetIterationTime(seconds);
    cpu += seconds;
    ++runs;
    if (code == 0) ++completed;
  }
  if (runs > 0) {
    state.counters["s_per_step"] = cpu / (static_cast<double>(runs) * kChainSteps);
    state.counters["completed"] = completed == runs ? 1.0 : 0.0;
    // The run record holds the run's Newton iterations in entries 19 and 20.
    const std::vector<float> record = chain_run_record((statics.dir / outputs[3]).string());
    if (record.size() >= 20) {
      state.counters["iterations_per_step"] = record[18] / kChainSteps;
      state.counters["largest_iterations"] = record[19];
    }
  }
  if (completed != runs) state.SkipWithError("a murval run of the chain did not complete");
}

#else

void BM_ChainRun(benchmark::State& state) {
  for (auto _ : state) {
    state.SkipWithError("the chain case needs the kavrin, losteg and murval programs");
    break;
  }
}

#endif

BENCHMARK(BM_ChainRun)->Arg(76)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1)
    ->Repetitions(5);

}  // namespace
