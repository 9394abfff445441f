/*
 * Computes surface elevation, particle velocity and acceleration under one regular wave, either
 * linear or Stokes fifth-order, along with the velocities relative to a structure and the vessel
 * responses that go with it. The fifth-order wave is solved once into the blocks KN, OMN, ETA, PHI
 * and WPAR; REGWAV expects these in PAR and hands them to REGKIN for each point. KINPOS and RMCKIN
 * turn water motion into relative velocity per node, while REGRAO and REGWPA interpolate and
 * re-reference transfer functions. Nothing is kept between calls: all data lives in the caller's
 * arrays, and the index tables among them hold one-based numbers.
 */
#include "environment/waves/regular_waves.h"

#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {
// Gravity in feet per second squared: the fifth-order theory is formed in
// feet and seconds and scaled by s = g/32.185.
constexpr float kGravityFeet = 32.185f;
// Depths beyond this many wavelengths count as deep water.
constexpr double kDeepWavelengths = 1.18;
}  // namespace

// Evaluates the series coefficients from kd alone. kd must be positive: at zero sinh vanishes, and
// so does D2 (8 - 11 + 3 = 0), so the quotients are no longer finite. A check on edits is the
// deep-water limit, where B22 tends to 1/2, B33 to 3/8 and C1 to 1. Above a kd of about 44 the
// largest powers overflow a double, which the caller's cap on kd prevents.
Stokes5Coefficients stokes5_coefficients(double kd) {
  const double c = std::cosh(kd);
  const double s = std::sinh(kd);
  const double x = c * c;  // polynomials in c**2
  const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x, x6 = x5 * x, x7 = x6 * x,
               x8 = x7 * x;
  const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s, s6 = s5 * s, s7 = s6 * s,
               s9 = s7 * s2, s10 = s9 * s, s11 = s10 * s, s12 = s11 * s, s13 = s12 * s;
  // For kd > 0, x exceeds 1, so D1 stays above 5 and D2 above 0 and neither divisor changes sign.
  const double D1 = 6.0 * x - 1.0;
  const double D2 = 8.0 * x2 - 11.0 * x + 3.0;
  Stokes5Coefficients k{};
  k.A11 = 1.0 / s;
  k.A13 = -x * (5.0 * x + 1.0) / (8.0 * s5);
  k.A15 = -(1184.0 * x5 - 1440.0 * x4 - 1992.0 * x3 + 2641.0 * x2 - 249.0 * x + 18.0) /
          (1536.0 * s11);
  k.A22 = 3.0 / (8.0 * s4);
  k.A24 = (192.0 * x4 - 424.0 * x3 - 312.0 * x2 + 480.0 * x - 17.0) / (768.0 * s10);
  k.A33 = (13.0 - 4.0 * x) / (64.0 * s7);
  k.A35 = (512.0 * x6 + 4224.0 * x5 - 6800.0 * x4 - 12808.0 * x3 + 16704.0 * x2 - 3154.0 * x +
           107.0) /
          (4096.0 * s13 * D1);
  k.A44 = (80.0 * x3 - 816.0 * x2 + 1338.0 * x - 197.0) / (1536.0 * s10 * D1);
  k.A55 = -(2880.0 * x5 - 72480.0 * x4 + 324000.0 * x3 - 432000.0 * x2 + 163470.0 * x -
            16245.0) /
          (61440.0 * s11 * D1 * D2);
  k.B22 = c * (2.0 * x + 1.0) / (4.0 * s3);
  k.B24 = c * (272.0 * x4 - 504.0 * x3 - 192.0 * x2 + 322.0 * x + 21.0) / (384.0 * s9);
  k.B33 = 3.0 * (8.0 * x3 + 1.0) / (64.0 * s6);
  k.B35 = (88128.0 * x7 - 208224.0 * x6 + 70848.0 * x5 + 54000.0 * x4 - 21816.0 * x3 +
           6264.0 * x2 - 54.0 * x - 81.0) /
          (12288.0 * s12 * D1);
  k.B44 = c * (768.0 * x5 - 448.0 * x4 - 48.0 * x3 + 48.0 * x2 + 106.0 * x - 21.0) /
          (384.0 * s9 * D1);
  k.B55 = (192000.0 * x8 - 262720.0 * x7 + 83680.0 * x6 + 20160.0 * x5 - 7280.0 * x4 +
           7160.0 * x3 - 1800.0 * x2 - 1050.0 * x + 225.0) /
          (12288.0 * s10 * D1 * D2);
  k.C1 = (8.0 * x2 - 8.0 * x + 9.0) / (8.0 * s4);
  k.C2 = (3840.0 * x6 - 4096.0 * x5 - 2592.0 * x4 - 1008.0 * x3 + 5944.0 * x2 - 1830.0 * x +
          147.0) /
         (512.0 * s10 * D1);
  return k;
}

