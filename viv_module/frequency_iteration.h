// The response-frequency iteration of the VIV analysis: for each iteration
// frequency, eigenvalue analyses with the added mass of the trial frequency
// until the natural frequency of its mode comes back within 0.01 rad/s (at
// most 21 analyses), or one analysis for all frequencies when the added
// mass cannot vary.
#pragma once

#include "viv_module/viv_analysis.h"

namespace tendra {

// The added-mass coefficient that every segment's curve spans, as the
// test before the iteration sees it: true when no curve spans more than
// 0.0001. Prints which case holds.
bool added_mass_is_constant(const VIV_GROUP_TABLE& table, int lpri);

// Runs the iteration over run.NFREQ frequencies with the driver's steps
// (CADMCO, UPDTAM, VIVEIG, RAREIG, NOREIG); fills omega, f_hz, mode_shapes,
// mode_plot, added_mass, fhat and mass. IERR -1 after a failed step (label
// 7000) or a frequency without its mode in the VIV plane (label 7200).
void iterate_response_frequencies(VivAnalysis& run, int& label, int& IERR);

}  // namespace tendra
