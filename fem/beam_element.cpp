#include "fem/beam_element.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/one_based.h"
#include "base/units.h"
#include "fem/beam_tangent.h"
#include "fem/element_support.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/corotational_beam.h"
#include "fem/kernels/element_helpers.h"

namespace tendra {

namespace {

// Local dofs (from 1).
enum : int { u1 = 1, v1, w1, tx1, ty1, tz1, u2, v2, w2, tx2, ty2, tz2 };

constexpr double kSimpson[3] = {1.0 / 3.0, 4.0 / 3.0, 1.0 / 3.0};

// Adds s * g g^T over the dofs `at` to the upper triangle of K.
void add_outer(const f1view<double>& K, const int* at, const double* g, int n, double s) {
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      if (at[a] <= at[b]) K(at[a], at[b]) += s * g[a] * g[b];
    }
  }
}

// The consistent geometric stiffness of axial force g * 30 L0 and the axial
// and torsion terms, assigned in the upper triangle.
void geometric_and_axial(const f1view<double>& K, double g, double L0, double EA, double GJ) {
  for (int i : {v1, w1, v2, w2}) K(i, i) = 36.0 * g;
  K(v1, v2) = K(w1, w2) = -36.0 * g;
  K(v1, tz1) = K(v1, tz2) = K(ty1, w2) = K(w2, ty2) = 3.0 * L0 * g;
  K(w1, ty1) = K(w1, ty2) = K(tz1, v2) = K(v2, tz2) = -3.0 * L0 * g;
  for (int i : {ty1, tz1, ty2, tz2}) K(i, i) = 4.0 * L0 * L0 * g;
  K(ty1, ty2) = K(tz1, tz2) = -L0 * L0 * g;
  K(u1, u1) += EA / L0;
  K(u2, u2) += EA / L0;
  K(u1, u2) -= EA / L0;
  K(tx1, tx1) += GJ / L0;
  K(tx2, tx2) += GJ / L0;
  K(tx1, tx2) -= GJ / L0;
}

// What the steps of one beam formation share: the arguments, the section
// switches, the frame and deformation of the element, and the stiffness,
// force and result views.
struct BeamCall {
  const int IREFTR, ISTIFF, IECC, LITER, ISOLIT, ICONS;
  const double FAXG, L0;
  std::span<const double> T0, TABLE, E1REF, E2REF;
  const double FCORR;
  std::span<double> T, EK, EF;
  std::span<std::int32_t> IHFLAG;
  const double FBEND;
  std::span<double> EC;
  const int IDAMP;
  std::span<const double> CDAMP;
  std::span<double> HDIR, HSTATE;
  const int ND, unit;
  int& IERR;

  section_codes sc{};
  bool axisym = false, tabulated = false, friction = false;
  int jc = 0;  // words jc+1.. of TABLE: the un- and reloading curve
  double press = 0.0;
  beam_frame fr{};
  double L = 0.0;
  double eps = 0.0, tau = 0.0, phi1 = 0.0, phi2 = 0.0, psi1 = 0.0, psi2 = 0.0;
  f1view<double> K{}, F{}, res{}, sta{}, stb{};
  bool fscale = false;
  double ng = 0.0;  // axial force of the consistent geometric stiffness
};

// The curvature, section law and forces at one Simpson point.
struct BeamPoint {
  int p = 1;
  double s = 0.0, wp = 0.0;
  double ky = 0.0, kz = 0.0;
  double gv[4] = {}, gw[4] = {};
  double dky = 0.0, dkz = 0.0, dk = 0.0;
  double law_y = 0.0, law_z = 0.0;
  double cy = 1.0, cz = 1.0;
  double bv[12] = {}, bw[12] = {};
  double N = 0.0, my = 0.0, mz = 0.0, tq = 0.0, EA = 0.0, eiy = 0.0, eiz = 0.0, GJ = 0.0;
};

constexpr int kBeamVdofs[4] = {v1, tz1, v2, tz2}, kBeamWdofs[4] = {w1, ty1, w2, ty2};

void set_beam_section_switches(BeamCall& c, std::span<const std::int32_t> ISEG, int IHYST,
                               float PRESS) {
  const section_codes sc = section_codes::of(ISEG);
  c.sc = sc;
  c.axisym = sc.kind == 1 || sc.kind == 8 || sc.kind == 11 || sc.kind == 14;
  c.tabulated = c.axisym && sc.imf == 1 && sc.iej >= 2;
  // The friction law acts only with the hysteresis switch on: without it the
  // sliding curvature never moves and the section would carry no bending.
  c.friction = c.axisym && sc.imf == 1 && sc.iej == 1 && IHYST != 0;
  if (c.tabulated) c.jc = (sc.iea == 1 ? 1 : 2 * sc.iea) + 3 * sc.iej;
  c.press = static_cast<double>(PRESS);
}

