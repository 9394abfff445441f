#include "database/array_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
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

// Arrays a step cannot do without: present ones give the plain views; each
// missing one is reported through the database (its message on the print
// unit, the error counter lowered), the views stay failed after a later
// success, and the first missing array is the one named.
TEST(ArrayViews, RequiredArraysReportEveryMissingOneAndNameTheFirst) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  ASSERT_EQ(test::open_db(wa, 20, true, kPrint), 0);
  int ierr = 0;
  int a = 0, b = 0;
  DEFAL1(wa.words(), 11, 3, 1, a, 1, ierr);
  DEFAL1(wa.words(), 12, 4, 2, b, 1, ierr);
  DMSDEF(wa.words(), 14, 6, 1, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const int errors = DMSSTA(wa.words());

  ArrayViews v(wa.words());
  EXPECT_TRUE(v.required_reals(14).empty());
  EXPECT_TRUE(v.required_ints(15).empty());
  const auto ints = v.required_ints(11);
  const auto dbls = v.required_dbls(12);
  EXPECT_EQ(ints.data(), v.ints(11).data());
  EXPECT_EQ(ints.size(), 3U);
  EXPECT_EQ(dbls.data(), v.dbls(12).data());
  EXPECT_EQ(dbls.size(), 4U);
  EXPECT_FALSE(v.ok());
  EXPECT_EQ(v.failed_array(), 14);
  EXPECT_EQ(DMSSTA(wa.words()), errors - 2);
  const std::vector<std::string> lines = out.lines();
  const auto count = [&](const std::string& text) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    });
  };
  EXPECT_EQ(count("an array ( no.    14 ) having no storage"), 1);
  EXPECT_EQ(count("an undefined array  (no.    15 )"), 1);

  ArrayViews whole(wa.words());
  EXPECT_FALSE(whole.required_ints(11).empty());
  EXPECT_FALSE(whole.required_dbls(12).empty());
  EXPECT_TRUE(whole.ok());
  EXPECT_EQ(whole.failed_array(), 0);
}

// The refusal line of a routine whose array is missing, whole.
TEST(ArrayViews, RefusalOfAMissingArrayNamesRoutineAndArray) {
  UnitCapture out(kPrint);
  report_array_not_in_core(kPrint, "NATFRE", 17);
  report_array_not_in_core(kPrint, "NONSTA", 300, "contact array");
  const std::vector<std::string> expected{" *** NATFRE: array   17 is not in core",
                                          " *** NONSTA: contact array  300 is not in core"};
  EXPECT_EQ(out.lines(), expected);
}

}  // namespace
}  // namespace tendra::array_views_test
