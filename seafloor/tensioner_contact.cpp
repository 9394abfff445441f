/*
 * Walks a line's elements in range order until one crosses the plane through the contact node,
 * then turns the line's travel since the committed grip into a bounded tension, a load and a
 * stiffness. ELMGEO supplies the length, direction and midpoint used both for that search and for
 * summing the travel. No state is kept between calls: the committed tension, element and parameter
 * come in as arguments, and the caller carries the results forward.
 */
#include "seafloor/tensioner_contact.h"

#include <algorithm>
#include <cmath>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Adds a closing line after the specific message and sets the status; it does not stop the run, so
// the caller must return itself.
void fotens_failure(int unit, int status, int& IERR) {
  unit_write(unit, " *** ERROR RETURN FROM FOTENS");
  IERR = status;
}

}  // namespace

void ELMGEO(double& XL, double& EX, double& EY, double& EZ, double& XM, double& YM, double& ZM,
            int IEL, std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const double> COORD) {
  // p is a one-based position in MNPC: with MPMNPC {1, 3} and MNPC {1, 2, 2, 3}, element 2 gives p
  // = 3 and nodes 2 and 3.
  const int p = MPMNPC[IEL - 1];
  const double* x1 = &COORD[3 * static_cast<std::size_t>(MNPC[p - 1] - 1)];
  const double* x2 = &COORD[3 * static_cast<std::size_t>(MNPC[p] - 1)];
  const double d[3] = {x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
  XL = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  EX = d[0] / XL;
  EY = d[1] / XL;
  EZ = d[2] / XL;
  XM = 0.5 * (x1[0] + x2[0]);
  YM = 0.5 * (x1[1] + x2[1]);
  ZM = 0.5 * (x1[2] + x2[2]);
}

void FOTENS(std::span<double> EV, std::span<double> EK, double& T, int& K, double& XI,
            int& IFOUND, int MODE, std::span<const double> COORD,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int KFIRST,
            int KLAST, std::span<const double> XNCP, std::span<const double> XNB, double TC,
            int KC, double XIC, float TMAX, float TMIN, float TREF, float STIFF, float DIR,
            int unit, int& IERR) {
  if (IERR < 0) return;
  IFOUND = 0;
  const int step = KLAST < KFIRST ? -1 : 1;
  double s[3] = {XNB[0] - XNCP[0], XNB[1] - XNCP[1], XNB[2] - XNCP[2]};
  const double ls = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  for (double& v : s) v /= ls;

  double L = 0.0, e[3] = {}, m[3] = {}, mprev[3] = {}, xi = 0.0;
  const double* x1 = nullptr;
  int kel = 0;
  bool found = false;
  for (int kk = KFIRST;; kk += step) {
    if (kk < 1) {
      unit_write(unit, Line().A(" *** Illegal value of KEL =").I(kk, 8).str());
      fotens_failure(unit, -2, IERR);
      return;
    }
    ELMGEO(L, e[0], e[1], e[2], m[0], m[1], m[2], kk, MPMNPC, MNPC, COORD);
    if (kk != KFIRST) {
      // Elements must point along the walk even when step is -1, because the travel below takes xi
      // as growing in range order.
      const double t = ((m[0] - mprev[0]) * e[0] + (m[1] - mprev[1]) * e[1] +
                        (m[2] - mprev[2]) * e[2]) / L;
      if (t < 0.0) {
        unit_write(unit, " ELEMENT DIRECTION OPPOSITE TO ELEMENT SERIES DIRECTION");
        fotens_failure(unit, -1, IERR);
        return;
      }
    }
    std::copy(m, m + 3, mprev);
    const double q = s[0] * e[0] + s[1] * e[1] + s[2] * e[2];
    // Both vectors have unit length, so q is a cosine; near zero the division by L * q below would
    // blow up.
    if (std::fabs(q) < 1e-6) {
      unit_write(unit, Line().A(" TENSIONER PLANE IS PARALLEL TO ELEMENT").I(kk, 5).str());
      fotens_failure(unit, -1, IERR);
      return;
    }
    x1 = &COORD[3 * static_cast<std::size_t>(MNPC[MPMNPC[kk - 1] - 1] - 1)];
    xi = (s[0] * (XNCP[0] - x1[0]) + s[1] * (XNCP[1] - x1[1]) + s[2] * (XNCP[2] - x1[2])) /
         (L * q);
    // Both ends count, so a crossing at a shared node goes to the element visited first.
    if (xi >= 0.0 && xi <= 1.0) {
      kel = kk;
      found = true;
      break;
    }
    if (kk == KLAST) break;
  }
  // No crossing is not an error: IFOUND stays 0, and K, XI and the tension outputs keep their
  // values.
  if (!found) return;
  IFOUND = 1;
  K = kel;
  XI = xi;
  if (MODE == 0) return;

  // Travel along the line from the committed grip point, positive in range order.
  const auto length = [&](int j, double& out) {
    if (j < 1) {
      unit_write(unit, Line().A(" *** Illegal value of KEL =").I(j, 8).str());
      fotens_failure(unit, -2, IERR);
      return false;
    }
    double ex, ey, ez, mx, my, mz;
    ELMGEO(out, ex, ey, ez, mx, my, mz, j, MPMNPC, MNPC, COORD);
    return true;
  };
  double travel = 0.0;
  if (kel == KC) {
    travel = (xi - XIC) * L;
  } else {
    double lc = 0.0, lj = 0.0;
    if (!length(KC, lc)) return;
    const int dir = (kel - KC) * step > 0 ? 1 : -1;
    double between = 0.0;
    for (int j = KC + dir * step; j != kel; j += dir * step) {
      if (!length(j, lj)) return;
      between += lj;
    }
    // Rest of the old element, whole elements between, then the part of the new one. With lengths
    // of 10, going from element 3 at 0.8 to element 5 at 0.25 in a rising range gives 2 + 10 + 2.5
    // = 14.5; the way back gives -14.5.
    travel = dir > 0 ? (1.0 - XIC) * lc + between + xi * L
                     : -XIC * lc - between - (1.0 - xi) * L;
  }

  static_cast<void>(TREF);  // it enters through the committed tension
  const double d = DIR > 0.0f ? 1.0 : -1.0;
  const double k = STIFF;
  // T_ref + k U with U = d S + (T_c - T_ref)/k, written without the division
  // so that a tensioner without stiffness holds its committed tension.
  const double tlin = TC + k * d * travel;
  bool saturated = false;
  if (d * travel <= 0.0) {
    if (tlin >= TMIN) {
      T = tlin;
    } else {
      T = TMIN;
      saturated = true;
    }
  } else if (tlin <= TMAX) {
    T = tlin;
  } else {
    T = TMAX;
    saturated = true;
  }
  if (T > 1.000001 * TMAX) unit_write(unit, Line().A(" F2 GREATER THAN FMAX, F2=").E(T, 15, 6).str());
  if (T < 0.999999 * TMIN) unit_write(unit, Line().A(" F2 LESS THAN FMIN, F2=").E(T, 15, 6).str());

  std::fill(EV.begin(), EV.begin() + 18, 0.0);
  std::fill(EK.begin(), EK.begin() + 324, 0.0);
  const double r[3] = {XNCP[0] - x1[0], XNCP[1] - x1[1], XNCP[2] - x1[2]};
  const double exr[3] = {e[1] * r[2] - e[2] * r[1], e[2] * r[0] - e[0] * r[2],
                         e[0] * r[1] - e[1] * r[0]};
  // The loads balance: NCP takes the opposite of the force shared by the two nodes, and its moment
  // accounts for its offset from the element axis. Measuring r from x1 is enough, since a shift
  // along e drops out of the cross product.
  for (int i = 0; i < 3; ++i) {
    EV[i] = -d * T * e[i];
    EV[3 + i] = -d * T * exr[i];
    EV[6 + i] = d * T * (1.0 - xi) * e[i];
    EV[12 + i] = d * T * xi * e[i];
  }
  // At a limit the tension no longer changes with travel, so the stiffness stays zero.
  if (saturated) return;
  const double w[3][3] = {{1.0, 0.0, 0.0},
                          {0.0, (1.0 - xi) * (1.0 - xi), xi * (1.0 - xi)},
                          {0.0, xi * (1.0 - xi), xi * xi}};
  const int row0[3] = {0, 6, 12};
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      if (w[a][b] == 0.0) continue;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          // Stored by columns: row 6, column 13 lands at 6 + 18 * 13 = 240. The direction sign is
          // absent because it would enter squared.
          EK[(row0[a] + i) + 18 * (row0[b] + j)] = w[a][b] * k * e[i] * e[j];
        }
      }
    }
  }
}

}  // namespace tendra