// Axial strain, twist and end rotations relative to the chord frame.
void beam_deformation(BeamCall& c) {
  double x[3], y[3], z[3], x1[3], y1[3], z1[3], x2[3], y2[3], z2[3];
  row3(c.T.data(), 1, x), row3(c.T.data(), 2, y), row3(c.T.data(), 3, z);
  row3(c.fr.t1, 1, x1), row3(c.fr.t1, 2, y1), row3(c.fr.t1, 3, z1);
  row3(c.fr.t2, 1, x2), row3(c.fr.t2, 2, y2), row3(c.fr.t2, 3, z2);
  const double L0 = c.L0;
  c.eps = (c.L - L0) / L0;
  c.tau = (dot3(y2, z) - dot3(y1, z)) / L0;
  c.phi1 = dot3(z1, x), c.phi2 = dot3(z2, x);
  c.psi1 = dot3(x1, y), c.psi2 = dot3(x2, y);
}

// Curvature handed to the section law: the elastic part under friction,
// the resultant on an axisymmetric section, the moment-curvature state of
// each direction of a tabulated one.
void beam_point_curvature(BeamCall& c, BeamPoint& q) {
  const int p = q.p;
  const double s = q.s, L0 = c.L0;
  q.wp = 0.5 * kSimpson[p - 1] * L0;  // (w_p / 2) L0
  const double a1 = 12.0 * s - 6.0, b1 = 6.0 * s - 4.0, a2 = 6.0 - 12.0 * s, b2 = 6.0 * s - 2.0;
  q.ky = -(b1 * c.phi1 + b2 * c.phi2) / L0;
  q.kz = (b1 * c.psi1 + b2 * c.psi2) / L0;
  const double gv[4] = {a1 / (L0 * L0), b1 / L0, a2 / (L0 * L0), b2 / L0};
  const double gw[4] = {a1 / (L0 * L0), -b1 / L0, a2 / (L0 * L0), -b2 / L0};
  std::copy_n(gv, 4, q.gv);
  std::copy_n(gw, 4, q.gw);
  const double ky = q.ky, kz = q.kz;
  q.law_y = ky, q.law_z = kz;
  if (c.friction) {
    q.dky = ky - c.stb(2 * p - 1) + c.sta(2 * p - 1);
    q.dkz = kz - c.stb(2 * p) + c.sta(2 * p);
    q.dk = std::sqrt(q.dky * q.dky + q.dkz * q.dkz);
    if (c.LITER == 0) {
      c.stb(2 * p - 1) = ky;
      c.stb(2 * p) = kz;
    }
    q.law_y = c.sta(2 * p + 5);
    q.law_z = c.sta(2 * p + 6);
  }
  if (c.axisym && !c.tabulated) {
    const double k = std::sqrt(q.law_y * q.law_y + q.law_z * q.law_z);
    if (k != 0.0) q.cy = q.law_y / k, q.cz = q.law_z / k;
    q.law_y = k;
    q.law_z = 0.0;
  }
  if (!c.tabulated) return;
  const section_codes& sc = c.sc;
  CURVBV(12, s, L0, q.bv, q.bw);
  const std::span<const double> curvs = c.TABLE.subspan(c.jc + 1, sc.iej - 1);
  const std::span<const double> moms = c.TABLE.subspan(c.jc + sc.iej + 1, sc.iej - 1);
  const double beta = c.TABLE[c.jc + 2 * sc.iej];
  for (int i = 0; i < c.ND; ++i) {
    double* dir = &c.HDIR[5 * i];
    const double k = -(kz * dir[0] + ky * dir[1]);
    MOMCUR(sc.iej - 1, beta, curvs, moms, k, dir[3], dir[4],
           c.HSTATE.subspan(5 * ((p - 1) * c.ND + i), 5));
  }
}

