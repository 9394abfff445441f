// The regular wave of the dynamic analysis: linear (Airy) waves with four
// kinematics-stretching codes and fifth-order Stokes waves (Skjelbreia and
// Hendrickson), computed in feet and seconds inside and scaled by
// s = g/32.185 to the user's units; the relative water velocity of the nodes,
// the rigid moonpool columns, and the input-time set-up of a support vessel's
// transfer functions. Wave quantities are single precision, point
// coordinates and results per point double precision. z is upwards from the
// still-water level, the depth h positive.
//
// Regular-wave control words (one-based): 6 theory (1 Airy, 2 fifth order),
// 7 Airy stretching code (1..4), 9 the deep-water flag of the fifth-order
// wave. Parameters (one-based): 1 T, 2 omega, 3 A, 4 beta, 5 k, 6-10 KN,
// 11-15 OMN, 16-20 ETA, 21-25 PHI, 26-30 WPAR, 31 cos(beta), 32 sin(beta).
#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

// Coefficients of the fifth-order theory, a pure function of kd.
struct Stokes5Coefficients {
  double A11, A13, A15, A22, A24, A33, A35, A44, A55;
  double B22, B24, B33, B35, B44, B55;
  double C1, C2;
};
Stokes5Coefficients stokes5_coefficients(double kd);

// The fifth-order wave of depth h, period T, amplitude A and phase PHI0 under
// gravity g: KN, OMN, ETA, PHI and WPAR (five floats each, words 6-30 of the
// parameters). IDEEP becomes 1 when the depth exceeds 1.18 wavelengths (it is
// never cleared here). IERR = -1 beyond the breaking limit H/L0 > 0.142,
// -2 beyond the range of the series (no lambda solves its height equation);
// both reported on LUNIT, the outputs then not written.
void STOKE5(float h, float T, float A, float PHI0, float g, float PI, std::span<float> KN,
            std::span<float> OMN, std::span<float> ETA, std::span<float> PHI,
            std::span<float> WPAR, int& IDEEP, int LUNIT, int& IERR);

// STOKE5's status for the wave of depth h, period T and amplitude A without
// a report: 0, -1 beyond the breaking limit, -2 beyond the series' range.
int stokes5_limit(float h, float T, float A, float g, float PI);

// The largest amplitude of a fifth-order wave of depth h and period T: the
// breaking limit's, or less where the series' range ends first.
float stokes5_largest_amplitude(float h, float T, float g, float PI);

// The fifth-order wave at XP along the wave direction, HP = z + h above the
// sea bed, time T: horizontal velocity U and acceleration DU, vertical
// velocity W and acceleration DW (positive downwards), submergence below
// the instantaneous surface, elevation ELEV and IWET (1 wet, -1 dry). With
// IKIN = 0 only ELEV is computed. IERR is set to 0.
void REGKIN(int IKIN, float XP, float HP, float T, float& U, float& W, float& DU, float& DW,
            float& SUBM, float& ELEV, int& IWET, int IDEEP, std::span<const float> KN,
            std::span<const float> OMN, std::span<const float> ETA, std::span<const float> PHI,
            std::span<const float> WPAR, int LUNIT, int& IERR);

// Elevation ETA(NPOINT), water velocity VEL(3, NPOINT) and acceleration
// ACC(3, NPOINT) of the regular wave at the points XYZ(3, NPOINT) at time T
// in water of depth H. An unknown theory code leaves the outputs as they are.
void REGWAV(std::span<const double> XYZ, double T, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, std::span<double> VEL, std::span<double> ACC,
            std::span<double> ETA, float H, int NPOINT, int LUNIT, int& IERR);

// VREL(j, m) = VW(j, m) + VC(j, m) - V(IEQ(m) + j - 1), j = 1..3, m = 1..NNODE;
// IEQ holds one-based equation numbers. IERR = 0.
void KINPOS(std::span<double> VREL, std::span<const double> VW, std::span<const double> VC,
            std::span<const double> V, int NNODE, std::span<const std::int32_t> IEQ, int LUNIT,
            int& IERR);

// A point moving with the vessel: relative velocity v + w x d - VS and
// acceleration a + alpha x d + w x (w x d), d = node point - reference point.
// VV = (v, w) and AV = (a, alpha).
void RMCPNT(std::span<const double> REF, std::span<const double> PNT, std::span<const double> VV,
            std::span<const double> AV, std::span<const double> VS, std::span<double> VREL,
            std::span<double> ACC);

// Inside a rigid moonpool column the water moves with the vessel: the
// elevation, water acceleration and relative velocity of every node of the
// column's lines between its two levels are replaced. Arrays are one-based
// in content: ICOL(c) the start of column c's record in M, LEVELS(2, NCOL),
// NODES the element node lists, IELPOS(e) the first-node position of
// element e in NODES (NEL+1 entries), IEQ(node), LINES(2, line) first and
// last element, vessel records 18 doubles each.
void RMCKIN(std::span<const std::int32_t> ICOL, std::span<const std::int32_t> M,
            std::span<const double> LEVELS, std::span<const std::int32_t> NODES,
            std::span<const std::int32_t> IELPOS, std::span<const std::int32_t> IEQ,
            std::span<const std::int32_t> LINES, std::span<const double> VSTAT,
            std::span<const double> VCURR, std::span<const double> XYZ,
            std::span<const double> V, std::span<double> ELEV, std::span<double> ACC,
            std::span<double> VREL, int NCOL);

// The six transfer functions TRF(ND, NF, 6) interpolated at (THETA, OMEGA)
// into RAO. WORK holds 2*ND*NF floats and the work area of INTPO2 (1 + NF).
// On return DIRS(1) = THETA and FREQS(1) = OMEGA. IERR = -1 on failure.
void REGRAO(float OMEGA, float THETA, std::span<std::complex<float>> RAO, std::span<float> DIRS,
            std::span<float> FREQS, std::span<const std::complex<float>> TRF, int ND, int NF,
            std::span<float> WORK, int LUNIT, int& IERR);

// Converts the table TRF(ND, NF, 6) in place: rotations per unit wave slope
// to per unit amplitude (times k), vessel axes to global axes by the heading
// (word 6 of POS) and, with ISHIFT = 1, the phase referred to the global
// origin from the vessel position (words 1, 2 of POS). ENV: depth (word 1),
// g (5), pi (6). ITHEORY 1 takes k from WAVNUM, otherwise from the
// fifth-order wave of amplitude A (WAVNUM's k where that wave does not
// exist: beyond the breaking limit or the series' range).
void REGWPA(std::span<const double> POS, std::span<const float> DIRS,
            std::span<const float> FREQS, std::span<const float> ENV,
            std::span<std::complex<float>> TRF, int ND, int NF, int ITHEORY, float A, int ISHIFT,
            int LUNIT, int& IERR);

// Element i (one-based) of an integer array.
std::int32_t IVALAT(std::span<const std::int32_t> IA, int i);

}  // namespace tendra
