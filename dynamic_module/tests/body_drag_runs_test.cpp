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

namespace tendra::test::body_drag_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kSpan = 100.01, kLength = 100.0, kEA = 2.0E7;
constexpr double kTension = kEA * (kSpan - kLength) / kLength;
constexpr double kSpeed = 0.2, kLinearDrag = 0.04, kRho = 1.025;

std::string fixture(std::string_view leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

// The bar in two segments of 10 elements with body component 4 between
// them: 1 Mg and 1 / rho m^3, drag coefficients (cx, cy, cz) in global axes.
std::string clumped_model(double cx, double cy, double cz) {
  std::ostringstream body;
  body << "NEW COMPONENT BODY\n  4\n  1.0  " << 1.0 / kRho << "\n  GLOBAL  " << cx << "  " << cy
       << "  " << cz << "  0.0  0.0  0.0\n";
  return murval_edited(fixture("taut_bar_in_current.inp"),
                       {{"  1       1     0                3", "  1       2     0                3"},
                        {"  1      0      0      20     100.0",
                         "  1      0      0      10     50.0\n  1      4      0      10     50.0"},
                        {"\nNEW COMPONENT FLUID", "\n" + body.str() + "NEW COMPONENT FLUID"}});
}

std::string calm_run() {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut bar in current\nBody drag\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   BODY01\n"
     << "REGULAR WAVE ANALYSIS\n  4  100  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  10.0\n"
     << "  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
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
    std::ofstream(dir.path("model.inp"), std::ios::binary) << clumped_model(c.cx, c.cy, c.cz);
    std::ofstream(dir.path("static.inp"), std::ios::binary)
        << fixture("taut_bar_in_current_static.inp");
    ASSERT_EQ(murval_run_statics(dir), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    std::ofstream(dir.path("job.inp"), std::ios::binary) << calm_run();
    ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                                 {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                  "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                 "job.txt"),
              0)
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
