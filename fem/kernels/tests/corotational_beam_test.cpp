#include "fem/kernels/corotational_beam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_helpers.h"
#include "fem/kernels/tests/kernel_test_support.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::corotational_beam_test {
namespace {

using test::Dense;
using V = std::vector<double>;

constexpr int at(int i, int j) {
  return (i - 1) + 12 * (j - 1);
}

// Upper pattern entries of the local beam matrix.
const int kPattern[26][2] = {{1, 1}, {2, 2},  {3, 3},   {4, 4},   {5, 5},   {6, 6},  {7, 7},
                             {8, 8}, {9, 9},  {10, 10}, {11, 11}, {12, 12}, {1, 7},  {4, 10},
                             {3, 5}, {3, 9},  {3, 11},  {5, 9},   {5, 11},  {9, 11}, {2, 6},
                             {2, 8}, {2, 12}, {6, 8},   {6, 12},  {8, 12}};

bool in_pattern(int i, int j) {
  for (const auto& p : kPattern) {
    if ((p[0] == i && p[1] == j) || (p[0] == j && p[1] == i)) return true;
  }
  return false;
}

// Full local stiffness at geometric force P (fixed), filled.
Dense local_matrix(double EI2, double EI3, double EA, double GJ, double L, double P) {
  Dense k(144, 0.0), f(12);
  CRSTIF(EI2, EI3, EA, GJ, L, L, 0, 0, 0, 0, 0, 0, 1, P, 0, 1, 0, k, f);
  CRFILL(k);
  return k;
}

// The textbook Euler-Bernoulli space-frame element (Przemieniecki), local
// axes, dofs (u, v, w, rx, ry, rz) per node.
Dense textbook_beam(double EI2, double EI3, double EA, double GJ, double L) {
  Dense k(144, 0.0);
  const auto set = [&](int i, int j, double v) { k[at(i, j)] = k[at(j, i)] = v; };
  set(1, 1, EA / L), set(7, 7, EA / L), set(1, 7, -EA / L);
  set(4, 4, GJ / L), set(10, 10, GJ / L), set(4, 10, -GJ / L);
  const double L2 = L * L, L3 = L2 * L;
  // x-y plane (v, rz): EI3.
  set(2, 2, 12 * EI3 / L3), set(8, 8, 12 * EI3 / L3), set(2, 8, -12 * EI3 / L3);
  set(2, 6, 6 * EI3 / L2), set(2, 12, 6 * EI3 / L2), set(6, 8, -6 * EI3 / L2);
  set(8, 12, -6 * EI3 / L2), set(6, 6, 4 * EI3 / L), set(12, 12, 4 * EI3 / L);
  set(6, 12, 2 * EI3 / L);
  // x-z plane (w, ry): EI2.
  set(3, 3, 12 * EI2 / L3), set(9, 9, 12 * EI2 / L3), set(3, 9, -12 * EI2 / L3);
  set(3, 5, -6 * EI2 / L2), set(3, 11, -6 * EI2 / L2), set(5, 9, 6 * EI2 / L2);
  set(9, 11, 6 * EI2 / L2), set(5, 5, 4 * EI2 / L), set(11, 11, 4 * EI2 / L);
  set(5, 11, 2 * EI2 / L);
  return k;
}

TEST(CorotationalStiffness, WithoutAxialForceItIsTheEulerBernoulliMatrix) {
  // Powers of two keep every quotient exact.
  const double EI2 = 8, EI3 = 2, EA = 64, GJ = 4, L = 2;
  Dense k(144, -1.0), f(12);
  CRSTIF(EI2, EI3, EA, GJ, L, L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, k, f);
  const Dense tb = textbook_beam(EI2, EI3, EA, GJ, L);
  for (const auto& p : kPattern) EXPECT_EQ(k[at(p[0], p[1])], tb[at(p[0], p[1])]) << p[0] << p[1];
  // Off-pattern entries are left as they were; CRFILL completes the matrix.
  EXPECT_EQ(k[at(1, 2)], -1.0);
  CRFILL(k);
  EXPECT_EQ(k, tb);
}

TEST(CorotationalStiffness, GeometricTermsUseTheSinglePrecisionConstants) {
  const double L = 2.0, P = 3.0;
  const Dense k0 = local_matrix(5, 7, 11, 13, L, 0.0);
  const Dense kp = local_matrix(5, 7, 11, 13, L, P);
  EXPECT_EQ(kp[at(3, 3)] - k0[at(3, 3)], 1.2000000476837158 * P / L);
  EXPECT_EQ(kp[at(2, 6)] - k0[at(2, 6)], 0.10000000149011612 * P);
  EXPECT_EQ(kp[at(3, 5)] - k0[at(3, 5)], -0.10000000149011612 * P);
  EXPECT_NEAR(kp[at(5, 5)] - k0[at(5, 5)], 2.0 * P * L / 15.0, 1e-14);
  EXPECT_NEAR(kp[at(5, 11)] - k0[at(5, 11)], -P * L / 30.0, 1e-14);
}

// One element, clamped at node 1, tip load: v = PL^3/3EI, rotation PL^2/2EI
// (about axis 3 positive for a load along axis 2, about axis 2 negative for
// a load along axis 3).
TEST(CorotationalStiffness, CantileverTipDeflectionAndRotation) {
  const double EI2 = 3.0e4, EI3 = 1.7e4, L = 4.0, P = 250.0;
  const Dense k = local_matrix(EI2, EI3, 1e6, 1e4, L, 0.0);
  const auto solve2 = [&](int a, int b, double fa) {
    const double det = k[at(a, a)] * k[at(b, b)] - k[at(a, b)] * k[at(b, a)];
    return std::pair{fa * k[at(b, b)] / det, -fa * k[at(b, a)] / det};
  };
  const auto [v, rz] = solve2(8, 12, P);
  EXPECT_NEAR(v, P * L * L * L / (3 * EI3), 1e-12 * v);
  EXPECT_NEAR(rz, P * L * L / (2 * EI3), 1e-12 * rz);
  const auto [w, ry] = solve2(9, 11, P);
  EXPECT_NEAR(w, P * L * L * L / (3 * EI2), 1e-12 * w);
  EXPECT_NEAR(ry, -P * L * L / (2 * EI2), 1e-12 * std::abs(ry));
}

// The end forces are the linear stiffness times the local deformations:
// elongation at dof 7, the twists and bending rotations at 4-6 and 10-12.
TEST(CorotationalStiffness, EndForcesAreTheStiffnessTimesTheDeformations) {
  const double EI2 = 3.0, EI3 = 5.0, EA = 70.0, GJ = 2.0, L0 = 1.5, L = 1.52;
  const V d = {0, 0, 0, 0.01, -0.02, 0.03, L - L0, 0, 0, -0.015, 0.025, 0.005};
  Dense k(144, 0.0), f(12, 0.0);
  // Linear matrix: a given axial force of 0.
  CRSTIF(EI2, EI3, EA, GJ, L0, L, d[3], d[4], d[5], d[9], d[10], d[11], 1, 0.0, 0, 1, 1, k, f);
  CRFILL(k);
  const auto kd = test::dense_apply(k, d, 12);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(f[i], kd[i], 1e-14) << i;
  // Without a given force the geometric force is N plus the added force.
  Dense kn(144, 0.0), kg(144, 0.0);
  CRSTIF(EI2, EI3, EA, GJ, L0, L, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.5, 1, 0, kn, f);
  CRSTIF(EI2, EI3, EA, GJ, L0, L, 0, 0, 0, 0, 0, 0, 1, EA * (L - L0) / L0 + 0.5, 0, 1, 0, kg, f);
  EXPECT_NE(kn[at(3, 3)], k[at(3, 3)]);
  EXPECT_EQ(kg, kn);
}

// Lowest buckling load of a pinned-pinned column of n elements in the x-z
// plane: K_E phi = P K_G phi, K_G the geometric matrix per unit force.
double buckling_load(int n, double EI, double length) {
  const double L = length / n;
  const Dense ke = local_matrix(EI, EI, 1.0, 1.0, L, 0.0);
  const Dense k1 = local_matrix(EI, EI, 1.0, 1.0, L, 1.0);
  const int dofs[4] = {3, 5, 9, 11};  // (w, ry) of both nodes
  const int N = 2 * (n + 1);
  Dense KE(N * N, 0.0), KG(N * N, 0.0);
  for (int e = 0; e < n; ++e) {
    for (int a = 0; a < 4; ++a) {
      for (int b = 0; b < 4; ++b) {
        const int ga = 2 * e + a, gb = 2 * e + b;
        KE[ga + gb * N] += ke[at(dofs[a], dofs[b])];
        KG[ga + gb * N] += k1[at(dofs[a], dofs[b])] - ke[at(dofs[a], dofs[b])];
      }
    }
  }
  // Pinned ends: w = 0 at nodes 1 and n+1 (reduced system without them).
  std::vector<int> keep;
  for (int i = 0; i < N; ++i) {
    if (i != 0 && i != 2 * n) keep.push_back(i);
  }
  const int M = static_cast<int>(keep.size());
  Dense A(M * M), B(M * M);
  for (int i = 0; i < M; ++i) {
    for (int j = 0; j < M; ++j) {
      A[i + j * M] = KG[keep[i] + keep[j] * N];
      B[i + j * M] = KE[keep[i] + keep[j] * N];
    }
  }
  const auto mu = test::generalised_eigenvalues(A, B, M);  // mu = 1 / P
  return 1.0 / mu.back();
}

TEST(CorotationalStiffness, PinnedColumnBucklingConvergesToEuler) {
  const double EI = 2.0e5, length = 10.0;
  const double euler = std::numbers::pi * std::numbers::pi * EI / (length * length);
  const double e4 = buckling_load(4, EI, length) / euler - 1.0;
  const double e8 = buckling_load(8, EI, length) / euler - 1.0;
  EXPECT_GT(e4, 0.0);
  EXPECT_LT(e4, 1e-3);
  EXPECT_GT(e8, 0.0);
  EXPECT_GT(e4 / e8, 12.0);
  EXPECT_LT(e4 / e8, 18.0);
}

// Two-point Gauss integration of EI B^T B over the curvature rows is exact
// and gives the bending blocks.
TEST(CorotationalStiffness, BendingBlocksAreIntegratedCurvatureRows) {
  const double EI2 = 3.0, EI3 = 5.0, L = 1.7;
  const Dense k = local_matrix(EI2, EI3, 0.0, 0.0, L, 0.0);
  Dense kb(144, 0.0);
  const double g = 0.5 / std::sqrt(3.0);
  for (double xi : {0.5 - g, 0.5 + g}) {
    V b2(12), b3(12);
    BECURV(xi, L, b2, b3);
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j)
        kb[i + 12 * j] += 0.5 * L * (EI3 * b2[i] * b2[j] + EI2 * b3[i] * b3[j]);
    }
  }
  EXPECT_LE(test::max_abs_difference(kb, k), 1e-13 * test::max_abs(k));
}

