#include "fem/kernels/winch_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "fem/kernels/formation_context.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::winch_helpers_test {
namespace {

using V = std::vector<double>;
constexpr int kUnit = 51;

TEST(Bisrch, AgreesWithUpperBoundInBothOrdersWithTies) {
  std::mt19937 rng(61);
  std::uniform_int_distribution<int> val(0, 12);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 2 + trial % 8;
    V x(n);
    for (double& v : x) v = val(rng);
    std::sort(x.begin(), x.end());
    if (x.front() == x.back()) x.back() += 1.0;  // equal ends count as decreasing
    V down(x.rbegin(), x.rend());
    for (double q = -1.0; q <= 13.0; q += 0.5) {
      int k = -1;
      BISRCH(x, n, q, k);
      EXPECT_EQ(k, std::upper_bound(x.begin(), x.end(), q) - x.begin()) << q;
      BISRCH(down, n, q, k);
      EXPECT_EQ(k, std::upper_bound(down.begin(), down.end(), q, std::greater<>()) - down.begin());
    }
  }
  // Equal first and last entries: decreasing.
  const V flat = {2.0, 2.0, 2.0};
  int k = -1;
  BISRCH(flat, 3, 2.0, k);
  EXPECT_EQ(k, 3);
  BISRCH(flat, 3, 2.5, k);
  EXPECT_EQ(k, 0);
}

// A winch line of four elements (numbers 3 to 6, full lengths 10, 20, 30,
// 40) in a model of six, element e between nodes e and e+1.
struct WinchLine {
  V elno = {3.0000001, 4.0, 4.9999999, 6.0};
  V cum = {10, 30, 60, 100};
  V data = V(6 * 13, -1.0);
  std::vector<std::int32_t> mpmnpc = {1, 3, 5, 7, 9, 11};
  std::vector<std::int32_t> mnpc = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7};
  WinchLine() {
    const double full[4] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) data[13 * (2 + i) + 10] = full[i];
    for (int e = 0; e < 6; ++e) data[13 * e + 12] = 99.0;  // value 13: never written
  }
  double in_use(int e) const { return data[13 * (e - 1) + 11]; }
  double full(int e) const { return data[13 * (e - 1) + 10]; }
};

TEST(Wncloc, CasesMoveTheLengthChangeAndConserveLength) {
  struct Case {
    double paid;
    int mode, idir;
    int index, node;
    std::vector<std::pair<int, double>> lengths;  // element, length in use
  };
  const std::vector<Case> cases = {
      // The winch node joins element `index` to the next one: its second node
      // for direction 1, its first for -1; the attached end node for index 0.
      {0.5, -1, 1, 0, 3, {{3, 10}}},   // at the lower limit: the attached end
      {1.0, -1, -1, 0, 4, {{3, 10}}},  // exactly at the limit
      {100.0, -1, 1, 4, 7, {{6, 40}}},
      {120.0, 1, -1, 5, 6, {{6, 40}}},
      {5.0, -1, 1, 1, 4, {{3, 5}, {4, 25}}},     // first interval
      {80.0, -1, 1, 3, 6, {{6, 20}, {5, 50}}},   // last interval
      {25.0, -1, 1, 2, 5, {{4, 15}, {5, 35}}},   // interior, d = 5 below both halves
      {12.0, -1, -1, 1, 3, {{4, 18}, {3, 12}}},  // interior, d = 18 above half of 20
      {25.0, 1, 1, 2, 5, {}},                    // mode 1: no lengths change
      {29.0, 1, 1, 1, 4, {}},                    // d equal to the lower limit
  };
  for (const Case& c : cases) {
    WinchLine w;
    int node = -1, index = -1;
    WNCLOC(c.paid, w.elno, w.cum, c.idir, 4, 13, 0, w.mpmnpc, w.mnpc, w.data, 1.0, c.mode, node,
           index);
    EXPECT_EQ(index, c.index) << c.paid;
    double sum_use = 0.0, sum_full = 0.0;
    for (const auto& [e, len] : c.lengths) {
      EXPECT_EQ(w.in_use(e), len) << c.paid << " element " << e;
      sum_use += w.in_use(e);
      sum_full += w.full(e);
    }
    EXPECT_EQ(sum_use, sum_full) << c.paid;
    int changed = 0;
    for (int e = 1; e <= 6; ++e) {
      changed += w.in_use(e) != -1.0;
      EXPECT_EQ(w.data[13 * (e - 1) + 12], 99.0);
    }
    EXPECT_EQ(changed, static_cast<int>(c.lengths.size())) << c.paid;
    EXPECT_EQ(node, c.node) << c.paid;
  }
}

