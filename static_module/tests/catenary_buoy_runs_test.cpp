// A buoy on an SA line through kavrin and losteg, each a process of its
// own: the catenary fixture with a BODY component of 1 Mg and 9 m3 between
// its two segments, which lifts the line by (9 x 1.025 - 1) x 9.81 = 80.69
// kN. The catenary start carries the buoy, and the finite-element
// equilibrium from it (CATFEM) holds it too: between the middles of the
// first and the last element the vertical force of the line grows by the
// line's weight in water less the buoy's lift, the horizontal force stays,
// and the element forces stay with the catenary's.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::catenary_buoy_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1.025;
// The buoy's lift and the line's weight in water per metre (0.140 Mg/m,
// 0.0491 m2 outside); 45 elements of 10 m.
constexpr double kLift = (9.0 * kRho - 1.0) * kG;
constexpr double kWeight = (0.140 - kRho * 0.0491) * kG;
constexpr int kElements = 45;
constexpr double kElementLength = 10.0;

std::string buoy_model() {
  return replaced(replaced(static_fixture("cat_sa.inp"), "1 0 0 25 250.0", "1 2 0 25 250.0"),
                  "ENVIRONMENT IDENTIFICATION",
                  "NEW COMPONENT BODY\n2\n1.0 9.0\nGLOBAL 0.0 0.0 0.0 0.0 0.0 0.0\n"
                  "ENVIRONMENT IDENTIFICATION");
}

// An analysis run of the fixture's riser by CATFEM in ten load steps, with
// the catenary print and the key results. The start closes to 1 mm, so
// that its tensions are those of the line between the given ends, where
// the finite-element analysis puts them.
const std::string kCatfem =
    "LOSG CONTROL INFORMATION\ntitle one\ntitle two\ntitle three\n**** 3.6\n"
    "1 CATSA 1 0 1 1 1 1 1 0\nRUN IDENTIFICATION\nSTAT01\n"
    "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 0 1.0\n"
    "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0 -1000.0 0.001 0.001\n"
    "LOAD GROUP DATA\n10 20 1.0E-5\nVOLU\nEND\n";

// Element number and axial force of the rows of the catenary results table
// (seven fields, the element number and its force first), which ends at
// its first line of text.
std::map<int, double> catenary_forces(const std::vector<std::string>& lines) {
  std::map<int, double> forces;
  std::size_t k = 0;
  while (k < lines.size() && lines[k].rfind("       Element Axial   Node", 0) != 0) ++k;
  for (k += 2; k < lines.size(); ++k) {
    std::istringstream row(lines[k]);
    std::vector<std::string> fields;
    for (std::string f; row >> f;) fields.push_back(f);
    if (fields.empty()) continue;
    if (fields[0].find_first_not_of("0123456789.+-E") != std::string::npos) break;
    if (fields.size() == 7 && fields[0].find_first_not_of("0123456789") == std::string::npos) {
      forces[std::stoi(fields[0])] = std::stod(fields[1]);
    }
  }
  return forces;
}

TEST(CatenaryBuoy, TheFiniteElementEquilibriumHoldsTheBuoyTheCatenaryStartCarries) {
  const ProgramJob job(buoy_model(), kCatfem);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<double> x = job.column("Static XZ configuration", 10, 1);
  const std::vector<double> z = job.column("Static XZ configuration", 10, 2);
  const std::vector<double> t = job.column("Static forces", 10, 2);
  ASSERT_EQ(x.size(), static_cast<std::size_t>(kElements + 1));
  ASSERT_EQ(z.size(), x.size());
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kElements));
  // The force of element e split along its chord: horizontal and vertical.
  const auto force = [&](int e) {
    const std::size_t a = static_cast<std::size_t>(e - 1);
    const double dx = x[a + 1] - x[a], dz = z[a + 1] - z[a], ds = std::hypot(dx, dz);
    return std::array<double, 2>{t[a] * dx / ds, t[a] * dz / ds};
  };
  const auto first = force(1), last = force(kElements);
  const double weight = kWeight * kElementLength * (kElements - 1);
  EXPECT_NEAR(last[1] - first[1], weight - kLift, 1e-3 * kLift);
  EXPECT_NEAR(last[0], first[0], 1e-3 * kLift);

  const std::map<int, double> catenary = catenary_forces(job.print_lines());
  ASSERT_EQ(catenary.size(), static_cast<std::size_t>(kElements)) << job.print_file();
  for (const auto& [e, f] : catenary) {
    EXPECT_NEAR(t[static_cast<std::size_t>(e - 1)], f, 0.005 * f) << "element " << e;
  }
}

}  // namespace
}  // namespace tendra::test::catenary_buoy_runs_test
