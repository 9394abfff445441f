/*
 * Holds one process-wide pair of arrays, created empty on first use.
 */
#include "bodies/coupled_points.h"

namespace tendra {

CoupledPointArrays& coupled_point_arrays() {
  static CoupledPointArrays arrays;
  return arrays;
}

// Assigns into the same object, so references already held stay valid.
void coupled_point_arrays_reset() { coupled_point_arrays() = CoupledPointArrays{}; }

}  // namespace tendra
