// Preparation of the coupled bodies for a nonlinear time-domain run: the
// initial body state, the body storage for the time loop with its item
// names, user libraries and state columns, the prescribed force and motion
// time series stored on the body time-series file, the fluctuating wind of
// the bodies and the links of the body system to the outside.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// IWA, RWA: the body-system work array; IPDMS its start table (the arrays
// that the preparation defines are entered); KEY the key of the body
// time-series file (word 1 counts the arrays stored). Progress and warnings
// go to LPRINT, the echo of QUENBAR_PATH and the position warning also to
// the terminal unit LTERM. IERR 0, or -1 after a report of "INTPRP" through
// ERRWAR at the label of the failed step (100 a body time-series block
// length not above 0); a missing QUENBAR_PATH gives its line and IERR -1
// without a report.
void INTPRP(std::span<std::int32_t> IWA, f1view<float> RWA, std::span<std::int32_t> IPDMS,
            std::span<std::int32_t, 10> KEY, int LTERM, int LPRINT, int& IERR);

// Word 22 := 0 of every coupling of kind 2, 3 or 7 (word 5) among the NCPL
// records of NIKCPL words in KCPL.
void CPLRST(int NIKCPL, std::span<std::int32_t> KCPL, int NCPL);

// Resamples NROW samples of interval SAMP in IN linearly to interval DT:
// NOUT = min(trunc((NROW - 1) SAMP / DT + 1), NTARGET) values into OUT, the
// rest of its NTARGET values 0.
void TSRSMP(std::span<const float> IN, float SAMP, int NROW, float DT, int NTARGET,
            std::span<float> OUT, int& NOUT);

// The reference point of a coupling of kind 4 between bodies at initial
// positions P1 and P2 (x, y, z): their midpoint, except that a midpoint
// above the water with a body at or behind x = 0 is put at the lower body.
std::array<float, 3> coupling_reference_point(std::span<const float, 3> P1,
                                              std::span<const float, 3> P2);

}  // namespace tendra
