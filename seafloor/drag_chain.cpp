#include "seafloor/drag_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr int kMaxPoints = 100;

// Mismatch of the last bisection, printed in the summary.
double g_mismatch = 0.0;

int point_count(std::span<const double> rec) { return static_cast<int>(rec[9]); }

// arccosh v (v >= 1) by five Newton steps from a fixed start.
double newton_acosh(double v) {
  double t = v >= 1.125 ? std::log(2.0 * v) : std::sqrt(2.0 * (v - 1.0));
  for (int k = 0; k < 5; ++k) t += (v - std::cosh(t)) / std::sinh(t);
  return t;
}

// arsinh u (u >= 0) by five Newton steps from a fixed start.
double newton_asinh(double u) {
  double t = u < 0.5 ? u : std::log(2.0 * u);
  for (int k = 0; k < 5; ++k) t += (u - std::sinh(t)) / std::cosh(t);
  return t;
}

}  // namespace

double drag_chain_last_mismatch() { return g_mismatch; }

void DCECAT(double X, double Y, double H, double XE, double YE, double MU, double S, double& E,
            double& A, double& R, int /*unit*/, int& IERR) {
  IERR = 0;
  const double dist = std::hypot(X - XE, Y - YE);
  const double q = std::sqrt(1.0 + MU * MU + 2.0 * MU * S / H) - MU;
  A = std::max(0.0, H * (q * q - 1.0) / 2.0);
  if (A <= 1e-20) {
    R = 0.0;
  } else {
    const double t = newton_acosh(1.0 + H / A);
    R = A * t + A / MU;
  }
  E = dist - R;
}

void DCEMAP(std::span<const double> RECORD, double S, double& X, double& Y, int unit, int& IERR) {
  IERR = 0;
  const int np = point_count(RECORD);
  if (np > kMaxPoints || np < 2) {
    IERR = -1;
    ERRRTN("DCEMAP", np > kMaxPoints ? 7010 : 7020, unit, IERR);
    unit_write(unit, "");
    if (np > kMaxPoints) {
      unit_write(unit, "   *** MAXIMUM NUMBER OF DRAG ANCHOR ELEMENT POINTS EXCEEDED ***");
      unit_write(unit, Line().A("       MAXIMUM   IS ").I(kMaxPoints, 3).str());
    } else {
      // Two points are the least a lay can be interpolated on.
      unit_write(unit, "   *** TOO FEW DRAG ANCHOR ELEMENT POINTS ***");
      unit_write(unit, Line().A("       MINIMUM   IS ").I(2, 3).str());
    }
    unit_write(unit, Line().A("       SPECIFIED IS ").I(np, 3).str());
    unit_write(unit, "");
    return;
  }
  const std::span<const double> xs = RECORD.subspan(16, np);
  const std::span<const double> ys = RECORD.subspan(16 + np, np);
  const std::span<const double> ss = RECORD.subspan(16 + 2 * np, np);
  const double ds = RECORD[10];
  const double lact = RECORD[15];
  const double r = lact / ds;
  const int k = static_cast<int>(r);
  const double f = r - k;
  const std::array<double, 1> at{S};
  std::array<double, 1> out{};
  if (f <= 1e-8 || f >= 0.99999999 || k + 1 >= np) {
    int check = 1;
    DDLINT(xs, out, ss, at, np, 1, check, unit, IERR);
    if (IERR < 0) return;
    X = out[0];
    DDLINT(ys, out, ss, at, np, 1, check, unit, IERR);
    if (IERR < 0) return;
    Y = out[0];
    return;
  }
  // The stored far end of the active part as an extra vertex.
  std::array<double, kMaxPoints + 1> tx{}, ty{}, ts{};
  int n = 0;
  for (int i = 0; i <= k; ++i, ++n) tx[n] = xs[i], ty[n] = ys[i], ts[n] = ss[i];
  tx[n] = RECORD[13], ty[n] = RECORD[14], ts[n] = lact;
  ++n;
  for (int i = k + 1; i < np; ++i, ++n) tx[n] = xs[i], ty[n] = ys[i], ts[n] = ss[i];
  int check = 0;
  DDLINT(tx, out, ts, at, n, 1, check, unit, IERR);
  if (IERR < 0) return;
  X = out[0];
  DDLINT(ty, out, ts, at, n, 1, check, unit, IERR);
  if (IERR < 0) return;
  Y = out[0];
}

