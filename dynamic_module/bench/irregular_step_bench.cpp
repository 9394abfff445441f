// The irregular sea of one time step with N kinematics nodes and one vessel:
// IRRWAV (the kinematics blocks read from the irregular-sea file when the
// series enters a new block, the four samples about the step copied, each
// of the 7 N point values interpolated linearly between them) with KINNOD
// (each node blended from its two points), then IRROFF (the vessel's six
// motions from their series and the node it carries prescribed), against a
// plain loop doing the same per step: the four-point interpolation of every
// value from the samples held in memory, the node blend, and the shift and
// clearing of the prescribed vectors that every step of prescribed motions
// makes. The series is 0.5 s apart, the time step 0.1 s (five steps a
// sample), eight samples a block; every node lies between two kinematics
// points. Run with
//   tendra_dynamic_module_bench --benchmark_filter=IrregularStep
// Counter: nodes_per_s (kinematics nodes served per CPU second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/units.h"
#include "database/result_files.h"
#include "dynamic_module/drivers/irregular_sea_steps.h"
#include "environment/prestochastic/irregular_sea_file.h"

namespace {

constexpr int kIrrBenchPrint = 6;
constexpr int kIrrBenchSamples = 64;  // NT
constexpr int kIrrBenchBlock = 8;     // LB
constexpr int kIrrBenchRatio = 5;     // R
constexpr int kIrrBenchValues = 7;    // elevation, velocity, acceleration

// Value c of point p at sample s of the stored series: a travelling wave.
float irregular_bench_value(int p, int c, int s) {
  return static_cast<float>((1.0 + 0.1 * c) * std::sin(0.3 * s - 0.01 * p + 0.5 * c));
}

// What both benchmarks step through: the series of N points in memory and,
// for IRRWAV, on the irregular-sea file; the node table and weights; the
// vessel's motion series and the model it prescribes.
struct IrregularBenchSea {
  explicit IrregularBenchSea(int n) : nodes(n), points(n + 1), values(kIrrBenchValues * (n + 1)) {
    const std::size_t nv = static_cast<std::size_t>(values);
    series.resize(nv * kIrrBenchSamples);
    for (int s = 0; s < kIrrBenchSamples; ++s) {
      for (int p = 0; p < points; ++p) {
        for (int c = 0; c < kIrrBenchValues; ++c) {
          series[nv * s + static_cast<std::size_t>(kIrrBenchValues * p + c)] =
              irregular_bench_value(p, c, s);
        }
      }
    }
    // Node k lies between points k and k + 1, a third of the way.
    table.assign(4 * static_cast<std::size_t>(n), 0);
    weights.assign(static_cast<std::size_t>(n), 1.0F / 3.0F);
    for (int k = 0; k < n; ++k) {
      table[4 * static_cast<std::size_t>(k)] = k + 1;
      table[4 * static_cast<std::size_t>(k) + 1] = k + 2;
    }
    elev.assign(static_cast<std::size_t>(n), 0.0);
    vel.assign(3 * static_cast<std::size_t>(n), 0.0);
    acc = vel;
    point_values.assign(nv, 0.0F);
    blocks.assign(2 * nv * kIrrBenchBlock, 0.0F);
    four.assign(4 * nv, 0.0F);
    constc.assign(50, 0.0);
    constc[0] = 20.0, constc[1] = 400.0, constc[2] = 40.0, constc[3] = 1.0, constc[4] = 1.0;
    constc[22] = 1.0, constc[25] = 0.1;
    set_up_vessel();
  }

