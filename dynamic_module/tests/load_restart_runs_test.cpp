// Restarts of nonlinear runs whose loads change in time, each against one
// run over the whole time: the taut string of the fixtures with thermal and
// pressure expansion, whose segment length, temperature or internal
// pressure changes over a window that the restart cuts in two, on a time
// step that single precision does not hold; the catenary riser in a current
// whose file gives its first profile only after the restart; the string's
// mid node fixed and released by boundary changes at and after the restart
// point; a cable hauled in and paid out by its winch, whose point passes
// nodes before and after the restart point; a riser with imported flow,
// whose restart reads the file its input names again. A restart of
// imported flow that does not name the file stops before its first step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::load_restart_runs_test {
namespace {

constexpr int kVelocities = 146, kDisplacements = 147, kElementResults = 157, kElementData = 30,
              kWinchValues = 311;
constexpr int kCurrentLevels = 53, kCurrentDirections = 54, kCurrentSpeeds = 55,
              kCurrentStore = 200;

// kavrin and losteg on `model` and `statics` in a folder of their own;
// murval runs beside them.
class RestartJob {
 public:
  RestartJob(const std::string& model, const std::string& statics) : dir_("load_restarts") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    ok_ = murval_run_statics(dir_) == 0;
  }
  bool ok() const { return ok_; }
  void write(const std::string& leaf, const std::string& text) const {
    std::ofstream(dir_.path(leaf), std::ios::binary) << text;
  }
  // A murval run with the dump and result files <files>_dmp.db, ... (the
  // run's own by default).
  int run(const std::string& name, const std::string& input, std::string files = "") const {
    if (files.empty()) files = name;
    write(name + ".inp", input);
    return murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {name + ".inp", name + ".prt", "model.db", "sys.db", files + "_dmp.db", files + "_irr.ffi",
         files + "_dyn.ffi", files + ".raf"},
        name + ".txt");
  }
  template <class T>
  std::vector<T> dumped(const std::string& files, int n) const {
    return murval_dumped<T>(dir_.path(files + "_dmp.db"), n);
  }
  std::vector<std::string> lines(const std::string& leaf) const {
    return murval_lines_of(murval_read_file(dir_.path(leaf)));
  }
  std::vector<std::string> print(const std::string& name) const { return lines(name + ".prt"); }

 private:
  TempDir dir_;
  bool ok_ = false;
};

// The restart by `steps` more steps of the run of system, environment and
// static run `ids` whose identifier is `basis`.
std::string restart_input(const std::string& header, const std::string& ids,
                          const std::string& basis, int steps) {
  return "MURVAL CONTROL INFORMATION 3.6\n" + header + "\nRestart\nAnalysis run\n" +
         "  REST    REGU   " + ids + "  NOIRR   RST002\n" + "RESTART PARAMETERS MURVAL\n  " +
         std::to_string(steps) + "  0  " + basis + "  1\nEND\n";
}

// Array n of two dumps agree to `relative` of the larger's largest value,
// which must exceed `moved`.
template <class T>
void expect_same(const RestartJob& job, const std::string& restarted, const std::string& whole,
                 int n, double relative, double moved) {
  const std::vector<T> got = job.dumped<T>(restarted, n), want = job.dumped<T>(whole, n);
  ASSERT_EQ(got.size(), want.size()) << "array " << n;
  double size = 0.0, diff = 0.0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    size = std::max(size, std::abs(static_cast<double>(want[i])));
    diff = std::max(diff, std::abs(static_cast<double>(got[i]) - static_cast<double>(want[i])));
  }
  EXPECT_GT(size, moved) << "array " << n;
  EXPECT_LE(diff, relative * size) << "array " << n;
}

// The taut string with thermal and pressure expansion, main riser line 1
// over its line and its second support on vessel 1, which stays where it is.
std::string expanding_string() {
  return murval_edited(
      murval_string_on_vessel(40, "MAIN RISER LINE\n  1  1\n  0.8  1  0.0  0.0  0.0\n"),
      {{"  1       20.0         0.0           0.0",
        "  1       20.0         1.0E-4        1.0E-6"}});
}

// A nonlinear run of the string: `steps` steps of 0.05 s (the motionless
// vessel's period divided into them) with the given groups.
std::string string_input(int steps, const std::string& groups) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nTime-domain loads\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   TDL001\n"
     << "REGULAR WAVE ANALYSIS\n  1  " << steps << "  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << steps * 0.05
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  0.2  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << groups << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  return in.str();
}