// Section forces and stiffnesses at the point, the resultant moment of an
// axisymmetric section turned back to the curvature's direction with its
// friction slip.
bool beam_section_forces(BeamCall& c, BeamPoint& q) {
  const section_codes& sc = c.sc;
  const int p = q.p;
  CROVAR(c.eps, q.law_y, q.law_z, c.press, c.tau, c.TABLE, sc.iea, sc.igt, sc.iej, sc.ipress,
         c.axisym && sc.imf == 1 ? 1 : 0, q.N, q.my, q.mz, q.tq, q.EA, q.eiy, q.eiz, q.GJ, sc.kind,
         c.IHFLAG[2 * p - 2], c.IHFLAG[2 * p - 1], c.unit, c.IERR);
  if (c.IERR < 0) {
    c.IERR = -1;
    ERRRTN("BEAM  ", 7000, c.unit, c.IERR);
    return false;
  }
  if (c.fscale) {
    q.my *= c.FBEND, q.mz *= c.FBEND, q.eiy *= c.FBEND, q.eiz *= c.FBEND;
  }
  if (c.axisym && !c.tabulated) {
    const double m0 = q.my, mj = q.mz;
    q.my = q.cy * m0;
    q.mz = q.cz * m0;
    q.eiz = q.eiy;
    if (c.friction) {
      const double ei = q.eiy;
      const double rr = mj > 0.0 ? 9.0 * ei * q.dk / mj : 0.0;
      double fa = 1.0, fb = 0.0, fc = 10.0;
      if (rr > 1.0) fa = 1.0 / rr, fb = 1.0 - 1.0 / rr, fc = 10.0 / rr + 1.0 - 1.0 / rr;
      if (rr > 0.0 && c.LITER == 0) {
        c.sta(2 * p + 5) += fb * q.dky;
        c.sta(2 * p + 6) += fb * q.dkz;
        c.sta(2 * p - 1) = fa * q.dky;
        c.sta(2 * p) = fa * q.dkz;
      }
      q.my += fc * ei * q.dky;
      q.mz += fc * ei * q.dkz;
      if (rr < 1.0) q.eiy = q.eiz = 10.0 * ei;
    }
  }
  if (c.friction && c.LITER == 0) {
    c.stb(2 * p + 5) = q.my;
    c.stb(2 * p + 6) = q.mz;
  }
  return true;
}

// The section forces and curvatures at the ends.
void beam_point_results(const BeamCall& c, const BeamPoint& q) {
  const f1view<double>& res = c.res;
  if (q.p == 1) {
    res(1) = q.N, res(2) = q.tq, res(3) = q.my, res(5) = q.mz;
    res(7) = c.eps, res(8) = c.tau, res(9) = q.ky, res(11) = q.kz;
  } else if (q.p == 3) {
    res(4) = q.my, res(6) = q.mz, res(10) = q.ky, res(12) = q.kz;
  }
}

// The geometric, axial and torsion stiffness at the first point, and the
// bending stiffness of the point (per direction of a tabulated section).
void beam_point_stiffness(BeamCall& c, const BeamPoint& q) {
  if (c.ISTIFF == 0) return;
  const f1view<double>& K = c.K;
  if (q.p == 1) {
    c.ng = c.ISOLIT == 2 ? c.FAXG : q.N + c.FCORR;
    geometric_and_axial(K, c.ng / (30.0 * c.L0), c.L0, q.EA, q.GJ);
  }
  if (c.tabulated) {
    static constexpr int all[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < c.ND; ++i) {
      const double* dir = &c.HDIR[5 * i];
      double b[12];
      for (int k = 0; k < 12; ++k) b[k] = -(dir[0] * q.bv[k] + dir[1] * q.bw[k]);
      add_outer(K, all, b, 12, q.wp * dir[2] * dir[4]);
    }
  } else {
    add_outer(K, kBeamVdofs, q.gv, 4, q.wp * q.eiz);
    add_outer(K, kBeamWdofs, q.gw, 4, q.wp * q.eiy);
  }
}

void beam_point_forces(BeamCall& c, const BeamPoint& q) {
  const f1view<double>& F = c.F;
  if (q.p == 1) {
    F(u1) -= q.N, F(tx1) -= q.tq, F(u2) += q.N, F(tx2) += q.tq;
  }
  if (c.tabulated) {
    for (int i = 0; i < c.ND; ++i) {
      const double* dir = &c.HDIR[5 * i];
      for (int k = 0; k < 12; ++k) {
        c.EF[k] -= q.wp * dir[2] * dir[3] * (dir[0] * q.bv[k] + dir[1] * q.bw[k]);
      }
    }
  } else {
    for (int k = 0; k < 4; ++k) {
      F(kBeamVdofs[k]) += q.wp * q.mz * q.gv[k];
      F(kBeamWdofs[k]) += q.wp * q.my * q.gw[k];
    }
  }
}

bool beam_simpson_point(BeamCall& c, int p) {
  BeamPoint q;
  q.p = p;
  q.s = 0.5 * (p - 1);
  beam_point_curvature(c, q);
  if (!beam_section_forces(c, q)) return false;
  beam_point_results(c, q);
  beam_point_stiffness(c, q);
  beam_point_forces(c, q);
  return true;
}

