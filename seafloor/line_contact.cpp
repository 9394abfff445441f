/*
 * Finds the common normal of two axes and the separation along it, looks up a force for that
 * separation in a table and spreads it to the four end points. ELROCO does the geometry first and
 * returns as soon as a test fails, so a caller has to read ISTAT before using forces or matrices.
 * CURVX supplies force and slope; zero_force_separation reads the same table by the same rules to
 * find where the force vanishes, which the stiffness needs. No state is kept here between calls:
 * DREF, held by the caller, carries a separation over to a later MODE -1 call.
 */
#include "seafloor/line_contact.h"

#include <array>
#include <cmath>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

using V3 = std::array<double, 3>;
using V12 = std::array<double, 12>;

V3 sub(std::span<const double> a, std::span<const double> b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 v3(std::span<const double> a) { return {a[0], a[1], a[2]}; }

void vector_line(int unit, std::string_view label, const V3& v) {
  unit_write(unit, Line().A(label).E(v[0], 15, 6).E(v[1], 15, 6).E(v[2], 15, 6).str());
}

void error_end(int unit) { unit_write(unit, " *** ERROR RETURN FROM ELROCO ***"); }

// The separation at which the table's force comes to zero from its
// compressive side (its leading non-decreasing run, the last interval
// extended); false when no force of the table reaches zero.
bool zero_force_separation(std::span<const float> XTAB, std::span<const float> YTAB, int N,
                           double& x0) {
  // A table that does not start in compression has no zero to approach from that side; the caller
  // then keeps the plain slope.
  if (N < 2 || YTAB[0] >= 0.0f) return false;
  int m = N;
  for (int i = 1; i < N; ++i) {
    if (XTAB[i] < XTAB[i - 1]) {
      m = i;
      break;
    }
  }
  if (m < 2) return false;
  // Stops at the first interval whose upper point is no longer negative, or at the last one. With
  // XTAB 0.5, 0.75 and YTAB -8, -4 the last interval is extended: x0 = 0.5 + 8 * 0.25 / 4 = 1.0,
  // where CURVX gives zero too.
  int j = 1;
  while (j < m - 1 && YTAB[j] < 0.0f) ++j;
  const double dx = static_cast<double>(XTAB[j]) - XTAB[j - 1];
  const double dy = static_cast<double>(YTAB[j]) - YTAB[j - 1];
  if (!(dy > 0.0) || dx < 1e-20) return false;
  x0 = XTAB[j - 1] - YTAB[j - 1] * dx / dy;
  return true;
}

}  // namespace

void CURVX(float& Y, float& DYDX, float X, std::span<const float> XTAB,
           std::span<const float> YTAB, int N, int unit, int& IERR) {
  if (IERR < 0) return;
  if (N == 1) {
    Y = YTAB[0];
    DYDX = 0.0f;
    return;
  }
  // The run ends at the first drop in XTAB: 0, 1, 2, 0, 0 with N = 5 gives m = 3.
  int m = N;
  for (int i = 1; i < N; ++i) {
    if (XTAB[i] < XTAB[i - 1]) {
      m = i;
      break;
    }
  }
  // j is the 1-based upper point of the interval. A value on an inner table point belongs to the
  // interval above it. For XTAB 0, 1, 2 an X of 2.5 stops at j = 3 and extends the line through
  // the points at 1 and 2.
  int j = 2;
  while (j < m && !(X < XTAB[j - 1])) ++j;
  // m is tested first, so N = 0 is rejected without reading the table. Only the width of the
  // chosen interval counts.
  if (m < 2 || XTAB[j - 1] - XTAB[j - 2] < 1e-20f) {
    IERR = -1;
    unit_write(unit, " DX IS TOO SMALL");
    unit_write(unit, " *** ERROR RETURN FROM CURVX");
    return;
  }
  DYDX = (YTAB[j - 1] - YTAB[j - 2]) / (XTAB[j - 1] - XTAB[j - 2]);
  Y = YTAB[j - 2] + (X - XTAB[j - 2]) * DYDX;
}

