// BRONDELA entry points: the force evaluation of one contact point, the
// uplift-record initialisation and the copy of the state to the point record.
#include <algorithm>
#include <cmath>

#include "seafloor/brondela.h"

namespace tendra::brondela {

namespace {

// Start of the side coordinate, -g(0).
constexpr double kC0 = f32(-0.1166f);

}  // namespace

void pipeforce(double& V, double& KV, double& CV, double& H, double& KH, int& IVERT, int& ILAT,
               State& st, double Y, double Z, double VZ, double T, double YP, double ZP,
               const SOILPA& soilpa, double D) {
  V = KV = CV = H = KH = 0;
  IVERT = 0;
  ILAT = 0;
  if (Z > 0) {  // above the seafloor; Z = 0 counts as contact
    st.code = -2;
    return;
  }
  const Soil s = make_soil(soilpa, D);
  int F = 0;
  if (st.code < 0) {  // a fresh contact starts its lateral spring here
    st.Y0 = Y;
    F = 1;
  }
  const double zn = Z / D, vzn = VZ / D, zpn = ZP / D;
  const double TR = -((st.YR - st.YL + D) / D - 1.0) * 0.5;
  const double xiL = kC0 - (Y - st.YL) / D, xiR = (Y - st.YR) / D + kC0;
  const double xiLp = kC0 - (YP - st.YL) / D, xiRp = (YP - st.YR) / D + kC0;
  const double sus = su(Z, s);
  if (std::abs(st.code) > 1 && std::max(kC0, st.XEL) >= xiL && std::max(kC0, st.XER) >= xiR)
    st.code = 1;

  double N = 0, dN = 0, kn = 0, c = 0, WL = 0, WR = 0, HB = 0, KB = 0;
  int IS = 0;
  if (std::abs(st.code) > 1) {  // first contact
    const double x = -zn;
    N = f32(26.31579f) * x;
    dN = f32(26.31579f);
    kn = elstiff(x, s);
    double nc = 0, dnc = 0;
    vcap(nc, dnc, x, s);
    if (N > nc) {
      N = nc;
      dN = dnc;
    }
    st.KEL = 0;
    st.KER = 0;
    st.code = N > 0 ? 2 : -2;
  } else {  // in the trench
    const bool left = Y < (st.YL + st.YR) / 2.0;
    double zb = 0;
    vertforce(N, dN, kn, IVERT, zb, left ? st.left : st.right, st.TD, left ? xiL : xiR, zn,
              left ? xiLp : xiRp, zpn, TR, s);
    upliftforce(N, dN, c, IVERT, st.urec, zn, vzn, T, zpn, zb, s);
    double HL = 0, KL = 0, HR = 0, KR = 0;
    int ISL = 0, ISR = 0;
    double kel = 0, ker = 0;
    sideforce(HL, KL, kel, ISL, WL, st.XEL, xiL, zn, N, xiLp, st.KEL, st.left, F, st.TD, TR, s);
    sideforce(HR, KR, ker, ISR, WR, st.XER, xiR, zn, N, xiRp, st.KER, st.right, F, st.TD, TR, s);
    st.KEL = kel;
    st.KER = ker;
    bermupdate(st.left, N, kn, xiL, zn, xiLp, zpn, ISL, st.XEL, st.TD, TR, s);
    bermupdate(st.right, N, kn, xiR, zn, xiRp, zpn, ISR, st.XER, st.TD, TR, s);
    HB = HR - HL;
    KB = KL + KR;
    IS = std::max(ISL, ISR);
    st.code = N > 0 ? 0 : -1;
  }

  // Lateral law of the pipe.
  const double fmax = f32(0.44f) * N;
  const double k = latstiff(kn, s);
  // Keep the force at YP when the stiffness changes.
  if (k > 0 && F == 0) st.Y0 = YP - (YP - st.Y0) * st.KLAT / (k * sus);
  // originclamp: the origin stays within reach of the side reactions.
  if (std::min(k, st.KEL) > 0)
    st.Y0 = std::max(st.Y0, st.YL - ((1.0 / st.KEL - 1.0 / k) * fmax + st.XEL + f32(0.1166f)) * D);
  if (std::min(k, st.KER) > 0)
    st.Y0 = std::min(st.Y0, st.YR + ((1.0 / st.KER - 1.0 / k) * fmax + st.XER + f32(0.1166f)) * D);
  const double d = (Y - st.Y0) / D;
  double h = k * d, kh = k;
  if (std::abs(h) > fmax) {
    h = std::copysign(std::abs(fmax), d >= 0 ? 1.0 : -1.0);
    kh = 0;
    ILAT = fmax > 0 ? 1 : 0;
  }
  if (std::abs(HB) > fmax) {  // the berm governs
    h = HB;
    kh = KB;
    ILAT = IS;
  }
  // The origin follows the pipe by the displacement beyond the elastic range.
  // Without lateral stiffness there is no elastic range at all.
  const double sgn = d >= 0 ? 1.0 : -1.0;
  const double a = std::abs(std::min(k * std::abs(d), fmax));
  const double delta = k > 0 ? sgn * a * D / k : 0.0;
  st.Y0 += sgn * std::abs(Y - delta - st.Y0);
  st.YL -= WL * D;
  st.YR += WR * D;

  V = sus * N * D;
  KV = dN * sus + 0.5 * soilpa.SUG * D * N;  // the second term: su grows with depth
  CV = c * sus;
  H = h * D * sus;
  KH = kh * sus;
  st.KLAT = k * sus;
}

void stateinit(Uplift& U, double /*A2*/, double TD, const SOILPA& p, double D) {
  if (p.ISU == 0) {
    U[NMIN] = 0;
    U[NCAP] = 0;
    U[TCON] = 0;
  } else {
    const Soil s = make_soil(p, D);
    auto capacity = [&](double pf) {
      double n = 0, dn = 0;
      if (pf > 0) vcap(n, dn, pf, s);
      if (pf < 0) vcap(n, dn, TD, s);
      return n;
    };
    U[NMIN] = capacity(p.PFN);
    U[NCAP] = capacity(p.PF0);
    U[TCON] = p.TC0 < 0 ? D * D * p.CC : p.TC0;
  }
  U[ZREF] = -TD;
  U[TSEP] = 0;
  U[TLAST] = 0;
  U[NT] = 0;  // clears the uninitialised mark
}

void stateout(std::span<double> R, const State& st, double D) {
  auto r = [&](int i) -> double& { return R[static_cast<std::size_t>(i - 1)]; };
  r(1) = st.KLAT;
  r(16) = st.YL;
  r(17) = st.YR;
  r(18) = st.Y0;
  r(19) = st.KLAT;
  r(7) = -st.TD * D;  // trench bottom as a z-coordinate
  r(21) = st.code;
  r(22) = st.XEL;
  r(23) = st.KEL;
  r(24) = st.XER;
  r(25) = st.KER;
  for (int i = 0; i < 5; ++i) {
    r(26 + i) = st.left[static_cast<std::size_t>(i)];
    r(31 + i) = st.right[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < 7; ++i) r(36 + i) = st.urec[static_cast<std::size_t>(i)];
}

State statein(std::span<const double> R, double D) {
  auto r = [&](int i) { return R[static_cast<std::size_t>(i - 1)]; };
  State st;
  st.YL = r(16);
  st.YR = r(17);
  st.Y0 = r(18);
  st.KLAT = r(19);
  st.TD = -r(7) / D;
  st.code = static_cast<std::int32_t>(std::lround(r(21)));
  st.XEL = r(22);
  st.KEL = r(23);
  st.XER = r(24);
  st.KER = r(25);
  for (int i = 0; i < 5; ++i) {
    st.left[static_cast<std::size_t>(i)] = r(26 + i);
    st.right[static_cast<std::size_t>(i)] = r(31 + i);
  }
  for (int i = 0; i < 7; ++i) st.urec[static_cast<std::size_t>(i)] = r(36 + i);
  return st;
}

}  // namespace tendra::brondela
