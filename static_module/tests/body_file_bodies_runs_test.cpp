// Bodies, mooring lines, wind, current, tanks and positioning of the
// body-file description reaching the static analysis: bodyfile writes the
// coupling files from the text, then kavrin and losteg run, each a process
// of its own. Two buoys of one
// description, each at the top of its own riser, settle each at the hand
// equilibrium of its own lift against its own waterplane and riser; a
// floater held by four chain lines that the cable solver solves and pushed
// by a steady wind through its wind coefficients settles where the elastic
// catenaries of its chains and of its riser balance the wind and its lift;
// positioned by its thrusters, it settles as in calm air; a tank of
// computed liquid centre acts at the centre of its geometry; current
// coefficients give the current force of the current load.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "static_module/tests/described_bodies_run.h"
#include "static_module/tests/elastic_catenary.h"
#include "static_module/tests/line_force_rows.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::body_file_bodies_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81, kRho = 1025.0;
constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0;
constexpr double kRiserWeight = (100.0 - kRho * 0.0491) * kG;  // N/m in water
constexpr const char* kTag = "body_file_bodies";

// A buoy at the top of a riser, level, turned half a turn as its floater
// force model is.
std::string buoy(int number, double x, double mass, double waterplane, double lift,
                 double restoring = 8.0E8) {
  std::ostringstream s;
  s << "BODY BODY" << number << "\n"
    << "POSITION " << x << " 0.0 -10.0 0.0 0.0 3.1415927\n"
    << "MASS " << mass << "\nINERTIA 8.0E8 0.0 8.0E8 0.0 0.0 1.2E9\n"
    << "CENTRE_OF_GRAVITY 0.0 0.0 1.0\nWATERPLANE " << waterplane << "\n"
    << "RESTORING " << restoring << " " << restoring << "\nLIFT " << lift << "\n";
  return s.str();
}

// Each buoy's lift less its waterplane's and its riser's stiffness holds
// its riser, a bar stretched by its own weight: the two buoys, of other
// waterplanes and lifts, settle each at its own height.
TEST(BodyFileBodiesRuns, TwoDescribedBuoysSettleEachAtItsOwnHandEquilibrium) {
  struct Buoy {
    double x, mass, waterplane, lift;
    int top;  // the riser's top node
  };
  const Buoy buoys[] = {{400.0, 1.5E6, 1500.0, 3.0E6, 11}, {450.0, 1.0E6, 800.0, 1.0E6, 22}};
  const std::string description =
      "# two buoys, each on its riser\n" +
      buoy(1, buoys[0].x, buoys[0].mass, buoys[0].waterplane, buoys[0].lift) +
      buoy(2, buoys[1].x, buoys[1].mass, buoys[1].waterplane, buoys[1].lift) + "END\n";
  const DescribedBodiesRun run(kTag, description, "two_buoy_risers.inp");
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  for (const Buoy& b : buoys) {
    SCOPED_TRACE(b.top);
    const double dz = (b.lift - 0.5 * kRiserWeight * kRiserLength) /
                      (kRho * kG * b.waterplane + kRiserEA / kRiserLength);
    EXPECT_NEAR(run.coordinate(b.top, 2) + 10.0, dz, 1e-4 * dz) << run.report();
    EXPECT_NEAR(run.coordinate(b.top, 0), b.x, 1e-6);
  }
  // Each body's weight in its own force table.
  std::vector<std::string> weights;
  for (const std::string& l : run.print_lines()) {
    if (l.rfind("     Grav/buoy", 0) == 0) weights.push_back(l);
  }
  ASSERT_EQ(weights.size(), 2U) << run.report();
  EXPECT_NE(weights[0].find("-0.1472E+08"), std::string::npos) << weights[0];
  EXPECT_NE(weights[1].find("-0.9810E+07"), std::string::npos) << weights[1];
}

