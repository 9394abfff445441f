/*
 * Turns a body's position error and surrounding loads into a thrust demand in surge, sway and yaw,
 * and hands it to the thrust allocation. The dynamic step runs the reference update first and the
 * controller second, because the controller takes the reference velocity and filter record that
 * the update has worked on. The static balance builds its demand directly from an offset and the
 * selected load triples. Both paths end in the same allocation wrapper and share the body's
 * control records.
 */
#include "bodies/forces/dynamic_positioning.h"

#include <array>
#include <cstddef>

#include "base/error_stack.h"
#include "base/rotation_tables.h"
#include "bodies/forces/dp_controllers.h"
#include "bodies/forces/dp_reference.h"
#include "bodies/forces/thrust_allocation.h"

namespace tendra {

namespace {

std::size_t at(int w) {
  return static_cast<std::size_t>(w - 1);
}

void allocate(const DpThrusters& THR, std::span<const std::int32_t> KDYN,
              std::span<const float> RDYN, std::span<const float> TAU, int IFLAG, int LUNIT,
              int& IERR) {
  THRALO(THR.KTHR, THR.RTHR, THR.IKTHR, THR.IRTHR, KDYN, RDYN, TAU, THR.NTHR, THR.NC, THR.ALLWRK,
         IFLAG, LUNIT, IERR);
}

}  // namespace

void DYNPOS(const DpUserData& U, int IBDY, float DT, int ISTEP, int EXP1, std::span<float> TAU,
            std::span<float> VR, std::span<std::int32_t> KDYN, std::span<float> RDYN,
            std::span<const float> STATOT, std::span<const float> GAMTOT,
            std::span<const float> STATR, std::span<const float> GAMR, std::span<const float> FWIND,
            std::span<const float> FELEM, std::span<const float> FCPL, int IFLAG, int MODULE,
            std::span<float> DPWRK, const DpThrusters& THR, int& NSTORE, int& ISTART, int LUNIT,
            int& IERR) {
  // Both outputs are set before the first return, so the caller can read them for a kind that runs
  // no controller.
  NSTORE = 0;
  ISTART = 1;
  if (KDYN[at(2)] == 4) return;
  const auto failed = [&] {
    IERR = -1;
    ERRWAR("DYNPOS", 0, LUNIT, IERR);
  };
  if (KDYN[at(1)] < 1) {
    // A zero demand still passes through the allocation below, which therefore runs in this case
    // too.
    TAU[0] = TAU[1] = TAU[2] = 0.0F;
  } else {
    // Words 1, 2 and 6 of the body state: horizontal position and heading.
    std::array<float, 3> eta = {STATOT[0], STATOT[1], STATOT[5]};
    REFDP(U, DPWRK, IBDY, ISTEP, EXP1, KDYN, RDYN, eta, STATR, GAMR, DT, VR, LUNIT, IERR);
    if (IERR < 0) return failed();
    // The thrust realised in the last step (words 24-26) goes in as feedback, so this call comes
    // before the new allocation.
    ADMDP(U, KDYN, RDYN, STATOT, GAMTOT, DT, ISTEP, FWIND, FELEM, FCPL, DPWRK.subspan(at(24), 3),
          TAU, DPWRK, VR, IBDY, MODULE, EXP1, NSTORE, ISTART, LUNIT, IERR);
    if (IERR < 0) return failed();
  }
  allocate(THR, KDYN, RDYN, TAU, IFLAG, LUNIT, IERR);
  if (IERR < 0) failed();
}

void STADP(std::span<const std::int32_t> KDYN, std::span<float> RDYN, std::span<const float> STATE,
           std::span<const float> GAMMA, float MASS, float YAWJ, std::span<const float> FWIND,
           std::span<const float> FDRIFT, std::span<const float> FCUR, std::span<const float> FELEM,
           std::span<const float> FCPL, const DpThrusters& THR, int LUNIT, int& IERR) {
  const auto r = [&](int w) { return RDYN[at(w)]; };
  std::array<float, 3> org{}, ref{};
  // Both points are turned into body axes so that the offset RDYN 4-5 can be added directly. With
  // a heading of 90 degrees, a body 10 east of its reference and no offset, ex is 0 and ey is -10.
  MTXVEC(GAMMA, STATE.first(3), org);
  const std::array<float, 3> refg = {r(1), r(2), 0.0F};
  MTXVEC(GAMMA, refg, ref);
  const float dx = r(4), dy = r(5);
  const float ex = org[0] + dx - ref[0], ey = org[1] + dy - ref[1], epsi = STATE[5] - r(3);

  std::array<float, 3> tau{};
  switch (KDYN[at(2)]) {
    case 1: {
      // Yaw inertia moved from the body origin to the reference point: dx 3, dy 4, MASS 2 and YAWJ
      // 50 give 100.
      const float d = (dx * dx + dy * dy) * MASS + YAWJ;
      tau = {-ex * (r(16) + dy * MASS * r(18) / d), -ey * (r(17) + dx * MASS * r(18) / d),
             -epsi * (r(16) * dy + r(18) + r(17) * dx)};
      break;
    }
    case 2:
      tau = {ex * r(28), ey * r(29), epsi * r(30)};
      break;
    case 5:
      // The velocity controller has no static counterpart: the commands
      // stay as they are.
      return;
    default:
      break;
  }

  // Picks surge, sway and yaw out of the six-component load vectors.
  constexpr std::array<std::size_t, 3> dof = {0, 1, 5};
  const bool wind = KDYN[at(5)] > 1, mooring = KDYN[at(4)] == 1;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t j = dof[k];
    tau[k] -= FDRIFT[j] + FCUR[j];
    if (wind) tau[k] -= FWIND[j];
    if (mooring) tau[k] -= FELEM[j] + FCPL[j];
  }
  // Mooring and coupling loads count here only when they were not fed forward above, and wind only
  // for option 1. With word 4 = 1 and word 5 = 2, just drift and current remain.
  if (KDYN[at(7)] == 1) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t j = dof[k];
      float left = FDRIFT[j] + FCUR[j];
      if (KDYN[at(4)] == 0) left += FELEM[j] + FCPL[j];
      if (KDYN[at(5)] == 1) left += FWIND[j];
      RDYN[at(13) + k] = left;
    }
  }

  allocate(THR, KDYN, RDYN, tau, 1, LUNIT, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRWAR("STADP ", 0, LUNIT, IERR);
  }
}

}  // namespace tendra
