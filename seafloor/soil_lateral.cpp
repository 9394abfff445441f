// Lateral soil resistance and trench model of the sand and clay models.
#include "seafloor/soil_lateral.h"

#include <algorithm>
#include <cmath>

#include "base/one_based.h"
#include "seafloor/soil_literals.h"
#include "seafloor/soil_vertical.h"

namespace tendra {

namespace {

f1view<const float> view(std::span<const float> s) { return f1view<const float>(s); }

// Zero counts as positive, so a pipe that has not moved is tested against the right-hand edge in
// LATRES.
double sign_of(double x) { return x >= 0 ? 1.0 : -1.0; }

}  // namespace

// K must be non-zero, as y1 is F1 / K. For depths from zero up, y3 stays above y2 in both soil
// models, which LATRES and TRNUPD need when they divide by y3 - y2.
void LATPAR(LateralCurve& P, double V, double K, double depth, double /*depth2*/,
            std::span<const float> SOIPAR, double D, double ws, double gw, int model) {
  const auto s = view(SOIPAR);
  // Other models have no passive resistance curve: a defined, empty one.
  P = {0, 0, 0, 0, 0, 0};
  const double zD = depth / D;
  if (model == kSoilSand) {
    const double A = s(14) * D * D;
    // Comparing A / 20 with V first gives 20 for zero or negative V without dividing by it; c then
    // stays between 2 and 5.
    const double kappa = A / 20 < V ? A / V : 20.0;
    const double zp = zD <= f32(0.1f) ? (f32(0.82f) - f32(3.2f) * zD) * zD : 0.5 * zD;
    const double m = std::max(zp, zD);
    const double c = 5.0 - f32(0.15f) * kappa;
    const double F2 = c * std::pow(m, 1.25) * A, F3 = c * std::pow(zp, 1.25) * A;
    const double F1 = f32(0.3f) * F2;
    // The falling branch reaches further with embedment, up to a cap: depth 0 gives y3 = 0.6 D,
    // 0.1 D gives 0.93 D, and about 0.15 D or more gives 1.1 D.
    P = {F1 / K, 0.5 * D, (std::min(f32(3.3f) * zD + f32(0.1f), f32(0.6f)) + 0.5) * D, F1, F2, F3};
  } else if (model == kSoilClay) {
    const double su = s(17);
    const double A = su * D;
    const double S = su / ((s(14) + gw) * D);
    const double G = std::clamp(gw * D * D / ws, 3.0, 25.0);
    const double q = std::max(V / (su * D), 0.0);
    const double qp = q * std::pow(S, f32(0.3f));
    const double zr = f32(0.0071f) * std::pow(qp, f32(3.2f)) + f32(0.062f) * std::pow(qp, f32(0.7f));
    const double m = std::max(zr, zD);
    const double c = f32(4.13f) / std::pow(S, f32(0.392f));
    const double F2 = c * std::pow(m, f32(1.31f)) * A, F3 = c * std::pow(zr, f32(1.31f)) * A;
    const double e1 = std::max(f32(0.02f) - s(9) * ws / K, f32(0.002f));
    // The second limit keeps y1 = F1 / K at or below e1 * D, so the stiff first rise ends within 2
    // percent of the diameter.
    const double F1 = std::min(f32(0.6f) * F2, e1 * K * D);
    P = {F1 / K, 0.75 * D, (f32(0.6f) * (5.5 / G + 1.0) + 0.75) * D, F1, F2, F3};
  }
}

// The strict comparisons also cover empty segments: with y1 = 0 the first division is skipped, and
// an all-zero curve falls through to the F3 plateau.
void LATCRV(double& F, double& dF, double y, const LateralCurve& P) {
  const double y1 = P[0], y2 = P[1], y3 = P[2], F1 = P[3], F2 = P[4], F3 = P[5];
  if (y < 0) {
    F = 0;
    dF = 0;
  } else if (y < y1) {
    dF = F1 / y1;
    F = dF * y;
  } else if (y < y2) {
    dF = (F2 - F1) / (y2 - y1);
    F = F1 + (y - y1) * dF;
  } else if (y < y3) {
    dF = (F3 - F2) / (y3 - y2);
    F = F2 + (y - y2) * dF;
  } else {
    F = F3;
    dF = 0;
  }
}

void TRNMIN(double& zmin, double& /*unused*/, double V, std::span<const float> SOIPAR, double D,
            double ws, double gw, int model) {
  const auto s = view(SOIPAR);
  V = std::max(f32(0.05f) * ws, V);
  if (model == kSoilSand) {
    const double A = s(14) * D * D;
    double kappa = std::min(A / V, 50.0);
    if (kappa > 20) kappa = 20;
    // Solves the LATPAR peak F2 = c * A * (z / D)^1.25 for the depth where F2 equals V, hence 0.8
    // = 1 / 1.25. The clay branch does the same with 1 / 1.31.
    zmin = D * std::pow(V / (A * (5.0 - f32(0.15f) * kappa)), f32(0.8f));
  } else if (model == kSoilClay) {
    const double su = s(17);
    const double S = su / ((s(14) + gw) * D);
    zmin = D * std::pow(V * std::pow(S, f32(0.392f)) / (f32(4.13f) * su * D), f32(0.7633588f));
  }
}

void LATPEN(double& z, double dW, double V, double dist, std::span<const float> SOIPAR, double D,
            double /*ws*/, double gw, int model) {
  const auto s = view(SOIPAR);
  const double x = dist / D;
  if (model == kSoilSand) {
    const double gs = s(14);
    const double e = dW / (gs * D * D * D);
    const double kappa = gs * D * D / 1000 < V ? gs * D * D / V : 1000.0;
    if (!(kappa < 100)) return;
    const double xc = std::max(x, f32(0.1f));
    const double zlim = D * std::sqrt(x / kappa);
    // The exponents 3.125 and 0.32 are reciprocal, so zero work returns the old z. Example: z / D
    // = 0.23 with a work term of 1 gives 0.23 * 2^0.32, about 0.287 D. The floor xc protects only
    // the work term; zlim uses the raw distance, so at the trench centre it is 0 and z does not
    // grow.
    const double zn =
        f32(0.23f) * D *
        std::pow(std::pow((z / D) / f32(0.23f), f32(3.125f)) + e / (kappa * std::sqrt(xc)),
                 f32(0.32f));
    z = std::max(z, std::min(zn, zlim));
  } else if (model == kSoilClay) {
    const double su = s(17);
    const double e = dW / (su * D * D);
    const double q = V / (su * D);
    const double S = su / ((s(14) + gw) * D);
    const double xc = std::max(x, f32(0.05f));
    // Must precede the powers of q: a zero q would make c zero, and z / D is divided by c.
    if (!(q > f32(0.01f))) return;
    const double zlim = f32(1.1f) * q * std::pow(S, f32(0.54f)) * std::pow(x, f32(0.17f)) * D;
    const double c = f32(0.12f) * std::pow(q, f32(0.637f)) / std::pow(xc, f32(0.25f));
    const double zn = c * D * std::pow(std::pow((z / D) / c, f32(3.125f)) + e, f32(0.32f));
    z = std::max(z, std::min(zn, zlim));
  }
}

void SPRINI(std::span<double> STATE, double u, double v, double D,
            std::span<const float> SOIPAR, int model, int stiffness_option, int previous_contact,
            int reinit_option) {
  if (model == kSoilBrondela) return;
  f1view<double> st(STATE);
  const auto s = view(SOIPAR);
  const double mid = (st(26) + st(27)) / 2;  // taken before the new-contact set-up
  const bool soil = model == kSoilSand || model == kSoilClay;
  if (previous_contact < 1) {
    if (soil) {
      if (stiffness_option == 0) {  // linear springs: impose the initial penetration
        st(7) = std::min(st(7), -s(23) * D);
        st(21) = std::max(-st(7), st(21));
        st(22) = std::max(st(21), st(22));
      }
      // A stored work this large makes the next dW in LATRES negative, so the first call after
      // contact only records its work and digs nothing.
      st(24) = 1.0e30;
      st(25) = 0;
    }
    st(5) = u;
    st(6) = v;
    st(12) = st(13) = st(14) = 0;
  }
  // Collapses both edges and walls onto the middle of the last slip positions and takes the
  // present embedment as trench depth. Flag -1 keeps this block from repeating and makes TRNUPD
  // hold the full trench depth.
  if (soil && std::lround(st(28)) > 0 && reinit_option > 0) {
    for (int i = 16; i <= 19; ++i) st(i) = mid;
    st(20) = 0;
    st(21) = st(22) = -st(7);
    st(23) = 0;
    st(24) = f32(9.99e20f);
    st(25) = 0;
    st(26) = st(27) = st(6);
    st(28) = -1;
    st(29) = st(30) = 0;
    st(31) = st(7);
  }
}

void TRNUPD(std::span<double> STATE, double v, double vs, double D, double ws, double gw,
            std::span<const float> SOIPAR, int model, int symmetry) {
  f1view<double> st(STATE);
  const bool left = v < (st(16) + st(18)) / 2;
  const int ia = left ? 16 : 18, ib = left ? 17 : 19;
  const double a_old = st(ia), b = st(ib);
  const double e = std::max(st(16) - v, v - st(18));  // outside distance, words on entry
  // The edge closes on wall b as the pipe nears it, at the rate LATRES stored. With edge 0, wall
  // 0.4 and rate 0.8, a pipe 0.5 from the wall leaves the edge at 0; at 0.25 the edge is at 0.2.
  double a = b - st(20) * std::abs(v - b);
  a = std::clamp(a, std::min(a_old, b), std::max(a_old, b));
  st(ia) = a;
  if (symmetry > 0) {
    st(16) = st(18) = a;
    st(17) = st(19) = b;
  }
  st(21) = std::clamp(st(22) - st(23) * std::abs(v - b), std::min(st(21), st(22)),
                      std::max(st(21), st(22)));
  LateralCurve P{};
  // Only y2 and y3 are read, and neither depends on the V and K passed here.
  LATPAR(P, ws, ws / (f32(0.02f) * D), st(21), st(21), SOIPAR, D, ws, gw, model);
  const double y2 = P[1], y3 = P[2];
  double zmin = 0, unused = 0;
  if (model == kSoilSand) TRNMIN(zmin, unused, ws, SOIPAR, D, ws, gw, model);
  const double rho = (st(21) - zmin) / (y3 - y2);
  // Embedment ramps from the trench depth at e = y2 down to zmin at e = y3. With D = 1, depth 0.3,
  // zmin 0.1, y2 = 0.5 and y3 = 1.1, e = 0.8 gives 0.2.
  const double zr = std::clamp(st(21) - (e - y2) * rho, std::min(zmin, st(21)), st(21));
  const int flag = zr < st(21) ? static_cast<int>(std::lround(st(28))) : 0;
  double t = 0;
  if (flag >= 0)
    t = std::max(-st(7) - std::abs(v - vs) * rho, zr);
  else
    t = st(21);
  st(7) = -t;
  st(28) = flag;
}

void LATRES(double& H, double& KH, std::span<double> STATE, double V, double v,
            std::span<const float> SOIPAR, double D, double ws, double gw, int model) {
  f1view<double> st(STATE);
  const auto s = view(SOIPAR);
  const double ve = st(6);
  const double dv = v - ve;
  const double sg = sign_of(dv);
  const int ia = sg > 0 ? 18 : 16, ib = sg > 0 ? 19 : 17;
  double a = st(ia), b = st(ib);
  const double K = st(2);
  const double Ff = s(9) * std::max(V, 0.0);
  const double ye = sg * (v - a) - Ff / K;
  LateralCurve P{};
  LATPAR(P, V, K, st(21), st(21), SOIPAR, D, ws, gw, model);
  const double y1 = P[0], y2 = P[1], y3 = P[2], F1 = P[3], F2 = P[4], F3 = P[5];
  double Fp = 0, dFp = 0;
  LATCRV(Fp, dFp, ye, P);
  // Word 25 has the sign opposite to the push that set it, so it resists only after a reversal. A
  // push halfway from y2 to y3 stores 0.5, and the way back then meets at least 0.5 * F3.
  const double Fr = std::max(sg * st(25) * F3, Fp);
  double aH = std::min(Ff + Fr, K * std::abs(dv));
  if (model == kSoilClay) aH = std::min(aH, static_cast<double>(s(31)) * s(17) * D);
  H = sg * aH;
  KH = dFp;
  if (Fr > Fp) KH = 0;
  if (K * std::abs(dv) < Ff + Fr) KH = K;
  // Splits the move into elastic H / K and slip, then shifts the origin by the slip so that K * (v
  // - origin) reproduces H. With K = 100, a move of 0.05 and a limit of 2, 0.02 is elastic and
  // 0.03 is slip.
  double delta = dv - H / K;
  if (delta * sg < 0 || std::abs(delta) < 5e-10) delta = 0;
  st(13) = delta > 0 ? 1.0 : (delta < 0 ? -1.0 : 0.0);
  st(6) = ve + delta;
  if (delta < 0) st(26) = st(6);
  if (delta > 0) st(27) = st(6);
  const double yc = ye >= y3 ? y3 : ye;
  const double Fc = ye >= y3 ? F3 : Fp;
  // Breakout: the threshold is a distance, y2 itself (the product y2*D would
  // make the result depend on the unit system).
  int flag = static_cast<int>(std::lround(st(28)));
  if (aH < Ff) {
    if (v > st(18) && ye - (st(6) - st(26)) > y3 && st(6) - st(26) > y2) flag = 1;
    if (v < st(16) && ye + (st(6) - st(27)) > y3 && st(27) - st(6) > y2) flag = 1;
  }
  st(28) = flag;
  double W = 0;
  if (ye >= y1 && ye <= y2) {
    // Plastic work is the trapezoid under the curve less the elastic share of the displacement,
    // force change over K. Past y3, yc stops the growth of W.
    W = ((ye - y1) - (Fp - F1) / K) * (F1 + Fp) / 2;
  } else if (ye > y2) {
    W = ((y2 - y1) - (F2 - F1) / K) * (F1 + F2) / 2 + ((yc - y2) - (Fc - F2) / K) * (F2 + Fc) / 2;
  }
  const double dW = W - st(24);
  if (dW > 0) {
    double z = st(22);
    LATPEN(z, dW, V, std::abs(v - (st(16) + st(18)) / 2), SOIPAR, D, ws, gw, model);
    st(22) = z;
    // The lower bound avoids a division by zero when the pipe stands exactly at b.
    const double g = std::clamp(std::abs(v - b), 1e-5 * D, std::max(y2, 1e-5 * D));
    st(23) = (st(22) - st(21)) / g;
  }
  st(24) = W;
  if (ye > y2) {
    const double dp = (yc - y2) + (F2 - Fc) / K;
    if (std::abs(b - a) < dp) {
      b = a + sg * dp;
      st(ib) = b;
      const double g = std::clamp(std::abs(v - b), 1e-5 * D, std::max(y2, 1e-5 * D));
      st(20) = (b - a) / g;
    }
    st(25) = -sg * std::min((ye - y2) / (y3 - y2), 1.0);
  }
}

}  // namespace tendra
