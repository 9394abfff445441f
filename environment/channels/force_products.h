// Wave components times interpolated force transfer values, for the wave
// force channels of bodies: first-order force transfer functions (complex
// tables, code 3) and drift coefficients (real tables, code 7, entering
// through their principal complex square root). Tables are NDIRTF x NFRQTF,
// direction fastest, over ascending TDIR (radians) and TFREQ (rad/s).
#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

// R(i) = A(i) times the value at (DIR(i), W(i)), i = 1..N; with one
// tabulated direction DIR is not used. IERR = -1: no tabulated direction
// (50) or a failing interpolation (3200, 3400, 7200, 7500); reported
// "MUCOVI".
void MUCOVI(int ICODE, int N, std::span<const float> W, std::span<const float> DIR,
            std::span<const std::complex<float>> A, int NDIRTF, std::span<const float> TDIR,
            int NFRQTF, std::span<const float> TFREQ, std::span<const std::complex<float>> CT,
            std::span<const float> RT, std::span<std::complex<float>> R, int LUNIT, int& IERR);

// R(i), i = 1..NF: the sum over the NDIR directions of A(d, i) times the
// value at (DIRS(d), DWW(2) + (i-1) DWW(1)). IERR = -1: no tabulated
// direction (50), a wave direction away from the only one (305), a failing
// interpolation (315, 340, 715, 740); reported "UNDIRC".
void UNDIRC(int ICODE, int NDIR, std::span<const float> DIRS, int NF, std::span<const float> DWW,
            std::span<const std::complex<float>> A, int NDIRTF, std::span<const float> TDIR,
            int NFRQTF, std::span<const float> TFREQ, std::span<const std::complex<float>> CT,
            std::span<const float> RT, std::span<std::complex<float>> R, int LUNIT, int& IERR);

// R = sum over d of s_d times the sum of A(d, k), k = NF+1..NFMAX, s_d the
// square root of the coefficient at the highest tabulated frequency
// interpolated in direction. 0 for N <= 0 or NF >= NFMAX.
void DRTAIL(int N, std::span<const float> DIRS, int NF, int NFMAX,
            std::span<const std::complex<float>> A, int NDIRTF, std::span<const float> TDIR,
            int NFRQTF, std::span<const float> RT, std::complex<float>& R);

}  // namespace tendra

namespace tendra {

// The transfer-function store of a body: NDIRTF directions TDIR, NFRQTF
// frequencies TFREQ, and for response number k (1..9) the one-based float
// position IMAP(k) of its table in STORE (complex tables as float pairs).
struct ForceTables {
  int NDIRTF = 0;
  int NFRQTF = 0;
  std::span<const std::int32_t> IMAP;
  std::span<const float> TDIR;
  std::span<const float> TFREQ;
  std::span<const float> STORE;
};

// The gathering step's data, passed on to GATHRV (store mode) unchanged:
// channel kind, body number, row and stride, kinds per body, directory,
// identifier list and target.
struct ForceGather {
  int KIND = 0;
  int IBODY = 0;
  int IROW = 0;
  int ISTRIDE = 0;
  int LT = 0;
  std::span<const std::int32_t> T;
  std::span<const std::int32_t> IDS;
  std::span<float> ST;
};

// Body data of the drift damping: velocity (6), position record (x, y, z,
// roll, pitch, heading) and the nine damping-entry flags (by columns).
struct ForceBody {
  std::span<const float> VEL;
  std::span<const float> POS;
  std::span<const std::int32_t> FLAGS;
};

// Response channels of a body at one instant: MODE 1 first-order forces, 2
// slowly varying drift forces, 3 drift-damping forces (channels 1..3), for
// the irregular sea or the selected regular set of ENVCTL (components
// advanced and shifted to the body; WREG the regular frequencies); the
// values go to GATHRV. ICUR > 0 takes the current at the body at TIME.
// IERR: 1 no channel; -1 otherwise (labels of the table of messages);
// reported through ERRWAR "WTDFRC".
void WTDFRC(int MODE, std::span<const std::int32_t> ENVCTL, const ForceGather& G, float TIME,
            int ICUR, int NWSTD1, int NWSTD2, std::span<const std::int32_t> IRSET, int NDIR1,
            int NDIR2, std::span<const float> DIR1, std::span<const float> DIR2,
            std::span<const std::complex<float>> COMP1, std::span<const std::complex<float>> COMP2,
            std::span<const float> FREQ, int NCHAN, std::span<const std::int32_t> ICODES,
            const ForceTables& TF, const ForceBody& B, std::span<const float> WREG, int LUNIT,
            int& IERR);

// The same for N visualisation components (frequencies W ascending,
// directions DIR, amplitudes A), products by MUCOVI only, no tail term.
void WVIFRC(int MODE, const ForceGather& G, float TIME, int ICUR, int N, std::span<const float> W,
            std::span<const float> DIR, std::span<const std::complex<float>> A, int NCHAN,
            std::span<const std::int32_t> ICODES, const ForceTables& TF, const ForceBody& B,
            int LUNIT, int& IERR);

}  // namespace tendra
