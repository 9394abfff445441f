/*
 * Turns the present node positions of a line into right-hand-side forces and support stiffness.
 * cable_element_loads picks one current velocity per element and ELMLOD resolves it into the load
 * q, part of which cable_load_transfer can then move to the end nodes. The spring, force and body
 * routines add straight to r, and the springs also to the band, so the caller clears both
 * beforehand. Freedoms are translated through IEQN, and those with an equation number of zero or
 * less are dropped.
 */
#include "bodies/cable/cable_loads.h"

#include <array>
#include <cmath>

#include "base/interpolation.h"
#include "base/rotation_tables.h"
#include "bodies/cable/catenary_kernels.h"

namespace tendra::cable {

namespace {

// Node, equation and type numbers are one-based in the data. A zero would wrap round to a huge
// index, so equation numbers are tested for > 0 before they are used.
std::size_t at(int one_based) { return static_cast<std::size_t>(one_based) - 1; }

// Velocity of a profile current at height z (below the surface). Beyond the
// levels a two-component profile keeps the outer level's velocity, a
// three-component one gives none.
std::array<float, 3> profile_velocity(const CableCurrent& cur, float z) {
  const int n = cur.ncur;
  const bool three = cur.lcur == 2;
  const auto level = [&](int k) {
    return std::array<float, 3>{cur.u[at(k)], cur.v[at(k)], three ? cur.w[at(k)] : 0.0F};
  };
  // A single level has no interval to interpolate in and applies at any depth, even for a
  // three-component profile.
  if (n == 1) return level(1);
  const int j = TABLOC(cur.zlev, n, z);
  if (j <= 0 || j >= n) {
    // An index j of 0 or less, or of n or more, means there is no interval j to j + 1. For three
    // components z exactly on level n still counts as inside.
    if (three && !(j == n && z == cur.zlev[at(n)])) return {0.0F, 0.0F, 0.0F};
    return level(j <= 0 ? 1 : n);
  }
  const float z1 = cur.zlev[at(j)];
  const float z2 = cur.zlev[at(j + 1)];
  return {LINP2(z1, cur.u[at(j)], z2, cur.u[at(j + 1)], z),
          LINP2(z1, cur.v[at(j)], z2, cur.v[at(j + 1)], z),
          three ? LINP2(z1, cur.w[at(j)], z2, cur.w[at(j + 1)], z) : 0.0F};
}

}  // namespace

void ELMLOD(float X1, float X2, float Y1, float Y2, float Z1, float Z2, float W, float B,
            float CDN, float CDT, float U, float V, float WC, float& QX, float& QY, float& QZ) {
  const std::array<float, 3> d = {X2 - X1, Y2 - Y1, Z2 - Z1};
  const float L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const std::array<float, 3> t = {d[0] / L, d[1] / L, d[2] / L};
  // The velocity is split into an axial part vt and a remainder vn across the element, each with
  // its own drag coefficient. The end points must be distinct because L has already been divided
  // by.
  const float vt = t[0] * U + t[1] * V + t[2] * WC;
  std::array<float, 3> vn = {U - vt * t[0], V - vt * t[1], WC - vt * t[2]};
  const float vnabs = std::sqrt(vn[0] * vn[0] + vn[1] * vn[1] + vn[2] * vn[2]);
  // The direction stays zero when the flow runs along the element or there is no current, which
  // avoids dividing by zero; Dn is zero then as well.
  std::array<float, 3> n{};
  if (vnabs > 0.0F) n = {vn[0] / vnabs, vn[1] / vnabs, vn[2] / vnabs};
  float s = 0.0F;
  if (Z1 * Z2 >= 0.0F) {
    s = Z1 < 0.0F ? 1.0F : 0.0F;
  } else if (Z1 < 0.0F) {
    // Wetted fraction of an element that crosses the surface: Z1 = -3 and Z2 = 1 give s = 3 / 4,
    // so buoyancy and drag act at 75 % while the weight W is not reduced.
    s = -Z1 / (Z2 - Z1);
  } else {
    s = -Z2 / (Z1 - Z2);
  }
  const float Dn = s * CDN * vnabs * vnabs;
  // Multiplying by the magnitude keeps the sign that a plain square would lose: vt = -2 with CDT =
  // 3 gives -12 per unit wetted length, against t.
  const float Dt = s * CDT * vt * std::abs(vt);
  QX = Dn * n[0] + Dt * t[0];
  QY = Dn * n[1] + Dt * t[1];
  QZ = Dn * n[2] + Dt * t[2] + (s * B - W);
}

void cable_element_loads(int NEL, std::span<const std::int32_t> ICRS,
                         std::span<const double> COORD, const CableCurrent& cur,
                         const CrossSections& sec, std::span<const std::int32_t> INOD,
                         std::span<float> QEL) {
  const bool current = cur.lcur != 0 && cur.ncur > 0;
  for (int iel = 1; iel <= NEL; ++iel) {
    const std::size_t e = at(iel);
    const int n1 = INOD[2 * e];
    const int n2 = INOD[2 * e + 1];
    const std::size_t c1 = 3 * at(n1);
    const std::size_t c2 = 3 * at(n2);
    const auto x1 = static_cast<float>(COORD[c1]);
    const auto y1 = static_cast<float>(COORD[c1 + 1]);
    const auto z1 = static_cast<float>(COORD[c1 + 2]);
    const auto x2 = static_cast<float>(COORD[c2]);
    const auto y2 = static_cast<float>(COORD[c2 + 1]);
    const auto z2 = static_cast<float>(COORD[c2 + 2]);
    std::array<float, 3> vel{};
    if (current) {
      float zm = 0.5F * (z1 + z2);
      // A surface-crossing element with its midpoint in the air still has a wetted part. Moving
      // the midpoint just below the surface gives that part a velocity; otherwise its drag would
      // vanish.
      if (zm > 0.0F && z1 * z2 < 0.0F) zm = -0.001F;
      if (cur.lcur == -1) {
        if (zm < 0.0F) {
          vel = {0.5F * (cur.u[at(n1)] + cur.u[at(n2)]), 0.5F * (cur.v[at(n1)] + cur.v[at(n2)]),
                 0.5F * (cur.w[at(n1)] + cur.w[at(n2)])};
        }
      } else if ((cur.lcur == 1 || cur.lcur == 2) && zm <= 0.0F) {
        vel = profile_velocity(cur, zm);
      }
    }
    // Start of the type's row; rows are LD values apart, of which the first four are read.
    const std::size_t t = static_cast<std::size_t>(ICRS[e] - 1) * static_cast<std::size_t>(sec.ld);
    ELMLOD(x1, x2, y1, y2, z1, z2, sec.crs[t], sec.crs[t + 1], sec.crs[t + 2], sec.crs[t + 3],
           vel[0], vel[1], vel[2], QEL[3 * e], QEL[3 * e + 1], QEL[3 * e + 2]);
  }
}

double PLNDST(double A, double B, double C, double D, double X, double Y, double Z) {
  // Dividing by the normal's length lets the plane be given unnormalised, but the normal must not
  // be zero. For 2 z + 100 = 0 a point at z = -48 gives (-96 + 100) / 2 = 2.
  return (A * X + B * Y + C * Z + D) / std::sqrt(A * A + B * B + C * C);
}

void BOTFLG(int NNOD, int NEL, std::span<const std::int32_t> INOD, std::span<const double> COORD,
            double A, double B, double C, double D, double DPROX, std::span<std::int32_t> IFLAG) {
  (void)NNOD;
  const auto near = [&](int node) {
    const std::size_t c = 3 * at(node);
    return PLNDST(A, B, C, D, COORD[c], COORD[c + 1], COORD[c + 2]) <= DPROX;
  };
  for (int iel = 1; iel <= NEL; ++iel) {
    const std::size_t e = at(iel);
    // Other values survive as fixed choices: cable_load_transfer treats a 2 as permanently flagged
    // and a -1 as permanently not.
    if (IFLAG[e] != 0 && IFLAG[e] != 1) continue;
    IFLAG[e] = near(INOD[2 * e]) || near(INOD[2 * e + 1]) ? 1 : 0;
  }
}

void cable_load_transfer(int NEL, std::span<const std::int32_t> INOD, double F,
                         std::span<const std::int32_t> IFLAG, std::span<const std::int32_t> IEQN,
                         std::span<const float> SEL, std::span<double> r, std::span<float> QEL) {
  for (int iel = 1; iel <= NEL; ++iel) {
    const std::size_t e = at(iel);
    if (IFLAG[e] <= 0) continue;
    // With F = 0.8, L0 = 10 and q = 5 each end node gets 1 * 5 = 5, and the element keeps 4 * 10 =
    // 40, so the total of 50 is preserved.
    const double half = 0.5 * (1.0 - F) * SEL[e];
    for (int end = 0; end < 2; ++end) {
      const std::size_t c = 3 * at(INOD[2 * e + static_cast<std::size_t>(end)]);
      for (std::size_t i = 0; i < 3; ++i) {
        const int eq = IEQN[c + i];
        if (eq > 0) r[at(eq)] += half * QEL[3 * e + i];
      }
    }
    // Must follow the nodal shares, which need the unscaled load. A second call without rebuilding
    // QEL would scale it again.
    for (std::size_t i = 0; i < 3; ++i) QEL[3 * e + i] = static_cast<float>(F * QEL[3 * e + i]);
  }
}

void cable_bottom_springs(int NNOD, std::span<const std::int32_t> IEQN,
                          std::span<const double> COORD, double A, double B, double C, double D,
                          double KB, BandSystem& sys) {
  if (KB <= 0.0) return;
  const double len = std::sqrt(A * A + B * B + C * C);
  const std::array<double, 3> n = {A / len, B / len, C / len};
  const std::ptrdiff_t neq = sys.neq;
  for (int node = 1; node <= NNOD; ++node) {
    const std::size_t c = 3 * at(node);
    const double dist = PLNDST(A, B, C, D, COORD[c], COORD[c + 1], COORD[c + 2]);
    if (dist > 0.0) continue;
    for (std::size_t i = 0; i < 3; ++i) {
      const int ei = IEQN[c + i];
      if (ei <= 0) continue;
      // dist is zero or negative here, so the force points along the normal: dist = -0.2 with KB =
      // 1000 pushes with 200 back towards the plane.
      sys.r[at(ei)] -= dist * KB * n[i];
      for (std::size_t j = 0; j < 3; ++j) {
        const int ej = IEQN[c + j];
        // The band holds the upper triangle, so the mirrored term is skipped. As ei is positive,
        // this also drops suppressed freedoms numbered 0.
        if (ej < ei) continue;
        // Columns of the band follow one another: with NEQ = 10, ei = 4 and ej = 6 the index is 2
        // * 10 + 3 = 23, row 4 of band column 3.
        sys.K[static_cast<std::size_t>((ej - ei) * neq + ei - 1)] += KB * n[i] * n[j];
      }
    }
  }
}

void cable_nodal_springs(int NSPR, std::span<const std::int32_t> ISPR,
                         std::span<const std::int32_t> SPRTYP, std::span<const double> SPRVAL,
                         std::span<const double> COORD, std::span<const std::int32_t> IEQN,
                         BandSystem& sys) {
  for (int k = 1; k <= NSPR; ++k) {
    const int g = ISPR[2 * at(k)];
    const int type = ISPR[2 * at(k) + 1];
    const int e = IEQN[at(g)];
    if (e <= 0) continue;
    const int nsp = SPRTYP[2 * at(type)];
    const std::size_t first = at(SPRTYP[2 * at(type) + 1]);
    const auto force = SPRVAL.subspan(first, static_cast<std::size_t>(nsp));
    const auto co = SPRVAL.subspan(first + static_cast<std::size_t>(nsp),
                                   static_cast<std::size_t>(nsp));
    const double x = COORD[at(g)];
    double F = 0.0;
    double k1 = 0.0;
    // One point cannot form a table, so its pair is read as a linear spring: force(1) is the slope
    // and co(1) the coordinate of zero force.
    if (nsp == 1) {
      F = force[0] * (x - co[0]);
      k1 = force[0];
    } else {
      TABLKP(co, force, nsp, x, F, k1);
    }
    // The magnitude is taken so that a falling characteristic does not reduce the diagonal.
    sys.K[at(e)] += std::abs(k1);
    sys.r[at(e)] += F;
  }
}

void cable_specified_forces(std::span<const std::int32_t> IEQN, std::span<const std::int32_t> IDOF,
                            std::span<const double> VALUES, int N, std::span<double> r) {
  for (int k = 1; k <= N; ++k) {
    // Entries naming the same freedom add up.
    const int e = IEQN[at(IDOF[at(k)])];
    if (e > 0) r[at(e)] += VALUES[at(k)];
  }
}

void cable_node_bodies(int NB, std::span<const std::int32_t> NODES, std::span<const float> TYPES,
                       std::span<const double> COORD, const CableCurrent& cur,
                       std::span<const std::int32_t> IEQN, std::span<double> r) {
  for (int k = 1; k <= NB; ++k) {
    const int node = NODES[2 * at(k)];
    const std::size_t t = 3 * at(NODES[2 * at(k) + 1]);
    const double W = TYPES[t];
    const double B = TYPES[t + 1];
    const double Cd = TYPES[t + 2];
    const std::size_t c = 3 * at(node);
    const auto z = static_cast<float>(COORD[c + 2]);
    std::array<double, 3> f = {0.0, 0.0, -W};
    if (z <= 0.0F) {
      std::array<float, 3> v{};
      if (cur.lcur == -1 && cur.ncur > 0) {
        v = {cur.u[at(node)], cur.v[at(node)], cur.w[at(node)]};
      } else if ((cur.lcur == 1 || cur.lcur == 2) && cur.ncur > 0) {
        v = profile_velocity(cur, z);
      }
      const double speed = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
      // Speed times component gives drag along the flow that grows with the square of the speed:
      // Cd = 2 and v = (3, 0, 4) give (30, 0, 40).
      f = {Cd * speed * v[0], Cd * speed * v[1], Cd * speed * v[2] + B - W};
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const int e = IEQN[c + i];
      if (e > 0) r[at(e)] += f[i];
    }
  }
}

}  // namespace tendra::cable
