// Print layouts of the catenary start: the results print and the dump,
// pinned whole. The number fields were checked against gfortran's output of
// the same edit descriptors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_start.h"

namespace tendra::test::catenary_prints_test {
namespace {

// Feeds small hand-made arrays to CATPRI and CATDMP and compares the captured text with literal
// lines, blanks included. Nothing is solved first, so each printed number can be traced to an
// input entry and a unit conversion. The capture has to exist before the print call, and both use
// the same unit number.
constexpr int kUnit = 83;

TEST(CatenaryPrints, ResultsPrintOfAnSaLine) {
  const std::vector<std::int32_t> linfem = {1, 2}, marigo = {1};
  // Positions in mpmnpc count from 1: element 2 starts at entry 3 of mnpc and so joins nodes 2 and
  // 3.
  const std::vector<std::int32_t> mnpc = {1, 2, 2, 3}, mpmnpc = {1, 3};
  const std::vector<float> coor = {0, 0, -100, 30.5F, 0, -80.25F, 60, 0, -50};
  // 1234.5 is exact in binary and lies halfway between two four-digit values; the expected print
  // takes the even one, 1234. The other force rounds up to 2346.
  const std::vector<float> tens = {1234.5F, 2345.678F};
  // The first three values are the force angles of nodes 1 to 3 in radians; 0.5 prints as 28.648
  // degrees.
  const std::vector<float> catang = {0.5F, 0.6F, 0.7F, 0, 0, 0};
  const std::vector<float> rcatco = {1.7453292e-8F, 0, 0, 5000.0F, 0.12F, 0.12F};
  // SA: lower end z = -100, upper end (60, -50); no start angle given, so
  // the printed start angle is -acos((-100 + 50)/120).
  const std::vector<float> bounco = {-100.0F, 60.0F, -50.0F, 0.0F, 0.0F};
  UnitCapture out(kUnit);
  CATPRI(1, linfem, coor, tens, catang, marigo, mnpc, mpmnpc, 1, 120.0F, rcatco, bounco, 0, kUnit);
  const std::vector<std::string> expect = {
      "1",
      "",
      "       RESULTS FROM CATENARY CALCULATIONS",
      "       ----------------------------------",
      "",
      "       Catenary calculation parameters :",
      "",
      "       Tolerance on x-coord. of lower end (L) . : 0.12000000",
      "       Tolerance on z-coord. of lower end (L) . : 0.12000000",
      "       Start value of upper end tension (F) . . :  5000.    ",
      "       Start value of upper end tension angle . :  -114.6243",
      "",
      "",
      "       CATENARY RISER CONFIGURATION ",
      "       ----------------------------",
      "",
      "       Line number  . . . . . . . . . . . . . . :   1",
      "       Line code  . . . . . . . . . . . . . . . :      Main riser line",
      "",
      "       Element Axial   Node            Coordinates                 FORCE *",
      "       number  Force   number    x          y           z          angle",
      "",
      "                          1   0.000       0.000      -100.0       28.648",
      "        1    1234.        2   30.50       0.000      -80.25       34.377",
      "        2    2346.        3   60.00       0.000      -50.00       40.107",
      "",
      "       * Force angle is defined as the angle of axial forces",
      "         at all NODES relative to the STRESSFREE CONFIGURATION",
  };
  // Comparing whole vectors also pins the number of lines, so an extra or missing blank line
  // fails.
  EXPECT_EQ(out.lines(), expect);
}

TEST(CatenaryPrints, ResultsPrintOfAnScLineShowsNoStartValues) {
  const std::vector<std::int32_t> linfem = {1, 1}, marigo = {5};
  const std::vector<std::int32_t> mnpc = {1, 2}, mpmnpc = {1};
  const std::vector<float> coor = {0, 0, -20, 0, 0, -10}, tens = {100.0F}, catang = {0, 0, 0, 0};
  // The 0.3 and 5000.0 are there to be ignored: the print must show zero start values for this
  // system type. The two tolerances differ, so swapping x and z would show, which the equal 0.12
  // values of the SA test cannot reveal.
  const std::vector<float> rcatco = {1.7453292e-8F, 0, 0.3F, 5000.0F, 0.01F, 0.02F};
  const std::vector<float> bounco = {-10.0F, 0.0F};
  UnitCapture out(kUnit);
  CATPRI(1, linfem, coor, tens, catang, marigo, mnpc, mpmnpc, 3, 10.0F, rcatco, bounco, 1, kUnit);
  const std::vector<std::string> lines = out.lines();
  // Guards the fixed positions read below, the highest of which is index 17.
  ASSERT_GE(lines.size(), 18U);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 11),
            (std::vector<std::string>{
                "       Tolerance on x-coord. of upper end (L) . : 0.01000000",
                "       Tolerance on z-coord. of upper end (L) . : 0.02000000",
                "       Start value of lower end tension (F) . . :  0.000    ",
                "       Start value of lower end tension angle . :     0.0000"}));
  EXPECT_EQ(lines[17], "       Line code  . . . . . . . . . . . . . . . :       Support column");
}

