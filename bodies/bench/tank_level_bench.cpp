// BM_TankLevel/<parts>/<reference>: one TDMASS of a body with one computed
// tank of 1 or 5 parts at heel 10 degrees and trim 2 degrees, its geometry
// cached (reference 0), against a plain loop (reference 1) that clips the
// same cached station polygons at the same surface (Sutherland-Hodgman),
// measures them (shoelace) and sums them by trapezoids as often as the level
// search evaluates. The counters give the component evaluations and level
// evaluations per search.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/rotation_tables.h"
#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/tank_liquid.h"
#include "bodies/compartments/tank_volumes.h"

namespace {

using tendra::TankGeometryCache;
using tendra::TankLibrary;

// Part records (kind, add, x, y, z, axis, length, breadth or d1, height or
// d2) in tank axes.
std::vector<std::array<float, 9>> tank_parts(int n) {
  std::vector<std::array<float, 9>> all = {
      {2, 1, 0.0F, 0.0F, -6.0F, 0.0F, 40.0F, 16.0F, 12.0F},    // across the centre plane
      {2, 1, 4.0F, 12.0F, -6.0F, 0.0F, 10.0F, 8.0F, 6.0F},     // a side room
      {2, -1, -12.0F, 2.0F, -6.0F, 0.0F, 4.0F, 4.0F, 4.0F},    // cut out
      {1, -1, -15.0F, -4.0F, 0.0F, 1.0F, 30.0F, 2.0F, 2.0F},   // pipe along x
      {1, -1, 10.0F, -8.0F, -3.0F, 2.0F, 16.0F, 3.0F, 3.0F}};  // pipe along y
  all.resize(static_cast<std::size_t>(n));
  return all;
}

struct Body {
  std::vector<int> itdm;
  std::vector<float> rtdm;
  std::array<float, 6> state{};
  std::array<float, 9> rot{};
  std::array<float, 108> masbdy{};

  explicit Body(int nparts) {
    const auto parts = tank_parts(nparts);
    itdm = {2, 1, 1, 0, 0, 0, nparts, 9, 0, 1};
    rtdm = {0, 0, 0, 0, 0, 1.0E6F, 0, 0, 1.025F, 0, 0, 0, 0, 1,
            0, 0, 0, 1, 0, 0,      0, 1, 0,      0, 0, 0, -1};
    for (const auto& p : parts) rtdm.insert(rtdm.end(), p.begin(), p.end());
    const float d = 3.1415927F / 180.0F;
    state = {0, 0, 0, 10.0F * d, -2.0F * d, 0};
    std::array<float, 6> sc{};
    tendra::EULMTS(std::array<float, 3>{state[3], state[4], state[5]}, sc, rot);
  }

