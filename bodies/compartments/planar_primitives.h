// Planar primitives of the compartment library in the plane of a station
// (u across, v up) or along a curve: a point of a segment, the crossing of
// a segment with a line in two precisions, and three-point quadratic
// interpolation.
#pragma once

namespace tendra::compartment {

// Point of the segment P1-P2 at parameter T, clamped to the segment (T <= 0
// gives P1, T >= 1 gives P2, both exactly).
void SEGPT2(float X1, float Y1, float X2, float Y2, double T, float& XO, float& YO);

// Crossing (XO, YO) of the segment P1-P2 with the line through P3 and P4,
// tested in double precision. IC: 0 inside the segment, 1 at P1, 2 at P2
// (an output within 1e-6 of an end reports that end, P2 winning), -1 on the
// extension of the segment, 3 the segment lies on the line (output P1), -2
// parallel and apart or the line has no direction (output 0, 0).
void SEGXLN(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4,
            float& XO, float& YO, int& IC);

// The same crossing in single precision throughout, without the end-point
// re-test, with its own codes for the parallel cases: -2 the segment lies
// on the line, -3 parallel and apart or no direction (output 0, 0 for
// both).
void SEGXL1(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4,
            float& XO, float& YO, int& IC);

// Value at X of the parabola through (X0, Y0), (X1, Y1), (X2, Y2) by
// Neville's scheme; a difference of abscissae that is exactly zero falls
// back to the straight-line or constant value.
float QUAINT(float X0, float X1, float X2, float Y0, float Y1, float Y2, float X);

}  // namespace tendra::compartment