// End moments and shear forces from the end forces; the lower triangle of
// the stiffness with the proportional damping.
void finish_beam_local(BeamCall& c) {
  const f1view<double> &F = c.F, &res = c.res, &K = c.K;
  res(3) = F(ty1), res(4) = -F(ty2), res(5) = -F(tz1), res(6) = F(tz2);
  res(13) = F(v1), res(14) = -F(v2), res(15) = F(w1), res(16) = -F(w2);
  if (c.ISTIFF != 1) return;
  for (int j = 1; j <= 12; ++j) {
    for (int i = j + 1; i <= 12; ++i) K(i, j) = K(j, i);
  }
  if (c.IDAMP == 1) beam_proportional_damping(c.EK, c.EC, c.CDAMP);
}

// In the current frame the Newton tangent is the derivative of the end
// forces: the consistent beam stiffness above leaves out the turning of
// the axes under the end forces and moments. Its symmetric part goes to
// the symmetric solvers. That derivative carries the axial force on the
// chord alone (N/L, a bar's string stiffness), so natural frequencies and
// linear responses, which converge with the discretisation of the
// deflection and not with the iteration, take the consistent matrix.
bool beam_takes_exact_tangent(const BeamCall& c) {
  return c.ISTIFF == 1 && c.ISOLIT != 2 && c.ICONS != 1 && c.IREFTR != 1 &&
         (c.IECC == 0 || c.IECC == 1);
}

void beam_exact_tangent_to_global(BeamCall& c) {
  const f1view<double>& K = c.K;
  const double L0 = c.L0;
  std::array<double, 144> km;
  std::array<double, 12> fl;
  std::copy_n(c.EF.begin(), 12, fl.begin());
  fl[u1 - 1] -= c.FCORR;
  fl[u2 - 1] += c.FCORR;
  // The material part: the stiffness less the consistent geometric terms.
  std::array<double, 144> geo{};
  const f1view<double> G(geo, 12);
  geometric_and_axial(G, c.ng / (30.0 * L0), L0, 0.0, 0.0);
  for (int j = 1; j <= 12; ++j) {
    for (int i = 1; i <= 12; ++i) {
      km[(i - 1) + 12 * (j - 1)] = K(i, j) - G(std::min(i, j), std::max(i, j));
    }
  }
  beam_exact_tangent(c.fr, c.T, c.L, c.IECC, fl, km, true, c.EK);
  ECCTRA(c.IECC, c.EF, c.T, std::span<const double>(c.fr.e1, 3),
         std::span<const double>(c.fr.e2, 3), c.unit, c.IERR);
}

// To global axes, with the moments of eccentric end forces.
void beam_to_global(BeamCall& c) {
  const bool ref = c.IREFTR == 1;
  const std::span<const double> tt = ref ? c.T0 : std::span<const double>(c.T.data(), 9);
  const std::span<const double> ea = ref ? c.E1REF : std::span<const double>(c.fr.e1, 3);
  const std::span<const double> eb = ref ? c.E2REF : std::span<const double>(c.fr.e2, 3);
  ECCTRA(c.IECC, c.EF, tt, ea, eb, c.unit, c.IERR);
  if (c.ISTIFF == 1 && c.IERR >= 0) CONGRU(c.IECC, c.EK, tt, ea, eb, c.unit, c.IERR);
}

}  // namespace

