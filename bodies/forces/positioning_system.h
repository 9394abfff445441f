// The positioning system of a body in the dynamic path: its positioning
// elements (force-elongation lines, fenders, bumpers, catenary anchor
// lines), its thrusters and the dynamic positioning that commands them,
// evaluated together once per body and sub-step. Single precision; forces
// and moments in body axes about the body origin.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/forces/component_store.h"
#include "bodies/forces/dp_user_routines.h"

namespace tendra {

// One body's positioning data. Element k's records start at words
// IKELM(k) of KELM and IRELM(k) of RELM (word 1 of its KELM record is the
// element type); thruster j's at IKTHR(j) of KTHR and IRTHR(j) of RTHR.
// ELMWRK holds 10 reals per element, kept between calls (used by the
// catenary lines of type 5); CATPRF is handed unchanged to the catenary
// profile. KDYN, RDYN, DPWRK and ALLWRK (15 NC reals, the thruster commands
// from word 5 NC + 1) as the dynamic positioning takes them.
struct PositioningSystem {
  std::span<std::int32_t> KELM;
  std::span<float> RELM;
  std::span<const std::int32_t> IKELM;
  std::span<const std::int32_t> IRELM;
  int NELM = 0;
  std::span<std::int32_t> KTHR;
  std::span<float> RTHR;
  std::span<const std::int32_t> IKTHR;
  std::span<const std::int32_t> IRTHR;
  int NTHR = 0;
  int NC = 0;
  std::span<std::int32_t> KDYN;
  std::span<float> RDYN;
  std::span<float> ALLWRK;
  std::span<float> DPWRK;
  std::span<float> ELMWRK;
  int NCAT = 0;
  std::span<const float> CATPRF;
};

// The step the system is evaluated for: time T, step DT, sub-step length
// DTSUB and number KSUB (from 1), ISTEP, iteration ITER, the force-storage
// switch word ISTORE (bit 1 set = store results under codes 20, 23, 26 at
// storage row ROW), the path code MODULE (3 in the dynamic path) and the
// export switches.
struct PositioningStep {
  float T = 0.0F;
  float DT = 0.0F;
  float DTSUB = 0.0F;
  int KSUB = 1;
  int ISTEP = 1;
  int ITER = 0;
  int ISTORE = 0;
  int ROW = 1;
  int MODULE = 3;
  int EXP1 = 0;
  int EXP2 = 0;
};

// P (6): the whole positioning force of body IBDY on its total motion
// (STATOT, GAMTOT, VELTOT); Q (6): its thruster part. SWITCH is the body's
// row of the switch table (code c at SWITCH(c)): code 20 the elements, 26
// the thrusters, 23 (at least 1) the dynamic positioning, which runs in
// the first sub-step of the first iteration with the wind FWIND and
// coupling force FCPL and the reference body's STATR, GAMR. Thrusters with
// a failure option fail here once T reaches their failure time. IERR -1
// after a failure, reported as "FOPOSI" with the label of the step (1050
// for an element type outside 1..7); P and Q keep the partial sums.
void FOPOSI(const DpUserData& U, PositioningSystem& S, const PositioningStep& STEP,
            std::span<const float> STATOT, std::span<const float> GAMTOT,
            std::span<const float> VELTOT, std::span<const float> FWIND,
            std::span<const float> FCPL, std::span<float> Q, std::span<float> P,
            std::span<const float> STATR, std::span<const float> GAMR, const ComponentStore& STORE,
            int IBDY, std::span<const std::int32_t> SWITCH, int LUNIT, int& IERR);

}  // namespace tendra
