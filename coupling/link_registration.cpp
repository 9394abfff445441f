#include "coupling/link_registration.h"

#include <string>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/coupling_links.h"

namespace tendra {

namespace {

void coupling_link_refused(std::string_view name, int& IERR) {
  unit_write(INSPAR(19), Line().X(1).A(name).A(": coupling library not present").str());
  IERR = -1;
}

}  // namespace

void INIT_HLA_AMBASSADOR(std::string_view, int, int, int& IERR) {
  coupling_link_refused("INIT_HLA_AMBASSADOR", IERR);
}

void INIT_VORX_LINK(std::string_view, int, int, int& IERR) {
  coupling_link_refused("INIT_VORX_LINK", IERR);
}

void register_coupling_links() {
  CouplingLinkEntries& e = coupling_link_entries();
  e.init_hla_ambassador = INIT_HLA_AMBASSADOR;
  e.init_vorx_link = INIT_VORX_LINK;
}

}  // namespace tendra
