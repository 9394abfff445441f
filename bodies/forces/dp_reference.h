// The reference of a body's dynamic positioning in the dynamic path: fixed,
// following a point and the heading of a reference body through low-pass
// filters, from the user routine, or from the federation's reference point.
// Single precision; KDYN, RDYN and DPWRK as in
// bodies/forces/dynamic_positioning.h.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/forces/dp_user_routines.h"

namespace tendra {

// Reference update of the dynamic path by the type text of KDYN words 8-9:
// "GLOBAL  " keeps RDYN 1-3; otherwise the followed point and heading of
// the reference body (low-pass filtered, started at ISTEP 1) when KDYN word
// 1 is 2 and words 13, 14 are 2, then "EXTREF  " the user routine (EXDPR),
// "HLAREF  " the federation's reference point (with EXP1 = 1). ETA is the
// measured (x, y, heading); VR (3) the reference velocity. IERR -1 on a
// failed user routine or federation read (the latter reported as "REFDP "
// at label 4000).
void REFDP(const DpUserData& U, std::span<float> DPWRK, int IBDY, int ISTEP, int EXP1,
           std::span<const std::int32_t> KDYN, std::span<float> RDYN, std::span<float> ETA,
           std::span<const float> STATR, std::span<const float> GAMR, float DT, std::span<float> VR,
           int LUNIT, int& IERR);

}  // namespace tendra
