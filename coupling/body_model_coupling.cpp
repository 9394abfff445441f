#include "coupling/body_model_coupling.h"

#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// What the federation side would report as its last error.
struct BodyCouplingState {
  std::string last_error;
};

BodyCouplingState& body_coupling_state() {
  static BodyCouplingState state;
  return state;
}

void body_coupling_absent(std::string_view name, int unit, int& IERR) {
  std::string text(name);
  text += ": coupling library not present";
  if (unit != 0) unit_write(unit, Line().X(1).A(text).str());
  body_coupling_state().last_error = text;
  IERR = -1;
}

void body_coupling_text(const std::string& from, std::string& TEXT, int LEN) {
  const auto n = static_cast<std::size_t>(LEN > 0 ? LEN : 0);
  TEXT = from.substr(0, n);
  TEXT.resize(n, ' ');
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

void REQ_TIME_ADVANCE(double, int& IERR) {
  body_coupling_absent("REQ_TIME_ADVANCE", 0, IERR);
}

void GET_HLA_ERROR(std::string& TEXT, int LEN, int& IERR) {
  body_coupling_text(body_coupling_state().last_error, TEXT, LEN);
  IERR = 0;
}

void GET_HLA_DETAILED_ERROR(std::string& TEXT, int LEN, int& IERR) {
  // Without a federation there is nothing to detail.
  body_coupling_text("", TEXT, LEN);
  IERR = 0;
}

void WINTD(const BodyModelArea&, int, int unit, int& IERR) {
  body_coupling_absent("WINTD", unit, IERR);
}

void VORXCO(const BodyModelArea&, int unit, int& IERR) {
  body_coupling_absent("VORXCO", unit, IERR);
}

void WTDRES(const BodyModelArea&, float, int, int unit, int& IERR) {
  body_coupling_absent("WTDRES", unit, IERR);
}

void WTDVIS(const BodyModelArea&, float, int, int unit, int& IERR) {
  body_coupling_absent("WTDVIS", unit, IERR);
}

void body_model_coupling_reset() { body_coupling_state() = BodyCouplingState{}; }

}  // namespace tendra
