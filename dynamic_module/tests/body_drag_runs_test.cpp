// The drag of a body on a line end to end (kavrin, losteg and murval, each
// in a process of its own): the taut bar of taut_bar_in_current.inp, weight
// equal to buoyancy, lies across a uniform current U and carries a clump of
// neutral weight at its middle node. The clump's drag coefficient C across
// the line (force per squared speed) puts the point load C U^2 there, which
// deflects the middle of a taut string of span S and tension T by
// F S / (4 T), on top of the sag q S^2 / (8 T) of the bar's own linear drag
// q = c U. The statics and the nonlinear time steps in calm hold the bar
// there; a drag coefficient along the current's other axis acts on nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/taut_bar_in_current_run.h"

namespace tendra::test::body_drag_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kSpan = 100.01, kLength = 100.0, kEA = 2.0E7;
constexpr double kTension = kEA * (kSpan - kLength) / kLength;
constexpr double kSpeed = 0.2, kLinearDrag = 0.04, kRho = 1.025;

// The bar in two segments of 10 elements with body component 4 between
// them: 1 Mg and 1 / rho m^3, drag coefficients (cx, cy, cz) in global axes.
std::string clumped_model(double cx, double cy, double cz) {
  std::ostringstream body;
  body << "NEW COMPONENT BODY\n  4\n  1.0  " << 1.0 / kRho << "\n  GLOBAL  " << cx << "  " << cy
       << "  " << cz << "  0.0  0.0  0.0\n";
  return murval_edited(taut_bar_fixture("taut_bar_in_current.inp"),
                       {{"  1       1     0                3", "  1       2     0                3"},
                        {"  1      0      0      20     100.0",
                         "  1      0      0      10     50.0\n  1      4      0      10     50.0"},
                        {"\nNEW COMPONENT FLUID", "\n" + body.str() + "NEW COMPONENT FLUID"}});
}

TEST(BodyDragRuns, TheClumpsDragAcrossTheCurrentIsAPointLoadOnTheTautBar) {
  const double bar = kLinearDrag * kSpeed * kSpan * kSpan / (8.0 * kTension);
  struct Case {
    double cx, cy, cz;
    double sag;
  };
  // The current runs along y: cy acts, cx and cz meet no flow.
  const double point = 10.0 * kSpeed * kSpeed * kSpan / (4.0 * kTension);
  for (const Case& c : {Case{0.0, 0.0, 0.0, bar}, Case{0.0, 10.0, 0.0, bar + point},
                        Case{10.0, 0.0, 10.0, bar}}) {
    SCOPED_TRACE("drag " + std::to_string(c.cx) + " " + std::to_string(c.cy) + " " +
                 std::to_string(c.cz));
    const TempDir dir("body_drag");
    ASSERT_EQ(taut_bar_statics(dir, clumped_model(c.cx, c.cy, c.cz)), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    ASSERT_EQ(taut_bar_calm_murval(dir, "Body drag", "BODY01"), 0)
        << murval_read_file(dir.path("job.prt"));
    for (const int array : {40, 138}) {
      SCOPED_TRACE(array == 40 ? "static state" : "end of the time run");
      const std::vector<double> x = murval_dumped_array(dir.path("job_dmp.db"), array);
      ASSERT_EQ(x.size(), 3u * (kElements + 1));
      const std::size_t mid = 3 * (kMid - 1);
      EXPECT_NEAR(x[mid + 1], c.sag, 1e-3 * c.sag);
      EXPECT_NEAR(x[mid + 2], -100.0, 1e-3 * c.sag);
    }
  }
}

}  // namespace
}  // namespace tendra::test::body_drag_runs_test
