#include "base/lowpass_filter.h"

#include <cmath>

namespace tendra {

void LPFCOF(float FC, float FS, int INIT, std::span<float> XH, std::span<float> YH,
            std::span<float> B, std::span<float> A) {
  if (INIT == 0) {
    YH[0] = XH[0];
    constexpr float kTwoPi = 6.2831855f;
    const float sqrt2 = std::sqrt(2.0f);
    const float t = std::tan(0.5f * (kTwoPi / FS) * FC);  // prewarped cut-off
    const float t2 = t * t;
    const float d = t2 + sqrt2 * t + 1.0f;
    B[0] = t2 / d;
    B[1] = 2.0f * t2 / d;
    B[2] = t2 / d;
    A[0] = 2.0f * (t2 - 1.0f) / d;
    A[1] = (t2 - sqrt2 * t + 1.0f) / d;
    XH[1] = XH[2] = YH[1] = YH[2] = XH[0];
  }
  const float y = B[0] * XH[0] + B[1] * XH[1] + B[2] * XH[2] - A[0] * YH[1] - A[1] * YH[2];
  XH[2] = XH[1];
  XH[1] = XH[0];
  YH[2] = YH[1];
  YH[0] = YH[1] = y;
}

}  // namespace tendra
