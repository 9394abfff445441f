// Global springs at finite-element nodes: the spring entries of the
// model database turned into the records ISPRIN (six integers per spring)
// and RSPRIN (2N + 4 doubles per spring of N table points) that the global
// spring elements read.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The finite-element topology that INSPRI looks nodes and elements up in:
// KEYPAR, LINFEM, IASEDA (NIDATS words per segment), IASNC, the element
// connectivity MNPC with its pointers MPMNPC, NODSUP (super node and global
// node per super node) and MADOF (first dof of each node, NNOD + 1 words).
struct SpringTopology {
  std::span<const std::int32_t> KEYPAR, LINFEM, IASEDA, IASNC, MNPC, MPMNPC, NODSUP, MADOF;
  int NIDATS = 27;
};

// For spring i (words 6i-5..6i of the spring table: node reference, dof code, line,
// segment, position of its reals in SREAL, number of table points N):
// ISPRIN = carrier element, its end at the node, the dof code (21, 31, 32
// made 12, 13, 23), dofs per node, block start, N; RSPRIN block = P1, P2,
// the N first values, the N second values, 0, 0. NSPR = 0 changes nothing.
// IERR -1 (label 7000) when the node or its carrier element is not found,
// -2 (7010) for a dof the node does not have or a pair code without a
// spring law, -3 (7020) when ISPRIN or RSPRIN is too short; earlier springs
// keep their records.
void INSPRI(int NSPR, std::span<const std::int32_t> SPEC, std::span<const float> SREAL,
            const SpringTopology& topo, std::span<std::int32_t> ISPRIN,
            std::span<double> RSPRIN, int unit, int& IERR);

}  // namespace tendra
