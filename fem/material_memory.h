// Stress-strain (CRS0) beams with material memory: their wall points and
// material states from the beam memory arrays of the generated system, for
// the formation of the static and the dynamic analyses.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fem/stress_strain_beam.h"
#include "fem/system_formation.h"

namespace tendra {

// The wall-point and state pointers of the stress-strain beams, per segment
// and per element, kept alive for the formation that reads DATA (whose
// spans point into them: a copy keeps pointing into the original).
struct Crs0Memory {
  std::vector<std::int32_t> mpwall, mpstate;
  Crs0Data data;
};

// Fills OUT from the work array IWA: the cross-section data CRSDAT, the wall
// points of array 376 (one block per segment: the first element of the
// segment with memory points gives it), the element positions of array 375
// and the working states of array 377. IASNC gives each element's segment
// (negative for a connector), NSEG the number of segments. Returns 0, or the
// number of the array that is missing (OUT is then left empty).
int crs0_memory_data(std::span<std::int32_t> IWA, std::span<double> CRSDAT,
                     std::span<const std::int32_t> IASNC, int NSEG, Crs0Memory& OUT);

// The same from the arrays themselves: the element positions POS (array
// 375), the wall points WALL (376) and the states STATES the formation works
// on (377, or a copy of the committed 378 that nothing commits).
void crs0_memory_data(std::span<const std::int32_t> POS, std::span<const double> WALL,
                      std::span<double> STATES, std::span<double> CRSDAT,
                      std::span<const std::int32_t> IASNC, int NSEG, Crs0Memory& OUT);

// The numbered arrays that keep the beams' hysteresis states of the moment
// jump at reversed loading from the statics into the time domain: flags (6
// an element), curvature states A and B (12 an element each).
inline constexpr int kHysteresisFlags = 396, kHysteresisStateA = 397, kHysteresisStateB = 398;

// Hands the formation model M the hysteresis states of arrays 396-398 of
// the work array IWA when they hold NEL elements each; false (M untouched)
// otherwise.
bool bind_hysteresis_states(std::span<std::int32_t> IWA, int NEL, FormationModel& M);

// Copies of those states for a formation that commits none (the linear,
// eigenvalue and element-matrix passes), kept alive for M.
struct HysteresisCopies {
  std::vector<std::int32_t> flags;
  std::vector<double> a, b;
};

// Copies FLAGS, A and B (arrays 396, 397, 398) into KEEP and hands them to
// M when they hold NEL elements each; false (M untouched) otherwise.
bool bind_hysteresis_copies(std::span<const std::int32_t> FLAGS, std::span<const double> A,
                            std::span<const double> B, int NEL, HysteresisCopies& KEEP,
                            FormationModel& M);

// Hands the material memory to the formation model M: the stress-strain
// sections (through KEEP, which must outlive M) and the beams with a
// tabulated bending hysteresis, both working on STATES; the other arguments
// as above.
void bind_material_memory(std::span<const std::int32_t> POS, std::span<double> WALL,
                          std::span<double> STATES, std::span<double> CRSDAT,
                          std::span<const std::int32_t> IASNC, int NSEG, Crs0Memory& KEEP,
                          FormationModel& M);

}  // namespace tendra
