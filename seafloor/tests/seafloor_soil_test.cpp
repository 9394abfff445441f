// The soil-contact element: trench table lookup, shape-function distribution,
// soil-state initialisation, the trench results table and the element's
// stiffness against differences of its load vector.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/units.h"
#include "seafloor/seafloor_soil.h"
#include "seafloor/soil_vertical.h"
#include "seafloor/tests/soil_element_fixture.h"

namespace tendra::seafloor_soil_test {
namespace {

TEST(TrenchTable, InterpolatesAndExtrapolatesFromTheNearestPair) {
  // Triples (arc length, depth, width), deliberately out of order.
  const std::vector<float> t{10, 0.4f, 2.0f, 0, 0.2f, 1.0f, 20, 0.0f, 0.0f};
  struct Case {
    float s, depth, width;
  };
  for (const Case c : {Case{5, 0.3f, 1.5f}, Case{0, 0.2f, 1.0f}, Case{15, 0.2f, 1.0f},
                       Case{-10, 0.0f, 0.0f}, Case{30, 0.0f, 0.0f}, Case{-5, 0.1f, 0.5f}}) {
    float d = -1, w = -1;
    int ierr = 0;
    TRTABI(d, w, c.s, t, 3, -1, ierr);
    EXPECT_NEAR(d, c.depth, 1e-6) << c.s;
    EXPECT_NEAR(w, c.width, 1e-6) << c.s;
  }
  float d = -1, w = -1;
  int ierr = 0;
  TRTABI(d, w, 3, t, 0, -1, ierr);
  EXPECT_EQ(d, 0.0f);
  TRTABI(d, w, 3, t, 1, -1, ierr);
  EXPECT_EQ(d, 0.4f);
  EXPECT_EQ(w, 2.0f);
  const std::vector<float> same{5, 0.3f, 1.0f, 5, 0.6f, 2.0f};
  TRTABI(d, w, 5, same, 2, -1, ierr);
  EXPECT_EQ(d, 0.3f);
  EXPECT_EQ(w, 1.0f);
}

TEST(SoilDistribution, HermitePlacement) {
  const double L = 3.0;
  for (double xi : {0.0, 0.125, 0.5, 0.9, 1.0}) {
    const double eta = 1 - xi;
    EXPECT_NEAR((3 - 2 * eta) * eta * eta + (3 - 2 * xi) * xi * xi, 1.0, 1e-15);
  }
  // A uniform force per length p at many points sums to p L, and with the
  // moment option the end moments approach the consistent -+ p L^2 / 12.
  const int NC = 400;
  const double p = 7.0;
  std::vector<double> K(144, 0.0), C(144, 0.0), F(12, 0.0);
  for (int i = 1; i <= NC; ++i) {
    const double xi = (i - 0.5) / NC, eta = 1 - xi;
    const std::vector<double> N{(3 - 2 * eta) * eta * eta, xi * eta * eta * L,
                                (3 - 2 * xi) * xi * xi, -eta * xi * xi * L};
    const std::vector<double> k{0, 0, 0}, c{0, 0, 0}, f{0, p * L / NC, p * L / NC};
    SOIDIS(K, C, F, k, c, f, xi, eta, N, 1, 0);
  }
  EXPECT_NEAR(F[1] + F[7], p * L, 1e-12);
  EXPECT_NEAR(F[2] + F[8], p * L, 1e-12);
  // Midpoint quadrature of the shape functions: error of order 1/NC^2.
  EXPECT_NEAR(F[5], p * L * L / 12, 1e-4);
  EXPECT_NEAR(F[11], -p * L * L / 12, 1e-4);
  EXPECT_NEAR(F[4], -p * L * L / 12, 1e-4);
}

TEST(SoilDistribution, TranslationalPartOfTheElementMatrix) {
  std::vector<double> K12(144), K6(36, 1.0);
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) K12[static_cast<std::size_t>(j * 12 + i)] = 100 * (i + 1) + (j + 1);
  ADDK6(K12, K6);
  EXPECT_EQ(K6[0], 1 + 101.0);
  EXPECT_EQ(K6[5 * 6 + 3], 1 + 100 * 7 + 9.0);  // (4, 6) <- (7, 9)
}

TEST(SoilInitialisation, BrondelaStartsUninitialised) {
  std::vector<double> st(50, 9.0);
  const std::vector<float> t{0, 0.2f, 1.0f};
  std::vector<float> soipar(650, 0.0f);
  int ierr = 0;
  INISOI(st, 1.0, 3.0, -0.1, 0.0f, soipar, t, 1, kSoilBrondela, -1, ierr);
  EXPECT_EQ(st[4], 1.0);
  EXPECT_EQ(st[5], 3.0);
  EXPECT_NEAR(st[6], -0.2, 1e-7);
  EXPECT_NEAR(st[15], 2.5, 1e-7);
  EXPECT_NEAR(st[16], 3.5, 1e-7);
  EXPECT_EQ(st[20], -2.0);
  EXPECT_EQ(st[21], -1.7976931348623156e306);
  EXPECT_EQ(st[41], -1.0);
  EXPECT_EQ(st[0], 0.0);
  INISOI(st, 1.0, 3.0, -0.1, 0.0f, soipar, t, 1, kSoilCoulomb, -1, ierr);
  for (double v : st) EXPECT_EQ(v, 0.0);
}

TEST(TrenchResults, TableMatchesTheFixedLayout) {
  const std::string path = ::testing::TempDir() + "trench_table.txt";
  std::remove(path.c_str());
  ASSERT_EQ(unit_open(41, path, UnitOpen{}), 0);
  std::vector<double> st(50, 0.0);
  st[21] = 0.1234;
  st[16] = -0.5;
  st[18] = 1.0;
  std::vector<float> sp(650, 0.0f);
  sp[8] = 0.8f;
  GTARCL(st, std::vector<double>{1.0e4, 2.5e4, -3.0e5}, std::vector<double>{-12.5, 0.0, -1234.5},
         std::vector<double>{100.0, -2.5, -0.123456}, 12.345f, -0.5, sp, 1.0, 1.0, 1.0, kSoilSand, 0,
         41);
  GTARCL(st, std::vector<double>{0, 0, 0}, std::vector<double>{0, 0, 0},
         std::vector<double>{0, 0, 0}, 0.0f, 0.0, sp, 1.0, 1.0, 1.0, kSoilBrondela, 0, 41);
  unit_close(41);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const std::vector<std::string> golden{
      "",
      "",
      "",
      "  Trench results: ",
      "  ----------------",
      "",
      "     Arc                      Elastic Stiffness               Soil Reaction            Max    "
      "           Position           ",
      "     dis.  Depth  Width     U         V         W         U         V         W      Br.Force "
      "    X            Y            Z            Zbot   ",
      "  " + std::string(144, '-'),
      // The row as gfortran writes (2X,F7.2,1X,2F7.3,7(1PE10.2),4(1PE13.5)).
      "    12.35   0.123  1.500  1.00E+04  2.50E+04 -3.00E+05 -1.25E+01  0.00E+00 -1.23E+03  "
      "9.88E+02  1.00000E+02 -2.50000E+00 -1.23456E-01 -5.00000E-01",
  };
  EXPECT_EQ(lines, golden);
}

// A six-dof element of length 10 along global x lying on a flat seafloor at
// z = 0, its underside pressed 0.01 into Coulomb springs.
struct Element : test::SoilElementTables {
  std::vector<double> X1{0, 0, 0.24}, X2{10, 0, 0.24};
  int ngx = 0, ngy = 0;
  explicit Element(int nc) : SoilElementTables(nc, 1) {}
  // Nodal rotation matrices: the element's axes when no node has turned.
  std::vector<double> R;
  int run(std::vector<double>& EK, std::vector<double>& EV, int start, int store) {
    ctl[1] = start;
    ctl[8] = store;
    std::vector<double> EC(144, 0.0);
    int ihead = 1, ierr = 0;
    // Element axes follow the chord, as the line model updates them.
    const std::vector<double> T = test::chord_axes(X1, X2);
    if (R.empty()) R = T;
    SEAFLO(EK, EC, EV, recs, X1, X2, R, R, T, I3, V0, V0, V0, V0, 6, 6, 2, soipar, msopt, grid,
           frame, header, ngx, ngy, keypar, botpar, eldata, 0.0f, 10.0f, timpar, rkey, ctl, 1, 0, 0, iresbl,
           0, 0, 0.0, soires, ihead, -1, ierr);
    return ierr;
  }
};

TEST(SoilContactElement, UniformPressureSumsToTheElementTotal) {
  Element el(4);
  std::vector<double> EK(144, 0.0), EV(12, 0.0);
  ASSERT_EQ(el.run(EK, EV, 1, 0), 0);
  // Underside at z = 0.24 - 0.25 = -0.01: V = kv 0.01 per length, as -V.
  EXPECT_NEAR(EV[2] + EV[8], -1e5 * 0.01 * 10, 1e-6);
  EXPECT_NEAR(EV[0] + EV[6], 0.0, 1e-9);
}

TEST(SoilContactElement, StiffnessMatchesDifferencesOfTheLoadVector) {
  Element el(4);
  std::vector<double> EK(144, 0.0), EV(12, 0.0);
  ASSERT_EQ(el.run(EK, EV, 1, 0), 0);  // stores the points in contact
  std::fill(EK.begin(), EK.end(), 0.0);
  std::fill(EV.begin(), EV.end(), 0.0);
  ASSERT_EQ(el.run(EK, EV, 0, 1), 0);
  ASSERT_GT(EK[2 * 12 + 2], 0.0);
  // Transverse node movements with the nodes' rotations held: the points
  // follow the Hermite shapes. (An axial movement changes the length and the
  // tributary lengths, which the element matrix leaves out.)
  const int dofs[6] = {0, 1, 2, 6, 7, 8};
  const int moved[4] = {1, 2, 7, 8};
  const double h = 1e-6;
  for (int j : moved) {
    std::vector<double> Fp(12, 0.0), Fm(12, 0.0), K0(144, 0.0);
    std::vector<double>& X = j < 6 ? el.X1 : el.X2;
    const std::size_t c = static_cast<std::size_t>(j % 6);
    X[c] += h;
    el.run(K0, Fp, 0, 1);
    X[c] -= 2 * h;
    el.run(K0, Fm, 0, 1);
    X[c] += h;
    for (int i : dofs) {
      const double fd = (Fp[static_cast<std::size_t>(i)] - Fm[static_cast<std::size_t>(i)]) / (2 * h);
      EXPECT_NEAR(EK[static_cast<std::size_t>(j * 12 + i)], fd, 1e-4 * (1 + std::abs(fd)))
          << "row " << i + 1 << " column " << j + 1;
    }
  }
}

TEST(SoilContactElement, SameForcesOnAFlatAndOnASlopingSeafloor) {
  // The flat configuration turned onto a plane slope falling 0.25 per metre
  // in +x: Q has the seafloor axes (along, lateral, normal) as columns.
  const double b = std::atan(0.25);
  const double Q[9] = {std::cos(b), 0, -std::sin(b), 0, 1, 0, std::sin(b), 0, std::cos(b)};
  auto turn = [&](const std::vector<double>& x) {
    return std::vector<double>{Q[0] * x[0] + Q[3] * x[1] + Q[6] * x[2],
                               Q[1] * x[0] + Q[4] * x[1] + Q[7] * x[2],
                               Q[2] * x[0] + Q[5] * x[1] + Q[8] * x[2]};
  };
  Element flat(4), slope(4);
  flat.X1 = {0, 0.1, 0.24};
  flat.X2 = {10, 0.3, 0.22};
  slope.X1 = turn(flat.X1);
  slope.X2 = turn(flat.X2);
  slope.keypar[37] = 2;
  slope.botpar[1] = static_cast<float>(b);
  std::vector<double> EKf(144, 0.0), EVf(12, 0.0), EKs(144, 0.0), EVs(12, 0.0);
  ASSERT_EQ(flat.run(EKf, EVf, 1, 0), 0);
  ASSERT_EQ(slope.run(EKs, EVs, 1, 0), 0);
  ASSERT_LT(EVf[2] + EVf[8], -100.0);  // the pipe is pressed into the soil
  // The same slope as a 3-D grid of 1 m cells (levels in hundredths: exact
  // for a fall of 0.25 per metre) under a reference point away from the
  // origin, which the grid lookup must not shift.
  const double tb = std::tan(b);
  Element tilted(4);
  tilted.X1 = slope.X1;
  tilted.X2 = slope.X2;
  tilted.keypar[71] = 1;
  tilted.botpar[3] = 4.0f;
  tilted.botpar[4] = -3.0f;
  tilted.botpar[5] = static_cast<float>(-4.0 * tb);
  tilted.ngx = 41;
  tilted.ngy = 21;
  tilted.header = {0, 0, 100, 100, -1000, -1000, 0, 3000, 1000, 0};
  tilted.grid.resize(41 * 21);
  for (int j = 0; j < 21; ++j)
    for (int i = 0; i < 41; ++i)
      tilted.grid[static_cast<std::size_t>(j * 41 + i)] =
          static_cast<std::int32_t>(std::lround(-100.0 * (i - 10) * tb));
  std::vector<double> EKg(144, 0.0), EVg(12, 0.0);
  ASSERT_EQ(tilted.run(EKg, EVg, 1, 0), 0);
  for (int g = 0; g < 4; ++g) {
    const std::vector<double> fg{EVf[static_cast<std::size_t>(3 * g)],
                                 EVf[static_cast<std::size_t>(3 * g + 1)],
                                 EVf[static_cast<std::size_t>(3 * g + 2)]};
    const std::vector<double> want = turn(fg);
    for (int k = 0; k < 3; ++k) {
      const std::size_t at = static_cast<std::size_t>(3 * g + k);
      const double tol = 1e-4 * (1 + std::abs(want[static_cast<std::size_t>(k)]));
      EXPECT_NEAR(EVs[at], want[static_cast<std::size_t>(k)], tol) << "slope " << g << " " << k;
      EXPECT_NEAR(EVg[at], want[static_cast<std::size_t>(k)], tol) << "grid " << g << " " << k;
    }
  }
}

TEST(SoilContactElement, PointRecordsChangeOnlyWhenStored) {
  Element el(3);
  std::vector<double> EK(144, 0.0), EV(12, 0.0);
  ASSERT_EQ(el.run(EK, EV, 1, 0), 0);
  const std::vector<double> stored = el.recs;
  el.X1[1] += 0.05;
  el.X2[1] += 0.05;
  ASSERT_EQ(el.run(EK, EV, 0, 1), 0);
  EXPECT_EQ(el.recs, stored);
  ASSERT_EQ(el.run(EK, EV, 0, 0), 0);
  EXPECT_NE(el.recs, stored);
}

TEST(SoilContactElement, RefusalsAndNoContact) {
  Element one(1);
  std::vector<double> EK(144, 0.0), EV(12, 0.0);
  EXPECT_EQ(one.run(EK, EV, 1, 0), -1);
  Element lifted(2);
  lifted.X1[2] = lifted.X2[2] = 1.0;
  EXPECT_EQ(lifted.run(EK, EV, 1, 0), 0);
  for (double v : EK) EXPECT_EQ(v, 0.0);
  for (double v : EV) EXPECT_EQ(v, 0.0);
  Element ecc(2);
  ecc.ctl[7] = 1;
  EXPECT_EQ(ecc.run(EK, EV, 1, 0), -6);
}

}  // namespace
}  // namespace tendra::seafloor_soil_test
