/*
 * Keeps one process-wide record of optional coupling routines and forwards calls to them; a call
 * whose entry is unset reports the routine by name and fails.
 */
#include "bodies/coupled/coupling_links.h"

#include <string>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

CouplingLinkEntries& coupling_links_record() {
  // A function-local static is built on first use, so routines that register during program start
  // find it ready whatever the order of static initialisation.
  static CouplingLinkEntries entries;
  return entries;
}

void coupling_link_absent(std::string_view name, int LPRINT, int& IERR) {
  unit_write(LPRINT, Line().X(1).A(name).A(": coupling library not present").str());
  IERR = -1;
}

}  // namespace

CouplingLinkEntries& coupling_link_entries() {
  return coupling_links_record();
}

void coupling_link_entries_reset() {
  coupling_links_record() = CouplingLinkEntries{};
}

void start_hla_ambassador(std::string_view PATH, int LEN, int MODE, int LPRINT, int& IERR) {
  if (const auto f = coupling_links_record().init_hla_ambassador) return f(PATH, LEN, MODE, IERR);
  coupling_link_absent("INIT_HLA_AMBASSADOR", LPRINT, IERR);
}

void open_vorx_link(std::string_view HOST, int LEN, int PORT, int LPRINT, int& IERR) {
  if (const auto f = coupling_links_record().init_vorx_link) return f(HOST, LEN, PORT, IERR);
  coupling_link_absent("INIT_VORX_LINK", LPRINT, IERR);
}

}  // namespace tendra
