#include "viv_module/response/response_steps.h"

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void viv_step_not_available(const VivAnalysis& run, std::string_view name, int& IERR) {
  unit_write(run.lpri, "");
  unit_write(run.lpri, Line().X(5).A(name).A(" not available yet").str());
  IERR = -1;
}

void VIVEIG(VivAnalysis& run, int /*frequency_number*/, int& IERR) {
  viv_step_not_available(run, "VIVEIG", IERR);
}
void RAREIG(VivAnalysis& run, int& /*modes*/, int& IERR) {
  viv_step_not_available(run, "RAREIG", IERR);
}
void NOREIG(VivAnalysis& run, int& IERR) {
  viv_step_not_available(run, "NOREIG", IERR);
}

}  // namespace tendra
