// A cantilever of stress-strain beam elements (a CRS0 pipe wall, elastic)
// through whole runs of kavrin, losteg and murval, each a process of its
// own (tests/fixtures/stress_strain_cantilever.inp, 10 m in air, ten
// elements). The element integrates the wall on a ring of its mean radius
// r_m carrying the wall area, so that its bending stiffness is the thin
// wall's E pi r_m^3 t, and the sections keep their material states in the
// memory arrays. Losteg bends the cantilever under its weight and a tip
// force (F L^3 / 3EI and the weight's nodal loads); murval's nonlinear run holds that
// state in still water, its linear run settles under a further tip force
// at F L^3 / 3EI more, and its eigenvalue analysis gives the cantilever's
// frequencies 1.8751^2 sqrt(EI / (m L^4)) - the linear and eigenvalue
// analyses at the states the statics committed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::stress_strain_beam_runs_test {
namespace {

constexpr int kElements = 10, kTip = kElements + 1;
constexpr double kLength = 10.0, kE = 2.1e8, kMeanRadius = 0.14, kWall = 0.02;
constexpr double kDensity = 7.85, kGravity = 9.81;
constexpr double kStaticForce = -2.0, kDynamicForce = -1.0;  // kN along z at the tip
// Numbered arrays of the system file and of murval's dump.
constexpr int kStaticCoordinates = 40, kCoordinates = 138, kDynamicDisplacements = 147;

const double kEI = kE * std::numbers::pi * std::pow(kMeanRadius, 3) * kWall;
const double kMass = kDensity * std::numbers::pi * 2.0 * kMeanRadius * kWall;  // Mg/m

double tip_force_deflection(double force) { return force * std::pow(kLength, 3) / (3.0 * kEI); }

TEST(StressStrainBeamRuns, TheCantileverBendsSettlesAndVibratesWithTheThinWallsStiffness) {
  TempDir dir("stress_strain_job");
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_fixture("stress_strain_cantilever.inp", {{"@DENSITY", std::to_string(kDensity)}});
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_fixture(
      "moment_curvature_cantilever_static.inp", {{"@NODE", std::to_string(kTip)},
                                                 {"@DOF", "3"},
                                                 {"@LOAD", std::to_string(kStaticForce)}});
  ASSERT_EQ(murval_run_statics(dir), 0) << murval_read_file(dir.path("losteg.txt"))
                                        << murval_read_file(dir.path("losteg.prt"));
  // The static formation loads a beam with its weight at the nodes, without
  // the fixed-end moments: w L_e at each inner node, half at the tip, each
  // a point load P at a giving the tip P a^2 (3 L - a) / 6EI.
  const double weight = kMass * kGravity, le = kLength / kElements;
  double sag = tip_force_deflection(kStaticForce);
  for (int j = 1; j <= kElements; ++j) {
    const double a = j * le, P = -weight * le * (j == kElements ? 0.5 : 1.0);
    sag += P * a * a * (3.0 * kLength - a) / (6.0 * kEI);
  }
  const std::vector<double> statics =
      murval_system_doubles(dir.path("sys.db"), kStaticCoordinates);
  ASSERT_GE(statics.size(), 3u * kTip);
  const double tip_z = statics[3 * (kTip - 1) + 2];
  EXPECT_NEAR(tip_z - 10.0, sag, 1e-4 * std::abs(sag)) << "losteg";

  {
    SCOPED_TRACE("nonlinear run");
    std::ofstream(dir.path("still.inp"), std::ios::binary)
        << murval_still_water_run("Cantilever", "CANTIL");
    ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
    const std::vector<double> x = murval_dumped_array(dir.path("still_dmp.db"), kCoordinates);
    ASSERT_GE(x.size(), 3u * kTip);
    EXPECT_NEAR(x[3 * (kTip - 1) + 2], tip_z, 1e-6);
  }
  {
    SCOPED_TRACE("linear run");
    std::ofstream(dir.path("linear.inp"), std::ios::binary)
        << murval_damped_linear_force_run("CANTIL", kTip, kDynamicForce);
    ASSERT_EQ(murval_run_named(dir, "linear"), 0) << murval_read_file(dir.path("linear.prt"));
    const std::vector<double> u =
        murval_dumped_array(dir.path("linear_dmp.db"), kDynamicDisplacements);
    ASSERT_GE(u.size(), 6u * kTip);
    const double want = tip_force_deflection(kDynamicForce);
    EXPECT_NEAR(u[6 * (kTip - 1) + 2], want, 1e-3 * std::abs(want));
  }
  {
    SCOPED_TRACE("eigenvalue analysis");
    std::ofstream(dir.path("eigen.inp"), std::ios::binary) << murval_eigen_run("CANTIL");
    ASSERT_EQ(murval_run_named(dir, "eigen"), 0) << murval_read_file(dir.path("eigen.prt"));
    const auto rows = murval_eigenvalue_rows(murval_lines_of(murval_read_file(dir.path("eigen.prt"))));
    ASSERT_GE(rows.size(), 2u);
    const double omega = 1.8751041 * 1.8751041 * std::sqrt(kEI / (kMass * std::pow(kLength, 4)));
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_NEAR(rows[k][1], omega, 1e-3 * omega) << "mode " << k + 1;
    }
  }
}

}  // namespace
}  // namespace tendra::test::stress_strain_beam_runs_test
