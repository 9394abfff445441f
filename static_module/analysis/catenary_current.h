// The current profile of the static input as velocity components in the
// plane of a catenary line, ordered by increasing z for the solvers.
#pragma once

#include <span>

namespace tendra {

// Velocity components u(i) = CURFAC*CURVEL(i)*cos(CURDIR(i)) of the NCUR
// levels CURLEV (top down, directions in radians), cut or continued to
// z = -DEPLIM, into VEL and ZLEV (lowest level first, NCURL pairs, room for
// NCUR + 1). NCURL = 1: a uniform current VEL(1) (no level stored); 0: no
// current. IERR -2 (label 7010, profile printed) when the first level lies
// below -DEPLIM, -1 (label 7000) when the interpolation at the limit fails.
void LOCUR(std::span<const float> CURVEL, std::span<const float> CURLEV,
           std::span<const float> CURDIR, int NCUR, float DEPLIM, float CURFAC, int& NCURL,
           std::span<float> VEL, std::span<float> ZLEV, int unit, int& IERR);

}  // namespace tendra
