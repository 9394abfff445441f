// Small services of the body prints: the transposed matrix product, blank
// lines and the named-value and array debug prints.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/output/body_print_services.h"

namespace tendra::test::body_print_services_test {
namespace {

constexpr int kPrint = 77;

TEST(BodyPrintServices, MatrixProductUsesTheTranspose) {
  // A by columns: [1 2 3; 4 5 6; 7 8 9] row-wise, so A^T x with x = (1, 0, 0)
  // is the first row (1, 2, 3) and with (0, 0, 1) the third (7, 8, 9).
  const std::array<float, 9> a{1, 4, 7, 2, 5, 8, 3, 6, 9};
  struct Case {
    std::array<float, 3> x, y;
  };
  // With x = (1, 1, 1) the result is the column sums, 1+4+7 = 12, 2+5+8 = 15 and 3+6+9 = 18. The
  // plain product A x would give the row sums (6, 15, 24), so a lost transpose fails here too.
  for (const Case& c : {Case{{1, 0, 0}, {1, 2, 3}}, Case{{0, 0, 1}, {7, 8, 9}}, Case{{1, 1, 1}, {12, 15, 18}}}) {
    std::array<float, 3> y{};
    MTXVEC(a, c.x, y);
    EXPECT_EQ(y, c.y);
  }
}

TEST(BodyPrintServices, BlankLinesAfterAWrittenLine) {
  UnitCapture out(kPrint);
  // The count 17 takes in the four trailing blanks of the text; the captured line has five blanks
  // in front and none behind.
  PRINT_HLA_ERROR("Total   force    ", 17, kPrint);
  WRBLNK(2, kPrint);
  // A count of zero must add nothing: one text line and two blank ones make up the three expected.
  WRBLNK(0, kPrint);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"     Total   force", "", ""}));
}

TEST(BodyPrintServices, DebugPrintsOfNamedValuesAndDoubleArrays) {
  UnitCapture out(kPrint);
  // A nonzero status set beforehand shows that the debug prints leave it alone.
  int ierr = -4;
  const std::array<NamedInt, 5> ints{{{"NBDY  ", 2}, {"NIKBDY", 150}, {"A     ", -1}, {"B     ", 0}, {"C     ", 12345678}}};
  DBGINT(ints, kPrint, ierr);
  const std::array<NamedReal, 5> reals{{{"GRAV  ", 9.81f}, {"RHOW  ", 1.025f}, {"RHOA  ", 0.0f}, {"DEPTH ", -300.0f}, {"SLOPE ", 1.0e-3f}}};
  DBGREA(reals, kPrint, ierr);
  // Seven values are one more than a printed row holds, so 5.0 must wrap to a second row.
  const std::vector<double> a{1.0, -2.5, 1.0e10, 0.0, 3.0, 4.0, 5.0};
  DBGARR("DREF  ", 7, a, kPrint, ierr);
  // A count of zero still prints the heading between its blank lines, but no value row, although
  // the array holds seven values.
  DBGARR("NONE  ", 0, a, kPrint, ierr);
  EXPECT_EQ(ierr, -4);
  const std::vector<std::string> expected{
      "       NBDY   :        2",
      "       NIKBDY :      150",
      "       A      :       -1",
      "       B      :        0",
      "       C      : 12345678",
      "       GRAV   :  9.81000E+00",
      "       RHOW   :  1.02500E+00",
      "       RHOA   :  0.00000E+00",
      "       DEPTH  : -3.00000E+02",
      "       SLOPE  :  1.00000E-03",
      "",
      "       ARRAY DREF  (1:      7)  ",
      "",
      "  0.1000E+01 -0.2500E+01  0.1000E+11  0.0000E+00  0.3000E+01  0.4000E+01",
      "  0.5000E+01",
      "",
      "       ARRAY NONE  (1:      0)  ",
      "",
  };
  EXPECT_EQ(out.lines(), expected);
}

}  // namespace
}  // namespace tendra::test::body_print_services_test
