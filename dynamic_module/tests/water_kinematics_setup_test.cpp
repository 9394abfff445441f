// The rigid moonpool columns of the water-kinematics conditions turned into
// the arrays of the time steps: records placed one after the other, body
// numbers counted floaters first, and columns on supports or lines that the
// system does not have refused.
#include "dynamic_module/drivers/water_kinematics_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/time_loop_services.h"

namespace tendra::test::water_kinematics_setup_test {
namespace {

constexpr int kPrint = 77;

// A system of 4 lines, 2 floaters and 1 vessel.
std::vector<std::int32_t> system_keys() {
  std::vector<std::int32_t> keypar(150, 0);
  keypar[15 - 1] = 4;
  keypar[71 - 1] = 2;
  keypar[77 - 1] = 1;
  keypar[90 - 1] = -7;
  return keypar;
}

// Two columns as the group stores them: on vessel 1 with lines 1, 4 and 2,
// and on floater 2 with line 3.
const std::vector<std::int32_t> kColumns = {1, 1, 3, 1, 4, 2, 2, 2, 1, 3};
const std::vector<float> kLevels = {-20.0F, -5.0F, -8.0F, 0.0F};

TEST(WaterKinematicsSetup, ColumnRecordsFollowEachOtherWithTheirBodies) {
  UnitCapture print(kPrint);
  std::vector<std::int32_t> keypar = system_keys();
  std::vector<std::int32_t> pos(2), rec(2 + 10);
  std::vector<double> z(4);
  int ierr = 0;
  INIRMC(2, keypar, kColumns, kLevels, pos, rec, z, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(keypar[90 - 1], 2);
  // The vessel is body 3, after the two floaters; the second record starts
  // after the first one's four words and three lines.
  EXPECT_EQ(pos, (std::vector<std::int32_t>{1, 8}));
  EXPECT_EQ(rec, (std::vector<std::int32_t>{1, 1, 3, 3, 1, 4, 2, 2, 2, 2, 1, 3}));
  EXPECT_EQ(z, (std::vector<double>{-20.0, -5.0, -8.0, 0.0}));
}

TEST(WaterKinematicsSetup, ColumnsOnMissingSupportsOrLinesAreRefused) {
  struct Case {
    std::vector<std::int32_t> column;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{1, 2, 1, 1},
       {"   Rigid MoonPool Colomn specified for Vessel no :     2",
        "   Number of vessels in the system . . . . . . . :     1"}},
      {{2, 3, 1, 1},
       {"   Rigid MoonPool Colomn specified for Floater no :     3",
        "   Number of floaters in the system . . . . . . . :     2"}},
      {{2, 1, 2, 4, 5},
       {"   Rigid MoonPool Colomn specified for line no :     5",
        "   Number of lines in the system . . . . . . . :     4"}},
  };
  for (const Case& c : cases) {
    UnitCapture print(kPrint);
    std::vector<std::int32_t> keypar = system_keys();
    std::vector<std::int32_t> pos(1), rec(8);
    std::vector<double> z(2);
    int ierr = 0;
    INIRMC(1, keypar, c.column, {kLevels.data(), 2}, pos, rec, z, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    const std::vector<std::string> out = print.lines();
    EXPECT_NE(std::find(out.begin(), out.end(), "   ** ERROR: Water kinematics condition DG 14"),
              out.end());
    for (const std::string& l : c.lines) {
      EXPECT_NE(std::find(out.begin(), out.end(), l), out.end()) << l;
    }
  }
}

TEST(WaterKinematicsSetup, TheGroupBlockDefinesTheThreeArrays) {
  UnitCapture print(kPrint);
  WorkArray wa(20'000);
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
  int at = 0;
  DEFAL1(wa.words(), 15, 150, 1, at, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<std::int32_t> keys = system_keys();
  std::copy(keys.begin(), keys.end(), ArrayViews(wa.words()).ints(15).begin());
  // The block of the group: one condition, its words from 11 and its reals
  // from 3 of the group's reals.
  std::vector<std::int32_t> block = {2, 1, 11, 12, 0, 0, 3, 4, 0, 0, 2, 2};
  block.insert(block.end(), kColumns.begin(), kColumns.end());
  std::vector<float> reals = {9.0F, 9.0F};
  reals.insert(reals.end(), kLevels.begin(), kLevels.end());
  INIWKC(wa.words(), {}, block, reals, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const ArrayViews v(wa.words());
  EXPECT_EQ(v.ints(15)[90 - 1], 2);
  const std::span<std::int32_t> pos = v.ints(148), rec = v.ints(149);
  EXPECT_EQ(std::vector<std::int32_t>(pos.begin(), pos.end()), (std::vector<std::int32_t>{1, 8}));
  EXPECT_EQ(std::vector<std::int32_t>(rec.begin(), rec.end()),
            (std::vector<std::int32_t>{1, 1, 3, 3, 1, 4, 2, 2, 2, 2, 1, 3}));
  const std::span<double> z = v.dbls(150);
  EXPECT_EQ(std::vector<double>(z.begin(), z.end()), (std::vector<double>{-20.0, -5.0, -8.0, 0.0}));
}

}  // namespace
}  // namespace tendra::test::water_kinematics_setup_test
