// Static runs, kavrin then losteg, of a line resting in a tubular contact
// point: the contact force holds the touched element in equilibrium, and
// the line's axis lies off the contact's axis by the clearance of the two
// radii and the spring's compression under that force.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "static_module/tests/contact_job.h"

namespace tendra::test::tubular_contact_runs_test {
namespace {

// One tubular contact of the fixture: the line's contact radii (outside,
// inside), the contact's card items (radius, direction, stiffness
// parameter), its stiffness card, the clearance that the radii leave and
// the compression of the contact under a force f.
struct Case {
  const char* name;
  const char* radii;
  const char* tube;
  const char* stiffness;
  double clearance;
  double (*compression)(double f);
};

// The spring of 1.0E4 kN/m.
double constant_spring(double f) {
  return f / 1.0e4;
}

// The table (-200, -0.04), (-20, -0.02), (0, 0): 1000 kN/m up to 20 kN,
// 9000 kN/m beyond.
double table_spring(double f) {
  return f <= 20.0 ? f / 1000.0 : 0.02 + (f - 20.0) / 9000.0;
}

// The line stretched between its supports sags onto the contact point at
// mid-span and rests on it: the line inside a contact of radius 0.5 m,
// against its outside radius 0.125 m, or around a contact of radius
// 0.025 m, against its inside radius 0.4 m, each leaving a clearance of
// 0.375 m; and the line inside the contact again with a force-displacement
// table. The contact's force on the line balances, on the element the
// contact point lies across, the neighbouring tensions and the nodes'
// weight, and acts across the contact's axis; the element's axis lies
// below the contact point by the clearance and the compression that the
// spring or the table gives at that force. A radius read from the other of
// the line's two words moves the line by 0.025 m or 0.05 m.
TEST(TubularStatics, TheLineRestsOffTheContactAxisByTheClearanceAndTheCompression) {
  const Case cases[] = {
      {"inwards", "0.125 0.1", "0.5 INWARDS 1", "1.0E4", 0.5 - 0.125, constant_spring},
      {"outwards", "0.45 0.4", "0.025 OUTWARDS 1", "1.0E4", 0.4 - 0.025, constant_spring},
      {"table", "0.125 0.1", "0.5 INWARDS 3", "-200.0 -0.04  -20.0 -0.02  0.0 0.0", 0.5 - 0.125,
       table_spring},
  };
  const double w = submerged_weight(0.10, 0.0491), L = 200.0 / 21.0;
  const std::array<double, 2> centre = {0.0, -100.0};  // the contact point
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContactJob run(
        filled(static_fixture("tubular_ar.inp"),
               {{"@RADII", c.radii}, {"@TUBE", c.tube}, {"@STIFFNESS", c.stiffness}}),
        draped_line_statics("ARTUB"));
    DrapedLine line;
    ASSERT_NO_FATAL_FAILURE(read_draped_line(run, line));
    const auto& p = line.nodes;
    const auto& result = line.result;
    ASSERT_EQ(std::lround(line.record[0]), -4) << "the contact point lies across the line";
    // The element it lies across: nodes 1 and 2 of the contact element.
    const int n1 = line.contact_node(1), n2 = line.contact_node(2);
    ASSERT_EQ(n2, n1 + 1);
    EXPECT_EQ(n1, 11) << "the element under mid-span";
    EXPECT_EQ(std::lround(line.record[4]), n1);

    const std::array<double, 2> F = contact_force_on_element(p, line.tensions, n1, w, L);
    const double force = std::hypot(F[0], F[1]);
    ASSERT_GT(force, 10.0);
    // Words 7 to 9 of the contact element's result: its load on the
    // contact point's node in global axes, the opposite of the force on
    // the line, and square to the contact's axis.
    EXPECT_NEAR(-result[6], F[0], 2e-3 * force);
    EXPECT_NEAR(result[6], 0.0, 1e-6 * force);
    EXPECT_NEAR(result[7], 0.0, 1e-6 * force);
    EXPECT_NEAR(-result[8], F[1], 2e-3 * force);

    // The element's axis at the contact point's projection, across the
    // contact's axis (global x).
    const auto a = p[static_cast<std::size_t>(n1 - 1)], b = p[static_cast<std::size_t>(n2 - 1)];
    const double ex = b[0] - a[0], ez = b[1] - a[1];
    const double s = ((centre[0] - a[0]) * ex + (centre[1] - a[1]) * ez) / (ex * ex + ez * ez);
    ASSERT_GT(s, 0.0);
    ASSERT_LE(s, 1.0);
    const double below = centre[1] - (a[1] + s * ez);
    EXPECT_NEAR(below, c.clearance + c.compression(force), 1e-4);
  }
}

}  // namespace
}  // namespace tendra::test::tubular_contact_runs_test
