// Curvature, element forces, fatigue damage, the curvature and tension
// time-series file and the drag amplification of the VIV module, as the
// analysis driver calls them (viv_module/viv_analysis.h). The fatigue,
// time-series and drag steps are not built yet: each reports "<name> not
// available yet" and fails with IERR = -1.
#pragma once

#include "viv_module/viv_analysis.h"

namespace tendra {

void CRVTRE(VivAnalysis& run, int& IERR);
void VIVELF(VivAnalysis& run, int& IERR);
void ELFCRV(VivAnalysis& run, int& IERR);
void VIVFAT(VivAnalysis& run, int& IERR);
void crvtsprn(VivAnalysis& run, int& IERR);
void VIVDRG(VivAnalysis& run, int& IERR);

}  // namespace tendra
