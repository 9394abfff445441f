// The soil-contact element, its soil-state initialisation and trench table.
#include "seafloor/seafloor_soil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "seafloor/soil_literals.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"
#include "linalg/kernels.h"
#include "seafloor/seafloor_geometry.h"
#include "seafloor/soil_friction.h"
#include "seafloor/soil_lateral.h"
#include "seafloor/soil_vertical.h"

namespace tendra {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>;  // by columns

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 unit(const Vec3& a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return n > 0 ? Vec3{a[0] / n, a[1] / n, a[2] / n} : a;
}

// Matrix with the given rows, stored by columns.
Mat3 rows(const Vec3& r1, const Vec3& r2, const Vec3& r3) {
  return {r1[0], r2[0], r3[0], r1[1], r2[1], r3[1], r1[2], r2[2], r3[2]};
}

Vec3 mul(const Mat3& A, const Vec3& x) {
  return {A[0] * x[0] + A[3] * x[1] + A[6] * x[2], A[1] * x[0] + A[4] * x[1] + A[7] * x[2],
          A[2] * x[0] + A[5] * x[1] + A[8] * x[2]};
}

// Product with the transpose. For a matrix holding local axes as rows, mul takes a global vector
// to local axes and mul_t takes a local one back.
Vec3 mul_t(std::span<const double> A, const Vec3& x) {
  return {A[0] * x[0] + A[1] * x[1] + A[2] * x[2], A[3] * x[0] + A[4] * x[1] + A[5] * x[2],
          A[6] * x[0] + A[7] * x[1] + A[8] * x[2]};
}

// C = A * B for 3x3 matrices by columns.
Mat3 mul3(std::span<const double> A, std::span<const double> B) {
  Mat3 C{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += A[static_cast<std::size_t>(k * 3 + i)] * B[static_cast<std::size_t>(j * 3 + k)];
      C[static_cast<std::size_t>(j * 3 + i)] = s;
    }
  return C;
}

Mat3 transpose(std::span<const double> A) {
  return {A[0], A[3], A[6], A[1], A[4], A[7], A[2], A[5], A[8]};
}

// Common error exit. The text is left out for a negative unit, but the status is set and ERRRTN
// called in either case. It does not end the calculation, so the caller must return after it.
void fail(int unit, std::initializer_list<std::string> lines, int label, int status, int& IERR) {
  if (unit >= 0)
    for (const std::string& l : lines) unit_write(unit, "   " + l);
  IERR = status;
  ERRRTN("SEAFLO", label, unit, IERR);
}

}  // namespace

void TRTABI(float& depth, float& width, float s, std::span<const float> table, int npts,
            int /*unit*/, int& /*IERR*/) {
  // The table holds npts triples of arc position, depth and width, in any order. Both results
  // start at zero, so an empty table means no trench.
  depth = 0;
  width = 0;
  if (npts <= 0) return;
  auto a = [&](int j) { return table[static_cast<std::size_t>(3 * j)]; };
  auto d = [&](int j) { return table[static_cast<std::size_t>(3 * j + 1)]; };
  auto b = [&](int j) { return table[static_cast<std::size_t>(3 * j + 2)]; };
  if (npts == 1) {
    depth = std::max(d(0), 0.0f);
    width = std::max(b(0), 0.0f);
    return;
  }
  // lo and hi start at the smallest and largest arc position, and the second loop narrows them to
  // the nearest points on either side of s. Neither may take over the other's row, so beyond the
  // ends they become the two points nearest to s.
  int lo = 0, hi = 0;
  for (int j = 1; j < npts; ++j) {
    if (a(j) < a(lo)) lo = j;
    if (a(j) > a(hi)) hi = j;
  }
  for (int j = 0; j < npts; ++j) {
    if (a(j) <= s) {
      if (j != hi && std::abs(s - a(j)) < std::abs(s - a(lo))) lo = j;
    } else if (j != lo && std::abs(a(j) - s) < std::abs(a(hi) - s)) {
      hi = j;
    }
  }
  if (a(hi) == a(lo)) {
    depth = d(lo);
    width = b(lo);
  } else {
    // Linear, also beyond the ends. For arcs 0, 10, 20 with depths 0, 1, 4, s = 15 gives r = 0.5
    // and depth 2.5, while s = -5 gives r = -0.5 and depth -0.5, which the limit below raises to
    // 0.
    const float r = (s - a(lo)) / (a(hi) - a(lo));
    depth = d(lo) + r * (d(hi) - d(lo));
    width = b(lo) + r * (b(hi) - b(lo));
  }
  depth = std::max(depth, 0.0f);
  width = std::max(width, 0.0f);
}

