#include "fem/seafloor_contact.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "linalg/assembly.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

// Words of the seafloor and environment record (numbered from 1).
constexpr int kKv = 4, kZbot = 7, kKa = 8, kKl = 9, kMua = 10, kMul = 11, kCv = 12, kCa = 13,
              kCl = 14;

// v := T^T v for a 3-vector (local seafloor components to global).
inline void to_global(const double* t, double* v) {
  const double r[3] = {t[0] * v[0] + t[1] * v[1] + t[2] * v[2],
                       t[3] * v[0] + t[4] * v[1] + t[5] * v[2],
                       t[6] * v[0] + t[7] * v[1] + t[8] * v[2]};
  v[0] = r[0], v[1] = r[1], v[2] = r[2];
}

// Local matrix of one end, up to 6 by 6, by columns.
struct EndMatrix {
  std::array<double, 36> a{};
  int n = 3;
  double& operator()(int i, int j) { return a[(i - 1) + n * (j - 1)]; }
  void clear(int dofs) {
    a.fill(0.0);
    n = dofs;
  }
};

// The end matrix to global axes with the end's seafloor axes T.
void matrix_to_global(EndMatrix& m, const double* T) {
  if (m.n == 3) {
    TRMAT3(std::span<double>(m.a.data(), 9), std::span<const double>(T, 9));
  } else {
    TTKT6(std::span<double>(m.a.data(), 36), std::span<const double>(T, 9));
  }
}

}  // namespace

