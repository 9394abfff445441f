/*
 * Computes a two-node bar from its end positions and prepares the pressures and lengths that
 * elements work from. The element routine turns the stretched chord into strain, gets the axial
 * force and stiffness from CROVAR, and builds forces and matrices directly in global axes, so it
 * needs no transformation matrix. The axes routine builds a right-handed triad from the chord and
 * an auxiliary direction. The pressure routine works in passes whose order matters, because the
 * length correction reads the end pressures written before it. Results go into caller-owned
 * arrays, and nothing is kept between calls except constants computed once.
 */
#include "fem/bar_cable_element.h"

#include <cmath>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "fem/element_support.h"
#include "fem/kernels/element_helpers.h"

namespace tendra {

void CABLE(int /*IREFTR*/, int ISTIFF, int ISOLIT, double FAXG, double L0, double FCORR,
           std::span<const std::int32_t> ISEG, std::span<const double> TABLE, int /*unused9*/,
           float PRESS, std::span<const double> X1, std::span<const double> X2,
           std::span<const double> D1, std::span<const double> D2, std::span<double> RES,
           int /*unused16*/, std::span<double> EK, std::span<double> EF, std::span<double> EC,
           int IDAMP, double CDAMP, int unit, int& IERR) {
  IERR = 0;
  for (int i = 0; i < 6; ++i) EF[i] = 0.0;
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = (X2[i] + D2[i]) - (X1[i] + D1[i]);
  const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // 10^(p/3) by products: exact, and cheaper than pow. The installation's
  // digits do not change in a run: the limit is worked out once.
  static const double limit = [] {
    // Integer division sets the number of factors: INSPAR(13) = 9 gives three and a limit of 1000,
    // and 10 or 11 give the same.
    double l = 1.0;
    for (int i = INSPAR(13) / 3; i > 0; --i) l *= 10.0;
    return l;
  }();
  // A chord of zero length has no direction: refused like an overflow.
  if (limit < L || !(L > 0.0)) {
    // A NaN length also lands here, since it fails L > 0. EF is already zero and RES is untouched.
    write_length_overflow(unit, L);
    IERR = -3;
    ERRRTN("CABLE ", 7100, unit, IERR);
    return;
  }
  const double eps = (L - L0) / L0;
  const section_codes c = section_codes::of(ISEG);
  double N = 0.0, m2 = 0.0, m3 = 0.0, tq = 0.0, EA = 0.0, ei2 = 0.0, ei3 = 0.0, gt = 0.0;
  // Curvatures and twist are passed as zero because a bar only stretches.
  CROVAR(eps, 0.0, 0.0, static_cast<double>(PRESS), 0.0, TABLE, c.iea, c.igt, c.iej, c.ipress, 0, N,
         m2, m3, tq, EA, ei2, ei3, gt, c.kind, 0, 0, unit, IERR);
  if (IERR < 0) {
    IERR = -2;
    ERRRTN("CABLE ", 7010, unit, IERR);
    return;
  }
  RES[0] = N;
  RES[6] = eps;
  const double rl = 1.0 / L;
  if (ISTIFF != 0) {
    double kg;
    if (ISOLIT == 2) {
      kg = FAXG * rl;
      unit_write(6, Line().A(" ISOLIT=").I(ISOLIT, 12).str());
    } else {
      kg = (N + FCORR) * rl;
    }
    // EC stays in local axes, so the axial terms carry EA/L + kg and the transverse ones kg alone.
    if (IDAMP == 1 && CDAMP > 1.0e-5) {
      const f1view<double> ec(EC, 6);
      const double ca = (EA * rl + kg) * CDAMP, ct = kg * CDAMP;
      ec(1, 1) = ec(4, 4) = ca;
      ec(1, 4) = ec(4, 1) = -ca;
      for (int i : {2, 3}) {
        ec(i, i) = ec(i + 3, i + 3) = ct;
        ec(i, i + 3) = ec(i + 3, i) = -ct;
      }
    }
    // d is not normalised, so two of the three divisions by L turn d d^T into direction cosines.
    // With d = (3, 0, 4) and L = 5, entry (1,1) is 9 EA/125 + kg.
    const double a = EA * rl * rl * rl;
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        const double k = a * d[i] * d[j] + (i == j ? kg : 0.0);
        EK[i + 6 * j] = EK[i + 3 + 6 * (j + 3)] = k;
        EK[i + 3 + 6 * j] = EK[i + 6 * (j + 3)] = -k;
      }
    }
  }
  // In tension (N > 0) end 1 gets a force against the chord direction and end 2 one along it,
  // whether or not a stiffness was asked for.
  for (int i = 0; i < 3; ++i) {
    EF[i] = -N * d[i] * rl;
    EF[i + 3] = N * d[i] * rl;
  }
}

namespace {

// acos(c) <= 0.1 for a direction cosine c. acos falls monotonically, so
// away from cos(0.1) the comparison of c itself decides; acos is asked only
// in a band far wider than its rounding.
bool within_vertical_cone(double c) {
  static const double edge = std::cos(0.1);
  if (c > edge + 1.0e-12) return true;
  if (c < edge - 1.0e-12) return false;
  return std::acos(c) <= 0.1;
}

}  // namespace

