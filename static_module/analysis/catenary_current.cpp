/*
 * Projects a top-down current profile onto the plane of the line and rebuilds it bottom-up so that
 * it starts at the depth limit. A profile that ends above the limit is continued with its deepest
 * velocity; one that reaches below it is cut by interpolation.
 */
#include "static_module/analysis/catenary_current.h"

#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

void LOCUR(std::span<const float> CURVEL, std::span<const float> CURLEV,
           std::span<const float> CURDIR, int NCUR, float DEPLIM, float CURFAC, int& NCURL,
           std::span<float> VEL, std::span<float> ZLEV, int unit, int& IERR) {
  IERR = 0;
  NCURL = 0;
  if (std::fabs(CURFAC) <= 1.0e-6F || NCUR < 1) return;
  const f1view<const float> vel_in(CURVEL), lev(CURLEV), dir(CURDIR);
  const f1view<float> vel(VEL), z(ZLEV);
  const auto u = [&](int i) { return CURFAC * vel_in(i) * std::cos(dir(i)); };
  if (NCUR == 1) {
    vel(1) = u(1);
    // A lone velocity too small to matter reports no current, though VEL(1) is still written.
    NCURL = std::fabs(vel(1)) > 1.0e-6F ? 1 : 0;
    return;
  }
  const float zlim = -DEPLIM;
  if (lev(1) < zlim) {
    IERR = -2;
    ERRRTN("LOCUR", 7010, unit, IERR);
    unit_write(unit, "");
    unit_write(unit, "");
    unit_write(unit, Line().X(7).A("IMPOSSIBLE CURRENT PROFILE :").str());
    unit_write(unit, Line().X(7).A(" WATER DEPTH : ").F(DEPLIM, 12, 4).str());
    unit_write(unit, Line().X(7).A("Z-COORD").X(5).A("CURRENT VELOCITY").str());
    Line pairs;
    for (int i = 1; i <= NCUR; ++i) pairs.X(5).F(lev(i), 12, 4).X(5).F(vel_in(i), 12, 4);
    unit_write(unit, pairs.str());
    return;
  }
  if (lev(NCUR) > zlim) {
    // The deepest given velocity is continued down to the limit.
    NCURL = NCUR + 1;
    for (int i = 1; i <= NCUR; ++i) {
      z(NCUR + 2 - i) = lev(i);
      vel(NCUR + 2 - i) = u(i);
    }
    // The reversed copy left slot 1 free: levels 0 and -50 with DEPLIM 100 give -100, -50, 0.
    z(1) = zlim;
    vel(1) = vel(2);
    return;
  }
  // The scan stops inside the table, because the branch above has ensured that lev(NCUR) is at or
  // below zlim.
  int k = 1;
  while (lev(k) > zlim) ++k;
  NCURL = k;
  for (int i = 1; i <= k; ++i) {
    z(k + 1 - i) = lev(i);
    vel(k + 1 - i) = u(i);
  }
  if (NCURL > 1 && z(1) < zlim) {
    float v = 0.0F;
    int icheck = 0;
    // Interpolate while z(1) still holds the level below the limit; replacing it first would
    // falsify the table.
    const float at = zlim;
    LININT(VEL.first(static_cast<std::size_t>(k)), std::span<float>(&v, 1),
           ZLEV.first(static_cast<std::size_t>(k)), std::span<const float>(&at, 1), k, 1, icheck,
           unit, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRRTN("LOCUR", 7000, unit, IERR);
      return;
    }
    z(1) = zlim;
    vel(1) = v;
  }
}

}  // namespace tendra
