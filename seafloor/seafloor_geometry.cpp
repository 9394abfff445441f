/*
 * Finds the height and upward normal of the seafloor under a point and derives from them what a
 * contact element needs. GETDEP picks the flat, sloped or gridded branch from its two option
 * words; the gridded one goes to grid_depth, which FONDOE also calls directly on a grid, before it
 * forms penetrations, axes and the contact point. grid_depth keeps the unpacked header and the
 * frame rotations in static variables between calls, so both callers share them. After a failed
 * lookup the normal is not written, so IERR must be tested before the normal is used.
 */
#include "seafloor/seafloor_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// RKEY words.
constexpr int kWdepth = 5;
constexpr int kZbot = 7;

// Cos or sin of a frame rotation, with values near zero made exact so that a
// quarter turn gives a clean axis swap.
double clean(double v) { return std::fabs(v) < 1e-5 ? 0.0 : v; }

void illegal_options(int IBTANG, int IBOT3D, int unit, int& IERR) {
  IERR = -2;
  ERRRTN("GETDEP", 7020, unit, IERR);
  unit_write(unit, "");
  unit_write(unit, "   *** Illegal combination of seafloor options ***");
  unit_write(unit, Line().A("       IBTANG =").I(IBTANG, 6).str());
  unit_write(unit, Line().A("       IBOT3D =").I(IBOT3D, 6).str());
  unit_write(unit, "");
  unit_write(unit, "");
}

// Cell index (from 1) and fraction of a grid coordinate r measured in
// spacings from the first grid line; outside the grid the end cell
// extrapolates. r is clamped before the conversion so that a far point
// cannot overflow the index.
inline void grid_cell(double r, int n, int& i, double& f) {
  // r = 2.3 gives cell 3 with f = 0.3. With n = 5, r = 5.4 is clamped to 5 and the index 6 is cut
  // back to 4, but f = 5.4 - 3 = 2.4, because f uses the unclamped r.
  i = static_cast<int>(std::clamp(r, -1.0, static_cast<double>(n))) + 1;
  if (i < 1) {
    i = 1;
  } else {
    // n grid lines make n - 1 cells, so a point on the last line belongs to the last cell with f =
    // 1, and its i + 1 neighbour stays inside the data.
    i = std::min(i, n - 1);
  }
  f = r - (i - 1);
}

void extrapolation_warning(char dir, int i, double f, int unit) {
  unit_write(unit, "");
  unit_write(unit, Line()
                       .A("   Warning: 3d bottom is extrapolated in the ")
                       .A(std::string_view(&dir, 1))
                       .A(" direction. IGX1, IGX2, FACT =")
                       .I(i, 6)
                       .I(i + 1, 6)
                       .F(f, 12, 5)
                       .str());
}

