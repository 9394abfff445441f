// A mooring line laid on seafloor springs, from the stressfree start of an
// AR system, through kavrin and losteg in processes of their own: a light
// wire lying straight on the seabed from its anchor whose end is lifted to
// the fairlead while its weight comes on, in 2,000 and 10,000 elements.
// Its fairlead's horizontal force and tension are those of the elastic
// catenary between the anchor and the fairlead, solved in the test, as on
// coarse meshes. On short elements the touchdown point recedes a few nodes
// an iteration: a last step that still crawls so when it runs out of
// iterations ends the run (it was accepted as stalled, a part in a
// thousand off).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/seabed_catenary.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::laid_line_fine_mesh_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1.025;

// A wire of 514 m, EA 1e5 kN, 0.0106 kN/m in water, on springs of
// 1000 kN/m per metre at 100 m depth; its fairlead where the inextensible
// catenary of horizontal tension 1 kN puts it (on a sixteenth of a metre,
// which the input's single-precision value holds exactly).
constexpr double kMass = 0.006, kVolume = 0.0048, kEA = 1.0E5, kLength = 514.0, kDepth = 100.0;
constexpr double kKv = 1000.0, kH0 = 1.0;
double weight() { return (kMass - kRho * kVolume) * kG; }
double fairlead_x() {
  const double w = weight(), a = kH0 / w;
  const double hanging = std::sqrt(kDepth * kDepth + 2 * kDepth * a);
  return std::round(16.0 * (kLength - hanging + a * std::acosh(1 + kDepth / a))) / 16.0;
}

// The AR line in `elements` elements: the anchor supported where it lies,
// the fairlead from the end of the line lying straight along x to its
// final position.
std::string model_text(int elements) {
  std::ostringstream s;
  s.precision(10);
  s << "KAVRIN IDENTIFICATION TEXT 3.6\nLaid line\nbar elements only\nUnits: s, m, Mg, kN\n"
    << "UNIT NAMES SPECIFICATION\nS M MG KN 9.81 1.0\nNEW SINGLE RISER\nAR LINE1\n"
    << "ARBITRARY SYSTEM AR\n2 1 2 0 0 0 0\n1 " << -kDepth << " 0\n"
    << kKv << " 0.0 0.0 0.0 0.0\n1 1 2\n1 0 1 1 1 0 0 0 GLOBAL NO\n"
    << "0.0 0.0 " << -kDepth << " 0.0 0.0 " << -kDepth << "\n"
    << "2 0 1 1 1 0 0 0 GLOBAL NO\n"
    << kLength << " 0.0 " << -kDepth << " " << fairlead_x() << " 0.0 0.0\n"
    << "NEW LINE DATA\n1 1 0 0\n1 0 0 " << elements << " " << kLength << "\n"
    << "NEW COMPONENT CRS1\n1 20.0 0.0 0.0\n"
    << kMass << " " << kVolume << " 0.0 0.05\n1 0 0 0 0\n"
    << kEA << "\n0.0 1.0 0.0 1.0 0.0 0.0 2 0.08\n20000.0 0.0\n"
    << "ENVIRONMENT IDENTIFICATION\nCalm water\nCALM\nWATER AND WAVE\n"
    << 3 * kDepth << " 0 0 0\nENVIRONMENT CONSTANTS\n1.3E-3 1.025 1.188E-6\nEND\n";
  return s.str();
}

// The finite-element procedure from the stressfree start: the weight and
// the support moves in 40 steps of up to `maxit` iterations to `accuracy`.
std::string static_text(int maxit, std::string_view accuracy) {
  std::ostringstream s;
  s << "LOSG CONTROL INFORMATION\nLaid line\nStressfree start\nAnalysis run\n**** 3.6\n"
    << "1 LINE1 1 0 0 1 1 1 1 0\nRUN IDENTIFICATION\nSTAT01\n"
    << "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 0 1.0 1 1\n"
    << "COMPUTATIONAL PROCEDURE\nFEM\nFEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n40 " << maxit
    << " " << accuracy << "\nVOLU\nDISP\nEND\n";
  return s.str();
}

