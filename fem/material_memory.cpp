/*
 * Connects stored beam state arrays to the formation model: wall points and material states of
 * stress-strain sections, and the flags and curvature states of the hysteresis. Nothing is
 * computed on the states; the work is size checks, index tables and span assignments. The model
 * receives views, so the memory behind them must stay in place while it is used. The lookup by
 * array number ends in the overload that takes the arrays directly, which bind_material_memory
 * uses too.
 */
#include "fem/material_memory.h"

#include <algorithm>
#include <cstddef>

#include "database/array_views.h"

namespace tendra {

namespace {
constexpr int kCrs0Positions = 375, kCrs0WallPoints = 376, kCrs0Working = 377;
}  // namespace

int crs0_memory_data(std::span<std::int32_t> IWA, std::span<double> CRSDAT,
                     std::span<const std::int32_t> IASNC, int NSEG, Crs0Memory& OUT) {
  OUT.data = Crs0Data{};
  OUT.mpwall.clear();
  OUT.mpstate.clear();
  ArrayViews v(IWA);
  const std::span<const std::int32_t> pos = v.required_ints(kCrs0Positions);
  const std::span<const double> wall = v.required_dbls(kCrs0WallPoints);
  const std::span<double> states = v.required_dbls(kCrs0Working);
  // Checked once after the three lookups; since OUT was cleared first, a failure leaves no spans
  // from an earlier call in it.
  if (!v.ok()) return v.failed_array();
  crs0_memory_data(pos, wall, states, CRSDAT, IASNC, NSEG, OUT);
  return 0;
}

void crs0_memory_data(std::span<const std::int32_t> POS, std::span<const double> WALL,
                      std::span<double> STATES, std::span<double> CRSDAT,
                      std::span<const std::int32_t> IASNC, int NSEG, Crs0Memory& OUT) {
  // POS holds two words per element, state position then wall point. An element beyond the end of
  // POS keeps state 0.
  const std::size_t nel = std::min(IASNC.size(), POS.size() / 2);
  OUT.mpwall.assign(static_cast<std::size_t>(std::max(NSEG, 0)), 0);
  OUT.mpstate.assign(IASNC.size(), 0);
  for (std::size_t e = 0; e < nel; ++e) {
    const int seg = IASNC[e], state = POS[2 * e], point = POS[2 * e + 1];
    OUT.mpstate[e] = state;
    // Every element of a segment has the same wall points.
    if (seg < 1 || seg > NSEG || point < 1) continue;
    // The first positive point wins: elements of segment 2 with points 0, 41 and 41 give mpwall[1]
    // = 41. A segment without one keeps 0.
    std::int32_t& first = OUT.mpwall[static_cast<std::size_t>(seg - 1)];
    if (first == 0) first = point;
  }
  OUT.data.CRSDAT = CRSDAT;
  // Spans are taken only after both vectors have their final size, as a later reallocation would
  // leave them dangling.
  OUT.data.MPWALL = OUT.mpwall;
  OUT.data.WALL = WALL;
  OUT.data.MPSTATE = OUT.mpstate;
  OUT.data.MSTATE = STATES;
}

bool bind_hysteresis_states(std::span<std::int32_t> IWA, int NEL, FormationModel& M) {
  const ArrayViews v(IWA);
  const std::span<std::int32_t> flags = v.ints(kHysteresisFlags);
  const std::span<double> a = v.dbls(kHysteresisStateA), b = v.dbls(kHysteresisStateB);
  // NEL of 0 or less counts as one element, so empty arrays are refused rather than bound.
  const std::size_t n = static_cast<std::size_t>(std::max(NEL, 1));
  if (flags.size() < 6 * n || a.size() < 12 * n || b.size() < 12 * n) return false;
  M.IHFLAG = flags, M.STA = a, M.STB = b;
  return true;
}

bool bind_hysteresis_copies(std::span<const std::int32_t> FLAGS, std::span<const double> A,
                            std::span<const double> B, int NEL, HysteresisCopies& KEEP,
                            FormationModel& M) {
  const std::size_t n = static_cast<std::size_t>(std::max(NEL, 1));
  if (FLAGS.size() < 6 * n || A.size() < 12 * n || B.size() < 12 * n) return false;
  KEEP.flags.assign(FLAGS.begin(), FLAGS.end());
  KEEP.a.assign(A.begin(), A.end()), KEEP.b.assign(B.begin(), B.end());
  // M views the vectors in KEEP; filling KEEP again can move them, after which M must be bound
  // again.
  M.IHFLAG = KEEP.flags, M.STA = KEEP.a, M.STB = KEEP.b;
  return true;
}

void bind_material_memory(std::span<const std::int32_t> POS, std::span<double> WALL,
                          std::span<double> STATES, std::span<double> CRSDAT,
                          std::span<const std::int32_t> IASNC, int NSEG, Crs0Memory& KEEP,
                          FormationModel& M) {
  crs0_memory_data(POS, WALL, STATES, CRSDAT, IASNC, NSEG, KEEP);
  M.crs0 = KEEP.data;
  M.MEMPOS = POS, M.HDIR = WALL, M.HSTATE = STATES;
}

}  // namespace tendra