TEST(CatenaryPrints, DumpOfNodesElementsAndPrescribedDisplacements) {
  // The call takes cooin before cooref, but the dump prints the COOREF columns first; the
  // differing heights, -90 against -100 and -95.25, tell them apart.
  const std::vector<double> cooref = {0, 0, -90, 10, 0, -90}, cooin = {0, 0, -100, 8.5, 0, -95.25};
  // Stored by column: both nodes' FORANG first, then both RISANG. Node 1 therefore prints 0.1 and
  // -0.3 rad, as 5.730 and -17.189 degrees.
  const std::vector<float> catang = {0.1F, 0.2F, -0.3F, 0.4F};
  // Entry 0 is the element length and the next nine are the transformation matrix column by
  // column, so the ones at 1, 5 and 9 make it the identity. The last three entries do not appear
  // in the expected print.
  std::vector<double> raelda(13, 0.0);
  raelda[0] = 10;
  raelda[1] = raelda[5] = raelda[9] = 1;
  // madof gives each node's first degree of freedom, counted from 1, with a closing entry one past
  // the last: node 2 owns 7 to 12.
  const std::vector<std::int32_t> nodsup = {1, 1, 1, 2}, madof = {1, 7, 13};
  std::vector<std::int32_t> mceq(12);
  for (int i = 0; i < 12; ++i) mceq[i] = i + 1;
  std::vector<double> coeff(48, 0.0);
  // Entries 0, 2 and 4 are the X translation, Z translation and Y rotation of the first super
  // node. The rotation is in radians, and 0.01745329 prints as 1.000 degree.
  coeff[0] = 0.5;
  coeff[2] = -1.25;
  coeff[4] = 0.01745329;
  UnitCapture out(kUnit);
  CATDMP(cooin, cooref, catang, raelda, 2, 13, 2, 12, mceq, madof, nodsup, coeff, 1, kUnit);
  std::vector<std::string> expect = {
      "1",
      "",
      "       *****************************************",
      "       ***** DUMP OF LOSTEG CATENARY DATA  *****",
      "       *****************************************",
      "",
      "     NODE          COOREF                          COOIN                      CATANG       ",
      "           X         Y           Z         X         Y         Z         FORANG     RISANG ",
      "       1 0.000     0.000    -90.00     0.000     0.000    -100.0       5.730 -17.189",
      "       2 10.00     0.000    -90.00     8.500     0.000    -95.25      11.459  22.918",
      "",
      "   RAELDA - Initial element length and transf. matrix",
      "",
      "ELEMENT       ELIN     T(1,1)     T(2,1)     T(3,1)     T(1,2)     T(2,2)     T(3,2)     "
      "T(1,3)     T(2,3)     T(3,3)",
      "      1  10.00      1.000      0.000      0.000      0.000      1.000      0.000      "
      "0.000      0.000      1.000    ",
      "",
      "       PRESCRIBED DISPLACEMENTS ",
      "       ------------------------",
  };
  // A super node with nothing prescribed still gets its full block of six rows, all zero.
  for (int s = 1; s <= 2; ++s) {
    expect.push_back("");
    // The blanks before each number are fixed, so this text fits one-digit numbers only; a model
    // with ten or more nodes would need padding to the field width.
    expect.push_back(std::string("       SUPERNODE :    ") + std::to_string(s) +
                     "  GLOBAL NODE :     " + std::to_string(s));
    expect.push_back("");
    expect.push_back("       DEGREE OF FREEDOM            PRESCRIBED DISPLACEMENT");
    // G12.4 after ten blanks; the second super node has nothing prescribed.
    const bool first = s == 1;
    // The four trailing blanks belong to the 12-character field, where an exponent would otherwise
    // stand. Zero shows three decimals, while 0.5 shows four to keep its four significant digits.
    const std::string zero = "   0.000    ";
    const std::string values[6] = {first ? "  0.5000    " : zero, zero,
                                   first ? "  -1.250    " : zero, zero,
                                   first ? "   1.000    " : zero, zero};
    const char* labels[6] = {"X - translation (L)   :  ", "Y - translation (L)   :  ",
                             "Z - translation (L)   :  ", "X - rotation    (DEG) :  ",
                             "Y - rotation    (DEG) :  ", "Z - rotation    (DEG) :  "};
    for (int j = 0; j < 6; ++j) {
      expect.push_back("       " + std::string(labels[j]) + std::string(10, ' ') + values[j]);
    }
  }
  EXPECT_EQ(out.lines(), expect);
}

}  // namespace
}  // namespace tendra::test::catenary_prints_test
