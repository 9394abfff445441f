// A whole FEM static analysis of an AR cable: one line of n bar elements,
// 100 m long whatever n, laid out straight between its supports, whose far
// support is then moved to its final position in ten load steps while the
// weight is applied (INIFEM, DISINI, NONSTA with the skyline solver). The
// system is laid into a work array as the system generation leaves it; that
// set-up is not timed, the start, the load steps and the stored results are.
// Run with
//   tendra_static_module_bench --benchmark_filter=StaticAnalysis
// Counters: s_per_element (seconds), newton_iterations (all steps), sag_m (the
// largest depth the line reached) and its error against the elastic
// catenary, relative to the sag.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "static_module/analysis/fem_start.h"
#include "static_module/analysis/static_newton.h"
#include "static_module/bench/scratch_files.h"
#include "static_module/tests/ar_cable_layout.h"

namespace {

using namespace tendra;
using I = std::vector<std::int32_t>;
using F = std::vector<float>;

constexpr int kUnit = 84;
// The cable: 100 m, 1 N/m, EA 1e4 N, its far support moved to (70, 0, 30) m
// in ten load steps; the other data are the fixture's defaults.
test::ArCableLayout cable_layout(int ne) {
  test::ArCableLayout layout;
  layout.elements = ne;
  layout.end2 = {70.0f, 0.0f, 30.0f};
  return layout;
}

// The generated system of the cable in a work array of its own, with the
// static results file and the dump file on scratch units.
class ArCableSystem {
 public:
  explicit ArCableSystem(int ne)
      : wa_(4'000'000 + 400 * ne), results_(INSPAR(22)), dump_(INSPAR(33)), nnod_(ne + 1) {
    ok_ = test::lay_out_ar_cable(iwa(), cable_layout(ne), kUnit, ilgctl_, rlgctl_) == 0;
    // The static results file, started as the driver starts it.
    key_[1] = 2000, key_[4] = 10;
    mpfsta_.assign(4000, 0);
    int ierr = 0;
    PUTKAR(INSPAR(22), key_, names_, mpfsta_, 2, ierr);
    ok_ = ok_ && ierr == 0 && results_.ready() && dump_.ready();
  }

  bool ready() const { return ok_; }

  // The FEM start and the load steps; IERR of the first call that fails.
  int analyse() {
    int ierr = 0;
    INIFEM(iwa(), ints(15), ints(16), reals(60), 0, kUnit, ierr);
    if (ierr != 0) return ierr;
    DISINI(5, 5, nnod_, 3, doubles(32), doubles(65), std::vector<float>(2, 0.0f), doubles(39),
           doubles(40), kUnit, ierr);
    if (ierr != 0) return ierr;
    NONSTA(iwa(), iadr_, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, key_, "CABLE ", mpfsta_, ilgctl_, rlgctl_,
           0, 1, 0, 1, 0, 0, "SYSTEM", kUnit, ierr);
    return ierr;
  }

  // Node coordinates after the analysis (x, y, z per node).
  std::span<double> coordinates() { return doubles(40); }
  int nodes() const { return nnod_; }

 private:
  std::span<std::int32_t> iwa() { return wa_.words(); }
  int address(int n) {
    int p = 0, ierr = 0;
    DMSADR(iwa(), n, p, 0, ierr);
    return p;
  }
  std::span<std::int32_t> ints(int n) {
    return iwa().subspan(static_cast<std::size_t>(address(n) - 1),
                         static_cast<std::size_t>(DMSINF(iwa(), n, 1)));
  }
  std::span<double> doubles(int n) {
    return {dble_view(iwa()).at(address(n)), static_cast<std::size_t>(DMSINF(iwa(), n, 1))};
  }
  std::span<float> reals(int n) {
    return {real_view(iwa()).at(address(n)), static_cast<std::size_t>(DMSINF(iwa(), n, 1))};
  }

  WorkArray wa_;
  bench::ScratchDirectFile results_, dump_;
  int nnod_;
  bool ok_ = true;
  I ilgctl_, key_ = I(10, 0), mpfsta_, iadr_ = I(399, 0);
  F rlgctl_;
  std::vector<std::string> names_ = std::vector<std::string>(10, "CABLE ");
};

// Newton iterations of all load steps: the rows of the norm tables.
int newton_iterations(const std::vector<std::string>& lines) {
  int rows = 0;
  bool table = false;
  for (const std::string& l : lines) {
    if (l.find("Displacement norms at incremental load step number") != std::string::npos) {
      table = true;
    } else if (table && l.size() >= 78 && l.compare(0, 5, "     ") == 0 &&
               std::isdigit(static_cast<unsigned char>(l[8])) != 0) {
      ++rows;
    }
  }
  return rows;
}

// The lowest point of the elastic catenary the cable must reach.
double catenary_sag() {
  const test::ArCableLayout layout = cable_layout(1);
  test::ElasticCatenary cat{layout.length, layout.weight, layout.EA};
  cat.solve(layout.end2[0], layout.end2[2]);
  return cat.sag();
}

void BM_StaticAnalysis(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int iterations = 0;
  double sag = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      ArCableSystem cable(n);
      UnitCapture out(kUnit);
      if (!cable.ready() || out.open_status() != 0) {
        state.SkipWithError("the cable system could not be laid out");
        break;
      }
      state.ResumeTiming();
      const int ierr = cable.analyse();
      state.PauseTiming();
      const auto lines = out.lines();
      if (ierr != 0) {
        state.SkipWithError(("the static analysis failed, IERR " + std::to_string(ierr)).c_str());
        break;
      }
      iterations = newton_iterations(lines);
      const auto x = cable.coordinates();
      sag = 0.0;
      for (int k = 0; k < cable.nodes(); ++k) sag = std::max(sag, -x[3 * k + 2]);
    }  // the work array and the scratch files go untimed
    state.ResumeTiming();
  }
  state.counters["newton_iterations"] = iterations;
  state.counters["sag_m"] = sag;
  state.counters["sag_rel_error"] = std::abs(sag - catenary_sag()) / catenary_sag();
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

BENCHMARK(BM_StaticAnalysis)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
