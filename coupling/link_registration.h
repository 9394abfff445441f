// The coupling library's routines that open the links of a coupled run, and
// their registration with the bodies' time-domain preparation, which lies
// below this library. This build carries no coupling library: both routines
// refuse by name.
#pragma once

#include <string_view>

namespace tendra {

// Starts the bridge to the Java HLA library with the class path from PATH
// (LEN characters, left-adjusted and trimmed) in MODE. Here: writes
// "INIT_HLA_AMBASSADOR: coupling library not present" on the console unit,
// IERR -1.
void INIT_HLA_AMBASSADOR(std::string_view PATH, int LEN, int MODE, int& IERR);

// Opens the TCP link to the external simulator at HOST (LEN characters) and
// PORT. Here: refused as INIT_HLA_AMBASSADOR, by its own name.
void INIT_VORX_LINK(std::string_view HOST, int LEN, int PORT, int& IERR);

// Registers both routines for the bodies; the programs call it at start.
void register_coupling_links();

}  // namespace tendra
