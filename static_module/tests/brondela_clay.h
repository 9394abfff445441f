// Test helper: the vertical response of BRONDELA clay under a pipe of the
// soil fixtures' diameter, from the soil model's formulas, for the runs that
// check the program against it: the capacity of a pipe penetrating x
// diameters (the smaller of the empirical and the plasticity capacity), the
// embedment at which it carries a weight per length, and the plastic
// penetration that elastic unloading from there leaves.
#pragma once

#include <algorithm>
#include <cmath>

namespace tendra::test::brondela_clay {

// The pipe's outer diameter.
constexpr double kD = 0.4, kPi = 3.14159265358979;

// The clay as the soil model reads it: strength at the seabed and its
// gradient, submerged unit weight, Poisson's ratio, void ratio, plasticity
// index, over-consolidation ratio, the penetration of the linear range of
// the plasticity capacity, the factor on its secant stiffness, the largest
// modulus, the soil constant of the modulus and the interface roughness.
struct Clay {
  double su0, sug, ws, nu, es, ipx, ocr, z0, pr, kmx, gb, ra;
};

// "BRON  LOOS": the loose clay of the strength word and the clay defaults of
// the reader: soil constant 1.69E+06, largest modulus 15000, linear range
// 0.01 (the initial penetration ratio), factor 2 on the secant stiffness,
// roughness 0.3, over-consolidation ratio 1.
constexpr Clay kLoose{5.0, 0.0, 4.4, 0.45, 2.0, 60.0, 1.0, 0.01, 2.0, 15000.0, 1.69E+06, 0.3};

// Strength at the depth x D (capacity) and at the contact level of a pipe
// x D deep (forces): the same value, (x D + 0.0375 D) / 2 below the seabed.
inline double strength(const Clay& c, double x) {
  return c.su0 + 0.5 * c.sug * (x * kD + 0.0375 * kD);
}

// Bearing factor of a pipe embedded x diameters (x <= 0.5).
inline double bearing(const Clay& c, double x) {
  const double delta = std::asin(c.ra), beta = std::asin(1.0 - 2.0 * x);
  if (beta >= kPi / 2 - delta / 2) return (2.0 + kPi) * std::cos(beta);
  return std::cos(beta) * (1.0 + delta + 2.0 * beta) + std::cos(delta + beta) +
         2.0 * std::sin(delta / 2) + 2.0 * std::cos(delta / 2) - 2.0 * std::sin(beta);
}

// The empirical capacity at x in water of unit weight gw.
inline double empirical(const Clay& c, double x, double gw) {
  if (x <= 0) return 0.0;
  const double p = std::pow(strength(c, x) / ((c.ws + gw) * kD), 0.3);
  const double a = x <= 0.5 ? x / 0.091 : x <= 6.0 ? 0.999 * x + 4.995 : 10.989;
  return a / p;
}

// The plasticity capacity at x.
inline double plasticity(const Clay& c, double x) {
  if (x < 0) return 0.0;
  if (x <= c.z0) return x * bearing(c, c.z0) / c.z0;
  if (x <= 0.5) return bearing(c, x);
  if (x < 6.0) return bearing(c, 0.5) * (1.0 + (x - 0.5) / 5.5);
  return 2.0 * bearing(c, 0.5);
}

inline double capacity(const Clay& c, double x, double gw) {
  return std::min(empirical(c, x, gw), plasticity(c, x));
}

// Normalised elastic stiffness of the unloading from x.
inline double elastic(const Clay& c, double x, double gw) {
  const double xm = std::min(x, 0.5), b = 2.0 * kD * std::sqrt(xm * (1.0 - xm));
  const double i = c.ipx;
  const double ki = i * (0.009099 + i * (-4.519e-05 + i * (1.713e-07 - 1.293e-09 * i)));
  const double g = 0.88 * std::pow(c.ocr, ki) * (2.97 - c.es) * (2.97 - c.es) / (1.0 + c.es) *
                   std::sqrt(0.75 * c.ws * b * c.gb);
  const double secant = c.pr * capacity(c, c.z0, gw) / c.z0;
  return std::max(std::min(g / (1.0 - c.nu), c.kmx) / (c.su0 + c.sug * x * kD), secant);
}

// The penetration x at which the clay carries the weight ws per length.
inline double embedment(const Clay& c, double ws, double gw) {
  double lo = 0.0, hi = 6.0;
  for (int i = 0; i < 200; ++i) {
    const double x = 0.5 * (lo + hi);
    (strength(c, x) * capacity(c, x, gw) * kD < ws ? lo : hi) = x;
  }
  return 0.5 * (lo + hi);
}

// The plastic penetration left by a pipe at x carrying its capacity:
// xp = x - N(x) / k(xp).
inline double plastic(const Clay& c, double x, double gw) {
  double xp = x;
  for (int i = 0; i < 200; ++i) xp = std::max(x - capacity(c, x, gw) / elastic(c, xp, gw), 0.0);
  return xp;
}

}  // namespace tendra::test::brondela_clay
