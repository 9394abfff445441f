// Two computations of the cross-section generation: the tables of a general
// cross section (CRS5) given as a half profile, and the artificial
// stress-strain relation of a thin ring deduced from a moment-curvature
// curve.
#pragma once

#include <span>

namespace tendra {

// Tabulates the general cross section whose half profile (x >= 0, upper
// outline outward to the largest x, back along the lower outline) is X, Y
// (N1 points; X is changed where the return branch does not decrease by the
// tolerance). SECT receives R, the height and the width; POS the N2 axis
// positions from -1 to 1, ANG the NA axis angles from 0 to pi/2 (radians,
// the end angles shifted inward); AREA, XCEN, YCEN (N2 x NA, the positions
// of one angle after another) the area below the axis and its centroid.
// W1, W2: N1 work values each. Single precision. IERR -1 for a profile
// without a peak or a failing interpolation.
void SECARG(int N1, int N2, int NA, std::span<float> X, std::span<const float> Y,
            std::span<float> SECT, std::span<float> POS, std::span<float> ANG,
            std::span<float> AREA, std::span<float> XCEN, std::span<float> YCEN,
            std::span<float> W1, std::span<float> W2, int unit, int& IERR);

// Strains EPS and stresses SIG (N values each) of a thin ring of the given
// area and radius, integrated over NC points around it, that give the
// moments MOM at the curvatures CURV. IERR is decreased by one when a moment
// lies beyond the stress search.
void MOM2STR(int N, int NC, double area, double radius, std::span<const double> CURV,
             std::span<const double> MOM, std::span<double> EPS, std::span<double> SIG, int unit,
             int& IERR);

}  // namespace tendra
