// One Newton iteration of the static analysis on a beam riser, against the
// linear solve inside it. The riser is a line of n co-rotational beams,
// 2,000 m long whatever n, clamped at its lower end; its upper end is held
// sideways and pulled along the line by the top tension, and its weight and
// a transverse current load act across the line. Before the timing the riser
// is brought to equilibrium by load steps (tension first, on the line
// stretched by it, then the transverse loads in ten steps), so that the
// timed iterations work on the tangent of the sagged, tensioned line. Run
// with
//   tendra_static_module_bench --benchmark_filter='StaticIteration|StaticLinearSolve'
// Each timed iteration:
//   BM_StaticIteration/<n>/<solver>   DYFORM (stiffness and forces), the
//       right-hand side (EFFLOD), MSOLVE request 3, UPDIS, DISNRM
//   BM_StaticLinearSolve/<n>/<solver> MSOLVE request 3 alone on the same
//       matrix and right-hand side (copied in untimed)
// solver 1 skyline, 2 sparse. Counters: s_per_element (seconds), neq, the setup's
// Newton iterations and the largest sag (m) it reached.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "fem/bench/beam_line_bench.h"
#include "fem/system_formation.h"
#include "fem/tests/line_model_fixture.h"
#include "fem/update.h"
#include "linalg/solver_dispatch.h"
#include "linalg/sparse_dispatch.h"

namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using V = std::vector<double>;

constexpr int kUnit = 6;
constexpr double kLength = 2000.0;                       // m
constexpr double kEA = 5.0e9, kEI = 5.0e7, kGJ = 4.0e7;  // N, N m2, N m2
constexpr double kWeight = 1000.0;                       // submerged weight, N/m
constexpr double kCurrent = 300.0;                       // transverse current load, N/m
constexpr double kTension = 1.25e7;  // top tension, N (sag about 2 % of the length)

class BeamRiser {
 public:
  BeamRiser(int n, int isolvr) : n_(n), nnod_(n + 1), isolvr_(isolvr) {
    const double h = kLength / n;
    // Control words as the system formation benchmark of fem/ sets them,
    // with the solver of this run.
    ictrl_[0] = 1, ictrl_[1] = 25, ictrl_[2] = 40, ictrl_[5] = 13, ictrl_[6] = 12;
    ictrl_[11] = 20, ictrl_[45] = 1, ictrl_[68] = n, ictrl_[74] = isolvr;
    ifoctl_[2] = 1, ifoctl_[3] = 1, ifoctl_[9] = -1;
    isegd_[0] = 2, isegd_[1] = 1, isegd_[2] = n, isegd_[22] = 1;
    rkey_[0] = rkey_[5] = 9.81f, rkey_[1] = 1025.0f;
    line_.start(n, h);
    for (int e = 1; e <= n; ++e) {
      iasnc_.push_back(1);
      ipair_.insert(ipair_.end(), {0, 10 * (e - 1) + 1});
      for (int w = 10; w < 12; ++w) line_.eldat[13 * (e - 1) + w] = h;
    }
    for (int k = 0; k < nnod_; ++k) xref_.insert(xref_.end(), {k * h, 0.0, 0.0});
    xcur_ = xref_;
    // The line starts stretched by the top tension: the first tangent then
    // has the tension's lateral stiffness. Without it a long line is as
    // soft sideways as its bending alone makes it, and a solver that orders
    // the equations by dissection meets pivots far below the diagonal.
    for (int k = 0; k < nnod_; ++k) {
      line_.disp[12 * k] = k * h * (kTension / kEA);
      xcur_[3 * k] += line_.disp[12 * k];
    }
    elres_.assign(20 * n, 0.0);
    coefs_.assign(10 * n, 0.0);

    // The equation system: node 1 clamped, the top node held in y and z.
    for (int k = 0; k <= nnod_; ++k) madof_.push_back(6 * k + 1);
    for (int e = 1; e <= n; ++e) {
      mnpc_.insert(mnpc_.end(), {e, e + 1});
      mpmnpc_.push_back(2 * e + 1);
    }
    const int ndof = 6 * nnod_;
    msc_.assign(ndof, 1);
    for (int d = 0; d < 6; ++d) msc_[d] = 0;
    msc_[6 * n + 1] = msc_[6 * n + 2] = 0;
    for (int k = 1; k <= nnod_; ++k) mnodex_.push_back(k);
    meqn_.assign(ndof, 0);
    mpar_[0] = nnod_, mpar_[1] = n, mpar_[2] = ndof;
    mstruc_.assign(1000 + 40 * ndof + 90 * n + std::max(nnod_, 1000), 0);
    int lstruc = static_cast<int>(mstruc_.size());
    reset_solver();
    tendra::MPRASS(isolvr, mstruc_, lstruc, mnodex_, madof_, mpmnpc_, mnpc_, msc_, mpmceq_, mceq_,
                   mpar_, meqn_, kUnit, ierr_);
    reset_solver();
    if (ierr_ != 0) return;
    neq_ = mpar_[10];
    sm_.assign(mpar_[11], 0.0);
    rhs_.assign(neq_, 0.0);
    v2_.assign(neq_, 0.0);
    v3_.assign(neq_, 0.0);
    sylinc_.assign(neq_, 0.0);
    axial_.assign(neq_, 0.0);
    lateral_.assign(neq_, 0.0);
    if (isolvr == 2)
      rwork_.assign(std::max(tendra::sparse_real_work(mstruc_), 1), 0.0);
    else
      rwork_.assign(1, 0.0);
    dispref_ = line_.disp;
    eps_ = std::pow(10.0, -(5 * tendra::INSPAR(11) / 8));

    // Nodal loads: half a length's load at the end nodes.
    for (int k = 1; k <= nnod_; ++k) {
      const double share = (k == 1 || k == nnod_) ? 0.5 * h : h;
      add_load(lateral_, k, 2, kCurrent * share);
      add_load(lateral_, k, 3, -kWeight * share);
    }
    add_load(axial_, nnod_, 1, kTension);
  }

