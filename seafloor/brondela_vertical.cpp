// BRONDELA vertical reaction in the trench and uplift (suction) resistance.
#include <algorithm>
#include <cmath>

#include "seafloor/brondela.h"

namespace tendra::brondela {

namespace {

constexpr double kWall = f32(-0.1166f);
constexpr double kHuge = 1.7976931348623158e307;

// Rate factor of the tension curve and its derivative; both start from 0 at
// the threshold rate.
void rate_factor(double& fr, double& dfr, double rate) {
  fr = 0;
  dfr = 0;
  // The threshold is where 1 + 0.4 log10(10.16 rate) crosses zero, so fr rises from there without
  // a jump and equals 1 at a rate of about 0.098.
  if (rate > f32(0.000311248f)) {
    fr = 1.0 + f32(0.4f) * std::log10(f32(10.16f) * rate);
    dfr = f32(0.4f) / (rate * f32(2.3025851f));
  }
}

}  // namespace

// Reaction of the berm surface under the pipe: elastic from the berm level, capped by half the
// capacity, both scaled by the share of the chord that bears. On yielding it may change SHP
// through bermclip.
void trenchpen(double& N, double& dN, double& kn, int& IVERT, double& zb, Berm& SHP, double xi,
               double zn, double /*zpn*/, double TD, double TR, const Soil& s) {
  const double m = std::max(TR, f32(-0.189f));
  const double t = bermlevel(xi, SHP, m, -TD);  // berm level under the pipe centre
  zb = t;
  const double q = std::min(TD, 0.5);
  const double b = 2.0 * std::sqrt(q * (1.0 - q));  // chord of the embedded pipe
  double frac = 1.0;
  if (b > 0) {
    double lo = xi - b / 2.0;
    const double hi = xi + b / 2.0;
    std::array<double, 4> X{}, Y{};
    bermshape(X, Y, SHP, m, -TD);
    // A raised first berm point cuts the chord off at m. With xi = 0, b = 0.6 and m = -0.1, the
    // part from -0.1 to 0.3 remains and frac is 0.667.
    if (Y[0] + TD > f32(0.05f)) lo = m;
    frac = std::min((hi - lo) / b, 1.0);
  }
  kn = elstiff(-t, s);
  const double ke = frac * kn;
  N = 0;
  dN = 0;
  IVERT = 0;
  if (zn <= t) {
    N = (t - zn) * ke;
    dN = ke;
    double nc = 0, dnc = 0;
    vcap(nc, dnc, -zn, s);
    const double nh = 0.5 * frac * nc, dnh = 0.5 * frac * dnc;
    if (N > nh) {
      N = nh;
      dN = dnh;
      IVERT = 1;
      // With t = -0.2, zn = -0.25 and an elastic part nh / ke of 0.03, the settlement is 0.02 and
      // the contact level drops to -0.22.
      const double p = std::max(t - (nh / ke + zn), 0.0);  // plastic settlement
      zb = t - p;
      if (p > 0) bermclip(SHP, xi, zb, frac * b, m, -TD);
    }
  }
}

void vertforce(double& N, double& dN, double& kn, int& IVERT, double& zb, Berm& SHP, double& TD,
               double xi, double zn, double xip, double zpn, double TR, const Soil& s) {
  const double m = std::max(TR, f32(-0.189f));
  N = 0;
  dN = 0;
  IVERT = 0;
  if (xi <= SHP[XX]) {
    trenchpen(N, dN, kn, IVERT, zb, SHP, xi, zn, zpn, TD, TR, s);
  } else if (xi < kWall) {
    zb = surfprof_h(xi, TD, TR, 0.0, s);
    // The contact also stays below the straight line from the trench bottom at m to the berm point
    // at SHP[XX].
    if (SHP[XX] - m > 0) zb = std::min(zb, (xi - m) * (SHP[ZX] + TD) / (SHP[XX] - m) - TD);
    kn = elstiff(TD, s);
    if (zn <= zb) {
      N = (zb - zn) * kn;
      dN = kn;
      double fv = 0, dfv = 0;
      fveq(fv, dfv, xi, zn, TD, TR, s);
      if (N >= fv) {
        N = fv;
        dN = dfv;
      }
    }
  } else {
    double fv = 0, xn = 0;
    fveqp(fv, xn, xi, zn, SHP, TD, TR, s);
    zb = surfprof_h(xi, xn, TR, 0.0, s);
    kn = elstiff(xn, s);
    // The contact level may exceed the previous pipe level only by the sideways move plus the
    // elastic deflection fv / kn.
    zb = std::min(zb, std::abs(xi - xip) + zpn + fv / kn);
    if (fv > 0 && zn <= zb) {
      N = (zb - zn) * kn;
      dN = kn;
      if (N >= fv) {
        N = fv;
        double fv2 = 0, xn2 = 0;
        fveqp(fv2, xn2, xi, zn - f32(0.001f), SHP, TD, TR, s);
        dN = std::max((fv2 - fv) / f32(0.001f), 0.0);
      }
      // trenchpen can alter the berm, so it runs on a copy that is adopted only if its reaction is
      // the larger one.
      Berm copy = SHP;
      double n2 = 0, dn2 = 0, kn2 = 0, zb2 = 0;
      int iv2 = 0;
      trenchpen(n2, dn2, kn2, iv2, zb2, copy, xi, zn, zpn, TD, TR, s);
      if (n2 > N) {
        N = n2;
        dN = dn2;
        kn = kn2;
        IVERT = iv2;
        zb = zb2;
        SHP = copy;
      }
    }
  }
  // Trench bottom, whatever the branch.
  const double k = elstiff(TD, s);
  // Elastic reaction of the trench bottom: TD = 0.2, zn = -0.25 and k = 100 give 5. It replaces
  // the branch result when it is at least as large.
  const double ne = -(TD + zn) * k;
  if (ne >= N) {
    N = ne;
    dN = k;
    kn = k;
    IVERT = 0;
    double nc = 0, dnc = 0;
    vcap(nc, dnc, -zn, s);
    if (ne > nc) {  // the pipe yields and deepens the trench
      N = nc;
      dN = dnc;
      zb = z0pl(zn, s);
      TD = -zb;
      IVERT = 1;
      // TD has just changed, so the stiffness must be taken again at the new depth.
      kn = elstiff(TD, s);
    }
  }
}

void upliftforce(double& N, double& dN, double& c, int& IVERT, Uplift& U, double zn, double vzn,
                 double T, double zpn, double zb, const Soil& s) {
  c = 0;
  const double xb = -zb;
  const double u = zn - zb;    // height above the contact level
  const double up = zpn - zb;
  double nb = 0, dnb = 0;
  vcap(nb, dnb, xb, s);
  const double S = f32(1.3f) * nb;
  const double L = std::log10(4.0 * xb + 1.0);
  // Corners of the tension curve over the uplift height: up to 0.8, on to 1, level, then down to
  // zero at X[4]. With S = 10 and xb = 0.5 they lie at 0.05, 0.205, 0.344 and 0.573.
  const double X[5] = {0.0, f32(0.005f) * S, (f32(0.007f) * xb + f32(0.017f)) * S,
                       f32(0.072f) * L * S, f32(0.12f) * L * S};
  const double Yf[5] = {0.0, f32(0.8f), 1.0, 1.0, 0.0};
  if (s.p.ISU <= 0) {
    if (u > 0) {
      IVERT = -1;
      U[ZREF] = zn;
      U[NCAP] = 0;
      U[TCON] = 0;
    } else {
      U[NCAP] = std::max({U[NCAP], N, U[NMIN]});
      U[ZREF] = zb;
    }
    U[TLAST] = T;
  } else if (u >= X[4]) {  // fully separated
    N = 0;
    dN = 0;
    IVERT = -1;
    U[ZREF] = zn;
    U[NCAP] = 0;
    U[TCON] = 0;
    U[TSEP] = 0;
    U[TLAST] = T;
  } else if (u <= 0) {  // compression: consolidation time grows
    U[NCAP] = std::max({U[NCAP], N, U[NMIN]});
    U[ZREF] = zb;
    double dt = T - U[TLAST];
    // Only the part of the step spent in contact counts. Moving from up = 0.03 to u = -0.01 adds a
    // quarter of dt.
    if (up > 0) dt *= u / (u - up);
    U[TCON] += dt;
    U[TSEP] = 0;
    U[TLAST] = T;
  } else {  // uplift
    N = 0;
    dN = 0;
    double dt = T - U[TLAST];
    if (up < 0) dt *= u / (u - up);
    U[TSEP] += dt;
    const double ra = U[TSEP] > 0 ? u / U[TSEP] : 0.0;
    // A negative sign records that the level part of the curve was passed; the size still serves
    // as capacity. Sinking back to zero tension then clears the record, while renewed compression
    // makes it positive again.
    if (u > X[3]) U[NCAP] = -std::abs(U[NCAP]);
    const double K = s.D * s.D * s.p.CC;
    double fc = 0;
    // fc starts from zero at the threshold, since 0.14 times log10 of 13894953 is 1, and reaches
    // its limit of 1 when TCON equals K.
    if (U[TCON] > K / f32(13894953.0f)) fc = 1.0 - f32(0.14f) * std::log10(K / U[TCON]);
    fc = std::min(fc, 1.0);
    // X[1] is positive here, because 0 < u < X[4] requires both S and L to be above zero.
    const double s0 = f32(0.8f) / X[1];
    const double cap = std::abs(U[NCAP]);
    const double wsep = U[TSEP] > 0 ? 1.0 / U[TSEP] : 0.0;
    if (zn >= zpn) {
      double rate = 0, wB = 0, wC = 0;
      // The larger of the present speed and the mean uplift rate governs. wB and wC send its
      // derivative to the stiffness or to the damping, whichever variable the rate depends on.
      if (vzn * 1.0000009536743164 < ra) {
        rate = ra;
        wB = wsep;
      } else {
        rate = vzn;
        wC = 1.0;
      }
      double fr = 0, dfr = 0;
      rate_factor(fr, dfr, rate);
      const double A = fc * fr * cap, B = wB * dfr * fc * cap, C = wC * dfr * fc * cap;
      const double K0 = s0 * A;
      const double dz = (zn - zpn) * s0;
      // Tension builds on the value stored by the previous call and is then capped by the curve.
      N = U[NT] + A * dz;
      dN = K0 + B * dz;
      c = C * dz;
      int seg = 0;
      for (int i = 1; i <= 4; ++i)
        if (X[i - 1] <= u && u < X[i]) seg = i;
      if (seg > 0) {
        const double sl = (Yf[seg] - Yf[seg - 1]) / (X[seg] - X[seg - 1]);
        const double y = (u - X[seg - 1]) * sl + Yf[seg - 1];
        const double nc = A * y;
        if (N > nc) {
          N = nc;
          dN = B * y + A * sl;
          c = C * y;
          IVERT = 1;
        }
      }
      // Level at which the tension falls to zero along the initial slope; the sinking branch
      // measures its force from here. With zn = 0, N = 2 and K0 = 100 it is -0.02.
      U[ZREF] = K0 > 0 ? zn - N / K0 : zn;
      // Resets the separation time so that u / TSEP equals the rate just used. The bound avoids a
      // division by zero or an overflow at very small rates.
      U[TSEP] = rate <= u / kHuge ? kHuge : u / rate;
    } else {  // sinking back while still above the contact level
      double fr = 0, dfr = 0;
      rate_factor(fr, dfr, ra);
      const double A = fr * fc * cap, B = dfr * wsep * fc * cap;
      const double w = zn - U[ZREF];
      if (w > 0) {
        N = A * s0 * w;
        dN = s0 * A + B * s0 * w;
        c = 0;
      } else {  // back at the zero-tension level
        IVERT = 1;
        U[ZREF] = zn;
        if (U[NCAP] <= 0) {
          IVERT = -1;
          U[NCAP] = 0;
          U[TCON] = 0;
        }
      }
    }
    U[TLAST] = T;
    N = -N;  // tension is negative
  }
  // Must follow the sign change: it stores the tension as a positive number and stores zero under
  // compression.
  U[NT] = std::max(-N, 0.0);
}

}  // namespace tendra::brondela
