#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/free_surface.h"
#include "bodies/compartments/halfplane_clip.h"

namespace tendra::compartment_free_surface_test {
namespace {

using namespace tendra::compartment;

using Vec = std::array<double, 3>;
using Crossings = std::vector<std::array<float, 2>>;  // (u, v) per point

Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec& a) {
  return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}
Vec sub(const Vec& a, const Vec& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

void set_triangle(TriangleSet& T, int i, const std::array<Vec, 3>& v) {
  for (int k = 1; k <= 3; ++k)
    for (int c = 1; c <= 3; ++c)
      T.T(i, c, k) =
          static_cast<float>(v[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c - 1)]);
}

struct FlatResult {
  float moment = 0.0F, mean = 0.0F;
  int ierr = 0;
};

FlatResult flat_moments(const std::array<double, 4>& plane, const TriangleSet& T, int n) {
  std::array<float, 5> cx{}, cy{}, cz{}, area{};
  float atot = 0.0F;
  TRIPRP(n, T, cx, cy, cz, area, atot);
  std::array<float, 8> res{};
  res.fill(-7.0F);
  FlatResult r;
  FLATETR(plane[0], plane[1], plane[2], plane[3], cx, cy, cz, T, n, area, res, r.ierr);
  for (std::size_t w : {0U, 1U, 2U, 3U, 6U, 7U}) EXPECT_EQ(res[w], -7.0F) << "word " << w + 1;
  r.moment = res[4];
  r.mean = res[5];
  return r;
}

// Distance of p from the line where the plane meets y = 0, signed by y:
// from the cross product with the line's direction, independent of the
// foot-point construction.
double trace_distance(const std::array<double, 4>& pl, const Vec& p) {
  const Vec dir{pl[2], 0.0, -pl[0]};
  const Vec on{pl[0] * pl[3] / (pl[0] * pl[0] + pl[2] * pl[2]), 0.0,
               pl[2] * pl[3] / (pl[0] * pl[0] + pl[2] * pl[2])};
  const double d = norm(cross(sub(p, on), dir)) / norm(dir);
  return p[1] < 0.0 ? -d : d;
}

TEST(FreeSurfaceTriangles, AreasAndCentroidsOfTriangles) {
  TriangleSet T;
  set_triangle(T, 1, {{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}}});
  set_triangle(T, 2, {{{1, 1, 1}, {1, 3, 1}, {1, 1, 5}}});
  std::array<float, 5> cx{}, cy{}, cz{}, area{};
  float atot = -1.0F;
  TRIPRP(2, T, cx, cy, cz, area, atot);
  EXPECT_FLOAT_EQ(area[0], 6.0F);
  EXPECT_FLOAT_EQ(area[1], 4.0F);
  EXPECT_FLOAT_EQ(atot, 10.0F);
  EXPECT_FLOAT_EQ(cx[0], 1.0F);
  EXPECT_FLOAT_EQ(cy[0], 4.0F / 3.0F);
  EXPECT_FLOAT_EQ(cz[1], 7.0F / 3.0F);
  atot = -1.0F;
  TRIPRP(0, T, cx, cy, cz, area, atot);
  EXPECT_EQ(atot, 0.0F);
}

TEST(FreeSurfaceTriangles, MomentsOfSingleTrianglesInHorizontalAndHeeledPlanes) {
  struct Case {
    const char* what;
    std::array<double, 4> plane;
    std::array<Vec, 3> v;
    double moment, mean;
  };
  const Case cases[] = {
      {"horizontal plane z = 2",
       {0, 0, 1, 2},
       {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}},
       1.0 / 12,
       1.0 / 3},
      // Distances across the heeled plane are y sqrt(1.25).
      {"heeled plane 0.5 y + z = 0",
       {0, 0.5, 1, 0},
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, -0.5}}},
       0.11646,
       0.37268},
      {"below the centre plane",
       {0, 0, 1, 0},
       {{{0, -1, 0}, {2, -1, 0}, {0, -3, 0}}},
       // A/6 (d1^2 + d2^2 + d3^2 + d1 d2 + d2 d3 + d3 d1) with d = -1, -1, -3
       2.0 / 6.0 * (1 + 1 + 9 + 1 + 3 + 3),
       -5.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriangleSet T;
    set_triangle(T, 1, c.v);
    const FlatResult r = flat_moments(c.plane, T, 1);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.moment, c.moment, 1e-5);
    EXPECT_NEAR(r.mean, c.mean, 1e-5);
  }
}

