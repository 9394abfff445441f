// Stress-strain (CRS0) beams in the static analysis: their wall points and
// material states from the beam memory arrays of the generated system, and
// the copies between the working state (array 377) and the converged state
// (array 378) that give the material its memory from step to step.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fem/stress_strain_beam.h"

namespace tendra {

// The wall-point and state pointers of the stress-strain beams, per segment
// and per element, kept alive for the formation that reads DATA (whose
// spans point into them: a copy keeps pointing into the original).
struct StaticCrs0 {
  std::vector<std::int32_t> mpwall, mpstate;
  Crs0Data data;
};

// Fills OUT from the work array IWA: the cross-section data CRSDAT, the wall
// points of array 376 (one block per segment: the first element of the
// segment with memory points gives it), the element positions of array 375
// and the working states of array 377. IASNC gives each element's segment
// (negative for a connector), NSEG the number of segments. Returns 0, or the
// number of the array that is missing (OUT is then left empty).
int static_crs0_data(std::span<std::int32_t> IWA, std::span<double> CRSDAT,
                     std::span<const std::int32_t> IASNC, int NSEG, StaticCrs0& OUT);

// Copies the material states of array FROM into array TO (377 or 378).
// Returns 0, or the number of the array that is missing or shorter than the
// other, after a line on UNIT.
int copy_material_states(std::span<std::int32_t> IWA, int FROM, int TO, int UNIT);

}  // namespace tendra
