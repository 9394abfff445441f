// Riser-system groups of an AR system that group lines or attach equipment
// to them: group 22 "MAINRISELINE" (a main riser line: a chain of lines with
// one internal fluid; records in S+20 and S+30), group 23 "PIPEIN  PIPE" (a
// pipe-in-pipe entry, arrays P to P+2 filed in arrays 617 to 619)
// and group 24 "WINCSPEC" (the winches, S+21 and S+31).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Group 22. S20: the 5 x 202 integer words of S+20; S30: the 5 x 4 real
// words of S+30; MAXMRL (5), MAXLIN (200): the limits. NMRL: the number of
// main riser lines after a successful group. A refused main riser line
// leaves no record. IERR: -1 rejected values, -2 no free record, -3 a line
// given twice.
void RISD12(std::span<std::int32_t> S20, std::span<float> S30, int MAXMRL, int MAXLIN,
            std::int32_t& NMRL, int unit, int& IERR);

// Group 23. NPIP: word 8 of the input control array, raised when the
// entry is filed; MAXPIP: element 8 of the dimension record; NEXT:
// the next-free-array counter; A617 to A619: the pipe-in-pipe tables.
// IERR: -1 rejected values, -10 a definition failure.
void RISD13(std::int32_t& NPIP, int MAXPIP, int& NEXT, std::span<std::int32_t> A617,
            std::span<std::int32_t> A618, std::span<std::int32_t> A619, std::span<std::int32_t> IWA,
            int unit, int& IERR);

// Group 24. NWINCH: word 13 of the AR control array; S, S22: the system
// block. Angles are given in degrees and stored in radians. IERR: the
// number of rejected values on cards 2 and 4 (negative), -1 for the others,
// -10 a definition failure.
void RISD14(std::int32_t& NWINCH, int S, int S22, std::span<std::int32_t> IWA, int unit, int& IERR);

// Test hook: the remembered items back to 0.
void main_line_groups_reset();

}  // namespace tendra
