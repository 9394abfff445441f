// Set-up and per-step routines of the time-domain drivers that belong to the
// time-domain loading, the water kinematics, the dynamic current and the
// winch feed.
#pragma once

#include <cstdint>
#include <span>

// The export files, the coupled bodies' per-step drivers, the time-domain
// loading set-up and the winch feed, which the drivers reach through this
// header too.
#include "dynamic_module/drivers/coupled_body_steps.h"
#include "dynamic_module/drivers/export_files.h"
#include "dynamic_module/drivers/tensioner_feed.h"
#include "dynamic_module/drivers/time_domain_loading.h"

namespace tendra {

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
