// A whole FEM static analysis of an AR cable: one line of n bar elements,
// 100 m long whatever n, laid out straight between its supports, whose far
// support is then moved to its final position in ten load steps while the
// weight is applied (INIFEM, DISINI, NONSTA with the skyline solver). The
// system is laid into a work array as the system generation leaves it; that
// set-up is not timed, the start, the load steps and the stored results are.
// Run with
//   tendra_static_module_bench --benchmark_filter=StaticAnalysis
// Counters: ns_per_element, newton_iterations (all steps), sag_m (the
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
#include "static_module/load_groups.h"

namespace {

using namespace tendra;
using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;

constexpr int kUnit = 84;
constexpr float kLength = 100.0f, kWeight = 1.0f, kEA = 1.0e4f;  // m, N/m, N
constexpr std::array<float, 3> kEnd2 = {70.0f, 0.0f, 30.0f};     // final far support, m
constexpr int kSteps = 10, kMaxit = 30;
constexpr float kAccuracy = 1.0e-9f;

// The generated system of the cable in a work array of its own, with the
// static results file and the dump file on scratch units.
class ArCableSystem {
 public:
  static constexpr int kNla = 403;  // arrays 11..400 named, then the bookkeeping
  static constexpr int kNid = 27, kNrd = 41, kNredat = 13, kNres = 20;

