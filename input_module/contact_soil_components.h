// Readers of the contact and seafloor component groups: CONT (group 112,
// roller contact), TENS (113, tensioner), SOIL (115, pipe-soil interaction
// with its data-key cards), DRAG (116, drag chain) and TUBU (117, tubular
// contact). Each stores its data in the component array block from I0
// (integer) and R0 = I0 + 10 (real).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// I0, R0: the first integer and real array numbers of the component.
// ICMPTY: in the number the dispatcher proposes (DRAG ignores it: its
// number must be given), out the number read. MAXCMP: the most components
// (200). IERR: 0; -1 after a rejected value or an undecodable card, the
// next identifier card then current (DRAG reads one card on instead and
// leaves the report to the dispatcher); -10 when an array could not be
// defined, the run cannot go on. Roller axis directions are stored in
// radians.
void CMPD12(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD13(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD16(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD17(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);

// SOIL: defines I0 (1 integer), I0+1 (55 integers) and R0 (650 reals) and
// reads the group with RISSOI. IERR: 0; -1 after a failure of RISSOI; -2
// when the arrays could not be defined (the run goes on, the database is
// marked unusable). The card that ended the group is current.
void CMPD15(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);

// The soil group's cards from card 1 (ICMPTY, unit factors, print
// switches and locations) through the data-key cards; returns with the
// first card whose key is no soil key current. ISOIL: the 55 integer
// parameters; RSOIL: the 650 real parameters (words 1 to 50, then the
// trench table of 3 words per point). Every component starts from zeros
// and its soil type's defaults. IERR: 0, or -1 after a message block that
// begins "**** ERROR IN RISSOI ****"; the card in error is then current.
void RISSOI(int& ICMPTY, std::span<std::int32_t> ISOIL, std::span<float> RSOIL, int MAXCMP,
            int unit, int& IERR);

// Test hook: the items that carry over from one group to the next back to
// their values at the start of a run.
void contact_soil_components_reset();

}  // namespace tendra
