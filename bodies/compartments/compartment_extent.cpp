#include "bodies/compartments/compartment_extent.h"

#include <algorithm>
#include <cmath>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/definition_texts.h"
#include "bodies/compartments/hull_polygon.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/section_measures.h"
#include "bodies/compartments/station_insertion.h"
#include "bodies/compartments/station_table.h"

namespace tendra::compartment {
namespace {

// The end of a search: an area in this band counts as the section just
// beginning.
constexpr float kEndAreaLow = 0.0005F;
constexpr float kEndAreaHigh = 0.001F;
constexpr int kEndEvaluations = 99;

int extent_station_at(float x) {
  const HullGeometry& h = cmp().hull;
  int near = 0;
  for (int k = 1; k <= h.NST; ++k)
    if (RNEAR(x, h.XST(k))) near = k;
  if (near != 0) return near;
  float best = 999.99F;
  for (int k = 1; k <= h.NST; ++k) {
    const float dist = std::fabs(x - h.XST(k));
    if (dist < best) {
      best = dist;
      near = k;
    }
  }
  return near;
}

// Numbers of the six texts of definition row m, truncated towards zero.
std::array<int, 6> extent_definition_numbers(int m) {
  std::array<int, 6> ndef{};
  if (m < 1 || m > kDefinitionRows) return ndef;
  for (int k = 1; k <= 6; ++k) {
    float value = 0.0F;
    TXTVAL(cmp().CMPDEF(m, k), value);
    ndef[static_cast<std::size_t>(k - 1)] = static_cast<int>(value);
  }
  return ndef;
}

bool extent_position_number(int n) {
  return n >= 1 && n <= kPositionTableSize;
}

}  // namespace

void CMPSEC(float X, float& AREA, float& CU, float& CV, const std::array<int, 6>& NDEF, bool FLAGA,
            bool FLAGB, float OFFSET, int M, bool FLAGC, bool FLAGD, float LEVEL, bool USED) {
  (void)FLAGA;
  (void)FLAGB;
  (void)OFFSET;
  CompartmentData& d = cmp();
  const int station = extent_station_at(X);
  int mode = NDEF[4] == 0 ? (USED ? 10 : 0) : (USED ? -10 : -1);
  HULSEC(station, mode, LEVEL);
  // Breadths of the side overrides; the callers never switch them on.
  const float s1 = 0.0F, s2 = 0.0F;
  for (int side = 1; side <= 4; ++side)
    CMPSID(M, side, NDEF, 0, station, FLAGC, s1, FLAGD, s2, USED, false);
  double A = 0.0, M1 = 0.0, M2 = 0.0;
  SECMOM(d.poly.XYW, d.poly.NW, A, M1, M2);
  AREA = static_cast<float>(A);
  if (std::fabs(AREA) > 0.0F) {
    CU = static_cast<float>(M1 / A);
    CV = static_cast<float>(M2 / A);
  } else {
    CU = 0.0F;
    CV = 0.0F;
  }
}

void CMPEND(int DIR, float& X, float& CU, float& CV, bool FLAGC, bool FLAGD,
            const std::array<int, 6>& NDEF, bool FLAGA, bool FLAGB, float OFFSET, int M,
            float LEVEL, bool USED) {
  const BodyDimensions& b = cmp().hull.body;
  const float step = b.BODY_L / 100.0F;
  const float box_aft = b.BOX_X0;
  const float box_fwd = b.BOX_X0 + b.BOX_LX;
  bool seen_a = false, seen_b = false;
  float xa = 0.0F, Aa = 0.0F, xb = 0.0F, Ab = 0.0F;
  for (int evaluation = 1;; ++evaluation) {
    bool added = false;
    STAADD(X, added);
    float A = 0.0F;
    CMPSEC(X, A, CU, CV, NDEF, FLAGA, FLAGB, OFFSET, M, FLAGC, FLAGD, LEVEL, USED);
    if ((kEndAreaLow <= A && A <= kEndAreaHigh) || evaluation >= kEndEvaluations) return;
    if (added) {
      // STAADD keeps 0.0005 clear of every station, so the near one is ours.
      const HullGeometry& h = cmp().hull;
      for (int k = 1; k <= h.NST; ++k) {
        if (!RNEAR(h.XST(k), X)) continue;
        int status = 0;
        STADEL(k, status);
        break;
      }
    }
    const bool outside = A < kEndAreaLow;
    // Side towards lower x holds the outside point of an aft search and the
    // inside point of a forward search.
    const bool lower_side = (DIR == 1) == outside;
    bool other_seen = false;
    if (lower_side) {
      xa = X, Aa = A, seen_a = true;
      other_seen = seen_b;
    } else {
      xb = X, Ab = A, seen_b = true;
      other_seen = seen_a;
    }
    if (other_seen) {
      X = Aa > 0.0F && Ab > 0.0F ? RLINT(Aa, 0.00075F, Ab, xa, xb) : (xa + xb) / 2.0F;
    } else if (lower_side) {
      X = std::min(X + (DIR == 1 ? step : 2.0F * step), box_fwd);
    } else {
      X = std::max(X - step, box_aft);
    }
  }
}

void EDGPTS(int I, int E) {
  ElementGeometry& g = cmp().elements;
  const int n = g.NESEG(E, I);
  g.NEDGP(I) = n + 2;
  for (int c = 1; c <= 3; ++c) {
    g.EDGE1(1, c, I) = g.ELSTA(E, I, c);
    g.EDGE2(1, c, I) = g.ELSTA(E, I, c);
    g.EDGE1(n + 2, c, I) = g.ELEND(E, I, c);
    g.EDGE2(n + 2, c, I) = g.ELEND(E, I, c);
  }
  const int axis = g.ELTYP(E, I);
  for (int s = 1; s <= n; ++s) {
    if (g.SEGON(s, E, I) != 1) continue;
    const float p = g.SEGPOS(s, E, I);
    const float c2 = g.SEGCEN(s, E, I, 2), c3 = g.SEGCEN(s, E, I, 3);
    const float h2 = g.SEGHW(s, E, I, 2), h3 = g.SEGHW(s, E, I, 3);
    std::array<float, 3> e1{}, e2{};
    if (axis == 1) {
      e1 = {p, c2, c3 + h3};
      e2 = {p, c2, c3 - h3};
    } else if (axis == 2) {
      e1 = {c2 - h2, p, c3};
      e2 = {c2 + h2, p, c3};
    } else if (axis == 3) {
      e1 = {c2 - h2, c3, p};
      e2 = {c2 + h2, c3, p};
    } else {
      continue;
    }
    for (int c = 1; c <= 3; ++c) {
      g.EDGE1(s + 1, c, I) = e1[static_cast<std::size_t>(c - 1)];
      g.EDGE2(s + 1, c, I) = e2[static_cast<std::size_t>(c - 1)];
    }
  }
}

void CMPEXT(int I, int MODE, float& XLO, float& XHI, std::array<int, 6>& NDEF, float& Z1, float& Z2,
            float ARG8, int& STA, int& STF, float& XF, float& XA, float& OFFSET, bool& F14,
            bool& F15, bool& F16, bool& F17, bool& F18, bool& F19, int E, float& Y1, float& Y2,
            float& LEVEL, bool USED, bool CACHED) {
  (void)ARG8;
  CompartmentData& d = cmp();
  ElementGeometry& g = d.elements;
  if (MODE == 1) {
    F14 = F15 = F18 = F19 = false;
    STA = STF = 0;
    EDGPTS(I, E);
    ExtentRecord& c = d.extents.element(E, I);
    if (CACHED) {
      XLO = c.xlo, XHI = c.xhi, Y1 = c.y1, Y2 = c.y2, Z1 = c.z1, Z2 = c.z2;
      g.XAFT(I) = c.xaft;
      g.XFWD(I) = c.xfwd;
      NDEF = c.ndef;
      return;
    }
    OFFSET = LEVEL = 0.0F;
    F16 = F17 = false;
    XLO = 999.999F;
    XHI = -99.999F;
    g.XAFT(I) = -99.999F;
    g.XFWD(I) = 999.999F;
    for (int k = 1; k <= g.NEDGP(I); ++k) {
      if (g.EDGE1(k, 1, I) < XLO) {
        XLO = g.EDGE1(k, 1, I);
        Y1 = g.EDGE1(k, 2, I);
        Z1 = g.EDGE1(k, 3, I);
      }
      if (g.EDGE2(k, 1, I) > XHI) {
        XHI = g.EDGE2(k, 1, I);
        Y2 = g.EDGE2(k, 2, I);
        Z2 = g.EDGE2(k, 3, I);
      }
    }
    const int m = g.IDEF(E, I);
    NDEF = m < 1 ? std::array<int, 6>{} : extent_definition_numbers(m);
    if (extent_position_number(NDEF[0])) g.XAFT(I) = d.XPOS(NDEF[0]);
    if (extent_position_number(NDEF[1])) g.XFWD(I) = d.XPOS(NDEF[1]);
    // An end without a boundary keeps the element's own extreme: the start
    // values of XAFT and XFWD are no boundary.
    c.xlo = NDEF[0] != 0 ? std::max(g.XAFT(I) - 0.001F, XLO) : XLO;
    c.xhi = NDEF[1] != 0 ? std::min(g.XFWD(I) + 0.001F, XHI) : XHI;
    c.y1 = Y1, c.y2 = Y2, c.z1 = Z1, c.z2 = Z2;
    c.xaft = g.XAFT(I);
    c.xfwd = g.XFWD(I);
    c.ndef = NDEF;
    return;
  }

  ExtentRecord& c = d.extents.definition(E, I);
  if (CACHED) {
    XLO = c.xlo, XHI = c.xhi, Y1 = c.y1, Y2 = c.y2, Z1 = c.z1, Z2 = c.z2;
    XA = c.xaft, XF = c.xfwd, STA = c.sta, STF = c.stf;
    F14 = c.flags[0], F15 = c.flags[1], F18 = c.flags[2], F19 = c.flags[3];
    NDEF = c.ndef;
    return;
  }
  F14 = F15 = F16 = F17 = F18 = F19 = false;
  STA = STF = -1;
  OFFSET = LEVEL = 0.0F;
  NDEF = extent_definition_numbers(E);
  const BodyDimensions& b = d.hull.body;
  // An end without a boundary number is the body box's end.
  float xa = NDEF[0] != 0 ? -99.999F : b.BOX_X0;
  float xf = NDEF[1] != 0 ? 999.999F : b.BOX_X0 + b.BOX_LX;
  float xa0 = xa, xf0 = xf;
  const auto end_section = [&](float x0, int dir, float& x, float& cu, float& cv) {
    x = x0;
    bool added = false;
    STAADD(x, added);
    float A = 0.0F;
    CMPSEC(x, A, cu, cv, NDEF, F17, F16, OFFSET, E, F18, F19, LEVEL, USED);
    if (A <= 0.0F) CMPEND(dir, x, cu, cv, F18, F19, NDEF, F17, F16, OFFSET, E, LEVEL, USED);
  };
  if (extent_position_number(NDEF[0])) {
    xa0 = d.XPOS(NDEF[0]);
    end_section(xa0, 1, xa, Y1, Z1);
    STA = 0;
  }
  if (extent_position_number(NDEF[1])) {
    xf0 = d.XPOS(NDEF[1]);
    end_section(xf0, 2, xf, Y2, Z2);
    STF = 0;
  }
  if (STA == 0 && xa >= xf0) xa = xa0;
  if (STF == 0 && xf <= xa0) xf = xf0;
  XLO = xa - 0.0011F;
  XHI = xf + 0.0011F;
  XA = xa;
  XF = xf;
  c.xlo = XLO, c.xhi = XHI, c.y1 = Y1, c.y2 = Y2, c.z1 = Z1, c.z2 = Z2;
  c.xaft = XA, c.xfwd = XF, c.sta = STA, c.stf = STF;
  c.flags = {F14, F15, F18, F19};
  c.ndef = NDEF;
}

}  // namespace tendra::compartment