// Inlined into FONDOE's loop as well, where the call's many arguments cost
// more than the lookup.
[[gnu::always_inline]] inline void grid_depth(double X, double Y, int IOUT,
                                              std::span<const std::int32_t> GRID,
                                              std::span<const float> FRAME,
                                              std::span<const std::int32_t> HEADER, int NGX,
                                              int NGY, double& Z, std::span<double> NORMAL,
                                              int unit, int& IERR) {
  // The unpacked header of the last lookup is kept as well.
  struct Extent {
    std::array<std::int32_t, 6> words{};
    double dgx = 0.0, dgy = 0.0, xgmin = 0.0, ygmin = 0.0, xgmax = 0.0, ygmax = 0.0;
  };
  static Extent ext;
  // Compared word by word: a local array compared as a block stalls on store
  // forwarding in every lookup.
  const std::array<std::int32_t, 6>& kept = ext.words;
  if (HEADER[2] != kept[0] || HEADER[3] != kept[1] || HEADER[4] != kept[2] ||
      HEADER[5] != kept[3] || HEADER[7] != kept[4] || HEADER[8] != kept[5]) {
    // Header words are hundredths: a spacing word of 250 becomes 2.5. The kept words and the
    // values derived from them must change together, or later lookups would use a stale extent.
    ext.words = {HEADER[2], HEADER[3], HEADER[4], HEADER[5], HEADER[7], HEADER[8]};
    const std::array<std::int32_t, 6>& words = ext.words;
    ext.dgx = words[0] / 100.0;
    ext.dgy = words[1] / 100.0;
    ext.xgmin = words[2] / 100.0;
    ext.ygmin = words[3] / 100.0;
    ext.xgmax = words[4] / 100.0;
    ext.ygmax = words[5] / 100.0;
  }
  const double dgx = ext.dgx, dgy = ext.dgy, xgmin = ext.xgmin, ygmin = ext.ygmin;
  const double xgmax = ext.xgmax, ygmax = ext.ygmax;
  // The frame rotations of the last lookup are kept: a run has one grid,
  // and the cosines and sines would otherwise dominate the lookup's cost.
  struct Rotations {
    float th1 = 0.0f, th2 = 0.0f;
    double c1 = 1.0, s1 = 0.0, c2 = 1.0, s2 = 0.0;
  };
  static Rotations rot;
  // Zero start angles go with cosine 1 and sine 0, so a first lookup in an unrotated frame can
  // skip this block.
  if (FRAME[3] != rot.th1 || FRAME[7] != rot.th2) {
    constexpr double deg = 0.017453292519943295;
    rot.th1 = FRAME[3];
    rot.th2 = FRAME[7];
    rot.c1 = clean(std::cos(rot.th1 * deg));
    rot.s1 = clean(std::sin(rot.th1 * deg));
    rot.c2 = clean(std::cos(rot.th2 * deg));
    rot.s2 = clean(std::sin(rot.th2 * deg));
  }
  const double c1 = rot.c1, s1 = rot.s1, c2 = rot.c2, s2 = rot.s2;

  // Global to grid axes in two stages: shift by FRAME[0] and [1] and turn by FRAME[3], then shift
  // by FRAME[4] and [5] and turn by FRAME[7], angles in degrees. With a first angle of 90 and no
  // second stage, a point 10 along global Y from the origin gets xl = 10, yl = 0.
  const double dx = X - FRAME[0];
  const double dy = Y - FRAME[1];
  const double u = c1 * dx + s1 * dy - FRAME[4];
  const double v = -s1 * dx + c1 * dy - FRAME[5];
  const double xl = c2 * u + s2 * v;
  const double yl = -s2 * u + c2 * v;

  // Strict comparisons keep a point on the border inside. On this error Z and NORMAL are left as
  // the caller set them.
  if (IOUT == 0 && (xl < xgmin || xl > xgmax || yl < ygmin || yl > ygmax)) {
    IERR = -1;
    unit_write(unit, "");
    unit_write(unit, "   *** Point is outside of 3D seafloor grid ***");
    unit_write(unit, Line().A("   Nodal coordinates (global): ").F(X, 12, 3).X(3).F(Y, 12, 3).str());
    unit_write(unit,
               Line().A("   Nodal coordinates  (local): ").F(xl, 12, 3).X(3).F(yl, 12, 3).str());
    unit_write(unit, Line()
                         .A("   Grid extent in local x-dir: ")
                         .F(xgmin, 12, 3)
                         .A(" - ")
                         .F(xgmax, 12, 3)
                         .str());
    unit_write(unit, Line()
                         .A("   Grid extent in local y-dir: ")
                         .F(ygmin, 12, 3)
                         .A(" - ")
                         .F(ygmax, 12, 3)
                         .str());
    unit_write(unit, "");
    unit_write(unit, "");
    ERRRTN("GETDEP", 7010, unit, IERR);
    return;
  }

  int i = 0, j = 0;
  double fx = 0.0, fy = 0.0;
  grid_cell((xl - xgmin) / dgx, NGX, i, fx);
  // The margin of a thousandth of a cell keeps rounding at the border from raising the warning.
  if (fx < -0.001 || fx > 1.001) extrapolation_warning('X', i, fx, unit);
  grid_cell((yl - ygmin) / dgy, NGY, j, fy);
  if (fy < -0.001 || fy > 1.001) extrapolation_warning('Y', j, fy, unit);

  const auto d = [&](int a, int b) -> double {
    // The X index runs fastest, NGX values to a Y line: for NGX = 10, d(3, 2) reads GRID[12].
    return GRID[static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(NGX) * (b - 1)];
  };
  const double d00 = d(i, j), d10 = d(i + 1, j), d01 = d(i, j + 1), d11 = d(i + 1, j + 1);
  // Bilinear blend of the four corners, in hundredths, plus the frame's height. With fy = 0, fx =
  // 0.25, d00 = -1000 and d10 = -1200 the blend is -1050, so Z = -10.5 + FRAME[2].
  Z = ((1 - fx) * (1 - fy) * d00 + fx * (1 - fy) * d10 + (1 - fx) * fy * d01 + fx * fy * d11) /
          100.0 +
      FRAME[2];
  // Minus the slope of the same bilinear surface, so that (gx, gy, 1) points up and leans
  // downhill. In the example above a spacing of 2 gives gx = 200 / 200 = 1.
  const double gx = -((1 - fy) * (d10 - d00) + fy * (d11 - d01)) / (100.0 * dgx);
  const double gy = -((1 - fx) * (d01 - d00) + fx * (d11 - d10)) / (100.0 * dgy);
  // The inverse turns in reverse order, second angle first, carry the slope back to global axes.
  // Both turns are about the vertical, so the third component is unaffected.
  const double p = c2 * gx - s2 * gy;
  const double q = s2 * gx + c2 * gy;
  const double nx = c1 * p - s1 * q;
  const double ny = s1 * p + c1 * q;
  const double len = std::sqrt(nx * nx + ny * ny + 1.0);
  NORMAL[0] = nx / len;
  NORMAL[1] = ny / len;
  NORMAL[2] = 1.0 / len;
}

}  // namespace

