// Sparse solver against CHOLMOD (SuiteSparse, default ordering) and the
// skyline solver after node renumbering, on four structures with six dofs
// per node: a line of N nodes (1 m tensioned beams, clamped at one end), a
// star of six lines of N/6 nodes meeting at one node (far ends clamped), two
// lines of N/2 nodes coupled by springs at every node (pipe-in-pipe), and a
// k by k grid of four-node elements (one edge clamped). Run with
//   tendra_linalg_bench --benchmark_filter='Solve/[a-z]' --benchmark_out=results.txt
// (the skyline renumbering writes a note to the terminal at every set-up).
// Each timed iteration is the set-up and one complete solution:
//   BM_SparseSolve   MPRASS(2) + MSOLVE(2, IFLAG 3)
//   BM_CholmodSolve  cholmod_analyze + cholmod_factorize + cholmod_solve
//   BM_SkylineRenumberedSolve  MPRASS(-1) + MSOLVE(1, IFLAG 3)
//   BM_SkylineSolve  MPRASS(1) + MSOLVE(1, IFLAG 3) in the given numbering
//                    (star and grid; the line's is in linalg_bench.cpp, and
//                    pipe-in-pipe numbered line after line has a profile
//                    quadratic in N)
// The same work on both sides: CHOLMOD allocates its symbolic analysis, its
// factor and its solution in the timed region, so the TENDRA solvers
// allocate MSTRUC, SM, RWORK and the solution vector there too and copy the
// assembled matrix and the load into them; both free untimed, for real. Counters: nnz_L (entries of
// L with its diagonal; CHOLMOD's fundamental count, without the zeros of its
// relaxed supernodes), solver_mib (the solver's own arrays: MSTRUC, SM and
// RWORK; CHOLMOD's peak allocation during the solution), and the largest
// difference of the solution from the other solvers'.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "linalg/assembly.h"
#include "linalg/solver_codes.h"
#include "linalg/solver_dispatch.h"
#include "linalg/sparse_control.h"
#include "linalg/sparse_dispatch.h"
#include "linalg/bench/spread.h"
#include "linalg/tests/structure_models.h"

#ifdef TENDRA_HAVE_CHOLMOD
#include <cholmod.h>
#endif

namespace {

using namespace tendra;
using test::StructureModel;

double peak_rss_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

StructureModel make_model(const std::string& name, int size) {
  if (name == "line") return test::line_model(size);
  if (name == "star") return test::star_model(size / 6);
  if (name == "pipe_in_pipe") return test::pipe_in_pipe_model(size / 2);
  return test::grid_model(size);
}

// One solver's set-up of a model, assembled once: the timed iterations copy
// SM and the right-hand side back in.
struct Assembled {
  int ierr = 0, neq = 0, lstruc = 0;
  StructureModel model;  // MPAR and MEQN as the set-up left them
  std::vector<std::int32_t> mstruc;
  std::vector<double> sm, rhs;
};

int room(const StructureModel& m) {
  return 1000 + 40 * m.ndof + 30 * static_cast<int>(m.melnod.size()) + 60 * m.nel +
         std::max(m.nnodes, 1000);
}

Assembled assemble(const StructureModel& model, int isolvr) {
  Assembled a;
  a.model = model;
  StructureModel& m = a.model;
  a.mstruc.assign(room(m), 0);
  a.lstruc = static_cast<int>(a.mstruc.size());
  reset_solver_dispatch_state();
  MPRASS(isolvr, a.mstruc, a.lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc, m.mpmceq,
         m.mceqdf, m.mpar, m.meqn, 0, a.ierr);
  reset_solver_dispatch_state();
  if (a.ierr != 0) return a;
  a.neq = m.mpar[10];
  a.sm.assign(m.mpar[11], 0.0);
  std::vector<double> none;
  const int solver = isolvr == kSolverSkylineRenumbered ? kSolverSkyline : isolvr;
  for (int e = 1; e <= m.nel && a.ierr == 0; ++e) {
    MADDEM(solver, m.kinds[m.kind[e - 1]], m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod,
           m.mpmceq, m.mceqdf, a.mstruc, e, m.nedof[e - 1], 0, 0, a.sm, none, a.ierr);
  }
  const std::vector<double> f = m.dof_loads();
  a.rhs.assign(a.neq, 0.0);
  for (int d = 0; d < m.ndof; ++d) {
    if (m.meqn[d] > 0) a.rhs[m.meqn[d] - 1] = f[d];
  }
  return a;
}

// Solution per dof from an equation vector.
std::vector<double> per_dof(const StructureModel& m, const std::vector<double>& x) {
  std::vector<double> u(m.ndof, 0.0);
  for (int d = 0; d < m.ndof; ++d) {
    if (m.meqn[d] > 0) u[d] = x[m.meqn[d] - 1];
  }
  return u;
}

double max_relative_difference(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size() || a.empty()) return -1.0;
  double diff = 0.0, size = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff = std::max(diff, std::abs(a[i] - b[i]));
    size = std::max(size, std::abs(b[i]));
  }
  return diff / size;
}

