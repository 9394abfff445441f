// The per-step export against the stand-in library in process: one HLAPUT
// of a line of N elements with the three result kinds and 20 stress points
// per element end, against the same end-result arithmetic (ELERES) in a
// plain loop with one copy of its doubles into a Java array. The parts:
// ELERES alone (the stress computation), the copy alone (JNI).
#include <benchmark/benchmark.h>
#include <jni.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/units.h"
#include "coupling/bench/stand_in_journal.h"
#include "coupling/hla_bridge_jni.h"
#include "coupling/hla_exchange.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/slender_export.h"
#include "coupling/slender_export_data.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"

namespace tendra {
namespace {

// Array 26 has kNidats values and 27 has kNrdats for the one segment; kNres and kNredat are values
// per element in 41 and 30, kNnodis values per node in 39. The constructor also enters them in
// array 15, so sizes and entries stay in step.
constexpr int kNidats = 25, kNrdats = 41, kNres = 20, kNredat = 12, kNnodis = 12;
constexpr int kPrint = 66;

// One line of one pipe segment of N elements, exported whole.
class BenchLine {
 public:
  // Builds the line inside one block of 4-byte words. The arrays defined here take 204 words per
  // element, the copies for the dynamic module included, so 400 per element leaves room for more.
  explicit BenchLine(int n) : n_(n), iwa_(static_cast<std::size_t>(400 * n + 20000), 0) {
    int ierr = 0;
    DMSOPN(iwa_, static_cast<int>(iwa_.size()), 400, 0, kPrint, ierr);
    const int nodes = n + 1;
    // Array number, count of values and words per value; 2 words make a double.
    const std::vector<std::array<int, 3>> arrays = {
        {15, 110, 1},         {16, 10, 1},        {17, 2 * n, 1},
        {18, n, 1},           {26, kNidats, 1},   {27, kNrdats, 1},
        {30, n * kNredat, 2}, {31, n, 1},         {39, nodes * kNnodis, 2},
        {40, 3 * nodes, 2},   {41, n * kNres, 2}, {51, 2, 1},
        {86, 9 * n, 2},       {350, 18, 2}};
    for (const auto& [k, count, words] : arrays) {
      int iadr = 0;
      DEFAL1(iwa_, k, count, words, iadr, k, ierr);
    }
    const ArrayViews v(iwa_);
    const std::span<std::int32_t> a15 = v.ints(15);
    a15[0] = 1, a15[1] = kNidats, a15[2] = kNrdats, a15[5] = kNredat, a15[6] = kNnodis;
    a15[11] = kNres, a15[14] = 1, a15[68] = n;
    v.ints(16)[0] = nodes;
    for (int e = 1; e <= n; ++e) {
      // Element e joins nodes e and e + 1, and array 18 gives the position of its first node in
      // array 17, counted from 1. Element 3 has nodes 3 and 4 at positions 5 and 6, so array 18
      // holds 5.
      v.ints(17)[static_cast<std::size_t>(2 * e - 2)] = e;
      v.ints(17)[static_cast<std::size_t>(2 * e - 1)] = e + 1;
      v.ints(18)[static_cast<std::size_t>(e - 1)] = 2 * e - 1;
      v.ints(31)[static_cast<std::size_t>(e - 1)] = 1;
      for (int k = 0; k < 3; ++k) {
        // Offsets 1, 5 and 9 are the diagonal of a 3 by 3 matrix that starts at offset 1, so each
        // element gets a unit matrix.
        v.dbls(30)[static_cast<std::size_t>((e - 1) * kNredat + 1 + 4 * k)] = 1.0;
      }
      for (int w = 0; w < kNres; ++w) {
        // Gives each result its own nonzero value: element 2 has 103.5 at w = 3.
        v.dbls(41)[static_cast<std::size_t>((e - 1) * kNres + w)] = 100.0 + e + 0.5 * w;
      }
    }
    for (int k = 0; k < nodes; ++k) {
      for (int j = 0; j < 3; ++j)
        v.dbls(39)[static_cast<std::size_t>(k * kNnodis + 3 + 4 * j)] = 1.0;
      // Puts the nodes 5 apart along the negative third axis; the other two coordinates keep their
      // zeros.
      v.dbls(40)[static_cast<std::size_t>(3 * k + 2)] = -5.0 * k;
    }
    const std::span<std::int32_t> seg = v.ints(26);
    seg[0] = 2, seg[1] = 1, seg[2] = n, seg[12] = 1;
    const std::span<float> r = v.reals(27);
    r[3] = 0.05F, r[4] = 0.2F, r[31] = 0.012F, r[32] = 4.0e-4F, r[33] = 0.3F, r[34] = 0.02F;
    v.ints(51)[0] = 1;
    v.ints(51)[1] = n;
    // The dynamic module's state arrays, started from the static ones.
    for (const auto& [from, to] : {std::pair{40, 138}, {86, 141}, {39, 147}, {41, 157}}) {
      const std::span<double> a = v.dbls(from);
      int iadr = 0;
      DEFAL1(iwa_, to, static_cast<int>(a.size()), 2, iadr, to, ierr);
      // Stops the process before the copy below would write into an array that was not defined.
      if (ierr != 0) std::abort();
      std::copy(a.begin(), a.end(), v.dbls(to).begin());
    }
  }
  std::span<std::int32_t> words() { return iwa_; }
  int elements() const { return n_; }

