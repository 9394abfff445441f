// Whole runs of murval after kavrin and losteg on the bundled catenary
// riser: the bundled eigenvalue analysis completes, the bundled inputs run
// as data checks leave the golden print, key-results
// and terminal files of tests/golden (dates, clock times and CPU seconds
// masked; TENDRA_UPDATE_GOLDEN=1 writes them afresh), inputs with warnings
// only complete, inputs that must fail do so with their messages and a
// non-zero exit code, and every run ends with the error stack or the
// completion message, the key-results END line and the CPU-time log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/run_times_mask.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::murval_program_test {
namespace {

// A1 of a data check of an eigenvalue analysis with version `version`.
std::string control_group(std::string_view version, std::string_view codes = "DATA EIGE") {
  // The last card carries the run type and the analysis section from `codes`, then the
  // identifiers. CATRIS, STORM and STAT01 have to match those stored by the static run: with
  // STAT02 in their place a run ends with an identifier mismatch and exit code 1. Callers pass
  // other codes to reach other sections, for example "DATA REGU" or "DATA IRRE", or a refused run
  // type such as "4 EIGE".
  return "MURVAL CONTROL INFORMATION " + std::string(version) +
         "\nCatenary riser\nDynamic input\nTest\n" + std::string(codes) +
         " CATRIS STORM STAT01 NOIRR RES001\n";
}

// These are the two groups that an eigenvalue run reports as mandatory when they are left out, so
// the cases below can add them or drop them as one block. The text starts without a newline and
// ends with one, so it can stand directly before or after control_group().
const std::string kEigenGroups =
    "FREE VIBRATION OPTIONS\n10 10\n0.0 0.0 0.0\nEIGENVALUE PRINT OPTIONS\n10 5 0\n";

// `text` with `from` replaced by `to` where given (the text must hold it).
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  // Without this early return an empty `from` would be found at position 0 and `to` would be
  // inserted at the front of the text.
  if (from.empty()) return text;
  // Only the first occurrence is replaced, so `from` has to hold enough of its card, blanks
  // included, to be unique up to that point.
  const std::size_t at = text.find(from);
  // A missing `from` fails the test here, at its cause, when a bundled example has been edited.
  // The check is non-fatal because ASSERT macros cannot be used in a function that returns a
  // value. The guard on the next line is therefore needed: replace() at npos would throw.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The bundled input examples/catenary_riser_<kind>.inp, with `from`
// replaced by `to` where given.
std::string bundled_input(std::string_view kind, std::string_view from = {},
                          std::string_view to = {}) {
  // The edit goes through replaced(), so an input that no longer holds the expected card fails the
  // calling test instead of running unedited.
  return replaced(murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_" +
                                   std::string(kind) + ".inp"),
                  from, to);
}

// A bundled input as a data check: its run code DATA, whatever it was.
std::string data_check(std::string_view kind, std::string_view from = {},
                       std::string_view to = {}) {
  // The caller's edit is made first, so its `from` must match the file as bundled, with the
  // original run code still in it.
  std::string text = bundled_input(kind, from, to);
  const std::size_t at = text.find("  ANAL  ");
  // Both codes are 8 characters with their blanks, so the columns of the card stay where they
  // were. An input without "  ANAL  " is left alone, as with the regular example, which is bundled
  // with DATA already.
  if (at != std::string::npos) text.replace(at, 8, "  DATA  ");
  return text;
}

