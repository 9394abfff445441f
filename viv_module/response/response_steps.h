// The eigen analysis in the VIV plane, key parameters, added mass,
// excitation zones, mode plots and the response analysis of the VIV
// module, as the analysis driver calls them (viv_module/viv_analysis.h):
// viv_eigen.cpp, key_parameters.cpp, added_mass.cpp, excitation_zones.cpp,
// model_plots.cpp and response_analysis.cpp define them.
#pragma once

#include "viv_module/viv_analysis.h"

namespace tendra {

void VIVEIG(VivAnalysis& run, int frequency_number, int& IERR);
void RAREIG(VivAnalysis& run, int& modes, int& IERR);
void NOREIG(VivAnalysis& run, int& IERR);
void INIVIV(VivAnalysis& run, int& IERR);
void CADMCO(VivAnalysis& run, float fhat, int k, float& Ca, int& IERR);
void UPDTAM(VivAnalysis& run, int j, int& IERR);
void CALEXP(VivAnalysis& run, int& IERR);
void PLTMOD(VivAnalysis& run, int& IERR);
void VIVRES(VivAnalysis& run, int& IERR);

}  // namespace tendra
