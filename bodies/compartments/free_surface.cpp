#include "bodies/compartments/free_surface.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/units.h"
#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/station_insertion.h"

namespace tendra::compartment {
namespace {

std::size_t surface_slot(int i) {
  return static_cast<std::size_t>(i - 1);
}

// A point measured against the plane's trace in y = 0: the foot (xp, zp) of
// its (x, z) on the trace and its signed distance d from the trace line,
// positive on the side y >= 0.
struct TraceFoot {
  double xp = 0.0, zp = 0.0, d = 0.0;
};

TraceFoot surface_trace_foot(double A, double C, double D, double x, double y, double z) {
  TraceFoot f;
  f.xp = (x * C * C - z * A * C + A * D) / (A * A + C * C);
  f.zp = (D - A * f.xp) / C;
  const double dist = std::sqrt((x - f.xp) * (x - f.xp) + y * y + (z - f.zp) * (z - f.zp));
  f.d = y < 0.0 ? -dist : dist;
  return f;
}

// Integral of t^2 over the triangle O, a, b in plane coordinates relative
// to O (s along the trace, t across it). Returns false for a sliver whose
// vertex a sits on O while b stands off the line on a's side: such a
// triangle is dropped whole.
bool surface_origin_moment(double sa, double ta, double sb, double tb, float& I0) {
  constexpr double kTol = 0.001;
  if (ta < 0.0) {
    ta = -ta;
    tb = -tb;
  }
  if (std::fabs(sa) < kTol && std::fabs(ta) < kTol && tb > kTol) return false;
  I0 = 0.0F;
  if ((std::fabs(sa) < kTol && std::fabs(sb) < kTol) ||
      (std::fabs(ta) < kTol && std::fabs(tb) < kTol))
    return true;
  const double area = 0.5 * std::fabs(sa * tb - sb * ta);
  I0 = static_cast<float>(area / 6.0 * (ta * ta + tb * tb + ta * tb));
  return true;
}

// Up to four triangles joining the crossings of station j (P) to those of
// station j + 1 (Q); 0 when the pair of stations makes no surface.
int surface_interval_triangles(CompartmentData& d, int j, TriangleSet& T) {
  const int na = d.cross.NCA(j), nb = d.cross.NCA(j + 1);
  if (na <= 0 || nb <= 0 || na > 4 || nb > 4) return 0;
  struct V {
    float x, y, z;
  };
  const auto P = [&](int k) { return V{d.hull.XST(j), d.cross.PA(j, 1, k), d.cross.PA(j, 2, k)}; };
  const auto Q = [&](int k) {
    return V{d.hull.XST(j + 1), d.cross.PA(j + 1, 1, k), d.cross.PA(j + 1, 2, k)};
  };
  int n = 0;
  const auto put = [&](V v1, V v2, V v3) {
    ++n;
    const V vs[3] = {v1, v2, v3};
    for (int k = 1; k <= 3; ++k) {
      T.T(n, 1, k) = vs[k - 1].x;
      T.T(n, 2, k) = vs[k - 1].y;
      T.T(n, 3, k) = vs[k - 1].z;
    }
  };
  if (na <= 3 && nb <= 3) {
    put(P(na), Q(nb), Q(1));
    put(P(na), P(1), Q(1));
  } else if (na <= 3) {
    // One piece at station j facing two at j + 1: split it at its middle.
    const V M{d.hull.XST(j), (P(1).y + P(na).y) / 2.0F, P(na).z};
    put(M, Q(2), Q(1));
    put(M, P(1), Q(1));
    put(P(na), Q(4), Q(3));
    put(P(na), M, Q(3));
  } else if (nb <= 3) {
    const V N{d.hull.XST(j + 1), (Q(1).y + Q(nb).y) / 2.0F, Q(nb).z};
    put(P(2), N, Q(1));
    put(P(2), P(1), Q(1));
    put(P(4), Q(nb), N);
    put(P(4), P(3), N);
  } else {
    put(P(2), Q(2), Q(1));
    put(P(2), P(1), Q(1));
    put(P(4), Q(4), Q(3));
    put(P(4), P(3), Q(3));
  }
  return n;
}

// Ascending u values of the crossings of station j; the heights stay where
// they are.
void surface_sort_crossings(CompartmentData& d, int j) {
  const int n = d.cross.NCA(j);
  if (n < 2 || n > kMaxCrossings) return;
  std::array<float, kMaxCrossings> u{};
  for (int k = 1; k <= n; ++k) u[surface_slot(k)] = d.cross.PA(j, 1, k);
  SORTUP(n, u);
  for (int k = 1; k <= n; ++k) d.cross.PA(j, 1, k) = u[surface_slot(k)];
}

}  // namespace

void TRIPRP(int N, const TriangleSet& T, std::span<float> CX, std::span<float> CY,
            std::span<float> CZ, std::span<float> AREA, float& ATOT) {
  ATOT = 0.0F;
  for (int i = 1; i <= N; ++i) {
    float e1[3], e2[3];
    for (int c = 1; c <= 3; ++c) {
      e1[c - 1] = T.T(i, c, 3) - T.T(i, c, 1);
      e2[c - 1] = T.T(i, c, 2) - T.T(i, c, 1);
    }
    const float nx = e1[1] * e2[2] - e1[2] * e2[1];
    const float ny = e1[2] * e2[0] - e1[0] * e2[2];
    const float nz = e1[0] * e2[1] - e1[1] * e2[0];
    AREA[surface_slot(i)] = 0.5F * std::sqrt(nx * nx + ny * ny + nz * nz);
    CX[surface_slot(i)] = (T.T(i, 1, 1) + T.T(i, 1, 2) + T.T(i, 1, 3)) / 3.0F;
    CY[surface_slot(i)] = (T.T(i, 2, 1) + T.T(i, 2, 2) + T.T(i, 2, 3)) / 3.0F;
    CZ[surface_slot(i)] = (T.T(i, 3, 1) + T.T(i, 3, 2) + T.T(i, 3, 3)) / 3.0F;
    ATOT += AREA[surface_slot(i)];
  }
}

void FLATETR(double A, double B, double C, double D, std::span<const float> CX,
             std::span<const float> CY, std::span<const float> CZ, const TriangleSet& T, int N,
             std::span<const float> AREA, std::span<float, 8> RES, int& IERR) {
  (void)B;
  IERR = 0;
  if (C == 0.0) {
    unit_write(kUnitStdout, " ERROR.WATERPLANE IS VERTICAL IN ROUTINE");
    unit_write(kUnitStdout, " \"FLATETR\".   PROGRAM ABORTED");
    IERR = -1;
    ERRWAR("FLATETR", 10, kUnitStdout, IERR);
    return;
  }
  const double S = std::fabs(std::sqrt(A * A + C * C) / C);
  float SA = 0.0F, SAt = 0.0F, SI = 0.0F;
  for (int i = 1; i <= N; ++i) {
    TraceFoot f[3];
    int o = 0;
    for (int k = 0; k < 3; ++k) {
      f[k] = surface_trace_foot(A, C, D, T.T(i, 1, k + 1), T.T(i, 2, k + 1), T.T(i, 3, k + 1));
      if (f[k].xp < f[o].xp) o = k;
    }
    // The other two vertices in the order the strip integration wants them.
    static constexpr int kOther[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    const TraceFoot& fa = f[kOther[o][0]];
    const TraceFoot& fb = f[kOther[o][1]];
    float I0 = 0.0F;
    if (!surface_origin_moment((fa.xp - f[o].xp) * S, fa.d - f[o].d, (fb.xp - f[o].xp) * S,
                               fb.d - f[o].d, I0))
      continue;
    const std::size_t s = surface_slot(i);
    const float Ai = AREA[s];
    const TraceFoot fc = surface_trace_foot(A, C, D, CX[s], CY[s], CZ[s]);
    const auto Dc = static_cast<float>(std::fabs(fc.d));
    const float sg = CY[s] < 0.0F ? -1.0F : 1.0F;
    const float tc = sg * Dc;
    const auto dO = static_cast<float>(f[o].d);
    SA += Ai;
    SAt += sg * Ai * Dc;
    SI += I0 - Ai * (tc - dO) * (tc - dO) + Ai * Dc * Dc;
  }
  if (SA == 0.0F) {
    RES[4] = 0.0F;
    RES[5] = 0.0F;
  } else {
    RES[4] = SI;
    RES[5] = SAt / SA;
  }
}

void FSINER(std::span<float, 8> OUT, int& IERR) {
  IERR = 0;
  CompartmentData& d = cmp();
  const std::array<double, 4>& pl = d.FSPLN;
  OUT[0] = OUT[4] = OUT[6] = 0.0F;
  float Sx = 0.0F, Sy = 0.0F, Sz = 0.0F, ST = 0.0F, SL = 0.0F;
  const int nst = std::min(d.hull.NST, kMaxStations);
  if (nst >= 1) surface_sort_crossings(d, 1);
  for (int j = 1; j <= nst - 1; ++j) {
    surface_sort_crossings(d, j + 1);
    TriangleSet T;
    const int n = surface_interval_triangles(d, j, T);
    if (n == 0) continue;
    std::array<float, 5> CX{}, CY{}, CZ{}, AREA{};
    float ATOT = 0.0F;
    TRIPRP(n, T, CX, CY, CZ, AREA, ATOT);
    if (ATOT <= 0.0F) continue;
    float gx = 0.0F, gy = 0.0F, gz = 0.0F;
    for (int i = 0; i < n; ++i) {
      gx += AREA[surface_slot(i + 1)] * CX[surface_slot(i + 1)];
      gy += AREA[surface_slot(i + 1)] * CY[surface_slot(i + 1)];
      gz += AREA[surface_slot(i + 1)] * CZ[surface_slot(i + 1)];
    }
    gx /= ATOT;
    gy /= ATOT;
    gz /= ATOT;
    std::array<float, 8> rec{};
    FLATETR(pl[0], pl[1], pl[2], pl[3], CX, CY, CZ, T, n, AREA, rec, IERR);
    if (IERR < 0) {
      ERRWAR("FSINER", 50, kUnitStdout, IERR);
      return;
    }
    const float IT = rec[4], tT = rec[5];
    // The longitudinal values are the transverse ones with x and y swapped.
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= 3; ++k) std::swap(T.T(i, 1, k), T.T(i, 2, k));
    std::swap(CX, CY);
    FLATETR(pl[0], pl[1], pl[2], pl[3], CX, CY, CZ, T, n, AREA, rec, IERR);
    const float IL = rec[4], tL = rec[5];
    OUT[0] += ATOT;
    OUT[4] += IT;
    OUT[6] += IL;
    Sx += ATOT * gx;
    Sy += ATOT * gy;
    Sz += ATOT * gz;
    ST += ATOT * tT;
    SL += ATOT * tL;
  }
  if (RNEAR(OUT[0], 0.0F)) {
    OUT[1] = OUT[2] = OUT[3] = OUT[5] = OUT[7] = 0.0F;
  } else {
    OUT[1] = Sx / OUT[0];
    OUT[2] = Sy / OUT[0];
    OUT[3] = Sz / OUT[0];
    OUT[5] = ST / OUT[0];
    OUT[7] = SL / OUT[0];
  }
  OUT[4] -= OUT[5] * OUT[5] * OUT[0];
  OUT[6] -= OUT[7] * OUT[7] * OUT[0];
}

}  // namespace tendra::compartment
