#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/section_measures.h"

namespace tendra::compartment_measures_test {
namespace {

using namespace tendra::compartment;

using Layout = std::array<float, 2 * kWorkPolygonSize>;

Layout polygon_layout(const std::vector<std::array<float, 2>>& pts) {
  Layout x{};
  for (std::size_t i = 0; i < pts.size(); ++i) {
    x[i] = pts[i][0];
    x[kWorkPolygonSize + i] = pts[i][1];
  }
  return x;
}

// A simple counter-clockwise polygon: star-shaped about (cx, cy), vertices
// at increasing angles, closed by repeating the first.
std::vector<std::array<float, 2>> random_star_polygon(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> centre(-50.0, 50.0), radius(0.5, 20.0), unit(0.0, 1.0);
  const double cx = centre(rng), cy = centre(rng);
  std::vector<std::array<float, 2>> pts;
  // One vertex in each of n equal sectors, jittered by less than half a
  // sector, keeps every gap below a half turn, so the centre lies inside.
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * std::numbers::pi * (k + 0.45 * unit(rng)) / n;
    const double r = radius(rng);
    pts.push_back(
        {static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
  }
  pts.push_back(pts.front());
  return pts;
}

TEST(SectionMoments, AreaAndCentroidOfRandomPolygonsMatchTheShoelaceFormulas) {
  std::mt19937 rng(1902);
  for (int trial = 0; trial < 200; ++trial) {
    const auto pts = random_star_polygon(rng, 3 + trial % 40);
    // Shoelace area and centroid in double from the same single-precision
    // vertices.
    double a = 0.0, cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const double x0 = pts[i][0], y0 = pts[i][1], x1 = pts[i + 1][0], y1 = pts[i + 1][1];
      const double c = x0 * y1 - x1 * y0;
      a += c / 2.0;
      cx += (x0 + x1) * c / 6.0;
      cy += (y0 + y1) * c / 6.0;
    }
    double p = 0.0, q = 0.0, r = 0.0;
    SECMOM(polygon_layout(pts), static_cast<int>(pts.size()), p, q, r);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    ASSERT_GT(a, 0.0);
    EXPECT_NEAR(p, a, 1e-9 * (1.0 + a));
    EXPECT_NEAR(q / p, cx / a, 1e-8 * (1.0 + std::fabs(cx / a)));
    EXPECT_NEAR(r / p, cy / a, 1e-8 * (1.0 + std::fabs(cy / a)));
  }
}

TEST(SectionMoments, UnitSquareTwoPointLineAndTooFewPoints) {
  struct Case {
    std::vector<std::array<float, 2>> pts;
    double p, q, r;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1.0, 0.5, 0.5},
      {{{2, 3}, {0, 1}}, 4.0, 14.0 / 3.0, 13.0 / 3.0},
      {{{2, 3}}, 0.0, 0.0, 0.0},
      {{}, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    double p = 9.0, q = 9.0, r = 9.0;
    SECMOM(polygon_layout(c.pts), static_cast<int>(c.pts.size()), p, q, r);
    EXPECT_NEAR(p, c.p, 1e-12);
    EXPECT_NEAR(q, c.q, 1e-12);
    EXPECT_NEAR(r, c.r, 1e-12);
  }
}

TEST(Parabola, ThreePointFitReproducesAQuadratic) {
  std::array<double, 3> c{};
  PARAB3({-1.5, 2.0, 7.25},
         {2.0 - 3.0 * -1.5 + 0.5 * 2.25, 2.0 - 6.0 + 2.0, 2.0 - 3.0 * 7.25 + 0.5 * 7.25 * 7.25}, c);
  EXPECT_NEAR(c[0], 2.0, 1e-12);
  EXPECT_NEAR(c[1], -3.0, 1e-12);
  EXPECT_NEAR(c[2], 0.5, 1e-12);
}

// Stations at xs with area, centroid y and z from functions of x.
template <class Area, class Ycen, class Zcen>
void set_stations(const std::vector<float>& xs, Area area, Ycen ycen, Zcen zcen) {
  compartment_data_reset();
  CompartmentData& d = cmp();
  d.hull.NST = static_cast<int>(xs.size());
  d.hull.body.BODY_L = 1000.0F;
  for (int i = 1; i <= d.hull.NST; ++i) {
    const float x = xs[static_cast<std::size_t>(i - 1)];
    d.hull.XST(i) = x;
    d.SAREA(i) = area(x);
    d.SYC(i) = ycen(x);
    d.SZC(i) = zcen(x);
  }
}

std::vector<float> evenly(float x0, float x1, int n) {
  std::vector<float> xs;
  for (int i = 0; i < n; ++i)
    xs.push_back(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(n - 1));
  return xs;
}

struct Volume {
  float v = -1, xb = -1, yb = -1, zb = -1;
};

Volume volume(float xa, float xf, int mode = 0, float ya = 0, float yf = 0, float za = 0,
              float zf = 0) {
  Volume r;
  VOLINT(xa, xf, ya, yf, za, zf, r.v, r.xb, r.yb, r.zb, mode);
  return r;
}

TEST(VolumeIntegration, ConstantAndLinearAreasAreIntegratedExactly) {
  const auto zero = [](float) { return 0.0F; };
  // Constant area, centroids linear in x: every interval is a trapezoid.
  set_stations(
      evenly(0, 100, 11), [](float) { return 10.0F; }, [](float x) { return 1.0F + 0.02F * x; },
      [](float x) { return 3.0F - 0.01F * x; });
  Volume r = volume(-0.001F, 100.001F);
  EXPECT_NEAR(r.v, 1000.0F, 1e-3F);
  EXPECT_NEAR(r.xb, 50.0F, 1e-4F);
  EXPECT_NEAR(r.yb, 2.0F, 1e-5F);
  EXPECT_NEAR(r.zb, 2.5F, 1e-5F);
  // Linear area over uneven stations: V = 2 L + 0.05 L^2 and
  // XB = (L^2 + L^3 / 30) / V with L = 90.
  set_stations(
      {0, 7, 20, 26, 41, 55, 60, 72, 83, 90}, [](float x) { return 2.0F + 0.1F * x; }, zero, zero);
  r = volume(-0.001F, 90.001F);
  const double v = 2.0 * 90 + 0.05 * 90 * 90;
  EXPECT_NEAR(r.v, v, 1e-5 * v);
  EXPECT_NEAR(r.xb, (90.0 * 90 + 90.0 * 90 * 90 / 30.0) / v, 1e-4);
}

TEST(VolumeIntegration, ErrorFallsEightfoldPerHalvingOfTheSpacing) {
  // A(x) = 5 + 4 cos(x / 25) on [0, 120]. Interior intervals average two
  // parabolas (fourth order); the end intervals, half trapezoid, leave the
  // leading error h^3 |A''(0) + A''(120)| / 24.
  const double exact = 5.0 * 120.0 + 100.0 * std::sin(120.0 / 25.0);
  const double curvature = 4.0 / 625.0 * (1.0 + std::cos(120.0 / 25.0));
  std::vector<double> err;
  double h = 0.0;
  for (int n : {11, 21, 41}) {
    set_stations(
        evenly(0, 120, n), [](float x) { return 5.0F + 4.0F * std::cos(x / 25.0F); },
        [](float) { return 0.0F; }, [](float) { return 0.0F; });
    err.push_back(std::fabs(volume(-0.001F, 120.001F).v - exact));
    h = 120.0 / (n - 1);
  }
  for (std::size_t k = 1; k < err.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "halving " << k << ": " << err[k - 1] << " -> " << err[k]);
    EXPECT_GT(err[k - 1] / err[k], 7.0);
    EXPECT_LT(err[k - 1] / err[k], 9.0);
  }
  EXPECT_NEAR(err.back(), h * h * h * curvature / 24.0, 0.1 * err.back());
}

TEST(VolumeIntegration, EdgeCases) {
  const auto quad = [](float x) { return x * x / 100.0F + 1.0F; };
  const auto ten = [](float) { return 10.0F; };
  const auto zero = [](float) { return 0.0F; };
  // Trapezoid sum over stations 0..160 step 20 of x^2/100 + 1.
  double trapezoids = 0.0;
  for (int i = 0; i < 8; ++i) {
    const double x0 = 20.0 * i, x1 = x0 + 20.0;
    trapezoids += 10.0 * (x0 * x0 / 100 + 1 + x1 * x1 / 100 + 1);
  }
  std::vector<float> gap = evenly(0, 100, 11);
  gap.insert(gap.begin() + 4, 30.05F);
  struct Case {
    const char* what;
    std::vector<float> xs;
    float (*area)(float);
    float xa, xf, body_l;
    double v, xb;
  };
  const Case cases[] = {
      {"constant area, limits just outside", evenly(0, 100, 11), ten, -0.001F, 100.001F, 1000,
       1000.0, 50.0},
      // Stations on the limits are excluded; zero-area points are added at
      // both limits.
      {"constant area, limits on the end stations", evenly(0, 100, 11), ten, 0, 100, 1000, 900.0,
       50.0},
      // The two end intervals average a trapezoid with a parabola: 5/3
      // above the exact 3433.33.
      {"quadratic area", evenly(0, 100, 11), quad, -0.001F, 100.001F, 1000, 3435.0, -1},
      {"fewer than 10 stations over a long compartment", evenly(0, 160, 9), quad, -0.001F, 160.001F,
       200, trapezoids, -1},
      {"all areas zero", evenly(0, 100, 11), zero, -0.001F, 100.001F, 1000, 0.0, 0.0},
      // Parabolas across the 0.05 gap give way to trapezoids on [20, 30]
      // and [30.05, 40]: their excess h^3 A''/24 adds to the two ends'.
      {"two stations 0.05 apart", gap, quad, -0.001F, 100.001F, 1000,
       10000.0 / 3.0 + 100.0 + 3 * 1000.0 * 0.02 / 24 + 9.95 * 9.95 * 9.95 * 0.02 / 24, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_stations(
        c.xs, c.area, [](float) { return 1.0F; }, [](float) { return 2.0F; });
    cmp().hull.body.BODY_L = c.body_l;
    const Volume r = volume(c.xa, c.xf, 0, 1.0F, 1.0F, 2.0F, 2.0F);
    EXPECT_NEAR(r.v, c.v, 2e-6 * c.v + 1e-6);
    if (c.xb >= 0) {
      EXPECT_NEAR(r.xb, c.xb, 1e-4);
    }
    EXPECT_NEAR(r.yb, c.v == 0.0 ? 0.0F : 1.0F, 1e-5F);
    EXPECT_NEAR(r.zb, c.v == 0.0 ? 0.0F : 2.0F, 1e-5F);
  }
  // The same short compartment over a long body is not forced to
  // trapezoids, and MODE 1 forces them.
  set_stations(evenly(0, 160, 9), quad, zero, zero);
  cmp().hull.body.BODY_L = 400.0F;
  EXPECT_GT(std::fabs(volume(-0.001F, 160.001F).v - trapezoids), 10.0);
  EXPECT_NEAR(volume(-0.001F, 160.001F, 1).v, trapezoids, 2e-6 * trapezoids);
}

}  // namespace
}  // namespace tendra::compartment_measures_test
