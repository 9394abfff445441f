// Two-dimensional added mass and damping of floating cross sections, given
// by offset points of one half of a symmetric section, against the distance
// of the free surface from the section. The close-fit source computation is
// not part of this build: CROSGEN refuses by name (IERR -1, reported), so
// that no model with such sections is analysed without its coefficients.
#pragma once

#include <span>

namespace tendra {

// W the angular frequency of the run's regular wave (0 in irregular sea); YB,
// ZB the NB offsets; ZFC the NDFS free-surface positions (out); A22, A33,
// A44, A24, B22, B33, B44, B24 the coefficients at those positions (out); G
// gravity, RHO the water density, DAMP a damping multiplier. IERR -1 on
// failure.
void CROSGEN(float W, std::span<const float> YB, std::span<const float> ZB, int NB,
             std::span<float> ZFC, int NDFS, std::span<float> A22, std::span<float> A33,
             std::span<float> A44, std::span<float> A24, std::span<float> B22, std::span<float> B33,
             std::span<float> B44, std::span<float> B24, float G, float RHO, float DAMP, int unit,
             int& IERR);

}  // namespace tendra
