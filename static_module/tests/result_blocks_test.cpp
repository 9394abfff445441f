// Kurvex blocks of the seafloor and cross-section results of a static load
// step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "database/dms_messages.h"
#include "database/tests/model_units.h"
#include "static_module/output/result_blocks.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::result_blocks_test {
namespace {

constexpr int kKvx = 66;   // the key-results unit of the installation
constexpr int kPrint = 77;

// Unit names of the model: length "m", force "kN" unless given.
void store_units(std::string length = "m     ", std::string force = "kN    ") {
  store_model_units(kPrint, std::move(length), std::move(force));
}

// Two lines of one element each, elements of 10 m (one double per element).
struct TwoLines {
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> linfem{1, 1, 2, 2};
  std::vector<double> raelda{10.0, 10.0};
  std::vector<std::int32_t> iasnc{1, 1};
  TwoLines() {
    keypar[14] = 2;  // NTLIN
    keypar[5] = 1;   // NREDAT
  }
};

// Contact records of 33 doubles; word w of record r holds 100 r + w so that
// every printed value names its record and word.
std::vector<double> records(int n) {
  std::vector<double> a(33 * static_cast<std::size_t>(n));
  for (int r = 1; r <= n; ++r) {
    for (int w = 1; w <= 33; ++w) a[33 * static_cast<std::size_t>(r - 1) + w - 1] = 100.0 * r + w;
  }
  return a;
}

TEST(SeafloorBlocks, ElementEndModeRunsTheAbscissaOnOverTheLines) {
  store_units();
  TwoLines m;
  m.keypar[37] = 1;
  const std::vector<double> a370 = records(4);
  UnitCapture kvx(kKvx);
  int ierr = -5;
  PRBOTS(1, 3, a370, 0, std::vector<std::int32_t>{0, 0}, m.linfem, m.keypar, m.iasnc, {}, m.raelda, 1,
         kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = kvx.lines();
  ASSERT_EQ(lines.size(), 3U * 2U * 8U) << text(lines);
  // The first displacement block in whole: line 1, element 1, both ends.
  const std::vector<std::string> first{
      "MATRIX    Seafloor displacements, line   1 / step    3",
      "TITLE     Seafloor displacements, line   1",
      "SUBTITLE  After static load step    3",
      "XLABEL    Line length [m]",
      "YLABEL    Displacement [m]",
      "LEGENDS   'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' ",
      "VALUES      0.000000E+00   1.040000E+02   1.070000E+02   1.100000E+02",
      "            1.000000E+01   2.040000E+02   2.070000E+02   2.100000E+02",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), first);
  // Line 2 starts where line 1 ended: 10 m, not 0.
  EXPECT_EQ(lines[14], "VALUES      1.000000E+01   3.040000E+02   3.070000E+02   3.100000E+02");
  EXPECT_EQ(lines[15], "            2.000000E+01   4.040000E+02   4.070000E+02   4.100000E+02");
  // Stiffness and force families take their words and labels.
  EXPECT_EQ(lines[20], "YLABEL    Stiffness [kN/m^2]");
  EXPECT_EQ(lines[22], "VALUES      0.000000E+00   1.130000E+02   1.160000E+02   1.190000E+02");
  EXPECT_EQ(lines[36], "YLABEL    Force [kN/m]");
  EXPECT_EQ(lines[38], "VALUES      0.000000E+00   1.220000E+02   1.250000E+02   1.280000E+02");
}

TEST(SeafloorBlocks, OtherOptionsWriteNothing) {
  store_units();
  TwoLines m;
  const std::vector<double> a370 = records(4);
  for (int ibtang : {0, 3, -2}) {
    UnitCapture kvx(kKvx);
    int ierr = -5;
    PRBOTS(ibtang, 1, a370, 0, std::vector<std::int32_t>{0, 0}, m.linfem, m.keypar, m.iasnc, {}, m.raelda, 1,
           kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(kvx.lines().empty()) << ibtang;
  }
}

TEST(SeafloorBlocks, SoilContactModeSkipsLinesWithoutContactPoints) {
  store_units("ft    ", "      ");
  TwoLines m;
  // Line 1 has two contact points on its element (records 1 and 2); line 2
  // has none.
  const std::vector<std::int32_t> ipscp{1, 0};
  std::vector<std::int32_t> msopt(15, 0);
  msopt[0] = 2;
  const std::vector<double> a370 = records(2);
  UnitCapture kvx(kKvx);
  int ierr = -5;
  PRBOTS(2, 4, a370, 0, ipscp, m.linfem, m.keypar, m.iasnc, msopt, m.raelda, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = kvx.lines();
  ASSERT_EQ(lines.size(), 4U * 8U) << text(lines);
  const std::vector<std::string> trench{
      "MATRIX    Trench values, line   1 / step    4",
      "TITLE     Trench values, line   1",
      "SUBTITLE  Initial and after static load step    4",
      "XLABEL    Line length [ft]",
      "YLABEL    [ft]",
      "LEGENDS   'COORD' 'INITIAL' 'FINAL' ",
      "VALUES      1.010000E+02   1.020000E+02   1.030000E+02",
      "            2.010000E+02   2.020000E+02   2.030000E+02",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), trench);
  // A blank force unit leaves empty brackets.
  EXPECT_EQ(lines[20], "YLABEL    Stiffness [/ft^2]");
}

// Elements of 100 m on two lines; the cross-section records say code 14 and
// the circumferential point count of each element.
struct StressModel {
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> iaseda;
  std::vector<std::int32_t> iasnc;
  std::vector<std::int32_t> linfem;
  std::vector<double> raelda;
  std::vector<std::int32_t> a375;
  std::vector<double> a378;

  // Line l holds the elements with the point counts of counts[l] (0: no
  // material state).
  explicit StressModel(const std::vector<std::vector<int>>& counts) {
    constexpr int nidats = 26;
    keypar[14] = static_cast<int>(counts.size());
    keypar[1] = nidats;
    keypar[5] = 1;
    int e = 0;
    for (const auto& line : counts) {
      linfem.push_back(e + 1);
      for (int nc : line) {
        ++e;
        std::vector<std::int32_t> rec(nidats, 0);
        rec[13] = nc > 0 ? 14 : 1;
        rec[25] = nc;
        iaseda.insert(iaseda.end(), rec.begin(), rec.end());
        iasnc.push_back(e);
        raelda.push_back(100.0);
        a375.push_back(static_cast<std::int32_t>(a378.size()) + 1);
        a375.push_back(0);
        // Value c of point k at Gauss point g: 1000 g + 10 k + c.
        for (int g = 1; g <= 3; ++g) {
          for (int k = 1; k <= nc; ++k) {
            for (int c = 1; c <= 25; ++c) a378.push_back(1000.0 * g + 10.0 * k + c);
          }
        }
      }
      linfem.push_back(e);
    }
    keypar[68] = e;
  }
  void run(int& ierr) {
    PRSSST(7, keypar, iaseda, 26, iasnc, linfem, raelda, 1, a375, a378, kKvx, kPrint, ierr);
  }
};

TEST(CrossSectionStress, FinerSectionsAreSampledToTheLinesCoarsestDivision) {
  store_units();
  StressModel m({{4, 8}});
  UnitCapture kvx(kKvx);
  int ierr = -5;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = kvx.lines();
  ASSERT_EQ(lines.size(), 6U * (6U + 6U)) << text(lines);
  const std::vector<std::string> head{
      "MATRIX    Static axial strain (e11), line   1",
      "TITLE     Static axial strain (e11), line   1",
      "SUBTITLE  After load step   7",
      "XLABEL    Line length [m]",
      "YLABEL    Strain [-]",
      "LEGENDS   'Arclen' 'P1' 'P2' 'P3' 'P4'",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), head);
  // Gauss abscissae 0.1127, 0.5 and 0.8873 of the element length; the
  // 8-point element prints points 1, 3, 5 and 7.
  EXPECT_EQ(lines[6], "VALUES      1.127000E+01      1.011E+03      1.021E+03      1.031E+03      1.041E+03");
  EXPECT_EQ(lines[7], "            5.000000E+01      2.011E+03      2.021E+03      2.031E+03      2.041E+03");
  EXPECT_EQ(lines[8], "            8.873000E+01      3.011E+03      3.021E+03      3.031E+03      3.041E+03");
  EXPECT_EQ(lines[9], "            1.112700E+02      1.011E+03      1.031E+03      1.051E+03      1.071E+03");
  EXPECT_EQ(lines[11], "            1.887300E+02      3.011E+03      3.031E+03      3.051E+03      3.071E+03");
  // The hoop-stress block reads component 5 and labels stresses by units.
  EXPECT_EQ(lines[4 * 12 + 4], "YLABEL    Stress [kN/m^2]");
  EXPECT_EQ(lines[4 * 12 + 6], "VALUES      1.127000E+01      1.015E+03      1.025E+03      1.035E+03      1.045E+03");
}

TEST(CrossSectionStress, CoordinatesRunOnAndCountElementsWithoutState) {
  store_units();
  // Line 1: one element of 100 m; line 2: a plain element, then one with
  // a material state.
  StressModel m({{3}, {0, 3}});
  UnitCapture kvx(kKvx);
  int ierr = -5;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = kvx.lines();
  ASSERT_EQ(lines.size(), 2U * 6U * (6U + 3U)) << text(lines);
  EXPECT_EQ(lines[6 * 9], "MATRIX    Static axial strain (e11), line   2");
  EXPECT_EQ(lines[6 * 9 + 6], "VALUES      2.112700E+02      1.011E+03      1.021E+03      1.031E+03");
}

TEST(CrossSectionStress, PointCountsThatDoNotDivideAreRefused) {
  store_units();
  StressModel m({{8, 12}});
  UnitCapture kvx(kKvx);
  UnitCapture pri(kPrint);
  int ierr = 0;
  m.run(ierr);
  EXPECT_EQ(ierr, -1);
  const auto out = pri.lines();
  ASSERT_GE(out.size(), 3U);
  EXPECT_EQ(out[0], " IEL    =           2");
  EXPECT_EQ(out[1], " NCIRC  =          12");
  EXPECT_EQ(out[2], " NCIRC0 =           8");
  EXPECT_NE(text(out).find("PRSSST"), std::string::npos);
  // The block begun stays: heading and the rows of the first element.
  EXPECT_EQ(kvx.lines().size(), 6U + 3U);
}

TEST(CrossSectionStress, LinesWithoutMaterialStateWriteNothing) {
  store_units();
  StressModel m({{0, 0}});
  UnitCapture kvx(kKvx);
  int ierr = -5;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(kvx.lines().empty());
}

}  // namespace
}  // namespace tendra::test::result_blocks_test
