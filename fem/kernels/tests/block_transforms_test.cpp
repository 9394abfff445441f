/*
 * Compares the block transform kernels with plain dense products built by the test helpers, using
 * random rotations from fixed seeds so that a failure can be repeated. Where possible a property
 * that does not depend on the reference product is checked too: eigenvalues, symmetry, inverse
 * pairs, rigid-body modes. Some kernels remember offsets or a layout from one call to the next, so
 * the order of calls inside the later tests is part of what they check, and the fixture clears
 * that memory around each test.
 */
#include "fem/kernels/block_transforms.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fem/kernels/corotational_beam.h"
#include "fem/kernels/tests/kernel_test_support.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::block_transforms_test {
namespace {

using test::Dense;

// Upper triangle random, lower triangle garbage the kernels must not read.
Dense random_upper_with_garbage(int n, std::mt19937& rng) {
  Dense k = test::random_values(n * n, rng);
  for (int j = 0; j < n; ++j) {
    // Entries from 1e6 upwards: if a kernel used even one of them, the result would miss the tight
    // tolerances by far.
    for (int i = j + 1; i < n; ++i) k[i + j * n] = 1e6 * (i + 7 * j);
  }
  return k;
}

// With the identity as second matrix, the generalised problem reduces to the ordinary one.
std::vector<double> eigenvalues(const Dense& a, int n) {
  Dense id(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) id[i + i * n] = 1.0;
  return test::generalised_eigenvalues(a, id, n);
}

// Resetting before each test makes its result independent of the order of execution; resetting
// afterwards leaves no remembered offsets to other tests in the same program.
class BlockTransforms : public ::testing::Test {
 protected:
  void SetUp() override { reset_block_transform_state(); }
  void TearDown() override { reset_block_transform_state(); }
};

TEST_F(BlockTransforms, CongruenceAgreesWithDenseProductAndKeepsEigenvalues) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 20; ++trial) {
    const Dense t = test::random_rotation(rng);
    // Two blocks of 3 make the 6x6 matrix of TTKT6, four the 12x12 one of TTKT12.
    for (int nb : {2, 4}) {
      const int n = 3 * nb;
      Dense k = random_upper_with_garbage(n, rng);
      const Dense sym = test::symmetric_from_upper(k, n);
      const Dense tb = test::block_diagonal(t, nb);
      // T^T K T with the full block-diagonal T; the last argument transposes the first factor.
      const Dense expect = test::dense_product(tb, test::dense_product(sym, tb, n), n, true);
      if (nb == 2) {
        TTKT6(k, t);
      } else {
        // Starts at a nonzero value, so reading 0 afterwards proves that the kernel sets it.
        int ierr = 7;
        TTKT12(k, t, ierr);
        EXPECT_EQ(ierr, 0);
      }
      EXPECT_LE(test::max_abs_difference(k, expect), 1e-13 * test::max_abs(expect)) << n;
      for (int j = 0; j < n; ++j) {
        // Exact equality: the lower triangle has to be a copy of the upper one, not a second
        // calculation with its own rounding.
        for (int i = j + 1; i < n; ++i) ASSERT_EQ(k[i + j * n], k[j + i * n]);
      }
      // T is orthogonal, so the congruence is also a similarity and must keep the spectrum. This
      // would expose an error shared by the kernel and the dense reference.
      const auto before = eigenvalues(sym, n);
      const auto after = eigenvalues(k, n);
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-13 * n);
    }
  }
}

TEST_F(BlockTransforms, IdentityOnlyMirrorsTheUpperTriangle) {
  std::mt19937 rng(3);
  const Dense id = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Dense k = random_upper_with_garbage(12, rng);
  const Dense sym = test::symmetric_from_upper(k, 12);
  int ierr = 0;
  TTKT12(k, id, ierr);
  // No tolerance is needed, because products with 0 and 1 and sums with 0 are exact. Equality with
  // sym also shows that the garbage has been replaced.
  EXPECT_EQ(k, sym);
}

