// The coupling library's routines that the bodies' code (a layer below)
// calls, and their registration; the programs call it at start.
#pragma once

#include <string_view>

namespace tendra {

// Opens the TCP link to the external simulator at HOST (its first LEN
// characters, left-adjusted and without trailing blanks) and PORT, through
// the HLA bridge, which must be running. IERR 0 when open, else the
// bridge's status.
void INIT_VORX_LINK(std::string_view HOST, int LEN, int PORT, int& IERR);

// Registers for the bodies the start of the HLA bridge (INIT_HLA_AMBASSADOR
// of coupling/hla_wrappers.h, with the library path's first LEN characters
// and MODE's lowest bit as the recording flag) and INIT_VORX_LINK, and in
// the federation port the attribute exchange (GET_DP_ATTRIBUTE,
// UPDATE_DP_ATTRIBUTE, SEND_OBJ_UPDATES) and the error texts
// (GET_HLA_ERROR, GET_HLA_DETAILED_ERROR), and the coupled model's handle
// tables (register_coupled_tables).
void register_coupling_links();

}  // namespace tendra