  // The kinematics blocks on a new irregular-sea file; false when a write
  // fails.
  bool write_file() {
    path = (std::filesystem::temp_directory_path() /
            ("tendra_irregular_bench_" + std::to_string(nodes) + ".bin"))
               .string();
    int ierr = 0;
    tendra::unit_close(tendra::kIrrFileUnit);
    tendra::OPNFIL(path, tendra::kIrrFileUnit, tendra::kOpenUnknown, tendra::kAccessDatabase,
                   tendra::kFormUnformatted, 0, 0, 0, 0, ierr);
    if (ierr != 0) return false;
    std::vector<std::int32_t> key(10, 0);
    constexpr int kMaxArrays = 100;
    tendra::irr_new_key(key, tendra::kIrrFileUnit, kMaxArrays, 1);
    mpfirr.assign(2 * kMaxArrays, 0);
    const std::size_t block = static_cast<std::size_t>(values) * kIrrBenchBlock;
    for (int b = 0; b * kIrrBenchBlock < kIrrBenchSamples; ++b) {
      const std::span<const float> data(series.data() + block * b, block);
      tendra::PUTRAR(key, mpfirr, data, tendra::irr_kin_block_slot(1, b), static_cast<int>(block),
                     1, 0, ierr);
      if (ierr != 0) return false;
      key[0] += 1;
    }
    C.irwav = 2, C.irmot = 2, C.r = kIrrBenchRatio, C.dt = 0.1, C.iwave = 2;
    C.nt = kIrrBenchSamples, C.npts = points, C.lb = kIrrBenchBlock, C.values = values, C.k0 = 1;
    C.nves = 1, C.block = tendra::irr_kin_block_slot(1, 0);
    return true;
  }
  ~IrregularBenchSea() {
    if (path.empty()) return;
    tendra::unit_close(tendra::kIrrFileUnit);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  IrregularBenchSea(const IrregularBenchSea&) = delete;
  IrregularBenchSea& operator=(const IrregularBenchSea&) = delete;

  // One vessel carrying node 1 (six prescribed dofs), the motion series
  // with their spline rates, and the model's vectors over 6 N dofs.
  void set_up_vessel() {
    const std::size_t len = kIrrBenchSamples + 8, ndof = 6 * static_cast<std::size_t>(nodes);
    for (int d = 0; d < 6; ++d) {
      motion[static_cast<std::size_t>(d)].assign(len, 0.0F);
      for (int s = 0; s < kIrrBenchSamples; ++s) {
        motion[static_cast<std::size_t>(d)][static_cast<std::size_t>(s + 4)] =
            static_cast<float>(0.5 * std::sin(0.4 * s + d));
      }
    }
    rates.assign(
        static_cast<std::size_t>(tendra::irr_rate_offset(kIrrBenchSamples, 1, 6)) + 2 * len, 0.0F);
    std::array<std::span<float>, 6> b;
    for (std::size_t d = 0; d < 6; ++d) b[d] = motion[d];
    int ierr = 0;
    tendra::INIMOT(1, kIrrBenchSamples, 1, 2, 0, b, rates, kIrrBenchPrint, ierr);
    scale.assign(6, 1.0F);
    tbody.assign(18, 0.0);
    state.assign(18, 0.0), output.assign(18, 0.0), turn.assign(3, 0.0);
    orientation.assign(9, 0.0);
    for (std::size_t k = 0; k < 9; k += 4) orientation[k] = 1.0;
    previous = initial = orientation;
    support.assign(10 * static_cast<std::size_t>(nodes), 0);
    support[0] = 2, support[1] = 1, support[2] = 1;
    carried = {1};
    for (auto& h : history) h.assign(ndof, 0.0);
    madof.resize(static_cast<std::size_t>(nodes) + 1);
    for (int k = 0; k <= nodes; ++k) madof[static_cast<std::size_t>(k)] = 6 * k + 1;
    meqn.assign(ndof, 1);
    for (int d = 0; d < 6; ++d) meqn[static_cast<std::size_t>(d)] = -(d + 1);
    coords.assign(3 * static_cast<std::size_t>(nodes), 0.0);
    veloc.assign(ndof, 0.0), accel = veloc;
    cvpvel = pvpvel = cvpacc = pvpacc = veloc;
    increment.assign(6, 0.0), displacement.assign(6, 0.0);
    model.vessels = {tbody, state, output, turn, orientation, previous, initial};
    model.nodes.list = carried, model.nodes.table = support;
    for (std::size_t k = 0; k < history.size(); ++k) model.nodes.history[k] = history[k];
    model.nodes.MADOF = madof, model.nodes.MEQN = meqn;
    model.nodes.current = coords, model.nodes.reference = coords;
    model.nodes.VELOC = veloc, model.nodes.ACCEL = accel;
    model.nodes.increment = increment, model.nodes.displacement = displacement;
    model.CVPVEL = cvpvel, model.CVPACC = cvpacc, model.PVPVEL = pvpvel, model.PVPACC = pvpacc;
  }

  int nodes, points, values;
  std::vector<float> series;  // sample after sample, 7 values a point
  std::vector<std::int32_t> table;
  std::vector<float> weights;
  std::vector<double> elev, vel, acc;
  std::vector<float> point_values, blocks, four;
  std::vector<double> constc;
  std::string path;
  std::vector<std::int32_t> mpfirr;
  tendra::IrregularSeaControl C;

  std::array<std::vector<float>, 6> motion;
  std::vector<float> rates, scale;
  std::vector<double> tbody, state, output, turn, orientation, previous, initial;
  std::vector<std::int32_t> support, carried, madof, meqn;
  std::array<std::vector<double>, tendra::kSupportHistoryRows> history;
  std::vector<double> coords, veloc, accel, cvpvel, pvpvel, cvpacc, pvpacc, increment, displacement;
  tendra::VesselMotionModel model;
};

// Kinematics nodes served per CPU second.
void irregular_bench_counters(benchmark::State& state, int nodes) {
  state.counters["nodes_per_s"] =
      benchmark::Counter(nodes, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_IrregularStep(benchmark::State& state) {
  IrregularBenchSea sea(static_cast<int>(state.range(0)));
  if (!sea.write_file()) {
    state.SkipWithError("the irregular-sea file could not be written");
    return;
  }
  std::array<std::span<const float>, 6> buffers;
  for (std::size_t d = 0; d < 6; ++d) buffers[d] = sea.motion[d];
  int istep = 0;
  for (auto _ : state) {
    ++istep;
    int ierr = 0;
    tendra::IRRWAV(sea.point_values, sea.blocks, sea.vel, sea.acc, sea.elev, sea.weights, sea.table,
                   sea.four, sea.mpfirr, sea.C, istep, sea.constc, istep, kIrrBenchRatio, 0,
                   sea.nodes, kIrrBenchPrint, ierr);
    if (ierr == 0) {
      tendra::IRROFF(buffers, sea.rates, kIrrBenchSamples, 1, kIrrBenchRatio, sea.constc, sea.model,
                     istep, 0, 1, sea.scale, 1, kIrrBenchPrint, ierr);
    }
    if (ierr != 0) {
      state.SkipWithError(("step " + std::to_string(istep) + " failed").c_str());
      return;
    }
    benchmark::DoNotOptimize(sea.vel.data());
  }
  irregular_bench_counters(state, sea.nodes);
}

void BM_IrregularStepReference(benchmark::State& state) {
  IrregularBenchSea sea(static_cast<int>(state.range(0)));
  const std::size_t nv = static_cast<std::size_t>(sea.values);
  std::vector<float> point(nv);
  int istep = 0;
  for (auto _ : state) {
    ++istep;
    // The four samples from the one before the step's, and the step's end
    // among them in sample units, as IRRWAV takes them.
    const int i = std::max(1, istep / kIrrBenchRatio);
    const float x = static_cast<float>(istep) / kIrrBenchRatio - static_cast<float>(i - 1);
    const float* s[4];
    for (int j = 0; j < 4; ++j) {
      s[j] = sea.series.data() + nv * static_cast<std::size_t>((i - 1 + j) % kIrrBenchSamples);
    }
    for (std::size_t v = 0; v < nv; ++v) {
      const float y0 = s[0][v], y1 = s[1][v], y2 = s[2][v], y3 = s[3][v];
      // Linear between the two samples about x, the outer two ends of the
      // table.
      point[v] = x < 1.0F   ? y0 + x * (y1 - y0)
                 : x < 2.0F ? y1 + (x - 1.0F) * (y2 - y1)
                            : y2 + (x - 2.0F) * (y3 - y2);
    }
    // Each node from its two points, in double precision.
    for (std::size_t n = 0; n < static_cast<std::size_t>(sea.nodes); ++n) {
      const float* pa = point.data() + kIrrBenchValues * (sea.table[4 * n] - 1);
      const float* pb = point.data() + kIrrBenchValues * (sea.table[4 * n + 1] - 1);
      const double w = sea.weights[n];
      double out[kIrrBenchValues];
      for (int c = 0; c < kIrrBenchValues; ++c) {
        out[c] = pa[c] + w * (static_cast<double>(pb[c]) - pa[c]);
      }
      sea.elev[n] = out[0];
      std::copy_n(out + 1, 3, &sea.vel[3 * n]);
      std::copy_n(out + 4, 3, &sea.acc[3 * n]);
    }
    // The prescribed vectors move on a step.
    std::copy(sea.cvpvel.begin(), sea.cvpvel.end(), sea.pvpvel.begin());
    std::copy(sea.cvpacc.begin(), sea.cvpacc.end(), sea.pvpacc.begin());
    std::fill(sea.cvpvel.begin(), sea.cvpvel.end(), 0.0);
    std::fill(sea.cvpacc.begin(), sea.cvpacc.end(), 0.0);
    benchmark::DoNotOptimize(sea.vel.data());
    benchmark::DoNotOptimize(sea.pvpvel.data());
  }
  irregular_bench_counters(state, sea.nodes);
}

}  // namespace

BENCHMARK(BM_IrregularStep)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_IrregularStepReference)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
