// Depth lookup and frames: the four seafloor models against their closed
// forms, the normal against central differences of the depth, the grid's
// cell rules and messages, and the seafloor data of an element.
#include "seafloor/seafloor_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::seafloor_geometry_test {
namespace {

// Every GETDEP and FONDOE call here reports to this unit, and UnitCapture listens on the same
// number, so the two must stay equal for the message checks to see any text.
constexpr int kUnit = 83;

// RKEY with WDEPTH 350 and ZBOT -120.
std::vector<float> rkey() {
  std::vector<float> r(11, 0.0f);
  // The two entries use different signs: the water depth is positive downwards, so 350 is expected
  // back as Z = -350, while -120 is already a level and comes back unchanged.
  r[4] = 350.0f;
  r[6] = -120.0f;
  return r;
}

// A 5 x 4 grid, spacing 10, extent 0..40 by 0..30, placed by the frame.
struct Grid {
  // Lengths are held in hundredths: 1000 is the spacing 10, and 4000 and 3000 are the far extents
  // 40 and 30.
  std::vector<std::int32_t> header{5, 4, 1000, 1000, 0, 0, 0, 4000, 3000, 0};
  std::vector<float> frame = std::vector<float>(10, 0.0f);
  std::vector<std::int32_t> values;
  // The x index runs fastest, which value() relies on. The product term 41 i j gives the surface a
  // twist, so its slope differs from place to place and a normal taken at the wrong point shows
  // up. Node (1, 1) holds 300 - 170 + 41 - 23 = 148, a level of 1.48 above z0. A flat grid holds
  // 250 everywhere, which is 2.5 above z0.
  Grid(float x0, float y0, float z0, float th1, float x1, float y1, float th2, bool flat = false) {
    frame[0] = x0, frame[1] = y0, frame[2] = z0, frame[3] = th1;
    frame[4] = x1, frame[5] = y1, frame[7] = th2;
    for (int j = 1; j <= 4; ++j) {
      for (int i = 1; i <= 5; ++i) {
        values.push_back(flat ? 250 : 300 * i - 170 * j + 41 * i * j - 23 * i * i);
      }
    }
  }
  // Takes node numbers counted from 1 and returns the raw value in hundredths, before the frame's
  // vertical offset: value(3, 2) reads entry 7, which is 599.
  double value(int i, int j) const { return values[(i - 1) + 5 * (j - 1)]; }
  // Global (X, Y) of grid-local (xl, yl).
  void global(double xl, double yl, double& X, double& Y) const {
    // Turns by the second angle, shifts by (x1, y1), turns by the first angle and shifts by (x0,
    // y0), in that order. With Grid(100, 50, -200, 90, 5, -3, 0), local (20, 10) becomes (25, 7),
    // then (-7, 25) after the quarter turn, then global (93, 75).
    const double d = 0.017453292519943295;
    const double c1 = std::cos(frame[3] * d), s1 = std::sin(frame[3] * d);
    const double c2 = std::cos(frame[7] * d), s2 = std::sin(frame[7] * d);
    const double u = c2 * xl - s2 * yl + frame[4];
    const double v = s2 * xl + c2 * yl + frame[5];
    X = c1 * u - s1 * v + frame[0];
    Y = s1 * u + c1 * v + frame[1];
  }
  int lookup(double X, double Y, int iout, double& Z, std::array<double, 3>& n, int ibtang = 2,
             int ibot3d = 1) const {
    // Starts at a value no test expects, so a lookup that leaves its error code unset cannot pass
    // for a success.
    int ierr = 5;
    const std::vector<float> botpar(10, 0.0f);
    GETDEP(X, Y, ibtang, ibot3d, iout, values, frame, header, 5, 4, botpar, rkey(), Z, n, kUnit,
           ierr);
    return ierr;
  }
};

// Runs a table of option pairs through GETDEP. Legal pairs must give the closed-form level and
// normal without printing anything; illegal ones must give -2, a zero depth and the message.
TEST(Getdep, FlatAndSlopedSeafloorsAndIllegalOptions) {
  // Slope: descends along alpha = 60 degrees by beta = 0.1 from (10, 20, -80).
  std::vector<float> botpar(10, 0.0f);
  const double alpha = 1.0471975511965976;
  botpar[0] = static_cast<float>(alpha);
  botpar[1] = 0.1f;
  botpar[3] = 10.0f;
  botpar[4] = 20.0f;
  botpar[5] = -80.0f;
  // The angles are read back from single precision so that the expected values use exactly what
  // GETDEP receives. 0.1f differs from 0.1 by about 1.5e-9, far more than the 1e-12 allowed on the
  // normal.
  const double a = botpar[0], b = botpar[1];
  struct Case {
    int ibtang, ibot3d;
    double x, y;
    int ierr;
    double z, nx, ny, nz;
  };
  // A point 100 from the reference point in the direction alpha, about (60, 106.6).
  const double sx = 10 + 100 * std::cos(a), sy = 20 + 100 * std::sin(a);
  // The grid flag is refused with IBTANG -1, and a flag of 2 is refused with IBTANG 1, so the raw
  // element options cannot always be handed to GETDEP. The lookup options test below covers their
  // conversion.
  const Case cases[] = {
      {0, 0, 5, 5, 0, -350, 0, 0, 1},
      {0, 1, 5, 5, 0, -350, 0, 0, 1},  // the grid flag does not matter at the water depth
      {1, 0, 5, 5, 0, -120, 0, 0, 1},
      {-1, 0, 5, 5, 0, -120, 0, 0, 1},
      // 100 down the gradient: the plane whose normal is returned drops 100 tan(beta).
      {2, 0, sx, sy, 0, -80 - 100 * std::tan(b), std::sin(b) * std::cos(a),
       std::sin(b) * std::sin(a), std::cos(b)},
      {-1, 1, 5, 5, -2, 0, 0, 0, 0},
      {3, 0, 5, 5, -2, 0, 0, 0, 0},
      {1, 2, 5, 5, -2, 0, 0, 0, 0},
      {-2, 0, 5, 5, -2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ibtang) + " " + std::to_string(c.ibot3d));
    UnitCapture out(kUnit);
    // The outputs start at values that match no row, so each one checked must really have been
    // written. For a refused pair this includes the depth, which has to go from 99 to 0.
    double z = 99.0;
    std::array<double, 3> n{7, 7, 7};
    int ierr = 5;
    // The grid tables are empty and the node counts zero, so the rows with a grid flag must be
    // settled without reading a grid.
    GETDEP(c.x, c.y, c.ibtang, c.ibot3d, 0, {}, {}, {}, 0, 0, botpar, rkey(), z, n, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_NEAR(z, c.z, 1e-4);
    if (c.ierr == 0) {
      EXPECT_NEAR(n[0], c.nx, 1e-12);
      EXPECT_NEAR(n[1], c.ny, 1e-12);
      EXPECT_NEAR(n[2], c.nz, 1e-12);
      EXPECT_TRUE(out.lines().empty());
    } else {
      const std::vector<std::string> lines = out.lines();
      EXPECT_EQ(test::last_report(lines), "7020 -2");
      // Stepping back six lines from the end is only valid when at least six were captured, hence
      // the assertion that stops the test here.
      ASSERT_GE(lines.size(), 6u);
      const std::vector<std::string> tail(lines.end() - 6, lines.end());
      // Despite their names these hold only the padding that right-aligns the number in six
      // columns: four blanks before -1, five before 3.
      const std::string v1 = std::string(6 - std::to_string(c.ibtang).size(), ' ');
      const std::string v2 = std::string(6 - std::to_string(c.ibot3d).size(), ' ');
      EXPECT_EQ(tail, (std::vector<std::string>{
                          "", "   *** Illegal combination of seafloor options ***",
                          "       IBTANG =" + v1 + std::to_string(c.ibtang),
                          "       IBOT3D =" + v2 + std::to_string(c.ibot3d), "", ""}));
    }
  }
  // The test point 100 down the slope: 10.0335 below the reference.
  double z = 0.0;
  std::array<double, 3> n{};
  int ierr = 0;
  GETDEP(sx, sy, 2, 0, 0, {}, {}, {}, 0, 0, botpar, rkey(), z, n, kUnit, ierr);
  EXPECT_NEAR(z, -80.0 - 10.0335, 1e-4);
}

// Central-difference normal (-dZ/dX, -dZ/dY, 1) normalised.
template <class F>
std::array<double, 3> difference_normal(F depth, double x, double y) {
  // A central difference has no truncation error on a plane or a quadratic, so mainly rounding
  // remains. For depths near 200 that is roughly 1e-10 in the slope, well inside the tolerances
  // used below.
  const double h = 1e-4;
  const double gx = -(depth(x + h, y) - depth(x - h, y)) / (2 * h);
  const double gy = -(depth(x, y + h) - depth(x, y - h)) / (2 * h);
  const double l = std::sqrt(gx * gx + gy * gy + 1);
  return {gx / l, gy / l, 1 / l};
}

TEST(Getdep, NormalIsTheGradientOfTheDepth) {
  // Slopes in several directions.
  for (const double alpha_deg : {0.0, 35.0, 120.0, 200.0, 300.0}) {
    std::vector<float> botpar(10, 0.0f);
    botpar[0] = static_cast<float>(alpha_deg * 0.017453292519943295);
    botpar[1] = 0.3f;
    botpar[3] = -4.0f, botpar[4] = 7.0f, botpar[5] = -50.0f;
    std::array<double, 3> n{};
    // Each call also overwrites the captured n, so after the differences it holds the normal of a
    // displaced point. The extra call at the centre below restores the one to compare.
    const auto depth = [&](double x, double y) {
      double z = 0;
      int ierr = 0;
      GETDEP(x, y, 2, 0, 0, {}, {}, {}, 0, 0, botpar, rkey(), z, n, kUnit, ierr);
      return z;
    };
    const std::array<double, 3> want = difference_normal(depth, 31.0, -12.0);
    depth(31.0, -12.0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], want[k], 1e-8) << alpha_deg;
  }
  // Rotated grids, inside cells.
  for (const auto& th : {std::array<float, 2>{0, 0}, {30, -20}, {90, 45}, {-135, 10}}) {
    const Grid g(100, 50, -200, th[0], 5, -3, th[1]);
    // The points lie at least 1.3 from any cell line, far more than the difference step, so both
    // sides of each difference fall in one cell. Across a line the slope may jump and the
    // comparison would mean nothing.
    for (const auto& p : {std::array<double, 2>{13.7, 21.3}, {2.2, 4.9}, {37.5, 28.1}}) {
      double X = 0, Y = 0;
      g.global(p[0], p[1], X, Y);
      std::array<double, 3> n{};
      const auto depth = [&](double x, double y) {
        double z = 0;
        // A separate normal for the displaced points keeps the one compared below apart from them.
        std::array<double, 3> m{};
        EXPECT_EQ(g.lookup(x, y, 0, z, m), 0);
        return z;
      };
      const std::array<double, 3> want = difference_normal(depth, X, Y);
      double z = 0;
      ASSERT_EQ(g.lookup(X, Y, 0, z, n), 0);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], want[k], 1e-7) << th[0] << " " << p[0];
    }
  }
}

