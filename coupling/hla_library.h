// Presence of the HLA co-simulation library, which the storage of system
// conditions to the visualisation federation needs.
#pragma once

namespace tendra {

// True: the HLA set-ups and the per-step exchange are built in.
bool HLA_LIB_ENABLED();

}  // namespace tendra
