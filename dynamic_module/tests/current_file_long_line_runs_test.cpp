// A file that the analysis reads after the input, the dynamic current
// variation file of a nonlinear murval run (kavrin, losteg and murval each in
// a process of its own, on the bundled catenary riser with its current in
// the statics). A level of a profile standing past the card's column 260
// would read as a level at z = 0 without a word: the run ends as the line is
// read, naming the file and the line. The same profile continued after an
// "&" gives the run of the profile on short lines.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::current_file_long_line_runs_test {
namespace {

// The catenary riser with its current in the static analysis, once.
class Statics {
 public:
  static const Statics& get() {
    static const Statics job;
    return job;
  }
  const TempDir& dir() const { return dir_; }
  bool ran() const { return kavrin_ == 0 && losteg_ == 0; }

 private:
  Statics() : dir_("long_line_current_statics") {
    const std::string examples = TENDRA_EXAMPLES_DIR;
    kavrin_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE,
                                 {examples + "/catenary_riser.inp", "kavrin.prt", "model.db"},
                                 "kavrin.txt");
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << murval_edited(
        murval_read_file(examples + "/catenary_riser_static.inp"),
        {{"\n  0       0                       1.0", "\n  0       1                       1.0"}});
    losteg_ = murval_run_program(
        dir_, TENDRA_LOSTEG_EXE,
        {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"}, "losteg.txt");
  }
  TempDir dir_;
  int kavrin_ = -1, losteg_ = -1;
};

// The bundled nonlinear run with the current following cur.dat, which holds
// `profiles`; the exit code, the print file and the dumped array `n`.
struct CurrentRun {
  explicit CurrentRun(const std::string& profiles) : dir("long_line_current") {
    const Statics& statics = Statics::get();
    EXPECT_TRUE(statics.ran());
    std::ofstream(dir.path("job.inp"), std::ios::binary) << murval_edited(
        murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_nonlinear.inp"),
        {{"\nEND\n", "\nDYNAMIC CURRENT VARIATION\ncur.dat\nEND\n"}});
    std::ofstream(dir.path("cur.dat"), std::ios::binary) << profiles;
    exit_code = murval_run_program(
        dir, TENDRA_MURVAL_EXE,
        {"job.inp", "job.prt", statics.dir().path("model.db"), statics.dir().path("sys.db"),
         "job_dmp.db", "job_irr.ffi", "job_dyn.ffi", "job.raf"},
        "terminal.txt");
    print = murval_read_file(dir.path("job.prt"));
  }
  std::vector<float> dumped_profile(int n) const {
    return murval_dumped<float>(dir.path("job_dmp.db"), n);
  }
  TempDir dir;
  int exit_code = -1;
  std::string print;
};

// Twice the speeds from 1 s on, the middle level sinking by 50 m until
// 1000 s; the second profile's middle level written after `how`.
std::string profiles(const std::string& how) {
  return "2\n3 1.0\n0.0 2.0 0.0\n0.0 1.0 -100.0\n0.0 0.2 -300.0\n"
         "3 1000.0\n90.0 2.0 0.0\n90.0 1.0" +
         how + "-150.0\n90.0 0.2 -300.0\n";
}

TEST(CurrentFileLongLineRuns, ALevelPastTheCardEndsTheRunAndOneContinuedReadsAsTheShortLine) {
  const CurrentRun cut(profiles(std::string(260, ' ')));
  EXPECT_EQ(cut.exit_code, 3) << cut.print;
  // The title-less file: the count, then a profile of four lines; the
  // second profile's middle level is line 8.
  EXPECT_NE(cut.print.find("/cur.dat, line 8:"), std::string::npos) << cut.print;
  EXPECT_NE(cut.print.find("the line is longer than 260 characters"), std::string::npos);

  const CurrentRun shortline(profiles(" "));
  ASSERT_EQ(shortline.exit_code, 0) << shortline.print;
  const CurrentRun continued(profiles(" &\n   "));
  ASSERT_EQ(continued.exit_code, 0) << continued.print;
  // At 20 s the middle level is -100 - 50 f, f = 19/999, as the short
  // line gives it.
  const double f = 19.0 / 999.0;
  const std::vector<float> level = continued.dumped_profile(53);
  ASSERT_GE(level.size(), 3U);
  EXPECT_NEAR(level[1], -100.0 - 50.0 * f, 1e-4);
  EXPECT_EQ(level, shortline.dumped_profile(53));
  EXPECT_EQ(continued.dumped_profile(55), shortline.dumped_profile(55));
}

}  // namespace
}  // namespace tendra::test::current_file_long_line_runs_test
