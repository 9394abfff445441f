// Static runs, kavrin then losteg, of the line draped over the tabulated
// roller of roller_table_ar.inp with a table that softens as the contact
// closes (stiffest at first touch): every load step converges, and the
// force that holds the touched element in equilibrium is the table's force
// at the indentation the run left.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

// The load groups of the draped-line fixtures: the supports move apart
// with the roller loads on, then the weight comes on in ten steps.
TEST(SofteningRollerStatics, TheLineRestsWhereTheSofteningTableHoldsIt) {
  const double r = std::sqrt(0.0491 / std::numbers::pi);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::string depth = c.depth;
    const ContactJob run(
        filled(static_fixture("roller_table_ar.inp"),
               {{"5 0.0\n-1000.0 0.3  -100.0 0.44 &\n-20.0 0.48  0.0 0.5  0.0 1.5", c.card},
                {"-10.0 0.0 -101.0 -10.0 0.0 -101.0", "-10.0 0.0 " + depth + " -10.0 0.0 " + depth},
                {"0.0 0.0 -101.0 0.0 0.0 -101.0", "0.0 0.0 " + depth + " 0.0 0.0 " + depth}}),
        draped_line_statics("ARROL"));
    RollerRest rest;
    ASSERT_NO_FATAL_FAILURE(read_roller_rest(run, {0.0, std::stod(depth)}, rest));
    // Within the table's first interval, where its slope is the softest.
    ASSERT_GT(rest.force, -c.force[1]);
    ASSERT_LT(rest.force, -c.force[0]);
    EXPECT_NEAR(rest.distance - r, table_distance(c, rest.force), 1e-4);
  }
}

}  // namespace
}  // namespace tendra::test::softening_roller_runs_test
