// Soil contact results of one element at the end of a converged step: the
// pipe-soil model at each of the element's soil contact points, the point
// result blocks with their running extremes, the contact counters, the
// trench print, the point diagnostic lines and the static soil force sums.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/seafloor_contact.h"
#include "fem/soil_results.h"
#include "seafloor/seafloor_geometry.h"
#include "seafloor/seafloor_soil.h"
#include "seafloor/soil_friction.h"
#include "seafloor/soil_literals.h"
#include "seafloor/soil_vertical.h"

namespace tendra {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>;  // by columns

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 unit_vector(const Vec3& a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return n > 0 ? Vec3{a[0] / n, a[1] / n, a[2] / n} : a;
}

// The matrix whose rows are r1, r2, r3.
Mat3 rows(const Vec3& r1, const Vec3& r2, const Vec3& r3) {
  return {r1[0], r2[0], r3[0], r1[1], r2[1], r3[1], r1[2], r2[2], r3[2]};
}

// A x and A^T x.
Vec3 mul(std::span<const double> A, const Vec3& x) {
  return {A[0] * x[0] + A[3] * x[1] + A[6] * x[2], A[1] * x[0] + A[4] * x[1] + A[7] * x[2],
          A[2] * x[0] + A[5] * x[1] + A[8] * x[2]};
}
Vec3 mul_t(std::span<const double> A, const Vec3& x) {
  return {A[0] * x[0] + A[1] * x[1] + A[2] * x[2], A[3] * x[0] + A[4] * x[1] + A[5] * x[2],
          A[6] * x[0] + A[7] * x[1] + A[8] * x[2]};
}

// (A B C^T)(i, j), one-based, for 3x3 matrices by columns.
double abct(std::span<const double> A, std::span<const double> B, std::span<const double> C, int i,
            int j) {
  double s = 0.0;
  for (int k = 0; k < 3; ++k) {
    double ab = 0.0;
    for (int l = 0; l < 3; ++l) ab += A[(i - 1) + 3 * l] * B[l + 3 * k];
    s += ab * C[(j - 1) + 3 * k];
  }
  return s;
}

// Word w of the soil state that holds the trench depth (negated).
int depth_word(int model) { return model == kSoilBrondela ? 7 : 21; }

// One REAL(8) item of a list-directed line as gfortran writes it: a blank,
// then 25 columns with 17 significant digits; fixed form (G25.17E3) from 0.1
// up to 1e17, else d.dddE+ddd (1PE25.16E3). The sign of a zero is kept.
std::string list_real(double v) {
  std::string out(" ");
  const auto right = [&out](const std::string& s, std::size_t w) {
    if (s.size() < w) out.append(w - s.size(), ' ');
    out += s;
  };
  if (std::isnan(v)) {
    right("NaN", 25);
    return out;
  }
  if (std::isinf(v)) {
    right(v > 0 ? "Infinity" : "-Infinity", 25);
    return out;
  }
  char buf[64];
  // The form follows the value rounded to 17 digits.
  std::snprintf(buf, sizeof buf, "%.16e", v);
  const std::string e(buf);
  const std::size_t epos = e.find('e');
  const int exp10 = v == 0 ? 0 : std::atoi(e.c_str() + epos + 1);
  if (exp10 >= -1 && exp10 <= 16) {
    std::snprintf(buf, sizeof buf, "%#.*f", 16 - exp10, v);
    right(buf, 20);
    out.append(5, ' ');
    return out;
  }
  std::snprintf(buf, sizeof buf, "E%c%03d", exp10 < 0 ? '-' : '+', std::abs(exp10));
  right(e.substr(0, epos) + buf, 25);
  return out;
}

// The static sums of the unit 89 record. They run across elements and
// calls: one set per soil model iteration number, written when a point
// brings a new number.
struct SoilSums {
  bool started = false;  // a number has been seen since start-up
  int iteration = 0;     // the number the sums belong to
  std::array<double, 3> sum{};
};
SoilSums g_sums;

void add_to_soil_sums(const std::array<double, 3>& f0, int iteration, int lfric) {
  if (g_sums.started && iteration != g_sums.iteration) {
    if ((lfric > 0 || iteration == 1) && unit_connected(89)) {
      std::string ln;
      for (const double x : g_sums.sum) ln += list_real(x);
      ln += Line().I(lfric, 12).I(iteration - 1, 12).str();
      unit_write(89, ln);
    }
    g_sums.sum = {0.0, 0.0, 0.0};
  }
  g_sums.started = true;
  g_sums.iteration = iteration;
  for (int k = 0; k < 3; ++k) g_sums.sum[k] += f0[k];
}

}  // namespace

