// Static runs, kavrin then losteg, of the line draped over the tabulated
// roller of roller_table_ar.inp with a table that softens as the contact
// closes (stiffest at first touch): every load step converges, and the
// force that holds the touched element in equilibrium is the table's force
// at the indentation the run left.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "static_module/tests/contact_job.h"

namespace tendra::test::softening_roller_runs_test {
namespace {

struct Case {
  const char* name;
  // The roller's table card (point count, damping, then the pairs).
  const char* card;
  // The table's forces and distances from the roller axis to the line's
  // surface, compression negative, the last interval extended.
  std::vector<double> force, distance;
  // Depth of the roller axis (its frame line) below the surface.
  const char* depth;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"softening, ending at zero force",
       "5 0.0\n-100.0 0.2  -40.0 0.4 &\n-10.0 0.48  0.0 0.5  0.0 1.5",
       {-100.0, -40.0, -10.0, 0.0},
       {0.2, 0.4, 0.48, 0.5},
       "-101.0"},
  };
  return c;
}

// The distance at which the table gives the force -f (f > 0), by linear
// interpolation within it, or on its last interval extended.
double table_distance(const Case& c, double f) {
  std::size_t j = 1;
  while (j + 1 < c.force.size() && -f > c.force[j]) ++j;
  const double s = (-f - c.force[j - 1]) / (c.force[j] - c.force[j - 1]);
  return c.distance[j - 1] + s * (c.distance[j] - c.distance[j - 1]);
}

// Load groups as for the other roller fixtures: the supports move apart
// with the roller loads on, then the weight comes on in ten steps.
TEST(SofteningRollerStatics, TheLineRestsWhereTheSofteningTableHoldsIt) {
  constexpr int kSteps = 15;
  const double w = submerged_weight(0.10, 0.0491), L = 200.0 / 21.0;
  const double r = std::sqrt(0.0491 / std::numbers::pi);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::string depth = c.depth;
    const ContactJob run(
        filled(static_fixture("roller_table_ar.inp"),
               {{"5 0.0\n-1000.0 0.3  -100.0 0.44 &\n-20.0 0.48  0.0 0.5  0.0 1.5", c.card},
                {"-10.0 0.0 -101.0 -10.0 0.0 -101.0", "-10.0 0.0 " + depth + " -10.0 0.0 " + depth},
                {"0.0 0.0 -101.0 0.0 0.0 -101.0", "0.0 0.0 " + depth + " 0.0 0.0 " + depth}}),
        contact_statics("ARROL",
                        load_group(5, "1.0E-10", "DISP\nROLL") + load_group(10, "1.0E-5", "VOLU")));
    ASSERT_EQ(run.exit_code(), 0) << run.report();
    run.expect_every_step_converged(kSteps);
    const auto p = run.nodes(kSteps, 1);
    const auto t = run.tensions(kSteps, 1);
    ASSERT_EQ(p.size(), 22u);
    ASSERT_EQ(t.size(), 21u);
    const auto arrays = run.system_arrays({15, 17, 18, 313, 353});
    ASSERT_EQ(arrays.size(), 5u);
    const int nelstr = arrays[0][68];
    const std::vector<double> result = as_doubles(arrays[3]), rec = as_doubles(arrays[4]);
    ASSERT_GE(rec.size(), 20u);
    ASSERT_GE(result.size(), 12u);

    ASSERT_GE(std::lround(rec[0]), 1) << "the roller touches the line";
    const auto& mnpc = arrays[1];
    const int p0 = arrays[2][static_cast<std::size_t>(nelstr)];
    const int e1 = mnpc[static_cast<std::size_t>(p0)], e2 = mnpc[static_cast<std::size_t>(p0 + 1)];
    ASSERT_EQ(e2, e1 + 1);
    ASSERT_GE(e1, 2);
    ASSERT_LE(e2, 21);
    const std::array<double, 2> F = contact_force_on_element(p, t, e1, w, L);
    const double force = std::hypot(F[0], F[1]);
    // Within the table's first interval, where its slope is the softest.
    ASSERT_GT(force, -c.force[1]);
    ASSERT_LT(force, -c.force[0]);
    EXPECT_NEAR(-result[6], F[0], 2e-3 * force);
    EXPECT_NEAR(-result[8], F[1], 2e-3 * force);
    // The distance of the touched element's axis from the roller axis.
    const std::array<double, 2> axis = {0.0, std::stod(depth)};
    const auto a = p[static_cast<std::size_t>(e1 - 1)], b = p[static_cast<std::size_t>(e2 - 1)];
    const double ex = b[0] - a[0], ez = b[1] - a[1];
    const double s =
        std::clamp(((axis[0] - a[0]) * ex + (axis[1] - a[1]) * ez) / (ex * ex + ez * ez), 0.0, 1.0);
    const double distance = std::hypot(a[0] + s * ex - axis[0], a[1] + s * ez - axis[1]);
    EXPECT_NEAR(distance - r, table_distance(c, force), 1e-4);
  }
}

}  // namespace
}  // namespace tendra::test::softening_roller_runs_test
