// The irregular sea of a run coupled with the vessel-motion model: the
// selected sea condition of the coupled model taken over into a one-sea-state
// environment of the array database, with the components, directions,
// frequency data and directional factors that the pre-stochastic phase finds
// existing.
#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

// Takes condition ICOND (records of 14 integers: 5 wind-sea code, 6 its
// spreading, 7 swell code, 8 its spreading, 9 table points, 11 and 12
// parameter positions) over: arrays NA (3), NA+1 (6 integers), NB (copy of
// work array 130), NB+1..NB+4 (spectrum and direction parameters), work array
// 115 (1..4), IPIRR(1..6), DWASP, WWASP, the directional factors WEIGHT and
// FOUCOM. ICTRL(17..20): lowest wind-sea and swell grid index (zero-based),
// NF1, NF2. FRQ: dw, lowest and highest wind-sea and swell frequency. C1, C2:
// components per frequency row, direction fastest. Codes 0 (none), 11-13,
// 21-24 and 100 are known. IERR = -1: an unknown code or NDIR1 < 1 (label
// 1000, nothing written), a failing definition (1100) or copy (1200);
// reported "QAVIRR".
void QAVIRR(std::span<std::int32_t> IWA, std::span<const std::int32_t> ICONDR,
            std::span<const float> PW, std::span<const float> DW, std::span<const float> PS,
            std::span<const float> DS, std::span<const std::int32_t> ICTRL,
            std::span<const float> FRQ, std::span<const float> DIR1, std::span<const float> DIR2,
            std::span<const std::complex<float>> C1, std::span<const std::complex<float>> C2,
            std::span<float> SCR1, std::span<float> SCR2, int NDIR1, int NDIR2, int ICOND, int NA,
            int NB, std::span<std::int32_t> IW115, std::span<std::int32_t> IPIRR,
            std::span<float> DWASP, std::span<float> WWASP, std::span<float> WEIGHT,
            std::span<std::complex<float>> FOUCOM, int LUNIT, int& IERR);

// The angle in degrees.
float RADDEG(float A);

}  // namespace tendra