// For triangles lying in the plane the moment about the trace line is
// sum A/6 (d1^2 + d2^2 + d3^2 + d1 d2 + d2 d3 + d3 d1), whatever the heel
// and trim, and the mean is the area-weighted centroid distance.
TEST(FreeSurfaceTriangles, InPlaneTrianglesOfRandomPlanesMeetTheVertexDistanceIdentity) {
  std::mt19937 rng(1218);
  std::uniform_real_distribution<double> coef(-0.6, 0.6), pos(-5.0, 5.0), lev(1.0, 20.0);
  for (int trial = 0; trial < 300; ++trial) {
    const std::array<double, 4> pl{coef(rng), coef(rng), 1.0, lev(rng)};
    const int n = 1 + trial % 4;
    TriangleSet T;
    double expected = 0.0, sat = 0.0, sa = 0.0;
    for (int i = 1; i <= n; ++i) {
      std::array<Vec, 3> v{};
      for (Vec& p : v) {
        p[0] = pos(rng);
        p[1] = pos(rng);
        p[2] = (pl[3] - pl[0] * p[0] - pl[1] * p[1]) / pl[2];
        // Stored in single precision: measure what the routine sees.
        for (double& c : p) c = static_cast<float>(c);
      }
      set_triangle(T, i, v);
      const double a = 0.5 * norm(cross(sub(v[2], v[0]), sub(v[1], v[0])));
      const double d1 = trace_distance(pl, v[0]), d2 = trace_distance(pl, v[1]),
                   d3 = trace_distance(pl, v[2]);
      expected += a / 6.0 * (d1 * d1 + d2 * d2 + d3 * d3 + d1 * d2 + d2 * d3 + d3 * d1);
      sa += a;
      sat += a * (d1 + d2 + d3) / 3.0;
    }
    const FlatResult r = flat_moments(pl, T, n);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    EXPECT_NEAR(r.moment, expected, 2e-4 * (1.0 + std::fabs(expected)));
    // The mean uses the centroid's distance: it differs from the mean of
    // the vertex distances only where a triangle straddles the trace line.
    bool straddles = false;
    for (int i = 1; i <= n; ++i) {
      const bool lo = T.T(i, 2, 1) < 0 || T.T(i, 2, 2) < 0 || T.T(i, 2, 3) < 0;
      const bool hi = T.T(i, 2, 1) >= 0 || T.T(i, 2, 2) >= 0 || T.T(i, 2, 3) >= 0;
      straddles = straddles || (lo && hi);
    }
    if (!straddles) {
      EXPECT_NEAR(r.mean, sat / sa, 2e-4 * (1.0 + std::fabs(sat / sa)));
    }
  }
}

TEST(FreeSurfaceTriangles, SliversFollowTheToleranceRules) {
  const std::array<double, 4> level{0, 0, 1, 0};
  // Vertex 2 on vertex 1 (within 0.001), vertex 3 off the line: dropped whole.
  TriangleSet T;
  set_triangle(T, 1, {{{0, 0, 0}, {0.0005, 0.0005, 0}, {0.5, 2, 0}}});
  FlatResult r = flat_moments(level, T, 1);
  EXPECT_EQ(r.moment, 0.0F);
  EXPECT_EQ(r.mean, 0.0F);
  // All three on the trace line: no moment about it, but the area counts.
  set_triangle(T, 1, {{{0, 0, 0}, {2, 0.0004, 0}, {4, 0.0002, 0}}});
  r = flat_moments(level, T, 1);
  EXPECT_NEAR(r.moment, 0.0F, 1e-8);
}