 private:
  int n_;
  std::vector<std::int32_t> iwa_;
};

// The bridge, joined once per process, with the simulation manager of a scenario.
bool joined() {
  // The static runs the start-up once and keeps its result, so after a failure every benchmark is
  // skipped without a second attempt.
  static const bool ok = [] {
    // The print unit: the failures' texts and reports, if any.
    UnitOpen how;
    unit_open(kPrint,
              (std::filesystem::temp_directory_path() / "tendra_hla_put_bench.prt").string(), how);
    const std::filesystem::path scenario =
        std::filesystem::temp_directory_path() / "tendra_hla_put_bench_scenario.txt";
    // The temporary stream closes at the end of this statement, so the scenario is complete on
    // disk before the ambassador starts.
    std::ofstream(scenario) << "object \"simManager\" \"ZUV.SimManager\"\n"
                               "value \"simManager\" \"stopRequested\" 0.0 0\n";
    ::setenv("TENDRA_HLA_SCENARIO", scenario.c_str(), 1);
    ::unsetenv("TENDRA_HLA_LOG");
    int ierr = 0;
    INIT_HLA_AMBASSADOR(TENDRA_QUENBAR_JAR, false, ierr);
    if (ierr == 0) JOIN_FEDERATION("localhost", 1, "bench", "tendra", 0.0, ierr);
    HLA_STATE& s = hla_state();
    // Each step runs only if all before it succeeded. The class handle comes first, since the
    // attribute and object lookups need it.
    if (ierr == 0) GET_CLASS_HANDLE(kSimManagerClass, s.ICSIM, ierr);
    if (ierr == 0) GET_CLASS_ATTR_HANDLE(s.ICSIM, "stopRequested", s.IASTOP, ierr);
    if (ierr == 0) GET_OBJECT(kSimManagerObject, s.ICSIM, s.IOBSIM, ierr);
    if (ierr == 0) GET_CLASS_HANDLE(kSlenderSystem3Class, s.ICSLS, ierr);
    for (std::size_t k = 0; k < 15 && ierr == 0; ++k)
      GET_CLASS_ATTR_HANDLE(s.ICSLS, kSlenderSystem3Attributes[k].name, s.IASLS[k], ierr);
    std::vector<std::int32_t> types;
    // The types are taken from the same table and in the same order as the handles in IASLS, so
    // the two lists match entry by entry.
    for (const HlaModelAttribute& a : kSlenderSystem3Attributes) types.push_back(a.type);
    if (ierr == 0) PUBLISH_CLASS_ATTRS(s.ICSLS, s.IASLS, types, 15, ierr);
    return ierr == 0;
  }();
  return ok;
}

using tendra::bench::clear_journal;

// The line's export arrays and its object registered with their lengths.
struct Export {
  // ls is located in the words of this line, so both have to live equally long.
  std::unique_ptr<BenchLine> line;
  LineSystem ls;
  SlenderSetupLists lists;
};

// HLA_STATE holds the export arrays of one line at a time.
Export& prepared(int n) {
  static std::unique_ptr<Export> current;
  // A benchmark function may be entered several times for one size; the line is rebuilt only when
  // the size changes.
  if (current && current->line->elements() == n) return *current;
  auto e = std::make_unique<Export>();
  e->line = std::make_unique<BenchLine>(n);
  HLA_STATE& s = hla_state();
  s.VISSEL = {1, 1, 1};
  s.VISLIN = 1;
  s.LVISEX = true;
  s.FFACT = 1000.0;
  s.NEXPF = s.NEXPB = 0;
  // The order matters: ls has to be located before the export is built from it, and the object's
  // attribute lengths are taken from ls afterwards.
  locate_line_system(e->line->words(), e->ls);
  build_slender_export(e->ls, e->lists);
  const std::vector<std::int32_t> lengths = slender_attribute_lengths(e->ls);
  s.IOBSLS.assign(1, -1);
  int ierr = 0;
  REGISTER_OBJECT("bench" + std::to_string(n), s.ICSLS, s.IOBSLS[0], ierr);
  INITIALIZE_OBJ_ATTRS(s.IOBSLS[0], s.IASLS, lengths, 15, ierr);
  // Releases the previous line. References from an earlier call with another size end here.
  current = std::move(e);
  return *current;
}

void BM_HlaPut(benchmark::State& state) {
  if (!joined()) {
    state.SkipWithError("the stand-in library did not start");
    return;
  }
  Export& e = prepared(static_cast<int>(state.range(0)));
  // The federate's time only advances: it goes on over the benchmark's runs.
  static double t = 0.0;
  for (auto _ : state) {
    t += 1.0;
    int ierr = 0;
    HLAPUT(e.line->words(), t, 2, kPrint, ierr);
    if (ierr != 0) {
      state.SkipWithError("HLAPUT failed");
      // After SkipWithError the loop has to be left by hand.
      break;
    }
    state.PauseTiming();
    // Cleared after every export with the clock stopped, so that the journal neither grows over
    // the run nor counts in the time.
    clear_journal();
    state.ResumeTiming();
  }
  // Reports the result length next to the time, as the size of the exported data.
  state.counters["L"] = static_cast<double>(hla_state().NRESLN);
}

// Runs ELERES on the arrays located by prepared. BM_Eleres and BM_EleresPlusCopy share it, so
// their difference is the copy.
void eleres(Export& e) {
  int ierr = 0;
  const LineSystem& ls = e.ls;
  ELERES(ls.NELSTR, ls.NIDATS, ls.NRDATS, ls.NSEG, ls.NRES, ls.a26, ls.a31, ls.a41, ls.a27, ls.a375,
         ls.a377, ls.a321, kPrint, ierr);
}

void BM_EleresPlusCopy(benchmark::State& state) {
  if (!joined()) {
    state.SkipWithError("the stand-in library did not start");
    return;
  }
  Export& e = prepared(static_cast<int>(state.range(0)));
  JNIEnv* env = hla_bridge_env();
  // Read after prepared, which sets up the state for this size.
  const jsize L = static_cast<jsize>(hla_state().DELRES.size());
  // Allocated once before the loop, so the time covers the copy and not the creation of the array.
  jdoubleArray a = env->NewDoubleArray(L);
  for (auto _ : state) {
    eleres(e);
    env->SetDoubleArrayRegion(a, 0, L, hla_state().DELRES.data());
    // Makes the compiler treat memory as read, so the computed results cannot be optimized away.
    benchmark::ClobberMemory();
  }
  // A local reference would otherwise outlive this function, since no return to Java releases it,
  // and each run would hold on to another array of L doubles.
  env->DeleteLocalRef(a);
}

void BM_Eleres(benchmark::State& state) {
  if (!joined()) {
    state.SkipWithError("the stand-in library did not start");
    return;
  }
  Export& e = prepared(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    eleres(e);
    benchmark::ClobberMemory();
  }
}

void BM_JniCopy(benchmark::State& state) {
  if (!joined()) {
    state.SkipWithError("the stand-in library did not start");
    return;
  }
  // Called for its effect on the shared state, whose DELRES is the source of the copy.
  prepared(static_cast<int>(state.range(0)));
  JNIEnv* env = hla_bridge_env();
  const jsize L = static_cast<jsize>(hla_state().DELRES.size());
  jdoubleArray a = env->NewDoubleArray(L);
  for (auto _ : state) {
    env->SetDoubleArrayRegion(a, 0, L, hla_state().DELRES.data());
    benchmark::ClobberMemory();
  }
  env->DeleteLocalRef(a);
}

// The sizes alternate between 1000 and 10000, so prepared builds a new line at each change; this
// happens before the timed loops.
BENCHMARK(BM_HlaPut)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EleresPlusCopy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Eleres)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JniCopy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tendra