void TRACOS(std::span<double> T, std::span<const double> X1, std::span<const double> X2, double& EL,
            int IOPT, std::span<const double> REF, double TOL, int unit, int& IERR) {
  IERR = 0;
  double x[3];
  for (int i = 0; i < 3; ++i) x[i] = X2[i] - X1[i];
  EL = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  for (double& v : x) v /= EL;
  // Row 1 is stored before the reference axis is tested, so it is valid even when IERR becomes -1.
  for (int j = 0; j < 3; ++j) T[3 * j] = x[j];
  double z[3], y[3];
  if (IOPT == 1) {
    const double r[3] = {REF[0], REF[1], REF[2]};
    cross3(x, r, z);
    const double n2 = z[0] * z[0] + z[1] * z[1] + z[2] * z[2];
    if (n2 < TOL) {
      IERR = -1;
      if (unit > 0) {
        unit_write_empty(unit, 2);
        unit_write(
            unit,
            Line().X(7).A("User defined reference axis is paralell ").A("global Y-axis").str());
        unit_write(unit, Line().X(7).A("LOCAL LINE AXIS option").str());
        ERRRTN("TRACOS", 1010, unit, IERR);
      }
      return;
    }
    // z and x are now perpendicular unit vectors, so y below needs no scaling.
    for (double& v : z) v /= std::sqrt(n2);
    cross3(z, x, y);
  } else {
    double a[3] = {0.0, 0.0, 0.0};
    // The test for x[1] == 0 also keeps h below from being zero. The sign of a[1] keeps z up: x =
    // (-1, 0, 0) with a = (0, -1, 0) gives z = (0, 0, 1).
    if (x[1] == 0.0 || within_vertical_cone(x[2])) {
      a[1] = x[0] >= 0.0 ? 1.0 : -1.0;
    } else {
      const double h = std::sqrt(x[0] * x[0] + x[1] * x[1]);
      a[0] = -x[1] / h;
      a[1] = x[0] / h;
    }
    cross3(x, a, z);
    normalise3(z);
    // y is rebuilt from z and x because a need not be perpendicular to a steep bar.
    cross3(z, x, y);
    normalise3(y);
  }
  for (int j = 0; j < 3; ++j) {
    T[1 + 3 * j] = y[j];
    T[2 + 3 * j] = z[j];
  }
}

void HYDPRE(int NSEG, std::span<const std::int32_t> ISEGD, int NSI, std::span<const float> RSEGD,
            int NSR, std::span<const float> ENV, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const double> XYZ, int NEL,
            std::span<const std::int32_t> LINI, std::span<const float> LINR,
            std::span<const std::int32_t> LELEM, int NLIN, std::span<double> RES, int NP,
            std::span<double> ELDAT, int NR, int /*unused19*/, int& IERR) {
  IERR = 0;
  const double g = ENV[0], rhow = ENV[1];
  const f1view<const std::int32_t> mnpc(MNPC), mpmnpc(MPMNPC), lelem(LELEM);
  const f1view<const std::int32_t> lini(LINI, 4), isegd(ISEGD, NSI);
  const f1view<const float> linr(LINR, 4), rsegd(RSEGD, NSR);
  const f1view<const double> xyz(XYZ, 3);
  const f1view<double> res(RES, NP), eldat(ELDAT, NR);
  const auto z_of = [&](int e, int end) { return xyz(3, mnpc(mpmnpc(e) + end - 1)); };

  for (int e = 1; e <= NEL; ++e) {
    for (int end = 1; end <= 2; ++end) {
      const double z = z_of(e, end);
      // Heights count upward from the water surface at z = 0, and an end at or above it has no
      // external pressure.
      res(16 + end, e) = z < 0.0 ? -g * rhow * z : 0.0;
    }
  }
  for (int line = 1; line <= NLIN; ++line) {
    const int k1 = lini(3, line), k2 = lini(4, line);
    const int e0 = lelem(k1);
    // A negative entry in LELEM means the line runs through that element from end 2 to end 1, so
    // the line's start is end 2.
    const double zref = e0 > 0 ? z_of(e0, 1) : z_of(-e0, 2);
    const double rhoc = linr(1, line), drop = linr(3, line);
    double p = linr(2, line);
    for (int k = k1; k <= k2; ++k) {
      const int e = std::abs(lelem(k));
      double pa = p;
      double pb = p - drop * eldat(12, e);
      // p carries only the friction-like drop along the line, without static head. From 100 with a
      // drop of 0.5 and lengths 10 and 20, it becomes 95, then 85.
      p = pb;
      // Back to element order, so that pa belongs to end 1 whichever way the line runs.
      if (lelem(k) < 0) std::swap(pa, pb);
      res(19, e) = pa - (z_of(e, 1) - zref) * rhoc * g;
      res(20, e) = pb - (z_of(e, 2) - zref) * rhoc * g;
    }
  }
  for (int s = 1; s <= NSEG; ++s) {
    const double t0 = rsegd(2, s), bt = rsegd(38, s), bp = rsegd(39, s);
    for (int e = isegd(2, s); e <= isegd(3, s); ++e) {
      // Words 19 and 20 of an element on no line are not set above, so the mean then uses what the
      // caller left there.
      const double pi = 0.5 * (res(19, e) + res(20, e));
      const double pe = 0.5 * (res(17, e) + res(18, e));
      // Starting from the nominal length keeps repeated calls from accumulating. A length of 10
      // with a pressure term of 0.002 and a temperature term of 0.0005 gives 10.025.
      eldat(1, e) = eldat(12, e) * (1.0 + bp * (pi - pe)) * (1.0 + bt * (eldat(13, e) - t0));
    }
  }
}

}  // namespace tendra
