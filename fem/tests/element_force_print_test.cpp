// Element force print (golden lines; number fields as gfortran writes
// 1PE13.4) and the copy of stored step values with the turn of the
// moment triples.
#include "fem/element_force_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/run_header.h"
#include "base/tests/unit_capture.h"

namespace tendra::element_force_print_test {
namespace {

using Lines = std::vector<std::string>;
using V = std::vector<double>;
constexpr int kUnit = 54;

// The step number 3 and page 1 are fixed by printed(), which passes step 3 and resets the page
// counter. The leading 1 is the Fortran carriage control for a new page.
const Lines kBox = {"1                            === TENDRA PAGE   1 ===",
                    "",
                    "                    +-----------------------------------+",
                    "                    !                                   !",
                    "                    !  ELEMENT FORCES AND DEFORMATIONS  !",
                    "                    !                                   !",
                    "                    !  INCREMENTAL LOAD STEP NO.      3 !",
                    "                    !                                   !",
                    "                    +-----------------------------------+",
                    "",
                    ""};

// Returns the lines PRELFD writes to the unit. Without the counter reset a second print in one
// test would not match page 1 of kBox. ierr starts at 5 so that the zero check proves the routine
// sets it. The 20 is the row length of res, so element 2 begins at res[20].
Lines printed(int nnodis, int nel, const V& res) {
  page_counter_reset();
  UnitCapture out(kUnit);
  int ierr = 5;
  PRELFD(3, nnodis, 20, nel, res, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  return out.lines();
}

Lines join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ElementForcePrint, TranslationsOnlyModel) {
  // The filler 9.0 would show if a word other than 0 (force) or 6 (elongation) of a row were
  // printed.
  V res(40, 9.0);
  res[0] = 100.0, res[6] = 0.01;
  res[20] = -2.5, res[26] = -1.25e-4;
  EXPECT_EQ(printed(3, 2, res), join(kBox, {"   ELEMENT        AXIAL        AXIAL",
                                            "    NUMBER        FORCE   ELONGATION", "",
                                            "         1   1.0000E+02   1.0000E-02",
                                            "         2  -2.5000E+00  -1.2500E-04"}));
  // With no elements the headings still come out, with no rows after them.
  EXPECT_EQ(printed(3, 0, res), join(kBox, {"   ELEMENT        AXIAL        AXIAL",
                                            "    NUMBER        FORCE   ELONGATION", ""}));
}

TEST(ElementForcePrint, SixDofModel) {
  V res(20, 0.0);
  // Words 0 to 5 make the first printed line and words 6 to 11 the second.
  res[1] = 1.5, res[2] = -3250.0, res[3] = 7.0e-9, res[4] = 1.0e10, res[5] = -0.5;
  res[6] = 1.0e-3;
  EXPECT_EQ(
      printed(12, 1, res),
      join(kBox,
           {"     NOTE! THE FIRST LINE GIVES THE AXIAL FORCE, THE TORSIONAL MOMENT AND BENDING ",
            "     MOMENTS ABOUT LOCAL Y- AND Z-AXES FOR THE TWO ELEMENT ENDS.",
            "     THE SECOND LINE GIVES THE CORRESPONDING DEFORMATIONS, I.E. AXIAL ELONGATION,",
            "     TORSIONAL DEFORMATION AND CURVATURES ABOUT LOCAL Y- AND Z-AXES", "",
            "   ELEMENT        RNXX/       RMOMX/      RMOMY1/      RMOMY2/      RMOMZ1/"
            "      RMOMZ2/",
            "    NUMBER       AXELON       TORDEF       CURVY1       CURVY2       CURVZ1"
            "       CURVZ2",
            "",
            "         1   0.0000E+00   1.5000E+00  -3.2500E+03   7.0000E-09   1.0000E+10"
            "  -5.0000E-01",
            "             1.0000E-03   0.0000E+00   0.0000E+00   0.0000E+00   0.0000E+00"
            "   0.0000E+00"}));
}

TEST(ElementStepRows, StoredValuesWithTurnedTriples) {
  // Two elements. Entries: 22 at word 1, 661 at 13, 664 at 37, 666 at 55,
  // 667 at 67.
  std::vector<std::int32_t> start(700, 0);
  // start is indexed by entry number minus one and holds 1-based words, so entry 661 at word 13
  // begins at store[12].
  start[21] = 1, start[660] = 13, start[663] = 37, start[665] = 55, start[666] = 67;
  std::vector<float> store(80, 0.0f);
  for (int i = 0; i < 12; ++i) store[i] = 0.5f * (i + 1);   // entry 22
  for (int i = 0; i < 24; ++i) store[12 + i] = 100.0f + i;  // entry 661
  // Entry 664: element 1 a quarter turn about z (by columns), element 2 the identity.
  const float q[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) store[36 + i] = q[i], store[45 + i] = id[i];
  for (int i = 0; i < 12; ++i) store[54 + i] = -1.0f - i;       // entry 666
  const float m[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // entry 667
  for (int i = 0; i < 12; ++i) store[66 + i] = m[i];

  V rows(36, -7.0);
  // Mode 1 fills the first six words of each 18-word row from entry 22, so element 2 continues at
  // 0.5 * 7; word 6 keeps its -7 marker. Halves are exact in float, which allows exact comparison.
  STOELM(1, 2, store, start, rows);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rows[i], 0.5 * (i + 1));
    EXPECT_EQ(rows[18 + i], 0.5 * (i + 7));
  }
  EXPECT_EQ(rows[6], -7.0);

  // Mode 2 lays out a row as six words of entry 661, six of entry 667 turned by the element's
  // matrix in entry 664, and six of entry 666. Entry 661 has twelve words per element, of which
  // the first six are taken, hence 112 for element 2.
  STOELM(2, 2, store, start, rows);
  // Quarter turn about z: (x, y, z) -> (-y, x, z).
  const V want1 = {100, 101, 102, 103, 104, 105, -2, 1, 3, -5, 4, 6, -1, -2, -3, -4, -5, -6};
  const V want2 = {112, 113, 114, 115, 116, 117, 7, 8, 9, 10, 11, 12, -7, -8, -9, -10, -11, -12};
  EXPECT_EQ(V(rows.begin(), rows.begin() + 18), want1);
  EXPECT_EQ(V(rows.begin() + 18, rows.end()), want2);

  // Mode 3 and a count of zero elements both leave rows as they were.
  const V before = rows;
  STOELM(3, 2, store, start, rows);
  STOELM(2, 0, store, start, rows);
  EXPECT_EQ(rows, before);
}

}  // namespace
}  // namespace tendra::element_force_print_test