struct Case {
  StructureModel model;
  std::map<int, std::unique_ptr<Assembled>> assembled;  // by solver code
  std::map<int, std::vector<double>> solution;          // per dof, by solver code
  std::vector<double> cholmod_solution;
};

Case& get_case(const std::string& name, int size) {
  static std::map<std::string, std::unique_ptr<Case>> cache;
  auto& slot = cache[name + "/" + std::to_string(size)];
  if (!slot) {
    slot = std::make_unique<Case>();
    slot->model = make_model(name, size);
  }
  return *slot;
}

struct Solved {
  int ierr = 0, nneg = 0;
  std::vector<double> x;
};

// A work array allocated as CHOLMOD allocates its own, without filling it:
// the solver writes every word before it reads it, and a page of the set-up
// room that it never uses is never touched.
template <class T>
struct Unfilled {
  std::unique_ptr<T[]> data;
  std::size_t size = 0;
  void allocate(std::size_t n) {
    data.reset(new T[n]);
    size = n;
  }
  void release() {
    data.reset();
    size = 0;
  }
  std::span<T> span() const { return {data.get(), size}; }
};

// MSTRUC is allocated by the caller; SM, RWORK and the solution here, the
// caller having freed them.
Solved run_solver(int isolvr, const Assembled& a, Unfilled<std::int32_t>& mstruc,
                  StructureModel& m, std::vector<double>& sm, Unfilled<double>& rwork) {
  Solved s;
  int lstruc = static_cast<int>(mstruc.size);
  MPRASS(isolvr, mstruc.span(), lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc, m.mpmceq,
         m.mceqdf, m.mpar, m.meqn, 0, s.ierr);
  if (s.ierr != 0) return s;
  sm.assign(a.sm.begin(), a.sm.end());
  s.x.assign(a.rhs.begin(), a.rhs.end());
  if (isolvr == kSolverSparse) rwork.allocate(sparse_real_work(mstruc.span()));
  const int solver = isolvr == kSolverSkylineRenumbered ? kSolverSkyline : isolvr;
  int neqerr = 0;
  double ratio = 0, detlog = 0;
  MSOLVE(solver, 3, mstruc.span(), neqerr, sm, s.x, rwork.span(), 1e-12, a.neq, a.neq, 1, s.nneg,
         ratio, detlog, 0, s.ierr);
  return s;
}

