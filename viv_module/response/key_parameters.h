// Key parameters of the flow past each element of the VIV line.
#pragma once

namespace tendra {

// Kinematic viscosity of sea water (m^2/s) at a water temperature in
// degrees Celsius, whatever units the model uses: linear in the table of 0
// to 50 degrees and extrapolated along its first or last interval.
void KINVIS(float temperature, float& viscosity);

}  // namespace tendra
