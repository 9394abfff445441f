// The line model's environment and wave description made to agree with the
// body model's in a coupled dynamic run: water depth and densities, the
// selected regular wave moved onto the frequency grid of the pregenerated
// series, or the selected irregular condition's components taken over.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// IWA, RWA, DWA: the module's work array (its dynamic input in arrays 101 to
// 104: group 1 control information, 5 regular-wave analysis, 6 regular-wave
// load, 9 irregular response, 12 irregular time parameters). NFIRST: the
// first array number of the caller's environment block; NA1, NA2: two arrays
// of that block whose first element receives the numbers of the irregular
// sea's arrays. IWORK, RWORK, IPDMS: the body-system work array and its start
// table. Defines array 130 and fills arrays 133 to 135 (regular waves) or
// books the irregular-wave arrays and generates the components (irregular
// waves). IERR 0; -1 after a failed check (reported with its own status) or
// call; -4 inconsistent sampling, -2 a pregenerated series too short, -3 too
// few free array numbers. Zero or negative sizes and steps are refused
// before any division.
void QAVWAV(std::span<std::int32_t> IWA, f1view<float> RWA, f1view<double> DWA, int NFIRST, int NA1,
            int NA2, std::span<std::int32_t> IWORK, f1view<float> RWORK,
            std::span<std::int32_t> IPDMS, int LPRINT, int& IERR);

}  // namespace tendra