SeafloorLookup seafloor_lookup_options(int IBTANG, int IBOT3D) {
  // GETDEP takes the grid only for IBOT3D equal to 1, so a value such as 3 must pass through here
  // first or it would end as an illegal combination. The magnitude likewise makes IBTANG -1 usable
  // with the grid.
  return SeafloorLookup{std::abs(IBTANG), IBOT3D != 0 ? 1 : 0};
}

void GETDEP(double X, double Y, int IBTANG, int IBOT3D, int IOUT,
            std::span<const std::int32_t> GRID, std::span<const float> FRAME,
            std::span<const std::int32_t> HEADER, int NGX, int NGY,
            std::span<const float> BOTPAR, std::span<const float> RKEY, double& Z,
            std::span<double> NORMAL, int unit, int& IERR) {
  IERR = 0;
  Z = 0.0;
  if (IBTANG == 0) {
    // RKEY word numbers count from 1. This branch is tested first, so IBTANG 0 ignores IBOT3D.
    Z = -static_cast<double>(RKEY[kWdepth - 1]);
  } else if (std::abs(IBTANG) == 1 && IBOT3D == 0) {
    Z = RKEY[kZbot - 1];
  } else if (IBTANG == 2 && IBOT3D == 0) {
    // alpha is the heading of the descent and beta the slope angle, both in radians; BOTPAR[3] to
    // [5] are a point on the plane. With alpha = 0 and beta = 0.1, a point 10 further along X lies
    // 10 tan(0.1) = 1.003 lower.
    const double alpha = BOTPAR[0];
    const double beta = BOTPAR[1];
    const double s = (X - BOTPAR[3]) * std::cos(alpha) + (Y - BOTPAR[4]) * std::sin(alpha);
    // The plane of the normal below descends by tan(beta) per horizontal unit.
    Z = BOTPAR[5] - s * std::tan(beta);
    NORMAL[0] = std::sin(beta) * std::cos(alpha);
    NORMAL[1] = std::sin(beta) * std::sin(alpha);
    NORMAL[2] = std::cos(beta);
    return;
  } else if (IBOT3D == 1 && (IBTANG == 1 || IBTANG == 2)) {
    grid_depth(X, Y, IOUT, GRID, FRAME, HEADER, NGX, NGY, Z, NORMAL, unit, IERR);
    return;
  } else {
    illegal_options(IBTANG, IBOT3D, unit, IERR);
    return;
  }
  NORMAL[0] = 0.0;
  NORMAL[1] = 0.0;
  NORMAL[2] = 1.0;
}

