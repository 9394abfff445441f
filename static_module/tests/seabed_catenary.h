// Test helper: the elastic catenary of a line resting on a frictionless
// seabed, the closed form the statics runs of mooring lines are checked
// against.
#pragma once

#include <algorithm>
#include <cmath>

namespace tendra::test {

// The elastic catenary of a line resting on a frictionless seabed from its
// anchor at (xa, zb) to its top at (xt, zt): horizontal tension H and
// hanging (unstretched) length s from
//   xt - xa = (L - s)(1 + H/EA) + (H/w) asinh(w s/H) + H s/EA,
//   zt - zb = (H/w)(sqrt(1 + (w s/H)^2) - 1) + w s^2/(2 EA),
// solved by Newton's method from the horizontal tension H0 the model was
// laid out for.
struct SeabedCatenary {
  double w, ea, length;
  double H = 0.0, hanging = 0.0, xa = 0.0, zb = 0.0;

  void solve(double x_anchor, double z_bottom, double xt, double zt, double H0) {
    xa = x_anchor, zb = z_bottom;
    const double span = xt - xa, h = zt - zb;
    const auto residual = [&](double Hx, double s, double r[2]) {
      const double q = w * s / Hx;
      r[0] = (length - s) * (1 + Hx / ea) + Hx / w * std::asinh(q) + Hx * s / ea - span;
      r[1] = Hx / w * (std::sqrt(1 + q * q) - 1) + w * s * s / (2 * ea) - h;
    };
    H = H0, hanging = std::sqrt(h * h + 2 * h * H / w);
    for (int it = 0; it < 100; ++it) {
      double r[2], rh[2], rs[2];
      residual(H, hanging, r);
      const double dh = 1e-7 * H, ds = 1e-7 * hanging;
      residual(H + dh, hanging, rh);
      residual(H, hanging + ds, rs);
      const double a = (rh[0] - r[0]) / dh, b = (rs[0] - r[0]) / ds;
      const double c = (rh[1] - r[1]) / dh, d = (rs[1] - r[1]) / ds;
      const double det = a * d - b * c;
      H -= (d * r[0] - b * r[1]) / det;
      hanging -= (a * r[1] - c * r[0]) / det;
    }
  }
  double laid() const { return length - hanging; }
  double touchdown() const { return xa + laid() * (1 + H / ea); }
  double top_tension() const { return std::hypot(H, w * hanging); }
  // Tension and position at the unstretched arc length a from the anchor.
  double tension(double a) const { return std::hypot(H, w * std::max(a - laid(), 0.0)); }
  void position(double a, double& x, double& z) const {
    const double s = a - laid();
    if (s <= 0.0) {
      x = xa + a * (1 + H / ea), z = zb;
      return;
    }
    const double q = w * s / H;
    x = touchdown() + H / w * std::asinh(q) + H * s / ea;
    z = zb + H / w * (std::sqrt(1 + q * q) - 1) + w * s * s / (2 * ea);
  }
};

}  // namespace tendra::test
