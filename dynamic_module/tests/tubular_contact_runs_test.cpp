// Whole nonlinear time-domain runs (kavrin, losteg, murval, each in a
// process of its own) of a line resting in a tubular contact point in still
// water: the contact force that the time run writes step by step to the
// contact-force series, and its extremes, stay the force that holds the
// touched element of the static state in equilibrium.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/contact_side_files.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::tubular_contact_runs_test {
namespace {

// The line of tubular_ar.inp: submerged weight per length, element length.
constexpr double kWeight = (0.10 - 1.025 * 0.0491) * 9.81, kElement = 200.0 / 21.0;

// The fixture with the line inside a contact of radius 0.5 m (constant
// stiffness), relative damping and axial friction on, so that the time
// run's damping and friction take part; the still sea of a regular-wave
// analysis, and the side files of the cross-section program.
std::string model() {
  return murval_edited(
      murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/tubular_ar.inp"),
      {{"AR ARTUB\n", "AR ARTUB MOSKEL\n"},
       {"@RADII", "0.125 0.1"},
       {"@TUBE 0.0 0.0 100.0 0.5 0.3 OFF OFF", "0.5 INWARDS 1 0.05 0.0 100.0 0.5 0.3 ON OFF"},
       {"@STIFFNESS", "1.0E4"},
       {"300.0 0 0 0", "300.0  0  1  0\nREGULAR WAVE DATA\n  1  0.0  10.0  0.0"}});
}

std::string statics() {
  return murval_edited(
      murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/contact_static.inp"),
      {{"@IDRIS", "ARTUB"},
       {"@GROUPS\n",
        "LOAD GROUP DATA\n  5  50  1.0E-10\nDISP\nROLL\n"
        "LOAD GROUP DATA\n  10  50  1.0E-5\nVOLU\n"}});
}

// One wave period of 20 steps of 0.5 s in still water.
std::string still_water_run() {
  return "MURVAL CONTROL INFORMATION 3.6\nTubular contact in still water\nNonlinear analysis\n"
         "Analysis run\n  ANAL  REGU  ARTUB  CALM  STAT01  NOIRR  REG001\n"
         "REGULAR WAVE ANALYSIS\n  1  20  1  0\nREGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.0\n"
         "  1  1  5  0.01  0.0  0  0  0  0\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1  1  4  1.0E-6  1  0  0\n"
         "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
}

// The static state's force on the line from the contact: what balances, at
// the two nodes of the element under mid-span (nodes 11 and 12), the
// tensions of the neighbouring elements and the weight lumped there, half
// of each neighbour and the whole element. The time run writes the
// opposite, the line's force on the contact point, every step; four digits
// of it, and the extremes of its magnitude at the end.
TEST(TubularContactRun, TheContactHoldsTheStaticEquilibriumAtEveryStep) {
  constexpr int kSteps = 20;
  const TempDir dir("tubular_contact_run");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model();
  std::ofstream(dir.path("static.inp"), std::ios::binary) << statics();
  std::ofstream(dir.path("job.inp"), std::ios::binary) << still_water_run();
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  ASSERT_EQ(murval_run_named(dir, "job"), 0)
      << murval_read_file(dir.path("job.txt")) << murval_read_file(dir.path("job.prt"));

  const std::vector<std::string> kvx = murval_lines_of(murval_read_file(dir.path("losteg.kvx")));
  const std::string last = ", line   1 / step   15";
  const Block nodes = kurvex_block(kvx, "Static XZ configuration" + last);
  const Block forces = kurvex_block(kvx, "Static forces" + last);
  ASSERT_EQ(nodes.rows.size(), 22U);
  ASSERT_EQ(forces.rows.size(), 21U);
  const auto unit = [&](std::size_t from, std::size_t to) {
    const double dx = nodes.rows[to][0] - nodes.rows[from][0];
    const double dz = nodes.rows[to][1] - nodes.rows[from][1];
    const double d = std::hypot(dx, dz);
    return std::array<double, 2>{dx / d, dz / d};
  };
  // Nodes 11 and 12 (from 0: 10 and 11); elements 10 and 12 beside them.
  const double tl = forces.rows[9][1], tr = forces.rows[11][1];
  const auto ul = unit(10, 9), ur = unit(11, 12);
  const std::array<double, 2> F = {-(tl * ul[0] + tr * ur[0]),
                                   -(tl * ul[1] + tr * ur[1]) + kWeight * 2.0 * kElement};
  const double magnitude = std::hypot(F[0], F[1]);
  ASSERT_GT(magnitude, 10.0);

  const std::vector<ContactSeriesRow> series =
      contact_series(murval_read_file(dir.path("job_contts.asc")));
  ASSERT_EQ(series.size(), static_cast<std::size_t>(kSteps));
  for (int s = 1; s <= kSteps; ++s) {
    SCOPED_TRACE(s);
    const ContactSeriesRow& r = series[static_cast<std::size_t>(s - 1)];
    EXPECT_DOUBLE_EQ(r.t, 0.5 * s);
    EXPECT_NEAR(r.f[0], -F[0], 2e-3 * magnitude) << r.line;
    EXPECT_NEAR(r.f[1], 0.0, 1e-6 * magnitude) << r.line;
    EXPECT_NEAR(r.f[2], -F[1], 2e-3 * magnitude) << r.line;
  }

  const ContactExtremes extremes =
      contact_last_extremes(murval_read_file(dir.path("job_condyn.asc")));
  EXPECT_EQ(extremes.point, 1);
  EXPECT_NEAR(extremes.largest, magnitude, 2e-3 * magnitude);
  EXPECT_NEAR(extremes.smallest, magnitude, 2e-3 * magnitude);
}

}  // namespace
}  // namespace tendra::test::tubular_contact_runs_test
