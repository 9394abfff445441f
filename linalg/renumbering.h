// Node renumbering for a small skyline profile (Sloan's profile and
// wavefront reduction): a pseudo-peripheral start and end node per connected
// component, then numbering by a priority that combines the distance to the
// end node with the current degree.
//
// Arguments of SWSNUM: the element node lists MPMNPC/MELNOD, external node
// numbers MNODEX (messages, report, start node), dof statuses MSC with MADOF
// (option 1 only), scratch IWORK of LW words (A + 4*NNODES + 2 suffice, A the
// number of adjacency entries). IOPT 1 leaves out nodes with a status-2 dof
// and no status-1 dof, numbering them last in internal order; other values
// renumber all. ISTART in: the external number of the first component's start
// node, 0 to choose; out: the start node of the last component. IPRINT > 0
// prints a local report to LPU.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Gives MNNN(i), the new number of internal node i (a permutation of
// 1..NNODES), and PCT = new profile * 100 / old profile. IERR 0, or -1 after a
// report (bad node number, scratch too small, a node without elements, corrupt
// adjacency); MNNN is then incomplete.
void SWSNUM(std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MNODEX, std::span<const std::int32_t> MSC,
            std::span<const std::int32_t> MADOF, std::span<std::int32_t> IWORK,
            std::span<std::int32_t> MNNN, int NNODES, int NEL, int LW, int IPRINT, int LPU,
            int IOPT, int& ISTART, int& PCT, int& IERR);

}  // namespace tendra
