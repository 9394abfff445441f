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

namespace tendra::test::ar_cable_cross_check_test {
namespace {

constexpr int kUnit = 88;

// The node coordinates of the last load step on the static results file
// PATH (the step's arrays 3 s + 12 to 3 s + 14: displacements, coordinates,
// element results).
std::vector<double> final_coordinates(const std::string& path) {
  UnitCapture print(kUnit);
  const int lsta = INSPAR(22);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  EXPECT_EQ(unit_open(lsta, path, how), 0);
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> ids(20);
  int ierr = 0;
  GETKAR(lsta, key, ids, {}, 1, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::int32_t> mpfsta(static_cast<std::size_t>(2 * std::max(key[1], 1)), 0);
  GETKAR(lsta, key, ids, mpfsta, 4, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::int32_t> control(64, 0);
  GETIAR(lsta, mpfsta, control, 1, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  const int nnod = control[3], steps = control[9];
  std::vector<double> x(3 * static_cast<std::size_t>(std::max(nnod, 0)));
  GETDAR(lsta, mpfsta, x, 3 * steps + 13, 2, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(lsta);
  return x;
}

TEST(ArCableCrossCheck, CableSolverLineMatchesTheFiniteElementLine) {
  const ProgramJob job(bundled_example("ar_cable.inp"), bundled_example("ar_cable_static.inp"));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<double> fe = final_coordinates(job.path("sta.ffi"));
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
