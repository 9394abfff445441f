#include "bodies/compartments/halfplane_clip.h"

#include <array>
#include <span>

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

// The line's form decided once per clip: its sides are then read for every
// vertex without repeating the tests.
struct HalfPlaneForm {
  HalfPlaneLine l;
  int MODE = 0;
  int kind = 0;  // 0 no side, 1 compare x with x0, 2 compare y with y0, 3 y on the line, 4 x
  double s = 0.0;
};

HalfPlaneForm halfplane_form(const HalfPlaneLine& l, int MODE) {
  const bool level = MODE == 1 || MODE == 3;
  const bool across = MODE == 2 || MODE == 4;
  HalfPlaneForm f{l, MODE, 0, 0.0};
  if (RNEAR(static_cast<float>(l.dx), 0.0F)) {
    f.kind = across ? 1 : 0;
  } else if (RNEAR(static_cast<float>(l.dy), 0.0F)) {
    f.kind = level ? 2 : 0;
  } else if (level) {
    f.kind = 3;
    f.s = l.dy / l.dx;
  } else if (across) {
    f.kind = 4;
    f.s = l.dx / l.dy;
  }
  return f;
}

int halfplane_side(const HalfPlaneForm& f, float x, float y) {
  const HalfPlaneLine& l = f.l;
  switch (f.kind) {
    case 1:
      return halfplane_compare(f.MODE, x, static_cast<float>(l.x0));
    case 2:
      return halfplane_compare(f.MODE, y, static_cast<float>(l.y0));
    case 3:
      return halfplane_compare(f.MODE, y, static_cast<float>(l.y0 - f.s * l.x0 + f.s * x));
    case 4:
      return halfplane_compare(f.MODE, x, static_cast<float>(l.x0 - f.s * l.y0 + f.s * y));
    default:
      return -1;
  }
}

int halfplane_side(const HalfPlaneLine& l, int MODE, float x, float y) {
  return halfplane_side(halfplane_form(l, MODE), x, y);
}

// Output count of a clip from the sides of the vertices, without writing
// anything.
int halfplane_output_count(std::span<const signed char> side, int NW) {
  int prev = side[0];
  int count = prev < 0 ? 1 : 0;
  for (int j = 1; j <= NW; ++j) {
    const int cur = side[static_cast<std::size_t>(j - 1)];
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
  const HalfPlaneForm form = halfplane_form(line, MODE);
  std::array<signed char, kWorkPolygonSize> side{};
  for (int j = 1; j <= w.NW; ++j)
    side[static_cast<std::size_t>(j - 1)] =
        static_cast<signed char>(halfplane_side(form, w.XW(j), w.YW(j)));
  // Counted before anything is written: the output buffer and the crossing
  // list are fixed arrays.
  if ((record && (K < 1 || K > kMaxStations)) ||
      halfplane_output_count(side, w.NW) > kWorkPolygonSize) {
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

  int prev = side[0];
  // Slot 1 is kept for the last point when the polygon starts outside, so
  // that the result closes again.
  const bool close = prev < 0;
  if (close) n = 1;
  for (int j = 1; j <= w.NW; ++j) {
    const int cur = side[static_cast<std::size_t>(j - 1)];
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
