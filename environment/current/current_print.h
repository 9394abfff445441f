// Print of the current model. The layout follows the current-model file:
// the first three words of the title give the kind's keyword and every
// column-heading line begins with an apostrophe, the reader's comment mark.
#pragma once

#include <string_view>

namespace tendra {

// Prints the model on LUNIT with the indentation PFX ("3X": 3 columns).
// IMODE >= 3 the title only, 2 all but the time-series table, <= 1 all.
// IERR = -1 for no model (nothing printed), -3 for a fluctuating current
// with an unknown igenmet (after its title); otherwise untouched.
void CURPRI(int LUNIT, int IMODE, std::string_view PFX, int& IERR);

}  // namespace tendra
