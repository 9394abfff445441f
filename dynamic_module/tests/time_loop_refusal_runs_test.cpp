// Whole runs of kavrin, losteg and murval that the time-domain drivers
// refuse with their lines and a non-zero exit: a model of two vessels on
// the irregular-sea file of a one-vessel model, in the nonlinear and the
// linear analysis; a restart that reaches a kinematics block the file lost
// after its basis run; a linear analysis of a riser with a CRS4 segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "dynamic_module/tests/murval_run.h"
#include "environment/prestochastic/irregular_sea_file.h"

namespace tendra::test::time_loop_refusal_runs_test {
namespace {

const std::string kStarting = "Starting time domain simulation...";

// The taut string of the fixtures in an irregular sea, its second support
// on vessel 1 (FPSO) and, with `two_vessels`, its first on vessel 2 (FPS2),
// each with the heave transfer function of the catenary riser example.
std::string string_in_irregular_sea(bool two_vessels) {
  const std::string example =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser.inp");
  const std::size_t from = example.find("SUPPORT VESSEL IDENTIFICATION");
  const std::size_t to = example.rfind("END");
  EXPECT_NE(from, std::string::npos);
  const std::string fpso = example.substr(from, to - from);
  const std::string vessels =
      two_vessels ? fpso + murval_edited(fpso, {{"\nFPSO\n", "\nFPS2\n"}}) : fpso;
  MurvalEdits edits = {
      {"  2      1     2       0     0       0     0",
       two_vessels ? "  2      1     2       2     0       0     0"
                   : "  2      1     2       1     0       0     0"},
      {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
       "  2      1     1   1   1   0    0    0    GLOBAL  NO"},
      {"  100.0          0.0  -100.0   100.1     0.0  -100.0\n",
       "  100.0          0.0  -100.0   100.1     0.0  -100.0\n  1  FPSO  100.1  0.0  -100.0  "
       "0.0\n" +
           std::string(two_vessels ? "  2  FPS2  0.0  0.0  -100.0  0.0\n" : "")},
      {"Still water\nCALM\n'\nWATER AND WAVE\n  300.0  0          0        0\n",
       "Irregular sea\nSTORM\n'\nWATER AND WAVE\n  300.0  1          0        0\n"},
      {"\nEND\n",
       "\nNEW IRREGULAR SEASTATE\n  1  9  0  0  0\nWAVE SPECTRUM WIND\n  4.0  10.0\n"
       "DIRECTION PARAMETERS\n  0.0\n" +
           vessels + "END\n"}};
  if (two_vessels) {
    edits.emplace_back("  1      0     1   1   1   0    0    0    GLOBAL  NO",
                       "  1      2     1   1   1   0    0    0    GLOBAL  NO");
  }
  return murval_edited(
      murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string.inp"), edits);
}

// kavrin and losteg on `model` and `statics` in a folder of their own;
// murval runs beside them on files of their own names, of another run's
// (`files`) or on another irregular-sea file (`irregular`).
class RefusalJob {
 public:
  RefusalJob(const std::string& model, const std::string& statics) : dir_("refusal_runs") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    ok_ = murval_run_statics(dir_) == 0;
  }
  bool ok() const { return ok_; }
  int run(const std::string& name, const std::string& input, std::string files = "",
          const std::string& irregular = "") const {
    if (files.empty()) files = name;
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << input;
    return murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {name + ".inp", name + ".prt", "model.db", "sys.db", files + "_dmp.db",
         irregular.empty() ? files + "_irr.ffi" : irregular, files + "_dyn.ffi", files + ".raf"},
        name + ".txt");
  }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }
  std::vector<std::string> lines(const std::string& leaf) const {
    return murval_lines_of(murval_read_file(dir_.path(leaf)));
  }

 private:
  TempDir dir_;
  bool ok_ = false;
};

