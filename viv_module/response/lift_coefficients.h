// Lift coefficients of the VIV response model: the lift coefficient Cl in
// phase with the velocity, its slope dCl/d(A/D) and the amplitude ratio of
// zero lift, at a non-dimensional frequency f_hat and a response amplitude
// A, from the built-in curves or the user's curves of PROPERTY LIFT
// COEFFICIENT. The curves are read where the input record keeps them:
// nothing is allocated per call, so the element loops may call freely.
#pragma once

#include <span>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// Cl, dCl/d(A/D) and a0 of segment ISEG (0 or less: the built-in curve) at
// diameter D, f_hat and amplitude A. In-line analyses always take the
// built-in in-line curve; a cross-flow segment's lift id 0 the built-in
// cross-flow curve, a positive id the user curve of that id (parametric
// curves searched first), anything else zero outputs. IBUILT becomes -1
// when a built-in curve was used and is untouched otherwise; NEXTRA grows
// by every extrapolation in a table-format curve. IERR = -1 on failure,
// reported at label 7010.
void LIFTCO(int ISEG, const VIV_GROUP_TABLE& table, double D, double FHAT, double A, double& CL,
            double& DCLDAD, double& A0, int& IBUILT, int& NEXTRA, int lpri, int& IERR);

// The built-in curve of kind 1 (cross flow) or 2 (in line). IBUILT = -1.
// A nonzero A with D = 0 fails (IERR = -1, label 7005).
void DEFLIF(double D, double FHAT, double A, double& CL, double& A0, double& DCLDAD, int& IBUILT,
            int kind, int lpri, int& IERR);

// The parametric user curve at one-based position IPOS among the
// parametric curves of the input record. Failures as DEFLIF.
void USRL01(const VIV_GROUP_TABLE& table, int IPOS, double FHAT, double A, double D, double& CL,
            double& DCLDAD, double& A0, int lpri, int& IERR);

// The table-format user curve at one-based position IPOS among the table
// curves: bilinear in (A/D, f_hat), extrapolated linearly in both and each
// extrapolation counted in NEXTRA; A0 interpolated over the lines' f_hat,
// never negative. IERR = -1 on failure (label 7005 for A nonzero with
// D = 0, 7010 when the interpolation fails).
void USRL02(const VIV_GROUP_TABLE& table, int IPOS, double FHAT, double A, double D, double& CL,
            double& DCLDAD, int& NEXTRA, double& A0, int lpri, int& IERR);

// Linear interpolation of PAR over the table XT of N points at X: below XT(1)
// VBELOW and IPOS = -1, above XT(N) VABOVE and IPOS = 1, else IPOS = 0.
void LIFTAB(std::span<const float> XT, std::span<const float> PAR, float X, float& RESULT,
            float VBELOW, float VABOVE, int N, int& IPOS);

// The two parabolas of a parametric curve meeting at (AM, CM): C0 at a = 0,
// CM at AM with slope 0, 0 at A0 and negative beyond. Where AM = A0 there
// is no outer parabola: Cl and the slope are 0 for a > AM.
void LIFPAR(double C0, double CM, double AM, double A0, double A, double& CL, double& DCLDA);

// One table-format curve: a line of points (A/D, Cl) at each f_hat of
// FHAT(1..NLINES), line i in LINES[i - 1]. Y and DYDX at (X = A/D, Z =
// f_hat), extrapolated linearly and counted in NEXTRA. IERR = -1 on
// failure, with "** Error in routine LINX2 **" when lpri >= 0.
void LINX2(std::span<const VivLiftTable> LINES, std::span<const float> FHAT, int NLINES, float X,
           float Z, float& Y, float& DYDX, int& NEXTRA, int& IERR, int lpri);

// Y and DY/DX at X in the table (XX, YY) of N points, increasing or
// decreasing. Below the first point IEXL, at or beyond the last IEXU says
// what to do: 1 extrapolate linearly, 2 the end value with slope 0, 3 VBELOW
// or VABOVE with slope 0, 0 refuse unless X is the end point. NEXTRA grows
// by one on either side. IERR = -1 (lower) or -2 (upper) for a refused X,
// -3 for an undefined IEXL or IEXU or a failed line; messages when lpri >= 0.
void LINEX(std::span<const float> XX, std::span<const float> YY, int N, float X, float VBELOW,
           float VABOVE, int IEXL, int IEXU, float& Y, float& DYDX, int& NEXTRA, int& IERR,
           int lpri);

// The line Y = A*X + B through (X1, Y1) and (X2, Y2). Equal X: IERR = -1,
// with messages when lpri >= 0.
void LINCOF(float X1, float Y1, float X2, float Y2, float& A, float& B, int lpri, int& IERR);

}  // namespace tendra
