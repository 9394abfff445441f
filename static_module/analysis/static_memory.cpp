#include "static_module/analysis/static_memory.h"

#include <algorithm>
#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"

namespace tendra {

namespace {
constexpr int kPositions = 375, kWallPoints = 376, kWorking = 377;
}  // namespace

int static_crs0_data(std::span<std::int32_t> IWA, std::span<double> CRSDAT,
                     std::span<const std::int32_t> IASNC, int NSEG, StaticCrs0& OUT) {
  OUT.data = Crs0Data{};
  OUT.mpwall.clear();
  OUT.mpstate.clear();
  ArrayViews v(IWA);
  const std::span<const std::int32_t> pos = v.required_ints(kPositions);
  const std::span<const double> wall = v.required_dbls(kWallPoints);
  const std::span<double> states = v.required_dbls(kWorking);
  if (!v.ok()) return v.failed_array();
  const std::size_t nel = std::min(IASNC.size(), pos.size() / 2);
  OUT.mpwall.assign(static_cast<std::size_t>(std::max(NSEG, 0)), 0);
  OUT.mpstate.assign(IASNC.size(), 0);
  for (std::size_t e = 0; e < nel; ++e) {
    const int seg = IASNC[e], state = pos[2 * e], point = pos[2 * e + 1];
    OUT.mpstate[e] = state;
    // Every element of a segment has the same wall points.
    if (seg < 1 || seg > NSEG || point < 1) continue;
    std::int32_t& first = OUT.mpwall[static_cast<std::size_t>(seg - 1)];
    if (first == 0) first = point;
  }
  OUT.data.CRSDAT = CRSDAT;
  OUT.data.MPWALL = OUT.mpwall;
  OUT.data.WALL = wall;
  OUT.data.MPSTATE = OUT.mpstate;
  OUT.data.MSTATE = states;
  return 0;
}

int copy_material_states(std::span<std::int32_t> IWA, int FROM, int TO, int UNIT) {
  ArrayViews v(IWA);
  const std::span<const double> from = v.required_dbls(FROM);
  const std::span<double> to = v.required_dbls(TO);
  const int absent = !v.ok() ? v.failed_array() : (to.size() < from.size() ? TO : 0);
  if (absent != 0) {
    unit_write(UNIT, Line().A(" *** NONSTA: material state array").I(absent, 5)
                         .A(" is missing or too short").str());
    return absent;
  }
  std::copy(from.begin(), from.end(), to.begin());
  return 0;
}

}  // namespace tendra
