// Fatigue of one cross-section point (series synthesis from the
// precomputed cosines and sines, rainflow and S-N damage) against the
// direct synthesis with one cosine per term; rainflow counting against a
// three-point (ASTM E1049) counter; and the whole fatigue analysis of a
// line of 16,000 points with the shares of synthesis and damage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <random>
#include <vector>

#include "base/units.h"
#include "viv_module/fatigue/fatigue_analysis.h"
#include "viv_module/fatigue/rainflow.h"
#include "viv_module/fatigue/sn_damage.h"
#include "viv_module/fatigue/stress_series.h"

namespace tendra::bench::fatigue_bench {
namespace {

constexpr int kNfrq = 10;
constexpr int kQuiet = 91;
constexpr const char* kPrintName = "/tmp/tendra_fatigue_bench.prt";
constexpr const char* kKvxName = "/tmp/tendra_fatigue_bench.kvx";

// Ten response frequencies between 1 and 2 rad/s and a complex stress of
// one point per frequency.
struct PointCase {
  // The members fill in the order of their declaration at the end of the struct, not the order
  // written here: DT has its value before series_trig_fill uses it, and series exists before ext
  // copies its size. Moving ext above series would size it from an unbuilt vector.
  explicit PointCase(int nt) : NT(nt), series(static_cast<std::size_t>(nt)), ext(series.size()) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 1; k <= kNfrq; ++k) {
      omega.push_back(1.0 + 0.1 * (k - 1));
      idx.push_back(k);
      // Two pushes per frequency make z a list of real and imaginary parts, 20 values for ten
      // frequencies, each part between -40 and 40. The seed is fixed, so every benchmark built on
      // this struct sees the same stresses.
      z.push_back(40.0 * u(gen));
      z.push_back(40.0 * u(gen));
      // Maps a draw from -1..1 to a phase between 0 and 6 rad, just under one full turn.
      phase.push_back(static_cast<float>(3.0 * (u(gen) + 1.0)));
    }
    VivFatigueDamage f;
    f.NOSL = 2;
    f.slopes = {3.0F, 5.0F};
    f.constants = {12.164F, 7.0F};
    f.TREF = 25.0F;
    f.KEXP = 0.2F;
    f.RFACT = 1.0F;
    // The 2 given to sn_vector_length must follow NOSL above. PRPFAT has to run before the first
    // FAT02, which reads its S-N data from snpar.
    snpar.assign(static_cast<std::size_t>(sn_vector_length(2)), 0.0);
    double thk = 0.0;
    float rfac = 0.0F;
    int ierr = 0;
    PRPFAT(snpar, thk, rfac, 20.0F, f, kQuiet, ierr);
    // The table belongs to this NT, DT, omega and idx. If one of them changes after construction,
    // trig must be filled again, or the two branches of damage() no longer describe the same
    // series.
    series_trig_fill(trig, NT, DT, omega, kNfrq, idx);
  }
  // Runs one point from stress to damage: CALTSS writes the series, then FAT02 counts it with ext
  // as work space. The two branches differ only in the trailing trig argument, so a difference in
  // time or in D comes from the synthesis. The series is synthesised anew on each call, so nothing
  // FAT02 does to it carries over.
  double damage(bool direct) {
    if (direct) {
      CALTSS(series, NT, 1, 1, 1, omega, kNfrq, idx, z, 1, 1, 1, phase, DT, wf, wp, wa);
    } else {
      CALTSS(series, NT, 1, 1, 1, omega, kNfrq, idx, z, 1, 1, 1, phase, DT, wf, wp, wa, trig);
    }
    double D = 0.0;
    int ierr = 0;
    FAT02(series, NT, ext, snpar, 20.0, 1.0F, D, kQuiet, ierr);
    return D;
  }
  int NT;
  // Sixty steps to a period at 1 rad/s, and about 32 at the highest frequency, 1.9 rad/s. The 2400
  // steps of the shortest case thus span 40 periods of the slowest term.
  float DT = static_cast<float>(6.283185307179586 / 60.0);
  std::vector<double> omega, z, snpar, wf = std::vector<double>(kNfrq), wp = wf, wa = wf;
  std::vector<std::int32_t> idx;
  std::vector<float> phase, series, ext;
  SeriesTrig trig;
};

