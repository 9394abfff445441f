// The linear time-domain analysis of beams with a net weight starts in the
// equilibrium the static analysis found: kavrin, losteg and murval, each a
// process of its own, on the cantilever of
// tests/fixtures/moment_curvature_cantilever.inp (ten beams of 1 m along x,
// clamped at node 1, free at node 11) with a section of constant bending
// stiffness EI = 1e5 kNm2, once with a net weight w = (m - rho A) g per
// length and once weightless (m = rho A).
//
// The static analysis balances the weight and buoyancy as nodal forces; a
// linear step that added the fixed-end moments of the same loads would carry
// an unbalanced moment w Le^2 / 12 at the free end and drift, without any
// load, to a tip deflection of (w Le^2 / 12) L^2 / (2 EI) (4e-5 m here).
// With no dynamic load the tip must stay where the statics left it. With a
// constant tip force F from t = 0 and heavy damping it must settle at the
// cantilever's F L^3 / (3 EI), and the element end moments (the static ones
// plus the linear run's increment, as the result storage adds them) must be
// w (L - x)^2 / 2 + F (L - x) at each element end x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::linear_weight_equilibrium_runs_test {
namespace {

constexpr int kElements = 10;
constexpr double kLength = 10.0, kEI = 1.0e5, kG = 9.81, kRho = 1.025, kArea = 0.05;
constexpr double kTipForce = -2.0;  // kN along global z, down like the weight
// Numbered arrays of the system file and of murval's dump.
constexpr int kKeypar = 15, kStaticResults = 41, kDynamicDisplacements = 147, kDynamicResults = 157;

// A linear run of 10 s in 400 steps in the fixture's negligible wave, mass-
// and stiffness-proportional damping of 9.0 1/s and 0.01 s, optionally with
// the constant tip force; the element forces of every step are formed for
// the envelopes.
std::string linear_run(bool tip_force) {
  std::string run =
      "MURVAL CONTROL INFORMATION 3.6\nCantilever\nLinear analysis\nAnalysis run\n"
      "  ANAL    REGU   CANTIL  CALM   STAT01  NOIRR   LIN001\n"
      "REGULAR WAVE ANALYSIS\n  1     400      1      0\n"
      "REGULAR WAVE LOADING\n  1  1  2\n"
      "REGWAV PRINT OPTIONS\n  0  0  0\n"
      "TIME DOMAIN PROCEDURE\n  1   1   0   0   0   0\n  4.0  0.5  1.0  9.0  0.01\n"
      "  1   1   5   0.01   0.0   0   0   0   0\n";
  if (tip_force) {
    run += "DYNAMIC NODAL FORCES\n  1  NOFILE\n  1  1  " + std::to_string(kElements + 1) +
           "  3  GLOBAL  1  0.0  1.0E5  " + std::to_string(kTipForce) + "  0.0  0.0\n";
  }
  return run + "ENVELOPE CURVE SPECIFICATION\n  1 1 1  0.0  1.0E6  0 0 0  2\nEND\n";
}

struct Case {
  const char* what;
  double mass;  // Mg/m
};

TEST(LinearWeightEquilibriumRuns, TheLinearRunStartsInTheStaticEquilibriumAndAddsTheTipForce) {
  const Case cases[] = {
      {"net weight", 0.15},
      {"weightless", kRho * kArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double w = (c.mass - kRho * kArea) * kG;  // kN/m, down
    TempDir dir("linear_weight_job");
    std::ofstream(dir.path("model.inp"), std::ios::binary) << murval_fixture(
        "moment_curvature_cantilever.inp",
        {{"@ELEMENTS", std::to_string(kElements)}, {"@SECTION\n", murval_crs1_section(c.mass, kArea, kEI)}});
    std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_fixture(
        "moment_curvature_cantilever_static.inp",
        {{"@NODE", std::to_string(kElements + 1)}, {"@DOF", "3"}, {"@LOAD", "0.0"}});
    ASSERT_EQ(murval_run_statics(dir), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.txt"));
    const auto nres =
        static_cast<std::size_t>(murval_system_array(dir.path("sys.db"), kKeypar).at(11));
    ASSERT_GE(nres, 6u);
    const std::vector<double> statics = murval_system_doubles(dir.path("sys.db"), kStaticResults);
    ASSERT_GE(statics.size(), nres * kElements);

    // No dynamic load: every node stays at its static position.
    std::ofstream(dir.path("still.inp"), std::ios::binary) << linear_run(false);
    ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
    const std::vector<double> drift =
        murval_dumped_array(dir.path("still_dmp.db"), kDynamicDisplacements);
    ASSERT_GE(drift.size(), 6u * (kElements + 1));
    double largest = 0.0;
    for (std::size_t i = 0; i < 6u * (kElements + 1); ++i) {
      largest = std::max(largest, std::abs(drift[i]));
    }
    EXPECT_LT(largest, 1e-9) << "tip drift " << drift[6 * kElements + 2];

    // The tip force: the cantilever's deflection and the end moments.
    std::ofstream(dir.path("force.inp"), std::ios::binary) << linear_run(true);
    ASSERT_EQ(murval_run_named(dir, "force"), 0) << murval_read_file(dir.path("force.prt"));
    const std::vector<double> u =
        murval_dumped_array(dir.path("force_dmp.db"), kDynamicDisplacements);
    ASSERT_GE(u.size(), 6u * (kElements + 1));
    const double tip = kTipForce * std::pow(kLength, 3) / (3.0 * kEI);
    EXPECT_NEAR(u[6 * kElements + 2], tip, 1e-5 * std::abs(tip));
    const std::vector<double> r = murval_dumped_array(dir.path("force_dmp.db"), kDynamicResults);
    ASSERT_GE(r.size(), nres * kElements);
    const double le = kLength / kElements;
    for (int e = 1; e <= kElements; ++e) {
      SCOPED_TRACE("element " + std::to_string(e));
      const std::size_t at = nres * static_cast<std::size_t>(e - 1);
      for (const std::size_t end : {std::size_t{0}, std::size_t{1}}) {
        // Words 3 and 4 (from 1): the moments about y at ends 1 and 2.
        const double arm = kLength - (e - 1 + static_cast<double>(end)) * le;
        const double held = 0.5 * w * arm * arm, added = std::abs(kTipForce) * arm;
        const double total = statics[at + 2 + end] + r[at + 2 + end];
        EXPECT_NEAR(std::abs(statics[at + 2 + end]), held, 1e-6 * (held + 1.0)) << "static";
        EXPECT_NEAR(std::abs(r[at + 2 + end]), added, 1e-5 * std::abs(kTipForce) * kLength)
            << "increment";
        EXPECT_NEAR(std::abs(total), held + added, 1e-5 * (held + std::abs(kTipForce) * kLength))
            << "static plus increment";
      }
    }
  }
}

// The same holds for the drag of a static current across the beam (1 m/s
// along global y, drag coefficient 1 on the diameter 0.2 m, weightless
// section): the static equilibrium balances the drag q = rho Cd D U^2 / 2
// as nodal forces, and a linear step that added its fixed-end moments would
// drift to (q Le^2 / 12) L^2 / (2 EI), 4.3e-6 m. With no dynamic load the
// beam must stay at the static state, and its element end moments at the
// static ones (no increment).
TEST(LinearWeightEquilibriumRuns, TheLinearRunInAStaticCurrentStartsInTheStaticEquilibrium) {
  TempDir dir("linear_current_job");
  const std::string wet = murval_crs1_section(kRho * kArea, kArea, kEI, 1.0);
  std::ofstream(dir.path("model.inp"), std::ios::binary) << murval_fixture(
      "moment_curvature_cantilever.inp",
      {{"@ELEMENTS", std::to_string(kElements)},
       {"@SECTION\n", wet},
       {"  300.0  0          1        0\n", "  300.0  0          1        1\n"},
       {"REGULAR WAVE DATA",
        "NEW CURRENT STATE\n  1  2  0\n  0.0  90.0  1.0\n  -300.0  90.0  1.0\nREGULAR WAVE DATA"}});
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_fixture(
      "moment_curvature_cantilever_static.inp",
      {{"@NODE", std::to_string(kElements + 1)},
       {"@DOF", "3"},
       {"@LOAD", "0.0"},
       {"  1       0       1.0     1      1\n", "  1       1       1.0     1      1\n"},
       {"SFOR\n", "SFOR\nCURR\n"}});
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.txt"));
  const auto nres =
      static_cast<std::size_t>(murval_system_array(dir.path("sys.db"), kKeypar).at(11));
  const std::vector<double> statics = murval_system_doubles(dir.path("sys.db"), kStaticResults);
  ASSERT_GE(statics.size(), nres * kElements);
  // The static drag bends the beam about z: M = q (L - x)^2 / 2 at the clamp.
  const double q = 0.5 * kRho * 1.0 * 0.2 * 1.0;
  EXPECT_NEAR(std::abs(statics[4]), 0.5 * q * kLength * kLength, 1e-3 * q * kLength * kLength);
  std::ofstream(dir.path("still.inp"), std::ios::binary) << linear_run(false);
  ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
  const std::vector<double> u =
      murval_dumped_array(dir.path("still_dmp.db"), kDynamicDisplacements);
  ASSERT_GE(u.size(), 6u * (kElements + 1));
  double largest = 0.0;
  for (std::size_t i = 0; i < 6u * (kElements + 1); ++i)
    largest = std::max(largest, std::abs(u[i]));
  EXPECT_LT(largest, 1e-9) << "tip drift " << u[6 * kElements + 1];
  const std::vector<double> r = murval_dumped_array(dir.path("still_dmp.db"), kDynamicResults);
  ASSERT_GE(r.size(), nres * kElements);
  for (int e = 1; e <= kElements; ++e) {
    for (std::size_t w = 2; w < 6; ++w) {
      EXPECT_NEAR(r[nres * static_cast<std::size_t>(e - 1) + w], 0.0, 1e-6 * q * kLength * kLength)
          << "element " << e << " word " << w + 1;
    }
  }
}

}  // namespace
}  // namespace tendra::test::linear_weight_equilibrium_runs_test