void INISOI(std::span<double> STATE, double u, double v, double /*w*/, float s,
            std::span<const float> /*SOIPAR*/, std::span<const float> table, int npts, int model,
            int unit, int& IERR) {
  f1view<double> st(STATE);
  // SEAFLO's contact points pass words 16 to 65 of their record as STATE, so st(k) here is word 15
  // + k there. A model below 2 keeps the zeroed state.
  std::fill(STATE.begin(), STATE.begin() + 50, 0.0);
  if (model < 2) return;
  float d = 0, b = 0;
  TRTABI(d, b, s, table, npts, unit, IERR);
  st(5) = u;
  st(6) = v;
  st(7) = -d;
  if (model == kSoilSand || model == kSoilClay) {
    // The trench is centred on the lateral position v: v = 0.1 and b = 0.6 put its sides at -0.2
    // and 0.4. GTARCL reads the width back as st(19) - st(17) and the depth from st(22), so these
    // words must agree.
    st(16) = st(17) = v - b / 2.0;
    st(18) = st(19) = v + b / 2.0;
    st(21) = st(22) = d;
    st(26) = st(27) = v;
    st(29) = st(30) = 0;
    st(31) = -d;
  } else if (model == kSoilBrondela) {
    constexpr double kFar = -1.7976931348623156e306;
    st(16) = v - b / 2.0;
    st(17) = v + b / 2.0;
    st(21) = -2;
    st(22) = st(24) = st(26) = st(31) = kFar;
    st(42) = -1;  // the library's uninitialised state
  }
}

void GTARCL(std::span<const double> STATE, std::span<const double> k, std::span<const double> f,
            std::span<const double> P, float s, double zbot, std::span<const float> SOIPAR,
            double D, double ws, double gw, int model, int header, int unit) {
  if (model == kSoilBrondela) return;
  f1view<const double> st(STATE);
  f1view<const float> sp(SOIPAR);
  if (header < 1) {
    unit_write_empty(unit, 3);
    unit_write(unit, "  Trench results: ");
    unit_write(unit, "  ----------------");
    unit_write(unit, "");
    unit_write(unit,
               "  "
               "   Arc                      Elastic Stiffness              "
               " Soil Reaction            Max               Position           ");
    unit_write(unit,
               "  "
               "   dis.  Depth  Width     U         V         W         U  "
               "       V         W      Br.Force     X            Y            "
               "Z            Zbot   ");
    unit_write(unit, "  " + std::string(144, '-'));
  }
  // Only a negative f[2] counts as vertical load. With f[2] = -100 and sp(9) = 0.6, the friction
  // share of brk below is 60; for a positive f[2] it is zero.
  const double V = std::max(-f[2], 0.0);
  const double depth = std::max(st(22), 0.0);
  const double width = std::max(st(19) - st(17), 0.0);
  LateralCurve P6{0, 0, 0, 0, 0, 0};
  if (st(2) != 0) LATPAR(P6, V, st(2), depth, depth, SOIPAR, D, ws, gw, model);
  double brk = sp(9) * V + P6[4];
  if (model == kSoilClay) brk = std::min(brk, static_cast<double>(sp(31)) * sp(17) * D);
  Line ln;
  ln.X(2).F(s, 7, 2).X(1).F(depth, 7, 3).F(width, 7, 3);
  for (int i = 0; i < 3; ++i) ln.PE(k[static_cast<std::size_t>(i)], 10, 2);
  for (int i = 0; i < 3; ++i) ln.PE(f[static_cast<std::size_t>(i)], 10, 2);
  ln.PE(brk, 10, 2);
  for (int i = 0; i < 3; ++i) ln.PE(P[static_cast<std::size_t>(i)], 13, 5);
  ln.PE(zbot, 13, 5);
  unit_write(unit, ln.str());
}

void SOIDIS(std::span<double> K, std::span<double> C, std::span<double> F,
            std::span<const double> k, std::span<const double> c, std::span<const double> f,
            double xi, double eta, std::span<const double> N, int moment, int damping) {
  // xi is the point's fraction of the length from end 1, and eta = 1 - xi. The axial force is
  // shared linearly, the two transverse ones by the beam functions N: at xi = 0.25 the ends take
  // N1 = 0.84375 and N3 = 0.15625.
  f1view<double> Km(K.data(), 144, 12), Cm(C.data(), 144, 12), Fv(F);
  const double N1 = N[0], N2 = N[1], N3 = N[2], N4 = N[3];
  Fv(1) += eta * f[0];
  Fv(7) += xi * f[0];
  Fv(2) += N1 * f[1];
  Fv(8) += N3 * f[1];
  Fv(3) += N1 * f[2];
  Fv(9) += N3 * f[2];
  if (moment > 0) {
    Fv(6) += N2 * f[1];
    Fv(12) += N4 * f[1];
    // The sign is opposite to that of the lateral terms, because a positive rotation about the
    // second axis moves points ahead of the node down the third. The shape table below carries the
    // same signs, which keeps load and matrices consistent.
    Fv(5) -= N2 * f[2];
    Fv(11) -= N4 * f[2];
  }
  struct Shape {
    int dof[4];
    double val[4];
    int n;
  };
  const Shape sh[3] = {
      {{1, 7, 0, 0}, {eta, xi, 0, 0}, 2},
      {{2, 8, 6, 12}, {N1, N3, N2, N4}, moment > 0 ? 4 : 2},
      {{3, 9, 5, 11}, {N1, N3, -N2, -N4}, moment > 0 ? 4 : 2},
  };
  for (int d = 0; d < 3; ++d)
    for (int a = 0; a < sh[d].n; ++a)
      for (int b = 0; b < sh[d].n; ++b) {
        // Each direction adds its coefficient times the product of its shape values, a symmetric
        // block. The three directions are not coupled with each other.
        const double w = sh[d].val[a] * sh[d].val[b];
        Km(sh[d].dof[a], sh[d].dof[b]) += k[static_cast<std::size_t>(d)] * w;
        if (damping > 0) Cm(sh[d].dof[a], sh[d].dof[b]) += c[static_cast<std::size_t>(d)] * w;
      }
}

