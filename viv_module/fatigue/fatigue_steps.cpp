#include "viv_module/fatigue/fatigue_steps.h"

#include "viv_module/response/response_steps.h"

namespace tendra {

void CRVTRE(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "CRVTRE", IERR);
}
void VIVELF(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "VIVELF", IERR);
}
void ELFCRV(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "ELFCRV", IERR);
}

}  // namespace tendra
