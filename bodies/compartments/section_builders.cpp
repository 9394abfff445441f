#include "bodies/compartments/section_builders.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/station_table.h"

namespace tendra::compartment {
namespace {

// On the heap, like the library's main record: too large for a temporary.
std::unique_ptr<SectionWork>& builders_record() {
  static std::unique_ptr<SectionWork> record;
  return record;
}

struct BuilderPoint {
  float x = 0.0F, u = 0.0F, v = 0.0F;
};

using ResampledLine = std::array<BuilderPoint, kResampledPoints>;

double builders_distance(const BuilderPoint& a, const BuilderPoint& b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double du = static_cast<double>(b.u) - a.u;
  const double dv = static_cast<double>(b.v) - a.v;
  return std::sqrt(dx * dx + du * du + dv * dv);
}

double builders_length(const BuilderPoint* pts, int n) {
  double length = 0.0;
  for (int j = 1; j < n; ++j) length += builders_distance(pts[j - 1], pts[j]);
  return length;
}

// Walks the polyline of n >= 1 points at steps of L / 299 from its first
// point. The 299th point ends the walk and the 300th is the end of its
// segment. Rounding can leave the last step just short of the end; the
// points not reached then take the polyline's end point.
void builders_walk(const BuilderPoint* pts, int n, double L, ResampledLine& out) {
  out[0] = pts[0];
  int p = 1;
  const double s = L / (kResampledPoints - 1);
  double r = s;
  for (int j = 1; j < n; ++j) {
    BuilderPoint a = pts[j - 1];
    const BuilderPoint& b = pts[j];
    double g = builders_distance(a, b);
    while (g > 0.0 && r <= g) {
      BuilderPoint& q = out[static_cast<std::size_t>(p)];
      ++p;
      SEGPT3(a.x, a.u, a.v, b.x, b.u, b.v, r / g, q.x, q.u, q.v);
      if (p == kResampledPoints) {
        out[kResampledPoints - 1] = b;
        return;
      }
      g -= r;
      r = s;
      a = q;
      if (p == kResampledPoints - 1) {
        out[kResampledPoints - 1] = b;
        return;
      }
    }
    r -= g;
  }
  for (int q = p; q < kResampledPoints; ++q) out[static_cast<std::size_t>(q)] = pts[n - 1];
}

// The section of station I as read, a failed read repeating the point
// before it; returns the point count.
int builders_read_section(int I, std::array<BuilderPoint, kMaxSectionPoints + 1>& pts) {
  const HullGeometry& h = cmp().hull;
  const int n = (I >= 1 && I <= h.NST) ? std::clamp(h.NPT(I), 0, kMaxSectionPoints) : 0;
  BuilderPoint prev;
  for (int j = 1; j <= n; ++j) {
    BuilderPoint p;
    int code = 0, status = 0;
    SECPNT(I, j, p.u, p.v, code, status);
    if (status % 2 != 0) p = prev;
    pts[static_cast<std::size_t>(j - 1)] = p;
    prev = p;
  }
  return n;
}

void builders_store_line(int W, const ResampledLine& line) {
  SectionWork& w = section_work();
  for (int p = 1; p <= kResampledPoints; ++p) {
    w.WL(W, p, 1) = line[static_cast<std::size_t>(p - 1)].u;
    w.WL(W, p, 2) = line[static_cast<std::size_t>(p - 1)].v;
  }
}

void builders_clear_work() {
  SectionWork& w = section_work();
  w.WL_.fill(0.0F);
  w.NWP_.fill(0);
}

// The regular interior case's resampling: the section extended upwards to
// the box top TOP, the extension counting only when it rises.
void builders_resample_to_top(int I, int W, float TOP) {
  std::array<BuilderPoint, kMaxSectionPoints + 1> pts{};
  const int n = builders_read_section(I, pts);
  if (n == 0) return;
  const BuilderPoint last = pts[static_cast<std::size_t>(n - 1)];
  pts[static_cast<std::size_t>(n)] = BuilderPoint{0.0F, last.u, TOP};
  const bool rises = TOP > last.v;
  const int walked = rises ? n + 1 : n;
  const double L = builders_length(pts.data(), walked);
  SectionWork& w = section_work();
  if (L == 0.0) {
    w.WL(W, 1, 1) = pts[0].u;
    w.WL(W, 1, 2) = pts[0].v;
    w.WL(W, 2, 1) = last.u;
    w.WL(W, 2, 2) = last.v;
    return;
  }
  ResampledLine line{};
  builders_walk(pts.data(), walked, L, line);
  builders_store_line(W, line);
}

// Collects the part of the profile curve beyond X towards the body's end
// (front: MODE 0, back: MODE 1) into CUTPT, then drops all but one of a
// trailing run of points clamped to X.
void builders_cut_profile(float X, int MODE) {
  const HullGeometry& h = cmp().hull;
  SectionWork& w = section_work();
  w.NCUT = 0;
  w.NCUTP = 0;
  const auto append = [&](float x, float v) {
    if (w.NCUTP >= kMaxCutPoints) return;  // a long, many times crossing profile
    ++w.NCUTP;
    w.CUTPT(w.NCUTP, 1) = x;
    w.CUTPT(w.NCUTP, 2) = h.ULC(1);
    w.CUTPT(w.NCUTP, 3) = v;
  };
  const auto visit = [&](int j) {
    const float x0 = h.LC(1, j - 1, 1), x1 = h.LC(1, j, 1);
    const int far = MODE == 0 ? j - 1 : j;
    const float xf = MODE == 0 ? std::min(h.LC(1, far, 1), X) : std::max(h.LC(1, far, 1), X);
    const float vf = h.LC(1, far, 2);
    if ((x0 - X) * (x1 - X) <= 0.0F) {
      w.NCUT = 1;
      append(X, RLINT(x0, X, x1, h.LC(1, j - 1, 2), h.LC(1, j, 2)));
      append(xf, vf);
    } else if (w.NCUTP > 0) {
      append(xf, vf);
    }
  };
  const int n = h.NLC >= 1 ? std::min(h.NLP(1), kMaxCurvePoints) : 0;
  if (MODE == 0) {
    for (int j = n; j >= 2; --j) visit(j);
  } else {
    for (int j = 2; j <= n; ++j) visit(j);
  }
  int k = 0;
  for (int c = w.NCUTP; c >= 2; --c) {
    if (!(RNEAR(w.CUTPT(c, 1), X) && RNEAR(w.CUTPT(c - 1, 1), X))) break;
    ++k;
  }
  w.NCUTP -= k;
}

// Collected point nearest to (u, v), the first of equally near ones; 0 when
// none lies within 999.
int builders_nearest_cut(float u, float v) {
  SectionWork& w = section_work();
  int match = 0;
  float best = 999.0F;
  for (int c = 1; c <= w.NCUTP; ++c) {
    const float d = std::sqrt((u - w.CUTPT(c, 2)) * (u - w.CUTPT(c, 2)) +
                              (v - w.CUTPT(c, 3)) * (v - w.CUTPT(c, 3)));
    if (d < best) {
      best = d;
      match = c;
    }
  }
  return match;
}

// Moves work point p of line 1 into line 5, linearly in x from the
// neighbour station xn towards its match c on the profile.
void builders_map_point(int p, int c, float X, float xn) {
  SectionWork& w = section_work();
  const float wu = w.WL(1, p, 1), wv = w.WL(1, p, 2);
  if (c == 0) {
    // Nothing of the profile to move towards: the point stays where the
    // neighbour has it.
    w.WL(5, p, 1) = wu;
    w.WL(5, p, 2) = wv;
    return;
  }
  if (c == 1 || c == w.NCUTP) {
    w.WL(5, p, 1) = RLINT(xn, X, w.CUTPT(c, 1), wu, w.CUTPT(c, 2));
    w.WL(5, p, 2) = RLINT(xn, X, w.CUTPT(c, 1), wv, w.CUTPT(c, 3));
    return;
  }
  const float vc = w.CUTPT(c, 3), xcc = w.CUTPT(c, 1);
  const float xc = wv < vc ? RLINT(w.CUTPT(c - 1, 3), wv, vc, w.CUTPT(c - 1, 1), xcc)
                           : RLINT(w.CUTPT(c + 1, 3), wv, vc, w.CUTPT(c + 1, 1), xcc);
  w.WL(5, p, 1) = RLINT(xn, X, xc, wu, w.CUTPT(c, 2));
  w.WL(5, p, 2) = wv;
}

// Appends the points of station I at x = XS to path q.
void builders_append_station(int q, int I, float XS) {
  const HullGeometry& h = cmp().hull;
  SectionWork& w = section_work();
  const int n = (I >= 1 && I <= h.NST) ? h.NPT(I) : 0;
  for (int j = 1; j <= n && w.NPATH(q) < kMaxPathPoints; ++j) {
    float u = 0.0F, v = 0.0F;
    int code = 0, status = 0;
    SECPNT(I, j, u, v, code, status);
    const int e = ++w.NPATH(q);
    w.PATH(q, e, 1) = XS;
    w.PATH(q, e, 2) = u;
    w.PATH(q, e, 3) = v;
  }
}

void builders_append_path(int q, float x, float u, float v) {
  SectionWork& w = section_work();
  if (w.NPATH(q) >= kMaxPathPoints) return;
  const int e = ++w.NPATH(q);
  w.PATH(q, e, 1) = x;
  w.PATH(q, e, 2) = u;
  w.PATH(q, e, 3) = v;
}

void builders_resample_path(int q) {
  SectionWork& w = section_work();
  const int n = w.NPATH(q);
  if (n < 1) return;
  std::array<BuilderPoint, kMaxPathPoints> pts{};
  for (int e = 1; e <= n; ++e)
    pts[static_cast<std::size_t>(e - 1)] = {w.PATH(q, e, 1), w.PATH(q, e, 2), w.PATH(q, e, 3)};
  ResampledLine line{};
  // One point or no length: the walk repeats the first point throughout.
  builders_walk(pts.data(), n, builders_length(pts.data(), n), line);
  for (int p = 1; p <= kResampledPoints; ++p) {
    const BuilderPoint& b = line[static_cast<std::size_t>(p - 1)];
    w.RPATH(q, p, 1) = b.x;
    w.RPATH(q, p, 2) = b.u;
    w.RPATH(q, p, 3) = b.v;
  }
}

// The steep interior case: where the bottoms of the two stations differ
// more in height than the stations in x, the lower station's section is
// reached along the profile curve. False when the profile offers no piece
// between the stations; the regular case then runs.
bool builders_steep_case(int K, float X, float xA, float vA, float xB, float vB) {
  const HullGeometry& h = cmp().hull;
  SectionWork& w = section_work();
  const int np = h.NLC >= 1 ? h.NLP(1) : 0;
  const bool down = vA > vB;
  float vmin = 999.99F;
  bool spans = false;
  int ms = 0, me = 0;
  bool have_ms = false, have_me = false, have_prev = false;
  float xp = 0.0F, vp = 0.0F;
  for (int step = 0; step < np; ++step) {
    const int m = down ? np - step : 1 + step;
    float xm = 0.0F, vm = 0.0F;
    int ist = 0;
    CURPNT(1, m, xm, vm, ist);
    if (ist < 0) continue;
    if (have_prev && ((xp <= X && X <= xm) || (xm <= X && X <= xp))) {
      vmin = std::min(vmin, RLINT(xp, X, xm, vp, vm));
      spans = true;
    }
    if (down) {
      if (!have_ms && xm <= xB && vm >= vB) ms = m, have_ms = true;
      if (!have_me && xm < xA) me = m + 1, have_me = true;
    } else {
      if (!have_ms && xm >= xA && vm >= vA) ms = m, have_ms = true;
      if (!have_me && xm > xB) me = m - 1, have_me = true;
    }
    xp = xm;
    vp = vm;
    have_prev = true;
  }
  if (!have_ms || !have_me) return false;
  if (down ? ms <= me : ms >= me) return false;
  // A profile that does not reach X sets no floor there.
  if (!spans) vmin = -999.99F;

  w.NPATH_.fill(0);
  if (down) {
    for (int m = ms; m >= me; --m)
      builders_append_path(1, std::min(h.LC(1, m, 1), X), h.ULC(1), std::max(h.LC(1, m, 2), vmin));
    builders_append_station(1, K - 1, xA);
    builders_append_station(2, K + 1, xB);
  } else {
    for (int m = ms; m <= me; ++m)
      builders_append_path(2, std::max(h.LC(1, m, 1), X), h.ULC(1), std::max(h.LC(1, m, 2), vmin));
    builders_append_station(2, K + 1, xB);
    builders_append_station(1, K - 1, xA);
  }
  builders_resample_path(1);
  builders_resample_path(2);
  for (int p = 1; p <= kResampledPoints; ++p) {
    const float xa = w.RPATH(1, p, 1), ua = w.RPATH(1, p, 2), va = w.RPATH(1, p, 3);
    const float xb = w.RPATH(2, p, 1), ub = w.RPATH(2, p, 2), vb = w.RPATH(2, p, 3);
    w.WL(5, p, 1) = std::max(0.0F, RLINT(xa, X, xb, ua, ub));
    w.WL(5, p, 2) = RLINT(xa, X, xb, va, vb);
  }
  w.NWP(5) = kResampledPoints;
  // A run on the centre plane at the start takes the height where the
  // section leaves the plane.
  for (int pc = 1; pc < kResampledPoints; ++pc) {
    if (RNEAR(w.WL(5, pc, 1), 0.0F) && w.WL(5, pc + 1, 1) > 0.0F) {
      for (int j = 1; j < pc; ++j) w.WL(5, j, 2) = w.WL(5, pc, 2);
      break;
    }
  }
  return true;
}

}  // namespace

SectionWork& section_work() {
  auto& record = builders_record();
  if (!record) record = std::make_unique<SectionWork>();
  return *record;
}

void section_work_reset() {
  SectionWork* w = &section_work();
  std::destroy_at(w);
  std::construct_at(w);
}

void resample_station(int I, int W) {
  std::array<BuilderPoint, kMaxSectionPoints + 1> pts{};
  const int n = std::max(builders_read_section(I, pts), 1);
  const double L = builders_length(pts.data(), n);
  SectionWork& w = section_work();
  if (std::fabs(L) < 1e-10) {
    for (int p = 1; p <= 2; ++p) {
      w.WL(W, p, 1) = pts[0].u;
      w.WL(W, p, 2) = pts[0].v;
    }
    return;
  }
  ResampledLine line{};
  builders_walk(pts.data(), n, L, line);
  builders_store_line(W, line);
}

void ENDSEC(float X, int MODE) {
  HullGeometry& h = cmp().hull;
  SectionWork& w = section_work();
  const int fresh = MODE == 0 ? 1 : h.NST;
  const int neighbour = MODE == 0 ? 2 : h.NST - 1;
  if (neighbour < 1 || neighbour > h.NST) return;
  const float xn = h.XST(neighbour);

  builders_cut_profile(X, MODE);
  builders_clear_work();
  resample_station(neighbour, 1);
  int previous = 0;
  for (int p = 1; p <= kResampledPoints; ++p) {
    int c = p == kResampledPoints ? w.NCUTP : builders_nearest_cut(w.WL(1, p, 1), w.WL(1, p, 2));
    if (c == 0) c = previous;
    builders_map_point(p, c, X, xn);
    previous = c;
  }
  w.NWP(5) = kResampledPoints;
  h.XST(fresh) = X;
  h.NPT(fresh) = std::max(h.NPT(neighbour), 10);
  int ist = 0;
  REDSEC(fresh, ist);
  for (int j = 1; j <= h.NPT(fresh); ++j) h.SEC(fresh, j, 3) = 0.0F;
}

void REDSEC(int I, int& IST) {
  HullGeometry& h = cmp().hull;
  SectionWork& w = section_work();
  int n = w.NWP(5);
  IST = -1;
  if (n < 3 || n > kResampledPoints || h.NPT(I) >= n) return;
  IST = 0;
  const int target = std::max(h.NPT(I), 0);
  const auto measure = [&](int j) {
    const float uj = w.WL(5, j, 1), vj = w.WL(5, j, 2);
    return std::fabs((w.WL(5, j - 1, 1) - uj) * (w.WL(5, j + 1, 2) - vj) -
                     (w.WL(5, j - 1, 2) - vj) * (w.WL(5, j + 1, 1) - uj));
  };
  std::array<float, kResampledPoints + 1> a{};
  a[1] = 9999.9F;
  a[static_cast<std::size_t>(n)] = 9999.9F;
  for (int j = 2; j <= n - 1; ++j) a[static_cast<std::size_t>(j)] = measure(j);
  while (n > target) {
    int m = 0;
    float least = 9999.9F;
    for (int j = 3; j <= n - 1; ++j) {
      if (a[static_cast<std::size_t>(j)] < least) {
        least = a[static_cast<std::size_t>(j)];
        m = j;
      }
    }
    // All measures that large: the smallest still goes.
    if (m == 0 && n - 1 >= 3) {
      m = 3;
      for (int j = 4; j <= n - 1; ++j)
        if (a[static_cast<std::size_t>(j)] < a[static_cast<std::size_t>(m)]) m = j;
    }
    if (m == 0) break;  // only the kept points are left
    for (int k = m; k < n; ++k) {
      w.WL(5, k, 1) = w.WL(5, k + 1, 1);
      w.WL(5, k, 2) = w.WL(5, k + 1, 2);
      a[static_cast<std::size_t>(k)] = a[static_cast<std::size_t>(k + 1)];
    }
    w.WL(5, n, 1) = 0.0F;
    w.WL(5, n, 2) = 0.0F;
    a[static_cast<std::size_t>(n)] = 0.0F;
    --n;
    if (n == target) break;
    a[static_cast<std::size_t>(m - 1)] = measure(m - 1);
    if (m < n) a[static_cast<std::size_t>(m)] = measure(m);
  }
  w.NWP(5) = n;
  for (int j = 1; j <= std::min(target, n); ++j) {
    h.SEC(I, j, 1) = w.WL(5, j, 1);
    h.SEC(I, j, 2) = w.WL(5, j, 2);
  }
}

void INTSEC(int K, float X) {
  HullGeometry& h = cmp().hull;
  SectionWork& w = section_work();
  float vA = 0.0F, vB = 0.0F, u = 0.0F;
  int code = 0, status = 0;
  SECPNT(K - 1, 1, u, vA, code, status);
  SECPNT(K + 1, 1, u, vB, code, status);
  const float xA = h.XST(K - 1), xB = h.XST(K + 1);

  builders_clear_work();
  const bool steep =
      std::fabs(vA - vB) > std::fabs(xA - xB) && builders_steep_case(K, X, xA, vA, xB, vB);
  if (!steep) {
    builders_clear_work();
    const float top = h.body.BOX_Z0 + h.body.BOX_H;
    builders_resample_to_top(K - 1, 1, top);
    builders_resample_to_top(K + 1, 2, top);
    for (int p = 1; p <= kResampledPoints; ++p)
      for (int c = 1; c <= 2; ++c) w.WL(5, p, c) = RLINT(xA, X, xB, w.WL(1, p, c), w.WL(2, p, c));
    w.NWP(5) = kResampledPoints;
  }
  h.NPT(K) = std::clamp((h.NPT(K - 1) + h.NPT(K + 1)) / 2 + 1, 10, 90);
  h.XST(K) = X;
  int ist = 0;
  REDSEC(K, ist);
}

void CURPNT(int I, int J, float& XP, float& VP, int& IST) {
  const HullGeometry& h = cmp().hull;
  if (I < 1 || I > h.NLC || J < 1 || J > h.NLP(I) || J > kMaxCurvePoints) {
    IST = -1;
    return;
  }
  XP = h.LC(I, J, 1);
  VP = h.LC(I, J, 2);
}

void SEGPT3(float X1, float U1, float V1, float X2, float U2, float V2, double T, float& X,
            float& U, float& V) {
  if (T <= 0.0) {
    X = X1, U = U1, V = V1;
  } else if (T >= 1.0) {
    X = X2, U = U2, V = V2;
  } else {
    X = static_cast<float>(X1 + T * (static_cast<double>(X2) - X1));
    U = static_cast<float>(U1 + T * (static_cast<double>(U2) - U1));
    V = static_cast<float>(V1 + T * (static_cast<double>(V2) - V1));
  }
}

}  // namespace tendra::compartment