namespace {

// The fifth-order wave without reports: 0, or -1 beyond the breaking limit,
// -2 beyond the range of the series (the search for lambda finds no root,
// or the wavelength is not a number). The outputs are written on 0 only.
int stokes5_wave(float h, float T, float A, float PHI0, float g, float PI, std::span<float> KN,
                 std::span<float> OMN, std::span<float> ETA, std::span<float> PHI,
                 std::span<float> WPAR, int& IDEEP) {
  const float twopi = 2.0f * PI;
  // Lengths are divided by s while times stay in seconds. With g = 9.81, s is 0.3048, so a depth
  // of 30.48 becomes 100.
  const float s = g / kGravityFeet;
  const float H = 2.0f * A / s;
  const float d = h / s;
  // The phase PHI0 is carried as a time shift: PHI0 = PI gives half a period.
  const float t0 = T * PHI0 / twopi;
  const float L0 = kGravityFeet * T * T / twopi;
  // The limit uses the deep-water length whatever the depth. For T = 10, L0 is about 512 and the
  // largest accepted H about 72.7 in scaled lengths.
  if (H / L0 > 0.142f) return -1;
  const double tp = static_cast<double>(twopi);
  double L = L0;
  double lambda = 0.0;
  double k = 0.0;
  double cp = 0.0;
  double Lnew = L0;
  Stokes5Coefficients q{};
  // Fixed-point iteration on the wavelength: L gives kd and the coefficients, these give lambda,
  // and lambda gives the celerity cp and the next L = cp*T. It stops once L changes by no more
  // than 0.1 per cent.
  for (int pass = 1; pass <= 151; ++pass) {
    double kd;
    if (d / L > kDeepWavelengths) {
      kd = tp * kDeepWavelengths;
      // The flag is raised here but never cleared, so the caller's value survives when no pass is
      // deep. Callers set it to 0 beforehand, as stokes5_limit does.
      IDEEP = 1;
    } else {
      kd = tp * d / L;
    }
    q = stokes5_coefficients(kd);
    // The loose solve of pi H/L = lambda + B33 lambda^3 + (B35 + B55) lambda^5
    // that earlier results rely on: steps of 0.8 and 1.15 to |f| <= 0.001.
    // A search that never meets its tolerance has run away from a height
    // the series cannot reach.
    const double target = static_cast<double>(PI) * H / L;
    // The linear term alone gives the starting value; B33 and B35 + B55 then move lambda away from
    // it.
    lambda = target;
    bool found = false;
    for (int it = 1; it <= 501; ++it) {
      const double l2 = lambda * lambda;
      const double f = lambda + q.B33 * l2 * lambda + (q.B35 + q.B55) * l2 * l2 * lambda - target;
      found = std::fabs(f) <= 0.001;
      if (found || it == 501) break;
      // A step down followed by a step up multiplies lambda by 0.92, not 1, so the search does not
      // bounce between the same two values. If f is not a number both comparisons are false, the
      // search runs out, and the result is -2.
      lambda = f > 0.0 ? 0.8 * lambda : 1.15 * lambda;
    }
    if (!found) return -2;
    k = tp / L;
    const double l2 = lambda * lambda;
    // The actual depth is used in tanh even when kd was capped for the coefficients. A negative
    // bracket makes the root not a number, which the next test catches.
    cp = std::sqrt(kGravityFeet * std::tanh(k * d) * (1.0 + q.C1 * l2 + q.C2 * l2 * l2) / k);
    Lnew = cp * T;
    if (!std::isfinite(Lnew) || Lnew <= 0.0) return -2;
    const bool done = std::fabs(Lnew / L - 1.0) <= 0.001;
    L = Lnew;
    if (done) break;
  }
  // The harmonics in KN and OMN use the updated L, whereas ETA and WPAR[0] use the k that the last
  // pass started from.
  const double kf = tp / L;
  const double l1 = lambda, l2 = l1 * l1, l3 = l2 * l1, l4 = l3 * l1, l5 = l4 * l1;
  for (int n = 1; n <= 5; ++n) {
    KN[n - 1] = static_cast<float>(n * kf);
    OMN[n - 1] = static_cast<float>(n * kf * cp);
  }
  // Harmonic n of the elevation is a series in lambda starting at power n, divided by k to give a
  // scaled length. REGKIN multiplies the sum by s.
  ETA[0] = static_cast<float>(l1 / k);
  ETA[1] = static_cast<float>((l2 * q.B22 + l4 * q.B24) / k);
  ETA[2] = static_cast<float>((l3 * q.B33 + l5 * q.B35) / k);
  ETA[3] = static_cast<float>(l4 * q.B44 / k);
  ETA[4] = static_cast<float>(l5 * q.B55 / k);
  const double F = cp * L / tp;
  PHI[0] = static_cast<float>(F * (l1 * q.A11 + l3 * q.A13 + l5 * q.A15));
  PHI[1] = static_cast<float>(F * (l2 * q.A22 + l4 * q.A24));
  PHI[2] = static_cast<float>(F * (l3 * q.A33 + l5 * q.A35));
  PHI[3] = static_cast<float>(F * l4 * q.A44);
  PHI[4] = static_cast<float>(F * l5 * q.A55);
  // The block mixes units: k is per scaled length, but depth and wavelength are back in the
  // caller's units. Readers need s in the last entry to convert between the two.
  WPAR[0] = static_cast<float>(k);
  WPAR[1] = t0;
  WPAR[2] = d * s;
  WPAR[3] = static_cast<float>(L * s);
  WPAR[4] = s;
  return 0;
}

}  // namespace

