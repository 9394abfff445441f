/*
 * Computes mass, weight, buoyancy, wave and current loads of bar, beam and net elements that may
 * be partly out of the water. SIBAR, SIBEAM and SINET walk over equal slices of an element and
 * share each slice's result between the two ends. For bars and beams a slice first gets its water
 * level, then its wet volume and centroid, then the water motion there, and last its forces in
 * element axes; net forces are formed in global axes. Matrices are summed as upper triangles until
 * a transformation completes them, and a negative IERR from a slice ends the walk.
 */
#include "fem/surface_crossing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "environment/current/current_evaluation.h"
#include "environment/waves/regular_waves.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr double kPi = std::numbers::pi;

// T is stored by columns, so row 1, the element axis in global components, sits at indices 0, 3
// and 6.
double e1(std::span<const double> T, int k) {
  return T[3 * k];
}  // row 1 of T

// Evaluation depth z' of linear-wave kinematics; false below the lower limit.
bool airy_depth(double z, double eta, double k, double omega, double period, double h, int code,
                double& zp) {
  // omega times the period is a full turn, so lambda is the wave length. If half of it is less
  // than the depth, the motion is cut off one wave length down: with h = 200, lambda 100 gives
  // -100, while lambda 500 gives the seabed at -200.
  const double lambda = omega * period / k;
  const double lower = lambda / 2.0 < h ? -lambda : -h;
  if (z < lower) return false;
  // Code 1 reckons with the still-water level, the other codes with the moving surface. At or
  // above that level the surface value zp = 0 is used.
  const double surface = code == 1 ? 0.0 : eta;
  if (z >= surface) {
    zp = 0.0;
    return true;
  }
  // Code 2 stretches the column so that the surface maps to 0 and the seabed stays at -h: h 100,
  // eta 5 and z -47.5 give -50. Code 3 shifts the column by eta. Other codes keep z below still
  // water and hold the still-water value above it.
  switch (code) {
    case 1:
      zp = z;
      break;
    case 2:
      zp = h * (z - eta) / (h + eta);
      break;
    case 3:
      zp = z - eta;
      break;
    default:
      zp = std::min(z, 0.0);
      break;
  }
  return true;
}

// True when the depth exceeds half a wave length, or for k = 0. Callers then use the exponential
// form, which avoids a division by sinh(0) and the overflow of cosh and sinh at large k h.
bool deep(double k, double h) {
  return k == 0.0 || k > kPi / h;
}

// Part of a tilted circular slice below a level: volume and first moments
// about the slice centre along the upward axis (sigma) and along the upward
// direction of the cross-section (u). a = |e1_z| > 0, c = sqrt(1 - a^2) > 0,
// e the level above the centre. Cross-sections at sigma are wet below the
// chord u = d(sigma) = (e - sigma a)/c, so the volume and moments are
// integrals of the circular-segment area and its moments along the axis,
// taken in closed form.
struct SliceWedge {
  // ms and mu become the arms of the centroid once divided by v.
  double v = 0.0, ms = 0.0, mu = 0.0;
};

// Expects a and c above zero, since it divides by both. A level above the centre leads to one call
// of itself with -e. The full slice has no moment about its centre and the half turn flips the
// arms of the dry part, so the two reversals cancel and the moments come back with their sign
// unchanged.
SliceWedge wedge_below(double R, double DS, double a, double c, double e) {
  if (e > 0.0) {
    // The dry part is the wet part of the level -e turned half a turn.
    const SliceWedge dry = wedge_below(R, DS, a, c, -e);
    return {kPi * R * R * DS - dry.v, dry.ms, dry.mu};
  }
  const double R2 = R * R, R4 = R2 * R2;
  // Chord heights at the lower and upper face, clipped to the circle. R 1, DS 2, a 0.6, c 0.8 and
  // e 0 give 0.75 and -0.75. When dlo does not exceed dhi no section is wet and the zero result is
  // returned.
  const double dlo = std::min((e + DS / 2.0 * a) / c, R);
  const double dhi = std::max((e - DS / 2.0 * a) / c, -R);
  SliceWedge w;
  if (dlo <= dhi) return w;
  // The closed forms divide small differences by a, which tends to zero here. With dhi above -R
  // the chord crosses the circle at both faces, which the midpoint rule needs.
  if (dhi > -R && dlo - dhi < 1e-3 * R) {
    // Nearly horizontal: the closed forms cancel; second-order midpoint rule.
    const double dm = e / c, q = std::sqrt(std::max(R2 - dm * dm, 0.0));
    const double del = dlo - dhi;
    const double area = R2 * std::acos(-dm / R) + dm * q;
    w.v = DS * (area - 2.0 * dm / q * del * del / 24.0);
    w.mu = DS * (-2.0 / 3.0 * q * q * q + (2.0 * q - 2.0 * dm * dm / q) * del * del / 24.0);
    w.ms = -2.0 * q * (a / c) * DS * DS * DS / 12.0;
    return w;
  }
  // Antiderivatives from -R to d of the segment area A, of d A and of the
  // segment's u-moment.
  auto area = [&](double d) {
    // The limits keep rounding at d = R or d = -R from giving acos or sqrt an invalid argument.
    return R2 * std::acos(std::clamp(-d / R, -1.0, 1.0)) + d * std::sqrt(std::max(R2 - d * d, 0.0));
  };
  // Integral of the segment area. It is zero at d = -R, as K and H are, so differences of these
  // functions need no constant.
  auto G = [&](double d) {
    const double q = std::sqrt(std::max(R2 - d * d, 0.0));
    return d * area(d) + 2.0 / 3.0 * q * q * q;
  };
  auto K = [&](double d) {
    const double q = std::sqrt(std::max(R2 - d * d, 0.0));
    const double half_j =
        d / 8.0 * (2.0 * d * d - R2) * q + R4 / 8.0 * std::acos(std::clamp(-d / R, -1.0, 1.0));
    return d * d / 2.0 * area(d) - half_j;
  };
  // The segment's moment is -2/3 q^3; H integrates q^3 and the factor is applied in w.mu.
  auto H = [&](double d) {
    const double q = std::sqrt(std::max(R2 - d * d, 0.0));
    return d / 8.0 * (5.0 * R2 - 2.0 * d * d) * q +
           3.0 * R4 / 8.0 * std::acos(std::clamp(-d / R, -1.0, 1.0));
  };
  // Along the axis the chord height falls by a / c for each unit of sigma, so r turns integrals
  // over d into integrals over sigma.
  const double r = c / a;
  const double dG = G(dlo) - G(dhi);
  w.v = r * dG;
  w.mu = -2.0 / 3.0 * r * (H(dlo) - H(dhi));
  // Moments about the section whose chord is at dhi, to keep the terms small.
  const double sb = (e - c * dhi) / a;
  // Uses sigma = sb - r (d - dhi): the first term is the arm of the reference section times the
  // volume, the second the integral of (d - dhi) times the area.
  w.ms = sb * w.v - r * r * ((K(dlo) - dhi * G(dlo)) - (K(dhi) - dhi * G(dhi)));
  return w;
}

}  // namespace

