#include "fem/beam_element.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/one_based.h"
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

}  // namespace

void BEAM(int IREFTR, int ISTIFF, int IFULL, int IECC, int LITER, int ISOLIT, double FAXG,
          int /*unused8*/, double L0, std::span<const double> T0, std::span<const double> TABLE,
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
  const section_codes sc = section_codes::of(ISEG);
  const bool axisym = sc.kind == 1 || sc.kind == 8 || sc.kind == 11 || sc.kind == 14;
  const bool tabulated = axisym && sc.imf == 1 && sc.iej >= 2;
  // The friction law acts only with the hysteresis switch on: without it the
  // sliding curvature never moves and the section would carry no bending.
  const bool friction = axisym && sc.imf == 1 && sc.iej == 1 && IHYST != 0;
  int jc = 0;  // words jc+1.. of TABLE: the un- and reloading curve
  if (tabulated) jc = (sc.iea == 1 ? 1 : 2 * sc.iea) + 3 * sc.iej;
  const double press = static_cast<double>(PRESS);

  beam_frame fr;
  const double L = beam_frame_of(T0, R1, R2, X1, X2, D1, D2, E1REF, E2REF, IECC, T, fr);
  const double* t1 = fr.t1;
  const double* t2 = fr.t2;
  const double* e1 = fr.e1;
  const double* e2 = fr.e2;
  if (!(L > 0.0)) {
    IERR = -3;
    ERRRTN("BEAM  ", 7100, unit, IERR);
    return;
  }
  if (IFULL == 0) return;

  // Deformation measures.
  double x[3], y[3], z[3], x1[3], y1[3], z1[3], x2[3], y2[3], z2[3];
  row3(T.data(), 1, x), row3(T.data(), 2, y), row3(T.data(), 3, z);
  row3(t1, 1, x1), row3(t1, 2, y1), row3(t1, 3, z1);
  row3(t2, 1, x2), row3(t2, 2, y2), row3(t2, 3, z2);
  const double eps = (L - L0) / L0;
  const double tau = (dot3(y2, z) - dot3(y1, z)) / L0;
  const double phi1 = dot3(z1, x), phi2 = dot3(z2, x);
  const double psi1 = dot3(x1, y), psi2 = dot3(x2, y);

  const f1view<double> K(EK, 12), F(EF), res(RES);
  const f1view<double> sta(STA), stb(STB);
  const bool fscale = static_cast<float>(FBEND) - 1.0f < 1.0e-5f;
  const int vdofs[4] = {v1, tz1, v2, tz2}, wdofs[4] = {w1, ty1, w2, ty2};
  double ng = 0.0;  // axial force of the consistent geometric stiffness

  for (int p = 1; p <= 3; ++p) {
    const double s = 0.5 * (p - 1);
    const double wp = 0.5 * kSimpson[p - 1] * L0;  // (w_p / 2) L0
    const double a1 = 12.0 * s - 6.0, b1 = 6.0 * s - 4.0, a2 = 6.0 - 12.0 * s, b2 = 6.0 * s - 2.0;
    double ky = -(b1 * phi1 + b2 * phi2) / L0;
    double kz = (b1 * psi1 + b2 * psi2) / L0;
    const double gv[4] = {a1 / (L0 * L0), b1 / L0, a2 / (L0 * L0), b2 / L0};
    const double gw[4] = {a1 / (L0 * L0), -b1 / L0, a2 / (L0 * L0), -b2 / L0};

    // Curvature handed to the section law.
    double dky = 0.0, dkz = 0.0, dk = 0.0;
    double law_y = ky, law_z = kz;
    if (friction) {
      dky = ky - stb(2 * p - 1) + sta(2 * p - 1);
      dkz = kz - stb(2 * p) + sta(2 * p);
      dk = std::sqrt(dky * dky + dkz * dkz);
      if (LITER == 0) {
        stb(2 * p - 1) = ky;
        stb(2 * p) = kz;
      }
      law_y = sta(2 * p + 5);
      law_z = sta(2 * p + 6);
    }
    double cy = 1.0, cz = 1.0;
    if (axisym && !tabulated) {
      const double k = std::sqrt(law_y * law_y + law_z * law_z);
      if (k != 0.0) cy = law_y / k, cz = law_z / k;
      law_y = k;
      law_z = 0.0;
    }
    double bv[12], bw[12];
    if (tabulated) {
      CURVBV(12, s, L0, bv, bw);
      const std::span<const double> curvs = TABLE.subspan(jc + 1, sc.iej - 1);
      const std::span<const double> moms = TABLE.subspan(jc + sc.iej + 1, sc.iej - 1);
      const double beta = TABLE[jc + 2 * sc.iej];
      for (int i = 0; i < ND; ++i) {
        double* dir = &HDIR[5 * i];
        const double k = -(kz * dir[0] + ky * dir[1]);
        MOMCUR(sc.iej - 1, beta, curvs, moms, k, dir[3], dir[4],
               HSTATE.subspan(5 * ((p - 1) * ND + i), 5));
      }
    }

    // Section forces.
    double N = 0.0, my = 0.0, mz = 0.0, tq = 0.0, EA = 0.0, eiy = 0.0, eiz = 0.0, GJ = 0.0;
    CROVAR(eps, law_y, law_z, press, tau, TABLE, sc.iea, sc.igt, sc.iej, sc.ipress,
           axisym && sc.imf == 1 ? 1 : 0, N, my, mz, tq, EA, eiy, eiz, GJ, sc.kind,
           IHFLAG[2 * p - 2], IHFLAG[2 * p - 1], unit, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRRTN("BEAM  ", 7000, unit, IERR);
      return;
    }
    if (fscale) {
      my *= FBEND, mz *= FBEND, eiy *= FBEND, eiz *= FBEND;
    }
    if (axisym && !tabulated) {
      const double m0 = my, mj = mz;
      my = cy * m0;
      mz = cz * m0;
      eiz = eiy;
      if (friction) {
        const double ei = eiy;
        const double rr = mj > 0.0 ? 9.0 * ei * dk / mj : 0.0;
        double fa = 1.0, fb = 0.0, fc = 10.0;
        if (rr > 1.0) fa = 1.0 / rr, fb = 1.0 - 1.0 / rr, fc = 10.0 / rr + 1.0 - 1.0 / rr;
        if (rr > 0.0 && LITER == 0) {
          sta(2 * p + 5) += fb * dky;
          sta(2 * p + 6) += fb * dkz;
          sta(2 * p - 1) = fa * dky;
          sta(2 * p) = fa * dkz;
        }
        my += fc * ei * dky;
        mz += fc * ei * dkz;
        if (rr < 1.0) eiy = eiz = 10.0 * ei;
      }
    }
    if (friction && LITER == 0) {
      stb(2 * p + 5) = my;
      stb(2 * p + 6) = mz;
    }

    if (p == 1) {
      res(1) = N, res(2) = tq, res(3) = my, res(5) = mz;
      res(7) = eps, res(8) = tau, res(9) = ky, res(11) = kz;
    } else if (p == 3) {
      res(4) = my, res(6) = mz, res(10) = ky, res(12) = kz;
    }

    if (ISTIFF != 0) {
      if (p == 1) {
        ng = ISOLIT == 2 ? FAXG : N + FCORR;
        geometric_and_axial(K, ng / (30.0 * L0), L0, EA, GJ);
      }
      if (tabulated) {
        static constexpr int all[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        for (int i = 0; i < ND; ++i) {
          const double* dir = &HDIR[5 * i];
          double b[12];
          for (int k = 0; k < 12; ++k) b[k] = -(dir[0] * bv[k] + dir[1] * bw[k]);
          add_outer(K, all, b, 12, wp * dir[2] * dir[4]);
        }
      } else {
        add_outer(K, vdofs, gv, 4, wp * eiz);
        add_outer(K, wdofs, gw, 4, wp * eiy);
      }
    }

    if (p == 1) {
      F(u1) -= N, F(tx1) -= tq, F(u2) += N, F(tx2) += tq;
    }
    if (tabulated) {
      for (int i = 0; i < ND; ++i) {
        const double* dir = &HDIR[5 * i];
        for (int k = 0; k < 12; ++k) {
          EF[k] -= wp * dir[2] * dir[3] * (dir[0] * bv[k] + dir[1] * bw[k]);
        }
      }
    } else {
      for (int k = 0; k < 4; ++k) {
        F(vdofs[k]) += wp * mz * gv[k];
        F(wdofs[k]) += wp * my * gw[k];
      }
    }
  }
  res(3) = F(ty1), res(4) = -F(ty2), res(5) = -F(tz1), res(6) = F(tz2);
  res(13) = F(v1), res(14) = -F(v2), res(15) = F(w1), res(16) = -F(w2);

  if (ISTIFF == 1) {
    for (int j = 1; j <= 12; ++j) {
      for (int i = j + 1; i <= 12; ++i) K(i, j) = K(j, i);
    }
    if (IDAMP == 1) beam_proportional_damping(EK, EC, CDAMP);
  }

  // In the current frame the Newton tangent is the derivative of the end
  // forces: the consistent beam stiffness above leaves out the turning of
  // the axes under the end forces and moments. Its symmetric part goes to
  // the symmetric solvers.
  const bool ref = IREFTR == 1;
  if (ISTIFF == 1 && ISOLIT != 2 && !ref && (IECC == 0 || IECC == 1)) {
    std::array<double, 144> km;
    std::array<double, 12> fl;
    std::copy_n(EF.begin(), 12, fl.begin());
    fl[u1 - 1] -= FCORR;
    fl[u2 - 1] += FCORR;
    // The material part: the stiffness less the consistent geometric terms.
    std::array<double, 144> geo{};
    const f1view<double> G(geo, 12);
    geometric_and_axial(G, ng / (30.0 * L0), L0, 0.0, 0.0);
    for (int j = 1; j <= 12; ++j) {
      for (int i = 1; i <= 12; ++i) {
        km[(i - 1) + 12 * (j - 1)] = K(i, j) - G(std::min(i, j), std::max(i, j));
      }
    }
    beam_exact_tangent(fr, T, L, IECC, fl, km, true, EK);
    ECCTRA(IECC, EF, T, std::span<const double>(e1, 3), std::span<const double>(e2, 3), unit,
           IERR);
    return;
  }

  // To global axes, with the moments of eccentric end forces.
  const std::span<const double> tt = ref ? T0 : std::span<const double>(T.data(), 9);
  const std::span<const double> ea = ref ? E1REF : std::span<const double>(e1, 3);
  const std::span<const double> eb = ref ? E2REF : std::span<const double>(e2, 3);
  ECCTRA(IECC, EF, tt, ea, eb, unit, IERR);
  if (ISTIFF == 1 && IERR >= 0) CONGRU(IECC, EK, tt, ea, eb, unit, IERR);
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
  if (IGIVEN == 1) {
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
