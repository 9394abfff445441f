// Restart initialisation on a dynamic result file written here as a basis
// run leaves it: the file-pointer table is re-laid for the longer run, the
// step counts follow a finer time step, method changes and storage requests
// the basis run cannot serve are refused; and the damping-ratio table.
#include "dynamic_module/drivers/restart_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"

namespace tendra::test::restart_setup_test {
namespace {

// The unit numbers of the result file and the print file, and the length of the pointer table;
// each array has two words there, its first record and its length, so mfp_ holds 2 x 100 words.
constexpr int kFile = 13;
constexpr int kPrint = 83;
constexpr int kTable = 100;

// What one test varies between the basis run and its restart. The defaults agree with each other,
// so build({}) gives a restart that is accepted.
struct Basis {
  int itdmet_now = 2;  // this run's method
  int iforc = 1;       // this run asks for forces
  int iforst = 2;      // the basis run's force interval
};

// A regular-wave basis run of 10 steps of 0.1: displacements of 2 nodes at
// every step (arrays 16-25, their series 26-27), forces of 3 elements at
// every second step (28-32, series 33-35).
class Restart : public ::testing::Test {
 protected:
  Restart() : print_(kPrint), file_(kFile, "ifndyn"), wa_(300'000), key_(10, 0), mfp_(2 * kTable, 0) {}

  // Lays out the work array as this run's input leaves it and writes the basis run's file. The old
  // file is closed and removed first, so a test can build twice and start each time from an empty
  // key and table.
  void build(const Basis& b) {
    file_.close();
    std::filesystem::remove(file_.path());
    ASSERT_EQ(file_.open(kOpenUnknown), 0);
    std::fill(key_.begin(), key_.end(), 0);
    std::fill(mfp_.begin(), mfp_.end(), 0);
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 700, 0, 0, ierr);
    const std::pair<int, int> ints[] = {{15, 150}, {16, 20}, {101, 200}, {103, 41}, {104, 41},
                                        {132, 60}, {133, 30}};
    for (const auto& [n, count] : ints) {
      int p = 0;
      DEFAL1(wa_.words(), n, count, 1, p, 0, ierr);
    }
    int p = 0;
    // Arrays 102 and 134 are viewed as reals of one word each, 131 as doubles of two words each.
    DEFAL1(wa_.words(), 102, 200, 1, p, 0, ierr);
    DEFAL1(wa_.words(), 134, 32, 1, p, 0, ierr);
    DEFAL1(wa_.words(), 131, 38, 2, p, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const ArrayViews v(wa_.words());
    // The group pointers count from 1, so a 1 at index 16 makes the group start at index 0 of
    // arrays 101 and 102.
    v.ints(103)[16] = 1;  // E1 from word 1 of the stores
    v.ints(104)[16] = 1;
    v.ints(101)[0] = b.itdmet_now;
    v.ints(101)[2] = 1;  // IDISP
    v.ints(101)[3] = b.iforc;
    const float e1[] = {4.0f, 0.5f, 1.0f, 0.01f, 0.02f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::copy(std::begin(e1), std::end(e1), v.reals(102).begin());
    std::vector<std::int32_t> ipdyn(60, 0);
    // Pairs of a word number, counted from 1, and its value. Word 5 is the number of stored force
    // steps, 10 / 2 = 5 by default; an interval of 0 stores none and must not be divided by.
    const std::pair<int, int> words[] = {{1, 1}, {2, 10}, {3, 2}, {4, b.iforst}, {5, b.iforst > 0 ? 10 / b.iforst : 0},
                                         {6, 3}, {10, 10}, {12, 12}, {13, 20}, {15, 4}, {16, 2}, {17, 2}};
    for (const auto& [w, value] : words) ipdyn[static_cast<std::size_t>(w - 1)] = value;
    std::copy(ipdyn.begin(), ipdyn.end(), v.ints(132).begin());
    v.ints(133)[1] = 10;  // NSTPPR
    v.ints(133)[3] = 1;   // a wave
    v.ints(133)[4] = 1;
    v.reals(134)[0] = 1.0f;

    // The basis run's file.
    key_[1] = kTable;
    key_[4] = 10;
    names_.assign(10, "BASIS ");
    PUTKAR(kFile, key_, names_, mfp_, 4, ierr);
    PUTIAR(key_, mfp_, ipdyn, 1, 60, kPrint, ierr);
    // The header's first word is the time step and index 10 the run's length, 10 steps of 0.1.
    std::vector<float> header(20, 0.0f);
    header[0] = 0.1f;
    header[4] = 5.0f;
    header[9] = 0.1f;
    header[10] = 1.0f;
    PUTRAR(key_, mfp_, header, 13, 20, 1, kPrint, ierr);
    const std::vector<float> block(150, 1.5f);
    // Each array has its own length, from 24 words for array 16 to 119 for array 35, so a table
    // entry moved to the wrong number shows in the comparison.
    for (int n = 16; n <= 35; ++n) PUTRAR(key_, mfp_, block, n, 24 + 5 * (n - 16), 1, kPrint, ierr);
    PUTKAR(kFile, key_, names_, mfp_, 3, ierr);
    ASSERT_EQ(ierr, 0);
    // INIRES changes mfp_ in place, so the basis run's table is kept aside for before().
    basis_mfp_ = mfp_;
  }

  // Adds nadd steps, counted in the new time step, which is the basis run's divided by ratio.
  // NTRAMP is set before the call because INIRES rescales it in place.
  int restart(int nadd, int ratio) {
    int ierr = 0;
    std::vector<std::int32_t> record(60, 0);
    run_.NTRAMP = 5;
    INIRES(wa_.words(), record, key_, mfp_, nadd, ratio, run_, kPrint, ierr);
    record27_ = record[26];
    return ierr;
  }

  // The entry (first record, length) of number n before and after.
  std::pair<int, int> before(int n) const { return {basis_mfp_[2 * (n - 1)], basis_mfp_[2 * (n - 1) + 1]}; }
  std::pair<int, int> after(int n) const { return {mfp_[2 * (n - 1)], mfp_[2 * (n - 1) + 1]}; }

  UnitCapture print_;
  DaFile file_;
  WorkArray wa_;
  std::vector<std::int32_t> key_, mfp_, basis_mfp_;
  std::vector<std::string> names_;
  RestartRun run_;
  int record27_ = -1;
};

TEST_F(Restart, TheFileIsReLaidBehindTheBasisRunsSteps) {
  build({});
  ASSERT_EQ(restart(10, 1), 0);
  // The displacement block still begins at 16, so its arrays keep their numbers. Twenty steps now
  // take 16 to 35 and the two node series 36 and 37, which moves the first force array from 28 to
  // 38.
  for (int n = 16; n <= 25; ++n) EXPECT_EQ(after(n), before(n)) << n;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(after(38 + k), before(28 + k)) << k;
  for (const int n : {26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37}) EXPECT_EQ(after(n), std::make_pair(0, 0)) << n;
  // The last numbers in use, 15 + 10 for displacements and 37 + 5 for forces; the restart's own
  // steps follow at 26 and 43.
  EXPECT_EQ(run_.counters[6], 25);
  EXPECT_EQ(run_.counters[7], 42);
  // Stored steps of displacements, forces and curvatures, then the stored nodes, force elements
  // and curvature elements: 20 steps give 20 at interval 1 and 10 at interval 2.
  EXPECT_EQ((std::vector<int>(run_.counters.begin(), run_.counters.begin() + 6)),
            (std::vector<int>{20, 10, 0, 2, 3, 0}));
  EXPECT_EQ(run_.buffer_steps, 240);
  EXPECT_EQ(run_.buffer_series, 600);
  // Storage goes on behind the last step array kept.
  EXPECT_EQ(key_[6], after(42).first + 1);
  EXPECT_EQ(run_.first, 11);
  EXPECT_EQ(run_.NSTEP, 20);
  EXPECT_EQ(run_.NTRAMP, 5);
  EXPECT_EQ(run_.changed, 0);
  EXPECT_EQ(run_.NSTPPR, 10);
  // Twenty steps at 10 per period make two periods, the last one following step 10.
  EXPECT_EQ(run_.NPER, 2);
  EXPECT_EQ(run_.last_period_step, 10);
  EXPECT_EQ(record27_, 0);

  // Arrays 1 and 13 are rewritten in place with the longer run.
  std::vector<std::int32_t> ipdyn(60);
  std::vector<float> header(20);
  int ierr = 0;
  GETIAR(kFile, mfp_, ipdyn, 1, kPrint, ierr);
  GETRAR(kFile, mfp_, header, 13, 1, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ipdyn[1], 20);
  EXPECT_EQ(ipdyn[4], 10);
  EXPECT_EQ(ipdyn[9], 20);
  EXPECT_FLOAT_EQ(header[10], 2.0f);
  EXPECT_EQ(after(1), before(1));
}

TEST_F(Restart, AFinerStepRescalesCountsAndConstants) {
  build({});
  ASSERT_EQ(restart(10, 2), 0);
  // The step is stored in single precision, so the expected value must start from 0.1f widened to
  // double, not from 0.1.
  EXPECT_DOUBLE_EQ(run_.DT, static_cast<double>(0.1f) / 2);
  // The 10 basis steps count as 20 of the finer ones, and the 10 added steps are not rescaled: 20
  // + 10 = 30.
  EXPECT_EQ(run_.first, 21);
  EXPECT_EQ(run_.NSTEP, 30);
  EXPECT_EQ(run_.NTRAMP, 10);
  // The storage intervals double with the ratio, from 1 and 2 to 2 and 4, so results are still
  // stored at the same spacing in time.
  EXPECT_EQ(run_.IDISST, 2);
  EXPECT_EQ(run_.IFORST, 4);
  EXPECT_EQ(run_.changed, 2);
  EXPECT_EQ(run_.counters[0], 15);  // 30 steps, every second stored
  EXPECT_EQ(run_.NSTPPR, 20);
  const std::span<const double> c = ArrayViews(wa_.words()).dbls(131);
  EXPECT_DOUBLE_EQ(c[25], run_.DT);
  EXPECT_DOUBLE_EQ(c[20], 4.0);  // 1/beta from the E1 group
  // The constant is 1 / (beta DT^2) and must use the new step: 4 / 0.05^2 is about 1600.
  EXPECT_DOUBLE_EQ(c[1], 4.0 / (run_.DT * run_.DT));
}

TEST_F(Restart, ChangesTheBasisRunCannotServeAreRefused) {
  // This run asks for method 1 on a basis run made with method 2.
  build({1, 1, 2});
  EXPECT_EQ(restart(10, 1), -1);
  std::vector<std::string> lines = print_.lines();
  const std::vector<std::string> method = {"", "       IT IS NOT ALLOWED TO CHANGE TYPE OF ANALYSIS",
                                           "       ITDMET ORIGINAL -  2", "       ITDMET THIS RUN -  1", "", ""};
  ASSERT_GE(lines.size(), method.size());
  // The capture holds everything printed so far, so only the last lines are compared; the size
  // check above keeps the iterator inside the vector.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()), method);

  // The basis run stored no forces (interval 0), but this run asks for them.
  build({2, 1, 0});
  EXPECT_EQ(restart(10, 1), -1);
  lines = print_.lines();
  const std::vector<std::string> storage = {
      "", "       Inconsistent control parameters for file storage:",
      "       IDISST =       1 and IDISP =       1", "       IFORST =       0 and IFORC =       1",
      "       ICURST =       0 and ICURV =       0", "       ISTRST =       0 and ISTRO =       0", "", ""};
  EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end()), storage);
}

TEST(DampingRatios, TheTablePrintsTheRatiosOfTheRayleighFactors) {
  UnitCapture print(kPrint);
  // Only the first and the last factor are set, so the global column shows the ALFA1 term alone
  // and the bending column the ALFA2 term alone. In percent the ratio is 50 (ALFA1 / w + ALFA2 w)
  // with w = 2 pi / T: the first term grows with the period T, the second falls.
  const std::vector<double> alfa = {0.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.002};
  // A start value other than 0 shows that DMPPRI sets the code itself.
  int ierr = -5;
  DMPPRI(2, 0.1, 10.0f, alfa, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> expected = {
      "",
      "",
      "   STRUCTURAL DAMPING RATIOS  (damping in % of critical)",
      "   -------------------------",
      "",
      "                 global                        ---       local       ---",
      "                                               tension  torsion  bending",
      "",
      "   for ALFA1 =  0.0100                           0.0000  0.0000  0.0000",
      "   and ALFA2 =  0.0000                           0.0000  0.0000  0.0020",
      "",
      // 50 (0.01 / 62.83) and, for bending, 50 (0.002 x 62.83).
      "   at the time step      (   0.100)    0.01 %    0.00    0.00    6.28",
      // at T = 10: 50 (0.01 / 0.6283) and 50 (0.002 x 0.6283).
      "   at the loading period (  10.000)    0.80 %    0.00    0.00    0.06",
      "",
      "",
      "   Global coefficients applies to element mass and damping matrices",
      "   transformed to global coordinate system, while local",
      "   coefficients applies to local dofs before transformation",
      "",
  };
  EXPECT_EQ(print.lines(), expected);
}

}  // namespace
}  // namespace tendra::test::restart_setup_test
