// Catenary anchor lines between a fairlead on a body and an anchor on the
// sea floor (positioning element types 3 to 6), read from precomputed line
// characteristics: fairlead tension, line angle at the fairlead and, for the
// dynamic tension model of type 5, a damping and a restoring coefficient,
// each tabulated over the horizontal distance X(1..NX) and the vertical
// distance Z(1..NZ) between fairlead and anchor. Single precision; global
// axes with z up.
//
// KELM and RELM are the line's own records (word 1 first): KELM words 1
// type, 2 release option, 3 intact (1) or broken (0), 4 NX, 5 NZ, 8 export
// flag, 10 and 12 the sizes of the profile description; RELM words 1
// release time, 2 breaking tension, 4-6 the last tension, horizontal
// direction to the anchor and fairlead angle (written), 9-11 the fairlead in
// body axes, 12-14 the anchor, from 15 X, Z and the tables of tension,
// damping, angle and restoring coefficient (NX x NZ each, X fastest), then
// the series stiffness K of type 5.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Force F (6, body axes about the body origin) and fairlead tension TENS of
// the line on the body of state S and rotation matrix G at time TIME.
// KIND 2 applies the dynamic tension model of type 5 (WORK its 10-word
// record, DTN the update length; updated at ITER 0 from ISTEP 2 on). A line
// under release option 1 breaks once TIME reaches the release time with a
// tension above the breaking tension, and gives no force from then on.
// In the dynamic path (IPATH 3) an exported line (EXP2 = 1, or EXP1 = 1 and
// its own flag) adds its profile to the body's pending federation export;
// the last of the body's NCAT lines (ICAT = NCAT) sends what is pending to
// the positioning object IOBJ of body IBODY and starts it afresh, however
// the line returns. IERR = -1 on failure, reported as "FOCAT " at label 100
// (type outside 3 to 6), 109 (horizontal distance outside X(1)..X(NX)) or
// 110 (interpolation or export), with the message lines; a failure drops the
// pending export.
void FOCAT(float TIME, int IELEM, std::span<std::int32_t> KELM, std::span<float> RELM,
           std::span<const float> PROF, std::span<const float> S, std::span<const float> G,
           std::span<float> F, float& TENS, float DTN, std::span<float> WORK, int KIND, int ISTEP,
           int ITER, int IPATH, int IBODY, int IOBJ, int NCAT, int ICAT, int EXP1, int EXP2,
           int LUNIT, int& IERR);

// Forgets the pending federation export of the catenary lines (the state
// FOCAT keeps for the whole run), as at the start of a run.
void reset_catenary_export();

// One update of the type-5 model over DTN with the series stiffness K: the
// damper displacement X, the last elongation, damping and restoring
// coefficients UOLD, COLD, ROLD become their new values and DT the tension
// increment K (U - x) of the imposed elongation U with the coefficients C
// and R.
void CATDYN(float DTN, float K, float& X, float& UOLD, float& COLD, float& ROLD, float& DT, float U,
            float C, float R);

// Damper displacement X at the end of an update of length DTN of
// C |x'| x' + R x = K u, from XOLD under UOLD, COLD, ROLD at the start
// to U, C, R at the end (trapezoidal rule, iterated). Without damping at
// either end the relation is quasi-static; without restoring as well the
// damper follows the elongation (X = U).
void DAMPSV(float DTN, float K, float UOLD, float COLD, float ROLD, float XOLD, float U, float C,
            float R, float& X);

}  // namespace tendra
