// Measured sea and vessel motions: a wave-elevation time series (REWATS) or
// a vessel's wave-frequency or low-frequency motions (REMOTI) read from a
// text file of numeric columns or from a KOLVETS time-series file,
// resampled to the analysis grid and stored on the irregular-sea file.
//
// Group record (32-bit integers): NWORD, the file name in NWORD packed words,
// IFORM (1 text columns, 2 time-series file), ICOTIM (time column), then for
// waves ICOWAV, for motions ICOMOT(1..6), IKIND (1 global positions and
// Euler angles Rz-Ry-Rx), IROT (1 degrees). A code of a time-series file is
// 100*series + version.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Longest file name the time-series library and the open accept.
inline constexpr int kMaxSeriesFileName = 255;
// Highest column of a text file.
inline constexpr int kMaxSeriesColumn = 100;

// The measured elevation at (WAVREC(2), WAVREC(3)) travelling in direction
// WAVREC(1) becomes NTXF/2+1 Fourier components at the global origin: arrays
// 2 (DWASP), 3 (WWASP) and 4 of the irregular-sea file on KEY(10), IPIRR and
// FOUCOM set, KEY(1) raised by each write, the key rewritten. ISEA(2), (4):
// wind-sea and swell directions. ENVCON(1): depth. IERR: -1 reading or
// writing failed, -2 fewer than two samples, -3 a column outside 1..100, -4
// an unknown file kind; or the status of a failing step; reported "REWATS".
void REWATS(std::span<const std::int32_t> IGRP, std::span<const float> WAVREC, int NTXF,
            float DTXF, int IPRI, std::span<const std::int32_t> ISEA,
            std::span<std::int32_t> IPIRR, std::span<float> DWASP, std::span<float> WWASP,
            std::span<const float> ENVCON, float GRAV, std::span<std::int32_t> KEY,
            std::span<std::int32_t> MPFIRR, std::span<const std::string> IDENT,
            std::span<std::complex<float>> FOUCOM, int LUNIT, int& IERR);

// The motions of KIND "WFMO" (six degrees of freedom) or "LFMO" (surge, sway,
// yaw) of one vessel, relative to its reference VESREF (x, y, z, three angles
// in radians) when IKIND = 1, resampled and written as arrays IARR+2 ..
// (IARR+7 or IARR+4) with the header (0, DTXF) at IARR+1. MODREC (six
// integers, the vessel's own record of this kind) receives the column codes.
// IERR as for REWATS, and -5 an unknown kind, -6 series of a time-series file
// of unequal length or step, -7 allocation; reported "REMOTI".
void REMOTI(std::string_view KIND, std::span<const std::int32_t> IGRP, int NTXF, float DTXF,
            int IPRI, int IARR, std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const std::string> IDENT, std::span<const double> VESREF,
            std::span<std::int32_t> MODREC, int LUNIT, int& IERR);

}  // namespace tendra