// Lines of a file of the run with the run times and the run's identification
// date and time masked, and the directory of the model database and system
// file as "<statics>/", trailing blanks then dropped.
std::vector<std::string> golden_view(const MurvalRun& run, std::string_view leaf) {
  std::string text = masked_run_times(run.text(leaf));
  // The label with its dots is kept through group 1, and only the two six-digit numbers change.
  // The mask has the same width as what it replaces, so the rest of the line does not shift.
  text = std::regex_replace(text, std::regex(R"((DATE AND TIME \.+: +)\d{6}  \d{6})"),
                            "$1YYMMDD  HHMMSS");
  const std::string model = CatenaryStatics::get().model();
  // The slash is kept in the directory because the replacement text "<statics>/" ends with one
  // too.
  const std::string dir = model.substr(0, model.rfind('/') + 1);
  std::vector<std::string> lines = murval_lines_of(text);
  for (std::string& l : lines) {
    const std::size_t at = l.find(dir);
    // Lines without the directory keep their trailing blanks, which the golden comparison
    // therefore still checks.
    if (at == std::string::npos) continue;
    l.replace(at, dir.size(), "<statics>/");
    // The amount of padding after a path can depend on the length of the directory, which differs
    // between runs, so it is dropped on these lines. The line holds at least "<statics>/", so the
    // search finds a non-blank character.
    l.erase(l.find_last_not_of(' ') + 1);
  }
  return lines;
}

// Compares line by line with a golden file. In update mode the file is written first and then read
// back through the same path, so an updating run compares the output with itself and shows nothing
// about its correctness; the changed golden files have to be read by a person.
void expect_murval_golden(const std::vector<std::string>& got, const std::string& name) {
  const std::string golden = std::string(TENDRA_DYNAMIC_GOLDEN_DIR) + "/" + name;
  const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
  // Only the exact value "1" turns updating on; an empty value or "0" compares as usual.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden);
    for (const std::string& l : got) out << l << "\n";
  }
  const std::vector<std::string> want = murval_lines_of(murval_read_file(golden));
  // A fatal failure leaves this helper only, not the test that called it, so the remaining files
  // of a run are still compared.
  ASSERT_FALSE(want.empty()) << "missing golden file " << golden;
  EXPECT_EQ(got.size(), want.size()) << golden;
  // The loop stops at the shorter of the two, so a run with extra or lost lines still shows where
  // the first difference lies, besides the size mismatch above.
  for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) {
    EXPECT_EQ(got[k], want[k]) << golden << " line " << k + 1;
  }
}

TEST(MurvalBundledDataChecks, LeaveTheGoldenFiles) {
  for (const char* kind : {"eigen", "regular"}) {
    const MurvalRun run(data_check(kind));
    // Stopping here also keeps the output of a failed run from being written over the golden files
    // in update mode.
    ASSERT_EQ(run.exit_code(), 0) << kind;
    const std::string stem = std::string("catenary_riser_") + kind;
    expect_murval_golden(golden_view(run, "job.prt"), stem + ".prt");
    expect_murval_golden(golden_view(run, "job.kvx"), stem + ".kvx");
    expect_murval_golden(golden_view(run, "terminal.txt"), stem + ".txt");
  }
}

// Two kinds of warning are covered: input values that the program corrects itself, and a legal
// value that it only advises against. Neither may change the exit code or suppress the completion
// message.
TEST(MurvalWarnings, InputsWithWarningsOnlyComplete) {
  // NEVAL -4 becomes 0, the eigenvalues to print follow it down, and MAXNIV
  // left out becomes 2 x 0 + 8.
  const MurvalRun eigen(replaced(data_check("eigen", "  10     10\n", "  -4     10\n"),
                                 "   1   5   0   0.0   40\n", "\n"));
  EXPECT_EQ(eigen.exit_code(), 0);
  EXPECT_TRUE(
      eigen.printed("   NO OF EIGENVALUES TO BE CALCULATED .:    0    "
                    "** WARNING : MODIFIED INPUT **          "));
  EXPECT_TRUE(eigen.printed("   MAXNIV - MAX NO OF LANCZOS VECTORS .:    8"));
  EXPECT_TRUE(
      eigen.printed("   NO OF EIGENVALUES TO BE PRINTED ....:    0"
                    "** WARNING : MODIFIED INPUT **          "));
  EXPECT_TRUE(eigen.printed("   *** WARNING FROM ROUTINE - INPDYN -      ***"));

  // The regular example is a data check as bundled, so it needs no data_check(). 49 steps per
  // period is the largest value below the recommended minimum of 50.
  const MurvalRun regular(bundled_input("regular", "  5     80 ", "  5     49 "));
  EXPECT_EQ(regular.exit_code(), 0);
  const int steps = regular.print_position("   NO OF TIME STEPS PER PERIOD ........:     49   ");
  ASSERT_GE(steps, 0);
  EXPECT_EQ(regular.print_position("   WARNING: Very few time steps per period, "), steps + 1);
  EXPECT_EQ(regular.print_position("   recommended minimum 50"), steps + 2);
  // The start-up procedure shows the same 49, so the value is used as given and not raised to the
  // recommended minimum.
  EXPECT_TRUE(regular.printed("     No of time steps in start-up proced.:           49"));

  for (const MurvalRun* run : {&eigen, &regular}) {
    EXPECT_TRUE(run->printed(
        "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"));
  }
}

