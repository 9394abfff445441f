#include "database/array_views.h"

#include <gtest/gtest.h>

#include "database/numbered_arrays.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"

namespace tendra::array_views_test {
namespace {

constexpr int kPrint = 42;

// Each view covers exactly the array's storage, after arrays of other sizes
// have moved the element grid: an integer array, a double array placed
// after an odd-sized one, and a real array.
TEST(ArrayViews, SpansCoverEachArrayAtItsPosition) {
  WorkArray wa(1000);
  ASSERT_EQ(test::open_db(wa, 20, true, kPrint), 0);
  int ierr = 0;
  int a = 0, b = 0, c = 0;
  DEFAL1(wa.words(), 11, 3, 1, a, 1, ierr);
  DEFAL1(wa.words(), 12, 4, 2, b, 1, ierr);
  DEFAL1(wa.words(), 13, 5, 1, c, 1, ierr);
  ASSERT_EQ(ierr, 0);
  int_view(wa.words())(a + 2) = 7;
  dble_view(wa.words())(b + 3) = 2.5;
  real_view(wa.words())(c + 4) = 1.25F;

  const ArrayViews v(wa.words());
  ASSERT_EQ(v.ints(11).size(), 3U);
  EXPECT_EQ(v.ints(11)[2], 7);
  ASSERT_EQ(v.dbls(12).size(), 4U);
  EXPECT_EQ(v.dbls(12)[3], 2.5);
  EXPECT_EQ(v.ints(12).size(), 8U);  // all words of the double array
  ASSERT_EQ(v.reals(13).size(), 5U);
  EXPECT_EQ(v.reals(13)[4], 1.25F);
  EXPECT_TRUE(v.fetch({11, 12, 13}, 1));
  for (int n : {11, 12, 13}) EXPECT_FALSE(v.unreachable(n));
}

// An array that is not defined, or defined without storage, gives empty
// views and is not taken for a damaged table.
TEST(ArrayViews, ArraysWithoutStorageGiveEmptyViews) {
  WorkArray wa(1000);
  ASSERT_EQ(test::open_db(wa, 20, true, kPrint), 0);
  int ierr = 0;
  DMSDEF(wa.words(), 14, 6, 1, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const ArrayViews v(wa.words());
  for (int n : {14, 15}) {
    EXPECT_TRUE(v.ints(n).empty());
    EXPECT_TRUE(v.reals(n).empty());
    EXPECT_TRUE(v.dbls(n).empty());
    EXPECT_FALSE(v.unreachable(n));
  }
}

}  // namespace
}  // namespace tendra::array_views_test
