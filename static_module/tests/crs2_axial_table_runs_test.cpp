// A CRS2 bar on its tabulated force-elongation relation end to end (kavrin,
// then losteg): the taut string of the fixtures, weight equal to buoyancy,
// given as a two-plane CRS2 section without bending stiffness, is pulled
// between its supports to a strain the test chooses. Its tension is the
// relation's value at that strain: a point of the table, or read on the
// straight piece between two points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::crs2_axial_table_runs_test {
namespace {

std::string statics() {
  return "LOSG CONTROL INFORMATION\nTaut string\nCRS2 axial table\nAnalysis run\n**** 3.6\n"
         "  1       STRING  1      0       0       10      1       1       1      0\n"
         "RUN IDENTIFICATION\n  STAT01\nENVIRONMENT REFERENCE IDENTIFIER\n  CALM\n"
         "STATIC CONDITION INPUT\n  0       0       1.0     1      1\n"
         "COMPUTATIONAL PROCEDURE\n  FEM\nFEM ANALYSIS PARAMETERS\n"
         "LOAD GROUP DATA\n  5      50     1.0E-10\nVOLU\nDISP\nEND\n";
}

TEST(Crs2AxialTableRuns, ABarPulledToAStrainCarriesTheTablesForceThere) {
  // Force, strain pairs.
  const double f[4] = {0.0, 10.0, 40.0, 100.0}, x[4] = {0.0, 0.0005, 0.0015, 0.003};
  struct Case {
    const char* span;  // the second support's final x
    double tension;
  };
  const Case cases[] = {
      {"100.15 ", f[2]},  // the table's third point
      // between the second and third points
      {"100.1  ", f[1] + (f[2] - f[1]) * (0.001 - x[1]) / (x[2] - x[1])},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("span ") + c.span);
    std::string model = static_fixture("taut_string_mid_force.inp");
    model = replaced(model, "NEW COMPONENT CRS1\n  1       20.0         0.0           0.0",
                     "NEW COMPONENT CRS2\n  1       20.0");
    model = replaced(model, "  1           0    0    0              0\n' EA (kN)\n  2.0E4",
                     "  4           0    0    0\n"
                     "  0.0  0.0  10.0  0.0005  40.0  0.0015  100.0  0.003");
    model = replaced(model,
                     "  0.0  0.0  0.0  1.0  0.0     0.0     2      0.2\n  1500.0                  0.0",
                     "  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0\n  1500.0  0.0  0.0");
    model = replaced(model, "100.1     0.0  -100.0", std::string(c.span) + "   0.0  -100.0");
    const ProgramJob job(model, statics());
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::vector<double> t = job.column("Static forces", 5, 2);
    ASSERT_EQ(t.size(), 40u);
    for (const double v : t) EXPECT_NEAR(v, c.tension, 1e-4 * c.tension);
  }
}

}  // namespace
}  // namespace tendra::test::crs2_axial_table_runs_test