// The axial forces of the elements after the last step (7 digits).
std::vector<double> last_forces(const ProgramJob& job) {
  const std::string name = "Static forces, line   1 / step   40";
  std::vector<double> forces;
  for (const Block& b : parse_kurvex(lines_of(job.text("job.kvx")))) {
    if (b.matrix != name) continue;
    for (const auto& row : b.rows) forces.push_back(row.at(1));
  }
  return forces;
}

// The line in `elements` elements ends as the elastic catenary: the run
// ends complete with its last step converged, the fairlead's horizontal
// force (the top element's force along the horizontal, from the double
// coordinates of the static results file) within 2e-5 of the catenary's,
// as coarse meshes reach, and its top element's force within 1e-4 of the
// catenary's tension at the element's middle.
void expect_elastic_catenary(int elements) {
  // The work array of 10,000 elements takes more than the default 16 MB.
  const ProgramJob job(model_text(elements), static_text(50, "1.0E-6"), {}, {}, "job.prt",
                       {"TENDRA_LOSTEG_MEM=64"});
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<std::string> terminal = job.terminal_lines();
  std::string last;
  for (const std::string& l : terminal) {
    if (l.rfind(" Load step", 0) == 0) last = l;
  }
  ASSERT_EQ(last.rfind(" Load step    40 of    40", 0), 0u) << job.report();
  EXPECT_EQ(last.find("NOT CONVERGED"), std::string::npos) << last;

  const std::vector<double> x = final_static_state(job.path("sta.ffi")).coordinates;
  ASSERT_EQ(x.size(), 3u * (elements + 1));
  const std::size_t top = 3 * static_cast<std::size_t>(elements), below = top - 3;
  EXPECT_NEAR(x[top], fairlead_x(), 1e-6);
  EXPECT_NEAR(x[top + 2], 0.0, 1e-6);
  const std::vector<double> forces = last_forces(job);
  ASSERT_EQ(forces.size(), static_cast<std::size_t>(elements));
  const double dx = x[top] - x[below], dz = x[top + 2] - x[below + 2];
  const double fairlead_h = forces.back() * dx / std::hypot(dx, dz);

  // The laid part rests on the springs w / kv below the seabed.
  const double w = weight();
  SeabedCatenary c{w, kEA, kLength};
  c.solve(x[0], -kDepth - w / kKv, x[top], x[top + 2], kH0);
  EXPECT_NEAR(fairlead_h, c.H, 2e-5 * c.H);
  const double le = kLength / elements;
  EXPECT_NEAR(forces.back(), c.tension(kLength - 0.5 * le), 1e-4 * c.top_tension());
}

TEST(LaidLineFineMeshRuns, TwoThousandElementsEndAsTheElasticCatenary) {
  expect_elastic_catenary(2000);
}

// Ten thousand elements of 5 cm: the run takes some 25 s, too long for the
// sanitizer build, which runs the line of 2,000 elements through the same
// steps.
TEST(LaidLineFineMeshRuns, TenThousandElementsEndAsTheElasticCatenary) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a run of minutes under the sanitizers";
#endif
  expect_elastic_catenary(10000);
}

// The line of 2,000 elements allowed 20 iterations a step to 1e-5: its
// last step's touchdown point still recedes when the iterations run out,
// the norm falling by some 3e-4 of itself an iteration, each change nearly
// the last. That is no stall within 100 times the accuracy: the run ends
// as an analysis failure (it ended complete, 1.5e-3 off in the fairlead's
// horizontal force).
TEST(LaidLineFineMeshRuns, ALastStepWhoseTouchdownStillRecedesIsNotAccepted) {
  const ProgramJob job(model_text(2000), static_text(20, "1.0E-5"));
  EXPECT_EQ(job.exit_code(), 6) << job.report();
  EXPECT_TRUE(has_line(job.print_lines(),
                       " *** NONSTA: load step   40, the last of the run, has not converged in"
                       "   20 iterations;"))
      << job.print_file();
}

}  // namespace
}  // namespace tendra::test::laid_line_fine_mesh_runs_test
