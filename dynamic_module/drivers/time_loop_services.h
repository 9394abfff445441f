// Set-up and per-step routines of the time-domain drivers that belong to the
// time-domain loading, the water kinematics, the dynamic current and the
// tensioners. They are not built yet: each fails by
// name (the line "<name> not available yet", IERR -1, reported) when the
// input or the model needs it, and otherwise returns IERR 0 without doing
// anything, so that no run that needs one is taken for done. The drivers
// call most of them only when their data are given, so those always fail.
#pragma once

#include <cstdint>
#include <span>

// The export files and the coupled bodies' per-step drivers, which the
// drivers reach through this header too.
#include "dynamic_module/drivers/coupled_body_steps.h"
#include "dynamic_module/drivers/export_files.h"

namespace tendra {

// Time-domain loading of group E13 (integer block E13I, reals E13R) with
// step DT; FLAGS the six present flags (out); KEY6, KEY69 KEYPAR(6), (69).
void INITDL(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E13I, std::span<const float> E13R, double DT,
            std::span<std::int32_t> FLAGS, int KEY6, int KEY69, int unit, int& IERR);

// Water-kinematics condition of group E14 (integer block E14I, reals E14R).
void INIWKC(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E14I, std::span<const float> E14R, int unit, int& IERR);

// The current profile of time T from the dynamic current file on IUNIT:
// NCUR levels of direction CURDIR and speed CURVEL, the bracketing times T1,
// T2, the profiles DYNCUR, the set counter ISET of NDYCUR sets.
void RCUDYN(int IUNIT, double T, int NCUR, std::span<float> CURDIR, std::span<float> CURVEL,
            double& T1, double& T2, std::span<float> DYNCUR, int& ISET, int NDYCUR, int unit,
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

}  // namespace tendra