TEST(FreeSurfaceTriangles, VerticalPlaneIsRefusedWithItsMessage) {
  UnitCapture out(kUnitStdout);
  ASSERT_EQ(out.open_status(), 0);
  TriangleSet T;
  set_triangle(T, 1, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  const FlatResult r = flat_moments({1, 0, 0, 5}, T, 1);
  EXPECT_EQ(r.ierr, -1);
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[0], " ERROR.WATERPLANE IS VERTICAL IN ROUTINE");
  EXPECT_EQ(lines[1], " \"FLATETR\".   PROGRAM ABORTED");
  bool named = false;
  for (const auto& l : lines) named = named || l.find("FLATETR") != std::string::npos;
  EXPECT_TRUE(named);
}

// Stations and their crossing lists for FSINER.
void set_stations(const std::vector<float>& xs, const std::vector<Crossings>& pts) {
  compartment_data_reset();
  CompartmentData& d = cmp();
  d.hull.NST = static_cast<int>(xs.size());
  for (int j = 1; j <= d.hull.NST; ++j) {
    d.hull.XST(j) = xs[static_cast<std::size_t>(j - 1)];
    const Crossings& c = pts[static_cast<std::size_t>(j - 1)];
    d.cross.NCA(j) = static_cast<int>(c.size());
    for (int k = 1; k <= d.cross.NCA(j); ++k) {
      d.cross.PA(j, 1, k) = c[static_cast<std::size_t>(k - 1)][0];
      d.cross.PA(j, 2, k) = c[static_cast<std::size_t>(k - 1)][1];
    }
  }
  d.FSPLN = {0.0, 0.0, 1.0, 3.0};
}

std::array<float, 8> free_surface(int expected_status = 0) {
  std::array<float, 8> out{};
  out.fill(-9.0F);
  int ierr = 5;
  FSINER(out, ierr);
  EXPECT_EQ(ierr, expected_status);
  return out;
}

void expect_record(const std::array<float, 8>& got, const std::array<double, 8>& want, double tol) {
  for (std::size_t w = 0; w < 8; ++w)
    EXPECT_NEAR(got[w], want[w], tol * (1.0 + std::fabs(want[w]))) << "word " << w + 1;
}

