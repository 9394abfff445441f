// Frequency-dependent added mass of the VIV line: the added-mass
// coefficient Ca of an element at its non-dimensional frequency f_hat,
// from the built-in curve of the response type or the segment's own curve,
// and the added mass per length Ca rho pi D^2 / 4 written into the model's
// mass data, where the next formation of the mass matrix reads it.
#pragma once

#include <span>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/viv_analysis.h"

namespace tendra {

// Ca at fhat on the curve of n points (x increasing): the first value at
// or below x(1), the last at or above x(n), else linear in the first
// interval that holds fhat; rounded to single precision.
double CALCCA(double fhat, std::span<const float> x, std::span<const float> y, int n);

// Ca of segment iseg (row of the section-property table; 0 or less: none)
// at fhat: cross flow (type 1) the segment's added-mass property (the last
// with its number) or the built-in cross-flow curve; in-line (type 2)
// always the built-in in-line curve. Reads the curve in place.
double added_mass_coefficient(const VIV_GROUP_TABLE& table, int iseg, int type, double fhat);

}  // namespace tendra
