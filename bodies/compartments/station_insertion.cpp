/*
 * Adds a station to the shared hull table and gives it a finished section. INSSTN opens a slot,
 * has the raw section built for it, trims that to the profile with PRFTRM, threads references to
 * the guide lines through it, cleans it with CLNSEC and finally makes it start on the centre
 * plane. The order matters: trimming expects a section without references, and cleaning removes
 * the duplicate points that trimming leaves. STAADD is the guarded way in, which first looks for a
 * station already there.
 */
#include "bodies/compartments/station_insertion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/planar_primitives.h"
#include "bodies/compartments/section_builders.h"
#include "bodies/compartments/station_table.h"

namespace tendra::compartment {
namespace {

constexpr int kMaxProfileHeights = 10;

struct InsertionPoint {
  float u = 0.0F, v = 0.0F;
};

// Resolves references to real coordinates. The status is dropped: a point that cannot be read
// comes back as (0, 0).
InsertionPoint insertion_read(int K, int j) {
  InsertionPoint p;
  int code = 0, status = 0;
  SECPNT(K, j, p.u, p.v, code, status);
  return p;
}

// Codes 10 and 11 mark guide-line and profile references.
bool insertion_ordinary(int K, int j) {
  // Codes are stored as floats, hence the threshold just under 10 instead of a test for equality.
  return cmp().hull.SEC(K, j, 3) < 9.9F;
}

// Overwrites the point in place and puts it on the centre plane; the number of points stays the
// same, so callers can go on with their loop.
void insertion_set(int K, int j, float v, float code) {
  HullGeometry& h = cmp().hull;
  h.SEC(K, j, 1) = 0.0F;
  h.SEC(K, j, 2) = v;
  h.SEC(K, j, 3) = code;
}

// Heights at which the profile curve crosses the station at xs, the first
// ten distinct ones in curve order; returns their number.
int insertion_profile_heights(float xs, std::array<float, kMaxProfileHeights>& H) {
  const HullGeometry& h = cmp().hull;
  const int np = h.NLC >= 1 ? std::min(h.NLP(1), kMaxCurvePoints) : 0;
  int n = 0;
  for (int j = 1; j <= np - 1; ++j) {
    float xo = 0.0F, height = 0.0F;
    int ic = 0;
    // Cuts profile segment j with a vertical line at xs long enough to span the heights of the
    // body.
    SEGXLN(h.LC(1, j, 1), h.LC(1, j, 2), h.LC(1, j + 1, 1), h.LC(1, j + 1, 2), xs, -99.9F, xs,
           999.9F, xo, height, ic);
    if (ic < 0 || ic > 2) continue;
    // The first segment has no vertex before it, so it must not reach the test below that reads
    // vertex j - 1.
    if (j == 1) {
      H[static_cast<std::size_t>(n++)] = height;
      continue;
    }
    if (n >= kMaxProfileHeights) continue;
    // A vertex that only touches the station was counted with the segment
    // before.
    if (ic == 1 && (h.LC(1, j + 1, 1) - xs) * (h.LC(1, j - 1, 1) - xs) > 1e-10F) continue;
    // A crossing at a shared vertex shows up in both segments; comparing with the height kept last
    // counts it once.
    if (n == 0 || !RNEAR(height, H[static_cast<std::size_t>(n - 1)]))
      H[static_cast<std::size_t>(n++)] = height;
  }
  return n;
}

// Deletes, one at a time and rescanning after each, the first ordinary
// point for which drop(u, v) holds.
template <class Drop>
void insertion_delete_while(int K, Drop drop) {
  // A deletion moves the later points down and lowers NPT, so the scan starts afresh. Each pass
  // but the last removes one point, which bounds the loop.
  bool again = true;
  while (again) {
    again = false;
    for (int j = 1; j <= cmp().hull.NPT(K); ++j) {
      if (!insertion_ordinary(K, j)) continue;
      const InsertionPoint p = insertion_read(K, j);
      if (drop(p.u, p.v)) {
        int ist = 0;
        DELPNT(K, j, ist);
        again = true;
        break;
      }
    }
  }
}

// Puts a centre-plane point of code 1 at height hv where the section first
// rises through it, or moves a point lying there; appends one otherwise.
void insertion_place_height(int K, float hv) {
  HullGeometry& h = cmp().hull;
  // With points at heights 1, 3, 6 and hv 4, the search stops at j = 3, where 3 < 4 < 6, and the
  // new point goes in between as number 3.
  float vprev = insertion_read(K, 1).v;
  for (int j = 2; j <= h.NPT(K); ++j) {
    const float v = insertion_read(K, j).v;
    int ist = 0;
    if (v > hv && vprev < hv) {
      INSPNT(K, j, 0.0F, hv, 1.0F, ist);
      return;
    }
    if (RNEAR(v, hv)) {
      insertion_set(K, j, hv, 1.0F);
      return;
    }
    vprev = v;
  }
  int ist = 0;
  // A full section is left without the point.
  if (h.NPT(K) < kMaxSectionPoints) INSPNT(K, h.NPT(K) + 1, 0.0F, hv, 1.0F, ist);
}

// Raises the centre-plane points at or below H1 onto it and then deletes those above. With H1 = 2,
// heights 0, 1, 5 become 2 (code 1) and 2 (code 0), and 5 goes. CLNSEC removes only points of code
// 0, so the code 1 point outlasts its duplicates.
void insertion_trim_one(int K, float H1) {
  int moved = 0;
  for (int j = 1; j <= cmp().hull.NPT(K); ++j) {
    if (!insertion_ordinary(K, j)) continue;
    const InsertionPoint p = insertion_read(K, j);
    if (p.u < 0.0005F && p.v <= H1) insertion_set(K, j, H1, moved++ == 0 ? 1.0F : 0.0F);
  }
  if (moved > 0)
    insertion_delete_while(K, [&](float u, float v) { return v > H1 + 1e-6F && u < 1e-6F; });
}

// Here the section is open between the two heights: centre-plane points up to H1 gather on H1,
// points near the centre from H2 upwards on H2, and what is left between is deleted. Nothing is
// deleted unless both heights received a point.
void insertion_trim_two(int K, float H1, float H2) {
  const float near_centre = 0.05F * cmp().hull.body.BODY_B;
  int bottom = 0, top = 0;
  for (int j = 1; j <= cmp().hull.NPT(K); ++j) {
    if (!insertion_ordinary(K, j)) continue;
    const InsertionPoint p = insertion_read(K, j);
    if (p.u < 0.0005F && p.v <= H1)
      insertion_set(K, j, H1, bottom++ == 0 ? 1.0F : 0.0F);
    else if (p.v >= H2 && p.u < near_centre)
      insertion_set(K, j, H2, top++ == 0 ? 1.0F : 0.0F);
  }
  if (bottom > 0 && top > 0)
    insertion_delete_while(
        K, [&](float u, float v) { return H1 + 1e-6F < v && v < H2 - 1e-6F && u < 1e-6F; });
}

// Treats H1 to H2 as a gap, H2 to H3 as solid and everything above H3 as outside. Needs the
// heights in ascending order.
void insertion_trim_three(int K, float H1, float H2, float H3) {
  const float near_centre = 0.05F * cmp().hull.body.BODY_B;
  int bottom = 0, middle = 0, top = 0;
  for (int j = 1; j <= cmp().hull.NPT(K); ++j) {
    if (!insertion_ordinary(K, j)) continue;
    const InsertionPoint p = insertion_read(K, j);
    if (p.u < 0.0005F && p.v <= H1) {
      insertion_set(K, j, H1, bottom++ == 0 ? 1.0F : 0.0F);
    } else if (RNEAR(p.v, H2) && p.u < near_centre) {
      insertion_set(K, j, H2, middle++ == 0 ? 1.0F : 0.0F);
    } else if (RNEAR(p.v, H3) && p.u < near_centre) {
      insertion_set(K, j, H3, top++ == 0 ? 1.0F : 0.0F);
    } else if (p.u < near_centre && H2 < p.v && p.v < H3) {
      // The first point found between the two upper heights stands in for H2 if that has none yet;
      // later ones go to H3. For H2 = 4 and H3 = 6, points at 4.5 and 5 land on 4 and 6.
      if (middle == 0)
        insertion_set(K, j, H2, middle++ == 0 ? 1.0F : 0.0F);
      else
        insertion_set(K, j, H3, top++ == 0 ? 1.0F : 0.0F);
    }
  }
  const bool lower_pair = bottom > 0 && middle > 0;
  const bool has_top = top > 0;
  if (middle == 0) insertion_place_height(K, H2);
  if (top == 0) insertion_place_height(K, H3);
  // The flags count only points moved from the section itself, so a height that had to be placed
  // above does not set off a deletion.
  insertion_delete_while(K, [&](float u, float v) {
    return u < 1e-6F &&
           ((lower_pair && H1 + 1e-6F < v && v < H2 - 1e-6F) || (has_top && v > H3 + 1e-6F));
  });
}

void insertion_degenerate(int k, float X) {
  HullGeometry& h = cmp().hull;
  h.XST(k) = X;
  h.NPT(k) = 2;
  // The slot may still hold the section that was shifted out of it, so all of it is cleared before
  // the two points are set.
  for (int j = 1; j <= kMaxSectionPoints; ++j)
    for (int c = 1; c <= 3; ++c) h.SEC(k, j, c) = 0.0F;
  h.SEC(k, 1, 2) = h.body.BOX_Z0;
  h.SEC(k, 2, 2) = h.body.BOX_Z0 + h.body.BOX_H;
}

// Stations from..NST move up one slot, the last first.
void insertion_shift_up(int from) {
  // Going down from the end copies each station before its slot is overwritten. Slot from keeps
  // its old contents for the caller to replace, and the caller must have checked that the table
  // has room.
  HullGeometry& h = cmp().hull;
  for (int i = h.NST; i >= from; --i) {
    h.XST(i + 1) = h.XST(i);
    h.NPT(i + 1) = h.NPT(i);
    for (int j = 1; j <= kMaxSectionPoints; ++j)
      for (int c = 1; c <= 3; ++c) h.SEC(i + 1, j, c) = h.SEC(i, j, c);
  }
  ++h.NST;
}

// Inserts a reference to guide line L into the segment of station k
// nearest to the line's point G, the earlier segment on equal distances.
void insertion_thread_guide(int k, int L, float gu, float gv) {
  const HullGeometry& h = cmp().hull;
  int at = 0;
  float best = 9999.9F;
  for (int j = 1; j <= h.NPT(k) - 1; ++j) {
    const InsertionPoint P = insertion_read(k, j), Q = insertion_read(k, j + 1);
    const float dP = std::hypot(gu - P.u, gv - P.v);
    const float dQ = std::hypot(gu - Q.u, gv - Q.v);
    float xo = 0.0F, yo = 0.0F;
    int ic = 0;
    // The second line runs through G at right angles to PQ, so the crossing is the foot of the
    // perpendicular. For P (0, 0), Q (4, 0) and G (1, 1) it passes through (1, -3) and meets PQ at
    // (1, 0), distance 1. A foot off the segment leaves the decision to the end points.
    SEGXLN(P.u, P.v, Q.u, Q.v, gu, gv, gu + (Q.v - P.v), gv - (Q.u - P.u), xo, yo, ic);
    const float dN = (ic >= 0 && ic <= 2) ? std::hypot(gu - xo, gv - yo) : 999.99F;
    const float d = std::min({dP, dQ, dN});
    if (d < best) {
      best = d;
      at = j + 1;
    }
  }
  int ist = 0;
  // The reference stores the line's number in place of u; SECPNT works out the coordinates on each
  // read.
  if (at > 0) INSPNT(k, at, static_cast<float>(L), 0.0F, 10.0F, ist);
}

// Removes the ordinary interior points lying within 0.005 of the guide
// line's point: the reference takes their place.
void insertion_drop_near_guide(int k, float gu, float gv) {
  HullGeometry& h = cmp().hull;
  bool again = true;
  while (again) {
    again = false;
    for (int j = 2; j <= h.NPT(k) - 1; ++j) {
      // Only points of code 0 qualify, and these hold their own coordinates, so SEC can be read
      // directly. Points of code 1 and references stay.
      if (h.SEC(k, j, 3) < 0.9F && std::hypot(h.SEC(k, j, 1) - gu, h.SEC(k, j, 2) - gv) < 0.005F) {
        int ist = 0;
        DELPNT(k, j, ist);
        again = true;
        break;
      }
    }
  }
}

}  // namespace

void STAADD(float X, bool& ADDED) {
  ADDED = false;
  const HullGeometry& h = cmp().hull;
  for (int k = 1; k <= h.NST; ++k)
    if (std::fabs(X - h.XST(k)) < 0.0005F) return;
  if (h.NST >= kMaxStations) return;
  ADDED = true;
  INSSTN(X);
}

void INSSTN(float X) {
  HullGeometry& h = cmp().hull;
  if (h.NST < 1 || h.NST >= kMaxStations) return;
  int k = 0;
  // The shift comes before ENDSEC, which expects the new station in slot 1 and its neighbour in
  // slot 2.
  if (X < h.XST(1)) {
    insertion_shift_up(1);
    k = 1;
    if (X < h.body.BOX_X0)
      insertion_degenerate(k, X);
    else
      ENDSEC(X, 0);
  } else if (X > h.XST(h.NST)) {
    // The count goes up first because ENDSEC finds the new station at NST and its neighbour at NST
    // - 1.
    ++h.NST;
    k = h.NST;
    if (X > h.body.BOX_X0 + h.body.BOX_LX)
      insertion_degenerate(k, X);
    else
      ENDSEC(X, 1);
  } else {
    // Finds the first station at or beyond X, whose slot the new one takes over. Among stations at
    // 0, 10, 20, X = 12 gives k = 3; 20 moves to slot 4 and INTSEC works between slots 2 and 4.
    for (int i = 2; i <= h.NST; ++i) {
      if (X <= h.XST(i)) {
        k = i;
        break;
      }
    }
    if (k == 0) return;  // X on the only station
    insertion_shift_up(k);
    h.XST(k) = 0.0F;
    h.NPT(k) = 0;
    for (int j = 1; j <= kMaxSectionPoints; ++j)
      for (int c = 1; c <= 3; ++c) h.SEC(k, j, c) = 0.0F;
    INTSEC(k, X);
  }

  PRFTRM(k);

  for (int L = 1; L <= kMaxGuideLines; ++L) {
    float gu = 0.0F, gv = 0.0F;
    int status = 0;
    GLNPNT(L, h.XST(k), gu, gv, status);
    if (status != 0) continue;
    if (h.NPT(k) >= 2) insertion_thread_guide(k, L, gu, gv);
    insertion_drop_near_guide(k, gu, gv);
  }

  int ist = 0;
  CLNSEC(k, ist);
  // SEC can be read directly, since slot 1 holds no reference: guide lines are inserted from slot
  // 2 on. The added point lies at the same height as the old first one.
  if (h.SEC(k, 1, 1) > 0.0F) INSPNT(k, 1, 0.0F, h.SEC(k, 1, 2), 0.0F, ist);
}

void PRFTRM(int K) {
  HullGeometry& h = cmp().hull;
  if (K < 1 || K > h.NST) return;
  std::array<float, kMaxProfileHeights> H{};
  const int n = insertion_profile_heights(h.XST(K), H);
  if (n < 1 || n > 3) return;
  if (n > 1) SORTUP(n, H);
  // Lowers a first point that starts above the lowest crossing onto it. The trim functions then
  // find it at H1 and count it, which lets their deletions go ahead.
  if (h.NPT(K) >= 1 && insertion_ordinary(K, 1)) {
    const InsertionPoint p = insertion_read(K, 1);
    if (p.u < 0.0005F && p.v >= H[0]) insertion_set(K, 1, H[0], 1.0F);
  }
  if (n == 1) insertion_trim_one(K, H[0]);
  if (n == 2) insertion_trim_two(K, H[0], H[1]);
  if (n == 3) insertion_trim_three(K, H[0], H[1], H[2]);
}

void SORTUP(int N, std::span<float> A) {
  if (N <= 1) return;
  // Sweeps of neighbour swaps until one sweep changes nothing. Only the first N entries are
  // touched, so unused heights behind them do not mix in.
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(N); ++i) {
      if (A[i] > A[i + 1]) {
        std::swap(A[i], A[i + 1]);
        swapped = true;
      }
    }
  }
}

}  // namespace tendra::compartment
