// Whole runs of murval on the system file of a losteg run that stored no
// static state: a static analysis whose equilibrium iterations failed, one
// whose catenary start failed, and a data check. kavrin and losteg write
// the files of the bundled catenary riser (or its edited copy), each in a
// process of its own; every analysis of murval on such a file ends with
// exit code 1 and a message that names the cause, and a data check of
// murval takes a data check's file as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::failed_static_runs_test {
namespace {

constexpr int kStaticFailed = 6;
constexpr int kMurvalFailed = 1;

std::string example(std::string_view leaf) {
  std::string path = TENDRA_EXAMPLES_DIR "/";
  path += leaf;
  return murval_read_file(path);
}

// kavrin on `model`, then losteg on `statics`, in a folder of their own.
class Statics {
 public:
  Statics(const std::string& model, const std::string& statics) : dir_("failed_statics") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    kavrin_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                                 "kavrin.txt");
    losteg_ = murval_run_program(
        dir_, TENDRA_LOSTEG_EXE,
        {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"}, "losteg.txt");
  }
  int kavrin_exit() const { return kavrin_; }
  int losteg_exit() const { return losteg_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::string report() const {
    return murval_read_file(dir_.path("kavrin.txt")) + murval_read_file(dir_.path("losteg.prt"));
  }

 private:
  TempDir dir_;
  int kavrin_ = -1, losteg_ = -1;
};

// The bundled static input with one load step of one iteration to an
// accuracy no step reaches.
std::string failing_iterations() {
  return murval_edited(example("catenary_riser_static.inp"),
                       {{"  10     20     1.0E-5", "  1      1      1.0E-12"}});
}

// The bundled input as a data check.
std::string data_check() {
  return murval_edited(example("catenary_riser_static.inp"),
                       {{"  1       CATRIS  1", "  0       CATRIS  1"}});
}

// The riser 100 m long: too short to reach from its lower to its upper end,
// so no catenary start is found.
std::string riser_too_short() {
  return murval_edited(example("catenary_riser.inp"), {{"60     320.0", "60     100.0"}});
}

// One murval run on `input` against the files of `statics`.
class Murval {
 public:
  Murval(const Statics& statics, const std::string& input) : dir_("failed_murval") {
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    exit_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", statics.path("model.db"),
                                statics.path("sys.db"), "dmp.db", "irr.ffi", "dyn.ffi", "job.raf"},
                               "terminal.txt");
  }
  int exit_code() const { return exit_; }
  std::string print() const { return murval_read_file(dir_.path("job.prt")); }
  bool printed(std::string_view line) const {
    for (const std::string& l : murval_lines_of(print())) {
      if (l == line) return true;
    }
    return false;
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

constexpr std::string_view kNotCompleted = "     L O S T E G  ANALYSIS NOT SUCCESSFULLY COMPLETED";
constexpr std::string_view kCompleted =
    "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---";

// The displacements of the riser's 222 nodes, six values a node.
std::string no_static_state(std::string_view routine) {
  return " *** " + std::string(routine) +
         ": NO STATIC STATE ON THE SYSTEM FILE - ARRAY   39 DISTOT HOLDS         0 OF      1332"
         " VALUES";
}

TEST(FailedStaticRuns, EveryAnalysisRefusesASystemFileWithoutStaticState) {
  const Statics failed(example("catenary_riser.inp"), failing_iterations());
  const Statics no_start(riser_too_short(), example("catenary_riser_static.inp"));
  const Statics checked(example("catenary_riser.inp"), data_check());
  ASSERT_EQ(failed.kavrin_exit(), 0);
  ASSERT_EQ(no_start.kavrin_exit(), 0);
  ASSERT_EQ(checked.kavrin_exit(), 0);
  EXPECT_EQ(failed.losteg_exit(), kStaticFailed) << failed.report();
  EXPECT_EQ(no_start.losteg_exit(), kStaticFailed) << no_start.report();
  EXPECT_EQ(checked.losteg_exit(), 0) << checked.report();

  struct Static {
    const char* what;
    const Statics& files;
    // The lines SYSFIL prints after its report, or none when it accepts
    // the file and the analysis finds no static state in it.
    std::vector<std::string> refusal;
  };
  const std::vector<Static> statics = {
      {"failed iterations",
       failed,
       {std::string(kNotCompleted), "     ICMET =       -3 (ERROR INDICATOR FROM LOSTEG)    "}},
      {"failed catenary start",
       no_start,
       {std::string(kNotCompleted), "     ICMET =        0 (ERROR INDICATOR FROM LOSTEG)    "}},
      {"data check", checked, {}},
  };
  struct Analysis {
    const char* input;
    const char* routine;
  };
  const Analysis analyses[] = {{"catenary_riser_eigen.inp", "NATFRE"},
                               {"catenary_riser_linear.inp", "LINDYN"},
                               {"catenary_riser_nonlinear.inp", "NONDYN"}};
  for (const Static& s : statics) {
    for (const Analysis& a : analyses) {
      SCOPED_TRACE(std::string(s.what) + ", " + a.input);
      const Murval run(s.files, example(a.input));
      EXPECT_EQ(run.exit_code(), kMurvalFailed) << run.print();
      for (const std::string& line : s.refusal) EXPECT_TRUE(run.printed(line)) << run.print();
      if (s.refusal.empty()) {
        EXPECT_TRUE(run.printed(no_static_state(a.routine))) << run.print();
      }
      EXPECT_FALSE(run.printed(kCompleted));
    }
  }
  // A data check of the dynamic input reads the data check's system file.
  const Murval dynamic_check(checked, example("catenary_riser_regular.inp"));
  EXPECT_EQ(dynamic_check.exit_code(), 0) << dynamic_check.print();
  EXPECT_TRUE(dynamic_check.printed(kCompleted)) << dynamic_check.print();
}

}  // namespace
}  // namespace tendra::test::failed_static_runs_test
