// The catenary start (INICAT) of an SB riser with touchdown: a 2,000 m line
// of n elements in two segments from its lower end on the seabed at 1,001 m
// depth up to the vessel, 1,000 m above; 658 m of it lie on the seabed. The
// system is laid into a work array as the system generation leaves it; that
// set-up is not timed. Run with
//   tendra_static_module_bench --benchmark_filter=CatenaryStart
// Counters: s_per_element (seconds); shots (tension shots of the x-iteration) and
// marches (line integrations including the z-iterations of each shot),
// counted once from the test print of an untimed run; the relative errors of
// the top tension and of the horizontal tension on the seabed against the
// inextensible catenary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/analysis/catenary_start.h"
#include "static_module/tests/catenary_line_model.h"

namespace {

using namespace tendra;
using I = std::vector<std::int32_t>;

constexpr int kUnit = 85;
constexpr int kNdofNode = 6;

// The touchdown catenary: depth of the top above the seabed, horizontal
// tension, submerged weight per length, line length.
constexpr double kDepth = 1000.0, kH = 2.0e5, kW = 500.0, kLength = 2000.0;
constexpr float kZ1 = -1001.0F, kZ2 = -1.0F;

double suspended_length() {
  return std::sqrt(kDepth * kDepth + 2.0 * kDepth * kH / kW);
}
double span() {
  return kH / kW * std::acosh(1.0 + kW * kDepth / kH);
}
double top_tension() {
  return kH + kW * kDepth;
}

// One main line of two segments (0.4 and 0.6 of the elements and of the
// length), both ends supported, laid into a work array sized for n.
class SbLine {
 public:
  static constexpr int kNla = 400;

  explicit SbLine(int n)
      : model_({{2 * n / 5, 0.4F * static_cast<float>(kLength), 600.0F, 100.0F, 1, 0, 1e13F},
                {n - 2 * n / 5, 0.6F * static_cast<float>(kLength), 600.0F, 100.0F, 1, 0, 1e13F}}),
        wa_(1'000'000 + 250 * n) {
    int ierr = 0;
    DMSOPN(iwa(), wa_.size(), kNla, 0, kUnit, ierr);
    ok_ = ierr == 0;
    const int nel = model_.nel, nnod = nel + 1, top = nel + 1, ndof = kNdofNode * nnod;

    I keypar(150, 0);
    keypar[0] = model_.nseg;
    keypar[1] = test::kNid;
    keypar[2] = test::kNrd;
    keypar[3] = static_cast<int>(model_.stfdat.size());
    keypar[5] = 13;
    keypar[7] = 1;
    keypar[13] = model_.nseg;
    keypar[14] = 1;
    keypar[17] = 2;  // SB
    keypar[18] = 2;
    keypar[37] = 1;  // touchdown
    keypar[68] = nel;
    keypar[95] = 2;
    ints(15, keypar);
    I mpar(50, 0);
    mpar[0] = nnod, mpar[1] = nel, mpar[2] = ndof, mpar[6] = 2 * kNdofNode;
    ints(16, mpar);
    std::vector<float> rkey(15, 0.0F);
    rkey[0] = 10050.0F / 1025.0F, rkey[1] = 1025.0F, rkey[2] = 1.0F, rkey[4] = 2000.0F;
    reals(60, rkey);

    // No current; tolerances 1e-5 of the length on the end positions.
    const float tol = 1e-5F * static_cast<float>(kLength);
    ints(11, {0});
    reals(12, {-1000.0F, -1000.0F, tol, tol});
    I idg(21, 0);
    ints(13, idg);
    idg[6] = 1, idg[8] = 1;
    ints(14, idg);

    ints(17, model_.mnpc);
    ints(18, model_.mpmnpc);
    I madof(static_cast<std::size_t>(nnod + 1)), meqn(static_cast<std::size_t>(ndof), 0), mceq,
        mpmceq;
    for (int k = 1; k <= nnod + 1; ++k) madof[k - 1] = kNdofNode * (k - 1) + 1;
    for (int node : {1, top}) {
      for (int j = 0; j < kNdofNode; ++j) {
        mceq.push_back(madof[node - 1] + j);
        mpmceq.push_back(static_cast<int>(mpmceq.size()) + 1);
        meqn[madof[node - 1] + j - 1] = -static_cast<int>(mceq.size());
      }
    }
    mpmceq.push_back(static_cast<int>(mpmceq.size()) + 1);
    int eq = 0;
    for (auto& m : meqn) {
      if (m == 0) m = ++eq;
    }
    ints(20, madof);
    ints(21, mceq);
    ints(23, mpmceq);
    ints(24, meqn);
    ints(26, model_.iaseda);
    reals(27, model_.raseda);
    reals(28, model_.stfdat);
    ints(29, model_.ipstfd);
    ints(31, model_.iasnc);
    ints(33, model_.inocom);
    reals(34, model_.rnocom);
    ints(48, {model_.nseg, 1, 1});
    ints(49, model_.mrline);
    ints(50, {0, 0, 0, 0});
    ints(51, {1, nel});
    reals(53, {0.0F});
    reals(54, {0.0F});
    reals(55, {0.0F});
    // Lower end horizontal, upper end 10 degrees steeper than the catenary
    // leaves it.
    const double top_deg = std::atan2(kH, kW * suspended_length()) * 180.0 / 3.14159265358979;
    const float x2 = static_cast<float>(kLength - suspended_length() + span());
    reals(56, {kZ1, 0.0F, x2, kZ2, 90.0F, static_cast<float>(top_deg) + 10.0F});
    ints(57, {1, 1, 2, top});
    ints(67, {1, 1});
    ints(68, {1, 2});
    ints(69, {1});
    ints(70, {0, 0});
    ints(82, I(12, 1));
    ints(354, I(static_cast<std::size_t>(nnod), 0));
    dbles(355, std::vector<double>(9, 0.0));
    I inodst(static_cast<std::size_t>(10 * nnod), 0);
    for (int k = 1; k <= nnod; ++k) inodst[10 * (k - 1)] = 4, inodst[10 * (k - 1) + 3] = kNdofNode;
    ints(379, inodst);
    ints(380, {1, top});
    ints(382, {0});
  }

