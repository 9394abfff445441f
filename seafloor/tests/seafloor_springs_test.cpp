// Spring seafloor: the closed-form node springs, stick and slip friction
// with their transitions, the tangent against central differences of the
// assembled load, the result records and the failures.
#include "seafloor/seafloor_springs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::seafloor_springs_test {
namespace {

constexpr int kUnit = 84;
using test::Dense;
using test::IntVec;

// One element between nodes 1 and 2 with the nodes' dof counts; node records
// of NNODIS values whose first three are the coordinates.
struct BottomCall {
  std::vector<int> dofs{3, 3};
  int ieltyp = 1;
  int nnodis = 3;
  IntVec fixed;
  SeafloorSwitches sw{2, 1, 0, 0, 0, 0, 0};
  SpringSeafloor sf{1000, 100, 50, 0.5, 0.4, 0.0, 0.0, 0.0};
  Dense coord{0, 0, -0.1, 10, 0, -0.1};
  Dense cur, prev;  // default: equal to coord
  IntVec istate{0, 0, 0, 0};
  std::vector<float> rstate{0, 0, 0, 0};
  Dense result = Dense(66, 7.0);
  int ierr = 9;
  test::SmallModel model{{3, 3}, {{1, 2}}};
  std::vector<std::string> lines;

  BottomCall& go() {
    model = test::SmallModel(dofs, {{1, 2}}, fixed);
    auto records = [&](const Dense& src) {
      if (src.empty()) {
        Dense r(2 * nnodis, 0.0);
        for (int n = 0; n < 2; ++n) {
          for (int k = 0; k < 3; ++k) r[n * nnodis + k] = coord[3 * n + k];
        }
        return r;
      }
      return src;
    };
    const Dense c = records(cur), p = records(prev);
    UnitCapture out(kUnit);
    BOTTOM(sw, 1, 0, 1, ieltyp, sf, 1, 2, nnodis, model.assembly(), istate, coord, c, p, rstate,
           {}, {}, result, kUnit, ierr);
    lines = out.lines();
    return *this;
  }
  double word(int node, int w) const { return result[33 * (node - 1) + w - 1]; }
};

TEST(Bottom, NodeSpringsWithoutFriction) {
  struct Case {
    const char* name;
    int mode;
    Dense coord;
    double w, b;
    std::array<double, 2> kzz, fz, pen;
  };
  const Case cases[] = {
      {"both 0.1 below", 0, {0, 0, -0.1, 10, 0, -0.1}, 0, 0, {5000, 5000}, {500, 500}, {0.1, 0.1}},
      {"at the level", 0, {0, 0, 0, 10, 0, 0}, 0, 0, {0, 0}, {0, 0}, {0, 0}},
      {"vertical", 0, {0, 0, -0.1, 0, 0, -5}, 0, 0, {0, 0}, {0, 0}, {0, 0}},
      {"node 2 below", 0, {0, 0, 3, 0, 3, -1}, 0, 0, {0, 2500}, {0, 2500}, {0, 1}},
      // Mode 1: between the seafloor and the activation level 0.2 a node is
      // held by ten node springs; below the seafloor it has its own spring.
      {"activation", 1, {0, 0, 0.1, 10, 0, 0.1}, 300, 100, {50000, 50000}, {0, 0}, {0, 0}},
      {"activation, above", 1, {0, 0, 0.3, 10, 0, 0.3}, 300, 100, {0, 0}, {0, 0}, {0, 0}},
      {"activation, in contact", 1, {0, 0, -0.1, 10, 0, -0.1}, 300, 100, {5000, 5000}, {500, 500},
       {0.1, 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BottomCall r;
    r.sw.mode = c.mode;
    r.coord = c.coord;
    r.sf.w = c.w, r.sf.b = c.b;
    r.go();
    ASSERT_EQ(r.ierr, 0);
    for (int n = 0; n < 2; ++n) {
      EXPECT_NEAR(r.model.k(3 * n + 3, 3 * n + 3), c.kzz[n], 1e-9);
      EXPECT_NEAR(r.model.f(3 * n + 3), c.fz[n], 1e-9);
      EXPECT_EQ(r.model.k(3 * n + 1, 3 * n + 1), 0.0);
      EXPECT_NEAR(r.word(n + 1, 10), c.pen[n], 1e-12);
      const bool in = c.pen[n] > 0;
      EXPECT_EQ(r.word(n + 1, 19), in ? 1000.0 : 0.0);
      EXPECT_NEAR(r.word(n + 1, 28), in ? 1000 * c.pen[n] : 0.0, 1e-9);
      // Everything else of the records is cleared.
      for (int w = 1; w <= 33; ++w) {
        if (w != 10 && w != 19 && w != 28) {
          EXPECT_EQ(r.word(n + 1, w), 0.0) << w;
        }
      }
    }
    EXPECT_EQ(r.istate, (IntVec{0, 0, 0, 0}));
  }
  // A fixed vertical dof takes no spring and no result stiffness.
  BottomCall r;
  r.fixed = {3};
  r.go();
  EXPECT_EQ(r.word(1, 19), 0.0);
  EXPECT_EQ(r.word(2, 19), 1000.0);
  EXPECT_NEAR(r.model.k(6, 6), 5000, 1e-9);
}

TEST(Bottom, FirstContactSticksWithoutFrictionLoad) {
  BottomCall r;
  r.sw.LFRIC = 1;
  r.sw.store = 1;  // the first-contact set-up is stored even so
  r.coord = {0, 0, -0.1, 6, 8, -0.1};
  r.go();
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.istate, (IntVec{1, 1, 1, 1}));
  EXPECT_EQ(r.rstate, (std::vector<float>{0, 0, 0, 0}));
  // Axial along (0.6, 0.8), lateral along (-0.8, 0.6), 0.5 Lh = 5 each.
  EXPECT_NEAR(r.model.k(1, 1), 100 * 5 * 0.36 + 50 * 5 * 0.64, 1e-9);
  EXPECT_NEAR(r.model.k(2, 2), 100 * 5 * 0.64 + 50 * 5 * 0.36, 1e-9);
  EXPECT_NEAR(r.model.k(1, 2), 100 * 5 * 0.48 - 50 * 5 * 0.48, 1e-9);
  EXPECT_EQ(r.model.f(1), 0.0);
  EXPECT_EQ(r.model.f(2), 0.0);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(r.word(n, 2), 1.0);
    EXPECT_EQ(r.word(n, 3), 1.0);
    EXPECT_EQ(r.word(n, 13), 100.0);
    EXPECT_EQ(r.word(n, 16), 50.0);
  }
  // Without friction the friction words stay clear.
  BottomCall plain;
  plain.go();
  for (int w : {2, 3, 4, 5, 6, 7, 13, 16, 22, 25}) EXPECT_EQ(plain.word(1, w), 0.0) << w;
}

// Loads of node 1 (x, y, z) after moving node 1 by d from the previous
// configuration, the friction state being stick with stored (u, v).
std::array<double, 3> node1_load(const std::array<double, 3>& d) {
  BottomCall r;
  r.sw.LFRIC = 1;
  r.sw.store = 1;
  r.coord = {0, 0, -0.1 + d[2], 6, 8, -0.1};
  r.prev = {0, 0, 0, 6, 8, 0};
  r.cur = {d[0], d[1], 0, 6, 8, 0};
  r.istate = {1, 1, 1, 1};
  r.rstate = {0.02f, -0.03f, 0, 0};
  r.go();
  EXPECT_EQ(r.ierr, 0);
  return {r.model.f(1), r.model.f(2), r.model.f(3)};
}

TEST(Bottom, StickTangentMatchesDifferencesOfTheLoad) {
  // Horizontal element: the stiffness is minus the derivative of the node's
  // load with respect to its motion (the length does not change to first
  // order for vertical motion).
  BottomCall r;
  r.sw.LFRIC = 1;
  r.sw.store = 1;
  r.coord = {0, 0, -0.1, 6, 8, -0.1};
  r.istate = {1, 1, 1, 1};
  r.rstate = {0.02f, -0.03f, 0, 0};
  r.go();
  const double h = 1e-5;
  for (int j = 0; j < 3; ++j) {
    std::array<double, 3> dp{}, dm{};
    dp[j] = h, dm[j] = -h;
    const std::array<double, 3> fp = node1_load(dp), fm = node1_load(dm);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(r.model.k(i + 1, j + 1), -(fp[i] - fm[i]) / (2 * h), 1e-4) << i << j;
    }
  }
  // The stick loads: -0.5 ka u along the element, -0.5 kl v laterally.
  const double u = 0.02f, v = -0.03f;
  EXPECT_NEAR(r.model.f(1), -0.5 * 100 * u * 6 + 0.5 * 50 * v * 8, 1e-9);
  EXPECT_NEAR(r.model.f(2), -0.5 * 100 * u * 8 - 0.5 * 50 * v * 6, 1e-9);
  EXPECT_NEAR(r.word(1, 22), -100 * u, 1e-12);
  EXPECT_NEAR(r.word(1, 25), -50 * v, 1e-12);
}

