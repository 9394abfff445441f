// The eigen analysis in the VIV plane, key parameters, added mass,
// excitation zones, mode plots and the response analysis of the VIV
// module, as the analysis driver calls them (viv_module/viv_analysis.h).
// The key parameters, added mass, excitation zones and mode plots are in
// key_parameters.cpp, added_mass.cpp, excitation_zones.cpp and
// model_plots.cpp; the others are not built yet: each reports "<name> not
// available yet" on the print unit and fails with IERR = -1, so that no run
// passes one as a success.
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

// Prints "<name> not available yet" and sets IERR = -1.
void viv_step_not_available(const VivAnalysis& run, std::string_view name, int& IERR);

}  // namespace tendra
