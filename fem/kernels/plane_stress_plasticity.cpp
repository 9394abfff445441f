/*
 * Advances one material point by one load step in which the hoop stress increment is known and the
 * hoop strain is the unknown. An elastic trial stress is compared with the yield radius around the
 * back stress; the step is then either accepted as elastic or finished with the tangent, a
 * hardening update and a radial return. All memory is in hist: increments are differences from the
 * totals stored by the previous call, and every accepted call replaces them, so calls for a point
 * must follow the load history.
 */
#include "fem/kernels/plane_stress_plasticity.h"

#include <algorithm>
#include <cmath>

#include "base/one_based.h"
#include "base/units.h"

namespace tendra {

namespace {

// Equivalent stress of a plane stress-like vector.
inline double equivalent(const double* x) {
  // Scaled so that a uniaxial stress s gives s; a pure shear t gives sqrt(3) t.
  return std::sqrt(x[0] * x[0] + x[1] * x[1] - x[0] * x[1] + 3.0 * x[2] * x[2]);
}

// kin divides the growth of the yield stress: 0 only widens the yield surface, 1 only shifts its
// centre.
struct Material {
  double E, nu, yield, kin;
};

// Elasto-plastic tangent at the stresses s with back stress b, hardening
// ratio h and yield radius R.
void plastic_tangent(const Material& mat, const double* s, const double* b, double h, double R,
                     double* D) {
  const double nu = mat.nu;
  const double x[3] = {s[0] - b[0], s[1] - b[1], s[2] - b[2]};
  const double d1 = (2.0 * x[0] - x[1]) / 3.0;
  const double d2 = (2.0 * x[1] - x[0]) / 3.0;
  // The deviator has no trace, which gives its thickness component. a1, a2 and the second beta
  // come from condensing out the thickness strain at zero thickness stress.
  const double d3 = -(d1 + d2);
  const double k = nu / (1.0 - nu);
  const double a1 = d1 - d3 * k;
  const double a2 = d2 - d3 * k;
  // R is a divisor and must not be 0. At h = 1 beta vanishes and D becomes the elastic matrix.
  double beta = 3.0 * (1.0 - h) / (2.0 * R * R * (1.0 - h * (1.0 - 2.0 * nu) / 3.0));
  beta = beta / (1.0 - beta * (1.0 - 2.0 * nu) * d3 * d3 / (1.0 - nu));
  const double c = mat.E / (1.0 + nu);
  D[0] = c * (1.0 / (1.0 - nu) - beta * a1 * a1);
  D[1] = c * (nu / (1.0 - nu) - beta * a1 * a2);
  D[2] = c * (1.0 / (1.0 - nu) - beta * a2 * a2);
  D[3] = -c * beta * a1 * x[2];
  D[4] = -c * beta * a2 * x[2];
  D[5] = c * (0.5 - beta * x[2] * x[2]);
}

// Backbone segment for the equivalent plastic strain ep: its slope S and
// first point (ek, sk).
void backbone_segment(const f1view<const double>& mat, int N, double E, double ep, double& S,
                      double& ek, double& sk) {
  const auto strain = [&](int i) { return mat(7 + 2 * (i - 1)); };
  const auto stress = [&](int i) { return mat(8 + 2 * (i - 1)); };
  if (N < 2) {
    // A single point: perfectly plastic at it.
    S = 0.0;
    ek = N == 1 ? strain(1) : mat(3) / E;
    sk = N == 1 ? stress(1) : mat(3);
    return;
  }
  int end = 2;
  if (ep >= 1e-12) {
    end = N;
    for (int i = 1; i <= N; ++i) {
      // Compares plastic strains, total minus stress / E. With E = 200000 and points (0.002, 400),
      // (0.01, 500), (0.05, 600) they are 0, 0.0075 and 0.047, so ep = 0.01 selects the segment
      // ending at point 3, with S = 2500. Past the last point, the last segment is extended.
      if (strain(i) - stress(i) / E > ep) {
        end = i;
        break;
      }
    }
    // A backbone starting beyond ep has no segment before its first point:
    // the first segment serves.
    end = std::max(end, 2);
  }
  S = (stress(end) - stress(end - 1)) / (strain(end) - strain(end - 1));
  ek = strain(end - 1);
  sk = stress(end - 1);
}

}  // namespace

void MA_EP2DSYT(int MODE, int N, std::span<const double> MAT, std::span<double> STRAIN,
                std::span<double> STRESS, std::span<double> TANG, double A, double B, double& DP,
                double& DE0, double& NUEFF, std::span<double> HIST, double W, int VIRGIN, double P,
                double EIMP, double /*unused*/, int unit, int& IERR) {
  const f1view<const double> mat(MAT);
  const f1view<double> hist(HIST);
  const Material m{mat(1), mat(2), mat(3), mat(5)};
  // E = 0 would divide by zero in every constant below.
  if (!(m.E > 0.0) || m.nu < 0.0 || m.nu >= 0.5 || m.yield < 0.0) {
    unit_write(unit, " * ERROR FROM MA_EP2DSYT: *");
    unit_write(unit, " * YOUNGS MODULUS OR *");
    unit_write(unit, " * POISSON RATIO OUT OF RANGE *");
    IERR -= 1;
    return;
  }
  const double E = m.E, nu = m.nu;
  const double Ep = E / (1.0 - nu * nu);
  const double G = E / (2.0 * (1.0 + nu));

  double state = hist(18), h = hist(17), R = hist(24), Yb = hist(21), nueff = hist(16);
  // Resets the flag, hardening ratio, radii and transverse ratio only; stresses, strains, back
  // stress and ep are still read from hist below.
  if (MODE == VIRGIN) {
    double S = 0.0, ek = 0.0, sk = 0.0;
    backbone_segment(mat, N, E, 0.0, S, ek, sk);
    state = -1.0;
    h = S / E;
    R = m.yield;
    Yb = m.yield;
    nueff = nu;
  }
  R = std::max(R, m.yield);
  Yb = std::max(Yb, m.yield);
  double sig[3] = {hist(4), hist(5), hist(6)};
  double back[3] = {hist(13), hist(14), hist(15)};
  double ep = hist(20);
  double rel = hist(25);
  double e2 = hist(2);

  DP = P - hist(22);
  DE0 = EIMP - hist(23);
  double ds2 = DP * A / B;
  double de1 = (STRAIN[0] - hist(1)) - DE0;
  double dg = STRAIN[2] - hist(3);
  // Solves ds2 = Ep (de2 + nu de1) for the hoop strain, so the trial hoop stress is exactly the
  // prescribed one.
  double de2 = (ds2 - nu * Ep * de1) / Ep;

  const double t[3] = {sig[0] + Ep * de1 + nu * Ep * de2, sig[1] + ds2, sig[2] + G * dg};
  const double tr[3] = {t[0] - back[0], t[1] - back[1], t[2] - back[2]};
  const double fr = equivalent(tr);

  bool plastic = false;
  if (state < 0.0) {
    if (fr > R) {
      // Place the crossing of the yield surface; the rest of the step is plastic.
      const double x0[3] = {sig[0] - back[0], sig[1] - back[1], sig[2] - back[2]};
      const double f0 = equivalent(x0);
      // Linear interpolation of the equivalent stress: R = 300, f0 = 200 and fr = 400 give r =
      // 0.5. That share is booked as elastic in sig and e2, and the increments shrink to the
      // remainder.
      const double r = (R - f0) / (fr - f0);
      for (int i = 0; i < 3; ++i) sig[i] += r * (t[i] - sig[i]);
      e2 += r * de2;
      de1 *= 1.0 - r;
      de2 *= 1.0 - r;
      dg *= 1.0 - r;
      ds2 *= 1.0 - r;
      plastic = true;
    }
  } else if (state > 0.0) {
    // A point already yielding that falls inside the surface is unloading and takes the elastic
    // branch.
    plastic = fr >= R;
  }

  double D[6];
  if (plastic) {
    plastic_tangent(m, sig, back, h, R, D);
    // The second row of the tangent, solved for the hoop strain that yields ds2; this replaces the
    // elastic estimate.
    de2 = (ds2 - D[1] * de1 - D[4] * dg) / D[2];
    const double dsig1 = D[0] * de1 + D[1] * de2 + D[3] * dg;
    const double dsig3 = D[3] * de1 + D[4] * de2 + D[5] * dg;
    sig[0] += dsig1;
    sig[1] += ds2;
    sig[2] += dsig3;
    // Plastic strain is the total increment less its Hookean part. For uniaxial flow (p, -p/2, 0)
    // the sum below adds exactly |p| to ep.
    const double p1 = de1 - (dsig1 - nu * ds2) / E;
    const double p2 = de2 - (ds2 - nu * dsig1) / E;
    const double p3 = dg - 2.0 * (1.0 + nu) * dsig3 / E;
    ep += std::sqrt(4.0 / 3.0 * (p1 * p1 + p2 * p2 + p1 * p2) + p3 * p3 / 3.0);

    double S = 0.0, ek = 0.0, sk = 0.0;
    backbone_segment(mat, N, E, ep, S, ek, sk);
    h = S / E;
    // S / (1 - h) is the slope against plastic strain. With E = 200000, ek = 0.002, sk = 400 and S
    // = 12500, h is 0.0625 and ep = 0.003 gives Y = 440.
    const double Y = sk + (ep - (ek - sk / E)) * S / (1.0 - h);
    const double dY = Y - Yb;
    R += (1.0 - m.kin) * dY;
    double x[3] = {sig[0] - back[0], sig[1] - back[1], sig[2] - back[2]};
    const double fx = equivalent(x);
    if (fx > 0.0) {
      for (int i = 0; i < 3; ++i) back[i] += x[i] * m.kin * dY / fx;
    }
    Yb = Y;
    // Radial return of the axial and shear stresses; the hoop stress stays
    // at its prescribed value.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 3; ++i) x[i] = sig[i] - back[i];
      const double f = equivalent(x);
      if (f > 0.0) {
        const double q = (f - R) / f;
        sig[0] -= q * x[0];
        sig[2] -= q * x[2];
      }
    }
    for (int i = 0; i < 3; ++i) x[i] = sig[i] - back[i];
    rel = equivalent(x);
    // Formed again because stress, back stress, h and R have all changed; this end-of-step tangent
    // is the one returned.
    plastic_tangent(m, sig, back, h, R, D);
    nueff = D[1] / D[2];
    state = 1.0;
  } else {
    for (int i = 0; i < 3; ++i) sig[i] = t[i];
    D[0] = D[2] = Ep;
    D[1] = nu * Ep;
    D[3] = D[4] = 0.0;
    D[5] = G;
    nueff = nu;
    state = -1.0;
  }
  e2 += de2;

