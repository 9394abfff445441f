// The sea surface of the animation: the elevation of every point of a
// rectangular grid at every animation frame, from the regular wave or from
// the irregular sea of the analysis, computed once before the first frame.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

// Elevations of the point (X, Y) at the NFRAME frame times T1 + (f - 1) N DT
// under the regular wave of circular frequency W, amplitude A, wave number
// K and direction cosines CX, CY. IERR 0.
void REGSRF(float T1, float DT, int N, int NFRAME, float X, float Y, float W, float A, float K,
            float CX, float CY, std::span<float> SERIES, int& IERR);

// Columns COL0 + 1 .. COL0 + ND of the F-row complex matrix C (by columns)
// zeroed, then frequency j (from 1) of direction q of the system's AMP
// (frequency by frequency) put into row KF + j of column COL0 + q. Rows
// beyond F (above the series' highest frequency) are left out.
void IRRAMP(int KF, int NF, int F, int ND, std::span<const std::complex<float>> AMP,
            std::span<std::complex<float>> C, int COL0);

// The directional sum S_r = sum_q C(r, q) exp(-i k_r (x cos theta_q + y
// sin theta_q)), r = 1 .. F, into WORK as (real, imaginary) pairs.
void IRRSPC(int F, int ND, std::span<const float> THETA, std::span<const float> K, float X, float Y,
            std::span<const std::complex<float>> C, std::span<float> WORK);

// The NFFT = 2 (F - 1) elevation samples of the point (X, Y) into WORK (2
// NFFT floats): the directional sum turned into a real series.
void IRRSRF(int F, int ND, std::span<const float> THETA, std::span<const float> K, float X, float Y,
            std::span<const std::complex<float>> C, std::span<float> WORK);

// The NFFT-sample series ETA (interval DTS, periodic) interpolated linearly
// at the NFRAME frame times into VALUES. IERR 0.
void SRFINT(float DTS, std::span<const float> ETA, int NFFT, float T1, float DT, int N, int NFRAME,
            std::span<float> VALUES, int& IERR);

// The wave data of the analysis as the result processing finds them (an
// empty view: the record is absent).
struct SeaSurfaceData {
  std::span<const float> regular;                   // 134: 1 > 0, 2 w, 3 A, 5 k, 31-32 cx, cy
  std::span<const float> depth60;                   // 60: 5 the regular wave's depth
  std::span<const std::int32_t> systems;            // 116: ND1, NF1, KF1, ND2, NF2, KF2
  std::span<const std::int32_t> series;             // 117: 3 the power P of NFFT
  std::span<const float> angles;                    // 119: ND1 + ND2 direction angles
  std::span<const float> spectrum;                  // 120: 1 dw, 6 the depth
  std::span<const std::complex<float>> amplitudes;  // 125
  float g = 9.81f;
};

// The grid of the extent (XMIN..XMAX by NX, YMIN..YMAX by NY) at NFRAME
// frames from T1 (then every N steps of DT, up to T2) into E (x fastest,
// frames last), zero when no sea state applies; DEPTH the water depth.
void sea_surface_grid(const SeaSurfaceData& sea, float XMIN, float XMAX, int NX, float YMIN,
                      float YMAX, int NY, float T1, float T2, float DT, int N, int NFRAME,
                      std::vector<float>& E, float& DEPTH, int unit);

}  // namespace tendra