TEST(Getdep, GridNodesCellsAndMessages) {
  // A node returns its value exactly, for a plain and a quarter-turned frame.
  for (const float th1 : {0.0f, 90.0f}) {
    const Grid g(100, 50, -200, th1, 5, -3, 0);
    for (const auto& ij : {std::array<int, 2>{1, 1}, {3, 2}, {5, 4}, {2, 4}}) {
      double X = 0, Y = 0;
      g.global(10.0 * (ij[0] - 1), 10.0 * (ij[1] - 1), X, Y);
      // The cosine of 90 degrees is not exactly zero in floating point, so the computed node is
      // slightly off. The true coordinates are whole numbers, and rounding restores them, which
      // the exact comparison below needs.
      X = std::round(X), Y = std::round(Y);
      double z = 0;
      std::array<double, 3> n{};
      ASSERT_EQ(g.lookup(X, Y, 0, z, n), 0);
      EXPECT_EQ(z, g.value(ij[0], ij[1]) / 100.0 - 200.0) << th1 << " " << ij[0] << ij[1];
    }
  }
  // A flat grid faces up whatever the frame.
  {
    const Grid g(3, 4, -70, 37, 1, 2, -61, true);
    double X = 0, Y = 0, z = 0;
    g.global(17.3, 8.8, X, Y);
    std::array<double, 3> n{};
    ASSERT_EQ(g.lookup(X, Y, 0, z, n), 0);
    // 250 hundredths above -70 is -67.5.
    EXPECT_NEAR(z, -67.5, 1e-12);
    EXPECT_EQ(n, (std::array<double, 3>{0, 0, 1}));
  }
  // With no shift and no turn, global and local coordinates agree, as the two coordinate lines of
  // the expected message show.
  const Grid g(0, 0, -200, 0, 0, 0, 0);
  struct Case {
    double x, y;
    int iout, ierr;
    std::vector<std::string> lines;
  };
  // FACT is the distance from the first node of the chosen cell divided by the spacing: x = -0.5
  // gives -0.05 in cell 1-2, and y = 45 gives (45 - 20) / 10 = 2.5 in cell 3-4. With iout 0 a
  // point 1.0 outside is an error rather than a warning.
  const std::vector<Case> cases = {
      {40.0, 30.0, 0, 0, {}},  // on the far edges: last cell, fraction 1
      {-0.005, 5.0, 1, 0, {}},  // just outside, within the warning margin
      {-0.5, 5.0, 1, 0,
       {"", "   Warning: 3d bottom is extrapolated in the X direction. IGX1, IGX2, FACT =     1"
            "     2    -0.05000"}},
      {12.0, 45.0, 1, 0,
       {"", "   Warning: 3d bottom is extrapolated in the Y direction. IGX1, IGX2, FACT =     3"
            "     4     2.50000"}},
      {-1.0, 5.0, 0, -1,
       {"", "   *** Point is outside of 3D seafloor grid ***",
        "   Nodal coordinates (global):       -1.000          5.000",
        "   Nodal coordinates  (local):       -1.000          5.000",
        "   Grid extent in local x-dir:        0.000 -       40.000",
        "   Grid extent in local y-dir:        0.000 -       30.000", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    UnitCapture out(kUnit);
    double z = 1;
    std::array<double, 3> n{};
    EXPECT_EQ(g.lookup(c.x, c.y, c.iout, z, n), c.ierr);
    std::vector<std::string> lines = out.lines();
    if (c.ierr != 0) {
      EXPECT_EQ(test::last_report(lines), "7010 -1");
      EXPECT_EQ(z, 0.0);
      // The error report follows the message, so the capture is cut to the length of the expected
      // text. The report itself has been checked just above.
      lines.resize(c.lines.size());
    }
    EXPECT_EQ(lines, c.lines);
  }
  // The far edge lies in the last cell with the last node's value.
  double z = 0;
  std::array<double, 3> n{};
  ASSERT_EQ(g.lookup(40.0, 30.0, 0, z, n), 0);
  // Node (5, 4) holds 1065, so the level is 10.65 - 200 = -189.35. The comparison allows a few
  // units in the last place.
  EXPECT_DOUBLE_EQ(z, g.value(5, 4) / 100.0 - 200.0);
  // Extrapolation continues the end cell's plane.
  double z1 = 0, z2 = 0;
  g.lookup(-5.0, 15.0, 1, z1, n);
  g.lookup(0.0, 15.0, 1, z2, n);
  double z3 = 0;
  g.lookup(5.0, 15.0, 1, z3, n);
  // Equal steps of 5 from inside the cell to its edge and on beyond it must change the depth by
  // equal amounts.
  EXPECT_NEAR(z1 - z2, z2 - z3, 1e-12);
  // A point far out with extrapolation allowed still lands in an end cell.
  EXPECT_EQ(g.lookup(1e12, -1e12, 1, z, n), 0);
  // At this distance the cell number would be about 1e11, which does not fit a 32-bit integer, so
  // the cell has to be limited to the grid's range before it can serve as an index.
  EXPECT_TRUE(std::isfinite(z));
}

// The sign of IBTANG is dropped and any nonzero IBOT3D becomes 1. The element options (-1, 2) thus
// become (1, 1), which GETDEP accepts, whereas it refuses -1 with a grid and a flag of 2.
TEST(Getdep, LookupOptionsGiveMagnitudeAndGridFlag) {
  EXPECT_EQ(seafloor_lookup_options(-1, 0).ibtang, 1);
  EXPECT_EQ(seafloor_lookup_options(-1, 0).grid, 0);
  EXPECT_EQ(seafloor_lookup_options(-1, 3).ibtang, 1);
  EXPECT_EQ(seafloor_lookup_options(-1, 3).grid, 1);
  EXPECT_EQ(seafloor_lookup_options(2, -2).grid, 1);
  // With them a spring-law value of IBOT3D reaches the grid.
  const Grid g(0, 0, -200, 0, 0, 0, 0);
  const SeafloorLookup o = seafloor_lookup_options(-1, 2);
  double z = 0;
  std::array<double, 3> n{};
  EXPECT_EQ(g.lookup(10.0, 10.0, 0, z, n, o.ibtang, o.grid), 0);
  // Node (2, 2) holds 332, so the level is 3.32 - 200 = -196.68.
  EXPECT_EQ(z, g.value(2, 2) / 100.0 - 200.0);
}

// Direction cosines by columns from three rows.
std::array<double, 9> rows_to_dcm(const std::array<double, 3>& a, const std::array<double, 3>& b,
                                  const std::array<double, 3>& c) {
  std::array<double, 9> t{};
  // Matrices are stored by columns, so row i, column j is entry i + 3 j. The helpers below all
  // keep this layout.
  for (int j = 0; j < 3; ++j) t[0 + 3 * j] = a[j], t[1 + 3 * j] = b[j], t[2 + 3 * j] = c[j];
  return t;
}

std::array<double, 9> mul(const std::array<double, 9>& a, const std::array<double, 9>& b) {
  std::array<double, 9> c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i + 3 * j] += a[i + 3 * k] * b[k + 3 * j];
  return c;
}

std::array<double, 9> transpose(const std::array<double, 9>& a) {
  std::array<double, 9> t{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i + 3 * j] = a[j + 3 * i];
  return t;
}

// A positive angle turns y towards z. Likewise ry turns z towards x and rz turns x towards y.
std::array<double, 9> rx(double a) {
  return rows_to_dcm({1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)});
}
std::array<double, 9> ry(double a) {
  return rows_to_dcm({std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)});
}
std::array<double, 9> rz(double a) {
  return rows_to_dcm({std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1});
}

