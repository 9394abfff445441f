/*
 * Answers six steps of the VIV response with a not-available report: each entry point passes its
 * own name to one helper, which writes a blank line and a message to run.lpri and sets IERR to -1.
 * Ca is left unassigned, so a caller has to test IERR before using a result.
 */
#include "viv_module/response/response_steps.h"

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void viv_step_not_available(const VivAnalysis& run, std::string_view name, int& IERR) {
  unit_write(run.lpri, "");
  unit_write(run.lpri, Line().X(5).A(name).A(" not available yet").str());
  IERR = -1;
}

void INIVIV(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "INIVIV", IERR);
}
void CADMCO(VivAnalysis& run, float /*fhat*/, int /*k*/, float& /*Ca*/, int& IERR) {
  viv_step_not_available(run, "CADMCO", IERR);
}
void UPDTAM(VivAnalysis& run, int /*j*/, int& IERR) {
  viv_step_not_available(run, "UPDTAM", IERR);
}
void CALEXP(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "CALEXP", IERR);
}
void PLTMOD(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "PLTMOD", IERR);
}
void VIVRES(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "VIVRES", IERR);
}

}  // namespace tendra
