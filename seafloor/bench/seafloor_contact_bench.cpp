// One iteration of the seafloor data of a pipeline against the gridded
// seafloor: FONDOE per element (two depth lookups, frames, penetrations,
// contact point) on a 2000 x 2000 grid with rotated frames, against a plain
// loop doing the same bilinear lookups and 3-vector algebra with the frame
// rotations precomputed. Run with
//   tendra_seafloor_bench --benchmark_filter=SeafloorContact
// Counters: s_per_element (seconds), and heap_allocations during the timed loop
// (expected 0).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "seafloor/seafloor_geometry.h"

namespace {

// Running count of operator new calls in the whole program, set-up included; the benchmarks
// therefore use the difference between two readings around the timed loop.
std::size_t g_allocations = 0;

}  // namespace

// Counting replacements of the global allocation functions; gcc cannot see
// that the matching new is this one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would be taken for exhausted memory here, so an empty request
  // is raised to one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kGrid = 2000;

// Synthetic seafloor shared by both benchmarks. As the plain lookup applies it, frame holds the
// origin (0-2), a first rotation of 25 degrees (3), offsets of 40 and 30 (4, 5) and a second
// rotation of -15 degrees (7). Grid levels are integers in hundredths of the length unit.
struct Seafloor {
  std::vector<std::int32_t> header{kGrid, kGrid, 250, 250, 0, 0, 0, 250 * (kGrid - 1),
                                   250 * (kGrid - 1), 0};
  std::vector<float> frame{1000.0f, -500.0f, -300.0f, 25.0f, 40.0f, 30.0f, 0.0f, -15.0f, 0, 0};
  std::vector<std::int32_t> grid;
  std::vector<float> rkey = std::vector<float>(11, 0.0f);
  Seafloor() : grid(static_cast<std::size_t>(kGrid) * kGrid) {
    for (int j = 0; j < kGrid; ++j) {
      for (int i = 0; i < kGrid; ++i) {
        // Index i runs fastest, so the neighbour in j lies kGrid entries further on; the plain
        // lookup depends on this order.
        grid[i + static_cast<std::size_t>(kGrid) * j] =
            static_cast<std::int32_t>(800.0 * std::sin(0.01 * i) * std::cos(0.013 * j) - 3 * i);
      }
    }
  }
};

// Built on the first call and then kept. Both benchmarks call it before they read the allocation
// counter, so the grid is not counted.
const Seafloor& seafloor() {
  static const Seafloor s;
  return s;
}

// Nodes of a pipeline of n elements winding over the grid, near its level.
std::vector<double> pipeline(int n) {
  const Seafloor& s = seafloor();
  std::vector<double> x(3 * static_cast<std::size_t>(n + 1));
  const std::vector<float> botpar(10, 0.0f);
  for (int k = 0; k <= n; ++k) {
    const double t = static_cast<double>(k) / n;
    // Grid coordinates: xl runs from 20 to 4920 and yl stays within 1000 to 4000, inside the
    // 4997.5 spanned by 1999 cells of 2.5.
    const double xl = 20 + 4900 * t, yl = 2500 + 1500 * std::sin(6.0 * t);
    // The angles here and the offsets below repeat values of Seafloor::frame and must change with
    // them, or nodes may fall off the grid.
    const double c2 = std::cos(-15 * 0.017453292519943295), s2 = std::sin(-15 * 0.017453292519943295);
    const double c1 = std::cos(25 * 0.017453292519943295), s1 = std::sin(25 * 0.017453292519943295);
    const double u = c2 * xl - s2 * yl + 40, v = s2 * xl + c2 * yl + 30;
    x[3 * k] = c1 * u - s1 * v + 1000;
    x[3 * k + 1] = s1 * u + c1 * v - 500;
    double z = 0;
    std::array<double, 3> nrm{};
    int ierr = 0;
    tendra::GETDEP(x[3 * k], x[3 * k + 1], 1, 1, 0, s.grid, s.frame, s.header, kGrid, kGrid,
                   botpar, s.rkey, z, nrm, -1, ierr);
    // The height swings by 0.3 about the seafloor while the pipe radius is 0.25, so there are
    // elements with both ends, one end and no end in contact.
    x[3 * k + 2] = z + 0.3 * std::sin(0.37 * k);
  }
  return x;
}

