// Topology of one riser system from KAVRIN's model database: the checks of
// the lines and super nodes of the standard systems (RISYDA), the
// master/slave rules of the arbitrary system (GEARSC) and the default
// boundary codes of the standard systems (GESNCO). Super-node status codes
// are TSNFIX ... TSNFRE of node_topology.h.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The lines of the system as the model database gives them.
struct RiserLines {
  int IATYPS = 0;                          // 1 SA ... 5 AR
  int NSNOD = 0, NLINES = 0;
  std::span<const std::int32_t> LINTYP;    // line type per line
  std::span<const std::int32_t> END1;      // super node at end 1 per line
  std::span<const std::int32_t> END2;      // super node at end 2 per line
  std::span<const std::int32_t> SNID;      // super-node identifiers
  std::span<const std::int32_t> SNSTAT;    // status code per identifier
};

// Checks the lines and fills array 98 (line types), IARSN (status per super
// node), LINARS (2 per line), MARIGO (line kinds: 1 main, 2 free branch, 3
// additional anchor line) and array 97 (first and last line). COUNT holds
// the five generation counters, RESULT (anchor-line branch index, branch
// lines). IERR -1 after the report under "RISYDA" and the message (labels
// 7000, 7010, 9200 to 9350).
void RISYDA(const RiserLines& in, std::span<std::int32_t, 5> COUNT,
            std::span<std::int32_t, 2> RESULT, std::span<std::int32_t> A97,
            std::span<std::int32_t> A98, std::span<std::int32_t> IARSN,
            std::span<std::int32_t> LINARS, std::span<std::int32_t> MARIGO, int unit, int& IERR);

// Arbitrary system: checks the NPAIR (master, slave) pairs, copies the 6
// boundary codes per super node of BOUND into ISCODE and makes each slave
// status 3 (when above 3) with all codes 2. IERR -1 (own master), -2, -3
// (not a super node), -4 (a master that is a slave), -6 (two masters), each
// reported under "GEARSC".
void GEARSC(std::span<const std::int32_t> BOUND, int NSNOD, std::span<const std::int32_t> PAIRS,
            int NPAIR, std::span<std::int32_t> ISCODE, std::span<std::int32_t> IARSN, int unit,
            int& IERR);

// Standard systems: six codes 1 per super node of status 1 to 3, 0 for 4
// and 5. IERR 0.
void GESNCO(std::span<const std::int32_t> IARSN, int NSNOD, std::span<std::int32_t> ISCODE,
            int& IERR);

}  // namespace tendra
