// ZINDEL under bad input, as whole runs: KAVRIN, LOSTEG and the plot maker
// on the bundled AR cable write the plot file, and ZINDEL runs scripts with
// a command that does not run (misspelt, ambiguous, a value refused, a
// macro or macro file missing, a definition that fails, a macro that starts
// itself), binary input, a command-definition file that is not ZINDEL's or
// is no definition file, and a print file, listing, macro file or display
// file named like the plot file. Each run ends with its line and its exit code (0 only when every
// command ran), and every file it only reads is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "plotting/tests/ar_cable_plot_runs.h"

namespace tendra::test::zindel_refusals_runs_test {
namespace {

using ar_cable_plot_runs::ar_cable_statics;
using ar_cable_plot_runs::read_whole;
using ar_cable_plot_runs::run_in;
using ar_cable_plot_runs::write_whole;

// Each search resumes one character after the last hit, so overlapping matches count too: "aa"
// occurs twice in "aaa". No match gives 0.
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What one run leaves for the checks. The -1 stands until run_zindel stores the real code, so a
// default value can't pass for a run that ended with 0.
struct ZindelRun {
  int exit_code = -1;
  std::string transcript;
};

// zindel in `dir` reading `input` (a file there, or a device), with the
// build tree's command definitions unless `environment` names others.
ZindelRun run_zindel(const TempDir& dir, const std::string& input,
                     const std::string& environment = "") {
  // The two -u options take effect before the assignments, so the caller's shell can't steer the
  // run, while a test may still set TENDRA_PLO_VOKA through `environment`. That text comes after
  // the fixed assignments because env applies them from left to right and the later one wins,
  // which lets a test replace GPGS_DEVICES. Both output streams land in one transcript.
  const std::string command =
      "env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" TENDRA_ZINDEL_HOME
      "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' " +
      environment + " '" TENDRA_ZINDEL_EXE "' < '" + input + "' > transcript.out 2>&1";
  ZindelRun run;
  // The run has to end before the transcript is read, since the shell writes it during the run.
  run.exit_code = run_in(dir, command);
  run.transcript = read_whole(dir.path("transcript.out"));
  return run;
}

// The AR cable's plot file, made once for the suite.
class ZindelRefusals : public ::testing::Test {
 protected:
  // The costly chain runs once for the suite, and only the bytes of its plot file are handed on.
  // The tests write these bytes into folders of their own, so none of them can spoil the file for
  // the next.
  static void SetUpTestSuite() {
    dir_ = new TempDir("zindel_refusals");
    status_ = ar_cable_statics(*dir_);
    // The plot maker starts only when the statics ended with 0. Thus status_ keeps the code of the
    // first step that failed, and SetUp sees either failure in one value.
    if (status_ == 0)
      status_ = run_in(*dir_, "'" TENDRA_PLOT_MAKER_EXE "' ar_sta.ffi ar.plo > maker.out 2>&1");
    plot_file_ = read_whole(dir_->path("ar.plo"));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // A fatal failure in SetUp keeps googletest from running the test body, so a failed chain shows
  // up as this message and not as a row of misleading transcript mismatches.
  void SetUp() override { ASSERT_EQ(status_, 0) << "the AR cable's plot file was not made"; }

  // Shared by the tests of the suite. They must be static because googletest builds a new fixture
  // object for each test. The tests only read them after the suite's set-up.
  static TempDir* dir_;
  static int status_;
  static std::string plot_file_;
};

TempDir* ZindelRefusals::dir_ = nullptr;
int ZindelRefusals::status_ = -1;
std::string ZindelRefusals::plot_file_;

// LOOP names plots.mac inside its own text, so the macro calls itself only if this text is written
// under that file name. PICTURE is the plain macro that ends by itself.
const std::string kMacros =
    ">M,PICTURE\nSELECT-PICTURE 1\n>E\n"
    ">M,LOOP\nSELECT-PICTURE 1\nEXECUTE-MACRO plots.mac LOOP\n>E\n>ENDFILE\n";

TEST_F(ZindelRefusals, ACommandThatDidNotRunEndsTheRunWithFour) {
  // An empty `lines` means that only the exit code and the untouched files are checked.
  struct Case {
    std::string what, script;
    int exit_code;
    std::vector<std::string> lines;
  };
  // Ten characters over the limit of 80 that the refusal reports.
  const std::string title(90, 'T');
  // In the two cases with a refused value, the line after it ("1" or "SHORT") is acceptable input,
  // yet the run must still end with 4: a later good value doesn't clear the failure. The last case
  // expects 0, because its message is a warning and the command did run.
  const std::vector<Case> cases = {
      {"every command runs",
       "OPEN-PLOT-FILE ar.plo\nEXECUTE-MACRO plots.mac PICTURE\nSTOP\n",
       0,
       {}},
      {"a misspelt command",
       "OPEN-PLOT-FILE ar.plo\nSELEKT-PICTURE 1\nSTOP\n",
       4,
       {" ** VOKA ERROR 128 ** ", " NO SUCH COMMAND : \"SELEKT-PICTURE\""}},
      {"an ambiguous command",
       "OPEN-PLOT-FILE ar.plo\nS-P 1\nSTOP\n",
       4,
       {" AMBIGUOUS COMMAND : \"S-P\""}},
      {"a value of the wrong type",
       "OPEN-PLOT-FILE ar.plo\nSELECT-PICTURE one\n1\nSTOP\n",
       4,
       {" SYNTAX ERROR PARAMETER NO.:  1  CORRECT USER TYPE IS : \"INTEGER\""}},
      {"a title over 80 characters",
       "OPEN-PLOT-FILE ar.plo\nDEFINE-PICTURE-TITLES 1 " + title + "\nSHORT\nSTOP\n",
       4,
       {" DESIRED LENGTH OF PARAMETER NO.:  2 IS TOO LONG, MAX IS : 80"}},
      {"a macro not on its file",
       "EXECUTE-MACRO plots.mac NOSUCH\nSTOP\n",
       4,
       {" MACRO \"NOSUCH\" NOT FOUND ON MACRO FILE \"plots.mac\""}},
      {"a macro file that does not exist",
       "EXECUTE-MACRO none.mac PICTURE\nSTOP\n",
       4,
       {" ERROR IN OPENING FILE : \"none.mac\", IOSTAT =         2"}},
      {"a definition that cannot be written",
       "DEFINE-MACRO nowhere/new.mac A\nSTOP\n",
       4,
       {" ERROR IN OPENING FILE : \"nowhere/new.mac\", IOSTAT =         2"}},
      {"a definition on the plot file",
       "DEFINE-MACRO ar.plo A\nPAGE 1\nEND-MACRO\nSTOP\n",
       4,
       {" ERROR IN OPENING FILE : \"ar.plo\", IOSTAT =      5009"}},
      {"a macro that starts itself",
       "OPEN-PLOT-FILE ar.plo\nEXECUTE-MACRO plots.mac LOOP\nSTOP\n",
       4,
       {" TOO MANY MACROS STARTED FROM MACROS IN A ROW :101  MAX IS :100",
        " MACRO \"LOOP\" OF FILE \"plots.mac\" NOT STARTED, THE MACRO RUNNING ENDED"}},
      {"the input ending inside a command",
       "OPEN-PLOT-FILE ar.plo\nSELECT-PICTURE\n",
       4,
       {"*** ERROR DETECTED WHEN READING COMMAND"}},
      {"REMOTE-PLOT before a picture is selected",
       "OPEN-PLOT-FILE ar.plo\nREMOTE-PLOT\nSTOP\n",
       0,
       {"*   WARNING IN RETURN FROM ROUTINE -PSECMD- JERR =   3",
        "    NO PICTURE IS SELECTED, PERFORM COMMAND SELECT-PICTURE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so no macro, display list or transcript of an earlier case can
    // satisfy a check.
    TempDir dir("zindel_refused");
    write_whole(dir.path("ar.plo"), plot_file_);
    write_whole(dir.path("plots.mac"), kMacros);
    write_whole(dir.path("script.in"), c.script);
    const ZindelRun run = run_zindel(dir, "script.in");
    EXPECT_EQ(run.exit_code, c.exit_code) << run.transcript;
    // Only runs that should succeed are searched for "ERROR". The REMOTE-PLOT case passes this
    // although it prints a message, since that line says WARNING.
    if (c.exit_code == 0) {
      EXPECT_EQ(count_of(run.transcript, "ERROR"), 0) << run.transcript;
    }
    // A message may follow the prompt on its line.
    for (const std::string& line : c.lines)
      EXPECT_NE(run.transcript.find(line + "\n"), std::string::npos) << line << "\n"
                                                                     << run.transcript;
    // Compared in full after every case, also after the one that names ar.plo as its macro file
    // and would overwrite it if the definition were accepted.
    EXPECT_EQ(read_whole(dir.path("ar.plo")), plot_file_);
    EXPECT_EQ(read_whole(dir.path("plots.mac")), kMacros);
    // The macro that starts itself drew 101 pictures, not a full disk.
    EXPECT_LT(std::filesystem::file_size(dir.path("log-meta.dat")), 20'000'000u);
  }
}

TEST_F(ZindelRefusals, BinaryInputEndsAfterAFewMessagesWithFour) {
  struct Case {
    std::string what, input;
    std::vector<std::string> lines;
  };
  // The fixed seed and the standard's exact definition of mt19937 give the same noise on every
  // run, so a failure can be repeated.
  std::mt19937 random(93);
  // Long enough to reach the limit of unreadable lines: a line end comes about once in 256 bytes,
  // which makes some 1170 lines against the 100 allowed.
  std::string noise(300000, ' ');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  TempDir dir("zindel_binary");
  write_whole(dir.path("noise.in"), noise);
  // /dev/zero never reaches an end, so the first case finishes only if the program gives up by
  // itself. The second does have line ends and tests the count of bad lines instead.
  const std::vector<Case> cases = {
      {"zero bytes without line ends",
       "/dev/zero",
       {" READ ERROR FROM FILE, UNIT =  5, IOSTAT =      5006"}},
      {"random bytes",
       "noise.in",
       {" TOO MANY UNREADABLE LINES IN A ROW : 100 - THE REST OF THE INPUT IS IGNORED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZindelRun run = run_zindel(dir, c.input);
    // Only the start of the transcript is shown on failure, since it may hold long runs of
    // unprintable bytes.
    EXPECT_EQ(run.exit_code, 4) << run.transcript.substr(0, 2000);
    for (const std::string& line : c.lines)
      EXPECT_NE(run.transcript.find("\n" + line + "\n"), std::string::npos) << line;
    // The bound shows that the messages stay few and do not grow with the input: the noise alone
    // is three times this size.
    EXPECT_LT(run.transcript.size(), 100'000u);
  }
  EXPECT_EQ(read_whole(dir.path("noise.in")), noise);
}

TEST_F(ZindelRefusals, ADefinitionFileThatIsNotZindelsEndsTheStart) {
  struct Case {
    std::string what, file;
    int exit_code;
    std::vector<std::string> lines;
  };
  const std::string source = std::string(TENDRA_EXAMPLES_DIR) + "/../etc/zindel.vokasrc";
  // The two files fail at different depths. The sample can be read but has 11 commands in place of
  // 28, which ends with 6; the source text is refused while it is being read, which ends with 3.
  const std::vector<Case> cases = {
      {"another program's definitions",
       TENDRA_VOKA_SAMPLE,
       6,
       {"      " TENDRA_VOKA_SAMPLE " defines 11 commands, not the 28 of ZINDEL",
        "*** ERROR DETECTED WHEN INITIATING THE VOKA COMMAND SYSTEM"}},
      {"the definitions' source text",
       source,
       3,
       {" *** FATAL VOKA ERROR 121 ***", " TOO MANY COMMANDS IN COMMAND SET :***  MAX IS :256"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("zindel_definitions");
    // These are the real files and not copies in the run folder, so their bytes are taken before
    // the run for the comparison after it.
    const std::string before = read_whole(c.file);
    write_whole(dir.path("script.in"), "STOP\n");
    const ZindelRun run = run_zindel(dir, "script.in", "TENDRA_PLO_VOKA='" + c.file + "'");
    EXPECT_EQ(run.exit_code, c.exit_code) << run.transcript;
    for (const std::string& line : c.lines)
      EXPECT_NE(run.transcript.find("\n" + line + "\n"), std::string::npos) << line << "\n"
                                                                            << run.transcript;
    EXPECT_EQ(read_whole(c.file), before);
  }
}

TEST_F(ZindelRefusals, APrintListingOrDisplayFileNamedLikeThePlotFileLeavesIt) {
  {
    TempDir dir("zindel_print");
    write_whole(dir.path("ar.plo"), plot_file_);
    // OUTPUT-FILE takes its name in upper case.
    write_whole(dir.path("AR.PLO"), plot_file_);
    // The order matters. The print file is refused while ar.plo is not yet open, so its content
    // alone must protect it. The plot file is then opened and listed, which proves that it is
    // still readable, before OUTPUT-FILE tries the upper-case name.
    write_whole(dir.path("script.in"),
                "OPEN-PRINT-FILE ar.plo\nOPEN-PLOT-FILE ar.plo\nLIST-FILE-CONTENT PL\n"
                "OUTPUT-FILE ar.plo\nSTOP\n");
    const ZindelRun run = run_zindel(dir, "script.in");
    EXPECT_EQ(run.exit_code, 4) << run.transcript;
    for (const std::string line :
         {"    ar.plo HOLDS BINARY DATA: IT IS NOT REPLACED BY THE PRINT FILE",
          "    OPENING OF PRINT FILE FAILED JERR =  -1", "   1: STATIC CONFIGURATION",
          " ERROR IN OPENING FILE : \"AR.PLO\", IOSTAT =      5009"})
      EXPECT_NE(run.transcript.find(line), std::string::npos) << line << "\n" << run.transcript;
    EXPECT_EQ(read_whole(dir.path("ar.plo")), plot_file_);
    EXPECT_EQ(read_whole(dir.path("AR.PLO")), plot_file_);
  }
  {
    // The display device's list is log-meta.dat in the run folder.
    TempDir dir("zindel_display");
    // The plot bytes lie under the display list's name before the program starts, so setting up
    // the device meets a file that it must not replace.
    write_whole(dir.path("log-meta.dat"), plot_file_);
    write_whole(dir.path("script.in"), "OPEN-PLOT-FILE log-meta.dat\nSTOP\n");
    const ZindelRun run = run_zindel(dir, "script.in");
    EXPECT_EQ(run.exit_code, 8) << run.transcript;
    for (const std::string line :
         {" *** GRAPHICS KIT: log-meta.dat holds binary data: it is not replaced by a device's "
          "output",
          "    SETTING DISPLAY-DEVICE FAILED JERR =  -1"})
      EXPECT_NE(run.transcript.find("\n" + line + "\n"), std::string::npos) << line << "\n"
                                                                            << run.transcript;
    EXPECT_EQ(read_whole(dir.path("log-meta.dat")), plot_file_);
  }
}

TEST_F(ZindelRefusals, APlotFileAndDeviceFileWithoutWritePermissionAreRead) {
  TempDir dir("zindel_read_only");
  write_whole(dir.path("ar.plo"), plot_file_);
  // A copy, because its permissions are changed below and the shared device file must keep its
  // own.
  write_whole(dir.path("devices"), read_whole(TENDRA_GPGS_DEVICES));
  // permissions() replaces the whole mode by default, so the owner's write permission is gone as
  // well. An open that asks for writing would then be refused to an ordinary user.
  std::filesystem::permissions(dir.path("ar.plo"), std::filesystem::perms::owner_read);
  std::filesystem::permissions(dir.path("devices"), std::filesystem::perms::owner_read);
  write_whole(dir.path("script.in"), "OPEN-PLOT-FILE ar.plo\nSELECT-PICTURE 2\nSTOP\n");
  // This GPGS_DEVICES comes later on the env command line than the one run_zindel sets, and so the
  // read-only copy is used.
  const ZindelRun run = run_zindel(dir, "script.in", "GPGS_DEVICES='" + dir.path("devices") + "'");
  EXPECT_EQ(run.exit_code, 0) << run.transcript;
  EXPECT_EQ(count_of(run.transcript, "ERROR"), 0) << run.transcript;
  EXPECT_EQ(read_whole(dir.path("ar.plo")), plot_file_);
}

}  // namespace
}  // namespace tendra::test::zindel_refusals_runs_test
