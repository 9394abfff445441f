// Pipe-soil interface and friction springs.
#include "seafloor/soil_friction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fortran_format.h"
#include "base/one_based.h"
#include "seafloor/soil_literals.h"
#include "base/units.h"
#include "seafloor/soil_lateral.h"
#include "seafloor/soil_vertical.h"

namespace tendra {

namespace {

// A negative unit silences the report, not the failure: the callers set IERR themselves. Empty
// second and third lines are left out.
void casopa_error(int unit, const std::string& l1, const std::string& l2, const std::string& l3) {
  if (unit < 0) return;
  const std::string ind(10, ' ');
  unit_write(unit, "");
  unit_write(unit, ind + "**** ERROR IN CASOPA ****");
  unit_write(unit, ind + l1);
  if (!l2.empty()) unit_write(unit, ind + l2);
  if (!l3.empty()) unit_write(unit, ind + l3);
}

// Hermite cubic through (0, x0, v0 dt) and (1, x1, v1 dt) at s.
double hermite(double s, double x0, double v0, double x1, double v1, double dt) {
  // With x0 = 0, x1 = 1 and no end velocities, c2 = 3 and c3 = -2, so s = 0.5 gives 0.75 - 0.25 =
  // 0.5.
  const double dx = x1 - x0;
  const double c2 = 3 * dx - (2 * v0 + v1) * dt, c3 = -2 * dx + (v0 + v1) * dt;
  return x0 + v0 * dt * s + c2 * s * s + c3 * s * s * s;
}

}  // namespace

// Elastic-slip spring whose origin x0 is the only memory. With mu * N = 50 and k = 1000 the limit
// delta is 0.05: moving from x0 = 0 to x = 0.12 slides with F = 50 and drags x0 to 0.07, and a
// return to 0.11 then sticks with F = 1000 * 0.04 = 40. F has the sign of the displacement.
void FRISPR(double& K, double& F, double& x0, int& slide, double x, double N, double k, double mu) {
  slide = 0;
  if (N <= 0) {
    // Without normal force the origin is left where it was, so the caller decides whether it
    // moves.
    K = 0;
    F = 0;
    return;
  }
  const double fmax = mu * N, delta = fmax / k, d = x - x0;
  if (std::abs(d) < delta) {
    K = k;
    F = k * d;
    return;
  }
  const int s = d >= 0 ? 1 : -1;
  slide = s;
  K = 0;
  F = s * std::abs(mu * N);
  x0 = x - s * std::abs(delta);  // the origin follows the pipe
}

// Lowers the friction coefficient for clay as the vertical force grows; mu0 is an upper bound and
// the result for the other models. z is negative when the pipe is below the soil surface, and with
// no contact width or no V the bound stands.
void CLAFRI(double& mu, double mu0, double z, double V, std::span<const float> SOIPAR, double D,
            int model) {
  mu = mu0;
  if (model != kSoilClay) return;
  f1view<const float> s(SOIPAR);
  const double p = -z;
  // Chord of the pipe section at depth p, limited to D from half depth on: D = 1 and p = 0.2 give
  // 2 * sqrt(0.8 * 0.2) = 0.8.
  const double B = p >= D / 2 ? D : (p > 0 ? 2 * std::sqrt((D - p) * p) : 0.0);
  if (B > 0 && V > 0) {
    const double ip = s(19);
    const double a = 1 - ((std::pow(static_cast<double>(s(18)), f32(0.49f)) / f32(2.61f)) *
                              (1 - ip / 200) +
                          f32(1.3f) * ip / 200);
    const double tau = 0.5 * a * V / B;
    const double su = s(17);
    // The inner max keeps the root real when tau exceeds su; mu is then 0.
    mu = std::min(mu0, std::sqrt(std::max(su * su - tau * tau, 0.0)) / V);
  }
}

// Fills the library's soil record from SOIPAR and its state from STATE. IERR is only ever set to
// -1 here, never cleared, and CASOPA stops on a negative value, so it must not be negative on
// entry.
void BRNSET(brondela::State& st, brondela::SOILPA& p, std::span<const double> STATE,
            std::span<const float> SOIPAR, double D, double gw, int IPRINT, int& IERR) {
  f1view<const float> s(SOIPAR);
  p.WS = s(14);
  p.WW = gw;
  p.NU = s(15);
  p.GB = s(21);
  p.ES = s(16);
  p.IPX = s(19);
  p.OCR = s(18);
  p.Z0 = s(23);
  p.PR = s(32);
  p.KMX = s(25);
  p.SU0 = s(17);
  p.SUG = s(33);
  p.RA = s(34);
  p.IVC = 1;
  p.CC = s(36);
  p.TC0 = s(37);
  p.PF0 = s(38);
  p.PFN = s(39);
  p.ISU = static_cast<std::int32_t>(std::lround(s(35)));
  st = brondela::statein(STATE, D);
  brondela::set_message_unit(IPRINT);
  // The library divides by Z0, 1 - NU and WS + WW and takes asin(RA).
  if (!(p.Z0 > 0) || !(p.NU < 1) || !(p.WS + p.WW > 0) || !(p.RA >= 0 && p.RA <= 1)) {
    // The tests are written as negated conditions so that a NaN is rejected too.
    casopa_error(IPRINT, "     BRONDELA soil data out of range:",
                 Line().A("     Z0 =").PE(p.Z0, 12, 3).A("  NU =").PE(p.NU, 12, 3).str(),
                 Line().A("     WS+WW =").PE(p.WS + p.WW, 12, 3).A("  RA =").PE(p.RA, 12, 3).str());
    IERR = -1;
  }
}

// Finds where a sliding pipe turned back within the step, by setting the derivative of the Hermite
// cubic to zero, and returns x and z at that same fraction s. Nothing is found when the spring was
// not sliding or the end velocities have the same sign; a zero velocity counts as positive.
void VELREV(double& xr, double& zr, int& found, double x0, double vx0, double x1, double vx1,
            double z0, double vz0, double z1, double vz1, double dt, int slide) {
  found = 0;
  const double sgn0 = vx0 >= 0 ? 1 : -1, sgn1 = vx1 >= 0 ? 1 : -1;
  if (slide == 0 || sgn0 * sgn1 >= 0) return;
  const double dx = x1 - x0;
  const double c2 = 3 * dx - (2 * vx0 + vx1) * dt, c3 = -2 * dx + (vx0 + vx1) * dt;
  // Used when no root falls inside the step.
  double s = 0.75;
  const double disc = c2 * c2 - 3 * c3 * vx0 * dt;
  if (disc >= 0 && c3 != 0) {
    // For x0 = x1 = 0, vx0 = 2, vx1 = -1 and dt = 1, c2 = -3, c3 = 1 and disc = 3; the roots are
    // 0.423 and 1.577, and the first is taken.
    const double r1 = 2 * (-c2 - std::sqrt(disc)) / (6 * c3);
    const double r2 = 2 * (-c2 + std::sqrt(disc)) / (6 * c3);
    if (r1 >= 0 && r1 <= 1)
      s = r1;
    else if (r2 >= 0 && r2 <= 1)
      s = r2;
  } else if (c3 == 0 && c2 != 0) {
    // The cubic degenerates to a parabola; its vertex is the turning point.
    const double r = -vx0 * dt / (2 * c2);
    if (r >= 0 && r <= 1) s = r;
  }
  xr = hermite(s, x0, vx0, x1, vx1, dt);
  zr = hermite(s, z0, vz0, z1, vz1, dt);
  found = 1;
}

// Forces, stiffness and damping of one contact point at the end of a step. STORED is copied to
// WORK, which carries all state changes, so an iteration can be repeated from the same STORED.
// Words 5 and 6 of WORK hold the axial and lateral spring origins, 12 to 14 the axial, lateral and
// vertical slide flags and 15 the contact flag. The vertical force V comes first in each model
// because friction depends on it.
void CASOPA(std::span<double> k, std::span<double> c, std::span<double> f, std::span<double> f0,
            std::span<double> WORK, std::span<const double> pos_s, std::span<const double> vel_s,
            std::span<const double> pos, std::span<const double> vel, double time, double dt,
            std::span<const double> STORED, std::span<const float> SOIPAR,
            std::span<const int> MSOPT8, int LFRIC, int kind, int& ITSOIL, double D, double ws,
            double gw, int IPRINT, int& IERR) {
  ITSOIL = 0;
  f1view<double> st(WORK);
  f1view<const float> sp(SOIPAR);
  auto ms = [&](int word) { return MSOPT8[static_cast<std::size_t>(word - 8)]; };
  std::copy(STORED.begin(), STORED.begin() + 50, WORK.begin());
  const int model = ms(8);
  const int update = model > 1 ? 0 : ms(10);
  const int stiff = ms(13), suction = ms(14);
  // Cleared first, so the early returns leave no spring, damper or force behind.
  for (int i = 0; i < 3; ++i) k[i] = c[i] = f[i] = f0[i] = 0;
  const double u = pos[0], v = pos[1], w = pos[2];
  const double us = pos_s[0], vs = pos_s[1], wsd = pos_s[2];
  const double va = vel[0], vl = vel[1], vv = vel[2];
  if (model >= 2 && D <= 0) {
    casopa_error(IPRINT, "     Cross sectional diameter must be defined for",
                 "     sand/clay models!", Line().A("     DREF = ").PE(D, 12, 3).str());
    IERR = -1;
    return;
  }
  double Fa = 0, Ka = 0, H = 0, KH = 0, V = 0, KV = 0, CV = 0;
  if (model <= 3) {
    // Contact is ruled out above this height. The ws / sp(3) part can only appear for models up to
    // 1, since update is 0 for the others; those start at one diameter instead.
    const double h = (update > 1 ? ws / sp(3) : 0.0) + (model >= 2 ? D : 0.0);
    if (w > h) {
      st(14) = -1;
      st(15) = 0;
      return;
    }
    // STORED[14] is word 15, which tells whether the point was in contact when that state was
    // written.
    SPRINI(WORK, u, v, D, SOIPAR, model, stiff, static_cast<int>(std::lround(STORED[14])),
           ms(12));
  }
  int ierr = 0;
  auto chuvst_failed = [&]() {
    casopa_error(IPRINT, "     Error return from CHUVST",
                 Line().A("     IERR = ").I(ierr, 6).str(), "");
    IERR = -1;
  };
  // Reversals inside the step are followed only in dynamic analysis.
  const bool velocity = ms(11) > 0 && kind > 0;
  if (model == kSoilCoulomb) {
    int sa = static_cast<int>(std::lround(st(12))), sl = static_cast<int>(std::lround(st(13)));
    CHUVST(V, KV, WORK, w, us, vs, D, ws, gw, SOIPAR, model, stiff, update, suction, LFRIC, IPRINT,
           ierr);
    if (ierr != 0) return chuvst_failed();
    if (velocity && LFRIC > 0) {
      for (int dir = 0; dir < 2; ++dir) {
        const double x0 = dir == 0 ? us : vs, x1 = dir == 0 ? u : v;
        double xr = 0, zr = 0;
        int found = 0;
        VELREV(xr, zr, found, x0, vel_s[static_cast<std::size_t>(dir)], x1,
               vel[static_cast<std::size_t>(dir)], wsd, vel_s[2], w, vv, dt, dir == 0 ? sa : sl);
        if (!found) continue;
        double vr = 0, kvr = 0, kd = 0, fd = 0;
        CHUVST(vr, kvr, WORK, zr, us, vs, D, ws, gw, SOIPAR, model, stiff, update, suction, LFRIC,
               IPRINT, ierr);
        if (ierr != 0) return chuvst_failed();
        int sd = 0;
        // Only the moved origin is kept; kd and fd are dropped. With delta = 0.05 and origin 0, a
        // pipe that slides to 0.20 and ends at 0.16 leaves the origin at 0.15 and ends sticking at
        // 0.01; without this call it would seem to be still sliding forward.
        FRISPR(kd, fd, st(dir == 0 ? 5 : 6), sd, xr, vr, st(dir == 0 ? 1 : 2), sp(dir == 0 ? 5 : 9));
      }
    }
    if (LFRIC >= 1) {
      FRISPR(Ka, Fa, st(5), sa, u, V, st(1), sp(5));
      FRISPR(KH, H, st(6), sl, v, V, st(2), sp(9));
    } else {
      // With friction off the origins follow the pipe, so no force has built up if friction is
      // switched on later.
      st(5) = u;
      st(6) = v;
    }
    st(12) = sa;
    st(13) = sl;
  } else if (model == kSoilSand || model == kSoilClay) {
    int sa = static_cast<int>(std::lround(st(12)));
    if (velocity) {
      TRNUPD(WORK, v, vs, D, ws, gw, SOIPAR, model, ms(9));
      double xr = 0, zr = 0;
      int found = 0;
      VELREV(xr, zr, found, wsd, vel_s[2], w, vv, wsd, vel_s[2], w, vv, dt,
             static_cast<int>(std::lround(st(14))));
      double vr = 0, kvr = 0;
      if (found) {
        // The force at the turning height is not the step's result; V is computed again at w
        // below.
        CHUVST(vr, kvr, WORK, zr, us, vs, D, ws, gw, SOIPAR, model, stiff, update, suction, LFRIC,
               IPRINT, ierr);
        if (ierr != 0) return chuvst_failed();
      }
      if (LFRIC > 0) {
        VELREV(xr, zr, found, us, vel_s[0], u, va, wsd, vel_s[2], w, vv, dt, sa);
        if (found) {
          CHUVST(vr, kvr, WORK, zr, us, vs, D, ws, gw, SOIPAR, model, stiff, update, suction,
                 LFRIC, IPRINT, ierr);
          if (ierr != 0) return chuvst_failed();
          double kd = 0, fd = 0, mu = 0;
          int sd = 0;
          CLAFRI(mu, sp(5), st(7), vr, SOIPAR, D, model);
          FRISPR(kd, fd, st(5), sd, xr, vr, st(1), mu);
        }
        VELREV(xr, zr, found, vs, vel_s[1], v, vl, wsd, vel_s[2], w, vv, dt,
               static_cast<int>(std::lround(st(13))));
        if (found) {
          TRNUPD(WORK, xr, vs, D, ws, gw, SOIPAR, model, ms(9));
          if (w < 0) {
            double hd = 0, khd = 0;
            LATRES(hd, khd, WORK, vr, v, SOIPAR, D, ws, gw, model);
          }
        }
      }
    }
    // End-of-step pass, after any reversals. CHUVST must precede LATRES and CLAFRI, which take its
    // V.
    TRNUPD(WORK, v, vs, D, ws, gw, SOIPAR, model, ms(9));
    CHUVST(V, KV, WORK, w, us, vs, D, ws, gw, SOIPAR, model, stiff, update, suction, LFRIC, IPRINT,
           ierr);
    if (ierr != 0) return chuvst_failed();
    ITSOIL = updsst_iterations();
    if (LFRIC < 1) {
      st(5) = u;
    } else {
      if (w < 0) LATRES(H, KH, WORK, V, v, SOIPAR, D, ws, gw, model);
      double mu = 0;
      CLAFRI(mu, sp(5), st(7), V, SOIPAR, D, model);
      FRISPR(Ka, Fa, st(5), sa, u, V, st(1), mu);
    }
    st(12) = sa;
  } else if (model == kSoilBrondela) {
    brondela::State lib;
    brondela::SOILPA soilpa;
    BRNSET(lib, soilpa, WORK, SOIPAR, D, gw, IPRINT, IERR);
    if (IERR < 0) return;
    // A negative time entry in the state record makes the library state start at the current time.
    if (lib.urec[brondela::NT] < 0) brondela::stateinit(lib.urec, time, lib.TD, soilpa, D);
    // Taking the absolute value first gives a sign that is never positive, whatever SOIPAR held.
    if (LFRIC == 0 || kind == 0) soilpa.ISU = -std::abs(soilpa.ISU);
    int ivert = 0, ilat = 0;
    brondela::pipeforce(V, KV, CV, H, KH, ivert, ilat, lib, v, w, vv, time, vs, wsd, soilpa, D);
    brondela::stateout(WORK, lib, D);
    if (LFRIC <= 0) {
      // The lateral force is dropped in any case; the warning appears only above one percent of V,
      // for example H over 10 at V = 1000.
      if (std::abs(H) > f32(0.01f) * std::abs(V) && IPRINT >= 0) {
        unit_write(IPRINT, "   Warning from routine CASOPA");
        unit_write(IPRINT,
                   Line().A("   Zeroizing lateral force for LFRIC =").I(LFRIC, 3).A(":").PE(H, 12, 3).str());
      }
      H = 0;
      KH = 0;
    }
    st(13) = ilat;
    st(14) = ivert;
    if (LFRIC > 0) {
      double mu = 0;
      int sa = 0;
      CLAFRI(mu, sp(5), st(7), V, SOIPAR, D, model);
      FRISPR(Ka, Fa, st(5), sa, u, V, st(1), mu);
      st(12) = sa;
    } else {
      st(5) = u;
      st(12) = 0;
    }
  }
  const bool sa = std::lround(st(12)) != 0, sl = std::lround(st(13)) != 0,
             sv = std::lround(st(14)) != 0;
  // Damping is proportional to stiffness and vanishes in a direction that slides: sp(8) = 0.01 and
  // Ka = 20000 give ca = 200 while sticking.
  const double ca = sa ? 0.0 : sp(8) * Ka, cl = sl ? 0.0 : sp(12) * KH, cv = sv ? 0.0 : sp(13) * KV;
  // The final contact flag rests on the forces, so a point below the height limit that carries
  // none is still marked as out of contact.
  const bool contact = std::max({std::abs(Fa), std::abs(H), std::abs(V)}) > 0;
  st(14) = contact ? static_cast<double>(std::lround(st(14))) : -1.0;
  st(15) = contact ? 1.0 : 0.0;
  if (!contact) return;
  k[0] = Ka;
  k[1] = KH;
  k[2] = KV;
  f[0] = f0[0] = Fa;
  f[1] = f0[1] = H;
  // V acts against the vertical axis of f, hence the minus. f0 keeps the forces without the ca, cl
  // and cv terms.
  f[2] = f0[2] = -V;
  if (kind > 0) {
    c[0] = ca;
    c[1] = cl;
    // CV enters the damper but not f[2]; pipeforce has already been given vv. With V = 1000, cv =
    // 50 and vv = -0.2, f[2] is -1010.
    c[2] = cv + CV;
    f[0] = Fa + ca * va;
    f[1] = H + cl * vl;
    f[2] = -V + cv * vv;
  }
}

}  // namespace tendra