// Wraps stokes5_wave with messages on LUNIT. H and L0 are formed again because a failed solve
// hands back only its status; the values printed are scaled lengths.
void STOKE5(float h, float T, float A, float PHI0, float g, float PI, std::span<float> KN,
            std::span<float> OMN, std::span<float> ETA, std::span<float> PHI,
            std::span<float> WPAR, int& IDEEP, int LUNIT, int& IERR) {
  IERR = stokes5_wave(h, T, A, PHI0, g, PI, KN, OMN, ETA, PHI, WPAR, IDEEP);
  if (IERR == 0) return;
  const float s = g / kGravityFeet;
  const float H = 2.0f * A / s;
  const float L0 = kGravityFeet * T * T / (2.0f * PI);
  // PRNVAL gets this copy, so whatever it does with its last argument cannot change the IERR
  // returned to the caller.
  int status = IERR;
  if (IERR == -1) {
    ERRRTN("STOKE5", 1000, LUNIT, IERR);
    unit_write(LUNIT, Line().X(7).A("NO WAVES POSSIBLE ; BREAKING LIMIT EXCEEDED").str());
    PRNVAL("WHG   ", H, LUNIT, status);
    PRNVAL("RLNULL", L0, LUNIT, status);
    PRNVAL("H/L0  ", H / L0, LUNIT, status);
    return;
  }
  ERRRTN("STOKE5", 1010, LUNIT, IERR);
  unit_write(LUNIT,
             Line().X(7).A("NO WAVES POSSIBLE ; BEYOND THE RANGE OF THE FIFTH-ORDER SERIES").str());
  PRNVAL("WHG   ", H, LUNIT, status);
  PRNVAL("DEPTH ", h / s, LUNIT, status);
  PRNVAL("PERIOD", T, LUNIT, status);
}

