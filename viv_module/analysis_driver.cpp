#include "viv_module/analysis_driver.h"

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void VIVADM(std::span<std::int32_t> /*IWA*/, const VIV_GROUP_TABLE& /*table*/, int /*NWIWA*/,
            std::span<float, 10> /*slots*/, int lpri, int& IERR) {
  // The analysis steps are not part of this build yet: the run ends here
  // as a failure, never as a success without results.
  unit_write(lpri, "");
  unit_write(lpri, Line().X(5).A("VIVADM not available yet").str());
  IERR = -1;
}

}  // namespace tendra
