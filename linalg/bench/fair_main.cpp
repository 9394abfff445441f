// Entry point of the solver benchmark. It runs every benchmark on one thread
// and reports, after the runs, the ratio of each TENDRA solver to its peer:
// the median whole-process CPU time of at least five interleaved repetitions
// of each side, against the goal of that pair, with the fastest and slowest
// repetition of each side beside it. The ratios are extra rows
// named FairRatio/<solver>:<peer>/<size> in the console and in the
// --benchmark_out file; a missing side gives no row.
//
// One thread: OpenBLAS and libgomp read their thread counts when they are
// loaded, before main, and CHOLMOD's OpenMP regions obey only
// OMP_THREAD_LIMIT. So main sets OPENBLAS_NUM_THREADS, OMP_NUM_THREADS and
// OMP_THREAD_LIMIT to 1 and executes itself again when any was different.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" char* openblas_get_config();

namespace {

constexpr const char* kThreadVariables[] = {"OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS",
                                            "OMP_THREAD_LIMIT"};

// Sets the thread variables to 1; true when the process must start again for
// the libraries already loaded to see them.
bool force_one_thread() {
  bool changed = false;
  for (const char* name : kThreadVariables) {
    const char* value = std::getenv(name);
    if (value == nullptr || std::strcmp(value, "1") != 0) {
      setenv(name, "1", 1);
      changed = true;
    }
  }
  return changed;
}

// A TENDRA solver and its peer on the same problem; goal 0 reports the ratio
// without a goal. The accuracy counters of both sides go beside the ratio.
struct Pair {
  std::string solver, peer, size;
  double goal;
};

std::vector<Pair> pairs() {
  std::vector<Pair> p;
  for (const char* n : {"1000", "10000", "100000"}) {
    const std::string size = n;
    const double band_goal = size == "1000" ? 0.0 : 0.8;
    p.push_back({"BM_SkylineSolve", "BM_LapackBandSolve", size, band_goal});
  }
  for (const char* n : {"1000", "10000", "100000"}) {
    p.push_back({"BM_Lanczos", "BM_ArpackShiftInvert", n, 0.75});
  }
  for (const char* model : {"line", "star", "pipe_in_pipe"}) {
    for (const char* n : {"1000", "10000", "100000"}) {
      const std::string size = n;
      p.push_back({std::string("BM_SparseSolve/") + model, std::string("BM_CholmodSolve/") + model,
                   size, size == "100000" ? 0.5 : 0.0});
    }
  }
  for (const char* n : {"30", "60", "100"}) {
    p.push_back({"BM_SparseSolve/grid", "BM_CholmodSolve/grid", n, 0.8});
  }
  return p;
}

// Medians by benchmark name (function/arguments), in seconds of CPU time,
// with the counters of each. The display receives either every repetition
// and the aggregates or the aggregates only.
struct Results {
  std::map<std::string, std::vector<double>> cpu;  // every repetition
  std::map<std::string, double> median;            // the reported aggregate
  std::map<std::string, double> low, high;         // the fastest and slowest repetition
  std::map<std::string, std::int64_t> repetitions;
  std::map<std::string, benchmark::UserCounters> counters;