void SFAXES(std::span<double> T, std::span<const double> N) {
  const double e3[3] = {N[0], N[1], N[2]};
  // Length of N x (1, 0, 0) = (0, N[2], -N[1]), which vanishes for N along X. For N = (0, 0, 1)
  // the rows come out as the global axes, so a flat seafloor gets the identity.
  const double len = std::sqrt(N[1] * N[1] + N[2] * N[2]);
  const double e2[3] = {0.0, N[2] / len, -N[1] / len};
  const double e1[3] = {e2[1] * e3[2] - e2[2] * e3[1], e2[2] * e3[0] - e2[0] * e3[2],
                        e2[0] * e3[1] - e2[1] * e3[0]};
  for (int k = 0; k < 3; ++k) {
    T[0 + 3 * k] = e1[k];
    T[1 + 3 * k] = e2[k];
    T[2 + 3 * k] = e3[k];
  }
}

void TRVEC3(std::span<double> V, std::span<const double> T) {
  const double v0 = V[0], v1 = V[1], v2 = V[2];
  for (int i = 0; i < 3; ++i) V[i] = T[i] * v0 + T[i + 3] * v1 + T[i + 6] * v2;
}

void TRMAT3(std::span<double> A, std::span<const double> T) {
  // The full matrix is rebuilt from the upper triangle into a copy, so that writing A cannot
  // disturb products still to come.
  const double a[3][3] = {{A[0], A[3], A[6]}, {A[3], A[4], A[7]}, {A[6], A[7], A[8]}};
  double at[3][3];  // A T
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      at[i][j] = a[i][0] * T[0 + 3 * j] + a[i][1] * T[1 + 3 * j] + a[i][2] * T[2 + 3 * j];
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      A[i + 3 * j] = T[0 + 3 * i] * at[0][j] + T[1 + 3 * i] * at[1][j] + T[2 + 3 * i] * at[2][j];
    }
  }
}

void RELROT(std::span<const double> A, std::span<const double> B, std::span<double> ANG) {
  double s[3][3];  // S = B^T A, s[i][j] = S(i+1, j+1)
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      s[i][j] = B[0 + 3 * i] * A[0 + 3 * j] + B[1 + 3 * i] * A[1 + 3 * j] +
                B[2 + 3 * i] * A[2 + 3 * j];
    }
  }
  // cos(theta) is recovered from S(1,1) = cos(theta) cos(psi) or from S(1,2) = -cos(theta)
  // sin(psi). Choosing by the size of sin(psi) keeps the divisor above or near 0.5 in magnitude,
  // never close to zero.
  const auto theta_for = [&](double psi) {
    const double ct = std::fabs(std::sin(psi)) <= 0.5 ? s[0][0] / std::cos(psi)
                                                       : s[0][1] / (-std::sin(psi));
    return DATN2S(s[0][2], ct);
  };
  const auto reduce = [](double a) {
    constexpr double turn = 2.0 * std::numbers::pi;
    while (a > std::numbers::pi) a -= turn;
    while (a < -std::numbers::pi) a += turn;
    return a;
  };
  std::array<double, 3> first{}, second{};
  first[0] = reduce(DATN2S(-s[1][2], s[2][2]));
  first[2] = reduce(DATN2S(-s[0][1], s[0][0]));
  first[1] = reduce(theta_for(first[2]));
  // Reversing the signs of both arguments turns phi and psi by pi, and theta_for then yields pi -
  // theta; the two solutions describe the same matrix.
  second[0] = reduce(DATN2S(s[1][2], -s[2][2]));
  second[2] = reduce(DATN2S(s[0][1], -s[0][0]));
  second[1] = reduce(theta_for(second[2]));
  const auto sum = [](const std::array<double, 3>& a) {
    return std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(a[2]);
  };
  // A pure turn of theta = 3 gives a first solution of magnitudes (pi, 0.14, pi), sum 6.42, and a
  // second of (0, 3, 0), sum 3, so the second is taken.
  const std::array<double, 3>& pick = sum(second) < sum(first) ? second : first;
  std::copy(pick.begin(), pick.end(), ANG.begin());
}

