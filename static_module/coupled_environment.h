// The environment of a static run coupled with vessel bodies (QAVENV): the
// current model of the coupled run tabulated at its levels into the current
// arrays of the system (53 CURLEV, 54 CURDIR, 55 CURVEL, 363, 364) and the
// four-value environment record handed to the body models.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// Largest number of current levels the tables take.
inline constexpr int kMaxCurrentTableLevels = 100000;

// CURINT, CURREA: the body-system work array (array 331) as integers and
// reals, CURPTR its start table (array 332); ENVINT and ENVREA the body
// system's control arrays 11 and 12 (word 92 of ENVINT the current condition
// ICUR, built by INICM). Defines arrays 53, 54 (max(levels, 2) reals), 55
// (max(2 levels, 4)), 363 (2 integers: 1, levels + 1) and 364 (6 reals),
// recording their starts in IPTR; ENVREC = ENVREA words 4, 3, 2 and 1.88E-6;
// IFLAG = 1, the run's one current point. A one-level current is tabulated at the levels 0 and -10. IERR
// -1 after a report under "QAVENV" at the label reached, -5 when the current
// has more levels than the tables take.
void QAVENV(std::span<std::int32_t> IWA, std::span<const std::int32_t> CURINT,
            f1view<const float> CURREA, std::span<const std::int32_t> CURPTR,
            std::span<const std::int32_t> ENVINT, std::span<const float> ENVREA, int& IFLAG,
            int& NLEV, int& ICUR, std::span<std::int32_t> IPTR, std::span<float, 4> ENVREC,
            int unit, int& IERR);

}  // namespace tendra