void BOT_3D(const ContactSwitches& sw, int IBOT3D, std::span<const float> RKEY,
            const SeafloorGrid& grid, int N1, int N2, int NNODIS,
            std::span<std::int32_t> ISTHOR, std::span<const double> XCUR,
            std::span<const double> DISP, std::span<const double> DISPREF,
            std::span<const double> V1, std::span<const double> V2, std::span<const double> A1,
            std::span<const double> A2, std::span<const double> CONST, std::span<float> ELONG,
            int IEL, int KIND, float R, double OFFSET, int NNSKEW,
            std::span<const std::int32_t> IASKEW, std::span<const double> TSKEW, int ISOLVR,
            const SeafloorAssembly& as, std::span<double> RESULT, std::span<const double> TEL,
            double L0, int unit, int& IERR) {
  IERR = 0;
  std::fill(RESULT.begin(), RESULT.begin() + kContactResultValues, 0.0);
  const auto word = [&](int w) { return static_cast<double>(RKEY[w - 1]); };
  const double r = R;
  const double* c1 = &XCUR[3 * static_cast<std::size_t>(N1 - 1)];
  const double* c2 = &XCUR[3 * static_cast<std::size_t>(N2 - 1)];

  double level = IBOT3D == 0 ? word(kZbot) : grid.header[9] / 100.0 + grid.frame[2];
  if (sw.touchdown == 1) level += OFFSET;
  if (c1[2] - r > level && c2[2] - r > level) return;

  std::array<double, 3> sp1, sp2, cp;
  std::array<double, 9> ax1, ax2;
  std::array<double, 2> pen;
  int ierr = 0;
  FONDOE(IBOT3D, RKEY, grid.data, grid.ngx, grid.ngy, grid.frame, grid.header, R, N1, N2,
         std::span<const double>(c1, 3), std::span<const double>(c2, 3), sp1, sp2, cp, ax1, ax2,
         pen, TEL, unit, ierr);
  if (ierr != 0) {
    int perr = 0;
    PRIIVA("IEL", IEL, unit, perr);
    IERR = ierr;
    ERRRTN("BOT_3D", 7010, unit, IERR);
    return;
  }
  const double p1 = pen[0], p2 = pen[1];
  const bool in1 = p1 > 0.0, in2 = p2 > 0.0;
  if (!in1 && !in2 && sw.touchdown == 0) return;

  const double d12[3] = {c2[0] - c1[0], c2[1] - c1[1], c2[2] - c1[2]};
  const double L = std::sqrt(d12[0] * d12[0] + d12[1] * d12[1] + d12[2] * d12[2]);
  if (L <= 0.0) {
    unit_write(unit, Line().A(" EL   = ").G(L, 25, 16).str());
    return;
  }
  const auto dist = [](const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  };
  double len[2] = {L0 * dist(c1, cp.data()) / L, L0 * dist(cp.data(), c2) / L};
  if (in1 && in2) len[0] = len[1] = 0.5 * L0;

  const bool beam = KIND == 2;
  const int dn = beam ? 6 : 3, nd = 2 * dn;
  const double kv = word(kKv);
  // Exponent of the vertical spring law: force per length kv z^(1/n).
  const double n = IBOT3D >= 2 ? IBOT3D : (IBOT3D <= -2 ? 1.0 / std::abs(IBOT3D) : 1.0);
  const bool linear = std::abs(IBOT3D) <= 1;

  std::array<double, 144> em{};
  std::array<double, 12> ev{};
  const bool assemble = sw.mode != -2;
  const bool forces = std::abs(sw.mode) == 2;

  for (int end = 0; end < 2; ++end) {
    const int node = end == 0 ? N1 : N2;
    const double* xn = end == 0 ? c1 : c2;
    const double* T = end == 0 ? ax1.data() : ax2.data();
    const double p = pen[end], l = len[end];
    EndMatrix K, C;
    K.clear(dn);
    C.clear(dn);
    double f[6] = {0, 0, 0, 0, 0, 0};
    bool computed = p > 0.0;
    if (!computed) {
      if (sw.touchdown == 0) continue;
      if (sw.touchdown == 1 && xn[2] - r <= level) {
        K(3, 3) = 10.0f * RKEY[kKv - 1] * static_cast<float>(L0) / 2.0f;
      } else {
        computed = true;
      }
    }
    double* res = &RESULT[33 * static_cast<std::size_t>(end)];
    int status[2] = {0, 0};
    double trial[2] = {0.0, 0.0};
    bool friction_state = false;
    if (computed) {
      // Vertical spring.
      double kvert = 0.0, fv = 0.0;
      if (linear) {
        kvert = kv * l;
        fv = in1 && in2 ? kv * l * (0.5 * p + 0.25 * (p1 + p2)) : 0.5 * kv * l * p;
      } else if (in1 && in2) {
        const double pm = 0.5 * (p1 + p2), dp = p2 - p1;
        // Either sign of p2 - p1 takes the unequal-penetration form, so that
        // the forces do not depend on the direction of the element.
        if (std::abs(dp) > 0.001) {
          const double lo = end == 0 ? p1 : pm, hi = end == 0 ? pm : p2;
          kvert = kv * L0 / dp * (std::pow(hi, 1.0 / n) - std::pow(lo, 1.0 / n));
          fv = kv * L0 * n / ((n + 1.0) * dp) *
               (std::pow(hi, (n + 1.0) / n) - std::pow(lo, (n + 1.0) / n));
        } else {
          kvert = kv * L0 / (2.0 * n) * std::pow(pm, (1.0 - n) / n);
          fv = 0.5 * kv * L0 * std::pow(pm, 1.0 / n);
        }
      } else if (p > 0.0) {
        kvert = kv * l / (2.0 * n) * std::pow(p, (1.0 - n) / n);
        fv = kv * l * n / (n + 1.0) * std::pow(p, 1.0 / n);
      }
      if (sw.stiffness == 1) K(3, 3) = kvert;
      if (forces) f[2] = fv;

      const bool torsion = beam && sw.friction == 2;
      if (sw.friction != 0) {
        friction_state = true;
        const double ks[2] = {word(kKa), word(kKl)}, mu[2] = {word(kMua), word(kMul)};
        double lat_stiff = 0.0;
        if (sw.formation == 0 || sw.formation == 2) {
          status[0] = ISTHOR[2 * end], status[1] = ISTHOR[2 * end + 1];
          double inc[3] = {0.0, 0.0, 0.0}, rot[3] = {0.0, 0.0, 0.0};
          if (status[0] == 0) {
            status[0] = status[1] = 1;
            ELONG[2 * end] = ELONG[2 * end + 1] = 0.0f;
          } else {
            const double* u = &DISP[static_cast<std::size_t>(NNODIS) * (node - 1)];
            const double* u0 = &DISPREF[static_cast<std::size_t>(NNODIS) * (node - 1)];
            for (int i = 0; i < 3; ++i) inc[i] = u[i] - u0[i];
            TRVEC3(inc, std::span<const double>(T, 9));
            if (torsion) {
              RELROT(std::span<const double>(u0 + 3, 9), std::span<const double>(u + 3, 9), rot);
              TRVEC3(rot, std::span<const double>(T, 9));
            }
          }
          const double incs[2] = {inc[0], inc[1] + (torsion ? r * rot[0] : 0.0)};
          for (int d = 0; d < 2; ++d) {
            const double stored = ELONG[2 * end + d];
            double e = incs[d] + stored;
            const double limit = mu[d] * std::abs(fv);
            if (status[d] == 2 && incs[d] * stored < 0.0) {
              status[d] = 1;
              e = (stored > 0.0 ? 1.0 : (stored < 0.0 ? -1.0 : 0.0)) * limit / (ks[d] * l) +
                  incs[d];
            }
            if (status[d] == 1 && std::abs(e) * ks[d] * l > limit) status[d] = 2;
            if (status[d] == 1) {
              if (sw.stiffness == 1) K(d + 1, d + 1) = ks[d] * l;
              if (forces) f[d] = -ks[d] * e * l;
              if (d == 1) lat_stiff = ks[d] * l;
            } else if (status[d] == 2) {
              if (forces) f[d] = e > 0.0 ? -limit : limit;
            } else {
              int perr = 0;
              PRIIVA("IEL", IEL, unit, perr);
              PRIIVA("INOD1", N1, unit, perr);
              PRIIVA("INOD2", N2, unit, perr);
              PRIIAR("ISTHOR", 4, ISTHOR, unit, perr);
              IERR = -1;
              ERRRTN("BOT_3D", 7020, unit, IERR);
              return;
            }
            trial[d] = e;
          }
        } else {
          status[0] = status[1] = 1;
          if (sw.stiffness == 1) K(1, 1) = ks[0] * l, K(2, 2) = ks[1] * l;
          lat_stiff = ks[1] * l;
        }
        if (torsion && lat_stiff != 0.0 && sw.stiffness == 1) {
          const float rf = R, kl = static_cast<float>(lat_stiff);
          K(2, 4) = K(4, 2) = rf * kl;
          K(4, 4) = rf * rf * kl;
        }
        if (torsion && forces) f[3] = r * f[1];
      }

      res[1] = status[0], res[2] = status[1];
      res[3] = trial[0], res[6] = trial[1];
      res[9] = p;
      if (l != 0.0) {
        res[12] = K(1, 1) / l, res[15] = K(2, 2) / l, res[18] = K(3, 3) / l;
        res[21] = f[0] / l, res[24] = f[1] / l, res[27] = f[2] / l;
      }
      double g[3] = {f[0], f[1], f[2]};
      to_global(T, g);
      res[30] = g[0], res[31] = g[1], res[32] = g[2];
    }

    if (assemble) {
      matrix_to_global(K, T);
      bool damped = false;
      if (computed && sw.damping > 0 && (sw.formation == 1 || sw.formation == 2)) {
        damped = true;
        C(3, 3) = word(kCv) * l;
        if (sw.friction != 0) {
          const std::span<const double> vn = end == 0 ? V1 : V2;
          double v[6] = {0, 0, 0, 0, 0, 0};
          for (int i = 0; i < dn; ++i) v[i] = vn[i];
          if (beam) {
            TRAN33(std::span<double, 6>(v, 6), std::span<const double, 9>(T, 9));
          } else {
            TRVEC3(std::span<double>(v, 3), std::span<const double>(T, 9));
          }
          const double ca = word(kCa) * l, cl = word(kCl) * l;
          if (status[0] == 1) C(1, 1) = ca, f[0] -= ca * v[0];
          if (status[1] == 1) {
            C(2, 2) = cl, f[1] -= cl * v[1];
            if (beam && sw.friction == 2) {
              C(2, 4) = C(4, 2) = r * cl;
              C(4, 4) = r * r * cl;
              f[3] -= r * r * cl * v[3];
            }
          }
          f[2] -= word(kCv) * l * v[2];
        }
        matrix_to_global(C, T);
        for (int i = 0; i < dn * dn; ++i) K.a[i] += CONST[0] * C.a[i];
      }
      to_global(T, f);
      if (beam) to_global(T, f + 3);
      if (damped && sw.formation == 2 && sw.LITER == 0) {
        const std::span<const double> vn = end == 0 ? V1 : V2, an = end == 0 ? A1 : A2;
        for (int i = 0; i < dn; ++i) {
          for (int j = 0; j < dn; ++j) {
            f[i] += C.a[i + dn * j] * ((CONST[4] + 1.0) * vn[j] + CONST[5] * an[j]);
          }
        }
      }
      const int o = end * dn;
      for (int j = 0; j < dn; ++j) {
        for (int i = 0; i < dn; ++i) em[(o + i) + nd * (o + j)] = K.a[i + dn * j];
      }
      if (sw.mode == 2) {
        for (int i = 0; i < dn; ++i) ev[o + i] = f[i];
      }
    }

    if (friction_state && (sw.LITER == 0 || (sw.formation != 0 && sw.formation != 2))) {
      ISTHOR[2 * end] = status[0], ISTHOR[2 * end + 1] = status[1];
      ELONG[2 * end] = static_cast<float>(trial[0]);
      ELONG[2 * end + 1] = static_cast<float>(trial[1]);
    }
  }

  if (!assemble) return;
  if (NNSKEW > 0) ADELMS(1, 1, nd, N1, N2, 0, IASKEW, TSKEW, ev, em);
  int nedof = nd;
  if (!beam && NNODIS > 3) {
    const int d1 = as.MADOF[N1] - as.MADOF[N1 - 1], d2 = as.MADOF[N2] - as.MADOF[N2 - 1];
    if (d1 + d2 > 6) {
      nedof = d1 + d2;
      ELEXPA(1, 1, d1, d2, nedof, em, ev, unit, IERR);
      if (IERR != 0) return ERRRTN("BOT_3D", 7000, unit, IERR);
    }
  }
  const int nsv = seafloor_rhs_option(sw.word5, sw.formation, as.MPAR);
  MADDEM(ISOLVR, std::span<const double>(em.data(), static_cast<std::size_t>(nedof) * nedof),
         as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ, as.MSTRUC,
         IEL, nedof, unit, nsv, as.SM, as.RHS, IERR);
  if (IERR == 0 && sw.mode == 2) {
    ADDEV7(ev, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ, IEL,
           nedof, unit, as.RHS, as.IWORK, IERR);
  }
  if (IERR != 0) {
    int perr = 0;
    PRIIVA("IEL", IEL, unit, perr);
    ERRRTN("BOT_3D", 7000, unit, IERR);
  }
}