void solve_with(benchmark::State& state, const std::string& name, int isolvr) {
  Case& c = get_case(name, static_cast<int>(state.range(0)));
  auto& slot = c.assembled[isolvr];
  if (!slot) slot = std::make_unique<Assembled>(assemble(c.model, isolvr));
  const Assembled& a = *slot;
  if (a.ierr != 0) {
    state.SkipWithError("set-up or assembly failed");
    return;
  }
  Unfilled<std::int32_t> mstruc;
  Unfilled<double> rwork;
  std::vector<double> sm;
  StructureModel m = c.model;
  Solved s;
  for (auto _ : state) {
    state.PauseTiming();
    m.mpar = c.model.mpar;
    reset_solver_dispatch_state();
    // Freed for real, as CHOLMOD frees its factor: assigning {} would keep
    // the capacity for the next iteration to reuse.
    mstruc.release();
    std::vector<double>().swap(sm);
    rwork.release();
    s = {};
    state.ResumeTiming();
    mstruc.allocate(a.mstruc.size());
    s = run_solver(isolvr, a, mstruc, m, sm, rwork);
    if (s.ierr != 0) state.SkipWithError("solution failed");
  }
  if (s.ierr != 0) return;
  auto& solution = c.solution[isolvr];
  solution = per_dof(a.model, s.x);
  if (isolvr == kSolverSparse) {
    const auto mspar = std::span<const std::int32_t>(mstruc.span()).subspan(10, 50);
    state.counters["nnz_L"] = mspar[mspar::kFactorReals - 1];
    state.counters["supernodes"] = mspar[mspar::kSupernodes - 1];
    state.counters["max_front"] = mspar[mspar::kMaxFront - 1];
  } else {
    state.counters["nnz_L"] = static_cast<double>(a.sm.size());
  }
  const double bytes = 4.0 * a.lstruc + 8.0 * (sm.size() + rwork.size);
  state.counters["solver_mib"] = bytes / (1024.0 * 1024.0);
  state.counters["peak_rss_mib"] = peak_rss_mib();
  const auto skyline = c.solution.find(kSolverSkylineRenumbered);
  if (isolvr == kSolverSparse && skyline != c.solution.end()) {
    state.counters["diff_to_skyline"] = max_relative_difference(solution, skyline->second);
  }
  if (!c.cholmod_solution.empty()) {
    state.counters["diff_to_cholmod"] = max_relative_difference(solution, c.cholmod_solution);
  }
}