void ELROCO(std::span<double> FN, std::span<double> FR, std::span<double> FE, double& TE,
            double& TR, double& DELTA, double& DREF, std::span<double> KRR,
            std::span<double> KER, std::span<double> KEE, std::span<double> CRR,
            std::span<double> CER, std::span<double> CEE, std::span<double> PR,
            std::span<double> PE, int& ISTAT, std::span<const double> R1,
            std::span<const double> R2, std::span<const double> E1, std::span<const double> E2,
            std::span<const double> G, std::span<const double> VR1, std::span<const double> VR2,
            std::span<const double> VE1, std::span<const double> VE2, float CD,
            std::span<const float> YTAB, std::span<const float> XTAB, int N, int IDAMP, int MODE,
            int IRANGE, int unit, int& IERR) {
  if (IERR < 0) return;
  const V3 dr = sub(R2, R1), de = sub(E2, E1);
  const double lr = std::sqrt(dot(dr, dr)), le = std::sqrt(dot(de, de));
  if (lr < 1e-4) {
    IERR = -1;
    unit_write(unit, " SR-LENGTH TOO SMALL");
    vector_line(unit, " XR1 =", v3(R1));
    vector_line(unit, " XR2 =", v3(R2));
    error_end(unit);
    return;
  }
  if (le < 1e-4) {
    IERR = -1;
    unit_write(unit, " SE-LENGTH TOO SMALL");
    vector_line(unit, " XE1 =", v3(E1));
    vector_line(unit, " XE2 =", v3(E2));
    error_end(unit);
    return;
  }
  const V3 r{dr[0] / lr, dr[1] / lr, dr[2] / lr}, e{de[0] / le, de[1] / le, de[2] / le};
  const double c = dot(r, e);
  // Rounding can lift c * c above 1; without the clamp the root would be NaN, which passes the
  // test below.
  const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
  if (s < 1e-4) {
    IERR = -1;
    unit_write(unit, Line().A(" SINER TOO SMALL, SINER =").E(s, 15, 6).str());
    unit_write(unit, " The angle between element and roller is too small");
    unit_write(unit, Line().A(" SINER = SIN(ANGLE) must be larger than ").E(1e-4, 15, 6).str());
    vector_line(unit, " Element unit vector: ", e);
    vector_line(unit, " Roller  unit vector: ", r);
    error_end(unit);
    return;
  }
  const V3 rxe = cross(r, e);
  // Turns n to the side of G, which gives DELTA its sign: negative when the element axis lies on
  // the side away from G.
  const double sigma = dot(rxe, v3(G)) < 0.0 ? -1.0 : 1.0;
  const V3 n{sigma * rxe[0] / s, sigma * rxe[1] / s, sigma * rxe[2] / s};
  const V3 a = cross(r, n), b = cross(e, n);
  const V3 d = sub(E1, R1);
  // From E1 + TE * de - R1 - TR * dr = DELTA * n: the product with b removes TE, the product with
  // a removes TR. For R1 = (0,0,0), R2 = (2,0,0), E1 = (1,-1,3), E2 = (1,3,3) and G along z, TR =
  // 1/2, TE = 1/4 and DELTA = 3.
  TR = sigma * dot(b, d) / (lr * s);
  TE = sigma * dot(a, d) / (le * s);
  DELTA = dot(n, d);
  // Set before the range tests, so the reference is renewed even when the call finds no contact.
  if (MODE != -1) DREF = DELTA;
  ISTAT = kOutsideElement;
  if (TE < 0.0 || TE > 1.0) return;
  ISTAT = kNoForce;
  if (IRANGE == 1 && (TR < 0.0 || TR > 1.0)) return;

  float f = 0.0f, k = 0.0f;
  if (MODE == -1) {
    // MODE -1 stays on the tangent at DREF however far DELTA has moved, even past the end of that
    // table interval.
    float f0 = 0.0f, k0 = 0.0f;
    CURVX(f0, k0, static_cast<float>(DREF), XTAB, YTAB, N, unit, IERR);
    f = f0 + k0 * static_cast<float>(DELTA - DREF);
    k = k0;
  } else {
    CURVX(f, k, static_cast<float>(DELTA), XTAB, YTAB, N, unit, IERR);
  }
  if (IERR < 0) {
    error_end(unit);
    return;
  }
  double force = f;
  // Force is judged relative to the first table value. With that value nonzero, a zero force also
  // leaves here as kNoForce.
  if (std::fabs(force / YTAB[0]) < 1e-4) return;
  ISTAT = force == 0.0 ? kZeroForce : kContact;
  if (MODE == 2) return;

  const double wr1 = 1.0 - TR, wr2 = TR, we1 = 1.0 - TE, we2 = TE;
  const bool damped = IDAMP == 1 || IDAMP == -1;
  if (damped) {
    // The bracket is the rate of change of DELTA, so a closing contact adds a negative, that is
    // compressive, force.
    force += CD * (we1 * dot(n, v3(VE1)) + we2 * dot(n, v3(VE2)) - wr1 * dot(n, v3(VR1)) -
                   wr2 * dot(n, v3(VR2)));
  }
  for (int i = 0; i < 3; ++i) {
    PR[i] = R1[i] + TR * dr[i];
    PE[i] = E1[i] + TE * de[i];
    FN[i] = force * n[i];
    FR[i] = -wr1 * force * n[i];
    FR[3 + i] = -wr2 * force * n[i];
    FE[i] = we1 * force * n[i];
    FE[3 + i] = we2 * force * n[i];
  }
  if (MODE != 1) return;

  // g: the nodal force directions over (R1, R2, E1, E2).
  V12 g{};
  // Besides spreading the force, g is the gradient of DELTA, because shifts of the closest points
  // along the axes are perpendicular to n. Hence k * g * g is the table's share of the stiffness.
  const double w[4] = {-wr1, -wr2, we1, we2};
  for (int blk = 0; blk < 4; ++blk) {
    for (int i = 0; i < 3; ++i) g[3 * blk + i] = w[blk] * n[i];
  }
  // Gradients of beta_R, beta_E, b.u and a.u over the twelve coordinates.
  V12 gbr{}, gbe{}, gbu{}, gau{};
  for (int i = 0; i < 3; ++i) {
    // Divided by lr and le, these give the tilt of each axis towards n.
    gbr[i] = -n[i], gbr[3 + i] = n[i];
    gbe[6 + i] = -n[i], gbe[9 + i] = n[i];
    for (int blk = 0; blk < 4; ++blk) {
      const double sign = blk < 2 ? -1.0 : 1.0;
      const double wt = blk == 0 ? wr1 : blk == 1 ? wr2 : blk == 2 ? we1 : we2;
      gbu[3 * blk + i] = sign * wt * b[i];
      gau[3 * blk + i] = sign * wt * a[i];
    }
  }
  V12 gtr{}, gte{};
  for (int q = 0; q < 12; ++q) {
    gtr[q] = sigma * gbu[q] / (s * lr) + DELTA * (gbr[q] / lr - c * gbe[q] / le) / (s * s * lr);
    gte[q] = sigma * gau[q] / (s * le) + DELTA * (c * gbr[q] / lr - gbe[q] / le) / (s * s * le);
  }
  // Jn(i, q): change of n_i by coordinate q.
  std::array<double, 36> jn{};
  for (int i = 0; i < 3; ++i) {
    for (int q = 0; q < 12; ++q) {
      // Keeps n perpendicular to both axes: r.b = sigma * s and e.a = -sigma * s, so the change of
      // n along each axis cancels that axis's tilt.
      jn[i + 3 * q] = (sigma / s) * (a[i] * gbe[q] / le - b[i] * gbr[q] / lr);
    }
  }
  // Compression negative, as the roller tables are given: the stiffer of
  // the table's slope and its secant from the separation of zero force. On
  // a table that softens as the contact closes, the slope alone sends the
  // next iterate out of contact and the iterations cycle between in and
  // out; the secant keeps it pressed on its way to equilibrium. A
  // stiffening table keeps its slope.
  double x0 = 0.0;
  // With XTAB 0, 1, 2 and YTAB -10, -8, 0, a DELTA of 0.5 has slope 2 and f = -9; x0 = 2, so the
  // secant -9 / -1.5 = 6 is used.
  if (f < 0.0f && zero_force_separation(XTAB, YTAB, N, x0) && DELTA < x0) {
    k = std::max(k, static_cast<float>(f / (DELTA - x0)));
  }
  const double fg = DELTA >= 0.0 ? force : 0.0;
  std::array<double, 144> dm{};  // derivative of the nodal forces, 12 x 12 by columns
  for (int q = 0; q < 12; ++q) {
    for (int blk = 0; blk < 4; ++blk) {
      const double dt = blk < 2 ? gtr[q] : gte[q];
      // d(weight)/dx: -(1 - tR) -> +dtR, -tR -> -dtR, (1 - tE) -> -dtE, tE -> +dtE.
      const double dw = (blk == 0 || blk == 3) ? dt : -dt;
      for (int i = 0; i < 3; ++i) {
        const int p = 3 * blk + i;
        // Product rule on force * weight * n: change of force, then of weight, then of direction.
        dm[p + 12 * q] = k * g[p] * g[q] + fg * (dw * n[i] + w[blk] * jn[i + 3 * q]);
      }
    }
  }
  if (IDAMP == 1) {
    V3 vpe{}, vpr{};
    for (int i = 0; i < 3; ++i) {
      vpe[i] = we1 * VE1[i] + we2 * VE2[i];
      vpr[i] = wr1 * VR1[i] + wr2 * VR2[i];
    }
    const V3 dv = sub(vpe, vpr);
    const double ve = dot(n, sub(VE2, VE1)), vr = dot(n, sub(VR2, VR1));
    V12 gd{};
    for (int q = 0; q < 12; ++q) {
      gd[q] = CD * (jn[0 + 3 * q] * dv[0] + jn[1 + 3 * q] * dv[1] + jn[2 + 3 * q] * dv[2] +
                    ve * gte[q] - vr * gtr[q]);
    }
    for (int p = 0; p < 12; ++p) {
      // Takes the symmetric half of g * gd, since the callers' blocks hold one off-diagonal part
      // only.
      for (int q = 0; q < 12; ++q) dm[p + 12 * q] += 0.5 * (g[p] * gd[q] + g[q] * gd[p]);
    }
  }
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) {
      // KRR and KEE are mirrored from the upper triangle and so come out exactly symmetric.
      const int lo = std::min(i, j), hi = std::max(i, j);
      KRR[i + 6 * j] = dm[lo + 12 * hi];
      KEE[i + 6 * j] = dm[(6 + lo) + 12 * (6 + hi)];
      KER[i + 6 * j] = dm[(6 + i) + 12 * j];
      if (damped) {
        CRR[i + 6 * j] = CD * g[i] * g[j];
        CEE[i + 6 * j] = CD * g[6 + i] * g[6 + j];
        CER[i + 6 * j] = CD * g[6 + i] * g[j];
      }
    }
  }
}

}  // namespace tendra
