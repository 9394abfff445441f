// Set-up and per-step routines of the time-domain drivers that belong to the
// time-domain loading, the water kinematics and the dynamic current.
// Unless said otherwise below, they are not built yet: each fails by name
// (the line "<name> not available yet", IERR -1, reported) when the input
// or the model needs it, and otherwise returns IERR 0 without doing
// anything, so that no run that needs one is taken for done. The drivers
// call most of them only when their data are given, so those always fail.
#pragma once

#include <cstdint>
#include <span>

// The export files, the coupled bodies' per-step drivers and the winch
// feed, which the drivers reach through this header too.
#include "dynamic_module/drivers/coupled_body_steps.h"
#include "dynamic_module/drivers/export_files.h"
#include "dynamic_module/drivers/tensioner_feed.h"

namespace tendra {

// Time-domain loading of group E13 (integer block E13I, reals E13R) with
// step DT; FLAGS the six present flags (out); KEY6, KEY69 KEYPAR(6), (69).
void INITDL(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E13I, std::span<const float> E13R, double DT,
            std::span<std::int32_t> FLAGS, int KEY6, int KEY69, int unit, int& IERR);

// Water-kinematics conditions of group E14 (integer block E14I at the
// group's integer start, the group's reals E14R): defines arrays 148 to 150
// for its rigid moonpool columns and fills them (INIRMC). Works: IERR -1
// (label 2002) for a column the system cannot hold or a failed definition.
void INIWKC(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E14I, std::span<const float> E14R, int unit, int& IERR);

// The current profile of time T from the dynamic current-variation file on
// IUNIT, read forward as T passes its profile times: the NCUR levels'
// directions CURDIR (radians) and speeds CURVEL(1..NCUR) and levels
// CURVEL(NCUR+1..2 NCUR) are overwritten with the profile interpolated in
// time from the static profile at 0 through the file's profiles, constant
// after the last. T1, T2 the times of the two profiles kept in DYNCUR
// (array 200, six words per level); ISET 0 before the first call, then the
// number of profiles read (NDYCUR + 1 past the last); NDYCUR the number of
// profiles, read on the first call. Works: IERR -1 read error or end of
// file, -3 NDYCUR < 1, -4 a profile of another number of levels, -5 times
// not increasing (labels 2000 in the first call, 3000 later).
void RCUDYN(int IUNIT, double T, int NCUR, std::span<float> CURDIR, std::span<float> CURVEL,
            double& T1, double& T2, std::span<float> DYNCUR, int& ISET, int& NDYCUR, int unit,
            int& IERR);


}  // namespace tendra
