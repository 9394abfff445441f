// Where a compartment lies along the body: the cross-section of a
// compartment at a position, the search for the position where that
// section begins or ceases, the edge lines of a tank element and the x
// extent of an element or a definition row with its per-(item, body)
// caches. Single precision.
#pragma once

#include <array>

namespace tendra::compartment {

// Area and centroid (CU across, CV up) of the section of definition row M
// at X: the hull section of the station nearest X (the last one near X,
// else the first at the least distance) cut at the row's four sides. NDEF
// holds the row's six text numbers; USED selects the full-breadth hull
// section and the centre-plane cut. A zero area gives a zero centroid.
// FLAGA, FLAGB and OFFSET are not read; LEVEL goes to the hull section.
void CMPSEC(float X, float& AREA, float& CU, float& CV, const std::array<int, 6>& NDEF, bool FLAGA,
            bool FLAGB, float OFFSET, int M, bool FLAGC, bool FLAGD, float LEVEL, bool USED);

// Moves X to the aft end (DIR 1) or forward end (DIR 2) of row M's
// section: the position where its area lies in [0.0005, 0.001], found by
// steps of BODY_L/100 inside the body box and then by secant or halving;
// after 99 evaluations the last X stands. CU, CV: centroid of the last
// evaluation. Trial stations are removed again; the one at the final X
// stays. The other arguments go to CMPSEC.
void CMPEND(int DIR, float& X, float& CU, float& CV, bool FLAGC, bool FLAGD,
            const std::array<int, 6>& NDEF, bool FLAGA, bool FLAGB, float OFFSET, int M,
            float LEVEL, bool USED);

// Edge lines EDGE1, EDGE2 (NEDGP(I) = NESEG + 2 points) of element E of
// body I from its axis ends and its segments in use.
void EDGPTS(int I, int E);

// The x extent of an item of body I. MODE 1: element E, its range from the
// edge lines (XLO, XHI unclipped; the cache keeps them clipped to the
// boundaries of its definition row widened by 0.001, where the row has
// them) with (Y1, Z1) at the least and (Y2, Z2) at the greatest x. MODE 2:
// definition row E, XLO = aft end - 0.0011, XHI = forward end + 0.0011,
// where an empty section at a boundary is searched with CMPEND and an end
// without a boundary number is the body box's end; XA, XF the end
// positions, (Y1, Z1) and (Y2, Z2) the end sections' centroids, STA and STF
// 0 for an end evaluated from its boundary, else -1. CACHED returns the
// mode's cached record of (E, I) instead. Flags 14 to 19 come back false,
// OFFSET and LEVEL 0; ARG8 is not read.
void CMPEXT(int I, int MODE, float& XLO, float& XHI, std::array<int, 6>& NDEF, float& Z1, float& Z2,
            float ARG8, int& STA, int& STF, float& XF, float& XA, float& OFFSET, bool& F14,
            bool& F15, bool& F16, bool& F17, bool& F18, bool& F19, int E, float& Y1, float& Y2,
            float& LEVEL, bool USED, bool CACHED);

}  // namespace tendra::compartment
