/*
 * Turns the areas and centroids of the stations along a compartment into its volume and centre of
 * volume. VOLINT gathers the stations between the two ends into a point list, closes it with
 * zero-area points where needed, and sums one estimate per interval. That estimate is a trapezoid,
 * or the mean of a backward and a forward estimate, each a parabola where one is eligible and the
 * trapezoid where not. PARAB3 fits the parabolas; SECMOM stands apart and measures a single
 * polygon. VOLINT only reads the station results, so they must be filled in before it runs.
 */
#include "bodies/compartments/section_measures.h"

#include <algorithm>
#include <cmath>

#include "bodies/compartments/near_equality.h"

namespace tendra::compartment {
namespace {

// Room for the 48 stations of a full table and the two end points VOLINT may add. The add method
// checks no bound, so this has to grow with kMaxStations.
constexpr int kMaxVolumePoints = 50;

// The integration point list of VOLINT, one-based.
struct VolumePoints {
  int n = 0;
  std::array<float, kMaxVolumePoints + 1> x{}, a{}, y{}, z{};

  void add(float xv, float av, float yv, float zv) {
    ++n;
    x[n] = xv;
    a[n] = av;
    y[n] = yv;
    z[n] = zv;
  }
};

// Volume, moment in x, moment of y, moment of z over one interval.
using VolumeEstimate = std::array<double, 4>;

// Three points j..j+2 carry a parabola when both spacings reach 0.1 and the
// slope angles of the square root of the area differ, by no more than about
// 12.5 degrees.
bool volume_parabola_eligible(const VolumePoints& p, int j) {
  const float h1 = p.x[j + 1] - p.x[j];
  const float h2 = p.x[j + 2] - p.x[j + 1];
  if (std::fabs(h1) < 0.1F || std::fabs(h2) < 0.1F) return false;
  // The roots are real because VOLINT raises negative areas to zero before it stores a point.
  // Areas 1, 4, 9 at x = 0, 1, 2 have the roots 1, 2, 3 and equal slopes, so they get no parabola.
  const float s0 = std::sqrt(p.a[j]);
  const float s1 = std::sqrt(p.a[j + 1]);
  const float s2 = std::sqrt(p.a[j + 2]);
  const float t1 = std::atan((s1 - s0) / h1);
  const float t2 = std::atan((s2 - s1) / h2);
  const float d = std::fabs(t1 - t2);
  return !(RNEAR(d, 0.0F) || d > 0.2181625F);
}

// Takes the area as linear over the interval and splits it into a rectangle and a triangle to find
// the centroid xm; y and z are then read off linearly at xm. For x 0 to 2 and areas 1 to 3, both
// parts are 2, xm is (2 * 1 + 2 * 4/3) / 4 = 1.167 and the volume 4. A falling area makes the
// triangle negative, which subtracts it.
VolumeEstimate volume_trapezoid(const VolumePoints& p, int k) {
  const double x1 = p.x[k];
  const double x2 = p.x[k + 1];
  if (DNEAR(x1, x2)) return {0.0, 0.0, 0.0, 0.0};
  const double a1 = p.a[k];
  const double a2 = p.a[k + 1];
  const double dx = x2 - x1;
  const double rect = dx * a1;
  const double tri = dx * (a2 - a1) / 2.0;
  // Two zero areas would divide by zero here; xm may then be anything finite, as w is 0 too and
  // wipes out all the moments.
  const double xm = rect + tri <= 0.0
                        ? 0.0
                        : (rect * (x1 + dx / 2.0) + tri * (x1 + 2.0 * dx / 3.0)) / (rect + tri);
  const double f = (xm - x1) / dx;
  const double w = dx * (a1 + a2) / 2.0;
  const double y1 = p.y[k], y2 = p.y[k + 1];
  const double z1 = p.z[k], z2 = p.z[k + 1];
  return {w, xm * w, (y1 + (y2 - y1) * f) * w, (z1 + (z2 - z1) * f) * w};
}

// Definite integral over [x1, x2] of the polynomial with coefficients c
// (c[0] + c[1] x + ...).
template <std::size_t N>
double volume_poly_integral(const std::array<double, N>& c, double x1, double x2) {
  // p1 and p2 hold the power k + 1 of the limits, so each pass adds one term of the
  // antiderivative. For 3 x^2 from 1 to 2 the sums are 1 and 8, the result 7.
  double s1 = 0.0, s2 = 0.0;
  double p1 = x1, p2 = x2;
  for (std::size_t k = 0; k < N; ++k) {
    s1 += c[k] * p1 / static_cast<double>(k + 1);
    s2 += c[k] * p2 / static_cast<double>(k + 1);
    p1 *= x1;
    p2 *= x2;
  }
  return s2 - s1;
}

// Entry m collects the products whose powers add up to m: (1 + x)(1 + x) gives 1, 2, 1, 0, 0.
std::array<double, 5> volume_poly_product(const std::array<double, 3>& a,
                                          const std::array<double, 3>& b) {
  return {a[0] * b[0], a[0] * b[1] + a[1] * b[0], a[0] * b[2] + a[1] * b[1] + a[2] * b[0],
          a[1] * b[2] + a[2] * b[1], a[2] * b[2]};
}

// The parabolas of area, y and z through points j..j+2.
struct VolumeParabola {
  std::array<double, 3> ca{}, cy{}, cz{};
};

VolumeParabola volume_parabola_through(const VolumePoints& p, int j) {
  const std::array<double, 3> xs = {p.x[j], p.x[j + 1], p.x[j + 2]};
  VolumeParabola q;
  PARAB3(xs, {p.a[j], p.a[j + 1], p.a[j + 2]}, q.ca);
  PARAB3(xs, {p.y[j], p.y[j + 1], p.y[j + 2]}, q.cy);
  PARAB3(xs, {p.z[j], p.z[j + 1], p.z[j + 2]}, q.cz);
  return q;
}

// A parabola integrated over interval k.
VolumeEstimate volume_parabola(const VolumePoints& p, const VolumeParabola& q, int k) {
  const double x1 = p.x[k];
  const double x2 = p.x[k + 1];
  const double w = volume_poly_integral(q.ca, x1, x2);
  // A fitted parabola can dip below zero between its points; an interval without positive volume
  // then counts as empty, moments included.
  if (w <= 0.0) return {0.0, 0.0, 0.0, 0.0};
  // The area polynomial times x: its coefficients move up one power.
  const std::array<double, 4> xa = {0.0, q.ca[0], q.ca[1], q.ca[2]};
  return {w, volume_poly_integral(xa, x1, x2),
          volume_poly_integral(volume_poly_product(q.ca, q.cy), x1, x2),
          volume_poly_integral(volume_poly_product(q.ca, q.cz), x1, x2)};
}

}  // namespace

void PARAB3(const std::array<double, 3>& X, const std::array<double, 3>& Y,
            std::array<double, 3>& C) {
  const double x1 = X[0], x2 = X[1], x3 = X[2];
  const double y1 = Y[0], y2 = Y[1], y3 = Y[2];
  // The second divided difference, from which the other two coefficients follow. The points (0,
  // 1), (1, 2), (2, 5) give C[2] = 0.5 - 2 + 2.5 = 1, then C[1] = 0 and C[0] = 1.
  C[2] = y1 / ((x2 - x1) * (x3 - x1)) - y2 / ((x2 - x1) * (x3 - x2)) + y3 / ((x3 - x2) * (x3 - x1));
  C[1] = (y2 - y1) / (x2 - x1) - C[2] * (x2 + x1);
  C[0] = y1 - x1 * (C[2] * x1) - C[1] * x1;
}

void SECMOM(std::span<const float, 2 * kWorkPolygonSize> X, int N, double& P, double& Q,
            double& R) {
  P = 0.0;
  Q = 0.0;
  R = 0.0;
  const int n = std::min(N, kWorkPolygonSize);
  for (int i = 1; i <= n - 1; ++i) {
    const double xi = X[static_cast<std::size_t>(i - 1)];
    const double xn = X[static_cast<std::size_t>(i)];
    const double yi = X[static_cast<std::size_t>(kWorkPolygonSize + i - 1)];
    const double yn = X[static_cast<std::size_t>(kWorkPolygonSize + i)];
    // Positive when the polyline runs towards smaller x, which makes a counter-clockwise area
    // positive. No closing edge is added, so a closed polygon must repeat its first point at the
    // end.
    const double dx = xi - xn;
    P += dx * (yi + yn) / 2.0;
    Q += dx * ((yi + yn) * (3.0 * xi - dx) - dx * yn) / 6.0;
    R += dx * (yi * yi + yi * yn + yn * yn) / 6.0;
  }
}

void VOLINT(float XA, float XF, float YA, float YF, float ZA, float ZF, float& V, float& XB,
            float& YB, float& ZB, int MODE) {
  CompartmentData& d = cmp();
  const HullGeometry& h = d.hull;
  const int nst = std::clamp(h.NST, 0, kMaxStations);
  const bool trapezoids = MODE == 1 || (nst < 10 && XF - XA > 0.5F * h.body.BODY_L);
  // Cleared first, so that both early returns below leave an empty compartment with zeros.
  V = XB = YB = ZB = 0.0F;

  // The two ends use different area thresholds.
  int first = 0, last = 0;
  for (int i = 1; i <= nst && first == 0; ++i)
    if (d.SAREA(i) > 1e-5F && h.XST(i) > XA) first = i;
  for (int i = nst; i >= 1 && last == 0; --i)
    if (d.SAREA(i) > 1e-4F && h.XST(i) < XF) last = i;
  if (first == 0 || last == 0) return;

  VolumePoints p;
  // A station within 0.002 of the end serves as the end itself and keeps its area; otherwise the
  // area tapers to zero at XA.
  if (h.XST(first) - XA > 0.002F) p.add(XA, 0.0F, YA, ZA);
  for (int i = first; i <= last; ++i)
    p.add(h.XST(i), std::max(d.SAREA(i), 0.0F), d.SYC(i), d.SZC(i));
  if (h.XST(last) - XF < -0.002F) p.add(XF, 0.0F, YF, ZF);
  // Keeps coinciding points from forming an interval of no length. The shift runs forward, so each
  // point is compared with its already shifted predecessor.
  for (int k = 2; k <= p.n; ++k)
    if (RNEAR(p.x[k], p.x[k - 1])) p.x[k] += 0.0005F;

  // Each parabola serves the interval after its first point and the one
  // after its middle point: decided and fitted once.
  std::array<bool, kMaxVolumePoints + 1> eligible{};
  std::array<VolumeParabola, kMaxVolumePoints + 1> parabola{};
  if (!trapezoids) {
    for (int j = 1; j + 2 <= p.n; ++j) {
      eligible[static_cast<std::size_t>(j)] = volume_parabola_eligible(p, j);
      if (eligible[static_cast<std::size_t>(j)])
        parabola[static_cast<std::size_t>(j)] = volume_parabola_through(p, j);
    }
  }
  float sv = 0.0F, sx = 0.0F, sy = 0.0F, sz = 0.0F;
  // Interval k is the second half of parabola k - 1 and the first half of parabola k. With four
  // points, interval 1 has nothing behind it and interval 3 nothing ahead, so the trapezoid fills
  // that side.
  for (int k = 1; k <= p.n - 1; ++k) {
    const auto back_j = static_cast<std::size_t>(k - 1);
    const auto fwd_j = static_cast<std::size_t>(k);
    const VolumeEstimate back = k >= 2 && !trapezoids && eligible[back_j]
                                    ? volume_parabola(p, parabola[back_j], k)
                                    : volume_trapezoid(p, k);
    VolumeEstimate add = back;
    if (!trapezoids) {
      const VolumeEstimate fwd = k + 1 < p.n && eligible[fwd_j]
                                     ? volume_parabola(p, parabola[fwd_j], k)
                                     : volume_trapezoid(p, k);
      for (std::size_t m = 0; m < 4; ++m) add[m] = (back[m] + fwd[m]) / 2.0;
    }
    sv += static_cast<float>(add[0]);
    sx += static_cast<float>(add[1]);
    sy += static_cast<float>(add[2]);
    sz += static_cast<float>(add[3]);
  }
  // Without volume there is no centroid to divide out; the zeros set above stand.
  if (RNEAR(sv, 0.0F)) return;
  V = sv;
  XB = sx / sv;
  YB = sy / sv;
  ZB = sz / sv;
}

}  // namespace tendra::compartment
