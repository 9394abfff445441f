/*
 * Models fluid slugs travelling through a main riser line and turns them into element loads.
 * INISLG checks the input, sizes the problem with SLGDIM, books the numbered arrays and fills them
 * through SLGLEN, SLGINI and, for varying density, slug_density_law. During time stepping
 * flow_load_model gathers views of those arrays, and SLGEFF moves the sub-slugs with SLGPOS, then
 * sends each covered element portion to SLGEF1, which adds mass, weight and flow forces to the
 * system. With imported flow SLGEFF skips the sub-slugs and loads whole elements. The slug path
 * needs INISLG first, and a predictor pass must open each step because it fixes the start
 * positions.
 */
#include "dynamic_module/drivers/slug_flow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "dynamic_module/input/flow_data_import.h"
#include "fem/kernels/block_transforms.h"
#include "fem/time_step_contributions.h"
#include "linalg/assembly.h"

namespace tendra {

namespace {

// The MRL as SLGPOS sees it: element k (zero-based) runs from DANLEN[k] to
// DANLEN[k + 1] between the nodes of MRELNO[k].
struct SlugLine {
  // Holds U + 1 cumulative lengths, 0 at the start of the line and the total at index U.
  std::span<const double> danlen;
  std::span<const std::int32_t> mrelno;
  std::span<const double> coord;
  std::span<const std::int32_t> mnpc, mpmnpc;
  int U = 0;

  double length() const { return danlen[U]; }
  // Three 1-based tables are chained here: the element number picks a position in mnpc, and end (0
  // or 1) steps from the element's first node to its second. The result is a 1-based node number,
  // which is what z() expects.
  int node(int k, int end) const { return mnpc[mpmnpc[mrelno[k] - 1] - 1 + end]; }
  double z(int node) const { return coord[3 * static_cast<std::size_t>(node - 1) + 2]; }

  // The element holding arc length s (sk <= s < sk+1), the last one for s
  // at the end.
  int element_at(double s) const {
    // With danlen {0, 10, 25} and U = 2, s = 10 gives element 1, because a shared node belongs to
    // the element after it. s = 25 also gives 1, since the scan stops at U - 1, and a negative s
    // gives 0.
    int k = 0;
    while (k < U - 1 && s >= danlen[k + 1]) ++k;
    return k;
  }
  // Interpolates linearly between the end nodes. K must be the element that holds S, as from
  // element_at; another k would extrapolate. The element length is the divisor, so it must not be
  // zero.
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
  // The height above zref must be positive: a fractional C has no real power of a negative base,
  // and a negative C has no finite value at zero. B and C are both 0 until slug_density_law sets
  // them.
  double density(double z) const { return B * std::pow(z - zref, C); }
};

// Sub-slug words of STASLG.
enum SubSlugWord { kStart = 0, kRear = 1, kFront = 2, kVelocity = 3, kCentre = 4, kMass = 5 };

// Mass per length and length of a trailing or leading sub-slug whose centre
// is estimated at EST: m0 below the MRL start, the density law inside, the
// middle sub-slug's MMID beyond the end.
void follower_mass(const SlugLine& line, const SlugCycle& c, int u, double est, double mmid,
                   double& m, double& ls) {
  // EST is only a guess at the centre, made from the last offset; the caller places the real
  // centre once LS is known.
  if (est <= 0.0) {
    m = c.m0;
    ls = c.L / u;
    return;
  }
  // Unlike the middle sub-slug, followers get no check against zref here. SLGEFF tests the lowest
  // node of the line before any sub-slug is moved.
  m = est < line.length() ? c.density(line.height_at(est, line.element_at(est))) : mmid;
  ls = m * c.L / (u * c.m0);
}

// Velocity of the middle sub-slug starting at S0 with last velocity VLAST.
double middle_velocity(const SlugLine& line, const SlugCycle& c, bool variable, double s0,
                       double vlast, double zb) {
  // Variable velocity applies only inside the line: up to the start the inlet velocity holds, and
  // past the end the last velocity is kept, as there is no height to evaluate.
  if (!variable || s0 <= 0.0) return c.vi;
  if (s0 >= line.length()) return vlast;
  const double dz = line.height_at(s0, line.element_at(s0)) - zb;
  // The sign is taken out of the power because std::pow gives NaN for a negative base with a
  // fractional exponent. With vi = 5, vspec = 0.5 and expv = 1, a point 4 above ZB moves at 3 and
  // a point 4 below it at 7.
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
    // Later passes of the step leave kStart alone, so the middle sub-slug is moved by one DT from
    // the same place each time. Copying in every pass would add another v * DT per iteration.
    for (int j = 1; j <= u; ++j) sub(j)[kStart] = sub(j)[kCentre];
  }
  // Sub-slugs are numbered from 1 at the rear. U is odd, so u = 5 gives 3 with two on each side,
  // and u = 1 gives 1.
  const int jm = u / 2 + 1;
  const auto mid = sub(jm);
  // Velocity is evaluated at the start position, not the new one, so it comes out the same in each
  // pass of a step for the same geometry.
  const double v = middle_velocity(line, c, variable_velocity, mid[kStart], mid[kVelocity], zb);
  const double s1 = mid[kStart] + v * DT;
  double m = c.m0, ls = c.L / u;
  // While the new centre has not passed the line start, the sub-slug keeps m0 and its initial
  // length L / u.
  if (variable_density && s1 > 0.0) {
    if (s1 < line.length()) {
      const int k = line.element_at(s1);
      const double z = line.height_at(s1, k);
      // Tested before density() is called, since the power law needs a positive height. The false
      // return makes SLGPOS stop, leaving this cycle's sub-slugs as they were apart from kStart.
      if (z <= c.zref) {
        report_below_reference(z, c.zref, line.mrelno[k], unit, IERR);
        return false;
      }
      m = c.density(z);
    } else {
      // Past the end there is no height to evaluate, so the mass from the last move is carried on.
      m = mid[kMass];
    }
    ls = m * c.L / (u * c.m0);
  }
  mid[kRear] = s1 - ls / 2;
  mid[kFront] = s1 + ls / 2;
  mid[kVelocity] = v;
  mid[kCentre] = s1;
  mid[kMass] = m;
  // INISLG sets u to 1 when the density does not vary, so the middle sub-slug is then the whole
  // slug and nothing remains to follow it.
  if (!variable_density || u == 1) return true;
  // The others follow their neighbour without gaps, each keeping its last
  // offset between centre and the end it shares.
  for (int j = jm + 1; j <= u; ++j) {
    const auto s = sub(j);
    const double rear = sub(j - 1)[kFront];
    // The last centre offset is read here before the lines below overwrite it. M still holds the
    // middle sub-slug's mass, which is used beyond the line end.
    follower_mass(line, c, u, rear + s[kCentre] - s[kRear], m, s[kMass], ls);
    s[kRear] = rear;
    s[kFront] = rear + ls;
    s[kCentre] = rear + ls / 2;
    // Followers are placed by contact and not by a velocity law, so their velocity is the centre's
    // displacement over the step. DT must therefore not be zero.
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
  // The product of two cubics has degree 6, so its antiderivative reaches x^7 and eight powers
  // suffice.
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
      // For a = b = 1 - x from 0 to 1 the terms are 1 - 1/2 - 1/2 + 1/3 = 1/3, the familiar
      // diagonal factor of a linear element's consistent mass.
      sum += a[i] * b[j] * (pb[p] - pa[p]) / p;
    }
  }
  return sum;
}

}  // namespace