  int status() const { return ierr_; }
  int elements() const { return n_; }
  int equations() const { return neq_; }

  // Load steps to equilibrium: the tension, then the transverse loads in ten
  // steps. Returns the iterations used, or -1 when a step does not converge.
  int equilibrate() {
    int total = 0;
    for (int step = 0; step <= 10; ++step) {
      lateral_factor_ = 0.1 * step;
      bool converged = false;
      for (int k = 1; k <= 30 && !converged; ++k) {
        double norm = 0.0;
        if (iterate(norm) != 0) return -1;
        ++total;
        converged = largest_translation_increment() < 1e-9 * kLength;
      }
      if (!converged) return -1;
    }
    return total;
  }

  // One Newton iteration; the norm of the displacements from the start.
  int iterate(double& norm) {
    int st = form();
    if (st == 0) st = right_hand_side();
    if (st == 0) st = solve();
    if (st == 0) st = update();
    tendra::DISNRM(ictrl_, nnod_, madof_, meqn_, line_.disp, dispref_, line_.askew, norm);
    return st;
  }

  int form() {
    tendra::FormationModel m;
    m.IFOCTL = ifoctl_, m.ICTRL = ictrl_, m.MPAR = mpar_, m.MNPC = mnpc_, m.MPMNPC = mpmnpc_;
    m.MADOF = madof_, m.MEQN = meqn_, m.MPMCEQ = mpmceq_, m.MCEQ = mceq_, m.IASNC = iasnc_;
    m.MSTRUC = mstruc_, m.TCEQ = tceq_, m.ISEGD = isegd_, m.RSEGD = rsegd_, m.MPCRS = mpcrs_;
    m.CRSDAT = crs_, m.ELDAT = line_.eldat, m.XREF = xref_, m.DISP = line_.disp, m.XCUR = xcur_;
    m.RKEY = rkey_, m.TRANS = line_.trans, m.ELRES = elres_, m.IHFLAG = ihflag_, m.STA = sta_;
    m.STB = stb_, m.IPAIR = ipair_, m.COEF = coefs_, m.SM = sm_, m.B = rhs_, m.V2 = v2_;
    m.V3 = v3_, m.CONST = cst_;
    int st = 0;
    tendra::DYFORM(m, kUnit, st);
    return st;
  }
  // External loads at their factors plus the internal forces DYFORM left
  // in the load vector (with their sign).
  int right_hand_side() {
    int st = 0;
    tendra::EFFLOD(lateral_factor_, 1.0, 0.0, neq_, axial_, lateral_, v3_, rhs_, sylinc_, 0, st);
    return st;
  }
  int solve() { return solve(sm_, sylinc_); }
  int solve(std::vector<double>& sm, std::vector<double>& b) {
    int neqerr = 0, nneg = 0, st = 0;
    double ratio = 0.0, detlog = 0.0;
    tendra::MSOLVE(isolvr_, 3, mstruc_, neqerr, sm, b, rwork_, eps_, neq_, neq_, 1, nneg, ratio,
                   detlog, kUnit, st);
    return st;
  }
  int update() {
    int st = 0;
    tendra::UPDIS(0, 0, ictrl_, mpar_, madof_, meqn_, mnpc_, mpmnpc_, mpmceq_, tceq_, xref_,
                  sylinc_, line_.disp, xcur_, line_.askew, {}, line_.istnod, line_.offset, {},
                  tendra::SlaveItems{}, 30.0, line_.sinc, line_.dinc, 0, kUnit, st);
    return st;
  }

