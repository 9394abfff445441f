#include "static_module/analysis/start_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::start_print_test {
namespace {

constexpr int kPrint = 75;

// One line of two elements over three nodes, three super nodes at the
// nodes: node 1 with prescribed x and z, node 2 without equations, node 3
// with prescribed x and rotation about z (30 degrees).
struct StartModel {
  std::vector<std::int32_t> linfem = {1, 2}, mnpc = {1, 2, 2, 3}, nodsup = {0, 1, 0, 2, 0, 3};
  std::vector<float> x = {0.0F, 0.0F, -100.0F, 12.5F, 0.0F, -100.0F, 25.0F, 0.0F, -87.5F};
  std::vector<std::int32_t> madof = {1, 7, 13, 19}, mpmceq = {1, 2, 3, 4, 5}, mceq = {1, 3, 13, 18};
  std::vector<double> presc = {3.5, -2.0, 0.25, 0.5235988};
  std::vector<std::int32_t> codes = {1};
  std::vector<std::int32_t> iscode = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int print(int icmeth) {
    int ierr = 5;
    INIPRI(1, 0, linfem, x, mnpc, nodsup, 3, 4, madof, mpmceq, mceq, presc, codes, icmeth, iscode,
           kPrint, ierr);
    return ierr;
  }
};

// Rows and prescribed-value lines as gfortran writes them with the
// layouts (5X, I4, 3X, 3G17.8) and (7X, A25, 10X, G12.4).
const std::vector<std::string> kRows = {
    "        1       0.0000000        0.0000000       -100.00000    ",
    "        2       12.500000        0.0000000       -100.00000    ",
    "        3       25.000000        0.0000000       -87.500000    "};

const std::vector<std::string> kPrescribed = {
    "1",
    "",
    "",
    "       PRESCRIBED DISPLACEMENTS ",
    "       ------------------------",
    "",
    "",
    "       Supernode :    1  Global node :     1",
    "",
    "       Degree of freedom            Prescribed displacement",
    "       X - translation (L)   :               3.500    ",
    "       Z - translation (L)   :              -2.000    ",
    "",
    "",
    "       Supernode :    3  Global node :     3",
    "",
    "       Degree of freedom            Prescribed displacement",
    "       X - translation (L)   :              0.2500    ",
    "       Z - rotation    (DEG) :               30.00    "};

TEST(StartPrint, StressfreeConfigurationAndPrescribedDisplacementsByProcedure) {
  struct Case {
    int icmeth;
    std::vector<std::string> heading;
  };
  const Case cases[] = {
      {5,
       {"", "", "       Line number :   1", "", "       Node                       Coordinates    ",
        "       number       x                y                z"}},
      {3,
       {"", "", "       Line number  . . . . . . . . . . . . . . :   1",
        "       Line code  . . . . . . . . . . . . . . . : Main riser line     ",
        "       Node                   Coordinates    ",
        "       number         x            y             z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icmeth);
    UnitCapture out(kPrint);
    StartModel m;
    EXPECT_EQ(m.print(c.icmeth), 0);
    std::vector<std::string> expected = {"1", "", "", "       STRESSFREE CONFIGURATION ",
                                         "       ------------------------------"};
    expected.insert(expected.end(), c.heading.begin(), c.heading.end());
    expected.insert(expected.end(), kRows.begin(), kRows.end());
    expected.insert(expected.end(), kPrescribed.begin(), kPrescribed.end());
    EXPECT_EQ(out.lines(), expected);
  }
}

// Element rows from the node coordinates: length, the axis as the first row
// of the transformation, the length copies and the segment value; a
// connector element takes the matrix of its neighbour.
TEST(ElementTransformations, LengthsAxesAndConnectorMatrices) {
  constexpr int nredat = 13;
  const std::vector<double> x = {0, 0, 0, 3, 0, 4, 3, 0, 4, 3, 5, 16};
  const std::vector<std::int32_t> mnpc = {1, 2, 2, 3, 3, 4}, mpmnpc = {1, 3, 5, 7};
  const std::vector<std::int32_t> iasnc = {1, -1, 1};
  std::vector<std::int32_t> iaseda(27, 0);
  iaseda[17] = 1;
  std::vector<float> raseda(41, 0.0F);
  raseda[1] = 7.5F;   // word 2, copied into word 13
  raseda[23] = 0.0F;  // reference vector (0, 1, 0)
  raseda[24] = 1.0F;
  raseda[25] = 0.0F;
  const std::vector<std::int32_t> linfem = {1, 3};
  const std::vector<std::int32_t> inocom = {4, 1, 1};  // ball joint, table row 1
  struct Case {
    std::vector<std::int32_t> table;
    int source;  // element whose matrix the connector takes
  };
  for (const Case& c : {Case{{1, 3}, 3}, Case{{1, 0}, 1}}) {
    SCOPED_TRACE(c.source);
    std::vector<double> raelda(3 * nredat, -1.0);
    UnitCapture out(kPrint);
    int ierr = 0;
    INITRA(nredat, 3, mnpc, mpmnpc, iasnc, iaseda, raseda, 27, 41, linfem, 1, x, 0, inocom, c.table,
           raelda, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const auto w = [&](int word, int e) {
      return raelda[static_cast<std::size_t>(nredat * (e - 1) + word - 1)];
    };
    const double axis[2][3] = {{0.6, 0.0, 0.8}, {0.0, 5.0 / 13.0, 12.0 / 13.0}};
    for (const int e : {1, 3}) {
      const double len = e == 1 ? 5.0 : 13.0;
      EXPECT_NEAR(w(1, e), len, 1e-12);
      EXPECT_NEAR(w(11, e), len, 1e-12);
      EXPECT_NEAR(w(12, e), len, 1e-12);
      EXPECT_EQ(w(13, e), 7.5);
      // Row 1 of the matrix (words 2, 5, 8 by columns) is the element axis.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(w(2 + 3 * k, e), axis[e == 1 ? 0 : 1][k], 1e-12);
    }
    EXPECT_EQ(w(1, 2), 0.0);
    EXPECT_EQ(w(13, 2), 0.0);
    for (int k = 2; k <= 10; ++k) EXPECT_EQ(w(k, 2), w(k, c.source)) << k;
  }
}

TEST(ElementTransformations, ReferenceAlongTheElementIsRefusedWithItsLine) {
  constexpr int nredat = 13;
  const std::vector<double> x = {0, 0, 0, 0, 0, 1, 0, 0, 2};
  const std::vector<std::int32_t> mnpc = {1, 2, 2, 3}, mpmnpc = {1, 3, 5}, iasnc = {1, 1};
  std::vector<std::int32_t> iaseda(27, 0);
  iaseda[17] = 1;
  std::vector<float> raseda(41, 0.0F);
  raseda[25] = 1.0F;  // reference vector along the vertical elements
  const std::vector<std::int32_t> linfem = {1, 1, 2, 2};
  std::vector<double> raelda(2 * nredat, 0.0);
  UnitCapture out(kPrint);
  int ierr = 0;
  INITRA(nredat, 2, mnpc, mpmnpc, iasnc, iaseda, raseda, 27, 41, linfem, 2, x, 0, {}, {}, raelda,
         kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<std::string> lines = out.lines();
  const std::vector<std::string> report = {"", "       Line number:          1", "",
                                           "   *** ERROR RETURN FROM ROUTINE - INITRA - ***",
                                           "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***"};
  EXPECT_TRUE(std::search(lines.begin(), lines.end(), report.begin(), report.end()) != lines.end());
}

}  // namespace
}  // namespace tendra::start_print_test