// IOPT 0 gives the elevation, 1 adds the surface normal, 2 adds velocity and acceleration, and 3
// gives both. Theory 1 is evaluated here as a linear wave and theory 2 through REGKIN; with
// another theory number the outputs keep what the caller put in them. R scales the wave amplitude
// and the motion that goes with it.
void WAVREG(int IOPT, std::span<const double> P, double t, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, double R, std::span<double> VEL, std::span<double> ACC,
            double& ETA, std::span<double> NORMAL, double H, int unit, int& IERR) {
  IERR = 0;
  // The highest word read below is PAR[31], hence 32 words.
  if (ICTRL.size() < 9 || PAR.size() < 32) {
    unit_write(unit, " *** WAVREG: no regular-wave data for the surface-crossing element");
    IERR = -1;
    ERRRTN("WAVREG", 1000, unit, IERR);
    return;
  }
  const double cb = PAR[30], sb = PAR[31];
  // The wave varies along its travel direction alone, given by the cosines cb and sb.
  const double xp = P[0] * cb + P[1] * sb;
  const double omega = PAR[1], k = PAR[4];
  const int theory = ICTRL[5];
  if (theory == 1) {
    const double a = R * PAR[2];
    const double theta = k * xp - omega * t;
    ETA = -a * std::sin(theta);
    if (IOPT == 1 || IOPT == 3) {
      // Slope of the surface with its sign turned, used directly as the tilt angle: a 2, k 0.05
      // and theta 0 give s = 0.1 and a normal of 0.0998 forward and 0.995 upward.
      const double s = a * k * std::cos(theta);
      NORMAL[0] = std::sin(s) * cb;
      NORMAL[1] = std::sin(s) * sb;
      NORMAL[2] = std::cos(s);
    }
    if (IOPT < 2) return;
    double zp = 0.0;
    // Below the cut-off the water is taken to be at rest. ETA and any normal have been set by
    // then.
    if (!airy_depth(P[2], ETA, k, omega, PAR[0], H, ICTRL[6], zp)) {
      std::fill(VEL.begin(), VEL.begin() + 3, 0.0);
      std::fill(ACC.begin(), ACC.begin() + 3, 0.0);
      return;
    }
    double fc, fs;
    // fc serves the horizontal and fs the vertical motion; both tend to exp(k zp) as the depth
    // grows, so the two forms join closely at the limit.
    if (deep(k, H)) {
      fc = fs = std::exp(k * zp);
    } else {
      fc = std::cosh(k * (zp + H)) / std::sinh(k * H);
      fs = std::sinh(k * (zp + H)) / std::sinh(k * H);
    }
    const double u = -omega * a * fc * std::sin(theta);
    VEL[0] = u * cb;
    VEL[1] = u * sb;
    VEL[2] = omega * a * fs * std::cos(theta);
    const double ax = omega * omega * a * fc * std::cos(theta);
    ACC[0] = ax * cb;
    ACC[1] = ax * sb;
    ACC[2] = omega * omega * a * fs * std::sin(theta);
  } else if (theory == 2) {
    const int kin = IOPT >= 2 ? 1 : 0;
    // PAR holds five values of each quantity from word 6 on, ending just before the direction
    // cosines in words 31 and 32.
    const std::span<const float> KN = PAR.subspan(5, 5), OMN = PAR.subspan(10, 5),
                                 ETAC = PAR.subspan(15, 5), PHI = PAR.subspan(20, 5),
                                 WP = PAR.subspan(25, 5);
    float u = 0, w = 0, du = 0, dw = 0, subm = 0, elev = 0;
    int iwet = 0;
    const int ideep = ICTRL[8];
    // REGKIN is given single-precision values and a height above the seabed, hence P[2] + H.
    const float ft = static_cast<float>(t), hp = static_cast<float>(P[2] + H);
    if (IOPT == 1 || IOPT == 3) {
      // The slope comes from a backward difference over dx, and the normal is a quarter turn ahead
      // of it. A rise of 0.1 dx makes the angle about 95.7 degrees, so the normal leans against
      // the travel direction.
      const double dx = 1.0 / (omega * omega);
      float elev0 = 0;
      REGKIN(0, static_cast<float>(xp - dx), hp, ft, u, w, du, dw, subm, elev0, iwet, ideep, KN,
             OMN, ETAC, PHI, WP, unit, IERR);
      if (IERR < 0) {
        IERR = -1;
        ERRRTN("WAVREG", 1000, unit, IERR);
        return;
      }
      REGKIN(0, static_cast<float>(xp), hp, ft, u, w, du, dw, subm, elev, iwet, ideep, KN, OMN,
             ETAC, PHI, WP, unit, IERR);
      const double angle = std::atan2(static_cast<double>(elev) - elev0, dx) + kPi / 2.0;
      NORMAL[0] = std::cos(angle) * cb;
      NORMAL[1] = std::cos(angle) * sb;
      NORMAL[2] = std::sin(angle);
    }
    REGKIN(kin, static_cast<float>(xp), hp, ft, u, w, du, dw, subm, elev, iwet, ideep, KN, OMN,
           ETAC, PHI, WP, unit, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRRTN("WAVREG", 1000, unit, IERR);
      return;
    }
    // R is not among REGKIN's arguments, so it is applied to the results. The vertical components
    // enter with their sign reversed.
    ETA = R * elev;
    if (kin == 1) {
      VEL[0] = R * u * cb;
      VEL[1] = R * u * sb;
      VEL[2] = -R * w;
      ACC[0] = R * du * cb;
      ACC[1] = R * du * sb;
      ACC[2] = -R * dw;
    }
  }
}

// Returns the wave part of the pressure alone; ENDCIR and PRSREG subtract rho g z themselves. The
// linear-wave formulas are used whatever the theory word says. Empty ICTRL or PAR stands for still
// water: level 0, normal straight up and no wave pressure.
void PRSPNT(std::span<const double> P, double t, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, double R, double& ETA, std::span<double> NORMAL,
            double& PRESS, double H, float g, float rho, int /*unit*/, int& IERR) {
  IERR = 0;
  if (ICTRL.empty() || PAR.empty()) {  // still water
    ETA = 0.0;
    NORMAL[0] = NORMAL[1] = 0.0;
    NORMAL[2] = 1.0;
    PRESS = 0.0;
    return;
  }
  const double cb = PAR[30], sb = PAR[31];
  const double xp = P[0] * cb + P[1] * sb;
  const double omega = PAR[1], k = PAR[4], a = R * PAR[2];
  const double theta = k * xp - omega * t;
  ETA = -a * std::sin(theta);
  const double s = a * k * std::cos(theta);
  NORMAL[0] = std::sin(s) * cb;
  NORMAL[1] = std::sin(s) * sb;
  NORMAL[2] = std::cos(s);
  // With theory 2 the stretched column of code 2 is used and the stretching word ICTRL[6] is not
  // read.
  const int code = ICTRL[5] == 2 ? 2 : ICTRL[6];
  double zp = 0.0;
  if (!airy_depth(P[2], ETA, k, omega, PAR[0], H, code, zp)) {
    PRESS = 0.0;
    return;
  }
  // K is 1 at zp = 0, where PRESS equals rho g ETA. For a point at z = ETA that cancels the
  // hydrostatic part which the callers subtract.
  const double K = deep(k, H) ? std::exp(k * zp) : std::cosh(k * (zp + H)) / std::cosh(k * H);
  PRESS = -static_cast<double>(rho) * g * a * K * std::sin(theta);
}

// P goes in as the slice centre and comes out as the centroid of the wet part; a dry slice keeps
// its P. CLOC is the same point seen from X1 in element axes. The heights of the face edges decide
// which volume formula holds. On failure VOL, P and CLOC are left as they were.
void VOLCIR(std::span<const double> X1, std::span<double> P, float DB, double DS,
            std::span<const double> T, double ETA, double& VOL, std::span<double> CLOC, int unit,
            int& IERR) {
  IERR = 0;
  const double R = DB / 2.0;
  const double ex = e1(T, 0), ey = e1(T, 1), ez = e1(T, 2);
  const double c = std::sqrt(ex * ex + ey * ey);
  const double h = DS / 2.0 * std::abs(ez);
  const std::array<double, 3> p{P[0], P[1], P[2]};
  // sgn makes cu the higher and cl the lower face centre, whichever way the axis points.
  const double sgn = ez >= 0.0 ? 1.0 : -1.0;
  const std::array<double, 3> cu{p[0] + sgn * DS / 2 * ex, p[1] + sgn * DS / 2 * ey,
                                 p[2] + sgn * DS / 2 * ez};
  const std::array<double, 3> cl{p[0] - sgn * DS / 2 * ex, p[1] - sgn * DS / 2 * ey,
                                 p[2] - sgn * DS / 2 * ez};
  const float z = static_cast<float>(p[2]);
  const float rc = static_cast<float>(R * c), hf = static_cast<float>(h);
  // In this order: top of the upper face, top of the lower face, bottom of the upper face, bottom
  // of the lower face. With z 0, R 1, DS 2 and ez 0.5 they are 1.366, 0.366, -0.366 and -1.366.
  // Here zA is above zB: the slice lies rather than stands, and a level between them cuts both
  // faces.
  const float zU = z + rc + hf, zA = z + rc - hf, zB = z - rc + hf, zL = z - rc - hf;
  // Horizontal offset from a face centre to its highest point.
  const double ox = c > 0.0 ? -R * ez * ex / c : 0.0, oy = c > 0.0 ? -R * ez * ey / c : 0.0;
  const double full = kPi * R * R * DS;
  const double eta = ETA;
  std::array<double, 3> cen = p;
  double V = 0.0;
  // A corner of a tilted slice, or the level across both faces.
  auto exact_wedge = [&] {
    // Needs ez and c both different from zero, as wedge_below divides by them.
    const SliceWedge wg = wedge_below(R, DS, std::abs(ez), c, eta - p[2]);
    V = wg.v;
    // An empty wedge keeps the slice centre as its centroid, which avoids a division by zero.
    if (V <= 0.0) return;
    // Upward axis and upward direction of the cross-section.
    const std::array<double, 3> up{sgn * ex, sgn * ey, sgn * ez};
    const std::array<double, 3> uw{-ez * ex / c, -ez * ey / c, c};
    for (int k = 0; k < 3; ++k) cen[k] = p[k] + (wg.ms * up[k] + wg.mu * uw[k]) / V;
  };
  // Dry and wholly wet slices are settled first, so the branches below see a level strictly
  // between zL and zU.
  if (zL >= eta) {
    V = 0.0;
  } else if (zU <= eta) {
    V = full;
  } else if (std::max(zA, zB) < eta || eta < std::min(zA, zB)) {
    // A vertical axis does not get here, since zA then equals zL and zB equals zU, and those
    // levels were taken above. Nor does a level axis, where zA equals zU and zB equals zL.
    exact_wedge();
  } else if (zA < zB) {
    // The level cuts the side alone, so the volume grows linearly with the height at which the
    // level meets the axis: z -1, h 2 and eta 0 give m = -3, M = 1 and three quarters of the
    // slice. zA below zB implies h above zero, hence M - m is not zero.
    const double m = z - h, M = z + h;
    V = full * (eta - m) / (M - m);
    auto axis = [&](double zeta, int k) { return cl[k] + (zeta - m) / (M - m) * (cu[k] - cl[k]); };
    // Below the top of the lower face lies a wedge; above it, up to the
    // level, every horizontal section is the same ellipse centred on the
    // axis, so that rest has its centroid on the axis halfway up.
    const bool plumb = c <= 0.0001;
    // For a nearly vertical axis the wedge is taken as empty and the centroid stays on the
    // vertical through the slice centre, which avoids dividing by a vanishing c.
    const double zu = (zA + eta) / 2.0;
    const double xu = plumb ? p[0] : axis(zu, 0), yu = plumb ? p[1] : axis(zu, 1);
    const std::array<double, 3> upper{xu, yu, zu};
    std::array<double, 3> bottom{p[0], p[1], (zA + zL) / 2.0};
    double vb = 0.0;
    if (!plumb) {
      // The same wedge formula, with the level moved to the top of the lower face, gives the part
      // below that height.
      const SliceWedge wg = wedge_below(R, DS, std::abs(ez), c, zA - p[2]);
      vb = wg.v;
      const std::array<double, 3> up{sgn * ex, sgn * ey, sgn * ez};
      const std::array<double, 3> uw{-ez * ex / c, -ez * ey / c, c};
      if (vb > 0.0) {
        for (int k = 0; k < 3; ++k) bottom[k] = p[k] + (wg.ms * up[k] + wg.mu * uw[k]) / vb;
      }
    }
    // The rest of the volume lies above zA; the two centroids are then weighted by their volumes.
    const double vu = V - vb;
    for (int k = 0; k < 3; ++k) cen[k] = (vb * bottom[k] + vu * upper[k]) / V;
  } else if (zB <= eta && eta <= zA && ez != 0.0) {
    exact_wedge();
  } else if (zB <= eta && eta <= zA) {
    // Level axis: the wet section is the same circular segment all along DS. With the level
    // through the centre th is pi / 2 and V is half the slice. ox and oy are zero because ez is,
    // so the centroid stays on the vertical through P; its height is taken halfway between the
    // lowest point and the level.
    const double th = std::acos((eta - z) / R);
    V = DS * (R * R * (kPi - th) + std::abs(std::sin(th)) * (eta - z) * R);
    const double frac = (eta - z + R * c) / (4.0 * R * c);
    const double xl = p[0] - ox, yl = p[1] - oy, xh = p[0] + ox, yh = p[1] + oy;
    cen = {xl + frac * (xh - xl), yl + frac * (yh - yl), (z - R * c) + (eta - (z - R * c)) / 2.0};
  } else {
    // Finite heights fall into one of the branches above. A NaN level with zA not below zB passes
    // none of the tests and is refused here.
    IERR = -1;
    ERRRTN("VOLCIR", 7010, unit, IERR);
    return;
  }
  VOL = V;
  for (int k = 0; k < 3; ++k) P[k] = cen[k];
  // The first component is the distance along the axis, from which circular_point gets its
  // fraction xi.
  for (int i = 0; i < 3; ++i) {
    CLOC[i] = 0.0;
    for (int k = 0; k < 3; ++k) CLOC[i] += T[i + 3 * k] * (cen[k] - X1[k]);
  }
}

