// Cross-section of a compartment element (an elliptic tube along x, y or
// z of the body) at a station, built in the section work polygon.
#pragma once

#include <array>

namespace tendra::compartment {

// The cut of the work polygon back to side K (1..4) of definition row M:
// CMPSID with no crossing points recorded (station J, the caller's
// centre-line flag ICL, no override breadths) unless a test sets another;
// nullptr goes back to CMPSID.
using ElementSideCut = void (*)(int M, int K, const std::array<int, 6>& NUM, int J, bool ICL);
void set_element_side_cut(ElementSideCut cut);

// Builds in the work polygon the section of element E of body I at station
// IST (the plane x = XST(IST)) from the element's segments and, for axes y
// and z, from the body's edge lines, which must be those of this element.
// The polygon starts at its vertex of least half-breadth (the lower on
// near ties); an element with a definition row is cut at its four sides
// (NDEF and USED go to the side cuts); SVMIN, SVMAX, SUMIN and SUMAX of
// IST receive the section's extent. An element along y or z whose segments
// span less than 0.001 leaves a one-point polygon and the extents as they
// were. Axis codes other than 1..3 keep the polygon as it stands.
void ELMSEC(int I, int IST, const std::array<int, 6>& NDEF, int E, bool USED);

}  // namespace tendra::compartment
