// Preparation of the coupled bodies for a nonlinear time-domain run: storage
// for the time loop, user libraries, prescribed time series, wind and the
// links of the body system. Not part of this build yet.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// Fails: "INTPRP not available yet" on LPRINT, IERR -1. IWA, RWA: the
// body-system work array; IPDMS its start table; KEY the key of the body
// time-series file.
void INTPRP(std::span<std::int32_t> IWA, f1view<float> RWA, std::span<const std::int32_t> IPDMS,
            std::span<const std::int32_t, 10> KEY, int LTERM, int LPRINT, int& IERR);

}  // namespace tendra