// V / A is the wet length of the slice, so the coefficients are per unit length. Slots 0, 3 and 4
// stay zero; SIBEAM reads the last two as torsion and its coupling with the y direction.
void CIRADM(float A, float CAY, float CAZ, double V, std::span<double> REC, int /*unit*/,
            int& IERR) {
  IERR = 0;
  std::fill(REC.begin(), REC.begin() + 5, 0.0);
  if (A <= 0.0f) return;
  REC[1] = V / A * CAY;
  REC[2] = V / A * CAZ;
}

namespace {

// Drag of a point in element axes (v: structure displacement 0-2, current
// 3-5, water velocity 6-8): quadratic in the relative velocity, the normal
// components together (IDRAG 0), or the water and current parts apart, in
// which case the axial force is left as it is.
void point_drag(const std::array<double, 12>& v, const double* cd, int IDRAG, std::span<double> F) {
  // The resultant of the two normal components multiplies each of them: u = (0, 3, 4) gives 15
  // cd[1] and 20 cd[2].
  if (IDRAG == 0) {
    double u[3];
    for (int k = 0; k < 3; ++k) u[k] = v[6 + k] + v[3 + k] - v[k];
    const double un = std::sqrt(u[1] * u[1] + u[2] * u[2]);
    F[0] = cd[0] * std::abs(u[0]) * u[0];
    F[1] = cd[1] * un * u[1];
    F[2] = cd[2] * un * u[2];
  } else {
    double w[3];
    // The structure's motion counts against the water velocity alone; the current adds a drag of
    // its own.
    for (int k = 0; k < 3; ++k) w[k] = v[6 + k] - v[k];
    const double wn = std::sqrt(w[1] * w[1] + w[2] * w[2]);
    const double cn = std::sqrt(v[4] * v[4] + v[5] * v[5]);
    F[1] = cd[1] * (wn * w[1] + cn * v[4]);
    F[2] = cd[2] * (wn * w[2] + cn * v[5]);
  }
}

}  // namespace

// IBUOY and IHYD switch buoyancy and hydrodynamic force separately, and B is returned apart from F
// because the callers put them into different load vectors. F is in element axes, with slots 3 to
// 5 left zero.
void CIRFRC(int IBUOY, int IHYD, int IDRAG, float D, float rho, float A, float CDX, float CDY,
            float CDZ, float BPL, double V, std::span<const double> REC, std::span<const double> VS,
            std::span<const double> VC, std::span<const double> VW, std::span<const double> AW,
            std::span<const double> T, double& B, std::span<double> F, int /*unit*/, int& IERR) {
  IERR = 0;
  B = 0.0;
  std::fill(F.begin(), F.begin() + 6, 0.0);
  if (IBUOY != 0 && A > 0.0f) B = BPL * V / A;
  if (IHYD == 0) return;
  std::array<double, 12> v{};
  for (int k = 0; k < 3; ++k) {
    v[k] = VS[k];
    v[3 + k] = VC[k];
    v[6 + k] = VW[k];
    v[9 + k] = AW[k];
  }
  // Turns four triples to element axes in one call: structure, current and water velocity, then
  // water acceleration.
  TVEC12(v, T);
  const double f = A > 0.0f ? V / A : 0.0;
  const double cd[3] = {f * CDX, f * CDY, f * CDZ};
  point_drag(v, cd, IDRAG, F);
  // Inertia force in the two normal directions: displaced mass plus added mass, times the water
  // acceleration. It is added after the drag, which sets F[1] and F[2] rather than adding to them.
  F[1] += (static_cast<double>(rho) * V + REC[1]) * v[10] * D;
  F[2] += (static_cast<double>(rho) * V + REC[2]) * v[11] * D;
}

// The velocities and the axis taken from T are in global components, so F is too, and SINET adds
// it without a rotation. Drag points along the relative velocity, lift across it towards the
// normal of the net.
void NETFRC(int IBUOY, int IHYD, double P, double DS, double BPL, float CFAC, float CD0, float CD1,
            float CL, std::span<const double> VS, std::span<const double> VC,
            std::span<const double> VW, std::span<const double> T, std::span<const float> DIR,
            double& B, std::span<double> F, int /*unit*/, int& IERR) {
  IERR = 0;
  B = IBUOY != 0 ? BPL * DS : 0.0;
  std::fill(F.begin(), F.begin() + 3, 0.0);
  if (IHYD == 0) return;
  double v[3];
  for (int k = 0; k < 3; ++k) v[k] = CFAC * VC[k] + VW[k] - VS[k];
  const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // Without relative velocity there is no direction to divide out. B has been set by then.
  if (vv == 0.0) return;
  const double vn = std::sqrt(vv);
  const double a[3] = {e1(T, 0), e1(T, 1), e1(T, 2)};
  // Normal of the net panel: the element axis crossed with the direction DIR.
  double n[3] = {a[1] * DIR[2] - a[2] * DIR[1], a[2] * DIR[0] - a[0] * DIR[2],
                 a[0] * DIR[1] - a[1] * DIR[0]};
  double vdn = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
  // Turns the normal to the downstream side, so that cs lies between 0 and 1 and the result does
  // not depend on the sense of DIR.
  if (vdn < 0.0) {
    for (double& x : n) x = -x;
    vdn = -vdn;
  }
  const double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A DIR parallel to the axis gives no normal; cs is then 0, and the lift with it.
  double cs = nn > 0.0 ? vdn / (vn * nn) : 0.0;
  cs = std::clamp(cs, -1.0, 1.0);
  const double sn = std::sqrt(1.0 - cs * cs);
  const double drag = vv * P * DS * (CD0 + CD1 * cs);
  // 2 sn cs is the sine of twice the angle, so the lift is largest at 45 degrees and zero for flow
  // along the net or square to it.
  const double lift = vv * P * DS * CL * 2.0 * sn * cs;
  double l[3];
  // The normal with its part along v removed, scaled by vv. It vanishes for flow square to the
  // net, where the lift is zero as well, hence the guard on ll below.
  for (int k = 0; k < 3; ++k) l[k] = vv * n[k] - vdn * v[k];
  const double ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  for (int k = 0; k < 3; ++k) F[k] = drag * v[k] / vn + lift * (ll > 0.0 ? l[k] / ll : l[k]);
}

// Replaces the pressures on the two end faces by equal axial forces at both ends. For each face
// the water level comes first, then the wet area, then the pressure at the height of that area's
// centroid.
void ENDCIR(std::span<const double> X1, std::span<const double> X2, float A,
            std::span<const double> T, double t, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, double R, double H, float rho, float g, float D,
            std::span<double> F, int unit, int& IERR) {
  IERR = 0;
  std::fill(F.begin(), F.begin() + 12, 0.0);
  if (A <= 0.0f) return;
  const double rad = std::sqrt(A / kPi);
  // rad times c is the half height of a tilted face.
  const double c = std::sqrt(e1(T, 0) * e1(T, 0) + e1(T, 1) * e1(T, 1));
  double pend[2] = {0.0, 0.0};
  for (int e = 0; e < 2; ++e) {
    std::span<const double> x = e == 0 ? X1 : X2;
    double eta = 0.0, p = 0.0;
    std::array<double, 3> nrm{};
    // This call serves to find the level eta; its pressure at the face centre is replaced below.
    PRSPNT(x, t, ICTRL, PAR, R, eta, nrm, p, H, g, rho, unit, IERR);
    if (IERR < 0) {
      IERR = -1;
      unit_write(unit, "*** ERROR RETURN FROM ENDCIR ***");
      return;
    }
    const double z = x[2];
    // Even the lowest point of the face is above the level, so its force stays zero.
    if (z - rad * c > eta) continue;
    double area = A;
    std::array<double, 3> cen{x[0], x[1], z};
    if (z + rad * c >= eta) {
      // The water line lies (eta - z) / c from the centre in the plane of the
      // tilted face.
      const double d = c > 0.0 ? (eta - z) / c : 0.0;
      const double th = std::acos(std::clamp(d / rad, -1.0, 1.0));
      // d = 0 gives half the circle, d = rad the whole of it and d = -rad nothing.
      area = (kPi - th) * rad * rad + std::abs(std::sin(th)) * d * rad;
      cen[2] = (z - rad * c) + (eta - (z - rad * c)) / 2.0;
    }
    double etac = 0.0;
    PRSPNT(cen, t, ICTRL, PAR, R, etac, nrm, p, H, g, rho, unit, IERR);
    if (IERR < 0) {
      IERR = -1;
      unit_write(unit, "*** ERROR RETURN FROM ENDCIR ***");
      return;
    }
    if (cen[2] <= etac) pend[e] = (p - static_cast<double>(rho) * g * cen[2]) * area * D;
  }
  // Half of the net thrust goes to each end: 10 on the first face and 4 on the second give 3 at
  // both.
  const double f = (pend[0] - pend[1]) / 2.0;
  for (int k = 0; k < 3; ++k) F[k] = F[6 + k] = f * e1(T, k);
}

