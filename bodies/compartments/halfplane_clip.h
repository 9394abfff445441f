// Clipping the section work polygon against the half-plane on one side of
// a straight line through two points, in the station plane (x across, y
// up). MODE says which side is kept: 1 above (y greater), 2 left (x
// smaller), 3 below, 4 right; a horizontal line serves modes 1 and 3, a
// vertical one modes 2 and 4, an oblique one all four.
#pragma once

namespace tendra::compartment {

// Clips the work polygon in place against the line through (X1, Y1) and
// (X2, Y2). With LISTM = 1 the points met on the line (crossings and
// vertices on it) are recorded in crossing list A of station K, at most 8,
// later ones dropped. IST: 0 done; -1 line direction unfit for MODE; -2 the
// two points coincide; -3 MODE outside 1..4; -4 no polygon (NW <= 0 or
// above 300) or not closed; -5 the result would exceed 300 points or K is
// outside 1..48 with LISTM = 1. A refused call changes nothing.
void CLIPHP(float X1, float Y1, float X2, float Y2, int MODE, int& IST, int LISTM, int K);

// Side of vertex J of the work polygon against the last accepted clip
// line: +1 kept, 0 on the line, -1 discarded (also for a MODE the line's
// direction does not serve).
int SIDEHP(int MODE, int J);

// Crossing (XI, YI) of the last accepted clip line with the line through
// vertices J and J + 1 of the work polygon.
void EDGEHP(int J, float& XI, float& YI);

}  // namespace tendra::compartment
