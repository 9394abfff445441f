/*
 * Answers both wave-response entries with a failure: neither reads the work area or the time, and
 * both hand their name to one shared helper.
 */
#include "coupling/body_model_coupling.h"

#include <string>
#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"
#include "coupling/hla_bridge_entries.h"

namespace tendra {

namespace {

// Unit 0 suppresses the listing line; the bridge error and IERR are set regardless.
void body_coupling_absent(std::string_view name, int unit, int& IERR) {
  std::string text(name);
  text += ": coupling library not present";
  if (unit != 0) unit_write(unit, Line().X(1).A(text).str());
  setBridgeError(text);
  IERR = -1;
}

}  // namespace

void WTDRES(const BodyModelArea&, float, int, int unit, int& IERR) {
  body_coupling_absent("WTDRES", unit, IERR);
}

void WTDVIS(const BodyModelArea&, float, int, int unit, int& IERR) {
  body_coupling_absent("WTDVIS", unit, IERR);
}

}  // namespace tendra
