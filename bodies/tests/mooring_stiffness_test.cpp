// The body stiffness and a Newton iteration of the static body forces with
// the cable solver's mooring lines: body 1 of the coupling-file writer's
// database on its four 450 m lines 90 degrees apart (anchors 400 m from
// (50, 0) at 150 m depth, fairleads 30 m out and 10 m below the origin). Centred it
// feels no net horizontal force, its surge stiffness is the lines' closed
// form 2 (dH/dX + H/X), and under a surge force the iteration reaches the
// offset where the closed-form restoring force balances it. Through the
// dynamic sub-steps of a prescribed surge the line forces follow the closed
// form and reach the body system matrices and the store.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_databases.h"
#include "bodies/coupled/body_equations.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupling_file_writer.h"
#include "bodies/forces/body_stiffness.h"
#include "bodies/forces/force_components.h"
#include "bodies/tests/body_force_database.h"
#include "bodies/tests/mooring_fixture.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"

namespace tendra::test::mooring_stiffness_test {
namespace {

constexpr int kPrint = 69;
constexpr double kSpan = 400.0 - 30.0;

// Horizontal tension of one of the writer's 450 m lines at the span X.
double line_H(double X) {
  return catenary_H(X, kDepth - kFairleadDepth, kWriterLineLength);
}

// Surge restoring force of the four lines at the offset x (closed form).
double restoring(double x) {
  const double d = std::hypot(x, kSpan);
  return line_H(kSpan - x) - line_H(kSpan + x) - 2.0 * line_H(d) * x / d;
}

class MooringStiffness : public BodyForceDatabase {
 protected:
  MooringStiffness() : BodyForceDatabase(kPrint) {
    CouplingFixture c;
    c.selected_regular = 0;  // an irregular sea only, and no current
    c.selected_current = 0;
    c.mooring_lines = 4;
    build(c);
    place({50.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F});  // centred at heading 0
  }
};

TEST_F(MooringStiffness, FourCableLinesGiveNoNetForceAndTheirClosedFormSurgeStiffness) {
  UnitCapture out(kPrint);
  ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
  const double H = line_H(kSpan);
  const std::array<double, 3> F = global_total();
  EXPECT_NEAR(F[0], 0.0, 1e-4 * H);
  EXPECT_NEAR(F[1], 0.0, 1e-4 * H);
  EXPECT_LT(F[2], 0.0);
  std::array<double, 36> K{};
  ASSERT_EQ(stiffness(3, K), 0) << testing::PrintToString(out.lines());
  const double dHdX = (line_H(kSpan + 0.01) - line_H(kSpan - 0.01)) / 0.02;
  const double k11 = 2.0 * (dHdX + H / kSpan);
  EXPECT_NEAR(K[0], k11, 0.02 * k11);
  EXPECT_NEAR(K[7], k11, 0.02 * k11);
  EXPECT_FLOAT_EQ(reals(22)[0], 50.0F);
}

TEST_F(MooringStiffness, NewtonOnTheForceAndTheStiffnessReachesTheClosedFormOffset) {
  // Half the horizontal tension of a line at rest.
  const float Fs = static_cast<float>(0.5 * line_H(kSpan));
  surge_force(Fs);
  // The offset where the lines hold the force, by bisection.
  double lo = 0.0, hi = 100.0;
  for (int i = 0; i < 60; ++i) {
    const double x = 0.5 * (lo + hi);
    (Fs + restoring(x) < 0 ? hi : lo) = x;
  }
  UnitCapture out(kPrint);
  float x = 50.0F;
  for (int it = 0; it < 10; ++it) {
    reals(22)[0] = x;
    ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
    const double f = global_total()[0];
    std::array<double, 36> K{};
    ASSERT_EQ(stiffness(1, K), 0);
    x += static_cast<float>(f / K[0]);
  }
  EXPECT_NEAR(x - 50.0, 0.5 * (lo + hi), 1e-2);
}

// 100 dynamic sub-steps of the coupled step's mooring lines and body system
// matrices (mode 3) under a prescribed surge of 5 m amplitude: each line
// solution continues from the last and gives the closed-form restoring
// force at that offset, so the tensions follow the surge without a jump;
// the force block carries the line forces as its third vector, and the
// store row of each sub-step holds what the attachments and the force sum
// held.
TEST_F(MooringStiffness, DynamicSubStepsUnderAPrescribedSurge) {
  constexpr int kCodes = 33, kSteps = 100, kItems = 6 + 4 * 7;
  int ierr = 0;
  for (const auto& [n, count] : {std::pair<int, int>{653, kCodes},
                                 {655, 2 * kCodes},
                                 {651, 4 * kCodes},
                                 {652, kItems},
                                 {660, kItems * kSteps},
                                 {685, 5},
                                 {686, 5},
                                 {714, 9}}) {
    int at = 0;
    DEFAL1(iwa_, n, count, 1, at, n, ierr);
    ipdms_[static_cast<std::size_t>(n - 1)] = at;
  }
  ASSERT_EQ(ierr, 0);
  const std::span<std::int32_t> sw = array(653), dir = array(651), ids = array(652);
  std::fill(sw.begin(), sw.end(), 0);
  std::fill(array(655).begin(), array(655).end(), 0);
  std::fill(dir.begin(), dir.end(), 0);
  sw[5] = 2;  // the line results stored
  dir[10] = kItems;
  dir[11] = 1;
  std::vector<std::int32_t> list = {1, 2, 3, 4, 5, 6};
  for (int j = 1; j <= 4; ++j)
    for (int v = 0; v < 7; ++v) list.push_back(10 * j + v);
  std::copy(list.begin(), list.end(), ids.begin());
  const std::span<float> store = reals(660);
  std::fill(store.begin(), store.end(), -9.0F);
  word(657, 8) = kCodes, word(657, 9) = kItems, word(657, 10) = kSteps;
  word(657, 5) = 0, word(657, 15) = 0;
  const std::array<float, 9> I3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(I3.begin(), I3.end(), reals(714).begin());
  std::copy(I3.begin(), I3.end(), reals(664).begin());

  // The static solution first.
  UnitCapture out(kPrint);
  ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
  const double pi = std::acos(-1.0);
  const ForceModelEntries& e = force_model_entries();
  double last = reals(78)[0];
  for (int k = 1; k <= kSteps; ++k) {
    SCOPED_TRACE(k);
    const float x = static_cast<float>(5.0 * std::sin(2.0 * pi * k / kSteps));
    std::fill(reals(684).begin(), reals(684).end(), 0.0F);
    reals(684)[0] = 50.0F + x;
    std::copy(reals(684).begin(), reals(684).end(), reals(661).begin());
    BodyStepValues step;
    step.mode = 3;
    step.time = 0.1F * static_cast<float>(k);
    step.dt = 0.1F;
    step.count = k;
    step.store = 1;
    step.position = k;
    e.gelifo(iwa_, rview(), dview(), ipdms_, step, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(out.lines());
    e.symatr(iwa_, rview(), dview(), ipdms_, step, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(out.lines());
    const std::span<float> force = reals(86), att = reals(78);
    EXPECT_NEAR(force[0], restoring(x), 1e-4 * line_H(kSpan));
    EXPECT_LT(std::abs(att[0] - last), 0.1 * last);
    last = att[0];
    const std::span<const double> frcblk(reinterpret_cast<const double*>(array(709).data()), 18);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(frcblk[12 + i], static_cast<double>(force[i])) << i;
      EXPECT_EQ(store[kSteps * i + static_cast<std::size_t>(k - 1)], force[i]) << i;
    }
    for (std::size_t j = 0; j < 4; ++j) {
      for (std::size_t v = 0; v < 7; ++v) {
        EXPECT_EQ(store[kSteps * (6 + 7 * j + v) + static_cast<std::size_t>(k - 1)],
                  att[10 * j + v])
            << "line " << j + 1;
      }
    }
  }
  EXPECT_TRUE(out.lines().empty()) << testing::PrintToString(out.lines());
}

}  // namespace
}  // namespace tendra::test::mooring_stiffness_test