  // The formed matrix and right-hand side of the current state, for the
  // solve alone.
  const std::vector<double>& matrix() const { return sm_; }
  const std::vector<double>& load() const { return sylinc_; }

  // Largest downward deflection of the line.
  double sag() const {
    double z = 0.0;
    for (int k = 0; k < nnod_; ++k) z = std::min(z, xcur_[3 * k + 2]);
    return -z;
  }

 private:
  static void reset_solver() { tendra::reset_solver_dispatch_state(); }
  void add_load(std::vector<double>& f, int node, int dof, double value) {
    const int eq = meqn_[madof_[node - 1] + dof - 2];
    if (eq > 0) f[eq - 1] += value;
  }
  double largest_translation_increment() const {
    double big = 0.0;
    for (int k = 1; k <= nnod_; ++k) {
      for (int d = 0; d < 3; ++d) {
        const int eq = meqn_[madof_[k - 1] + d - 1];
        if (eq > 0) big = std::max(big, std::abs(sylinc_[eq - 1]));
      }
    }
    return big;
  }

  int n_, nnod_, isolvr_, neq_ = 0, ierr_ = 0;
  double eps_ = 0.0, lateral_factor_ = 0.0;
  I ictrl_ = I(120, 0), ifoctl_ = tendra::formation_record(), iasnc_, isegd_ = I(25, 0);
  I mpcrs_ = {1, 5}, ipair_, ihflag_ = I(6, 0);
  F rsegd_ = F(40, 0.0f), rkey_ = F(20, 0.0f);
  V cst_ = V(50, 0.0), crs_ = {kEA, kEI, kEI, kGJ}, xref_, xcur_, elres_, coefs_;
  V sta_ = V(12, 0.0), stb_ = V(12, 0.0), v2_, v3_;
  tendra::test::LineState line_;
  I mpar_ = I(50, 0), madof_, mpmnpc_ = {1}, mnpc_, msc_, mpmceq_ = {1}, mceq_, mnodex_, meqn_;
  I mstruc_;
  V tceq_, sm_, rhs_, sylinc_, axial_, lateral_, rwork_, dispref_;
};

// The riser of the benchmark's arguments in equilibrium, or an error on the
// state.
bool prepare(benchmark::State& state, BeamRiser& riser) {
  if (riser.status() != 0) {
    state.SkipWithError("MPRASS failed");
    return false;
  }
  const int its = riser.equilibrate();
  if (its < 0) {
    state.SkipWithError("the load steps to equilibrium did not converge");
    return false;
  }
  state.counters["setup_iterations"] = its;
  state.counters["sag_m"] = riser.sag();
  state.counters["neq"] = riser.equations();
  return true;
}

void BM_StaticIteration(benchmark::State& state) {
  BeamRiser riser(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!prepare(state, riser)) return;
  for (auto _ : state) {
    double norm = 0.0;
    if (riser.iterate(norm) != 0) {
      state.SkipWithError("the iteration failed");
      break;
    }
    benchmark::DoNotOptimize(norm);
  }
  tendra::bench::count_per_element(state, riser.elements());
}

void BM_StaticLinearSolve(benchmark::State& state) {
  BeamRiser riser(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!prepare(state, riser)) return;
  if (riser.form() != 0 || riser.right_hand_side() != 0) {
    state.SkipWithError("the formation failed");
    return;
  }
  std::vector<double> sm = riser.matrix(), b = riser.load();
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(riser.matrix().begin(), riser.matrix().end(), sm.begin());
    std::copy(riser.load().begin(), riser.load().end(), b.begin());
    state.ResumeTiming();
    if (riser.solve(sm, b) != 0) {
      state.SkipWithError("MSOLVE failed");
      break;
    }
    benchmark::DoNotOptimize(b.data());
  }
  tendra::bench::count_per_element(state, riser.elements());
}

BENCHMARK(BM_StaticIteration)->ArgsProduct({{1000, 10000}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticLinearSolve)
    ->ArgsProduct({{1000, 10000}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
