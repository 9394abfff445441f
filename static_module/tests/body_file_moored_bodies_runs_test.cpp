// Floaters of a body-file description on mooring lines that the cable
// solver solves and positioned by thrusters, reaching the static analysis:
// bodyfile writes the coupling files, then kavrin and losteg run, each a
// process of its own. Two floaters settle each where the elastic
// catenaries of its own lines and of its riser balance its wind and its
// lift, and the print gives each body the forces of its own lines and of
// its own thrusters; thrusters that start along the body's x-axis turn
// to hold a floater against a wind across it.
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

namespace tendra::test::body_file_moored_bodies_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81, kRho = 1025.0;
constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0;
constexpr double kRiserWeight = (100.0 - kRho * 0.0491) * kG;  // N/m in water

// A floater at the top of its riser (node `top`), level, turned half a
// turn as its floater force model is, on `lines` chains spread evenly from
// anchors `anchor` out and `depth` below its origin to fairleads
// `fairlead` out and `drop` below it, in a wind of 20 m/s at 10 m height
// (exponent 0.12) through a surge coefficient `cw` at 30 m; positioned, its
// two thrusters take the wind.
struct Floater {
  int top;
  double x0, mass, waterplane, lift, cw;
  int lines;
  double anchor, depth, fairlead, drop, length, weight, EA;
  bool positioned;

  static constexpr double z0 = -10.0;
  double angle(int k) const { return 2.0 * kPi * k / lines; }
  double wind() const {  // global x
    const double U = 20.0 * std::pow(30.0 / 10.0, 0.12);
    return -cw * U * U;
  }
  std::string text(int number) const {
    std::ostringstream s;
    s << "BODY BODY" << number << "\nPOSITION " << x0 << " 0.0 " << z0 << " 0.0 0.0 3.1415927\n"
      << "MASS " << mass << "\nINERTIA 8.0E8 0.0 8.0E8 0.0 0.0 1.2E9\n"
      << "CENTRE_OF_GRAVITY 0.0 0.0 1.0\nWATERPLANE " << waterplane << "\n"
      << "RESTORING 1.0E12 1.0E12\nLIFT " << lift << "\n";
    for (int k = 0; k < lines; ++k) {
      const double c = std::cos(angle(k)), sn = std::sin(angle(k));
      s << "LINE " << x0 + anchor * c << " " << anchor * sn << " " << z0 - depth << "  "
        << -fairlead * c << " " << -fairlead * sn << " " << -drop << "  " << length << " 10 "
        << weight << " 0.0 " << EA << " 0.0 0.0\n";
    }
    s << "WIND_COEFFICIENTS 30.0\n";
    for (int j = 0; j <= 8; ++j) s << "  " << 0.25 * kPi * j << " " << cw << " 0 0 0 0 0\n";
    if (positioned) {
      s << "POSITIONING " << x0 << " 0.0 3.1415927  0.0 0.0 0.0\n"
        << "THRUSTER  10.0 0.0 -5.0 5.0E5\nTHRUSTER -10.0 0.0 -5.0 5.0E5\n";
    }
    return s.str();
  }
  // Line k's pull on the floater moved by (dx, dz), global axes.
  std::array<double, 3> line_force(double dx, double dz, int k) const {
    const double c = std::cos(angle(k)), sn = std::sin(angle(k));
    const double ux = anchor * c - (dx + fairlead * c), uy = (anchor - fairlead) * sn;
    const double span = std::hypot(ux, uy);
    const std::array<double, 2> hv = catenary_end_force(span, depth + dz - drop, length, weight, EA,
                                                        0.25 * weight * length, 0.75 * weight * length);
    return {hv[0] * ux / span, hv[0] * uy / span, -hv[1]};
  }
  std::array<double, 2> unbalanced(double dx, double dz) const {
    const double bar = kRiserEA * dz / kRiserLength + 0.5 * kRiserWeight * kRiserLength;
    std::array<double, 2> riser = {0.0, bar};
    if (dx != 0.0) {
      const std::array<double, 2> hv = catenary_end_force(std::abs(dx), kRiserLength + dz,
                                                          kRiserLength, kRiserWeight, kRiserEA,
                                                          1.0E-3 * bar, bar);
      riser = {dx > 0.0 ? hv[0] : -hv[0], hv[1]};
    }
    std::array<double, 2> f = {(positioned ? 0.0 : wind()) - riser[0],
                               lift - kRho * kG * waterplane * dz - riser[1]};
    for (int k = 0; k < lines; ++k) {
      const std::array<double, 3> l = line_force(dx, dz, k);
      f[0] += l[0];
      f[1] += l[2];
    }
    return f;
  }
  // The hand equilibrium (dx, dz), by Newton's method with difference
  // slopes; positioned, the floater stays on its riser's axis.
  std::array<double, 2> equilibrium() const {
    double dx = positioned ? 0.0 : -1.0, dz = 0.1;
    for (int it = 0; it < 30; ++it) {
      const std::array<double, 2> r = unbalanced(dx, dz);
      const double h = 1.0E-4;
      const std::array<double, 2> rx = unbalanced(dx + h, dz), rz = unbalanced(dx, dz + h);
      const double a = (rx[0] - r[0]) / h, b = (rz[0] - r[0]) / h;
      const double e = (rx[1] - r[1]) / h, g = (rz[1] - r[1]) / h;
      if (positioned) {
        dz -= r[1] / g;
        continue;
      }
      const double det = a * g - b * e;
      dx -= (g * r[0] - b * r[1]) / det;
      dz -= (a * r[1] - e * r[0]) / det;
    }
    return {dx, dz};
  }
};

