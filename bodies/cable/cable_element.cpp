/*
 * Computes the end forces and tangent stiffness of elastic cable elements under uniform load and
 * assembles them into a banded equation system. CABSK3 loops over the elements and hands each to
 * CAST3D, which treats a nearly unloaded one as a straight bar. A loaded one is turned into the
 * plane of its chord and load by cable_local_frame, solved there by the iteration in LOCAFX, and
 * turned back to global axes. A failure travels up the same path as IERR = -1, each level adding
 * its own heading to the report when LUNIT is positive.
 */
#include "bodies/cable/cable_element.h"

#include <cmath>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/cable/catenary_kernels.h"

namespace tendra::cable {

namespace {

// Running out of these passes is the one way LOCAFX fails. An error that has become NaN also ends
// here, since it passes neither convergence test.
constexpr int kMaxIterations = 60;

// Single-precision constants widened to double, as the element iteration has
// always used them.
constexpr double kTautChord = static_cast<double>(0.95F);
constexpr double kFlatChord = static_cast<double>(0.1F);
constexpr double kTautTension = static_cast<double>(0.8F);
constexpr double kSlack1 = static_cast<double>(1.2F);
constexpr double kSlack2 = static_cast<double>(0.2F);

void write_indented(int unit, const std::string& text) { unit_write(unit, "     " + text); }

void write_heading(int unit, const char* routine) {
  unit_write_empty(unit, 1);
  write_indented(unit, std::string("** Error in routine ") + routine + " **");
}

// Filled by position in LOCAFX. All members are doubles, so a changed order here still compiles
// but prints values under the wrong labels.
struct IterationReport {
  double error, limit, EA, X, Z, chord, L0, q;
};

void report_no_convergence(int unit, const IterationReport& r) {
  write_heading(unit, "LOCAFX");
  write_indented(unit, "No convergence in element iteration");
  unit_write_empty(unit, 1);
  const auto line = [&](const char* label, double v) {
    write_indented(unit, std::string(label) + fmt_g(v, 15, 8));
  };
  line("Error..................: ", r.error);
  line("Specified error limit..: ", r.limit);
  line("Axial stiffness........: ", r.EA);
  line("Local X-coord..........: ", r.X);
  line("Local Z-coord..........: ", r.Z);
  line("Cord length............: ", r.chord);
  line("Element length.........: ", r.L0);
  line("Local load ............: ", r.q);
  write_indented(unit, "Max. no of iterations..: " + fmt_i(kMaxIterations, 2));
}

// Start forces at end 1: the parabolic taut estimate for a nearly straight
// element, else the slack estimate of a catenary hanging between the ends.
void start_forces(double q, double L0, double EA, double X, double Z, double C, double& H,
                  double& V) {
  // Length used by the slack estimate: the unstretched length, unless the taut test below replaces
  // it by a stretched one.
  double Ls = L0;
  if (C > kTautChord * L0) {
    const double cphi = X / C;
    const double sphi = Z / C;
    const double qn = q * cphi;
    const double qt = q * sphi;
    double T = 0.0;
    CATST1(std::abs(qn), L0, EA, C, T);
    const double Tp = std::sqrt(T * T + (0.5 * qn * L0) * (0.5 * qn * L0));
    // Adds the elongation from the load component along the chord, whose tension varies linearly
    // over the element and so averages half of its total.
    const double stretched = L0 + std::abs(qt) * L0 * L0 / (2.0 * EA);
    Ls = stretched + Tp * L0 / EA;
    // The taut estimate needs a chord longer than the element stretched by its own load. If the
    // chord is also nearly parallel to the load (cphi below 0.1), the transverse tension T must
    // reach 0.8 of the total load, else the slack estimate is used with the longer Ls.
    if (stretched < C && (cphi >= kFlatChord || T / (q * L0) >= kTautTension)) {
      H = cphi * (0.5 * qt * L0 - T) - sphi * (0.5 * qn * L0);
      V = sphi * (0.5 * qt * L0 - T) + cphi * (0.5 * qn * L0);
      return;
    }
  }
  // Solves sinh(lambda)/lambda = r, with r = sqrt(Ls^2 - Z^2)/|X|, from its series 1 + lambda^2/6
  // + lambda^4/120. For r = 1.2 the inner root is sqrt(1.24) = 1.1136, so lambda is 1.066, and
  // sinh(1.066)/1.066 gives back 1.200. At r = 1 lambda is 0 and the divisions below break down,
  // so Ls must exceed the chord.
  const double lambda = std::sqrt(
      10.0 * (std::sqrt(kSlack1 * std::sqrt(Ls * Ls - Z * Z) / std::abs(X) - kSlack2) - 1.0));
  // H is negative because end 1 is pulled away from end 2. With q = 2, Ls = 12, X = 10 and Z = 0,
  // H is about -9.4 and V is 12, half the load. A higher end 2 (Z > 0) takes load off end 1.
  H = -q * X / (2.0 * lambda);
  V = 0.5 * q * (Ls - Z / std::tanh(lambda));
}

// Adds f u v^T to G, which is stored by columns: u gives the row and v the column, so swapping
// them transposes the term.
void add_outer(std::array<double, 9>& G, double f, const std::array<double, 3>& u,
               const std::array<double, 3>& v) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) G[3 * j + i] += f * u[i] * v[j];
  }
}