// Runs the full solve into scratch arrays and keeps the status. The phase is passed as zero
// because it only enters the time shift and cannot affect the outcome.
int stokes5_limit(float h, float T, float A, float g, float PI) {
  std::array<float, 5> kn{}, omn{}, eta{}, phi{}, wpar{};
  int ideep = 0;
  return stokes5_wave(h, T, A, 0.0f, g, PI, kn, omn, eta, phi, wpar, ideep);
}

// Returns the breaking amplitude if the series reaches it, otherwise bisects below it. The
// breaking value inverts the test H/L0 = 0.142 with H = 2A/s.
float stokes5_largest_amplitude(float h, float T, float g, float PI) {
  const float s = g / kGravityFeet;
  const float breaking = 0.5f * 0.142f * (kGravityFeet * T * T / (2.0f * PI)) * s;
  if (stokes5_limit(h, T, breaking, g, PI) == 0) return breaking;
  // The waves the series reaches are the amplitudes up to one limit.
  float lo = 0.0f, hi = breaking;
  // hi has always failed and lo has either passed or is still 0, so returning lo never gives an
  // amplitude that was seen to fail.
  for (int it = 0; it < 40 && hi - lo > 1.0e-6f * hi; ++it) {
    const float mid = 0.5f * (lo + hi);
    (stokes5_limit(h, T, mid, g, PI) == 0 ? lo : hi) = mid;
  }
  return lo;
}

// Sums the five harmonics at one point, with XP along the wave direction and HP the height above
// the bed, both in the caller's units. W and DW are positive downwards, so REGWAV flips their
// sign. With IKIN = 0 only the elevation is formed: the velocities stay zero and SUBM and IWET are
// not written.
void REGKIN(int IKIN, float XP, float HP, float T, float& U, float& W, float& DU, float& DW,
            float& SUBM, float& ELEV, int& IWET, int IDEEP, std::span<const float> KN,
            std::span<const float> OMN, std::span<const float> ETA, std::span<const float> PHI,
            std::span<const float> WPAR, int /*LUNIT*/, int& IERR) {
  IERR = 0;
  U = W = DU = DW = 0.0f;
  const float s = WPAR[4];
  const float x1 = XP / s;
  const float z1 = HP / s;
  const float tau = T - WPAR[1];
  // Points more than one wavelength below still water keep zero motion. This also keeps the height
  // above the fictitious bed at 0.18 wavelengths or more when the deep-water flag is set.
  const bool deep = HP < WPAR[2] - WPAR[3];
  float cth[5];
  float sth[5];
  float eta = 0.0f;
  for (int n = 0; n < 5; ++n) {
    const float th = KN[n] * x1 - OMN[n] * tau;
    cth[n] = std::cos(th);
    sth[n] = std::sin(th);
    eta += ETA[n] * cth[n];
  }
  ELEV = s * eta;
  if (IKIN == 0) return;
  if (!deep) {
    const float kp = WPAR[0];
    // With the deep-water flag the decay is measured from a fictitious bed
    // 1.18 wavelengths below the still-water level.
    const float zb = IDEEP == 1 ? z1 - (WPAR[2] - 1.18f * WPAR[3]) / s : z1;
    for (int n = 0; n < 5; ++n) {
      const float nk = static_cast<float>(n + 1) * kp;
      const float a = nk * zb;
      const float ch = std::cosh(a);
      const float sh = std::sinh(a);
      U += KN[n] * PHI[n] * ch * cth[n];
      DU += OMN[n] * KN[n] * PHI[n] * ch * sth[n];
      W -= nk * PHI[n] * sh * sth[n];
      DW += nk * OMN[n] * PHI[n] * sh * cth[n];
    }
  }
  U *= s;
  W *= s;
  DU *= s;
  DW *= s;
  // Positive when the point lies below the instantaneous surface; zero counts as wet. The
  // velocities above are not cut off for dry points.
  SUBM = WPAR[2] + ELEV - HP;
  IWET = SUBM >= 0.0f ? 1 : -1;
}

