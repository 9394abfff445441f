// The current of the static run as system arrays: the profiles of a
// spatially varying current turned into level, direction and speed tables
// with the unit normals of the polyline through the profile positions.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Profiles IFIRST..IFIRST+NP-1 (NLEV levels each; LEVELS three reals per
// level, level, direction in degrees, speed, in blocks of NBLOCK levels per
// profile; PROFILES three reals per profile, words 2 and 3 its x and y) into
// CURLEV, CURDIR (radians) and the first half of CURVEL, with the second
// half (from OFFSET + 1) cleared; IPOINT one start per profile and one
// more; POS the positions; SEGNRM the unit normals (-dy, dx)/L of the NP - 1
// segments between them; NODNRM the normals at the positions. IERR 0.
void GECUDA(int IFIRST, int NBLOCK, int OFFSET, int NP, std::span<const std::int32_t> NLEV,
            std::span<const float> LEVELS, std::span<const float> PROFILES,
            std::span<float> CURLEV, std::span<float> CURDIR, std::span<float> CURVEL,
            std::span<std::int32_t> IPOINT, std::span<float> POS, std::span<float> SEGNRM,
            std::span<float> NODNRM, int& IERR);

}  // namespace tendra
