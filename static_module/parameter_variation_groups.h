// Readers of section C: the parameter variation definition, the static
// offset, current and force increments, and the print control of the
// variation. Each stores from the next free positions of the input stores
// INTINP and REAINP (whole arrays, element 1 first), advances them, echoes
// the group and leaves the next identifier card current. A group that would
// pass the end of a store is refused with status -2 and the reserved-space
// message. Angles are read in degrees and stored in radians.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// PARAMETER VARIATION DEFINITION: 9 integers and 1 real, then 11 integers
// and 5 reals per boundary entry. ip_previous: the basis run's
// record in INTINP on a restart (0 or less: none). IERR -1 (label 7000);
// -2 for marked boundary entries.
void LOSGC1(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            int run_type, int ip_previous, int unit, int& IERR);

// STATIC OFFSET INCREMENTS: 2 integers, 4 reals.
void LOSGC2(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            int unit, int& IERR);

// CURRENT VARIATION INCREMENTS: 2 reals.
void LOSGC3(std::span<float> REAINP, int& iprea, int unit, int& IERR);

// SPECIFIED FORCE INCREMENTS: one real per additional load component.
void LOSGC4(std::span<float> REAINP, int& iprea, int ncomp, int unit, int& IERR);

// LOSTEG PRINT CONTROL: 3 integers.
void LOSGC5(std::span<std::int32_t> INTINP, int& ipint, int unit, int& IERR);

}  // namespace tendra
