// Readers of the single-riser data groups of the input module: group 11
// "NEW SINGRISE" opens the riser system (type and identifier), groups 12 to
// 15 describe the standard configurations SA, SB, SC and SD. Each reader is
// entered with its identifier card current and returns with the card after
// its group current. The system array block S..S+31 is reserved by the
// dispatcher; S..S+21 are integer arrays, S+22..S+31 real arrays, one word
// per element. IERR: 0, -1 for rejected input or an undecodable card, -10
// when an array could not be defined. Every failure is reported to the error
// stack under the reader's name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Group 11. ITYPE: the system type code for array S (1 SA, 2 SB, 3 SC, 4 SD,
// 5 AR); CHRSID: the system identifier; CHPLAY: the pipe-lay type, "NONE  "
// unless an AR card gives a third item. Both texts are 6 characters.
void RISD01(std::int32_t& ITYPE, std::string& CHRSID, std::string& CHPLAY, int unit, int& IERR);

// Groups 12 (SA), 13 (SB) and 14 (SC). NSNOD, NLIN: the two words of S+1
// (the dispatcher has defined it). IDIM: the input dimension record (element
// 1 the highest line type number). S, S22: the system base number and S+22.
// CHVREF: the support-vessel reference list (6-character names); entry 1
// receives the vessel's transfer-function identifier. IWA: the work array.
void RISD02(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::string> CHVREF, std::span<std::int32_t> IWA, int unit,
            int& IERR);
void RISD03(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::string> CHVREF, std::span<std::int32_t> IWA, int unit,
            int& IERR);
void RISD04(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::string> CHVREF, std::span<std::int32_t> IWA, int unit,
            int& IERR);

// Group 15 (SD): as RISD04 without a support vessel.
void RISD05(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::int32_t> IWA, int unit, int& IERR);

// Test hook: the items that carry over from one group to the next back to
// their values at the start of a run.
void riser_groups_reset();

}  // namespace tendra
