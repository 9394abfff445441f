// The end of the topology generation: the main riser and the branches of a
// standard system (CARIDA) and the connector elements of standard (RICONN)
// and AR systems (ARCONN). A connector is a ball joint (CONB, node component
// type 4) or a flex joint (FLEX, type 5) at a segment end; IBCOEL receives,
// per connector number, the element before and after it (0 none), and a
// ball joint's three stiffness words 19 to 21 of RNOCOM receive K, 0.1 K and
// 0.01 K from the neighbouring segment. Connector number: a CONB's number
// within its type (INOCOM word 3), a FLEX's that number plus the CONB count.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The segment data that the connector routines read and write.
struct ConnectorSegments {
  std::span<const std::int32_t> IASEDA;  // NWSEG words per segment
  int NWSEG = 27;
  std::span<const std::int32_t> INOCOM;  // 3 words per node component
  int NSEG = 0;
  std::span<const std::int32_t> IPSTFD;  // per segment: start in `stiffness`
  std::span<const double> stiffness;     // array 374
  std::span<const float> RASEDA;         // NWRSEG reals per segment, word 1 the length
  int NWRSEG = 41;
  std::span<float> RNOCOM;               // 21 reals per node component
  std::span<std::int32_t> IBCOEL;        // 2 words per connector
  int NCONB = 0;                         // CONB references
  int NCONF2 = 0;                        // FLEX references
};

// Main riser and branches of a standard system, lines LINE97(1)..LINE97(2)
// of kinds KINDS (1 main line, 2 free branch, 3 additional anchor line):
// MRLINE the main-riser segments line after line, IBRADA one 4-word record
// per branch (kind - 1, MRLINE entry it starts at, first and last segment),
// IRIGEO (entries of MRLINE, first line, last line). IERR 0.
void CARIDA(std::span<const std::int32_t> KINDS, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINE97,
            std::span<std::int32_t> IRIGEO, std::span<std::int32_t> IBRADA,
            std::span<std::int32_t> MRLINE, int unit, int& IERR);

// Connectors along the main riser MRLINE (IRIGEO(1) entries) of a standard
// system; nothing for IATYPS 5 or a system without connectors. IERR -1
// (reported) when a connector meets a segment without bending stiffness or
// a lookup fails; 1 (a warning, reported, the walk goes on) when two
// connectors share a main-riser node.
void RICONN(std::span<const std::int32_t> MRLINE, const ConnectorSegments& seg, int IATYPS,
            std::span<const std::int32_t> IRIGEO, std::span<const std::int32_t> IASNC, int unit,
            int& IERR);

// Connectors of an AR system: inside the NLINES lines and at the NSNOD super
// nodes (LINARS: super nodes at both ends of each line, IARSN their status
// codes). IERR -1 (reported) for a connector next to a segment without
// bending stiffness, a super node of status above 3 with no more beams than
// connectors, or a failed lookup.
void ARCONN(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC, int NLINES,
            const ConnectorSegments& seg, int NSNOD, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> IARSN, int unit, int& IERR);

}  // namespace tendra
