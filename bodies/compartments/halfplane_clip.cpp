#include "bodies/compartments/halfplane_clip.h"

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/near_equality.h"
#include "bodies/compartments/planar_primitives.h"

namespace tendra::compartment {
namespace {

struct HalfPlaneLine {
  double x0 = 0.0, y0 = 0.0, dx = 0.0, dy = 0.0;
};

// Across the line: 0 on it, otherwise the side of x (modes 2, 4) or y
// (modes 1, 3) against the line's value c there.
int halfplane_compare(int MODE, float w, float c) {
  if (RNEAR(w, c)) return 0;
  const bool across = MODE == 2 || MODE == 4;
  if (w > c) return across ? MODE - 3 : 2 - MODE;
  return across ? 3 - MODE : MODE - 2;
}

int halfplane_side(const HalfPlaneLine& l, int MODE, float x, float y) {
  const bool level = MODE == 1 || MODE == 3;
  const bool across = MODE == 2 || MODE == 4;
  if (RNEAR(static_cast<float>(l.dx), 0.0F)) {
    return across ? halfplane_compare(MODE, x, static_cast<float>(l.x0)) : -1;
  }
  if (RNEAR(static_cast<float>(l.dy), 0.0F)) {
    return level ? halfplane_compare(MODE, y, static_cast<float>(l.y0)) : -1;
  }
  if (level) {
    const double s = l.dy / l.dx;
    return halfplane_compare(MODE, y, static_cast<float>(l.y0 - s * l.x0 + s * x));
  }
  if (across) {
    const double s = l.dx / l.dy;
    return halfplane_compare(MODE, x, static_cast<float>(l.x0 - s * l.y0 + s * y));
  }
  return -1;
}

// Output count of a clip against l, without writing anything.
int halfplane_output_count(const WorkPolygon& w, const HalfPlaneLine& l, int MODE) {
  int prev = halfplane_side(l, MODE, w.XW(1), w.YW(1));
  int count = prev < 0 ? 1 : 0;
  for (int j = 1; j <= w.NW; ++j) {
    const int cur = halfplane_side(l, MODE, w.XW(j), w.YW(j));
    if (cur == 1)
      count += prev == -1 ? 2 : 1;
    else if (cur == 0)
      count += 1;
    else if (prev == 1)
      count += 1;
    prev = cur;
  }
  return count;
}

}  // namespace

int SIDEHP(int MODE, int J) {
  CompartmentData& d = cmp();
  const HalfPlaneLine l{d.clip.X0, d.clip.Y0, d.clip.DX, d.clip.DY};
  return halfplane_side(l, MODE, d.poly.XW(J), d.poly.YW(J));
}

void EDGEHP(int J, float& XI, float& YI) {
  CompartmentData& d = cmp();
  const ClipLine& c = d.clip;
  int ic = 0;
  SEGXL1(static_cast<float>(c.X0), static_cast<float>(c.Y0), static_cast<float>(c.X0 + c.DX),
         static_cast<float>(c.Y0 + c.DY), d.poly.XW(J), d.poly.YW(J), d.poly.XW(J + 1),
         d.poly.YW(J + 1), XI, YI, ic);
}

void CLIPHP(float X1, float Y1, float X2, float Y2, int MODE, int& IST, int LISTM, int K) {
  CompartmentData& d = cmp();
  WorkPolygon& w = d.poly;
  if (w.NW <= 0 || w.NW > kWorkPolygonSize || !RNEAR(w.XW(1), w.XW(w.NW)) ||
      !RNEAR(w.YW(1), w.YW(w.NW))) {
    IST = -4;
    return;
  }
  if (MODE < 1 || MODE > 4) {
    IST = -3;
    return;
  }
  if (RNEAR(X1, X2) && RNEAR(Y1, Y2)) {
    IST = -2;
    return;
  }
  if ((RNEAR(X1, X2) && (MODE == 1 || MODE == 3)) || (RNEAR(Y1, Y2) && (MODE == 2 || MODE == 4))) {
    IST = -1;
    return;
  }
  const HalfPlaneLine line{X1, Y1, static_cast<double>(X2) - X1, static_cast<double>(Y2) - Y1};
  const bool record = LISTM == 1;
  // Counted before anything is written: the output buffer and the crossing
  // list are fixed arrays.
  if ((record && (K < 1 || K > kMaxStations)) ||
      halfplane_output_count(w, line, MODE) > kWorkPolygonSize) {
    IST = -5;
    return;
  }
  IST = 0;

  ClipLine& c = d.clip;
  c.X0 = line.x0;
  c.Y0 = line.y0;
  c.DX = line.dx;
  c.DY = line.dy;
  c.XO.fill(0.0F);
  c.YO.fill(0.0F);
  int n = 0;
  const auto append = [&](float x, float y) {
    ++n;
    c.XO[static_cast<std::size_t>(n - 1)] = x;
    c.YO[static_cast<std::size_t>(n - 1)] = y;
  };
  const auto note = [&](float x, float y) {
    if (!record || d.cross.NCA(K) >= kMaxCrossings) return;
    const int m = ++d.cross.NCA(K);
    d.cross.PA(K, 1, m) = x;
    d.cross.PA(K, 2, m) = y;
  };

  int prev = SIDEHP(MODE, 1);
  // Slot 1 is kept for the last point when the polygon starts outside, so
  // that the result closes again.
  const bool close = prev < 0;
  if (close) n = 1;
  for (int j = 1; j <= w.NW; ++j) {
    const int cur = SIDEHP(MODE, j);
    if (cur == 1) {
      if (prev == -1) {
        EDGEHP(j - 1, c.XI, c.YI);
        note(c.XI, c.YI);
        append(c.XI, c.YI);
      }
      append(w.XW(j), w.YW(j));
    } else if (cur == 0) {
      note(w.XW(j), w.YW(j));
      append(w.XW(j), w.YW(j));
    } else if (prev == 1) {
      EDGEHP(j - 1, c.XI, c.YI);
      note(c.XI, c.YI);
      append(c.XI, c.YI);
    }
    prev = cur;
  }
  w.NW = n;
  if (close) {
    c.XO[0] = c.XO[static_cast<std::size_t>(n - 1)];
    c.YO[0] = c.YO[static_cast<std::size_t>(n - 1)];
  }
  for (int j = 1; j <= n; ++j) {
    w.XW(j) = c.XO[static_cast<std::size_t>(j - 1)];
    w.YW(j) = c.YO[static_cast<std::size_t>(j - 1)];
  }
}

}  // namespace tendra::compartment
