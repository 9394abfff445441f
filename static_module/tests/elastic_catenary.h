// Test helper: the elastic catenary of a line hanging freely between its
// ends, the closed form the statics runs of mooring lines and inclined
// risers are checked against.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace tendra::test {

// Horizontal and vertical span of an elastic catenary of unstretched length
// L0, weight w per unstretched length and axial stiffness EA whose upper
// end carries the tension components H (horizontal) and V (vertical), the
// lower end V - w L0; with their derivatives by H and V.
struct CatenarySpan {
  double X, Z, XH, XV, ZH, ZV;
};
inline CatenarySpan elastic_catenary(double H, double V, double L0, double w, double EA) {
  const double a = V / H, b = (V - w * L0) / H;
  const double ra = std::sqrt(1.0 + a * a), rb = std::sqrt(1.0 + b * b);
  CatenarySpan s{};
  s.X = H * L0 / EA + H / w * (std::asinh(a) - std::asinh(b));
  s.Z = (V * L0 - 0.5 * w * L0 * L0) / EA + H / w * (ra - rb);
  s.XH = L0 / EA + (std::asinh(a) - std::asinh(b) - a / ra + b / rb) / w;
  s.XV = (1.0 / ra - 1.0 / rb) / w;
  s.ZH = s.XV;
  s.ZV = L0 / EA + (a / ra - b / rb) / w;
  return s;
}

// The end forces (H, V) of the elastic catenary that spans X across and Z
// up, by Newton's method from (H0, V0).
inline std::array<double, 2> catenary_end_force(double X, double Z, double L0, double w, double EA,
                                                double H0, double V0) {
  double H = H0, V = V0;
  for (int it = 0; it < 100; ++it) {
    const CatenarySpan s = elastic_catenary(H, V, L0, w, EA);
    const double rx = X - s.X, rz = Z - s.Z, det = s.XH * s.ZV - s.XV * s.ZH;
    const double dH = (s.ZV * rx - s.XV * rz) / det, dV = (s.XH * rz - s.ZH * rx) / det;
    H = std::max(H + dH, 0.5 * H);
    V += dV;
    if (std::abs(dH) + std::abs(dV) < 1e-9 * w * L0) break;
  }
  return {H, V};
}

}  // namespace tendra::test
