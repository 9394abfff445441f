// One fixed-point iteration of the VIV response (FIXPTN) on a straight line
// of 3-D beam elements of 1 m, clamped at one end and held in 1 MN of
// tension, the whole line in the excitation zone of the built-in lift curve,
// and its parts: the load and damping (UPDATE), the dynamic matrix (HARMAT)
// and the dynamic matrix with its complex factorisation and solution
// (HARMAT + COMSOL). Run with
//   tendra_viv_module_bench --benchmark_filter=Response
// BM_ResponseIterationShares runs the steps of an iteration one by one
// and reports the share of UPDATE, HARMAT and COMSOL in their sum, measured
// in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "base/units.h"
#include "linalg/solver_dispatch.h"
#include "linalg/tests/beam_line_model.h"
#include "viv_module/response/complex_skyline.h"
#include "viv_module/response/response_iteration.h"

namespace {

using namespace tendra;

constexpr int kQuietUnit = 91;

// Owns the arrays that m and c refer to, and m.table and c.NEXTRA point at members of the same
// object. A copied or moved case would still refer to the old one, so a case is built in place on
// the heap and handed out by reference. Its vectors must not be resized once m and c are set.
struct IterationCase {
  test::LineModel line;
  test::AssembledLine km;
  VIV_GROUP_TABLE table;
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0), nodes, elements, segments;
  std::vector<double> T, U, D, L;
  std::vector<float> node_arc, end_arc;
  std::vector<double> F, x, Ch, u0;
  std::vector<std::int32_t> zones;
  std::vector<float> fhat;
  int nextra = 0;
  VivResponseModel m;
  VivFrequencyState s;
  VivCandidate c;
};

