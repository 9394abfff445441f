// Vessels and bodies of the static run from the model database of riser
// system IRSBAS (IRSBAS+5 holds the single-riser array numbers IB and RB):
// the vessel positions and headings (array 76) with the vessel names
// (GEVEDA), and the body table TBODY (array 350) with its vessel blocks
// (INITBD).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

inline constexpr int kBodyTableArray = 350;

// Array 76 (6 doubles per vessel: x, y, z, 0, 0, heading in radians) from
// the 4 reals per vessel of RB+6 (only the first vessel for a standard
// system), and NAMES (six characters per vessel) from the two-word keys
// VESKEY: a name beginning "NONE" gets the vessel number in characters 5
// and 6. IERR -1 (reported, label 7000) when the arrays cannot be fetched.
void GEVEDA(std::span<std::int32_t> IWA, int NVES, std::span<double> A76, int IATYPS,
            std::span<const std::int32_t> VESKEY, std::span<std::string> NAMES, int IRSBAS,
            int unit, int& IERR);

// Defines TBODY (array 350, 18 doubles per body: the other bodies of an AR
// system, then one block per vessel; at least 18) and writes the vessel
// blocks (x, y, z, 0, 0, heading in radians). IPTR(350) receives its start.
// IERR negative after a report under "INITBD" at label 200.
void INITBD(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR, int IRSBAS, int unit,
            int& IERR);

}  // namespace tendra