// Evaluates the wave at NPOINT points whose z is zero at still water and positive upwards.
// ICTRL[5] selects the theory; with a value other than 1 or 2 the output arrays are left as they
// were and IERR is 0.
void REGWAV(std::span<const double> XYZ, double T, std::span<const std::int32_t> ICTRL,
            std::span<const float> PAR, std::span<double> VEL, std::span<double> ACC,
            std::span<double> ETA, float H, int NPOINT, int LUNIT, int& IERR) {
  IERR = 0;
  const int theory = ICTRL[5];
  const int stretch = ICTRL[6];
  const int ideep = ICTRL[8];
  const float period = PAR[0];
  const float omega = PAR[1];
  const float amp = PAR[2];
  const float k = PAR[4];
  const float cb = PAR[30];
  const float sb = PAR[31];
  const float t = static_cast<float>(T);
  if (theory == 1) {
    const float wt = omega * period;
    const float L = wt / k;
    // Below one wavelength in deep water, or below the bed otherwise, the motion is set to zero.
    const float zc = 0.5f * L < H ? -L : -H;
    // With omega * period = 2 pi this means a depth over half a wavelength, or kH > pi. There
    // coth(kH) is at most 1.004, so changing to the exponential hardly shifts the result, and sinh
    // cannot overflow for large kH. The test for k = 0 avoids dividing by sinh(0).
    const bool deep_form = k == 0.0f || k > wt / (2.0f * H);
    const float rsinh = deep_form ? 0.0f : 1.0f / std::sinh(k * H);
    const float wa = omega * amp;
    const float w2a = omega * wa;
    for (int p = 0; p < NPOINT; ++p) {
      const float x = static_cast<float>(XYZ[3 * p]);
      const float y = static_cast<float>(XYZ[3 * p + 1]);
      const float z = static_cast<float>(XYZ[3 * p + 2]);
      const float th = k * (x * cb + y * sb) - omega * t;
      const float sth = std::sin(th);
      const float cth = std::cos(th);
      // The linear wave has its zero crossing at th = 0, while the fifth-order wave in REGKIN has
      // cosine harmonics; the two phase conventions must not be mixed.
      const float eta = -amp * sth;
      ETA[p] = eta;
      double* v = &VEL[3 * static_cast<std::size_t>(p)];
      double* a = &ACC[3 * static_cast<std::size_t>(p)];
      if (z < zc) {
        v[0] = v[1] = v[2] = 0.0;
        a[0] = a[1] = a[2] = 0.0;
        continue;
      }
      // Points at or above this level keep zp = 0 and so take the surface value rather than zero.
      const float surface = stretch == 1 ? 0.0f : eta;
      float zp = 0.0f;
      if (z < surface) {
        switch (stretch) {
          case 1: zp = z; break;
          // Maps the column from bed to surface onto -H to 0. With H = 100, eta = 5 and z = -47.5,
          // zp = 100 * (-52.5) / 105 = -50.
          case 2: zp = H * (z - eta) / (H + eta); break;
          // Shifts the whole profile with the surface, so the bed no longer maps to -H as it does
          // in case 2.
          case 3: zp = z - eta; break;
          default: zp = z < 0.0f ? z : 0.0f; break;
        }
      }
      float fc;
      float fs;
      if (deep_form) {
        fc = fs = std::exp(k * zp);
      } else {
        const float kz = k * (zp + H);
        // Dividing by sinh(kH) makes fs equal 1 at still water, so the vertical velocity there
        // matches the rate of change of eta.
        fc = std::cosh(kz) * rsinh;
        fs = std::sinh(kz) * rsinh;
      }
      const float uh = -wa * fc * sth;
      const float ah = w2a * fc * cth;
      v[0] = uh * cb;
      v[1] = uh * sb;
      v[2] = wa * fs * cth;
      a[0] = ah * cb;
      a[1] = ah * sb;
      a[2] = w2a * fs * sth;
    }
  } else if (theory == 2) {
    const auto KN = PAR.subspan(5, 5);
    const auto OMN = PAR.subspan(10, 5);
    const auto ETAN = PAR.subspan(15, 5);
    const auto PHI = PAR.subspan(20, 5);
    const auto WPAR = PAR.subspan(25, 5);
    for (int p = 0; p < NPOINT; ++p) {
      const float x = static_cast<float>(XYZ[3 * p]);
      const float y = static_cast<float>(XYZ[3 * p + 1]);
      const float z = static_cast<float>(XYZ[3 * p + 2]);
      float u, w, du, dw, subm = 0.0f, elev;
      int wet = 0;
      // z + H is the height above the bed, so H has to agree with the depth held in WPAR[2].
      REGKIN(1, x * cb + y * sb, z + H, t, u, w, du, dw, subm, elev, wet, ideep, KN, OMN, ETAN,
             PHI, WPAR, LUNIT, IERR);
      if (IERR < 0) {
        IERR = -1;
        ERRRTN("REGWAV", 1000, LUNIT, IERR);
        return;
      }
      ETA[p] = elev;
      double* v = &VEL[3 * static_cast<std::size_t>(p)];
      double* a = &ACC[3 * static_cast<std::size_t>(p)];
      v[0] = u * cb;
      v[1] = u * sb;
      v[2] = -w;
      a[0] = du * cb;
      a[1] = du * sb;
      a[2] = -dw;
    }
  }
}

