/*
 * Checks the reports that ERRRTN and ERRWAR write to a unit, and the installation parameters that
 * INSPAR looks up. UnitCapture collects the lines of unit 41, which are compared character by
 * character because the layout has fixed columns. ERRRTN may change the status variable it is
 * given, so that is checked after the call as well.
 */
#include "base/error_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"

namespace tendra::error_stack_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kUnit = 41;

TEST(ErrorStack, ErrorFormLeavesNegativeStatus) {
  UnitCapture out(kUnit);
  ASSERT_EQ(out.open_status(), 0);
  int ierr = -3;
  ERRRTN("FILOPN", 10, kUnit, ierr);
  EXPECT_EQ(ierr, -3);
  const Lines lines = out.lines();
  EXPECT_EQ(lines, (Lines{"", "   *** ERROR RETURN FROM ROUTINE - FILOPN - ***",
                          "   *** AT OR NEAR LABEL   10, IERR =   -3   ***", ""}));
  // Stops the test before lines[2] is used when the report has fewer lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].substr(24, 4), "  10");   // columns 25-28
  EXPECT_EQ(lines[2].substr(36, 5), "   -3");  // columns 37-41
}

TEST(ErrorStack, WarningFormLeavesPositiveStatus) {
  UnitCapture out(kUnit);
  int ierr = 5;
  ERRRTN("DAREAD", 200, kUnit, ierr);
  EXPECT_EQ(ierr, 5);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** WARNING FROM ROUTINE - DAREAD -      ***",
                                "   *** AT OR NEAR LABEL  200, IERR =    5   ***", ""}));
}

// A zero status is printed with a question mark and then lowered to -1. A caller that passes it on
// thus reports an error, not a second zero.
TEST(ErrorStack, ZeroStatusIsDecrementedAndTheNextReportIsAnError) {
  UnitCapture out(kUnit);
  int ierr = 0;
  ERRRTN("HEAD1 ", 701, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  ERRRTN("RUNHDR", 20, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - HEAD1  - ***",
                                "   *** AT OR NEAR LABEL  701, IERR =    0?  ***",
                                "   *** NB - IERR DECREMENTED TO -1          ***", "", "",
                                "   *** ERROR RETURN FROM ROUTINE - RUNHDR - ***",
                                "   *** AT OR NEAR LABEL   20, IERR =   -1   ***", ""}));
}

TEST(ErrorStack, WideValuesAndLongNames) {
  UnitCapture out(kUnit);
  // The label has four columns and the status five including its sign. 12345 and -10000 do not fit
  // and print as stars, while 9999 and -9999 just do. The routine name is printed at its full
  // length.
  int ierr = -10000;
  ERRRTN("INI_COUPLED_QAVO", 12345, kUnit, ierr);
  ierr = -9999;
  ERRRTN("X", 9999, kUnit, ierr);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - INI_COUPLED_QAVO - ***",
                                "   *** AT OR NEAR LABEL ****, IERR =*****   ***", "", "",
                                "   *** ERROR RETURN FROM ROUTINE - X - ***",
                                "   *** AT OR NEAR LABEL 9999, IERR =-9999   ***", ""}));
}

TEST(ErrorStack, BodyMotionReporterForms) {
  UnitCapture out(kUnit);
  ERRWAR("M3INV ", 1000, kUnit, -1);
  ERRWAR("LINTC1", 0, kUnit, 0);  // status 0: nothing at all
  ERRWAR("IPRINT", 810, kUnit, 2);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - M3INV ",
                                " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "", "",
                                " *** WARNING FROM ROUTINE - IPRINT",
                                " *** AT OR NEAR LABEL  810, IERR =    2   ***", ""}));
}

// The table as its rows are listed (ranges of consecutive units), so that a
// slip in the flat table shows up.
TEST(InstallParams, TableRows) {
  struct Row {
    int first, last, value;
  };
  const Row rows[] = {
      {1, 1, 3},    {2, 2, 4},     {3, 3, 1},    {4, 4, 32},   {5, 5, 1},    {6, 6, 1},
      {7, 7, 2},    {8, 8, 4},     {9, 9, 2},    {10, 10, 4},  {11, 11, 15}, {13, 13, 38},
      {14, 14, 38}, {15, 15, 128}, {16, 16, 1},  {17, 17, 28}, {18, 18, 5},  {19, 19, 6},
      {20, 20, 2},  {21, 26, 10},  {27, 40, 20}, {41, 44, 16}, {45, 50, 41}, {51, 51, 3},
      {52, 60, 49}, {61, 67, 63},  {68, 73, 75},
  };
  for (const Row& r : rows) {
    for (int n = r.first; n <= r.last; ++n) {
      // Values rise by one within a row: the row 21 to 26 starting at 10 gives 10 for entry 21 and
      // 15 for entry 26.
      EXPECT_EQ(INSPAR(n), r.value + (n - r.first)) << "entry " << n;
    }
  }
  // The largest 32-bit integer, checked apart from the rows.
  EXPECT_EQ(INSPAR(12), 2147483647);
}

TEST(InstallParams, OutsideTheTableIsZero) {
  // The table covers 1 to 73, so 0 and 74 are its direct neighbours. The lowest integer is written
  // as a difference because its digits alone exceed int.
  for (const int n : {0, 74, -5, -2147483647 - 1, 2147483647}) {
    EXPECT_EQ(INSPAR(n), 0) << "index " << n;
  }
}

TEST(InstallParams, NullRoutinesWriteNothing) {
  UnitCapture out(kUnit);
  NULSUB("DMSOPN", 6);
  NULSB2(1, 2);
  EXPECT_TRUE(out.lines().empty());
}

}  // namespace
}  // namespace tendra::error_stack_test
