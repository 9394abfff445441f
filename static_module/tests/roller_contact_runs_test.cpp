// Static runs, kavrin then losteg, of a line draped over a roller whose
// contact force is tabulated against the distance from the roller's axis
// to the line's surface: the force that holds the touched element in
// equilibrium is the table's force at the distance the run left.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "static_module/tests/contact_job.h"

namespace tendra::test::roller_contact_runs_test {
namespace {

// The roller table of roller_table_ar.inp: forces (ascending, compression
// negative) and distances from the roller's axis to the line's surface.
constexpr std::array<double, 5> kTableForce = {-1000.0, -100.0, -20.0, 0.0, 0.0};
constexpr std::array<double, 5> kTableDistance = {0.3, 0.44, 0.48, 0.5, 1.5};

// The distance at which the table gives the force -f (f > 0, within the
// table's compressive points), by linear interpolation.
double table_distance(double f) {
  for (std::size_t j = 1; j < kTableForce.size(); ++j) {
    if (-f <= kTableForce[j]) {
      const double s = (-f - kTableForce[j - 1]) / (kTableForce[j] - kTableForce[j - 1]);
      return kTableDistance[j - 1] + s * (kTableDistance[j] - kTableDistance[j - 1]);
    }
  }
  return kTableDistance.back();
}

// The stretched line sags onto the roller under mid-span and comes to rest
// pressed into it. The roller's force on the line balances, on the touched
// element with its two end nodes, the neighbouring tensions and the nodes'
// weight; the distance of that element's axis from the roller's axis, less
// the line's contact radius, is where the table gives that force. The
// force falls between the table's second and third points, so that a
// table read as a constant stiffness, or with its points or its columns
// out of place, puts the line elsewhere. The load groups of the
// draped-line fixtures.
TEST(RollerTableStatics, TheRollerForceIsTheTablesForceAtTheIndentation) {
  const std::array<double, 2> axis = {0.0, -101.0};  // the roller axis, along y
  const ContactJob run(static_fixture("roller_table_ar.inp"), draped_line_statics("ARROL"));
  RollerRest rest;
  ASSERT_NO_FATAL_FAILURE(read_roller_rest(run, axis, rest));
  // The line's contact radius: the radius of its external area.
  const double r = std::sqrt(0.0491 / std::numbers::pi);
  ASSERT_GT(rest.force, -kTableForce[2]);
  ASSERT_LT(rest.force, -kTableForce[1]);
  EXPECT_NEAR(rest.distance - r, table_distance(rest.force), 1e-4);
}

}  // namespace
}  // namespace tendra::test::roller_contact_runs_test