TEST(Frames, SeafloorAxesVectorsAndMatrices) {
  std::array<double, 9> t{};
  SFAXES(t, std::array<double, 3>{0, 0, 1});
  EXPECT_EQ(t, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int trial = 0; trial < 20; ++trial) {
    // The vertical part is at least 1 before scaling, which keeps the normal well away from global
    // X. There the second axis, normal to both, would have no defined direction.
    std::array<double, 3> n{u(rng), u(rng), 1.0 + std::fabs(u(rng))};
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& v : n) v /= l;
    SFAXES(t, n);
    const std::array<double, 9> tt = mul(t, transpose(t));
    // Entries 0, 4 and 8 are the diagonal, so this checks that the axes are orthonormal.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(tt[i], i % 4 == 0 ? 1.0 : 0.0, 1e-14);
    // The normal is the third row of the matrix, entries 2, 5 and 8.
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(t[2 + 3 * k], n[k]);
    EXPECT_EQ(t[1], 0.0);  // the second axis is normal to global X
    // The normal in these axes is (0, 0, 1).
    std::array<double, 3> v = n;
    TRVEC3(v, t);
    EXPECT_NEAR(v[0], 0, 1e-14);
    EXPECT_NEAR(v[1], 0, 1e-14);
    EXPECT_NEAR(v[2], 1, 1e-14);
    // T^T A T from the upper triangle only.
    std::array<double, 9> a{};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i <= j; ++i) a[i + 3 * j] = u(rng);
    // The symmetric matrix is completed in full, while the lower triangle of a is filled with 99.
    // If TRMAT3 read that triangle, its result would miss the expected one widely. All nine
    // entries are compared, so it must also write the lower triangle.
    std::array<double, 9> full = a;
    for (int j = 0; j < 3; ++j)
      for (int i = j + 1; i < 3; ++i) full[i + 3 * j] = a[j + 3 * i], a[i + 3 * j] = 99.0;
    const std::array<double, 9> want = mul(transpose(t), mul(full, t));
    TRMAT3(a, t);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], want[i], 1e-14);
  }
}

