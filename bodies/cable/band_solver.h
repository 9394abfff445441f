// Symmetric band solver of the cable solver: K = U^T D U in place, with the
// upper band stored as NEQ rows by NBW columns (column k of row i holds the
// coefficient of equations i and i + k - 1, column 1 the diagonal) by
// columns, and solutions of K X = B for NRHS right-hand sides.
#pragma once

#include <span>

namespace tendra::cable {

// |IOP| 1 decomposes K, 2 decomposes and solves, 3 solves with a decomposed
// K, 4 only reduces forward (U^T y = B), 5 only scales by D^-1 and
// substitutes back (U x = y). B (NEQ by NRHS) is overwritten. After a
// decomposition the diagonal holds 1/d_i; a negative IOP returns the number
// of negative pivots in IOP. IERR: 0; -1 NEQ or NBW below 1; -2 a reduced
// diagonal exactly 0; -3 a reduced diagonal at most EPS times its
// unreduced value in magnitude. Prints nothing (LUNIT is for the caller's
// report).
void BANDEC(std::span<double> K, std::span<double> B, double EPS, int NEQ, int NBW, int NRHS,
            int LUNIT, int& IOP, int& IERR);

}  // namespace tendra::cable
