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

namespace {

// What the steps of one element's seafloor contact share: the arguments,
// the contact points and seafloor axes of the ends, and the element matrix
// and force vector in global axes.
struct BottomContactCall {
  const ContactSwitches& sw;
  const int IBOT3D;
  std::span<const float> RKEY;
  const SeafloorGrid& grid;
  const int N1, N2, NNODIS;
  std::span<std::int32_t> ISTHOR;
  std::span<const double> XCUR, DISP, DISPREF, V1, V2, A1, A2, CONST;
  std::span<float> ELONG;
  const int IEL, KIND;
  const float R;
  const double OFFSET;
  const int NNSKEW;
  std::span<const std::int32_t> IASKEW;
  std::span<const double> TSKEW;
  const int ISOLVR;
  const SeafloorAssembly& as;
  std::span<double> RESULT;
  std::span<const double> TEL;
  const double L0;
  const int unit;
  int& IERR;

  double r = 0.0;
  const double* c1 = nullptr;
  const double* c2 = nullptr;
  double level = 0.0;
  std::array<double, 3> sp1{}, sp2{}, cp{};
  std::array<double, 9> ax1{}, ax2{};
  std::array<double, 2> pen{};
  double p1 = 0.0, p2 = 0.0;
  bool in1 = false, in2 = false;
  double len[2] = {0.0, 0.0};  // stress-free length carried by each end
  bool beam = false;
  int dn = 3, nd = 6;
  double kv = 0.0;
  double n = 1.0;  // exponent of the vertical spring law
  bool linear = true;
  std::array<double, 144> em{};
  std::array<double, 12> ev{};
  bool assemble = false, forces = false;