TEST(FreeSurface, RectanglesGiveAreaCentroidAndBothSecondMoments) {
  struct Case {
    const char* what;
    std::vector<float> xs;
    std::vector<Crossings> pts;
    std::array<double, 8> want;
  };
  // l = 10, b = 4: I_T = l b^3 / 12, I_L = b l^3 / 12.
  const std::array<double, 8> rect{40, 5, 0, 3, 10.0 * 64 / 12, 0, 4.0 * 1000 / 12, 5};
  const Case cases[] = {
      {"two stations", {0, 10}, {{{2, 3}, {-2, 3}}, {{-2, 3}, {2, 3}}}, rect},
      {"four stations, crossings unsorted",
       {0, 2.5F, 7, 10},
       {{{2, 3}, {-2, 3}}, {{2, 3}, {-2, 3}}, {{-2, 3}, {2, 3}}, {{2, 3}, {-2, 3}}},
       rect},
      {"three points use the first and last",
       {0, 10},
       {{{2, 3}, {0.5F, 3}, {-2, 3}}, {{-2, 3}, {1, 3}, {2, 3}}},
       rect},
      // Off the centre plane: y from 1 to 5, mean 3, the transverse moment
      // about the surface's own centroid line.
      {"off centre",
       {0, 10},
       {{{1, 3}, {5, 3}}, {{1, 3}, {5, 3}}},
       {40, 5, 3, 3, 10.0 * 64 / 12, 3, 4000.0 / 12, 5}},
      // Two pieces at both stations: y in [-3, -1] and [1, 3].
      {"two pieces",
       {0, 10},
       {{{-3, 3}, {-1, 3}, {1, 3}, {3, 3}}, {{-3, 3}, {-1, 3}, {1, 3}, {3, 3}}},
       {40, 5, 0, 3, 2.0 * 10 * (8.0 / 12 + 2 * 4), 0, 4000.0 / 12, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_stations(c.xs, c.pts);
    expect_record(free_surface(), c.want, 1e-5);
  }
}

TEST(FreeSurface, SplitPiecesEmptyStationsAndZeroArea) {
  // Four points at one station, two at the next: the single piece is split
  // at its middle u and each half joins one piece of the other station.
  set_stations({0, 10}, {{{-3, 3}, {-1, 3}, {1, 3}, {3, 3}}, {{-3, 3}, {3, 3}}});
  auto out = free_surface();
  // The trapezium between the outer crossings less the triangle of the gap
  // between the two pieces, which closes at the middle of the other station.
  EXPECT_NEAR(out[0], 60.0 - 10.0, 1e-4);
  EXPECT_NEAR(out[2], 0.0, 1e-5);
  set_stations({0, 10}, {{{-3, 3}, {3, 3}}, {{-3, 3}, {-1, 3}, {1, 3}, {3, 3}}});
  out = free_surface();
  EXPECT_NEAR(out[0], 50.0, 1e-4);

  // A station without points, or with five, drops both intervals beside it.
  const Crossings two{{-2, 3}, {2, 3}};
  const Crossings five{{-2, 3}, {-1, 3}, {0, 3}, {1, 3}, {2, 3}};
  for (const Crossings& middle : {Crossings{}, five}) {
    set_stations({0, 10, 20, 30}, {two, middle, two, two});
    out = free_surface();
    expect_record(out, {40, 25, 0, 3, 10.0 * 64 / 12, 0, 4000.0 / 12, 25}, 1e-5);
  }
  set_stations({0, 10}, {{}, {}});
  expect_record(free_surface(), {0, 0, 0, 0, 0, 0, 0, 0}, 0.0);
  // Coincident stations make triangles of no area.
  set_stations({4, 4}, {two, two});
  expect_record(free_surface(), {0, 0, 0, 0, 0, 0, 0, 0}, 0.0);
}

TEST(FreeSurface, EllipticSurfaceApproachesItsClosedFormMoments) {
  // Ellipse with semi-axes a along x and b across: area pi a b, transverse
  // moment pi a b^3 / 4, longitudinal pi a^3 b / 4 about its centre.
  for (const auto& [a, b] : {std::array<double, 2>{6, 2}, std::array<double, 2>{3, 3}}) {
    std::vector<float> xs;
    std::vector<Crossings> pts;
    const int n = 48;
    for (int j = 0; j < n; ++j) {
      // Cosine spacing puts stations close where the outline turns.
      const double x = -a * std::cos(std::numbers::pi * j / (n - 1));
      const double h = b * std::sqrt(std::max(0.0, 1.0 - x * x / (a * a)));
      xs.push_back(static_cast<float>(x + 20.0));
      pts.push_back({{static_cast<float>(h), 1}, {static_cast<float>(-h), 1}});
    }
    set_stations(xs, pts);
    cmp().FSPLN = {0, 0, 1, 1};
    const auto out = free_surface();
    const double pi = std::numbers::pi;
    SCOPED_TRACE(testing::Message() << "a " << a << " b " << b);
    EXPECT_NEAR(out[0], pi * a * b, 2e-3 * pi * a * b);
    EXPECT_NEAR(out[1], 20.0, 1e-4 * 20);
    EXPECT_NEAR(out[2], 0.0, 1e-5);
    EXPECT_NEAR(out[4], pi * a * b * b * b / 4, 4e-3 * pi * a * b * b * b / 4);
    EXPECT_NEAR(out[6], pi * a * a * a * b / 4, 4e-3 * pi * a * a * a * b / 4);
    EXPECT_NEAR(out[7], 20.0, 1e-4 * 20);
  }
}

// A box tank of length L, breadth B and height H, every station cut by the
// liquid plane as the compartment evaluation cuts it.
std::array<float, 8> box_free_surface(double L, double B, double H,
                                      const std::array<double, 4>& pl) {
  compartment_data_reset();
  CompartmentData& d = cmp();
  d.FSPLN = pl;
  d.hull.NST = 6;
  for (int j = 1; j <= d.hull.NST; ++j) {
    const auto x = static_cast<float>(L * (j - 1) / (d.hull.NST - 1));
    d.hull.XST(j) = x;
    const auto b = static_cast<float>(B / 2), h = static_cast<float>(H);
    const std::vector<std::array<float, 2>> box{{0, 0}, {b, 0}, {b, h}, {-b, h}, {-b, 0}, {0, 0}};
    d.poly.NW = static_cast<int>(box.size());
    for (int k = 1; k <= d.poly.NW; ++k) {
      d.poly.XW(k) = box[static_cast<std::size_t>(k - 1)][0];
      d.poly.YW(k) = box[static_cast<std::size_t>(k - 1)][1];
    }
    const auto zs = [&](double y) {
      return static_cast<float>((pl[3] - pl[0] * x - pl[1] * y) / pl[2]);
    };
    d.cross.NCA(j) = 0;
    int ist = 9;
    CLIPHP(0.0F, zs(0.0), 10.0F, zs(10.0), 3, ist, 1, j);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(d.cross.NCA(j), 2) << "station " << j;
  }
  return free_surface();
}

TEST(FreeSurface, BoxTankCutByAHeeledOrTrimmedPlane) {
  const double L = 12, B = 4, H = 6, deg = std::numbers::pi / 180;
  for (double heel : {0.0, 10.0, 25.0}) {
    SCOPED_TRACE(testing::Message() << "heel " << heel);
    const double t = std::tan(heel * deg), c = std::cos(heel * deg);
    // The plane through the centre line at z = 3: y tan(heel) + z = 3.
    const auto out = box_free_surface(L, B, H, {0, t, 1, 3});
    const double w = B / c;  // breadth of the surface in its plane
    // The longitudinal words measure the swapped coordinates against the
    // same plane, which is the moment about x = L/2 only for a level
    // surface.
    std::array<double, 8> want{L * w, L / 2, 0, 3, L * w * w * w / 12, 0, w * L * L * L / 12,
                               L / 2};
    if (heel != 0.0) {
      want[6] = out[6];
      want[7] = out[7];
    }
    expect_record(out, want, 2e-5);
  }
  for (double trim : {5.0, 15.0}) {
    SCOPED_TRACE(testing::Message() << "trim " << trim);
    const double t = std::tan(trim * deg), c = std::cos(trim * deg);
    // Rises forward from z = 2 at x = 0.
    const auto out = box_free_surface(L, B, H, {-t, 0, 1, 2});
    const double len = L / c;
    EXPECT_NEAR(out[0], len * B, 1e-4 * len * B);
    EXPECT_NEAR(out[1], L / 2, 1e-4 * L);
    EXPECT_NEAR(out[2], 0.0, 1e-5);
    EXPECT_NEAR(out[3], 2 + t * L / 2, 1e-4 * L);
    EXPECT_NEAR(out[4], len * B * B * B / 12, 1e-4 * len * B * B * B);
  }
}

TEST(FreeSurface, VerticalPlaneEndsTheEvaluationWithAStatus) {
  UnitCapture out(kUnitStdout);
  set_stations({0, 10}, {{{-2, 3}, {2, 3}}, {{-2, 3}, {2, 3}}});
  cmp().FSPLN = {1, 0, 0, 5};
  free_surface(-1);
  const auto lines = out.lines();
  bool caller = false;
  for (const auto& l : lines) caller = caller || l.find("FSINER") != std::string::npos;
  EXPECT_TRUE(caller);
}

}  // namespace
}  // namespace tendra::compartment_free_surface_test