// Builds the case for nel elements at the first request and returns the same object afterwards.
// The benchmark library may call a function several times to find its repetition count, and the
// benchmarks share the line lengths, so this spares repeated assembly. The price is shared state:
// what one benchmark leaves in s, F, x or Ch is what the next one finds.
IterationCase& iteration_case(int nel) {
  static std::map<int, std::unique_ptr<IterationCase>> cache;
  auto& slot = cache[nel];
  if (slot) return *slot;
  // The cases of different lengths share one print unit, so only the first of them opens it.
  if (!unit_connected(kQuietUnit)) unit_open(kQuietUnit, "/dev/null", UnitOpen{});
  slot = std::make_unique<IterationCase>();
  IterationCase& b = *slot;
  test::BeamSection section;
  section.tension = 1e6;
  b.line = test::make_line(nel + 1, nel);
  b.line.set_status(0, {0, 1, 2, 3, 4, 5}, 0);
  // Done before the assembly, so that solver choices from a line built earlier do not carry over
  // to this one.
  reset_solver_dispatch_state();
  b.km = test::assemble_line(b.line, section, 1);
  const int neq = b.km.neq, nsky = b.line.mpar[11];
  b.table.control.response_type = 1;
  b.table.control.water_temperature = 10.0F;
  b.table.response.RELDAM = 0.005F;
  b.table.response.CONLIM = 1.0E-6F;
  b.table.response.MAX_NITER = 100;
  b.table.response.ILIM = 2;
  b.table.response.IPRINT = 1;
  b.keypar[45] = 1;
  for (int k = 1; k <= nel + 1; ++k) {
    b.nodes.push_back(k);
    b.node_arc.push_back(static_cast<float>(k - 1));
    // Entries 0, 4 and 8 of each nine are 1: an identity matrix per node, so local and global axes
    // coincide. The same array serves as TRACON below.
    for (int i = 0; i < 9; ++i) b.T.push_back(i % 4 == 0 ? 1.0 : 0.0);
  }
  for (int e = 1; e <= nel; ++e) {
    b.elements.push_back(e);
    b.segments.push_back(1);
    // Both ends of each element are listed, so end_arc has 2 nel values, while node_arc has nel +
    // 1.
    b.end_arc.insert(b.end_arc.end(), {static_cast<float>(e - 1), static_cast<float>(e)});
  }
  b.U.assign(static_cast<std::size_t>(nel), 1.0);
  b.D.assign(static_cast<std::size_t>(nel), 0.5);
  b.L.assign(static_cast<std::size_t>(nel), 1.0);
  VivResponseModel& m = b.m;
  m.table = &b.table;
  m.NEQ = neq;
  m.NSKY = nsky;
  m.LCONS = 1;
  m.keypar = b.keypar;
  m.MPAR = b.line.mpar;
  m.MNPC = b.line.melnod;
  m.MPMNPC = b.line.mpmnpc;
  m.MADOF = b.line.madof;
  m.MCEQ = b.line.mceqdf;
  m.MPMCEQ = b.line.mpmceq;
  m.MEQN = b.line.meqn;
  // The skyline pointers are the first NEQ entries of mstruc; the span leaves out the rest.
  m.MSKY = std::span<const std::int32_t>(b.km.mstruc).first(static_cast<std::size_t>(neq));
  m.TCEQ = b.line.tceq;
  m.K = b.km.k;
  m.NNOD = nel + 1;
  m.NELV = nel;
  m.nodes = b.nodes;
  m.elements = b.elements;
  m.segments = b.segments;
  m.T = b.T;
  m.U = b.U;
  m.D = b.D;
  m.L = b.L;
  m.statistics[1] = 0.5;
  m.rho = 1025.0F;
  m.f = 1.0F;
  m.water_temperature = 10.0F;
  m.node_arc = b.node_arc;
  m.end_arc = b.end_arc;
  m.TRACON = b.T;
  m.lpri = m.lcon = kQuietUnit;
  // Two doubles per equation, real and imaginary part side by side; x takes the same shape.
  b.F.assign(2 * static_cast<std::size_t>(neq), 0.0);
  b.x = b.F;
  b.Ch.assign(static_cast<std::size_t>(nsky), 0.0);
  b.zones.assign(static_cast<std::size_t>(nel), 0);
  b.fhat.assign(static_cast<std::size_t>(nel), 0.172F);
  b.s.size_for(m, b.table.response.MAX_NITER);
  b.s.start_frequency();
  // A half sine of 0.25 across the flow (global z) as the working response.
  b.u0.assign(2 * static_cast<std::size_t>(neq), 0.0);
  // Starts at node 2, as node 1 is clamped. The sine is 1 at mid-length (node 101 of 201 gives
  // 0.25) and practically zero at the far end.
  for (int k = 2; k <= nel + 1; ++k) {
    // The node and the direction are counted from zero here, but the equation number from one,
    // with zero or less for a suppressed freedom. Hence the test and the q - 1; the factor 2
    // selects the real part, and the imaginary parts stay zero.
    const int q = b.line.equation(k - 1, 2);
    if (q > 0)
      b.u0[2 * static_cast<std::size_t>(q - 1)] = 0.25 * std::sin(std::numbers::pi * (k - 1) / nel);
  }
  // Set after size_for and start_frequency, so that neither can replace the working response.
  b.s.u = b.u0;
  b.c.k = 1;
  b.c.omega = 1.0;
  b.c.F = b.F;
  b.c.x = b.x;
  b.c.Ch = b.Ch;
  b.c.M = b.km.m;
  b.c.zones = b.zones;
  b.c.fhat = b.fhat;
  b.c.NEXTRA = &b.nextra;
  // Gives 2 x 0.005 = 0.01, which the benchmarks that call HARMAT themselves pass on to it.
  b.s.alpha2 = 2.0F * b.table.response.RELDAM;
  return b;
}

void set_counters(benchmark::State& st, const IterationCase& b) {
  st.counters["NEQ"] = b.m.NEQ;
}

void BM_ResponseIteration(benchmark::State& st) {
  IterationCase& b = iteration_case(static_cast<int>(st.range(0)));
  KVXCTL kvx;
  for (auto _ : st) {
    // Every iteration from the same working response, so that each one
    // loads the line and solves (a copy of 2 NEQ values).
    std::copy(b.u0.begin(), b.u0.end(), b.s.u.begin());
    // The counter and the flag are part of the shared state as well, so they are reset with the
    // response and every pass enters FIXPTN on the same terms.
    b.s.iteration = 5;
    b.s.relax = false;
    int ierr = 0;
    FIXPTN(b.m, b.s, b.c, kvx, false, ierr);
    if (ierr != 0) st.SkipWithError("FIXPTN failed");
    benchmark::DoNotOptimize(b.x.data());
  }
  set_counters(st, b);
}

