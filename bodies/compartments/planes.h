// Planes A x + B y + C z = D of the compartment library: the plane through
// three points, normalised so that D = 100 unless it passes through the
// origin, and the crossing of a segment with a plane.
#pragma once

namespace tendra::compartment {

// The plane through three points. A first coordinate of exactly 10000
// marks an undefined point and gives the zero plane (0, 0, 0, 0); three
// equal x, y or z (within 0.00001) give the plane of that coordinate, the
// later test overriding; three collinear points otherwise give the zero
// plane.
void PLANE3(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
            float z3, double& A, double& B, double& C, double& D);

// Crossing (xc, yc, zc) of the segment P1-P2 with the plane. status: 0
// between the ends, 1 at P1, 2 at P2 (a crossing within 1e-6 of an end in
// the segment parameter snaps to it), -1 outside the segment (the crossing
// of the line), -2 the segment lies in the plane, -3 parallel and off it
// (crossing 0, 0, 0 for both).
void SEGPLN(float A, float B, float C, float D, float x1, float y1, float z1, float x2, float y2,
            float z2, float& xc, float& yc, float& zc, int& status);

}  // namespace tendra::compartment
