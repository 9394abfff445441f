// Vertical soil resistance of the Coulomb, sand and clay models.
#include "seafloor/soil_vertical.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fortran_format.h"
#include "base/one_based.h"
#include "seafloor/soil_literals.h"
#include "base/units.h"

namespace tendra {

namespace {

// Reference-level iterations of UPDSST.
constexpr int kMaxUpdIter = 200;

// What the last UPDSST call did; the soil interface reports it as the soil
// model's iteration number.
struct VerticalResults {
  int iterations = 0;
};
// UPDSST resets and counts here. The Coulomb path of CHUVST returns before UPDSST, so the count of
// an earlier call then remains.
VerticalResults g_vertical;

f1view<const float> view(std::span<const float> s) { return f1view<const float>(s); }

// Contact width at penetration p.
double width(double p, double D) { return p < D / 2 ? 2.0 * std::sqrt((D - p) * p) : D; }

}  // namespace

// The exponent is a cubic in phi, taken in degrees: 0 gives 1 and 30 gives about 18.2.
double sand_nq(double phi) {
  return std::pow(10.0, ((f32(7.161e-6f) * phi - f32(1.867e-4f)) * phi + f32(0.04114f)) * phi);
}

// Same form with an offset, so phi = 0 gives about 0.19 rather than 1; 30 gives about 14.4.
double sand_ngamma(double phi) {
  return std::pow(10.0, ((f32(7.841e-6f) * phi - f32(1.699e-4f)) * phi + f32(0.06082f)) * phi -
                            f32(0.72497f));
}

void SOISTF(double& ka, double& kl, double& kv, double p, double D, std::span<const float> SOIPAR,
            int model, int option) {
  const auto s = view(SOIPAR);
  if (model == kSoilCoulomb || option == 0) {
    ka = s(1);
    kl = s(2);
    kv = s(3);
    return;
  }
  const double pp = std::max(p, 0.0);
  const double B = width(pp, D);
  const double e = s(16);
  if (model == kSoilSand || model == kSoilClay) {
    double g0 = std::sqrt(static_cast<double>(s(21))) * (f32(2.97f) - e) * (f32(2.97f) - e) /
                (1.0 + e) * std::sqrt(0.75 * s(14) * B);
    // A ratio of 1 is skipped because any power of it is 1.
    if (model == kSoilClay && std::abs(s(18) - 1.0) > f32(0.0001f)) {
      const double ip = s(19);
      double k = ((((f32(1.713e-7f) - f32(1.293e-9f) * ip) * ip - f32(4.519e-5f)) * ip +
                   f32(0.009099f)) *
                  ip);
      k = std::clamp(k, 0.0, 0.5);
      if (ip > 100) k = 0.5;
      g0 *= std::pow(static_cast<double>(s(18)), k);
    }
    kv = f32(0.88f) * g0 / (1.0 - s(15));
  }
  // At zero penetration the contact width, and with it g0, is zero, so the lower bound supplies
  // the stiffness. The upper bound is applied last and wins if the two conflict.
  kv = std::max(kv, static_cast<double>(s(24)));
  kv = std::min(kv, static_cast<double>(s(25)));
  if (option > 0) {
    // Without the bounds on kv this equals 0.76 * (1 + s(15)) * g0, as 0.8636 * 0.88 = 0.76.
    // Derived from kv, it follows the bounds too. A negative option keeps the given axial and
    // lateral values.
    ka = kl = 0.8636363744735718 * (1.0 + s(15)) * (1.0 - s(15)) * kv;
  } else {
    ka = s(1);
    kl = s(2);
  }
}

void VERCAP(double& V, double& KV, double w, double D, double ws, double gw,
            std::span<const float> SOIPAR, int model, int option) {
  (void)ws;
  const auto s = view(SOIPAR);
  const double p = std::max(-w, 0.0);
  const double B = width(p, D);
  // dB/dp times B and times p, finite where B vanishes at p = 0.
  const double BBp = p < D / 2 ? 2.0 * (D - 2.0 * p) : 0.0;
  // From B * B = 4 * (D - p) * p follows B * dB/dp = 2 * (D - 2p). The width is constant from p =
  // D / 2 on, so the derivative is zero there.
  const double Bp = p < D / 2 ? (B > 0 ? BBp / B : 0.0) : 0.0;
  const double gs = s(14);
  if (model == kSoilSand) {
    if (std::abs(option) == 1) {
      const double phi = s(20);
      const double nq = sand_nq(phi), ng = sand_ngamma(phi);
      V = gs * B * (0.5 * B * ng + p * nq);
      KV = gs * (B * nq + p * nq * Bp + ng * BBp);
    } else {
      V = gs * D * D * std::pow(p / (f32(0.037f) * D), f32(1.5f));
      // The factor is the derivative of the line above: 1.5 / 0.037^1.5 = 210.76.
      KV = 210.7602996826172 * gs * D * std::sqrt(p / D);
    }
    return;
  }
  const double su = s(17);
  if (std::abs(option) == 1) {
    const double ep = 400.0 * su / (1.0 - static_cast<double>(s(15)) * s(15));
    const double q = f32(5.14f) * su + gs * p;
    // An elastic line governs until it meets the bearing capacity. At p = 0 both sides are zero
    // and the elastic branch is taken, so the tangent is ep and not zero.
    if (ep * p <= B * q) {
      V = ep * p;
      KV = ep;
    } else {
      V = B * q;
      KV = gs * B + q * Bp;
    }
    return;
  }
  const double S = su / ((gs + gw) * D);
  const double r = p / D;
  // Newton start for r = 0.0071 Q^3.2 + 0.062 Q^0.7, the relation LATPAR uses for zr. The second
  // candidate inverts the 0.062 term alone and is the smaller one at shallow penetration.
  double Q = std::min(f32(3.3794f) * std::pow(p / (f32(0.495f) * D), f32(0.3125f)),
                      std::pow(p / (f32(0.062f) * D), f32(1.4285714f)));
  double fp = 0;
  for (int i = 0; i < 5; ++i) {
    // Derivative of that relation: 0.0071 * 3.2 and 0.062 * 0.7. At p = 0 it is infinite, so Q
    // stays 0 and KV ends as 0.
    fp = f32(0.02272f) * std::pow(Q, f32(2.2f)) + f32(0.0434f) * std::pow(Q, f32(-0.3f));
    Q -= (f32(0.0071f) * std::pow(Q, f32(3.2f)) + f32(0.062f) * std::pow(Q, f32(0.7f)) - r) / fp;
  }
  const double s03 = std::pow(S, f32(0.3f));
  V = su * D * Q / s03;
  KV = su / (fp * s03);
}

// Sets flag to -1 for no contact, 0 for elastic and 1 for plastic loading. IERR is written only on
// failure, so the caller must clear it first; zp and flag then keep their old values.
void UPDSST(double& V, double& KV, double& ka, double& kl, double& kv, double& zp, int& flag,
            double w, double D, double ws, double gw, std::span<const float> SOIPAR, int model,
            int option, int IPRINT, int& IERR) {
  const auto s = view(SOIPAR);
  g_vertical.iterations = 0;
  if (option == 0) {
    SOISTF(ka, kl, kv, 0.0, D, SOIPAR, model, option);
    if (w < zp) {
      V = (zp - w) * kv;
      KV = kv;
      flag = 0;
    } else {
      V = 0;
      KV = 0;
      flag = -1;
    }
    return;
  }
  const double ps = s(22) * D;
  // Above the reference level the pipe is unloaded, but the stiffnesses are still filled in for
  // the friction springs, using at least the penetration s(22) * D.
  if (w >= std::min(zp, 0.0)) {
    SOISTF(ka, kl, kv, std::max(-zp, ps), D, SOIPAR, model, option);
    V = 0;
    KV = 0;
    flag = -1;
    return;
  }
  const double p = std::max(-w, 0.0);
  double vp = 0, kvp = 0;
  VERCAP(vp, kvp, w, D, ws, gw, SOIPAR, model, option);
  SOISTF(ka, kl, kv, ps, D, SOIPAR, model, option);
  if (p * kv < vp) {  // the elastic line from the seafloor governs
    V = p * kv;
    KV = kv;
  } else {
    V = vp;
    KV = kvp;
  }
  // Fixed-point search for the penetration q left after elastic unloading from w, since kv itself
  // depends on q. For w = -0.10, V = 5 and kv = 100 the rebound is 0.05 and q is 0.05.
  double q = std::max(p, ps), qn = q;
  bool converged = false;
  for (int it = 0; it < kMaxUpdIter; ++it) {
    g_vertical.iterations = it + 1;
    SOISTF(ka, kl, kv, q, D, SOIPAR, model, option);
    // Unloading is kept at least as stiff as the loading curve.
    kv = std::max(KV, kv);
    qn = -(V / kv + w);
    if (std::abs(q - qn) < D * 1e-9 / 5) {
      converged = true;
      break;
    }
    q = qn;
  }
  if (!converged) {
    if (IPRINT >= 0) {
      unit_write(IPRINT, "");
      unit_write(IPRINT, std::string(10, ' ') + "**** ERROR IN UPDSST ****");
      unit_write(IPRINT, std::string(10, ' ') + "     Maximum number of iterations exceeded!");
      unit_write(IPRINT, Line().X(10).A("     MXITR = ").I(kMaxUpdIter, 6).str());
    }
    IERR = -1;
    return;
  }
  // In that example zn is -0.05: a stored zp of -0.02 sinks to it, while a zp of -0.08 stays and
  // the force is recomputed on the elastic line from zp.
  const double zn = w + V / kv;
  if (zn < zp - D * 1e-9) {  // plastic: the reference level sinks
    zp = zn;
    flag = 1;
  } else {
    SOISTF(ka, kl, kv, std::max(-zp, ps), D, SOIPAR, model, option);
    V = std::max(zp - w, 0.0) * kv;
    KV = kv;
    flag = 0;
  }
}

// Works on the V, zp and flag UPDSST has just produced. With |Fs| = 10 and z1, z2, z3 at 0.02,
// 0.08 and 0.10 above zp, a first lift by 0.01 gives -5, by 0.05 gives -10 and by 0.09 gives -5.
void SUCTIO(double& V, double& KV, double w, double zp, double& Fs, double& Fr, double& zm,
            int& flag, double D, double ws, double gw, std::span<const float> SOIPAR, int model,
            int option, int suction) {
  const auto s = view(SOIPAR);
  const int mag = std::abs(suction);
  const double B = suction >= 1 ? D : width(std::max(-zp, 0.0), D);
  const double L = mag == 3 ? B : std::min(B, -zp);
  const double E = s(27) * L;
  const double z1 = zp + s(28) * E, z2 = zp + s(29) * E, z3 = zp + E;
  // Beyond z3 the suction is used up, and clearing Fs leaves no peak to carry over.
  if (w >= z3) {
    V = 0;
    KV = 0;
    flag = -1;
    Fs = 0;
    zm = z3;
    return;
  }
  if (flag == 1) {  // plastic penetration in this call
    Fs = std::max(s(26) * V, Fs);
    Fr = std::max(s(30) * Fs, Fr);
    zm = zp;
    return;
  }
  if (!(zp < 0)) return;
  if (mag == 1) {
    double vc = 0, kc = 0;
    VERCAP(vc, kc, zp, D, ws, gw, SOIPAR, model, option);
    Fs = s(26) * vc;
    Fr = s(30) * Fs;
  } else if (mag == 3) {
    Fs = s(26) * static_cast<double>(s(17)) * D;
    Fr = s(30) * Fs;
  }
  double memory = 0, k = 0, F = 0, tangent = 0;
  if (w <= zm) {
    const double k1 = std::abs(Fr) / (z1 - zp), k3 = std::abs(Fr) / (z3 - z2);
    k = std::max(k1, k3);
    memory = k * (zm - w);
    F = std::abs(Fr);
    if (k3 * (z3 - w) < std::abs(Fr)) {
      F = k3 * (z3 - w);
      tangent = k3;
    }
  } else {
    // z2 - z3 is negative, so k3 * (z3 - w) is a pull that fades to zero at z3 and its tangent is
    // negative.
    const double k1 = std::abs(Fs) / (z1 - zp), k3 = std::abs(Fs) / (z2 - z3);
    k = k1;
    memory = k1 * (zm - w);
    F = k1 * (zp - w);
    tangent = k1;
    if (F < -std::abs(Fs)) {
      F = -std::abs(Fs);
      tangent = 0;
    }
    // The negative sign marks Fs and Fr as degraded: magnitudes are used above, but the max with
    // s(26) * V lets new loading replace them.
    if (k3 * (z3 - w) > F) {  // degrading line
      F = k3 * (z3 - w);
      tangent = k3;
      Fs = -std::abs(Fs);
      Fr = -std::abs(Fr);
    }
  }
  double force = 0, kf = 0;
  // The weaker of the curve and the line through zm governs. When the curve does, zm moves to F /
  // k + w so that the line passes through the present point, within zp and z3.
  if (std::abs(F) <= std::abs(memory)) {
    force = F;
    kf = tangent;
    const double d = k > 0 ? (F / k + w) - zm : std::min(w - zm, 0.0);
    zm = std::clamp(zm + d, zp, z3);
  } else {
    force = memory;
    kf = k;
  }
  if (force < 0 || force >= V) {
    V = force;
    KV = kf;
    flag = 1;
  } else {
    Fs = std::max(s(26) * V, Fs);
    Fr = std::max(s(30) * Fs, Fr);
    zm = zp;
  }
}

int updsst_iterations() { return g_vertical.iterations; }

void CHUVST(double& V, double& KV, std::span<double> STATE, double w, double u, double v, double D,
            double ws, double gw, std::span<const float> SOIPAR, int model, int option,
            int update, int suction, int LFRIC, int IPRINT, int& IERR) {
  f1view<double> st(STATE);
  double ka = 0, kl = 0, kv = 0;
  if (model == kSoilCoulomb) {
    SOISTF(ka, kl, kv, 0.0, D, SOIPAR, model, option);
    // With update above 1 the level is set so that a pipe at w = 0 carries exactly its weight ws.
    const double zp = update > 1 ? ws / kv : 0.0;
    V = std::max(zp - w, 0.0) * kv;
    KV = kv;
    st(1) = ka;
    st(2) = kl;
    st(3) = kv;
    st(7) = zp;
    return;
  }
  double zp = st(7);
  int flag = static_cast<int>(std::lround(st(14)));
  int ierr = 0;
  UPDSST(V, KV, ka, kl, kv, zp, flag, w, D, ws, gw, SOIPAR, model, option, IPRINT, ierr);
  if (ierr != 0) {
    if (IPRINT >= 0) {
      unit_write(IPRINT, "");
      unit_write(IPRINT, std::string(10, ' ') + "**** ERROR IN CHUVST ****");
      unit_write(IPRINT, std::string(10, ' ') + "     Error return from UPDSST");
      unit_write(IPRINT, Line().X(10).A("     IERR = ").I(ierr, 6).str());
    }
    IERR = -1;
    return;
  }
  // The trench is at least as deep as the vertical reference level, and words 21 and 22 only grow
  // here.
  st(21) = std::max(-zp, st(21));
  st(22) = std::max(-zp, st(22));
  // Keep the friction force at the stored position under the new stiffness.
  auto move_origin = [](double x, double& x0, double kold, double knew) {
    const double d = x - x0;
    x0 = x - std::copysign(1.0, d) * std::abs(kold * d / knew);
  };
  // Must run before words 1 and 2 are overwritten, as it needs the old stiffness. An offset of
  // 0.02 at stiffness 100 becomes 0.01 at 200, both giving a force of 2. Zero stiffness is skipped
  // to avoid dividing by it.
  if (ka != 0) move_origin(u, st(5), st(1), ka);
  if (kl != 0) move_origin(v, st(6), st(2), kl);
  st(1) = ka;
  st(2) = kl;
  st(3) = kv;
  st(7) = zp;
  if (model == kSoilClay && suction != 0 && LFRIC > 0) {
    double fs = st(29), fr = st(30), zm = st(31);
    SUCTIO(V, KV, w, zp, fs, fr, zm, flag, D, ws, gw, SOIPAR, model, option, suction);
    st(29) = fs;
    st(30) = fr;
    st(31) = zm;
  }
  st(14) = flag;
}

}  // namespace tendra