TEST_F(BlockTransforms, VectorKernelsAreTheBlockProductsAndInverseOfEachOther) {
  std::mt19937 rng(5);
  const Dense t = test::random_rotation(rng);
  const Dense tb = test::block_diagonal(t, 4);
  const std::vector<double> v0 = test::random_values(12, rng);
  std::vector<double> v = v0;
  TVEC12(v, t);
  const auto tv = test::dense_apply(tb, v0, 12);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(v[i], tv[i], 1e-15);
  // Applied to the result of TVEC12, the transpose must bring back v0. The second use below starts
  // from v0 itself, which checks the product and not just the round trip.
  TTVC12(v, t);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(v[i], v0[i], 1e-15);
  std::vector<double> w = v0;
  TTVC12(w, t);
  const auto ttv = test::dense_apply(tb, v0, 12, true);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(w[i], ttv[i], 1e-15);
}

// End offsets: forces transformed with ECCTRA are the matrix transformed with
// CONGRU times the nodal displacements, the element ends moving rigidly with
// their nodes (u_end = u_node + theta x e).
TEST_F(BlockTransforms, EccentricVectorAndMatrixTransformsAreConsistent) {
  std::mt19937 rng(17);
  const Dense t = test::random_rotation(rng);
  const Dense tb = test::block_diagonal(t, 4);
  const std::vector<double> e1 = {0.3, -0.2, 0.5}, e2 = {-0.4, 0.1, 0.25};
  const Dense kloc = test::symmetric_from_upper(test::random_values(144, rng), 12);
  const std::vector<double> un = test::random_values(12, rng);
  std::vector<double> ug = un;
  // cross fills the three end translations with theta x e, so the nodal translations are added
  // only afterwards. Rotations stay as copied from un, since a rigid arm passes them on unchanged.
  test::cross(&un[3], e1.data(), &ug[0]);
  test::cross(&un[9], e2.data(), &ug[6]);
  for (int i = 0; i < 3; ++i) {
    ug[i] += un[i];
    ug[6 + i] += un[6 + i];
  }
  const auto uloc = test::dense_apply(tb, ug, 12);
  // Forces take the route displacement, local stiffness, ECCTRA; the matrix takes CONGRU and then
  // the nodal displacements. Both must give the same nodal forces.
  std::vector<double> f = test::dense_apply(kloc, uloc, 12);
  int ierr = 5;
  ECCTRA(1, f, t, e1, e2, 6, ierr);
  EXPECT_EQ(ierr, 0);
  Dense k = kloc;
  CONGRU(1, k, t, e1, e2, 6, ierr);
  EXPECT_EQ(ierr, 0);
  const auto kn_un = test::dense_apply(k, un, 12);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(f[i], kn_un[i], 1e-12) << i;
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(k[i + 12 * j], k[j + 12 * i], 1e-14);
  }
}

// A beam between two nodes at rigid offsets from its ends: the six rigid
// motions of the nodes strain nothing.
TEST_F(BlockTransforms, EccentricBeamKeepsItsRigidBodyModes) {
  std::mt19937 rng(23);
  const Dense t = test::random_rotation(rng);  // rows: element axes
  const double L = 2.5;
  Dense k(144, 0.0), f(12);
  // Initial and current length are both L and all rotations are 0, so the beam carries no force
  // and no geometric stiffness that would resist a rigid rotation. CRFILL then supplies the lower
  // triangle, which CRSTIF leaves alone.
  CRSTIF(3.0e3, 5.0e3, 8.0e4, 1.5e3, L, L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, k, f);
  CRFILL(k);
  const std::vector<double> e1 = {0.4, -0.7, 0.2}, e2 = {-0.3, 0.5, 0.6};
  const double p1[3] = {1.0, 2.0, -1.0};
  double x1[3], x2[3];
  for (int i = 0; i < 3; ++i) {
    // Offsets point from node to beam end, so the node lies at the end position minus the offset.
    // Since t is stored by columns, t[3 * i] runs along its first row.
    x1[i] = p1[i] - e1[i];
    x2[i] = p1[i] + L * t[3 * i] - e2[i];  // end 2 along the first element axis
  }
  int ierr = 0;
  CONGRU(1, k, t, e1, e2, 6, ierr);
  const double scale = test::max_abs(k);
  for (int mode = 0; mode < 6; ++mode) {
    std::vector<double> u(12, 0.0);
    if (mode < 3) {
      u[mode] = u[6 + mode] = 1.0;
    } else {
      // A unit rotation about a global axis through the origin moves each node by w x its position
      // and turns both nodes by w. Mode 4, for example, sets rotation entries 4 and 10.
      double w[3] = {0, 0, 0};
      w[mode - 3] = 1.0;
      test::cross(w, x1, &u[0]);
      test::cross(w, x2, &u[6]);
      u[3 + mode - 3] = u[9 + mode - 3] = 1.0;
    }
    const auto r = test::dense_apply(k, u, 12);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(r[i], 0.0, 1e-11 * scale) << mode << " " << i;
  }
}