void BM_FatiguePoint(benchmark::State& state) {
  PointCase c(static_cast<int>(state.range(0)));
  // The direct result is computed once, outside the timed loop, and serves only as the yardstick
  // for the counter below.
  const double reference = c.damage(true);
  double d = 0.0;
  for (auto _ : state) {
    d = c.damage(false);
    benchmark::DoNotOptimize(d);
  }
  // Uses d from the last pass. The counter shows what the tabulated cosines and sines cost in
  // accuracy, next to the time they save.
  state.counters["rel_diff_to_direct"] = std::fabs(d - reference) / reference;
  // One item is one time step, so the rates of the three series lengths can be compared directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FatiguePoint)->Arg(2400)->Arg(24000)->Arg(240000)->Unit(benchmark::kMicrosecond);

void BM_FatiguePointDirect(benchmark::State& state) {
  PointCase c(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(c.damage(true));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FatiguePointDirect)->Arg(2400)->Arg(24000)->Arg(240000)->Unit(benchmark::kMicrosecond);

// The turning points of a random series of n samples.
std::vector<float> random_turning_points(int n) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(-100.0F, 100.0F);
  std::vector<float> s(static_cast<std::size_t>(n)), e(s.size());
  for (float& v : s) v = u(gen);
  int next = 0;
  TSEXTRM(s, n, e, next);
  e.resize(static_cast<std::size_t>(next));
  return e;
}

void BM_Rainflow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> points = random_turning_points(n);
  // The samples lie within -100..100, so no range exceeds 200. With 500 classes of width 0.404 the
  // largest range falls in class 200 / 0.404 = 495, still inside cycles; the factor 1.01 gives
  // this margin.
  const float DS = 1.01F * 200.0F / 500.0F;
  std::vector<float> work(points.size());
  std::vector<double> cycles(500);
  for (auto _ : state) {
    // Restores the input, so that each pass counts the same points whatever TSRAIN2 does to its
    // argument. The sizes are equal, so the assignment reuses the storage, but the copy itself is
    // part of the measured time.
    work = points;
    int ierr = 0;
    TSRAIN2(work, static_cast<int>(work.size()), 500, DS, cycles, kQuiet, ierr);
    benchmark::DoNotOptimize(cycles.data());
  }
  // Items are the samples before the turning points were taken out, as in the three-point
  // benchmark, so the two rates share one basis.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Rainflow)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ASTM E1049's three-point counting, as the tests hold it.
void BM_RainflowThreePoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> points = random_turning_points(n);
  const float DS = 1.01F * 200.0F / 500.0F;
  std::vector<double> cycles(500);
  std::vector<float> s;
  s.reserve(points.size());
  for (auto _ : state) {
    // Clearing keeps the capacity of both vectors, so the timed loop does not allocate.
    std::fill(cycles.begin(), cycles.end(), 0.0);
    s.clear();
    const auto add = [&](float a, float b, double w) {
      // The index is the range divided by DS, cut to a whole number: a range of 6 goes to class
      // 14, as 6 / 0.404 = 14.85. The caller must keep ranges below 500 DS, for there is no bound
      // check.
      cycles[static_cast<std::size_t>(std::fabs(a - b) / DS)] += w;
    };
    for (const float p : points) {
      s.push_back(p);
      // s holds the points not yet paired off. For 0, 5, 2, 4, -1 nothing closes until -1 arrives:
      // its range 5 covers the range 2 between 2 and 4, which counts as a full cycle and leaves 0,
      // 5, -1. Now range 6 covers range 5, which contains the starting point, so it counts half
      // and 0 is dropped.
      while (s.size() >= 3) {
        const std::size_t k = s.size();
        const float X = std::fabs(s[k - 1] - s[k - 2]), Y = std::fabs(s[k - 2] - s[k - 3]);
        if (X < Y) break;
        if (k == 3) {
          add(s[0], s[1], 0.5);
          s.erase(s.begin());
        } else {
          add(s[k - 3], s[k - 2], 1.0);
          // Removes the two points of the counted cycle but keeps the newest one, which is
          // compared again with what now lies before it.
          s.erase(s.end() - 3, s.end() - 1);
        }
      }
    }
    // The ranges still open at the end count as half cycles; in the example above this is the
    // range 6 from 5 to -1.
    for (std::size_t k = 0; k + 1 < s.size(); ++k) add(s[k], s[k + 1], 0.5);
    benchmark::DoNotOptimize(cycles.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RainflowThreePoint)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A line of 2,000 elements at ten frequencies with four points per end:
// 16,000 points, all analysed (IOPPR 1), series of 24,000 steps.
void BM_FatigueAnalysis16000(benchmark::State& state) {
  const int NEL = 2000, NPCS = 4;
  // The 41 in keypar is also the record length used to size and index raseda below; change them
  // together.
  std::vector<std::int32_t> elements, idx, iasnc, keypar{0, 0, 41};
  std::vector<double> omega;
  std::vector<float> arc, raseda(static_cast<std::size_t>(41 * NEL), 0.0F);
  for (int e = 1; e <= NEL; ++e) {
    elements.push_back(e);
    iasnc.push_back(e);
    // Two entries per element, its start and its end, so an inner node appears twice: element 3
    // gives 2 and 3.
    arc.push_back(static_cast<float>(e - 1));
    arc.push_back(static_cast<float>(e));
    raseda[static_cast<std::size_t>(41 * (e - 1) + 31)] = 0.01F;
    raseda[static_cast<std::size_t>(41 * (e - 1) + 32)] = 0.001F;
    raseda[static_cast<std::size_t>(41 * (e - 1) + 34)] = 0.02F;
  }
  for (int k = 1; k <= kNfrq; ++k) {
    omega.push_back(1.0 + (k - 1) / 9.0);
    idx.push_back(k);
  }
  // One block per element and frequency: 2000 x 10 = 20,000. A block takes 24 values in frc, 12
  // per end, and 3 amplitudes per end in amp.
  const std::size_t per = static_cast<std::size_t>(NEL * kNfrq);
  std::vector<double> amp(6 * per), frc(24 * per);
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (std::size_t b = 0; b < per; ++b) {
    for (int j = 0; j < 2; ++j) {
      double* f = frc.data() + 24 * b + 12 * j;
      f[0] = 10 * u(gen), f[1] = 10 * u(gen), f[8] = u(gen), f[9] = u(gen), f[10] = u(gen), f[11] = u(gen);
      // amp is split by end first: all blocks of end 1, then all of end 2 from 3 x per = 60,000
      // on. The amplitudes are the moduli of the complex pairs just drawn, so both inputs describe
      // the same forces.
      double* a = amp.data() + static_cast<std::size_t>(j) * 3 * per + 3 * b;
      a[0] = std::hypot(f[0], f[1]), a[1] = std::hypot(f[8], f[9]), a[2] = std::hypot(f[10], f[11]);
    }
  }
  FatigueLine line;
  line.NEL = NEL;
  line.NFRQ = kNfrq;
  line.elements = elements;
  line.IDX = idx;
  line.omega = omega;
  line.amplitudes = amp;
  line.force_records = frc;
  line.element_arc = arc;
  line.keypar = keypar;
  line.RASEDA = raseda;
  line.IASNC = iasnc;
  VIV_GROUP_TABLE table;
  VivFatigueDamage& f = table.fatigue;
  f.given = true;
  f.NPCS = NPCS;
  f.IOPPR = 1;
  f.DSCFA = f.DSCFY = f.DSCFZ = 1.0F;
  f.NOSL = 1;
  f.slopes = {3.0F};
  f.constants = {12.0F};
  f.RFACT = 1.0F;
  // Goes with the length unit m in units; PointCase uses 25 for the same field, so values cannot
  // be copied from one set-up to the other.
  f.TREF = 0.025F;
  f.KEXP = 0.2F;
  std::array<std::int32_t, 20> vivctl{};
  vivctl[1] = NEL;
  vivctl[11] = static_cast<std::int32_t>(3 * per);
  vivctl[16] = kNfrq;
  const std::array<std::string, 6> units{"s", "m", "kg", "N", "Pa", "year"};
  UnitOpen how;
  unit_open(kQuiet, kPrintName, how);
  unit_open(kQuiet + 1, "/dev/null", how);
  for (auto _ : state) {
    // Each pass starts with a fresh control block and result, so opening, writing and closing the
    // result file belong to the measured time.
    KVXCTL kvx;
    int ierr = 0;
    kvx_open(kvx, kKvxName, kQuiet + 2, "TENDRA module PELTOS", kQuiet, ierr);
    FatigueResult result;
    viv_fatigue(line, table, vivctl, units, kvx, kQuiet, kQuiet + 1, result, ierr);
    kvx_close(kvx, kQuiet, ierr);
    if (ierr != 0) state.SkipWithError("fatigue analysis failed");
  }
  // The shares of synthesis and damage: the same 16,000 points' work alone.
  PointCase c(24000);
  const auto t0 = std::chrono::steady_clock::now();
  // A tenth of the 16,000 points is run, and the counters multiply by 10. This work is timed by
  // hand after the benchmark loop, so it does not enter the reported time of the analysis.
  for (int p = 0; p < 1600; ++p) {
    CALTSS(c.series, c.NT, 1, 1, 1, c.omega, kNfrq, c.idx, c.z, 1, 1, 1, c.phase, c.DT, c.wf, c.wp, c.wa, c.trig);
  }
  const auto t1 = std::chrono::steady_clock::now();
  for (int p = 0; p < 1600; ++p) {
    // CALTSS is not called in this loop, so each pass copies the series to give FAT02 the same
    // input. The copy counts towards the damage share.
    std::vector<float> s = c.series;
    double D = 0.0;
    int ierr = 0;
    FAT02(s, c.NT, c.ext, c.snpar, 20.0, 1.0F, D, kQuiet, ierr);
    benchmark::DoNotOptimize(D);
  }
  const auto t2 = std::chrono::steady_clock::now();
  state.counters["CALTSS_s_16000"] = 10 * std::chrono::duration<double>(t1 - t0).count();
  state.counters["FAT02_s_16000"] = 10 * std::chrono::duration<double>(t2 - t1).count();
  unit_close(kQuiet, kCloseDelete);
  unit_close(kQuiet + 1);
  std::remove(kKvxName);
}
// One pass handles 16,000 series of 24,000 steps, 384 million values, so the repetition count is
// fixed at one.
BENCHMARK(BM_FatigueAnalysis16000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tendra::bench::fatigue_bench