// Forms wave plus current minus structure velocity. VW, VC and VREL are stored by node, three
// values each, but V is stored by equation: IEQ gives the one-based number of a node's first
// component and must be at least 1, since the index is unsigned.
void KINPOS(std::span<double> VREL, std::span<const double> VW, std::span<const double> VC,
            std::span<const double> V, int NNODE, std::span<const std::int32_t> IEQ,
            int /*LUNIT*/, int& IERR) {
  IERR = 0;
  for (int m = 0; m < NNODE; ++m) {
    const std::size_t e = static_cast<std::size_t>(IEQ[m]) - 1;
    for (int j = 0; j < 3; ++j) {
      const std::size_t k = 3 * static_cast<std::size_t>(m) + j;
      VREL[k] = VW[k] + VC[k] - V[e + j];
    }
  }
}

namespace {
inline void cross(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

// Rigid-body motion of the point PNT carried by a body with reference point REF. VV and AV hold
// three translations followed by three rotations; VS, the structure's own velocity, is subtracted
// from VREL only. The centripetal term matters: a rotation of 2 about z with an arm of 1 along x
// gives a velocity of 2 along y and an acceleration of -4 along x.
void RMCPNT(std::span<const double> REF, std::span<const double> PNT, std::span<const double> VV,
            std::span<const double> AV, std::span<const double> VS, std::span<double> VREL,
            std::span<double> ACC) {
  const double d[3] = {PNT[0] - REF[0], PNT[1] - REF[1], PNT[2] - REF[2]};
  double wd[3], ad[3], wwd[3];
  cross(&VV[3], d, wd);
  cross(&AV[3], d, ad);
  cross(&VV[3], wd, wwd);
  for (int j = 0; j < 3; ++j) {
    VREL[j] = VV[j] + wd[j] - VS[j];
    ACC[j] = AV[j] + ad[j] + wwd[j];
  }
}

// Gives nodes inside a column the motion of the vessel that carries it. Nodes outside the level
// range are not touched, so when VREL is shared with KINPOS this has to run afterwards, or its
// values would be overwritten.
void RMCKIN(std::span<const std::int32_t> ICOL, std::span<const std::int32_t> M,
            std::span<const double> LEVELS, std::span<const std::int32_t> NODES,
            std::span<const std::int32_t> IELPOS, std::span<const std::int32_t> IEQ,
            std::span<const std::int32_t> LINES, std::span<const double> VSTAT,
            std::span<const double> VCURR, std::span<const double> XYZ,
            std::span<const double> V, std::span<double> ELEV, std::span<double> ACC,
            std::span<double> VREL, int NCOL) {
  for (int c = 1; c <= NCOL; ++c) {
    const int p = ICOL[c - 1];
    const int vessel = M[p + 1];
    const int nlines = M[p + 2];
    // Each vessel has 18 values: position at 0 to 2, angles from 3, velocity at 6 to 11 and
    // acceleration at 12 to 17.
    const std::size_t rec = 18 * static_cast<std::size_t>(vessel - 1);
    const double zs = VSTAT[rec + 2];
    // The two cosines shorten the column levels to their vertical extent when the vessel is
    // tilted; the range is measured from the static height, not the current one.
    const double f = std::cos(VCURR[rec + 3]) * std::cos(VCURR[rec + 4]);
    const double zlo = zs + f * LEVELS[2 * static_cast<std::size_t>(c - 1)];
    const double zhi = zs + f * LEVELS[2 * static_cast<std::size_t>(c - 1) + 1];
    const std::span<const double> ref = VCURR.subspan(rec, 3);
    const std::span<const double> vv = VCURR.subspan(rec + 6, 6);
    const std::span<const double> av = VCURR.subspan(rec + 12, 6);
    auto visit = [&](int node) {
      const std::size_t n3 = 3 * static_cast<std::size_t>(node - 1);
      const double z = XYZ[n3 + 2];
      if (z < zlo || z > zhi) return;
      RMCPNT(ref, XYZ.subspan(n3, 3), vv, av,
             V.subspan(static_cast<std::size_t>(IEQ[node - 1]) - 1, 3), VREL.subspan(n3, 3),
             ACC.subspan(n3, 3));
      // The elevation is the vessel's vertical displacement from its static position, the same for
      // each node of the column.
      ELEV[static_cast<std::size_t>(node - 1)] = VCURR[rec + 2] - zs;
    };
    for (int l = 0; l < nlines; ++l) {
      const int line = M[p + 3 + l];
      const int e1 = LINES[2 * static_cast<std::size_t>(line - 1)];
      const int e2 = LINES[2 * static_cast<std::size_t>(line - 1) + 1];
      // The first node of the line is visited by itself, since its number need not adjoin those of
      // the inner nodes.
      visit(NODES[IELPOS[e1 - 1] - 1]);
      if (e2 > e1) {
        const int first = NODES[IELPOS[e1] - 1];
        const int last = NODES[IELPOS[e2 - 1] - 1];
        // Relies on the inner nodes, from the start of element e1 + 1 to the start of element e2,
        // being numbered consecutively.
        for (int node = first; node <= last; ++node) visit(node);
      }
      // The last node of e2 sits just before the start of the next element, so IELPOS needs one
      // entry beyond the last element. If element 7 starts at position 13, the last node of
      // element 6 is at position 12.
      visit(NODES[IELPOS[e2] - 2]);
    }
  }
}

// Interpolates the six complex components at one direction and frequency, real and imaginary parts
// separately. TRF runs over direction fastest, then frequency, then component. WORK holds 2*ND*NF
// values for the two parts, and the remainder is scratch for INTPO2. On an error, components
// already done stay in RAO and the others are zero.
void REGRAO(float OMEGA, float THETA, std::span<std::complex<float>> RAO, std::span<float> DIRS,
            std::span<float> FREQS, std::span<const std::complex<float>> TRF, int ND, int NF,
            std::span<float> WORK, int LUNIT, int& IERR) {
  IERR = 0;
  for (int j = 0; j < 6; ++j) RAO[j] = {0.0f, 0.0f};
  const std::size_t n = static_cast<std::size_t>(ND) * NF;
  std::span<float> re = WORK.subspan(0, n);
  std::span<float> im = WORK.subspan(n, n);
  std::span<float> rest = WORK.subspan(2 * n);
  const float xi[1] = {THETA};
  const float yi[1] = {OMEGA};
  for (int j = 1; j <= 6; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      re[i] = TRF[(j - 1) * n + i].real();
      im[i] = TRF[(j - 1) * n + i].imag();
    }
    float vr = 0.0f;
    float vi = 0.0f;
    INTPO2(1, 1, ND, ND, DIRS, NF, FREQS, re, 1, 1, xi, 1, yi, std::span<float>(&vr, 1), rest, 0,
           LUNIT, IERR);
    // The label tells which call failed: for component 3 it is 1050 for the real part and 1060 for
    // the imaginary part.
    int label = 1010 + 20 * (j - 1);
    if (IERR == 0) {
      INTPO2(1, 1, ND, ND, DIRS, NF, FREQS, im, 1, 1, xi, 1, yi, std::span<float>(&vi, 1), rest,
             0, LUNIT, IERR);
      label = 1020 + 20 * (j - 1);
    }
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("REGRAO", label, LUNIT, IERR);
      unit_write(LUNIT, Line().A("TRANSFER FUNCTION DIRECTION").I(j, 5).str());
      unit_write(LUNIT, "");
      return;
    }
    RAO[j - 1] = {vr, vi};
  }
  // The first table entries are overwritten so that DIRS, FREQS and RAO together form a table with
  // ND = NF = 1. The original grid is altered, so another interpolation needs fresh tables.
  DIRS[0] = THETA;
  FREQS[0] = OMEGA;
}

