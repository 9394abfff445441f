// Kurvex blocks of the seafloor and cross-section results of a static load
// step, and the seafloor spring and friction status report.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "database/dms_messages.h"
#include "static_module/output/result_blocks.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::result_blocks_test {
namespace {

constexpr int kKvx = 66;   // the key-results unit of the installation
constexpr int kPrint = 77;

// Unit names of the model: length "m", force "kN" (stored 6 characters).
void store_units(std::string length = "m     ", std::string force = "kN    ") {
  std::array<std::string, 4> names{"s     ", length, "Mg    ", force};
  int ierr = 0;
  SAVUNI(names, 0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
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

// One line of two elements, 5 m each, along x; nodes 1, 2, 3.
struct ContactModel {
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> mpmnpc{1, 3};
  std::vector<std::int32_t> mnpc{1, 2, 2, 3};
  std::vector<std::int32_t> linfem{1, 2};
  std::vector<double> coodef{0, 0, -100, 5, 0, -100, 10, 0, -100};
  std::vector<double> raelda{5.0, 5.0};
  std::vector<float> dref{0.25f, -0.5f, 0, 0, 0, 0, 1.5f, 2.0f};
  std::vector<double> state = std::vector<double>(33 * 4, 0.0);
  ContactModel() {
    keypar[14] = 1;
    keypar[37] = 1;
    keypar[68] = 2;
    // End 1 of element 1 in contact (spring, sliding); element 1 end 2 and
    // element 2 end 1 free; element 2 end 2 in contact (none, spring).
    state[1] = 1.0;
    state[2] = 2.0;
    state[33 * 3 + 1] = 0.0;
    state[33 * 3 + 2] = 0.6;  // held as a real, rounded
    for (int r = 0; r < 4; ++r) {
      state[33 * static_cast<std::size_t>(r) + 12] = 10.0 * (r + 1);
      state[33 * static_cast<std::size_t>(r) + 15] = 20.0 * (r + 1);
      state[33 * static_cast<std::size_t>(r) + 18] = 30.0 * (r + 1);
    }
  }
  void run(int iana, int iprint, int ikvx, int lfric, int& ierr) {
    PRBSTA(iana, iprint, ikvx, lfric, {}, dref, state, keypar, mpmnpc, mnpc, linfem, coodef, raelda, 1,
           kPrint, ierr);
  }
};

TEST(SeafloorStatus, TableListsEndsInContactAndMarksSkippedEnds) {
  store_units();
  ContactModel m;
  UnitCapture pri(kPrint);
  UnitCapture kvx(kKvx);
  int ierr = -5;
  m.run(3, 1, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(kvx.lines().empty());
  const std::vector<std::string> expected{
      "",
      "",
      "",
      "   Seafloor spring / friction status",
      "   ---------------------------------",
      "",
      "   Status 'Z': Spring is applied",
      "   Status '|': Sliding, friction forces applied",
      "   Status ' ': No contact",
      "   and spring reference distances.",
      "   Nodes without seafloor contact are skipped.",
      "",
      "   Element End            Nodal coordinates          Contact status and ref. distance",
      "        no            X           Y           Z      .... Axial ...   .. Lateral ...",
      "       (-)           (L)         (L)         (L)              (L)              (L)",
      "         1   1       0.000       0.000    -100.000   Z        0.250   |       -0.500",
      "",
      "         2   2      10.000       0.000    -100.000            1.500   Z        2.000",
      "",
  };
  EXPECT_EQ(pri.lines(), expected);
}

TEST(SeafloorStatus, StiffnessMatricesNameTheAnalysis) {
  store_units();
  ContactModel m;
  m.keypar[37] = 2;  // no table for soil-contact elements
  struct Case {
    int iana;
    std::string matrix, subtitle;
  };
  const Case cases[] = {
      {3, "MATRIX    Applied soil stiffness, line   1 / Eigenvalue analysis",
       "SUBTITLE  Eigenvalue analysis analysis"},
      {0, "MATRIX    Applied soil stiffness, line   1 / Nonlinear static",
       "SUBTITLE  Nonlinear static analysis"},
      {7, "MATRIX    Applied soil stiffness, line   1 / Unknown", "SUBTITLE  Unknown analysis"},
  };
  for (const Case& c : cases) {
    UnitCapture pri(kPrint);
    UnitCapture kvx(kKvx);
    int ierr = -5;
    m.run(c.iana, 1, 1, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(pri.lines().empty());
    const std::vector<std::string> expected{
        c.matrix,
        "TITLE     Applied soil stiffness, line   1",
        c.subtitle,
        "XLABEL    Line length [m]",
        "YLABEL    Stiffness [kN/m^2]",
        "LEGENDS   'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' ",
        "VALUES      0.000000E+00   1.000000E+01   2.000000E+01   3.000000E+01",
        "            5.000000E+00   2.000000E+01   4.000000E+01   6.000000E+01",
        "            5.000000E+00   3.000000E+01   6.000000E+01   9.000000E+01",
        "            1.000000E+01   4.000000E+01   8.000000E+01   1.200000E+02",
    };
    EXPECT_EQ(kvx.lines(), expected) << c.iana;
  }
}

TEST(SeafloorStatus, NoContactOptionWritesNothing) {
  store_units();
  ContactModel m;
  m.keypar[37] = 0;
  UnitCapture pri(kPrint);
  UnitCapture kvx(kKvx);
  int ierr = -5;
  m.run(0, 1, 1, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(pri.lines().empty());
  EXPECT_TRUE(kvx.lines().empty());
}

TEST(SeafloorStatus, InactiveFrictionSaysSo) {
  store_units();
  ContactModel m;
  UnitCapture pri(kPrint);
  int ierr = -5;
  m.run(0, 1, 0, 0, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> expected{
      "", "", "", "   Seafloor spring / friction status", "   ---------------------------------", "",
      "   LFRIC =    0", "   Axial / lateral contact has not been activated", ""};
  EXPECT_EQ(pri.lines(), expected);
}

}  // namespace
}  // namespace tendra::test::result_blocks_test
