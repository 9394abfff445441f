// Whole murval data checks of a model with one coupled body: the catenary
// riser's system file with the body tables of one body added, or the system
// file of LOSTEG's data check of a coupled AR model, and the coupling files
// of the body fixture named on standard input after murval's own files. The
// eigenvalue analysis sets the bodies up and completes; the time-domain
// analyses stop in the set-up, the nonlinear one at the bodies' time-domain
// preparation, the linear one because a coupled model has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"
#include "bodies/coupling_file_writer.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::coupled_murval_runs_test {
namespace {

// A bundled input as a data check.
std::string coupled_data_check(std::string_view kind) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser_").append(kind).append(".inp");
  std::string text = murval_read_file(path);
  const std::size_t at = text.find("  ANAL  ");
  if (at != std::string::npos) text.replace(at, 8, "  DATA  ");
  return text;
}

// One run in a directory of its own: the coupled system file, the coupling
// files (ifnini named `ifnini`, so that a missing one can be asked for), the
// print file job.prt and the terminal file terminal.txt.
class CoupledRun {
 public:
  CoupledRun(std::string_view kind, const std::string& ifnini = "ifnini.vekta") : dir_("coupled") {
    const CatenaryStatics& statics = CatenaryStatics::get();
    EXPECT_EQ(statics.losteg_exit(), 0);
    murval_coupled_system_file(statics.system(), dir_.path("sys.db"), statics.model(), 1);
    EXPECT_EQ(write_coupling_files(CouplingFixture{}, dir_.path("ifnini.vekta"),
                                   dir_.path("ifnpre.vekta"), dir_.path("ifntsf.ffi")),
              0);
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << coupled_data_check(kind);
    exit_ = murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {"job.inp", "job.prt", statics.model(), "sys.db", "job_dmp.db", "job_irr.ffi",
         "job_dyn.ffi", "job.raf", ifnini, "ifnpre.vekta", "ifntsf.ffi"},
        "terminal.txt");
  }
  int exit_code() const { return exit_; }
  bool printed(std::string_view leaf, std::string_view line) const {
    for (const std::string& l : murval_lines_of(murval_read_file(dir_.path(leaf)))) {
      if (l == line) return true;
    }
    return false;
  }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }

 private:
  TempDir dir_;
  int exit_ = -1;
};

TEST(CoupledMurvalRuns, EigenvalueDataCheckSetsUpTheBodiesAndCompletes) {
  const CoupledRun run("eigen");
  ASSERT_EQ(run.exit_code(), 0) << run.text("terminal.txt") << run.text("job.prt");
  EXPECT_TRUE(run.printed("terminal.txt", " - 3 Files open for MURVAL"));
  for (const char* line :
       {"     !   Initial condition is successfully read from :                       !",
        "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"}) {
    EXPECT_TRUE(run.printed("job.prt", line)) << line << "\n" << run.text("job.prt");
  }
}

TEST(CoupledMurvalRuns, TimeDomainDataChecksStopInTheBodySetUp) {
  struct Case {
    const char* kind;
    const char* ifnini;
    std::vector<std::string> lines;  // of the print file
    const char* terminal;            // a line of the terminal file
  };
  const Case cases[] = {
      {"regular",
       "ifnini.vekta",
       {" INTPRP not available yet", "   *** ERROR RETURN FROM ROUTINE - QAVREA - ***",
        "   *** AT OR NEAR LABEL 2001, IERR =   -1   ***"},
       " - 3 Files open for MURVAL"},
      {"linear",
       "ifnini.vekta",
       {"Linear dynamic analysis not applicable for coupled analysis",
        "   *** AT OR NEAR LABEL 1331, IERR =   -5   ***"},
       " - 3 Files open for MURVAL"},
      {"regular",
       "absent.vekta",
       {"   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***"},
       " - 1 Files open for MURVAL"},
  };
  for (const Case& c : cases) {
    const CoupledRun run(c.kind, c.ifnini);
    EXPECT_NE(run.exit_code(), 0) << c.kind;
    for (const std::string& l : c.lines) {
      EXPECT_TRUE(run.printed("job.prt", l)) << c.kind << ": " << l << "\n" << run.text("job.prt");
    }
    EXPECT_TRUE(run.printed("job.prt", "   *** ERROR RETURN FROM ROUTINE - SYSFIL - ***"))
        << c.kind;
    EXPECT_TRUE(run.printed("terminal.txt", c.terminal)) << c.kind << "\n"
                                                         << run.text("terminal.txt");
  }
}

