// Routines of the finite-element start and the static steps that this build
// does not have yet: each reports "<NAME> not available yet" and fails with
// IERR -1, so that no run is taken for a finished one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "static_module/analysis/boundary_change_set.h"
#include "static_module/analysis/cable_solver_start.h"

namespace tendra {

// Winch initialisation of the FEM start.
void INI_WINCH(std::span<std::int32_t> IWA, int NNOD, int NWINCH,
               std::span<const std::int32_t> LINFEM, std::span<const double> COOREF,
               std::span<std::int32_t> INODST, std::span<double> ECCDEP,
               std::span<std::int32_t> IWINCH, std::span<double> RWINCH,
               std::span<const std::int32_t> IASNC, int LUNPRI, int& IERR);

}  // namespace tendra
