/*
 * Turns the section points of one station into a closed polygon in the work polygon of cmp(), then
 * trims it one side at a time. HULSEC resets NW, walks the points up to a level and either mirrors
 * the outline or closes it with a vertical line. CMPSID cuts whatever polygon stands there, so
 * HULSEC has to run first, and each cut starts from the result of the one before.
 */
#include "bodies/compartments/hull_polygon.h"

#include <algorithm>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/definition_texts.h"
#include "bodies/compartments/halfplane_clip.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/station_table.h"

namespace tendra::compartment {
namespace {

void hull_polygon_append(WorkPolygon& w, float u, float v) {
  if (w.NW >= kWorkPolygonSize) return;
  ++w.NW;
  w.XW(w.NW) = u;
  w.YW(w.NW) = v;
}

// The work polygon from the section points of station I up to the level
// L; false when the walk gives no polygon. vmin returns the lowest point.
bool hull_polygon_walk(int I, bool cut, float L, WorkPolygon& w, float& vmin) {
  const HullGeometry& h = cmp().hull;
  w.NW = 0;
  vmin = 999.9F;
  bool have_above = false, have_last = false;
  float ua = 0.0F, va = 0.0F, ulast = 0.0F;
  for (int j = 1; j <= h.NPT(I); ++j) {
    float u = 0.0F, v = 0.0F;
    int code = 0, status = 0;
    SECPNT(I, j, u, v, code, status);
    if (status != 0) continue;
    vmin = std::min(vmin, v);
    ulast = u;
    have_last = true;
    if (!cut) {
      hull_polygon_append(w, u, v);
    } else if (w.NW == 0) {
      if (v > L) {
        ua = u, va = v, have_above = true;
        continue;
      }
      // Coming down from above the level: start on it.
      if (have_above) hull_polygon_append(w, RLINT(va, L, v, ua, u), L);
      hull_polygon_append(w, u, v);
    } else if (v < L) {
      hull_polygon_append(w, u, v);
    } else if (w.YW(w.NW) <= L) {
      // Heights serve as abscissae here: with L = 109, a last vertex (4, 100) and a next point (6,
      // 118) end the walk at (5, 109).
      hull_polygon_append(w, RLINT(w.YW(w.NW), L, v, w.XW(w.NW), u), L);
      return true;
    } else {
      hull_polygon_append(w, u, v);
    }
  }
  // No crossing ended the walk, so the last point read is carried straight up to L. If all points
  // lay above L, this is the only vertex and HULSEC rejects the polygon.
  if (have_last) hull_polygon_append(w, ulast, L);
  return true;
}

}  // namespace

void HULSEC(int I, int& MODE, float ZREF) {
  (void)ZREF;
  HullGeometry& h = cmp().hull;
  WorkPolygon& w = cmp().poly;
  // MODE is overwritten with the outcome, so a caller must set it again before each call.
  const int mode_in = MODE;
  if (I < 1 || I > h.NST || h.NPT(I) < 2) {
    w.NW = 0;
    MODE = 1;
    return;
  }
  // The stored height, even for a guide-line reference (stored 0).
  const float L = h.SEC(I, h.NPT(I), 2) + 99.0F;
  float vmin = 0.0F;
  hull_polygon_walk(I, mode_in >= 0, L, w, vmin);
  if (w.NW < 2 || vmin >= L) {
    w.NW = 0;
    MODE = 1;
    return;
  }
  MODE = 0;
  const float u0 = w.XW(1) - 1e-11F;
  const bool full = mode_in == 10 || mode_in == -10;
  if (full && u0 <= 1e-4F) {
    // Going backwards continues the outline down the other side; k starts from the old NW, so
    // vertices appended here are not mirrored again.
    for (int k = w.NW; k >= 1; --k) hull_polygon_append(w, -w.XW(k), w.YW(k));
  } else {
    hull_polygon_append(w, u0, L);
    hull_polygon_append(w, u0, w.YW(1));
  }
  // A first point at 0 is already met again within tolerance. One at 0.00005 has its mirror image
  // at -0.00005, so the first vertex must be repeated.
  if (!RNEAR(w.XW(1), 0.0F)) hull_polygon_append(w, w.XW(1), w.YW(1));
}

void CMPSID(int M, int K, const std::array<int, 6>& NUM, int LISTM, int J, bool FLAGC, float YC,
            bool FLAGD, float YD, bool ICL, bool IH) {
  (void)IH;
  CompartmentData& d = cmp();
  if (K < 1 || K > 4) return;
  const std::string_view text = d.CMPDEF(M, K + 2);
  // NUM counts from 0 and CMPDEF from 1: K = 3 takes the fifth entry of both.
  const int n = NUM[static_cast<std::size_t>(K + 1)];
  int ist = 0;
  const bool level = K == 1 || K == 3;
  if (level && TXTEQU(text, 1, "z", 1, 1)) {
    if (n < 1 || n > kPositionTableSize) return;
    const float z0 = d.ZPOS(n);
    // K doubles as the MODE of CLIPHP, so a bottom keeps what is above it and a top what is below.
    // The 10 only gives the line its direction.
    CLIPHP(0.0F, z0, 10.0F, z0, K, ist, LISTM, J);
  } else if (!level && TXTEQU(text, 1, "y", 1, 1)) {
    float y0 = 0.0F;
    if (K == 2 && FLAGD) {
      y0 = YD;
    } else if (K == 4 && FLAGC) {
      y0 = YC;
    } else {
      if (n < 1 || n > kPositionTableSize) return;
      y0 = d.YPOS(n);
    }
    CLIPHP(y0, 0.0F, y0, 10.0F, K, ist, LISTM, J);
  } else if (!level && TXTEQU(text, 1, "cl", 1, 2) && ICL) {
    CLIPHP(0.0F, 0.0F, 0.0F, 10.0F, K, ist, LISTM, J);
  }
}

}  // namespace tendra::compartment
