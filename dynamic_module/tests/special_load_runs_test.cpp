// Runs of the murval program whose input gives the special-load groups
// (slug force, dynamic current, time-domain loading, imported flow and
// water kinematics): a faulty group stops the input with its message and a
// non-zero exit, and a sound one is read and echoed, after which the run
// stops where the analysis cannot use it yet, never reporting success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::special_load_runs_test {
namespace {

// The bundled regular-wave run of `kind` (nonlinear or linear) with
// `groups` before its END and, with `indint`, the internal-flow indicator
// of E1 set to 2.
std::string bundled_with(std::string_view kind, std::string_view groups, bool indint = false) {
  MurvalEdits edits = {{"\nEND\n", "\n" + std::string(groups) + "END\n"}};
  if (indint) edits.emplace_back("\n  1     1            5", "\n  2     1            5");
  std::string path = TENDRA_EXAMPLES_DIR;
  path += "/catenary_riser_";
  path += kind;
  path += ".inp";
  return murval_edited(murval_read_file(path), edits);
}
std::string nonlinear_with(std::string_view groups, bool indint = false) {
  return bundled_with("nonlinear", groups, indint);
}

constexpr std::string_view kMoonpool =
    "WATER KINEMATICS CONDITION\nRIGI MOON COLU\n1\nVESSEL 1 -20.0 -5.0\n1\n";

constexpr std::string_view kCompleted =
    "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---";

TEST(SpecialLoadRuns, FaultyGroupsStopTheInputWithTheirMessages) {
  struct Case {
    std::string_view name;
    std::string input;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"loading without a load type",
       nonlinear_with("TIME DOMAIN LOADING\n"),
       {"   Expected load type not found", "   *** ERROR RETURN FROM ROUTINE - REDE13 - ***"}},
      {"segment variation twice",
       nonlinear_with("TIME DOMAIN LOADING\nSEGV 1\n1 1 0.0 1.0 0.1\nSEGV 1\n1 1 0.0 1.0 0.1\n"),
       {"   Multiple load type specified"}},
      {"flow variation on a file",
       nonlinear_with("TIME DOMAIN LOADING\nPRES 1 FILE\n1 0.0 1.0 2.0 3.0\n"),
       {"   Input specification CINPUT . . . . .  : FILE  ** NOT YET IMPL. **",
        "   *** ERROR RETURN FROM ROUTINE - RTDL09 - ***"}},
      {"VIV loads without a file",
       nonlinear_with("TIME DOMAIN LOADING\nPELT 1 NOFILE\nDOMI\n"),
       {"   *** ERROR RETURN FROM ROUTINE - REDE13 - ***"}},
      {"winch runs on a file",
       nonlinear_with("TIME DOMAIN LOADING\nWINC 1 FILE\n1 0.0 1.0 1.0\n"),
       {"   *** ERROR RETURN FROM ROUTINE - RTDL12 - ***"}},
      {"moonpool with its top at its bottom",
       nonlinear_with("WATER KINEMATICS CONDITION\nRIGID MOONPOOL COLUMN\n1\n"
                      "VESSEL 1 -5.0 -5.0\n1\n"),
       {"   Upper local Z-coord. for moonpool (L) :  -5.000      "
        "** ERROR INPUT: ZLUP less than ZLLOW **"}},
      {"slug entering before the start",
       nonlinear_with("SLUG FORCE SPECIFICATION\n-1.0 0 10.0 200.0 4.0\n", true),
       {"   Time when slug enters (T) ............:   -1.000  ** ERROR INPUT - EARLY SLUG "
        "RELEASE"}},
      {"flow data of one riser line",
       nonlinear_with("IMPORT FLOW DATA\n1 REPL flow.dat\n", true),
       {"   Main riser line      :   1  ** ERROR **"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MurvalRun run(c.input);
    EXPECT_NE(run.exit_code(), 0);
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << l;
    EXPECT_TRUE(run.printed("   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"));
    EXPECT_EQ(run.print_position(kCompleted), -1);
  }
}

TEST(SpecialLoadRuns, SoundGroupsAreReadAndTheRunStopsWhereTheModelOrTheAnalysisCannotTakeThem) {
  struct Case {
    std::string_view name;
    std::string input;
    std::string echo;     // a line of the group's echo
    std::string refusal;  // where the run stops
  };
  const std::vector<Case> cases = {
      // The catenary riser has one line and no winches.
      {"winch run",
       nonlinear_with("TIME DOMAIN LOADING\nWINC 1\n1 0.0 10.0 0.5\n"),
       "   Winch run specification:", "No winches exist"},
      {"segment variation on a line the system lacks",
       nonlinear_with("TIME DOMAIN LOADING\nSEGV 1\n2 1 0.0 10.0 0.1\n"),
       "   Segment length variation :",
       "Segment length variation specified for line no:       2"},
      {"overlapping segment variations",
       nonlinear_with("TIME DOMAIN LOADING\nSEGV 2\n1 1 0.0 10.0 0.1\n1 1 5.0 20.0 0.1\n"),
       "   Segment length variation :", "TSTART < TEND for multiple segment variations"},
      {"VIV loads from a file that is not there",
       nonlinear_with("TIME DOMAIN LOADING\nPELT 1 FILE no_such_ifnviv.ffi\nDOMI\n"),
       "   Time Domain VIV ...:", "*** ERROR: The TD VIV input file cannot be opened:"},
      {"moonpool column, linear run",
       bundled_with("linear", kMoonpool), "   Rigid moonpool column:",
       " Moonpool column kinematics not available yet"},
      {"moonpool column on a vessel the system lacks",
       bundled_with("linear", "WATER KINEMATICS CONDITION\nRIGI MOON COLU\n1\n"
                              "VESSEL 2 -20.0 -5.0\n1\n"),
       "   Rigid moonpool column:", "   Rigid MoonPool Colomn specified for Vessel no :     2"},
      // The nonlinear run keeps its prescribed displacements in array 150,
      // where the columns' levels belong.
      {"moonpool column, nonlinear run", nonlinear_with(kMoonpool), "   Rigid moonpool column:",
       "   *** ERROR RETURN FROM ROUTINE - INIWKC - ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MurvalRun run(c.input);
    EXPECT_NE(run.exit_code(), 0);
    const int echo = run.print_position(c.echo);
    EXPECT_GE(echo, 0);
    EXPECT_GT(run.print_position("                    --- END OF DIRECTLY GIVEN INPUT DATA ---"),
              echo);
    EXPECT_TRUE(run.printed(c.refusal));
    EXPECT_EQ(run.print_position(kCompleted), -1);
    // A misspelt VIV result file is not created by the attempt to read it.
    EXPECT_FALSE(std::filesystem::exists(run.path("no_such_ifnviv.ffi")));
  }
}

// A slug travelling up the catenary riser: its group is read and the run
// goes through its time loop with the slug's loads to the end.
TEST(SpecialLoadRuns, SlugFlowRunCompletes) {
  const MurvalRun run(
      nonlinear_with("SLUG FORCE SPECIFICATION\n1.0 0 10.0 200.0 4.0\n", true));
  EXPECT_EQ(run.exit_code(), 0);
  EXPECT_TRUE(run.printed("   Time when slug enters (T) ............:    1.000"));
  EXPECT_GE(run.print_position(kCompleted), 0);
}

}  // namespace
}  // namespace tendra::test::special_load_runs_test