// Each case feeds a short input built from the helpers and names the exit code and some of the
// printed lines. The exit code follows the outermost routine's IERR, not the first one reported:
// for version 3.1 the inner routine reports -6, the outer one -2, and the run exits with 2. IERR
// -999 ends as 255.
TEST(MurvalBadRuns, EachStopsWithItsMessageAndANonZeroExitCode) {
  struct Case {
    const char* name;
    std::string input;
    int exit_code;
    std::vector<std::string> lines;
  };
  // In the first case both groups are valid but in the wrong order. The two version cases differ
  // in their notes: 2.7 must list the changes since 2.7 and also those since 3.0. The two 255
  // cases differ in cause, an identifier card that matches no group and an input that stops before
  // END, but end at the same label.
  const std::vector<Case> cases = {
      {"first group not A1",
       kEigenGroups + control_group("3.6") + "END\n",
       1,
       {"   FIRST DATA GROUP MUST BE : MURV  CONT  INFO  ",
        "   *** ERROR RETURN FROM ROUTINE - INPDYN - ***",
        "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***",
        "   *** ERROR RETURN FROM ROUTINE - MURVAL - ***",
        "   *** AT OR NEAR LABEL   80, IERR =   -1   ***"}},
      {"version 3.1",
       control_group("3.1") + kEigenGroups + "END\n",
       2,
       {"   INPUT FILE VERSION .................: 3.1       PLEASE UPDATE YOUR INPUT",
        "   *** AT OR NEAR LABEL  906, IERR =   -6   ***",
        "   *** AT OR NEAR LABEL    1, IERR =   -2   ***"}},
      {"version 2.7",
       control_group("2.7") + kEigenGroups + "END\n",
       2,
       {"   INPUT FILE VERSION .................: 2.7       PLEASE UPDATE YOUR INPUT",
        "   Please note the following changes in the MURVAL input file since version 2.7:",
        "   Please note the following changes in the MURVAL input file since version 3.0:"}},
      {"mandatory groups missing",
       control_group("3.6") + "END\n",
       2,
       {"   ** ERROR INPUT : MANDATORY DATA GROUP FREE  VIBR  OPTI    IS NOT GIVEN",
        "   ** ERROR INPUT : MANDATORY DATA GROUP EIGE  PRIN  OPTI    IS NOT GIVEN",
        "   *** AT OR NEAR LABEL 1200, IERR =   -2   ***"}},
      {"identifier card unknown",
       control_group("3.6") + "FREE VIBRATION OPTION\n",
       255,
       {"   *** AT OR NEAR LABEL  300, IERR = -999   ***"}},
      {"input without END",
       control_group("3.6"),
       255,
       {"   *** AT OR NEAR LABEL  300, IERR = -999   ***"}},
      {"run code refused",
       control_group("3.6", "4 EIGE") + "END\n",
       2,
       {"   CODE FOR RUN TYPE ..................:    4  ** ERROR INPUT **",
        "    Legal range is     -1 -      2", "   *** AT OR NEAR LABEL  902, IERR =   -1   ***"}},
  };
  for (const Case& c : cases) {
    const MurvalRun run(c.input);
    EXPECT_EQ(run.exit_code(), c.exit_code) << c.name;
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << c.name << ": " << l;
    // The CPU-time log and the END line of the key results are checked for failing runs as well,
    // because a run that stops on an error still has to finish its files.
    EXPECT_TRUE(run.printed("    CPU TIME LOG SECONDS  - M U R V A L -   ")) << c.name;
    const std::vector<std::string> kvx = murval_lines_of(run.text("job.kvx"));
    // back() on an empty vector is undefined, so this check is fatal. It ends the whole test, and
    // the cases after it are not run.
    ASSERT_FALSE(kvx.empty()) << c.name;
    EXPECT_EQ(kvx.back().substr(0, 3), "END") << c.name;
  }
}

