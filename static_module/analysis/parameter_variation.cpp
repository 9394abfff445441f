/*
 * Turns one step of a static parameter variation into input for the analysis: prescribed
 * displacements for an offset of a vessel or super node, and a scaled, turned current profile.
 * PREVAR clears the constant terms of the constraint equations, works out a rigid-body motion and
 * writes it into the constants of the nodes that follow it. In the vessel case it also carries the
 * skew systems, winches and body position tables along, so a later call starts from the moved
 * state. CURVAR is independent of it and derives the levels for step j from the unvaried profile.
 */
#include "static_module/analysis/parameter_variation.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "environment/channels/coupled_sea.h"
#include "fem/kernels/line_tools.h"
#include "fem/kernels/node_status.h"
#include "static_module/analysis/load_steps.h"

namespace tendra {

namespace {

using Mat3 = std::array<double, 9>;  // by columns
using Vec3 = std::array<double, 3>;

// Row i and column j count from 1 in a matrix stored by columns, so at(m, 2, 3) reads m[7].
double at(const Mat3& m, int i, int j) {
  return m[static_cast<std::size_t>((j - 1) * 3 + i - 1)];
}

// Copies the n-th 3x3 matrix (n from 1) out of a packed table. Because it is a copy, the caller
// may overwrite the source while still using the result.
Mat3 load(std::span<const double> a, int n) {
  Mat3 m{};
  for (std::size_t k = 0; k < 9; ++k) m[k] = a[static_cast<std::size_t>((n - 1) * 9) + k];
  return m;
}

Vec3 apply(const Mat3& a, const Vec3& v) {
  Vec3 y{};
  for (int i = 1; i <= 3; ++i) {
    y[static_cast<std::size_t>(i - 1)] = at(a, i, 1) * v[0] + at(a, i, 2) * v[1] + at(a, i, 3) * v[2];
  }
  return y;
}

// For a rotation matrix the transpose is the inverse, so this undoes apply() with the same matrix.
Vec3 apply_transposed(const Mat3& a, const Vec3& v) {
  Vec3 y{};
  for (int i = 1; i <= 3; ++i) {
    y[static_cast<std::size_t>(i - 1)] = at(a, 1, i) * v[0] + at(a, 2, i) * v[1] + at(a, 3, i) * v[2];
  }
  return y;
}

// (R(a) - I) d with R(a) = Rx(a1) Ry(a2) Rz(a3).
Vec3 rotation_offset(const Vec3& a, const Vec3& d) {
  // The result is the displacement of the tip of arm d, not its new position. With a = (0, 0, 90
  // degrees) and d = (1, 0, 0) the turned arm is (0, 1, 0) and the result (-1, 1, 0). The full
  // sines and cosines are used, so large angles are not linearised.
  const double c1 = std::cos(a[0]), s1 = std::sin(a[0]);
  const double c2 = std::cos(a[1]), s2 = std::sin(a[1]);
  const double c3 = std::cos(a[2]), s3 = std::sin(a[2]);
  const Mat3 r = {c2 * c3,           s1 * s2 * c3 + c1 * s3, s1 * s3 - c1 * s2 * c3,
                  -c2 * s3,          c1 * c3 - s1 * s2 * s3, c1 * s2 * s3 + s1 * c3,
                  s2,                -s1 * c2,               c1 * c2};
  Vec3 y = apply(r, d);
  for (std::size_t k = 0; k < 3; ++k) y[k] -= d[k];
  return y;
}

void write_lines(int unit, std::initializer_list<std::string> lines) {
  for (const std::string& l : lines) unit_write(unit, l.empty() ? l : "       " + l);
}

// Writes u (k <= 3) and rho (k >= 4) into the constants of the prescribed
// dofs of node n.
void prescribe(int n, const Vec3& u, const Vec3& rho, f1view<const std::int32_t> madof,
               f1view<const std::int32_t> meqn, f1view<const std::int32_t> mpmceq,
               f1view<double> coeff) {
  // The dof count is the difference of neighbouring MADOF entries, so MADOF needs one entry beyond
  // the last node.
  const int m = madof(n + 1) - madof(n);
  for (int k = 1; k <= m && k <= 6; ++k) {
    // A negative MEQN entry marks a prescribed dof and carries its constraint equation number: -4
    // leads to coeff(mpmceq(4)). Other dofs are left alone. The value is assigned rather than
    // added, so a second call for the same node replaces the first.
    const int q = meqn(madof(n) + k - 1);
    if (q >= 0) continue;
    coeff(mpmceq(-q)) = k <= 3 ? u[static_cast<std::size_t>(k - 1)] : rho[static_cast<std::size_t>(k - 4)];
  }
}

Vec3 node_vector(f1view<const double> x, int n) {
  return {x(1, n), x(2, n), x(3, n)};
}

}  // namespace

// ---------------------------------------------------------------------------
void PREVAR(std::span<const std::int32_t> offset_ints, std::span<const float> offset_reals,
            std::span<double> VESDAT, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> LINARS, int NCEQ, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> NODSUP, int print_switch,
            std::span<const std::int32_t> IROSKW, std::span<const double> TROSKW,
            std::span<double> TSKEW, std::span<const std::int32_t> IASKEW, std::span<double> VESCOS,
            std::span<const std::int32_t> ISKREF, std::span<double> TSKREF, std::span<double> COEFF,
            std::span<double> TBODY, std::span<const double> COODEF,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            std::span<const std::int32_t> NODMOV, int NNOD, int nodpre, int nodmov, int nwinch,
            std::span<const std::int32_t> IWINCH, std::span<double> RWINCH, int LUNPRI,
            int& IERR) {
  IERR = 0;
  const f1view<const std::int32_t> key(KEYPAR), mpmceq(MPMCEQ), meqn(MEQN), madof(MADOF);
  const NodeStatusTable nodes(INODST);
  const f1view<const std::int32_t> nodsup(NODSUP, 2), linars(LINARS, 2);
  const f1view<const std::int32_t> iwinch(IWINCH, 24), iaskew(IASKEW), iroskw(IROSKW);
  const f1view<const std::int32_t> npre(NODPRE), nmov(NODMOV);
  const f1view<const double> coodef(COODEF, 3);
  const f1view<double> coeff(COEFF), vesdat(VESDAT, 6), tbody(TBODY, 18), rwinch(RWINCH, 66);
  const int NSNOD = key(19), NNSKEW = key(41), NVES = key(53), NSBODY = key(71);

  // Clearing all constants first means that a prescribed dof not reached below gets a zero
  // increment instead of the one from the previous step. It also happens before the refusals, so a
  // refused call leaves them at zero.
  for (int i = 1; i <= NCEQ; ++i) coeff(mpmceq(i)) = 0.0;

  // The sign of IREF selects the case: -2 is vessel 2, 2 is super node 2. Zero, also taken when
  // the data are absent, prescribes no motion.
  const int IREF = offset_ints.size() >= 1 ? offset_ints[0] : 0;
  const int IROT = offset_ints.size() >= 2 ? offset_ints[1] : 0;
  const auto real = [&](std::size_t k) {
    return k < offset_reals.size() ? static_cast<double>(offset_reals[k]) : 0.0;
  };
  const Vec3 t = {real(0), real(1), real(2)};
  Vec3 a = {0.0, 0.0, 0.0};
  // An IROT outside 1..3 means no rotation, and the fourth real is then ignored.
  const bool rotates = IROT >= 1 && IROT <= 3;
  if (rotates) a[static_cast<std::size_t>(IROT - 1)] = real(3);

  const auto refuse = [&](int label, std::initializer_list<std::string> lines) {
    IERR = -1;
    ERRRTN("PREVAR", label, LUNPRI, IERR);
    write_lines(LUNPRI, lines);
  };
  const std::string type_head =
      "IMPOSSIBLE SUPER NODE TYPE SPECIFIED FOR STATIC PARAMETER VARIATION";

  if (IREF < 0) {
    const int v = -IREF;
    // A vessel outside the table would move rows that belong to nothing.
    if (v > NVES) {
      return refuse(7040, {"IMPOSSIBLE VESSEL SPECIFIED FOR STATIC PARAMETER VARIATION",
                           Line().A("VESSEL NUMBER               , IREF  = ").I(IREF, 5).str(),
                           Line().A("TOTAL NUMBER OF VESSELS     , NVES  = ").I(NVES, 5).str()});
    }
    // The tolerance lets a translation of negligible length pass as none: (0, 0, 1e-6) is accepted
    // together with a turn about axis 3.
    if (IROT == 3 && std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) > 1.0e-5) {
      IERR = -1;
      ERRRTN("PREVAR", 7010, LUNPRI, IERR);
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, "");
      write_lines(LUNPRI, {"SORRY !", "Simultaneous rotation and translation",
                           "is not allowed for vessels.",
                           "Specify one motion component in the PARAMETER",
                           "VARIATION, and use the RESTART option to apply the",
                           "next motion component"});
      return;
    }
    {
      // The matrix is reset to unity before EULMAT gets the angles of this step, so nothing of the
      // vessel's earlier matrix enters.
      const std::span<double> vc = VESCOS.subspan(static_cast<std::size_t>(9 * (v - 1)), 9);
      const Mat3 unit_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      std::copy(unit_matrix.begin(), unit_matrix.end(), vc.begin());
      EULMAT(a, vc);
    }
    // Must follow the update of VESCOS, which it reads, and precede the node loop, which loads
    // TSKEW.
    if (NNSKEW > 0) SKWVES(NNOD, NVES, TSKEW, IASKEW, VESCOS, ISKREF, TSKREF, INODST);
    // The offset is given along the vessel's own horizontal axes and is turned by the heading held
    // before this step. With psi = 90 degrees, t = (1, 0, 0) becomes tg = (0, 1, 0); the vertical
    // part is unchanged.
    const double psi = tbody(6, NSBODY + v);
    const Vec3 tg = {std::cos(psi) * t[0] - std::sin(psi) * t[1],
                     std::sin(psi) * t[0] + std::cos(psi) * t[1], t[2]};
    const Vec3 xv = {vesdat(1, v), vesdat(2, v), vesdat(3, v)};
    for (int i = 1; i <= nodmov; ++i) {
      const int n = nmov(i);
      const int owner = nodes.vessel_of(n);
      if (owner != v) continue;
      const Vec3 x = node_vector(coodef, n);
      // The arm runs from the vessel position before the move. COODEF is only read here while
      // VESDAT advances below, so both must describe the same state on entry.
      const Vec3 d = {x[0] - xv[0], x[1] - xv[1], x[2] - xv[2]};
      const Vec3 o = rotation_offset(a, d);
      Vec3 u = {tg[0] + o[0], tg[1] + o[1], tg[2] + o[2]};
      Vec3 rho = a;
      // The dofs of a node with a skew system are measured along its skew axes, so both vectors
      // are transformed before they are stored.
      if (iaskew(n) > 0) {
        const Mat3 T = load(TSKEW, n);
        u = apply(T, u);
        rho = apply(T, rho);
      }
      prescribe(n, u, rho, madof, meqn, mpmceq, coeff);
    }
    for (int w = 1; w <= nwinch; ++w) {
      // Only winches flagged 1 in word 7 and tied to this vessel in word 8 move with it; their
      // position follows the same rigid-body formula as the nodes.
      if (iwinch(7, w) != 1 || iwinch(8, w) != v) continue;
      const Vec3 p = {rwinch(2, w), rwinch(3, w), rwinch(4, w)};
      const Vec3 o = rotation_offset(a, {p[0] - xv[0], p[1] - xv[1], p[2] - xv[2]});
      for (int k = 1; k <= 3; ++k) {
        const auto j = static_cast<std::size_t>(k - 1);
        rwinch(1 + k, w) = p[j] + tg[j] + o[j];
      }
      // W := W R^T, with R^T = VESCOS(v).
      const Mat3 W = load(std::span<const double>(RWINCH).subspan(static_cast<std::size_t>(66 * (w - 1) + 22), 9), 1);
      // W was copied out above, so the product can be written straight back to words 23..31
      // without reading elements already replaced.
      const Mat3 Rt = load(VESCOS, v);
      for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
          double s = 0.0;
          for (int l = 1; l <= 3; ++l) s += at(W, i, l) * at(Rt, l, j);
          rwinch(22 + 3 * (j - 1) + i, w) = s;
        }
      }
    }
    for (int k = 1; k <= 3; ++k) {
      // The increments accumulate in VESDAT, and the vessel's TBODY column, which follows the
      // NSBODY columns, is then made equal to it. The next step takes its heading from there, so
      // this belongs after psi has been read.
      vesdat(k, v) += tg[static_cast<std::size_t>(k - 1)];
      vesdat(3 + k, v) += a[static_cast<std::size_t>(k - 1)];
    }
    for (int k = 1; k <= 6; ++k) tbody(k, NSBODY + v) = vesdat(k, v);
  } else if (IREF > 0) {
    const int s = IREF;
    if (s > NSNOD) {
      return refuse(7020, {"IMPOSSIBLE SUPER NODE SPECIFIED FOR STATIC PARAMETER        VARIATION",
                           Line().A("SUPER NODE NUMBER           , IREF  = ").I(IREF, 5).str(),
                           Line().A("TOTAL NUMBER OF SUPER NODES , NSNOD = ").I(NSNOD, 5).str()});
    }
    // The winch test covers the whole table before any displacement is prescribed: LINARS gives
    // the super node at the line end where the winch sits.
    for (int w = 1; w <= nwinch; ++w) {
      if (s == linars(iwinch(5, w), iwinch(3, w))) {
        return refuse(7060, {type_head,
                             Line().A("SUPER NODE NUMBER           , IREF  = ").I(IREF, 5).str(),
                             "IS ATTACHED TO WINCH"});
      }
    }
    const int n = nodsup(2, s);
    if (nodes.status(n) > 2) {
      return refuse(7030, {type_head, "LEGAL SUPERNODE TYPES : TSNFIX , TSNPOS , TSNFX2 ",
                           Line().A("SUPER NODE NUMBER , IREF  = ").I(IREF, 5).str()});
    }
    Vec3 rho = {0.0, 0.0, 0.0};
    // Where the node has a rotational skew system, the angles go through the transpose of its
    // matrix; otherwise they are used as given.
    if (rotates) rho = iroskw(n) < 1 ? a : apply_transposed(load(TROSKW, iroskw(n)), a);
    prescribe(n, t, rho, madof, meqn, mpmceq, coeff);
    const bool six = madof(n + 1) - madof(n) == 6;
    for (int i = 1; i <= nodpre; ++i) {
      const int m = npre(i);
      // Only dependent nodes (status 3) whose master is n follow the super node.
      if (nodes.status(m) != 3 || nodes.vessel_or_master(m) != n) continue;
      Vec3 o = {0.0, 0.0, 0.0};
      // A master without six dofs has no rotation to pass on, so its dependents get the plain
      // translation. Otherwise the arm from master to dependent adds its rotation offset.
      if (six) {
        const Vec3 xm = node_vector(coodef, m), xn = node_vector(coodef, n);
        o = rotation_offset(rho, {xm[0] - xn[0], xm[1] - xn[1], xm[2] - xn[2]});
      }
      prescribe(m, {t[0] + o[0], t[1] + o[1], t[2] + o[2]}, rho, madof, meqn, mpmceq, coeff);
    }
  }

  // The table is printed only for a negative switch.
  if (print_switch >= 0) return;
  static constexpr const char* kLabels[6] = {
      "X - translation (L)   :  ", "Y - translation (L)   :  ", "Z - translation (L)   :  ",
      "X - rotation    (DEG) :  ", "Y - rotation    (DEG) :  ", "Z - rotation    (DEG) :  "};
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, "1");
  unit_write(LUNPRI, "");
  write_lines(LUNPRI, {"PRESCRIBED INCREMENTAL DISPLACEMENTS ", std::string(36, '-')});
  for (int i = 1; i <= nodpre; ++i) {
    const int m = npre(i);
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, "");
    if (nodes.super_node(m) >= 1) {
      write_lines(
          LUNPRI,
          {Line().A("SUPERNODE : ").I(nodes.super_node(m), 4).A("  GLOBAL NODE : ").I(m, 5).str()});
    } else {
      write_lines(LUNPRI, {Line().A("SUPERNODE :  -   GLOBAL NODE : ").I(m, 5).str()});
    }
    unit_write(LUNPRI, "");
    write_lines(LUNPRI, {"DEGREE OF FREEDOM            PRESCRIBED DISPLACEMENT"});
    unit_write(LUNPRI, "");
    const int nd = madof(m + 1) - madof(m);
    for (int k = 1; k <= nd && k <= 6; ++k) {
      const int q = meqn(madof(m) + k - 1);
      if (q >= 0) continue;
      // Values are read back from COEFF, so the table shows what the analysis will receive, in
      // skew components where those were stored. Rotations are stored in radians and converted for
      // print only.
      double value = coeff(mpmceq(-q));
      if (k >= 4) value = RADDEG(static_cast<float>(value));
      unit_write(LUNPRI,
                 Line().X(7).A(kLabels[k - 1], 25).X(10).G(value, 12, 4).str());
    }
  }
}

