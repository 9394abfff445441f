// Whole runs of murval after kavrin and losteg on the bundled catenary
// riser: inputs that must fail do so with their messages and a non-zero
// exit code, and every run ends with the error stack or the completion
// message, the key-results END line and the CPU-time log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::murval_program_test {
namespace {

// A1 of a data check of an eigenvalue analysis with version `version`.
std::string control_group(std::string_view version, std::string_view codes = "DATA EIGE") {
  return "MURVAL CONTROL INFORMATION " + std::string(version) +
         "\nCatenary riser\nDynamic input\nTest\n" + std::string(codes) +
         " CATRIS STORM STAT01 NOIRR RES001\n";
}

const std::string kEigenGroups =
    "FREE VIBRATION OPTIONS\n10 10\n0.0 0.0 0.0\nEIGENVALUE PRINT OPTIONS\n10 5 0\n";

TEST(MurvalBadRuns, EachStopsWithItsMessageAndANonZeroExitCode) {
  struct Case {
    const char* name;
    std::string input;
    int exit_code;
    std::vector<std::string> lines;
  };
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
    EXPECT_TRUE(run.printed("    CPU TIME LOG SECONDS  - M U R V A L -   ")) << c.name;
    const std::vector<std::string> kvx = murval_lines_of(run.text("job.kvx"));
    ASSERT_FALSE(kvx.empty()) << c.name;
    EXPECT_EQ(kvx.back().substr(0, 3), "END") << c.name;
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
  EXPECT_GE(rejected, 0);
  EXPECT_GT(end, rejected);
  EXPECT_GT(listed, end);
  EXPECT_TRUE(run.printed("   *** AT OR NEAR LABEL  700, IERR =    1   ***"));
}

TEST(MurvalBadRuns, GroupsWithoutReaderHereAreNamedAndTheHlaGroupIsPassedOver) {
  const MurvalRun run(control_group("3.6", "DATA IRRE") +
                      "IRREGULAR RESPONSE ANALYSIS\nNEW NEW NONE 1 2\n"
                      "HLA COMMUNICATION SPECIFICATION\nFEDERATION TENDRA\n"
                      "MULTIPLE VESSEL SPECIFICATION\n2\nEND\n");
  EXPECT_NE(run.exit_code(), 0);
  EXPECT_TRUE(run.printed(" IRRERESPANAL not available yet"));
  EXPECT_TRUE(run.printed("HLA library not present: HLA COMMSPEC not used"));
  EXPECT_TRUE(run.printed("   DATA GROUP MULT  VESS  SPEC  IS NOT SUPPOSED TO BE GIVEN "));
  EXPECT_TRUE(run.printed("   DATA GROUP IRRE  RESP  ANAL  IS UNSUCCESSFULLY READ"));
  EXPECT_EQ(run.print_position("   DATA GROUP HLA   COMM  SPEC  IS UNSUCCESSFULLY READ"), -1);
  // The data cards of the groups passed over are no identifiers.
  EXPECT_EQ(run.print_position("   *** AT OR NEAR LABEL    0, IERR =   -1   ***"), -1);
  for (const std::string& l : run.print_lines()) {
    EXPECT_EQ(l.find("ILLEGAL CARD"), std::string::npos) << l;
  }
}

TEST(MurvalSizing, NotesOfChangedSizesGoToThePrintFileAndTheTerminal) {
  const MurvalRun defaults(control_group("3.6") + "END\n");
  EXPECT_TRUE(defaults.printed("      Work array size:   8000000"));
  EXPECT_TRUE(defaults.printed("     Default work array size is   8000000"));
  EXPECT_EQ(defaults.print_position("      Maximum number of arrays on ifnirr:      2000"), -1);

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
  ASSERT_GE(terminal.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(terminal[k], expected[k]) << k;
}

}  // namespace
}  // namespace tendra::test::murval_program_test