// Each case makes one change to an otherwise valid input, so the messages can be traced to that
// change alone. The failures reach different depths, from the reader of a single group to the
// checks made after all input is read.
TEST(MurvalBadRuns, FaultsOfTheBundledRegularRunStopItWithTheirMessages) {
  struct Case {
    const char* name;
    std::string input;
    int exit_code;
    std::vector<std::string> lines;
  };
  // Ten characters more than the 80 that the file name may have.
  const std::string long_name(90, 'x');
  // Visualisation storage is checked in analysis runs only.
  std::string visualised_analysis = bundled_input(
      "regular", "\nEND\n", "\nSTORE VISUALIZATION RESPONSE\n0.0 1.0E6 0.0 VIS\nEND\n");
  // The run code has to be present: find() would give npos otherwise and replace() would throw.
  // The two codes are equally wide, which keeps the card's columns.
  visualised_analysis.replace(visualised_analysis.find("  DATA  "), 8, "  ANAL  ");
  // Most edits swap one value within its card, and the blanks around it in `from` single out the
  // intended card. The INDINT case shows the exit code following IERR again: -6 at label 80 gives
  // 6. The node count of 100000000 has to be refused by the limit on the input arrays before
  // anything is stored for it.
  const std::vector<Case> cases = {
      {"INDINT 2 without a flow group",
       bundled_input("regular", "\n  1     1            5", "\n  2     1            5"),
       6,
       {"   *** AT OR NEAR LABEL 7060, IERR =   -6   ***", "*** ERROR IN INPDYN ***",
        "    If INDINT = 2: Loads from internal fluid flow considered",
        "    *** Neither were given ***", "   *** AT OR NEAR LABEL   80, IERR =   -6   ***"}},
      {"visualisation storage without QUENBAR_PATH",
       visualised_analysis,
       1,
       {"   Responses for visualization stored on: VIS-FILE                   ",
        "     ERROR: QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET",
        "   *** AT OR NEAR LABEL 7100, IERR =   -1   ***"}},
      {"static condition identifier of another run",
       bundled_input("regular", "STAT01", "STAT02"),
       1,
       {"IDENTIFIER MISMATCH - ",
        "ENVIRONMENT (IDENV) AND STATIC CONDITION (IDSTA) - CATRIS STORM  STAT02",
        "DO NOT CORRESPOND TO IDENTIFIERS FROM STATIC RUN - CATRIS STORM  STAT01",
        "   *** AT OR NEAR LABEL 1150, IERR =   -1   ***"}},
      {"IVARST 31",
       bundled_input("regular", "    1         2       0", "    1         31      0"),
       1,
       {"   SUBDIVISION CODE, IVARST ...........:      31  ** ERROR INPUT**",
        "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"}},
      {"export-file name longer than 80 characters",
       bundled_input("regular", "  1         1               0\n",
                     "  1         1               1  " + long_name + "\n"),
       1,
       {"   FILE NAME FOR ADDITIONAL OUTPUT FILE", "   ** ERROR INPUT **",
        "   *** ERROR RETURN FROM ROUTINE - READE3 - ***",
        "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"}},
      {"more nodes than the input store holds",
       bundled_input("regular", "  1         1               0\n",
                     "  1         100000000       0\n"),
       1,
       {"ATTEMPTING TO EXCEED RESERVED SPACE FOR INPUT ARRAYS",
        "   *** ERROR RETURN FROM ROUTINE - READE3 - ***",
        "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"}},
  };
  for (const Case& c : cases) {
    const MurvalRun run(c.input);
    EXPECT_EQ(run.exit_code(), c.exit_code) << c.name;
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << c.name << ": " << l;
    EXPECT_TRUE(run.printed("    CPU TIME LOG SECONDS  - M U R V A L -   ")) << c.name;
    const std::vector<std::string> kvx = murval_lines_of(run.text("job.kvx"));
    ASSERT_FALSE(kvx.empty()) << c.name;
    EXPECT_EQ(kvx.back().substr(0, 3), "END") << c.name;
  }
}

