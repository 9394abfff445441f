// Presence of the HLA co-simulation library, which the storage of system
// conditions to the visualisation federation needs. This build carries no
// such library.
#pragma once

namespace tendra {

// True when the HLA library is linked in; always false here.
bool HLA_LIB_ENABLED();

}  // namespace tendra