// K6 = [-G, G; G, -G] by columns.
void expand_stiffness(const std::array<double, 9>& G, std::array<double, 36>& K6) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // G is the change of the force at end 1 with the position of end 2. Moving end 1 instead
      // reverses the sign, and so does looking at the force at end 2, because the total load stays
      // fixed. Under tension G is negative along the chord, which makes the diagonal blocks
      // positive there.
      const double g = G[3 * j + i];
      K6[6 * j + i] = -g;
      K6[6 * (j + 3) + i] = g;
      K6[6 * j + i + 3] = g;
      K6[6 * (j + 3) + i + 3] = -g;
    }
  }
}

// An element without load is a straight bar that carries tension only; half
// of the small load goes to each end so that the element stays in balance.
void straight_bar(const std::array<double, 3>& q, const std::array<double, 3>& d, double L0,
                  double EA, int ISTIF, std::array<double, 36>& K6, std::array<double, 6>& F) {
  const double C = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // No compression: a chord of at most L0 gives zero tension. With EA = 1000, L0 = 10 and C =
  // 10.1, T is 10.
  const double T = C > L0 ? EA * (C - L0) / L0 : 0.0;
  std::array<double, 3> e{};
  // Coinciding ends leave e at zero, which avoids dividing by C; only the load halves then remain
  // in F.
  if (C > 0.0) e = {d[0] / C, d[1] / C, d[2] / C};
  for (int i = 0; i < 3; ++i) {
    F[i] = -T * e[i] - 0.5 * q[i] * L0;
    F[i + 3] = T * e[i] - 0.5 * q[i] * L0;
  }
  if (ISTIF != 1) return;
  const double along = EA / L0;
  // Turning a bar under tension T meets the stiffness T/C across it. The sum below gives -across
  // in both transverse directions and -along on the axis, since the two across terms cancel there.
  const double across = C > 0.0 ? T / C : 0.0;
  std::array<double, 9> G{};
  for (int i = 0; i < 3; ++i) G[4 * i] = -across;
  add_outer(G, -(along - across), e, e);
  expand_stiffness(G, K6);
}

}  // namespace

