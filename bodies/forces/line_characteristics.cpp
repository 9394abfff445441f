/*
 * Turns a tabulated characteristic into a force, a damping coefficient and a damping force. The
 * curve's option picks, separately for the force and the coefficient column, a linear reading or
 * the piecewise parabolas of PARINT, which selects three table points and lets PARAB3 evaluate
 * them. read_characteristic reads the force first, then the coefficient, and applies the rate law
 * only after both have succeeded.
 */
#include "bodies/forces/line_characteristics.h"

#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

// The fraction t is not clamped, so the line also extrapolates: through (0, 0) and (2, 4), x = 3
// gives t = 1.5 and the value 6. x1 and x2 must differ.
float straight(float x1, float y1, float x2, float y2, float x) {
  const float t = (x - x1) / (x2 - x1);
  return (1.0F - t) * y1 + t * y2;
}

// equal_at is the 1-based position of the first of two equal neighbours, or 0 when the table is
// merely too short.
void parint_refusal(int LUNIT, int N, int equal_at, std::span<const float> XX) {
  unit_write(LUNIT, "");
  unit_write(LUNIT, " *** ERROR in routine PARINT");
  unit_write(LUNIT, "");
  unit_write(LUNIT, Line().A("  NLIDAT =").I(N, 8).str());
  if (equal_at > 0) {
    // Two equal arguments would divide by zero in the parabola.
    const int i = equal_at;
    unit_write(LUNIT, Line()
                          .A("  EQUAL ARGUMENTS, XX(")
                          .I(i, 0)
                          .A(") =")
                          .PE(XX[i - 1], 13, 5)
                          .A("  XX(")
                          .I(i + 1, 0)
                          .A(") =")
                          .PE(XX[i], 13, 5)
                          .str());
  }
  unit_write(LUNIT, "");
}

}  // namespace

void PARINT(float X, int N, std::span<const float> XX, std::span<const float> YY, float& Y,
            int LUNIT, int& IERR) {
  int equal_at = 0;
  if (N >= 2) {
    for (int i = 1; i < N; ++i) {
      if (XX[i] == XX[i - 1]) {
        equal_at = i;
        break;
      }
    }
  }
  if (N < 2 || equal_at > 0) {
    parint_refusal(LUNIT, N, equal_at, XX);
    IERR = -1;
    ERRWAR("PARINT", 100, LUNIT, IERR);
    return;
  }
  if (N == 2 || X < XX[0]) {
    Y = straight(XX[0], YY[0], XX[1], YY[1], X);
    return;
  }
  int i = 1;
  while (i <= N && X > XX[i - 1]) ++i;
  if (i > N) {
    Y = straight(XX[N - 2], YY[N - 2], XX[N - 1], YY[N - 1], X);
    return;
  }
  // X lies between points i - 1 and i, so the parabola starts at the left end of that interval and
  // reaches one point beyond it. In the last interval that would run past the table, so the last
  // three points serve; X equal to the first argument gives i = 1 and takes the first three. With
  // N = 4, both i = 3 and i = 4 use points 2 to 4.
  int k = i - 1;
  if (i == N) k = N - 2;
  if (i == 1) k = 1;
  PARAB3(0, XX[k - 1], YY[k - 1], XX[k], YY[k], XX[k + 1], YY[k + 1], X, Y);
}

void PARAB3(int IFLAG, float X1, float Y1, float X2, float Y2, float X3, float Y3, float X,
            float& Y) {
  const float t = X - X1;
  const float h1 = X2 - X1;
  const float h2 = X3 - X1;
  const float A = Y1 / (h1 * h2);
  const float B = Y2 / ((h2 - h1) * h1);
  const float C = Y3 / ((h2 - h1) * h2);
  const float Q = A - B + C;
  // S is the slope at X1 and Q the quadratic coefficient in t. Points (0, 0), (1, 1), (2, 6) give
  // S = -1 and Q = 2: the parabola reads 0 at X = 0.5, the straight segment 0.5.
  const float S = B * h2 - A * (h1 + h2) - C * h1;
  Y = Y1 + (S + Q * t) * t;
  // A parabola falling at its first point is not monotone over the three
  // points: read the straight segments instead.
  if (S < 0.0F && IFLAG != 1) {
    if (X < X2) {
      Y = Y1 + (Y2 - Y1) / h1 * t;
    } else {
      Y = Y2 + (Y3 - Y2) / (X3 - X2) * (X - X2);
    }
  }
}

