// Routines of the finite-element start and the static steps that the start
// configuration, the driver and the nonlinear analysis reach through one
// include.
#pragma once

#include "static_module/analysis/boundary_change_set.h"
#include "static_module/analysis/cable_solver_start.h"
#include "static_module/analysis/winch_start.h"