// The inner edit turns the data check into an analysis and the outer one sets three storage flags
// from 0 to 1. The "(1: yes, 0: no)" comment line is part of the search text because the row of
// zeros alone could match another card.
TEST(MurvalAnalysisRuns, TheBundledRegularRunThatStoresEveryResponseCompletes) {
  // Every response of every step stored, turned into time series and
  // reduced to envelopes at the end, printed as the print options ask.
  const MurvalRun run(replaced(bundled_input("regular", "  DATA  ", "  ANAL  "),
                               "(1: yes, 0: no)\n  0                               0       0",
                               "(1: yes, 0: no)\n  1                               1       1"));
  EXPECT_EQ(run.exit_code(), 0);
  const std::vector<std::string> lines = run.print_lines();
  // An empty search result is wanted: a print line with this ending would mean that a requested
  // response had been skipped, even though the run exits with 0.
  EXPECT_EQ(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.ends_with(" not available yet"); }),
            lines.end());
  EXPECT_FALSE(run.printed("   *** ERROR RETURN FROM ROUTINE - NONDYN - ***"));
  EXPECT_TRUE(run.printed("   CURVATURE ENVELOPE CURVES"));
  EXPECT_GE(run.print_position("   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS "
                               "SUCCESSFULLY COMPLETED ---"),
            0);
}

TEST(MurvalAnalysisRuns, TheBundledNonlinearRegularRunStepsThroughToTheEnd) {
  // 2 periods of 80 steps of 0.125 s, the displacement envelopes printed
  // (as the print option asks) and written as key results at the end.
  const MurvalRun run(bundled_input("nonlinear",
                                    "(1: yes, 0: no)\n  0                               0       0",
                                    "(1: yes, 0: no)\n  1                               0       0"));
  EXPECT_EQ(run.exit_code(), 0);
  const std::string t = run.text("terminal.txt");
  // Progress is searched for from this message on, so equal text printed earlier cannot satisfy
  // the checks.
  const std::size_t start = t.find("Starting time domain simulation...");
  ASSERT_NE(start, std::string::npos);
  // Progress after steps 1 to 3 and every 16th step.
  std::size_t at = start;
  // 160 is the total, 2 x 80. The list samples the multiples of 16 and ends with the last step,
  // which is one of them.
  for (const int step : {1, 2, 3, 16, 32, 48, 160}) {
    // Percentages are rounded to the nearest whole number: step 1 is 0.625 and shows 1, step 2 is
    // 1.25 and shows 1, step 3 is 1.875 and shows 2, and step 16 shows 10.
    const int percent = static_cast<int>(std::lround(100.0 * step / 160));
    const std::string line = Line().A(" ").I(step, 10).A(" of").I(160, 10).A(" steps completed (")
                                 .I(percent, 3).A("%)").str();
    // Searching from the previous hit checks the order of the lines as well as their presence.
    const std::size_t next = t.find(line, at);
    ASSERT_NE(next, std::string::npos) << line;
    at = next;
  }
  // Step 4 is neither among the first three nor a multiple of 16, so it must not be reported. The
  // blanks that pad the number to ten columns keep this from matching 14 or 64.
  EXPECT_EQ(t.find(Line().A(" ").I(4, 10).A(" of").str()), std::string::npos);
  // `at` now stands at the line of step 160, so the transformation has to follow the whole
  // simulation.
  EXPECT_NE(t.find("Transforming time series on file ifndyn", at), std::string::npos);
  EXPECT_TRUE(run.printed("     No subdivision of basic time step was required."));
  EXPECT_TRUE(run.printed("   DISPLACEMENT ENVELOPE CURVE"));
  EXPECT_FALSE(run.printed("   *** ERROR RETURN FROM ROUTINE - NONDYN - ***"));
  EXPECT_GE(run.print_position("   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS "
                               "SUCCESSFULLY COMPLETED ---"),
            0);
}

