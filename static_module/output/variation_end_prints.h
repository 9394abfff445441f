// The prints at the end of the static analysis: the notice of a parameter
// variation whose external forces cannot be printed, and the final positions
// of the support vessels with the nodes that move with them.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// After an analysis of type 2 (parameter variation, data group 1 integer
// word 2): prints the notice when data group 16 asks for the external forces
// of the variation (its integer word 2 is 1 or 2), and releases the scratch
// array 99 of the work array IWA. INTINP is the integer input store, IDGINT
// the position of each group's first integer in it (0 for a group not given).
// IERR 0, or -1 when the release fails (reported as "VARPRI" at 6999).
void VARPRI(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> INTINP,
            std::span<const std::int32_t> IDGINT, std::span<std::int32_t> IWA, int LUNPRI,
            int& IERR);

// Final static position and heading of the NVES support vessels (bodies
// NSBODY + 1.. of TBODY, 18 doubles each, heading in radians), then the
// super nodes and FE nodes of the NMOV entries of NODMOV that move with each
// vessel (INODST the node status table). NNOD is not used.
void PRVESP(std::span<const double> TBODY, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODMOV, int NNOD, int NMOV, int NVES, int NSBODY,
            int LUNPRI);

}  // namespace tendra
