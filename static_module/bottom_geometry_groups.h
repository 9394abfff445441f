// Readers of the groups that name outside files for the static analysis:
// the stressfree start configuration (recorded only) and the 3-D bottom
// geometry (read at once into arrays 335, 336 and 337 of the work array).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Arrays of the 3-D seafloor: 335 integer header (40 words), 336 reference
// systems (10 reals), 337 the grid values row after row (hundredths).
inline constexpr int kBottomHeaderArray = 335;
inline constexpr int kBottomSystemArray = 336;
inline constexpr int kBottomGridArray = 337;

// DEFINE STRESSFREE CONFIGURATION: 22 integers (20, the 80-character name
// packed, the format code) from ipint. IERR -1 (label 7000) for the name
// card, -3 (label 7020) for a format code other than 1; -2 when the store is
// full.
void LOSGB8(std::span<std::int32_t> INTINP, int& ipint, int unit, int& IERR);

// DEFINE 3-D BOTTOM GEOMETRY: opens the seafloor file on unit 50, reads and
// checks the grid and defines arrays 335 to 337. The card reader reads the
// input file again on return, with the next identifier card current, and
// the seafloor file is closed on every path. IERR as the failure table:
// -2 (7010) no file, -3 (7020) card reader or a line of the file longer
// than the card (refused with its line number), -8 (7050) inconsistent grid or
// a spacing that is not a whole number of hundredths, -6 (337) close, -5
// (array number) definition.
void LOSGB9(std::span<std::int32_t> IWA, int unit, int& IERR);

}  // namespace tendra