std::string string_statics(std::string_view environment) {
  return murval_edited(
      murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp"),
      {{"  CALM", "  " + std::string(environment)}});
}

// An irregular-sea analysis of the string of `seconds` from `start` seconds
// into the series by method `itdmet`, wave and motion data `data`.
std::string irregular_input(int itdmet, double seconds, const std::string& data,
                            const std::string& start = "0.0") {
  return "MURVAL CONTROL INFORMATION 3.6\nTaut string\nIrregular sea\nAnalysis run\n"
         "  ANAL    IRRE   STRING  STORM  STAT01  IRR001  IRR001\n"
         "IRREGULAR RESPONSE ANALYSIS\n  1  " +
         std::to_string(seconds) + "  0.1  " + data + "  NONE  " + start +
         "  0\n"
         "IRREGULAR WAVE PROCEDURE\n  1  1  0  NODE  1.0  -300.0  0.0  0\n"
         "IRREGULAR TIME PARAMETERS\n  1  1024.0  0.5  0.5\n"
         "TIME DOMAIN PROCEDURE\n  " +
         std::to_string(itdmet) +
         "  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n  1  1  5  0.01  10.0  0  0  0  0\n" +
         (itdmet == 2 ? "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\n" : "") +
         "END\n";
}

// `want` stands in `lines` as consecutive lines.
bool printed_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  return std::search(lines.begin(), lines.end(), want.begin(), want.end()) != lines.end();
}

TEST(TimeLoopRefusalRuns, TwoVesselsOnTheSeaOfOneStopBeforeTheFirstStepWithStatusMinus3) {
  // The sea of the one-vessel string, generated by a first run, is taken
  // as old data by the string on two vessels.
  const RefusalJob one(string_in_irregular_sea(false), string_statics("STORM"));
  ASSERT_TRUE(one.ok());
  ASSERT_EQ(one.run("first", irregular_input(2, 5.0, "NEW  NEW")), 0);
  const RefusalJob two(string_in_irregular_sea(true), string_statics("STORM"));
  ASSERT_TRUE(two.ok());
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE(itdmet);
    const std::string name = "second" + std::to_string(itdmet);
    EXPECT_EQ(
        two.run(name, irregular_input(itdmet, 5.0, "OLD  OLD"), "", one.path("first_irr.ffi")), 3);
    const std::vector<std::string> lines = two.lines(name + ".prt");
    EXPECT_TRUE(printed_in_order(lines, {"   *** ERROR RETURN FROM ROUTINE - INIIRR - ***",
                                         "   *** AT OR NEAR LABEL 1002, IERR =   -3   ***", "",
                                         " INCONSISTENCY BETWEEN NO OF VESSELS ON FILE  =    1",
                                         " AND NO OF VESSELS GIVEN FOR THIS RUN (INPUT) =    2",
                                         " RERUN WITH CONSISTENT VESSEL INPUT"}));
    const std::string driver = itdmet == 2 ? "NONDYN" : "LINDYN";
    EXPECT_TRUE(
        printed_in_order(lines, {"   *** ERROR RETURN FROM ROUTINE - " + driver + " - ***"}));
    for (const std::string& l : two.lines(name + ".txt")) EXPECT_NE(l, kStarting);
  }
}

