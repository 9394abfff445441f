// Wave-frequency motions of a support vessel: the stored wave components
// times the vessel's motion transfer functions, summed over directions,
// placed on the FFT grid and transformed to six time series (surge, sway,
// heave, roll, pitch, yaw) on the irregular-sea file. Single precision.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// The vessel's motion transfer functions: D directions (radians,
// increasing), F frequencies (rad/s, increasing) and six blocks of D x F
// complex values, direction fastest, one block per degree of freedom.
struct VesselTransfer {
  int D = 0;
  int F = 0;
  std::span<const float> directions;
  std::span<const float> frequencies;
  std::span<const std::complex<float>> blocks;  // 6 * D * F
};

// Moves Z(1..N) to Z(IOFF+1..IOFF+N), clears Z(1..IOFF) and Z(IOFF+N+1..NTOT).
// The move runs from the top, so the ranges may overlap. The caller keeps
// IOFF + N <= NTOT and NTOT within Z. IERR = 0.
void CPXPAD(int NTOT, int N, int IOFF, std::span<std::complex<float>> Z, int LUNIT, int& IERR);

// R(i), i = 1..NF: the response of one degree of freedom to one sea of ND
// directions WDIR and NF frequencies DWW(2) + (i-1)*DWW(1), components C (ND x
// NF, direction fastest), through the transfer block TF (D x F, direction
// fastest) interpolated linearly at each component. IERR: the status of a
// failing interpolation, reported under "UNIDIC".
void UNIDIC(int ND, std::span<const float> WDIR, int NF, std::span<const float> DWW,
            std::span<const std::complex<float>> C, int D, std::span<const float> TFDIR, int F,
            std::span<const float> TFFREQ, std::span<const std::complex<float>> TF,
            std::span<std::complex<float>> R, int IPRI, int LUNIT, int& IERR);

// The six wave-frequency series of vessel IV: header at IARR+1, series at
// IARR+2..IARR+7 (IARR = 7*IV-2 on entry, 7*IV+5 on return), KEY(1) raised
// by each write. FOUCOM holds room for the wind sea and the swell blocks and
// is left holding the stored (unmoved) components. WORK holds at least
// 3*NWF+2 floats. VESREF(1..2): vessel x, y. ISWELL: the swell code (< 1 no
// swell). IERR: -1 too many directions or frequencies, or a band beyond the
// FFT grid; otherwise the status of the failing step; reported under "HFTS".
void HFTS(std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
          std::span<const std::int32_t> IPIRR, std::span<const std::int32_t> IFFTPR,
          std::span<const float> RFFTPR, int ISWELL, std::span<const float> DWASP,
          std::span<const float> WWASP, const VesselTransfer& TF, std::span<float> WORK,
          std::span<std::complex<float>> FOUCOM, int IPRI, int& IARR,
          std::span<const double> VESREF, std::span<const float> ENVCON, int IV, int LUNIT,
          int& IERR);

// HFTS for vessel IV with D and F from the vessel table IVESTB (integers
// 3*IV+3 and 3*IV+4) and the swell code from ISEA(3); then the file-pointer
// table, identification text and key are written (PUTKAR mode 4).
void HFMOTN(std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const std::string> IDENT, std::span<const std::int32_t> IPIRR,
            std::span<const std::int32_t> IFFTPR, std::span<const float> RFFTPR,
            std::span<const std::int32_t> ISEA, std::span<const float> DWASP,
            std::span<const float> WWASP, std::span<const std::int32_t> IVESTB,
            std::span<const float> TFDIR, std::span<const float> TFFREQ,
            std::span<const std::complex<float>> TFBLOCKS, std::span<float> WORK,
            std::span<std::complex<float>> FOUCOM, int IPRI, int& IARR,
            std::span<const double> VESREF, std::span<const float> ENVCON, int IV, int LUNIT,
            int& IERR);

}  // namespace tendra
