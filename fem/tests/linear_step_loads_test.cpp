// Services of the linear time-domain step: nodal loads from a file against
// linear interpolation, its refused inputs with their whole report lines,
// the flexibilities of the bending table, coordinates and prescribed entries.
#include "fem/linear_step_loads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::linear_step_loads_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kOut = 61;
constexpr int kFile = 62;

// The banner that opens each error report: a blank line, two banner lines with label and error
// code right-aligned in five columns, and a blank line.
Lines error_block(const std::string& name, int label, int ierr) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL" + fmt_i(label, 5) + ", IERR =" + fmt_i(ierr, 5) + "   ***", ""};
}

// The left operand is taken by value, so both inputs stay unchanged and a report reads left to
// right, banner first and details after it.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A nodal-load file on kFile and the load list of three loads, the second
// not from the file.
class NodalLoadFile : public ::testing::Test {
 protected:
  // The process id in the path keeps test processes that run at the same time from overwriting
  // each other's file. An ASSERT that fails here leaves only this helper, and the calling test
  // goes on.
  void open(const std::string& text) {
    path_ = std::filesystem::temp_directory_path() /
            ("tendra_dfofil_" + std::to_string(::getpid()) + ".txt");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before unit_open looks for an existing file.
    std::ofstream(path_) << text;
    UnitOpen how;
    how.status = kOpenOld;
    ASSERT_EQ(unit_open(kFile, path_.string(), how), 0);
    card_reader_reset();
    FRDSET(4, 0);  // no reader messages on the console
    // Eight words for each of the three loads, then a fourth column that describes the file: the
    // number of loads taken from it (2, loads 1 and 3), its unit, the levels read so far and the
    // total number of levels.
    list_.assign(8 * 4, 0);
    list_[8 * 1 + 1] = 2;  // load 2 is given otherwise
    list_[8 * 3] = 2;      // NDCOMP
    list_[8 * 3 + 1] = kFile;
    // Five values a load, of which the tests read the last (indices 4, 9 and 14). The start value
    // -1 shows up an entry that was not written.
    vals_.assign(15, -1.0f);
  }
  void TearDown() override {
    unit_close(kFile, 0);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  int call(double t) {
    int ierr = 0;
    DFOFIL(t, 2, list_, vals_, 3, kOut, ierr);
    return ierr;
  }
  std::filesystem::path path_;
  std::vector<std::int32_t> list_;
  std::vector<float> vals_;
};

TEST_F(NodalLoadFile, ValuesAreTheLinearInterpolationOfTheLevels) {
  // The first number is the count of levels. Each level then gives its number of loads and its
  // time, followed by one value for load 1 and one for load 3.
  open("3\n2 0.0\n10.0\n-4.0\n2 1.0\n20.0\n0.0\n2 3.0\n0.0\n8.0\n");
  UnitCapture out(kOut);
  struct Step {
    double t;
    float v1, v3;
    int levels;
  };
  // The times only increase, as levels are read on demand: one at t = 0, a second for t = 0.25,
  // the third for t = 2.5. There load 1 is 20 + 0.75 * (0 - 20) = 5 and load 3 is 0.75 * 8 = 6.
  // Past the last level, at t = 7, its values are held.
  for (const Step s : {Step{0.0, 10, -4, 1}, Step{0.25, 12.5f, -3, 2}, Step{1.0, 20, 0, 2},
                       Step{2.5, 5, 6, 3}, Step{7.0, 0, 8, 3}}) {
    ASSERT_EQ(call(s.t), 0) << s.t;
    EXPECT_FLOAT_EQ(vals_[4], s.v1) << s.t;
    EXPECT_FLOAT_EQ(vals_[14], s.v3) << s.t;
    EXPECT_EQ(vals_[9], -1.0f);  // the load not given on the file is untouched
    EXPECT_EQ(list_[8 * 3 + 2], s.levels);
  }
  EXPECT_EQ(list_[8 * 3 + 3], 3);
  // Holding the last level at t = 7 gives no message, unlike the step back in time below.
  EXPECT_TRUE(out.lines().empty());
  // Back before the window [1, 3]: extrapolated, with one warning per load.
  ASSERT_EQ(call(0.5), 0);
  // The line through the levels at 1 and 3 is extended backwards by a quarter of its length: 20 -
  // 0.25 * (0 - 20) = 25, and for load 3 0 - 0.25 * 8 = -2.
  EXPECT_FLOAT_EQ(vals_[4], 25.0f);
  EXPECT_FLOAT_EQ(vals_[14], -2.0f);
  const Lines warning{"*** Warning from DFOFIL ***",
                      "Extrapolating nodal loads from file at time       0.500",
                      "using the loads at time       1.000 and time       3.000",
                      "The loads may be inaccurate.",
                      "",
                      "The probable cause of the extrapolation is",
                      "subdivision of the time step."};
  EXPECT_EQ(out.lines(), warning + warning);
}

TEST_F(NodalLoadFile, RefusedFilesReportTheirLines) {
  struct Case {
    const char* name;
    std::string text;
    double t;
    int ierr;
    Lines lines;
  };
  // Label 2000 goes with errors met at the first level, whose time is compared with 0. The case
  // with label 3000 asks for t = 2 so that a second level has to be read, and its time equals the
  // first.
  const Case cases[] = {
      {"no levels", "0\n", 0.0, -3,
       error_block("DFOFIL", 2000, -3) +
           Lines{"DYNAMIC NODAL LOADS", "ERROR INPUT : NTDFO =          0"}},
      {"count mismatch", "2\n3 0.0\n1.0\n2.0\n", 0.5, -4,
       error_block("DFOFIL", 2000, -4) + Lines{"MISMATCH BETWEEN INITIAL NUMBER OF LOAD COMPONENTS",
                                               "AND NUMBER OF COMPONENTS TO BE READ", "",
                                               "INITIAL NUMBER,    NDCOMP   =      2",
                                               "LEVELS TO BE READ, MDCOMP   =      3",
                                               "AT TIME      0.5000000000 FILE UNIT    62"}},
      {"negative first time", "2\n2 -1.0\n1.0\n2.0\n", 0.0, -5,
       error_block("DFOFIL", 2000, -5) +
           Lines{"SPECIFIED TIME FOR DYNAMIC NODAL LOADS", " HAS TO BE GIVEN IN INCREASING ORDER",
                 "T1 =      0.0000000000", "T2 =     -1.0000000000  ERROR INPUT"}},
      {"time not increasing", "2\n2 1.0\n1.0\n2.0\n2 1.0\n1.0\n2.0\n", 2.0, -5,
       error_block("DFOFIL", 3000, -5) +
           Lines{"SPECIFIED TIME FOR DYNAMIC NODAL LOADS", " HAS TO BE GIVEN IN INCREASING ORDER",
                 "T1 =      1.0000000000", "T2 =      1.0000000000  ERROR INPUT"}},
      {"file ends", "2\n2 0.0\n1.0\n", 0.0, -1,
       error_block("DFOFIL", 2000, -1) +
           Lines{"ERROR DETECTED READING FILE UNIT :     62",
                 "SIMULATION TIME (T) . . . . . . .:      0.0000000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.text);
    std::int32_t before = 0;
    // Set after open, which resets the reader. The value 5 must survive a call that fails halfway
    // through the file.
    FRDSET(3, 5);
    UnitCapture out(kOut);
    EXPECT_EQ(call(c.t), c.ierr);
    FRDGET(3, before);
    EXPECT_EQ(before, 5);  // the reader's unit is restored
    Lines got = out.lines();
    EXPECT_EQ(got, c.lines);
    // TearDown runs once, after the loop, so each case has to release the unit before the next one
    // opens it.
    unit_close(kFile, 0);
  }
}

TEST(Curflx, FlexibilitiesOfConstantAndTabulatedBending) {
  // Axial table of 2 points first (4 values), then 3 curvatures, moments
  // about axis 2 and about axis 3.
  const std::vector<double> table{0, 0, 0, 0, 0.0, 0.01, 0.03, 0.0, 50.0, 90.0, 0.0, 20.0, 30.0};
  // The first two results belong to axis 2 and the last two to axis 3. Each is the curvature step
  // over the moment step of the segment that holds the size of the curvature: 0.005 lies in the
  // first segment, 0.01 / 50, and -0.02 counts as 0.02 in the second, (0.03 - 0.01) / (90 - 50).
  std::vector<double> flex(4, -1.0);
  int ierr = 0;
  CURFLX(std::vector<double>{0.005, 0.02, -0.02, 0.5}, 0.0, table, 2, 3, 0, flex, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(flex[0], 0.01 / 50.0);
  EXPECT_DOUBLE_EQ(flex[1], 0.02 / 40.0);  // result 2 from input 2
  EXPECT_DOUBLE_EQ(flex[2], 0.02 / 10.0);
  EXPECT_DOUBLE_EQ(flex[3], 0.02 / 10.0);  // beyond the table: last segment
  // With one point in each table the stiffnesses are constant: 4 for axis 2 and 8 for axis 3
  // follow the axial value, and the results are their reciprocals.
  const std::vector<double> constant{7.0, 4.0, 8.0};
  CURFLX(std::vector<double>(4, 0.0), 0.0, constant, 1, 1, 0, flex, 0, ierr);
  EXPECT_EQ(flex, (std::vector<double>{0.25, 0.25, 0.125, 0.125}));
}

TEST(Curflx, RefusedCodesReportTheirLines) {
  struct Case {
    int iea, iej, ipress, label;
    Lines text;
  };
  const Case cases[] = {
      {1,
       1,
       2,
       7030,
       {"*** ERROR ***,IPRESS > 0 NOT IMPLEMENTED,", "    IPRESS =     2 PRESS =    0.150E+01"}},
      {0, 1, 0, 7010, {"*** ERROR ***,IEA OUT OF RANGE, IEA =     0"}},
      {1,
       -1,
       0,
       7020,
       {"*** ERROR ***,IEJ OR/AND IPRESS OUT OF RANGE,", "IEJ =    -1 IPRESS =     0"}},
  };
  for (const Case& c : cases) {
    UnitCapture out(kOut);
    std::vector<double> flex(4, 3.0);
    int ierr = 0;
    // The pressure 1.5 shows only in the first case's message, as 0.150E+01.
    CURFLX(std::vector<double>(4, 0.0), 1.5, std::vector<double>(10, 1.0), c.iea, c.iej, c.ipress,
           flex, kOut, ierr);
    EXPECT_EQ(ierr, -1);
    const Lines want = error_block("CURFLX", c.label, -1) + Lines{"", "", ""} + c.text;
    EXPECT_EQ(out.lines(), want);
    // A refused call leaves the caller's flexibilities as they were.
    EXPECT_EQ(flex, std::vector<double>(4, 3.0));
  }
}

TEST(LinearStep, CoordinatesAndPrescribedEntries) {
  // Node 2 starts at dof 7, so its translations are 4, 5, 6. The three 9s are the remaining dofs
  // of node 1 and must not reach the coordinates.
  const std::vector<double> x0{0, 0, 0, 10, 0, -5}, u{1, 2, 3, 9, 9, 9, 4, 5, 6};
  std::vector<double> x(6);
  // A nonzero start value proves that the routine itself clears the error code.
  int ierr = 3;
  UPDCOO(x, x0, u, 2, std::vector<std::int32_t>{1, 7}, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3, 14, 5, 1}));
  std::vector<double> v{1, 2, 3, 4};
  // The one negative equation code, -2 at dof 4, points to entry 2 of v, so that entry alone
  // becomes zero.
  ZERPRE(2, std::vector<std::int32_t>{1, 7}, std::vector<std::int32_t>{4, 2},
         std::vector<std::int32_t>{1, 2, 3, -2, 5, 6, 7, 8, 9, 10, 11, 12}, v);
  EXPECT_EQ(v, (std::vector<double>{1, 0, 3, 4}));
}

TEST(LinearStep, PrescribedValuesGoToZeroAndSlaveConstantsStay) {
  // Dofs: free, prescribed (constraint 1), slave of two masters with a
  // constant (constraint 2), free, prescribed (constraint 3), none.
  const std::vector<std::int32_t> mpar{0, 0, 6};
  const std::vector<std::int32_t> meqn{1, -1, -2, 2, -3, 0};
  // Constraint i owns the coefficients from entry i up to the one before entry i + 1. Constraints
  // 1 and 3 have a single word, the prescribed value, which is zeroed. Constraint 2 has three, its
  // constant and two master factors, and keeps them all.
  const std::vector<std::int32_t> mpmceq{1, 2, 5, 6};
  std::vector<double> coeff{0.5, 0.25, 1.0, 2.0, -3.0};
  ZERPRE(mpar, std::vector<std::int32_t>{1, 7}, mpmceq, meqn, coeff);
  EXPECT_EQ(coeff, (std::vector<double>{0.0, 0.25, 1.0, 2.0, 0.0}));
}

}  // namespace
}  // namespace tendra::linear_step_loads_test
