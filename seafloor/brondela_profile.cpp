// BRONDELA soil-surface profile beside the pipe and its inverse iterations.
#include <algorithm>
#include <cmath>
#include <string>

#include "seafloor/brondela.h"

namespace tendra::brondela {

namespace {

constexpr double kPi = f32(3.1415927f);

// Regula falsi of fv0x and fveq gives up after this many iterations.
constexpr int kMaxIter = 99;

// Counts every surfprof call, including those that return early for x <= 0.
long g_profile_evaluations = 0;

}  // namespace

long profile_evaluations() { return g_profile_evaluations; }
void reset_profile_evaluations() { g_profile_evaluations = 0; }

// Largest vertical force at depth x, never negative and at most x / 0.038. The first expression
// reaches zero at a depth of about 3.04.
double fvmax(double x) {
  const double e = f32(2.5143f);
  const double v = (16.43659618211975 - std::pow(x, e)) * f32(0.144f) * std::pow(x, f32(0.3628f));
  return std::min(std::max(v, 0.0), x / f32(0.038f));
}

// Slope in degrees: 45 without load, 22.5 at half of fvmax and 0 at fvmax or where fvmax is zero.
double slopeang(double x, double v) {
  const double vm = fvmax(x);
  return vm > 0 ? 45.0 * (1.0 - v / vm) : 0.0;
}

void eqdepth(double& veq, double& xr, double v, double xa, const Soil& s) {
  const double F = su_c(xa, s) * std::max(v, 0.0) * s.D;
  // Two passes: the first uses the surface strength, the second the strength at the depth just
  // found. xa caps both. With SUG = 0 and no cap, xr is 0.043 v and veq equals v.
  double r = std::min(f32(0.043f) * F / (s.D * s.p.SU0), xa);
  r = std::min(f32(0.043f) * F / (su_c(r, s) * s.D), xa);
  xr = r;
  veq = F / (su_c(r, s) * s.D);
}

// Sets the corner points that surfprof joins. With t = 1, m = 0, h0 = -0.5, u = 0 and veq = 0, L
// is 0.5, the midpoint is sa = 0.25 at ha = -0.25, and the crest ends at sb = 0.796. A zero slope
// uses L = 1000 instead of dividing by t.
Profile profgeom(double x, double TR, double v, double k, double veq, double xr) {
  Profile g;
  if (x <= 0) return g;
  g.t = std::tan(slopeang(x, v) * kPi / 180.0);
  g.m = std::max(TR, f32(-0.189f));
  g.h0 = -(v / k + x);
  g.u = -xr;
  const double L = g.t > 0 ? (g.u - g.h0) / g.t + g.m : 1000.0;
  g.ha = (g.u - g.h0) * 0.5 + g.h0;
  g.sa = (L - g.m) * 0.5 + g.m;
  g.sb = ((veq - f32(0.42f)) * f32(0.6f)) / f32(1.64f) + f32(0.45f) + L;
  return g;
}

void surfprof(double& h, double& A, double s, double x, double TR, double v, const Soil& so) {
  h = 0;
  A = 0;
  ++g_profile_evaluations;
  if (x <= 0) return;
  const double k = elstiff(x, so);
  double veq = 0, xr = 0;
  eqdepth(veq, xr, v, x, so);
  const Profile g = profgeom(x, TR, v, k, veq, xr);
  // The surface does not rise above the pipe bottom here, so the profile is flat and A stays zero.
  if (g.u <= g.h0) {
    h = g.h0;
    return;
  }
  const double W = g.sb - g.sa;
  const double n = g.t * W / (g.u - g.ha);  // the crest starts with the slope t
  // The height is h0 up to m, rises with slope t to sa, then bends along the power curve to reach
  // u at sb.
  h = std::min(std::max((s - g.m) * g.t + g.h0, g.h0), g.u);
  if (g.sa < s && s < g.sb) h = g.u - (g.u - g.ha) * std::pow((g.sb - s) / W, n);
  const double q = v / k;
  if (s > g.m) {
    const double d = std::min(g.sa, s) - g.m;
    A = (s - g.m) * x - d * x + 0.5 * g.t * d * d + d * q;
  }
  if (s > g.sa) {
    const double e = std::min(g.sb, s);
    const double pe = std::pow((g.sb - e) / W, n);
    // Integral of the crest height from sa to e.
    A += (e - g.sa) * q + ((n + 1.0 - pe) * g.u * e + pe * (g.ha * e + g.u * g.sb - g.ha * g.sb) -
                           g.u * (n * g.sa + g.sb) + g.ha * W) /
                              (n + 1.0);
  }
  if (s > g.sb) A += (s - g.sb) * g.u + (s - g.sb) * q;
}

double surfprof_h(double s, double x, double TR, double v, const Soil& so) {
  double h = 0, A = 0;
  surfprof(h, A, s, x, TR, v, so);
  return h;
}

// Finds the side coordinate where the profile under FV reaches level Z. Levels outside the profile
// return its start or end. The bracket uses zero veq and xr, which is what eqdepth yields for FV =
// 0.
double fv0x(double FV, double Z, double TD, double TR, const Soil& so) {
  const double k = elstiff(TD, so);
  const Profile g = profgeom(TD, TR, FV, k, 0.0, 0.0);
  if (Z < g.h0) return g.m;
  if (Z >= g.u) return g.sb;
  double s1 = g.m, f1 = g.h0 - Z, s2 = g.sb, f2 = g.u - Z;
  int count = 0;
  for (;;) {
    if (++count > kMaxIter) {
      std::string lines[24];
      lines[0] = namelist_real("FV", FV);
      lines[1] = namelist_real("Z", Z);
      lines[2] = namelist_real("TD", TD);
      lines[3] = namelist_real("TR", TR);
      // soilpa_items fills exactly 19 entries, slots 4 to 22, which leaves the last slot for DP.
      soilpa_items(std::span<std::string>(lines + 4, 19), so.p);
      lines[23] = namelist_real("DP", so.D);
      fatal_stop("fv0x: Max number of iterations exceeded", std::span<const std::string>(lines, 24));
    }
    const double s = s1 - (s1 - s2) * f1 / (f1 - f2);
    if ((s - s2) * (s1 - s) < 0 || std::max(std::abs(s1 - s), std::abs(s - s2)) < f32(1e-05f))
      return s;
    const double f = surfprof_h(s, TD, TR, FV, so) - Z;
    const double s1old = s1;
    s1 = s;
    if (std::abs(f) < f32(1e-05f)) return s;
    if (f * f1 <= 0) {
      s2 = s1old;
      f2 = f1;
      f1 = f;
    } else {
      // The same end was replaced again, so the retained end's value is halved. This pulls the
      // next estimate towards that end and keeps it from getting stuck.
      f2 = f2 / 2.0;
      f1 = f;
    }
  }
}

// Inverts surfprof_h for the force at which the surface at X lies at level Z. A larger force
// lowers the surface, so the search runs between vm at hH and zero at hL. dF is the force gained
// per unit of lowering.
void fveq(double& FV, double& dF, double X, double Z, double TD, double TR, const Soil& so) {
  FV = 0;
  dF = 0;
  if (TD <= 0) return;
  const double vm = fvmax(TD);
  const double m = std::max(TR, f32(-0.189f));
  const double hH = surfprof_h(X, TD, TR, vm, so);
  const double hL = surfprof_h(X, TD, TR, 0.0, so);
  const double dv = f32(0.02f) * vm;
  if (Z <= hH) {
    if (X <= m) return;
    const double h2 = surfprof_h(X, TD, TR, vm - dv, so);
    dF = h2 - hH > 0 ? dv / (h2 - hH) : 0.0;
    // With hH - Z = 0.01 and dF = 50, the force is vm + 0.5.
    FV = vm + (hH - Z) * dF;  // linear extrapolation beyond the largest force
    return;
  }
  if (X <= m || Z >= hL) return;
  double F1 = vm, f1 = hH - Z, F2 = 0, f2 = hL - Z;
  double v = 0;
  int count = 0;
  for (;;) {
    if (++count > kMaxIter) {
      std::string lines[24];
      lines[0] = namelist_real("X", X);
      lines[1] = namelist_real("Z", Z);
      lines[2] = namelist_real("TD", TD);
      lines[3] = namelist_real("TR", TR);
      soilpa_items(std::span<std::string>(lines + 4, 19), so.p);
      lines[23] = namelist_real("DP", so.D);
      fatal_stop("fveq: Max number of iterations exceeded", std::span<const std::string>(lines, 24));
    }
    v = F1 - (F1 - F2) * f1 / (f1 - f2);
    // An estimate outside the bracket ends the search, and that v is the result.
    if ((v - F2) * (F1 - v) < 0) break;
    const double f = surfprof_h(X, TD, TR, v, so) - Z;
    if (std::abs(f) < f32(1e-07f)) break;
    if (f1 * f > 0) {
      f2 = f2 / 2.0;
      F1 = v;
      f1 = f;
    } else {
      F2 = F1;
      f2 = f1;
      F1 = v;
      f1 = f;
    }
  }
  FV = v;
  // The difference window keeps its width dv and is shifted back inside -vm..vm. With vm = 10, dv
  // = 0.2 and v = 9.95, the window 9.85..10.05 becomes 9.8..10.
  double va = v - dv / 2.0, vb = v + dv / 2.0;
  if (va < -vm) {
    va = -vm;
    vb = dv - vm;
  }
  if (vb > vm) {
    va = vm - dv;
    vb = vm;
  }
  dF = dv / (surfprof_h(X, TD, TR, va, so) - surfprof_h(X, TD, TR, vb, so));
}

}  // namespace tendra::brondela