// Changes TRF in place: rotations are multiplied by the wave number, horizontal pairs are turned
// through the heading POS[5], and the phase is optionally moved to the position in POS. A second
// call on the same table would apply it all again.
void REGWPA(std::span<const double> POS, std::span<const float> DIRS,
            std::span<const float> FREQS, std::span<const float> ENV,
            std::span<std::complex<float>> TRF, int ND, int NF, int ITHEORY, float A, int ISHIFT,
            int LUNIT, int& IERR) {
  IERR = 0;
  const float beta = static_cast<float>(POS[5]);
  const float x = static_cast<float>(POS[0]);
  const float y = static_cast<float>(POS[1]);
  const float h = ENV[0];
  const float g = ENV[4];
  const float pi = ENV[5];
  const float cb = std::cos(beta);
  const float sb = std::sin(beta);
  const std::size_t n = static_cast<std::size_t>(ND) * NF;
  for (int i = 0; i < NF; ++i) {
    const float w = FREQS[i];
    float k;
    if (ITHEORY == 1) {
      k = WAVNUM(pi, w, g, h, LUNIT);
    } else {
      const float T = 6.2831855f / w;
      // Beyond the breaking limit or the range of the series the
      // fifth-order wave does not exist; such frequencies of the table take
      // the linear wave number. The analysed wave itself is refused at the
      // set-up.
      std::array<float, 5> kn{}, omn{}, eta{}, phi{}, wpar{};
      int ideep = 0;
      if (stokes5_wave(h, T, A, 0.0f, g, pi, kn, omn, eta, phi, wpar, ideep) == 0) {
        // WPAR[0] is per scaled length; dividing by s gives the wave number in the caller's units,
        // as the phase shift below needs.
        k = wpar[0] / wpar[4];
      } else {
        k = WAVNUM(pi, w, g, h, LUNIT);
      }
    }
    for (int d = 0; d < ND; ++d) {
      std::complex<float>* c = &TRF[static_cast<std::size_t>(i) * ND + d];
      auto at = [&](int j) -> std::complex<float>& { return c[(j - 1) * n]; };
      for (int j = 4; j <= 6; ++j) at(j) *= k;
      // Both components are copied first, because at(1) is overwritten before at(2) is formed.
      // Components 3 and 6 lie along the axis of rotation and do not change.
      const std::complex<float> x1 = at(1), x2 = at(2);
      at(1) = x1 * cb - x2 * sb;
      at(2) = x1 * sb + x2 * cb;
      const std::complex<float> r1 = at(4), r2 = at(5);
      at(4) = r1 * cb - r2 * sb;
      at(5) = r1 * sb + r2 * cb;
      if (ISHIFT == 1) {
        // The shift is the wave phase at the vessel's position: k = 0.04 and x = 25 with direction
        // 0 give -1 radian.
        const float ph = -k * (x * std::cos(DIRS[d]) + y * std::sin(DIRS[d]));
        const std::complex<float> e(std::cos(ph), std::sin(ph));
        for (int j = 1; j <= 6; ++j) at(j) *= e;
      }
    }
  }
}

// Reads an entry by its one-based index; i must lie between 1 and the length of IA, which is not
// checked.
std::int32_t IVALAT(std::span<const std::int32_t> IA, int i) { return IA[i - 1]; }

}  // namespace tendra