TEST(CorotationalPattern, FillCopyAndCongruenceWorkOnThePatternOnly) {
  std::mt19937 rng(53);
  Dense k = test::random_values(144, rng);  // everything off the pattern is garbage
  Dense clean(144, 0.0);
  for (const auto& p : kPattern) {
    clean[at(p[0], p[1])] = clean[at(p[1], p[0])] = k[at(p[0], p[1])];
  }
  Dense filled = k;
  CRFILL(filled);
  EXPECT_EQ(filled, clean);
  Dense dest(144, 7.0);
  CRCOPY(k, dest);
  for (int j = 1; j <= 12; ++j) {
    for (int i = 1; i <= 12; ++i) {
      const bool upper_pattern = i <= j && in_pattern(i, j);
      EXPECT_EQ(dest[at(i, j)], upper_pattern ? k[at(i, j)] : 7.0);
    }
  }
  for (int trial = 0; trial < 10; ++trial) {
    const Dense t = test::random_rotation(rng);
    Dense a = k, b = clean;
    CRTKT(a, t);
    int ierr = 0;
    TTKT12(b, t, ierr);
    EXPECT_LE(test::max_abs_difference(a, b), 1e-14 * test::max_abs(b));
    for (int j = 0; j < 12; ++j) {
      for (int i = 0; i < 12; ++i) ASSERT_EQ(a[i + 12 * j], a[j + 12 * i]);
    }
    Dense c = k;
    TTKB12(c, t);
    EXPECT_EQ(c, a);
  }
}

