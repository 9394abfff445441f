/*
 * Keeps the hull's station table and turns its entries into coordinates. A section point is either
 * stored outright or refers to a guide line or longitudinal curve, and SECPNT hides the difference
 * by asking GLNPNT or LCVPNT for the position at the station's x. STADEL, INSPNT and DELPNT shift
 * the entries so that they stay without gaps, and CLNSEC uses the last of these to thin out a
 * section. All of them work on the one shared hull, so indices held by a caller go stale after an
 * insertion or deletion.
 */
#include "bodies/compartments/station_table.h"

#include <array>
#include <cmath>
#include <limits>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/planes.h"

namespace tendra::compartment {
namespace {

// Nearest integer, halves away from zero; values beyond the int range end
// up at its limits rather than wrapping.
int station_nearest_int(float x) {
  const double r = std::round(static_cast<double>(x));
  // Written as a negation so that NaN lands here too; casting it, or a value out of range, to int
  // would be undefined.
  if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();
  if (r > 2147483647.0) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

struct StationPoint {
  float u = 0.0F, v = 0.0F;
  int kind = 0;
};

// A point as CLNSEC judges it: a point that cannot be read has kind -1 and
// so is never removed.
StationPoint station_point_read(int i, int j) {
  StationPoint p;
  p.kind = -1;
  int status = 0;
  SECPNT(i, j, p.u, p.v, p.kind, status);
  return p;
}

}  // namespace

// For codes 10 and 11 the first stored value is the number of the line or curve, not a coordinate.
// Codes above 11 leave the status at -1 and the other outputs as they were.
void SECPNT(int i, int j, float& u, float& v, int& code, int& status) {
  status = -1;
  HullGeometry& h = cmp().hull;
  if (i < 1 || i > h.NST || j < 1 || j > h.NPT(i)) return;
  const int stored = station_nearest_int(h.SEC(i, j, 3));
  if (stored < 10) {
    u = h.SEC(i, j, 1);
    v = h.SEC(i, j, 2);
    code = stored;
    status = 0;
  } else if (stored == 10) {
    const int k = station_nearest_int(h.SEC(i, j, 1));
    GLNPNT(k, h.XST(i), u, v, status);
    if (k >= 1 && k <= h.NGL) code = h.GLCOD(k);
  } else if (stored == 11) {
    const int k = station_nearest_int(h.SEC(i, j, 1));
    bool notfound = true;
    // A curve may cross the station several times; the reference height 0 picks the crossing
    // nearest to it.
    LCVPNT(k, h.XST(i), 0.0F, u, v, notfound);
    code = 1;
    status = notfound ? -1 : 0;
  }
}

void GLNPNT(int k, float x, float& u, float& v, int& status) {
  u = 0.0F;
  v = 0.0F;
  status = -1;
  const HullGeometry& h = cmp().hull;
  if (k < 1 || k > h.NGL) return;
  const int n = h.NGP(k);
  // Both ends count as on the line, and the test relies on its points running in ascending x.
  // Outside, the zeros set above are returned.
  if (n < 2 || !(h.GL(k, 1, 1) <= x && x <= h.GL(k, n, 1))) return;
  status = 0;
  if (n == 2) {
    u = RLINT(h.GL(k, 1, 1), x, h.GL(k, 2, 1), h.GL(k, 1, 2), h.GL(k, 2, 2));
    v = RLINT(h.GL(k, 1, 1), x, h.GL(k, 2, 1), h.GL(k, 1, 3), h.GL(k, 2, 3));
    return;
  }
  // The columns of one guide line are strided in GL; TABINT wants them
  // contiguous.
  std::array<float, kMaxGuidePoints> xs{}, us{}, vs{};
  for (int j = 1; j <= n; ++j) {
    xs[static_cast<std::size_t>(j - 1)] = h.GL(k, j, 1);
    us[static_cast<std::size_t>(j - 1)] = h.GL(k, j, 2);
    vs[static_cast<std::size_t>(j - 1)] = h.GL(k, j, 3);
  }
  u = TABINT(n, xs, us, x);
  v = TABINT(n, xs, vs, x);
}

void LCVPNT(int k, float x, float vref, float& u, float& v, bool& notfound) {
  notfound = true;
  const HullGeometry& h = cmp().hull;
  if (k >= 1 && k <= h.NLC) {
    u = h.ULC(k);
    float best = 999.999F;
    for (int j = 1; j <= h.NLP(k) - 1; ++j) {
      float xc = 0.0F, yc = 0.0F, zc = 0.0F;
      int status = 0;
      // Cuts the segment with the plane x = const. The whole curve lies at one u, so only the
      // height has to be found.
      SEGPLN(1.0F, 0.0F, 0.0F, x, h.LC(k, j, 1), h.ULC(k), h.LC(k, j, 2), h.LC(k, j + 1, 1),
             h.ULC(k), h.LC(k, j + 1, 2), xc, yc, zc, status);
      if (status < 0) continue;
      notfound = false;
      // With crossings at heights 2 and 7, vref 0 gives 2 and vref 6 gives 7. On equal distances
      // the earlier segment wins.
      if (std::fabs(zc - vref) < best) {
        best = std::fabs(zc - vref);
        v = zc;
      }
    }
  }
  if (notfound) {
    u = 0.0F;
    v = 0.0F;
  }
}

// Holds the end values outside the table and otherwise uses the first interval whose right end
// reaches x. For xs 0, 10, 20 and x = 15 that is the second one.
float TABINT(int n, std::span<const float> xs, std::span<const float> ys, float x) {
  if (n < 1) return 0.0F;
  const auto at = [](std::span<const float> s, int j) {
    return s[static_cast<std::size_t>(j - 1)];
  };
  if (x < at(xs, 1)) return at(ys, 1);
  if (x > at(xs, n)) return at(ys, n);
  for (int j = 2; j <= n; ++j)
    if (x <= at(xs, j)) return RLINT(at(xs, j - 1), x, at(xs, j), at(ys, j - 1), at(ys, j));
  // Reached with a single point when x lies exactly on it.
  return at(ys, n);
}

void STADEL(int j, int& status) {
  HullGeometry& h = cmp().hull;
  status = -1;
  if (h.NST <= 0 || j < 1 || j > h.NST) return;
  // Runs upwards so that each station is read before it is overwritten; deleting 2 of 4 moves 3 to
  // 2 and 4 to 3, and slot 4 is then cleared.
  for (int i = j; i < h.NST; ++i) {
    h.XST(i) = h.XST(i + 1);
    h.NPT(i) = h.NPT(i + 1);
    for (int p = 1; p <= kMaxSectionPoints; ++p)
      for (int c = 1; c <= 3; ++c) h.SEC(i, p, c) = h.SEC(i + 1, p, c);
  }
  h.XST(h.NST) = 0.0F;
  h.NPT(h.NST) = 0;
  for (int p = 1; p <= kMaxSectionPoints; ++p)
    for (int c = 1; c <= 3; ++c) h.SEC(h.NST, p, c) = 0.0F;
  --h.NST;
  status = 0;
}

void INSPNT(int I, int J, float U, float V, float CODE, int& IST) {
  HullGeometry& h = cmp().hull;
  IST = -1;
  if (I < 1 || I > h.NST) return;
  const int n = h.NPT(I);
  // J = n + 1 is allowed and appends.
  if (n >= kMaxSectionPoints || J < 1 || J > n + 1) return;
  // Starts from the last point, as going upwards would copy point J over all those after it.
  for (int p = n; p >= J; --p)
    for (int c = 1; c <= 3; ++c) h.SEC(I, p + 1, c) = h.SEC(I, p, c);
  h.SEC(I, J, 1) = U;
  h.SEC(I, J, 2) = V;
  h.SEC(I, J, 3) = CODE;
  h.NPT(I) = n + 1;
  IST = 0;
}

void DELPNT(int I, int J, int& IST) {
  HullGeometry& h = cmp().hull;
  IST = -1;
  if (I < 1 || I > h.NST) return;
  const int n = h.NPT(I);
  if (J < 1 || J > n) return;
  for (int p = J; p < n; ++p)
    for (int c = 1; c <= 3; ++c) h.SEC(I, p, c) = h.SEC(I, p + 1, c);
  // The freed last slot is zeroed, so no old point remains beyond NPT.
  for (int c = 1; c <= 3; ++c) h.SEC(I, n, c) = 0.0F;
  h.NPT(I) = n - 1;
  IST = 0;
}

// Slides a window of three neighbours a, b, c along the section and judges the middle one, so the
// first and last points are never removed. After a deletion the neighbours have changed and the
// scan starts again; each restart costs a point, so it ends.
void CLNSEC(int I, int& IST) {
  HullGeometry& h = cmp().hull;
  IST = -1;
  if (I < 1 || I > h.NST || h.NPT(I) < 3) return;
  IST = 0;
  bool restart = true;
  while (restart) {
    restart = false;
    StationPoint a = station_point_read(I, 1);
    StationPoint b = station_point_read(I, 2);
    for (int j = 3; j <= h.NPT(I); ++j) {
      const StationPoint c = station_point_read(I, j);
      bool drop = false;
      if (b.kind == 0) {
        // Twice the area of the triangle ABC.
        const float area2 = (a.u - b.u) * (c.v - b.v) - (a.v - b.v) * (c.u - b.u);
        // Drops b when it lies on the line through its neighbours or within 0.002 of one of them.
        // For (0, 0), (1, 0), (2, 0) the area is 0 and the middle point goes.
        drop = std::fabs(area2) <= 1e-6F || std::hypot(c.u - b.u, c.v - b.v) < 0.002F ||
               std::hypot(a.u - b.u, a.v - b.v) < 0.002F;
      }
      if (drop) {
        int ist = 0;
        DELPNT(I, j - 1, ist);
        restart = true;
        break;
      }
      a = b;
      b = c;
    }
  }
}

}  // namespace tendra::compartment
