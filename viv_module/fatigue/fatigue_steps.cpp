/*
 * Gives three driver steps a body that only passes the run, the step's own name and IERR to
 * viv_step_not_available.
 */
#include "viv_module/fatigue/fatigue_steps.h"

#include "viv_module/response/response_steps.h"

namespace tendra {

void VIVFAT(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "VIVFAT", IERR);
}
void crvtsprn(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "crvtsprn", IERR);
}
void VIVDRG(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "VIVDRG", IERR);
}

}  // namespace tendra
