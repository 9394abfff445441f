// Second-order Butterworth low-pass filter (bilinear transform with frequency
// prewarping), stepped once per sample by the caller.
#pragma once

#include <span>

namespace tendra {

// One filter step. The caller puts the newest input in XH(1); YH(1) returns
// the filtered value. XH(2..3) and YH(2..3) are the histories, B(1..3) and
// A(1..2) the coefficients, all kept by the caller between steps. INIT = 0
// first forms the coefficients for cut-off FC at sampling frequency FS (same
// unit; equally a time step and a cut-off period) and starts the histories at
// rest at XH(1). INIT is not changed.
void LPFCOF(float FC, float FS, int INIT, std::span<float> XH, std::span<float> YH,
            std::span<float> B, std::span<float> A);

}  // namespace tendra