TEST_F(BlockTransforms, EccentricityFlagsRememberAPairPerRoutine) {
  std::mt19937 rng(29);
  const Dense t = test::random_rotation(rng);
  const std::vector<double> e1 = {0.1, 0.2, 0.3}, e2 = {-0.3, 0.0, 0.4};
  // Offsets this large would change the result visibly if a call that should reuse the remembered
  // pair took its arguments instead.
  const std::vector<double> other = {9.0, -9.0, 9.0}, zero = {0.0, 0.0, 0.0};
  const std::vector<double> v0 = test::random_values(12, rng);
  const Dense k0 = test::symmetric_from_upper(test::random_values(144, rng), 12);
  int ierr = 0;
  const auto vec = [&](int flag, const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> v = v0;
    ECCTRA(flag, v, t, a, b, 6, ierr);
    return v;
  };
  const auto mat = [&](int flag, const std::vector<double>& a, const std::vector<double>& b) {
    Dense k = k0;
    CONGRU(flag, k, t, a, b, 6, ierr);
    return k;
  };
  // Flag 0 is the plain change of axes.
  std::vector<double> plain = v0;
  TTVC12(plain, t);
  EXPECT_EQ(vec(0, e1, e2), plain);
  Dense kplain = k0;
  TTKT12(kplain, t, ierr);
  EXPECT_EQ(mat(0, e1, e2), kplain);
  // Zero offsets change nothing.
  EXPECT_EQ(vec(1, zero, zero), plain);
  // Flag 2 repeats the last flag-1 pair of the same routine.
  const auto v1 = vec(1, e1, e2);
  EXPECT_NE(v1, plain);
  EXPECT_EQ(vec(2, other, other), v1);
  // A negative flag repeats the pair just as 2 does; flag 3 is tried on CONGRU below.
  EXPECT_EQ(vec(-1, other, other), v1);
  // CONGRU's memory is its own: ECCTRA's pair does not leak into it.
  const Dense k_zero = mat(1, zero, zero);
  EXPECT_EQ(vec(1, e1, e2), v1);
  EXPECT_EQ(mat(2, e1, e2), k_zero);
  const Dense k1 = mat(1, e1, e2);
  EXPECT_EQ(mat(3, other, other), k1);
  EXPECT_EQ(vec(2, zero, zero), v1);
  reset_block_transform_state();
  // After a reset the remembered pair counts as zero, so flag 2 gives the plain change of axes
  // even though offsets are passed.
  EXPECT_EQ(vec(2, e1, e2), plain);
}

