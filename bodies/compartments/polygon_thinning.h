// Thinning of the section work polygon: the interior vertex that forms the
// smallest triangle with its two neighbours is the least significant.
#pragma once

namespace tendra::compartment {

// Removes least significant vertices of the work polygon, from vertex 3 to
// NW - 1 (the first two and the last stay), until it has NT vertices;
// significances are recomputed after each removal and the lower index goes
// on ties. MODE is not read (callers pass 1). IFLG2 -1: nothing to do
// (fewer than three or more than 300 vertices, or NT >= NW); IFLG1 -1: no
// candidate below 9999.9 was left before NT was reached.
void THINWP(int NT, int MODE, int& IFLG1, int& IFLG2);

}  // namespace tendra::compartment
