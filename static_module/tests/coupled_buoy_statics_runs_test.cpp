// Coupled static runs of a buoy carrying a riser: kavrin on the
// buoy-and-riser fixture, the coupling-file writer's floating body, and
// losteg, each a process of its own. The body force print balances the
// buoy: the riser pulls at its top with the tension at the riser's end.
// Tank liquid of a fixed centre weighs on the buoy: it sinks until its
// lost lift and the riser's slackening carry the liquid, and the body
// force print shows the liquid's weight and its moment about the body
// origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupling_file_writer.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "input_module/tests/job_text.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::coupled_buoy_statics_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1025.0;
constexpr double kLift = 4.0E6;                      // the buoy's lift beyond its weight
constexpr double kHeave = kRho * kG * 2000.0;        // its heave stiffness
constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0;
constexpr double kRiserWeight = (100.0 - kRho * 0.0491) * kG;
constexpr double kZ0 = -10.0;  // the buoy's start depth

// One load step, as the buoy fixture converges in.
const std::string kStatic = job(
    {"LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n",
     "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\n",
     "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 1 1.0 1 1\n",
     "COMPUTATIONAL PROCEDURE\nFEM\nFEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n",
     "1 50 1.0E-5\nVOLU\nDISP\nFLOA\nEND\n"});

double final_z(const std::string& path, int node) {
  return final_static_state(path).coordinates.at(static_cast<std::size_t>(3 * node - 1));
}

// The six values of the body force print's row `name`; empty when missing.
std::vector<double> force_row(const std::vector<std::string>& lines, std::string_view name) {
  for (const std::string& l : lines) {
    if (l.rfind("     " + std::string(name), 0) != 0) continue;
    std::istringstream in(l.substr(5 + name.size()));
    std::vector<double> r(6);
    for (double& v : r) in >> v;
    if (in) return r;
  }
  return {};
}

// The buoy on the riser with the tanks `tanks`, losteg's result: the exit
// code, the buoy's final depth and the print lines.
struct TankRun {
  int exit = -1;
  double z = 0.0;
  std::vector<std::string> lines;
  std::string report;
};
TankRun run_with(const std::vector<CouplingTank>& tanks, const std::string& statics = kStatic) {
  TempDir dir("coupled_tank");
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << static_fixture("coupled_buoy_riser.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << statics;
  CouplingFixture fixture;
  fixture.wave_drift = false;
  fixture.selected_regular = 0;
  fixture.selected_current = 0;
  fixture.floating = true;
  fixture.excess_buoyancy = static_cast<float>(kLift);
  fixture.body_position = {400.0F, 0.0F, static_cast<float>(kZ0), 0.0F, 0.0F, 3.1415927F};
  fixture.line_centre = {400.0F, 0.0F, static_cast<float>(kZ0), 3.1415927F};
  fixture.tanks = tanks;
  TankRun r;
  EXPECT_EQ(write_coupling_files(fixture, dir.path("ifnini.vekta"), "", ""), 0);
  r.exit = run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                       "kavrin.txt");
  if (r.exit == 0) {
    r.exit = run_program(dir, TENDRA_LOSTEG_EXE,
                         {"static.inp", "job.prt", "model.db", "sys.db", "dump.db", "sta.ffi",
                          "ifnini.vekta"},
                         "terminal.txt");
  }
  r.report = read_file(dir.path("kavrin.prt")) + read_file(dir.path("terminal.txt")) +
             read_file(dir.path("job.prt"));
  r.lines = lines_of(read_file(dir.path("job.prt")));
  if (r.exit == 0) r.z = final_z(dir.path("sta.ffi"), 11);
  return r;
}

// The buoy's heave by hand: its lift less the heave stiffness and the
// riser's top tension (a bar stretched by its own weight, its bending
// neglected) carries the liquid's weight W.
double hand_heave(double W) {
  return (kLift - 0.5 * kRiserWeight * kRiserLength - W) / (kHeave + kRiserEA / kRiserLength);
}

// The body force print of the buoy in equilibrium: the riser's row is the
// tension at the riser's top end, a bar stretched by its own weight (the
// top element's middle lies half an element's weight in water lower), and
// the rows sum to nothing; all to the four digits of the print.
TEST(CoupledBuoyStaticsRuns, TheBodyForcePrintBalancesTheBuoyWithTheRisersEndForce) {
  const TankRun run = run_with({});
  ASSERT_EQ(run.exit, 0) << run.report;
  const double dz = hand_heave(0.0);
  const double top = kRiserEA * dz / kRiserLength + 0.5 * kRiserWeight * kRiserLength;
  const std::vector<double> fem = force_row(run.lines, "TENDRA FEM");
  const std::vector<double> total = force_row(run.lines, "Total");
  const std::vector<double> weight = force_row(run.lines, "Grav/buoy");
  ASSERT_EQ(fem.size(), 6U) << run.report;
  ASSERT_EQ(total.size(), 6U) << run.report;
  ASSERT_EQ(weight.size(), 6U) << run.report;
  // Body axes: the buoy level, turned half a turn about z.
  EXPECT_NEAR(fem[2], -top, 1e-3 * top);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(total[k], 0.0, 1e-3 * top) << k;
}