void soil_sums_reset() { g_sums = SoilSums{}; }


namespace {

// What the steps of one element's soil results share: the arguments, the
// element's constants and the soil axes at its midpoint.
struct SoilResultsCall {
  const SoilElement& el;
  std::span<double> RESULTS;
  int& IHEAD;
  const int unit;
  int& IERR;

  int nc = 0;  // soil contact points
  int n = 0;   // degrees of freedom at the ends (3 when lumped)
  bool lump = false;
  int iref = 0, mode = 0, lfric = 0, model = 0;
  double D = 0.0, ws = 0.0, gw = 0.0;
  bool underside = true;
  SeafloorLookup look{};
  bool grid = false;
  Vec3 x1{}, x2{}, ref{};
  // End slopes relative to the chord and rotational velocities in element
  // axes (beams with rotations).
  double slz[2] = {0, 0}, sly[2] = {0, 0};
  Vec3 om[2] = {Vec3{0, 0, 0}, Vec3{0, 0, 0}};
  Mat3 TS{1, 0, 0, 0, 1, 0, 0, 0, 1}, TE{}, TM{};
  double cs = 1.0, sn = 0.0, ia = 1.0, ib = 0.0;
  double L = 0.0, dt = 0.0;
  bool print_trench = false;
  std::array<double, 50> work{};

