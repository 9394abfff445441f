// Readers of the static condition, the computational procedure and the
// catenary parameters (section B). Each stores from the next free positions
// of the input stores INTINP (integers) and REAINP (reals), advances them,
// echoes the group and leaves the next identifier card current. Stores are
// the whole arrays, element 1 first; a group that would pass their end is
// refused with status -2 and the reserved-space message.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Procedure codes of COMPUTATIONAL PROCEDURE.
inline constexpr int kProcCat = 1;
inline constexpr int kProcStcat = 2;
inline constexpr int kProcCatfem = 3;
inline constexpr int kProcStafem = 4;
inline constexpr int kProcFem = 5;

// STATIC CONDITION INPUT: 4 integers and 1 real, then 5 integers and 1 real
// per additional load component. IERR -1 (label 7000) for an error on the
// first card, nothing stored; -2 (label 7010) for faulty components.
void LOSGB1(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            int& icurin, int unit, int& IERR);

// COMPUTATIONAL PROCEDURE: one integer, the procedure code (0 for a name
// refused). STCAT cannot be run and is refused like an unknown name, with
// its own line. IERR -1, label 7000.
void LOSGB2(std::span<std::int32_t> INTINP, int& ipint, int& iproc, int unit, int& IERR);

// CATENARY ANALYSIS PARAMETERS: four reals, -1000.0 when not given.
void LOSGB3(std::span<float> REAINP, int& iprea, int unit, int& IERR);

}  // namespace tendra
