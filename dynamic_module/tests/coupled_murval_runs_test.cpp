// Whole murval data checks of a model with one coupled body: the catenary
// riser's system file with the body tables of one body added, or the system
// file of LOSTEG's data check of a coupled AR model, and the coupling files
// of the body fixture named on standard input after murval's own files. The
// eigenvalue analysis sets the bodies up and completes; the nonlinear
// time-domain analysis prepares the bodies and stops at the riser's vessel
// table, the linear one stops in the set-up because a coupled model has
// none.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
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

TEST(CoupledMurvalRuns, TimeDomainDataChecksStopInOrAfterTheBodySetUp) {
  struct Case {
    const char* kind;
    const char* ifnini;
    std::vector<std::string> lines;  // of the print file
    const char* terminal;            // a line of the terminal file
    const char* stop;                // the routine whose failure ends the read
  };
  const Case cases[] = {
      {"regular",
       "ifnini.vekta",
       {"     == PREPARATION OF TIME DOMAIN SIMULATION =="},
       " - 3 Files open for MURVAL",
       "INPFIL"},
      {"linear",
       "ifnini.vekta",
       {"Linear dynamic analysis not applicable for coupled analysis",
        "   *** AT OR NEAR LABEL 1331, IERR =   -5   ***"},
       " - 3 Files open for MURVAL",
       "SYSFIL"},
      {"regular",
       "absent.vekta",
       {"   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***"},
       " - 1 Files open for MURVAL",
       "SYSFIL"},
  };
  for (const Case& c : cases) {
    const CoupledRun run(c.kind, c.ifnini);
    EXPECT_NE(run.exit_code(), 0) << c.kind;
    for (const std::string& l : c.lines) {
      EXPECT_TRUE(run.printed("job.prt", l)) << c.kind << ": " << l << "\n" << run.text("job.prt");
    }
    EXPECT_TRUE(run.printed("job.prt", "   *** ERROR RETURN FROM ROUTINE - " + std::string(c.stop) + " - ***"))
        << c.kind << "\n" << run.text("job.prt");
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

// One murval data check on the system file of LOSTEG's coupled data check,
// in a directory of its own: the bundled input of `kind` for the AR model
// in calm water with `edits`, the coupling files of `fixture`, `files`
// (name, text) beside them and `env` set.
class ChainRun {
 public:
  ChainRun(std::string_view kind, const CouplingFixture& fixture,
           const std::vector<std::pair<std::string, std::string>>& edits,
           const std::vector<std::pair<std::string, std::string>>& files = {},
           const std::vector<std::string>& env = {})
      : dir_("coupled_chain") {
    const CoupledStatics& statics = CoupledStatics::get();
    std::filesystem::copy_file(statics.path("model.db"), dir_.path("model.db"));
    std::filesystem::copy_file(statics.path("sys.db"), dir_.path("sys.db"));
    EXPECT_EQ(write_coupling_files(fixture, dir_.path("ifnini.vekta"), dir_.path("ifnpre.vekta"),
                                   dir_.path("ifntsf.ffi")),
              0);
    for (const auto& [name, text] : files) std::ofstream(dir_.path(name), std::ios::binary) << text;
    MurvalEdits all = {{"CATRIS", "ARBODY"}, {"STORM ", "CALM  "}};
    all.insert(all.end(), edits.begin(), edits.end());
    std::ofstream(dir_.path("job.inp"), std::ios::binary)
        << murval_edited(coupled_data_check(kind), all);
    exit_ = murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db", "job_irr.ffi", "job_dyn.ffi",
         "job.raf", "ifnini.vekta", "ifnpre.vekta", "ifntsf.ffi"},
        "terminal.txt", env);
  }
  int exit_code() const { return exit_; }
  std::string print() const { return murval_read_file(dir_.path("job.prt")); }
  std::string terminal() const { return murval_read_file(dir_.path("terminal.txt")); }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  bool printed(std::string_view line, std::string_view leaf = "job.prt") const {
    const std::vector<std::string> lines = murval_lines_of(murval_read_file(dir_.path(leaf)));
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Lines `lines` stand one after the other in the file.
  bool printed_block(const std::vector<std::string>& lines, std::string_view leaf = "job.prt") const {
    const std::vector<std::string> all = murval_lines_of(murval_read_file(dir_.path(leaf)));
    return std::search(all.begin(), all.end(), lines.begin(), lines.end()) != all.end();
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

// The whole chain: murval data checks on the system file of LOSTEG's coupled
// data check, with the three coupling files of `fixture`. The eigenvalue
// analysis and the nonlinear regular-wave analysis complete; the other
// time-domain analyses and faulty body systems stop in the body set-up with
// their lines.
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
  // The body's motions come from the body model, not from the vessel RAOs.
  const std::pair<std::string, std::string> no_rao{"  5     80      1      1",
                                                   "  5     80      1      0"};
  const std::vector<Case> cases = {
      {"eigenvalues",
       "eigen",
       {},
       {},
       true,
       {"     !   Initial condition is successfully read from :                       !",
        "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"}},
      {"nonlinear",
       "regular",
       {},
       {no_rao},
       true,
       {"     == PREPARATION OF TIME DOMAIN SIMULATION ==",
        "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"}},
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
    const ChainRun run(c.kind, c.fixture, c.edits);
    if (c.completes) {
      EXPECT_EQ(run.exit_code(), 0) << run.terminal() << run.print();
    } else {
      EXPECT_NE(run.exit_code(), 0);
      EXPECT_TRUE(run.printed("   *** ERROR RETURN FROM ROUTINE - SYSFIL - ***")) << run.print();
    }
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << l << "\n" << run.print();
  }
}

// A column-organised series file: a head among comment lines, then `rows`
// rows of first.size() values, row k (from 0) holding first[j] + k * (j + 1).
std::string series_file(int rows, float samp, const std::vector<float>& first) {
  std::string text = "' series of the coupled runs\n" + std::to_string(first.size()) + "\n' rows\n" +
                     std::to_string(rows) + "\n" +
                     Line().F(samp, 8, 4).str() + "\n' x y z rx ry rz\n";
  for (int k = 0; k < rows; ++k) {
    Line l;
    for (std::size_t j = 0; j < first.size(); ++j) l.F(first[j] + static_cast<float>(k * (j + 1)), 12, 4);
    text += l.str() + "\n";
  }
  return text;
}

// The body time-series file as the run left it, read by this process.
class SeriesFileReadBack {
 public:
  explicit SeriesFileReadBack(const std::string& path) : mfp_(800) {
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    unit_close(kUnit);
    EXPECT_EQ(unit_open(kUnit, path, how), 0);
    int ierr = 0;
    GETKAR(kUnit, key_, names_, mfp_, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  ~SeriesFileReadBack() { unit_close(kUnit); }
  SeriesFileReadBack(const SeriesFileReadBack&) = delete;
  SeriesFileReadBack& operator=(const SeriesFileReadBack&) = delete;
  int arrays() const { return key_[0]; }
  // Array n of the file; empty when it is not stored.
  std::vector<float> array(int n) {
    if (mfp_[static_cast<std::size_t>(2 * n - 2)] <= 0) return {};
    std::vector<float> v(static_cast<std::size_t>(std::max(mfp_[static_cast<std::size_t>(2 * n - 1)], 0)));
    int ierr = 0;
    GETRAR(kUnit, mfp_, v, n, 1, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return v;
  }

 private:
  static constexpr int kUnit = 18;
  static constexpr int kPrint = 77;
  UnitCapture print_{kPrint};
  std::array<std::int32_t, 10> key_{};
  std::array<std::string, 1> names_;
  std::vector<std::int32_t> mfp_;
};

// Coupled nonlinear data checks with a force series and a motion series of
// the body on files and fluctuating wind: the preparation reads and echoes
// both series, warns that the motions start away from the body's position,
// and stores the series in blocks on the body time-series file, which a
// second process reads back: the force series as given (its file has the
// body time step), the motion series with its rotations in radians. Columns
// beyond the body's six degrees of freedom are not stored (they would
// overwrite the next series).
TEST(CoupledMurvalRuns, TimeDomainDataChecksPrepareSeriesAndWind) {
  const CoupledStatics& statics = CoupledStatics::get();
  ASSERT_EQ(statics.exit_code(), 0) << statics.report();
  CouplingFixture f;
  f.force_series = "force.txt";
  f.motion_series = "motion.txt";
  f.wind_kind = 2;
  // Force rows at the body time step 0.5; motions at 0.25, resampled, the
  // first x 1 m off the body's 50 m.
  const std::string motion = series_file(40, 0.25F, {51.0F, 0.0F, 0.0F, 0.573F, -1.146F, 17.19F});
  const struct {
    const char* kind;
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<float> force;  // first row
  } runs[] = {{"regular", {{"  5     80      1      1", "  5     80      1      0"}}, {1, 2, 3, 4, 5, 6}},
              {"irregular", {}, {1, 2, 3, 4, 5, 6, 7, 8}}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.kind);
    const ChainRun run(r.kind, f, r.edits,
                       {{"force.txt", series_file(10, 0.5F, r.force)}, {"motion.txt", motion}});
    EXPECT_EQ(run.exit_code(), 0) << run.terminal() << run.print();
    EXPECT_TRUE(run.printed_block({"     ===========================================",
                                   "     == PREPARATION OF TIME DOMAIN SIMULATION =="}))
        << run.print();
    EXPECT_TRUE(run.printed_block(
        {"", "     Force time series read from file: force.txt",
         "     Number of samples:      10     Time step:  0.500000    ", ""}))
        << run.print();
    EXPECT_TRUE(run.printed_block(
        {"", "     Motion time series read from file: motion.txt",
         "     Number of samples:      40     Time step:  0.250000    ", ""}))
        << run.print();
    const std::vector<std::string> warning = {
        "",
        "     *** WARNING",
        "     Body  1. Position at t=0. read from file with motions",
        "     differs from position read from \"sys-file\". IDOF =  1",
        "     Position read from file with motions will be used.",
        ""};
    EXPECT_TRUE(run.printed_block(warning)) << run.print();
    EXPECT_TRUE(run.printed_block(warning, "terminal.txt")) << run.terminal();

    // Force series 8 to 13 (first block at the series number), motions 20
    // to 25; each of eight blocks counted in the key.
    SeriesFileReadBack back(run.path("ifntsf.ffi"));
    EXPECT_EQ(back.arrays(), 12 * 8);
    EXPECT_TRUE(back.array(14).empty());
    for (int j = 0; j < 6; ++j) {
      const std::vector<float> force = back.array(8 + j);
      ASSERT_EQ(force.size(), 512U) << j;
      for (int k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ(force[static_cast<std::size_t>(k)], 1.0F + static_cast<float>(j + k * (j + 1))) << j;
      EXPECT_EQ(force[10], 0.0F) << j;
    }
    // Every other motion sample at the body time step 0.5 s.
    const std::vector<float> x = back.array(20);
    EXPECT_FLOAT_EQ(x[0], 51.0F);
    EXPECT_FLOAT_EQ(x[3], 51.0F + 6.0F);
    const std::vector<float> yaw = back.array(25);
    EXPECT_NEAR(yaw[0], 17.19F * 0.01745329F, 1.0E-6F);
    EXPECT_NEAR(yaw[2], (17.19F + 4.0F * 6.0F) * 0.01745329F, 1.0E-5F);
  }
}

// Bad coupled set-ups stop the preparation with their lines: an external
// link without QUENBAR_PATH, then with it but without a Java runtime for the
// HLA bridge;
// a wind spectrum without a filter; a series file with time step 0 or 101
// values a row; body time-series blocks of no length.
TEST(CoupledMurvalRuns, TimeDomainPreparationRefusals) {
  const CoupledStatics& statics = CoupledStatics::get();
  ASSERT_EQ(statics.exit_code(), 0) << statics.report();
  CouplingFixture link, wind, series, nbuf;
  link.link_wanted = 1;
  wind.wind_kind = 4;
  series.force_series = "force.txt";
  nbuf.nbuf = 0;
  std::string wide = "101\n1\n0.5\n";
  for (int k = 0; k < 101; ++k) wide += " 1.0";
  wide += "\n";
  struct Case {
    const char* what;
    CouplingFixture fixture;
    std::string file;  // force.txt
    std::vector<std::string> env;
    std::vector<std::string> lines;  // of the print file
    int label;                       // of INTPRP's report, 0 for none
    std::string terminal = {};       // the start of a terminal line
    std::string reason = {};         // a line of the failure's report on standard error
  };
  const std::vector<Case> cases = {
      {"link, no path", link, "", {"-u", "QUENBAR_PATH"},
       {"     QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET"}, 0, "",
       "QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET"},
      // The program's own bridge start, which finds no Java runtime.
      {"link", link, "", {"QUENBAR_PATH=/opt/quenbar/lib", "JAVA_HOME=/opt/no-java"},
       {"     QUENBAR_PATH = /opt/quenbar/lib"}, 800,
       "\nJNI ERROR: initHLAAmbassador - /opt/no-java/lib/server/libjvm.so",
       "*** ERROR - the Java HLA bridge for the link to the external simulator cannot be started "
       "from QUENBAR_PATH /opt/quenbar/lib"},
      // The bridge starts, and no simulator listens on the body system's
      // host and port (localhost, 4711).
      {"link, no simulator", link, "",
       {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR,
        "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"},
       {}, 800, "",
       "*** ERROR - the link to the external simulator on host localhost, port  4711, cannot be "
       "opened"},
      {"wind kind 4", wind, "", {}, {}, 700, "",
       "*** ERROR - wind condition   1 of the body system has wind spectrum kind   4"},
      {"time step 0", series, series_file(3, 0.0F, {0, 0, 0, 0, 0, 0}), {},
       {" *** ERROR. Illegal input", "       Time step         =     0.00"}, 400},
      {"101 values", series, wide, {},
       {"      Parameter NCMAX  = 100", "      Parameter NSREAD = 101 NOT allowed"}, 400},
      {"no block length", nbuf, "", {},
       {"     *** Body time-series block length NBUF =       0 - must be above 0"}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, std::string>> files;
    if (!c.file.empty()) files.emplace_back("force.txt", c.file);
    const ChainRun run("regular", c.fixture, {{"  5     80      1      1", "  5     80      1      0"}},
                       files, c.env);
    EXPECT_NE(run.exit_code(), 0);
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << l << "\n" << run.print();
    const bool reported = run.printed(" *** ERROR RETURN FROM ROUTINE - INTPRP");
    EXPECT_EQ(reported, c.label != 0) << run.print();
    if (c.label != 0) {
      EXPECT_TRUE(run.printed(Line().A(" *** AT OR NEAR LABEL ").I(c.label, 4).A(", IERR =   -1   ***").str()))
          << run.print();
    }
    EXPECT_TRUE(run.printed("   *** ERROR RETURN FROM ROUTINE - QAVREA - ***")) << run.print();
    if (!c.terminal.empty()) {
      EXPECT_NE(run.terminal().find(c.terminal), std::string::npos) << run.terminal();
    }
    if (!c.reason.empty()) {
      // Standard error follows what the program wrote to standard output.
      const std::string terminal = run.terminal();
      const std::size_t failed = terminal.find(" *** MURVAL FAILED, EXIT CODE ");
      ASSERT_NE(failed, std::string::npos) << terminal;
      EXPECT_NE(terminal.find("\n     " + c.reason + "\n", failed), std::string::npos) << terminal;
    }
  }
}

// A nonlinear analysis, not a data check, on the system file of LOSTEG's
// coupled data check: the file holds no static state to start from, and the
// run stops at the first array of it with its number, before any step.
TEST(CoupledMurvalRuns, AnAnalysisOnADataChecksSystemFileStopsForTheMissingStaticState) {
  const CoupledStatics& statics = CoupledStatics::get();
  ASSERT_EQ(statics.exit_code(), 0) << statics.report();
  const ChainRun run(
      "regular", CouplingFixture{},
      {{"  5     80      1      1", "  5     80      1      0"}, {"  DATA  ", "  ANAL  "}});
  EXPECT_EQ(run.exit_code(), 1) << run.terminal() << run.print();
  EXPECT_TRUE(run.printed_block(
      {" *** NONDYN: NO STATIC STATE ON THE SYSTEM FILE - ARRAY   39 DISTOT HOLDS         0 OF"
       "       132 VALUES",
       "     A DATA CHECK OR A FAILED RUN OF  L O S T E G  STORES NO STATIC STATE:",
       "     RUN  L O S T E G  TO THE END OF ITS STATIC ANALYSIS FIRST", "",
       "   *** ERROR RETURN FROM ROUTINE - NONDYN - ***"}))
      << run.print();
  EXPECT_FALSE(
      run.printed("   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"));
}

}  // namespace
}  // namespace tendra::test::coupled_murval_runs_test
