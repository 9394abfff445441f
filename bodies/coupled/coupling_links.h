// The links of a coupled run to the outside that the coupling library
// (coupling/, a layer above the bodies) opens: the bridge to the Java HLA
// library and the TCP link to an external simulator. The coupling library
// registers its routines at program start; a run without them fails by
// name.
#pragma once

#include <string_view>

namespace tendra {

struct CouplingLinkEntries {
  // Starts the bridge with the library path PATH (LEN characters) and MODE;
  // IERR 0 when it started.
  void (*init_hla_ambassador)(std::string_view PATH, int LEN, int MODE, int& IERR) = nullptr;
  // Opens the link to host HOST (LEN characters) at PORT; IERR 0 when open.
  void (*init_vorx_link)(std::string_view HOST, int LEN, int PORT, int& IERR) = nullptr;
};

CouplingLinkEntries& coupling_link_entries();

// Both entries unset; for tests.
void coupling_link_entries_reset();

// The entries as the time-domain preparation calls them; an unset entry
// writes "<name>: coupling library not present" on LPRINT and sets IERR -1.
void start_hla_ambassador(std::string_view PATH, int LEN, int MODE, int LPRINT, int& IERR);
void open_vorx_link(std::string_view HOST, int LEN, int PORT, int LPRINT, int& IERR);

}  // namespace tendra
