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

void SEARES(const SoilElement& el, std::span<double> RESULTS, int& IHEAD, int unit, int& IERR) {
  IERR = 0;
  const auto text = [&](std::string_view s) { unit_write(unit, Line().X(3).A(s).str()); };
  const auto value = [&](std::string_view label, int v) {
    unit_write(unit, Line().X(3).A(label).I(v, 6).str());
  };
  const auto fail = [&](int label, int status) {
    IERR = status;
    ERRRTN("SEARES", label, unit, IERR);
  };
  const auto fo = [&](int w) { return el.IFOCTL[w - 1]; };
  const int leccen = fo(8);
  if (leccen == 1) {
    text("    Error value of parameter LECCEN");
    text("    Eccentricities are not yet included for");
    text("    the BRONDELA soil model");
    value("    LECCEN = ", leccen);
    return fail(9060, -6);
  }
  const auto soil_word = [&](int w) {
    return el.ISOIL.size() >= static_cast<std::size_t>(w) ? el.ISOIL[w - 1] : 0;
  };
  int nc = soil_word(1);
  const int iref = fo(2);
  const double top = el.SEAREF[3 - 1];
  const auto counter = [&](int point, int which) -> std::int32_t& {
    return el.COUNTERS[3 * static_cast<std::size_t>(el.ISCP - 1 + point - 1) + which];
  };
  if (iref == 0 && el.X1[2] > top && el.X2[2] > top) {
    for (int i = 1; i <= nc; ++i) ++counter(i, 1);
    return;
  }
  const bool lump = std::max(el.lumping, soil_word(2)) >= 1 || el.KIND == 1;
  int n = std::min(el.NDOF1, el.NDOF2);
  if (lump) {
    nc = std::min(nc, 2);
    n = 3;
  }
  if (nc < 2) {
    text("    Illegal number of soil contact points!");
    text("    Number of points should be 2 or greater.");
    value("    NC = ", nc);
    return fail(9010, -1);
  }
  if (el.KIND != 1 && el.KIND != 2) {
    text("    Illegal element type!");
    value("    IELTYP = ", el.KIND);
    return fail(9040, -4);
  }

  const int mode = fo(1), lfric = fo(41);
  const int model = soil_word(8);
  const auto rseg = [&](int w) { return static_cast<double>(el.RSEG[w - 1]); };
  const double D = std::sqrt(rseg(4) / f32(0.7853982f));
  const double ws = rseg(22) - rseg(23);
  const auto rkey = [&](int w) { return el.RKEY[w - 1]; };
  const double gw = (f32(rkey(1)) / rkey(6)) * rkey(6) * rkey(2);
  const bool underside = !(model == kSoilCoulomb && soil_word(10) >= 1);
  const SeafloorLookup look = seafloor_lookup_options(el.ICTRL[38 - 1], el.ICTRL[72 - 1]);
  const bool grid = look.grid != 0;
  const Vec3 x1{el.X1[0], el.X1[1], el.X1[2]}, x2{el.X2[0], el.X2[1], el.X2[2]};
  const Vec3 ref{el.SEAREF[4 - 1], el.SEAREF[5 - 1], el.SEAREF[6 - 1]};

  // End slopes relative to the chord and rotational velocities in element
  // axes (beams with rotations).
  double slz[2] = {0, 0}, sly[2] = {0, 0};
  Vec3 om[2] = {Vec3{0, 0, 0}, Vec3{0, 0, 0}};
  if (n >= 4) {
    for (int k = 0; k < 2; ++k) {
      const std::span<const double> R = k == 0 ? el.R1 : el.R2;
      slz[k] = abct(el.TREF, R, el.TEL, 1, 2);
      sly[k] = -abct(el.TREF, R, el.TEL, 3, 1);
      const std::span<const double> v = k == 0 ? el.V1 : el.V2;
      if (mode > 0 && v.size() >= 6) om[k] = mul(el.TEL, Vec3{v[3], v[4], v[5]});
    }
  }

  // Local soil axes at the element's midpoint.
  double zmid = 0.0;
  std::array<double, 3> nrm{0, 0, 1};
  int ierr = 0;
  GETDEP(0.5 * (x1[0] + x2[0]), 0.5 * (x1[1] + x2[1]), look.ibtang, look.grid, 0, el.grid.data,
         el.grid.frame, el.grid.header, el.grid.ngx, el.grid.ngy, el.SEAREF, el.RKEY, zmid, nrm,
         unit, ierr);
  if (ierr != 0) return fail(9070, -7);
  const std::span<double> rec1 = el.POINTS.first(kContactPointWords);
  const Vec3 e = unit_vector({x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]});
  Mat3 TS{1, 0, 0, 0, 1, 0, 0, 0, 1}, TE{}, TM{};
  double cs = 1.0, sn = 0.0, ia = 1.0, ib = 0.0;
  if (!grid) {
    SFAXES(TS, nrm);
    const Vec3 es = mul(TS, e);
    const double h = std::hypot(es[0], es[1]);
    cs = h > 0 ? es[0] / h : 1.0;
    sn = h > 0 ? es[1] / h : 0.0;
    TE = rows({cs, sn, 0}, {-sn, cs, 0}, {0, 0, 1});
    const double sa = cs + rec1[0], sb = sn + rec1[1], hs = std::hypot(sa, sb);
    ia = hs > 0 ? sa / hs : cs;
    ib = hs > 0 ? sb / hs : sn;
  } else {
    const Vec3 nn = unit_vector({nrm[0], nrm[1], nrm[2]});
    const Vec3 t2 = unit_vector(cross(nn, e));
    const Vec3 t1 = unit_vector(cross(t2, nn));
    TE = rows(t1, t2, nn);
    if (iref > 0) {
      TM = TE;
    } else {
      const Vec3 m1{rec1[0], rec1[1], rec1[10]}, m3{rec1[12], rec1[13], rec1[14]};
      const Vec3 m2 = unit_vector(cross(m3, m1));
      const auto blend = [](const Vec3& a, const Vec3& b) {
        return unit_vector({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
      };
      TM = rows(blend(m1, t1), blend(m2, t2), blend(m3, nn));
    }
  }

  const double L = std::sqrt((x2[0] - x1[0]) * (x2[0] - x1[0]) + (x2[1] - x1[1]) * (x2[1] - x1[1]) +
                             (x2[2] - x1[2]) * (x2[2] - x1[2]));
  // The results hold the point values per unit length; the model's outputs
  // already are.
  const double dt = el.CONST.size() >= 26 ? el.CONST[26 - 1] : 0.0;
  const bool print_trench = std::abs(soil_word(5)) == 1 && fo(43) > 0;
  std::array<double, 50> work{};
  for (int i = 1; i <= nc; ++i) {
    double xi = (i - 0.5) / nc;
    if (lump) xi = std::round(xi);
    const double eta = 1.0 - xi;
    const std::span<double> rc =
        el.POINTS.subspan(static_cast<std::size_t>(i - 1) * kContactPointWords, kContactPointWords);
    const std::span<double> res = RESULTS.subspan(
        static_cast<std::size_t>(el.ISCP - 1 + i - 1) * kSoilResultWords, kSoilResultWords);
    // Point position: the cubic deflection of a beam, else linear.
    const double n2 = xi * eta * eta * L, n4 = -eta * xi * xi * L;
    Vec3 P{}, vel{0, 0, 0};
    if (n >= 4) {
      const Vec3 g = mul_t(el.TEL, {xi * L, n2 * slz[0] + n4 * slz[1], n2 * sly[0] + n4 * sly[1]});
      for (int k = 0; k < 3; ++k) P[k] = x1[k] + g[k];
    } else {
      for (int k = 0; k < 3; ++k) P[k] = eta * x1[k] + xi * x2[k];
    }
    if (mode > 0) {
      if (n >= 4) {
        vel = mul_t(el.TEL, {0.0, n2 * om[0][2] + n4 * om[1][2], -(n2 * om[0][1] + n4 * om[1][1])});
      }
      for (int k = 0; k < 3; ++k) vel[k] += eta * el.V1[k] + xi * el.V2[k];
    }
    Vec3 p = mul(TS, {P[0] - ref[0], P[1] - ref[1], P[2] - ref[2]});
    if (underside) p[2] -= 0.5 * D;
    if (iref > 0) rc[3 - 1] = p[0], rc[4 - 1] = p[1], rc[12 - 1] = p[2];
    const Vec3 dl{p[0] - rc[3 - 1], p[1] - rc[4 - 1], p[2] - rc[12 - 1]};
    double u = 0.0, v = 0.0, w = 0.0;
    if (!grid) {
      u = rc[5 - 1] + dl[0] * ia + dl[1] * ib;
      v = rc[6 - 1] - dl[0] * ib + dl[1] * ia;
      w = p[2];
    } else {
      double zs = 0.0;
      std::array<double, 3> np{0, 0, 1};
      GETDEP(P[0], P[1], look.ibtang, look.grid, 0, el.grid.data, el.grid.frame, el.grid.header,
             el.grid.ngx, el.grid.ngy, el.SEAREF, el.RKEY, zs, np, unit, ierr);
      if (ierr != 0) return fail(9070, -7);
      w = (P[2] - zs) * np[2] - (underside ? 0.5 * D : 0.0);
      const Vec3 mdl = mul(TM, dl);
      u = rc[5 - 1] + mdl[0];
      v = rc[6 - 1] + mdl[1];
    }
    Vec3 cv{0, 0, 0};
    if (mode > 0) {
      if (!grid) {
        const Vec3 vs = mul(TS, vel);
        cv = {vs[0] * cs + vs[1] * sn, vs[1] * cs - vs[0] * sn, vs[2]};
      } else {
        cv = mul(TE, vel);
      }
    }
    const float s = static_cast<float>(eta) * el.S1 + static_cast<float>(xi) * el.S2;
    const std::span<double> stored = rc.subspan(15, 50);
    if ((mode == 0 && lfric < 1) || iref == 1) {
      INISOI(stored, u, v, w, s, el.SOIPAR, el.SOIPAR.subspan(50), soil_word(4), model, unit,
             ierr);
      if (ierr != 0) return fail(9070, -7);
      res[0] = s;
      res[1] = -stored[depth_word(model) - 1];
    }
    std::array<double, 3> kk{}, cc{}, ff{}, f0{};
    const std::array<double, 3> pos{u, v, w}, pos_s{rc[4], rc[5], rc[6]},
        vel_s{rc[7], rc[8], rc[9]};
    int cerr = 0, itsoil = 0;
    CASOPA(kk, cc, ff, f0, work, pos_s, vel_s, pos, cv, el.time, dt, stored, el.SOIPAR,
           el.ISOIL.subspan(7, 7), lfric, mode, itsoil, D, ws, gw, unit, cerr);
    if (cerr != 0) {
      text("    Error return from CASOPA!");
      value("    IERR = ", cerr);
      return fail(9050, -5);
    }
    if (print_trench) {
      double zb = 0.0;
      std::array<double, 3> nb{0, 0, 1};
      GETDEP(P[0], P[1], look.ibtang, look.grid, 0, el.grid.data, el.grid.frame, el.grid.header,
             el.grid.ngx, el.grid.ngy, el.SEAREF, el.RKEY, zb, nb, unit, ierr);
      if (ierr != 0) return fail(9070, -7);
      const std::array<double, 3> Pp{P[0], P[1], underside ? P[2] - 0.5 * D : P[2]};
      GTARCL(work, kk, ff, Pp, s, zb, el.SOIPAR, D, ws, gw, model, IHEAD, unit);
      if (model != kSoilBrondela) IHEAD = 1;
      const int u97 = 97 + mode;
      if (unit_connected(u97) || unit_open(u97, "fort." + std::to_string(u97), UnitOpen{}) == 0) {
        GTARCL(work, kk, ff, Pp, s, zb, el.SOIPAR, D, ws, gw, model, 1, u97);
      }
    }
    // The diagnostic units are written only when connected: no file is
    // opened for them.
    if (mode == 0) add_to_soil_sums(f0, itsoil, lfric);
    const int print = soil_word(5);
    if (print != 0 && fo(43) > 0 && unit_connected(91)) {
      unit_write(91, Line()
                         .I(el.ISEG, 5).I(el.IEL, 5).I(i, 5)
                         .F(s, 11, 4).F(p[0], 11, 4).F(p[1], 11, 4).F(p[2], 11, 4)
                         .F(work[0], 14, 5).F(work[1], 14, 5).F(work[2], 14, 5)
                         .F(work[6], 13, 5).F(ff[2], 13, 5)
                         .str());
    }
    const bool selected = (soil_word(6) == 0 || soil_word(6) == el.IEL) &&
                          (soil_word(7) == 0 || soil_word(7) == i);
    if (std::abs(print) == 2 && selected && (itsoil == 0 || print < 0) && unit_connected(92)) {
      unit_write(92, Line()
                         .I(itsoil, 4).I(el.IEL, 4).I(i, 4)
                         .F(p[0], 9, 2).F(p[1], 9, 2).F(p[2], 12, 5)
                         .F(kk[2], 10, 1).F(work[2], 10, 1).F(work[6], 11, 5)
                         .F(work[13], 4, 0).F(rc[41], 4, 0).F(ff[2], 11, 3)
                         .str());
    }
    const bool contact = std::lround(work[15 - 1]) >= 1;
    ++counter(i, contact ? 0 : 1);
    res[2] = -work[depth_word(model) - 1];
    // Nine quantities, each as value, minimum and maximum; the extremes
    // follow the time steps only.
    const double q[9] = {u - work[5 - 1], v - work[6 - 1], w - work[7 - 1], kk[0],   kk[1],
                         kk[2],           -f0[0],          -f0[1],          -f0[2]};
    for (int j = 0; j < 9; ++j) {
      double* t = &res[3 + 3 * j];
      if (!contact) {
        t[0] = 0.0;
        continue;
      }
      t[0] = q[j];
      if (mode == 2) {
        t[1] = std::min(t[1], q[j]);
        t[2] = std::max(t[2], q[j]);
      }
    }
    // Diagnostics of the points the input selected, on unit 80 plus the
    // formation mode when that unit is connected (no file is opened for it).
    const int u80 = 80 + mode;
    if (counter(i, 2) > 0 && unit_connected(u80)) {
      const bool bron = model == kSoilBrondela;
      const int w1 = bron ? 41 : 5, w2 = bron ? 40 : 6, w3 = bron ? 39 : 7;
      std::string ln = Line().I(el.ISCP + i - 1, 12).I(std::lround(work[15 - 1]), 12).str();
      for (const double x : {-work[depth_word(model) - 1], u, v, w, work[w1 - 1], work[w2 - 1],
                             work[w3 - 1], -f0[0], -f0[1], -f0[2], kk[0], kk[1], kk[2], el.time}) {
        ln += list_real(x);
      }
      unit_write(u80, ln);
    }
  }
}

}  // namespace tendra