TEST(MurvalAnalysisRuns, TheBundledEigenvalueAnalysisCompletes) {
  const MurvalRun run(bundled_input("eigen"));
  ASSERT_EQ(run.exit_code(), 0);
  EXPECT_TRUE(
      run.printed("   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"));
  // The phases on the terminal, each after a blank line.
  const std::vector<std::string> terminal = run.terminal_lines();
  const std::vector<std::string> phases = {"", "       Preparing for eigenvalue analysis .....", "",
                                           "       Computing eigenvalues and eigenvectors ....", "",
                                           "       Final computations and printing of results ..."};
  // std::search needs the six lines to be adjacent, so any other terminal output between two
  // phases fails the test.
  const auto at = std::search(terminal.begin(), terminal.end(), phases.begin(), phases.end());
  EXPECT_NE(at, terminal.end());
  // The eigenvalue table with its ten rows, the counts of the vectors, the
  // first vector's box and the seafloor status of the static state.
  const int table = run.print_position(
      "   EIGENVALUE    EIGEN       CIRCULAR      NATURAL       RELATIVE");
  // The position is used as an index below, so a missing heading must stop the test.
  ASSERT_GE(table, 0);
  const std::vector<std::string> lines = run.print_lines();
  EXPECT_EQ(lines[static_cast<std::size_t>(table + 1)],
            "        NO       VALUE      FREQUENCY       PERIOD        ERR.");
  // The heading takes the lines table and table + 1, and one more line comes before the rows, so
  // row i is at table + 2 + i. Only the first ten characters are compared, seven blanks and the
  // number in three columns, because the computed values may differ slightly between machines.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(table + 2 + i)].substr(0, 10),
              Line().X(7).I(i, 3).str());
  }
  // Ten vectors are computed but five printed, so the box of number 5 is the last one expected.
  for (const char* l : {"                    !  EIGENVALUES AND DERIVED UNITS  !",
                        "   NUMBER OF EIGENVALUES COMPUTED :   10",
                        "                  !  EIGENVECTORS ( LANCOS VECTORS )  !",
                        "                  NUMBER OF EIGENVECTORS COMPUTED :   10",
                        "                  NUMBER OF EIGENVECTORS PRINTED  :    5",
                        "                         !  EIGENVECTOR NO    5  !",
                        "   Seafloor spring / friction status"}) {
    EXPECT_TRUE(run.printed(l)) << l;
  }
  // Key results: one matrix per printed vector, then the soil stiffness.
  std::vector<std::string> matrices;
  for (const std::string& l : murval_lines_of(run.text("job.kvx"))) {
    // rfind() with position 0 tests for a prefix: it looks at the start of the line only.
    if (l.rfind("MATRIX", 0) == 0) matrices.push_back(l);
  }
  const std::vector<std::string> want = {
      "MATRIX    Eigenvector no   1, line   1", "MATRIX    Eigenvector no   2, line   1",
      "MATRIX    Eigenvector no   3, line   1", "MATRIX    Eigenvector no   4, line   1",
      "MATRIX    Eigenvector no   5, line   1",
      "MATRIX    Applied soil stiffness, line   1 / Eigenvalue analysis"};
  // Comparing whole vectors checks order and number too: a matrix for one of the five unprinted
  // eigenvectors would fail here.
  EXPECT_EQ(matrices, want);
}

