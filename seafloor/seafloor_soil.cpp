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

void fail(int unit, std::initializer_list<std::string> lines, int label, int status, int& IERR) {
  if (unit >= 0)
    for (const std::string& l : lines) unit_write(unit, "   " + l);
  IERR = status;
  ERRRTN("SEAFLO", label, unit, IERR);
}

}  // namespace

void TRTABI(float& depth, float& width, float s, std::span<const float> table, int npts,
            int /*unit*/, int& /*IERR*/) {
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
  std::fill(STATE.begin(), STATE.begin() + 50, 0.0);
  if (model < 2) return;
  float d = 0, b = 0;
  TRTABI(d, b, s, table, npts, unit, IERR);
  st(5) = u;
  st(6) = v;
  st(7) = -d;
  if (model == kSoilSand || model == kSoilClay) {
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
        const double w = sh[d].val[a] * sh[d].val[b];
        Km(sh[d].dof[a], sh[d].dof[b]) += k[static_cast<std::size_t>(d)] * w;
        if (damping > 0) Cm(sh[d].dof[a], sh[d].dof[b]) += c[static_cast<std::size_t>(d)] * w;
      }
}

void ADDK6(std::span<const double> K12, std::span<double> K6) {
  static constexpr int map[6] = {1, 2, 3, 7, 8, 9};
  f1view<const double> A(K12.data(), 144, 12);
  f1view<double> B(K6.data(), 36, 6);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) B(i, j) += A(map[i - 1], map[j - 1]);
}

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
  f1view<const std::int32_t> ctl(ICTRL), ms(MSOPT), kp(KEYPAR);
  f1view<const float> bp(BOTPAR), rk(RKEY), el(ELDATA);
  const int kind = ctl(1), start = ctl(2), leccen = ctl(8), store = ctl(9), lfric = ctl(41);
  const bool want_k = ctl(3) == 1, want_f = ctl(4) >= 1, want_c = ctl(40) >= 1;
  const double gw = (f32(rk(1)) / rk(6)) * rk(6) * rk(2);
  const Vec3 ref{bp(4), bp(5), bp(6)};
  const SeafloorLookup look = seafloor_lookup_options(kp(38), kp(72));
  const bool grid = look.grid != 0;
  const Vec3 x1{X1[0], X1[1], X1[2]}, x2{X2[0], X2[1], X2[2]};
  const double zc = grid ? std::abs(S2 - S1) + HEADER[9] / 100.0 + ref[2] : bp(3);
  const std::array<double, 3> e0{0, 0, 0};
  if (leccen == 1) {
    return fail(IPRINT,
                {"    Error value of parameter LECCEN", "    Eccentricities are not yet included for",
                 "    the BRONDELA soil model", Line().A("    LECCEN = ").I(leccen, 6).str()},
                9060, -6, IERR);
  }
  if (start == 0 && zc < std::min(x1[2], x2[2])) return;
  int n = std::min(NDOF1, NDOF2);
  const double D = std::sqrt(el(4) / f32(0.7853982f));
  const double ws = static_cast<double>(el(22)) - el(23);
  const int model = ms(8);
  const bool lump = IELTYP == 1 || ms(2) >= 1;
  int NC = ms(1);
  if (lump) {
    NC = std::min(ms(1), 2);
    n = 3;
  }
  if (NC < 2) {
    return fail(IPRINT,
                {"    Illegal number of soil contact points!",
                 "    Number of points should be 2 or greater.", Line().A("    NC = ").I(NC, 6).str()},
                9010, -1, IERR);
  }
  if (IELTYP != 1 && IELTYP != 2) {
    return fail(IPRINT, {"    Illegal element type!", Line().A("    IELTYP = ").I(IELTYP, 6).str()},
                9040, -4, IERR);
  }
  const bool underside = model >= 2 || ms(10) < 1;
  // End rotations and rotational velocities in element axes.
  double thz[2] = {0, 0}, thy[2] = {0, 0};
  Vec3 om[2] = {{0, 0, 0}, {0, 0, 0}};
  if (n >= 4) {
    const Mat3 Tt = transpose(T);
    for (int kn = 0; kn < 2; ++kn) {
      const Mat3 Rn = mul3(TREF, kn == 0 ? R1 : R2);
      const Mat3 Rk = mul3(Rn, Tt);
      thz[kn] = Rk[3];  // (1,2)
      thy[kn] = Rk[2];  // (3,1)
      const std::span<const double> vv = kn == 0 ? V1 : V2;
      if (vv.size() >= 6) {
        om[kn] = {vv[3], vv[4], vv[5]};
        TRVEC3(om[kn], T);
      }
    }
  }
  // The seafloor at the midpoint.
  double zmid = 0;
  Vec3 nrm{0, 0, 1};
  int ierr = 0;
  GETDEP((x1[0] + x2[0]) / 2, (x1[1] + x2[1]) / 2, look.ibtang, look.grid, 0, GRID, FRAME, HEADER,
         NGX, NGY, BOTPAR, RKEY, zmid, nrm, IPRINT, ierr);
  if (ierr != 0) return fail(IPRINT, {}, 9070, -7, IERR);
  const Vec3 e = unit({x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]});
  Mat3 TS{1, 0, 0, 0, 1, 0, 0, 0, 1}, TE{}, TM{};
  double cs = 1, sn = 0, ia = 1, ib = 0;
  Vec3 t1{}, t2{}, nn{};
  f1view<double> rec1(RECS.data(), kContactPointWords);
  if (!grid) {
    SFAXES(TS, nrm);
    const Vec3 es = mul(TS, e);
    const double h = std::hypot(es[0], es[1]);
    cs = h > 0 ? es[0] / h : 1.0;
    sn = h > 0 ? es[1] / h : 0.0;
    TE = rows({cs, sn, 0}, {-sn, cs, 0}, {0, 0, 1});
    const double sa = cs + rec1(1), sb = sn + rec1(2), hs = std::hypot(sa, sb);
    ia = hs > 0 ? sa / hs : cs;
    ib = hs > 0 ? sb / hs : sn;
  } else {
    nn = unit(nrm);
    t2 = unit(cross(nn, e));
    t1 = unit(cross(t2, nn));
    TE = rows(t1, t2, nn);
    Vec3 m1{rec1(1), rec1(2), rec1(11)}, m3{rec1(13), rec1(14), rec1(15)};
    if (start > 0) {
      m1 = t1;
      m3 = nn;
    }
    Vec3 m2 = unit(cross(m3, m1));
    auto blend = [](const Vec3& a, const Vec3& b) {
      return unit({a[0] + b[0], a[1] + b[1], a[2] + b[2]});
    };
    TM = rows(blend(m1, t1), blend(m2, t2), blend(m3, nn));
  }
  std::array<double, 144> K{}, C{};
  std::array<double, 12> F{};
  ZERK12(K);
  ZERK12(C);
  ZERV12(F);
  const double L = std::sqrt((x2[0] - x1[0]) * (x2[0] - x1[0]) + (x2[1] - x1[1]) * (x2[1] - x1[1]) +
                             (x2[2] - x1[2]) * (x2[2] - x1[2]));
  const double trib = L / NC;
  const double dt = TIMPAR.size() >= 26 ? TIMPAR[25] : 0.0;
  bool any = false;
  std::array<double, 50> work{};
  for (int i = 1; i <= NC; ++i) {
    double xi = (i - 0.5) / NC;
    if (lump) xi = std::round(xi);
    const double eta = 1 - xi;
    const float s = static_cast<float>(eta) * S1 + static_cast<float>(xi) * S2;
    const std::span<double> R =
        RECS.subspan(static_cast<std::size_t>((i - 1) * kContactPointWords), kContactPointWords);
    f1view<double> rc(R);
    const std::array<double, 4> N{(3 - 2 * eta) * eta * eta, xi * eta * eta * L,
                                  (3 - 2 * xi) * xi * xi, -eta * xi * xi * L};
    Vec3 P{}, vel{0, 0, 0};
    if (n >= 4) {
      const Vec3 off{xi * L, N[1] * thz[0] + N[3] * thz[1], -(N[1] * thy[0] + N[3] * thy[1])};
      const Vec3 g = mul_t(T, off);
      for (int k = 0; k < 3; ++k) P[static_cast<std::size_t>(k)] = x1[static_cast<std::size_t>(k)] + g[static_cast<std::size_t>(k)];
    } else {
      for (int k = 0; k < 3; ++k) P[static_cast<std::size_t>(k)] = eta * x1[static_cast<std::size_t>(k)] + xi * x2[static_cast<std::size_t>(k)];
    }
    if (kind > 0) {
      if (n >= 4) {
        const Vec3 wv{0, N[1] * om[0][2] + N[3] * om[1][2], -(N[1] * om[0][1] + N[3] * om[1][1])};
        vel = mul_t(T, wv);
      }
      for (int k = 0; k < 3; ++k)
        vel[static_cast<std::size_t>(k)] += eta * V1[static_cast<std::size_t>(k)] + xi * V2[static_cast<std::size_t>(k)];
    }
    Vec3 p = mul(TS, {P[0] - ref[0], P[1] - ref[1], P[2] - ref[2]});
    if (underside) p[2] -= D / 2;
    if (start > 0) {
      rc(3) = p[0];
      rc(4) = p[1];
      rc(12) = p[2];
    }
    const Vec3 dl{p[0] - rc(3), p[1] - rc(4), p[2] - rc(12)};
    double u = 0, v = 0, w = 0;
    if (!grid) {
      u = rc(5) + dl[0] * ia + dl[1] * ib;
      v = rc(6) - dl[0] * ib + dl[1] * ia;
      w = p[2];
    } else {
      // The seafloor under the point, looked up and measured at global
      // coordinates, as the midpoint normal is.
      double zs = 0;
      Vec3 np{0, 0, 1};
      GETDEP(P[0], P[1], look.ibtang, look.grid, 0, GRID, FRAME, HEADER, NGX, NGY, BOTPAR, RKEY,
             zs, np, IPRINT, ierr);
      if (ierr != 0) return fail(IPRINT, {}, 9070, -7, IERR);
      w = (P[2] - zs) * np[2] - (underside ? D / 2 : 0.0);
      const Vec3 m = mul(TM, dl);
      u = rc(5) + m[0];
      v = rc(6) + m[1];
    }
    Vec3 cv{0, 0, 0};
    if (kind > 0) {
      if (!grid) {
        const Vec3 vs = mul(TS, vel);
        cv = {vs[0] * cs + vs[1] * sn, vs[1] * cs - vs[0] * sn, vs[2]};
      } else {
        cv = mul(TE, vel);
      }
    }
    if ((kind == 0 && lfric < 1) || start == 1) {
      INISOI(R.subspan(15, 50), u, v, w, s, SOIPAR, SOIPAR.subspan(50), ms(4), model, IPRINT, ierr);
      if (!IRESBL.empty() && IEL >= 1) {
        const std::size_t at = static_cast<std::size_t>(
            (IRESBL[static_cast<std::size_t>(IEL - 1)] - 1 + i - 1) * kSoilResultWords);
        if (at + 2 <= SOIRES.size()) {
          SOIRES[at] = s;
          SOIRES[at + 1] = model == kSoilBrondela ? -rc(15 + 7) : -rc(15 + 21);
        }
      }
    }
    std::array<double, 3> kk{}, cc{}, ff{}, f0{};
    const std::array<double, 3> pos{u, v, w}, pos_s{rc(5), rc(6), rc(7)},
        vel_s{rc(8), rc(9), rc(10)};
    int cerr = 0, itsoil = 0;
    CASOPA(kk, cc, ff, f0, work, pos_s, vel_s, pos, cv, TIME, dt, R.subspan(15, 50), SOIPAR,
           MSOPT.subspan(7, 7), lfric, kind, itsoil, D, ws, gw, IPRINT, cerr);
    if (cerr != 0) {
      return fail(IPRINT, {"    Error return from CASOPA!", Line().A("    IERR = ").I(cerr, 6).str()},
                  9050, -5, IERR);
    }
    if (std::abs(ms(5)) == 1 && ctl(43) >= 1) {
      double zb = 0;
      Vec3 nb{0, 0, 1};
      GETDEP(P[0], P[1], look.ibtang, look.grid, 0, GRID, FRAME, HEADER, NGX, NGY, BOTPAR, RKEY, zb,
             nb, IPRINT, ierr);
      const Vec3 Pp{P[0], P[1], underside ? P[2] - D / 2 : P[2]};
      GTARCL(work, kk, ff, Pp, s, zb, SOIPAR, D, ws, gw, model, IHEAD, IPRINT);
      if (model != kSoilBrondela) IHEAD = 1;
      const int u97 = 97 + kind;
      if (unit_connected(u97)) GTARCL(work, kk, ff, Pp, s, zb, SOIPAR, D, ws, gw, model, 1, u97);
    }
    if (std::lround(work[14]) > 0) {
      any = true;
      for (int k = 0; k < 3; ++k) {
        kk[static_cast<std::size_t>(k)] *= trib;
        cc[static_cast<std::size_t>(k)] *= trib;
        ff[static_cast<std::size_t>(k)] *= trib;
      }
      SOIDIS(K, C, F, kk, cc, ff, xi, eta, N, ms(3), ctl(40));
    }
    if (store == 0) {
      rc(1) = grid ? t1[0] : cs;
      rc(2) = grid ? t1[1] : sn;
      rc(11) = grid ? t1[2] : 0.0;
      rc(3) = p[0];
      rc(4) = p[1];
      rc(12) = p[2];
      rc(5) = u;
      rc(6) = v;
      rc(7) = w;
      rc(8) = cv[0];
      rc(9) = cv[1];
      rc(10) = cv[2];
      rc(13) = TE[2];
      rc(14) = TE[5];
      rc(15) = TE[8];
      std::copy(work.begin(), work.end(), R.begin() + 15);
    }
  }
  if (!any) return;
  auto to_global = [&](std::array<double, 144>& M) {
    int e1 = 0;
    CONGRU(0, M, TE, e0, e0, IPRINT, e1);
    if (e1 == 0) CONGRU(leccen, M, TS, e0, e0, IPRINT, e1);
    return e1;
  };
  auto add = [&](const std::array<double, 144>& M, std::span<double> dst) {
    if (IELTYP == 1)
      ADDK6(M, dst);
    else
      DADDSB(dst, M, dst, 12, 12, 1);
  };
  const bool damp = kind > 0 && want_c;
  if (want_k || damp || want_f) {
    if (want_k) {
      const int e1 = to_global(K);
      if (e1 != 0)
        return fail(IPRINT, {"    Error return from CONGRU!", Line().A("    IERR = ").I(e1, 6).str()},
                    9020, -2, IERR);
    }
    if (damp) {
      const int e1 = to_global(C);
      if (e1 != 0)
        return fail(IPRINT, {"    Error return from CONGRU!", Line().A("    IERR = ").I(e1, 6).str()},
                    9020, -2, IERR);
    }
    if (want_k) add(K, EK);
    if (damp) add(C, EC);
  }
  if (want_f) {
    TTVC12(F, TE);
    int e1 = 0;
    ECCTRA(leccen, F, TS, e0, e0, IPRINT, e1);
    if (store == 0 && kind == 2 && want_c) {
      const double r5 = TIMPAR.size() >= 6 ? TIMPAR[4] : 0.0, r6 = TIMPAR.size() >= 6 ? TIMPAR[5] : 0.0;
      std::array<double, 12> y{};
      for (int kn = 0; kn < 2; ++kn) {
        const std::span<const double> vv = kn == 0 ? V1 : V2, aa = kn == 0 ? A1 : A2;
        const std::size_t m = std::min<std::size_t>({vv.size(), aa.size(), 6});
        for (std::size_t k = 0; k < m; ++k) y[6 * static_cast<std::size_t>(kn) + k] = (1 + r5) * vv[k] + r6 * aa[k];
      }
      for (int r = 0; r < 12; ++r) {
        double sum = 0;
        for (int cI = 0; cI < 12; ++cI) sum += C[static_cast<std::size_t>(cI * 12 + r)] * y[static_cast<std::size_t>(cI)];
        F[static_cast<std::size_t>(r)] -= sum;
      }
    }
    if (IELTYP == 1) {
      for (int k = 0; k < 3; ++k) {
        EV[static_cast<std::size_t>(k)] += F[static_cast<std::size_t>(k)];
        EV[static_cast<std::size_t>(k + 3)] += F[static_cast<std::size_t>(k + 6)];
      }
    } else {
      for (int k = 0; k < 12; ++k) EV[static_cast<std::size_t>(k)] += F[static_cast<std::size_t>(k)];
    }
  }
}

}  // namespace tendra