// Takes a stiffness about the element axis from M[0] and spreads it over the 3x3 block in global
// axes, as a times the product of the axis with itself. The other entries are overwritten without
// being read, and M[0] is saved first because the loop replaces it.
void ROT3X3(std::span<double> M, std::span<const double> T) {
  const double a = M[0];
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) M[i + 3 * j] = a * e1(T, i) * e1(T, j);
  }
}

namespace {

// What one integration point of a circular section gives.
struct CircularPoint {
  double xi = 0.0;              // position of the submerged centroid as a fraction of L
  double B = 0.0;               // buoyancy
  std::array<double, 6> f{};    // force, element axes
  std::array<double, 5> rec{};  // added-mass record
  double k = 0.0;               // heave stiffness
};

// Adds to the point force F (element axes) the linear drag of the section
// record (words 27 to 29, tangential and the two normal directions) on the
// velocity of water and current relative to the structure, over the
// submerged length `wet` of the point's slice.
void add_linear_drag(std::span<const float> HYD, double wet, std::span<const double> VS,
                     std::span<const double> VC, std::span<const double> VW,
                     std::span<const double> T, std::span<double> F) {
  // Records shorter than 29 words carry no linear drag.
  if (HYD.size() < 29 || wet <= 0.0) return;
  // TVEC12 turns four triples at once; the three unused ones stay zero.
  std::array<double, 12> v{};
  for (int k = 0; k < 3; ++k) v[k] = VW[k] + VC[k] - VS[k];
  TVEC12(v, T);
  for (int k = 0; k < 3; ++k) F[k] += wet * HYD[26 + k] * v[k];
}

// Point j of n of a CRS3/CRS4 element from the start X0. False after a
// failing point routine (IERR negative).
bool circular_point(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in,
                    std::span<const double> X0, int j, int n, CircularPoint& r, int unit,
                    int& IERR) {
  auto w = [&](FormationWord k) { return IFOCTL[k - 1]; };
  const int w3 = w(kFoStiffness), w6 = w(kFoHydroLoad), w7 = w(kFoGravityLoad);
  const int waves = w(kFoRegularWave), current = w(kFoCurrent);
  const float rho = in.ENVF[1], D = in.ENVF[0] / in.ENVF[5];
  const double L = in.ELREC[0], ds = L / n, depth = in.ENVF[4];
  const float A = in.HYD[3];
  // Diameter of the circle whose area is A, so that the volume from VOLCIR divided by A is a wet
  // length.
  const float db = static_cast<float>(std::sqrt(4.0 * A / kPi));
  // Middle of slice j: with n = 4, slices 1 and 4 lie at 0.125 and 0.875.
  const double xj = (2.0 * j - 1.0) / (2.0 * n);
  std::array<double, 3> p{}, vel{}, acc{}, nrm{}, vc{}, vs{}, cloc{};
  for (int k = 0; k < 3; ++k) p[k] = X0[k] + xj * L * in.T[3 * k];
  // VOLCIR overwrites p with the wet centroid, while the stiffness below needs the slice centre
  // again.
  const std::array<double, 3> at = p;
  double eta = 0.0;
  if (waves == 1) {
    WAVREG(0, p, in.time, in.WCTRL, in.WPAR, in.ramp, vel, acc, eta, nrm, depth, unit, IERR);
    if (IERR < 0) return false;
  }
  double V = 0.0;
  VOLCIR(X0, p, db, ds, in.T, eta, V, cloc, unit, IERR);
  if (IERR < 0) return false;
  // The loads are shared between the ends by the place of the wet centroid, not the middle of the
  // slice. A zero length falls back to the middle.
  r.xi = L > 0.0 ? cloc[0] / L : xj;
  if (waves == 1) {
    double etac = 0.0;
    // The level at the centroid goes to etac, so eta keeps the level that cut the volume; the
    // lowered slice below has to be cut by the same one.
    WAVREG(2, p, in.time, in.WCTRL, in.WPAR, in.ramp, vel, acc, etac, nrm, depth, unit, IERR);
    if (IERR < 0) return false;
  }
  if (current == 1) {
    CUVELO(0, in.time, p, 1, 0, in.current_factor, vc, unit, IERR);
    if (IERR < 0) return false;
  }
  for (int k = 0; k < 3; ++k) vs[k] = in.V1[k] + r.xi * (in.V2[k] - in.V1[k]);
  CIRADM(A, in.HYD[11], in.HYD[12], V, r.rec, unit, IERR);
  CIRFRC(w7, w6, 0, D, rho, A, in.HYD[6], in.HYD[7], in.HYD[8], in.HYD[22], V, r.rec, vs, vc, vel,
         acc, in.T, r.B, r.f, unit, IERR);
  if (w6 != 0 && A > 0.0f) add_linear_drag(in.HYD, V / A, vs, vc, vel, in.T, r.f);
  r.k = 0.0;
  // Heave stiffness by a finite difference: the slice is lowered by a ten-thousandth of its
  // diameter and the gain in buoyancy divided by the drop. A slice that stays wholly wet or wholly
  // dry gives zero.
  if (w3 == 1 && A > 0.0f) {
    const double delta = 0.0001 * db;
    std::array<double, 3> low = at, cl2{};
    low[2] -= delta;
    double V2 = 0.0;
    VOLCIR(X0, low, db, ds, in.T, eta, V2, cl2, unit, IERR);
    if (IERR < 0) return false;
    // r.B is zero when the gravity load is not formed, so the buoyancy is then worked out here.
    const double b = IFOCTL[kFoGravityLoad - 1] != 0 ? r.B : in.HYD[22] * V / A;
    r.k = (in.HYD[22] * V2 / A - b) / delta;
  }
  return true;
}

// Point j of n of a CRS5 element: GENVOL, the tabulated added mass and
// damping (analysis mode 2 or more) and CRSFRC. The damping values are left
// in dmp; the roll moment of the buoyancy in mb.
bool tabulated_point(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in,
                     std::span<const double> X0, int j, int n, CircularPoint& r,
                     std::array<double, 5>& dmp, double& mb, double* kroll, int unit, int& IERR) {
  auto w = [&](FormationWord k) { return IFOCTL[k - 1]; };
  const int w1 = w(kFoAnalysisMode), w3 = w(kFoStiffness), w6 = w(kFoHydroLoad);
  const int w7 = w(kFoGravityLoad), waves = w(kFoRegularWave), current = w(kFoCurrent);
  const float rho = in.ENVF[1], g1 = in.ENVF[0], g6 = in.ENVF[5];
  const float D = g1 / g6;
  // in.section must point to a table for this element type.
  const TabulatedSection& sec = *in.section;
  const double L = in.ELREC[0], ds = L / n, depth = in.ENVF[4];
  const double xj = (2.0 * j - 1.0) / (2.0 * n);
  // Unlike circular_point, this one shares its loads by the middle of the slice.
  r.xi = xj;
  // In still water nrm keeps this upward direction, from which GENVOL finds roll and pitch.
  std::array<double, 3> p{}, vel{}, acc{}, nrm{0, 0, 1}, vc{}, vs{}, cen{}, cloc{};
  for (int k = 0; k < 3; ++k) p[k] = X0[k] + xj * L * in.T[3 * k];
  double eta = 0.0;
  if (waves == 1) {
    WAVREG(1, p, in.time, in.WCTRL, in.WPAR, in.ramp, vel, acc, eta, nrm, depth, unit, IERR);
    if (IERR < 0) return false;
  }
  double V = 0.0, vfull = 0.0;
  float roll = 0.0f, pitch = 0.0f;
  // IMPOSED 0 makes GENVOL find roll and pitch and hand them back; the calls further down pass 1
  // to hold them.
  GENVOL(p, ds, sec, eta, nrm, in.T, V, cen, cloc, vfull, 0, roll, pitch, unit, IERR);
  if (IERR < 0) return false;
  if (waves == 1) {
    double etac = 0.0;
    WAVREG(2, cen, in.time, in.WCTRL, in.WPAR, in.ramp, vel, acc, etac, nrm, depth, unit, IERR);
    if (IERR < 0) return false;
  }
  if (current == 1) {
    CUVELO(0, in.time, cen, 1, 0, in.current_factor, vc, unit, IERR);
    if (IERR < 0) return false;
  }
  // Cleared in the lower modes too, since CRSFRC and the callers read both records.
  r.rec.fill(0.0);
  dmp.fill(0.0);
  if (w1 >= 2) {
    CRSADM(p, ds, sec, eta, r.rec, unit, IERR);
    CRSDMP(p, ds, sec, eta, dmp, unit, IERR);
  }
  for (int k = 0; k < 3; ++k) vs[k] = in.V1[k] + xj * (in.V2[k] - in.V1[k]);
  // D is g1 / g6, so passing g6 together with D makes the buoyancy rho g1 V.
  CRSFRC(w7, w6, 0, g6, rho, D, ds, in.HYD[6], in.HYD[7], in.HYD[8], vs, vc, vel, acc, in.T, V,
         vfull, dmp, r.rec, cloc, r.B, mb, r.f, unit, IERR);
  // V / vfull is the wet share of the section, which makes the length passed on the wet length of
  // the slice.
  if (w6 != 0 && vfull > 0.0) add_linear_drag(in.HYD, ds * V / vfull, vs, vc, vel, in.T, r.f);
  r.k = 0.0;
  if (w3 == 1) {
    // Lowers the slice by a small part of H with roll and pitch held, so the change in buoyancy
    // comes from depth alone.
    const double delta = 0.0002 * sec.H;
    std::array<double, 3> low = p, c2{}, l2{};
    low[2] -= delta;
    double V2 = 0.0, vf2 = 0.0;
    GENVOL(low, ds, sec, eta, nrm, in.T, V2, c2, l2, vf2, 1, roll, pitch, unit, IERR);
    if (IERR < 0) return false;
    // Buoyancy of the point itself, whether or not the load vector is formed.
    const double b = static_cast<double>(in.ENVF[1]) * g1 * V;
    r.k = (static_cast<double>(in.ENVF[1]) * g1 * V2 - b) / delta;
    if (kroll != nullptr) {
      // Roll stiffness: the section turned by one degree about its axis.
      const double t33 = in.T[2 + 6], t23 = in.T[1 + 6];
      // Moment of the vertical buoyancy about the element axis; t23 and t33 are the upward
      // components of the section's two axes.
      const double m0 = b * (t33 * cloc[1] - t23 * cloc[2]);
      // The step goes away from zero, so the roll keeps its sign, by which GENVOL mirrors the
      // table.
      const float step = roll < 0.0f ? -0.017453292f : 0.017453292f;
      float turned = roll + step;
      GENVOL(p, ds, sec, eta, nrm, in.T, V2, c2, l2, vf2, 1, turned, pitch, unit, IERR);
      if (IERR < 0) return false;
      const double b2 = static_cast<double>(in.ENVF[1]) * g1 * V2;
      // A moment that falls as the roll grows turns the section back and gives a positive
      // stiffness.
      const double m2 = b2 * (t33 * l2[1] - t23 * l2[2]);
      *kroll = -(m2 - m0) / step;
    }
  }
  return true;
}

// Shares a point stiffness by linear shape functions: xi = 0.25 and k = 16 give 9, 3 and 1, which
// with h12 counted twice add up to 16 again.
void add_heave(HydrostaticStiffness& HS, double xi, double k) {
  HS.h11 += (1 - xi) * (1 - xi) * k;
  HS.h12 += xi * (1 - xi) * k;
  HS.h22 += xi * xi * k;
}

}  // namespace