void DCEFOR(std::span<const double> X, double ZB, int IUPD, int IPRT, std::span<double> RECORD,
            std::span<double> F, std::span<double> P, double& LACT, std::span<double> TABLE,
            int unit, int& IERR) {
  IERR = 0;
  const double lc = RECORD[0], lw = RECORD[1], w = RECORD[2], ww = RECORD[3], mu = RECORD[4];
  const double lt = lc + lw;
  const double eps = lt / 100000.0;
  const int np = point_count(RECORD);
  if (!(mu > 0.0)) {
    // The friction length A/mu and the reach divide by mu.
    IERR = -1;
    ERRRTN("DCEFOR", 7030, unit, IERR);
    unit_write(unit, "");
    unit_write(unit, "   *** DRAG CHAIN FRICTION COEFFICIENT MUST BE POSITIVE ***");
    unit_write(unit, Line().A("       SPECIFIED IS ").G(mu, 12, 4).str());
    unit_write(unit, "");
    return;
  }
  const double x = X[0], y = X[1], z = X[2];
  const double h = std::max(z - ZB, eps);

  double xe = x, ye = y, cx = 0.0, cy = 0.0, a = 0.0, r = 0.0;
  LACT = lt;
  g_mismatch = 0.0;
  if (h < lt - eps) {
    double lx = 0.0, ly = 0.0, e1 = 0.0, e2 = 0.0, a1 = 0.0, r1 = 0.0;
    DCEMAP(RECORD, h, lx, ly, unit, IERR);
    if (IERR < 0) return;
    DCECAT(x, y, h, lx, ly, mu, h, e1, a1, r1, unit, IERR);
    DCEMAP(RECORD, lt, lx, ly, unit, IERR);
    if (IERR < 0) return;
    DCECAT(x, y, h, lx, ly, mu, lt, e2, a1, r1, unit, IERR);
    if (e1 >= 0.0 && e2 >= 0.0) {
      double e = 0.0;
      DCECAT(0.0, 0.0, h, 0.0, 0.0, mu, lt, e, a, r, unit, IERR);
      const double d = std::hypot(x - lx, y - ly);
      cx = (x - lx) / d;
      cy = (y - ly) / d;
      xe = x - r * cx;
      ye = y - r * cy;
      LACT = lt;
    } else if (e1 > 0.0 || e2 > 0.0) {
      double sa = lt, sb = h, s = h, e = 0.0;
      for (int it = 0; it < 20; ++it) {
        s = 0.5 * (sa + sb);
        DCEMAP(RECORD, s, xe, ye, unit, IERR);
        if (IERR < 0) return;
        DCECAT(x, y, h, xe, ye, mu, s, e, a, r, unit, IERR);
        if (e <= 0.0) {
          sa = s;
        } else {
          sb = s;
        }
      }
      LACT = s;
      cx = (x - xe) / r;
      cy = (y - ye) / r;
      g_mismatch = e;
    } else {
      LACT = h;
    }
  }
  const double ls = LACT - a / mu;
  F[0] = cx * w * a;
  F[1] = cy * w * a;
  F[2] = w * ls - (w - ww) * lw;
  DCEMAP(RECORD, lt, P[0], P[1], unit, IERR);
  if (IERR < 0) return;

  const std::span<double> xs = RECORD.subspan(16, np);
  const std::span<double> ys = RECORD.subspan(16 + np, np);
  const std::span<const double> ss = RECORD.subspan(16 + 2 * np, np);
  if (IUPD == 1) {
    for (int i = 0; i < np; ++i) {
      if (ss[i] <= LACT - r) {
        xs[i] = x;
        ys[i] = y;
      } else if (ss[i] <= LACT + eps) {
        xs[i] = xe + (LACT - ss[i]) * cx;
        ys[i] = ye + (LACT - ss[i]) * cy;
      }
    }
    RECORD[13] = xe;
    RECORD[14] = ye;
    RECORD[15] = LACT;
  }

  if (IPRT != 1) return;
  const double tdx = xe + (a / mu) * cx, tdy = ye + (a / mu) * cy;
  const double base = std::max(z - lt, ZB);
  for (int i = 0; i < np; ++i) {
    const double s = ss[i];
    double px = 0.0, py = 0.0, pz = 0.0;
    const char* state = "";
    if (s <= ls && a > 1e-8) {
      const double d = ls - s;
      const double t = newton_asinh(d / a);
      px = tdx + a * t * cx;
      py = tdy + a * t * cy;
      pz = base + std::sqrt(d * d + a * a) - a;
      state = "Catenary";
    } else if (s <= ls) {
      px = tdx;
      py = tdy;
      pz = base + (ls - s);
      state = "Vertical";
    } else if (s <= LACT) {
      px = xe + (LACT - s) * cx;
      py = ye + (LACT - s) * cy;
      pz = ZB;
      state = "Friction";
    } else {
      px = xs[i];
      py = ys[i];
      pz = ZB;
      state = "Inactive";
    }
    TABLE[3 * i] = px;
    TABLE[3 * i + 1] = py;
    TABLE[3 * i + 2] = pz;
    unit_write(unit, Line()
                         .X(3)
                         .I(i + 1, 6)
                         .X(9)
                         .F(px, 10, 3)
                         .X(5)
                         .F(py, 10, 3)
                         .X(5)
                         .F(pz, 10, 3)
                         .X(5)
                         .A(state, 8)
                         .str());
  }
  unit_write(unit, "");
  unit_write(unit, Line().A("   Total length                       :").F(lt, 10, 3).str());
  unit_write(unit, Line().A("   Catenary length                    :").F(ls, 10, 3).str());
  unit_write(unit, Line().A("   Active (catenary + friction) length:").F(LACT, 10, 3).str());
  unit_write(unit, Line()
                       .A("   Directional cosines                :")
                       .F(cx, 10, 3)
                       .X(5)
                       .F(cy, 10, 3)
                       .X(5)
                       .str());
  unit_write(unit, Line().A("   Radius at TDP for catenary         :").F(a, 10, 3).str());
  unit_write(unit,
             Line().A("   Horisontal err. in catenary        :").PE(g_mismatch, 10, 3).str());
  unit_write(unit, "");
  unit_write(unit, "");
}

