// The bundled AR cable, once as losteg's finite-element line of bar
// elements (its final shape read back from the static results file) and
// once as a line system of the cable solver's elastic catenary elements
// with the same ends, length, submerged weight and axial stiffness: the two
// shapes agree node by node within a hundredth of the sag.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/cable/cable_solution.h"
#include "bodies/tests/cable_line_fixture.h"
#include "database/result_files.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::ar_cable_cross_check_test {
namespace {



TEST(ArCableCrossCheck, CableSolverLineMatchesTheFiniteElementLine) {
  const ProgramJob job(bundled_example("ar_cable.inp"), bundled_example("ar_cable_static.inp"));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<double> fe = final_static_state(job.path("sta.ffi")).coordinates;
  ASSERT_EQ(fe.size(), 63U);

  // 100 m of rope in 20 elements, 0.040 Mg/m less 0.0020 m3/m of water of
  // 1.025 Mg/m3, EA 2E4 kN, from (0, -100) to (96, -70).
  const float w = static_cast<float>((0.040 - 1.025 * 0.0020) * 9.81);
  CableLine line(20, 100.0, {0.0, -100.0}, {96.0, -70.0}, w, 2.0E4F, 5.0);
  cable::CableSettings set;
  set.tolnor = 1.0E-8F;
  int iters = 0, ierr = 0;
  cable::QAVO_CASANA(0, line.sys, {}, adaptive(50), set, iters, ierr, 0);
  ASSERT_EQ(ierr, 0);

  // The sag: the largest drop of the finite-element line below its chord.
  const auto node = [&](int k) {
    const std::size_t c = 3 * static_cast<std::size_t>(k - 1);
    return std::array<double, 3>{fe[c], fe[c + 1], fe[c + 2]};
  };
  const std::array<double, 3> a = node(1), b = node(21);
  double sag = 0.0;
  for (int k = 1; k <= 21; ++k) {
    const std::array<double, 3> p = node(k);
    const double t = (p[0] - a[0]) / (b[0] - a[0]);
    sag = std::max(sag, a[2] + t * (b[2] - a[2]) - p[2]);
  }
  ASSERT_GT(sag, 1.0);
  for (int k = 1; k <= 21; ++k) {
    const std::array<double, 3> p = node(k), q = line.node(k);
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(q[j], p[j], 0.01 * sag) << "node " << k << " axis " << j;
  }
}

}  // namespace
}  // namespace tendra::test::ar_cable_cross_check_test