// Lays out N cycles that differ only in entry time. DPSLUG, STASLG and ISLUG must have room for N
// cycles of u sub-slugs, as INISLG books them. The density coefficients are left at 0 for
// slug_density_law to fill.
void SLGINI(std::span<const std::int32_t> E6I, std::span<const float> E6R, int N, int u, int U,
            std::span<double> DPSLUG, std::span<double> STASLG, std::span<double> SLGRES,
            std::span<std::int32_t> ISLUG, std::span<std::int32_t> ICNSLG) {
  const int density = E6I[1] != 0 ? 1 : 0, velocity = E6I[2] != 0 ? 1 : 0;
  const double entry = E6R[0], L = E6R[1], m0 = E6R[2], vi = E6R[3], cycle = E6R[4];
  // The real input is packed: five common words, then three for density if present, then two for
  // velocity. The velocity pair therefore starts at index 8 with density and at 5 without.
  const int vpos = density ? 8 : 5;
  ICNSLG[0] = U;
  ICNSLG[1] = N;
  ICNSLG[2] = u;
  std::fill(SLGRES.begin(), SLGRES.begin() + 2 * N, 0.0);
  for (int i = 0; i < N; ++i) {
    const auto d = DPSLUG.subspan(kSlugCycleReals * static_cast<std::size_t>(i), kSlugCycleReals);
    // Entry times grow with the cycle number when the interval is positive: entry 10 and interval
    // 60 give 10, 70, 130. SLGPOS relies on that order.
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
    // State of the cycle: 0 waiting, 1 active, -1 gone. SLGPOS changes it, and load_slug_portions
    // loads cycles in state 1 only.
    f[3] = 0;
    for (int j = 1; j <= u; ++j) {
      const auto s =
          STASLG.subspan(kSubSlugWords * (static_cast<std::size_t>(i) * u + j - 1), kSubSlugWords);
      // The slug starts just outside the line with its front at 0. For L = 30 and u = 3 the rears
      // are -30, -20, -10 and the centres -25, -15, -5.
      s[kRear] = -L + (j - 1) * L / u;
      s[kFront] = -L + j * L / u;
      s[kStart] = s[kCentre] = -L + (j - 0.5) * L / u;
      s[kVelocity] = 0.0;
      s[kMass] = m0;
    }
  }
}

