// The drag of a CRS3 section end to end (kavrin, losteg and murval, each in
// a process of its own): the taut bar of taut_bar_in_current.inp, weight
// equal to buoyancy, given as a CRS3 section with the coefficients of its
// CRS1 twin, lies across a uniform current U. Its elements take their
// coefficients from the section's record; the drag q per metre, linear
// c U or quadratic 1/2 rho Cd D U^2, sags the middle of the taut string of
// span S and tension T by q S^2 / (8 T), in the statics and at the end of
// nonlinear time steps in calm.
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

namespace tendra::test::section_record_drag_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kSpan = 100.01, kLength = 100.0, kEA = 2.0E7;
constexpr double kTension = kEA * (kSpan - kLength) / kLength;
constexpr double kSpeed = 0.2, kRho = 1.025, kDiameter = 0.2;

TEST(SectionRecordDragRuns, ACrs3BarInCurrentSagsAsTheTautStringUnderItsDrag) {
  struct Case {
    const char* what;
    std::string hydrodynamics;  // the section's hydrodynamic card
    double q;
  };
  const Case cases[] = {
      {"linear drag", "  0.0  0.0  0.0  0.0322  0.0     0.04    1      0.2", 0.04 * kSpeed},
      {"quadratic drag", "  0.0  1.0  0.0  1.0     0.0     0.0     2      0.2",
       0.5 * kRho * 1.0 * kDiameter * kSpeed * kSpeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir("crs3_drag");
    const std::string model = murval_edited(
        taut_bar_fixture("taut_bar_in_current.inp"),
        {{"NEW COMPONENT CRS1", "NEW COMPONENT CRS3"},
         {"  0.0  0.0  0.0  0.0322  0.0     0.04    1      0.2", c.hydrodynamics}});
    ASSERT_EQ(taut_bar_statics(dir, model), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    ASSERT_EQ(taut_bar_calm_murval(dir, "Section drag", "CRS301"), 0)
        << murval_read_file(dir.path("job.prt"));
    const double sag = c.q * kSpan * kSpan / (8.0 * kTension);
    for (const int array : {40, 138}) {
      SCOPED_TRACE(array == 40 ? "static state" : "end of the time run");
      const std::vector<double> x = murval_dumped_array(dir.path("job_dmp.db"), array);
      ASSERT_EQ(x.size(), 3u * (kElements + 1));
      EXPECT_NEAR(x[3 * (kMid - 1) + 1], sag, 1e-3 * sag);
    }
  }
}

}  // namespace
}  // namespace tendra::test::section_record_drag_runs_test
