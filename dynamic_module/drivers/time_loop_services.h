// Set-up and per-step routines of the time-domain drivers that belong to the
// time-domain loading, the water kinematics, slug and imported flow and the
// dynamic current. They are not built yet: each fails by name (the line
// "<name> not available yet", IERR -1, reported) when the
// input or the model needs it, and otherwise returns IERR 0 without doing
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

// Water-kinematics condition of group E14 (integer block E14I, reals E14R).
void INIWKC(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E14I, std::span<const float> E14R, int unit, int& IERR);

// Slug-flow set-up of the main riser line.
void INISLG(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IPTAB, int unit, int& IERR);

// The current profile of time T from the dynamic current file on IUNIT:
// NCUR levels of direction CURDIR and speed CURVEL, the bracketing times T1,
// T2, the profiles DYNCUR, the set counter ISET of NDYCUR sets.
void RCUDYN(int IUNIT, double T, int NCUR, std::span<float> CURDIR, std::span<float> CURVEL,
            double& T1, double& T2, std::span<float> DYNCUR, int& ISET, int NDYCUR, int unit,
            int& IERR);

// Flow loads of slugs or imported flow on the main riser line, from the step
// control record ISTCTL (word 27 the flow-load option, word 11 the stiffness
// flag) at time T with step DT over NFLOW elements; RINT and RVOL receive
// the loads. Work when word 27 is not 0 and word 11 is at least 1.
void SLGEFF(std::span<const std::int32_t> ISTCTL, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<double> RINT, std::span<double> RVOL,
            double DT, double T, int NFLOW, int unit, int& IERR);

}  // namespace tendra