// The result holds views into table, which therefore has to outlive it. Words 2 to 4 of counts
// give the list lengths, and the table must be long enough for them. The starts in st count from
// 1.
TabulatedSection tabulated_section(std::span<const std::int32_t> counts,
                                   std::span<const float> table) {
  TabulatedSection sec;
  sec.nsub = counts[1];
  sec.nroll = counts[2];
  sec.ndfs = counts[3];
  const std::array<int, 15> st = crs5_piece_starts(kCrs5, counts[0], sec.nsub, sec.nroll, sec.ndfs);
  auto piece = [&](int k, int n) { return table.subspan(st[k] - 1, n); };
  // Area and offsets are two-way tables over submergence and roll, the other lists run over one
  // variable.
  const int nt = sec.nsub * sec.nroll;
  sec.H = table[st[0] - 1];
  sec.S = piece(1, sec.nsub);
  sec.Q = piece(2, sec.nroll);
  sec.area = piece(3, nt);
  sec.off2 = piece(4, nt);
  sec.off3 = piece(5, nt);
  sec.depth = piece(6, sec.ndfs);
  for (int k = 0; k < 4; ++k) {
    sec.adm[k] = piece(7 + k, sec.ndfs);
    sec.dmp[k] = piece(11 + k, sec.ndfs);
  }
  return sec;
}

namespace {

void angle_refused(const char* what, const char* who, int unit) {
  unit_write(unit, std::string("*** ") + what + " ANGLE OUTSIDE RANGE <-PI/2. PI/2> ***");
  unit_write(unit, std::string("*** ERROR RETURN FROM ") + who + " ***");
}

// Roll and pitch of the section from the surface normal; false after the
// refusal lines.
bool section_angles(std::span<const double> N, std::span<const double> T,
                    const TabulatedSection& sec, float& roll, float& pitch, const char* who,
                    int unit) {
  auto row = [&](int i) { return std::array<double, 3>{T[i], T[i + 3], T[i + 6]}; };
  const auto e1 = row(0), e2 = row(1), e3 = row(2);
  auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                 a[0] * b[1] - a[1] * b[0]};
  };
  auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  const std::array<double, 3> n{N[0], N[1], N[2]};
  // With the section axes along the global ones and the normal upward, w equals e2 and wp equals
  // e1, so roll and pitch are zero.
  const auto w = cross(n, e1);
  roll = static_cast<float>(-std::atan2(dot(w, e3), dot(w, e2)));
  // Smaller angles of either sign are raised to the first entry of Q, because section_values
  // refuses a roll below its list.
  if (std::abs(roll) <= sec.Q[0]) roll = sec.Q[0];
  if (std::abs(roll) >= kPi / 2) {
    angle_refused("ROLL", who, unit);
    return false;
  }
  const auto wp = cross(e2, n);
  pitch = static_cast<float>(std::atan2(dot(wp, e3), dot(wp, e1)));
  if (std::abs(pitch) <= 1e-6f) pitch = 1e-6f;
  if (std::abs(pitch) >= kPi / 2) {
    angle_refused("PITCH", who, unit);
    return false;
  }
  return true;
}

// Area and offsets at relative submergence b and roll magnitude a (32-bit
// bilinear interpolation); false when a value lies outside its list.
bool section_values(const TabulatedSection& sec, float b, float a, float& area, float& o2,
                    float& o3) {
  // b is the height above the surface in units of H. At -1 or less the section is wholly under
  // water and the first entry serves for every roll; at 1 or more it is dry.
  if (b <= -1.0f) {
    area = sec.area[0], o2 = sec.off2[0], o3 = sec.off3[0];
    return true;
  }
  if (b >= 1.0f) {
    area = o2 = o3 = 0.0f;
    return true;
  }
  int i = 0, j = 0;
  // i and j count intervals from 1, so 0 can mean not found. A value on a shared bound goes to the
  // lower interval.
  for (int k = 1; k < sec.nroll && i == 0; ++k) {
    if (sec.Q[k - 1] <= a && a <= sec.Q[k]) i = k;
  }
  for (int k = 1; k < sec.nsub && j == 0; ++k) {
    if (sec.S[k - 1] <= b && b <= sec.S[k]) j = k;
  }
  // A roll beyond the last entry of Q, for instance, ends here.
  if (i == 0 || j == 0) return false;
  const float fb = (b - sec.S[j - 1]) / (sec.S[j] - sec.S[j - 1]);
  const float fa = (a - sec.Q[i - 1]) / (sec.Q[i] - sec.Q[i - 1]);
  auto interp = [&](std::span<const float> t) {
    // Submergence runs fastest. Entries 4 and 2 at one roll and 6 and 4 at the next, with fb = 0.5
    // and fa = 0.25, give lo = 3, hi = 5 and a result of 3.5.
    auto at = [&](int r, int c) { return t[r + sec.nsub * c]; };
    const float lo = at(j - 1, i - 1) + fb * (at(j, i - 1) - at(j - 1, i - 1));
    const float hi = at(j - 1, i) + fb * (at(j, i) - at(j - 1, i));
    return lo + fa * (hi - lo);
  };
  area = interp(sec.area), o2 = interp(sec.off2), o3 = interp(sec.off3);
  return true;
}

// Above the last listed depth the record stays zero, and below the first the first values hold.
// The depths must ascend for the search to work.
void list_record(std::span<const double> P, double DS, const TabulatedSection& sec, double ETA,
                 const std::array<std::span<const float>, 4>& lists, std::span<double> REC) {
  std::fill(REC.begin(), REC.begin() + 5, 0.0);
  float b = static_cast<float>(P[2] - ETA);
  const int n = sec.ndfs;
  if (n < 1 || b > sec.depth[n - 1]) return;
  // Depths -10, -5 and 0 with b = -6 leave i at 1 and give f = 0.8.
  int i = 1;
  if (b <= sec.depth[0]) {
    b = sec.depth[0];
  } else {
    while (i < n - 1 && !(sec.depth[i - 1] < b && b <= sec.depth[i])) ++i;
  }
  // A list of one depth gives its value as it stands, without reading a second entry.
  const float span = n > 1 ? sec.depth[i] - sec.depth[i - 1] : 0.0f;
  const float f = span != 0.0f ? (b - sec.depth[i - 1]) / span : 0.0f;
  // Slot 0 has no list and stays zero. The listed values are per unit length, hence the factor DS.
  for (int k = 0; k < 4; ++k) {
    const float lo = lists[k][i - 1], hi = n > 1 ? lists[k][i] : lo;
    REC[1 + k] = (lo + f * (hi - lo)) * DS;
  }
}

}  // namespace

