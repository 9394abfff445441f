/*
 * Shrinks the polygon in cmp() by repeatedly scanning for the smallest triangle, closing the gap
 * and refreshing the measures on both sides of it. The count runs in n, and NW is written only at
 * the end.
 */
#include "bodies/compartments/polygon_thinning.h"

#include <array>
#include <cmath>

#include "bodies/compartments/compartment_data.h"

namespace tendra::compartment {
namespace {

// Twice the area of the triangle of vertices v - 1, v, v + 1.
float thinning_significance(const WorkPolygon& w, int v) {
  return std::fabs((w.YW(v + 1) - w.YW(v)) * (w.XW(v - 1) - w.XW(v)) -
                   (w.XW(v + 1) - w.XW(v)) * (w.YW(v - 1) - w.YW(v)));
}

}  // namespace

void THINWP(int NT, int MODE, int& IFLG1, int& IFLG2) {
  (void)MODE;
  IFLG1 = 0;
  IFLG2 = 0;
  WorkPolygon& w = cmp().poly;
  int n = w.NW;
  if (n < 3 || n > kWorkPolygonSize || NT >= n) {
    IFLG2 = -1;
    return;
  }
  std::array<float, kWorkPolygonSize + 1> s{};
  for (int v = 2; v <= n - 1; ++v) s[static_cast<std::size_t>(v)] = thinning_significance(w, v);
  for (;;) {
    int best = 0;
    float least = 9999.9F;
    for (int v = 3; v <= n - 1; ++v) {
      if (s[static_cast<std::size_t>(v)] < least) {
        least = s[static_cast<std::size_t>(v)];
        best = v;
      }
    }
    if (n <= NT) break;
    // With NT below 3 the loop also ends here, once three vertices are left and the scan has no
    // candidates.
    if (best == 0) {
      IFLG1 = -1;
      break;
    }
    // The measures shift along with the vertices, so s[k] keeps belonging to vertex k.
    for (int k = best; k < n; ++k) {
      w.XW(k) = w.XW(k + 1);
      w.YW(k) = w.YW(k + 1);
      s[static_cast<std::size_t>(k)] = s[static_cast<std::size_t>(k + 1)];
    }
    w.XW(n) = 0.0F;
    w.YW(n) = 0.0F;
    --n;
    s[static_cast<std::size_t>(best - 1)] = thinning_significance(w, best - 1);
    // If best now equals n, the fixed last vertex has moved there; it has no right neighbour to
    // measure with.
    if (best < n) s[static_cast<std::size_t>(best)] = thinning_significance(w, best);
  }
  w.NW = n;
}

}  // namespace tendra::compartment
