#include "dynamic_module/drivers/slug_flow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"

namespace tendra {

namespace {

// The MRL as SLGPOS sees it: element k (zero-based) runs from DANLEN[k] to
// DANLEN[k + 1] between the nodes of MRELNO[k].
struct SlugLine {
  std::span<const double> danlen;
  std::span<const std::int32_t> mrelno;
  std::span<const double> coord;
  std::span<const std::int32_t> mnpc, mpmnpc;
  int U = 0;

  double length() const { return danlen[U]; }
  int node(int k, int end) const { return mnpc[mpmnpc[mrelno[k] - 1] - 1 + end]; }
  double z(int node) const { return coord[3 * static_cast<std::size_t>(node - 1) + 2]; }

  // The element holding arc length s (sk <= s < sk+1), the last one for s
  // at the end.
  int element_at(double s) const {
    int k = 0;
    while (k < U - 1 && s >= danlen[k + 1]) ++k;
    return k;
  }
  double height_at(double s, int k) const {
    const double z1 = z(node(k, 0)), z2 = z(node(k, 1));
    return z1 + (z2 - z1) * (s - danlen[k]) / (danlen[k + 1] - danlen[k]);
  }
};

// One cycle's constants, DPSLUG words 1 to 9.
struct SlugCycle {
  double entry, L, m0, vi, vspec, expv, B, C, zref;
  explicit SlugCycle(std::span<const double> d)
      : entry(d[0]),
        L(d[1]),
        m0(d[2]),
        vi(d[3]),
        vspec(d[4]),
        expv(d[5]),
        B(d[6]),
        C(d[7]),
        zref(d[8]) {}
  double density(double z) const { return B * std::pow(z - zref, C); }
};

// Sub-slug words of STASLG.
enum SubSlugWord { kStart = 0, kRear = 1, kFront = 2, kVelocity = 3, kCentre = 4, kMass = 5 };

// Mass per length and length of a trailing or leading sub-slug whose centre
// is estimated at EST: m0 below the MRL start, the density law inside, the
// middle sub-slug's MMID beyond the end.
void follower_mass(const SlugLine& line, const SlugCycle& c, int u, double est, double mmid,
                   double& m, double& ls) {
  if (est <= 0.0) {
    m = c.m0;
    ls = c.L / u;
    return;
  }
  m = est < line.length() ? c.density(line.height_at(est, line.element_at(est))) : mmid;
  ls = m * c.L / (u * c.m0);
}

// Velocity of the middle sub-slug starting at S0 with last velocity VLAST.
double middle_velocity(const SlugLine& line, const SlugCycle& c, bool variable, double s0,
                       double vlast, double zb) {
  if (!variable || s0 <= 0.0) return c.vi;
  if (s0 >= line.length()) return vlast;
  const double dz = line.height_at(s0, line.element_at(s0)) - zb;
  return dz >= 0.0 ? c.vi - c.vspec * std::pow(dz, c.expv) : c.vi + c.vspec * std::pow(-dz, c.expv);
}

void report_below_reference(double z, double zref, int element, int unit, int& IERR) {
  IERR = -1;
  ERRRTN("SLGPOS", 1000, unit, IERR);
  unit_write(unit,
             Line().X(3).A("The lower riser Z-ccordinate ...............: ").E(z, 12, 3).str());
  unit_write(unit,
             Line().X(3).A("is below the slug reference position, ZREF, : ").E(zref, 12, 3).str());
  unit_write(unit,
             Line().X(3).A("for FEM-element number (global).............: ").I(element, 12).str());
}

// Moves the sub-slugs of one active cycle; false after a report.
bool move_cycle(const SlugLine& line, const SlugCycle& c, std::span<const std::int32_t> flags,
                int IPASS, int u, double DT, double zb, std::span<double> st, int unit, int& IERR) {
  const bool variable_velocity = flags[0] != 0, variable_density = flags[1] != 0;
  auto sub = [&](int j) {
    return st.subspan(kSubSlugWords * static_cast<std::size_t>(j - 1), kSubSlugWords);
  };
  // Iterations and re-runs of a step all start from the predictor's centres.
  if (IPASS == 0) {
    for (int j = 1; j <= u; ++j) sub(j)[kStart] = sub(j)[kCentre];
  }
  const int jm = u / 2 + 1;
  const auto mid = sub(jm);
  const double v = middle_velocity(line, c, variable_velocity, mid[kStart], mid[kVelocity], zb);
  const double s1 = mid[kStart] + v * DT;
  double m = c.m0, ls = c.L / u;
  if (variable_density && s1 > 0.0) {
    if (s1 < line.length()) {
      const int k = line.element_at(s1);
      const double z = line.height_at(s1, k);
      if (z <= c.zref) {
        report_below_reference(z, c.zref, line.mrelno[k], unit, IERR);
        return false;
      }
      m = c.density(z);
    } else {
      m = mid[kMass];
    }
    ls = m * c.L / (u * c.m0);
  }
  mid[kRear] = s1 - ls / 2;
  mid[kFront] = s1 + ls / 2;
  mid[kVelocity] = v;
  mid[kCentre] = s1;
  mid[kMass] = m;
  if (!variable_density || u == 1) return true;
  // The others follow their neighbour without gaps, each keeping its last
  // offset between centre and the end it shares.
  for (int j = jm + 1; j <= u; ++j) {
    const auto s = sub(j);
    const double rear = sub(j - 1)[kFront];
    follower_mass(line, c, u, rear + s[kCentre] - s[kRear], m, s[kMass], ls);
    s[kRear] = rear;
    s[kFront] = rear + ls;
    s[kCentre] = rear + ls / 2;
    s[kVelocity] = (s[kCentre] - s[kStart]) / DT;
  }
  for (int j = jm - 1; j >= 1; --j) {
    const auto s = sub(j);
    const double front = sub(j + 1)[kRear];
    follower_mass(line, c, u, front + s[kCentre] - s[kFront], m, s[kMass], ls);
    s[kFront] = front;
    s[kRear] = front - ls;
    s[kCentre] = front - ls / 2;
    s[kVelocity] = (s[kCentre] - s[kStart]) / DT;
  }
  return true;
}

// Cubic polynomials in the element coordinate, c0 + c1 x + c2 x^2 + c3 x^3.
using SlugCubic = std::array<double, 4>;

// The exact integral of a(x) b(x) from XA to XB.
double slug_product_integral(const SlugCubic& a, const SlugCubic& b, double xa, double xb) {
  std::array<double, 8> pa{}, pb{};  // powers x^0 .. x^7
  pa[0] = pb[0] = 1.0;
  for (int p = 1; p < 8; ++p) {
    pa[p] = pa[p - 1] * xa;
    pb[p] = pb[p - 1] * xb;
  }
  double sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const int p = i + j + 1;
      sum += a[i] * b[j] * (pb[p] - pa[p]) / p;
    }
  }
  return sum;
}

}  // namespace

