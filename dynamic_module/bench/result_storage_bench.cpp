// The result storage of a time-domain run on a disk file. Run with
//   tendra_dynamic_module_bench --benchmark_filter=Result
// BM_ResultStorage/<elements>: one stored step per iteration, STORDI
// (elements + 1 nodes, NDOF 12, nonlinear), STORFO (NVAL 20) and STORCU (NCV
// 4) through PUTRAR, the file-pointer table sized for 10^5 steps and the
// file region reused every 1,000 steps. Beside it, as reference, the same
// bytes at the same offsets of a second file, one pwrite per array after the
// same gather. Counters: ms_per_step (the writers), reference_ms_per_step
// and reference_ratio (reference time over the writers' time).
// BM_TimeSeries/<elements>/<steps>: DYNTRA on stored force steps (NVAL 20)
// with the free space of a default work array; counter groups.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/units.h"
#include "database/result_files.h"
#include "dynamic_module/results/step_results.h"
#include "dynamic_module/results/time_series.h"

namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;
using Clock = std::chrono::steady_clock;

constexpr int kBenchUnit = 13;
constexpr int kBenchPrint = 6;
// Bounds the disk space: 1,000 elements take 94 + 157 + 32 = 283 records of 512 bytes a step, so
// about 145 MB in each of the two files, however many iterations the benchmark chooses.
constexpr int kStepsPerRegion = 1000;
constexpr int kTableSteps = 100000;
constexpr int kNdof = 12, kNval = 20, kNcv = 4, kNrf = 20;
constexpr std::int64_t kRecordBytes = 4 * tendra::kRecordWords;

// A direct-access file of 128-word records on the benchmark's unit, removed
// at the end.
struct BenchFile {
  std::string path;
  // The process id keeps concurrent runs apart, and a leftover of the same name is deleted before
  // the unit is opened. Every BenchFile takes the same unit, so only one may exist at a time.
  explicit BenchFile(const std::string& tag) {
    path = (std::filesystem::temp_directory_path() /
            ("tendra_bench_" + std::to_string(::getpid()) + "_" + tag + ".da"))
               .string();
    std::filesystem::remove(path);
    tendra::UnitOpen how;
    how.status = tendra::kOpenUnknown;
    how.direct = true;
    how.formatted = false;
    how.recl_words = tendra::kRecordWords;
    ok = tendra::unit_open(kBenchUnit, path, how) == 0;
  }
  // The unit is released before the file is deleted. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  ~BenchFile() {
    tendra::unit_close(kBenchUnit);
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  bool ok = false;
};

// Four integers per entry, numbered from 1: n = 2 gives 1, 1, 1, 1, 1, 1, 2, 2.
I bench_selection(int n) {
  I list;
  for (int k = 1; k <= n; ++k) list.insert(list.end(), {1, 1, k, k});
  return list;
}

// A sawtooth that repeats every 977 values; with scale 0.5, entry 978 is 0.5 * 1 + 0.125 = 0.625.
D bench_values(std::size_t n, double scale) {
  D v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = scale * static_cast<double>(i % 977) + 0.125;
  return v;
}

// Rounds up to whole records: 20,000 words need 157 records, the last only partly filled.
std::int64_t bench_records(std::int64_t words) {
  return (words + tendra::kRecordWords - 1) / tendra::kRecordWords;
}

