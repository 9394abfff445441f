// Load incrementation of the cable solver, shared with the static analysis
// of the line model: how much of a load is applied at a relative step.
#pragma once

namespace tendra {

// Exponential incrementation factor of the relative step A (0..1): with
// D = 1 + B*(1 - e)/(1 - B) it is (D - e^(A^C))/(D - e), clamped to 0..1.
// B = 0 gives (e^(A^C) - 1)/(e - 1), which starts slowly and ends at 1.
// B must differ from 1.
float EXPINC(float A, float B, float C);

}  // namespace tendra
