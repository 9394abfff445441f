// Wind gusts of the coupled bodies in the time domain: at the start of each
// coupled step the wind filter of every body whose wind is generated here
// (group-1 kind 2) advances one step, driven by one standard normal number
// of the run's seeded sequence, and the new wind speed and the second wind
// value go to the body's wind channels.
#pragma once

#include <span>

#include "coupling/per_step/body_model_arrays.h"

namespace tendra {

// One filter step of order N (2 or 3) for bodies 1..NBODY: FILTERS holds
// per body 4 NORDMX**2 reals (the transition matrix N x N by columns at the
// start, the noise gain at word 2 NORDMX**2 + 1), STATES 2 NORDMX + 2 reals
// (the state, the mean at word N + 1, the second wind value at word
// NORDMX + 2). Unless the body's wind mode (group-mode word 2 of group 1) is
// 2 its second wind value becomes 0. The speed goes to the group-1 channel
// of identifier 1, the second value to that of identifier 2 (only the first
// min(channels, 2) identifiers take part). ISEED carries the sequence. A
// failing step: IERR -1 reported "WINTD " at 8000; the bodies after it are
// left alone.
void WINTD(const CouplingChannels& C, int& ISEED, int NBODY, int NORDMX, int N,
           std::span<const float> FILTERS, std::span<float> STATES, int LUNIT, int& IERR);

}  // namespace tendra