void SLGINI(std::span<const std::int32_t> E6I, std::span<const float> E6R, int N, int u, int U,
            std::span<double> DPSLUG, std::span<double> STASLG, std::span<double> SLGRES,
            std::span<std::int32_t> ISLUG, std::span<std::int32_t> ICNSLG) {
  const int density = E6I[1] != 0 ? 1 : 0, velocity = E6I[2] != 0 ? 1 : 0;
  const double entry = E6R[0], L = E6R[1], m0 = E6R[2], vi = E6R[3], cycle = E6R[4];
  const int vpos = density ? 8 : 5;
  ICNSLG[0] = U;
  ICNSLG[1] = N;
  ICNSLG[2] = u;
  std::fill(SLGRES.begin(), SLGRES.begin() + 2 * N, 0.0);
  for (int i = 0; i < N; ++i) {
    const auto d = DPSLUG.subspan(kSlugCycleReals * static_cast<std::size_t>(i), kSlugCycleReals);
    d[0] = entry + i * cycle;
    d[1] = L;
    d[2] = m0;
    d[3] = vi;
    d[4] = velocity ? E6R[vpos] : 0.0;
    d[5] = velocity ? E6R[vpos + 1] : 0.0;
    d[6] = d[7] = 0.0;
    d[8] = density ? E6R[7] : 0.0;
    const auto f = ISLUG.subspan(kSlugCycleInts * static_cast<std::size_t>(i), kSlugCycleInts);
    f[0] = velocity;
    f[1] = density;
    f[2] = u;
    f[3] = 0;
    for (int j = 1; j <= u; ++j) {
      const auto s =
          STASLG.subspan(kSubSlugWords * (static_cast<std::size_t>(i) * u + j - 1), kSubSlugWords);
      s[kRear] = -L + (j - 1) * L / u;
      s[kFront] = -L + j * L / u;
      s[kStart] = s[kCentre] = -L + (j - 0.5) * L / u;
      s[kVelocity] = 0.0;
      s[kMass] = m0;
    }
  }
}

void slug_density_law(std::span<double> DPSLUG, int N, double ZB, double ZS, double MZ, int unit,
                      int& IERR) {
  for (int i = 0; i < N; ++i) {
    const auto d = DPSLUG.subspan(kSlugCycleReals * static_cast<std::size_t>(i), kSlugCycleReals);
    const double zref = d[8], m0 = d[2];
    const double log_heights = ZB > zref && ZS > zref ? std::log((ZB - zref) / (ZS - zref)) : 0.0;
    // Equal heights would divide by zero and give every slug mass NaN.
    if (log_heights == 0.0) {
      IERR = -1;
      ERRRTN("INISLG", 1000, unit, IERR);
      unit_write(unit, "NOTE! ");
      unit_write(unit, Line().A("Specified Z-position (L) ............ : ").F(ZS, 8, 2).str());
      unit_write(unit,
                 Line().A("gives no density law with the main riser start at: ").F(ZB, 8, 2).str());
      return;
    }
    d[7] = std::log(m0 / MZ) / log_heights;
    d[6] = m0 / std::pow(ZB - zref, d[7]);
  }
}