// A buoy carrying a tank whose liquid centre the compartment model
// computes: a box of 10 m sides with a column of 4 m by 4 m cut out of it
// (x 0 to 4, y -2 to 2 about the box's centre), its axes' origin at (5, 3,
// -2) in body axes, holding 200 t of fresh water. Level (its roll and
// pitch stiffness is large), the liquid fills the 840 m3 of the box to the
// same height everywhere, so its centre lies where the box's less the
// column's: x = 5 - 160 * 2 / 840, y = 3. Its weight sinks the buoy by m g
// over the heave stiffness and its moment about the origin is r x W.
TEST(BodyFileBodiesRuns, AComputedTanksLiquidActsAtTheCentreOfItsGeometryAndSinksTheBuoy) {
  constexpr double kTankMass = 2.0E5, kLift = 3.0E6, kWaterplane = 1500.0;
  const std::string description = buoy(1, 400.0, 1.5E6, kWaterplane, kLift, 1.0E12) +
                                  "COMPUTED_TANK 5.0 3.0 -2.0  0.0 1.0E6  1000.0 2.0E5\n"
                                  "TANK_BOX  1  0.0 0.0 0.0  10.0 10.0 10.0   # adds\n"
                                  "TANK_BOX -1  2.0 0.0 0.0   4.0  4.0 10.0   # cuts out\n"
                                  "END\n";
  const DescribedBodiesRun run(kTag, description, "coupled_buoy_riser.inp");
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  const double W = kTankMass * kG, x = 5.0 - 160.0 * 2.0 / 840.0, y = 3.0;
  const double dz = (kLift - W - 0.5 * kRiserWeight * kRiserLength) /
                    (kRho * kG * kWaterplane + kRiserEA / kRiserLength);
  EXPECT_NEAR(run.coordinate(11, 2) + 10.0, dz, 1e-4 * std::abs(dz)) << run.report();
  // The tank row of the body's force table (body axes), to the four digits
  // of the print: the weight down, the moment (-W y, W x, 0).
  std::array<double, 6> row{};
  for (const std::string& l : run.print_lines()) {
    if (l.rfind("     TiDep.Mass", 0) != 0) continue;
    std::istringstream in(l.substr(15));
    for (double& v : row) in >> v;
  }
  EXPECT_NEAR(row[2], -W, 5e-4 * W) << run.report();
  EXPECT_NEAR(row[3], -W * y, 5e-4 * W * y);
  EXPECT_NEAR(row[4], W * x, 5e-4 * W * x);
}

// A buoy in a current of 0.5 m/s at the still-water level (0.2 m/s at the
// sea floor) along x, its linear and quadratic current coefficients in
// surge 1E4 N s/m and 2E4 N s2/m2 at every direction: the current force
// on the body at rest is 1E4 U + 2E4 U^2 along its x-axis, in the load
// group that carries the current.
TEST(BodyFileBodiesRuns, CurrentCoefficientsGiveTheBodyItsForceInTheCurrentLoad) {
  std::ostringstream d;
  d << "CURRENT 0.0 0.5 0.0      # z (m), velocity x, y (m/s)\nCURRENT -300.0 0.2 0.0\n"
    << buoy(1, 400.0, 1.5E6, 1500.0, 3.0E6) << "CURRENT_LINEAR\n";
  for (int j = 0; j <= 8; ++j) d << "  " << 0.25 * kPi * j << " 1.0E4 0 0 0 0 0\n";
  d << "CURRENT_QUADRATIC\n";
  for (int j = 0; j <= 8; ++j) d << "  " << 0.25 * kPi * j << " 2.0E4 0 0 0 0 0\n";
  d << "END\n";
  const DescribedBodiesRun run(kTag, d.str(), "coupled_buoy_riser.inp",
                               replaced(kDescribedBodiesStatic, "FLOA\n", "FLOA\nCURR\n"));
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  const double U = 0.5, F = 1.0E4 * U + 2.0E4 * U * U;
  std::array<double, 6> row{};
  for (const std::string& l : run.print_lines()) {
    if (l.rfind("     Current  ", 0) != 0) continue;
    std::istringstream in(l.substr(12));
    for (double& v : row) in >> v;
  }
  EXPECT_NEAR(row[0], F, 5e-4 * F) << run.report();
  for (std::size_t k = 1; k < 6; ++k) EXPECT_NEAR(row[k], 0.0, 1e-6 * F) << k;
}

