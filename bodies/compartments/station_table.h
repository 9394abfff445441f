// The station table of the working hull: reading a section point (stored,
// on a guide line, or on a longitudinal curve), guide-line and curve
// evaluation, table interpolation with constant ends, and the edits of
// stations and section points. Status and IST: 0 success, -1 failure or
// refusal; a refused edit changes nothing.
#pragma once

#include <span>

namespace tendra::compartment {

// Point j of station i: u, v and its kind (the stored code below 10, the
// guide line's GLCOD for code 10, 1 for code 11). For a code-10 point whose
// guide line does not exist the kind is left as passed. Codes are stored
// reals read to the nearest integer; 12 and above are not readable.
void SECPNT(int i, int j, float& u, float& v, int& code, int& status);

// Point of guide line k at position x; fails with u = v = 0 outside the
// line's x range or for a line with fewer than two points.
void GLNPNT(int k, float x, float& u, float& v, int& status);

// Crossing of longitudinal curve k with the plane at x, the one nearest to
// the height vref (the first in curve order on equal distances); notfound
// with u = v = 0 when there is none.
void LCVPNT(int k, float x, float vref, float& u, float& v, bool& notfound);

// Value at x of the table (xs, ys) of n points, xs ascending; constant
// beyond both ends.
float TABINT(int n, std::span<const float> xs, std::span<const float> ys, float x);

// Removes station j (1 <= j <= NST), clearing the freed last station.
void STADEL(int j, int& status);

// Inserts the point (U, V, CODE) at position J (1..NPT(I) + 1) of the
// section of station I; refused on a full section.
void INSPNT(int I, int J, float U, float V, float CODE, int& IST);

// Deletes point J of the section of station I; the freed last slot becomes
// (0, 0, 0).
void DELPNT(int I, int J, int& IST);

// Removes the redundant ordinary (kind 0) points of the section of station
// I: those collinear with their neighbours or within 0.002 of one of them.
// The first and last points stay; refused for fewer than three points.
void CLNSEC(int I, int& IST);

}  // namespace tendra::compartment