void SLGLEN(std::span<const std::int32_t> MRELNO, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const double> COORD, int U,
            double& ZLOW, std::span<double> DANLEN) {
  const SlugLine line{DANLEN, MRELNO, COORD, MNPC, MPMNPC, U};
  ZLOW = 1.0e12;
  DANLEN[0] = 0.0;
  for (int k = 0; k < U; ++k) {
    const int n1 = line.node(k, 0), n2 = line.node(k, 1);
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double d = COORD[3 * static_cast<std::size_t>(n2 - 1) + c] -
                       COORD[3 * static_cast<std::size_t>(n1 - 1) + c];
      d2 += d * d;
    }
    DANLEN[k + 1] = DANLEN[k] + std::sqrt(d2);
    ZLOW = std::min({ZLOW, line.z(n1), line.z(n2)});
  }
}

void SLGPOS(int IPASS, int u, int N, int U, double T, double DT, std::span<std::int32_t> ISLUG,
            std::span<const double> DPSLUG, std::span<double> STASLG, std::span<double> SLGRES,
            std::span<const double> DANLEN, std::span<const std::int32_t> MRELNO,
            std::span<const double> COORD, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, int unit, int& IERR) {
  const SlugLine line{DANLEN, MRELNO, COORD, MNPC, MPMNPC, U};
  const double zb = line.z(line.node(0, 0));
  for (int i = 0; i < N; ++i) {
    const SlugCycle c(
        DPSLUG.subspan(kSlugCycleReals * static_cast<std::size_t>(i), kSlugCycleReals));
    if (c.entry > T) break;
    const auto f = ISLUG.subspan(kSlugCycleInts * static_cast<std::size_t>(i), kSlugCycleInts);
    if (f[3] == -1) continue;
    f[3] = 1;
    const auto st =
        STASLG.subspan(kSubSlugWords * static_cast<std::size_t>(i) * u, kSubSlugWords * u);
    if (!move_cycle(line, c, f, IPASS, u, DT, zb, st, unit, IERR)) return;
    // The slug has left when its rear-most part has passed the MRL end.
    SLGRES[2 * i] = st[kRear];
    SLGRES[2 * i + 1] = st[kSubSlugWords * (u - 1) + kFront];
    if (SLGRES[2 * i] > line.length()) f[3] = -1;
  }
}

void SLGMAS(double S, double DM, double LE, double XA, double XB, std::span<const double> ACC,
            std::span<const double> T, std::span<double> EM, std::span<double> FI, int unit,
            int& IERR) {
  (void)unit;
  // Linear axial functions; cubic Hermite functions for local y with the
  // rotation about z, and with the rotation signs turned for local z with
  // the rotation about y. Rotations about the axis carry no fluid inertia.
  const SlugCubic n1{1, 0, -3, 2}, n2{0, LE, -2 * LE, LE}, n3{0, 0, 3, -2}, n4{0, 0, -LE, LE};
  const SlugCubic m2{0, -LE, 2 * LE, -LE}, m4{0, 0, LE, -LE};
  struct Group {
    std::array<int, 4> dof;
    std::array<SlugCubic, 4> f;
    int n;
  };
  const std::array<Group, 3> groups{{{{0, 6, 0, 0}, {SlugCubic{1, -1, 0, 0}, {0, 1, 0, 0}}, 2},
                                     {{1, 5, 7, 11}, {n1, n2, n3, n4}, 4},
                                     {{2, 4, 8, 10}, {n1, m2, n3, m4}, 4}}};
  std::fill(EM.begin(), EM.begin() + 144, 0.0);
  for (const Group& g : groups) {
    for (int a = 0; a < g.n; ++a) {
      for (int b = 0; b < g.n; ++b) {
        EM[g.dof[a] + 12 * g.dof[b]] = DM * LE * slug_product_integral(g.f[a], g.f[b], XA, XB);
      }
    }
  }
  TTKT12(EM, T, IERR);
  if (IERR != 0) return;
  if (S != 1.0) {
    for (int i = 0; i < 144; ++i) EM[i] *= S;
  }
  for (int i = 0; i < 12; ++i) {
    double sum = 0.0;
    for (int j = 0; j < 12; ++j) sum += EM[i + 12 * j] * ACC[j];
    FI[i] = sum;
  }
}

void SLGFLV(double S, double G, double XA, double XB, double LE, double M, double V, double MC,
            std::span<const double> KAPPA, std::span<const double> T, std::span<double> FW,
            std::span<double> FC) {
  const double w2 = (XB * XB - XA * XA) / 2, w1 = (XB - XA) - w2;
  const double weight = -(M - MC) * LE * G * S;
  std::fill(FW.begin(), FW.begin() + 12, 0.0);
  FW[2] = weight * w1;
  FW[8] = weight * w2;
  const double flow = -M * V * V * LE;
  const double kappa_y = (KAPPA[2] + KAPPA[3]) / 2, kappa_z = (KAPPA[0] + KAPPA[1]) / 2;
  std::fill(FC.begin(), FC.begin() + 12, 0.0);
  FC[1] = flow * kappa_y * w1;
  FC[7] = flow * kappa_y * w2;
  FC[2] = flow * kappa_z * w1;
  FC[8] = flow * kappa_z * w2;
  TTVC12(FC, T);
}

}  // namespace tendra