// The irregular-sea file at `path` with the table entry of array n
// cleared, as if the array had never been written.
void lose_array(const std::string& path, int n) {
  const int unit = INSPAR(23);
  UnitOpen how;
  how.status = kOpenOld, how.direct = true, how.formatted = false;
  how.recl_words = kRecordWords;
  unit_close(unit);
  ASSERT_EQ(unit_open(unit, path, how), 0);
  UnitCapture print(77);
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> names(40);
  std::vector<std::int32_t> table(400'000);
  int ierr = 0;
  GETKAR(unit, key, names, table, 0, ierr);
  ASSERT_EQ(ierr, 0);
  table[2 * static_cast<std::size_t>(n - 1)] = 0;
  PUTKAR(unit, key, names, table, 3, ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(unit);
}

TEST(TimeLoopRefusalRuns, ARestartReachingAKinematicsBlockTheFileLostStopsInThatStep) {
  // 5 s from 250 s into the series, samples 0.5 s apart in blocks of 512;
  // the restart goes on for 100 steps. Its step 65 takes the first sample
  // of the second block, and the block after it, which the file lost after
  // the basis run, is read with it into the buffer's second half.
  const RefusalJob job(string_in_irregular_sea(false), string_statics("STORM"));
  ASSERT_TRUE(job.ok());
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE(itdmet);
    const std::string basis = "basis" + std::to_string(itdmet);
    ASSERT_EQ(job.run(basis, irregular_input(itdmet, 5.0, "NEW  NEW", "250.0")), 0);
    lose_array(job.path(basis + "_irr.ffi"), irr_kin_block_slot(1, 2));
    const std::string restart =
        "MURVAL CONTROL INFORMATION 3.6\nTaut string\nRestart\nAnalysis run\n"
        "  REST    IRRE   STRING  STORM  STAT01  IRR001  IRR002\n"
        "RESTART PARAMETERS MURVAL\n  100  0  IRR001  1\nEND\n";
    const std::string again = "again" + std::to_string(itdmet);
    EXPECT_EQ(job.run(again, restart, basis), 2);
    const std::vector<std::string> lines = job.lines(again + ".prt");
    EXPECT_TRUE(printed_in_order(lines, {"   *** ERROR RETURN FROM ROUTINE - IRRWAV - ***",
                                         "   *** AT OR NEAR LABEL 1020, IERR =   -2   ***", "",
                                         " EMPTY KINEMATICS ARRAY ON FILE IFNIRR -",
                                         " REQUESTED ARRAY NUMBER      :       26",
                                         " AT INTEGRATION TIME STEP NO :       65"}));
    const std::string driver = itdmet == 2 ? "NONDYN" : "LINDYN";
    EXPECT_TRUE(printed_in_order(lines, {"   *** ERROR RETURN FROM ROUTINE - " + driver + " - ***",
                                         "   *** AT OR NEAR LABEL 2065, IERR =   -2   ***"}));
  }
}

TEST(TimeLoopRefusalRuns, ALinearRunOfARiserWithACrs4SegmentStopsBeforeItsArrays) {
  // The catenary riser's system file with the cross-section type of its
  // upper segment made CRS4 (code 9), as a model of that section would
  // leave it.
  const CatenaryStatics& statics = CatenaryStatics::get();
  ASSERT_EQ(statics.losteg_exit(), 0);
  const TempDir dir("crs4_linear");
  std::filesystem::copy_file(statics.system(), dir.path("sys.db"));
  {
    MurvalDatabaseWords sys(dir.path("sys.db"));
    const int words = sys.at(15, 2);  // of a segment column
    ASSERT_EQ(sys.at(26, words + 13), 1);
    sys.at(26, words + 13) = 9;
    sys.save();
  }
  std::ofstream(dir.path("job.inp"), std::ios::binary)
      << murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_linear.inp");
  EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", statics.model(), "sys.db", "job_dmp.db",
                                "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "terminal.txt"),
            1);
  const std::vector<std::string> lines = murval_lines_of(murval_read_file(dir.path("job.prt")));
  EXPECT_TRUE(printed_in_order(lines, {"   *** ERROR RETURN FROM ROUTINE - LINDYN - ***",
                                       "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***", "",
                                       "       CRS4 IS NOT ALLLOWED IN LINEAR ANLYSIS", ""}));
  for (const std::string& l : murval_lines_of(murval_read_file(dir.path("terminal.txt")))) {
    EXPECT_NE(l, kStarting);
  }
}

}  // namespace
}  // namespace tendra::test::time_loop_refusal_runs_test