TEST(LoadRestartRuns, ARestartGoesOnWithTheSegmentTemperatureAndPressureChangesOfItsBasisRun) {
  // 12 s in one run, or 10 s and a restart for 40 more steps; each change
  // ramps from 1 s to 11 s, ending inside the restart on a step that 0.05 s
  // in single precision would miss.
  const RestartJob job(
      expanding_string(),
      murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp"));
  ASSERT_TRUE(job.ok());
  struct Case {
    std::string name, group;
  };
  const std::vector<Case> cases = {
      {"segment", "TIME DOMAIN LOADING\nSEGV 1\n  1  1  1.0  11.0  0.005\n"},
      {"temperature", "TIME DOMAIN LOADING\nTEMP 1\n  1  ALL  ALL  1.0  11.0  25.0\n"},
      {"pressure", "TIME DOMAIN LOADING\nPRES 1\n  1  1.0  11.0  1000.0  0.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(job.run(c.name + "_whole", string_input(240, c.group)), 0);
    ASSERT_EQ(job.run(c.name, string_input(200, c.group)), 0);
    ASSERT_EQ(job.run(c.name + "_again",
                      restart_input("Taut string", "STRING  CALM   STAT01", "TDL001", 40), c.name),
              0);
    const std::vector<std::string> lines = job.print(c.name + "_again");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " YOU MAY RESTART THIS RUN STARTING WITH TIME STEP        241"),
              lines.end());
    // The string's ends are held: its stretch moves it little, while the
    // change of its axial force is what the loads make.
    expect_same<double>(job, c.name, c.name + "_whole", kDisplacements, 1e-9, 1e-8);
    expect_same<double>(job, c.name, c.name + "_whole", kVelocities, 1e-9, 0.0);
    expect_same<double>(job, c.name, c.name + "_whole", kElementResults, 1e-9, 1.0);
    expect_same<double>(job, c.name, c.name + "_whole", kElementData, 1e-12, 1.0);
  }
}