const std::array<double, 9> kTel{1, 0, 0, 0, 1, 0, 0, 0, 1};

void BM_SeafloorContact(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Seafloor& s = seafloor();
  const std::vector<double> x = pipeline(n);
  std::array<double, 3> sp1{}, sp2{}, cp{};
  std::array<double, 9> ax1{}, ax2{};
  std::array<double, 2> pen{};
  double sum = 0;
  const std::size_t before = g_allocations;
  for (auto _ : state) {
    for (int e = 0; e < n; ++e) {
      // Neighbouring elements share a node: element e reads nodes e and e + 1, counted from one in
      // the call below.
      const std::span<const double> c1(&x[3 * e], 3), c2(&x[3 * e + 3], 3);
      int ierr = 0;
      tendra::FONDOE(1, s.rkey, s.grid, kGrid, kGrid, s.frame, s.header, 0.25f, e + 1, e + 2, c1,
                     c2, sp1, sp2, cp, ax1, ax2, pen, kTel, -1, ierr);
      // Marking the results as used keeps the optimiser from dropping work whose output is not
      // read again.
      benchmark::DoNotOptimize(sp1);
      benchmark::DoNotOptimize(sp2);
      benchmark::DoNotOptimize(ax1);
      benchmark::DoNotOptimize(ax2);
      benchmark::DoNotOptimize(cp);
      sum += pen[0] + pen[1];
    }
    benchmark::DoNotOptimize(sum);
  }
  // Taken before the counters below are inserted, which allocate.
  const std::size_t allocations = g_allocations - before;
  // The value is multiplied by the iterations, divided by the measured time and then inverted:
  // 1000 elements, 10 iterations and 0.02 s give 2e-6 s per element.
  state.counters["s_per_element"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
  state.counters["heap_allocations"] = static_cast<double>(allocations);
}

// The same work with the rotations precomputed and everything inline.
void BM_SeafloorContactPlain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Seafloor& s = seafloor();
  const std::vector<double> x = pipeline(n);
  const double d = 0.017453292519943295;
  const double c1 = std::cos(s.frame[3] * d), s1 = std::sin(s.frame[3] * d);
  const double c2 = std::cos(s.frame[7] * d), s2 = std::sin(s.frame[7] * d);
  // Cell size and pipe radius; they must agree with the grid header (250 hundredths) and the 0.25f
  // handed to FONDOE for the two benchmarks to be comparable.
  const double dg = 2.5, r = 0.25;
  double sum = 0;
  const auto lookup = [&](double X, double Y, double& z, std::array<double, 3>& nrm) {
    const double dx = X - s.frame[0], dy = Y - s.frame[1];
    // Global to grid axes: origin, first rotation, offset, second rotation, undoing in reverse
    // order what pipeline() applied.
    const double u = c1 * dx + s1 * dy - s.frame[4], v = -s1 * dx + c1 * dy - s.frame[5];
    const double xl = c2 * u + s2 * v, yl = -s2 * u + c2 * v;
    const double rx = xl / dg, ry = yl / dg;
    // The clamp keeps all four corners of the cell inside the grid. A point outside is
    // extrapolated from the edge cell: rx = 2000.4 gives i = 1998 and fx = 2.4.
    const int i = std::min(std::max(static_cast<int>(rx), 0), kGrid - 2);
    const int j = std::min(std::max(static_cast<int>(ry), 0), kGrid - 2);
    const double fx = rx - i, fy = ry - j;
    const std::int32_t* g = &s.grid[i + static_cast<std::size_t>(kGrid) * j];
    const double d00 = g[0], d10 = g[1], d01 = g[kGrid], d11 = g[kGrid + 1];
    z = ((1 - fx) * (1 - fy) * d00 + fx * (1 - fy) * d10 + (1 - fx) * fy * d01 + fx * fy * d11) /
            100.0 +
        s.frame[2];
    // Minus the surface gradient, which with a third component of 1 is the upward normal before
    // scaling.
    const double gx = -((1 - fy) * (d10 - d00) + fy * (d11 - d01)) / (100.0 * dg);
    const double gy = -((1 - fx) * (d01 - d00) + fx * (d11 - d10)) / (100.0 * dg);
    // Both rotations are about the vertical, so they turn just the horizontal part back to global
    // axes; the length l is at least 1 and the division cannot fail.
    const double p = c2 * gx - s2 * gy, q = s2 * gx + c2 * gy;
    const double nx = c1 * p - s1 * q, ny = s1 * p + c1 * q;
    const double l = std::sqrt(nx * nx + ny * ny + 1.0);
    nrm = {nx / l, ny / l, 1.0 / l};
  };
  std::array<double, 3> sp1{}, sp2{}, cp{};
  std::array<double, 9> ax1{}, ax2{};
  std::array<double, 2> pen{};
  const std::size_t before = g_allocations;
  for (auto _ : state) {
    for (int e = 0; e < n; ++e) {
      const double* a = &x[3 * e];
      const double* b = &x[3 * e + 3];
      const double ev[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      double gap[2];
      for (int k = 0; k < 2; ++k) {
        const double* c = k == 0 ? a : b;
        std::array<double, 3>& sp = k == 0 ? sp1 : sp2;
        std::array<double, 9>& ax = k == 0 ? ax1 : ax2;
        double z = 0;
        std::array<double, 3> nrm{};
        lookup(c[0], c[1], z, nrm);
        sp = {c[0], c[1], z};
        // The vertical distance is projected on the normal before the radius is added: an axis 0.1
        // above a flat seafloor gives -0.1 + 0.25 = 0.15.
        pen[k] = std::max(0.0, (z - c[2]) * nrm[2] + r);
        gap[k] = (c[2] - r) - z;
        // Lateral axis as normal x element direction. It would vanish for an element along the
        // normal, but the nodes advance steadily across the grid.
        double t2[3] = {nrm[1] * ev[2] - nrm[2] * ev[1], nrm[2] * ev[0] - nrm[0] * ev[2],
                        nrm[0] * ev[1] - nrm[1] * ev[0]};
        const double l = std::sqrt(t2[0] * t2[0] + t2[1] * t2[1] + t2[2] * t2[2]);
        for (double& v : t2) v /= l;
        // Stored by rows, with the axial direction (lateral x normal), the lateral axis and the
        // normal as columns.
        ax = {t2[1] * nrm[2] - t2[2] * nrm[1], t2[0], nrm[0], t2[2] * nrm[0] - t2[0] * nrm[2],
              t2[1], nrm[1], t2[0] * nrm[1] - t2[1] * nrm[0], t2[2], nrm[2]};
      }
      if (pen[0] > 0 && pen[1] > 0) {
        for (int j = 0; j < 3; ++j) cp[j] = 0.5 * (a[j] + b[j]);
      } else if (pen[0] > 0 || pen[1] > 0) {
        // Zero of the gap interpolated along the element: gaps of -0.05 and 0.15 give f = 0.25, a
        // quarter of the way from the first end.
        const double f = -gap[0] / (gap[1] - gap[0]);
        for (int j = 0; j < 3; ++j) cp[j] = a[j] + f * ev[j];
      } else {
        cp = {0, 0, 0};
      }
      benchmark::DoNotOptimize(sp1);
      benchmark::DoNotOptimize(sp2);
      benchmark::DoNotOptimize(ax1);
      benchmark::DoNotOptimize(ax2);
      benchmark::DoNotOptimize(cp);
      sum += pen[0] + pen[1];
    }
    benchmark::DoNotOptimize(sum);
  }
  // Taken before the counters below are inserted, which allocate.
  const std::size_t allocations = g_allocations - before;
  state.counters["s_per_element"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
  state.counters["heap_allocations"] = static_cast<double>(allocations);
}

}  // namespace

BENCHMARK(BM_SeafloorContact)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SeafloorContactPlain)->Arg(1000)->Arg(10000)->Arg(100000);

BENCHMARK_MAIN();
