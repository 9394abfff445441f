// Slugs on the main riser line: the consistent mass of a fluid portion
// against Gauss-Legendre quadrature of the Hermite products and the
// textbook beam mass matrix, weight and centrifugal loads, and the slug
// kinematics on a vertical riser (constant slugs move by v dt a step, the
// density law, contiguous sub-slugs, waiting and finished cycles).
#include "dynamic_module/drivers/slug_flow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::slug_flow_test {
namespace {

constexpr int kPrint = 78;

using Matrix12 = std::array<double, 144>;

// Element shape function f (0-11) for local dof f at coordinate x, written
// out as the textbook gives them: linear axial, cubic Hermite bending with
// the rotation signs of the right-handed local axes; none for torsion.
double shape(int dof, double x, double le) {
  const double h1 = 1 - 3 * x * x + 2 * x * x * x, h2 = le * (x - 2 * x * x + x * x * x);
  const double h3 = 3 * x * x - 2 * x * x * x, h4 = le * (x * x * x - x * x);
  switch (dof) {
    case 0:
      return 1 - x;
    case 6:
      return x;
    case 1:
    case 2:
      return h1;
    case 7:
    case 8:
      return h3;
    case 5:
      return h2;
    case 11:
      return h4;
    case 4:
      return -h2;
    case 10:
      return -h4;
    default:
      return 0.0;
  }
}

// Same bending plane (or both axial): the dofs that the fluid mass couples.
int plane(int dof) {
  switch (dof % 6) {
    case 0:
      return 0;
    case 1:
    case 5:
      return 1;
    case 2:
    case 4:
      return 2;
    default:
      return -1;
  }
}

// dm le times the integral of Ni Nj over xa..xb by 4-point Gauss-Legendre,
// exact for the sixth-degree products.
Matrix12 quadrature_mass(double dm, double le, double xa, double xb) {
  const double a = std::sqrt(3.0 / 7 - 2.0 / 7 * std::sqrt(6.0 / 5));
  const double b = std::sqrt(3.0 / 7 + 2.0 / 7 * std::sqrt(6.0 / 5));
  const double wa = (18 + std::sqrt(30.0)) / 36, wb = (18 - std::sqrt(30.0)) / 36;
  const std::array<double, 4> pt{-b, -a, a, b}, wt{wb, wa, wa, wb};
  Matrix12 m{};
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      if (plane(i) < 0 || plane(i) != plane(j)) continue;
      double sum = 0.0;
      for (int q = 0; q < 4; ++q) {
        const double x = (xa + xb) / 2 + (xb - xa) / 2 * pt[q];
        sum += wt[q] * (xb - xa) / 2 * shape(i, x, le) * shape(j, x, le);
      }
      m[i + 12 * j] = dm * le * sum;
    }
  }
  return m;
}

constexpr std::array<double, 9> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(SlugMass, PortionsMatchQuadratureOfTheShapeProducts) {
  const double dm = 0.8, le = 3.5;
  const std::array<std::array<double, 2>, 4> portions{{{0, 1}, {0.2, 0.7}, {0, 0.3}, {0.6, 1}}};
  for (const auto& [xa, xb] : portions) {
    Matrix12 em{};
    std::array<double, 12> acc{}, fi{};
    int ierr = 0;
    SLGMAS(1.0, dm, le, xa, xb, acc, kIdentity, em, fi, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const Matrix12 ref = quadrature_mass(dm, le, xa, xb);
    for (int k = 0; k < 144; ++k) {
      EXPECT_NEAR(em[k], ref[k], 1e-12 * dm * le * le * le) << xa << ".." << xb << " term " << k;
    }
  }
}

TEST(SlugMass, WholeElementIsTheConsistentBeamMass) {
  // m l / 420 [156 22l 54 -13l; 22l 4l^2 13l -3l^2; ...]: the rotations at
  // the two ends couple with -3 l^2 / 420 = -l^2 / 140.
  const double dm = 2.0, l = 1.7, c = dm * l / 420;
  Matrix12 em{};
  std::array<double, 12> acc{}, fi{};
  int ierr = 0;
  SLGMAS(1.0, dm, l, 0.0, 1.0, acc, kIdentity, em, fi, kPrint, ierr);
  const std::array<int, 4> y{1, 5, 7, 11};
  const double beam[4][4] = {{156, 22 * l, 54, -13 * l},
                             {22 * l, 4 * l * l, 13 * l, -3 * l * l},
                             {54, 13 * l, 156, -22 * l},
                             {-13 * l, -3 * l * l, -22 * l, 4 * l * l}};
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) EXPECT_NEAR(em[y[a] + 12 * y[b]], c * beam[a][b], 1e-13);
  }
  EXPECT_NEAR(em[5 + 12 * 11], -dm * l * l * l / 140, 1e-13);
  EXPECT_NEAR(em[4 + 12 * 10], -dm * l * l * l / 140, 1e-13);
  EXPECT_NEAR(em[0], dm * l / 3, 1e-13);
  EXPECT_NEAR(em[0 + 12 * 6], dm * l / 6, 1e-13);
  EXPECT_EQ(em[3 + 12 * 3], 0.0);  // no torsional inertia of the fluid
}