TEST(LoadRestartRuns, ARestartAppliesTheBoundaryChangesOfItsBasisRunAsOneRunDoes) {
  // The string's mid node under a transverse force of 0.1 kN, fixed and
  // released by boundary changes; 8 s in one run, or 5 s and a restart for
  // 60 more steps. A change due in the step after the basis run's end is
  // applied by the basis run's final pass and again by the restart's first
  // step; the others fall after the restart point, the last 0.5 s before
  // the end.
  const RestartJob job(
      expanding_string(),
      murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp"));
  ASSERT_TRUE(job.ok());
  const auto change = [](const std::string& time, const std::string& codes) {
    return "  " + time + "\n  1  1  21  0\n  " + codes + "\n";
  };
  const std::string fix = "0  1  1  1  0  0  0", free = "0  0  0  0  0  0  0";
  struct Case {
    std::string name, changes;
  };
  const std::vector<Case> cases = {
      {"at_the_end", "BOUN 2\n" + change("0.0", fix) + change("5.05", free)},
      {"after", "BOUN 2\n" + change("0.0", fix) + change("6.0", free)},
      {"fixed_after", "BOUN 2\n" + change("5.5", fix) + change("7.5", free)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string groups =
        "DYNAMIC NODAL FORCES\n  1  NOFILE\n"
        "  1  1  21  2  GLOBAL  1  0.0  1.0E5  0.1  0.0  0.0\n"
        "TIME DOMAIN LOADING\n" + c.changes;
    ASSERT_EQ(job.run(c.name + "_whole", string_input(160, groups)), 0);
    ASSERT_EQ(job.run(c.name, string_input(100, groups)), 0);
    ASSERT_EQ(job.run(c.name + "_again",
                      restart_input("Taut string", "STRING  CALM   STAT01", "TDL001", 60), c.name),
              0);
    // The released node swings about the string's deflection, 6 cm.
    expect_same<double>(job, c.name, c.name + "_whole", kDisplacements, 1e-9, 0.01);
    expect_same<double>(job, c.name, c.name + "_whole", kVelocities, 1e-9, 1e-3);
    expect_same<double>(job, c.name, c.name + "_whole", kElementResults, 1e-9, 1.0);
  }
}

TEST(LoadRestartRuns, ARestartReadsTheCurrentFileOnFromWhereItsBasisRunStopped) {
  // The catenary riser in its regular wave and the model's current for 20 s,
  // or for 10 s and a restart for 80 more steps. The file's first profile
  // is that of 15 s: until then the current goes from the static profile
  // towards it, in the restart as in the basis run.
  const std::string examples = TENDRA_EXAMPLES_DIR;
  const RestartJob job(murval_read_file(examples + "/catenary_riser.inp"),
                       murval_edited(murval_read_file(examples + "/catenary_riser_static.inp"),
                                     {{"\n  0       0                       1.0",
                                       "\n  0       1                       1.0"}}));
  ASSERT_TRUE(job.ok());
  job.write("cur.dat",
            "2\n3 15.0\n0.0 2.0 0.0\n0.0 1.0 -100.0\n0.0 0.2 -300.0\n"
            "3 25.0\n90.0 2.0 0.0\n90.0 1.0 -150.0\n90.0 0.2 -300.0\n");
  const auto input = [&](int periods) {
    return murval_edited(
        murval_read_file(examples + "/catenary_riser_nonlinear.inp"),
        {{"  2     80      1      1\n", "  " + std::to_string(periods) + "     80      1      1\n"},
         // Iterated well below the agreement asked of the two states, so
         // that a step converging in one iteration more or fewer cannot
         // set them apart.
         {"  1       1     10          1.0E-6", "  1       1     10          1.0E-10"},
         {"\nEND\n", "\nDYNAMIC CURRENT VARIATION\ncur.dat\nEND\n"}});
  };
  ASSERT_EQ(job.run("whole", input(2)), 0);
  ASSERT_EQ(job.run("basis", input(1)), 0);
  ASSERT_EQ(
      job.run("again", restart_input("Catenary riser", "CATRIS  STORM  STAT01", "REG002", 80),
              "basis"),
      0);
  expect_same<double>(job, "basis", "whole", kDisplacements, 1e-9, 1.0);
  expect_same<double>(job, "basis", "whole", kVelocities, 1e-9, 1e-3);
  for (const int n : {kCurrentLevels, kCurrentDirections, kCurrentSpeeds, kCurrentStore}) {
    expect_same<float>(job, "basis", "whole", n, 0.0, 0.1);
  }
}

// The lines of a restart that stops before its first step, and its exit.
void expect_refused(const RestartJob& job, int exit_code, const std::string& name) {
  EXPECT_EQ(exit_code, 1);
  const std::vector<std::string> lines = job.print(name);
  const std::vector<std::string> refusal = {
      "", " *** The restart input must name the flow-data file of the basis run", "",
      "   *** ERROR RETURN FROM ROUTINE - NONDYN - ***",
      "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), refusal.begin(), refusal.end()), lines.end());
  for (const std::string& l : job.lines(name + ".txt")) {
    EXPECT_NE(l, "Starting time domain simulation...");
  }
}

TEST(LoadRestartRuns, ARestartOfImportedFlowReadsTheFileItsInputNamesToWhereItsBasisRunStopped) {
  // The hanging riser with fluid coming into its lowest 20 m and flowing
  // there; 20 s in one run, or 10 s and a restart for 50 more steps, whose
  // input names the flow-data file again. The file is read a set a step:
  // sets close before the restart point leave the basis run reading the set
  // after it, which the restart must read alike. A restart that does not
  // name the file stops before its first step: the name belonged to the
  // basis run's process.
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  const RestartJob job(
      murval_read_file(fixtures + "/hanging_riser.inp"),
      murval_edited(murval_read_file(fixtures + "/taut_string_static.inp"),
                    {{"Taut string", "Hanging riser"}, {"  1       STRING", "  1       RISER "}}));
  ASSERT_TRUE(job.ok());
  job.write("flow.dat",
            "Fluid in the lowest 20 m\nTIME 1.0\n1 4 0.0 0.0\nTIME 6.0\n1 4 10.0 0.0\n"
            "TIME 8.0\n1 4 10.0 1.0\nTIME 9.0\n1 4 8.0 2.0\nTIME 14.0\n1 4 5.0 2.0\n"
            "TIME 100.0\n1 4 5.0 2.0\nEND\n");
  const auto input = [](int steps) {
    std::ostringstream in;
    in << "MURVAL CONTROL INFORMATION 3.6\nHanging riser\nInternal flow\nAnalysis run\n"
       << "  ANAL    REGU   RISER   CALM   STAT01  NOIRR   FLO001\n"
       << "REGULAR WAVE ANALYSIS\n  1  " << steps << "  0  2\n"
       << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << steps * 0.2
       << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
       << "REGWAV PRINT OPTIONS\n  0  0  0\n"
       << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.0\n"
       << "  2  1  5  0.01  0.0  0  0  0  1\n"
       << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
       << "IMPORT FLOW DATA\n  0 REPL flow.dat\nEND\n";
    return in.str();
  };
  // The restart's parameters open its time-domain section (change option
  // 1) for the flow group.
  const std::string again =
      murval_edited(restart_input("Hanging riser", "RISER   CALM   STAT01", "FLO001", 50),
                    {{"  50  0  FLO001", "  50  1  FLO001"}});
  ASSERT_EQ(job.run("whole", input(100)), 0);
  ASSERT_EQ(job.run("flow", input(50)), 0);
  ASSERT_EQ(job.run("again",
                    murval_edited(again, {{"\nEND\n", "\nIMPORT FLOW DATA\n  0 REPL flow.dat\nEND\n"}}),
                    "flow"),
            0);
  expect_same<double>(job, "flow", "whole", kDisplacements, 1e-9, 1e-3);
  expect_same<double>(job, "flow", "whole", kVelocities, 1e-9, 1e-4);
  expect_same<double>(job, "flow", "whole", kElementResults, 1e-9, 1.0);

  ASSERT_EQ(job.run("unnamed", input(50)), 0);
  expect_refused(
      job,
      job.run("unnamed_again",
              restart_input("Hanging riser", "RISER   CALM   STAT01", "FLO001", 50), "unnamed"),
      "unnamed_again");
}

TEST(LoadRestartRuns, ARestartGoesOnWithTheWinchesOfItsBasisRun) {
  // The cable of the fixtures on its fixed winch, its anchor on vessel 1,
  // its elements 5 m long; 40 s in one run, or 20 s and a restart for 400
  // more steps. The winch reaches its speed of 0.5 m/s at 10 s: hauling in,
  // its point passes a node at 15 s, before the restart point, and two more
  // after it; hauling in until 16 s and paying out from 22 s to 30 s, it
  // passes a node before the restart and reverses at 26 s, after it.
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  const RestartJob job(murval_edited(murval_read_file(fixtures + "/winch_cable.inp"),
                                     {{"  2      1     1       0     0       0     0",
                                       "  2      1     1       1     0       0     0"},
                                      {"  1      0     1   1   1   0    0    0    GLOBAL  NO",
                                       "  1      1     1   1   1   0    0    0    GLOBAL  NO"},
                                      {"  2  0.0  0.0  0.0\n",
                                       "  2  0.0  0.0  0.0\n  1  NONE  0.0  0.0  -100.1  0.0\n"}}),
                       murval_read_file(fixtures + "/winch_cable_static.inp"));
  ASSERT_TRUE(job.ok());
  struct Case {
    std::string name, runs;
  };
  const std::vector<Case> cases = {
      {"haul", "WINC 1\n  1  0.0  60.0  -0.5\n"},
      {"haul_pay", "WINC 2\n  1  0.0  16.0  -0.5\n  1  22.0  30.0  0.5\n"},
  };
  const auto input = [](int steps, const std::string& runs) {
    return murval_edited(string_input(steps, "TIME DOMAIN LOADING\n" + runs),
                         {{"Taut string", "Winch cable"}, {"STRING", "ARCAB "}});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(job.run(c.name + "_whole", input(800, c.runs)), 0);
    ASSERT_EQ(job.run(c.name, input(400, c.runs)), 0);
    ASSERT_EQ(job.run(c.name + "_again",
                      restart_input("Winch cable", "ARCAB   CALM   STAT01", "TDL001", 400), c.name),
              0);
    expect_same<double>(job, c.name, c.name + "_whole", kDisplacements, 1e-9, 3.0);
    expect_same<double>(job, c.name, c.name + "_whole", kVelocities, 1e-9, 1e-3);
    expect_same<double>(job, c.name, c.name + "_whole", kElementResults, 1e-9, 1.0);
    // The nominal lengths at the winch point, and the winch's length,
    // speed and length rates.
    expect_same<double>(job, c.name, c.name + "_whole", kElementData, 1e-12, 1.0);
    expect_same<double>(job, c.name, c.name + "_whole", kWinchValues, 1e-9, 1.0);
  }
}

}  // namespace
}  // namespace tendra::test::load_restart_runs_test
