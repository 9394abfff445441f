// BRONDELA vertical capacity, elastic stiffness and plastic penetration.
#include <algorithm>
#include <cmath>

#include "seafloor/brondela.h"

namespace tendra::brondela {

namespace {

// 2 + pi with the single-precision pi.
constexpr double kTwoPlusPi = 5.141592741012573;

// Empirical curve and plasticity curve change shape at these penetrations.
constexpr double kHalf = 0.5;
constexpr double kSix = 6.0;

// Slip-line factor for penetration x in diameters. beta falls from pi/2 at x = 0 to zero at x =
// 0.5, and asin needs x within 0 to 1. Both formulas give (2 + pi) sin(delta / 2) at beta = phi,
// so the switch makes no jump.
double np_factor(double x, double delta, double phi) {
  const double beta = std::asin(1.0 - 2.0 * x);
  if (beta >= phi) return kTwoPlusPi * std::cos(beta);
  return std::cos(beta) * (1.0 + delta + 2.0 * beta) + std::cos(delta + beta) +
         2.0 * std::sin(delta / 2.0) + 2.0 * std::cos(delta / 2.0) - 2.0 * std::sin(beta);
}

// While set, vcap_plasticity and elstiff recompute their cached soil values. Both clear it around
// their nested call, which would otherwise recurse without end.
bool g_reference = false;

}  // namespace

void set_reference_evaluation(bool on) { g_reference = on; }

Soil make_soil(const SOILPA& p, double D) {
  Soil s;
  s.p = p;
  s.D = D;
  s.delta = std::asin(p.RA);
  s.phi = f32(1.5707963f) - s.delta / 2.0;
  s.np_z0 = np_factor(p.Z0, s.delta, s.phi);
  s.np_half = np_factor(kHalf, s.delta, s.phi);
  double n = 0, dn = 0;
  // vcap reads the cached factors, so delta, phi, np_z0 and np_half must be set first. Z0 must not
  // be zero, because it divides here and in the plasticity curve.
  vcap(n, dn, p.Z0, s);
  s.ks = p.PR * n / p.Z0;
  const double I = p.IPX;
  const double kI = I * (f32(0.009099f) + I * (f32(-4.519e-05f) + I * (f32(1.713e-07f) -
                                                                        f32(1.293e-09f) * I)));
  s.gfac = f32(0.88f) * std::pow(p.OCR, kI) * (f32(2.97f) - p.ES) * (f32(2.97f) - p.ES) /
           (1.0 + p.ES) / (1.0 - p.NU);
  return s;
}

// Z is a level, negative below the seafloor; su_c gives the same strength from the depth x = -Z /
// D.
double su(double Z, const Soil& s) {
  return s.p.SU0 - 0.5 * s.p.SUG * (Z - 0.5 * f32(0.075f) * s.D);
}

double su_c(double x, const Soil& s) {
  return s.p.SU0 + 0.5 * s.p.SUG * (x * s.D + f32(0.0375f) * s.D);
}

double bearing_factor(double x, const Soil& s) { return np_factor(x, s.delta, s.phi); }

void vcap_empirical(double& N, double& dN, double x, const Soil& s) {
  N = 0;
  dN = 0;
  if (x <= 0) return;
  const double r = su_c(x, s) / ((s.p.WS + s.p.WW) * s.D);
  const double p = std::pow(r, f32(0.3f));
  double A = 0, B = 0;
  // The pieces meet: at x = 0.5 both give A = 5.4945, and at x = 6 both give 10.989.
  if (x <= kHalf) {
    A = x / f32(0.091f);
    B = f32(0.091f);
  } else if (x <= kSix) {
    A = f32(0.999f) * x + f32(4.995f);
    B = f32(1.001f);
  } else {
    A = f32(10.989f);
    B = 10.0;
  }
  N = A / p;
  dN = 1.0 / (B * p);
}

void vcap_plasticity(double& N, double& dN, double x, const Soil& s) {
  N = 0;
  dN = 0;
  const double z0 = s.p.Z0;
  if (x < 0) return;
  if (g_reference) {
    Soil t = s;
    t.np_z0 = bearing_factor(z0, s);
    t.np_half = bearing_factor(kHalf, s);
    g_reference = false;
    vcap_plasticity(N, dN, x, t);
    g_reference = true;
    return;
  }
  if (x <= z0) {
    N = x * s.np_z0 / z0;
    dN = s.np_z0 / z0;
  } else if (x <= kHalf) {
    N = bearing_factor(x, s);
    double x1 = x - f32(0.0005f), x2 = x + f32(0.0005f);
    // Near 0.5 the difference window moves to 0.499..0.5, so both points stay on this branch and
    // the width stays 0.001.
    if (x2 > kHalf) {
      x1 = f32(0.499f);
      x2 = kHalf;
    }
    dN = (bearing_factor(x2, s) - bearing_factor(x1, s)) / f32(0.001f);
  } else if (x < kSix) {
    // Grows linearly from np_half at 0.5 to twice that at 6, where the curve turns flat.
    N = s.np_half * (1.0 + (x - kHalf) / 5.5);
    dN = s.np_half / 5.5;
  } else {
    N = 2.0 * s.np_half;
  }
}

// The lower curve governs and brings its own slope. A tie takes the empirical one, so x = 0 gives
// zero force and zero slope.
void vcap(double& N, double& dN, double x, const Soil& s) {
  double n1 = 0, d1 = 0, n2 = 0, d2 = 0;
  vcap_empirical(n1, d1, x, s);
  vcap_plasticity(n2, d2, x, s);
  if (n1 > n2) {
    N = n2;
    dN = d2;
  } else {
    N = n1;
    dN = d1;
  }
}

double elstiff(double x, const Soil& s) {
  if (g_reference) {
    const Soil t = make_soil(s.p, s.D);
    g_reference = false;
    const double k = elstiff(x, t);
    g_reference = true;
    return k;
  }
  // A level above the seafloor (x < 0) has no contact width; the bound below
  // then governs instead of a square root of a negative number.
  const double xm = std::clamp(x, 0.0, kHalf);
  // Contact width of the embedded pipe: 0.6 D at x = 0.1 and the full D from x = 0.5 on.
  const double B = 2.0 * s.D * std::sqrt(xm * (1.0 - xm));
  const double ke = s.gfac * std::sqrt(0.75 * s.p.WS * B * s.p.GB);
  return std::max(std::min(ke, s.p.KMX) / (s.p.SU0 + s.p.SUG * x * s.D), s.ks);
}

double latstiff(double kn, const Soil& s) {
  return f32(0.8636364f) * kn * (1.0 - s.p.NU * s.p.NU);
}

// Finds the level left after elastic rebound. The capacity stays fixed at the present depth while
// the stiffness is re-evaluated at each new estimate of the permanent depth.
double z0pl(double zn, const Soil& s) {
  const double x0 = -zn;
  double n0 = 0, dn0 = 0;
  vcap(n0, dn0, x0, s);
  double xp = x0;
  int count = 0;
  for (;;) {
    const double xn = std::max(x0 - n0 / elstiff(xp, s), 0.0);
    if (std::abs(xn - xp) < f32(1e-05f)) return -xn;
    if (++count > 20) fatal_stop("z0pl: Max number of iterations exceeded", {});
    xp = xn;
  }
}

}  // namespace tendra::brondela
