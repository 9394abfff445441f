// The drag's share of the tangent of a time step against central
// differences of the element's own Morison load (lumped and consistent,
// bars and beams, wet and crossing the waterline), in the element's own
// axes turned arbitrarily against the global ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fem/kernels/formation_context.h"
#include "fem/time_step_contributions.h"

namespace tendra::drag_tangent_test {
namespace {

using V = std::vector<double>;

// The rows of T are the element axes: a rotation about z by a, then about
// the new y by b, then about the new x by c.
V rotation(double a, double b, double c) {
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const double cc = std::cos(c), sc = std::sin(c);
  // R = Rz(a) Ry(b) Rx(c); T = R^T, stored by columns.
  const double R[3][3] = {{ca * cb, ca * sb * sc - sa * cc, ca * sb * cc + sa * sc},
                          {sa * cb, sa * sb * sc + ca * cc, sa * sb * cc - ca * sc},
                          {-sb, cb * sc, cb * cc}};
  V T(9);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) T[i + 3 * j] = R[j][i];
  }
  return T;
}

struct Case {
  const char* name;
  int kind;     // bar or beam
  int lumped;   // 1 ELLUMP, 0 ELCO12
  int isurf;    // 4: no waterline extrapolation
  int model;    // 1 cross-flow, 2 independent directions
  Submergence sub;
  std::array<float, 3> quad, lin;
};

// The Morison load vector of the element for the relative velocities v
// (both nodes, global).
V morison_load(ElementLoadInput in, const Case& c, const V& v) {
  const V acc1{0.3, -0.2, 0.1}, acc2{-0.1, 0.4, 0.2};
  in.vrel1 = std::span<const double>(v.data(), 3);
  in.vrel2 = std::span<const double>(v.data() + 3, 3);
  in.acc1 = acc1, in.acc2 = acc2;
  V G(12, 0.0), H(12, 0.0), emom(6, 0.0);
  if (c.lumped == 1) {
    ELLUMP(0, 1, in, G, H);
  } else {
    int ierr = 0;
    ELCO12(0, 1, in, 2, c.isurf, emom, G, H, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  return H;
}

TEST(DragTangent, IsTheSymmetricPartOfTheLoadsDerivativeInTheVelocities) {
  const Submergence wet{2, 1.0f, 1.0f}, end1_lower{1, 1.0f, 0.5f}, end2_lower{-1, 0.25f, 1.0f};
  const std::array<float, 3> quad{0.4f, 1.3f, 0.9f}, none{0.0f, 0.0f, 0.0f},
      lin{0.05f, 0.2f, 0.1f};
  const Case cases[] = {
      {"bar lumped", kElementBar, 1, 0, 1, wet, quad, none},
      {"bar lumped, half-wet end", kElementBar, 1, 0, 1, end1_lower, quad, lin},
      {"bar consistent", kElementBar, 0, 0, 1, wet, quad, none},
      {"bar crossing, end 1 lower", kElementBar, 0, 0, 1, end1_lower, quad, lin},
      {"bar crossing, end 2 lower", kElementBar, 0, 0, 1, end2_lower, quad, none},
      {"bar crossing, no extrapolation", kElementBar, 0, 4, 1, end1_lower, quad, none},
      {"bar, directions apart", kElementBar, 0, 0, 2, wet, quad, lin},
      {"beam consistent", kElementBeam, 0, 0, 1, wet, quad, lin},
      {"beam crossing", kElementBeam, 0, 0, 2, end2_lower, quad, none},
  };
  const V T = rotation(0.7, -0.4, 1.1);
  const V v{0.8, -1.1, 0.5, -0.3, 0.9, 1.4};
  for (const Case& c : cases) {
    ElementLoadInput in;
    in.kind = c.kind;
    in.model = c.model;
    in.rho = 1.025f;
    in.T = T;
    in.length = 7.5;
    in.fk_area = 0.05f;
    in.added = {0.0f, 0.06f, 0.06f};
    in.quad_drag = c.quad;
    in.lin_drag = c.lin;
    in.hydro = in.gravity = c.sub;
    in.s = 1.0f;
    in.vrel1 = std::span<const double>(v.data(), 3);
    in.vrel2 = std::span<const double>(v.data() + 3, 3);
    const V acc(3, 0.0);
    in.acc1 = in.acc2 = acc;
    const int d = c.kind == kElementBeam ? 6 : 3, n = 2 * d;
    V D(144, -9.0);
    morison_drag_tangent(in, c.lumped, c.isurf, D);
    // dH/dv by central differences, the velocities' six columns.
    V fd(static_cast<std::size_t>(n) * n, 0.0);
    const double h = 1e-6;
    for (int b = 0; b < 6; ++b) {
      V up = v, down = v;
      up[b] += h, down[b] -= h;
      const V hu = morison_load(in, c, up), hd = morison_load(in, c, down);
      const int col = (b / 3) * d + b % 3;
      for (int i = 0; i < n; ++i) fd[i + n * col] = (hu[i] - hd[i]) / (2 * h);
    }
    double scale = 0.0;
    for (double x : fd) scale = std::max(scale, std::abs(x));
    ASSERT_GT(scale, 0.1) << c.name;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const bool translations = i % d < 3 && j % d < 3;
        const double want = translations ? 0.5 * (fd[i + n * j] + fd[j + n * i]) : 0.0;
        EXPECT_NEAR(D[i + n * j], want, 1e-7 * scale) << c.name << " row " << i << " col " << j;
      }
    }
  }
}

TEST(DragTangent, IsZeroWithoutDragOrWater) {
  const V T = rotation(0.3, 0.2, -0.5), v{0.8, -1.1, 0.5, -0.3, 0.9, 1.4}, acc(3, 0.0);
  for (const bool dry : {true, false}) {
    ElementLoadInput in;
    in.kind = kElementBar;
    in.T = T;
    in.length = 3.0;
    in.quad_drag = dry ? std::array<float, 3>{1.0f, 1.0f, 1.0f} : std::array<float, 3>{};
    in.hydro = dry ? Submergence{0, 0.0f, 0.0f} : Submergence{2, 1.0f, 1.0f};
    in.vrel1 = std::span<const double>(v.data(), 3);
    in.vrel2 = std::span<const double>(v.data() + 3, 3);
    in.acc1 = in.acc2 = acc;
    for (const int lumped : {0, 1}) {
      V D(36, 5.0);
      morison_drag_tangent(in, lumped, 0, D);
      for (double x : D) EXPECT_EQ(x, 0.0) << (dry ? "dry" : "no drag") << " " << lumped;
    }
  }
}

}  // namespace
}  // namespace tendra::drag_tangent_test