// Builds right-handed axes with c against the load, a along the part of the chord normal to c, and
// b normal to the cable plane. X is never negative, while Z is positive when end 2 lies against
// the load from end 1. The load must not be zero, because c is divided by its magnitude.
void cable_local_frame(double qx, double qy, double qz, const std::array<double, 3>& p1,
                       const std::array<double, 3>& p2, std::array<double, 3>& a,
                       std::array<double, 3>& b, std::array<double, 3>& c, double& qabs,
                       double& X, double& Z) {
  qabs = std::sqrt(qx * qx + qy * qy + qz * qz);
  c = {-qx / qabs, -qy / qabs, -qz / qabs};
  const std::array<double, 3> d = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  Z = d[0] * c[0] + d[1] * c[1] + d[2] * c[2];
  const std::array<double, 3> h = {d[0] - Z * c[0], d[1] - Z * c[1], d[2] - Z * c[2]};
  X = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  if (X > 0.0) {
    a = {h[0] / X, h[1] / X, h[2] / X};
  } else if (c[2] != 0.0) {
    // With the chord along the load any direction normal to c will do. For c = (0, 0, 1) this
    // gives a = (1, 0, 0) and b = (0, 1, 0). If c[2] is zero, the global z axis is already normal
    // to c.
    const double n = std::sqrt(c[0] * c[0] + c[2] * c[2]);
    a = {c[2] / n, 0.0, -c[0] / n};
  } else {
    a = {0.0, 0.0, 1.0};
  }
  b = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2], c[0] * a[1] - c[1] * a[0]};
}

// Finds by Newton iteration the force (H, V) at end 1 for which the catenary spans exactly X and
// Z; H2 and V2 are the forces at end 2. S is returned by columns, as stiffness for MODE 1 and as
// flexibility otherwise. On failure S is not set and the forces are those of an unfinished
// iteration.
void LOCAFX(double q, double L0, double EA, double X, double Z, double acc, int MODE, double& H,
            double& V, double& H2, double& V2, std::array<double, 4>& S, int LUNIT, int& IERR) {
  IERR = 0;
  const double e_abs = std::abs(acc * L0);
  const double e_small = 1.5E-6 * L0;
  // A chord along the load has no catenary plane: iterate on a tiny
  // horizontal offset and scale the horizontal forces back at the end.
  const double X_given = X;
  const bool replaced = X / L0 <= 1.0E-12;
  if (replaced) X = 1.0E-12 * L0;
  const double C = std::sqrt(X * X + Z * Z);
  start_forces(q, L0, EA, X, Z, C, H, V);

  double F11 = 0.0, F12 = 0.0, F21 = 0.0, F22 = 0.0, det = 1.0;
  double e = 0.0;
  double e_prev = 0.0;
  bool converged = false;
  for (int it = 1; it <= kMaxIterations; ++it) {
    double Xc = 0.0, Zc = 0.0, T1 = 0.0, T2 = 0.0;
    catenary_span(H, V, q, L0, EA, H2, V2, Xc, Zc, T1, T2);
    const double dX = X - Xc;
    const double dZ = Z - Zc;
    e_prev = e;
    e = std::sqrt(dX * dX + dZ * dZ);
    // Must come before H and V are changed: V2, T1 and T2 belong to the forces just used for the
    // span.
    catenary_flexibility(q, L0, EA, X, H, V, V2, T1, T2, F11, F12, F21, F22);
    det = F11 * F22 - F21 * F12;
    // Solves the two by two flexibility system for the force correction that closes the gap (dX,
    // dZ).
    H += (F22 * dX - F12 * dZ) / det;
    V += (F11 * dZ - F21 * dX) / det;
    // Rounding stops the error short of the absolute limit: a small error
    // that no longer falls counts as converged.
    if (e <= e_abs || (e <= e_small && it >= 2 && !(e < e_prev))) {
      converged = true;
      break;
    }
  }
  if (!converged) {
    IERR = -1;
    if (LUNIT > 0) report_no_convergence(LUNIT, {e, e_abs, EA, X, Z, C, L0, q});
    return;
  }
  if (MODE == 1) {
    // The inverse of the flexibility; one off-diagonal term serves for both, which keeps the
    // stiffness symmetric.
    S = {F22 / det, -F12 / det, -F12 / det, F11 / det};
  } else {
    S = {F11, F21, F12, F22};
  }
  if (replaced) {
    // A given X of 0 makes both horizontal forces exactly 0, and half the substituted offset gives
    // half of them. S is left as found at the substituted offset.
    const double f = X_given / X;
    H *= f;
    H2 *= f;
  }
}

