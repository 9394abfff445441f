// Directional spreading of short-crested seas for the body loads: the
// directions and weights of a cosine-power spreading function and the
// spreading-weighted average of a coefficient tabulated against direction
// and frequency. Directions in radians; single precision.
#pragma once

#include <span>

namespace tendra {

// Directions and normalised weights of spreading code ISPR about the main
// direction SPREAD(1) with exponent SPREAD(2). ISPR = 0: one direction of
// weight 1 (NDIR becomes 1); ISPR >= 1: NDIR directions (0 taken as 1)
// strictly inside +-pi/2 of the main one, weight |cos|^n, with their sines
// and cosines in DIRS(NDIR+1..) and DIRS(2 NDIR+1..); IOPT = 2 divides the
// weights by their trapezoidal integral over direction, else by their sum.
// A negative ISPR changes nothing. IERR -1 when the integral fails (fewer
// than two directions), reported through ERRRTN.
void SIRFAC(int ISPR, std::span<const float> SPREAD, int& NDIR, std::span<float> DIRS,
            std::span<float> WEIGHTS, int IOPT, int IPRINT, int LUNIT, int& IERR);

// RESULT(k), k = 1..NFRQ: the coefficient TABLE(NDRDIR, NFRQ) (directions
// DRDIR increasing) averaged over the NDIR spreading directions of SIRFAC
// with weights integrated by NUMINT's method IMETH. INC1 and INC2 are not
// read (callers pass 1). WORK holds 5*NDIR reals. IERR -1 for NDIR < 1, a
// spreading direction outside the table or a failed interpolation or
// integration (reported on LUNIT).
void UNDIR(int ISPR, int NDIR, std::span<const float> SPREAD, int INC1, int NFRQ, int NDRDIR,
           std::span<const float> DRDIR, std::span<const float> TABLE, int INC2,
           std::span<float> RESULT, int IMETH, std::span<float> WORK, int LUNIT, int& IERR);

}  // namespace tendra