// IMPOSED 0 finds ROLL and PITCH from the normal and returns them; otherwise they are read as
// given, which lets tabulated_point compare volumes at a set attitude. A refusal sets IERR to -1
// and leaves the volume outputs as they were.
void GENVOL(std::span<const double> P, double DS, const TabulatedSection& sec, double ETA,
            std::span<const double> NORMAL, std::span<const double> T, double& VOL,
            std::span<double> CEN, std::span<double> CLOC, double& VFULL, int IMPOSED, float& ROLL,
            float& PITCH, int unit, int& IERR) {
  IERR = 0;
  auto refuse = [&]() {
    IERR = -1;
    unit_write(unit, "*** ERROR RETURN FROM GENVOL ***");
  };
  if (IMPOSED == 0 && !section_angles(NORMAL, T, sec, ROLL, PITCH, "GENVOL", unit)) return refuse();
  // The table is entered by the magnitude of the roll; a negative roll mirrors the sideways
  // offset.
  const float s = ROLL >= 0.0f ? 1.0f : -1.0f;
  const float a = std::abs(ROLL);
  // Dividing by the cosine turns the vertical distance into one along the pitched section: a
  // height of 1 at 60 degrees counts as 2.
  const float b = static_cast<float>((P[2] - ETA) / std::cos(PITCH)) / sec.H;
  float area = 0, o2 = 0, o3 = 0;
  if (!section_values(sec, b, a, area, o2, o3)) return refuse();
  VOL = area * DS;
  CLOC[1] = s * o2;
  CLOC[2] = o3;
  for (int k = 0; k < 3; ++k) CEN[k] = P[k] + s * o2 * T[1 + 3 * k] + o3 * T[2 + 3 * k];
  // The first table entry is the area of the wholly submerged section.
  VFULL = sec.area[0] * DS;
}

// Differs from CRSDMP in nothing but the lists it reads.
void CRSADM(std::span<const double> P, double DS, const TabulatedSection& sec, double ETA,
            std::span<double> REC, int /*unit*/, int& IERR) {
  IERR = 0;
  list_record(P, DS, sec, ETA, sec.adm, REC);
}

void CRSDMP(std::span<const double> P, double DS, const TabulatedSection& sec, double ETA,
            std::span<double> REC, int /*unit*/, int& IERR) {
  IERR = 0;
  list_record(P, DS, sec, ETA, sec.dmp, REC);
}

// B and its roll moment MB belong to the gravity load and depend on IBUOY; F holds three forces
// and a roll moment in element axes and depends on IHYD. Both parts start from zero, so a part
// switched off returns zeros.
void CRSFRC(int IBUOY, int IHYD, int IDRAG, float g, float rho, float D, double DS, float CDX,
            float CDY, float CDZ, std::span<const double> VS, std::span<const double> VC,
            std::span<const double> VW, std::span<const double> AW, std::span<const double> T,
            double V, double VFULL, std::span<const double> DMP, std::span<const double> ADM,
            std::span<const double> CLOC, double& B, double& MB, std::span<double> F, int /*unit*/,
            int& IERR) {
  IERR = 0;
  B = MB = 0.0;
  std::fill(F.begin(), F.begin() + 6, 0.0);
  const double yc = CLOC[1], zc = CLOC[2];
  if (IBUOY != 0) {
    B = static_cast<double>(rho) * g * V * D;
    MB = B * (T[2 + 6] * yc - T[1 + 6] * zc);
  }
  if (IHYD == 0) return;
  std::array<double, 12> v{};
  for (int k = 0; k < 3; ++k) {
    v[k] = VS[k];
    v[3 + k] = VC[k];
    v[6 + k] = VW[k];
    v[9 + k] = AW[k];
  }
  TVEC12(v, T);
  const double f = VFULL > 0.0 ? V / VFULL * DS : 0.0;
  const double cd[3] = {f * CDX, f * CDY, f * CDZ};
  point_drag(v, cd, IDRAG, F);
  // DMP acts on the water velocity here. The structure's side goes into in.damping in SIBAR and
  // SIBEAM when that matrix is asked for.
  F[1] += (static_cast<double>(rho) * V + ADM[1]) * v[10] * D + DMP[1] * v[7];
  F[2] += (static_cast<double>(rho) * V + ADM[2]) * v[11] * D + DMP[2] * v[8];
  // The transverse forces act at the wet centroid, off the axis, hence a moment about it. F[1] and
  // F[2] have to be complete before this line.
  F[3] = F[2] * yc - F[1] * zc;
}

// Follows the scheme of ENDCIR with area and centroid from the table. The roll found at X1 serves
// for both ends, and the pitch is checked for its range but not used further.
void PRSREG(std::span<const double> X1, std::span<const double> X2, const TabulatedSection& sec,
            std::span<const double> T, std::span<double> F, double t,
            std::span<const std::int32_t> ICTRL, std::span<const float> PAR, double R, double H,
            float g, float rho, float D, int unit, int& IERR) {
  IERR = 0;
  std::fill(F.begin(), F.begin() + 12, 0.0);
  auto refuse = [&]() {
    IERR = -1;
    unit_write(unit, "*** ERROR RETURN FROM PRSREG ***");
  };
  std::array<double, 3> nrm{};
  double eta = 0.0, p = 0.0;
  PRSPNT(X1, t, ICTRL, PAR, R, eta, nrm, p, H, g, rho, unit, IERR);
  float roll = 0, pitch = 0;
  if (!section_angles(nrm, T, sec, roll, pitch, "PRSREG", unit)) return refuse();
  const float s = roll >= 0.0f ? 1.0f : -1.0f;
  double pend[2] = {0.0, 0.0};
  for (int e = 0; e < 2; ++e) {
    std::span<const double> x = e == 0 ? X1 : X2;
    PRSPNT(x, t, ICTRL, PAR, R, eta, nrm, p, H, g, rho, unit, IERR);
    const float b = static_cast<float>(x[2] - eta) / sec.H;
    float area = 0, o2 = 0, o3 = 0;
    if (!section_values(sec, b, std::abs(roll), area, o2, o3)) return refuse();
    std::array<double, 3> c{};
    for (int k = 0; k < 3; ++k) c[k] = x[k] + s * o2 * T[1 + 3 * k] + o3 * T[2 + 3 * k];
    double etac = 0.0;
    PRSPNT(c, t, ICTRL, PAR, R, etac, nrm, p, H, g, rho, unit, IERR);
    // A dry face has area zero, so its force vanishes without a test of its own.
    pend[e] = (p - static_cast<double>(rho) * g * c[2]) * area * D;
  }
  const double f = (pend[0] - pend[1]) / 2.0;
  for (int k = 0; k < 3; ++k) F[k] = F[6 + k] = f * T[3 * k];
}

// Each output is cleared and formed when its formation word asks for it and otherwise left alone.
// Masses and hydrodynamic forces are summed in element axes and turned to global axes after the
// loop; weight and buoyancy are vertical and go into V3 directly.
void SIBAR(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in, std::span<double> XM,
           std::span<double> FI, std::span<double> V3, std::span<double> V2,
           HydrostaticStiffness& HS, int unit, int& IERR) {
  IERR = 0;
  auto w = [&](FormationWord k) { return IFOCTL[k - 1]; };
  const int w1 = w(kFoAnalysisMode), w3 = w(kFoStiffness), w4 = w(kFoForceVectors);
  const int w6 = w(kFoHydroLoad), w7 = w(kFoGravityLoad), w11 = w(kFoMass);
  const float g1 = in.ENVF[0], g6 = in.ENVF[5];
  const float D = g1 / g6;
  const double L = in.ELREC[0];
  if (w11 != 0) std::fill(XM.begin(), XM.begin() + 36, 0.0);
  if (w4 != 0 && w1 != 0) std::fill(FI.begin(), FI.begin() + 6, 0.0);
  if (w7 != 0) std::fill(V3.begin(), V3.begin() + 6, 0.0);
  if (w6 != 0) std::fill(V2.begin(), V2.begin() + 6, 0.0);
  if (w3 != 0) HS = HydrostaticStiffness{};
  auto m = [&](int i, int j) -> double& { return XM[(i - 1) + 6 * (j - 1)]; };
  if (w11 != 0) {
    // Weight per length over g gives the mass per length (then times D).
    const double mu = in.HYD[21] / g1;
    // Consistent mass of a bar: mu L = 6 puts 2 on each diagonal term and 1 between the ends.
    for (int k = 1; k <= 3; ++k) {
      m(k, k) += 2 * mu * L / 6;
      m(k, k + 3) += mu * L / 6;
      m(k + 3, k + 3) += 2 * mu * L / 6;
    }
  }
  // Half the weight on each end, downward; the buoyancy of the points is added to it in the loop.
  if (w7 != 0) V3[2] = V3[5] = -0.5 * L * in.HYD[21];
  const bool tabulated = in.type == kCrs5;
  const bool damping = tabulated && w(kFoCrs5Damping) != 0;
  if (damping) std::fill(in.damping.begin(), in.damping.begin() + 36, 0.0);
  std::array<double, 6> hv{};
  for (int j = 1; j <= in.points; ++j) {
    CircularPoint r;
    std::array<double, 5> dmp{};
    double mb = 0.0;
    // A failed point leaves IERR negative and ends the loop; the report is made once, after it.
    if (tabulated
            ? !tabulated_point(IFOCTL, in, in.X1, j, in.points, r, dmp, mb, nullptr, unit, IERR)
            : !circular_point(IFOCTL, in, in.X1, j, in.points, r, unit, IERR)) {
      break;
    }
    const double xi = r.xi;
    if (w3 == 1) add_heave(HS, xi, r.k);
    if (w7 != 0) {
      V3[2] += (1 - xi) * r.B;
      V3[5] += xi * r.B;
    }
    if (damping) {
      // Lateral directions alone, in the upper triangle: for k = 2 the terms are (2,2), (2,5) and
      // (5,5).
      for (int k = 2; k <= 3; ++k) {
        in.damping[(k - 1) + 6 * (k - 1)] += (1 - xi) * (1 - xi) * dmp[k - 1];
        in.damping[(k - 1) + 6 * (k + 2)] += xi * (1 - xi) * dmp[k - 1];
        in.damping[(k + 2) + 6 * (k + 2)] += xi * xi * dmp[k - 1];
      }
    }
    for (int k = 0; k < 3; ++k) {
      hv[k] += (1 - xi) * r.f[k];
      hv[3 + k] += xi * r.f[k];
    }
    if (w11 != 0) {
      for (int k = 2; k <= 3; ++k) {
        m(k, k) += (1 - xi) * (1 - xi) * r.rec[k - 1];
        m(k, k + 3) += xi * (1 - xi) * r.rec[k - 1];
        m(k + 3, k + 3) += xi * xi * r.rec[k - 1];
      }
    }
  }
  if (IERR < 0) {
    IERR = -3;
    ERRRTN("SIBAR ", tabulated ? 4000 : 3000, unit, IERR);
    return;
  }
  if (damping) TTKT6(in.damping, in.T);
  if (w11 != 0) {
    TTKT6(XM, in.T);  // reads the upper triangle, returns the symmetric matrix
    // Applied once the element's own mass and the added mass are both in, so that both are scaled.
    if (D != 1.0f) {
      for (int i = 0; i < 36; ++i) XM[i] *= D;
    }
  }
  if (w4 != 0 && w1 != 0) {
    // Needs XM in its final global form. When the mass is not formed in this call, the matrix the
    // caller passes in is used.
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) FI[i] += XM[i + 6 * j] * (j < 3 ? in.A1[j] : in.A2[j - 3]);
    }
  }
  if (w6 != 0) {
    TTVEC6(hv, in.T);
    for (int i = 0; i < 6; ++i) V2[i] += hv[i];
  }
}

