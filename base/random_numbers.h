// Uniform random numbers: a linear congruential generator (modulus 714025,
// multiplier 1366, increment 150889) behind a shuffle table of 97 entries. One
// generator per process.
#pragma once

namespace tendra {

// Next number in [0, 1). The first call, and every call with a negative
// ISEED, (re)starts the generator from ISEED; the same negative seed always
// gives the same sequence. ISEED is updated on every call and stays within
// 0..714024 for any seed.
float RANUNI(int& ISEED);

// Returns the generator to its state at program start (not initialised).
void ranuni_reset();

}  // namespace tendra