// Gives the six global end forces in F, end 1 first, and with ISTIF 1 the 6 by 6 tangent stiffness
// by columns. Otherwise K6 is left untouched, and after a failure so is F.
void CAST3D(double qx, double qy, double qz, double x1, double y1, double z1, double x2,
            double y2, double z2, int ISTIF, double L0, double EA, double acc,
            std::array<double, 36>& K6, std::array<double, 6>& F, int LUNIT, int& IERR) {
  IERR = 0;
  const std::array<double, 3> p1 = {x1, y1, z1};
  const std::array<double, 3> p2 = {x2, y2, z2};
  const double qabs = std::sqrt(qx * qx + qy * qy + qz * qz);
  // Compares the whole load with the axial stiffness: for EA = 1E9 the bar is used up to a load of
  // 1E-3. It also keeps a zero load away from cable_local_frame.
  if (qabs * L0 <= 1.0E-12 * EA) {
    straight_bar({qx, qy, qz}, {x2 - x1, y2 - y1, z2 - z1}, L0, EA, ISTIF, K6, F);
    return;
  }
  std::array<double, 3> a{}, b{}, c{};
  double q = 0.0, X = 0.0, Z = 0.0;
  cable_local_frame(qx, qy, qz, p1, p2, a, b, c, q, X, Z);
  double H = 0.0, V = 0.0, H2 = 0.0, V2 = 0.0;
  std::array<double, 4> k{};
  LOCAFX(q, L0, EA, X, Z, acc, ISTIF == 1 ? 1 : 2, H, V, H2, V2, k, LUNIT, IERR);
  if (IERR != 0) {
    IERR = -1;
    if (LUNIT > 0) write_heading(LUNIT, "CAST3D");
    return;
  }
  for (int i = 0; i < 3; ++i) {
    F[i] = H * a[i] + V * c[i];
    F[i + 3] = H2 * a[i] + V2 * c[i];
  }
  if (ISTIF != 1) return;
  // Stiffness against swinging out of the cable plane, which the plane solution cannot supply. For
  // a straight cable H2 = T X/C and V2 = T Z/C, so this becomes -T/C, the same as in straight_bar.
  const double kt = -(std::abs(H2 * X) + std::abs(V2 * Z)) / (X * X + Z * Z);
  std::array<double, 9> G{};
  add_outer(G, k[0], a, a);
  // k holds the plane stiffness by columns, so k[2] is the change of H with Z: row a, column c.
  add_outer(G, k[2], a, c);
  add_outer(G, k[1], c, a);
  add_outer(G, k[3], c, c);
  add_outer(G, kt, b, b);
  expand_stiffness(G, K6);
}

namespace {

void report_element(int unit, int iel, int icrs, int n1, int n2, std::span<const float> q,
                    const std::array<double, 3>& p1, const std::array<double, 3>& p2, double L0,
                    double EA) {
  write_heading(unit, "CABSK3");
  unit_write_empty(unit, 1);
  const auto ints = [&](const char* l1, int v1, const char* l2, int v2) {
    write_indented(unit, std::string(l1) + fmt_i(v1, 16) + l2 + fmt_i(v2, 16));
  };
  const auto reals = [&](const char* l1, double v1, const char* l2, double v2) {
    write_indented(unit, std::string(l1) + fmt_g(v1, 16, 8) + l2 + fmt_g(v2, 16, 8));
  };
  ints(" iel   = ", iel, " icrsmt = ", icrs);
  ints(" inod1 = ", n1, " inod2  = ", n2);
  reals(" QX    = ", q[0], " QY     = ", q[1]);
  write_indented(unit, " QZ    = " + fmt_g(q[2], 16, 8));
  reals(" X1    = ", p1[0], " X2     = ", p2[0]);
  reals(" Y1    = ", p1[1], " Y2     = ", p2[1]);
  reals(" Z1    = ", p1[2], " Z2     = ", p2[2]);
  reals(" SEL   = ", L0, " EA     = ", EA);
}

}  // namespace

