// The coupled points of the body-motion storage: for every current-force
// point of the coupled system its position and its current velocity, three
// single-precision values each, indexed by the point's number (from 1). The
// per-step driver of the dynamic module writes the velocities at each new
// time; the body model's current forces read them.
#pragma once

#include <vector>

namespace tendra {

struct CoupledPointArrays {
  std::vector<float> position;  // x, y, z of point p at 3 (p - 1)
  std::vector<float> velocity;  // u, v, w of point p at 3 (p - 1)
};

// The arrays as the body-motion storage holds them for the run.
CoupledPointArrays& coupled_point_arrays();

// Both arrays emptied; for tests and the start of a run.
void coupled_point_arrays_reset();

}  // namespace tendra
