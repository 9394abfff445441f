// Linear wave kinematics at a point of an irregular sea, by inverse FFT of
// complex coefficients: elevation, particle velocities and accelerations of
// the undisturbed sea (one depth, or a column of levels carried to the point
// with the instantaneous surface), of the diffracted sea near a vessel, and
// the dispatcher WKFFT that chooses among them. Single precision; complex
// values are (real, imaginary) pairs; angles in radians; z upwards, 0 at the
// mean water level.
//
// Frequency grid: NF coefficients at w_n = (n-1)*DW; a series has N = 2*NF-2
// samples. A(NF, ND) holds the components by columns (frequency fastest),
// column j for direction TH(j); K(n) the wave number of w_n. Output arrays
// hold NSER columns of N floats each (7: eta, u, v, w, ax, ay, az).
#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

using cfloat = std::complex<float>;

// E(n) += P and, for KINCOF, V(n, 1..3) += (Fh cos th, Fh sin th, i Fv) P with
// P = A(n, j) exp(-i k (x cos th + y sin th)), summed over the directions. A
// point below the sea floor is taken at the floor; deep water (L/2 < H) has
// Fh = Fv = w exp(kz), otherwise the hyperbolic depth factors.
void KINCOF(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K, float X,
            float Y, float Z, float H, std::span<const cfloat> A, std::span<cfloat> E,
            std::span<cfloat> V);
void ELVCOF(int NF, int ND, std::span<const float> TH, std::span<const float> K, float X, float Y,
            std::span<const cfloat> A, std::span<cfloat> E);

// C(n) <- i w_n C(n), the time derivative of the series of C.
void DERCOF(int NF, float DW, std::span<cfloat> C);
void CPYCPX(std::span<const cfloat> SRC, std::span<cfloat> DST, int NF);

// Elevation only (one column), and the seven series at the point's depth.
// IERR = -1 when work space cannot be had (reported on LUNIT >= 1), else
// unchanged.
void WKQAV0B(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K,
             float X, float Y, float Z, std::span<const cfloat> A, std::span<float> OUT, float H,
             int LUNIT, int& IERR);
void WKQAV1B(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K,
             float X, float Y, float Z, std::span<const cfloat> A, std::span<float> OUT, float H,
             int LUNIT, int& IERR);

// The seven series on the level column ZL(1..NZ), carried to the point at
// every step with the column stretched (ISTR 1) or moved (2). IERR = 0 on
// success.
void WKQAV2B(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K,
             float X, float Y, float Z, std::span<const cfloat> A, int ISTR,
             std::span<const float> ZL, int NZ, float H, std::span<float> OUT, int LUNIT,
             int& IERR);

// OUT(t), t = 1..NFFT: the level series Y (column k for level ZL(k), stride
// NFFT+2 floats) interpolated at the point's Z in the column stretched (ISTR
// 1) or moved (any other value) to the surface ETA(t); a point above the
// surface takes the surface value; outside the column a warning on standard
// output and an extrapolated value.
void WKZINT(int ISTR, float D, std::span<const float> ETA, std::span<const float> Y, int NFFT,
            int NZ, std::span<const float> ZL, float Z, std::span<float> OUT);

// R = the table (ZW, V) of NZ levels at Z, linear inside, extrapolated
// outside with the end pair; NZ = 1 gives V(1).
void LINTAB(std::span<const float> ZW, std::span<const float> V, int NZ, float Z, float& R);

// COMP(d, m) *= exp(-i k_m (DX cos th_d + DY sin th_d)), components NDIR x
// NFREQ (direction fastest) at frequencies DWW(2) + (m-1) DWW(1). IERR = 0.
void SHFPHA(float G, float H, float DX, float DY, int NFREQ, int NDIR, std::span<const float> DIRS,
            std::span<cfloat> COMP, std::span<const float> DWW, int LUNIT, int& IERR);

// IERR = -1 when DIR lies outside F1DIR(1..NF1DR) (one retry at DIR - 2 pi
// when the table starts below 0, DIR then changed) or between two entries
// both farther than DMAX and neither within EPS; reported on LUNIT.
void CHKDIR(int NF1DR, std::span<const float> F1DIR, float& DIR, float EPS, float DMAX, int LUNIT,
            int& IERR);