  double word(int w) const { return static_cast<double>(RKEY[w - 1]); }
};

// The spring, damper and forces of one end in its seafloor axes, and the
// friction state it leaves.
struct BottomEnd {
  int end = 0, node = 0;
  const double* xn = nullptr;
  const double* T = nullptr;
  double p = 0.0, l = 0.0;
  EndMatrix K, C;
  double f[6] = {0, 0, 0, 0, 0, 0};
  bool computed = false;
  double* res = nullptr;
  int status[2] = {0, 0};
  double trial[2] = {0.0, 0.0};
  bool friction_state = false;
  double fv = 0.0;
};

// False when both ends are clear of the seafloor (raised by the touchdown
// offset), which leaves the results cleared.
bool bottom_ends_near_seafloor(BottomContactCall& c) {
  std::fill(c.RESULT.begin(), c.RESULT.begin() + kContactResultValues, 0.0);
  c.r = c.R;
  c.c1 = &c.XCUR[3 * static_cast<std::size_t>(c.N1 - 1)];
  c.c2 = &c.XCUR[3 * static_cast<std::size_t>(c.N2 - 1)];
  c.level = c.IBOT3D == 0 ? c.word(kZbot) : c.grid.header[9] / 100.0 + c.grid.frame[2];
  if (c.sw.touchdown == 1) c.level += c.OFFSET;
  return !(c.c1[2] - c.r > c.level && c.c2[2] - c.r > c.level);
}

bool bottom_contact_points(BottomContactCall& c) {
  const SeafloorGrid& grid = c.grid;
  int ierr = 0;
  FONDOE(c.IBOT3D, c.RKEY, grid.data, grid.ngx, grid.ngy, grid.frame, grid.header, c.R, c.N1,
         c.N2, std::span<const double>(c.c1, 3), std::span<const double>(c.c2, 3), c.sp1, c.sp2,
         c.cp, c.ax1, c.ax2, c.pen, c.TEL, c.unit, ierr);
  if (ierr == 0) return true;
  int perr = 0;
  PRIIVA("IEL", c.IEL, c.unit, perr);
  c.IERR = ierr;
  ERRRTN("BOT_3D", 7010, c.unit, c.IERR);
  return false;
}

// The length each end carries: split at the contact point, halves when
// both ends penetrate. False when neither end is in contact without a
// touchdown spring, or the element has no length.
bool bottom_end_lengths(BottomContactCall& c) {
  c.p1 = c.pen[0], c.p2 = c.pen[1];
  c.in1 = c.p1 > 0.0, c.in2 = c.p2 > 0.0;
  if (!c.in1 && !c.in2 && c.sw.touchdown == 0) return false;
  const double *c1 = c.c1, *c2 = c.c2;
  const double d12[3] = {c2[0] - c1[0], c2[1] - c1[1], c2[2] - c1[2]};
  const double L = std::sqrt(d12[0] * d12[0] + d12[1] * d12[1] + d12[2] * d12[2]);
  if (L <= 0.0) {
    unit_write(c.unit, Line().A(" EL   = ").G(L, 25, 16).str());
    return false;
  }
  const auto dist = [](const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  };
  c.len[0] = c.L0 * dist(c1, c.cp.data()) / L;
  c.len[1] = c.L0 * dist(c.cp.data(), c2) / L;
  if (c.in1 && c.in2) c.len[0] = c.len[1] = 0.5 * c.L0;
  return true;
}

void set_bottom_spring_law(BottomContactCall& c) {
  c.beam = c.KIND == 2;
  c.dn = c.beam ? 6 : 3;
  c.nd = 2 * c.dn;
  c.kv = c.word(kKv);
  // Exponent of the vertical spring law: force per length kv z^(1/n).
  c.n = c.IBOT3D >= 2 ? c.IBOT3D : (c.IBOT3D <= -2 ? 1.0 / std::abs(c.IBOT3D) : 1.0);
  c.linear = std::abs(c.IBOT3D) <= 1;
  c.assemble = c.sw.mode != -2;
  c.forces = std::abs(c.sw.mode) == 2;
}

// An end out of contact: nothing without a touchdown spring, the touchdown
// spring below the raised level, else the contact laws at no penetration.
// False when the end has nothing to add.
bool bottom_end_in_reach(const BottomContactCall& c, BottomEnd& e) {
  e.computed = e.p > 0.0;
  if (e.computed) return true;
  if (c.sw.touchdown == 0) return false;
  if (c.sw.touchdown == 1 && e.xn[2] - c.r <= c.level) {
    e.K(3, 3) = 10.0f * c.RKEY[kKv - 1] * static_cast<float>(c.L0) / 2.0f;
  } else {
    e.computed = true;
  }
  return true;
}

void bottom_vertical_spring(const BottomContactCall& c, BottomEnd& e) {
  const double kv = c.kv, n = c.n, p = e.p, l = e.l, p1 = c.p1, p2 = c.p2;
  double kvert = 0.0, fv = 0.0;
  if (c.linear) {
    kvert = kv * l;
    fv = c.in1 && c.in2 ? kv * l * (0.5 * p + 0.25 * (p1 + p2)) : 0.5 * kv * l * p;
  } else if (c.in1 && c.in2) {
    const double pm = 0.5 * (p1 + p2), dp = p2 - p1;
    // Either sign of p2 - p1 takes the unequal-penetration form, so that
    // the forces do not depend on the direction of the element.
    if (std::abs(dp) > 0.001) {
      const double lo = e.end == 0 ? p1 : pm, hi = e.end == 0 ? pm : p2;
      kvert = kv * c.L0 / dp * (std::pow(hi, 1.0 / n) - std::pow(lo, 1.0 / n));
      fv = kv * c.L0 * n / ((n + 1.0) * dp) *
           (std::pow(hi, (n + 1.0) / n) - std::pow(lo, (n + 1.0) / n));
    } else {
      kvert = kv * c.L0 / (2.0 * n) * std::pow(pm, (1.0 - n) / n);
      fv = 0.5 * kv * c.L0 * std::pow(pm, 1.0 / n);
    }
  } else if (p > 0.0) {
    kvert = kv * l / (2.0 * n) * std::pow(p, (1.0 - n) / n);
    fv = kv * l * n / (n + 1.0) * std::pow(p, 1.0 / n);
  }
  if (c.sw.stiffness == 1) e.K(3, 3) = kvert;
  if (c.forces) e.f[2] = fv;
  e.fv = fv;
}

// The end's displacement increment since the reference in its seafloor
// axes, with the rolling of a beam (torsion); a first contact starts
// sticking with no elongation.
void bottom_friction_increment(BottomContactCall& c, BottomEnd& e, bool torsion, double (&inc)[3],
                               double (&rot)[3]) {
  const int end = e.end;
  e.status[0] = c.ISTHOR[2 * end], e.status[1] = c.ISTHOR[2 * end + 1];
  if (e.status[0] == 0) {
    e.status[0] = e.status[1] = 1;
    c.ELONG[2 * end] = c.ELONG[2 * end + 1] = 0.0f;
    return;
  }
  const double* u = &c.DISP[static_cast<std::size_t>(c.NNODIS) * (e.node - 1)];
  const double* u0 = &c.DISPREF[static_cast<std::size_t>(c.NNODIS) * (e.node - 1)];
  for (int i = 0; i < 3; ++i) inc[i] = u[i] - u0[i];
  TRVEC3(inc, std::span<const double>(e.T, 9));
  if (torsion) {
    RELROT(std::span<const double>(u0 + 3, 9), std::span<const double>(u + 3, 9), rot);
    TRVEC3(rot, std::span<const double>(e.T, 9));
  }
}

// Axial and lateral friction springs, sticking or sliding; false after the
// report of a status that is neither.
bool bottom_friction(BottomContactCall& c, BottomEnd& e) {
  const ContactSwitches& sw = c.sw;
  const bool torsion = c.beam && sw.friction == 2;
  if (sw.friction == 0) return true;
  e.friction_state = true;
  const int end = e.end;
  const double l = e.l;
  const double ks[2] = {c.word(kKa), c.word(kKl)}, mu[2] = {c.word(kMua), c.word(kMul)};
  double lat_stiff = 0.0;
  if (sw.formation == 0 || sw.formation == 2) {
    double inc[3] = {0.0, 0.0, 0.0}, rot[3] = {0.0, 0.0, 0.0};
    bottom_friction_increment(c, e, torsion, inc, rot);
    const double incs[2] = {inc[0], inc[1] + (torsion ? c.r * rot[0] : 0.0)};
    for (int d = 0; d < 2; ++d) {
      const double stored = c.ELONG[2 * end + d];
      double el = incs[d] + stored;
      const double limit = mu[d] * std::abs(e.fv);
      int& status = e.status[d];
      if (status == 2 && incs[d] * stored < 0.0) {
        status = 1;
        el = (stored > 0.0 ? 1.0 : (stored < 0.0 ? -1.0 : 0.0)) * limit / (ks[d] * l) + incs[d];
      }
      if (status == 1 && std::abs(el) * ks[d] * l > limit) status = 2;
      if (status == 1) {
        if (sw.stiffness == 1) e.K(d + 1, d + 1) = ks[d] * l;
        if (c.forces) e.f[d] = -ks[d] * el * l;
        if (d == 1) lat_stiff = ks[d] * l;
      } else if (status == 2) {
        if (c.forces) e.f[d] = el > 0.0 ? -limit : limit;
      } else {
        int perr = 0;
        PRIIVA("IEL", c.IEL, c.unit, perr);
        PRIIVA("INOD1", c.N1, c.unit, perr);
        PRIIVA("INOD2", c.N2, c.unit, perr);
        PRIIAR("ISTHOR", 4, c.ISTHOR, c.unit, perr);
        c.IERR = -1;
        ERRRTN("BOT_3D", 7020, c.unit, c.IERR);
        return false;
      }
      e.trial[d] = el;
    }
  } else {
    e.status[0] = e.status[1] = 1;
    if (sw.stiffness == 1) e.K(1, 1) = ks[0] * l, e.K(2, 2) = ks[1] * l;
    lat_stiff = ks[1] * l;
  }
  if (torsion && lat_stiff != 0.0 && sw.stiffness == 1) {
    const float rf = c.R, kl = static_cast<float>(lat_stiff);
    e.K(2, 4) = e.K(4, 2) = rf * kl;
    e.K(4, 4) = rf * rf * kl;
  }
  if (torsion && c.forces) e.f[3] = c.r * e.f[1];
  return true;
}

// The end's block of the contact results: statuses, elongations,
// penetration, springs and forces per length, forces in global axes.
void bottom_end_results(BottomEnd& e) {
  double* res = e.res;
  const double l = e.l;
  EndMatrix& K = e.K;
  res[1] = e.status[0], res[2] = e.status[1];
  res[3] = e.trial[0], res[6] = e.trial[1];
  res[9] = e.p;
  if (l != 0.0) {
    res[12] = K(1, 1) / l, res[15] = K(2, 2) / l, res[18] = K(3, 3) / l;
    res[21] = e.f[0] / l, res[24] = e.f[1] / l, res[27] = e.f[2] / l;
  }
  double g[3] = {e.f[0], e.f[1], e.f[2]};
  to_global(e.T, g);
  res[30] = g[0], res[31] = g[1], res[32] = g[2];
}

// The end's matrix in global axes with its dampers (the damping forces of
// the end's velocity in the forces) and its block of the element matrix
// and force vector.
void bottom_end_to_element(BottomContactCall& c, BottomEnd& e) {
  const ContactSwitches& sw = c.sw;
  const double* T = e.T;
  const double l = e.l;
  const int dn = c.dn;
  EndMatrix &K = e.K, &C = e.C;
  double* f = e.f;
  matrix_to_global(K, T);
  bool damped = false;
  if (e.computed && sw.damping > 0 && (sw.formation == 1 || sw.formation == 2)) {
    damped = true;
    C(3, 3) = c.word(kCv) * l;
    if (sw.friction != 0) {
      const std::span<const double> vn = e.end == 0 ? c.V1 : c.V2;
      double v[6] = {0, 0, 0, 0, 0, 0};
      for (int i = 0; i < dn; ++i) v[i] = vn[i];
      if (c.beam) {
        TRAN33(std::span<double, 6>(v, 6), std::span<const double, 9>(T, 9));
      } else {
        TRVEC3(std::span<double>(v, 3), std::span<const double>(T, 9));
      }
      const double ca = c.word(kCa) * l, cl = c.word(kCl) * l;
      const double r = c.r;
      if (e.status[0] == 1) C(1, 1) = ca, f[0] -= ca * v[0];
      if (e.status[1] == 1) {
        C(2, 2) = cl, f[1] -= cl * v[1];
        if (c.beam && sw.friction == 2) {
          C(2, 4) = C(4, 2) = r * cl;
          C(4, 4) = r * r * cl;
          f[3] -= r * r * cl * v[3];
        }
      }
      f[2] -= c.word(kCv) * l * v[2];
    }
    matrix_to_global(C, T);
    for (int i = 0; i < dn * dn; ++i) K.a[i] += c.CONST[0] * C.a[i];
  }
  to_global(T, f);
  if (c.beam) to_global(T, f + 3);
  if (damped && sw.formation == 2 && sw.LITER == 0) {
    const std::span<const double> vn = e.end == 0 ? c.V1 : c.V2, an = e.end == 0 ? c.A1 : c.A2;
    for (int i = 0; i < dn; ++i) {
      for (int j = 0; j < dn; ++j) {
        f[i] += C.a[i + dn * j] * ((c.CONST[4] + 1.0) * vn[j] + c.CONST[5] * an[j]);
      }
    }
  }
  const int o = e.end * dn, nd = c.nd;
  for (int j = 0; j < dn; ++j) {
    for (int i = 0; i < dn; ++i) c.em[(o + i) + nd * (o + j)] = K.a[i + dn * j];
  }
  if (sw.mode == 2) {
    for (int i = 0; i < dn; ++i) c.ev[o + i] = f[i];
  }
}

// The friction state an equilibrium iteration leaves for the next.
void bottom_store_friction_state(BottomContactCall& c, const BottomEnd& e) {
  const ContactSwitches& sw = c.sw;
  if (!e.friction_state || !(sw.LITER == 0 || (sw.formation != 0 && sw.formation != 2))) return;
  const int end = e.end;
  c.ISTHOR[2 * end] = e.status[0], c.ISTHOR[2 * end + 1] = e.status[1];
  c.ELONG[2 * end] = static_cast<float>(e.trial[0]);
  c.ELONG[2 * end + 1] = static_cast<float>(e.trial[1]);
}

bool bottom_end_contact(BottomContactCall& c, int end) {
  BottomEnd e;
  e.end = end;
  e.node = end == 0 ? c.N1 : c.N2;
  e.xn = end == 0 ? c.c1 : c.c2;
  e.T = end == 0 ? c.ax1.data() : c.ax2.data();
  e.p = c.pen[end];
  e.l = c.len[end];
  e.K.clear(c.dn);
  e.C.clear(c.dn);
  if (!bottom_end_in_reach(c, e)) return true;
  e.res = &c.RESULT[33 * static_cast<std::size_t>(end)];
  if (e.computed) {
    bottom_vertical_spring(c, e);
    if (!bottom_friction(c, e)) return false;
    bottom_end_results(e);
  }
  if (c.assemble) bottom_end_to_element(c, e);
  bottom_store_friction_state(c, e);
  return true;
}

// The element matrix and forces into the system, through skew boundaries
// and the expansion of a bar to the degrees of freedom of its nodes.
void assemble_bottom_contact(BottomContactCall& c) {
  const SeafloorAssembly& as = c.as;
  const int N1 = c.N1, N2 = c.N2, unit = c.unit;
  int& IERR = c.IERR;
  if (c.NNSKEW > 0) ADELMS(1, 1, c.nd, N1, N2, 0, c.IASKEW, c.TSKEW, c.ev, c.em);
  int nedof = c.nd;
  if (!c.beam && c.NNODIS > 3) {
    const int d1 = as.MADOF[N1] - as.MADOF[N1 - 1], d2 = as.MADOF[N2] - as.MADOF[N2 - 1];
    if (d1 + d2 > 6) {
      nedof = d1 + d2;
      ELEXPA(1, 1, d1, d2, nedof, c.em, c.ev, unit, IERR);
      if (IERR != 0) return ERRRTN("BOT_3D", 7000, unit, IERR);
    }
  }
  const int nsv = seafloor_rhs_option(c.sw.word5, c.sw.formation, as.MPAR);
  MADDEM(c.ISOLVR, std::span<const double>(c.em.data(), static_cast<std::size_t>(nedof) * nedof),
         as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ, as.MSTRUC,
         c.IEL, nedof, unit, nsv, as.SM, as.RHS, IERR);
  if (IERR == 0 && c.sw.mode == 2) {
    ADDEV7(c.ev, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ,
           c.IEL, nedof, unit, as.RHS, as.IWORK, IERR);
  }
  if (IERR != 0) {
    int perr = 0;
    PRIIVA("IEL", c.IEL, unit, perr);
    ERRRTN("BOT_3D", 7000, unit, IERR);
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
  BottomContactCall c{sw,     IBOT3D, RKEY,    grid, N1,     N2,     NNODIS, ISTHOR,
                      XCUR,   DISP,   DISPREF, V1,   V2,     A1,     A2,     CONST,
                      ELONG,  IEL,    KIND,    R,    OFFSET, NNSKEW, IASKEW, TSKEW,
                      ISOLVR, as,     RESULT,  TEL,  L0,     unit,   IERR};
  if (!bottom_ends_near_seafloor(c)) return;
  if (!bottom_contact_points(c)) return;
  if (!bottom_end_lengths(c)) return;
  set_bottom_spring_law(c);
  for (int end = 0; end < 2; ++end) {
    if (!bottom_end_contact(c, end)) return;
  }
  if (c.assemble) assemble_bottom_contact(c);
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
