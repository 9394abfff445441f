// First phases of the sparse solver's set-up: equation numbering and SPR
// nodes (SPSPRP, SPRSEQ), the element structure MSICA (SPRSAS, SPRSA1) and
// the fill-reducing order of the SPR nodes by multiple minimum degree
// (SPRRNM). The model description arrays are those of equation_numbering.h;
// MSPAR and the phase protocol are described in sparse_control.h.
//
// SPR nodes of a model node, in this order: each free dof that is a master of
// a constraint (one SPR node each), then its other status-1 dofs, then its
// other status-2 dofs. Fixed dofs and slaves belong to no SPR node.
//
// MSICA (MSPAR(2) words), parts in order: element pointers (NEL+1), SPR-node
// pointers into the SPR-node-to-element lists (NSPAR+1), SPR-node pointers
// into the dof lists (NSPAR+1), dof lists (NEQ), the SPR-node order (NSPAR:
// the node at each position), element-to-SPR-node lists (MSPAR(7)),
// SPR-node-to-element lists (MSPAR(7)), NSPAR words of work. Pointers count
// from 1 within the list they point into.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Numbers the equations (as PRASS: status 1 first, then status 2, in dof
// order) and counts SPR nodes and element entries: MEQN, MPAR words 4-11, 15,
// 16; MSPAR zeroed, then words 5-8, 35, 36. IWORK: 3 NDOF words. IERR 0, or
// negative after an SPRERR report (code 7 leaves MSPAR as it was; a numbering
// failure sets MSPAR(1) = -1).
void SPSPRP(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MSC, int LPU, std::span<std::int32_t> MPAR,
            std::span<std::int32_t> MSPAR, std::span<std::int32_t> MEQN,
            std::span<std::int32_t> IWORK, int& IERR);

// The equation numbering of SPSPRP: checks statuses and constraint equations
// (at most 300 masters), sets MEQN and MPAR words 4-6, 8-11, 16. Each report
// (SPRERR codes 1-6, naming local dof and external node) counts IERR down by
// one; the routine stops after the first check that failed.
void SPRSEQ(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MSC, int LPU, std::span<std::int32_t> MPAR,
            std::span<std::int32_t> MEQN, int& IERR);

// Builds MSICA areas 1, 3, 4, 5 (identity order) and 6 in the MSPAR(35)
// words SPSPRP asked for; sets MSPAR(1) = 1 and words 2-4, 7, 24, 37, 38.
// IWORK: 3 NDOF words. IERR -4 (code 21) when MPAR and MSPAR describe
// different models, -1 (22) wrong SPR-node count, -2 (32) too many dofs,
// -3 (32) too many element entries; MSPAR(1) = -1 after any failure.
void SPRSAS(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MEQN,
            std::span<std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> IWORK, int LPU, int& IERR);

// The work of SPRSAS without its checks and reports. IERR 0, or -1 (SPR-node
// count differs from MSPAR(6)), -2 (dof lists exceed NEQ) or -3 (element
// lists exceed MSPAR(7)). On success NENT is the number of element entries
// and MAXNOD the largest number of SPR nodes of one element.
void SPRSA1(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> IWORK, int& NENT, int& MAXNOD, int& IERR);

// Completes the SPR-node-to-element lists of MSICA (areas 2 and 7) and
// replaces the SPR-node order (area 5) by a multiple-minimum-degree order.
// IWORK: max(MSPAR(37), MSPAR(38)) words. Sets MSPAR(1) = 2. IERR -1 and
// code 30 when an earlier phase failed (MSPAR(1) = -2), -2 and code 34 when
// IWORK or MSICA is shorter than the structure needs.
void SPRRNM(std::span<std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> IWORK, int LPU, int& IERR);

// Fills the SPR-node-to-element pointers and lists (MSICA areas 2 and 7) from
// the element lists, each SPR node listing its elements in ascending order.
void spr_node_elements(std::span<const std::int32_t> MSPAR, std::span<std::int32_t> MSICA);

// Positions (0-based) of the MSICA parts for the counts of MSPAR.
struct MsicaLayout {
  std::int64_t element_pointers, node_element_pointers, node_dof_pointers, dofs, order,
      element_nodes, node_elements, work, end;
};
MsicaLayout msica_layout(std::span<const std::int32_t> MSPAR);

}  // namespace tendra