TEST(SlugMass, GlobalAxesScaleAndInertia) {
  // Element along global y: local x = global y, local y = -global x, local
  // z = global z. A rigid global x acceleration of the whole element needs
  // the fluid mass dm le (1 - 0.25) of the portion 0.25..1, times the scale.
  const std::array<double, 9> T{0, -1, 0, 1, 0, 0, 0, 0, 1};  // by columns, global to local
  const double dm = 1.5, le = 2.0, s = 0.5;
  Matrix12 em{};
  std::array<double, 12> acc{}, fi{};
  acc[0] = acc[6] = 3.0;
  int ierr = 0;
  SLGMAS(s, dm, le, 0.25, 1.0, acc, T, em, fi, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(fi[0] + fi[6], s * dm * le * 0.75 * 3.0, 1e-12);
  EXPECT_NEAR(fi[1] + fi[7], 0.0, 1e-12);
  // Global x is local -y: its terms are the local y bending terms.
  const Matrix12 local = quadrature_mass(dm, le, 0.25, 1.0);
  EXPECT_NEAR(em[0], s * local[1 + 12 * 1], 1e-12);
  EXPECT_NEAR(em[1 + 12 * 1], s * local[0], 1e-12);
}

TEST(SlugLoads, WeightSharesAndCentrifugalForce) {
  const double S = 0.5, G = 19.62, le = 4.0, m = 3.0, mc = 1.0, v = 2.0;
  const std::array<double, 4> kappa{0.01, 0.03, 0.2, 0.4};  // words 9-12
  struct Case {
    double xa, xb, w1, w2;
  };
  for (const Case& c : {Case{0, 1, 0.5, 0.5}, Case{0.2, 0.6, 0.24, 0.16}}) {
    std::array<double, 12> fw{}, fc{};
    SLGFLV(S, G, c.xa, c.xb, le, m, v, mc, kappa, kIdentity, fw, fc);
    const double g = S * G;  // RKEY(1)
    EXPECT_NEAR(fw[2] + fw[8], -(m - mc) * le * (c.xb - c.xa) * g, 1e-12);
    EXPECT_NEAR(fw[2], -(m - mc) * le * g * c.w1, 1e-12);
    EXPECT_NEAR(fw[8], -(m - mc) * le * g * c.w2, 1e-12);
    EXPECT_NEAR(fc[1], -m * v * v * le * 0.3 * c.w1, 1e-12);
    EXPECT_NEAR(fc[8], -m * v * v * le * 0.02 * c.w2, 1e-12);
  }
  // Element along global y with local y along global -x: the local y force
  // turns to global x with its sign changed.
  const std::array<double, 9> T{0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::array<double, 12> fw{}, fc{};
  SLGFLV(S, G, 0, 1, le, m, v, mc, kappa, T, fw, fc);
  EXPECT_NEAR(fc[0], m * v * v * le * 0.3 * 0.5, 1e-12);
  EXPECT_NEAR(fc[1], 0.0, 1e-12);
}

// A vertical riser of U elements of length H from z = Z0 up, nodes 1..U+1,
// its slug arrays laid out by SLGINI from E6 values.
struct SlugRiser {
  int U, N, u;
  std::vector<double> coord;
  std::vector<std::int32_t> mnpc, mpmnpc, mrelno;
  std::vector<double> danlen, dpslug, staslg, slgres;
  std::vector<std::int32_t> islug, icnslg = std::vector<std::int32_t>(3);
  double zlow = 0.0;

  SlugRiser(int U_, double Z0, double H, int N_, int u_, std::vector<std::int32_t> e6i,
            std::vector<float> e6r)
      : U(U_),
        N(N_),
        u(u_),
        danlen(U_ + 1),
        dpslug(9 * N_),
        staslg(6 * N_ * u_),
        slgres(2 * N_),
        islug(4 * N_) {
    for (int n = 0; n <= U; ++n) coord.insert(coord.end(), {0.0, 0.0, Z0 + n * H});
    for (int e = 1; e <= U; ++e) {
      mpmnpc.push_back(static_cast<std::int32_t>(mnpc.size()) + 1);
      mnpc.insert(mnpc.end(), {e, e + 1});
      mrelno.push_back(e);
    }
    SLGLEN(mrelno, mnpc, mpmnpc, coord, U, zlow, danlen);
    SLGINI(e6i, e6r, N, u, U, dpslug, staslg, slgres, islug, icnslg);
  }
  void step(int pass, double t, double dt, int& ierr) {
    SLGPOS(pass, u, N, U, t, dt, islug, dpslug, staslg, slgres, danlen, mrelno, coord, mnpc, mpmnpc,
           kPrint, ierr);
  }
  double at(int cycle, int sub, int word) const {
    return staslg[6 * ((cycle - 1) * u + sub - 1) + word];
  }
  int state(int cycle) const { return islug[4 * (cycle - 1) + 3]; }
};

TEST(SlugKinematics, ConstantSlugMovesByVdtAndFinishesPastTheEnd) {
  // 10 elements of 5 m; one 8 m slug at 2 m/s entering at t = 1; a second
  // cycle 30 s later.
  SlugRiser r(10, -100.0, 5.0, 2, 1, {0, 0, 0, 2}, {1.0f, 8.0f, 40.0f, 2.0f, 30.0f});
  EXPECT_DOUBLE_EQ(r.danlen[10], 50.0);
  EXPECT_DOUBLE_EQ(r.zlow, -100.0);
  EXPECT_DOUBLE_EQ(r.at(1, 1, 4), -4.0);  // waits just below the start
  const double dt = 0.5;
  int ierr = 0;
  r.step(0, 0.5, dt, ierr);
  EXPECT_EQ(r.state(1), 0);  // not yet entered
  for (int n = 2; n <= 10; ++n) {
    const double t = n * dt;
    r.step(0, t, dt, ierr);
    r.step(1, t, dt, ierr);  // an iteration pass recomputes the same step
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(r.at(1, 1, 4), -4.0 + (n - 1) * 2.0 * dt, 1e-12) << t;
    EXPECT_NEAR(r.at(1, 1, 2) - r.at(1, 1, 1), 8.0, 1e-12);
  }
  EXPECT_EQ(r.state(1), 1);
  EXPECT_EQ(r.state(2), 0);  // the second cycle waits below the start
  EXPECT_DOUBLE_EQ(r.at(2, 1, 4), -4.0);
  // Rear at -8 + 2 (t - 1) passes 50 m after t = 30.
  double t = 5.0;
  for (; r.state(1) != -1 && t < 40; t += dt) r.step(0, t + dt, dt, ierr);
  EXPECT_NEAR(t + 0.0, 30.0, dt + 1e-9);
  EXPECT_GT(r.slgres[0], 50.0);
  EXPECT_EQ(r.state(2), 0);
  r.step(0, 31.0, dt, ierr);  // the second cycle enters at 1 + 30 s
  EXPECT_EQ(r.state(2), 1);
  EXPECT_NEAR(r.at(2, 1, 4), -3.0, 1e-12);
}

TEST(SlugKinematics, VariableDensityFollowsItsLawWithContiguousSubSlugs) {
  // 20 elements of 2 m from z = -40; 6 m slug of 5 sub-slugs; m0 = 3 at the
  // start, 1.5 at z = -10; ZREF = -60.
  const std::vector<float> e6r{0.0f, 6.0f, 3.0f, 1.0f, 0.0f, -10.0f, 1.5f, -60.0f};
  SlugRiser r(20, -40.0, 2.0, 1, 5, {0, 1, 0, 1}, e6r);
  int ierr = 0;
  slug_density_law(r.dpslug, 1, -40.0, -10.0, 1.5, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const double B = r.dpslug[6], C = r.dpslug[7];
  EXPECT_NEAR(B * std::pow(-40.0 + 60.0, C), 3.0, 1e-12);
  EXPECT_NEAR(B * std::pow(-10.0 + 60.0, C), 1.5, 1e-12);
  const double dt = 0.4;
  for (int n = 1; n <= 40; ++n) {
    r.step(0, n * dt, dt, ierr);
    ASSERT_EQ(ierr, 0);
    for (int j = 1; j < 5; ++j) EXPECT_NEAR(r.at(1, j, 2), r.at(1, j + 1, 1), 1e-12) << n;
    for (int j = 1; j <= 5; ++j) {
      const double centre = r.at(1, j, 4), mass = r.at(1, j, 5);
      if (r.at(1, j, 2) <= 0.0) {
        // Still below the start: m0 and L/u.
        EXPECT_DOUBLE_EQ(mass, 3.0);
        EXPECT_NEAR(r.at(1, j, 2) - r.at(1, j, 1), 1.2, 1e-12);
      } else if (j == 3 && centre > 0.0) {
        EXPECT_NEAR(mass, B * std::pow(-40.0 + centre + 60.0, C), 1e-12);
      }
    }
  }
  EXPECT_NEAR(r.at(1, 3, 4), -3.0 + 40 * 0.4, 1e-12);  // constant velocity
  EXPECT_EQ(r.slgres[1], r.at(1, 5, 2));
}

TEST(SlugKinematics, VariableVelocitySlowsWithHeight) {
  // v = vi - VSPEC dz^EXPV above the start.
  SlugRiser r(10, 0.0, 10.0, 1, 1, {0, 0, 1, 1}, {0.0f, 2.0f, 1.0f, 3.0f, 0.0f, 0.1f, 0.5f});
  int ierr = 0;
  const double dt = 1.0;
  r.step(0, 0.0, dt, ierr);  // centre -1 -> 2, velocity vi below the start
  EXPECT_NEAR(r.at(1, 1, 4), 2.0, 1e-12);
  r.step(0, 1.0, dt, ierr);
  const double v = 3.0 - double{0.1f} * std::sqrt(2.0);  // input reals are single
  EXPECT_NEAR(r.at(1, 1, 3), v, 1e-12);
  EXPECT_NEAR(r.at(1, 1, 4), 2.0 + v, 1e-12);
}

TEST(SlugKinematics, CentreBelowTheReferenceHeightIsReported) {
  SlugRiser r(10, -100.0, 5.0, 1, 3, {0, 1, 0, 1},
              {0.0f, 6.0f, 3.0f, 10.0f, 0.0f, -90.0f, 2.0f, -120.0f});
  int ierr = 0;
  slug_density_law(r.dpslug, 1, -100.0, -90.0, 2.0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  r.dpslug[8] = -95.0;  // a reference above part of the riser
  UnitCapture out(kPrint);
  r.step(0, 0.0, 1.0, ierr);  // centre -3 + 10 = 7 m up: z = -93 > -95
  EXPECT_EQ(ierr, 0);
  r.step(0, 1.0, 1.0, ierr);  // fine
  r.dpslug[8] = -70.0;
  r.step(0, 2.0, 1.0, ierr);  // z = -73 <= -70
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 1],
            "   for FEM-element number (global).............:            6");
  EXPECT_NE(lines[lines.size() - 3].find("The lower riser Z-ccordinate"), std::string::npos);
}

TEST(SlugKinematics, EqualHeightsGiveNoDensityLaw) {
  std::vector<double> dpslug(9);
  dpslug[2] = 3.0;
  dpslug[8] = -50.0;
  UnitCapture out(kPrint);
  int ierr = 0;
  slug_density_law(dpslug, 1, -20.0, -20.0, 2.0, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(std::isfinite(dpslug[6]) && std::isfinite(dpslug[7]));
}

}  // namespace
}  // namespace tendra::test::slug_flow_test
