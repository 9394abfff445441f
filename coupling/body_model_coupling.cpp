#include "coupling/body_model_coupling.h"

#include <string>
#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"
#include "coupling/hla_bridge_entries.h"

namespace tendra {

namespace {

void body_coupling_absent(std::string_view name, int unit, int& IERR) {
  std::string text(name);
  text += ": coupling library not present";
  if (unit != 0) unit_write(unit, Line().X(1).A(text).str());
  setBridgeError(text);
  IERR = -1;
}

}  // namespace

void UPD_HLA_DIFFWAVE(const BodyModelArea&, const HlaObjectCounts&, int, double, int unit,
                      int& IERR) {
  body_coupling_absent("UPD_HLA_DIFFWAVE", unit, IERR);
}

void UPD_HLA_BODY(const BodyModelArea&, const HlaObjectCounts&, double, int unit, int& IERR) {
  body_coupling_absent("UPD_HLA_BODY", unit, IERR);
}

void UPD_HLA_CONTROLLABLE(const BodyModelArea&, const HlaObjectCounts&, double, int unit,
                          int& IERR) {
  body_coupling_absent("UPD_HLA_CONTROLLABLE", unit, IERR);
}

void UPD_HLA_CONNECTION(const BodyModelArea&, const HlaObjectCounts&, double, int unit,
                        int& IERR) {
  body_coupling_absent("UPD_HLA_CONNECTION", unit, IERR);
}

void UPD_HLA_LINEEND(const BodyModelArea&, const HlaObjectCounts&, double, int unit, int& IERR) {
  body_coupling_absent("UPD_HLA_LINEEND", unit, IERR);
}

void UPD_HLA_PIPEROUTE(const BodyModelArea&, const HlaObjectCounts&, double, int unit,
                       int& IERR) {
  body_coupling_absent("UPD_HLA_PIPEROUTE", unit, IERR);
}

void WTDRES(const BodyModelArea&, float, int, int unit, int& IERR) {
  body_coupling_absent("WTDRES", unit, IERR);
}

void WTDVIS(const BodyModelArea&, float, int, int unit, int& IERR) {
  body_coupling_absent("WTDVIS", unit, IERR);
}

}  // namespace tendra