  // Must run before hist(7) to hist(12) are overwritten below.
  for (int i = 0; i < 6; ++i) TANG[i] = (1.0 - W) * hist(7 + i) + W * D[i];
  STRAIN[1] = e2;
  for (int i = 0; i < 3; ++i) STRESS[i] = sig[i];
  NUEFF = nueff;

  hist(1) = STRAIN[0];
  hist(2) = e2;
  hist(3) = STRAIN[2];
  for (int i = 0; i < 3; ++i) hist(4 + i) = sig[i];
  // Stored with the hoop strain eliminated at constant hoop stress. For an elastic step with W = 1
  // this is Ep - nu * nu * Ep = E.
  hist(7) = TANG[0] - TANG[1] * TANG[1] / TANG[2];
  hist(8) = hist(9) = hist(10) = hist(11) = 0.0;
  hist(12) = TANG[5] - TANG[4] * TANG[4] / TANG[2];
  for (int i = 0; i < 3; ++i) hist(13 + i) = back[i];
  hist(16) = nueff;
  hist(17) = h;
  hist(18) = state;
  hist(19) = equivalent(sig);
  hist(20) = ep;
  hist(21) = Yb;
  hist(22) = P;
  hist(23) = EIMP;
  hist(24) = R;
  hist(25) = rel;
}

}  // namespace tendra
