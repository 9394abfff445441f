// The diffracted-wave exchange of one body against the stand-in library in
// process: UPD_HLA_DIFFWAVE's gather of N points from group 5 (7 channels a
// point) and its update and timed send, against a plain copy of the same
// floats with one bare update, and against the same copy with the update
// and the send; and GATHRV's gather alone. The stand-in keeps its journal
// lines in memory: they are dropped outside the timing. Its update lines
// would write every sent value as text, a cost of the stand-in that a
// federation does not have: the sends are timed with the values left out
// of the journal, and once more (...Journalled) with them.
//
// One virtual machine per process: run this with --benchmark_filter=DiffWave
// apart from the other bridge benchmarks.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/units.h"
#include "coupling/bench/stand_in_journal.h"
#include "coupling/body_model_coupling.h"
#include "coupling/hla_bridge_jni.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_wrappers.h"
#include "coupling/per_step/body_model_arrays.h"

namespace tendra {
namespace {

constexpr int kPrint = 67;
constexpr int kChannelsPerPoint = 7;

// The bridge joined once, the diffracted-wave class published.
bool joined() {
  static const bool ok = [] {
    UnitOpen how;
    unit_open(kPrint,
              (std::filesystem::temp_directory_path() / "tendra_diffwave_bench.prt").string(), how);
    int ierr = 0;
    if (!HLA_INITIALIZED()) {
      INIT_HLA_AMBASSADOR(TENDRA_QUENBAR_JAR, false, ierr);
      if (ierr == 0) JOIN_FEDERATION("localhost", 1, "bench", "tendra", 0.1, ierr);
    }
    HlaClassRecord& r = hla_coupled_tables().cls(HlaClass::DiffractedWave);
    if (ierr == 0) GET_CLASS_HANDLE(kDiffractedWaveClass, r.handle, ierr);
    r.attrs.assign(4, 0);
    r.types = {1, 3, 3, 2};
    const char* names[] = {"iInfo", "rInfo", "position", "z1"};
    for (std::size_t k = 0; k < 4 && ierr == 0; ++k)
      GET_CLASS_ATTR_HANDLE(r.handle, names[k], r.attrs[k], ierr);
    if (ierr == 0) PUBLISH_CLASS_ATTRS(r.handle, r.attrs, r.types, 4, ierr);
    return ierr == 0;
  }();
  return ok;
}

using tendra::bench::clear_journal;
using tendra::bench::journal_values;

// Without the values an update line is short: the journal is dropped every
// so many sends, so that stopping the clock costs next to nothing a send.
constexpr int kClearInterval = 1024;

void drop_journal(benchmark::State& state) {
  state.PauseTiming();
  clear_journal();
  state.ResumeTiming();
}

// One body computing part 1 of N points; its group 5 holds 7 channels per
// point (identifiers 10 j + 1 .. 10 j + 7), one time slot.
struct Exchange {
  int n;
  std::vector<std::int32_t> words;
  std::vector<std::int32_t> ptr = std::vector<std::int32_t>(900, 0);
  int object = -1;
  int next = 1;