// The first `count` rows of seven values under the heading `title`, each
// read after its `skip` leading words.
std::vector<std::vector<double>> rows_after(const std::vector<std::string>& lines,
                                            const std::string& title, std::size_t skip,
                                            std::size_t count) {
  std::vector<std::vector<double>> rows;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(title) == std::string::npos) ++i;
  for (; i < lines.size() && rows.size() < count; ++i) {
    std::istringstream in(lines[i]);
    std::string word;
    for (std::size_t k = 0; k < skip; ++k) in >> word;
    std::vector<double> row(7);
    for (double& v : row) in >> v;
    if (!in.fail()) rows.push_back(row);
  }
  return rows;
}

// The first floater, moored by four chains, drifts in the wind; the second,
// on three lighter chains of another length, is held on its riser's axis
// by its two thrusters, which take its wind. The bodies' chains and
// thrusters lie in one element-result store, the second body's after the
// first's: each settles at its own hand equilibrium, each chain's printed
// pull is its own catenary's, and each thruster of the second body takes
// half its wind.
TEST(BodyFileMooredBodiesRuns, EachFloaterSettlesOnItsOwnLinesAndPrintsTheirForces) {
  const Floater floaters[] = {
      {11, 400.0, 2.5E6, 2000.0, 4.0E6, 500.0, 4, 400.0, 150.0, 30.0, 10.0, 450.0, 1200.0, 5.0E8,
       false},
      {22, 450.0, 1.5E6, 1500.0, 3.0E6, 300.0, 3, 300.0, 120.0, 20.0, 5.0, 350.0, 800.0, 3.0E8,
       true},
  };
  const std::string description =
      "# two floaters, each on its own chains\n"
      "WIND 20.0 0.0 10.0 0.12   # speed (m/s) at 10 m, towards x, exponent\n" +
      floaters[0].text(1) + floaters[1].text(2) + "END\n";
  const DescribedBodiesRun run("body_file_moored", description, "two_buoy_risers.inp");
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  const std::vector<std::string> lines = run.print_lines();
  for (const std::string& l : lines) EXPECT_EQ(l.find("NOT ACHIEVED"), std::string::npos) << l;

  // Every chain's row of the general line forces, the first body's first.
  const std::vector<std::array<double, 4>> chains = line_force_rows(lines);
  ASSERT_EQ(chains.size(), 7U) << run.report();

  std::size_t chain = 0;
  for (const Floater& f : floaters) {
    SCOPED_TRACE(f.top);
    const std::array<double, 2> d = f.equilibrium();
    const std::array<double, 2> residual = f.unbalanced(d[0], d[1]);
    ASSERT_LT(std::abs(residual[0]) + std::abs(residual[1]), 1.0);
    // The riser's bending, which the catenary leaves out, holds a drifting
    // floater a little nearer the riser's axis.
    EXPECT_NEAR(run.coordinate(f.top, 0), f.x0 + d[0], 5e-3 * std::max(std::abs(d[0]), 1.0))
        << d[0];
    EXPECT_NEAR(run.coordinate(f.top, 1), 0.0, 1e-5);
    EXPECT_NEAR(run.coordinate(f.top, 2), Floater::z0 + d[1], 1e-4) << d[1];
    for (int k = 0; k < f.lines; ++k, ++chain) {
      const std::array<double, 3> l = f.line_force(d[0], d[1], k);
      const std::array<double, 4>& r = chains[chain];
      const double tol = 1e-4 * std::abs(l[2]);
      EXPECT_NEAR(r[0], std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]), tol) << k;
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i + 1], l[i], tol) << k << " " << i;
    }
  }

  // The second body's thruster table (body axes, which the half turn
  // points against the global ones): each thruster pushes along the body's
  // x-axis with half the wind, its moment about the body's y-axis from its
  // depth of 5 m.
  const std::vector<std::vector<double>> thrust =
      rows_after(lines, "Thruster forces for BODY2", 1, 2);
  ASSERT_EQ(thrust.size(), 2U) << run.report();
  const double half = 0.5 * floaters[1].wind();
  for (const std::vector<double>& t : thrust) {
    EXPECT_NEAR(t[0], std::abs(half), 2e-3 * std::abs(half)) << run.report();
    EXPECT_NEAR(t[1], half, 2e-3 * std::abs(half));
    EXPECT_NEAR(t[2], 0.0, 1e-3 * std::abs(half));
    EXPECT_NEAR(t[3], 0.0, 1e-3 * std::abs(half));
    EXPECT_NEAR(t[5], -5.0 * half, 1e-2 * std::abs(half));
  }
  // The first body has no thrusters.
  for (const std::string& l : lines) EXPECT_EQ(l.find("Thruster forces for BODY1"), std::string::npos);
}

