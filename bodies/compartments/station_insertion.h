// Adding a station to the hull's station table: the section is built from
// the neighbouring geometry, trimmed to the heights at which the profile
// curve crosses the station, threaded through the guide lines that pass it
// and made to start on the centre plane.
#pragma once

#include <span>

namespace tendra::compartment {

// Makes sure a station lies at X: ADDED is true only when one was inserted,
// which happens when none lies within 0.0005 of X and the table holds fewer
// than 48.
void STAADD(float X, bool& ADDED);

// Inserts a station at X (none may lie there) and builds its section:
// outside the body box a centre-plane line over the box height, beyond the
// first or last station the end section, otherwise the section
// interpolated between its neighbours. Refused silently on an empty or full
// table.
void INSSTN(float X);

// Moves the centre-plane points of the section of station K onto the
// heights at which the profile curve crosses the station (the first on each
// height gets code 1) and removes the centre-plane points left between
// them or above the highest. One to three crossings are handled; with none
// or more the section stays as it is. Points of code 10 and 11 are kept.
void PRFTRM(int K);

// Sorts A(1..N) into ascending order.
void SORTUP(int N, std::span<float> A);

}  // namespace tendra::compartment
