// Dynamic positioning of a body: the step of the dynamic path (reference,
// controller, thrust allocation), the static balance of the static path and
// the reference update (bodies/forces/dp_reference.h). Single precision; positions and headings in
// global axes, forces as (surge, sway, yaw moment) in body axes.
//
// KDYN and RDYN are the body's records (words from 1); DPWRK its DP work
// record: 1-23 the wind feed-forward filters, 24-26 the thrust realised in
// the last step, 27-59 the three reference filters (input histories 27-35,
// output histories 36-44, coefficients b1 b2 b3 a1 a2 of each at 45-59),
// and from word 60 the controller work area. Thrusters and ALLWRK as the
// thrust allocation takes them (bodies/forces/thrust_allocation.h).
#pragma once

#include <cstdint>
#include <span>

#include "bodies/forces/dp_user_routines.h"

namespace tendra {

// The thrusters of one body as the allocation reaches them.
struct DpThrusters {
  std::span<const std::int32_t> KTHR;
  std::span<const float> RTHR;
  std::span<const std::int32_t> IKTHR;
  std::span<const std::int32_t> IRTHR;
  int NTHR = 0;
  int NC = 0;
  std::span<float> ALLWRK;
};

// One DP step of body IBDY: nothing for controller kind 4 (NSTORE 0); with
// KDYN word 1 below 1 a zero demand, else REFDP and ADMDP; then the
// allocation of TAU (3, output) with the DP flag IFLAG. VR (3) is the
// reference velocity, zeroed by the caller. STATR and GAMR are STATOT and
// GAMMA of the reference body. NSTORE values from controller work word
// ISTART are to be stored. IERR -1 on failure, reported as "DYNPOS" at
// label 0.
void DYNPOS(const DpUserData& U, int IBDY, float DT, int ISTEP, int EXP1, std::span<float> TAU,
            std::span<float> VR, std::span<std::int32_t> KDYN, std::span<float> RDYN,
            std::span<const float> STATOT, std::span<const float> GAMTOT,
            std::span<const float> STATR, std::span<const float> GAMR, std::span<const float> FWIND,
            std::span<const float> FELEM, std::span<const float> FCPL, int IFLAG, int MODULE,
            std::span<float> DPWRK, const DpThrusters& THR, int& NSTORE, int& ISTART, int LUNIT,
            int& IERR);

// Static balance of one static iteration: the static controller force
// from the offset of the reference point (masses MASS (surge) and YAWJ (yaw
// inertia) for kind 1), minus the environmental triples the feed-forward
// options select, allocated with the DP flag 1. Kind 5 does nothing. With
// KDYN word 7 = 1 the force left to the controller goes to RDYN 13-15.
// FDRIFT is the wave-drift sum, FCUR the current force. IERR -1 after a
// failed allocation, reported as "STADP " at label 0.
void STADP(std::span<const std::int32_t> KDYN, std::span<float> RDYN, std::span<const float> STATE,
           std::span<const float> GAMMA, float MASS, float YAWJ, std::span<const float> FWIND,
           std::span<const float> FDRIFT, std::span<const float> FCUR, std::span<const float> FELEM,
           std::span<const float> FCPL, const DpThrusters& THR, int LUNIT, int& IERR);

}  // namespace tendra