// A floater on its riser alone in a wind along the global y-axis, across
// its x-axis, through a sway coefficient of 500 N s2/m2 at 30 m: its two
// azimuthing thrusters start along the body's x-axis and must turn a
// quarter turn, at their turning rate, to take the wind. Balanced, they
// hold the floater at its reference on the riser's axis, each pushing
// with half the wind against it, and it sinks only by its lift against its
// waterplane and riser.
TEST(BodyFileMooredBodiesRuns, ThrustersTurnToHoldTheFloaterAgainstAWindAcrossIt) {
  constexpr double kLift = 4.0E6, kWaterplane = 2000.0, x0 = 400.0, z0 = -10.0;
  const double U = 20.0 * std::pow(30.0 / 10.0, 0.12), wind = 500.0 * U * U;
  std::ostringstream d;
  d << "WIND 20.0 1.5707963 10.0 0.12   # towards y\n"
    << "BODY BODY1\nPOSITION " << x0 << " 0.0 " << z0 << " 0.0 0.0 3.1415927\n"
    << "MASS 2.5E6\nINERTIA 8.0E8 0.0 8.0E8 0.0 0.0 1.2E9\nCENTRE_OF_GRAVITY 0.0 0.0 1.0\n"
    << "WATERPLANE " << kWaterplane << "\nRESTORING 1.0E12 1.0E12\nLIFT " << kLift << "\n"
    << "WIND_COEFFICIENTS 30.0\n";
  for (int j = 0; j <= 8; ++j) d << "  " << 0.25 * kPi * j << " 0 500.0 0 0 0 0\n";
  d << "POSITIONING " << x0 << " 0.0 3.1415927  0.0 0.0 0.0\n"
    << "THRUSTER  10.0 0.0 -5.0 5.0E5\nTHRUSTER -10.0 0.0 -5.0 5.0E5\nEND\n";
  const DescribedBodiesRun run("body_file_moored", d.str(), "coupled_buoy_riser.inp");
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  const std::vector<std::string> lines = run.print_lines();
  for (const std::string& l : lines) EXPECT_EQ(l.find("NOT ACHIEVED"), std::string::npos) << l;
  // The wind and thruster rows of the body's table (body axes).
  std::array<double, 6> wind_row{}, thrust_row{};
  for (const std::string& l : lines) {
    for (auto [label, row] : {std::pair{"     Wind  ", &wind_row}, std::pair{"     Thrusters", &thrust_row}}) {
      if (l.rfind(label, 0) != 0) continue;
      std::istringstream in(l.substr(14));
      for (double& v : *row) in >> v;
    }
  }
  EXPECT_NEAR(wind_row[1], wind, 5e-4 * wind) << run.report();
  EXPECT_NEAR(wind_row[0], 0.0, 1e-6 * wind);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(thrust_row[k], -wind_row[k], 5e-4 * wind) << k;
  EXPECT_NEAR(thrust_row[5], 0.0, 5e-4 * wind);
  // Each thruster turned across the body: half the wind along -y.
  const std::vector<std::vector<double>> thrust =
      rows_after(lines, "Thruster forces for BODY1", 1, 2);
  ASSERT_EQ(thrust.size(), 2U) << run.report();
  for (const std::vector<double>& t : thrust) {
    EXPECT_NEAR(t[0], 0.5 * wind, 2e-3 * wind);
    EXPECT_NEAR(t[1], 0.0, 1e-3 * wind);
    EXPECT_NEAR(t[2], -0.5 * wind, 2e-3 * wind);
  }
  // At the reference, sunk by the lift against the waterplane and riser.
  const double dz = (kLift - 0.5 * kRiserWeight * kRiserLength) /
                    (kRho * kG * kWaterplane + kRiserEA / kRiserLength);
  EXPECT_NEAR(run.coordinate(11, 0), x0, 1e-3);
  EXPECT_NEAR(run.coordinate(11, 1), 0.0, 1e-3);
  EXPECT_NEAR(run.coordinate(11, 2), z0 + dz, 1e-4 * dz);
}

}  // namespace
}  // namespace tendra::test::body_file_moored_bodies_runs_test