void FONDOE(int IBOT3D, std::span<const float> RKEY, std::span<const std::int32_t> GRID,
            int NGX, int NGY, std::span<const float> FRAME, std::span<const std::int32_t> HEADER,
            float RADIUS, int N1, int N2, std::span<const double> C1, std::span<const double> C2,
            std::span<double> SP1, std::span<double> SP2, std::span<double> CP,
            std::span<double> AX1, std::span<double> AX2, std::span<double> PEN,
            std::span<const double> TEL, int unit, int& IERR) {
  static constexpr std::array<float, 10> kNoBotpar{};
  IERR = 0;
  const double r = RADIUS;
  const double e[3] = {C2[0] - C1[0], C2[1] - C1[1], C2[2] - C1[2]};
  const SeafloorLookup opt = seafloor_lookup_options(1, IBOT3D);
  double g[2] = {0.0, 0.0};
  for (int k = 0; k < 2; ++k) {
    const std::span<const double> c = k == 0 ? C1 : C2;
    const std::span<double> sp = k == 0 ? SP1 : SP2;
    const std::span<double> ax = k == 0 ? AX1 : AX2;
    double zk = 0.0;
    double n[3] = {0.0, 0.0, 1.0};
    // The grid lookup directly, as GETDEP would make it for these options.
    if (opt.grid == 1) {
      IERR = 0;
      grid_depth(c[0], c[1], 0, GRID, FRAME, HEADER, NGX, NGY, zk, n, unit, IERR);
    } else {
      GETDEP(c[0], c[1], opt.ibtang, opt.grid, 0, GRID, FRAME, HEADER, NGX, NGY, kNoBotpar, RKEY,
             zk, n, unit, IERR);
    }
    if (IERR != 0) {
      unit_write(unit, Line().A("       Local element node ").I(k + 1, 6).str());
      unit_write(unit, Line().A("       Global node nr     ").I(k == 0 ? N1 : N2, 6).str());
      unit_write(unit, Line()
                           .A("       Global coordinates:")
                           .F(c[0], 12, 3)
                           .X(3)
                           .F(c[1], 12, 3)
                           .X(3)
                           .F(c[2], 12, 3)
                           .str());
      ERRRTN("FONDOE", 100, unit, IERR);
      return;
    }
    sp[0] = c[0];
    sp[1] = c[1];
    sp[2] = zk;
    // The vertical gap times n[2] is the distance to the tangent plane. A node 0.3 above the
    // seafloor with radius 0.5 penetrates by 0.2 on the flat and by 0.35 where n[2] = 0.5.
    PEN[k] = std::max(0.0, (zk - c[2]) * n[2] + r);
    g[k] = (c[2] - r) - zk;

    // For e along X and n along Z, t2 = n x e is Y and t1 = t2 x n is X again.
    double t2[3] = {n[1] * e[2] - n[2] * e[1], n[2] * e[0] - n[0] * e[2],
                    n[0] * e[1] - n[1] * e[0]};
    const double len = std::sqrt(t2[0] * t2[0] + t2[1] * t2[1] + t2[2] * t2[2]);
    if (len == 0.0) {
      t2[0] = TEL[1];
      t2[1] = TEL[4];
      t2[2] = TEL[7];
    } else {
      t2[0] /= len;
      t2[1] /= len;
      t2[2] /= len;
    }
    const double t1[3] = {t2[1] * n[2] - t2[2] * n[1], t2[2] * n[0] - t2[0] * n[2],
                          t2[0] * n[1] - t2[1] * n[0]};
    for (int j = 0; j < 3; ++j) {
      ax[0 + 3 * j] = t1[j];
      ax[1 + 3 * j] = t2[j];
      ax[2 + 3 * j] = n[j];
    }
  }
  const bool in1 = PEN[0] > 0.0, in2 = PEN[1] > 0.0;
  if (!in1 && !in2) {
    CP[0] = CP[1] = CP[2] = 0.0;
  } else if (in1 && in2) {
    for (int j = 0; j < 3; ++j) CP[j] = 0.5 * (C1[j] + C2[j]);
  } else {
    // A penetration measured along a tilted normal can be positive while the
    // vertical gaps are equal; the midpoint then stands for the crossing.
    const double s = g[1] != g[0] ? -g[0] / (g[1] - g[0]) : 0.5;
    // With gaps g = (-0.2, 0.6), s = 0.25: the underside meets the seafloor level a quarter of the
    // way from the first node. CP lies on the pipe axis, not on the seafloor.
    for (int j = 0; j < 3; ++j) CP[j] = C1[j] + s * e[j];
  }
}

void ZERK12(std::span<double> K) { std::fill(K.begin(), K.begin() + 144, 0.0); }

void ZERV12(std::span<double> V) { std::fill(V.begin(), V.begin() + 12, 0.0); }

}  // namespace tendra
