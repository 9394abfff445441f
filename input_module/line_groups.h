// Readers of group 17 "NEW LINEDATA" (one line type: its segments and their
// components, lengths and subdivision, in the line-type array block T..T+11)
// and group 18 "LOCALINEAXIS" (reference vectors of the local line axes of an
// AR system, in S+9 and S+24). Entered with the identifier card current,
// they return with the card after the group current.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Group 17. NLTYP: word 1 of the input control array, raised by one when the
// line type is filed (a rejected line type is not counted). IDIM: the input
// dimension record (element 1 the highest line type number); MAXCMP: the
// highest component type number.
// NEXT: the next-free-array counter, advanced by 12 once the line type card
// is accepted. LT606, LT607: arrays 606 and 607 (one element per line type
// number), receiving T+2 and T under ILINTY. IERR: 0, -1 for rejected input
// or an undecodable card, -10 when an array could not be defined; reported
// as "RISD07".
void RISD07(std::int32_t& NLTYP, std::span<const std::int32_t> IDIM, int MAXCMP, int& NEXT,
            std::span<std::int32_t> LT606, std::span<std::int32_t> LT607,
            std::span<std::int32_t> IWA, int unit, int& IERR);

// Group 18. NLAXIS: word 3 of the AR control array S+1 (out), the number of
// lines with a local axis definition as read. S, S22: the system base number
// and S+22. IERR: 0, -1, or -10; reported as "RISD08".
void RISD08(std::int32_t& NLAXIS, int S, int S22, std::span<std::int32_t> IWA, int unit, int& IERR);

// Test hook: the items that carry over from one group to the next back to
// their values at the start of a run.
void line_groups_reset();

}  // namespace tendra