void BEAM(int IREFTR, int ISTIFF, int IFULL, int IECC, int LITER, int ISOLIT, double FAXG,
          int ICONS, double L0, std::span<const double> T0, std::span<const double> TABLE,
          std::span<const std::int32_t> ISEG, float PRESS, std::span<const double> R1,
          std::span<const double> R2, std::span<const double> X1, std::span<const double> X2,
          std::span<const double> D1, std::span<const double> D2, std::span<const double> E1REF,
          std::span<const double> E2REF, double FCORR, std::span<double> RES, double /*unused24*/,
          std::span<double> T, std::span<double> EK, std::span<double> EF,
          std::span<std::int32_t> IHFLAG, std::span<double> STA, std::span<double> STB,
          double /*unused31*/, int IHYST, double FBEND, std::span<double> EC, int IDAMP,
          std::span<const double> CDAMP, std::span<double> HDIR, std::span<double> HSTATE, int ND,
          int unit, int& IERR) {
  IERR = 0;
  std::fill_n(EF.begin(), 12, 0.0);
  BeamCall c{IREFTR, ISTIFF, IECC,  LITER,  ISOLIT, ICONS, FAXG,   L0,    T0,
             TABLE,  E1REF,  E2REF, FCORR,  T,      EK,    EF,     IHFLAG, FBEND,
             EC,     IDAMP,  CDAMP, HDIR,   HSTATE, ND,    unit,   IERR};
  set_beam_section_switches(c, ISEG, IHYST, PRESS);
  // The tabulated hysteresis law needs its directions (5 values each) and
  // their states (5 a direction and point) from the caller; without them
  // the section has no bending law to read.
  if (c.tabulated && (ND < 1 || HDIR.size() < 5 * static_cast<std::size_t>(ND) ||
                      HSTATE.size() < 15 * static_cast<std::size_t>(ND))) {
    unit_write(unit, " *** BEAM: the hysteresis directions of a tabulated bending stiffness"
                     " with IMF = 1 are missing");
    IERR = -1;
    ERRRTN("BEAM  ", 7000, unit, IERR);
    return;
  }
  c.L = beam_frame_of(T0, R1, R2, X1, X2, D1, D2, E1REF, E2REF, IECC, T, c.fr);
  if (!(c.L > 0.0)) {
    IERR = -3;
    ERRRTN("BEAM  ", 7100, unit, IERR);
    return;
  }
  if (IFULL == 0) return;
  beam_deformation(c);
  c.K = f1view<double>(EK, 12), c.F = f1view<double>(EF), c.res = f1view<double>(RES);
  c.sta = f1view<double>(STA), c.stb = f1view<double>(STB);
  c.fscale = static_cast<float>(FBEND) - 1.0f < 1.0e-5f;
  for (int p = 1; p <= 3; ++p) {
    if (!beam_simpson_point(c, p)) return;
  }
  finish_beam_local(c);
  if (beam_takes_exact_tangent(c)) return beam_exact_tangent_to_global(c);
  beam_to_global(c);
}

void CORTRA(double EIY, double EIZ, double EA, double GJ, double L0, std::span<const double> T0,
            int IGIVEN, double PGIVEN, double PADD, int IFULL, int ISTIFF, int IDAMP,
            std::span<const double> X1, std::span<const double> X2, std::span<const double> R2,
            std::span<const double> R1, std::span<double> T, std::span<double> EK,
            std::span<double> EC, std::span<double> EF, std::span<double> RES) {
  double L = 0.0, rot1[3], rot2[3];
  CORKIN(T0, X1, X2, R1, R2, L, T, rot2, rot1);
  if (IDAMP == 1) {
    CORSTF(EIY, EIZ, EA, GJ, L0, L, rot1, rot2, IGIVEN, PGIVEN, PADD, 1, IFULL, EC, EF);
    SYMB12(EC);
    if (ISTIFF == 1) CPYB12(EC, EK);
  } else if (ISTIFF == 1 || IFULL == 1) {
    CORSTF(EIY, EIZ, EA, GJ, L0, L, rot1, rot2, IGIVEN, PGIVEN, PADD, ISTIFF, IFULL, EK, EF);
  }
  if (IFULL == 1) {
    const f1view<double> F(EF), res(RES);
    // A stiffness of zero carries no section force: its strain stays 0.
    const auto over = [](double a, double b) { return b != 0.0 ? a / b : 0.0; };
    res(1) = F(u2), res(2) = F(tx2);
    res(3) = F(ty1), res(4) = -F(ty2), res(5) = -F(tz1), res(6) = F(tz2);
    res(7) = over(res(1), EA), res(8) = over(res(2), GJ);
    res(9) = over(res(3), EIY), res(10) = over(res(4), EIY);
    res(11) = over(res(5), EIZ), res(12) = over(res(6), EIZ);
    res(13) = F(v1), res(14) = -F(v2), res(15) = F(w1), res(16) = -F(w2);
    TTVC12(EF, T);
  }
  if (ISTIFF != 1) return;
  if (IGIVEN == 1 || IGIVEN == 2) {
    TTKB12(EK, T);
    return;
  }
  // The Newton tangent: the symmetric part of the derivative of the end
  // forces, from the material stiffness and the turning of the axes.
  std::array<double, 144> km{};
  std::array<double, 12> fl{};
  CORSTF(EIY, EIZ, EA, GJ, L0, L, rot1, rot2, 1, 0.0, 0.0, 1, 1, km, fl);
  SYMB12(km);
  fl[u1 - 1] -= PADD;
  fl[u2 - 1] += PADD;
  beam_frame fr;
  mul33(T0.data(), R1.data(), fr.t1);
  mul33(T0.data(), R2.data(), fr.t2);
  beam_exact_tangent(fr, T, L, 0, fl, km, true, EK);
}

}  // namespace tendra