// Runs like SIBAR with rotations added: 12 degrees of freedom, added mass and damping spread by
// cubic shape functions, and roll moments for tabulated sections. Point forces and buoyancy are
// still shared linearly between the ends.
void SIBEAM(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in,
            std::span<const double> X2, std::span<const double> ECC1, std::span<const double> ECC2,
            std::span<const double> R1, std::span<const double> R2, std::span<double> XM,
            std::span<double> FI, std::span<double> V3, std::span<double> V2,
            HydrostaticStiffness& HS, int unit, int& IERR) {
  IERR = 0;
  auto w = [&](FormationWord k) { return IFOCTL[k - 1]; };
  const int w1 = w(kFoAnalysisMode), w3 = w(kFoStiffness), w4 = w(kFoForceVectors);
  const int w6 = w(kFoHydroLoad), w7 = w(kFoGravityLoad), w8 = w(kFoEccentricity);
  const int w11 = w(kFoMass);
  const float g1 = in.ENVF[0], g6 = in.ENVF[5], rho = in.ENVF[1];
  const float D = g1 / g6;
  const double L = in.ELREC[0];
  if (w11 != 0) std::fill(XM.begin(), XM.begin() + 144, 0.0);
  if (w4 != 0 && w1 != 0) std::fill(FI.begin(), FI.begin() + 12, 0.0);
  if (w7 != 0) std::fill(V3.begin(), V3.begin() + 12, 0.0);
  if (w6 != 0) std::fill(V2.begin(), V2.begin() + 12, 0.0);
  if (w3 != 0) HS = HydrostaticStiffness{};
  std::array<double, 3> e1{}, e2{};
  // Turns the eccentricities into global axes by the end rotations. They move the start of the
  // element axis from the node to x0, where the slices begin.
  if (w8 == 1) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        e1[j] += ECC1[i] * R1[i + 3 * j];
        e2[j] += ECC2[i] * R2[i + 3 * j];
      }
    }
  }
  std::array<double, 3> x0{};
  for (int k = 0; k < 3; ++k) x0[k] = in.X1[k] + e1[k];
  auto m = [&](int i, int j) -> double& { return XM[(i - 1) + 12 * (j - 1)]; };
  // Accepts the indices in either order, which the loops over both planes rely on.
  auto sym = [&](int i, int j, double v) {  // upper triangle
    m(std::min(i, j), std::max(i, j)) += v;
  };
  if (w11 != 0) {
    const double mu = in.HYD[21] / g1;
    const double r = in.HYD[5];
    const double jt = static_cast<double>(in.HYD[2]) * r * r;
    // Axial motion and torsion share the bar's linear pattern: 1 and 7 with the mass, 4 and 10
    // with the rotary inertia jt.
    for (const auto& [a, b, c] : {std::tuple{1, 7, mu}, std::tuple{4, 10, jt}}) {
      sym(a, a, 2 * c * L / 6);
      sym(a, b, c * L / 6);
      sym(b, b, 2 * c * L / 6);
    }
    // For a sideways shift of the whole beam the terms 156, 54, 54 and 156 add up to 420, so the
    // full mass mu L is moved.
    const double c = mu * L / 420;
    for (const int s : {1, -1}) {
      // y plane (dofs 2, 6, 8, 12) and z plane (3, 5, 9, 11, coupling signs reversed).
      const int v1 = s > 0 ? 2 : 3, r1 = s > 0 ? 6 : 5, v2 = s > 0 ? 8 : 9, r2 = s > 0 ? 12 : 11;
      sym(v1, v1, 156 * c), sym(v1, r1, s * 22 * L * c), sym(v1, v2, 54 * c);
      sym(v1, r2, -s * 13 * L * c), sym(r1, r1, 4 * L * L * c), sym(r1, v2, s * 13 * L * c);
      sym(r1, r2, -3 * L * L * c), sym(v2, v2, 156 * c), sym(v2, r2, -s * 22 * L * c);
      sym(r2, r2, 4 * L * L * c);
    }
  }
  if (w7 != 0) V3[2] = V3[8] = -0.5 * L * in.HYD[21];
  std::array<double, 12> hv{};
  double bs1 = 0.0, bs2 = 0.0;
  const bool tabulated = in.type == kCrs5;
  const bool damping = tabulated && w(kFoCrs5Damping) != 0;
  if (damping) std::fill(in.damping.begin(), in.damping.begin() + 144, 0.0);
  // Point values by the shape functions at xi: y plane, z plane, torsion and
  // the torsion-y coupling, into the upper triangle of X (12x12).
  auto add_point = [&](std::span<double> X, const std::array<double, 5>& v, double xi) {
    auto up = [&](int i, int j, double a) {
      X[(std::min(i, j) - 1) + 12 * (std::max(i, j) - 1)] += a;
    };
    const double x2 = xi * xi, x3 = x2 * xi;
    // At xi = 0.5 these are 0.5, L / 8, 0.5 and -L / 8. Displacement and rotation alternate, in
    // the order of ydof and zdof.
    const double N[4] = {1 - 3 * x2 + 2 * x3, L * (xi - 2 * x2 + x3), 3 * x2 - 2 * x3,
                         L * (x3 - x2)};
    const double Lf[2] = {1 - xi, xi};
    const int ydof[4] = {2, 6, 8, 12}, zdof[4] = {3, 5, 9, 11}, tdof[2] = {4, 10};
    // A positive rotation about y slopes the z plane the other way, hence the minus signs on the
    // rotations.
    const double zs[4] = {1, -1, 1, -1};
    for (int a = 0; a < 4; ++a) {
      for (int b = a; b < 4; ++b) {
        up(ydof[a], ydof[b], v[1] * N[a] * N[b]);
        up(zdof[a], zdof[b], v[2] * zs[a] * zs[b] * N[a] * N[b]);
      }
    }
    for (int a = 0; a < 2; ++a) {
      for (int b = a; b < 2; ++b) up(tdof[a], tdof[b], v[3] * Lf[a] * Lf[b]);
      // This block joins twist with y motion, two different sets, so all eight products are
      // needed.
      for (int b = 0; b < 4; ++b) up(tdof[a], ydof[b], v[4] * Lf[a] * N[b]);
    }
  };
  for (int j = 1; j <= in.points; ++j) {
    CircularPoint r;
    std::array<double, 5> dmp{};
    double mb = 0.0, kr = 0.0;
    if (tabulated ? !tabulated_point(IFOCTL, in, x0, j, in.points, r, dmp, mb,
                                     w3 == 1 ? &kr : nullptr, unit, IERR)
                  : !circular_point(IFOCTL, in, x0, j, in.points, r, unit, IERR)) {
      break;
    }
    const double xi = r.xi;
    if (w3 == 1) {
      add_heave(HS, xi, r.k);
      // Entry 0 gathers a plain scalar about the element axis, which ROT3X3 spreads into the block
      // after the loop.
      HS.A[0] += (1 - xi) * (1 - xi) * kr;
      HS.B[0] += xi * (1 - xi) * kr;
      HS.C[0] += xi * xi * kr;
    }
    // Kept apart from V3 until the loop ends, because the direction of the buoyancy depends on the
    // analysis mode.
    bs1 += (1 - xi) * r.B;
    bs2 += xi * r.B;
    for (int k = 0; k < 3; ++k) {
      hv[k] += (1 - xi) * r.f[k];
      hv[6 + k] += xi * r.f[k];
    }
    if (tabulated) {
      if (w7 != 0) {
        V3[3] += (1 - xi) * mb;
        V3[9] += xi * mb;
      }
      hv[3] += (1 - xi) * r.f[3];
      hv[9] += xi * r.f[3];
    }
    // Circular points leave slots 3 and 4 at zero, so they add nothing to torsion.
    if (w11 != 0) add_point(XM, r.rec, xi);
    if (damping) add_point(in.damping, dmp, xi);
  }
  if (IERR < 0) {
    IERR = -3;
    ERRRTN("SIBEAM", tabulated ? 4000 : 3000, unit, IERR);
    return;
  }
  if (w3 == 1 && tabulated) {
    ROT3X3(HS.A, in.T);
    ROT3X3(HS.B, in.T);
    ROT3X3(HS.C, in.T);
  }
  if (w7 != 0) {
    // In mode 0 the buoyancy acts as a vertical force and the end faces are not looked at.
    if (w1 == 0) {
      V3[2] += bs1;
      V3[8] += bs2;
    } else {
      // Along the vertical projected onto the plane normal to the axis, with
      // the pressure forces on the end faces.
      std::array<double, 3> v{};
      // The vertical with its part along the axis removed: a horizontal beam gives (0, 0, 1), an
      // upright one zero, so that the lift of an upright beam comes from the end pressures.
      for (int k = 0; k < 3; ++k)
        v[k] = in.T[1 + 6] * in.T[1 + 3 * k] + in.T[2 + 6] * in.T[2 + 3 * k];
      std::array<double, 12> ends{};
      // Without waves the wave arrays may be empty: still water.
      const bool waves = w(kFoRegularWave) == 1;
      const std::span<const std::int32_t> wctrl =
          waves ? in.WCTRL : std::span<const std::int32_t>{};
      const std::span<const float> wpar = waves ? in.WPAR : std::span<const float>{};
      if (tabulated) {
        PRSREG(in.X1, X2, *in.section, in.T, ends, in.time, wctrl, wpar, in.ramp, in.ENVF[4], g1,
               rho, D, unit, IERR);
      } else {
        ENDCIR(in.X1, X2, in.HYD[3], in.T, in.time, wctrl, wpar, in.ramp, in.ENVF[4], rho, g1, D,
               ends, unit, IERR);
      }
      if (IERR < 0) {
        IERR = -3;
        ERRRTN("SIBEAM", tabulated ? 4000 : 3000, unit, IERR);
        return;
      }
      for (int k = 0; k < 3; ++k) {
        V3[k] += bs1 * v[k] + ends[k];
        V3[6 + k] += bs2 * v[k] + ends[6 + k];
      }
    }
  }
  if (damping) {
    CONGRU(w8 == 1 ? 1 : 0, in.damping, in.T, e1, e2, unit, IERR);
    if (IERR < 0) return;
  }
  if (w11 != 0) {
    CONGRU(w8 == 1 ? 1 : 0, XM, in.T, e1, e2, unit, IERR);
    if (IERR < 0) return;
    if (D != 1.0f) {
      for (int i = 0; i < 144; ++i) XM[i] *= D;
    }
  }
  if (w4 != 0 && w1 != 0) {
    // The end accelerations A1 and A2 must hold six values each here, against three in SIBAR.
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) FI[i] += XM[i + 12 * j] * (j < 6 ? in.A1[j] : in.A2[j - 6]);
    }
  }
  if (w6 != 0) {
    TTVC12(hv, in.T);
    for (int i = 0; i < 12; ++i) V2[i] += hv[i];
  }
}

