// Topology of the finite-element model: which nodes each element connects
// (MNPC, MPMNPC), where each node's degrees of freedom start (MADOF) and the
// node status table (array 379, 10 words per node: 1 status 1 fixed,
// 2 prescribed, 3 slave, 4 free; 2 the vessel of a prescribed node or the
// master of a slave; 3 the super node; 4 the number of degrees of freedom;
// 5 to 10 the code per degree of freedom), with flex joints turned into
// master-slave ties. Nodes, elements, lines and super nodes count from 1.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Super-node status codes (IARSN).
inline constexpr int TSNFIX = 1, TSNPOS = 2, TSNFX2 = 3, TSNBRA = 4, TSNFRE = 5;

// What the node numbering reads.
struct TopologyInput {
  int IATYPS = 0;
  int NTLIN = 0, NSNOD = 0, NSEG = 0;
  std::span<const std::int32_t> LINFEM;   // 2 per line: first and last element
  std::span<const std::int32_t> LINARS;   // 2 per line: super nodes at its ends
  std::span<const std::int32_t> IASNC;    // per element: segment, or -component
  std::span<const std::int32_t> IASEDA;   // NWSEG per segment
  int NWSEG = 27;
  std::span<const std::int32_t> INOCOM;   // 3 per node component
  std::span<const std::int32_t> IARSN;    // status per super node
  std::span<const std::int32_t> IBOUN;    // 6 boundary codes per super node
  std::span<const std::int32_t> ISNVES;   // vessel per super node (arbitrary system)
  std::span<const std::int32_t> masters;  // pairs (slave super node, master super node)
  std::span<const std::int32_t> ISNT;     // degrees of freedom per super node
};

// What it writes. MNPC and MPMNPC cover the structural elements; NODSUP (2
// words per super node) receives in word 2 the node of each super node, and
// ISNDOF (6 per super node) its degree-of-freedom numbers.
struct TopologyTables {
  std::span<std::int32_t> MNPC, MPMNPC, MADOF, ISTNOD, NODSUP, ISNDOF;
};

// Numbers nodes and degrees of freedom line after line (ASM_01 at the ends
// of a line, where super nodes are numbered when first met) and fills the
// node status table. NNOD and NDOF are the counts expected; a walk that
// numbers a different count is an internal error. IERR -1 (reported under
// ASMSTR or ASM_01, labels 7000, 7020) on failure.
void ASMSTR(const TopologyInput& in, int NNOD, int NDOF, TopologyTables& out, int unit, int& IERR);

// Flex joints: for each flex joint next to a segment, RCFLEX with the
// joint's connector element. ICONF2 holds 6 words per flex joint. IERR -1
// (reported, label 7000) on failure.
void ASMFLX(const TopologyInput& in, std::span<std::int32_t> ICONF2, TopologyTables& out,
            int unit, int& IERR);

// One flex joint, connector element JEL of component ICOMP at segment end
// IEND (1 before the segment, 2 after it): writes the flag word 5 of its
// ICONF2 record and makes one node a slave of the other. IERR -1 with the
// message at label 7030 (neither node free), 7040 (a slave end with a rigid
// rotation) or 7050 (a fixed or prescribed master with a free code).
void RCFLEX(int IEND, int JEL, int ICOMP, std::span<const std::int32_t> INOCOM,
            std::span<std::int32_t> ICONF2, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<std::int32_t> ISTNOD, int unit,
            int& IERR);

// The topology arrays of the model in the work array: defines MNPC (17),
// MPMNPC (18), MSC (19, all 1), MADOF (20), MCEQ (21), MPMCEQ (23), MEQN
// (24) and the node status table (379), recording their starts in IPTR
// (one-based by array number), then ASMSTR, ASMFLX (KEYPAR(10) > 0) and the
// constraint update CEQUPD. Counts from KEYPAR (10, 69, 70) and MPAR (1, 3).
// The KEYPAR(70) three-node entries after the structural elements are
// reserved and filled: first the KEYPAR(104) contact entries of the contact
// surfaces (tables 300, 301, 303, 304 and IASEDA words 19 to 22, 26, 27),
// then the KEYPAR(102) pipe-in-pipe entries (arrays 387 and 388 of the
// KEYPAR(101) pairs). IERR -1 after a report under "ASMNSC".
void ASMNSC(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR, const TopologyInput& in,
            std::span<std::int32_t> ICONF2, std::span<const std::int32_t> KEYPAR,
            std::span<std::int32_t> MPAR, std::span<std::int32_t> NODSUP,
            std::span<std::int32_t> ISNDOF, int unit, int& IERR);

}  // namespace tendra
