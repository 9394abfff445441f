// Widening of the vectors and matrices of a three-dof bar element whose nodes
// carry six dofs, so that they assemble through the nodes' own dof counts.
#pragma once

#include <span>

namespace tendra {

// Bar matrix EM (6x6 by columns on entry, room for 144 values) and vector EV
// (6 values on entry, room for 12) widened to NEXP (9 or 12) dofs: NDOF1 and
// NDOF2 are the dof counts of node 1 and node 2 (3 or 6); the rotations of a
// six-dof node get zero rows, columns and components. MODE 0 matrix only
// (when MFLAG is nonzero), 1 matrix and vector, 2 vector only; EM is then
// NEXP x NEXP with leading dimension NEXP. IERR 0, or -1 with a report under
// "ELEXPA" when NEXP and the dof counts name no widening.
void ELEXPA(int MODE, int MFLAG, int NDOF1, int NDOF2, int NEXP, std::span<double> EM,
            std::span<double> EV, int unit, int& IERR);

}  // namespace tendra
