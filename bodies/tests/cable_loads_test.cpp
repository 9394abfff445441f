// Loads and supports of a cable line system: weight, buoyancy and drag on
// the submerged part of an element, the current at the element, the bottom
// flags, the load transfer to the nodes and the springs.
#include "bodies/cable/cable_loads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tendra::test::cable_loads_test {
namespace {

using namespace tendra::cable;

std::array<float, 3> load(std::array<float, 3> p1, std::array<float, 3> p2, float w, float b,
                          float cdn, float cdt, std::array<float, 3> v) {
  std::array<float, 3> q{};
  ELMLOD(p1[0], p2[0], p1[1], p2[1], p1[2], p2[2], w, b, cdn, cdt, v[0], v[1], v[2], q[0], q[1],
         q[2]);
  return q;
}

TEST(CableLoads, WeightInFullBuoyancyAndDragOnTheSubmergedPart) {
  struct Case {
    std::array<float, 3> p1, p2, v, expected;
    const char* what;
  };
  // w 10, b 4, Cdn 2, Cdt 0.5 per unit length.
  const Case cases[] = {
      {{0, 0, 1}, {10, 0, 3}, {1, 2, 0}, {0, 0, -10}, "above the water: weight only"},
      {{0, 0, -5}, {10, 0, -5}, {0, 3, 0}, {0, 18, -6}, "submerged, current across"},
      {{0, 0, -2}, {0, 0, 2}, {1, 0, 0}, {1, 0, -8}, "crossing the surface: half"},
      {{0, 0, 2}, {0, 0, -2}, {1, 0, 0}, {1, 0, -8}, "crossing, ends swapped"},
      {{0, 0, -5}, {10, 0, -5}, {-2, 0, 0}, {-2, 0, -6}, "current from end 2 to end 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto q = load(c.p1, c.p2, 10, 4, 2, 0.5F, c.v);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(q[i], c.expected[i], 1e-5F);
  }
}

TEST(CableLoads, CurrentProfileAtTheElementMidpoint) {
  // One horizontal element at depth zm, drag 1 across, no weight: q = |v| v.
  const std::vector<std::int32_t> icrs = {1}, inod = {1, 2};
  const std::vector<float> crs = {0, 0, 1, 0};
  const auto q_at = [&](const CableCurrent& cur, double zm) {
    const std::vector<double> coord = {0, 0, zm, 0, 10, zm};
    std::vector<float> qel(3);
    cable_element_loads(1, icrs, coord, cur, {crs, 4}, inod, qel);
    return qel;
  };
  const std::vector<float> z = {0, -50, -100}, u = {2, 1, 0.5F}, v = {0, 0, 0}, w = {1, 1, 1};
  const CableCurrent two{1, 3, z, u, v, w};
  const CableCurrent three{2, 3, z, u, v, w};
  const CableCurrent single{1, 1, z, u, v, w};
  EXPECT_NEAR(q_at(two, -25)[0], 1.5F * 1.5F, 1e-5F);       // interpolated
  EXPECT_NEAR(q_at(two, -200)[0], 0.25F, 1e-6F);            // keeps the deepest level
  EXPECT_EQ(q_at(three, -200)[0], 0.0F);                    // none beyond the levels
  EXPECT_NEAR(q_at(single, -300)[0], 4.0F, 1e-6F);          // one level: the whole column
  EXPECT_EQ(q_at(two, 5)[0], 0.0F);                         // above the water
  const std::vector<float> un = {1, 3}, vn = {0, 0}, wn = {0, 0};
  const CableCurrent nodes{-1, 2, z, un, vn, wn};
  EXPECT_NEAR(q_at(nodes, -1)[0], 4.0F, 1e-6F);  // mean of the node velocities
}

TEST(CableLoads, BottomFlagsAndLoadTransfer) {
  // Three elements, the first two with a node within 0.5 of the bottom z = -100.
  const std::vector<std::int32_t> inod = {1, 2, 2, 3, 3, 4};
  const std::vector<double> coord = {0, 0, -100, 10, 0, -100.2, 20, 0, -99.7, 30, 0, -80};
  std::vector<std::int32_t> flags = {0, 1, 7};
  BOTFLG(4, 3, inod, coord, 0, 0, 1, 100, 0.5, flags);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{1, 1, 7}));
  EXPECT_NEAR(PLNDST(0, 0, 2, 200, 5, 5, -100.1), -0.1, 1e-12);  // along the unit normal

  const std::vector<std::int32_t> ieqn = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<float> sel = {10, 10, 10};
  const std::vector<std::int32_t> one = {1, 0, 0};
  for (double f : {1.0, 0.25, 0.0}) {
    std::vector<float> qel = {0, 0, -8, 0, 0, -8, 0, 0, -8};
    std::vector<double> r(9, 0.0);
    cable_load_transfer(3, inod, f, one, ieqn, sel, r, qel);
    EXPECT_FLOAT_EQ(qel[2], static_cast<float>(-8 * f));
    EXPECT_FLOAT_EQ(qel[5], -8.0F);
    // (1 - f) q L / 2 to each free end; node 1 is fixed.
    EXPECT_DOUBLE_EQ(r[2], -40 * (1 - f));
    EXPECT_DOUBLE_EQ(r[5], 0.0);
  }
}

TEST(CableLoads, BottomAndNodalSprings) {
  // One free node, 0.1 below the plane z = -100, springs of 1000.
  const std::vector<std::int32_t> ieqn = {1, 2, 3};
  const std::vector<double> coord = {0, 0, -100.1};
  std::vector<double> K(3 * 3, 0.0), r(3, 0.0);
  BandSystem sys{3, 3, K, r};
  cable_bottom_springs(1, ieqn, coord, 0, 0, 1, 100, 1000, sys);
  EXPECT_NEAR(r[2], 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(K[2], 1000.0);
  EXPECT_DOUBLE_EQ(K[0], 0.0);

  // Freedom 1 (x = 0) on a one-point characteristic of force -50 about 2,
  // freedom 2 (y = 3) on a three-point table.
  const std::vector<double> xy = {0.0, 3.0, 0.0};
  const std::vector<std::int32_t> types = {1, 1, 3, 3};
  const std::vector<double> values = {-50.0, 2.0, 10.0, 0.0, -20.0, 0.0, 2.0, 4.0};
  const std::vector<std::int32_t> springs = {1, 1, 2, 2};
  std::fill(K.begin(), K.end(), 0.0);
  std::fill(r.begin(), r.end(), 0.0);
  cable_nodal_springs(2, springs, types, values, xy, ieqn, sys);
  EXPECT_DOUBLE_EQ(r[0], 100.0);  // -50 (0 - 2): restoring towards 2
  EXPECT_DOUBLE_EQ(K[0], 50.0);
  EXPECT_DOUBLE_EQ(r[1], -10.0);  // between (2, 0) and (4, -20) at 3
  EXPECT_DOUBLE_EQ(K[1], 10.0);
}

}  // namespace
}  // namespace tendra::test::cable_loads_test
