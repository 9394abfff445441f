/*
 * Solves single line elements and marches whole segments from a node of known tension and
 * direction to the next. CATSG2 drives the flexible segments: it estimates a chord direction,
 * resolves weight and drag on it, and lets CATELA, CATLOD or CATEL1 return the far end, whose
 * tension, position and direction start the next element. ENDEL1 starts a line at a free end,
 * STIFEL replaces a segment by a rigid bar, and ADDBUO carries the tension vector across a loaded
 * node. Results go into the caller's node arrays; statuses of -10 and below mark soft failures
 * whose messages depend on IPRI.
 */
#include "static_module/analysis/catenary_elements.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"
#include "static_module/analysis/catenary_angles.h"

namespace tendra {

namespace {

constexpr float kPi = 3.14159265F;
constexpr float kTwoPi = 6.28318531F;
constexpr float kHalfPi = 1.57079633F;
constexpr float kDeg = 57.29578F;

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

// Linear interpolation of one value in the table (X, Y) of N points; ICHECK
// 0 checks the table first and is set to 1 by the check.
float interpolate(std::span<const float> Y, std::span<const float> X, int N, float x, int& icheck,
                  int unit, int& IERR) {
  float y = 0.0F;
  LININT(Y, std::span<float>(&y, 1), X, std::span<const float>(&x, 1), N, 1, icheck, unit, IERR);
  return y;
}

// Strain of the tension T: T/EA or the table (tensions TTAB, strains EPSTAB).
float strain_of(float T, int IEA, float EA, std::span<const float> TTAB,
                std::span<const float> EPSTAB, int& icheck, int unit, int& IERR) {
  if (IEA < 2) return T / EA;
  return interpolate(EPSTAB, TTAB, IEA, T, icheck, unit, IERR);
}

// Current velocity at the height z: uniform for NCUR = 1, interpolated inside
// the level range for NCUR >= 2 and 0 outside it, 0 without current.
float current_at(float z, int NCUR, std::span<const float> VCUR, std::span<const float> ZCUR,
                 int& icheck, int unit, int& IERR) {
  if (NCUR <= 0) return 0.0F;
  if (NCUR == 1) return VCUR[0];
  const auto last = static_cast<std::size_t>(NCUR - 1);
  // Heights outside the levels are answered here, so the interpolation is only asked for points
  // within the table.
  if (z < ZCUR[0] || z > ZCUR[last]) return 0.0F;
  return interpolate(VCUR, ZCUR, NCUR, z, icheck, unit, IERR);
}

// One turn is enough for its callers as long as PHI1 is itself wrapped: each step subtracts an
// arcsine of at most pi/2.
float wrap_once(float a) {
  if (a > kPi) return a - kTwoPi;
  if (a < -kPi) return a + kTwoPi;
  return a;
}

void impossible_input(int unit, float SSEG, int NSEL, int blanks) {
  for (int i = 0; i < blanks; ++i) unit_write(unit, "");
  put(unit, Line().X(3).A("IMPOSSIBLE INPUT DATA :"));
  unit_write(unit, "");
  put(unit, Line().X(3).A("SSEG   = ").E(SSEG, 10, 4));
  put(unit, Line().X(3).A("NSEL   = ").I(NSEL, 5));
}

}  // namespace

void CATEL1(float PHI1, float T1, float X1, float Z1, float S, float QT, float QNW, float QND,
            int IEA, float EA, std::span<const float> EPSTAB, std::span<const float> TTAB,
            int ICOOR, int ICHORD, float& CHORD, float& PSI, float& PHI2, float& T2, float& X2,
            float& Z2, int IPRI, int unit, int& IERR) {
  IERR = 0;
  // A load along the line direction relieves the far end: T1 = 100, QT = 2 and S = 10 give T2 =
  // 80. Both tensions must stay positive because they are divisors further down.
  T2 = T1 - QT * S;
  if (T1 <= 0.0F || T2 <= 0.0F) {
    IERR = -10;
    if (IPRI == 1) {
      ERRRTN("CATEL1", 7000, unit, IERR);
      unit_write(unit, "");
      put(unit, Line().X(7).A("TOO LOW TENSION "));
      unit_write(unit, "");
      put(unit, Line().X(7).A("T1    = ").E(T1, 10, 4));
      put(unit, Line().X(7).A("T2    = ").E(T2, 10, 4));
      put(unit, Line().X(7).A("S     = ").E(S, 10, 4));
      put(unit, Line().X(7).A("QT    = ").E(QT, 10, 4));
    }
    return;
  }
  const float Tm = 0.5F * (T1 + T2);
  // A value of 1 tells the interpolation that the strain table has already been checked, so a
  // caller must have done that before the first element.
  int icheck = 1;
  const float eps = strain_of(Tm, IEA, EA, TTAB, EPSTAB, icheck, unit, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRRTN("CATEL1", 7020, unit, IERR);
    return;
  }
  const float E = 1.0F + eps;
  // QNW acts per unstretched length and is divided by the stretch, while QND already refers to
  // stretched length. FN is therefore QN times the stretched length E*S.
  const float QN = QNW / E + QND;
  const float FN = QNW * S + QND * S * E;
  const float h = 0.5F * FN;
  const float r = h / Tm;
  // The exact form is the chord of a catenary with tension Tm at its middle. The limit on r also
  // keeps QN = 0 out of the division, since r is then 0 and the series form is used. With S = 10,
  // QN = 2 and Tm = 100 the series shortens the chord by a fraction of about 0.0017.
  if (ICHORD == 1 && std::fabs(r) >= 0.001F) {
    CHORD = (2.0F * Tm / QN) * std::log(r + std::sqrt(1.0F + r * r));
  } else {
    CHORD = E * S * (1.0F - S * S * QN * QN / (24.0F * Tm * Tm));
  }
  const float sin1 = h / T1;
  const float sin2 = h / T2;
  // Holds the first sine beyond 1, for which no arcsine exists, and doubles as the failure flag: 0
  // means both ends are possible.
  const float bad = std::fabs(sin1) > 1.0F ? sin1 : (std::fabs(sin2) > 1.0F ? sin2 : 0.0F);
  if (bad != 0.0F) {
    IERR = -11;
    if (IPRI == 1) {
      ERRRTN("CATEL1", 7010, unit, IERR);
      unit_write(unit, "");
      put(unit, Line().X(7).A("ELEMENT DEFORMATION LIMIT EXEEDED"));
      unit_write(unit, "");
      const std::pair<std::string_view, float> values[] = {
          {"T1    = ", T1},  {"T2    = ", T2},  {"S     = ", S},   {"EPS   = ", eps},
          {"QNW   = ", QNW}, {"QND   = ", QND}, {"QN    = ", QN},  {"FN    = ", FN},
          {"SINALF= ", bad}};
      for (const auto& [name, v] : values) put(unit, Line().X(7).A(name).E(v, 10, 4));
    }
    return;
  }
  // Half the normal load is carried at each end, so the line turns once from the start to the
  // chord and once more from the chord to the end. T1 = 100, T2 = 80 and h = 10 give sines 0.1 and
  // 0.125, a total turn of about 0.226 rad.
  PSI = wrap_once(PHI1 - std::asin(sin1));
  PHI2 = wrap_once(PSI - std::asin(sin2));
  // With ICOOR = 0 the arguments X2 and Z2 keep their old values.
  if (ICOOR != 0) {
    X2 = X1 + CHORD * std::sin(PSI);
    Z2 = Z1 + CHORD * std::cos(PSI);
  }
}

void CATELA(float& T1, float H, float V1, float q, float S, float EA, float& T2, float& H2,
            float& V2, float& DX, float& DZ) {
  // A negative load is the mirror problem: the frame turned half a turn.
  const bool mirror = q < 0.0F;
  const float h = mirror ? -H : H;
  const float v1 = mirror ? -V1 : V1;
  const float qa = std::fabs(q);
  // Equilibrium along the load: qa = 2, S = 10 and v1 = -40 give v2 = 60. Only this component
  // changes along the element, h stays constant.
  const float v2 = qa * S - v1;
  T1 = std::sqrt(h * h + v1 * v1);
  T2 = std::sqrt(h * h + v2 * v2);
  const float r = qa * S / (T1 + T2);
  float dx = 0.0F;
  float dz = 0.0F;
  // The closed form divides by qa, so a load that is small against the tensions, zero included,
  // takes a nearly straight element instead. Its direction is the sum of the unit tension vectors
  // at the two ends.
  if (r < 1.0e-4F) {
    const float cx = -(h / T1 + h / T2);
    const float cz = v2 / T2 - v1 / T1;
    const float n = std::sqrt(cx * cx + cz * cz);
    const float L = S * (1.0F + (T1 + T2) / (2.0F * EA));
    // Only the load component across the element causes sag; t*t/6 is the leading term of the
    // shortening from arc to chord.
    const float t = r * cx / n;
    const float K = L * (1.0F - t * t / 6.0F);
    dx = K * cx / n;
    dz = K * cz / n;
  } else {
    dz = ((T2 - T1) / qa) * (1.0F + (T1 + T2) / (2.0F * EA));
    // Two equal forms of the log argument; each avoids the cancellation of
    // the other near a vertical element. T - V with V > 0 is taken as
    // H^2/(T + V) (and T + V with V < 0 as H^2/(T - V)), equal in exact
    // arithmetic but free of cancellation when H is small.
    float Q = 0.0F;
    if (v2 / T2 <= -0.9F && v1 / T1 >= 0.9F) {
      Q = (T1 + v1) / (T2 - v2);
    } else {
      const float num = v2 >= 0.0F ? T2 + v2 : h * h / (T2 - v2);
      const float den = v1 <= 0.0F ? T1 - v1 : h * h / (T1 + v1);
      // The floor keeps the quotient finite when h is zero or tiny and v1 is positive, where den
      // would vanish.
      Q = num / std::max(den, 1.0e-8F * T1);
    }
    // With h = 0 the element is vertical. Q can then be zero, and zero times its infinite
    // logarithm would be NaN, hence the explicit 0.
    dx = h == 0.0F ? 0.0F : -h * (S / EA + std::log(Q) / qa);
  }
  // The end force follows from equilibrium with the caller's own signs, so only the projections
  // have to be turned back from the mirrored frame.
  H2 = -H;
  V2 = q * S - V1;
  DX = mirror ? -dx : dx;
  DZ = mirror ? -dz : dz;
}

void CATLOD(float PHI1, float T1, float S, float QT, float QN, float PHIE, int IEA, float& EA,
            std::span<const float> EPSTAB, std::span<const float> TTAB, float& CHORD, float& PSI,
            float& PHI2, float& T2, int /*unit*/, int& IERR) {
  if (IEA >= 2) EA = 1.0F / TABSLP(TTAB, EPSTAB, IEA, T1);
  // theta0 is the direction of the first frame axis, a quarter turn from the resultant load, so
  // that the load points along the negative second axis as CATELA expects. A purely normal load
  // leaves the axis on PHIE; without load PHIE is taken directly.
  const float theta0 = (QT == 0.0F && QN == 0.0F) ? PHIE : ANGDIF(PHIE, std::atan2(QT, QN));
  const float beta = ANGDIF(PHI1, theta0);
  // The force on the element at node 1 is opposite to the line tension there, which gives these
  // signs in the turned frame.
  const float H = -T1 * std::cos(beta);
  const float V1 = T1 * std::sin(beta);
  const float q = std::sqrt(QT * QT + QN * QN);
  float t1 = 0.0F, H2 = 0.0F, V2 = 0.0F, DX = 0.0F, DZ = 0.0F;
  CATELA(t1, H, V1, q, S, EA, T2, H2, V2, DX, DZ);
  CHORD = std::sqrt(DX * DX + DZ * DZ);
  // Frame angles run from the first axis toward the second, opposite to the sense of phi, so they
  // are subtracted from theta0 to return to the global direction.
  PSI = ANGWRP(theta0 - std::atan2(DZ, DX));
  PHI2 = ANGWRP(theta0 - std::atan2(V2, H2));
  IERR = 0;
}

void CATSG2(std::span<const float> LOAD, int IEA, float EA, std::span<const float> TTAB,
            std::span<const float> EPSTAB, float SSEG, int NSEL, float ZSURF, int NCUR,
            std::span<const float> VCUR, std::span<const float> ZCUR, float PHI1, int IDIR,
            int& NOINT, int IEST, int MODEL, int ISTORE, std::span<float> COOR,
            std::span<float> TENS, std::span<float> PHI, float& PHI2, int& IFAIL, int IPRI,
            int unit, int& IERR) {
  IERR = 0;
  IFAIL = 0;
  if (SSEG <= 0.0F || NSEL <= 0 || (IEA == 1 && EA <= 0.0F)) {
    IERR = -2;
    ERRRTN("CATSG2", 7010, unit, IERR);
    unit_write(unit, "");
    impossible_input(unit, SSEG, NSEL, 1);
    put(unit, Line().X(3).A("IEA    = ").I(IEA, 5));
    put(unit, Line().X(3).A("EA     = ").E(EA, 10, 4));
    return;
  }
  const f1view<float> coor(COOR), tens(TENS), phi(PHI);
  const float W = LOAD[0], B = LOAD[1], DN = LOAD[2], DT = LOAD[3];
  const float S = SSEG / static_cast<float>(NSEL);
  float vcur = NCUR == 1 ? VCUR[0] : 0.0F;
  const int step = IDIR == -1 ? -1 : 1;
  const int n0 = IDIR == -1 ? NSEL + 1 : 1;
  NOINT = std::max(NOINT, 1);
  if (ISTORE == 1) phi(n0) = PHI1;
  // Zero makes the first strain lookup check the table; CATEL1 later relies on that check.
  int icheck = 0;
  const float eps0 = strain_of(tens(n0), IEA, EA, TTAB, EPSTAB, icheck, unit, IERR);
  const float z1seg = coor(3 * n0);
  // The stretched length, from the strain at the start tension, bounds how far the segment can
  // reach up or down. It decides below whether the whole segment stays dry or fully submerged.
  const float esseg = (1.0F + eps0) * SSEG;
  // With a single pass no iteration improves the first chord estimate, so it gets an explicit
  // correction in the loop.
  const bool midcorr = MODEL <= 1 && NOINT <= 1;
  const bool in_air = z1seg - esseg >= ZSURF;
  // Entry coordinates are carried along separately because the march overwrites COOR, while IEST =
  // 1 needs the old shape for its estimates.
  float x_old1 = coor(3 * n0 - 2), z_old1 = coor(3 * n0);
  float phi1 = PHI1;
  float phi2 = PHI1;
  int n1 = n0;

  // Soft statuses such as -11 reach the caller unchanged and print only with IPRI = 1; harder ones
  // always print and are reduced to -1. IFAIL takes the node at which the march stands.
  const auto fail = [&](int status) {
    IFAIL = n1;
    IERR = status;
    if (IPRI == 1 || status > -10) {
      ERRRTN("CATSG2", 7000, unit, IERR);
      unit_write(unit, "");
      unit_write(unit, "");
      put(unit, Line().X(3).A("ERROR IN CATENARY CALCULATIONS FOR LOCAL ").A("ELEMENT NO : ").I(
                        n1, 8));
      unit_write(unit, "");
      put(unit, Line().X(3).A(" CATSG2 PARAMETERS BY ERROR RETURN FROM ").A("ROUTINE CATEL1"));
      unit_write(unit, "");
      put(unit, Line().X(3).A("NCUR   = ").I(NCUR, 5));
      put(unit, Line().X(3).A("NOINT  = ").I(NOINT, 5));
      put(unit, Line().X(3).A("IDIR   = ").I(IDIR, 5));
      put(unit, Line().X(3).A("SSEG   = ").E(SSEG, 10, 4));
      put(unit, Line().X(3).A("ESSEG  = ").E(esseg, 10, 4));
      put(unit, Line().X(3).A("Z1SEG  = ").E(z1seg, 10, 4));
      put(unit, Line().X(3).A("VCUR   = ").E(vcur, 10, 4));
      put(unit, Line().X(3).A("ZSURF  = ").E(ZSURF, 10, 4));
    }
    if (status > -10) IERR = -1;
  };
  if (IERR < 0) return fail(IERR);

  for (int k = 1; k <= NSEL; ++k, n1 += step) {
    const int n2 = n1 + step;
    const float T1 = tens(n1);
    const float x1 = coor(3 * n1 - 2);
    const float z1 = coor(3 * n1);
    float phie = phi1;
    float x_old2 = 0.0F, z_old2 = 0.0F;
    if (IEST == 1) {
      x_old2 = coor(3 * n2 - 2);
      z_old2 = coor(3 * n2);
      phie = std::atan2(x_old2 - x_old1, z_old2 - z_old1);
    }
    // Moves the start direction toward the chord by half the normal weight over the tension:
    // sin(phie) = 1, W - B = 2, S = 10 and T1 = 100 give 0.1 rad.
    if (midcorr) phie -= std::sin(phie) * (W - B) * S / (2.0F * T1);

    // Submerged fraction of the element.
    const float dz = S * std::cos(phie);
    float f = 1.0F;
    if (ZSURF >= z1seg + esseg) {
      f = 1.0F;
    } else if (ZSURF <= z1) {
      f = 0.0F;
      // Started at or above the surface, the element is wet only if it points down through it: z1
      // = 4, dz = -10 and ZSURF = 0 give f = 1 - 0.4 = 0.6.
      if (ZSURF > z1 - S && std::fabs(phie) >= kHalfPi && z1 + dz <= ZSURF && dz != 0.0F) {
        f = 1.0F - (ZSURF - z1) / dz;
      }
    } else if (ZSURF < z1 + S && std::fabs(phie) <= kHalfPi && ZSURF < z1 + dz && dz != 0.0F) {
      // Started below and rising through the surface, the wet part comes first: z1 = -3, dz = 10
      // and ZSURF = 0 give f = 0.3.
      f = (ZSURF - z1) / dz;
    }
    const float Wf = W - f * B;

    float T2 = 0.0F, x2 = 0.0F, z2 = 0.0F;
    int ierr = 0;
    // Without drag the load is vertical whatever the chord direction, so one closed solution is
    // enough and no passes are needed.
    if (in_air || f <= 1.0e-4F || NCUR <= 0) {
      float ea = EA;
      if (IEA >= 2) ea = 1.0F / TABSLP(TTAB, EPSTAB, IEA, T1);
      // The global x and z axes serve as the CATELA frame, so DX and DZ need no rotation; the
      // minus signs turn the line tension into the force on the element.
      const float H = -T1 * std::sin(phi1);
      const float V1 = -T1 * std::cos(phi1);
      float t1 = 0.0F, H2 = 0.0F, V2 = 0.0F, DX = 0.0F, DZ = 0.0F;
      CATELA(t1, H, V1, Wf, S, ea, T2, H2, V2, DX, DZ);
      phi2 = std::atan2(H2, V2);
      x2 = x1 + DX;
      z2 = z1 + DZ;
    } else {
      if (NCUR >= 2) {
        // The velocity is taken once, at the estimated mid height, and stays fixed during the
        // passes.
        const float zm = z1 + 0.5F * S * std::cos(phie);
        vcur = current_at(zm, NCUR, VCUR, ZCUR, icheck, unit, ierr);
        if (ierr < 0) return fail(ierr);
      }
      const float DNf = std::fabs(vcur) * DN * f;
      const float DTf = std::fabs(vcur) * DT * f;
      float chord = 0.0F, psi = phie, dprev = 0.0F;
      // Each pass resolves the loads on the current chord estimate and takes the returned chord
      // direction as the next one. Running out of passes is no error; the last solution is used.
      for (int pass = 1; pass <= NOINT; ++pass) {
        const float s = std::sin(phie), c = std::cos(phie);
        const float QT = DTf * std::fabs(s) * vcur * s - Wf * c;
        const float QNW = Wf * s;
        const float QND = DNf * std::fabs(c) * vcur * c;
        if (MODEL == 2) {
          // CATLOD overwrites its stiffness argument, so it gets a copy and the caller's EA stays
          // valid for later elements.
          float ea = EA;
          CATLOD(phi1, T1, S, QT, QNW + QND, phie, IEA, ea, EPSTAB, TTAB, chord, psi, phi2, T2,
                 unit, ierr);
        } else {
          float xd = 0.0F, zd = 0.0F;
          // ICOOR = 0 leaves xd and zd unused; the end point is formed once after the passes, in
          // the same way for both models.
          CATEL1(phi1, T1, x1, z1, S, QT, QNW, QND, IEA, EA, EPSTAB, TTAB, 0, MODEL, chord, psi,
                 phi2, T2, xd, zd, IPRI, unit, ierr);
        }
        if (ierr < 0) return fail(ierr);
        const float d = std::fabs(ANGDIF(phie, psi));
        if (d <= 1.0e-7F) break;
        // Also stop when the change no longer shrinks and is below about 0.035 rad; larger swings
        // continue until NOINT.
        if (pass >= 2 && d >= dprev && d <= 0.0349065848F) break;
        phie = psi;
        dprev = d;
      }
      x2 = x1 + chord * std::sin(psi);
      z2 = z1 + chord * std::cos(psi);
    }
    tens(n2) = T2;
    coor(3 * n2 - 2) = x2;
    coor(3 * n2) = z2;
    if (ISTORE == 1) phi(n2) = phi2;
    phi1 = phi2;
    if (IEST == 1) {
      x_old1 = x_old2;
      z_old1 = z_old2;
    }
  }
  PHI2 = phi2;
}

void ENDEL1(std::span<const float> LOAD, std::span<float> COOR, float SSEG, int NSEL, int NCUR,
            int IDIR, std::span<const float> VCUR, std::span<const float> ZCUR,
            std::span<float> TENS, float& PHI, float EA, std::span<const float> EPSTAB,
            std::span<const float> TTAB, int IEA, int unit, int& IERR) {
  IERR = 0;
  if (SSEG <= 0.0F || NSEL <= 0) {
    IERR = -1;
    ERRRTN("ENDEL1", 7005, unit, IERR);
    impossible_input(unit, SSEG, NSEL, 3);
    return;
  }
  const f1view<float> coor(COOR), tens(TENS);
  const float Ws = LOAD[0] - LOAD[1];
  const float DN = LOAD[2], DT = LOAD[3];
  const float S = SSEG / static_cast<float>(NSEL);
  const int step = IDIR == -1 ? -1 : 1;
  const int nf = IDIR == -1 ? NSEL + 1 : 1;
  int icheck = 0;
  // The velocity at the free end is applied to the whole segment, which keeps it straight with one
  // direction for all elements.
  const float v = current_at(coor(3 * nf), NCUR, VCUR, ZCUR, icheck, unit, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRRTN("ENDEL1", 7000, unit, IERR);
    return;
  }
  // The free end hangs where the normal drag balances the normal weight.
  float phi = 0.0F;
  const bool still = v == 0.0F || DN == 0.0F;
  // Zero normal load requires s*s + 2*r*s - 1 = 0 for the sine s of the inclination. With r = 0.75
  // its positive root is 1.25 - 0.75 = 0.5, that is 30 degrees from the vertical, with a sign
  // opposite to the velocity.
  const float r = still ? 0.0F : Ws / (2.0F * v * v * DN);
  if (Ws > 0.0F) {
    if (!still) {
      phi = std::asin(std::sqrt(r * r + 1.0F) - r);
      if (v > 0.0F) phi = -phi;
    }
  } else if (still) {
    // Without effective drag a buoyant or weightless segment runs straight down from its free end.
    phi = kPi;
  } else {
    // Here r is zero or negative, so the root is at most 1; the minimum keeps rounding from
    // pushing it outside the range of the arcsine.
    phi = std::asin(std::min(std::sqrt(r * r + 1.0F) + r, 1.0F));
    phi = v > 0.0F ? phi - kPi : kPi - phi;
  }
  const float s = std::sin(phi), c = std::cos(phi);
  // The magnitude is used so that tension can only grow from zero at the free end, whichever way
  // the tangential load acts.
  const float dT = S * std::fabs(DT * std::fabs(v * s) * v * s - Ws * c);
  tens(nf) = 0.0F;
  int nostrain = 1;
  for (int k = 1, n = nf; k <= NSEL; ++k, n += step) {
    const int m = n + step;
    tens(m) = tens(n) + dT;
    const float eps =
        strain_of(0.5F * (tens(n) + tens(m)), IEA, EA, TTAB, EPSTAB, nostrain, unit, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRRTN("ENDEL1", 7000, unit, IERR);
      return;
    }
    coor(3 * m - 2) = coor(3 * n - 2) + (1.0F + eps) * S * s;
    coor(3 * m) = coor(3 * n) + (1.0F + eps) * S * c;
  }
  PHI = phi;
}

void STIFEL(std::span<const float> LOAD, std::span<float> COOR, std::span<float> TENS, float AT1,
            float SSEG, float ALIM, int MAXINT, int NCUR, int NSEL, std::span<const float> VCUR,
            std::span<const float> ZCUR, int IDIR, float& ALFCO, float& PHI2, int& NITER,
            float& DALF, int IPRI, int unit, int& IERR) {
  IERR = 0;
  NITER = 0;
  DALF = 0.0F;
  if (SSEG <= 0.0F || NSEL <= 0) {
    IERR = -1;
    ERRRTN("STIFEL", 7005, unit, IERR);
    impossible_input(unit, SSEG, NSEL, 3);
    return;
  }
  const f1view<float> coor(COOR), tens(TENS);
  const float W = LOAD[0], B = LOAD[1], DN = LOAD[2], DT = LOAD[3];
  const float Ws = W - B;
  const float L = SSEG;
  const float S = L / static_cast<float>(NSEL);
  const int step = IDIR == -1 ? -1 : 1;
  const int n0 = IDIR == -1 ? NSEL + 1 : 1;
  const float T1 = tens(n0);
  const float z1 = coor(3 * n0);
  float v = NCUR == 1 ? VCUR[0] : 0.0F;
  int icheck = 0;

  const auto too_low = [&]() {
    IERR = -10;
    if (IPRI != 1) return;
    ERRRTN("STIFEL", 7020, unit, IERR);
    put(unit, Line().X(3).A(" TOO LOW TENSION IN STIFF ELEMENT,NO EQULIBRIUM").A(" POSITION FOUND"));
    unit_write(unit, "");
    put(unit, Line().X(3).A("Tension at element node 1 , T1    = ").G(T1, 10, 4));
    put(unit, Line().X(3).A("Force direction at node 1 , AT1   = ").G(AT1 * kDeg, 10, 4));
    put(unit, Line().X(3).A("Element length              SSEG  = ").G(SSEG, 10, 4));
    put(unit, Line().X(3).A("Weigth pr. unit length      W     = ").G(W, 10, 4));
    put(unit, Line().X(3).A("Buoyancy pr. unit length    B     = ").G(B, 10, 4));
    put(unit, Line().X(3).A("Current speed               VCUR  = ").G(v, 10, 4));
  };
  // Moment about the far end of the segment turned to the angle a.
  const auto moment = [&](float a) {
    // The velocity follows the mid height of the trial angle. It is stored in v, so the end forces
    // computed later use the velocity of the last angle tried.
    if (NCUR >= 2) v = current_at(z1 + 0.5F * L * std::cos(a), NCUR, VCUR, ZCUR, icheck, unit, IERR);
    const float vc = v * std::cos(a);
    return L * (-(T1 * std::cos(AT1) + 0.5F * Ws * L) * std::sin(a) + T1 * std::sin(AT1) * std::cos(a) -
                0.5F * DN * L * std::fabs(vc) * vc);
  };
  const auto interpolation_failed = [&]() {
    if (IERR >= 0) return false;
    IERR = -1;
    ERRRTN("STIFEL", 7030, unit, IERR);
    return true;
  };

  constexpr float kStep = 0.174532935F;  // 10 degrees
  float alpha = ALFCO;
  float M = moment(alpha);
  if (interpolation_failed()) return;
  float aprev = alpha, mprev = M;
  int direction = 1;
  bool bracket = false;
  // The search goes in 10 degree steps in the direction in which the first moment turns the bar,
  // until the moment changes sign. After 36 steps, a full turn, there is no equilibrium. An exact
  // zero ends the search without a bracket and leaves NITER at 0.
  for (int steps = 0; M != 0.0F;) {
    if (steps == 0) {
      direction = M < 0.0F ? -1 : 1;
    } else if (M * mprev < 0.0F) {
      bracket = true;
      break;
    }
    if (++steps > 36) return too_low();
    aprev = alpha;
    mprev = M;
    alpha += static_cast<float>(direction) * kStep;
    M = moment(alpha);
    if (interpolation_failed()) return;
  }
  if (bracket) {
    float a1 = aprev, m1 = mprev, a2 = alpha, m2 = M;
    // Starts wider than the 10 degree bracket, so the test for a shrinking width cannot stop the
    // first pass.
    float wprev = 0.34906587F;
    NITER = 1;
    for (;;) {
      const float e = std::fabs(a1 - a2);
      DALF = e;
      // Equal moments must end the loop as well, since their difference is the divisor of the next
      // estimate.
      if (e >= wprev || e <= std::fabs(ALIM) || m2 == m1) break;
      // This return comes before ALFCO and the node arrays are written, so the caller keeps its
      // input on non-convergence.
      if (NITER == MAXINT) {
        IERR = 1;
        ERRRTN("STIFEL", 7000, unit, IERR);
        unit_write(unit, "");
        unit_write(unit, "");
        put(unit, Line().X(3).A("NO EQULIBRIUM POSITION FOUND WITHIN SPECIFIED"));
        put(unit, Line().X(3).A("ITERATION LIMITS FOR STIFF ELEMENT "));
        unit_write(unit, "");
        put(unit, Line().X(3).A("Max no of iterations MAXINT = ").I(MAXINT, 5));
        put(unit, Line().X(3).A("Start value          ALFCO  = ").G(ALFCO * kDeg, 10, 4));
        put(unit, Line().X(3).A("Error limit          ALIM   = ").G(ALIM * kDeg, 10, 4));
        return;
      }
      alpha = (a2 * m1 - a1 * m2) / (m1 - m2);
      wprev = e;
      M = moment(alpha);
      if (interpolation_failed()) return;
      ++NITER;
      if (M == 0.0F) break;
      if (M * m1 >= 0.0F) {
        a1 = a2;
        m1 = m2;
      } else {
        // The new point lies on the same side as a2, so the end a1 is kept with a reduced moment;
        // otherwise the estimates could creep in from one side only. For m1 = 4, m2 = -2 and M =
        // -1 it becomes 2.67.
        m1 = m1 * m2 / (m2 + M);
      }
      a2 = alpha;
      m2 = M;
    }
  }
  // Forces at the last evaluated angle.
  const float s = std::sin(alpha), c = std::cos(alpha);
  const float FT = (DT * std::fabs(v * s) * v * s - Ws * c) * L;
  const float FN = (Ws * s + DN * std::fabs(v * c) * v * c) * L;
  const float r = FN / (2.0F * T1);
  if (std::fabs(r) > 1.0F) return too_low();
  ALFCO = ANGWRP(alpha);
  // Moment balance puts half of FN on each end; the rest of T1 acts along the bar. T1 = 50 and FN
  // = 60 give Ta = 40, and FT = -10 then gives A2 = 50, N2 = 30 and T2 = 58.3.
  const float Ta = T1 * std::sqrt(1.0F - r * r);
  const float A2 = Ta - FT;
  const float N2 = 0.5F * FN;
  const float T2 = std::sqrt(A2 * A2 + N2 * N2);
  if (T2 == 0.0F) {
    IERR = -10;
    if (IPRI == 1) {
      ERRRTN("STIFEL", 7010, unit, IERR);
      put(unit, Line().X(3).A(" TOO LOW TENSION IN STIFF ELEMENT"));
      unit_write(unit, "");
      put(unit, Line().X(3).A("Tension at element node 1 , T1 = ").G(T1, 10, 4));
      put(unit, Line().X(3).A("Tension at element node 2 , T2 = ").G(T2, 10, 4));
      put(unit, Line().X(3).A("Force direction at node 1 , AT1= ").G(AT1 * kDeg, 10, 4));
    }
    return;
  }
  PHI2 = ANGWRP(ALFCO - std::atan2(N2, A2));
  const float sa = std::sin(ALFCO), ca = std::cos(ALFCO);
  for (int i = 1, n = n0; i <= NSEL; ++i, n += step) {
    const int m = n + step;
    coor(3 * m - 2) = coor(3 * n - 2) + S * sa;
    coor(3 * m) = coor(3 * n) + S * ca;
    // Inner nodes receive the axial force only, falling linearly by FT over the segment; the far
    // end gets the full tension T2 after the loop.
    if (i < NSEL) tens(m) = Ta - static_cast<float>(i) * FT / static_cast<float>(NSEL);
  }
  tens(n0 + NSEL * step) = T2;
}

void ADDBUO(std::span<const float> PLOAD, std::span<const float> VCUR,
            std::span<const float> ZCUR, int NCUR, float Z, int IDRAG, float& T, float& PHI,
            float ADRAG, int IPRI, int unit, int& IERR) {
  IERR = 0;
  if (T < 0.0F) {
    IERR = -10;
    if (IPRI == 1) {
      ERRRTN("ADDBUO", 7000, unit, IERR);
      put(unit, Line().X(5).A("TOO LOW TENSION , T= ").G(T, 14, 6));
    }
    return;
  }
  // The surface is fixed at z = 0 here, and a node exactly on it counts as submerged. Above it the
  // velocity stays zero, so no drag acts.
  const float Wb = Z <= 0.0F ? PLOAD[0] - PLOAD[1] : PLOAD[0];
  float v = 0.0F;
  if (Z <= 0.0F) {
    int icheck = 0;
    v = current_at(Z, NCUR, VCUR, ZCUR, icheck, unit, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRRTN("ADDBUO", 7010, unit, IERR);
      return;
    }
  }
  float Fx = 0.0F, Fz = 0.0F;
  if (IDRAG == 1) {
    Fx = PLOAD[3] * std::fabs(v) * v;
  } else {
    // The horizontal velocity is split across and along the drag axis, and the two drag forces are
    // then turned back to x and z.
    const float c = std::cos(ADRAG), s = std::sin(ADRAG);
    const float Fn = PLOAD[2] * std::fabs(v * c) * v * c;
    const float Ft = PLOAD[3] * std::fabs(v * s) * v * s;
    Fx = Fn * c + Ft * s;
    Fz = Ft * c - Fn * s;
  }
  // The outgoing tension balances the incoming one and the node loads: T = 100 straight up with a
  // net weight of 20 and no drag becomes 120, while net buoyancy lowers it.
  const float Tx = T * std::sin(PHI) - Fx;
  const float Tz = T * std::cos(PHI) - Fz + Wb;
  T = std::sqrt(Tx * Tx + Tz * Tz);
  PHI = std::atan2(Tx, Tz);
}

}  // namespace tendra
