// Stress-strain (CRS0) beams in the static analysis: the copies between the
// working state (array 377) and the converged state (array 378) that give
// the material its memory from step to step.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Copies the material states of array FROM into array TO (377 or 378).
// Returns 0, or the number of the array that is missing or shorter than the
// other, after a line on UNIT.
int copy_material_states(std::span<std::int32_t> IWA, int FROM, int TO, int UNIT);

}  // namespace tendra