// Adds to sys.K and sys.r without clearing them, so the caller must do that before a new assembly.
// It stops at the first element that fails, with the earlier ones already added and stored.
void CABSK3(int ISTIF, int IASSEM, int ISTORE, int IMAT, int NEL, std::span<const float> SEL,
            std::span<const std::int32_t> ICRS, std::span<const float> EA, BandSystem& sys,
            std::span<const float> QEL, std::span<const std::int32_t> INOD,
            std::span<const double> COORD, double acc, std::span<const std::int32_t> IEQN,
            std::span<double> ELFOR, std::span<double> ELMAT, int LUNIT, int& IERR) {
  IERR = 0;
  const std::ptrdiff_t neq = sys.neq;
  std::array<double, 36> K6{};
  std::array<double, 6> F{};
  for (int iel = 1; iel <= NEL; ++iel) {
    const std::size_t e = static_cast<std::size_t>(iel) - 1;
    const int n1 = INOD[2 * e];
    const int n2 = INOD[2 * e + 1];
    // Node numbers count from 1 and COORD and IEQN share one layout, so node 3 starts at offset 6
    // in both.
    const std::size_t c1 = 3 * (static_cast<std::size_t>(n1) - 1);
    const std::size_t c2 = 3 * (static_cast<std::size_t>(n2) - 1);
    const std::array<double, 3> p1 = {COORD[c1], COORD[c1 + 1], COORD[c1 + 2]};
    const std::array<double, 3> p2 = {COORD[c2], COORD[c2 + 1], COORD[c2 + 2]};
    const auto q = QEL.subspan(3 * e, 3);
    const double ea = EA[static_cast<std::size_t>(ICRS[e]) - 1];
    const double L0 = SEL[e];
    CAST3D(q[0], q[1], q[2], p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], ISTIF, L0, ea, acc, K6,
           F, LUNIT, IERR);
    if (IERR != 0) {
      IERR = -1;
      if (LUNIT > 0) report_element(LUNIT, iel, ICRS[e], n1, n2, q, p1, p2, L0, ea);
      return;
    }
    if (ISTORE == 1) {
      for (int i = 0; i < 6; ++i) ELFOR[6 * e + static_cast<std::size_t>(i)] = F[i];
    }
    if (IMAT == 1) {
      for (int i = 0; i < 36; ++i) ELMAT[36 * e + static_cast<std::size_t>(i)] = K6[i];
    }
    if (IASSEM != 1) continue;
    const std::array<int, 6> eq = {IEQN[c1], IEQN[c1 + 1], IEQN[c1 + 2],
                                   IEQN[c2], IEQN[c2 + 1], IEQN[c2 + 2]};
    for (int i = 0; i < 6; ++i) {
      // The end forces are subtracted, so what the caller put in sys.r becomes the out-of-balance
      // load. Equation numbers of 0 or below mark components that take no part in the system.
      if (eq[i] > 0) sys.r[static_cast<std::size_t>(eq[i]) - 1] -= F[i];
    }
    if (ISTIF != 1) continue;
    for (int j = 0; j < 6; ++j) {
      const std::ptrdiff_t ej = eq[j];
      if (ej <= 0) continue;
      for (int i = 0; i < 6; ++i) {
        const std::ptrdiff_t ei = eq[i];
        // Only the upper triangle is stored, so each symmetric pair is added once, from its entry
        // with ej >= ei.
        if (ei <= 0 || ej < ei) continue;
        // Band layout of BANDEC: with neq = 10, ei = 3 and ej = 5 the offset is 2 * 10 + 2 = 22.
        // The band must be wide enough for the largest ej - ei within an element.
        sys.K[static_cast<std::size_t>((ej - ei) * neq + ei - 1)] += K6[6 * j + i];
      }
    }
  }
}

}  // namespace tendra::cable