  explicit ArCableSystem(int ne)
      : wa_(4'000'000 + 400 * ne), results_(INSPAR(22)), dump_(INSPAR(33)), nnod_(ne + 1) {
    const int nnod = ne + 1, ndof = 3 * nnod;
    int ierr = 0;
    DMSOPN(iwa(), wa_.size(), kNla, 1, kUnit, ierr);
    std::vector<std::string> dict(kNla - 3, "      ");
    for (const auto& [n, name] : kNames) dict[static_cast<std::size_t>(n - 1)] = name;
    if (ierr == 0) ARINIT(iwa(), dict, 6, kNla - 3, 0, kUnit, ierr);
    ok_ = ierr == 0;

    I keypar(150, 0);
    keypar[0] = 1, keypar[1] = kNid, keypar[2] = kNrd, keypar[3] = 1, keypar[5] = kNredat;
    keypar[6] = 3, keypar[11] = kNres, keypar[14] = 1, keypar[17] = 5, keypar[18] = 2;
    keypar[39] = 5, keypar[68] = ne, keypar[74] = 1, keypar[95] = 2;
    I mpar(50, 0);
    mpar[0] = nnod, mpar[1] = ne, mpar[2] = ndof, mpar[6] = 6, mpar[15] = 6;
    I mnpc, mpmnpc;
    for (int e = 1; e <= ne; ++e) {
      mnpc.insert(mnpc.end(), {e, e + 1});
      mpmnpc.push_back(2 * e - 1);
    }
    mpmnpc.push_back(2 * ne + 1);
    I madof, msc(static_cast<std::size_t>(ndof), 1), meqn(static_cast<std::size_t>(ndof), 0);
    for (int n = 1; n <= nnod + 1; ++n) madof.push_back(3 * n - 2);
    const I mceq = {1, 2, 3, ndof - 2, ndof - 1, ndof};
    int neq = 0;
    for (int d = 1; d <= ndof; ++d) meqn[static_cast<std::size_t>(d - 1)] = ++neq;
    for (int q = 1; q <= 6; ++q) {
      msc[static_cast<std::size_t>(mceq[q - 1] - 1)] = 0;
      meqn[static_cast<std::size_t>(mceq[q - 1] - 1)] = -q;
    }
    I iaseda(kNid, 0);
    iaseda[0] = 1, iaseda[1] = 1, iaseda[2] = ne, iaseda[3] = 1, iaseda[12] = 1;
    F raseda(kNrd, 0.0f);
    raseda[0] = kLength, raseda[21] = kWeight;
    F bounco(18, 0.0f);
    bounco[9] = kLength;
    for (int k = 0; k < 3; ++k) bounco[12 + k] = kEnd2[k];
    I inodst(static_cast<std::size_t>(10 * nnod), 0);
    for (int n = 0; n < nnod; ++n) inodst[10 * n] = 4, inodst[10 * n + 3] = 3;
    for (int n : {0, nnod - 1}) {
      inodst[10 * n] = 1;
      inodst[10 * n + 2] = n == 0 ? 1 : 2;
      inodst[10 * n + 4] = inodst[10 * n + 5] = inodst[10 * n + 6] = 1;
    }
    I isndof(12, 0);
    for (int k = 0; k < 3; ++k) isndof[k] = 1 + k, isndof[6 + k] = ndof - 2 + k;
    I mnpex;
    for (int n = 1; n <= nnod; ++n) mnpex.push_back(n);

    put(11, I(10, 0));
    put(12, F(2, 0.0f));
    put(14, I(30, 0));
    put(13, I(30, 0));
    put(15, keypar);
    put(16, mpar);
    put(17, mnpc);
    put(18, mpmnpc);
    put(19, msc);
    put(20, madof);
    put(21, mceq);
    put(23, I{1, 2, 3, 4, 5, 6, 7});
    put(24, meqn);
    put(26, iaseda);
    put(27, raseda);
    put(28, F{kEA});
    put(29, I{1, 2});
    put(31, I(static_cast<std::size_t>(ne), 1));
    put(33, I(3, 0));
    put(34, F(21, 0.0f));
    put(39, D(static_cast<std::size_t>(3 * nnod), 0.0));
    put(40, D(static_cast<std::size_t>(3 * nnod), 0.0));
    put(48, I{0, 1, 1});
    put(49, I{1});
    put(50, I(4, 0));
    put(51, I{1, ne});
    put(56, bounco);
    put(57, I{0, 1, 0, nnod});
    put(60, F{9.81f, 1.025f, 0, 0, 1000.0f, 9.81f, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put(67, I{2, 2});
    put(68, I{1, 2});
    put(69, I{1});
    put(70, I(2, 0));
    put(72, I(static_cast<std::size_t>(nnod), 0));
    put(82, I{1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0});
    put(341, isndof);
    put(343, mnpex);
    put(354, I(static_cast<std::size_t>(nnod), 0));
    put(355, D(9, 0.0));
    put(357, D{1, 0, 0, 0, 1, 0, 0, 0, 1});
    put(358, I(static_cast<std::size_t>(3 * nnod), 0));
    put(359, D(static_cast<std::size_t>(9 * nnod), 0.0));
    put(374, D{kEA});
    put(379, inodst);
    put(380, I{1, nnod});
    put(382, I{0});
    put(384, D(static_cast<std::size_t>(3 * nnod), 0.0));

    // One load group: the weight and the support displacements.
    LoadSequence seq;
    const std::vector<int> types = {kLoadVolu, kLoadDisp};
    seq.add_plain_group(kSteps, kMaxit, kAccuracy, types);
    load_block_words(seq, ilgctl_, rlgctl_);

    // The static results file, started as the driver starts it.
    key_[1] = 2000, key_[4] = 10;
    mpfsta_.assign(4000, 0);
    ierr = 0;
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
  template <class T>
  void put(int n, const std::vector<T>& values) {
    if (!ok_) return;
    const int words = sizeof(T) / 4;
    int p = 0, ierr = 0;
    DEFAL1(iwa(), n, static_cast<int>(values.size()), words, p, 0, ierr);
    if (ierr != 0) {
      ok_ = false;
      return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int k = p + static_cast<int>(i);
      if constexpr (sizeof(T) == 8) {
        dble_view(iwa())(k) = values[i];
      } else if constexpr (std::is_same_v<T, float>) {
        real_view(iwa())(k) = values[i];
      } else {
        int_view(iwa())(k) = values[i];
      }
    }
  }

  // The names the static analysis books its work arrays by.
  static constexpr std::pair<int, const char*> kNames[] = {
      {15, "KEYPAR"},  {16, "MPAR"},   {38, "DISINC"},  {41, "ELRES"},   {44, "SYLOAD"},
      {45, "SYLINC"},  {61, "CURNOD"}, {62, "CURFOR"},  {63, "RINT"},    {64, "RVOL"},
      {71, "TSKEW"},   {74, "RCUINF"}, {75, "FLXROT"},  {77, "CUVMOD"},  {78, "CUDMOD"},
      {79, "ISTHOR"},  {80, "DREF"},   {81, "DISLAS"},  {86, "TRACON"},  {87, "ICUCOD"},
      {88, "BRCURV"},  {89, "EQCURV"}, {306, "CNTRES"}, {307, "LOGCNT"}, {313, "AELRES"},
      {315, "TUBRES"}, {333, "RQAVO"}, {348, "SOISTA"}, {349, "RLCOMP"}, {356, "DPROTY"},
      {360, "RESIDU"}, {361, "DISREF"}};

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

// The lowest point of the elastic catenary between (0, 0) and kEnd2: the
// end forces H, V by Newton's method on its two closed-form equations.
double catenary_sag() {
  const double L = kLength, w = kWeight, EA = kEA;
  double H = w * L / 2, V = w * L / 2;
  const auto x = [&](double h, double v, double s) {
    return h * s / EA + h / w * (std::asinh((w * s - v) / h) + std::asinh(v / h));
  };
  const auto z = [&](double h, double v, double s) {
    return (w * s * s / 2 - v * s) / EA +
           h / w * (std::hypot(1.0, (w * s - v) / h) - std::hypot(1.0, v / h));
  };
  for (int it = 0; it < 100; ++it) {
    const double f1 = x(H, V, L) - kEnd2[0], f2 = z(H, V, L) - kEnd2[2];
    if (std::abs(f1) + std::abs(f2) < 1e-11 * L) break;
    const double dh = 1e-7 * H, dv = 1e-7 * std::max(std::abs(V), H);
    const double j11 = (x(H + dh, V, L) - x(H, V, L)) / dh,
                 j12 = (x(H, V + dv, L) - x(H, V, L)) / dv;
    const double j21 = (z(H + dh, V, L) - z(H, V, L)) / dh,
                 j22 = (z(H, V + dv, L) - z(H, V, L)) / dv;
    const double det = j11 * j22 - j12 * j21;
    H -= (f1 * j22 - f2 * j12) / det;
    V -= (j11 * f2 - j21 * f1) / det;
    if (H <= 0) H = 1e-3 * w * L;
  }
  // The vertical force vanishes at s = V / w, the lowest point.
  return -z(H, V, std::clamp(V / w, 0.0, L));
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
  state.counters["ns_per_element"] =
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