// RELROT returns three angles for which rx(ang0) ry(ang1) rz(ang2) equals the transpose of B times
// A.
TEST(Frames, RelativeRotationRebuildsTheRelativeFrame) {
  std::array<double, 3> ang{9, 9, 9};
  const std::array<double, 9> a = mul(rz(0.3), rx(-1.1));
  RELROT(a, a, ang);
  for (double v : ang) EXPECT_NEAR(v, 0.0, 1e-15);
  RELROT(rx(0.0), rx(0.0), ang);
  EXPECT_EQ(ang, (std::array<double, 3>{0, 0, 0}));
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> u(-3.1, 3.1);
  for (int trial = 0; trial < 200; ++trial) {
    const std::array<double, 9> A = mul(rx(u(rng)), mul(ry(u(rng)), rz(u(rng))));
    const std::array<double, 9> B = mul(rz(u(rng)), ry(u(rng) / 2));
    RELROT(A, B, ang);
    const std::array<double, 9> s = mul(transpose(B), A);
    // The matrices are compared rather than the angles, because two sets of angles can describe
    // one rotation: (a, b, c) and (a + pi, pi - b, c + pi) give the same matrix.
    const std::array<double, 9> r = mul(rx(ang[0]), mul(ry(ang[1]), rz(ang[2])));
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], s[i], 1e-12) << trial;
    for (double v : ang) EXPECT_LE(std::fabs(v), 3.141592653589794);
  }
  // Small relative rotations come back as themselves.
  RELROT(mul(rx(0.1), mul(ry(-0.2), rz(0.05))), rx(0.0), ang);
  // The second frame is the identity, so the relative rotation is the first frame itself. With the
  // middle angle well below a quarter turn, the angles come back directly.
  EXPECT_NEAR(ang[0], 0.1, 1e-14);
  EXPECT_NEAR(ang[1], -0.2, 1e-14);
  EXPECT_NEAR(ang[2], 0.05, 1e-14);
}

