// Wave spectra: one-sided densities S(w) of the surface elevation over the
// angular frequency w, for the ten spectrum codes of the input, the grid and
// range of a sea state's ordinates, and the sea-state parameters Hs, Tp and
// Tz. Single precision; the Bretschneider (7, 8) and Torsethaugen (10) kinds
// and the fixed constants of codes 2, 6 and 9 assume metres and seconds.
#pragma once

#include <optional>
#include <span>

namespace tendra {

// S(1..N) = the spectrum of code IWASP with parameters PAR (for code 5 the
// table of NTAB frequencies and NTAB values) at WMIN + (k-1)*DW. On entry N
// is the room in S and WMIN, WMAX the wanted range: both >= 0 asks for the
// spectrum's own range joined with the given one (WMIN = 100, WMAX = 0 for
// the spectrum's own), both < 0 for exactly N ordinates from -WMIN. On
// return N, WMIN and WMAX describe the ordinates filled. Parameters that do
// not describe a spectrum give one zero ordinate. IERR = -1 for an unknown
// code or limits of different signs (reported on LUNIT).
void SPEC(std::span<float> S, int& N, float& WMIN, float& WMAX, float DW,
          std::span<const float> PAR, float G, int IWASP, int NTAB, float PI, int LUNIT,
          int& IERR);

// The spectrum parameters of sea state K (from 1) in PARAMS, array N of a
// database file's sea states (7 words per sea state): the state's 7 words,
// or for a numerically defined spectrum (CODE 5) its table of NTAB
// frequencies and NTAB densities, the array's first 2 NTAB words. When the
// array cannot hold them the damage is reported on UNIT as damage of the
// watched file (file_damage_report) and none returned.
std::optional<std::span<float>> sea_state_spectrum(std::span<float> PARAMS, int N, int CODE,
                                                   int NTAB, int K, int UNIT);

// Pierson-Moskowitz: code 2 one-parameter (Hs), otherwise two-parameter
// (Hs, mean period T).
float SPPMOS(float HS, float T, float W, int ICODE, float G, float PI);
// JONSWAP of peak frequency WP; a parameter <= 0 takes its default.
float SPJONS(float WP, float ALPHA, float BETA, float GAMMA, float SIGA, float SIGB, float W,
             float G, float PI);
// Derbyshire-Scott around the peak frequency WP.
float SPSCOT(float A, float B, float C, float HS, float WP, float DLO, float DHI, float W);
// Table TAB (NTAB frequencies, then NTAB values) at W; J is the search index
// kept between calls (start with 1).
float SPNUME(std::span<const float> TAB, float W, int& J, int NTAB);
// Ochi-Hubble with two components.
float SPOCHI(std::span<const float> H, std::span<const float> WM, std::span<const float> LAMBDA,
             float W);
// Bretschneider in feet and seconds over the frequency F in hertz, and the
// wind-sea period and height of wind speed U and fetch FETCH (feet).
float SPBRET(float HS, float T, float F);
float BRTPER(float U, float FETCH);
float BRTHGT(float U, float FETCH);

// Torsethaugen's two peaks.
struct TorsethaugenPeaks {
  float H1, Tp1, gamma1, N1, M1;
  float H2, Tp2, gamma2, N2, M2;
};
TorsethaugenPeaks TORPAR(float HS, float TP);
// One peak added to S(1..N) at WMIN + (k-1)*DW (IUNIT 1: radians per
// second, else hertz).
void TORPEK(int IUNIT, int N, float WMIN, float DW, std::span<float> S, float H, float TP,
            float GAMMA, float PN, float PM);
// The Torsethaugen spectrum of (HS, TP) into S(1..N).
void SPTORS(int IUNIT, int N, float WMIN, float DW, std::span<float> S, float HS, float TP);

// Gamma(1 + x) in single precision; a negative integer ends the run.
float GAMFAC(float X);
// Gamma(x) in double precision.
double GAMMAF(double X);

// Significant wave height, peak period and zero-up-crossing period of a sea
// state of code IWASP (TWOPI = 2 pi).
float SPECHS(int IWASP, std::span<const float> PAR, float TWOPI, int NTAB);
float SPECTP(int IWASP, std::span<const float> PAR, float TWOPI, int NTAB);
float SPECTZ(int IWASP, std::span<const float> PAR, float TWOPI, int NTAB);

// Trapezoidal moments m0..m4 and the bandwidth EPS2 of the ordinates S(1..N):
// MODE 2 over the frequencies F(1..N), MODE 1 over W0 + (i-1)*DW. IERR = 0.
void SPMOMS(std::span<const float> S, std::span<const float> F, float W0, int N, float DW,
            int MODE, float& M0, float& M1, float& M2, float& M3, float& M4, float& EPS2,
            int SPARE, int& IERR);

// Test hook: the remembered period, height, width and peak index back to 0.
void spectra_reset();

}  // namespace tendra
