// Controllers of the dynamic positioning: the selection by controller kind
// with the feed-forward force and the federation's override of the demanded
// force, and the two filtered PID controllers. Single precision; the
// demanded force TAU is (surge, sway, yaw moment) in body axes about the
// body origin.
//
// Controller work area CW of the PID kinds (words from 1): gain matrices
// G1 1-9, G2 10-18, G3 19-27 (3 x 3 by columns); filters k = 1..5 with
// their 2 x 2 matrix A_k (by columns) and vector B_k at 28 + 6(k - 1); the
// previous measurement 58-60; filter 1's states 61-66 and previous outputs
// 67-69; filter 2's states 70-75; (previous input, filtered position,
// filtered velocity) of surge 76-78, sway 79-81 and heading 82-84; the
// integral 85-87. A filter with state s, previous input p and input w steps
// s = A s + ((w + p) / 2) B.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/forces/dp_user_routines.h"

namespace tendra {

// Kind 1: position PID of the reference point REFPT (2, body axes) towards
// ETAR (3) from the measurement ETA (3), with the reference velocity VR.
// The heading error is not reduced to -pi..pi.
void PIDSIM(std::span<const float> ETA, std::span<const float> ETAR, std::span<const float> REFPT,
            std::span<float> CW, float DT, std::span<const float> VR, std::span<float> TAU);

// Kind 5: velocity PI towards VR (G1 on the velocity error, G2 on its
// integral); G3 is not used.
void VELPID(std::span<const float> ETA, std::span<const float> REFPT, std::span<float> CW, float DT,
            std::span<const float> VR, std::span<float> TAU);

// One controller step of body IBDY by KDYN word 2, with the body's KDYN and
// RDYN records, STATOT and GAMTOT, the wind, positioning-element and
// coupling forces (6 each, body axes), the realised thrust TAUP (3), the DP
// work record DPWRK (the controller work area from word 60) and the
// reference velocity VR (3; 0 while the federation drives the force).
// TAU (3) is the demanded force; NSTORE values from CW word ISTART are the
// ones to store. In the dynamic path (MODULE 3) with EXP1 = 1 and KDYN word
// 22 at least 1, the federation's DP-force object overrides TAU and its
// mode is kept in KDYN word 22. RDYN 1-3 are rewritten while that mode is 2.
// IERR -1 on failure, reported as "ADMDP " with the kind's label (1000 x
// kind; 4000 for kind 4), except for a kind outside 1..5 (the caller
// reports).
void ADMDP(const DpUserData& U, std::span<std::int32_t> KDYN, std::span<float> RDYN,
           std::span<const float> STATOT, std::span<const float> GAMTOT, float DT, int ISTEP,
           std::span<const float> FWIND, std::span<const float> FELEM, std::span<const float> FCPL,
           std::span<const float> TAUP, std::span<float> TAU, std::span<float> DPWRK,
           std::span<float> VR, int IBDY, int MODULE, int EXP1, int& NSTORE, int& ISTART, int LUNIT,
           int& IERR);

}  // namespace tendra