TEST(MurvalAnalysisRuns, AnEigenvalueShortOfTheAskedNumberEndsTheAnalysisWithoutResults) {
  // The default number of Lanczos vectors, 2 x 10 + 8, accepts nine of the
  // riser's ten lowest eigenvalues: the solver's warning ends the run.
  const MurvalRun run(bundled_input("eigen", "0.0   40\n", "0.0   28\n"));
  // Unlike the input warnings above, this warning does set the exit code: its positive IERR of 1
  // is passed up to the program.
  EXPECT_EQ(run.exit_code(), 1);
  for (const char* l : {"     ONLY    9  EIGENVALUES ACCEPTED",
                        "   *** WARNING FROM ROUTINE - NATFRE -      ***",
                        "   *** AT OR NEAR LABEL 1300, IERR =    1   ***",
                        "   *** AT OR NEAR LABEL  100, IERR =    1   ***"}) {
    EXPECT_TRUE(run.printed(l)) << l;
  }
  // -1 means that the line is absent. The nine accepted eigenvalues must not appear as a table,
  // since it could be taken for a complete result.
  EXPECT_EQ(run.print_position("                    !  EIGENVALUES AND DERIVED UNITS  !"), -1);
  EXPECT_EQ(run.print_position("   Seafloor spring / friction status"), -1);
  // The key results must hold no matrix either, so a program that reads them cannot pick up a
  // partial set of vectors.
  for (const std::string& l : murval_lines_of(run.text("job.kvx"))) {
    EXPECT_NE(l.rfind("MATRIX", 0), 0U) << l;
  }
}

TEST(MurvalBadRuns, AGroupOfTheWrongSectionIsListedAfterEndAndFailsTheInput) {
  // IRRERESPANAL in a regular-wave run: rejected at once, its cards passed
  // over, then listed as unsuccessfully read (its status is MANDATORY).
  const MurvalRun run(control_group("3.6", "DATA REGU") +
                      "IRREGULAR RESPONSE ANALYSIS\nNEW NEW NONE 1 2\nEND\n");
  EXPECT_NE(run.exit_code(), 0);
  const int rejected = run.print_position(
      "   IS NOT LEGAL FOR DATA GROUP SECTION :TIME DOMAIN , REGULAR WAVES"
      "               ");
  const int end =
      run.print_position("                    --- END OF DIRECTLY GIVEN INPUT DATA ---");
  const int listed = run.print_position("   DATA GROUP IRRE  RESP  ANAL  IS UNSUCCESSFULLY READ");
  // Absent lines give -1, so this check together with the two strict comparisons proves that all
  // three lines are present and in this order.
  EXPECT_GE(rejected, 0);
  EXPECT_GT(end, rejected);
  EXPECT_GT(listed, end);
  EXPECT_TRUE(run.printed("   *** AT OR NEAR LABEL  700, IERR =    1   ***"));
}