// FONDOE's seafloor points and normals are GETDEP's, to the bit, on sloped
// grids whose frames and extents change from call to call (the lookups keep
// the last frame's rotations and extent).
TEST(Fondoe, SeafloorPointsAndNormalsAreTheLookups) {
  // Grids a and b differ in frame, while c and d share a's frame and differ from it only in one
  // spacing. Data kept from the previous grid and reused after checking the frame alone would
  // therefore fail on c or d.
  Grid a(100, 50, -200, 30, 5, -3, -20), b(-20, 10, -50, -135, 2, 1, 10), c = a, d = a;
  c.header[2] = 800;  // spacing 8 in local x
  d.header[3] = 800;  // spacing 8 in local y
  const std::vector<float> rk = rkey();
  const std::array<double, 9> tel{1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int round = 0; round < 2; ++round) {
    // Grid a comes back after each of the others, and the second round starts with a straight
    // after a, so both a change of grid and a repeat of the same one are exercised.
    for (const Grid* g : {&a, &b, &c, &a, &d, &a}) {
      for (const auto& p :
           {std::array<double, 4>{13.7, 21.3, 2.2, 4.9}, {31.5, 21.1, 29.0, 1.0}}) {
        std::array<double, 3> c1{}, c2{};
        g->global(p[0], p[1], c1[0], c1[1]);
        g->global(p[2], p[3], c2[0], c2[1]);
        c1[2] = -190.0, c2[2] = -230.0;
        std::array<double, 3> sp1{}, sp2{}, cp{}, n1{}, n2{};
        std::array<double, 9> ax1{}, ax2{};
        std::array<double, 2> pen{};
        int ierr = 3;
        FONDOE(1, rk, g->values, 5, 4, g->frame, g->header, 0.5f, 1, 2, c1, c2, sp1, sp2, cp, ax1,
               ax2, pen, tel, kUnit, ierr);
        ASSERT_EQ(ierr, 0);
        double z1 = 0, z2 = 0;
        ASSERT_EQ(g->lookup(c1[0], c1[1], 0, z1, n1, 1), 0);
        ASSERT_EQ(g->lookup(c2[0], c2[1], 0, z2, n2, 1), 0);
        // Compared for equality, not within a tolerance: FONDOE and GETDEP must arrive at the same
        // bits.
        EXPECT_EQ(sp1[2], z1);
        EXPECT_EQ(sp2[2], z2);
        EXPECT_EQ((std::array<double, 3>{ax1[2], ax1[5], ax1[8]}), n1);
        EXPECT_EQ((std::array<double, 3>{ax2[2], ax2[5], ax2[8]}), n2);
      }
      // A grid node under the first end gives its own value: the extent and
      // rotations in use are this grid's.
      std::array<double, 3> c1{}, c2{}, sp1{}, sp2{}, cp{};
      std::array<double, 9> ax1{}, ax2{};
      std::array<double, 2> pen{};
      // Node (3, 2) in local coordinates from the grid's own spacing: (20, 10) for a and b, (16,
      // 10) for c and (20, 8) for d. With a stale spacing of 10, c's point would fall between
      // nodes and give another level.
      g->global(2 * g->header[2] / 100.0, g->header[3] / 100.0, c1[0], c1[1]);
      g->global(2.5, 10.0, c2[0], c2[1]);
      int ierr = 3;
      FONDOE(1, rk, g->values, 5, 4, g->frame, g->header, 0.5f, 1, 2, c1, c2, sp1, sp2, cp, ax1,
             ax2, pen, tel, kUnit, ierr);
      ASSERT_EQ(ierr, 0);
      // Node (3, 2) holds 599, so the expected level is -194.01 for a and -44.01 for b.
      EXPECT_NEAR(sp1[2], g->value(3, 2) / 100.0 + g->frame[2], 1e-9);
    }
  }
}

