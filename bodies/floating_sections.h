// Two-dimensional added mass and damping of floating cross sections, given
// by offset points of one half of a symmetric section, against the distance
// of the free surface from the section: Frank's close-fit source method over
// the submerged part of the contour. Single precision at the interfaces.
// Section axes: y horizontal (offsets at y >= 0), z up, origin the roll axis.
#pragma once

#include <array>
#include <complex>
#include <span>

namespace tendra {

// W the angular frequency of the run's regular wave; YB, ZB the NB offsets
// from the top point down to the lowest; ZFC the NDFS heights of the section
// origin above the free surface (out); A22, A33, A44, A24, B22, B33, B44, B24
// the coefficients at those positions (out, damping times DAMP); G gravity,
// RHO the water density. The table is printed on `unit`. IERR -1 after a
// printed refusal (NDFS below 8, offsets without height, too many points);
// a singular system only warns, and its position keeps the previous
// position's coefficients (zeros for the first).
void CROSGEN(float W, std::span<const float> YB, std::span<const float> ZB, int NB,
             std::span<float> ZFC, int NDFS, std::span<float> A22, std::span<float> A33,
             std::span<float> A44, std::span<float> A24, std::span<float> B22, std::span<float> B33,
             std::span<float> B44, std::span<float> B24, float G, float RHO, float DAMP, int unit,
             int& IERR);

// Coefficients of the J points Y, Z (section axes, from the waterline down)
// with the waterline at height H: AM and DA (5 values each; 2 sway, 3 heave,
// 4 roll, 5 sway-roll) the added mass and the damping at W. More than 21
// points: a printed refusal, IERR -1. Returns false after the singular-system
// warning, AM and DA then untouched.
bool TWODCO(float W, std::span<const float> Y, std::span<const float> Z, int J, float H,
            std::span<float> AM, std::span<float> DA, float G, float RHO, int unit, int& IERR);

// The work area the routines of the close-fit method share: the contour
// divided by its draught, its segments and the frequency-independent
// influence coefficients. Index s of the influence tables: 0 a source
// distribution symmetric about y = 0 (heave), 1 antisymmetric (sway, roll).
struct FrankWork {
  static constexpr int kMaxPoints = 21, kMaxSegments = 20, kLd = 2 * kMaxSegments;
  int nseg = 0;
  float zroll = 0.0f;                                 // roll axis height
  std::array<float, kMaxPoints> yp{}, zp{};           // points
  std::array<float, kMaxSegments> ym{}, zm{}, len{};  // mid-points, lengths
  std::array<float, kMaxSegments> dy{}, dz{};         // (y(i) - y(i+1), z(i) - z(i+1)) / length
  // Potential at mid-point i and its derivative along the normal out of the
  // section, of unit source density on segment j and its mirror: (i, j, s).
  std::array<float, 2 * kMaxSegments * kMaxSegments> rpot{}, rdn{};
  // Source densities (real, imaginary) and potentials at the mid-points of
  // the last mode solved.
  std::array<std::complex<float>, kMaxSegments> source{}, phi{};
  std::array<std::complex<float>, kMaxSegments * kMaxSegments> pot{};  // (i, j) with mirror
  std::array<float, kLd * kLd> mat{};
  std::array<float, kLd> rhs{};
};

// The six tables over the frequencies FREQ(1..3) (rad/s) of the section in
// WORK (set by TWODCO): ADDM and DAMP (mode 2..4, frequency; index
// (m - 2) * 3 + f), ACPL and BCPL the sway-roll coupling, each scaled to the
// draught T. Returns false after the singular-system warning on `unit`.
bool FRANKC(FrankWork& WORK, std::span<const float, 3> FREQ, float T, float G, float RHO,
            std::span<float, 9> ADDM, std::span<float, 9> DAMP, std::span<float, 3> ACPL,
            std::span<float, 3> BCPL, int unit);

// The free-surface influence at the non-dimensional wave number NU added to
// the influence coefficients of mode M (2, 3, 4), the system solved for the
// source densities and the mid-point potentials left in WORK. Returns 1 when
// solved, 2 when the system is singular.
int MKERN(FrankWork& WORK, int M, float NU);

// Gauss-Jordan inversion of A (N x N, leading dimension LDA) in place with
// complete pivoting, the same operations applied to the M columns of B
// (leading dimension LDB), DET the determinant. ISTAT 1 when solved, 2 when
// singular (A and B then unusable).
void MATINS(std::span<float> A, int LDA, int N, std::span<float> B, int LDB, int M, float& DET,
            int& ISTAT);

// The influence coefficients of the log source and its image above the free
// surface (rpot, rdn) for the segments in WORK.
void RNKINF(FrankWork& WORK);

// For z = X + iY (Y >= 0 in the fluid): EZ = exp(iz) = e^-Y (cos X, sin X)
// and EE1 = exp(iz) E1(iz), with arg iz = arg z + pi/2: below the free
// surface the exponential integral is continuous across X = 0.
void CEXPE1(float X, float Y, std::complex<float>& EZ, std::complex<float>& EE1);

}  // namespace tendra
