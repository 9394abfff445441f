// The user routine libraries of the coupled bodies (external positioning,
// external forces, coupling forces, winch controllers, positioning
// references). Loading them is not part of this build: the opener clears the
// handles and refuses an item that names a library.
#pragma once

namespace tendra {

// Clears the routine handles of the body storage's items; an item whose
// library name is not blank gives "OPEN_USER_LIBS: user routine libraries
// not available yet" on LPRINT and on the terminal unit LTERM, and IERR -1.
void OPEN_USER_LIBS(int LTERM, int LPRINT, int& IERR);

}  // namespace tendra
