// The stiffening of a stressfree start's bars by their initial axial forces,
// through kavrin and losteg in processes of their own: the forces act on no
// node, so once the iterations near the equilibrium they fade from the
// tangent and each step converges as Newton's method does. The bundled AR
// cable with its supports closed from 100 m to 20 m in three steps hangs as
// a deep chain of its 20 bars, which the test solves on its own: the
// stiffening held in full left its iterations on a folded state, and the
// run ended as an analysis failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::stressfree_stiffening_runs_test {
namespace {

// The bundled cable: 100 m in 20 bars of EA 2e4 kN, 0.3723 kN/m in water.
constexpr int kBars = 20;
constexpr double kLength = 100.0, kEA = 2.0e4;
double weight() { return (0.040 - 1.025 * 0.002) * 9.81; }

// The chain of bars between supports at one level `span` apart, each node
// carrying the weight of half of each bar beside it: the horizontal force H
// by bisection on the span, the bars' tensions from the middle out (bar k
// from the middle carries the weight of the k - 1/2 bars between it and
// the middle node).
std::vector<double> chain_tensions(double span) {
  const double le = kLength / kBars, wl = weight() * le;
  const auto half_span = [&](double H) {
    double x = 0.0;
    for (int k = 1; k <= kBars / 2; ++k) {
      const double V = wl * (k - 0.5), T = std::hypot(H, V);
      x += le * (1.0 + T / kEA) * H / T;
    }
    return x;
  };
  double lo = 1e-6, hi = 1e3;
  for (int it = 0; it < 200; ++it) {
    const double H = 0.5 * (lo + hi);
    (half_span(H) > 0.5 * span ? hi : lo) = H;
  }
  const double H = 0.5 * (lo + hi);
  std::vector<double> t(kBars);
  for (int k = 1; k <= kBars / 2; ++k) {
    const double T = std::hypot(H, wl * (k - 0.5));
    t[static_cast<std::size_t>(kBars / 2 - k)] = t[static_cast<std::size_t>(kBars / 2 + k - 1)] = T;
  }
  return t;
}

TEST(StressfreeStiffeningRuns, ACableClosedToAFifthOfItsLengthHangsAsItsChain) {
  const std::string model = replaced(bundled_example("ar_cable.inp"),
                                     "  100.0          0.0  -100.0   96.0      0.0  -70.0",
                                     "  100.0          0.0  -100.0   20.0      0.0  -100.0");
  // To 1e-10, so that the bars' forces hold the chain's to six digits.
  const std::string statics = replaced(bundled_example("ar_cable_static.inp"),
                                       "  10     50     1.0E-5", "  3      50     1.0E-10");
  const ProgramJob job(model, statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (const std::string& l : job.print_lines()) {
    EXPECT_EQ(l.find("folded"), std::string::npos) << l;
  }
  std::string last;
  for (const std::string& l : job.terminal_lines()) {
    if (l.rfind(" Load step", 0) == 0) last = l;
  }
  EXPECT_EQ(last.rfind(" Load step     3 of     3", 0), 0u) << job.report();
  EXPECT_EQ(last.find("NOT CONVERGED"), std::string::npos) << last;
  const std::vector<double> want = chain_tensions(20.0);
  const std::vector<double> f = job.column("Static forces", 3, 2);
  ASSERT_EQ(f.size(), want.size());
  for (std::size_t e = 0; e < f.size(); ++e) {
    EXPECT_NEAR(f[e], want[e], 1e-5 * want.front()) << "element " << e + 1;
  }
}

}  // namespace
}  // namespace tendra::test::stressfree_stiffening_runs_test
