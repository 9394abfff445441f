// Last phases of the sparse solver's set-up: elimination tree, supernodes and
// multifrontal storage plan (SPRTRS), supernode row lists (SPRSMB), the
// equation maps and assembly positions (spr_equation_maps) and the diagonal
// positions in SM (SPRDG1). See sparse_control.h for MSPAR and the protocol,
// sparse_setup.h for MSICA.
//
// The solver's order: the SPR nodes in the fill-reducing order, rearranged
// into a postorder of the elimination tree whose children are arranged for
// the smallest multifrontal stack; the equations of each SPR node
// consecutive, in the order of its dof list. SPRTRS writes this order into
// MEQN (equation j is internal column j of the factor) and into the order
// part of MSICA.
//
// MTREES (MSPAR(4) words): first internal column of each supernode (NSUPER+1,
// the last NEQ+1); pointers into the children lists (NSUPER+1); the children
// lists (NSUPER+1 words, children in the order their update matrices are
// stacked); pointers into the row lists of MSIFA (NSUPER+1); then the
// element-assembly groups (start in the element list and supernode, MSPAR(12)
// + 1 words each) and the elements in assembly order (MSPAR(19)).
//
// MSIFA (MSPAR(3) words): the row lists of the supernodes (MSPAR(15) equation
// numbers, own columns first), the start of each supernode's trapezoid in the
// factor part of SM (NSUPER+1, counted from 1), then room for column blocks.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Elimination tree, postorder, column counts, supernodes, storage plan and
// element-assembly groups; renumbers MEQN into the solver's order. MTREES:
// MSPAR(36) words; IWORK: MSPAR(38) words; RINFO: four statistics (element
// matrix entries, front assembly operations, factorisation multiplications,
// entries of L and L^T plus NEQ). Sets MSPAR(1) = 3 and words 3, 4, 10-20,
// 25. IERR -1 (code 30) after an earlier failure, -2 (codes 31, 33) when an
// area is too short, -3 (code 23, MSPAR(1) stays 3) on an inconsistency.
void SPRTRS(std::span<std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> MTREES, std::span<std::int32_t> MEQN, int NDOF,
            std::span<std::int32_t> IWORK, std::span<double> RINFO, int LPU, int& IERR);

// Row lists of the supernodes and the trapezoid starts in MSIFA (MSPAR(3)
// words); IWORK: 2 NEQ + 3 NSPAR + 1 words. Sets MSPAR(1) = 4, words 3 and
// 22. IERR -1 (code 30), -2 (code 35, with note lines) when an area is too
// short, -3 (code 23, MSPAR(1) stays 4) when a row list disagrees with its
// count.
void SPRSMB(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MSICA,
            std::span<const std::int32_t> MTREES, std::span<std::int32_t> MSIFA,
            std::span<const std::int32_t> MEQN, std::span<std::int32_t> IWORK, int LPU, int& IERR);

// Equation maps (MAPS, 2 NEQ words: the SPR node of each equation, then the
// supernode of each internal column) and MSPAR words 39 and 41-48 (positions
// of the MSICA, MTREES and MSIFA parts the assembly reads). Cannot fail.
void spr_equation_maps(std::span<const std::int32_t> MSICA, std::span<const std::int32_t> MTREES,
                       std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPAR,
                       std::span<std::int32_t> MSPAR, std::span<std::int32_t> MAPS);

// Position in SM (counted from the start of SM) of the diagonal term of
// every internal column, into MSPDG (NEQ words). Sets MSPAR(1) = 66. IERR -1
// (code 30) after an earlier failure, -2 (code 36, with note lines) when
// MTREES or MSIFA is too short.
void SPRDG1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<std::int32_t> MSPDG, int LPU, int& IERR);

// Positions (0-based) of the MTREES parts for NSUPER supernodes and NGROUP
// element-assembly groups.
struct MtreesLayout {
  std::int64_t first_columns, child_pointers, children, row_pointers, group_starts,
      group_supernodes, elements;
};
MtreesLayout mtrees_layout(std::int64_t nsuper, std::int64_t ngroup);

}  // namespace tendra
