// Wave-kinematics time series of all kinematics points of an irregular sea:
// the components of wind sea and swell on one frequency grid, the series of
// each point (kept in memory or passed through the scratch file
// prestoch.tmp), and their transposition into time-step blocks on the
// irregular-sea file.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Unit of the scratch file of the series, one point after another in
// records of 128 words.
inline constexpr int kKinScratchUnit = 99;

// The seven series of the NKP points at XKP (columns x, y, z of NKP values)
// into SERIES: NWF rows by 7*NKP columns (IFILE 0), or 7 columns per point
// written to prestoch.tmp (IFILE 1, the file left open). Grid indices
// N1W..N2W and N1S..N2S (one-based) of the NTOTW lines; N1S > N2S no swell.
// WW0, WS0 the first wind-sea and swell frequencies; VESREC eighteen values
// per vessel. IERR: -3 too many frequencies (7030), -1 work space, or the
// status of INI_DIFWAV, WKFFT or the scratch file; reported "TSVEAC".
void TSVEAC(std::span<const double> XKP, int NTOTW, int N1W, int N2W, int NFW, int N1S, int N2S,
            int NFS, int ICOSIM, std::span<const float> WWASP, int NDW, int NDS,
            std::span<const float> DWASP, std::span<const std::complex<float>> FOUCOMW,
            std::span<const std::complex<float>> FOUCOMS, int NKP, std::span<float> SERIES,
            std::span<const float> ENVCON, int NWF, int IFILE, int N1W1, int N1S1, float WW0,
            float WS0, std::span<const std::int32_t> IPREF, std::span<const double> VESREC,
            std::span<const std::int32_t> IDIR, std::span<const float> DATA, int NTF,
            std::span<const std::int32_t> IREFL, float SIGMA, int LUNIT, int& IERR);

// Writes the point arrays and the kinematics blocks of every sequence to the
// irregular-sea file (unit KEY(10)) and its key (PUTKAR mode 2); KEY(1)
// counts each array written. BLOCK holds 7*NKP*NARAYS floats, SERIES
// 7*NWF*NKP (IFILE 0) or 7*NWF (IFILE 1), FOUCOMW and FOUCOMS the components
// read back from the file. IERR: the status of the failing step, reported
// "WAVEAC".
void WAVEAC(std::span<std::int32_t> KEY, std::span<const std::string> IDENT,
            std::span<std::int32_t> MPFIRR, std::span<const std::int32_t> ISEA,
            std::span<const std::int32_t> IPIRR, std::span<const double> XKP,
            std::span<const std::int32_t> NODKP, std::span<const std::int32_t> NODTAB,
            std::span<float> WWASP, std::span<float> DWASP, std::span<const float> ENVCON,
            std::span<float> BLOCK, std::span<float> SERIES,
            std::span<std::complex<float>> FOUCOMW, std::span<std::complex<float>> FOUCOMS,
            int IPRI, int NSER1, int NKP, int NWF, int IFILE, std::span<const std::int32_t> IDIR,
            std::span<const float> DATA, std::span<const std::int32_t> IREFL, int NTF,
            std::span<const std::int32_t> IPREF, float SIGMA, std::span<const double> VESREC,
            int NNODE, int NVES, int LUNIT, int& IERR);

// Sum over P records of 6+E reals of NINT(sixth value); 0 for P < 1.
int KINCNT(std::span<const float> R, int E, int P);

// In-place transpose of the M x N matrix A (by columns) of 8-byte elements
// (complex pairs of floats). Nothing for M < 2 or N < 2. IERR = 0.
void TRNSPD(std::span<std::complex<float>> A, int M, int N, int LUNIT, int& IERR);

}  // namespace tendra
