// The stress-strain beams' wall points and material states as the static
// analysis hands them to the formation, and the copies between the working
// and the converged material states.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "fem/stress_strain_beam.h"
#include "fem/material_memory.h"
#include "static_module/analysis/static_memory.h"

namespace tendra::test::static_memory_test {
namespace {

constexpr int kPrint = 4;
constexpr int kNc = 2;  // wall points per element

// Five elements: segment 1 (elements 1, 2), a connector (element 3),
// segment 2 (elements 4, 5) and, without memory points, segment 3 (element
// 6). Array 376 holds the wall points of every element with memory, 375 its
// positions in 377 and 376.
struct MemoryArrays {
  WorkArray wa{20000};
  std::vector<std::int32_t> iasnc = {1, 1, -1, 2, 2, 3};
  std::vector<double> crs = std::vector<double>(30, 0.0);
  std::vector<std::int32_t> mpcrs = {1, 11, 21, 31};
  int slot[400] = {};

  explicit MemoryArrays(int len378 = 4 * 75 * kNc) {
    int ierr = 0;
    DMSOPN(wa.words(), static_cast<int>(wa.size()), 400, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
    const std::array<std::array<int, 3>, 4> sizes = {{{375, 12, 1},
                                                      {376, 4 * 5 * kNc, 2},
                                                      {377, 4 * 75 * kNc, 2},
                                                      {378, len378, 2}}};
    for (const auto& [n, nel, nwpe] : sizes) {
      DEFAL1(wa.words(), n, nel, nwpe, slot[n], 0, ierr);
      EXPECT_EQ(ierr, 0) << n;
    }
    // Elements 1, 2, 4, 5 have memory, element 3 (connector) and 6 none.
    const int with[4] = {1, 2, 4, 5};
    for (int j = 0; j < 4; ++j) {
      wa.word(slot[375] + 2 * (with[j] - 1)) = 1 + 75 * kNc * j;
      wa.word(slot[375] + 2 * (with[j] - 1) + 1) = 1 + 5 * kNc * j;
    }
    for (int k = 0; k < 4 * 5 * kNc; ++k) wa.dble(slot[376] + k) = 100.0 + k;
    for (int k = 0; k < 4 * 75 * kNc; ++k) wa.dble(slot[377] + k) = 1000.0 + k;
  }
};

// Each element gets its segment's wall points (those of the segment's first
// element with memory) and its own material states; the connector and the
// segment without memory points have none.
TEST(StaticMemory, ElementsGetTheirSegmentsWallPointsAndTheirOwnStates) {
  MemoryArrays m;
  Crs0Memory c;
  ASSERT_EQ(crs0_memory_data(m.wa.words(), m.crs, m.iasnc, 3, c), 0);
  struct Case {
    int seg, e;
    bool found;
    double wall0, state0;
  };
  const Case table[] = {
      {1, 1, true, 100.0, 1000.0},
      {1, 2, true, 100.0, 1000.0 + 75 * kNc},
      {2, 4, true, 100.0 + 2 * 5 * kNc, 1000.0 + 2 * 75 * kNc},
      {2, 5, true, 100.0 + 2 * 5 * kNc, 1000.0 + 3 * 75 * kNc},
      {3, 6, false, 0.0, 0.0},
  };
  for (const Case& t : table) {
    Crs0Element out;
    ASSERT_EQ(crs0_element(c.data, m.mpcrs, t.seg, t.e, kNc, out), t.found) << "element " << t.e;
    if (!t.found) continue;
    EXPECT_EQ(out.wall.size(), 5u * kNc);
    EXPECT_EQ(out.wall[0], t.wall0) << "element " << t.e;
    EXPECT_EQ(out.state[0], t.state0) << "element " << t.e;
    // The states are the working ones: the element writes into array 377.
    out.state[0] = -1.0;
    EXPECT_EQ(m.wa.dble(m.slot[377] + static_cast<int>(t.state0 - 1000.0)), -1.0);
  }
}

TEST(StaticMemory, CopiesBetweenWorkingAndConvergedStates) {
  MemoryArrays m;
  UnitCapture print(kPrint);
  ASSERT_EQ(copy_material_states(m.wa.words(), 377, 378, kPrint), 0);
  for (int k = 0; k < 4 * 75 * kNc; ++k) ASSERT_EQ(m.wa.dble(m.slot[378] + k), 1000.0 + k);
  m.wa.dble(m.slot[378] + 7) = 5.0;
  ASSERT_EQ(copy_material_states(m.wa.words(), 378, 377, kPrint), 0);
  EXPECT_EQ(m.wa.dble(m.slot[377] + 7), 5.0);

  // A converged state shorter than the working one is not overrun.
  MemoryArrays short_one(10);
  EXPECT_EQ(copy_material_states(short_one.wa.words(), 377, 378, kPrint), 378);
  const std::vector<std::string> lines = print.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), " *** NONSTA: material state array  378 is missing or too short");
}

}  // namespace
}  // namespace tendra::test::static_memory_test
