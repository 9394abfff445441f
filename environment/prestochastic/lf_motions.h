// Low-frequency (slow-drift) motions of a support vessel in surge, sway and
// yaw, generated from one-sided spectra with random phases, and the total
// motions: wave-frequency plus low-frequency resampled to the wave-frequency
// grid. All series go to the irregular-sea file. Single precision.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// SW(k) = the spectrum table (NP increasing frequencies FREQ with their ordinates)
// at FW(k), k = 1..NF, linear between table points and 0 outside. IERR = -1
// for fewer than two points (label 7001) or arguments not increasing (7002),
// reported under "SPECIN"; SW is then not filled.
void SPECIN(int NP, std::span<const float> FREQ, std::span<const float> SPEC, int NF,
            std::span<const float> FW, std::span<float> SW, int LUNIT, int& IERR);

// Random-phase amplitudes sqrt(N*DW/2*SW(k)) at the lines k-1 (phases from
// UNIRAN restarted at ISEED) in Z (N+2 floats, complex pairs) and their
// inverse FFT: X(1..N) = sum_k sqrt(2 SW(k) DW) cos(w_k t + phi_k) over the
// interior lines. X may be Z. IERR: the FOUR2 status, reported "INFOUR".
void INFOUR(float PI, int ISEED, int N, int NF, float DW, std::span<const float> FW,
            std::span<const float> SW, std::span<float> Z, std::span<float> X, int LUNIT,
            int& IERR);

// One series of N = 2^M samples of step DT from the spectrum table: grid FW
// (N/2+1 lines from 0), SPECIN, INFOUR. Z and X as for INFOUR.
void TSGENR(float PI, int M, float DT, int ISEED, int NP, std::span<const float> FREQ,
            std::span<const float> SPEC, std::span<float> FW, std::span<float> SW,
            std::span<float> Z, std::span<float> X, int LUNIT, int& IERR);

// Low-frequency series of vessel IV: surge, sway and yaw (seeds IRAND,
// IRAND+2, IRAND+4) as arrays IARR+2..IARR+4 for each degree of freedom whose
// NP(j) >= 1 (TABLES(j): NP(j) frequencies then NP(j) values), the header as
// IARR+1, then the key record (PUTKAR mode 1). IARR = 7*NVES+4*IV+1. WORK
// holds 2*NLF+4 floats. IERR: the failing step's status, reported "LFMOTN".
void LFMOTN(int IPRI, std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const std::string> IDENT, std::span<const std::int32_t> IFFTPR,
            std::span<const float> RFFTPR, std::span<const float> ENVCON,
            std::span<const int, 3> NP, std::span<const std::span<const float>, 3> TABLES,
            std::span<float> WORK, int IARR, int IV, int LUNIT, int& IERR);

// XOUT(1..NXO) = the cubic spline through XIN(1..NXI) at unit spacing,
// sampled at t_j = j*NXI/NXO - 1 (so the last falls on the last input);
// NXO <= NXI copies XIN. WORK holds 3*NXI floats. IERR: the spline status,
// reported "EQUINT" (label 10).
void EQUINT(int NXI, std::span<const float> XIN, int NXO, std::span<float> XOUT,
            std::span<float> WORK, int LUNIT, int& IERR);

// Total surge, sway and yaw of vessel IV: the wave-frequency series plus, for
// each degree of freedom with NP(j) > 0 or a column code LFMO(j) > 0 in the
// vessel's own low-frequency file record, the low-frequency series
// resampled by EQUINT; written with the total-motion header, then KEY(1) is
// raised by 4 and the table and key are written (PUTKAR mode 3). WFBUF holds
// NWF+2 floats, LFBUF NLF, RSBUF NWF, EQWORK 3*NLF. IERR: the failing step's
// status, reported "TOTMOT".
void TOTMOT(int IUNIT, std::span<std::int32_t> KEY, std::span<const std::string> IDENT,
            std::span<std::int32_t> MPFIRR, int NWE, int IPRI, std::span<const std::int32_t> IPIRR,
            std::span<float> WFBUF, std::span<float> LFBUF, std::span<float> RSBUF,
            std::span<float> EQWORK, std::span<const int, 3> NP,
            std::span<const std::int32_t> LFMO, int IV, int NVES, int LUNIT, int& IERR);

}  // namespace tendra
