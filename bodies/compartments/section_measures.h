// Area and first moments of a station section, the parabola through three
// points, and the integration of the station areas and centroids along a
// compartment into its liquid volume and centre of volume.
#pragma once

#include <array>
#include <span>

#include "bodies/compartments/compartment_data.h"

namespace tendra::compartment {

// C = (c0, c1, c2) of y = c0 + c1 x + c2 x^2 through the three points; the
// abscissae must differ.
void PARAB3(const std::array<double, 3>& X, const std::array<double, 3>& Y,
            std::array<double, 3>& C);

// Integrals of y, x y and y^2/2 along the polyline of N points of X, taken
// from its last point back to its first; X holds the 300 first coordinates
// followed by the 300 second ones. For a closed counter-clockwise polygon P
// is the area and (Q/P, R/P) the centroid. N <= 1 gives zeros; points
// beyond 300 are not read.
void SECMOM(std::span<const float, 2 * kWorkPolygonSize> X, int N, double& P, double& Q, double& R);

// Volume V and its centroid (XB, YB, ZB) of the compartment between XA and
// XF from the station table (NST, XST) and the station results SAREA, SYC,
// SZC; (YA, ZA) and (YF, ZF) are given to the zero-area points added at
// the ends. MODE 1 asks for trapezoids throughout, as do fewer than 10
// stations over more than half the body length; otherwise each interval
// averages parabola and trapezoid estimates.
void VOLINT(float XA, float XF, float YA, float YF, float ZA, float ZF, float& V, float& XB,
            float& YB, float& ZB, int MODE);

}  // namespace tendra::compartment