  explicit Exchange(int points) : n(points) {
    const int channels = kChannelsPerPoint * n;
    words.assign(static_cast<std::size_t>(2 * channels + 1000), 0);
    place(11, 300);
    place(155, 7);
    place(156, 5);
    place(651, 20);
    place(652, channels);
    place(657, 20);
    place(660, channels);
    word(11, 26) = 1;
    word(155, 2) = 1;
    word(155, 5) = 1;
    word(155, 6) = 1;
    word(155, 7) = n;
    word(657, 8) = 5;
    word(657, 9) = channels;
    word(657, 10) = 1;
    word(651, 9) = channels;
    word(651, 10) = 1;
    for (int c = 1; c <= channels; ++c) {
      word(652, c) = 10 * ((c - 1) / kChannelsPerPoint + 1) + (c - 1) % kChannelsPerPoint + 1;
      real(660, c) = 0.001F * static_cast<float>(c);
    }
    HLA_COUPLED_TABLES& t = hla_coupled_tables();
    t.HLA_DIFFWAVE_BUF.assign(static_cast<std::size_t>(n), 0.0F);
    t.HLA_DIFFWAVE_INDEX.clear();
    t.table(HobjTable::HOBJ_DIFFWAVE).allocate(1, 1);
    const HlaClassRecord& r = t.cls(HlaClass::DiffractedWave);
    int ierr = 0;
    REGISTER_OBJECT("wave" + std::to_string(n), r.handle, object, ierr);
    const std::vector<std::int32_t> sizes = {3, 2, 3, n};
    if (ierr == 0) INITIALIZE_OBJ_ATTRS(object, r.attrs, sizes, 4, ierr);
    t.table(HobjTable::HOBJ_DIFFWAVE)(1) = ierr == 0 ? object : -1;
  }
  void place(int a, int count) {
    ptr[static_cast<std::size_t>(a - 1)] = next;
    next += count;
  }
  std::int32_t& word(int a, int w) {
    return words[static_cast<std::size_t>(ptr[static_cast<std::size_t>(a - 1)] + w - 2)];
  }
  float& real(int a, int w) { return reinterpret_cast<float&>(word(a, w)); }
  BodyModelArea area() {
    return {words, {reinterpret_cast<float*>(words.data()), words.size()}, {}, ptr};
  }
  // The point values as they stand in the channel values: channel 7 of each point.
  std::span<const float> values() {
    return {reinterpret_cast<const float*>(&word(660, 1)),
            static_cast<std::size_t>(kChannelsPerPoint * n)};
  }
};

Exchange& prepared(int n) {
  static std::unique_ptr<Exchange> current;
  if (!current || current->n != n) current = std::make_unique<Exchange>(n);
  return *current;
}

void diffwave_exchange(benchmark::State& state, bool journalled) {
  if (!joined()) return state.SkipWithError("the stand-in library did not start");
  Exchange& e = prepared(static_cast<int>(state.range(0)));
  const BodyModelArea a = e.area();
  journal_values(journalled);
  const int interval = journalled ? 1 : kClearInterval;
  int ierr = 0, k = 0;
  for (auto _ : state) {
    UPD_HLA_DIFFWAVE(a, {}, 1, 0.1, kPrint, ierr);
    if (++k % interval == 0) drop_journal(state);
  }
  journal_values(true);
  if (ierr != 0) state.SkipWithError("UPD_HLA_DIFFWAVE failed");
}

void BM_DiffWaveExchange(benchmark::State& state) {
  diffwave_exchange(state, false);
}

void BM_DiffWaveExchangeJournalled(benchmark::State& state) {
  diffwave_exchange(state, true);
}

// The same floats by a plain copy, then what the bridge must do anyway.
void copy_update(Exchange& e, bool send, int& ierr) {
  std::vector<float>& buf = hla_coupled_tables().HLA_DIFFWAVE_BUF;
  const std::span<const float> v = e.values();
  for (std::size_t k = 0; k < buf.size(); ++k) buf[k] = v[kChannelsPerPoint * k + 6];
  UPDATE_FLOAT_ATTRIBUTE(e.object, hla_coupled_tables().cls(HlaClass::DiffractedWave).attrs[3], buf,
                         ierr);
  if (send) SEND_TS_OBJ_UPDATES(e.object, 0.1, ierr);
}

void BM_DiffWaveCopyUpdate(benchmark::State& state) {
  if (!joined()) return state.SkipWithError("the stand-in library did not start");
  Exchange& e = prepared(static_cast<int>(state.range(0)));
  int ierr = 0;
  for (auto _ : state) {
    copy_update(e, false, ierr);
    benchmark::ClobberMemory();
  }
  if (ierr != 0) state.SkipWithError("the update failed");
}

void BM_DiffWaveCopyUpdateSend(benchmark::State& state) {
  if (!joined()) return state.SkipWithError("the stand-in library did not start");
  Exchange& e = prepared(static_cast<int>(state.range(0)));
  journal_values(false);
  int ierr = 0, k = 0;
  for (auto _ : state) {
    copy_update(e, true, ierr);
    if (++k % kClearInterval == 0) drop_journal(state);
  }
  journal_values(true);
  if (ierr != 0) state.SkipWithError("the update failed");
}

// The gather alone through GATHRV, which walks the group's identifiers for
// every channel: what the index of the exchange replaces.
void BM_DiffWaveGathrv(benchmark::State& state) {
  if (!joined()) return state.SkipWithError("the stand-in library did not start");
  Exchange& e = prepared(static_cast<int>(state.range(0)));
  const CouplingChannels C = body_model_channels(e.area(), 1);
  std::vector<std::int32_t> ids(static_cast<std::size_t>(e.n));
  for (int k = 0; k < e.n; ++k) ids[static_cast<std::size_t>(k)] = 10 * (k + 1) + 7;
  std::vector<float> v(static_cast<std::size_t>(e.n), 0.0F);
  for (auto _ : state) {
    channel_values(C, 2, v, e.n, ids, 5, 1, kPrint);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_DiffWaveExchange)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffWaveExchangeJournalled)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffWaveCopyUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffWaveGathrv)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffWaveCopyUpdateSend)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tendra