void BM_ResultStorage(benchmark::State& state) {
  const int nel = static_cast<int>(state.range(0));
  const int nnod = nel + 1;
  BenchFile file("storage");
  const std::string ref_path = file.path + ".ref";
  const int ref_fd = ::open(ref_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (!file.ok || ref_fd < 0) {
    state.SkipWithError("the result files could not be opened");
    return;
  }
  const int nstepd = kTableSteps, nstepf = kTableSteps;
  // Two integers per slot. After 15 leading slots come the displacement steps, nnod slots, the
  // force steps, nel slots and the curvature steps; the slot numbers passed to the writers below
  // must follow this order.
  I key(10, 0), mfp(2 * static_cast<std::size_t>(15 + 3 * kTableSteps + 2 * nnod + nel), 0);
  key[1] = static_cast<std::int32_t>(mfp.size() / 2);
  key[9] = kBenchUnit;
  const int region = 2;
  const D xcur = bench_values(static_cast<std::size_t>(nnod) * kNdof, 1.0);
  const D xstat = bench_values(static_cast<std::size_t>(nnod) * kNdof, 0.5);
  const D ecur = bench_values(static_cast<std::size_t>(nel) * kNrf, 3.0);
  const D estat = bench_values(static_cast<std::size_t>(nel) * kNrf, 1.5);
  const D tracon = bench_values(static_cast<std::size_t>(nel) * 9, 0.001);
  const I nodes = bench_selection(nnod), elements = bench_selection(nel);
  F disp(static_cast<std::size_t>(nnod) * kNdof), force(static_cast<std::size_t>(nel) * kNval),
      curve(static_cast<std::size_t>(nel) * kNcv);
  // One buffer serves all three reference arrays in turn. The three spare records let a write
  // rounded up to whole records read past an array's end without leaving the buffer.
  F ref(disp.size() + force.size() + curve.size() + 3 * tendra::kRecordWords, 0.0f);

  // The benchmark's own time covers both the writers and the reference, so each part is summed
  // separately here.
  double ours = 0.0, reference = 0.0;
  int step = 0;
  for (auto _ : state) {
    // Going back to the first record every 1,000 steps also restarts s at 1, so the same pointer
    // slots are used again.
    if (step % kStepsPerRegion == 0) key[6] = region;
    const int s = step % kStepsPerRegion + 1;
    ++step;
    // Read before the writers run, so that the reference starts at the record where they start.
    const std::int64_t rec0 = key[6];
    const auto t0 = Clock::now();
    int ierr = 0;
    // With 1,000 elements, step 1 uses slot 16 here, 101,017 for the forces and 202,017 for the
    // curvatures.
    tendra::STORDI(kBenchUnit, key, mfp, xcur, xstat, disp, nodes, kNdof, {}, nnod, s, 15 + s, 2,
                   kBenchPrint, ierr);
    if (ierr == 0) {
      tendra::STORFO(key, mfp, ecur, estat, kNrf, tracon, force, elements, kNval, nel,
                     15 + nnod + nstepd + s, s, 2, kBenchPrint, ierr);
    }
    if (ierr == 0) {
      tendra::STORCU(key, mfp, ecur, estat, kNrf, curve, elements, kNcv, nel,
                     15 + nnod + nstepd + nel + nstepf + s, s, 2, kBenchPrint, ierr);
    }
    const auto t1 = Clock::now();
    if (ierr != 0) {
      state.SkipWithError("a step writer failed");
      break;
    }
    // The reference: the same gather, then each array's records in one
    // pwrite at its offset.
    std::int64_t rec = rec0;
    bool written = true;
    // Writes from the start of the buffer and moves rec on by whole records. With 1,000 elements
    // the first step's arrays start at records 2, 96 and 253. A short write counts as a failure,
    // after which the remaining writes are skipped.
    const auto put = [&](const float* values, std::size_t n) {
      const std::int64_t nrec = bench_records(static_cast<std::int64_t>(n));
      const auto bytes = static_cast<std::size_t>(nrec * kRecordBytes);
      written = written && ::pwrite(ref_fd, values, bytes, (rec - 1) * kRecordBytes) ==
                               static_cast<ssize_t>(bytes);
      rec += nrec;
    };
    float* r = ref.data();
    for (int k = 0; k < nnod; ++k) {
      for (int j = 0; j < kNdof; ++j) {
        const std::size_t w = static_cast<std::size_t>(k) * kNdof + static_cast<std::size_t>(j);
        r[w] = static_cast<float>(xcur[w] - xstat[w]);
      }
    }
    put(r, disp.size());
    for (int e = 0; e < nel; ++e) {
      const double* c = &ecur[static_cast<std::size_t>(e) * kNrf];
      const double* z = &estat[static_cast<std::size_t>(e) * kNrf];
      const double* t = &tracon[static_cast<std::size_t>(e) * 9];
      float* o = r + static_cast<std::size_t>(e) * kNval;
      // Dynamic minus static for 14 of the 20 words: outputs 0 to 5 take words 0 to 5, outputs 6
      // to 13 take words 12 to 19. Words 6 to 11 are passed over; the curvature gather below reads
      // 8 to 11.
      for (int j = 0; j < kNval - 6; ++j) {
        const int w = j < 6 ? j : j + 6;
        o[j] = static_cast<float>(c[w] - z[w]);
      }
      // The last six outputs are copied from the nine tracon words without subtracting a static
      // value: the first word of each triple, then the second.
      const int cosines[6] = {0, 3, 6, 1, 4, 7};
      for (int j = 0; j < 6; ++j) o[kNval - 6 + j] = static_cast<float>(t[cosines[j]]);
    }
    put(r, force.size());
    for (int e = 0; e < nel; ++e) {
      const double* c = &ecur[static_cast<std::size_t>(e) * kNrf];
      const double* z = &estat[static_cast<std::size_t>(e) * kNrf];
      for (int j = 0; j < kNcv; ++j) {
        r[static_cast<std::size_t>(e) * kNcv + static_cast<std::size_t>(j)] =
            static_cast<float>(c[8 + j] - z[8 + j]);
      }
    }
    put(r, curve.size());
    const auto t2 = Clock::now();
    if (!written) {
      state.SkipWithError("the reference write failed");
      break;
    }
    ours += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t2 - t1).count();
  }
  ::close(ref_fd);
  std::filesystem::remove(ref_path);
  // Guards the divisions. A ratio above 1 means the writers were faster than the reference: 3 s
  // against 2 s gives 1.5.
  if (step > 0 && ours > 0.0) {
    state.counters["ms_per_step"] = 1000.0 * ours / step;
    state.counters["reference_ms_per_step"] = 1000.0 * reference / step;
    state.counters["reference_ratio"] = reference / ours;
  }
}
BENCHMARK(BM_ResultStorage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Stores nstep force arrays untimed, then times only their transformation by DYNTRA.
void BM_TimeSeries(benchmark::State& state) {
  const int nel = static_cast<int>(state.range(0));
  const int nstep = static_cast<int>(state.range(1));
  // The free part of a default work array of 8,000,000 words.
  constexpr int kFreeWords = 7000000;
  BenchFile file("series");
  if (!file.ok) {
    state.SkipWithError("the result file could not be opened");
    return;
  }
  const std::size_t len = static_cast<std::size_t>(nel) * kNval;
  // Step s goes to slot 15 + s, which leaves nel slots after the steps. DYNTRA is given the same
  // base of 15.
  I key(10, 0), mfp(2 * static_cast<std::size_t>(15 + nstep + nel), 0);
  key[1] = static_cast<std::int32_t>(mfp.size() / 2);
  key[9] = kBenchUnit;
  key[6] = 2;
  F buf(len), work(kFreeWords);
  for (int s = 1; s <= nstep; ++s) {
    // The added part stays below 1, so the whole part tells the step: step 3, entry 1002 holds
    // about 3.005.
    for (std::size_t i = 0; i < len; ++i) buf[i] = static_cast<float>(s) + 0.001f * (i % 997);
    int ierr = 0;
    tendra::PUTRAR(key, mfp, buf, 15 + s, static_cast<int>(len), 1, kBenchPrint, ierr);
    if (ierr != 0) {
      state.SkipWithError("the step arrays could not be stored");
      return;
    }
  }
  const I stored_key = key, stored_mfp = mfp;
  // The transformation's notes go to a scratch unit.
  const int notes = 77;
  tendra::UnitOpen how;
  how.status = tendra::kOpenScratch;
  tendra::unit_open(notes, "", how);
  for (auto _ : state) {
    // Each pass starts from the key and pointer table as they stood after storing; the copying
    // falls within the timed loop.
    key = stored_key;
    mfp = stored_mfp;
    int ierr = 0;
    tendra::DYNTRA(kBenchUnit, key, mfp, nel, nstep, work, kFreeWords, buf, kNval, 15, 1, "forces",
                   notes, ierr);
    if (ierr != 0) {
      state.SkipWithError("the transformation failed");
      break;
    }
  }
  tendra::unit_close(notes);
  // Computed here, not reported by DYNTRA: g is how many elements' full series fit in the work
  // space. For 10,000 steps g = 7,000,000 / 200,000 = 35, so 1,000 elements need 999 / 35 + 1 = 29
  // groups; for 1,000 steps, 100 elements fit in one.
  const std::int64_t g = kFreeWords / (static_cast<std::int64_t>(kNval) * nstep);
  state.counters["groups"] = static_cast<double>((nel - 1) / g + 1);
}
// The larger case first stores 10,000 steps of 157 records, about 804 MB, in the temporary folder.
BENCHMARK(BM_TimeSeries)
    ->Args({100, 1000})
    ->Args({1000, 10000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