// A floater at the free top of the riser, held by four chains 90 degrees
// apart from anchors 400 m out and 150 m below its origin to fairleads 30
// m out and 10 m below it, and pushed by a wind of 20 m/s at 10 m height
// (exponent 0.12) through a surge coefficient of 500 N s2/m2 at its
// reference height of 30 m: U = 20 (30 / 10)^0.12, a force 500 U^2 along
// its x-axis, which points against the global one. It moves by (dx, dz)
// until the wind and its lift less the heave stiffness k dz balance the
// riser (its bending neglected) and the chains, every one an elastic
// catenary between its fixed ends; the floater stays level (its roll and
// pitch stiffness is large). Held in place by dynamic positioning, its two
// thrusters take the wind, and it settles as in calm air.
TEST(BodyFileBodiesRuns, ChainLinesHoldTheFloaterAgainstTheWindAsTheirCatenariesSay) {
  struct Case {
    const char* what;
    bool positioning;
  };
  for (const Case c : {Case{"moored", false}, Case{"moored and positioned", true}}) {
    SCOPED_TRACE(c.what);
    constexpr double kLift = 4.0E6, kWaterplane = 2000.0, x0 = 400.0, z0 = -10.0;
    constexpr double kAnchorRadius = 400.0, kFairleadRadius = 30.0, kAnchorZ = z0 - 150.0;
    constexpr double kFairleadDrop = 10.0;
    constexpr double kChainLength = 450.0, kChainWeight = 1200.0, kChainEA = 5.0E8;
    const double U = 20.0 * std::pow(30.0 / 10.0, 0.12);
    const double wind = -500.0 * U * U;  // global x
    const double heave = kRho * kG * kWaterplane;
    std::ostringstream d;
    d << "# a floater on four chains in a steady wind\n"
      << "WIND 20.0 0.0 10.0 0.12   # speed (m/s) at 10 m, towards x, exponent\n"
      << buoy(1, x0, 2.5E6, kWaterplane, kLift, 1.0E12);
    // Line k (from 0) towards angle k pi / 2; its fairlead in body axes, which
    // the half turn points the other way.
    for (int k = 0; k < 4; ++k) {
      const double c = std::cos(k * kPi / 2.0), s = std::sin(k * kPi / 2.0);
      d << "LINE " << x0 + kAnchorRadius * c << " " << kAnchorRadius * s << " " << kAnchorZ << "  "
        << -kFairleadRadius * c << " " << -kFairleadRadius * s << " " << -kFairleadDrop << "  "
        << kChainLength << " 10 " << kChainWeight << " 0.0 " << kChainEA << " 0.0 0.0\n";
    }
    d << "WIND_COEFFICIENTS 30.0\n";
    for (int j = 0; j <= 8; ++j) d << "  " << 0.25 * kPi * j << " 500.0 0 0 0 0 0\n";
    if (c.positioning) {
      d << "POSITIONING 400.0 0.0 3.1415927  0.0 0.0 0.0   # the start, no position gains\n"
        << "THRUSTER  10.0 0.0 -5.0 5.0E5\nTHRUSTER -10.0 0.0 -5.0 5.0E5\n";
    }
    d << "END\n";
    const std::string description = d.str();

    const auto line_force = [&](double dx, double dz, int k) {
      const double c = std::cos(k * kPi / 2.0), s = std::sin(k * kPi / 2.0);
      const double ux = kAnchorRadius * c - (dx + kFairleadRadius * c);
      const double uy = kAnchorRadius * s - kFairleadRadius * s, span = std::hypot(ux, uy);
      const std::array<double, 2> hv = catenary_end_force(
          span, z0 + dz - kFairleadDrop - kAnchorZ, kChainLength, kChainWeight, kChainEA,
          0.25 * kChainWeight * kChainLength, 0.75 * kChainWeight * kChainLength);
      return std::array<double, 3>{hv[0] * ux / span, hv[0] * uy / span, -hv[1]};
    };
    const auto riser_force = [&](double dx, double dz) {
      const double bar = kRiserEA * dz / kRiserLength + 0.5 * kRiserWeight * kRiserLength;
      if (dx == 0.0) return std::array<double, 2>{0.0, bar};
      const std::array<double, 2> hv = catenary_end_force(
          std::abs(dx), kRiserLength + dz, kRiserLength, kRiserWeight, kRiserEA, 1.0E-3 * bar, bar);
      return std::array<double, 2>{dx > 0.0 ? hv[0] : -hv[0], hv[1]};
    };
    const auto unbalanced = [&](double dx, double dz) {
      const std::array<double, 2> r = riser_force(dx, dz);
      std::array<double, 2> f = {(c.positioning ? 0.0 : wind) - r[0], kLift - heave * dz - r[1]};
      for (int k = 0; k < 4; ++k) {
        const std::array<double, 3> l = line_force(dx, dz, k);
        f[0] += l[0];
        f[1] += l[2];
      }
      return f;
    };
    // Newton's method on the two balances, differences for the slopes.
    // Positioned, the floater stays on the riser's axis.
    double dx = c.positioning ? 0.0 : -1.0, dz = 0.1;
    for (int it = 0; it < 30; ++it) {
      const std::array<double, 2> r = unbalanced(dx, dz);
      const double h = 1.0E-4;
      const std::array<double, 2> rx = unbalanced(dx + h, dz), rz = unbalanced(dx, dz + h);
      const double a = (rx[0] - r[0]) / h, b = (rz[0] - r[0]) / h;
      const double e = (rx[1] - r[1]) / h, g = (rz[1] - r[1]) / h;
      const double det = a * g - b * e;
      if (c.positioning) {
        dz -= r[1] / g;
        continue;
      }
      dx -= (g * r[0] - b * r[1]) / det;
      dz -= (a * r[1] - e * r[0]) / det;
    }
    const std::array<double, 2> residual = unbalanced(dx, dz);
    ASSERT_LT(std::abs(residual[0]) + std::abs(residual[1]), 1.0);

    const DescribedBodiesRun run(kTag, description, "coupled_buoy_riser.inp");
    ASSERT_EQ(run.exit_code(), 0) << run.report();
    const std::vector<std::string> lines = run.print_lines();
    for (const std::string& l : lines) EXPECT_EQ(l.find("NOT ACHIEVED"), std::string::npos) << l;
    // The wind force in the body's table, along its x-axis, to the four
    // digits of the print.
    bool wind_row = false;
    for (const std::string& l : lines) {
      if (l.rfind("     Wind  ", 0) != 0) continue;
      std::istringstream in(l.substr(10));
      double fx = 0.0;
      in >> fx;
      wind_row = std::abs(fx + wind) < 5e-4 * std::abs(wind);
    }
    EXPECT_TRUE(wind_row) << run.report();
    // The thrusters' row against the wind, when positioned.
    bool thrust_row = !c.positioning;
    for (const std::string& l : lines) {
      if (!c.positioning || l.rfind("     Thrusters", 0) != 0) continue;
      std::istringstream in(l.substr(14));
      double fx = 0.0;
      in >> fx;
      thrust_row = std::abs(fx - wind) < 5e-4 * std::abs(wind);
    }
    EXPECT_TRUE(thrust_row) << run.report();
    // Node 11, the riser's top, is the floater's origin; the riser's bending,
    // which the catenary leaves out, holds it a little nearer the riser's axis.
    EXPECT_NEAR(run.coordinate(11, 0), x0 + dx, 5e-3 * std::max(std::abs(dx), 1.0)) << dx;
    // The chains' single-precision forces leave it a few micrometres aside.
    EXPECT_NEAR(run.coordinate(11, 1), 0.0, 1e-5);
    EXPECT_NEAR(run.coordinate(11, 2), z0 + dz, 1e-4) << dz;
    // Each chain's pull on the floater as its catenary gives it.
    const std::vector<std::array<double, 4>> rows = line_force_rows(lines);
    ASSERT_EQ(rows.size(), 4U) << run.report();
    for (int k = 0; k < 4; ++k) {
      const std::array<double, 3> l = line_force(dx, dz, k);
      const std::array<double, 4>& r = rows[static_cast<std::size_t>(k)];
      const double tol = 1e-4 * std::abs(l[2]);
      EXPECT_NEAR(r[0], std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]), tol) << k;
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i + 1], l[i], tol) << k << " " << i;
    }
  }
}

}  // namespace
}  // namespace tendra::test::body_file_bodies_runs_test
