// Uniform random draws of the wave-component generation, over base's
// generator RANUNI (one generator per process).
#pragma once

namespace tendra {

// A + r*(B - A) with r uniform from RANUNI. IFLAG < 1 restarts the generator
// from ISEED (a local copy is passed as -ISEED; the caller's ISEED stays);
// IFLAG >= 1 passes ISEED, which then carries the state from call to call.
float UNIRAN(float A, float B, int IFLAG, int& ISEED);

}  // namespace tendra
