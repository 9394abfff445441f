// The mooring chain of the time-domain benchmark (bench/chain/: 760 m of
// chain from an anchor on the seafloor springs to a vessel's fairlead in
// 200 m of water) through kavrin, losteg and a short murval run. The static
// state is the elastic catenary with its lower part on the seafloor, and in
// the run the fairlead follows the vessel's prescribed surge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/tests/bench_chain_job.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::chain_run_test {
namespace {

constexpr int kDisplacements = 147, kVelocities = 146, kStaticDisplacements = 39;
constexpr int kStaticCoordinates = 40;
constexpr int kNodes = 77, kFairlead = 77;
constexpr double kEA = 1.674e6, kElement = 10.0;  // kN, m

// The chain's text `leaf` with the first occurrence of each `from` replaced
// by its `to`.
std::string chain_input(std::string_view leaf,
                        const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = murval_read_file(chain_case(leaf));
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// Array n (doubles) of the work array that murval dumped in `dir`.
std::vector<double> chain_dumped(const TempDir& dir, std::string_view dump, int n) {
  return murval_dumped_array(dir.path(dump), n);
}

// Coordinate c (0 x, 1 y, 2 z) of node n (from 1) in a nodal vector.
double chain_at(const std::vector<double>& v, int n, int c) {
  return v.at(3 * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(c));
}

// Horizontal force H (kN) of the elastic catenary of `length` m with weight
// w (kN/m) and axial stiffness EA, from a horizontal touchdown on the
// seafloor to a fairlead `depth` above it and `span` away from the anchor,
// the part on the seafloor straight and stretched by H; and the suspended
// length. Bisection on H.
std::pair<double, double> chain_catenary(double length, double w, double EA, double depth,
                                         double span) {
  // The suspended length that reaches the depth for H, then the span.
  const auto suspended = [&](double H) {
    double lo = 0.0, hi = length;
    for (int k = 0; k < 200; ++k) {
      const double s = 0.5 * (lo + hi);
      const double z = H / w * (std::sqrt(1.0 + std::pow(w * s / H, 2)) - 1.0) +
                       w * s * s / (2.0 * EA);
      (z < depth ? lo : hi) = s;
    }
    return 0.5 * (lo + hi);
  };
  const auto reach = [&](double H) {
    const double s = suspended(H);
    return H / w * std::asinh(w * s / H) + H * s / EA + (length - s) * (1.0 + H / EA);
  };
  double lo = 1.0, hi = 1.0e5;
  for (int k = 0; k < 200; ++k) {
    const double H = 0.5 * (lo + hi);
    (reach(H) < span ? lo : hi) = H;
  }
  const double H = 0.5 * (lo + hi);
  return {H, suspended(H)};
}

TEST(ChainRun, TheStaticChainIsTheCatenaryAndItsFairleadFollowsTheSurge) {
  TempDir dir("chain_run");
  ASSERT_EQ(chain_statics(dir), 0);
  // Two periods of 100 steps, the surge shifted by 45 degrees, so that at
  // the end (t = 20 s, the ramp complete) the fairlead is 5 sin 45 deg
  // ahead of its static place and moving at 5 w cos 45 deg.
  const std::string input = chain_input(
      "chain_wd0200_surge.inp",
      {{"  60    100     0                2", "  2     100     0                2"},
       {"              0.0    0.0   0.0    0.0   0.0    0.0\n",
        "              45.0   0.0   0.0    0.0   0.0    0.0\n"}});
  std::ofstream(dir.path("surge.inp"), std::ios::binary) << input;
  ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                               {"surge.inp", "surge.prt", "model.db", "sys.db", "surge_dmp.db",
                                "surge_irr.ffi", "surge_dyn.ffi", "surge.raf"},
                               "surge.txt"),
            0);

  const std::vector<double> x0 = chain_dumped(dir, "surge_dmp.db", kStaticCoordinates);
  const std::vector<double> u0 = chain_dumped(dir, "surge_dmp.db", kStaticDisplacements);
  const std::vector<double> u = chain_dumped(dir, "surge_dmp.db", kDisplacements);
  const std::vector<double> v = chain_dumped(dir, "surge_dmp.db", kVelocities);
  ASSERT_EQ(x0.size(), 3U * kNodes);
  ASSERT_EQ(u0.size(), x0.size());
  ASSERT_EQ(u.size(), x0.size());
  ASSERT_EQ(v.size(), x0.size());
  const auto statics = [&](int n, int c) { return chain_at(x0, n, c); };

  // Statics: the fairlead at the surface above the origin, the anchor in
  // place, and the tension of the top element that of the elastic catenary
  // (submerged weight of 0.390 Mg/m less the displaced water) half an
  // element below the fairlead.
  EXPECT_NEAR(statics(kFairlead, 0), 0.0, 1e-6);
  EXPECT_NEAR(statics(kFairlead, 2), 0.0, 1e-6);
  EXPECT_NEAR(statics(1, 0), 700.0, 1e-6);
  EXPECT_NEAR(statics(1, 2), -200.0, 1e-6);
  const double w = (0.390 - 1.025 * std::numbers::pi / 4.0 * 0.252 * 0.252) * 9.81;
  const auto [H, suspended] = chain_catenary(760.0, w, kEA, 200.0, 700.0);
  double top = 0.0;
  for (int c = 0; c < 3; ++c) {
    top += std::pow(statics(kFairlead, c) - statics(kFairlead - 1, c), 2);
  }
  const double tension = kEA * (std::sqrt(top) / kElement - 1.0);
  const double expected = std::hypot(H, w * (suspended - 0.5 * kElement));
  EXPECT_NEAR(tension, expected, 0.01 * expected) << "H " << H;
  // The lower part rests on the seafloor: the node 300 m from the anchor
  // lies at the seafloor less its small penetration.
  EXPECT_NEAR(statics(31, 2), -200.0, 0.2);

  // The run: the fairlead moves with the vessel in surge only.
  const double a = 5.0, omega = 2.0 * std::numbers::pi / 10.0;
  const double s45 = std::sin(std::numbers::pi / 4.0);
  EXPECT_NEAR(chain_at(u, kFairlead, 0) - chain_at(u0, kFairlead, 0), a * s45, 1e-3);
  EXPECT_NEAR(chain_at(u, kFairlead, 1) - chain_at(u0, kFairlead, 1), 0.0, 1e-9);
  EXPECT_NEAR(chain_at(u, kFairlead, 2) - chain_at(u0, kFairlead, 2), 0.0, 1e-9);
  EXPECT_NEAR(chain_at(v, kFairlead, 0), a * omega * s45, 0.02 * a * omega);
  // The suspended chain follows, the anchor stays.
  EXPECT_GT(std::abs(chain_at(u, 60, 0) - chain_at(u0, 60, 0)), 0.1);
  EXPECT_NEAR(chain_at(u, 1, 0) - chain_at(u0, 1, 0), 0.0, 1e-9);
  EXPECT_TRUE(std::all_of(u.begin(), u.end(), [](double d) { return std::isfinite(d); }));
}

}  // namespace
}  // namespace tendra::test::chain_run_test
