// Set-up and per-step routines of the time-domain drivers that belong to the
// time-domain loading, the water kinematics, slug and imported flow, the
// dynamic current and the tensioners. Unless said otherwise below, they are
// not built yet: each fails by name (the line "<name> not available yet",
// IERR -1, reported) when the input or the model needs it, and otherwise
// returns IERR 0 without doing anything, so that no run that needs one is
// taken for done. The drivers call most of them only when their data are
// given, so those always fail.
#pragma once

#include <cstdint>
#include <span>

// The export files, the coupled bodies' per-step drivers and the
// time-domain loading set-up, which the drivers reach through this header
// too.
#include "dynamic_module/drivers/coupled_body_steps.h"
#include "dynamic_module/drivers/export_files.h"
#include "dynamic_module/drivers/time_domain_loading.h"

namespace tendra {

// Water-kinematics conditions of group E14 (integer block E14I at the
// group's integer start, the group's reals E14R): defines arrays 148 to 150
// for its rigid moonpool columns and fills them (INIRMC). Works: IERR -1
// (label 2002) for a column the system cannot hold or a failed definition.
void INIWKC(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E14I, std::span<const float> E14R, int unit, int& IERR);

// Slug-flow set-up of the main riser line.
void INISLG(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IPTAB, int unit, int& IERR);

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

// Tensioner feed of mode MODE (0 to 4) on NTENS tensioners. Work when there
// are tensioners and the mode is one of the five.
void TENUPD(int MODE, std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            int NTENS, std::span<std::int32_t> TNHIST, std::span<double> A311,
            std::span<double> CVPVEL, std::span<double> CVPACC, std::span<double> VELOC,
            std::span<double> ACCEL, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<double> COORD,
            std::span<const double> RAELDA, std::span<double> COOREF, std::span<double> DYNDIS,
            std::span<double> COEFF, std::span<double> DCOEFF, std::span<double> A312,
            std::span<const std::int32_t> MPMCEQ, int ND, int NE, int unit, int& IERR);

// Flow loads of slugs or imported flow on the main riser line, from the step
// control record ISTCTL (word 27 the flow-load option, word 11 the stiffness
// flag) at time T with step DT over NFLOW elements; RINT and RVOL receive
// the loads. Work when word 27 is not 0 and word 11 is at least 1.
void SLGEFF(std::span<const std::int32_t> ISTCTL, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<double> RINT, std::span<double> RVOL,
            double DT, double T, int NFLOW, int unit, int& IERR);

}  // namespace tendra
