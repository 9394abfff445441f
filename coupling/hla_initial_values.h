// The initial values of the objects the co-simulation set-up registers
// besides the slender system: the exported forces, whose place in the line
// model is resolved here once (end, element and node kept in IFORCE), the
// segment-length variations, handed over to a controller federate, and the
// exported bodies. Progress lines go to the print unit and the terminal.
#pragma once

#include <cstdint>
#include <span>

#include "coupling/slender_export_data.h"

namespace tendra {

// What the initial values read of the work array besides the line system:
// arrays 379 (10 integers per node) and 329 (11 integers per floater body),
// and the dynamic input's integer data (101) with its group starts (103).
struct HlaInitialData {
  const LineSystem* ls = nullptr;
  std::span<const std::int32_t> a379, a329, a101, a103;
};

// A bridge call failed: the caller takes its bridge error exit.
inline constexpr int kHlaBridgeFailed = 1;

// Each: 0; kHlaBridgeFailed; or the failure status with its lines written
// (-4 a force on a missing element, -5 no adjacent connector, -3 the
// variation input missing or an index outside it, -6 an exported body of
// index 0).
int send_exported_forces(const HlaInitialData& d, int unit);
int send_segment_variations(const HlaInitialData& d, int unit);
int send_exported_bodies(const HlaInitialData& d, int unit);

}  // namespace tendra