// The wind-sea and swell copies referred to the vessel at (XV, YV), heading
// PSI: phases moved, directions turned into the vessel system and checked
// against the transfer directions. WWASP(1) dw, (2) first wind-sea and (4)
// first swell frequency. IERR = -1, labels 7100 wind sea and 7110 swell.
void INI_DIFWAV(float G, float H, std::span<const float> WWASP, float XV, float YV, float PSI,
                int NFW, int NDW, std::span<float> WDIR, int NFS, int NDS, std::span<float> SDIR,
                std::span<cfloat> AW, std::span<cfloat> AS, int NF1DR, std::span<const float> F1DIR,
                int LUNIT, int& IERR);

// The data of the diffracted-wave variants that the dispatcher hands on
// unchanged: the two component sets in the vessel's system (directions
// fastest; grid offsets N1W-1 and N1S-1; NFS = 0 no swell), the transfer-
// function grid sizes, directory (twelve integers per transfer point) and
// data, the point references (first entry, count per point) and reference
// list, and the point number.
struct DiffractedSea {
  int NDW = 0;
  int NDS = 0;
  int NFW = 0;
  int NFS = 0;
  int N1W1 = 0;
  int N1S1 = 0;
  float WW0 = 0.0f;
  float WS0 = 0.0f;
  std::span<const float> WDIR;
  std::span<const float> SDIR;
  std::span<const cfloat> AW;
  std::span<const cfloat> AS;
  int NDIRT = 0;
  int NFRQT = 0;
  std::span<const std::int32_t> IDIR;
  std::span<const float> DATA;
  int NTF = 0;
  std::span<const std::int32_t> IPREF;
  std::span<const std::int32_t> IREFL;
  int IPOINT = 0;
  int NKP = 0;
};

// W(1..NF) = the transfer table T (NDIRT x NFRQT over DIRT, FRQT) applied to
// one component set (ND directions DIRS, components A direction fastest, at
// frequencies DWW(2) + (j-1) DWW(1)). IERR = -1: a direction away from the
// only transfer direction (label 305) or a failing interpolation (315, 340).
void WTR_UNDIRC(int ND, std::span<const float> DIRS, int NF, std::span<const float> DWW,
                std::span<const cfloat> A, int NDIRT, std::span<const float> DIRT, int NFRQT,
                std::span<const float> FRQT, std::span<const cfloat> T, std::span<cfloat> W,
                int LUNIT, int& IERR);

// W(1..N) = the spectrum of one quantity: T applied to the wind sea and the
// swell, each placed on the grid; W2 is work space of N values.
void DIFR_WAVE(const DiffractedSea& S, int N, float DW, int NDIRT, std::span<const float> DIRT,
               int NFRQT, std::span<const float> FRQT, std::span<const cfloat> T,
               std::span<cfloat> W, std::span<cfloat> W2, int LUNIT, int& IERR);

// The seven series from the diffracted-wave transfer functions (horizontal
// components in the vessel's axes); the undisturbed data A serve only the
// elevation of a group without elevation transfer functions. IDIFR may
// become 2.
void WKQAV1B_DIFR(int N, int ND, float DW, std::span<const float> TH, std::span<const float> K,
                  int ICOSIM, float X, float Y, float Z, std::span<const cfloat> A,
                  const DiffractedSea& S, int& IDIFR, std::span<float> OUT, float D, int LUNIT,
                  int& IERR);
void WKQAV2B_DIFR(int N, int ND, float DW, std::span<const float> TH, std::span<const float> K,
                  float X, float Y, float Z, std::span<const cfloat> A, int ISTR,
                  std::span<const float> ZL, int NZ, const DiffractedSea& S, int& IDIFR,
                  int ICOSIM, float D, std::span<float> OUT, int LUNIT, int& IERR);

// The level column of codes 2 and 3 for a point at Z: ZL(1..NZ), NZ <= 19.
void kinematics_levels(int ICODE, float Z, float SIGMA, float H, float KMAX,
                       std::span<float, 19> ZL, int& NZ);

// The series of one point: code 1 (flag 0 elevation only), 2 stretched, 3
// moved; IDIFR >= 1 diffracted, horizontal components then turned by PSI into
// the global axes. A point at or below the floor gets zeros. IERR = -1 when a
// variant fails (reported "WKFFT " 7000).
void WKFFT(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K, float X,
           float Y, float Z, std::span<const cfloat> A, int ICODE, float SIGMA, float H, float KMAX,
           std::span<float> OUT, int IFLAG, const DiffractedSea& S, int& IDIFR, int NSER,
           float PSI, int LUNIT, int& IERR);

}  // namespace tendra