TEST_F(BlockTransforms, NodalAxesAgreeWithDenseProducts) {
  std::mt19937 rng(31);
  // Node axes of nodes 1..4; nodes 2 and 4 carry their own.
  Dense axes(36, 0.0);
  // Any positive mark means own axes; 1 and 2 are both used to show that the value itself does not
  // matter.
  std::vector<std::int32_t> mark = {0, 1, 0, 2};
  for (int n : {1, 3}) {
    const Dense r = test::random_rotation(rng);
    std::copy(r.begin(), r.end(), axes.begin() + 9 * n);
  }
  // Together the cases cover the three layouts, the option that turns only the vector (opt 2) and
  // the flag that leaves the matrix out (mflag 0).
  struct Case {
    int ndof, n1, n2, n3, opt, mflag;
  };
  for (const Case& c : {Case{6, 2, 1, 0, 1, 1}, Case{12, 1, 4, 0, 1, 1}, Case{18, 3, 2, 4, 1, 1},
                        Case{12, 2, 3, 0, 2, 1}, Case{12, 2, 3, 0, 1, 0}}) {
    const int n = c.ndof;
    // 6 dofs are two nodes with one block each, 12 two nodes with two blocks, 18 three nodes with
    // two blocks. The second block of the second node in a 12-dof element starts at o = 3 * (1 * 2
    // + 1) = 9.
    const int nodes = n == 18 ? 3 : 2, blocks = n == 6 ? 1 : 2;
    Dense r(static_cast<std::size_t>(n) * n, 0.0);
    const int node[3] = {c.n1, c.n2, c.n3};
    for (int k = 0; k < nodes; ++k) {
      for (int b = 0; b < blocks; ++b) {
        const int o = 3 * (k * blocks + b);
        for (int j = 0; j < 3; ++j) {
          for (int i = 0; i < 3; ++i) {
            r[(o + i) + (o + j) * n] =
                mark[node[k] - 1] > 0 ? axes[9 * (node[k] - 1) + i + 3 * j] : (i == j);
          }
        }
      }
    }
    const Dense em0 = test::random_values(n * n, rng);
    const std::vector<double> ev0 = test::random_values(n, rng);
    Dense em = em0;
    std::vector<double> ev = ev0;
    ADELMS(c.opt, c.mflag, n, c.n1, c.n2, c.n3, mark, axes, ev, em);
    // Here the matrix becomes R K R^T, the transpose on the other side from the T^T K T of the
    // element transforms above.
    const Dense em_expect =
        (c.opt == 1 && c.mflag != 0)
            ? test::dense_product(test::dense_product(r, em0, n), r, n, false, true)
            : em0;
    const auto ev_expect = test::dense_apply(r, ev0, n);
    EXPECT_LE(test::max_abs_difference(em, em_expect), 1e-14) << n;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(ev[i], ev_expect[i], 1e-15);
  }
  // No node with its own axes: nothing changes. An unknown NDOF keeps the
  // layout of the previous call (18 dofs, three nodes).
  Dense em = test::random_values(324, rng);
  std::vector<double> ev = test::random_values(18, rng);
  const Dense em0 = em;
  const auto ev0 = ev;
  ADELMS(1, 1, 12, 1, 3, 0, mark, axes, ev, em);
  EXPECT_EQ(em, em0);
  EXPECT_EQ(ev, ev0);
  // Nodes 1 and 3 are unmarked, so the values stay as they were, but the call sets the 18-dof
  // layout that the next one, with NDOF 9, relies on.
  ADELMS(1, 1, 18, 1, 3, 1, mark, axes, ev, em);
  EXPECT_EQ(ev, ev0);
  ADELMS(2, 1, 9, 1, 3, 2, mark, axes, ev, em);
  // As third node of the remembered layout, node 2 owns entries 12 to 17, and its axes start at
  // axes[9].
  for (int b = 0; b < 2; ++b) {  // node 3 (node number 2) turned in both its blocks
    for (int i = 0; i < 3; ++i) {
      double expect = 0.0;
      for (int j = 0; j < 3; ++j) expect += axes[9 + i + 3 * j] * ev0[12 + 3 * b + j];
      EXPECT_NEAR(ev[12 + 3 * b + i], expect, 1e-15);
    }
  }
  EXPECT_EQ(em, em0);  // option 2 leaves the matrix
}

}  // namespace
}  // namespace tendra::block_transforms_test