float DOTSGL(std::span<const float> A, std::span<const float> B, int N) {
  float s = 0.0F;
  for (int i = 0; i < N; ++i) s += A[i] * B[i];
  return s;
}

float characteristic_damping(float Cd, float r, float n, float VL, ZeroRateRule rule) {
  float a = std::fabs(r);
  if (a == 0.0F) {
    if (rule == ZeroRateRule::zero_force) return 0.0F;
    // Only the magnitude is raised; r stays 0, so the sign below is positive.
    a = 1.0E-8F;
  }
  float coefficient = Cd;
  float power = n;
  // A sub-linear law is linear below the rate limit, continuous at it.
  if (n < 1.0F && a < VL) {
    // With Cd = 2, n = 0.5 and VL = 0.25 the linear coefficient is 4, and both laws give 1 at the
    // limit. The rate a is above 0 here, so VL = 0 cannot reach this division.
    coefficient = Cd * std::pow(VL, n) / VL;
    power = 1.0F;
  }
  const float sign = r < 0.0F ? -1.0F : 1.0F;
  return sign * coefficient * std::pow(a, power);
}

namespace {

float linear_reading(const LineCharacteristic& c, std::span<const float> Y, float x, int LUNIT,
                     int& IERR) {
  float y = 0.0F;
  if (c.linear == LinearReading::lint1) {
    float slope = 0.0F;
    LINT1(c.X, Y, c.N, c.N, x, y, slope, LUNIT, IERR);
  } else {
    int check = 0;
    const float xi[1] = {x};
    float yi[1] = {0.0F};
    LININT(Y, yi, c.X, xi, c.N, 1, check, LUNIT, IERR);
    y = yi[0];
  }
  return y;
}

}  // namespace

float characteristic_force(const LineCharacteristic& curve, float x, int LUNIT, int& IERR) {
  // A fresh status separates a failure of this reading from an error the caller already holds in
  // IERR, which a successful reading leaves alone.
  int status = 0;
  float y = 0.0F;
  if (curve.option == 1 || curve.option == 2) {
    y = linear_reading(curve, curve.F, x, LUNIT, status);
  } else {
    PARINT(x, curve.N, curve.X, curve.F, y, LUNIT, status);
  }
  if (status < 0) IERR = -1;
  return y;
}

float characteristic_coefficient(const LineCharacteristic& curve, float x, int LUNIT,
                                 int& IERR) {
  int status = 0;
  float y = 0.0F;
  if (curve.option == 1 || curve.option == 3) {
    y = linear_reading(curve, curve.C, x, LUNIT, status);
  } else {
    PARINT(x, curve.N, curve.X, curve.C, y, LUNIT, status);
  }
  if (status < 0) IERR = -1;
  return y;
}

void read_characteristic(const LineCharacteristic& curve, float x, float r,
                         CharacteristicReading& out, int LUNIT, int& IERR) {
  int status = 0;
  out.force = characteristic_force(curve, x, LUNIT, status);
  // On this exit the coefficient and the damping in out keep their earlier values.
  if (status < 0) {
    IERR = -1;
    return;
  }
  out.coefficient = characteristic_coefficient(curve, x, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    return;
  }
  out.damping =
      characteristic_damping(out.coefficient, r, curve.exponent, curve.rate_limit, curve.zero_rate);
}

}  // namespace tendra