#ifdef TENDRA_HAVE_CHOLMOD
// The upper triangle of K in the dof-order numbering of the skyline set-up
// without renumbering, as CHOLMOD's symmetric (stype 1) sparse matrix.
void cholmod_solve_model(benchmark::State& state, const std::string& name) {
  Case& c = get_case(name, static_cast<int>(state.range(0)));
  StructureModel m = c.model;
  std::vector<std::int32_t> msky(m.ndof + 1000);
  int lstruc = static_cast<int>(msky.size());
  int ierr = 0;
  reset_solver_dispatch_state();
  MPRASS(kSolverSkyline, msky, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc, m.mpmceq,
         m.mceqdf, m.mpar, m.meqn, 0, ierr);
  if (ierr != 0) {
    state.SkipWithError("numbering failed");
    return;
  }
  const int neq = m.mpar[10];
  cholmod_common cc;
  cholmod_start(&cc);
  std::size_t entries = 0;
  for (int e = 1; e <= m.nel; ++e) {
    const std::size_t n = m.nedof[e - 1];
    entries += n * (n + 1) / 2;
  }
  cholmod_triplet* t = cholmod_allocate_triplet(neq, neq, entries, 1, CHOLMOD_REAL, &cc);
  auto* ti = static_cast<int*>(t->i);
  auto* tj = static_cast<int*>(t->j);
  auto* tx = static_cast<double*>(t->x);
  std::size_t k = 0;
  for (int e = 1; e <= m.nel; ++e) {
    const int n = m.nedof[e - 1];
    const std::vector<double>& em = m.kinds[m.kind[e - 1]];
    std::vector<int> eq;
    for (int p = m.mpmnpc[e - 1]; p < m.mpmnpc[e]; ++p) {
      const int node = m.melnod[p - 1];
      for (int d = m.madof[node - 1]; d < m.madof[node]; ++d) eq.push_back(m.meqn[d - 1]);
    }
    for (int i = 0; i < n; ++i) {
      for (int w = 0; w <= i; ++w) {
        if (eq[i] <= 0 || eq[w] <= 0) continue;
        ti[k] = std::min(eq[i], eq[w]) - 1;
        tj[k] = std::max(eq[i], eq[w]) - 1;
        tx[k] = em[w + static_cast<std::size_t>(n) * i];
        ++k;
      }
    }
  }
  t->nnz = k;
  cholmod_sparse* a = cholmod_triplet_to_sparse(t, k, &cc);
  cholmod_free_triplet(&t, &cc);
  cholmod_dense* b = cholmod_zeros(neq, 1, CHOLMOD_REAL, &cc);
  const std::vector<double> f = m.dof_loads();
  for (int d = 0; d < m.ndof; ++d) {
    if (m.meqn[d] > 0) static_cast<double*>(b->x)[m.meqn[d] - 1] = f[d];
  }
  std::vector<double> x(neq);
  double lnz = 0, flops = 0, memory = 0, stored = 0;
  int ordering = -1;
  bool failed = false;
  for (auto _ : state) {
    state.PauseTiming();
    cc.memory_usage = cc.memory_inuse;
    const double base = static_cast<double>(cc.memory_inuse);
    state.ResumeTiming();
    cholmod_factor* l = cholmod_analyze(a, &cc);
    cholmod_factorize(a, l, &cc);
    cholmod_dense* sol = cholmod_solve(CHOLMOD_A, l, b, &cc);
    state.PauseTiming();
    failed = cc.status != CHOLMOD_OK || sol == nullptr;
    lnz = cc.lnz;
    flops = cc.fl;
    ordering = l->ordering;
    stored = l->is_super ? static_cast<double>(l->xsize) : lnz;
    memory = static_cast<double>(cc.memory_usage) - base;
    if (sol) std::copy_n(static_cast<double*>(sol->x), neq, x.begin());
    cholmod_free_dense(&sol, &cc);
    cholmod_free_factor(&l, &cc);
    state.ResumeTiming();
  }
  cholmod_free_dense(&b, &cc);
  cholmod_free_sparse(&a, &cc);
  cholmod_finish(&cc);
  if (failed) {
    state.SkipWithError("CHOLMOD failed");
    return;
  }
  c.cholmod_solution = per_dof(m, x);
  state.counters["nnz_L"] = lnz;
  state.counters["factor_flops"] = flops;  // of the factorisation, without relaxed zeros
  state.counters["stored_L"] = stored;
  state.counters["ordering"] = ordering;  // 2 AMD, 3 METIS
  state.counters["solver_mib"] = memory / (1024.0 * 1024.0);
  state.counters["peak_rss_mib"] = peak_rss_mib();
  const auto sparse = c.solution.find(kSolverSparse);
  if (sparse != c.solution.end()) {
    state.counters["diff_to_sparse"] = max_relative_difference(c.cholmod_solution, sparse->second);
  }
}
#endif

// Registers BM_<solver>/<model>/<size> for every model and size.
bool register_all() {
  struct Model {
    const char* name;
    std::vector<int> sizes;
    bool natural_skyline;  // the profile of the given numbering stays linear in N
  };
  const Model models[] = {{"line", {1000, 10000, 100000}, false},
                          {"star", {1000, 10000, 100000}, true},
                          {"pipe_in_pipe", {1000, 10000, 100000}, false},
                          {"grid", {30, 60, 100}, true}};
  for (const Model& m : models) {
    const std::string name = m.name;
    auto add = [&](const std::string& prefix, auto fn) {
      auto* b = benchmark::RegisterBenchmark((prefix + "/" + name).c_str(), fn);
      for (int size : m.sizes) b->Arg(size);
      b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
      test::with_spread(b);
    };
#ifdef TENDRA_HAVE_CHOLMOD
    add("BM_CholmodSolve", [name](benchmark::State& s) { cholmod_solve_model(s, name); });
#endif
    if (m.natural_skyline) {
      add("BM_SkylineSolve", [name](benchmark::State& s) { solve_with(s, name, kSolverSkyline); });
    }
    add("BM_SkylineRenumberedSolve",
        [name](benchmark::State& s) { solve_with(s, name, kSolverSkylineRenumbered); });
    add("BM_SparseSolve", [name](benchmark::State& s) { solve_with(s, name, kSolverSparse); });
  }
  return true;
}

const bool registered = register_all();

}  // namespace