TEST(CorotationalFrame, UnrotatedNodesAndRotationsAboutTheAxes) {
  const Dense id = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::mt19937 rng(59);
  const Dense e0 = test::random_rotation(rng);
  // Chord along E0's first row: T = E0 and no local rotations.
  const V x1 = {1, 2, 3};
  const V x2 = {1 + 2 * e0[0], 2 + 2 * e0[3], 3 + 2 * e0[6]};
  double L = 0;
  V t(9), r1(3, 9.0), r2(3, 9.0);
  CRFRAM(e0, x1, x2, id, id, L, t, r2, r1);
  EXPECT_NEAR(L, 2.0, 1e-15);
  EXPECT_LE(test::max_abs_difference(t, e0), 1e-15);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r1[i], 0.0, 1e-15);
    EXPECT_NEAR(r2[i], 0.0, 1e-15);
  }
  // Node 2 twisted by phi about the chord: each node sees half the twist,
  // sin(phi/2) of opposite signs.
  const double phi = 0.3, psi = 0.2;
  const double ax[3] = {1, 0, 0}, az[3] = {0, 0, 1};
  const Dense twist = test::axis_rotation(ax, -phi);  // rows: rotated base vectors
  CORKIN(id, V{0, 0, 0}, V{3, 0, 0}, id, twist, L, t, r2, r1);
  EXPECT_NEAR(r2[0], std::sin(phi / 2), 1e-15);
  EXPECT_NEAR(r1[0], -std::sin(phi / 2), 1e-15);
  // Node 2 turned by psi about axis 3: its bending rotation is sin(psi).
  CRFRAM(id, V{0, 0, 0}, V{3, 0, 0}, id, test::axis_rotation(az, -psi), L, t, r2, r1);
  EXPECT_NEAR(r2[2], std::sin(psi), 1e-15);
  EXPECT_NEAR(r1[2], 0.0, 1e-15);
  // Zero chord: node 1's rotated triad.
  const Dense rot = test::random_rotation(rng);
  CRFRAM(e0, x1, x1, rot, id, L, t, r2, r1);
  EXPECT_EQ(L, 0.0);
  EXPECT_LE(test::max_abs_difference(t, test::dense_product(e0, rot, 3)), 1e-15);
}

}  // namespace
}  // namespace tendra::corotational_beam_test

namespace tendra::corotational_beam_test {
namespace {

// The names other parts of the system call these kernels by.
TEST(CorotationalPattern, FormerNamesGiveTheSameResults) {
  std::mt19937 rng(67);
  const V r1 = {0.01, -0.02, 0.03}, r2 = {0.02, 0.01, -0.04};
  Dense ka(144, 0.0), kb(144, 0.0), fa(12), fb(12);
  CRSTIF(3, 4, 50, 2, 1.5, 1.51, r1[0], r1[1], r1[2], r2[0], r2[1], r2[2], 0, 0, 0.3, 1, 1, ka, fa);
  CORSTF(3, 4, 50, 2, 1.5, 1.51, r1, r2, 0, 0, 0.3, 1, 1, kb, fb);
  EXPECT_EQ(ka, kb);
  EXPECT_EQ(fa, fb);
  Dense k = test::random_values(144, rng), a = k, b = k;
  CRFILL(a);
  SYMB12(b);
  EXPECT_EQ(a, b);
  Dense da(144, 1.0), db(144, 1.0);
  CRCOPY(k, da);
  CPYB12(k, db);
  EXPECT_EQ(da, db);
}

}  // namespace
}  // namespace tendra::corotational_beam_test
