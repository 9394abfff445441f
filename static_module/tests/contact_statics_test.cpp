// Static runs, kavrin then losteg, of lines held by contact elements: a
// vertical riser held up by a tensioner, a line draped over a roller, and an
// inner pipe carried by the outer pipe of a pipe-in-pipe pair. Every run
// must converge in every step; the forces are checked against hand
// equilibrium, read from the key-results file and from the contact arrays
// that the system file keeps after the analysis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "static_module/tests/contact_job.h"

namespace tendra::test::contact_statics_test {
namespace {

// Tension of the tensioner after a travel S of the gripped line from the
// committed state Tc: the spring about the reference tension, bounded only
// in the direction of the travel.
double tensioner_law(double Tc, double S, double d, double Tref, double Tmax, double Tmin,
                     double k) {
  const double kU = Tc - Tref + k * d * S;
  if (d * S <= 0.0) return kU >= Tmin - Tref ? Tref + kU : Tmin;
  return kU <= Tmax - Tref ? Tref + kU : Tmax;
}

// The riser, 29 elements of 10 m between 300 m and 10 m depth, gripped in
// its top element by a tensioner whose load (200 kN applied in statics,
// 400 kN maximum, 50 kN minimum over 1 m) is its only vertical support:
// below the grip each element carries the tensioner's tension less the
// weight of the riser above the element's middle, in every step at the
// step's fractions of the tensioner load (j/10) and of the weight (the
// exponential ramp). The tension is the tensioner's law at the stroke of
// the riser through it since it took hold at its applied load; the static
// bounds (maximum and minimum both the applied load) hold it there. Both
// orders of the riser's nodes, with the load direction that pulls it up.
TEST(TensionerStatics, TheTensionerHoldsTheRiserWithItsStaticLoad) {
  struct Case {
    const char* order;
    const char* direction;
    bool upwards;  // element 1 at the anchor
  };
  const Case cases[] = {{"1 2", "1.0", true}, {"2 1", "-1.0", false}};
  const double w = submerged_weight(0.10, 0.0491), Tref = 200.0, k = (400.0 - 50.0) / 1.0;
  constexpr int kSteps = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    const ContactJob run(
        filled(static_fixture("tensioner_ar.inp"), {{"@ORDER", c.order}, {"@DIR", c.direction}}),
        contact_statics("ARTEN", load_group(kSteps, "1.0E-10", "VOLU\nTENS")));
    ASSERT_EQ(run.exit_code(), 0) << run.report();
    run.expect_every_step_converged(kSteps);
    const double d = c.upwards ? 1.0 : -1.0;
    for (int j = 1; j <= kSteps; ++j) {
      SCOPED_TRACE(j);
      const std::vector<double> t = run.tensions(j, 1);
      const auto nodes = run.nodes(j, 1);
      ASSERT_EQ(t.size(), 29u);
      ASSERT_EQ(nodes.size(), 30u);
      // The stroke: the travel of the riser's top since the stressfree
      // start, positive along the riser's element order.
      const double stroke = (nodes[c.upwards ? 29 : 0][1] - -10.0) * d;
      const double T = tensioner_law(Tref, stroke, d, Tref, Tref, Tref, k);
      EXPECT_DOUBLE_EQ(T, Tref);
      const double fT = static_cast<double>(j) / kSteps;
      const double fV = (std::exp(static_cast<double>(j) / kSteps) - 1.0) / (std::exp(1.0) - 1.0);
      for (int i = 1; i <= 28; ++i) {
        const int e = c.upwards ? i : 30 - i;  // counted from the anchor: i
        const double above = 290.0 - (10.0 * i - 5.0);
        const double expected = fT * T - fV * w * above;
        EXPECT_NEAR(t[static_cast<std::size_t>(e - 1)], expected, 1e-4 * Tref) << "element " << e;
      }
    }
  }
}

// The stretched line sags onto the roller under mid-span: the roller's
// force on the line balances, on the touched element with its two end
// nodes, the tensions of the two neighbouring elements and the nodes'
// weight; the line rests on the roller's surface, pressed into it by that
// force over the roller's stiffness, and no element passes inside the
// roller. The load groups of the draped-line fixtures.
TEST(RollerStatics, TheRollerCarriesTheVectorSumOfTheLineTensions) {
  const double R = 0.5, stiffness = 1.0e4;
  const std::array<double, 2> axis = {0.0, -101.0};  // the roller axis, along y
  const ContactJob run(static_fixture("roller_ar.inp"), draped_line_statics("ARROL"));
  RollerRest rest;
  ASSERT_NO_FATAL_FAILURE(read_roller_rest(run, axis, rest));
  // The line's contact radius: the radius of its external area.
  const double r = std::sqrt(0.0491 / std::numbers::pi);
  const double force = rest.force;
  ASSERT_GT(force, 10.0);
  EXPECT_NEAR(rest.distance, R + r - force / stiffness, 2e-4);
  // No element's axis passes inside the roller.
  const auto& p = rest.line.nodes;
  for (int e = 1; e <= 21; ++e) {
    const double d = distance_from_segment(p[static_cast<std::size_t>(e - 1)],
                                           p[static_cast<std::size_t>(e)], axis);
    EXPECT_GT(d, R + r - 1.5 * force / stiffness) << "element " << e;
  }
}

// The inner pipe, its ends free to move vertically, hangs in the bore of
// the outer pipe: the contact loads on the outer pipe add up vertically to
// the inner pipe's whole submerged weight (their axial parts go to the
// inner pipe's end supports), and at every outer-pipe node the inner
// pipe's axis stays within the radii's difference (and the spring's small
// compression) of the outer pipe's axis, resting on the bottom of the
// bore where it carries the weight. The supports
// move apart with the contact on; the weight follows in a group of its
// own, whose contact tangent converges linearly, so it asks for 1e-6.
TEST(PipeInPipeStatics, TheOuterPipeCarriesTheInnerPipesWeight) {
  constexpr int kSteps = 11;
  const double inner_weight = submerged_weight(0.14, 0.0314) * 90.0;
  const double gap = 0.25 - 0.1;
  const ContactJob run(static_fixture("pip_span_ar.inp"),
                       contact_statics("ARPIS", load_group(1, "1.0E-10", "DISP\nPIPE") +
                                                    load_group(10, "1.0E-6", "VOLU")));
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  run.expect_every_step_converged(kSteps);

  const auto arrays = run.system_arrays({15, 313, 353});
  ASSERT_EQ(arrays.size(), 3u);
  const int nelart = arrays[0][69];
  ASSERT_EQ(nelart, 11) << "one contact element per outer-pipe node";
  const std::vector<double> result = as_doubles(arrays[1]), rec = as_doubles(arrays[2]);
  ASSERT_GE(result.size(), 12u * 11);
  ASSERT_GE(rec.size(), 20u * 11);
  std::array<double, 3> sum{};
  for (int i = 0; i < nelart; ++i) {
    // The outer pipe's end nodes lie beyond the inner pipe's ends.
    const int kind = i == 0 || i == nelart - 1 ? -7 : -6;
    EXPECT_EQ(std::lround(rec[static_cast<std::size_t>(20 * i)]), kind) << "element " << i + 1;
    for (std::size_t c = 0; c < 3; ++c) {
      sum[c] += result[static_cast<std::size_t>(12 * i + 6) + c];
    }
  }
  EXPECT_NEAR(sum[2], -inner_weight, 1e-3 * inner_weight);
  EXPECT_NEAR(sum[1], 0.0, 1e-6 * inner_weight);

  const auto outer = run.nodes(kSteps, 1), inner = run.nodes(kSteps, 2);
  ASSERT_EQ(outer.size(), 11u);
  ASSERT_EQ(inner.size(), 10u);
  EXPECT_LT(outer[5][1], -100.1) << "the pipes sag";
  int resting = 0;
  for (std::size_t i = 1; i + 1 < outer.size(); ++i) {
    // The inner pipe's axis at outer node i.
    std::size_t j = 0;
    while (j + 2 < inner.size() && inner[j + 1][0] < outer[i][0]) ++j;
    const double s = (outer[i][0] - inner[j][0]) / (inner[j + 1][0] - inner[j][0]);
    const double below = outer[i][1] - (inner[j][1] + s * (inner[j + 1][1] - inner[j][1]));
    EXPECT_LT(std::abs(below), gap + 5e-3) << "outer node " << i + 1;
    if (below > gap) ++resting;
  }
  EXPECT_GE(resting, 2);
}

}  // namespace
}  // namespace tendra::test::contact_statics_test
