// Line characteristics of the body element laws: tables of a restoring force
// and a damping coefficient over one argument (elongation, distance or
// penetration), read linearly or by parabolas, and the damping force from the
// coefficient and the rate of the argument. Single precision throughout.
#pragma once

#include <span>

namespace tendra {

// Y at X from the table XX(1..N), YY(1..N) by piecewise parabolas inside the
// table and the end segments outside it. IERR = -1 (Y not set, reported on
// LUNIT at label 100) when N < 2 or two neighbouring arguments are equal;
// otherwise IERR is not touched.
void PARINT(float X, int N, std::span<const float> XX, std::span<const float> YY, float& Y,
            int LUNIT, int& IERR);

// Y at X on the parabola through (X1, Y1), (X2, Y2), (X3, Y3), X1 < X2 < X3.
// Unless IFLAG = 1, a parabola that falls at X1 is replaced by the straight
// segment 1-2 (X < X2) or 2-3.
void PARAB3(int IFLAG, float X1, float Y1, float X2, float Y2, float X3, float Y3, float X,
            float& Y);

// Sum of A(i) B(i), i = 1..N; 0 for N < 1.
float DOTSGL(std::span<const float> A, std::span<const float> B, int N);

// Routine that reads a characteristic linearly: LINT1 (the fixed
// force-elongation elements) or LININT (fenders, bumpers, two-parameter
// tables). Both extrapolate the end segments.
enum class LinearReading { lint1, linint };

// What the damping law does at a rate of exactly 0: no damping force, or the
// rate raised to 1.0E-8 before the power is taken.
enum class ZeroRateRule { zero_force, floored_rate };

// One curve of a characteristic with the element's reading and damping data.
// X, F and C hold N values each (X strictly increasing). `option` is the
// element's interpolation option: 1 both linear, 2 force linear and damping
// parabolic, 3 force parabolic and damping linear, else both parabolic.
struct LineCharacteristic {
  std::span<const float> X, F, C;
  int N = 0;
  int option = 1;
  LinearReading linear = LinearReading::lint1;
  float exponent = 1.0F;    // n of the rate power
  float rate_limit = 0.0F;  // VL: a sub-linear law is linear below it
  ZeroRateRule zero_rate = ZeroRateRule::zero_force;
};

struct CharacteristicReading {
  float force = 0.0F;        // F0, the restoring force
  float coefficient = 0.0F;  // Cd, the damping coefficient
  float damping = 0.0F;      // Fd, signed like the rate
};

// Damping force of coefficient Cd at the rate r with exponent n, rate limit
// VL and the zero-rate rule of the element.
float characteristic_damping(float Cd, float r, float n, float VL, ZeroRateRule rule);

// F0 and Cd of the curve at x and the damping force at the rate r = dx/dt.
// A line's tension is force + damping; a contact's force is force - damping.
// IERR = -1 when a reading fails (the reading routine reports itself).
void read_characteristic(const LineCharacteristic& curve, float x, float r,
                         CharacteristicReading& out, int LUNIT, int& IERR);

// The two readings of read_characteristic on their own, for laws that report
// a failing force reading and a failing damping reading apart: F0 and Cd at
// x. IERR = -1 when the reading fails, else untouched.
float characteristic_force(const LineCharacteristic& curve, float x, int LUNIT, int& IERR);
float characteristic_coefficient(const LineCharacteristic& curve, float x, int LUNIT, int& IERR);

}  // namespace tendra
