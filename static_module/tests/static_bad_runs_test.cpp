// Whole runs, kavrin then losteg, whose input the static analysis or the
// system generation refuses: each case edits a fixture's model or static
// input a little, and the run ends with the refusing routine's report, its
// message lines in the print file and a non-zero exit code.
//
// Refusals that a run cannot reach, because a reader refuses the input
// first, are tested by direct calls elsewhere:
// - a vessel number beyond the vessels in the offset increments: the
//   system generation refuses it before the analysis starts;
// - for a winch, a line end other than 1 or 2, a local segment below 1, a
//   time to maximum velocity of 0, a drum radius of 0 or less and a vessel
//   number below 1: the model reader refuses each;
// - a winch on a coupled body whose attachment element or end is illegal:
//   a coupled model needs the body system's coupling files, which these
//   jobs do not write;
// - a connector element among the wound elements: the bar models of these
//   fixtures cannot carry one (the generation refuses a connector on a
//   segment without bending stiffness), and no beam winch model is here.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::static_bad_runs_test {
namespace {

constexpr int kGenerationStopped = 5;
constexpr int kAnalysisFailed = 6;

using Edits = std::vector<std::pair<std::string_view, std::string_view>>;

// `text` with each edit's first occurrence replaced.
std::string edited(std::string text, const Edits& edits) {
  for (const auto& [from, to] : edits) text = replaced(std::move(text), from, to);
  return text;
}

struct BadRun {
  std::string_view what;
  std::string model;    // kavrin input
  std::string statics;  // losteg input
  JobFiles files;       // written beside the inputs
  int exit_code;
  std::vector<std::string_view> lines;  // each a whole line of the print file
};

// The vessel model with a variation of one step moving by `offset`
// (reference, DX, DY, DZ, axis, rotation).
std::string vessel_variation(std::string_view offset) {
  return edited(static_fixture("var_vessel_static.inp"), {{"@STEPS", "1"}, {"@OFFSET", offset}});
}

// A static input with a variation of one step that moves `offset`, the
// analysis type switched to parameter variation.
std::string with_variation(const std::string& statics, std::string_view offset) {
  std::string s = edited(statics, {{"  1       ARCAB   1", "  1       ARCAB   2"}});
  const std::size_t end = s.rfind("END\n");
  return s.substr(0, end) + "PARA VARI DEFI\n  1 1 0 0 50 1.0E-10\nSTAT OFFS INCR\n  " +
         std::string(offset) + "\nLOSG PRIN CONT\n  1 1\nEND\n";
}

// The mid-span model whose joint (super node 3) is free.
std::string free_joint_model() {
  return edited(static_fixture("var_midspan.inp"),
                {{"  3      2     3       0", "  3      2     2       0"},
                 {"  3      0     1   1   1   0    0    0    GLOBAL  NO\n"
                  "  50.0           0.0  -100.0   50.0      0.0  -100.0\n",
                  "' free super node\n  3  50.0  0.0  -100.0\n"}});
}

// The winch job with the run-winch entry `entry` in place of its own.
std::string winch_run(std::string_view entry) {
  return edited(static_fixture("var_winch_static.inp"), {{"WINC 1\n  1  -7.0\n", entry}});
}

// The winch model with its winch cards edited.
std::string winch_model(const Edits& edits) {
  return edited(static_fixture("var_winch.inp"), edits);
}

// The vessel job started from the cable-solver file cs.dat.
std::string cable_solver_start() {
  std::string s = static_fixture("var_vessel_static.inp");
  s = edited(s, {{"  1       ARCAB   2", "  1       ARCAB   1"},
                 {"\n  FEM\n", "\n  STAFEM\n"},
                 {"FEM ANALYSIS PARAMETERS\n", "STAFEM ANALYSIS PARAMETERS\ncs.dat 1\n"}});
  return s.substr(0, s.find("PARA VARI DEFI")) + "END\n";
}

// The cable-solver file of the vessel model: its 21 nodes on the straight
// line from the anchor to the support's final position, the first
// `nodes` of them.
std::string cable_solver_file(int nodes) {
  std::string text = "21\n";
  for (int n = 1; n <= nodes; ++n) {
    const double f = (n - 1) / 20.0;
    text += std::to_string(n) + " " + std::to_string(96.0 * f) + " 0.0 " +
            std::to_string(-100.0 + 30.0 * f) + "\n";
  }
  return text;
}

// The bundled catenary riser whose current state is read from a current
// model file, varied by a parameter variation.
std::string external_current_model() {
  return edited(bundled_example("catenary_riser.inp"),
                {{"  1      3       0\n' z (m)  direction (deg)  velocity (m/s)\n  0.0     0.0        1.0\n"
                  "  -100.0  0.0        0.5\n  -300.0  0.0        0.1\n",
                  "  1      3       1\ncurrent_model.dat\n"}});
}

std::string varied_external_current() {
  std::string s = bundled_example("catenary_riser_static.inp");
  s = edited(s, {{"\n  0       0                       1.0",
                  "\n  0       1                       1.0"},
                 {"  1       CATRIS  1", "  1       CATRIS  2"}});
  return edited(s, {{"END\n", "PARA VARI DEFI\n  2 0 1 0 50 1.0E-6\nCURR VARI INCR\n  0.5 0.0\n"
                                  "LOSG PRIN CONT\n  1 1\nEND\n"}});
}

const std::vector<BadRun>& bad_runs() {
  static const std::vector<BadRun> cases = {
      // The offset increments of a variation step.
      {"a vessel turned about z and moved at once",
       static_fixture("var_vessel.inp"),
       vessel_variation("-1 1.0 0.0 0.0 3 10.0"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - PREVAR - ***", "       SORRY !",
        "       Simultaneous rotation and translation", "       is not allowed for vessels.",
        "       Specify one motion component in the PARAMETER",
        "       VARIATION, and use the RESTART option to apply the",
        "       next motion component"}},
      {"a super node beyond the super nodes",
       static_fixture("var_vessel.inp"),
       vessel_variation("3 1.0 0.0 0.0 0 0.0"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - PREVAR - ***",
        "   *** AT OR NEAR LABEL 7020, IERR =   -1   ***",
        "       IMPOSSIBLE SUPER NODE SPECIFIED FOR STATIC PARAMETER        VARIATION",
        "       SUPER NODE NUMBER           , IREF  =     3",
        "       TOTAL NUMBER OF SUPER NODES , NSNOD =     2"}},
      {"the super node at the winch end of a winch's line",
       static_fixture("var_winch.inp"),
       with_variation(static_fixture("var_winch_static.inp"), "2 0.0 0.0 1.0 0 0.0"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - PREVAR - ***",
        "   *** AT OR NEAR LABEL 7060, IERR =   -1   ***",
        "       IMPOSSIBLE SUPER NODE TYPE SPECIFIED FOR STATIC PARAMETER VARIATION",
        "       SUPER NODE NUMBER           , IREF  =     2", "       IS ATTACHED TO WINCH"}},
      {"a free super node",
       free_joint_model(),
       with_variation(edited(static_fixture("var_midspan_static.inp"),
                             {{"LOAD GROUP DATA\n  10     50     1.0E-10\nBOUN 1\n  2 1 1 0\n"
                               "  0 0 0 0 0 0 0\n",
                               ""}}),
                      "3 1.0 0.0 0.0 0 0.0"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - PREVAR - ***",
        "   *** AT OR NEAR LABEL 7030, IERR =   -1   ***",
        "       IMPOSSIBLE SUPER NODE TYPE SPECIFIED FOR STATIC PARAMETER VARIATION",
        "       LEGAL SUPERNODE TYPES : TSNFIX , TSNPOS , TSNFX2 ",
        "       SUPER NODE NUMBER , IREF  =     3"}},

      // The winch runs of a load group.
      {"a negative winch number to be run",
       static_fixture("var_winch.inp"),
       winch_run("WINC 1\n  -1  -7.0\n"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RSWINCH - ***",
        "   *** AT OR NEAR LABEL 7010, IERR =   -1   ***", "*** Winch run specification error ***",
        "    Illegal winch number to be run:      -1"}},
      {"winch number 0 to be run",
       static_fixture("var_winch.inp"),
       winch_run("WINC 1\n  0  -7.0\n"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RSWINCH - ***",
        "   *** AT OR NEAR LABEL 7010, IERR =   -1   ***", "*** Winch run specification error ***",
        "    Illegal winch number to be run:       0"}},
      {"a winch number beyond the winches",
       static_fixture("var_winch.inp"),
       winch_run("WINC 1\n  2  -7.0\n"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RSWINCH - ***",
        "   *** AT OR NEAR LABEL 7011, IERR =   -2   ***", "*** Winch run specification error ***",
        "    Illegal winch number to be run:       2",
        "    Number of winches is:                 1"}},
      {"a winch run twice in one entry",
       static_fixture("var_winch.inp"),
       winch_run("WINC 2\n  1  -3.0\n  1  -4.0\n"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RSWINCH - ***",
        "   *** AT OR NEAR LABEL 7020, IERR =   -3   ***", "*** Winch run specification error ***",
        "    Multiple winch run of winch no:       1"}},

      // The winch set-up before the analysis.
      {"a winch on a local segment beyond the line's segments",
       winch_model({{"  1     1        1.0              2",
                     "  1     2        1.0              2"}}),
       static_fixture("var_winch_static.inp"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - GEN_WINCH - ***",
        "   *** AT OR NEAR LABEL 7010, IERR =   -1   ***",
        "       *** ERROR in specification of Winch localization",
        "       Winch number . . . . . . . . . . . . . . . . . :         1",
        "       is specified attached to line number . . . . . :         1",
        "       and local segment number   . . . . . . . . . . :         2",
        "Local segment number exceeds number of segments:         1"}},
      {"a winch on a vessel beyond the vessels",
       winch_model({{"FIXED\n", "VESSEL 1\n"}}),
       static_fixture("var_winch_static.inp"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - GEN_WINCH - ***",
        "   *** AT OR NEAR LABEL 7020, IERR =   -2   ***",
        "       *** ERROR in specification of Winch localization",
        "       Winch number . . . . . . . . . . . . . . . . . :         1",
        "       is specified attached to vessel number . . . . :         1",
        "Number of defined vessels are  . . . . . . . . :         0"}},
      {"wound elements longer than the drum diameter",
       // The winch point 10 m from the line end: two 5 m elements go onto a
       // drum of radius 2 m, keeping their lengths.
       winch_model({{"  1     1        1.0              2", "  1     1        0.9              2"},
                    {"  0.5            10.0          0        3.0     1     1",
                     "  0.5            10.0          0        2.0     1     0"}}),
       static_fixture("var_winch_static.inp"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - GEN_WINCH - ***",
        "   *** AT OR NEAR LABEL 7120, IERR =   -1   ***", "       *** ERROR initiating Winch",
        "       Winch number . . . . . . . . . . . . . . . . . :         1",
        "       The element is longer than the drum diameter"}},
      {"a winch on a floater body that the system does not have",
       winch_model({{"FIXED\n", "FLOATER BODY1\n"}}),
       static_fixture("var_winch_static.inp"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - GEN_WINCH - ***",
        "   *** AT OR NEAR LABEL 7010, IERR =   -1   ***",
        "       *** ERROR in specification of Winch localization",
        "       Winch number . . . . . . . . . . . . . . . . . :         1",
        "       is specified attached to non-existent QAVO BODY:BODY1   "}},
      {"a winch at a line end that joins two lines",
       edited(static_fixture("var_midspan.inp"),
              {{"NEW LINE DATA\n",
                "WINCH SPECIFICATION\n  1\nWINCH1\n  1     1        1.0              2\n"
                "  50.0     0.0  -100.0  0.0       0.0\nFIXED\n"
                "  0.5            10.0          0        3.0     1     1\nNEW LINE DATA\n"}}),
       static_fixture("var_midspan_static.inp"),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - GEN_WINCH - ***",
        "   *** AT OR NEAR LABEL 7100, IERR =   -3   ***",
        "       *** ERROR in specification of Winch localization",
        "       Winch number . . . . . . . . . . . . . . . . . :         1",
        "       attached to line number  . . . . . . . . . . . :         1",
        "       and line end . . . . . . . .   . . . . . . . . :         2",
        "       Super node . . . . . . . . . . . . . . . . . . :         3",
        "       is a branch point (ILLEGAL)"}},

      // The cable-solver start file.
      {"a cable-solver file that does not exist",
       static_fixture("var_vessel.inp"),
       cable_solver_start(),
       {},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RCBLSO - ***",
        "   *** AT OR NEAR LABEL 7010, IERR =   -2   ***"}},
      {"a cable-solver file that ends before its last node",
       static_fixture("var_vessel.inp"),
       cable_solver_start(),
       {{"cs.dat", cable_solver_file(20)}},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RCBLSO - ***",
        "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***",
        "       Error reading cable solver nodal coordinates from file",
        "       Formatted read error detected"}},
      {"a cable-solver node card that cannot be read",
       static_fixture("var_vessel.inp"),
       cable_solver_start(),
       {{"cs.dat", edited(cable_solver_file(21), {{"\n7 ", "\n7 x"}})}},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RCBLSO - ***",
        "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***",
        "       Error reading cable solver nodal coordinates from file",
        "       Formatted read error detected"}},
      {"a cable-solver file of another node count",
       static_fixture("var_vessel.inp"),
       cable_solver_start(),
       {{"cs.dat", edited(cable_solver_file(21), {{"21\n", "22\n"}})}},
       kAnalysisFailed,
       {"   *** ERROR RETURN FROM ROUTINE - RCBLSO - ***",
        "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***",
        "       Error reading cable solver nodal coordinates from file",
        "       Inconsistent nodal numbers detected"}},

      // The current of a current variation read from a current-model file.
      {"current variation with the current from a current-model file",
       external_current_model(),
       varied_external_current(),
       {},
       kGenerationStopped,
       {"   *** ERROR RETURN FROM ROUTINE - GENDAT - ***",
        "   *** AT OR NEAR LABEL 7082, IERR =   -1   ***", "       Parametric current variation is",
        "       not possible when the current",
        "       condition is specified on an external file."}},
  };
  return cases;
}

TEST(StaticBadRuns, EachRefusalEndsTheRunWithItsMessageAndANonZeroExit) {
  for (const BadRun& c : bad_runs()) {
    SCOPED_TRACE(std::string(c.what));
    const ProgramJob job(c.model, c.statics, c.files);
    const std::string print = job.text("job.prt");
    EXPECT_EQ(job.exit_code(), c.exit_code)
        << job.text("kavrin.txt") << job.text("terminal.txt") << print;
    const std::vector<std::string> lines = lines_of(print);
    for (const std::string_view l : c.lines) EXPECT_TRUE(has_line(lines, l)) << "[" << l << "]";
  }
}

}  // namespace
}  // namespace tendra::test::static_bad_runs_test
