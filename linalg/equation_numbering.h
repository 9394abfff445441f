// Equation numbering and skyline profile of a finite-element model.
//
// Model description (one-based integer arrays owned by the caller):
//   MPAR   control words: in 1 NNODES, 2 NEL, 3 NDOF, 7 NCEQ; out 4 status-1
//          dofs, 5 status-2 dofs, 6 status-0 dofs, 8 specified dofs (word 6 -
//          NCEQ), 9 constraints without masters, 10 constraints with masters,
//          11 NEQ, 12 MSKY(NEQ), 13 largest status-1 column height, 14 the
//          node of that column, 15 length of MELNOD, 16 length of MCEQDF,
//          20 largest number of element dofs.
//   MADOF  (NNODES+1) first dof of each node; MADOF(NNODES+1) = NDOF+1.
//   MPMNPC (NEL+1) and MELNOD: the nodes of element e are MELNOD(MPMNPC(e) ..
//          MPMNPC(e+1)-1).
//   MSC    (NDOF) dof status: 0 no equation (fixed or slave), 1 and 2 free,
//          status-2 equations numbered after all status-1 equations.
//   MPMCEQ (NCEQ+1) and MCEQDF: constraint i has its slave dof at
//          MCEQDF(MPMCEQ(i)) and its masters after it up to MPMCEQ(i+1)-1.
//   MNODEX (NNODES) external node numbers, for messages.
//   MEQN   (NDOF, out) equation of each dof: 1..NEQ, -i for the slave of
//          constraint i, 0 for other status-0 dofs.
//   MSKY   (NEQ, out) skyline pointers (see skyline_solver.h).
// Failures are reported through ASMERR, which counts IERR down.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// LOCAL = the number of DOF within its node, NODE = that node's external
// number from MNODEX (0 when MNODEX is shorter); both 0 when no node holds
// the dof.
void locate_dof(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
                int NNODES, int DOF, int& LOCAL, int& NODE);

// Largest number of dofs of one element (a node listed twice counts twice).
int largest_element_dofs(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
                         std::span<const std::int32_t> MELNOD, int NEL);

// The status scan of the equation numbering (PRASS, PRASSX and SPRSEQ):
// counts the dofs of status 0, 1 and 2 and sets MEQN to 0 for status 0 (for
// every dof when clear_all); any other status goes to report(dof, status) and
// the scan goes on. Only when nothing was reported are MPAR words 4, 5, 6, 8,
// 11 and 16 (= 0) set; returns whether that happened.
template <class Report>
bool scan_dof_statuses(std::span<const std::int32_t> MSC, bool clear_all,
                       std::span<std::int32_t> MPAR, std::span<std::int32_t> MEQN, Report report) {
  const int ndof = MPAR[2];
  const int nceq = MPAR[6];
  int count[3] = {0, 0, 0};
  bool failed = false;
  for (int d = 1; d <= ndof; ++d) {
    const int s = MSC[d - 1];
    if (clear_all || s == 0) MEQN[d - 1] = 0;
    if (s >= 0 && s <= 2) {
      ++count[s];
    } else {
      report(d, s);
      failed = true;
    }
  }
  if (failed) return false;
  MPAR[3] = count[1];
  MPAR[4] = count[2];
  MPAR[5] = count[0];
  MPAR[7] = count[0] - nceq;
  MPAR[10] = count[1] + count[2];
  MPAR[15] = 0;
  return true;
}

// MEQN in dof order: status-1 dofs get 1, 2, ..., status-2 dofs MPAR(4) + 1,
// MPAR(4) + 2, ...; other dofs keep their MEQN.
void number_in_dof_order(std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPAR,
                         std::span<std::int32_t> MEQN);

// Numbers the equations in dof order and builds MSKY. IWORK holds the
// equation numbers of one element (at least MPAR(20) words). IERR is set to 0
// first and is negative after any report; MSKY is built only on success.
void PRASS(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
           std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MSC,
           std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF, int LPU,
           std::span<std::int32_t> MPAR, std::span<std::int32_t> IWORK,
           std::span<std::int32_t> MEQN, std::span<std::int32_t> MSKY, int& IERR);

// As PRASS with the nodes visited in the order of their new numbers MNNN
// (a permutation of 1..NNODES) and messages naming external nodes. IWORK has
// max(NNODES, MPAR(20)) words.
void PRASSX(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MNNN, int LPU,
            std::span<std::int32_t> MPAR, std::span<std::int32_t> IWORK,
            std::span<std::int32_t> MEQN, std::span<std::int32_t> MSKY, int& IERR);

}  // namespace tendra
