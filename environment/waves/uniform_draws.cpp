#include "environment/waves/uniform_draws.h"

#include "base/random_numbers.h"

namespace tendra {

float UNIRAN(float A, float B, int IFLAG, int& ISEED) {
  float r;
  if (IFLAG < 1) {
    int restart = -ISEED;
    r = RANUNI(restart);
  } else {
    r = RANUNI(ISEED);
  }
  return A + r * (B - A);
}

}  // namespace tendra