void DCEMAT(std::span<const double> X, double ZB, int IUPD, int IPRT, std::span<double> RECORD,
            std::span<double> P, std::span<double> F, std::span<double> K, std::span<double> K2,
            std::span<double> K3, std::span<double> TABLE, int unit, int& IERR) {
  IERR = 0;
  RECORD[12] = ZB;
  double lact = 0.0;
  DCEFOR(X, ZB, IUPD, IPRT, RECORD, F, P, lact, TABLE, unit, IERR);
  if (IERR < 0) return;
  const double h = 1e-4 * (RECORD[0] + RECORD[1]);
  std::array<double, 9> d{};
  for (int j = 0; j < 3; ++j) {
    std::array<double, 3> xp{X[0], X[1], X[2]}, xm = xp, fp{}, fm{};
    xp[j] += h;
    xm[j] -= h;
    DCEFOR(xp, ZB, 0, 0, RECORD, fp, P, lact, TABLE, unit, IERR);
    if (IERR < 0) return;
    DCEFOR(xm, ZB, 0, 0, RECORD, fm, P, lact, TABLE, unit, IERR);
    if (IERR < 0) return;
    for (int k = 0; k < 3; ++k) d[j + 3 * k] = (fp[k] - fm[k]) / (2.0 * h);
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) K[i + 3 * j] = 0.5 * (d[i + 3 * j] + d[j + 3 * i]);
  }
  std::fill(K2.begin(), K2.begin() + 9, 0.0);
  std::fill(K3.begin(), K3.begin() + 9, 0.0);
}

}  // namespace tendra
