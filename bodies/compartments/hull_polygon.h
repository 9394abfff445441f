// The hull section of a station as a closed polygon in the section work
// polygon, and the cutting of that polygon back to the transverse
// boundaries of a compartment definition.
#pragma once

#include <array>

namespace tendra::compartment {

// Builds the closed polygon of the section of station I from its first
// point up to the level L, 99 above the stored height of its last point.
// MODE in: 0 half section cut at L, 10 the same mirrored to full breadth,
// -1 half section of all points, -10 the same mirrored; out: 0 built, 1 no
// polygon (NW = 0). ZREF has no effect. A half section closes just inboard
// of its first point; a full breadth needs the first point on the centre
// plane and otherwise closes as a half section.
void HULSEC(int I, int& MODE, float ZREF);

// Cuts the work polygon back to side K (1 bottom, 2 side, 3 top, 4 other
// side) of definition row M: a "z" text is a level from ZPOS, a "y" text a
// breadth from YPOS (YD for side 2 with FLAGD, YC for side 4 with FLAGC),
// "cl" the centre plane when ICL is set; other texts leave the polygon as
// it is. NUM holds the numbers of the row's six texts; LISTM and J go to
// CLIPHP. IH is not used.
void CMPSID(int M, int K, const std::array<int, 6>& NUM, int LISTM, int J, bool FLAGC, float YC,
            bool FLAGD, float YD, bool ICL, bool IH);

}  // namespace tendra::compartment
