// A weightless cantilever of beam elements from the stressfree start,
// through kavrin and losteg in processes of their own, under a tip force
// or an end moment: its tip deflection and rotation against beam theory
// (F L^3 / 3EI and F L^2 / 2EI, M L^2 / 2EI and M L / EI) for small
// loads, and against the large deflection solved here, the circular arc
// of radius EI / M and the elastica of a tip force, for large ones. Each
// step converges in a few iterations: the initial axial forces of the
// stressfree start stiffen the beams' tangent in the first step's
// predictor only; held on, they carried a string stiffness that no force
// stands behind, and the steps converged linearly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::beam_cantilever_runs_test {
namespace {

constexpr double kL = 10.0, kEI = 1.0e4;
constexpr int kElements = 10, kTip = kElements + 1;

// The tip's translation and rotation matrix (column by column) after the
// last load step, from the total displacements on the static results file
// (array 3 s + 12, 12 values a node).
std::array<double, 12> tip_displacements(const std::string& path) {
  const FinalStaticState f = final_static_state(path, 0, true);
  std::array<double, 12> tip{};
  if (f.displacements.size() < 12 * static_cast<std::size_t>(kTip)) return tip;
  for (int i = 0; i < 12; ++i) {
    tip[static_cast<std::size_t>(i)] = f.displacements[12 * (kTip - 1) + i];
  }
  return tip;
}

// The elastica of the cantilever under a tip force P along z: EI theta'' =
// -P cos(theta), theta(0) = 0, theta'(L) = 0, by shooting on theta'(0)
// with fourth-order Runge-Kutta. Tip (u along x, w along z, rotation).
std::array<double, 3> elastica_tip(double P) {
  const auto run = [P](double k0, std::array<double, 4>& end) {
    std::array<double, 4> y = {0.0, k0, 0.0, 0.0};  // theta, theta', x, z
    const auto f = [P](const std::array<double, 4>& v) {
      return std::array<double, 4>{v[1], -P / kEI * std::cos(v[0]), std::cos(v[0]),
                                   std::sin(v[0])};
    };
    const int n = 4000;
    const double h = kL / n;
    for (int i = 0; i < n; ++i) {
      std::array<double, 4> k1 = f(y), t{}, k2{}, k3{}, k4{};
      for (int j = 0; j < 4; ++j) t[j] = y[j] + 0.5 * h * k1[j];
      k2 = f(t);
      for (int j = 0; j < 4; ++j) t[j] = y[j] + 0.5 * h * k2[j];
      k3 = f(t);
      for (int j = 0; j < 4; ++j) t[j] = y[j] + h * k3[j];
      k4 = f(t);
      for (int j = 0; j < 4; ++j) y[j] += h / 6.0 * (k1[j] + 2.0 * k2[j] + 2.0 * k3[j] + k4[j]);
    }
    end = y;
  };
  double lo = 0.0, hi = P * kL / kEI;
  std::array<double, 4> end{};
  for (int it = 0; it < 80; ++it) {
    const double mid = 0.5 * (lo + hi);
    run(mid, end);
    (end[1] > 0.0 ? hi : lo) = mid;
  }
  run(0.5 * (lo + hi), end);
  return {end[2] - kL, end[3], end[0]};
}

struct Case {
  const char* name;
  int dof;       // 3: force along z, 5: moment about y
  double load;   // kN or kNm
  int steps;
  double u, w, theta;  // tip: along x, along z, rotation towards +z (rad)
  double tol;  // relative to the largest of |u|, |w|, |theta| L
  // Iterations of the first load step, whose predictor the initial axial
  // forces of the stressfree start still stiffen, and of each later one.
  int max_first, max_later;
};

TEST(BeamCantileverRuns, TipDeflectionAndRotationMeetBeamTheoryInAFewIterationsAStep) {
  const double F = 0.1, M = 0.1, P = 200.0, Mbig = 1500.0;
  const double arc = kEI / Mbig, turn = Mbig * kL / kEI;
  const std::array<double, 3> ela = elastica_tip(P);
  const Case cases[] = {
      // The tip draws back by half the integral of the slope squared.
      {"small tip force", 3, F, 10, -F * F * std::pow(kL, 5) / (15 * kEI * kEI),
       F * kL * kL * kL / (3 * kEI), F * kL * kL / (2 * kEI), 1e-4, 4, 3},
      // A positive moment about y turns the tip from +x towards -z.
      {"small end moment", 5, M, 10, -M * M * kL * kL * kL / (6 * kEI * kEI),
       -M * kL * kL / (2 * kEI), -M * kL / kEI, 1e-4, 4, 3},
      {"large end moment", 5, Mbig, 10, arc * std::sin(turn) - kL, -arc * (1.0 - std::cos(turn)),
       -turn, 2e-3, 8, 5},
      {"large tip force", 3, P, 10, ela[0], ela[1], ela[2], 2e-3, 8, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string model = replaced(static_fixture("beam_cantilever.inp"), "@ELEMENTS",
                                 std::to_string(kElements));
    std::string statics = static_fixture("beam_cantilever_static.inp");
    statics = replaced(statics, "@TIP", std::to_string(kTip));
    statics = replaced(statics, "@DOF", std::to_string(c.dof));
    statics = replaced(statics, "@LOAD", std::to_string(c.load));
    statics = replaced(statics, "@STEPS", std::to_string(c.steps));
    const ProgramJob job(model, statics);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::array<double, 12> tip = tip_displacements(job.path("sta.ffi"));
    // The tip's axis is the first row of its rotation matrix (by columns).
    const double theta = std::atan2(tip[3 + 6], tip[3]);
    const double scale = std::max({std::abs(c.u), std::abs(c.w), std::abs(c.theta) * kL});
    EXPECT_NEAR(tip[0], c.u, c.tol * scale);
    EXPECT_NEAR(tip[1], 0.0, 1e-9 * scale);
    EXPECT_NEAR(tip[2], c.w, c.tol * scale);
    EXPECT_NEAR(theta * kL, c.theta * kL, c.tol * scale);
    int steps = 0;
    for (const std::string& l : job.terminal_lines()) {
      int s = 0, n = 0, g = 0, it = 0;
      if (std::sscanf(l.c_str(), " Load step %d of %d group %d iterations %d", &s, &n, &g, &it) !=
          4) {
        continue;
      }
      ++steps;
      EXPECT_LE(it, s == 1 ? c.max_first : c.max_later) << l;
      EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
    }
    EXPECT_EQ(steps, c.steps);
  }
}

}  // namespace
}  // namespace tendra::test::beam_cantilever_runs_test