void ADDK6(std::span<const double> K12, std::span<double> K6) {
  // Dofs 1-3 and 7-9 are the end translations; the rows and columns of the rotations are dropped.
  static constexpr int map[6] = {1, 2, 3, 7, 8, 9};
  f1view<const double> A(K12.data(), 144, 12);
  f1view<double> B(K6.data(), 36, 6);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) B(i, j) += A(map[i - 1], map[j - 1]);
}

namespace {

// What the steps of the soil contact of one element share: the element,
// its soil options, the seafloor axes at its midpoint and the element
// matrices and vector gathered over its contact points.
struct SoilContact {
  // The members down to IERR are filled by position from the braces in SEAFLO, so their order must
  // match that list. The spans and references refer to SEAFLO's arguments, so the struct must not
  // outlive the call.
  std::span<double> RECS;
  std::span<const double> T, TREF, V1, V2, A1, A2;
  int IELTYP;
  std::span<const float> SOIPAR;
  std::span<const std::int32_t> MSOPT, GRID;
  std::span<const float> FRAME;
  std::span<const std::int32_t> HEADER;
  int NGX, NGY;
  std::span<const float> BOTPAR;
  float S1, S2;
  std::span<const double> TIMPAR;
  std::span<const float> RKEY;
  int IEL;
  std::span<const std::int32_t> IRESBL;
  double TIME;
  std::span<double> SOIRES;
  int& IHEAD;
  int IPRINT;
  int& IERR;