  static std::string key(const benchmark::BenchmarkReporter::Run& r) {
    return r.run_name.function_name + "/" + r.run_name.args;
  }
  void add(const benchmark::BenchmarkReporter::Run& r) {
    if (r.error_occurred) return;
    const double seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    repetitions[key(r)] = r.repetitions;
    if (r.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) {
      if (r.aggregate_name == "median") {
        median[key(r)] = seconds;
        counters[key(r)] = r.counters;
      } else if (r.aggregate_name == "min") {
        low[key(r)] = seconds;
      } else if (r.aggregate_name == "max") {
        high[key(r)] = seconds;
      }
      return;
    }
    cpu[key(r)].push_back(seconds);
    counters[key(r)] = r.counters;
  }
  // The median CPU time, or a negative value when the benchmark did not run.
  double median_of(const std::string& name) const {
    if (auto m = median.find(name); m != median.end()) return m->second;
    auto c = cpu.find(name);
    if (c == cpu.end() || c->second.empty()) return -1.0;
    std::vector<double> v = c->second;
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
  }
  // The fastest and slowest repetition, from the aggregates or from every
  // repetition; negative when unknown.
  std::pair<double, double> spread_of(const std::string& name) const {
    auto l = low.find(name), h = high.find(name);
    if (l != low.end() && h != high.end()) return {l->second, h->second};
    auto c = cpu.find(name);
    if (c == cpu.end() || c->second.empty()) return {-1.0, -1.0};
    const auto [mn, mx] = std::minmax_element(c->second.begin(), c->second.end());
    return {*mn, *mx};
  }
  std::int64_t repetitions_of(const std::string& name) const {
    auto c = repetitions.find(name);
    return c == repetitions.end() ? 0 : c->second;
  }
};

// Passes everything to the reporter it wraps, collecting the runs; before the
// end it adds the ratio rows.
class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  RatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> inner, Results& results,
                bool collect)
      : inner_(std::move(inner)), results_(results), collect_(collect) {}

  // The library sets the streams of this reporter only.
  bool ReportContext(const Context& context) override {
    inner_->SetOutputStream(&GetOutputStream());
    inner_->SetErrorStream(&GetErrorStream());
    return inner_->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    if (collect_) {
      for (const Run& r : runs) results_.add(r);
    }
    inner_->ReportRuns(runs);
  }
  void Finalize() override {
    std::vector<Run> rows = ratio_rows();
    if (!rows.empty()) inner_->ReportRuns(rows);
    inner_->Finalize();
  }

 private:
  std::vector<Run> ratio_rows() const {
    std::vector<Run> rows;
    int index = 0;
    for (const Pair& p : pairs()) {
      const std::string solver = p.solver + "/" + p.size, peer = p.peer + "/" + p.size;
      const double mine = results_.median_of(solver), theirs = results_.median_of(peer);
      if (mine <= 0.0 || theirs <= 0.0) continue;
      Run r;
      const std::string short_solver = p.solver.substr(3, p.solver.find('/') - 3);
      const std::string short_peer = p.peer.substr(3);
      r.run_name.function_name = "FairRatio/" + short_solver + ":" + short_peer;
      r.run_name.args = p.size;
      r.family_index = 100000;
      r.per_family_instance_index = index++;
      r.run_type = Run::RT_Iteration;
      r.repetitions = 1;
      r.repetition_index = 0;
      r.threads = 1;
      r.iterations = 1;
      r.time_unit = benchmark::kMillisecond;
      // The row's times are the TENDRA side's median CPU time.
      r.real_accumulated_time = mine;
      r.cpu_accumulated_time = mine;
      r.statistics = nullptr;
      const double ratio = mine / theirs;
      r.counters["ratio"] = ratio;
      r.counters["goal"] = p.goal;
      r.counters["peer_ms"] = 1e3 * theirs;
      // The spread of the repetitions of each side: on a shared machine one
      // run can flip a verdict that the medians keep.
      const auto [mine_low, mine_high] = results_.spread_of(solver);
      const auto [peer_low, peer_high] = results_.spread_of(peer);
      if (mine_low > 0.0 && peer_low > 0.0) {
        r.counters["ms_min"] = 1e3 * mine_low;
        r.counters["ms_max"] = 1e3 * mine_high;
        r.counters["peer_ms_min"] = 1e3 * peer_low;
        r.counters["peer_ms_max"] = 1e3 * peer_high;
      }
      r.counters["repetitions"] = static_cast<double>(
          std::min(results_.repetitions_of(solver), results_.repetitions_of(peer)));
      for (const auto& [side, name] : {std::pair{"", solver}, std::pair{"peer_", peer}}) {
        auto c = results_.counters.find(name);
        if (c == results_.counters.end()) continue;
        for (const char* acc : {"max_rel_eigenvalue_error", "max_rel_residual", "tolerance"}) {
          if (auto v = c->second.find(acc); v != c->second.end()) {
            r.counters[std::string(side) + acc] = v->second.value;
          }
        }
      }
      r.report_label = p.goal <= 0.0 ? "no goal" : ratio <= p.goal ? "goal met" : "goal missed";
      rows.push_back(std::move(r));
    }
    return rows;
  }

  std::unique_ptr<benchmark::BenchmarkReporter> inner_;
  Results& results_;
  bool collect_;
};

std::string flag_value(int argc, char** argv, std::string_view flag) {
  std::string value;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.size() > flag.size() && a.substr(0, flag.size()) == flag && a[flag.size()] == '=') {
      value = a.substr(flag.size() + 1);
    }
  }
  return value;
}

// The file reporter for --benchmark_out_format; none for CSV, whose
// reporter the library is retiring.
std::unique_ptr<benchmark::BenchmarkReporter> file_reporter_for(const std::string& format) {
  if (format == "console") {
    return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
  }
  if (format.empty() || format == "json") return std::make_unique<benchmark::JSONReporter>();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (force_one_thread()) {
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "cannot restart the benchmark with one thread: %s\n",
                 std::strerror(errno));
    return 1;
  }

  // Defaults before the caller's flags, which override them.
  std::vector<std::string> args{argv[0], "--benchmark_repetitions=5",
                                "--benchmark_enable_random_interleaving=true",
                                "--benchmark_display_aggregates_only=true"};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> ptrs;
  for (std::string& a : args) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  int n = static_cast<int>(args.size());
  const std::string out = flag_value(n, ptrs.data(), "--benchmark_out");
  const std::string format = flag_value(n, ptrs.data(), "--benchmark_out_format");

  benchmark::Initialize(&n, ptrs.data());
  if (benchmark::ReportUnrecognizedArguments(n, ptrs.data())) return 1;
  for (const char* name : kThreadVariables) benchmark::AddCustomContext(name, std::getenv(name));
  benchmark::AddCustomContext("blas", openblas_get_config());

  Results results;
  RatioReporter display(std::make_unique<benchmark::ConsoleReporter>(
                            isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular),
                        results, true);
  if (out.empty()) {
    benchmark::RunSpecifiedBenchmarks(&display);
  } else {
    auto inner = file_reporter_for(format);
    if (!inner) {
      std::fprintf(stderr, "--benchmark_out_format: json or console\n");
      return 1;
    }
    RatioReporter file(std::move(inner), results, false);
    benchmark::RunSpecifiedBenchmarks(&display, &file);
  }
  benchmark::Shutdown();
  return 0;
}
