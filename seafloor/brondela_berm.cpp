// BRONDELA berm geometry, berm growth and soil area balance.
#include <algorithm>
#include <cmath>
#include <string>

#include "seafloor/brondela.h"

namespace tendra::brondela {

namespace {

// Side coordinate where the berm resistance of an unloaded pipe starts.
constexpr double kWall = f32(-0.1166f);

double clamp01(double v) { return std::min(std::max(v, 0.0), 1.0); }

// Inner start abscissa of a berm, limited on the left: TR = -0.3 gives -0.189, TR = 0.1 gives 0.1.
// Berm moments are taken about this point, so callers must use the same TR for one berm.
double start_of(double TR) { return std::max(TR, f32(-0.189f)); }

// A berm ending left of the start is replaced by an empty one of zero width at trench-bottom
// level.
void reset_if_left(Berm& SHP, double m, double TD) {
  if (SHP[XX] < m) SHP = {m, -TD, 0.0, 0.0, 0.0};
}

}  // namespace

// Splits the area between a straight line and level y0 into rectangle R and triangle T, both
// signed, so falling lines work too. The line (0,0)-(1,1) about the origin gives A = 1/2, Sx =
// 1/3, Sz = 1/6.
void segmom(double& A, double& Sx, double& Sz, double x1, double y1, double x2, double y2,
            double x0, double y0) {
  const double dx = x2 - x1, dy = y2 - y1, e = y1 - y0;
  const double R = e * dx, T = 0.5 * dy * dx;
  A = R + T;
  Sx = (0.5 * dx + x1 - x0) * R + ((2.0 * dx) / 3.0 + x1 - x0) * T;
  Sz = 0.5 * e * R + (dy / 3.0 + e) * T;
}

// Rebuilds a berm outline from its stored area and moments as four points at thirds of the width,
// the last at or near the berm's outer level. Heights are solved in units of h and widths in units
// of w.
void bermshape(std::array<double, 4>& X, std::array<double, 4>& Y, const Berm& SHP, double m,
               double base) {
  const double w = SHP[XX] - m, h = SHP[ZX] - base;
  const double third = f32(1.0f / 3.0f), two_thirds = f32(2.0f / 3.0f);
  X = {m, m + w * third, m + w * two_thirds, m + w};
  Y = {base, base, base, base};
  // An empty or inverted berm stays flat at the base; this also keeps zero divisors out of the
  // ratios below.
  if (!(w > 0 && h > 0 && SHP[AR] > 0)) return;
  const double a = SHP[AR] / (h * w);
  const double p = (SHP[AX] / SHP[AR]) / w;
  const double q = (SHP[AZ] / SHP[AR]) / h;
  // First shape.
  const double a1 = std::min(std::max(a, 0.0), 0.8333333333333334);
  const double pc1 = std::min(std::max(p, 0.0), (13.0 / a1) / 27.0);
  // The two middle heights satisfy area and horizontal moment. A triangle with a = 1/2 and p = 2/3
  // gives 1/3 and 2/3, a straight ramp.
  const double y1u = (6.0 * a1 + third) - 9.0 * pc1 * a1;
  const double y2u = 3.0 * a1 + (-0.5 - y1u);
  const double y1 = clamp01(y1u), y2 = clamp01(y2u);
  Y = {base, h * y1 + base, h * y2 + base, h + base};
  // Blend weight towards the second shape.
  const double ac = clamp01(a);
  // The second shape takes over fully when the first is not rising, and gradually for fill ratios
  // from 2/3 to 3/4: a = 0.70 gives f = 0.4.
  double f = y2 < y1 ? 1.0 : clamp01((ac - two_thirds) / (0.75 - two_thirds));
  if (X[1] - X[0] < Y[1] - Y[0]) f = 1.0;
  if (!(f > 0)) return;
  const double pc = std::min(std::max(p, 0.0), 0.5 / ac);
  const double qc = std::min(std::max(q, 0.0), 0.5 / ac);
  // The second shape also frees the inner height and uses the vertical moment, which leads to a
  // quadratic; without a positive discriminant the first shape stands.
  const double disc = (-15.0 - 60.0 * ac + 180.0 * pc * ac) - 444.0 * ac * ac +
                      1512.0 * pc * ac * ac - 1692.0 * pc * pc * ac * ac + 192.0 * qc * ac;
  if (!(disc > 0)) return;
  const double t = ((18.0 * ac + 1.0) - 30.0 * pc * ac) * 0.25 - 0.25 * std::sqrt(disc);
  const double z1 = clamp01(t);
  const double z2u = (6.0 * ac + (third - 5.0 * t / 6.0)) - 9.0 * pc * ac;
  const double z2 = clamp01(z2u);
  const double z3 = clamp01(3.0 * ac + (-0.5 - (0.5 * t + z2u)));
  Y[0] = f * (h * z1 + base) + (1.0 - f) * Y[0];
  Y[1] = f * (h * z2 + base) + (1.0 - f) * Y[1];
  Y[2] = f * (h * z3 + base) + (1.0 - f) * Y[2];
  Y[3] = f * (h + base) + (1.0 - f) * Y[3];
}

// Outside the berm the level is the base on the left and the outer level on the right. These
// returns also catch zero width, so the interpolation never divides by zero.
double bermlevel(double s, const Berm& SHP, double m, double base) {
  std::array<double, 4> X{}, Y{};
  bermshape(X, Y, SHP, m, base);
  if (s <= X[0]) return base;
  if (s >= X[3]) return Y[3];
  double level = base;
  for (int i = 0; i < 3; ++i) {
    if (X[i] <= s && s <= X[i + 1])
      level = Y[i] + (Y[i + 1] - Y[i]) * (s - X[i]) / (X[i + 1] - X[i]);
  }
  return level;
}

double bermarea(const Berm& SHP, double m, double base, double s) {
  std::array<double, 4> X{}, Y{};
  bermshape(X, Y, SHP, m, base);
  double A = 0;
  for (int i = 0; i < 3 && X[i] <= s; ++i) {
    const double c = std::min(X[i + 1], s) - X[i];
    const double yc = Y[i] + (Y[i + 1] - Y[i]) * c / (X[i + 1] - X[i]);
    A += 0.5 * c * (yc - Y[i]) + Y[i] * c;  // measured from level 0
    if (s <= X[i + 1]) break;
  }
  return A;
}

// Limits the outline points within w/2 of sc to level cap, then keeps inner points from standing
// above the outer one. Area and moments are integrated again so that the record matches the
// clipped outline.
void bermclip(Berm& SHP, double sc, double cap, double w, double m, double base) {
  std::array<double, 4> X{}, Y{};
  bermshape(X, Y, SHP, m, base);
  for (int i = 0; i < 4; ++i)
    if (sc - w / 2.0 <= X[i] && X[i] <= sc + w / 2.0) Y[i] = std::max(std::min(Y[i], cap), base);
  Y[3] = std::max(Y[3], base);
  for (int i = 0; i < 3; ++i) Y[i] = std::min(Y[i], Y[3]);
  SHP[ZX] = Y[3];
  double ar = 0, ax = 0, az = 0;
  for (int i = 0; i < 3; ++i) {
    double a = 0, sx = 0, sz = 0;
    segmom(a, sx, sz, X[i], Y[i], X[i + 1], Y[i + 1], m, base);
    ar += a;
    ax += sx;
    az += sz;
  }
  SHP[AR] = ar;
  SHP[AX] = ax;
  SHP[AZ] = az;
}

void bermgrow(Berm& SHP, double s1, double s, double lev, double slope, double TD, double TR,
              const Soil& so) {
  const double m = start_of(TR);
  reset_if_left(SHP, m, TD);
  const double e = std::min(s, s1);
  // Berms are extended outward here, so nothing happens when the end already lies at or beyond the
  // target.
  if (!(SHP[XX] < e)) return;
  if (SHP[XX] < kWall) {
    const double c = std::min(e, kWall);
    double l = (lev - SHP[ZX]) * (c - SHP[XX]) / (s - SHP[XX]) + SHP[ZX];
    const double hp = surfprof_h(c, TD, TR, 0.0, so);
    // The new end stays above the trench bottom and, as the stronger limit, below the undisturbed
    // surface profile.
    l = std::min(std::max(l, -TD), hp);
    double A = 0, Sx = 0, Sz = 0;
    // Up to the wall the old outline is discarded for a single straight line from the trench
    // bottom at the start.
    segmom(A, Sx, Sz, m, -TD, c, l, m, -TD);
    SHP = {c, l, A, Sx, Sz};
  }
  if (s1 > kWall) {
    const double c0 = std::max(SHP[XX], kWall);
    auto bound = [&](double l) { return std::max(std::min(std::max(l, SHP[ZX]), lev), -TD); };
    const double l1 = bound((c0 - s) * slope + lev);
    const double l2 = bound((e - s) * slope + lev);
    double A = 0, Sx = 0, Sz = 0;
    segmom(A, Sx, Sz, c0, l1, e, l2, m, -TD);
    // The added strip was measured about the same start and base as the record, so areas and
    // moments simply add.
    SHP = {e, l2, SHP[AR] + A, SHP[AX] + Sx, SHP[AZ] + Sz};
    bermclip(SHP, e, l2, f32(1.0f), m, -TD);
  }
}

void bermupdate(Berm& SHP, double N, double kn, double xi, double zn, double xip, double zpn,
                int IS, double XE, double TD, double TR, const Soil& so) {
  // The elastic compression N/kn is added back: N = 0.2, kn = 10 and zn = -0.1 give -0.08.
  const double lev = N / kn + zn;  // the unloaded pipe bottom
  const double dv = zn - zpn, dh = xi - xip;
  // Slope of the pipe's path. Without outward movement it is 1 for a level or rising pipe; a
  // descending path ends up as 0 below.
  double slope = dh > 0 ? dv / dh : (dv >= 0 ? 1.0 : -1.0);
  slope = std::max(slope, 0.0);
  const double s1 = std::max(xi - 0.5, kWall);
  bermgrow(SHP, s1, xi, lev, slope, TD, TR, so);
  if (IS > 0) bermgrow(SHP, XE, xi, lev, slope, TD, TR, so);
}

// Looks for the trench depth at which displaced soil and berm area balance, and returns the
// reaction for it. The early returns keep TDN = TD and the result of fveq.
void fveqp(double& FV, double& TDN, double X, double Z, const Berm& SHP, double TD, double TR,
           const Soil& so) {
  const double m = start_of(TR);
  const double s1 = std::min(SHP[XX], X);
  const double Ab = s1 < SHP[XX] ? bermarea(SHP, m, -TD, s1) : SHP[AR];
  TDN = TD;
  double dF = 0;
  fveq(FV, dF, X, Z, TD, TR, so);
  if (FV > fvmax(TD)) return;
  double h = 0, A0 = 0;
  surfprof(h, A0, s1, TD, TR, FV, so);
  if (A0 >= Ab || X <= m) return;
  const double w1 = s1 - m;
  // Soil area balance between the trench cut to depth x and the berm.
  auto G = [&](double x) {
    fveq(FV, dF, X, Z, x, TR, so);
    double hx = 0, Ax = 0;
    surfprof(hx, Ax, s1, x, TR, std::min(FV, fvmax(x)), so);
    return (TD - x) * w1 + Ax - Ab;
  };
  double x1 = TD, G1 = A0 - Ab;
  const double delta = (G1 * (X - m) / w1) / ((X - m) - 0.5 * w1);
  double x2 = TD + delta - f32(1e-05f);
  double G2 = G(x2);
  // If the estimate does not yet change the sign, the search interval is opened down to depth 0.
  if (G2 < 0) {
    x2 = 0;
    G2 = TD * w1 - Ab;
  }
  double x = x1;
  int count = 0;
  for (;;) {
    if (++count > 99) {
      std::string lines[30];
      lines[0] = namelist_real("X", X);
      lines[1] = namelist_real("Z", Z);
      lines[2] = namelist_real("SHP%XX", SHP[XX]);
      lines[3] = namelist_real("SHP%ZX", SHP[ZX]);
      lines[4] = namelist_real("SHP%AR", SHP[AR]);
      lines[5] = namelist_real("SHP%AX", SHP[AX]);
      lines[6] = namelist_real("SHP%AZ", SHP[AZ]);
      lines[7] = namelist_real("TD", TD);
      lines[8] = namelist_real("TR", TR);
      soilpa_items(std::span<std::string>(lines + 9, 19), so.p);
      lines[28] = namelist_real("DP", so.D);
      fatal_stop("fveqp: Max number of iterations exceeded", std::span<const std::string>(lines, 29));
    }
    // False position between the two ends; a step outside the interval or a change below 1e-5 ends
    // the search.
    x = x1 - (x1 - x2) * G1 / (G1 - G2);
    if ((x - x2) * (x1 - x) < 0 || std::max(std::abs(x1 - x), std::abs(x - x2)) < f32(1e-05f))
      break;
    const double g = G(x);
    if (std::abs(g) < TD * f32(1e-05f) * w1) break;
    if (g * G1 > 0) {
      // Halving the value at the retained end stops that end from holding back convergence when
      // the same side is hit repeatedly.
      G2 = G2 / 2.0;
      x1 = x;
      G1 = g;
    } else {
      G2 = G1;
      x2 = x1;
      x1 = x;
      G1 = g;
    }
  }
  TDN = x;
  fveq(FV, dF, X, Z, x, TR, so);
}

}  // namespace tendra::brondela