  f1view<const std::int32_t> ctl{}, ms{};
  int kind = 0, start = 0, leccen = 0, store = 0, lfric = 0;
  double gw = 0.0;
  Vec3 ref{};
  SeafloorLookup look{};
  bool grid = false;
  Vec3 x1{}, x2{};
  int n = 0;            // dofs per end used: 3 without rotations
  double D = 0.0;       // outer diameter
  double ws = 0.0;      // submerged weight per length
  int model = 0, NC = 0;
  bool lump = false, underside = false;
  // End rotations and rotational velocities in element axes.
  double thz[2] = {0, 0}, thy[2] = {0, 0};
  Vec3 om[2] = {{0, 0, 0}, {0, 0, 0}};
  // The seafloor axes: TS to the seafloor system, TE to the element's
  // projection, TM the blended axes of the measured displacements.
  Mat3 TS{1, 0, 0, 0, 1, 0, 0, 0, 1}, TE{}, TM{};
  // (cs, sn) is the element's present direction in the axes of a plane seafloor; (ia, ib) lies
  // midway between it and the last stored direction.
  double cs = 1, sn = 0, ia = 1, ib = 0;
  Vec3 t1{}, t2{}, nn{};
  std::array<double, 144> K{}, C{};
  std::array<double, 12> F{};
  double L = 0.0, trib = 0.0, dt = 0.0;
  bool any = false;  // some point is in contact
  // New soil state of the point in hand, overwritten by the next point; it reaches the record only
  // when store is 0.
  std::array<double, 50> work{};
};

// The options and the element checked; `skip` when the element lies above
// the seafloor level at a step that is not the first.
bool check_soil_element(SoilContact& c, std::span<const double> X1, std::span<const double> X2,
                        int NDOF1, int NDOF2, std::span<const std::int32_t> KEYPAR,
                        std::span<const float> ELDATA, bool& skip) {
  f1view<const std::int32_t> kp(KEYPAR);
  f1view<const float> bp(c.BOTPAR), rk(c.RKEY), el(ELDATA);
  const f1view<const std::int32_t>& ctl = c.ctl;
  const f1view<const std::int32_t>& ms = c.ms;
  skip = false;
  c.kind = ctl(1), c.start = ctl(2), c.leccen = ctl(8), c.store = ctl(9), c.lfric = ctl(41);
  c.gw = (f32(rk(1)) / rk(6)) * rk(6) * rk(2);
  c.ref = {bp(4), bp(5), bp(6)};
  c.look = seafloor_lookup_options(kp(38), kp(72));
  c.grid = c.look.grid != 0;
  c.x1 = {X1[0], X1[1], X1[2]}, c.x2 = {X2[0], X2[1], X2[2]};
  // Level above which the element is passed over. On a grid, header word 10 is in hundredths: a
  // word of 350, a reference height of -100 and an arc span of 12 give 12 + 3.5 - 100 = -84.5.
  const double zc =
      c.grid ? std::abs(c.S2 - c.S1) + c.HEADER[9] / 100.0 + c.ref[2] : bp(3);
  if (c.leccen == 1) {
    fail(c.IPRINT,
         {"    Error value of parameter LECCEN", "    Eccentricities are not yet included for",
          "    the BRONDELA soil model", Line().A("    LECCEN = ").I(c.leccen, 6).str()},
         9060, -6, c.IERR);
    return false;
  }
  // Both ends must lie above the level. The matrices, the load and the records then stay as they
  // are, and IERR stays 0. With start nonzero the element goes on, so that its records and soil
  // state are set up.
  if (c.start == 0 && zc < std::min(c.x1[2], c.x2[2])) {
    skip = true;
    return true;
  }
  c.n = std::min(NDOF1, NDOF2);
  // el(4) is taken as the area of a full circle, pi/4 D^2: 0.19635 gives D = 0.5.
  c.D = std::sqrt(el(4) / f32(0.7853982f));
  c.ws = static_cast<double>(el(22)) - el(23);
  c.model = ms(8);
  c.lump = c.IELTYP == 1 || ms(2) >= 1;
  c.NC = ms(1);
  // Lumping leaves at most one point at each end and drops the rotations. A request for 5 points
  // becomes 2, while a request for 1 stays 1 and is refused below.
  if (c.lump) {
    c.NC = std::min(ms(1), 2);
    c.n = 3;
  }
  if (c.NC < 2) {
    fail(c.IPRINT,
         {"    Illegal number of soil contact points!",
          "    Number of points should be 2 or greater.", Line().A("    NC = ").I(c.NC, 6).str()},
         9010, -1, c.IERR);
    return false;
  }
  if (c.IELTYP != 1 && c.IELTYP != 2) {
    fail(c.IPRINT, {"    Illegal element type!", Line().A("    IELTYP = ").I(c.IELTYP, 6).str()},
         9040, -4, c.IERR);
    return false;
  }
  c.underside = c.model >= 2 || ms(10) < 1;
  return true;
}

// End rotations and rotational velocities in element axes.
void element_end_rotations(SoilContact& c, std::span<const double> R1,
                           std::span<const double> R2) {
  if (c.n < 4) return;
  const Mat3 Tt = transpose(c.T);
  for (int kn = 0; kn < 2; ++kn) {
    // Rk is the end's frame relative to the element axes. When the two coincide it is the identity
    // and both terms are zero; otherwise its off-diagonal entries serve as small angles.
    const Mat3 Rn = mul3(c.TREF, kn == 0 ? R1 : R2);
    const Mat3 Rk = mul3(Rn, Tt);
    c.thz[kn] = Rk[3];  // (1,2)
    c.thy[kn] = Rk[2];  // (3,1)
    const std::span<const double> vv = kn == 0 ? c.V1 : c.V2;
    if (vv.size() >= 6) {
      c.om[kn] = {vv[3], vv[4], vv[5]};
      TRVEC3(c.om[kn], c.T);
    }
  }
}

// The seafloor at the midpoint and its axes: a plane seafloor's system and
// the element's direction in it, or on a grid the axes of the normal
// blended with those of the last step.
bool seafloor_axes_at_midpoint(SoilContact& c) {
  const Vec3& x1 = c.x1;
  const Vec3& x2 = c.x2;
  double zmid = 0;
  Vec3 nrm{0, 0, 1};
  int ierr = 0;
  // IOUT 0 makes a midpoint outside the grid an error. The lookup has its own status variable, so
  // the caller of SEAFLO receives -7 and not GETDEP's code.
  GETDEP((x1[0] + x2[0]) / 2, (x1[1] + x2[1]) / 2, c.look.ibtang, c.look.grid, 0, c.GRID, c.FRAME,
         c.HEADER, c.NGX, c.NGY, c.BOTPAR, c.RKEY, zmid, nrm, c.IPRINT, ierr);
  if (ierr != 0) {
    fail(c.IPRINT, {}, 9070, -7, c.IERR);
    return false;
  }
  const Vec3 e = unit({x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]});
  // The first point's record stands for the whole element, since each point stores the same axes.
  // It has to be read here, before the loop over the points replaces it.
  f1view<double> rec1(c.RECS.data(), kContactPointWords);
  if (!c.grid) {
    SFAXES(c.TS, nrm);
    // TE only turns about the seafloor normal, on top of TS. An element along the normal has no
    // direction in the plane and is given the first seafloor axis.
    const Vec3 es = mul(c.TS, e);
    const double h = std::hypot(es[0], es[1]);
    c.cs = h > 0 ? es[0] / h : 1.0;
    c.sn = h > 0 ? es[1] / h : 0.0;
    c.TE = rows({c.cs, c.sn, 0}, {-c.sn, c.cs, 0}, {0, 0, 1});
    // The sum of two unit vectors bisects them: (1, 0) now and (0, 1) before give (0.707, 0.707).
    // A zeroed record leaves the present direction, and opposite directions, whose sum is zero,
    // fall back on it.
    const double sa = c.cs + rec1(1), sb = c.sn + rec1(2), hs = std::hypot(sa, sb);
    c.ia = hs > 0 ? sa / hs : c.cs;
    c.ib = hs > 0 ? sb / hs : c.sn;
    return true;
  }
  // On a grid TS stays the identity and TE leads straight from global to element axes, so the
  // later steps can apply TE and then TS for both kinds of seafloor.
  c.nn = unit(nrm);
  c.t2 = unit(cross(c.nn, e));
  c.t1 = unit(cross(c.t2, c.nn));
  c.TE = rows(c.t1, c.t2, c.nn);
  Vec3 m1{rec1(1), rec1(2), rec1(11)}, m3{rec1(13), rec1(14), rec1(15)};
  // At a start there are no earlier axes to blend with; using the present ones makes TM equal to
  // TE.
  if (c.start > 0) {
    m1 = c.t1;
    m3 = c.nn;
  }
  Vec3 m2 = unit(cross(m3, m1));
  auto blend = [](const Vec3& a, const Vec3& b) {
    return unit({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
  };
  c.TM = rows(blend(m1, c.t1), blend(m2, c.t2), blend(m3, c.nn));
  return true;
}

// Contact point i: its position and velocity, its displacements in the
// seafloor axes, the soil's stiffness, damping and force there, added to
// the element over the point's tributary length, and its state stored.
bool soil_contact_point(SoilContact& c, int i) {
  const f1view<const std::int32_t>& ctl = c.ctl;
  const f1view<const std::int32_t>& ms = c.ms;
  const Vec3& x1 = c.x1;
  const Vec3& x2 = c.x2;
  const int NC = c.NC, kind = c.kind, n = c.n, IPRINT = c.IPRINT;
  const double L = c.L, D = c.D;
  const bool grid = c.grid, underside = c.underside;
  int ierr = 0;
  // Points sit at the middle of equal parts: four points give 0.125, 0.375, 0.625 and 0.875. With
  // lumping, 0.25 and 0.75 are rounded to 0 and 1, the element's ends.
  double xi = (i - 0.5) / NC;
  if (c.lump) xi = std::round(xi);
  const double eta = 1 - xi;
  const float s = static_cast<float>(eta) * c.S1 + static_cast<float>(xi) * c.S2;
  const std::span<double> R =
      c.RECS.subspan(static_cast<std::size_t>((i - 1) * kContactPointWords), kContactPointWords);
  f1view<double> rc(R);
  // Cubic beam functions: N1 and N3 belong to the end displacements, N2 and N4 to the end
  // rotations. At mid-length they are 0.5, L/8, 0.5 and -L/8.
  const std::array<double, 4> N{(3 - 2 * eta) * eta * eta, xi * eta * eta * L,
                                (3 - 2 * xi) * xi * xi, -eta * xi * xi * L};
  Vec3 P{}, vel{0, 0, 0};
  if (n >= 4) {
    // Offset from end 1 in element axes. The chord passes through both ends, so the transverse
    // part comes from the end rotations alone.
    const Vec3 off{xi * L, N[1] * c.thz[0] + N[3] * c.thz[1],
                   -(N[1] * c.thy[0] + N[3] * c.thy[1])};
    const Vec3 g = mul_t(c.T, off);
    for (int k = 0; k < 3; ++k) P[static_cast<std::size_t>(k)] = x1[static_cast<std::size_t>(k)] + g[static_cast<std::size_t>(k)];
  } else {
    for (int k = 0; k < 3; ++k) P[static_cast<std::size_t>(k)] = eta * x1[static_cast<std::size_t>(k)] + xi * x2[static_cast<std::size_t>(k)];
  }
  if (kind > 0) {
    if (n >= 4) {
      const Vec3 wv{0, N[1] * c.om[0][2] + N[3] * c.om[1][2],
                    -(N[1] * c.om[0][1] + N[3] * c.om[1][1])};
      vel = mul_t(c.T, wv);
    }
    for (int k = 0; k < 3; ++k)
      vel[static_cast<std::size_t>(k)] += eta * c.V1[static_cast<std::size_t>(k)] + xi * c.V2[static_cast<std::size_t>(k)];
  }
  const Vec3& ref = c.ref;
  // On a grid TS is the identity, and p is simply the global offset from ref. The half diameter
  // taken off below cancels in dl, but on a plane seafloor it decides w.
  Vec3 p = mul(c.TS, {P[0] - ref[0], P[1] - ref[1], P[2] - ref[2]});
  if (underside) p[2] -= D / 2;
  // Making the last position equal to the present one gives a zero increment, so u and v begin at
  // the values already in the record.
  if (c.start > 0) {
    rc(3) = p[0];
    rc(4) = p[1];
    rc(12) = p[2];
  }
  const Vec3 dl{p[0] - rc(3), p[1] - rc(4), p[2] - rc(12)};
  double u = 0, v = 0, w = 0;
  if (!grid) {
    // Displacements are summed step by step along the blended direction. For dl = (0.1, 0) and
    // (ia, ib) = (0.6, 0.8), u grows by 0.06 and v falls by 0.08. w is not summed: it is the
    // present height over the seafloor, negative in penetration.
    u = rc(5) + dl[0] * c.ia + dl[1] * c.ib;
    v = rc(6) - dl[0] * c.ib + dl[1] * c.ia;
    w = p[2];
  } else {
    // The seafloor under the point, looked up and measured at global
    // coordinates, as the midpoint normal is.
    double zs = 0;
    Vec3 np{0, 0, 1};
    GETDEP(P[0], P[1], c.look.ibtang, c.look.grid, 0, c.GRID, c.FRAME, c.HEADER, c.NGX, c.NGY,
           c.BOTPAR, c.RKEY, zs, np, IPRINT, ierr);
    if (ierr != 0) {
      fail(IPRINT, {}, 9070, -7, c.IERR);
      return false;
    }
    // The vertical gap times np[2] is the distance normal to the slope; P is at the pipe axis, so
    // half the diameter comes off here.
    w = (P[2] - zs) * np[2] - (underside ? D / 2 : 0.0);
    const Vec3 m = mul(c.TM, dl);
    u = rc(5) + m[0];
    v = rc(6) + m[1];
  }
  Vec3 cv{0, 0, 0};
  if (kind > 0) {
    if (!grid) {
      const Vec3 vs = mul(c.TS, vel);
      cv = {vs[0] * c.cs + vs[1] * c.sn, vs[1] * c.cs - vs[0] * c.sn, vs[2]};
    } else {
      cv = mul(c.TE, vel);
    }
  }
  const int model = c.model;
  // The soil state is set afresh at a start, and also in a kind 0 call with lfric below 1, so no
  // soil history carries over in that case. The trench table begins at word 51 of SOIPAR.
  if ((kind == 0 && c.lfric < 1) || c.start == 1) {
    INISOI(R.subspan(15, 50), u, v, w, s, c.SOIPAR, c.SOIPAR.subspan(50), ms(4), model, IPRINT,
           ierr);
    if (!c.IRESBL.empty() && c.IEL >= 1) {
      // IRESBL gives the number, from 1, of the element's first result block: 4 with i = 2 leads
      // to offset 4 * kSoilResultWords. A place beyond the end of SOIRES is passed over without a
      // message.
      const std::size_t at = static_cast<std::size_t>(
          (c.IRESBL[static_cast<std::size_t>(c.IEL - 1)] - 1 + i - 1) * kSoilResultWords);
      if (at + 2 <= c.SOIRES.size()) {
        c.SOIRES[at] = s;
        c.SOIRES[at + 1] = model == kSoilBrondela ? -rc(15 + 7) : -rc(15 + 21);
      }
    }
  }
  std::array<double, 50>& work = c.work;
  std::array<double, 3> kk{}, cc{}, ff{}, f0{};
  const std::array<double, 3> pos{u, v, w}, pos_s{rc(5), rc(6), rc(7)},
      vel_s{rc(8), rc(9), rc(10)};
  int cerr = 0, itsoil = 0;
  // The last stored position, velocity and state go in beside the present ones. The new state is
  // kept apart in work, so that store can decide below whether it replaces the old one.
  CASOPA(kk, cc, ff, f0, work, pos_s, vel_s, pos, cv, c.TIME, c.dt, R.subspan(15, 50), c.SOIPAR,
         c.MSOPT.subspan(7, 7), c.lfric, kind, itsoil, D, c.ws, c.gw, IPRINT, cerr);
  if (cerr != 0) {
    fail(IPRINT, {"    Error return from CASOPA!", Line().A("    IERR = ").I(cerr, 6).str()}, 9050,
         -5, c.IERR);
    return false;
  }
  if (std::abs(ms(5)) == 1 && ctl(43) >= 1) {
    double zb = 0;
    Vec3 nb{0, 0, 1};
    GETDEP(P[0], P[1], c.look.ibtang, c.look.grid, 0, c.GRID, c.FRAME, c.HEADER, c.NGX, c.NGY,
           c.BOTPAR, c.RKEY, zb, nb, IPRINT, ierr);
    const Vec3 Pp{P[0], P[1], underside ? P[2] - D / 2 : P[2]};
    // Printed before the scaling below, so stiffness and force appear per unit length. Setting
    // IHEAD to 1 stops further headings; GTARCL prints nothing for the Brondela model, which
    // therefore leaves IHEAD alone.
    GTARCL(work, kk, ff, Pp, s, zb, c.SOIPAR, D, c.ws, c.gw, model, c.IHEAD, IPRINT);
    if (model != kSoilBrondela) c.IHEAD = 1;
    const int u97 = 97 + kind;
    if (unit_connected(u97)) GTARCL(work, kk, ff, Pp, s, zb, c.SOIPAR, D, c.ws, c.gw, model, 1, u97);
  }
  // State word 15 is the contact flag, held as a double. A point out of contact adds nothing. For
  // the others the values per length become totals: L = 12 with 4 points multiplies them by 3.
  if (std::lround(work[14]) > 0) {
    c.any = true;
    for (int k = 0; k < 3; ++k) {
      kk[static_cast<std::size_t>(k)] *= c.trib;
      cc[static_cast<std::size_t>(k)] *= c.trib;
      ff[static_cast<std::size_t>(k)] *= c.trib;
    }
    SOIDIS(c.K, c.C, c.F, kk, cc, ff, xi, eta, N, ms(3), ctl(40));
  }
  if (c.store == 0) {
    // These words are the next step's starting values, so they may be written only after the old
    // ones have been used above. Words 1, 2 and 11 hold the direction, and 13 to 15 the third row
    // of TE, which on a grid is the normal.
    rc(1) = grid ? c.t1[0] : c.cs;
    rc(2) = grid ? c.t1[1] : c.sn;
    rc(11) = grid ? c.t1[2] : 0.0;
    rc(3) = p[0];
    rc(4) = p[1];
    rc(12) = p[2];
    rc(5) = u;
    rc(6) = v;
    rc(7) = w;
    rc(8) = cv[0];
    rc(9) = cv[1];
    rc(10) = cv[2];
    rc(13) = c.TE[2];
    rc(14) = c.TE[5];
    rc(15) = c.TE[8];
    std::copy(work.begin(), work.end(), R.begin() + 15);
  }
  return true;
}

// The soil stiffness and damping turned to global axes and added to the
// element matrices.
bool add_soil_matrices(SoilContact& c, std::span<double> EK, std::span<double> EC) {
  const std::array<double, 3> e0{0, 0, 0};
  auto to_global = [&](std::array<double, 144>& M) {
    int e1 = 0;
    // TE comes before TS because its rows are expressed in the axes that TS defines. The end
    // eccentricities are passed as zero.
    CONGRU(0, M, c.TE, e0, e0, c.IPRINT, e1);
    if (e1 == 0) CONGRU(c.leccen, M, c.TS, e0, e0, c.IPRINT, e1);
    return e1;
  };
  auto add = [&](const std::array<double, 144>& M, std::span<double> dst) {
    if (c.IELTYP == 1)
      ADDK6(M, dst);
    else
      DADDSB(dst, M, dst, 12, 12, 1);
  };
  const bool want_k = c.ctl(3) == 1, want_f = c.ctl(4) >= 1;
  const bool damp = c.kind > 0 && c.ctl(40) >= 1;
  if (!want_k && !damp && !want_f) return true;
  // Both matrices are turned before either is added, so a failure leaves EK and EC unchanged. They
  // stay turned in c, and the damping force in add_soil_forces relies on C being in global axes.
  for (std::array<double, 144>* M : {want_k ? &c.K : nullptr, damp ? &c.C : nullptr}) {
    if (M == nullptr) continue;
    const int e1 = to_global(*M);
    if (e1 != 0) {
      fail(c.IPRINT, {"    Error return from CONGRU!", Line().A("    IERR = ").I(e1, 6).str()},
           9020, -2, c.IERR);
      return false;
    }
  }
  if (want_k) add(c.K, EK);
  if (damp) add(c.C, EC);
  return true;
}

// The soil force turned to global axes, less the damping force of the
// velocities in the dynamic analysis, added to the element vector.
void add_soil_forces(SoilContact& c, std::span<double> EV) {
  if (c.ctl(4) < 1) return;
  const std::array<double, 3> e0{0, 0, 0};
  std::array<double, 12>& F = c.F;
  TTVC12(F, c.TE);
  int e1 = 0;
  ECCTRA(c.leccen, F, c.TS, e0, e0, c.IPRINT, e1);
  const std::span<const double> TIMPAR = c.TIMPAR;
  if (c.store == 0 && c.kind == 2 && c.ctl(40) >= 1) {
    const double r5 = TIMPAR.size() >= 6 ? TIMPAR[4] : 0.0, r6 = TIMPAR.size() >= 6 ? TIMPAR[5] : 0.0;
    std::array<double, 12> y{};
    for (int kn = 0; kn < 2; ++kn) {
      const std::span<const double> vv = kn == 0 ? c.V1 : c.V2, aa = kn == 0 ? c.A1 : c.A2;
      const std::size_t m = std::min<std::size_t>({vv.size(), aa.size(), 6});
      // With r5 = -0.1, r6 = 0.05, a velocity of 2 and an acceleration of 4, y is 1.8 + 0.2 = 2.
      // If TIMPAR has fewer than six words, the plain velocity remains. Components that the node
      // vectors do not have stay zero.
      for (std::size_t k = 0; k < m; ++k) y[6 * static_cast<std::size_t>(kn) + k] = (1 + r5) * vv[k] + r6 * aa[k];
    }
    for (int r = 0; r < 12; ++r) {
      double sum = 0;
      for (int cI = 0; cI < 12; ++cI) sum += c.C[static_cast<std::size_t>(cI * 12 + r)] * y[static_cast<std::size_t>(cI)];
      F[static_cast<std::size_t>(r)] -= sum;
    }
  }
  if (c.IELTYP == 1) {
    for (int k = 0; k < 3; ++k) {
      // Element type 1 has six dofs, so the rotation entries 4-6 and 10-12 of F are dropped, in
      // line with ADDK6.
      EV[static_cast<std::size_t>(k)] += F[static_cast<std::size_t>(k)];
      EV[static_cast<std::size_t>(k + 3)] += F[static_cast<std::size_t>(k + 6)];
    }
  } else {
    for (int k = 0; k < 12; ++k) EV[static_cast<std::size_t>(k)] += F[static_cast<std::size_t>(k)];
  }
}

}  // namespace

void SEAFLO(std::span<double> EK, std::span<double> EC, std::span<double> EV,
            std::span<double> RECS, std::span<const double> X1, std::span<const double> X2,
            std::span<const double> R1, std::span<const double> R2, std::span<const double> T,
            std::span<const double> TREF, std::span<const double> V1,
            std::span<const double> V2, std::span<const double> A1,
            std::span<const double> A2, int NDOF1, int NDOF2, int IELTYP,
            std::span<const float> SOIPAR, std::span<const std::int32_t> MSOPT,
            std::span<const std::int32_t> GRID, std::span<const float> FRAME,
            std::span<const std::int32_t> HEADER, int NGX, int NGY,
            std::span<const std::int32_t> KEYPAR, std::span<const float> BOTPAR,
            std::span<const float> ELDATA, float S1, float S2, std::span<const double> TIMPAR,
            std::span<const float> RKEY, std::span<const std::int32_t> ICTRL, int IEL, int, int,
            std::span<const std::int32_t> IRESBL, int, int, double TIME, std::span<double> SOIRES,
            int& IHEAD, int IPRINT, int& IERR) {
  IERR = 0;
  SoilContact c{RECS,   T,      TREF,   V1,     V2,   A1,     A2,  IELTYP, SOIPAR, MSOPT,
                GRID,   FRAME,  HEADER, NGX,    NGY,  BOTPAR, S1,  S2,     TIMPAR, RKEY,
                IEL,    IRESBL, TIME,   SOIRES, IHEAD, IPRINT, IERR};
  c.ctl = f1view<const std::int32_t>(ICTRL);
  c.ms = f1view<const std::int32_t>(MSOPT);
  bool skip = false;
  // The steps pass their results on through c, so their order is fixed: the check sets NC, n and
  // the seafloor options that the rest depends on. A skipped element returns here with IERR 0, a
  // refused one with its status already set.
  if (!check_soil_element(c, X1, X2, NDOF1, NDOF2, KEYPAR, ELDATA, skip) || skip) return;
  element_end_rotations(c, R1, R2);
  if (!seafloor_axes_at_midpoint(c)) return;
  ZERK12(c.K);
  ZERK12(c.C);
  ZERV12(c.F);
  const Vec3& x1 = c.x1;
  const Vec3& x2 = c.x2;
  c.L = std::sqrt((x2[0] - x1[0]) * (x2[0] - x1[0]) + (x2[1] - x1[1]) * (x2[1] - x1[1]) +
                  (x2[2] - x1[2]) * (x2[2] - x1[2]));
  // The check has made NC at least 2, so the division is defined, and the tributary lengths of the
  // points add up to L.
  c.trib = c.L / c.NC;
  c.dt = TIMPAR.size() >= 26 ? TIMPAR[25] : 0.0;
  for (int i = 1; i <= c.NC; ++i) {
    if (!soil_contact_point(c, i)) return;
  }
  // Without contact nothing is added to the element, but the loop has still updated the records
  // when store is 0.
  if (!c.any) return;
  if (!add_soil_matrices(c, EK, EC)) return;
  add_soil_forces(c, EV);
}

}  // namespace tendra