  void tdmass() {
    int ierr = 0;
    tendra::TDMASS(1, 1, 5, 0.0F, rot, masbdy, tendra::BodyTanks{1, 1}, 1, state, itdm, rtdm, 1, 0,
                   6, 6, ierr);
    if (ierr != 0) std::abort();
  }
};

// First set-up: the model built and the mass set to 40 % of the capacity.
Body& prepared(int nparts) {
  static std::array<Body*, 6> bodies{};
  Body*& b = bodies[static_cast<std::size_t>(nparts)];
  if (b == nullptr) {
    tendra::tank_library_reset();
    b = new Body(nparts);
    b->tdmass();
    b->rtdm[10] = 0.4F * b->rtdm[5];
    b->tdmass();
  }
  return *b;
}

// The plain loop over one item's cached polygons below the plane.
double plain_volume(const TankGeometryCache& c, const std::array<double, 4>& P) {
  std::array<float, 2 * 64> in{}, out{};
  double volume = 0.0, last_x = 0.0, last_a = 0.0;
  bool have = false;
  for (int k = 0; k < c.nst; ++k) {
    const int np = c.np[static_cast<std::size_t>(k)];
    const double x = c.xst[static_cast<std::size_t>(k)];
    double area = 0.0;
    if (np > 0) {
      const double z0 = (P[3] - P[0] * x) / P[2];
      const double slope = -P[1] / P[2];
      const auto below = [&](float u, float v) { return v <= z0 + slope * u; };
      int n = 0;
      for (int p = 0; p < np - 1; ++p) {
        const std::size_t a = static_cast<std::size_t>(2 * (25 * k + p));
        const float u1 = c.uv[a], v1 = c.uv[a + 1], u2 = c.uv[a + 2], v2 = c.uv[a + 3];
        const bool in1 = below(u1, v1), in2 = below(u2, v2);
        if (in1) {
          out[static_cast<std::size_t>(2 * n)] = u1;
          out[static_cast<std::size_t>(2 * n + 1)] = v1;
          ++n;
        }
        if (in1 != in2) {
          const double f1 = v1 - z0 - slope * u1, f2 = v2 - z0 - slope * u2;
          const double t = f1 / (f1 - f2);
          out[static_cast<std::size_t>(2 * n)] = static_cast<float>(u1 + t * (u2 - u1));
          out[static_cast<std::size_t>(2 * n + 1)] = static_cast<float>(v1 + t * (v2 - v1));
          ++n;
        }
      }
      double cy = 0.0, cz = 0.0;
      for (int p = 0; p < n; ++p) {
        const int q = (p + 1) % n;
        const double cr =
            out[static_cast<std::size_t>(2 * p)] * out[static_cast<std::size_t>(2 * q + 1)] -
            out[static_cast<std::size_t>(2 * q)] * out[static_cast<std::size_t>(2 * p + 1)];
        area += cr;
        cy += cr * (out[static_cast<std::size_t>(2 * p)] + out[static_cast<std::size_t>(2 * q)]);
        cz += cr *
              (out[static_cast<std::size_t>(2 * p + 1)] + out[static_cast<std::size_t>(2 * q + 1)]);
      }
      area /= 2.0;
      benchmark::DoNotOptimize(cy);
      benchmark::DoNotOptimize(cz);
      benchmark::DoNotOptimize(in);
    }
    if (have) volume += (x - last_x) * (area + last_a) / 2.0;
    last_x = x;
    last_a = area;
    have = true;
  }
  return volume;
}

void BM_TankLevel(benchmark::State& state) {
  const int nparts = static_cast<int>(state.range(0));
  const bool reference = state.range(1) == 1;
  Body& b = prepared(nparts);
  TankLibrary& lib = tendra::tank_library();
  // Evaluations of one search, counted once.
  lib.evaluations = 0;
  b.tdmass();
  const long long per_search = lib.evaluations;
  const tendra::TankRecord& t = lib.tank(1);
  int items = 0;
  for (std::size_t e = 0; e < t.compartment.members.size(); ++e) {
    if (t.compartment.members[e] == 0) continue;
    items += t.compartment.kinds[e] == tendra::kKindPair ? 2 : 1;
  }
  const long long searches = per_search / items;
  const std::array<double, 4> plane = tendra::compartment::cmp().FSPLN;
  for (auto _ : state) {
    if (!reference) {
      b.tdmass();
      continue;
    }
    double sum = 0.0;
    for (long long s = 0; s < searches; ++s) {
      for (std::size_t e = 0; e < t.compartment.members.size(); ++e) {
        const int j = std::abs(t.compartment.members[e]);
        if (j == 0) continue;
        const int kind = t.compartment.kinds[e];
        const auto& items_of = kind == tendra::kKindCylinder ? t.cylinders : t.components;
        const TankGeometryCache& c = items_of[static_cast<std::size_t>(j - 1)].geometry;
        std::array<double, 4> p = plane;
        if (kind != tendra::kKindMirrored) sum += plain_volume(c, p);
        if (kind == tendra::kKindMirrored || kind == tendra::kKindPair) {
          p[1] = -p[1];
          sum += plain_volume(c, p);
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["component_evaluations"] = static_cast<double>(per_search);
  state.counters["level_evaluations"] = static_cast<double>(searches);
}

BENCHMARK(BM_TankLevel)->Args({1, 0})->Args({1, 1})->Args({5, 0})->Args({5, 1});

}  // namespace

