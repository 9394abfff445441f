// The echo of Rayleigh damping factors shared by the time-domain procedure
// group E1 and the frequency-domain group F1.
#pragma once

#include <span>

namespace tendra {

// Prints the mass- and stiffness-proportional factors A1 and A2 and the
// separated pairs (A1, A2) for tension, torsion and bending; `separated`
// holds A1 tension, torsion, bending, then A2 tension, torsion, bending.
void echo_rayleigh_damping(int unit, float a1, float a2, std::span<const float, 6> separated);

}  // namespace tendra
