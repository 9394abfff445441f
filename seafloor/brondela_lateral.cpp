// BRONDELA lateral reaction of a trench side: elastic spring from the side's
// origin, capped by a berm resistance that rises to a breakout peak and
// decays to residual friction.
#include <algorithm>
#include <cmath>

#include "seafloor/brondela.h"

namespace tendra::brondela {

namespace {

constexpr double kWall = f32(-0.1166f);
constexpr double kG0 = f32(0.1166f);
constexpr double kLn2 = f32(0.6931472f);

// Start of the berm resistance for a pipe carrying the normalised force v.
double g_start(double v) { return kG0 + f32(0.1957f) * std::pow(v, f32(1.7011f)); }

}  // namespace

double peakshape(double x) {
  const double u = x / f32(1.5461f);
  // Beyond this u the exponential underflows the largest double's logarithm.
  if (!(u < 5.202982274675065)) return 0.0;
  const double c = f32(0.6011f) / f32(5.3005f);
  return f32(1.1717f) * std::pow(u, f32(0.6011f)) * std::exp(-c * std::pow(u, f32(5.3005f))) /
         std::exp(-c);
}

double peakforce(double x, double v) {
  const double f0 = std::min(f32(1.124f) * (1.0 - 1.0 / (20.0 * x + 1.0)) + f32(2.743f) * x,
                             f32(11.12f));
  double hgt = 0;
  if (x < f32(3.65f)) {
    const double d = x - f32(3.65f);
    hgt = f32(2.5266f) * (1.0 - 1.0 / (1.0 + f32(4.2078f) * std::pow(x, f32(1.306f)) * d * d));
  }
  return v - hgt <= 0 ? f0 + peakshape(x) * (v - hgt) : f0;
}

double peakdist(double x, double v) {
  return std::max((1.126532803118852 - std::pow(x, f32(0.107f))) * f32(0.0929f) *
                      std::pow(x, f32(1.461f)),
                  0.0) *
             v +
         f32(0.224f) * std::pow(x, f32(1.589f));
}

void bermforce(double& H, double& dH, double s, double x, double TR, double v, double vb,
               const Soil& so) {
  const double k = elstiff(x, so);
  double veq = 0, xr = 0;
  eqdepth(veq, xr, vb, x, so);
  const Profile g = profgeom(x, TR, vb, k, veq, xr);
  const double hf = f32(0.44f) * veq;  // residual friction
  const double hp = peakforce(x, vb);
  const double sd = peakdist(x, vb);
  const double sg = -g_start(std::max(v, 0.0));
  const double hc = g.sb - sd < 6.058742298523536e137
                        ? f32(0.4f) + f32(0.127f) * std::pow(g.sb - sd, f32(2.23f))
                        : 1.7976931348623158e307;
  const double Ld = std::max(sd, hc);
  H = 0;
  dH = 0;
  if (sg <= s && s < sd) {
    const double r = (s - sd) / (sg - sd);
    H = (1.0 - r * r) * hp;
    dH = -(s - sd) * 2.0 * hp / ((sg - sd) * (sg - sd));
  } else if (s >= sd) {
    const double q = (s - sd) / Ld;
    const double e = std::exp(-kLn2 * std::pow(q, f32(1.8f)));
    H = (hp - hf) * e + hf;
    dH = -std::pow(q, f32(0.8f)) * (hp - hf) * f32(1.8f) * kLn2 / Ld * e;
  }
}

void bermstiff(double& H, double& dH, double& K0, double s, double x, double TR, double v,
               double vb, const Soil& so) {
  bermforce(H, dH, s, x, TR, v, vb, so);
  double h0 = 0, dh0 = 0;
  bermforce(h0, dh0, 0.0, x, TR, v, vb, so);
  K0 = -h0 / (-g_start(0.0));
}

void sideforce(double& HS, double& KS, double& KE, int& IS, double& W, double& XE, double xi,
               double zn, double N, double xip, double KEold, Berm& SHP, int F, double TD,
               double TR, const Soil& s) {
  W = 0;
  double ve = 0, xe = 0;
  fveqp(ve, xe, xi, zn, SHP, TD, TR, s);
  const double vb = fvmax(xe);
  ve = std::min(ve, vb);
  if (zn < -xe) ve = vb;
  const double hp = surfprof_h(xi, xe, TR, 0.0, s);
  double hcap = 0, kcap = 0;
  if (zn > hp && xi > kWall) {
    // Pipe above the unloaded profile: a capacity line through the origin.
    const double sz = fv0x(0.0, zn, xe, TR, s);
    double hz = 0, dhz = 0;
    bermstiff(hz, dhz, KE, sz, xe, TR, 0.0, 0.0, s);
    kcap = hz / (sz + kG0);
    hcap = (xi + kG0) * kcap;
  } else {
    ve = std::max(ve, 0.0);
    double sev = xi;
    if (ve > vb) {
      ve = vb;
      const double q = peakdist(xe, ve);
      sev = std::min(q, xi);
      W = std::max(xi - q, 0.0);  // pushed beyond the berm's peak: the trench widens
    }
    bermforce(hcap, kcap, sev, xe, TR, N, ve, s);
    double h0 = 0, dh0 = 0;
    bermforce(h0, dh0, 0.0, xe, TR, N, ve, s);
    KE = h0 / kG0;
  }
  // The reaction at the previous position survives the change of stiffness.
  if (F == 0 && xip > XE && KE > 0) XE = xip - (xip - XE) * KEold / KE;
  HS = 0;
  KS = 0;
  IS = 0;
  const double d = xi - XE;
  if (d >= 0) {
    HS = d * KE;
    KS = KE;
    if (HS > hcap) {
      HS = hcap;
      KS = kcap;
    }
    const double p = KE > 0 ? std::max(xi - HS / KE - XE, 0.0) : 0.0;
    if (p > f32(1e-05f)) {
      XE += p;
      IS = HS > 0 ? 1 : 0;
    }
  }
  XE -= W;
}

}  // namespace tendra::brondela