TEST(MurvalBadRuns, GroupsWithoutReaderHereAreNamedAndTheHlaGroupIsRead) {
  // Three groups follow each other, each with a different outcome: the first is read but has an
  // illegal simulation length of -5, the HLA group is read in full, and the last is refused by
  // name. The reader has to find the next identifier card after each of them for all the messages
  // to appear.
  const MurvalRun run(control_group("3.6", "DATA IRRE") +
                      "IRREGULAR RESPONSE ANALYSIS\n1 -5. 0.5 NEW NEW NONE\n"
                      "HLA COMMUNICATION SPECIFICATION\nlocalhost\n8989\nTENDRA\nmurval\n"
                      "0 0 0 0 0\nMULTIPLE VESSEL SPECIFICATION\n2\nEND\n");
  EXPECT_NE(run.exit_code(), 0);
  EXPECT_TRUE(run.printed("   SIMULATION LENGTH ..................:       -5.000   ** ERROR INPUT **"));
  EXPECT_TRUE(run.printed("   Federate name   :  murval"));
  EXPECT_TRUE(run.printed("   DATA GROUP MULT  VESS  SPEC  IS NOT SUPPOSED TO BE GIVEN "));
  EXPECT_TRUE(run.printed("   DATA GROUP IRRE  RESP  ANAL  IS UNSUCCESSFULLY READ"));
  // The failure of the groups around it must not mark the HLA group as failed.
  EXPECT_EQ(run.print_position("   DATA GROUP HLA   COMM  SPEC  IS UNSUCCESSFULLY READ"), -1);
  // The data cards of the groups passed over are no identifiers.
  EXPECT_EQ(run.print_position("   *** AT OR NEAR LABEL    0, IERR =   -1   ***"), -1);
  // Cards such as "localhost" or the single "2" would be reported as illegal if the reader took
  // them for the start of a group.
  for (const std::string& l : run.print_lines()) {
    EXPECT_EQ(l.find("ILLEGAL CARD"), std::string::npos) << l;
  }
}

TEST(MurvalSizing, NotesOfChangedSizesGoToThePrintFileAndTheTerminal) {
  // An input with the control group alone is enough, because the sizes are noted even though the
  // run then fails for its missing groups. The exit code is therefore not checked here.
  const MurvalRun defaults(control_group("3.6") + "END\n");
  EXPECT_TRUE(defaults.printed("      Work array size:   8000000"));
  EXPECT_TRUE(defaults.printed("     Default work array size is   8000000"));
  EXPECT_EQ(defaults.print_position("      Maximum number of arrays on ifnirr:      2000"), -1);

  // Two of the settings lie below their minimum and are raised: 3 gives 750000, which becomes
  // 1000000, and 50 becomes 100. The third equals the default of 200000.
  const MurvalRun sized(
      control_group("3.6") + "END\n",
      {"TENDRA_MURVAL_MEM=3", "TENDRA_MAXIRR_IFNIRR=50", "TENDRA_MAXDYN_IFNDYN=200000"});
  EXPECT_TRUE(sized.printed("      Work array size:   1000000"));
  EXPECT_TRUE(sized.printed("     Minimum work array size:    1000000"));
  EXPECT_TRUE(sized.printed("      Maximum number of arrays on ifnirr:       100"));
  EXPECT_TRUE(
      sized.printed("     Using smallest maximum number of arraya on <>_ifnirr:        100"));
  // The default value set explicitly gives no block.
  EXPECT_EQ(sized.print_position("      Maximum number of arrays on ifndyn:    200000"), -1);
  const std::vector<std::string> terminal = sized.terminal_lines();
  const std::vector<std::string> expected = {
      "TENDRA_MURVAL_MEM = 3", "giving work array size:     750000",
      "Using minimum work array size:    1000000",
      "Maximum number of arrays on <>_ifnirr.ffi: TENDRA_MAXIRR_IFNIRR = 50",
      "Using smallest maximum number of arraya on <>_ifnirr:        100"};
  // The loop below indexes the terminal lines, so a shorter output has to stop the test first.
  ASSERT_GE(terminal.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(terminal[k], expected[k]) << k;
}

}  // namespace
}  // namespace tendra::test::murval_program_test