TEST(EccWinch, OffsetAndLinkCoefficientsOfAFreeMaster) {
  std::vector<std::int32_t> nodrec(30, 0);
  nodrec[20] = 4;  // node 3 is free
  const std::vector<std::int32_t> madof = {1, 7, 13, 19};
  const std::vector<std::int32_t> meqn = {1, 2, 3, 4,  5,  6,  -1, -2, -3,
                                          7, 8, 9, 10, 11, 12, 13, 14, 15};
  const std::vector<std::int32_t> mpmceq = {1, 5, 9, 13};
  V offset(9, 0.0), coef(12, -3.0);
  const V x = {0, 0, 0, 4, 5, 6, 1, 1, 1};
  int ierr = 5;
  ECC_WINCH(3, 2, nodrec, madof, offset, x, coef, mpmceq, meqn, 0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(offset, (V{0, 0, 0, 3, 4, 5, 0, 0, 0}));
  // Translations of the winch node: u + theta x e.
  EXPECT_EQ(coef, (V{0, 1, 5, -4, 0, 1, -5, 3, 0, 1, 4, -3}));
}

TEST(Wncbod, WinchFollowsTheBodyRigidly) {
  const V x = {0, 0, 0, 5, 1, 2};
  const V wref = {9, 9, 9, 1, 1, 0};  // winch 2 at (1, 1, 0)
  V body(36, 0.0);
  const double psi = 0.3;
  body[18] = 0.5, body[19] = -0.2, body[20] = 0.1, body[23] = psi;  // body 2
  V motion(12, -1.0);
  WNCBOD(2, 2, 2, 0, 0, x, wref, body, motion);
  const double z[3] = {0, 0, 1};
  const auto rd = test::dense_apply(test::axis_rotation(z, -psi), {4, 0, 2}, 3);
  const V expect = {4 - rd[0] + 0.5, 0 - rd[1] - 0.2, 2 - rd[2] + 0.1, 0, 0, psi};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(motion[6 + i], expect[i], 1e-15) << i;
  EXPECT_EQ(motion[0], -1.0);
}

TEST(Flxnod, FindsNodesOfFlexJointElements) {
  const std::vector<std::int32_t> mnpc = {1, 2, 2, 3, 3, 4};
  const std::vector<std::int32_t> mpmnpc = {1, 3, 5};
  const std::vector<std::int32_t> prop = {1, -2, -1};         // elements 2, 3 connectors
  const std::vector<std::int32_t> conn = {3, 0, 0, 5, 0, 0};  // row 2 a flex joint
  const int expect[5] = {0, -1, -1, 0, 0};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(FLXNOD(n, 3, mnpc, mpmnpc, prop, conn), expect[n - 1]) << n;
    EXPECT_EQ(FJNODE(n, 3, mnpc, mpmnpc, prop, conn), expect[n - 1] == -1);
  }
}

TEST(FormationData, KindsDofsAndCrs5Pieces) {
  FormationContext ctx;
  ctx.set_element_kind(kElementBar);
  EXPECT_EQ(ctx.ndof, 6);
  EXPECT_EQ(ctx.dofs_per_node(), 3);
  for (int kind : {kElementBeam, kElementConnector, kElementFlexJoint}) {
    ctx.set_element_kind(kElementBar);
    ctx.set_element_kind(kind);
    EXPECT_EQ(ctx.ndof, 12);
  }
  ctx.set_element_kind(kElementBar);
  ctx.set_element_kind(9);
  EXPECT_EQ(ctx.ndof, 6);
  ctx.work.fill(3.0);
  ctx.clear_work();
  EXPECT_EQ(*std::max_element(ctx.work.begin(), ctx.work.end()), 0.0);
  // NOB 2, NSUB 3, NROLL 4, NDFS 5: 4 offset values, then 3, 3, 4 values,
  // three tables of 12, 5 values and eight lists of 5.
  const std::array<int, 15> expect = {5, 8, 11, 15, 27, 39, 51, 56, 61, 66, 71, 76, 81, 86, 91};
  EXPECT_EQ(crs5_piece_starts(kCrs5, 2, 3, 4, 5), expect);
  std::array<int, 15> ones;
  ones.fill(1);
  EXPECT_EQ(crs5_piece_starts(kCrs4, 2, 3, 4, 5), ones);
  std::vector<std::int32_t> ifoctl(60, 0);
  ifoctl[7] = 1;
  EXPECT_EQ(formation_word(ifoctl, kFoEccentricity), 1);
  EXPECT_EQ(kFoStiffnessOnly, 43);
}

}  // namespace
}  // namespace tendra::winch_helpers_test