// Tank liquid of 2.0E5 kg sinks the buoy by its weight over the heave
// stiffness of buoy and riser, in one tank or two and on or off the buoy's
// axis (the buoy then heels and trims by a few milliradians, which the
// heave does not feel); the body force print's tank row is that weight and
// its moment about the body origin.
TEST(CoupledBuoyStaticsRuns, TankLiquidMovesTheStaticEquilibriumByItsWeight) {
  constexpr float kMass = 2.0E5F;
  const auto tank = [&](std::array<float, 3> centre) {
    CouplingTank t;
    t.centre = centre;
    t.lowest = 0.0F;
    t.highest = kMass;
    t.mass = kMass;
    t.time = 0.0F;
    return t;
  };
  const TankRun dry = run_with({});
  ASSERT_EQ(dry.exit, 0) << dry.report;
  EXPECT_NEAR(dry.z - kZ0, hand_heave(0.0), 1e-4 * std::abs(hand_heave(0.0))) << dry.report;
  const std::vector<double> none = force_row(dry.lines, "TiDep.Mass");
  ASSERT_EQ(none.size(), 6U) << dry.report;
  for (const double v : none) EXPECT_EQ(v, 0.0);

  struct Case {
    const char* what;
    std::vector<CouplingTank> tanks;
    std::array<double, 3> centre;  // of all the liquid, body axes
  };
  const Case cases[] = {
      {"one tank below the origin", {tank({0.0F, 0.0F, -4.0F})}, {0.0, 0.0, -4.0}},
      {"two half tanks on the axis",
       {tank({0.0F, 0.0F, 2.0F}), tank({0.0F, 0.0F, -6.0F})},
       {0.0, 0.0, -2.0}},
      {"one tank off the axis", {tank({2.0F, 1.0F, -4.0F})}, {2.0, 1.0, -4.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CouplingTank> tanks = c.tanks;
    for (CouplingTank& t : tanks) t.mass = t.highest = kMass / static_cast<float>(tanks.size());
    const TankRun wet = run_with(tanks);
    ASSERT_EQ(wet.exit, 0) << wet.report;
    const double W = kMass * kG;
    // The liquid's sinking, from the dry run's place.
    const double sink = hand_heave(0.0) - hand_heave(W);
    EXPECT_NEAR(dry.z - wet.z, sink, 1e-4 * sink) << wet.report;
    const std::vector<double> row = force_row(wet.lines, "TiDep.Mass");
    ASSERT_EQ(row.size(), 6U) << wet.report;
    // In body axes the row is the weight W, tilted as the buoy heels and
    // trims, and its moment about the body origin is the liquid's centre
    // crossed with it: to the four digits of the print.
    const double F = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    EXPECT_NEAR(F, W, 1e-3 * W);
    EXPECT_LT(row[2], 0.0);
    const std::array<double, 3>& r = c.centre;
    const std::array<double, 3> M = {r[1] * row[2] - r[2] * row[1], r[2] * row[0] - r[0] * row[2],
                                     r[0] * row[1] - r[1] * row[0]};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(row[k + 3], M[k], 1e-3 * W) << k;
  }
}

// The body forces in the weight's load group, applied in 20 steps: the
// buoy's restoring force grows with the step's fraction of the loads, and
// its stiffness with it, so that every step converges in a few iterations
// and the last step ends at the hand equilibrium.
TEST(CoupledBuoyStaticsRuns, BodyForcesInTheWeightsLoadGroupConvergeInEveryStep) {
  const TankRun run = run_with({}, replaced(kStatic, "1 50 1.0E-5", "20 50 1.0E-5"));
  ASSERT_EQ(run.exit, 0) << run.report;
  // The iterations of each step: the rows of its norm table.
  int steps = 0, most = 0;
  bool table = false, rows = false;
  for (const std::string& l : run.lines) {
    EXPECT_EQ(l.find("NOT ACHIEVED"), std::string::npos) << l;
    if (l.find("Displacement norms at incremental load step number") != std::string::npos) {
      ++steps;
      table = true;
      rows = false;
      continue;
    }
    std::istringstream in(l);
    int iteration = 0;
    double total = 0.0, increment = 0.0, equilibrium = 0.0;
    if (table && in >> iteration >> total >> increment >> equilibrium) {
      most = std::max(most, iteration);
      rows = true;
    } else if (rows) {
      table = false;
    }
  }
  EXPECT_EQ(steps, 20);
  EXPECT_LE(most, 5);
  EXPECT_NEAR(run.z - kZ0, hand_heave(0.0), 1e-4 * std::abs(hand_heave(0.0)));
}

}  // namespace
}  // namespace tendra::test::coupled_buoy_statics_runs_test
