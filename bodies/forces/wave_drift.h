// Mean wave drift forces of a body from drift coefficients tabulated against
// the relative wave direction and the frequency, their derivative with
// respect to the heading, and the wave-drift damping that a current or the
// body's own velocity adds. Single precision; angles in radians.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Drift force F of one degree of freedom (ICODE 1), with dF/dheading by a
// forward (2) or central (3) difference over DH; ICODE 0 does nothing. The
// sea is regular set IREW (NREW components by rows: amplitudes, periods,
// phases, directions) or irregular set IIRW (record IRW of 14 words,
// parameters PAR, main direction and spreading exponent SPREAD). S holds
// 2*NFREQ reals (ordinates, frequencies) on the grid of step DW, WORK 5*NDIR1
// reals, COEF NFRQ reals. TABLE(NDRDIR, NFRQ) holds the coefficients at the
// directions DRDIR and frequencies FREQ; PSI is the heading; TP receives
// the characteristic period; IMETH is NUMINT's method. IERR -1 (reported on
// LUNIT): ICODE outside 0..3, a difference with DH = 0, a refused wave
// selection, a direction outside the table or a failed evaluation.
void WAVF2A(int ICODE, int IMETH, int IREW, int IIRW, int NREW, std::span<const float> REGULAR,
            std::span<const std::int32_t> IRW, std::span<const float> PAR,
            std::span<const float> SPREAD, int NFREQ, std::span<float> S, float DW,
            std::span<float> WORK, std::span<float> COEF, int NDRDIR, int NFRQ,
            std::span<const float> DRDIR, std::span<const float> FREQ, std::span<const float> TABLE,
            float g, float PSI, float DH, float& F, float& dF, float& TP, int LUNIT, int& IERR);

// B(k), k = 1..6: the drift-damping coefficients of the table (NPER
// increasing periods, then six columns of NPER values) at the period TP,
// extrapolated beyond its ends. IERR -1 when the table is refused.
void INWADD(int NPER, std::span<const float> TABLE, float TP, std::span<float> B, int LUNIT,
            int& IERR);

// Static wave-drift damping FWDD (6) of the drift force FDRIF and the
// coefficients B: surge, sway and yaw scale with the water's velocity
// relative to the body along the main wave direction SPREAD(1); the current
// (ICUR >= 1) is taken at the surface at time T. IERR -1 when the current
// model fails.
void FOWADD(int ICUR, float T, std::span<const float> FDRIF, std::span<const float> STATE,
            std::span<const float> SPREAD, std::span<const float> B, std::span<float> FWDD,
            int LUNIT, int& IERR);

// Dynamic wave-drift damping in body axes from the 3 x 3 matrix D (surge,
// sway, yaw by columns) and the body velocities VEL (u, v, w, p, q, r)
// relative to the surface current (MODE 1), or the given surge, sway and yaw
// of F (other MODE); both turned by R transposed into F. IERR -1 when the
// current model fails.
void FOWAD2(int ICUR, float T, std::span<const float> STATE, int MODE, std::span<const float> VEL,
            std::span<const float> D, std::span<float> F, std::span<const float> R, int LUNIT,
            int& IERR);

}  // namespace tendra
