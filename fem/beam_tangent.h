// The tangent of a beam whose local axes follow its chord and the mean of its
// end triads: the derivative of its global end forces with respect to the
// nodal translations and rotation increments.
#pragma once

#include <span>

#include "fem/element_support.h"

namespace tendra {

// K (12x12 by columns, global axes) := the derivative of the global end
// forces E^T FL, not symmetric in general, or with `symmetric` its
// symmetric part (what the symmetric system solvers take). FL are the local
// end forces of the element in the frame `fr` with axes T and chord length
// L, E the transformation to global axes (with the end eccentricities of
// `fr` when IECC is 1), and KM (12x12 by columns) the derivative of FL with
// respect to the local deformations: the axial elongation at u2, the twist
// measures y_i.z at the x rotations, z_i.x at the y and x_i.y at the z
// rotations of end i. The transverse translations carry no deformation.
// The rotation dofs are the increments of the rotation update (spins about
// the global axes, R := R D).
void beam_exact_tangent(const beam_frame& fr, std::span<const double> T, double L, int IECC,
                        std::span<const double> FL, std::span<const double> KM, bool symmetric,
                        std::span<double> K);

}  // namespace tendra
