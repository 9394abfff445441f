// One step of the linear time-domain analysis of the bundled catenary riser
// in its regular wave, the line divided into N beam elements, no load
// iteration: LINRHS, the step loads (DYFORC), one solution with the
// factorised effective matrix (MSOLVE mode 4) and LINDY2, against the same
// step loads and LAPACK's dpbtrs on the dpbtrf factor of the same matrix in
// band storage. The model and its state come from the dumps of two murval
// runs made once per size in a private folder: an analysis run of one wave period
// (the factorised matrix) and the interface run (the matrix as formed). Run
// with
//   tendra_dynamic_module_bench --benchmark_filter=LinearStep
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/linear_step_routines.h"

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info, std::size_t);
}

namespace {

constexpr int kPrintUnit = 6;

std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void replace_first(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

int run_program(const std::filesystem::path& dir, const std::string& exe,
                const std::vector<std::string>& names) {
  std::string command = "cd '" + dir.string() + "' && printf '%s\\n'";
  for (const std::string& n : names) command += " '" + n + "'";
  command += " | env TENDRA_MURVAL_MEM=400 TENDRA_LOSTEG_MEM=400 '" + exe + "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The catenary riser's jobs for `elements` beam elements: the dumps of the
// analysis run and of the interface run; empty names when a program failed.
struct LinearJobs {
  std::string analysis, interface_run;
};

LinearJobs make_jobs(int elements) {
  static std::map<int, LinearJobs> made;
  if (auto it = made.find(elements); it != made.end()) return it->second;
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("tendra_linear_bench_" + std::to_string(elements));
  fs::create_directories(dir);
  const std::string examples = TENDRA_EXAMPLES_DIR;
  std::string model = read_text(examples + "/catenary_riser.inp");
  const int lower = elements * 5 / 11, upper = elements - lower;
  replace_first(model, "  1      0      0      50     250.0",
                "  1      0      0      " + std::to_string(lower) + "     250.0");
  replace_first(model, "  2      0      0      60     320.0",
                "  2      0      0      " + std::to_string(upper) + "     320.0");
  std::ofstream(dir / "model.inp") << model;
  std::string linear = read_text(examples + "/catenary_riser_linear.inp");
  replace_first(linear, "  5     80      1      1", "  1     80      1      1");
  std::ofstream(dir / "linear.inp") << linear;
  std::string huxlan = linear;
  replace_first(huxlan, "  ANAL    REGU", "  HUXL    REGU");
  std::ofstream(dir / "huxlan.inp") << huxlan;
  LinearJobs jobs;
  if (run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"}) == 0 &&
      run_program(dir, TENDRA_LOSTEG_EXE,
                  {examples + "/catenary_riser_static.inp", "losteg.prt", "model.db", "sys.db",
                   "dump.db", "sta.ffi"}) == 0 &&
      run_program(dir, TENDRA_MURVAL_EXE,
                  {"linear.inp", "a.prt", "model.db", "sys.db", "a_dmp.db", "a_irr.ffi",
                   "a_dyn.ffi", "a.raf"}) == 0 &&
      run_program(dir, TENDRA_MURVAL_EXE,
                  {"huxlan.inp", "h.prt", "model.db", "sys.db", "h_dmp.db", "h_irr.ffi",
                   "h_dyn.ffi", "h.raf"}) == 0) {
    jobs = {(dir / "a_dmp.db").string(), (dir / "h_dmp.db").string()};
  }
  made[elements] = jobs;
  return jobs;
}

// The work array a run left in its dump, all its numbered arrays fetched.
std::unique_ptr<tendra::WorkArray> load_dump(const std::string& file) {
  auto wa = std::make_unique<tendra::WorkArray>(60'000'000);
  const int unit = tendra::INSPAR(34);
  tendra::UnitOpen how;
  how.status = tendra::kOpenOld, how.direct = true, how.formatted = false, how.recl_words = 128;
  if (tendra::unit_open(unit, file, how) != 0) return nullptr;
  int ierr = 0;
  tendra::DMSRST(wa->words(), wa->size(), unit, tendra::INSPAR(3), 0, 0, ierr);
  if (ierr == 0) tendra::DMSFET(wa->words(), 11, -399, 0, 0, 0, 0, ierr);
  tendra::unit_close(unit);
  if (ierr != 0) return nullptr;
  return wa;
}

// The words of the step control record that the step loads read: the
// regular wave at the static positions, gravity, no load iteration.
std::vector<std::int32_t> step_record() {
  std::vector<std::int32_t> ctl(tendra::kLinearControlWords, 0);
  ctl[6] = 1, ctl[15] = 1, ctl[18] = 1, ctl[19] = 1, ctl[20] = 1, ctl[23] = 1, ctl[25] = 5;
  ctl[35] = 1;
  return ctl;
}

// What both benchmarks share: the analysis run's work array and the state
// of the step routines.
struct LinearModel {
  std::unique_ptr<tendra::WorkArray> wa;
  std::vector<std::int32_t> ctl = step_record();
  tendra::LinearStepState state;
  double tolsol = std::pow(10.0, -((5 * tendra::INSPAR(11)) / 8));

  tendra::ArrayViews v() const { return tendra::ArrayViews(wa->words()); }
};

bool set_up(benchmark::State& state, LinearModel& m, LinearJobs& jobs) {
  jobs = make_jobs(static_cast<int>(state.range(0)));
  if (jobs.analysis.empty()) {
    state.SkipWithError("the catenary riser jobs could not be run");
    return false;
  }
  m.wa = load_dump(jobs.analysis);
  if (!m.wa) {
    state.SkipWithError("the analysis run's dump could not be read");
    return false;
  }
  m.state.ratio.assign(6, 0.0F);
  return true;
}

void BM_LinearStep(benchmark::State& state) {
  LinearModel m;
  LinearJobs jobs;
  if (!set_up(state, m, jobs)) return;
  const double dt = m.v().dbls(131)[25];
  std::vector<double> prescribed(static_cast<std::size_t>(std::max(m.v().ints(16)[6], 1)), 0.0);
  int istep = 80;
  for (auto _ : state) {
    ++istep;
    const tendra::ArrayViews v = m.v();
    int ierr = 0;
    tendra::LINRHS(v.dbls(62), v.dbls(158), v.ints(16), v.ints(23), v.dbls(156), v.dbls(45),
                   v.dbls(162), kPrintUnit, ierr);
    tendra::LINDY1(m.wa->words(), m.ctl, v.dbls(131), v.ints(15), v.ints(16), v.reals(60),
                   istep * dt, istep, m.tolsol, 0.01F, m.state, kPrintUnit, ierr);
    if (ierr == 0) {
      tendra::LINDY2(v.ints(16), v.ints(20), v.ints(24), v.ints(15), prescribed, v.dbls(131),
                     v.dbls(138), v.dbls(40), v.dbls(142), v.dbls(143), v.dbls(144), v.dbls(145),
                     v.dbls(151), v.dbls(152), v.dbls(153), v.dbls(154), v.dbls(147), v.dbls(140),
                     v.dbls(191), v.dbls(146), v.ints(72), v.dbls(71), kPrintUnit, ierr);
    }
    if (ierr != 0) {
      state.SkipWithError("the linear step failed");
      return;
    }
  }
  state.counters["equations"] = m.v().ints(16)[10];
}

void BM_LinearStepReference(benchmark::State& state) {
  LinearModel m;
  LinearJobs jobs;
  if (!set_up(state, m, jobs)) return;
  // The matrix as formed, from the interface run, into LAPACK's upper band
  // storage.
  std::vector<double> ab;
  int n = 0, kd = 0;
  {
    const std::unique_ptr<tendra::WorkArray> formed = load_dump(jobs.interface_run);
    if (!formed) {
      state.SkipWithError("the interface run's dump could not be read");
      return;
    }
    const tendra::ArrayViews f(formed->words());
    const std::span<const std::int32_t> msky = f.ints(25);
    const std::span<const double> sm = f.dbls(43);
    n = f.ints(16)[10];
    for (int j = 1; j <= n; ++j) {
      const int height =
          j == 1 ? 1
                 : msky[static_cast<std::size_t>(j - 1)] - msky[static_cast<std::size_t>(j - 2)];
      kd = std::max(kd, height - 1);
    }
    const int ldab = kd + 1;
    ab.assign(static_cast<std::size_t>(ldab) * n, 0.0);
    for (int j = 1; j <= n; ++j) {
      const int diag = msky[static_cast<std::size_t>(j - 1)];
      const int height = j == 1 ? 1 : diag - msky[static_cast<std::size_t>(j - 2)];
      for (int i = j - height + 1; i <= j; ++i) {
        ab[static_cast<std::size_t>(kd + i - j) + static_cast<std::size_t>(ldab) * (j - 1)] =
            sm[static_cast<std::size_t>(diag - 1 - (j - i))];
      }
    }
    int info = 0;
    dpbtrf_("U", &n, &kd, ab.data(), &ldab, &info, 1);
    if (info != 0) {
      state.SkipWithError("dpbtrf failed");
      return;
    }
  }
  const int ldab = kd + 1, nrhs = 1;
  const double dt = m.v().dbls(131)[25];
  std::vector<double> b(static_cast<std::size_t>(n));
  int istep = 80;
  for (auto _ : state) {
    ++istep;
    const tendra::ArrayViews v = m.v();
    int ierr = 0;
    tendra::linear_step_loads(m.wa->words(), m.ctl, v.dbls(131), v.ints(15), v.ints(16),
                              v.reals(60), istep * dt, istep, m.state, kPrintUnit, ierr);
    const std::span<const double> scrtch = v.dbls(156), loads = v.dbls(159);
    for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = scrtch[i] + loads[i];
    int info = 0;
    dpbtrs_("U", &n, &kd, &nrhs, ab.data(), &ldab, b.data(), &n, &info, 1);
    if (ierr != 0 || info != 0) {
      state.SkipWithError("the reference step failed");
      return;
    }
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["equations"] = n;
  state.counters["band"] = kd;
}

}  // namespace

BENCHMARK(BM_LinearStep)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_LinearStepReference)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