TEST(Fondoe, PenetrationsContactPointAndAxes) {
  // Flat grid at -100; contact radius 0.5.
  const Grid g(-50, -50, -100, 0, 0, 0, 0, true);
  // Zeros replace the grid's own 250s in the calls below, which puts the seafloor at exactly the
  // frame's level of -100.
  std::vector<std::int32_t> zero(g.values.size(), 0);
  const std::vector<float> rk = rkey();
  const std::array<double, 9> tel = rows_to_dcm({0, 0, 1}, {0.6, 0.8, 0}, {0.8, -0.6, 0});
  struct Case {
    std::array<double, 3> c1, c2;
    double p1, p2;
    std::array<double, 3> cp;
  };
  // Penetration is the radius less the height above the seafloor, and not below zero: z = -101
  // gives 0.5 + 1 = 1.5. In the second row the underside passes from 0.5 above to 1.5 below, so it
  // meets the seafloor a quarter of the way along, at x = -37.5. With both ends in contact the
  // point is midway, and with neither it is zero.
  const Case cases[] = {
      {{-40, -30, -99}, {-30, -30, -99}, 0, 0, {0, 0, 0}},
      {{-40, -30, -99}, {-30, -30, -101}, 0, 1.5, {-37.5, -30, -99.5}},
      {{-40, -30, -100.2}, {-30, -30, -100.4}, 0.7, 0.9, {-35, -30, -100.3}},
  };
  for (const Case& c : cases) {
    std::array<double, 3> sp1{}, sp2{}, cp{9, 9, 9};
    std::array<double, 9> ax1{}, ax2{};
    std::array<double, 2> pen{};
    int ierr = 4;
    FONDOE(1, rk, zero, 5, 4, g.frame, g.header, 0.5f, 11, 12, c.c1, c.c2, sp1, sp2, cp, ax1, ax2,
           pen, tel, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(pen[0], c.p1, 1e-12);
    EXPECT_NEAR(pen[1], c.p2, 1e-12);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cp[k], c.cp[k], 1e-12);
    EXPECT_EQ(sp1, (std::array<double, 3>{c.c1[0], c.c1[1], -100}));
    EXPECT_EQ(sp2, (std::array<double, 3>{c.c2[0], c.c2[1], -100}));
    EXPECT_EQ(ax1, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(ax2, ax1);
  }
  // An element along the normal takes the element's second axis as lateral.
  {
    std::array<double, 3> sp1{}, sp2{}, cp{};
    std::array<double, 9> ax1{}, ax2{};
    std::array<double, 2> pen{};
    int ierr = 0;
    // This element has no direction along the seafloor from which a lateral axis could be formed.
    // The second row of tel, (0.6, 0.8, 0), serves instead, and the first axis follows as (0.8,
    // -0.6, 0).
    const std::array<double, 3> c1{-40, -30, -99}, c2{-40, -30, -95};
    FONDOE(1, rk, zero, 5, 4, g.frame, g.header, 0.5f, 11, 12, c1, c2, sp1, sp2, cp, ax1, ax2,
           pen, tel, kUnit, ierr);
    EXPECT_EQ(ax1, rows_to_dcm({0.8, -0.6, 0}, {0.6, 0.8, 0}, {0, 0, 1}));
  }
  // A node off the grid.
  UnitCapture out(kUnit);
  std::array<double, 3> sp1{}, sp2{}, cp{};
  std::array<double, 9> ax1{}, ax2{};
  std::array<double, 2> pen{};
  int ierr = 0;
  // The grid covers X from -50 to -10, so the second end lies 10 outside it, and the message must
  // name local node 2 and global node 12.
  const std::array<double, 3> c1{-40, -30, -99}, c2{-60, -30, -99};
  FONDOE(1, rk, zero, 5, 4, g.frame, g.header, 0.5f, 11, 12, c1, c2, sp1, sp2, cp, ax1, ax2, pen,
         tel, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<std::string> lines = out.lines();
  EXPECT_EQ(test::last_routine(lines), "FONDOE");
  EXPECT_EQ(test::last_report(lines), "100 -1");
  const std::vector<std::string> want{"       Local element node      2",
                                      "       Global node nr         12",
                                      "       Global coordinates:     -60.000        -30.000     "
                                      "   -99.000"};
  // The three lines may stand anywhere in the output, so each run of three is tried. Writing the
  // bound as i + 3 avoids an unsigned wrap when fewer than three lines were captured.
  bool found = false;
  for (std::size_t i = 0; i + 3 <= lines.size(); ++i) {
    if (std::vector<std::string>(lines.begin() + i, lines.begin() + i + 3) == want) found = true;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tendra::seafloor_geometry_test