  bool ready() const { return ok_; }
  int elements() const { return model_.nel; }

  int start(int iprcat) {
    reset_catenary_controls();
    int ierr = 0;
    INICAT(iwa(), array_words(15), array_words(16), reals_of(60), 3, iprcat, kUnit, ierr);
    return ierr;
  }

  std::span<const float> reals_of(int n) {
    return {real_view(iwa()).at(pos(n)), static_cast<std::size_t>(DMSINF(iwa(), n, 1))};
  }
  std::span<const double> dbles_of(int n) {
    return {dble_view(iwa()).at(pos(n)), static_cast<std::size_t>(DMSINF(iwa(), n, 1))};
  }

 private:
  std::span<std::int32_t> iwa() { return wa_.words(); }
  std::span<const std::int32_t> array_words(int n) {
    return iwa().subspan(static_cast<std::size_t>(pos(n) - 1),
                         static_cast<std::size_t>(DMSINF(iwa(), n, 1)));
  }
  int pos(int n) {
    int p = 0, ierr = 0;
    DMSADR(iwa(), n, p, 1, ierr);
    return p;
  }
  int define(int n, int count, int nwpe) {
    int p = 0, ierr = 0;
    if (ok_) DEFAL1(iwa(), n, count, nwpe, p, n, ierr);
    ok_ = ok_ && ierr == 0;
    return p;
  }
  void ints(int n, const std::vector<std::int32_t>& v) {
    const int p = define(n, static_cast<int>(v.size()), 1);
    if (!ok_) return;
    for (std::size_t i = 0; i < v.size(); ++i) wa_.word(p + static_cast<int>(i)) = v[i];
  }
  void reals(int n, const std::vector<float>& v) {
    const int p = define(n, static_cast<int>(v.size()), 1);
    if (!ok_) return;
    for (std::size_t i = 0; i < v.size(); ++i) wa_.real(p + static_cast<int>(i)) = v[i];
  }
  void dbles(int n, const std::vector<double>& v) {
    const int p = define(n, static_cast<int>(v.size()), 2);
    if (!ok_) return;
    for (std::size_t i = 0; i < v.size(); ++i) wa_.dble(p + static_cast<int>(i)) = v[i];
  }

  test::LineModel model_;
  WorkArray wa_;
  bool ok_ = true;
};

// Shots and marches of one catenary start, from its test print.
struct ShotCount {
  int shots = 0, marches = 0;
};
ShotCount count_shots(int n) {
  SbLine line(n);
  UnitCapture out(kUnit);
  ShotCount c;
  if (!line.ready() || line.start(10) != 0) return c;
  for (const std::string& l : out.lines()) {
    if (l.rfind("     TTOP  = ", 0) == 0) ++c.shots;
    if (l.rfind("     ITZ    = ", 0) == 0) ++c.marches;
  }
  c.marches = std::max(c.marches, c.shots);  // one march a shot without z-iteration
  return c;
}

void BM_CatenaryStart(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double tension_error = 0.0, bottom_error = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      SbLine line(n);
      UnitCapture out(kUnit);
      if (!line.ready() || out.open_status() != 0) {
        state.SkipWithError("the SB line could not be laid out");
        break;
      }
      state.ResumeTiming();
      const int ierr = line.start(0);
      state.PauseTiming();
      if (ierr != 0) {
        state.SkipWithError(("INICAT failed, IERR " + std::to_string(ierr)).c_str());
        break;
      }
      // The force of the top element, and of the first, on the seabed,
      // where it is the horizontal tension.
      const auto axf = line.dbles_of(42);
      tension_error =
          std::abs(axf[static_cast<std::size_t>(n - 1)] - top_tension()) / top_tension();
      bottom_error = std::abs(axf[0] - kH) / kH;
    }
    state.ResumeTiming();
  }
  const ShotCount c = count_shots(n);
  state.counters["shots"] = c.shots;
  state.counters["marches"] = c.marches;
  state.counters["top_tension_rel_error"] = tension_error;
  state.counters["bottom_tension_rel_error"] = bottom_error;
  state.counters["s_per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

BENCHMARK(BM_CatenaryStart)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