void LINCOO(float& S1, float& S2, int IEL, std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const float> RASEDA, int NRDATS, std::span<const std::int32_t> ICTRL,
            int unit, int& IERR) {
  IERR = 0;
  const int iseg = IASNC[IEL - 1];
  const int nlin = ICTRL[15 - 1];
  const auto message = [&](std::string_view what) {
    unit_write(unit, "");
    unit_write(unit, Line().X(10).A("**** ERROR IN LINCOO ****").str());
    unit_write(unit, Line().X(10).A(what).str());
  };
  const auto value = [&](std::string_view label, int v) {
    unit_write(unit, Line().X(10).A(label).I(v, 6).str());
  };
  const auto segment_of = [&](int e) { return IASNC[e - 1]; };
  int line = 0;
  for (int l = 1; l <= nlin && line == 0; ++l) {
    int first = LINFEM[2 * static_cast<std::size_t>(l - 1)];
    int last = LINFEM[2 * static_cast<std::size_t>(l - 1) + 1];
    if (segment_of(first) < 0 && first < last) ++first;
    if (segment_of(last) < 0 && last > first) --last;
    if (segment_of(first) <= iseg && segment_of(last) >= iseg) line = l;
  }
  if (line == 0) {
    message("     Line number not found!");
    value("     IEL   = ", IEL);
    value("     ISEG  = ", iseg);
    IERR = -1;
    return;
  }
  int first = LINFEM[2 * static_cast<std::size_t>(line - 1)];
  if (segment_of(first) < 0) ++first;
  float s = 0.0f;
  for (int g = segment_of(first); g < iseg; ++g) s += RASEDA[static_cast<std::size_t>(g - 1) * NRDATS];
  const int iel1 = IASEDA[static_cast<std::size_t>(iseg - 1) * NIDATS + 1];
  const int iel2 = IASEDA[static_cast<std::size_t>(iseg - 1) * NIDATS + 2];
  if (IEL < iel1 || IEL > iel2) {
    message("     Element not matching segment data!");
    value("     IEL   = ", IEL);
    value("     ISEG  = ", iseg);
    value("     ILIN  = ", line);
    value("     IEL1  = ", iel1);
    value("     IEL2  = ", iel2);
    IERR = -2;
    return;
  }
  const float el = RASEDA[static_cast<std::size_t>(iseg - 1) * NRDATS] /
                   static_cast<float>(iel2 - iel1 + 1);
  S1 = s + static_cast<float>(IEL - iel1) * el;
  S2 = S1 + el;
}

}  // namespace tendra
