// Wind and current forces on a body from coefficients tabulated against the
// flow direction relative to the body's heading, and the cross-flow model of
// the quadratic current force that accounts for the body's yaw rate. Forces
// and moments in body axes; single precision; angles in radians.
//
// Coefficient table: NDIR increasing directions, then six columns of NDIR
// coefficients (surge, sway, heave, roll, pitch, yaw; density and area
// included). The quadratic current table has three header words before it:
// model code (<= 0.5 plain, below 1.5 cross-flow with the sway coefficient at
// 90 degrees, else cross-flow with the sway coefficient at the flow), body
// length L and the distance XA of the reference point from the aft end.
#pragma once

#include <span>

namespace tendra {

// F(k) = C_k(BETA) V, or C_k(BETA) V^2 when IEXP > 1. IMETH 1 linear, 2
// cubic spline (HELP of NWORK >= 2 NDIR reals). IERR -1 (reported on LUNIT):
// a direction outside the table or a table step above pi/4, a short help
// array, another IMETH or a failed interpolation.
void DRAGFO(float BETA, float V, int NDIR, std::span<const float> TABLE, int IMETH, int IEXP,
            std::span<float> F, std::span<float> HELP, int NWORK, int LUNIT, int& IERR);

// Wind force F of the wind (VW(1), VW(2)) given in the axes of the wind
// direction ALPHA; OPT(1) = 3 takes the wind relative to the body's velocity
// (STATE 7, 8), OPT(2) is the interpolation method. IERR -1 when DRAGFO fails.
void FOWIFO(float ALPHA, std::span<const float> VW, int NDIR, std::span<const float> TABLE,
            std::span<const float> STATE, std::span<const int> OPT, std::span<float> HELP,
            int NWORK, std::span<float> F, int LUNIT, int& IERR);

// Current force in two parts: F1 linear in the speed (table 1, when ON1 > 0)
// and F2 quadratic (table 2 with its header, when ON2 >= 1), the current of
// the model at the surface (ICUR >= 1) at time T. OPTk(1) = 2 takes the
// current relative to the body; OPTk(2) is the interpolation method. IYAW = 1
// adds the tabulated yaw moment to the cross-flow one. IERR -1 when the
// current model or a table reading fails.
void FOCURR(int ICUR, float T, int ON1, std::span<const int> OPT1, int NDIR1,
            std::span<const float> TABLE1, int ON2, std::span<const int> OPT2, int NDIR2,
            std::span<const float> TABLE2, std::span<const float> STATE, std::span<float> HELP,
            int NWORK, std::span<float> F1, std::span<float> F2, int IYAW, int LUNIT, int& IERR);

// Cross-flow model of the quadratic current force at relative direction BETA
// and speed V of a body turning at the yaw rate R: sway force and yaw moment
// of the quadratic drag along the body's length, the other components from
// the table. TABLE is the quadratic table with its header; IMODEL is printed
// only. IERR -1 for a body length <= 0 or a failed table reading.
void DRAGF2(float BETA, float V, float R, int NDIR, std::span<const float> TABLE, int IMETH,
            int IMODEL, std::span<float> F, std::span<float> HELP, int NWORK, int IYAW, int LUNIT,
            int& IERR);

// The integrals over x from -p to q of u|u| and of x u|u| with u = vs + r x
// (p = XA, q = L - XA), in closed form.
void cross_flow_integrals(float vs, float r, float p, float q, float& force, float& moment);

}  // namespace tendra