  void text(std::string_view s) const { unit_write(unit, Line().X(3).A(s).str()); }
  void value(std::string_view label, int v) const {
    unit_write(unit, Line().X(3).A(label).I(v, 6).str());
  }
  void fail(int label, int status) const {
    IERR = status;
    ERRRTN("SEARES", label, unit, IERR);
  }
  int fo(int w) const { return el.IFOCTL[w - 1]; }
  int soil_word(int w) const {
    return el.ISOIL.size() >= static_cast<std::size_t>(w) ? el.ISOIL[w - 1] : 0;
  }
  std::int32_t& counter(int point, int which) const {
    return el.COUNTERS[3 * static_cast<std::size_t>(el.ISCP - 1 + point - 1) + which];
  }
  // The seafloor depth and normal at (x, y); false after the failure.
  bool depth_at(double x, double y, double& z, std::array<double, 3>& normal) const {
    int ierr = 0;
    GETDEP(x, y, look.ibtang, look.grid, 0, el.grid.data, el.grid.frame, el.grid.header,
           el.grid.ngx, el.grid.ngy, el.SEAREF, el.RKEY, z, normal, unit, ierr);
    if (ierr != 0) fail(9070, -7);
    return ierr == 0;
  }
};

// What one soil contact point carries from step to step.
struct SoilPoint {
  int i = 0;
  double xi = 0.0, eta = 0.0;
  std::span<double> rc, res, stored;
  Vec3 P{}, vel{0, 0, 0}, p{}, dl{}, cv{0, 0, 0};
  double u = 0.0, v = 0.0, w = 0.0;
  float s = 0.0f;
  std::array<double, 3> kk{}, cc{}, ff{}, f0{};
  int itsoil = 0;
};

bool soil_eccentricities_absent(SoilResultsCall& c) {
  const int leccen = c.fo(8);
  if (leccen != 1) return true;
  c.text("    Error value of parameter LECCEN");
  c.text("    Eccentricities are not yet included for");
  c.text("    the BRONDELA soil model");
  c.value("    LECCEN = ", leccen);
  c.fail(9060, -6);
  return false;
}

// An element wholly above the seafloor's top level counts its points out
// of contact and has nothing more to do.
bool soil_element_above_top(SoilResultsCall& c) {
  const SoilElement& el = c.el;
  const double top = el.SEAREF[3 - 1];
  if (!(c.iref == 0 && el.X1[2] > top && el.X2[2] > top)) return false;
  for (int i = 1; i <= c.nc; ++i) ++c.counter(i, 1);
  return true;
}

bool soil_points_and_kind_legal(SoilResultsCall& c) {
  const SoilElement& el = c.el;
  c.lump = std::max(el.lumping, c.soil_word(2)) >= 1 || el.KIND == 1;
  c.n = std::min(el.NDOF1, el.NDOF2);
  if (c.lump) {
    c.nc = std::min(c.nc, 2);
    c.n = 3;
  }
  if (c.nc < 2) {
    c.text("    Illegal number of soil contact points!");
    c.text("    Number of points should be 2 or greater.");
    c.value("    NC = ", c.nc);
    c.fail(9010, -1);
    return false;
  }
  if (el.KIND != 1 && el.KIND != 2) {
    c.text("    Illegal element type!");
    c.value("    IELTYP = ", el.KIND);
    c.fail(9040, -4);
    return false;
  }
  return true;
}

void set_soil_element_constants(SoilResultsCall& c) {
  const SoilElement& el = c.el;
  c.mode = c.fo(1);
  c.lfric = c.fo(41);
  c.model = c.soil_word(8);
  const auto rseg = [&](int w) { return static_cast<double>(el.RSEG[w - 1]); };
  c.D = std::sqrt(rseg(4) / f32(0.7853982f));
  c.ws = rseg(22) - rseg(23);
  const auto rkey = [&](int w) { return el.RKEY[w - 1]; };
  c.gw = (f32(rkey(1)) / rkey(6)) * rkey(6) * rkey(2);
  c.underside = !(c.model == kSoilCoulomb && c.soil_word(10) >= 1);
  c.look = seafloor_lookup_options(el.ICTRL[38 - 1], el.ICTRL[72 - 1]);
  c.grid = c.look.grid != 0;
  c.x1 = {el.X1[0], el.X1[1], el.X1[2]};
  c.x2 = {el.X2[0], el.X2[1], el.X2[2]};
  c.ref = {el.SEAREF[4 - 1], el.SEAREF[5 - 1], el.SEAREF[6 - 1]};
}

void soil_end_slopes(SoilResultsCall& c) {
  const SoilElement& el = c.el;
  if (c.n < 4) return;
  for (int k = 0; k < 2; ++k) {
    const std::span<const double> R = k == 0 ? el.R1 : el.R2;
    c.slz[k] = abct(el.TREF, R, el.TEL, 1, 2);
    c.sly[k] = -abct(el.TREF, R, el.TEL, 3, 1);
    const std::span<const double> v = k == 0 ? el.V1 : el.V2;
    if (c.mode > 0 && v.size() >= 6) c.om[k] = mul(el.TEL, Vec3{v[3], v[4], v[5]});
  }
}

// Local soil axes at the element's midpoint: the seafloor axes turned to
// the chord on a plane seafloor, the chord's axes on the normal (blended
// with the first point's on later steps) on a grid.
bool soil_midpoint_axes(SoilResultsCall& c) {
  const Vec3 &x1 = c.x1, &x2 = c.x2;
  double zmid = 0.0;
  std::array<double, 3> nrm{0, 0, 1};
  if (!c.depth_at(0.5 * (x1[0] + x2[0]), 0.5 * (x1[1] + x2[1]), zmid, nrm)) return false;
  const std::span<double> rec1 = c.el.POINTS.first(kContactPointWords);
  const Vec3 e = unit_vector({x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]});
  if (!c.grid) {
    SFAXES(c.TS, nrm);
    const Vec3 es = mul(c.TS, e);
    const double h = std::hypot(es[0], es[1]);
    c.cs = h > 0 ? es[0] / h : 1.0;
    c.sn = h > 0 ? es[1] / h : 0.0;
    c.TE = rows({c.cs, c.sn, 0}, {-c.sn, c.cs, 0}, {0, 0, 1});
    const double sa = c.cs + rec1[0], sb = c.sn + rec1[1], hs = std::hypot(sa, sb);
    c.ia = hs > 0 ? sa / hs : c.cs;
    c.ib = hs > 0 ? sb / hs : c.sn;
  } else {
    const Vec3 nn = unit_vector({nrm[0], nrm[1], nrm[2]});
    const Vec3 t2 = unit_vector(cross(nn, e));
    const Vec3 t1 = unit_vector(cross(t2, nn));
    c.TE = rows(t1, t2, nn);
    if (c.iref > 0) {
      c.TM = c.TE;
    } else {
      const Vec3 m1{rec1[0], rec1[1], rec1[10]}, m3{rec1[12], rec1[13], rec1[14]};
      const Vec3 m2 = unit_vector(cross(m3, m1));
      const auto blend = [](const Vec3& a, const Vec3& b) {
        return unit_vector({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
      };
      c.TM = rows(blend(m1, t1), blend(m2, t2), blend(m3, nn));
    }
  }
  c.L = std::sqrt((x2[0] - x1[0]) * (x2[0] - x1[0]) + (x2[1] - x1[1]) * (x2[1] - x1[1]) +
                  (x2[2] - x1[2]) * (x2[2] - x1[2]));
  // The results hold the point values per unit length; the model's outputs
  // already are.
  c.dt = c.el.CONST.size() >= 26 ? c.el.CONST[26 - 1] : 0.0;
  c.print_trench = std::abs(c.soil_word(5)) == 1 && c.fo(43) > 0;
  return true;
}

// Point position and velocity: the cubic deflection of a beam, else
// linear.
void soil_point_position(const SoilResultsCall& c, SoilPoint& q) {
  const SoilElement& el = c.el;
  const double xi = q.xi, eta = q.eta, L = c.L;
  const double n2 = xi * eta * eta * L, n4 = -eta * xi * xi * L;
  if (c.n >= 4) {
    const Vec3 g =
        mul_t(el.TEL, {xi * L, n2 * c.slz[0] + n4 * c.slz[1], n2 * c.sly[0] + n4 * c.sly[1]});
    for (int k = 0; k < 3; ++k) q.P[k] = c.x1[k] + g[k];
  } else {
    for (int k = 0; k < 3; ++k) q.P[k] = eta * c.x1[k] + xi * c.x2[k];
  }
  if (c.mode > 0) {
    if (c.n >= 4) {
      q.vel = mul_t(el.TEL, {0.0, n2 * c.om[0][2] + n4 * c.om[1][2],
                             -(n2 * c.om[0][1] + n4 * c.om[1][1])});
    }
    for (int k = 0; k < 3; ++k) q.vel[k] += eta * el.V1[k] + xi * el.V2[k];
  }
}

// The point's displacement (u, v, w) in soil axes and its velocity there.
bool soil_point_displacement(const SoilResultsCall& c, SoilPoint& q) {
  const Vec3& P = q.P;
  const std::span<double> rc = q.rc;
  Vec3& p = q.p;
  p = mul(c.TS, {P[0] - c.ref[0], P[1] - c.ref[1], P[2] - c.ref[2]});
  if (c.underside) p[2] -= 0.5 * c.D;
  if (c.iref > 0) rc[3 - 1] = p[0], rc[4 - 1] = p[1], rc[12 - 1] = p[2];
  q.dl = {p[0] - rc[3 - 1], p[1] - rc[4 - 1], p[2] - rc[12 - 1]};
  const Vec3& dl = q.dl;
  if (!c.grid) {
    q.u = rc[5 - 1] + dl[0] * c.ia + dl[1] * c.ib;
    q.v = rc[6 - 1] - dl[0] * c.ib + dl[1] * c.ia;
    q.w = p[2];
  } else {
    double zs = 0.0;
    std::array<double, 3> np{0, 0, 1};
    if (!c.depth_at(P[0], P[1], zs, np)) return false;
    q.w = (P[2] - zs) * np[2] - (c.underside ? 0.5 * c.D : 0.0);
    const Vec3 mdl = mul(c.TM, dl);
    q.u = rc[5 - 1] + mdl[0];
    q.v = rc[6 - 1] + mdl[1];
  }
  if (c.mode > 0) {
    if (!c.grid) {
      const Vec3 vs = mul(c.TS, q.vel);
      q.cv = {vs[0] * c.cs + vs[1] * c.sn, vs[1] * c.cs - vs[0] * c.sn, vs[2]};
    } else {
      q.cv = mul(c.TE, q.vel);
    }
  }
  return true;
}

// The soil model at the point: its state set up on a first static step or
// a reference step, then its stiffness, damping and forces.
bool soil_point_model(SoilResultsCall& c, SoilPoint& q) {
  const SoilElement& el = c.el;
  q.s = static_cast<float>(q.eta) * el.S1 + static_cast<float>(q.xi) * el.S2;
  q.stored = q.rc.subspan(15, 50);
  if ((c.mode == 0 && c.lfric < 1) || c.iref == 1) {
    int ierr = 0;
    INISOI(q.stored, q.u, q.v, q.w, q.s, el.SOIPAR, el.SOIPAR.subspan(50), c.soil_word(4),
           c.model, c.unit, ierr);
    if (ierr != 0) {
      c.fail(9070, -7);
      return false;
    }
    q.res[0] = q.s;
    q.res[1] = -q.stored[depth_word(c.model) - 1];
  }
  const std::span<double> rc = q.rc;
  const std::array<double, 3> pos{q.u, q.v, q.w}, pos_s{rc[4], rc[5], rc[6]},
      vel_s{rc[7], rc[8], rc[9]};
  int cerr = 0;
  CASOPA(q.kk, q.cc, q.ff, q.f0, c.work, pos_s, vel_s, pos, q.cv, el.time, c.dt, q.stored,
         el.SOIPAR, el.ISOIL.subspan(7, 7), c.lfric, c.mode, q.itsoil, c.D, c.ws, c.gw, c.unit,
         cerr);
  if (cerr != 0) {
    c.text("    Error return from CASOPA!");
    c.value("    IERR = ", cerr);
    c.fail(9050, -5);
    return false;
  }
  return true;
}

bool soil_trench_print(SoilResultsCall& c, const SoilPoint& q) {
  if (!c.print_trench) return true;
  const SoilElement& el = c.el;
  const Vec3& P = q.P;
  double zb = 0.0;
  std::array<double, 3> nb{0, 0, 1};
  if (!c.depth_at(P[0], P[1], zb, nb)) return false;
  const std::array<double, 3> Pp{P[0], P[1], c.underside ? P[2] - 0.5 * c.D : P[2]};
  GTARCL(c.work, q.kk, q.ff, Pp, q.s, zb, el.SOIPAR, c.D, c.ws, c.gw, c.model, c.IHEAD, c.unit);
  if (c.model != kSoilBrondela) c.IHEAD = 1;
  const int u97 = 97 + c.mode;
  if (unit_connected(u97) || unit_open(u97, "fort." + std::to_string(u97), UnitOpen{}) == 0) {
    GTARCL(c.work, q.kk, q.ff, Pp, q.s, zb, el.SOIPAR, c.D, c.ws, c.gw, c.model, 1, u97);
  }
  return true;
}

// The diagnostic units are written only when connected: no file is
// opened for them.
void soil_point_diagnostics(const SoilResultsCall& c, const SoilPoint& q) {
  const SoilElement& el = c.el;
  const std::array<double, 50>& work = c.work;
  const Vec3& p = q.p;
  if (c.mode == 0) add_to_soil_sums(q.f0, q.itsoil, c.lfric);
  const int print = c.soil_word(5);
  if (print != 0 && c.fo(43) > 0 && unit_connected(91)) {
    unit_write(91, Line()
                       .I(el.ISEG, 5).I(el.IEL, 5).I(q.i, 5)
                       .F(q.s, 11, 4).F(p[0], 11, 4).F(p[1], 11, 4).F(p[2], 11, 4)
                       .F(work[0], 14, 5).F(work[1], 14, 5).F(work[2], 14, 5)
                       .F(work[6], 13, 5).F(q.ff[2], 13, 5)
                       .str());
  }
  const bool selected = (c.soil_word(6) == 0 || c.soil_word(6) == el.IEL) &&
                        (c.soil_word(7) == 0 || c.soil_word(7) == q.i);
  if (std::abs(print) == 2 && selected && (q.itsoil == 0 || print < 0) && unit_connected(92)) {
    unit_write(92, Line()
                       .I(q.itsoil, 4).I(el.IEL, 4).I(q.i, 4)
                       .F(p[0], 9, 2).F(p[1], 9, 2).F(p[2], 12, 5)
                       .F(q.kk[2], 10, 1).F(work[2], 10, 1).F(work[6], 11, 5)
                       .F(work[13], 4, 0).F(q.rc[41], 4, 0).F(q.ff[2], 11, 3)
                       .str());
  }
}

// The contact counter and the point's result block.
void soil_point_results(const SoilResultsCall& c, const SoilPoint& q) {
  const std::array<double, 50>& work = c.work;
  const bool contact = std::lround(work[15 - 1]) >= 1;
  ++c.counter(q.i, contact ? 0 : 1);
  q.res[2] = -work[depth_word(c.model) - 1];
  // Nine quantities, each as value, minimum and maximum; the extremes
  // follow the time steps only.
  const double val[9] = {q.u - work[5 - 1], q.v - work[6 - 1], q.w - work[7 - 1],
                         q.kk[0],           q.kk[1],           q.kk[2],
                         -q.f0[0],          -q.f0[1],          -q.f0[2]};
  for (int j = 0; j < 9; ++j) {
    double* t = &q.res[3 + 3 * j];
    if (!contact) {
      t[0] = 0.0;
      continue;
    }
    t[0] = val[j];
    if (c.mode == 2) {
      t[1] = std::min(t[1], val[j]);
      t[2] = std::max(t[2], val[j]);
    }
  }
}

// Diagnostics of the points the input selected, on unit 80 plus the
// formation mode when that unit is connected (no file is opened for it).
void soil_selected_point_line(const SoilResultsCall& c, const SoilPoint& q) {
  const std::array<double, 50>& work = c.work;
  const int u80 = 80 + c.mode;
  if (c.counter(q.i, 2) <= 0 || !unit_connected(u80)) return;
  const bool bron = c.model == kSoilBrondela;
  const int w1 = bron ? 41 : 5, w2 = bron ? 40 : 6, w3 = bron ? 39 : 7;
  std::string ln = Line().I(c.el.ISCP + q.i - 1, 12).I(std::lround(work[15 - 1]), 12).str();
  for (const double x : {-work[depth_word(c.model) - 1], q.u, q.v, q.w, work[w1 - 1],
                         work[w2 - 1], work[w3 - 1], -q.f0[0], -q.f0[1], -q.f0[2], q.kk[0],
                         q.kk[1], q.kk[2], c.el.time}) {
    ln += list_real(x);
  }
  unit_write(u80, ln);
}

bool soil_result_point(SoilResultsCall& c, int i) {
  SoilPoint q;
  q.i = i;
  q.xi = (i - 0.5) / c.nc;
  if (c.lump) q.xi = std::round(q.xi);
  q.eta = 1.0 - q.xi;
  q.rc = c.el.POINTS.subspan(static_cast<std::size_t>(i - 1) * kContactPointWords,
                             kContactPointWords);
  q.res = c.RESULTS.subspan(static_cast<std::size_t>(c.el.ISCP - 1 + i - 1) * kSoilResultWords,
                            kSoilResultWords);
  soil_point_position(c, q);
  if (!soil_point_displacement(c, q)) return false;
  if (!soil_point_model(c, q)) return false;
  if (!soil_trench_print(c, q)) return false;
  soil_point_diagnostics(c, q);
  soil_point_results(c, q);
  soil_selected_point_line(c, q);
  return true;
}

}  // namespace

void SEARES(const SoilElement& el, std::span<double> RESULTS, int& IHEAD, int unit, int& IERR) {
  IERR = 0;
  SoilResultsCall c{el, RESULTS, IHEAD, unit, IERR};
  if (!soil_eccentricities_absent(c)) return;
  c.nc = c.soil_word(1);
  c.iref = c.fo(2);
  if (soil_element_above_top(c)) return;
  if (!soil_points_and_kind_legal(c)) return;
  set_soil_element_constants(c);
  soil_end_slopes(c);
  if (!soil_midpoint_axes(c)) return;
  for (int i = 1; i <= c.nc; ++i) {
    if (!soil_result_point(c, i)) return;
  }
}

}  // namespace tendra
