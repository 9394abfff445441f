#include "bodies/compartments/element_sections.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/hull_polygon.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/planar_primitives.h"
#include "bodies/compartments/station_table.h"

namespace tendra::compartment {
namespace {

void element_side_cut_by_cmpsid(int M, int K, const std::array<int, 6>& NUM, int J, bool ICL) {
  CMPSID(M, K, NUM, 0, J, false, 0.0F, false, 0.0F, ICL, false);
}

ElementSideCut& element_side_cut() {
  static ElementSideCut cut = element_side_cut_by_cmpsid;
  return cut;
}

constexpr int kMaxEdgeCrossings = 110;
constexpr int kMaxSectionLevels = 300;

std::size_t element_slot(int k) {
  return static_cast<std::size_t>(k - 1);
}

// Appends to the work polygon; a section that would not fit in it is cut
// short rather than written past its end.
void element_append(WorkPolygon& w, float u, float v) {
  if (w.NW >= kWorkPolygonSize) return;
  ++w.NW;
  w.XW(w.NW) = u;
  w.YW(w.NW) = v;
}

// Axis x: the ellipse at x from the segment table, 144 vertices at equal
// steps of 2.5 degrees of the eccentric angle, starting at the bottom.
void element_ellipse_section(ElementGeometry& g, int e, int i, float x, WorkPolygon& w) {
  const int n = g.NESEG(e, i);
  const auto column = [&](float& first) {
    return std::span<const float>(&first, static_cast<std::size_t>(n));
  };
  const std::span<const float> pos = column(g.SEGPOS(1, e, i));
  const float yc = TABINT(n, pos, column(g.SEGCEN(1, e, i, 2)), x);
  const float zc = TABINT(n, pos, column(g.SEGCEN(1, e, i, 3)), x);
  const float a = TABINT(n, pos, column(g.SEGHW(1, e, i, 2)), x);
  const float b = TABINT(n, pos, column(g.SEGHW(1, e, i, 3)), x);
  w.NW = 1;
  w.XW(1) = yc;
  w.YW(1) = zc - b;
  for (int k = 1; k <= 143; ++k) {
    const float theta = static_cast<float>(k) * 0.04363323F;
    const float v = (1.0F - std::cos(theta)) * 0.5F * (2.0F * b) + (zc - b);
    const float s = (v - zc) / b;
    // Raised at the top and bottom so that the square root stays real.
    const float h = a * std::sqrt(std::max(1.0F - s * s, 1e-8F));
    element_append(w, yc + (k > 72 ? -h : h), v);
  }
  element_append(w, w.XW(1), w.YW(1));
}

struct SectionLevel {
  float pos = 0.0F, pa = 0.0F, pb = 0.0F, pc = 0.0F, pd = 0.0F;
};

// Axes y and z: the station's crossings with the edge lines, in the order
// segment by segment, EDGE1 before EDGE2. The projection along the axis
// decides whether a segment is met; the other gives the second coordinate.
int element_edge_crossings(ElementGeometry& g, int i, int axis, float x,
                           std::array<float, kMaxEdgeCrossings>& YL,
                           std::array<float, kMaxEdgeCrossings>& ZL) {
  int nc = 0;
  const int axial = axis == 3 ? 3 : 2;  // coordinate along the axis
  const int other = axis == 3 ? 2 : 3;
  for (int k = 1; k <= g.NEDGP(i) - 1; ++k) {
    for (int line = 1; line <= 2; ++line) {
      const auto P = [&](int kk, int c) -> float& {
        return line == 1 ? g.EDGE1(kk, c, i) : g.EDGE2(kk, c, i);
      };
      float xo = 0.0F, along = 0.0F, across = 0.0F;
      int ic = 0;
      SEGXLN(P(k, 1), P(k, axial), P(k + 1, 1), P(k + 1, axial), x, 0.0F, x, 10.0F, xo, along, ic);
      if (ic < 0) continue;
      int ic2 = 0;
      SEGXLN(P(k, 1), P(k, other), P(k + 1, 1), P(k + 1, other), x, 0.0F, x, 10.0F, xo, across,
             ic2);
      if (nc >= kMaxEdgeCrossings) continue;
      ++nc;
      // Axis z: levels are heights and the other value a half-breadth;
      // axis y the other way round.
      YL[element_slot(nc)] = axis == 3 ? across : along;
      ZL[element_slot(nc)] = axis == 3 ? along : across;
    }
  }
  return nc;
}

// The segments and the levels interpolated between them, about 145 over
// the element's length; false when the segments span less than 0.001.
bool element_levels(ElementGeometry& g, int e, int i,
                    std::array<SectionLevel, kMaxSectionLevels>& L, int& nl) {
  const int n = g.NESEG(e, i);
  nl = 0;
  if (n < 1) return false;
  const float span = g.SEGPOS(n, e, i) - g.SEGPOS(1, e, i);
  if (span < 0.001F) return false;
  const float step = span / 145.0F;
  const auto segment = [&](int s) {
    return SectionLevel{g.SEGPOS(s, e, i), g.SEGHW(s, e, i, 2), g.SEGHW(s, e, i, 3),
                        g.SEGCEN(s, e, i, 2), g.SEGCEN(s, e, i, 3)};
  };
  const auto add = [&](const SectionLevel& l) {
    if (nl < kMaxSectionLevels) L[element_slot(++nl)] = l;
  };
  add(segment(1));
  for (int l = 1; l <= n - 1; ++l) {
    const SectionLevel lo = segment(l), hi = segment(l + 1);
    const float d = hi.pos - lo.pos;
    const int m = std::max(1, static_cast<int>(d / step));
    const float dd = d / static_cast<float>(m);
    for (int j = 1; j <= m - 1; ++j) {
      const float p = lo.pos + static_cast<float>(j) * dd;
      add({p, RLINT(lo.pos, p, hi.pos, lo.pa, hi.pa), RLINT(lo.pos, p, hi.pos, lo.pb, hi.pb),
           RLINT(lo.pos, p, hi.pos, lo.pc, hi.pc), RLINT(lo.pos, p, hi.pos, lo.pd, hi.pd)});
    }
    add(hi);
  }
  return true;
}

// Half the chord of a level's ellipse at x; a station outside the ellipse
// gives pb * 1e-4 rather than failing.
float element_half_chord(const SectionLevel& l, float x) {
  const float r = (x - l.pc) / l.pa;
  return l.pb * std::sqrt(std::max(1.0F - r * r, 1e-8F));
}

// Axes y and z: up one side of the stack of levels from crossing to
// crossing and back down the other.
void element_stack_section(int axis, float x, int nc,
                           const std::array<float, kMaxEdgeCrossings>& YL,
                           const std::array<float, kMaxEdgeCrossings>& ZL,
                           const std::array<SectionLevel, kMaxSectionLevels>& L, int nl,
                           WorkPolygon& w) {
  const auto& LV = axis == 3 ? ZL : YL;  // crossings in the level coordinate
  const auto point = [&](const SectionLevel& l, float sign) {
    const float value = l.pd + sign * element_half_chord(l, x);
    if (axis == 3)
      element_append(w, value, l.pos);
    else
      element_append(w, l.pos, value);
  };
  const float up = axis == 3 ? 1.0F : -1.0F;
  for (int c = 1; c <= nc - 1; ++c) {
    const float lo = LV[element_slot(c)], hi = LV[element_slot(c + 1)];
    for (int k = 1; k <= nl; ++k) {
      const SectionLevel& l = L[element_slot(k)];
      if (lo < l.pos && l.pos <= hi) point(l, up);
    }
    element_append(w, YL[element_slot(c + 1)], ZL[element_slot(c + 1)]);
  }
  for (int c = nc - 1; c >= 1; --c) {
    const float lo = LV[element_slot(c)], hi = LV[element_slot(c + 1)];
    for (int k = nl; k >= 1; --k) {
      const SectionLevel& l = L[element_slot(k)];
      if (lo <= l.pos && l.pos < hi) point(l, -up);
    }
    element_append(w, YL[element_slot(c)], ZL[element_slot(c)]);
  }
}

// Rewrites the polygon to begin at its vertex of least half-breadth (the
// lower of near-equal ones), dropping a vertex that repeats the one before.
void element_rotate_start(WorkPolygon& w) {
  int start = 0;
  float umin = 999.99F, vmin = 999.99F;
  for (int k = 1; k <= w.NW; ++k) {
    const float u = w.XW(k), v = w.YW(k);
    if (RNEAR(u, umin) ? v < vmin : u < umin) {
      umin = u;
      vmin = v;
      start = k;
    }
  }
  if (start == 0) return;
  std::array<float, kWorkPolygonSize> cu{}, cv{};
  int n = 0;
  const auto put = [&](int k) {
    const float u = w.XW(k), v = w.YW(k);
    if (n > 0 && RNEAR(u, cu[element_slot(n)]) && RNEAR(v, cv[element_slot(n)])) return;
    if (n >= kWorkPolygonSize) return;
    ++n;
    cu[element_slot(n)] = u;
    cv[element_slot(n)] = v;
  };
  for (int k = start; k <= w.NW; ++k) put(k);
  for (int k = 1; k <= start; ++k) put(k);
  w.NW = n;
  for (int k = 1; k <= n; ++k) {
    w.XW(k) = cu[element_slot(k)];
    w.YW(k) = cv[element_slot(k)];
  }
}

// Extent of the section at station IST. A vertex amid a run along the
// centre plane (it and both neighbours at half-breadth 0) sets no height.
void element_extent(CompartmentData& d, int IST) {
  const WorkPolygon& w = d.poly;
  float& vmin = d.SVMIN(IST);
  float& vmax = d.SVMAX(IST);
  float& umin = d.SUMIN(IST);
  float& umax = d.SUMAX(IST);
  vmin = 999.99F;
  vmax = -999.99F;
  umin = 999.99F;
  umax = -999.99F;
  for (int k = 1; k <= w.NW - 1; ++k) {
    const float u = w.XW(k), v = w.YW(k);
    umin = std::min(umin, u);
    umax = std::max(umax, u);
    const float before = w.XW(k == 1 ? w.NW : k - 1);
    if (RNEAR(before + u + w.XW(k + 1), 0.0F)) continue;
    vmin = std::min(vmin, v);
    vmax = std::max(vmax, v);
  }
}

}  // namespace

void set_element_side_cut(ElementSideCut cut) {
  element_side_cut() = cut != nullptr ? cut : element_side_cut_by_cmpsid;
}

void ELMSEC(int I, int IST, const std::array<int, 6>& NDEF, int E, bool USED) {
  CompartmentData& d = cmp();
  ElementGeometry& g = d.elements;
  WorkPolygon& w = d.poly;
  const float x = d.hull.XST(IST);
  const int axis = g.ELTYP(E, I);
  if (axis == 1) {
    element_ellipse_section(g, E, I, x, w);
  } else if (axis == 2 || axis == 3) {
    std::array<float, kMaxEdgeCrossings> YL{}, ZL{};
    const int nc = element_edge_crossings(g, I, axis, x, YL, ZL);
    w.NW = 1;
    w.XW(1) = YL[0];
    w.YW(1) = ZL[0];
    std::array<SectionLevel, kMaxSectionLevels> levels{};
    int nl = 0;
    if (!element_levels(g, E, I, levels, nl)) return;
    element_stack_section(axis, x, nc, YL, ZL, levels, nl, w);
  }
  element_rotate_start(w);
  if (g.IDEF(E, I) > 0) {
    for (int K = 1; K <= 4; ++K) element_side_cut()(g.IDEF(E, I), K, NDEF, IST, USED);
  }
  element_extent(d, IST);
}

}  // namespace tendra::compartment
