// Wave elevation and water-particle motion of result channels at one instant,
// for the per-step export: a regular-wave set or an irregular sea of wind sea
// and swell (WTDEVA), the visualisation's own component list (WVIEVA), and
// the shift of components to a horizontal position (TFPHAS). Components come
// advanced to the current time; only the spatial phase is added here.
// Single precision; radians; complex values as (real, imaginary) pairs.
#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

// ENVCTL(90) selected regular set, ENVCTL(91) irregular conditions; IRSET 7
// integers per set (5 NC, 6 offset into RWDATA). Direction tables: 3 blocks
// of NDIR (direction, sine, cosine). Components direction fastest. FREQ(1)
// wind-sea step, (2) lowest wind-sea, (4) lowest swell frequency, (6) swell
// step. Elevation codes: 0 total, d direction d; motion codes: c total
// component, 10 d + c per direction, a first code above 10000 all totals.
// Switches (odd = on): per-direction elevation, total elevation,
// per-direction motion, total motion. TEL (LD, NCHEL) and TVA (LD, NCHVA)
// are work tables. IERR: 1 no channel; -1 depth, point below the floor, no
// directions, no sea; reported through ERRWAR "WTDEVA" 110.
void WTDEVA(float DEPTH, float X, float Y, float Z, std::span<const std::int32_t> ENVCTL,
            std::span<const std::int32_t> IRSET, std::span<const float> RWDATA,
            std::span<const float> WNUM1, std::span<const float> WNUM2, int LD, int NWSTD1,
            int NWSTD2, int NDIR1, int NDIR2, std::span<const float> DIR1,
            std::span<const float> DIR2, std::span<const std::complex<float>> COMP1,
            std::span<const std::complex<float>> COMP2, std::span<const float> FREQ, int NCHEL,
            int NCHVA, int LELDIR, int LELTOT, int LVADIR, int LVATOT,
            std::span<const std::int32_t> ICHEL, std::span<const std::int32_t> ICHVA,
            std::span<std::complex<float>> TEL, std::span<std::complex<float>> TVA,
            std::span<float> VEL, std::span<float> VVA, int LUNIT, int& IERR);

// The same over N components of their own frequency W, amplitude A, wave-
// number vector (KX, KY) and number K; DIRT blocks 2 and 3 are the x and y
// factors of the horizontal velocities. Totals only.
void WVIEVA(float DEPTH, float X, float Y, float Z, int N, std::span<const float> W,
            std::span<const std::complex<float>> A, std::span<const float> KX,
            std::span<const float> KY, std::span<const float> K, std::span<const float> DIRT,
            int NCHEL, int NCHVA, int LELDIR, int LELTOT, int LVADIR, int LVATOT,
            std::span<const std::int32_t> ICHEL, std::span<const std::int32_t> ICHVA,
            std::span<std::complex<float>> TEL, std::span<std::complex<float>> TVA,
            std::span<float> VEL, std::span<float> VVA, int LUNIT, int& IERR);

// C(j, k) *= exp(-i K(k) (X cos b_j + Y sin b_j)), C of N rows and M columns,
// DIRT(N, 3) with the sine in column 2 and the cosine in column 3. IERR = 0.
void TFPHAS(float X, float Y, int M, int N, std::span<const float> DIRT,
            std::span<std::complex<float>> C, std::span<const float> K, int LUNIT, int& IERR);

}  // namespace tendra
