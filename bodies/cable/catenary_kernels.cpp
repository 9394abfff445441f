/*
 * Computes the elastic catenary element in its vertical plane: a start value for the horizontal
 * force, the span from the end forces, and the entry to the flexibility terms, plus linear table
 * lookup. CATSPN and CATFLX are front ends: the first reduces a buoyant element to a heavy one for
 * catenary_span, the second adds the end tensions that catenary_flexibility takes.
 */
#include "bodies/cable/catenary_kernels.h"

#include <cmath>

namespace tendra::cable {

namespace {

// Real cube root by a real power of the magnitude; the exponent is the
// single-precision third the solver has always used.
double cube_root(double u, double third) {
  // The sign is taken out because std::pow gives no real result for a negative base with a
  // fractional exponent.
  const double s = u >= 0.0 ? 1.0 : -1.0;
  return s * std::pow(std::abs(u), third);
}

// Single-precision constants widened to double, as the element kernels use them.
constexpr double kThird = static_cast<double>(1.0F / 3.0F);
constexpr double kSixth = static_cast<double>(1.0F / 6.0F);
constexpr double kNinth = static_cast<double>(1.0F / 9.0F);
constexpr double k27th = static_cast<double>(1.0F / 27.0F);
constexpr double kWeightless = static_cast<double>(1.0E-4F);
constexpr double kSteep = static_cast<double>(0.9F);

}  // namespace

// Solves y^3 + a y^2 + b y + c = 0 for y = 1 / H by Cardano's formula. With D below 0 there are
// three real roots, and the cosine form picks the largest.
void CATST1(double q, double L0, double EA, double l, double& H) {
  const double r = L0 / l;
  const double a = -3.0 * r * r * r / EA;
  const double ql = q * l;
  const double K = 1.0 / (ql * ql * ql);
  const double b = 24.0 * q * (l - L0) * K;
  const double c = -24.0 * q * L0 * K / EA;
  const double P = b * kThird - a * a * kNinth;
  const double Q = a * (a * a * k27th - b * kSixth) + 0.5 * c;
  const double D = Q * Q + P * P * P;
  double y;
  if (D >= 0.0) {
    const double s = std::sqrt(D);
    y = cube_root(s - Q, kThird) + cube_root(-(Q + s), kThird);
  } else {
    y = 2.0 * std::sqrt(-P) * std::cos(std::acos(-Q / std::sqrt(-P * P * P)) * kThird);
  }
  H = 1.0 / (y - a * kThird);
}

void catenary_span(double H1, double V1, double a, double L0, double EA, double& H2, double& V2,
                   double& X, double& Z, double& T1, double& T2) {
  H2 = -H1;
  V2 = a * L0 - V1;
  T1 = std::sqrt(H1 * H1 + V1 * V1);
  T2 = std::sqrt(H2 * H2 + V2 * V2);
  const double S = T1 + T2;
  const double r = a * L0 / S;
  // Also catches a = 0, where the general formulas would divide by zero.
  if (r < kWeightless) {
    // Nearly straight: the chord along the mean end direction, shortened by
    // the small sag.
    const double cx = H2 / T2 - H1 / T1;
    const double cz = V2 / T2 - V1 / T1;
    const double n = std::sqrt(cx * cx + cz * cz);
    const double c = cx / n;
    const double s = cz / n;
    const double len = L0 * (1.0 + S / (2.0 * EA)) * (1.0 - (c * r) * (c * r) / 6.0);
    X = c * len;
    Z = s * len;
    return;
  }
  Z = ((T2 - T1) / a) * (1.0 + S / (2.0 * EA));
  double R;
  // Both forms of R are equal, since T^2 - V^2 is the same H^2 at both ends. This one only adds
  // magnitudes when both ends are steep.
  if (V2 / T2 <= -kSteep && V1 / T1 >= kSteep) {
    R = (T1 + V1) / (T2 - V2);
  } else {
    // T1 - V1 cancels when the upper end hangs almost straight down.
    double d = T1 - V1;
    if (d <= 1.0E-14 * T1) d = 1.0E-14 * T1;
    R = (T2 + V2) / d;
  }
  X = -H1 * (L0 / EA + std::log(R) / a);
}

void CATSPN(double& H1, double& V1, double w, double L0, double EA, double& H2, double& V2,
            double& X, double& Z) {
  double T1 = 0.0, T2 = 0.0;
  if (w >= 0.0) {
    catenary_span(H1, V1, w, L0, EA, H2, V2, X, Z, T1, T2);
    return;
  }
  // A buoyant element is the mirror image of the heavy one.
  catenary_span(-H1, -V1, -w, L0, EA, H2, V2, X, Z, T1, T2);
  // The call worked with reversed signs, so the second end force is formed again from the caller's
  // values and the span is mirrored back.
  H2 = -H1;
  V2 = w * L0 - V1;
  X = -X;
  Z = -Z;
}

void CATFLX(double w, double L0, double EA, double Xs, double H1, double V1, double H2, double V2,
            double& F11, double& F12, double& F21, double& F22) {
  catenary_flexibility(w, L0, EA, Xs, H1, V1, V2, std::sqrt(H1 * H1 + V1 * V1),
                       std::sqrt(H2 * H2 + V2 * V2), F11, F12, F21, F22);
}

// Bisection between the outer bounds 0 and n + 1. For 10, 20, 30 and x = 25 it gives j = 2; j = 0
// or n means x lies outside or on the last value.
void TABSRC(std::span<const double> xx, int n, double x, int& j) {
  const bool ascending = xx[0] < xx[static_cast<std::size_t>(n) - 1];
  int jl = 0;
  int ju = n + 1;
  while (ju - jl > 1) {
    const int jm = (ju + jl) / 2;
    const double v = xx[static_cast<std::size_t>(jm) - 1];
    if (ascending ? x < v : x > v) {
      ju = jm;
    } else {
      jl = jm;
    }
  }
  j = jl;
}

double TABLIN(double x1, double y1, double x2, double y2, double x) {
  return ((x - x1) * y2 + (x2 - x) * y1) / (x2 - x1);
}

double TABSLP(double x1, double y1, double x2, double y2) { return (y2 - y1) / (x2 - x1); }

void TABLKP(std::span<const double> xx, std::span<const double> yy, int n, double x, double& y,
            double& dydx) {
  int j = 0;
  TABSRC(xx, n, x, j);
  // Moves j to an existing interval, so x outside the table is extrapolated along the first or
  // last segment. The table needs two points.
  if (j < 1) j = 1;
  if (j > n - 1) j = n - 1;
  const std::size_t i = static_cast<std::size_t>(j) - 1;
  y = TABLIN(xx[i], yy[i], xx[i + 1], yy[i + 1], x);
  dydx = TABSLP(xx[i], yy[i], xx[i + 1], yy[i + 1]);
}

}  // namespace tendra::cable