// Loads of both nodes (x, y, z each) of a frictionless element whose nodes
// stand at `coord`, lumped from the stress-free length L0.
std::array<double, 6> element_loads(const Dense& coord, double L0) {
  BottomCall r;
  r.coord = coord;
  r.sf.L0 = L0;
  r.go();
  EXPECT_EQ(r.ierr, 0);
  std::array<double, 6> f{};
  for (int i = 0; i < 6; ++i) f[static_cast<std::size_t>(i)] = r.model.f(i + 1);
  return f;
}

// An inclined, stretched element with both nodes in the seabed: each node
// carries kv p L0 / 2, and the stiffness is minus the derivative of every
// load with respect to every translation of both nodes. (Lumped on the
// current length the vertical loads would change with the horizontal
// motions, a coupling of kv p / 2 that the spring matrix does not hold.)
TEST(Bottom, VerticalSpringTangentIsTheDerivativeOfTheLoads) {
  const Dense x0{0, 0, -0.3, 9.0, 4.0, -0.1};
  const double L0 = 9.8;
  BottomCall r;
  r.coord = x0;
  r.sf.L0 = L0;
  r.go();
  ASSERT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.model.f(3), 1000 * 0.5 * L0 * 0.3, 1e-9);
  EXPECT_NEAR(r.model.f(6), 1000 * 0.5 * L0 * 0.1, 1e-9);
  const double h = 1e-6;
  for (int j = 0; j < 6; ++j) {
    Dense xp = x0, xm = x0;
    xp[static_cast<std::size_t>(j)] += h;
    xm[static_cast<std::size_t>(j)] -= h;
    const std::array<double, 6> fp = element_loads(xp, L0), fm = element_loads(xm, L0);
    for (int i = 0; i < 6; ++i) {
      const auto u = static_cast<std::size_t>(i);
      EXPECT_NEAR(r.model.k(i + 1, j + 1), -(fp[u] - fm[u]) / (2 * h), 1e-4) << i << " " << j;
    }
  }
}