// LOSTEG's data check of the coupled AR fixture (kavrin, then losteg with
// the body system's initial-condition file), made once: its model database
// and system file.
class CoupledStatics {
 public:
  static const CoupledStatics& get() {
    static const CoupledStatics made;
    return made;
  }
  int exit_code() const { return exit_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::string report() const {
    return murval_read_file(dir_.path("kavrin.prt")) + murval_read_file(dir_.path("losteg.txt")) +
           murval_read_file(dir_.path("losteg.prt"));
  }

 private:
  CoupledStatics() : dir_("coupled_statics") {
    std::string model = TENDRA_STATIC_FIXTURE_DIR;
    model.append("/coupled_ar.inp");
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << murval_read_file(model);
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << "LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n"
           "0 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nCALM\n"
           "STATIC CONDITION INPUT\n0 1 1.0 1 1\nCOMPUTATIONAL PROCEDURE\nFEM\n"
           "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n10 50 1.0E-6\nVOLU\nDISP\nEND\n";
    EXPECT_EQ(write_coupling_files(CouplingFixture{}, dir_.path("ifnini.vekta"), "", ""), 0);
    exit_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                               "kavrin.txt");
    if (exit_ == 0) {
      exit_ = murval_run_program(
          dir_, TENDRA_LOSTEG_EXE,
          {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi", "ifnini.vekta"},
          "losteg.txt");
    }
  }
  TempDir dir_;
  int exit_ = -1;
};

// The whole chain: murval data checks on the system file of LOSTEG's coupled
// data check, with the three coupling files of `fixture`. The eigenvalue
// analysis completes; the time-domain ones and faulty body systems stop in
// the body set-up with their lines.
TEST(CoupledMurvalRuns, DataChecksOnTheSystemFileOfLostegsCoupledDataCheck) {
  const CoupledStatics& statics = CoupledStatics::get();
  ASSERT_EQ(statics.exit_code(), 0) << statics.report();
  CouplingFixture no_sea, flagged, version;
  no_sea.selected_irregular = 0;
  flagged.error_flag = -1;
  version.version = {3, 6, 100};
  struct Case {
    const char* what;
    const char* kind;  // of the bundled input
    CouplingFixture fixture;
    std::vector<std::pair<std::string, std::string>> edits;
    bool completes;
    std::vector<std::string> lines;  // of the print file
  };
  const std::pair<std::string, std::string> dt{"  1      300.0  0.1   NEW",
                                               "  1      300.0  0.12  NEW"};
  const std::vector<Case> cases = {
      {"eigenvalues",
       "eigen",
       {},
       {},
       true,
       {"     !   Initial condition is successfully read from :                       !",
        "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"}},
      {"nonlinear", "regular", {}, {}, false, {" INTPRP not available yet"}},
      {"linear",
       "linear",
       {},
       {},
       false,
       {"Linear dynamic analysis not applicable for coupled analysis"}},
      {"no irregular sea",
       "irregular",
       no_sea,
       {},
       false,
       {"No irregular wave condition is selected",
        "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***"}},
      {"time step", "irregular", {}, {dt}, false, {"       SHOULD BE AN INTEGER"}},
      {"error flag",
       "eigen",
       flagged,
       {},
       false,
       {"     *** ERROR FLAG ON INIFIL, JOB ABORTED ***"}},
      {"version",
       "eigen",
       version,
       {},
       false,
       {"     !   run  5-SEP-2012 14:07  by LOSTEG V-------- linked 24-DEC-2011  9:30 !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir("coupled_chain");
    std::filesystem::copy_file(statics.path("model.db"), dir.path("model.db"));
    std::filesystem::copy_file(statics.path("sys.db"), dir.path("sys.db"));
    ASSERT_EQ(write_coupling_files(c.fixture, dir.path("ifnini.vekta"), dir.path("ifnpre.vekta"),
                                   dir.path("ifntsf.ffi")),
              0);
    std::string input = coupled_data_check(c.kind);
    std::vector<std::pair<std::string, std::string>> edits = {{"CATRIS", "ARBODY"},
                                                              {"STORM ", "CALM  "}};
    edits.insert(edits.end(), c.edits.begin(), c.edits.end());
    for (const auto& [from, to] : edits) {
      const std::size_t at = input.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      input.replace(at, from.size(), to);
    }
    std::ofstream(dir.path("job.inp"), std::ios::binary) << input;
    const int exit =
        murval_run_program(dir, TENDRA_MURVAL_EXE,
                           {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db", "job_irr.ffi",
                            "job_dyn.ffi", "job.raf", "ifnini.vekta", "ifnpre.vekta", "ifntsf.ffi"},
                           "terminal.txt");
    const std::string print = murval_read_file(dir.path("job.prt"));
    if (c.completes) {
      EXPECT_EQ(exit, 0) << murval_read_file(dir.path("terminal.txt")) << print;
    } else {
      EXPECT_NE(exit, 0);
      EXPECT_NE(print.find("   *** ERROR RETURN FROM ROUTINE - SYSFIL - ***"), std::string::npos)
          << print;
    }
    const std::vector<std::string> printed = murval_lines_of(print);
    for (const std::string& l : c.lines) {
      EXPECT_NE(std::find(printed.begin(), printed.end(), l), printed.end()) << l << "\n" << print;
    }
  }
}

}  // namespace
}  // namespace tendra::test::coupled_murval_runs_test