// Treats the K-th element along a net whose width changes linearly from HYD word 8 to word 9 over
// the length in word 1. Mass, weight, buoyancy and added mass are given for the width in word 8
// and scaled to the local width, so words 1 and 8 must not be zero.
void SINET(std::span<const std::int32_t> IFOCTL, const CrossingBarInput& in, int K, int NCUR,
           std::span<const double> X2, std::span<double> XM, std::span<double> FI,
           std::span<double> V3, std::span<double> V2, int unit, int& IERR) {
  IERR = 0;
  auto w = [&](FormationWord k) { return IFOCTL[k - 1]; };
  auto c = [&](int k) { return static_cast<double>(in.HYD[k - 1]); };
  const int w1 = w(kFoAnalysisMode), w4 = w(kFoForceVectors), w6 = w(kFoHydroLoad);
  const int w7 = w(kFoGravityLoad), w11 = w(kFoMass);
  const int waves = w(kFoRegularWave), current = w(kFoCurrent);
  const float D = in.ENVF[0] / in.ENVF[5];
  const double L = in.ELREC[0];
  const double slope = (c(9) - c(8)) / c(1);
  // Widths at the two ends of this element: words 8 and 9 of 2 and 1 over a length of 10 give a
  // slope of -0.1, and with L = 2.5 and K = 2 the ends are 1.75 and 1.5 wide.
  const double wa = c(8) + slope * L * (K - 1), wb = c(8) + slope * L * K;
  if (w11 != 0) std::fill(XM.begin(), XM.begin() + 36, 0.0);
  if (w4 != 0 && w1 != 0) std::fill(FI.begin(), FI.begin() + 6, 0.0);
  if (w7 != 0) std::fill(V3.begin(), V3.begin() + 6, 0.0);
  if (w6 != 0) std::fill(V2.begin(), V2.begin() + 6, 0.0);
  auto m = [&](int i, int j) -> double& { return XM[(i - 1) + 6 * (j - 1)]; };
  if (w11 != 0) {
    const double m1 = wa * c(3) / c(8), m2 = wb * c(3) / c(8);
    for (int k = 1; k <= 3; ++k) {
      // Consistent mass for a linearly changing density; equal m1 and m2 bring back the L m / 3
      // and L m / 6 of a uniform bar.
      m(k, k) += L * (3 * m1 + m2) / 12;
      m(k, k + 3) += L * (m1 + m2) / 12;
      m(k + 3, k + 3) += L * (m1 + 3 * m2) / 12;
    }
  }
  if (w7 != 0) {
    const double q1 = wa * c(22) / c(8), q2 = wb * c(22) / c(8);
    // The heavier end takes the larger share; with q1 = q2 each end gets half the weight.
    V3[2] = -(2 * q1 + q2) * L / 6;
    V3[5] = -(q1 + 2 * q2) * L / 6;
  }
  const int n = in.points;
  const double ds = n > 0 ? L / n : 0.0;
  const std::array<double, 3> e{in.T[0], in.T[3], in.T[6]};
  double chord = 0.0;
  for (int k = 0; k < 3; ++k) chord += (X2[k] - in.X1[k]) * (X2[k] - in.X1[k]);
  chord = std::sqrt(chord);
  const std::span<const float> dir = in.HYD.subspan(23, 3);
  for (int j = 1; j <= n; ++j) {
    const double xi = (2.0 * j - 1.0) / (2.0 * n);
    const double s = (2.0 * j - 1.0) * ds / 2.0;
    const double width = c(8) + slope * ((K - 1) * L + s);
    std::array<double, 3> p{}, vel{}, acc{}, nrm{}, vc{}, vs{};
    // The points are spread over the chord from X1 to X2, while ds, the length the loads act on,
    // comes from L.
    for (int k = 0; k < 3; ++k) p[k] = in.X1[k] + (2.0 * j - 1.0) / 2.0 * (chord / n) * e[k];
    double eta = 0.0;
    if (waves == 1) {
      WAVREG(2, p, in.time, in.WCTRL, in.WPAR, in.ramp, vel, acc, eta, nrm, in.ENVF[4], unit, IERR);
      if (IERR < 0) break;
    }
    // A point above the surface gives no load at all, and no added mass either.
    if (p[2] > eta) continue;
    if (current == 1) {
      // Tested inside the loop, so a profile number below 1 matters when a wet point needs it. It
      // returns -5 at once, past the -3 report below.
      if (NCUR < 1) {
        IERR = -5;
        unit_write(unit, "*** ERRORS DETECTED DURING CALCULATION OF CURRENT FORCES ***");
        unit_write(unit, "*** THE REFERENCED CURRENT PROFILE DOES NOT EXIST ***");
        unit_write(unit, "NCUR   = " + fmt_i(NCUR, 3));
        ERRRTN("SINET ", 7080, unit, IERR);
        return;
      }
      CUVELO(0, in.time, p, 1, 0, in.current_factor, vc, unit, IERR);
      if (IERR < 0) break;
    }
    for (int k = 0; k < 3; ++k) vs[k] = in.V1[k] + xi * (in.V2[k] - in.V1[k]);
    double B = 0.0;
    std::array<double, 3> f{};
    // For nets, words 27 to 29 of HYD are the drag and lift coefficients, whereas add_linear_drag
    // reads the same words of a bar or beam record as linear drag.
    NETFRC(w7, w6, width, ds, width * c(23) / c(8), in.HYD[9], in.HYD[26], in.HYD[27], in.HYD[28],
           vs, vc, vel, in.T, dir, B, f, unit, IERR);
    if (w7 != 0) {
      V3[2] += (1 - xi) * B;
      V3[5] += xi * B;
    }
    if (w6 != 0) {
      for (int k = 0; k < 3; ++k) {
        V2[k] += (1 - xi) * f[k];
        V2[3 + k] += xi * f[k];
      }
    }
    if (w11 != 0) {
      // Words 11 to 13 give the added mass along the three element axes for the width in word 8.
      for (int k = 1; k <= 3; ++k) {
        const double a = ds * width * c(10 + k) / c(8);
        m(k, k) += (1 - xi) * (1 - xi) * a;
        m(k, k + 3) += xi * (1 - xi) * a;
        m(k + 3, k + 3) += xi * xi * a;
      }
    }
  }
  if (IERR < 0) {
    IERR = -3;
    ERRRTN("SINET ", 3000, unit, IERR);
    return;
  }
  // The added mass can differ between the three directions, so the matrix has to be turned to
  // global axes before it is used for FI.
  if (w11 != 0) {
    TTKT6(XM, in.T);
    if (D != 1.0f) {
      for (int i = 0; i < 36; ++i) XM[i] *= D;
    }
  }
  if (w4 != 0 && w1 != 0) {
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) FI[i] += XM[i + 6 * j] * (j < 3 ? in.A1[j] : in.A2[j - 3]);
    }
  }
}

}  // namespace tendra