TEST(Bottom, StickSlipTransitions) {
  // N = 1000 * 0.5 * 0.5 * 2 = 500 on each node; mu_a N = 250 = |u| 100 * 0.5 * 2.
  struct Case {
    const char* name;
    int state;
    float us;
    double dx;  // node 1 motion along the element
    int want_state;
    double want_u;
  };
  const double ul = 0.5 * 500 / (100 * 0.5 * 2);  // 2.5
  const Case cases[] = {
      {"at the limit", 1, 2.5f, 0.0, 1, 2.5},
      {"beyond the limit", 1, 2.5f, 0.25, 2, 2.75},
      {"slip goes on", 2, 2.5f, 0.25, 2, 2.75},
      {"reversal", 2, 2.5f, -0.25, 1, -0.25 + ul},
      {"reversal, negative side", 2, -2.5f, 0.25, 1, 0.25 - ul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BottomCall r;
    r.sw.LFRIC = 1;
    r.sf.mul = 10.0;  // the lateral direction sticks throughout
    r.coord = {0, 0, -0.5, 2, 0, -0.5};
    r.prev = {0, 0, 0, 2, 0, 0};
    r.cur = {c.dx, 0, 0, 2, 0, 0};
    r.istate = {c.state, 1, 1, 1};
    r.rstate = {c.us, 0, 0, 0};
    r.go();
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(r.istate[0], c.want_state);
    EXPECT_NEAR(r.rstate[0], c.want_u, 1e-6);
    EXPECT_EQ(r.word(1, 2), c.want_state);
    EXPECT_NEAR(r.word(1, 4), c.want_u, 1e-6);
    if (c.want_state == 2) {
      // Slip: a force mu N against the motion, no axial stiffness.
      EXPECT_NEAR(r.model.f(1), -0.5 * 500, 1e-9);
      EXPECT_NEAR(r.word(1, 22), 2 * -0.5 * 500 / 2, 1e-9);
      EXPECT_EQ(r.word(1, 13), 0.0);
      EXPECT_EQ(r.model.k(1, 1), 0.0);
    } else {
      EXPECT_NEAR(r.model.f(1), -0.5 * 100 * c.want_u * 2, 1e-5);
      EXPECT_NEAR(r.model.k(1, 1), 100.0, 1e-9);
    }
  }
  // With the store flag set the state is left as it was.
  BottomCall r;
  r.sw.LFRIC = 1;
  r.sw.store = 1;
  r.coord = {0, 0, -0.5, 2, 0, -0.5};
  r.istate = {1, 1, 1, 1};
  r.rstate = {3.0f, 0, 0, 0};
  r.go();
  EXPECT_EQ(r.word(1, 2), 2.0);
  EXPECT_EQ(r.istate, (IntVec{1, 1, 1, 1}));
  EXPECT_EQ(r.rstate[0], 3.0f);
}

TEST(Bottom, ExpandsBarElementsAtSixDofNodes) {
  struct Case {
    std::vector<int> dofs;
    int z2;  // global dof of node 2's z
  };
  for (const Case& c : {Case{{6, 6}, 9}, Case{{6, 3}, 9}, Case{{3, 6}, 6}}) {
    BottomCall r;
    r.dofs = c.dofs;
    r.nnodis = 6;
    r.go();
    ASSERT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.model.k(3, 3), 5000, 1e-9);
    EXPECT_NEAR(r.model.k(c.z2, c.z2), 5000, 1e-9);
    EXPECT_NEAR(r.model.f(c.z2), 500, 1e-9);
  }
  // A beam element uses rows 3 and 9.
  BottomCall r;
  r.dofs = {6, 6};
  r.nnodis = 6;
  r.ieltyp = 2;
  r.go();
  EXPECT_NEAR(r.model.k(9, 9), 5000, 1e-9);
  EXPECT_NEAR(r.model.f(3), 500, 1e-9);
}

TEST(Bottom, Failures) {
  struct Case {
    const char* name;
    int ieltyp, state;
    std::string report;
    int ierr;
  };
  const Case cases[] = {
      {"element kind", 3, 1, "7001 -2", -2},
      {"friction state", 1, 5, "7000 -1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BottomCall r;
    r.ieltyp = c.ieltyp;
    r.sw.LFRIC = 1;
    r.istate = {c.state, 1, 1, 1};
    r.go();
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(test::last_routine(r.lines), "BOTTOM");
    EXPECT_EQ(test::last_report(r.lines), c.report);
    for (double v : r.model.rhs) EXPECT_EQ(v, 0.0);
  }
}

}  // namespace
}  // namespace tendra::seafloor_springs_test
