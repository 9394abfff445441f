/*
 * Turns coordinate pairs into angles and folds angles of any size back into one turn, with pure
 * functions that share only the constants below.
 */
#include "base/angles.h"

#include <cmath>
#include <numbers>

namespace tendra {

namespace {
// The single-precision constants of the angle routines.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDeadBand = 1.0e-6f;
}  // namespace

double DATN2S(double Y, double X) {
  if (Y == 0.0 && X == 0.0) return 0.0;
  return std::atan2(Y, X);
}

float ANGXY(float X, float Y) {
  const bool x0 = std::abs(X) < kDeadBand, y0 = std::abs(Y) < kDeadBand;
  const bool xp = X > kDeadBand, xn = X < -kDeadBand;
  const bool yp = Y > kDeadBand, yn = Y < -kDeadBand;
  if (x0 && y0) return 0.0f;
  if (x0) {
    if (yp) return kHalfPi;
    if (yn) return kThreeHalfPi;
    return 0.0f;
  }
  if (y0) {
    if (xp) return 0.0f;
    if (xn) return kPi;
    return 0.0f;
  }
  if (xp && yp) return std::atan(Y / X);
  // The arctangent covers only -pi/2..pi/2, so directions to the left are shifted by pi: X = -1, Y
  // = 1 gives -pi/4 + pi = 3*pi/4.
  if (xn && (yp || yn)) return std::atan(Y / X) + kPi;
  if (xp && yn) return std::atan(Y / X) + kTwoPi;
  return 0.0f;
}

float ANGRED(float A) {
  if (A >= 0.0f && A < kTwoPi) return A;
  const float r = std::fmod(A, kTwoPi);  // sign of A
  return r < 0.0f ? r + kTwoPi : r;
}

double ANGMPI(double A) {
  constexpr double pi = std::numbers::pi;
  const double x = std::fmod(A, 2.0 * pi);
  // x lies strictly between -2*pi and 2*pi, so the truncated quotient is -1, 0 or 1; 3*pi/2 gives
  // 1 and becomes -pi/2.
  return x - std::trunc(x / pi) * (2.0 * pi);
}

float DTORAD(float DEG) {
  return DEG * 0.017453292f;
}

}  // namespace tendra