// Fits m = B (z - zref)^C through two points, m0 at ZB and MZ at ZS. With heights 10 and 40 above
// zref and masses 200 and 100, C = ln 2 / ln 0.25 = -0.5 and B = 200 / 10^-0.5, about 632.5, which
// gives 100 again at height 40. Needs the words SLGINI writes to DPSLUG.
void slug_density_law(std::span<double> DPSLUG, int N, double ZB, double ZS, double MZ, int unit,
                      int& IERR) {
  for (int i = 0; i < N; ++i) {
    const auto d = DPSLUG.subspan(kSlugCycleReals * static_cast<std::size_t>(i), kSlugCycleReals);
    const double zref = d[8], m0 = d[2];
    // A height at or below zref has no usable logarithm, so that case is mapped to 0 as well and
    // takes the same error exit as equal heights.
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

// Sums the straight node-to-node distances into DANLEN, which needs U + 1 places, and finds the
// lowest node height on the way. Lengths follow whatever coordinates are passed, so the caller
// decides which geometry they describe.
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
  // Height of the line's first node, the level from which middle_velocity measures its velocity
  // change.
  const double zb = line.z(line.node(0, 0));
  for (int i = 0; i < N; ++i) {
    const SlugCycle c(
        DPSLUG.subspan(kSlugCycleReals * static_cast<std::size_t>(i), kSlugCycleReals));
    // Stops the whole loop and does not just skip this cycle: with increasing entry times, the
    // later cycles cannot have entered either.
    if (c.entry > T) break;
    const auto f = ISLUG.subspan(kSlugCycleInts * static_cast<std::size_t>(i), kSlugCycleInts);
    // A cycle that has left is not moved again, and its last rear and front stay in SLGRES.
    if (f[3] == -1) continue;
    f[3] = 1;
    const auto st =
        STASLG.subspan(kSubSlugWords * static_cast<std::size_t>(i) * u, kSubSlugWords * u);
    if (!move_cycle(line, c, f, IPASS, u, DT, zb, st, unit, IERR)) return;
    // The slug has left when its rear-most part has passed the MRL end.
    SLGRES[2 * i] = st[kRear];
    // The front-most point belongs to the last sub-slug, while the rear-most point is that of the
    // first.
    SLGRES[2 * i + 1] = st[kSubSlugWords * (u - 1) + kFront];
    if (SLGRES[2 * i] > line.length()) f[3] = -1;
  }
}

// Forms the consistent mass of the element part from XA to XB, both fractions of the length
// between 0 and 1, transforms it with T, scales it by S and multiplies it by ACC to get FI. A full
// element has DM * LE / 3 on the axial diagonal and DM * LE / 6 off it.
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
  // Axial motion and the two bending planes do not couple, so each group fills only its own rows
  // and columns. The rest of the matrix, including rotation about the axis at indices 3 and 9,
  // stays zero.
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
  // ACC holds nodal values taken through MADOF, so the matrix must be transformed before the
  // product below is formed.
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

// Splits two distributed loads between the end nodes with linear weights. FW is written directly
// in the vertical direction and needs no transformation; FC is built on the element axes and is
// turned by TTVC12 at the end.
void SLGFLV(double S, double G, double XA, double XB, double LE, double M, double V, double MC,
            std::span<const double> KAPPA, std::span<const double> T, std::span<double> FW,
            std::span<double> FC) {
  // Integrals of x and 1 - x over the loaded part. A full element gives 0.5 and 0.5; the part from
  // 0.5 to 1 gives w2 = 0.375 and w1 = 0.125, so the nearer node takes more.
  const double w2 = (XB * XB - XA * XA) / 2, w1 = (XB - XA) - w2;
  // Only the mass beyond MC adds weight, while the flow term below uses all of M, since all of the
  // moving contents follow the bend.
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

namespace {

// ---------------------------------------------------------------------------
// Set-up.

void slug_setup_notes(std::initializer_list<std::string_view> lines, int unit) {
  for (std::string_view l : lines) unit_write(unit, l);
}

// Report under INISLG, then the NOTE lines; false.
bool slug_setup_failed(int unit, int& IERR, std::initializer_list<std::string_view> lines) {
  // A status set by a deeper routine is kept. Callers that pass an empty list rely on this, and -1
  // is supplied only when none was set.
  if (IERR == 0) IERR = -1;
  ERRRTN("INISLG", 1000, unit, IERR);
  slug_setup_notes(lines, unit);
  return false;
}

// Report under SLGDIM (3000) with status, then the lines.
void riser_check_failed(int status, int unit, int& IERR,
                        std::initializer_list<std::string_view> lines) {
  IERR = status;
  ERRRTN("SLGDIM", 3000, unit, IERR);
  slug_setup_notes(lines, unit);
}

void riser_not_beam(int unit, int& IERR) {
  riser_check_failed(-1, unit, IERR,
                     {"NOTE! ", "The main riser cannot consist of bar elements ",
                      "when slug effects are to be analysed."});
}

// S and w count from 1. As used here, word 1 is the element kind (2 is accepted as beam), and
// words 2 and 3 are the first and last element of the segment.
int riser_segment_word(const RiserTables& t, int s, int w) {
  return t.IASEDA[static_cast<std::size_t>(t.NWSEG) * (s - 1) + (w - 1)];
}

double riser_element_length(const RiserTables& t, int e) {
  return t.RAELDA[static_cast<std::size_t>(t.NWEL) * (e - 1)];
}

// The line whose element range holds element E; 0 for none.
int riser_line_of(const RiserTables& t, int e) {
  // Stops at the end of LINFEM even if NLINES is larger, so an empty table gives 0.
  for (int l = 1; l <= t.NLINES && 2 * static_cast<std::size_t>(l) <= t.LINFEM.size(); ++l) {
    if (t.LINFEM[2 * l - 2] <= e && e <= t.LINFEM[2 * l - 1]) return l;
  }
  return 0;
}

// Visits the elements of the main-riser segments in flow order; connectors
// are not segment elements and are left out.
template <class Visit>
bool each_riser_segment_element(const RiserTables& t, Visit visit) {
  for (int k = 0; k < t.NMRSEG; ++k) {
    const int s = t.MRLINE[k];
    for (int e = riser_segment_word(t, s, 2); e <= riser_segment_word(t, s, 3); ++e) {
      if (t.IASNC[e - 1] < 0) continue;
      // A visitor that returns false ends both loops, and that false reaches the caller.
      if (!visit(e, riser_segment_word(t, s, 1))) return false;
    }
  }
  return true;
}

bool define_slug_array(std::span<std::int32_t> IWA, int n, std::string_view name,
                       std::string_view cls, bool dbl, std::int64_t count, int unit, int& IERR) {
  const int nwpe = dbl ? INSPAR(7) : INSPAR(5);
  // Compares by division in 64 bits, so count * nwpe is known to fit an int before it is narrowed.
  // With two words per entry the limit is 1073741823 entries.
  if (count > std::numeric_limits<int>::max() / std::max(nwpe, 1)) {
    unit_write(unit, Line().A("       ARRAY").I(n, 5).A(" TOO LARGE:").I(count, 14).str());
    IERR = -1;
    return false;
  }
  const int len = static_cast<int>(std::max<std::int64_t>(count, 1));
  int pos = 0;
  DEFAL1(IWA, n, len, nwpe, pos, 1000, IERR);
  if (IERR != 0) return false;
  std::array<std::int32_t, 1> messages{unit};
  ARBOOK(IWA, name, pos, len, cls, dbl ? "DP" : "IN", messages, IERR);
  return IERR == 0;
}

// Collects views by array number. They refer to storage that can move when an array is defined, so
// they must be taken again after any define_slug_array call.
RiserTables riser_tables(const ArrayViews& v, std::span<const std::int32_t> KEYPAR) {
  RiserTables t;
  t.IASEDA = v.ints(26), t.NWSEG = KEYPAR[1], t.IASNC = v.ints(31), t.LINFEM = v.ints(51);
  t.NLINES = KEYPAR[14], t.RAELDA = v.dbls(30), t.NWEL = KEYPAR[5];
  t.MRLINE = v.ints(49);
  const auto irigeo = v.ints(48);
  // Clipped to the size of MRLINE, so a larger count cannot carry the segment loop past the table.
  t.NMRSEG = irigeo.empty() ? 0 : std::min<int>(irigeo[0], static_cast<int>(t.MRLINE.size()));
  t.MRLDES = v.ints(365), t.LELEM = v.ints(367);
  return t;
}

// ---------------------------------------------------------------------------
// Flow loads.

// The 12 nodal values of element E from a node-based array through MADOF.
std::array<double, 12> element_node_values(const FlowLoadModel& f, int e,
                                           std::span<const double> values) {
  std::array<double, 12> out{};
  const int p = f.MPMNPC[e - 1];
  for (int end = 0; end < 2; ++end) {
    const int n = f.MNPC[p - 1 + end];
    const int first = f.MADOF[n - 1];
    // Adjacent MADOF entries give the node's number of freedoms. A node with three fills three
    // places, and the others stay 0 from the initialisation.
    const int k = std::min(f.MADOF[n] - first, 6);
    for (int i = 0; i < k; ++i) out[6 * end + i] = values[first - 1 + i];
  }
  return out;
}

void flow_loads_failed(int status, int label, int unit, int& IERR) {
  IERR = status;
  ERRRTN("SLGEFF", label, unit, IERR);
}

// The first MRL element that has a node at height ZLOW.
int lowest_riser_element(const FlowLoadModel& f, int U, double zlow) {
  for (int k = 0; k < U; ++k) {
    const int e = f.MRELNO[k], p = f.MPMNPC[e - 1];
    for (int end = 0; end < 2; ++end) {
      // Exact comparison works because SLGLEN picks ZLOW from these same coordinates without any
      // arithmetic on it.
      if (f.COORD[3 * static_cast<std::size_t>(f.MNPC[p - 1 + end] - 1) + 2] == zlow) return e;
    }
  }
  return 0;
}

// Loads the portions of the MRL elements that the sub-slugs of the active
// cycles cover; false after a failed portion.
bool load_slug_portions(std::span<const std::int32_t> ISTCTL, const FlowLoadModel& f, int U, int N,
                        int u, int unit, int& IERR) {
  const double lmrl = f.DANLEN[U];
  for (int i = 0; i < N; ++i) {
    if (f.ISLUG[kSlugCycleInts * static_cast<std::size_t>(i) + 3] != 1) continue;
    for (int j = 0; j < u; ++j) {
      const auto s =
          f.STASLG.subspan(kSubSlugWords * (static_cast<std::size_t>(i) * u + j), kSubSlugWords);
      const double rear = s[kRear], front = s[kFront];
      // Sub-slugs wholly outside the line carry no load; those partly outside are clipped by the
      // fractions below.
      if (rear >= lmrl || front <= 0.0) continue;
      int k1 = 0;
      while (k1 < U - 1 && rear > f.DANLEN[k1 + 1]) ++k1;
      int k2 = 0;
      while (k2 < U - 1 && front > f.DANLEN[k2 + 1]) ++k2;
      for (int k = k1; k <= k2; ++k) {
        const double sk = f.DANLEN[k], lk = f.DANLEN[k + 1] - sk;
        // With DANLEN {0, 10, 25}, a sub-slug from 4 to 16 loads the first element from 0.4 to 1
        // and the second from 0 to 6 / 15 = 0.4. A rear exactly on a node gives the earlier
        // element a part of zero length, whose integrals vanish.
        const double xa = rear > sk ? (rear - sk) / lk : 0.0;
        const double xb = front < sk + lk ? (front - sk) / lk : 1.0;
        SLGEF1(f.MRELNO[k], s[kMass], s[kVelocity], 0.0, xa, xb, ISTCTL, f, unit, IERR);
        if (IERR != 0) return false;
      }
    }
  }
  return true;
}

// Imported flow: the flow data brought to time T in the predictor, then
// every flow element, the entries of the main riser lines' element list
// (array 367) from the first line's first to the last line's last, loaded
// over its whole length; false after a failure.
bool load_imported_flow(std::span<const std::int32_t> ISTCTL, const FlowLoadModel& f, double T,
                        int unit, int& IERR) {
  const int nmrl = f.KEYPAR[85];
  // Words beyond the table read as 0. With nmrl = 0 the index 4 * 0 - 1 wraps to a huge unsigned
  // value, also reads as 0, and the test below rejects it.
  const auto mrl_word = [&](std::size_t w) { return w < f.MRLDES.size() ? f.MRLDES[w] : 0; };
  // Each line has four words, the third its first list entry and the fourth its last. For two
  // lines, index 7 is the last entry of the second.
  const int first = mrl_word(2), last = mrl_word(4 * static_cast<std::size_t>(nmrl) - 1);
  const int nflow = last - first + 1;
  if (nmrl < 1 || first < 1 || nflow < 1 || static_cast<std::size_t>(last) > f.LELEM.size() ||
      f.IASNC.empty() || f.RASEDA.empty()) {
    unit_write(unit, " *** SLGEFF: the main riser line tables are not in core");
    IERR = -1;
    return false;
  }
  if (ISTCTL[8] == 0) {
    GETSLG(T, nflow, unit, IERR);
    if (IERR != 0) return false;
  }
  for (int k = 1; k <= nflow; ++k) {
    // Entries may carry a minus sign, which SLGDIM refuses but which is dropped here. The flow
    // force depends on V squared, so the direction of flow does not alter it.
    const int e = std::abs(f.LELEM[static_cast<std::size_t>(first + k - 2)]);
    double m = 0.0, v = 0.0, mc = 0.0;
    GETFLO(k, nflow, e, f.IASNC, f.RASEDA, f.KEYPAR[2], m, v, mc, unit, IERR);
    if (IERR != 0) return false;
    SLGEF1(e, m, v, mc, 0.0, 1.0, ISTCTL, f, unit, IERR);
    if (IERR != 0) return false;
  }
  return true;
}

}  // namespace

// Counts the elements and finds the shortest one, which INISLG uses to choose the number of
// sub-slugs. With KEY18 = 5 it walks the element list of the first main riser line; otherwise it
// walks the main riser segments.
void SLGDIM(const RiserTables& t, int KEY18, int& U, double& ELMIN, int unit, int& IERR) {
  IERR = 0;
  U = 0;
  ELMIN = std::pow(10.0, INSPAR(13) / 3);
  if (KEY18 != 5) {
    each_riser_segment_element(t, [&](int e, int kind) {
      if (kind != 2) {
        riser_not_beam(unit, IERR);
        return false;
      }
      ++U;
      ELMIN = std::min(ELMIN, riser_element_length(t, e));
      return true;
    });
    return;
  }
  unit_write(unit, Line()
                       .A("Slug effect analysis will be done for main riser line no:")
                       .I(t.MRLDES[0], 3)
                       .str());
  const int first = t.MRLDES[2], last = t.MRLDES[3];
  U = last - first + 1;
  for (int k = first; k <= last; ++k) {
    const int entry = t.LELEM[k - 1];
    // A negative entry is an element running against the line. It is refused because arc lengths
    // are built from each element's first node to its second.
    if (entry < 0) {
      riser_check_failed(-1, unit, IERR,
                         {"NOTE! ", "Line dirction has to coincide with MAIN RISER LINE direction",
                          "for slug effect analysis."});
      unit_write(unit, Line().A("Error found for line no:").I(riser_line_of(t, -entry), 6).str());
      return;
    }
    const int seg = t.IASNC[entry - 1];
    if (seg < 0) {
      riser_check_failed(-2, unit, IERR,
                         {"PROGRAMMING ERROR! ", "Connector/flexjoint detected within MRL"});
      return;
    }
    if (riser_segment_word(t, seg, 1) != 2) {
      riser_not_beam(unit, IERR);
      return;
    }
    ELMIN = std::min(ELMIN, riser_element_length(t, entry));
  }
}

// Keeps the first visit of each element, so the list stays in flow order even if a segment occurs
// twice. MRELNO must have room for the elements found, and the count is returned.
int SLGMRL(const RiserTables& t, std::span<std::int32_t> MRELNO) {
  int count = 0;
  std::vector<char> seen(t.IASNC.size() + 1, 0);
  each_riser_segment_element(t, [&](int e, int) {
    if (!seen[static_cast<std::size_t>(e)]) {
      seen[static_cast<std::size_t>(e)] = 1;
      MRELNO[count++] = e;
    }
    return true;
  });
  return count;
}

void INISLG(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> E6I, std::span<const float> E6R, int unit, int& IERR) {
  IERR = 0;
  if (KEYPAR[45] != 1) {
    slug_setup_failed(unit, IERR,
                      {"NOTE! ", "Consistent formulation has to be specified (LOSTEG)",
                       "when slug effects are to be analysed."});
    return;
  }
  const int key18 = KEYPAR[17];
  if (key18 == 5 && KEYPAR[85] < 1) {
    slug_setup_failed(
        unit, IERR,
        {"NOTE! ", "Slug effect analysis requires that at leat one mainriser line is defined.",
         "Automatically defined for standard systems (SA,SB,SC,SD) "});
    return;
  }
  const bool density = E6I.size() >= 4 && E6I[1] != 0, velocity = E6I.size() >= 4 && E6I[2] != 0;
  // The needed real input is 5 words, plus 3 for density and 2 for velocity, so at most 10. The
  // integer input is checked first because its flags decide that number.
  if (E6I.size() < 4 || E6R.size() < std::size_t{5} + (density ? 3 : 0) + (velocity ? 2 : 0)) {
    slug_setup_failed(unit, IERR, {"NOTE! ", "Slug force specification not complete"});
    return;
  }
  const ArrayViews v(IWA);
  const RiserTables t = riser_tables(v, KEYPAR);
  if (key18 == 5 ? t.MRLDES.size() < 4 : t.MRLINE.empty()) {
    slug_setup_failed(unit, IERR, {"NOTE! ", "Main riser line tables not found"});
    return;
  }
  int U = 0;
  double lmin = 0.0;
  SLGDIM(t, key18, U, lmin, unit, IERR);
  if (IERR != 0 || U < 1) {
    slug_setup_failed(unit, IERR, {});
    return;
  }
  const int N = std::max(E6I[3], 1);
  const double L = E6R[1];
  // u odd, so that a middle sub-slug exists.
  const double ratio = density ? std::floor(L / lmin) : 1.0;
  // Written as a negated comparison so that NaN is rejected too, along with infinity, before the
  // conversion to int.
  if (!(ratio < 1.0e7)) {
    slug_setup_failed(unit, IERR, {"NOTE! ", "Slug length gives too many sub-slugs"});
    return;
  }
  int u = std::max(static_cast<int>(ratio), 0);
  if (u % 2 == 0) ++u;
  const std::int64_t Nu = static_cast<std::int64_t>(N) * u;
  // The chain stops at the first array that cannot be defined; its status is then reported once
  // below.
  if (!define_slug_array(IWA, kSlugDanlen, "DANLEN", "SKIP", true, U + 1, unit, IERR) ||
      !define_slug_array(IWA, kSlugIslug, "ISLUG", "SKIP", false, 4 * std::int64_t{N}, unit,
                         IERR) ||
      !define_slug_array(IWA, kSlugDpslug, "DPSLUG", "SKIP", true, 9 * std::int64_t{N}, unit,
                         IERR) ||
      !define_slug_array(IWA, kSlugStaslg, "STASLG", "SKIP", true, 6 * Nu, unit, IERR) ||
      !define_slug_array(IWA, kSlugMrelno, "MRELNO", "STRU", false, U, unit, IERR) ||
      !define_slug_array(IWA, kSlugSlgres, "SLGRES", "POST", true, 2 * std::int64_t{N}, unit,
                         IERR) ||
      !define_slug_array(IWA, kSlugIcnslg, "ICNSLG", "STRU", false, 3, unit, IERR)) {
    slug_setup_failed(unit, IERR, {});
    return;
  }
  const RiserTables tables = riser_tables(v, KEYPAR);  // placement may move arrays
  const auto mrelno = v.ints(kSlugMrelno);
  if (key18 == 5) {
    // The entries can be copied unchanged as element numbers, since SLGDIM has already rejected
    // negative ones.
    std::copy_n(tables.LELEM.begin() + (tables.MRLDES[2] - 1), U, mrelno.begin());
  } else {
    SLGMRL(tables, mrelno);
  }
  double zlow = 0.0;
  const auto danlen = v.dbls(kSlugDanlen);
  SLGLEN(mrelno, v.ints(17), v.ints(18), v.dbls(40), U, zlow, danlen);
  const double zref = density ? E6R[7] : 0.0;
  // Equality is refused too, because the density law needs every node to lie strictly above zref.
  if (density && zlow <= zref) {
    slug_setup_failed(
        unit, IERR,
        {"NOTE! ", Line().A("Slug reference position, ZREF, ............: ").F(zref, 8, 2).str(),
         Line().A("must be below lowest position of main riser: ").F(zlow, 8, 2).str()});
    return;
  }
  const auto dpslug = v.dbls(kSlugDpslug);
  SLGINI(E6I, E6R, N, u, U, dpslug, v.dbls(kSlugStaslg), v.dbls(kSlugSlgres), v.ints(kSlugIslug),
         v.ints(kSlugIcnslg));
  // Must come after SLGINI, which stores m0 and zref in each cycle and clears the two coefficients
  // formed here.
  if (density) {
    const auto mnpc = v.ints(17), mpmnpc = v.ints(18);
    const double zb =
        v.dbls(40)[3 * static_cast<std::size_t>(mnpc[mpmnpc[mrelno[0] - 1] - 1] - 1) + 2];
    slug_density_law(dpslug, N, zb, E6R[5], E6R[6], unit, IERR);
  }
}

// Gathers views and remembers the first empty required array instead of failing, so SLGEFF can
// report it. Common and slug arrays are recorded apart because imported flow runs without the
// latter. The tables taken without a check at the end are tested in load_imported_flow.
FlowLoadModel flow_load_model(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
                              std::span<const std::int32_t> MPAR, std::span<const float> RKEY,
                              std::span<const double> CONSTC) {
  const ArrayViews v(IWA);
  FlowLoadModel f;
  const auto need = [&](auto s, int n) {
    if (s.empty() && f.missing == 0) f.missing = n;
    return s;
  };
  // The slug arrays exist only with the slug model.
  const auto need_slug = [&](auto s, int n) {
    if (s.empty() && f.slug_missing == 0) f.slug_missing = n;
    return s;
  };
  f.KEYPAR = KEYPAR, f.MPAR = MPAR, f.RKEY = RKEY, f.CONSTC = CONSTC;
  f.MNPC = need(v.ints(17), 17), f.MPMNPC = need(v.ints(18), 18), f.MADOF = need(v.ints(20), 20);
  f.MCEQ = v.ints(21), f.COEFF = v.dbls(22), f.MPMCEQ = need(v.ints(23), 23);
  f.MEQN = need(v.ints(24), 24), f.MSOL = need(v.ints(25), 25);
  f.RAELDA = need(v.dbls(30), 30), f.SYSTIF = need(v.dbls(43), 43);
  f.RINT = need(v.dbls(63), 63), f.RVOL = need(v.dbls(64), 64);
  f.COORD = need(v.dbls(138), 138), f.TRAMAT = need(v.dbls(141), 141);
  f.VELOC = need(v.dbls(146), 146), f.DELRES = need(v.dbls(157), 157);
  f.ACCEL = need(v.dbls(191), 191);
  f.DANLEN = need_slug(v.dbls(kSlugDanlen), kSlugDanlen);
  f.ISLUG = need_slug(v.ints(kSlugIslug), kSlugIslug);
  f.DPSLUG = need_slug(v.dbls(kSlugDpslug), kSlugDpslug);
  f.STASLG = need_slug(v.dbls(kSlugStaslg), kSlugStaslg);
  f.MRELNO = need_slug(v.ints(kSlugMrelno), kSlugMrelno);
  f.SLGRES = need_slug(v.dbls(kSlugSlgres), kSlugSlgres);
  f.ICNSLG = need_slug(v.ints(kSlugIcnslg), kSlugIcnslg);
  f.MRLDES = v.ints(365), f.LELEM = v.ints(367);
  f.IASNC = v.ints(31), f.RASEDA = v.reals(27);
  return f;
}

// Loads the part XA to XB of one element. Status -1 marks a failure while forming the element's
// terms and -2 one while adding them to the system.
void SLGEF1(int E, double M, double V, double MC, double XA, double XB,
            std::span<const std::int32_t> ISTCTL, const FlowLoadModel& f, int unit, int& IERR) {
  IERR = 0;
  const auto key = [&](int w) { return f.KEYPAR[static_cast<std::size_t>(w - 1)]; };
  const double le = f.RAELDA[static_cast<std::size_t>(key(6)) * (E - 1)];
  // A model without gravity keeps its masses unscaled.
  const double g = f.RKEY[5], s = g != 0.0 ? f.RKEY[0] / g : 1.0;
  const auto T = f.TRAMAT.subspan(9 * static_cast<std::size_t>(E - 1), 9);
  const std::array<double, 12> acc = element_node_values(f, E, f.ACCEL);
  std::array<double, 144> em{};
  std::array<double, 12> fi{}, fw{}, fc{}, fe{};
  SLGMAS(s, M - MC, le, XA, XB, acc, T, em, fi, unit, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("SLGEF1", 7000, unit, IERR);
    return;
  }
  SLGFLV(s, g, XA, XB, le, M, V, MC,
         f.DELRES.subspan(static_cast<std::size_t>(key(12)) * (E - 1) + 8, 4), T, fw, fc);
  // Only the predictor adds the effective-force term; in other passes FE stays zero and the
  // inertia part is FI alone.
  if (ISTCTL[8] == 0) {
    const std::array<double, 12> vel = element_node_values(f, E, f.VELOC);
    const std::span<const double> v(vel), a(acc);
    EFFELM(0, 0, 0, 1, 2, f.CONSTC, em, {}, {}, {}, v.first(6), v.last(6), a.first(6), a.last(6), 6,
           6, fe, unit, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("SLGEF1", 7000, unit, IERR);
      return;
    }
  }
  if (key(41) >= 1) {
    unit_write(unit, "*** ERROR ***");
    unit_write(unit, "Not yet implemented");
    IERR = -1;
    ERRRTN("SLGEF1", 7000, unit, IERR);
    return;
  }
  // The mass enters the system matrix only in passes that form it, scaled by the step constant,
  // while the force vectors below are added in each pass.
  if (ISTCTL[2] != 0) {
    std::array<double, 144> sm{};
    for (int i = 0; i < 144; ++i) sm[i] = f.CONSTC[1] * em[i];
    MADDEM(key(75), sm, f.COEFF, f.MPAR, f.MADOF, f.MEQN, f.MPMNPC, f.MNPC, f.MPMCEQ, f.MCEQ,
           f.MSOL, E, 12, unit, ISTCTL[4] == 1 ? 1 : 0, f.SYSTIF, f.RINT, IERR);
    if (IERR != 0) {
      IERR = -2;
      ERRRTN("SLGEF1", 7020, unit, IERR);
      return;
    }
  }
  std::array<double, 12> inertia{};
  // Inertia resists the motion, so both parts go in with a minus sign.
  for (int i = 0; i < 12; ++i) inertia[i] = -(fe[i] + fi[i]);
  std::array<std::int32_t, 12> eq{};
  // The volume forces are formed again only in passes with step word 7
  // set; in the others they hold what an earlier pass left, and the weight
  // goes with the internal forces, which every pass forms anew.
  const std::span<double> weight_into = ISTCTL[6] == 1 ? f.RVOL : f.RINT;
  for (const auto& [vec, out] : {std::pair{std::span<const double>(fw), weight_into},
                                 std::pair{std::span<const double>(inertia), f.RINT},
                                 std::pair{std::span<const double>(fc), f.RINT}}) {
    ADDEV7(vec, f.COEFF, f.MPAR, f.MADOF, f.MEQN, f.MPMNPC, f.MNPC, f.MPMCEQ, f.MCEQ, E, 12, unit,
           out, eq, IERR);
    if (IERR != 0) {
      IERR = -2;
      ERRRTN("SLGEF1", 7040, unit, IERR);
      return;
    }
  }
}

void SLGEFF(std::span<std::int32_t> ISTCTL, const FlowLoadModel& f, double DT, double T, int unit,
            int& IERR) {
  IERR = 0;
  const int option = ISTCTL[26];
  if (option == 0) return;
  // A missing common array is reported first. A missing slug array counts only when the flow is
  // not imported.
  const int missing = f.missing != 0 || option == 2 ? f.missing : f.slug_missing;
  if (missing != 0) {
    unit_write(unit, Line().A(" *** SLGEFF: array").I(missing, 5).A(" is not in core").str());
    flow_loads_failed(-1, 7000, unit, IERR);
    return;
  }
  if (option == 2) {
    if (!load_imported_flow(ISTCTL, f, T, unit, IERR)) flow_loads_failed(-1, 7000, unit, IERR);
    return;
  }
  const int U = f.ICNSLG[0], N = f.ICNSLG[1], u = f.ICNSLG[2];
  double zlow = 0.0;
  // Arc lengths are renewed on each call from the current coordinates, and must be ready before
  // SLGPOS locates the sub-slugs and load_slug_portions cuts them at the nodes.
  SLGLEN(f.MRELNO, f.MNPC, f.MPMNPC, f.COORD, U, zlow, f.DANLEN);
  // The first cycle's words serve for all, because SLGINI gives each cycle the same zref and
  // density flag.
  const double zref = f.DPSLUG[8];
  if (f.ISLUG[1] != 0 && zlow < zref) {
    flow_loads_failed(-11, 7011, unit, IERR);
    unit_write(
        unit, Line().X(3).A("The lower riser Z-ccordinate ...............: ").E(zlow, 12, 3).str());
    unit_write(
        unit, Line().X(3).A("is below the slug reference position, ZREF, : ").E(zref, 12, 3).str());
    unit_write(unit, Line()
                         .X(3)
                         .A("for FEM-element number (global).............: ")
                         .I(lowest_riser_element(f, U, zlow), 12)
                         .str());
    return;
  }
  SLGPOS(ISTCTL[8], u, N, U, T, DT, f.ISLUG, f.DPSLUG, f.STASLG, f.SLGRES, f.DANLEN, f.MRELNO,
         f.COORD, f.MNPC, f.MPMNPC, unit, IERR);
  if (IERR != 0) {
    flow_loads_failed(-1, 7000, unit, IERR);
    return;
  }
  // Waiting cycles (0) count as in play as well as active ones (1), so the option word turns to -1
  // only after the last cycle has left.
  bool in_play = false;
  for (int i = 0; i < N; ++i)
    in_play = in_play || f.ISLUG[kSlugCycleInts * static_cast<std::size_t>(i) + 3] >= 0;
  if (!in_play) {
    ISTCTL[26] = -1;
    return;
  }
  if (!load_slug_portions(ISTCTL, f, U, N, u, unit, IERR)) flow_loads_failed(-1, 7000, unit, IERR);
}

}  // namespace tendra