// ---------------------------------------------------------------------------
void CURVAR(int j, std::span<const float> CURVEL, std::span<const float> CURDIR, int NCUR,
            int IRUNTY, float CURFAC, float DVCUR, float DDCUR, std::span<float> CUVMOD,
            std::span<float> CUDMOD, int LUNPRI, int& IERR) {
  // With no levels the output arrays are left untouched.
  IERR = 0;
  if (NCUR < 1) return;
  const auto n = static_cast<std::size_t>(NCUR);
  float V = 0.0f;
  // The first nonzero speed is the reference to which DVCUR applies; the other levels scale with
  // it, so the profile keeps its shape. With V = 2, CURFAC = 1, DVCUR = 0.5 and j = 2, s = (1 + 2)
  // / 2 = 1.5 and that level becomes 3. If all speeds are zero there is nothing to divide by, and
  // s falls back to CURFAC.
  for (std::size_t i = 0; i < n; ++i) {
    if (CURVEL[i] != 0.0f) {
      V = CURVEL[i];
      break;
    }
  }
  // s = g CURFAC written without the division by CURFAC, so that a variation
  // that starts from zero current (CURFAC 0) grows the levels as well.
  const float s =
      V != 0.0f ? (static_cast<float>(j) * DVCUR + V * CURFAC) / V : CURFAC;
  // This is a notice only: IERR stays 0 and the levels are still written, all zero.
  if (j == 1 && s == 0.0f && IRUNTY == 2) {
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, "    *** STARTING PARAMETER VARIATION WITH ZERO CURRENT");
    unit_write(LUNPRI, "    *** NO CURRENT WILL BE APPLIED DURING ANALYSIS");
    unit_write(LUNPRI, "");
  }
  for (std::size_t i = 0; i < n; ++i) {
    // CUVMOD must hold 2 NCUR values: the scaled speeds first, then NCUR zeros.
    CUVMOD[n + i] = 0.0f;
    // Counted from the unvaried direction, not from the previous step: 30 with DDCUR = 5 gives 45
    // at j = 3. Steps can therefore be recomputed in any order, provided CURDIR and CURVEL are not
    // overwritten with the results.
    CUDMOD[i] = CURDIR[i] + static_cast<float>(j) * DDCUR;
    CUVMOD[i] = s * CURVEL[i];
  }
}

}  // namespace tendra
