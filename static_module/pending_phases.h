// The system generation and the static analysis of the static module, as
// far as this build has them: each reports that it is not built yet through
// the error stack and fails, so that no run is taken for a finished one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "static_module/run_control_groups.h"

namespace tendra {

// System generation: IERR -1 (label 7000) until it is built.
void GENDAT(std::span<std::int32_t> IWA, StaticIdentifiers ids,
            std::span<std::string, 10> generated, int procedure, int base, int unit, int& IERR);

// Static analysis: IERR -1 (label 7000) until it is built.
void STAFIX(std::span<std::int32_t> IWA, std::span<std::int32_t> key, StaticIdentifiers ids,
            std::span<std::int32_t> MPFSTA, std::span<const std::string> titles, int analysis_type,
            int procedure, std::span<const std::string> generated, int run_type, int unit,
            int& IERR);

}  // namespace tendra