void BM_ResponseUpdate(benchmark::State& st) {
  IterationCase& b = iteration_case(static_cast<int>(st.range(0)));
  // Needed because another benchmark on the same case may have left a different response in s.u.
  // Copying once, before the loop, keeps it out of the measured time.
  std::copy(b.u0.begin(), b.u0.end(), b.s.u.begin());
  for (auto _ : st) {
    int ierr = 0;
    UPDATE(b.m, b.s, b.c, ierr);
    benchmark::DoNotOptimize(b.F.data());
  }
  set_counters(st, b);
}

void BM_ResponseHarmat(benchmark::State& st) {
  IterationCase& b = iteration_case(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    int ierr = 0;
    // Ch is read as the shared case holds it: the zeros from the set-up, or what the last UPDATE
    // left there.
    HARMAT(b.s.A, b.s.coupling_complex, b.m.K, b.s.coupling, b.c.M, b.c.Ch, 0.0F, b.s.alpha2,
           b.c.omega, b.m.NSKY, b.m.NEQ, 0, 1, b.m.MSKY, kQuietUnit, ierr);
    benchmark::DoNotOptimize(b.s.A.data());
  }
  set_counters(st, b);
}

void BM_ResponseHarmatComsol(benchmark::State& st) {
  IterationCase& b = iteration_case(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    int ierr = 0, eq = 0;
    HARMAT(b.s.A, b.s.coupling_complex, b.m.K, b.s.coupling, b.c.M, b.c.Ch, 0.0F, b.s.alpha2,
           b.c.omega, b.m.NSKY, b.m.NEQ, 0, 1, b.m.MSKY, kQuietUnit, ierr);
    // COMSOL takes the right-hand side in x and returns the solution there. Rebuilding A and
    // reloading F before each call makes every pass factorise and solve the same system; without
    // this the next pass would start from the previous solution.
    std::copy(b.F.begin(), b.F.end(), b.x.begin());
    COMSOL(b.s.A, b.x, b.m.MSKY, 1.0E-6, 2 * b.m.NEQ, 1, kQuietUnit, 3, eq, ierr);
    if (ierr != 0) st.SkipWithError("COMSOL failed");
    benchmark::DoNotOptimize(b.x.data());
  }
  set_counters(st, b);
}

// Times the three steps with clock readings that adjoin, so the shares add up to 1 apart from
// rounding. They are shares of this sum, not of a FIXPTN call, whose other work is not run here.
void BM_ResponseIterationShares(benchmark::State& st) {
  IterationCase& b = iteration_case(static_cast<int>(st.range(0)));
  using Clock = std::chrono::steady_clock;
  double update = 0.0, harmat = 0.0, comsol = 0.0, total = 0.0;
  for (auto _ : st) {
    // Lies before the first clock reading, so restoring the response counts in no share. The copy
    // of F into x further down lies between t2 and t3 and counts towards COMSOL.
    std::copy(b.u0.begin(), b.u0.end(), b.s.u.begin());
    int ierr = 0, eq = 0;
    const auto t0 = Clock::now();
    UPDATE(b.m, b.s, b.c, ierr);
    const auto t1 = Clock::now();
    HARMAT(b.s.A, b.s.coupling_complex, b.m.K, b.s.coupling, b.c.M, b.c.Ch, 0.0F, b.s.alpha2,
           b.c.omega, b.m.NSKY, b.m.NEQ, 0, 1, b.m.MSKY, kQuietUnit, ierr);
    const auto t2 = Clock::now();
    std::copy(b.F.begin(), b.F.end(), b.x.begin());
    COMSOL(b.s.A, b.x, b.m.MSKY, 1.0E-6, 2 * b.m.NEQ, 1, kQuietUnit, 3, eq, ierr);
    const auto t3 = Clock::now();
    if (ierr != 0) st.SkipWithError("COMSOL failed");
    benchmark::DoNotOptimize(b.x.data());
    update += std::chrono::duration<double>(t1 - t0).count();
    harmat += std::chrono::duration<double>(t2 - t1).count();
    comsol += std::chrono::duration<double>(t3 - t2).count();
    total += std::chrono::duration<double>(t3 - t0).count();
  }
  set_counters(st, b);
  // Ratios of the times summed over all passes, not means of the ratios of single passes.
  st.counters["share_update"] = update / total;
  st.counters["share_harmat"] = harmat / total;
  st.counters["share_comsol"] = comsol / total;
}

// All five benchmarks use the same three lengths and so work on the same three cached cases.
BENCHMARK(BM_ResponseIteration)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseUpdate)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseHarmat)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseHarmatComsol)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResponseIterationShares)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
