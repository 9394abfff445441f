// Print switches of the vessel-body code of a coupled run: a list of routine
// names with print levels. A routine asks for its own level on entry; from
// level 1 on it writes trace lines on entry and exit.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Print level of routine `name` in the list of NRPRI switches (`names`,
// `levels`, in input order; the first match counts), 0 when it is absent.
// Names compare on their first six characters. NRPRI < 0 sets IERR = -1,
// reports on `unit` and returns 0; otherwise IERR is not touched.
int IPRINT(int NRPRI, std::span<const std::string> names, std::span<const int> levels,
           std::string_view name, int unit, int& IERR);

// Entry and exit trace lines of routine `name` (first six characters, spaced
// out) on `unit`, framed by two empty lines on each side.
void TRCENT(std::string_view name, int unit);
void TRCLEV(std::string_view name, int unit);

}  // namespace tendra
