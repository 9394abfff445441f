// BM_Fodhf/<strips>/<reference>: one dynamic FODHF call (kinematics type 2,
// velocity, acceleration and elevation of every strip from the value store)
// of a body whose submerged members hold 10 strips each, against a plain
// loop (reference 1) that runs the same strip formulas with the kinematics
// read by direct index from an array. Items are strips, so the time per
// strip shows whether the store fetch stays flat as the body grows.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "bodies/forces/dhf_forces.h"
#include "bodies/forces/dhf_kinematics.h"
#include "bodies/forces/dhf_mass.h"

namespace {

using tendra::ComponentStore;

constexpr int kStripsPerElement = 10;

struct Body {
  int nel = 0;
  std::vector<std::int32_t> k, groups, directory, ids;
  std::vector<float> r, t, values;
  std::vector<tendra::StripKinematics> direct;
  std::array<float, 12> state{};
  std::array<float, 9> gamma = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, 6> velloc{};
  std::array<float, 6> fslam{}, fwave{}, fvol{}, total{};
  std::array<float, 36> amass{};
  ComponentStore store;

  explicit Body(int strips) : nel(strips / kStripsPerElement) {
    groups = {nel, 0};
    state[6] = 0.8F;
    state[8] = -0.2F;
    velloc[5] = 0.01F;
    for (int e = 1; e <= nel; ++e) {
      // Inclined members around the body, all under water.
      const float x = static_cast<float>(e % 37) - 18.0F, y = static_cast<float>(e % 23) - 11.0F;
      const std::int32_t rec[8] = {kStripsPerElement, 0, 0, 0, 1, 2, 0, 0};
      k.insert(k.end(), rec, rec + 8);
      const float re[20] = {0.5F, 80.0F, x, y, -30.0F, x + 3.0F, y - 2.0F, -12.0F, 0, 0, 0,
                            1.0F, 1.2F, 1.2F, 0.1F, 0.1F, 0.1F, 5.0F, 50.0F, 50.0F};
      r.insert(r.end(), re, re + 20);
      const float axes[9] = {0.0F, 0.0F, 1.0F, 0.0F, 1.0F, 0.0F, -1.0F, 0.0F, 0.0F};
      t.insert(t.end(), axes, axes + 9);
      for (int i = 1; i <= kStripsPerElement; ++i) {
        tendra::StripKinematics kin;
        const float phase = 0.01F * static_cast<float>(e * kStripsPerElement + i);
        kin.vel[0] = 0.5F + phase;
        kin.vel[2] = 0.2F - phase;
        kin.acc[0] = 0.1F;
        kin.acc[2] = -0.05F;
        kin.eta = 0.3F;
        direct.push_back(kin);
        for (int c = 1; c <= 7; ++c) {
          ids.push_back(10000 * e + 10 * i + c);
          values.push_back(c <= 3 ? kin.vel[c - 1] : c <= 6 ? kin.acc[c - 4] : kin.eta);
        }
      }
    }
    // Kind 4 of body 1 holds every strip identifier; one storage step.
    constexpr int kinds = 5;
    directory.assign(2 * kinds * 2, 0);
    directory[2 * 3] = static_cast<std::int32_t>(ids.size());
    directory[2 * 3 + 1] = 1;
    store = ComponentStore{directory, ids, kinds, 1, values};
  }

  void fodhf() {
    int ierr = 0;
    tendra::FODHF(1, k, r, {}, 0, 1025.0F, 9.81F, 3, 1, groups, {}, {}, t, fslam, fwave, fvol,
                  amass, state, gamma, total, velloc, 1, store, 1, 0.0F, 1.0F, 0, 0, 6, ierr);
    if (ierr != 0) std::abort();
  }

  // The strip formulas with the kinematics by direct index.
  void plain() {
    fslam.fill(0.0F);
    fwave.fill(0.0F);
    fvol.fill(0.0F);
    tendra::DhfBodyState b{0, 1025.0F, 9.81F, 3, 0.0F, 1.0F, {}, {}, state, gamma,
                           {0.0F, 0.0F, 0.0F}, fslam, fwave, fvol, amass};
    b.omega[2] = velloc[5];
    int ierr = 0;
    for (int e = 1; e <= nel; ++e) {
      const auto kr = std::span<const std::int32_t>(k).subspan(static_cast<std::size_t>(8 * (e - 1)), 8);
      const auto rr = std::span<const float>(r).subspan(static_cast<std::size_t>(20 * (e - 1)), 20);
      const auto tr = std::span<const float>(t).subspan(static_cast<std::size_t>(9 * (e - 1)), 9);
      for (int i = 1; i <= kStripsPerElement; ++i) {
        float result = 0.0F;
        tendra::dhf_strip_loads(b, kr, rr, tr, i,
                                direct[static_cast<std::size_t>((e - 1) * kStripsPerElement + i - 1)],
                                result, 6, ierr);
        benchmark::DoNotOptimize(result);
      }
    }
    if (ierr != 0) std::abort();
    for (int c = 0; c < 6; ++c)
      total[static_cast<std::size_t>(c)] = fslam[static_cast<std::size_t>(c)] +
                                           fwave[static_cast<std::size_t>(c)] +
                                           fvol[static_cast<std::size_t>(c)];
  }
};

void BM_Fodhf(benchmark::State& st) {
  const int strips = static_cast<int>(st.range(0));
  const bool reference = st.range(1) == 1;
  tendra::dhf_kinematics_reset();
  Body b(strips);
  // The index is built at the first call; the run measures the steady state.
  b.fodhf();
  for (auto _ : st) {
    if (reference) {
      b.plain();
    } else {
      b.fodhf();
    }
    benchmark::DoNotOptimize(b.total);
  }
  st.SetItemsProcessed(st.iterations() * strips);
}

BENCHMARK(BM_Fodhf)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
