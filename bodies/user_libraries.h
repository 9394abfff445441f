// The user routine libraries of the coupled bodies (external positioning,
// external forces, coupling forces, winch controllers, positioning
// references). Loading them is not part of this build: the opener clears the
// handles and refuses a system whose items ask for a user routine.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Clears the routine handles of the body storage's items and looks for
// items that ask for a user routine: positioning controllers of kind 3 and
// positioning references "EXTREF" of bodies with a positioning system
// (IRBDY word 37 = 1), external forces of kind 1 of bodies with IRBDY word
// 41 = 1, couplings of kind 4 and records of array 157 (A157) of kind 2.
// Such an item gives "OPEN_USER_LIBS: user routine libraries not available
// yet" on LPRINT and on the terminal unit LTERM, and IERR -1. KCTRL: body
// array 11.
void OPEN_USER_LIBS(std::span<const std::int32_t> KDYN, std::span<const std::int32_t> KXFO,
                    std::span<const std::int32_t> KCPL, std::span<const std::int32_t> A157,
                    std::span<const std::int32_t> KCTRL, int NIKBDY,
                    std::span<const std::int32_t> IKBDY, int NIRBDY,
                    std::span<const std::int32_t> IRBDY, int NBDY, int NCPL, int LTERM, int LPRINT,
                    int& IERR);

}  // namespace tendra
