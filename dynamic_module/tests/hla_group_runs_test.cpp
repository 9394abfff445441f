// MURVAL's data check of the catenary riser's irregular-sea example with
// the group HLA COMMSPEC: the group's echo, a clean end whether HLA_EXPORT
// switches the export off or not (a data check joins no federation), and
// bad decks that fail the input with their marked lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::hla_group_runs_test {
namespace {

using Lines = std::vector<std::string>;

// The valid group that both tests start from. Its count card "1 1 1 0 1" announces one imported
// body, one exported force, no segment length variable and one exported body, and the cards after
// it match those counts. The bad decks are made by replacing exact pieces of this text, so a
// change in its spacing must be repeated in their edits.
const std::string kDeck =
    "HLA COMMUNICATION SPECIFICATION\n"
    "' host (a recording federate), port, federation, federate\n"
    "file://hla/catenary.ldat\n"
    "0\n"
    "catenary\n"
    "murval\n"
    "' ivis  nimpb  nexpf  nsegv  nexpb\n"
    "  1     1      1      0      1\n"
    "' ives  body object  method\n"
    "  1     Vessel1      3\n"
    "' line  segment  element  end  force object\n"
    "  1     1        1        2    TopForce\n"
    "' type  number  body object\n"
    "  VESS  1       Riser/vessel\n";

// The irregular example as a data check, with `deck` before its END.
std::string irregular_check(const std::string& deck) {
  // The first edit turns the analysis into a data check. The second looks for END between two
  // newlines, so that only a line holding nothing else matches, and puts the first newline back.
  // The deck must end in a newline itself, or END would join its last card.
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp"),
      {{"  ANAL    IRRE", "  DATA    IRRE"}, {"\nEND\n", "\n" + deck + "END\n"}});
}

// The print lines from the group's heading through `count` lines.
Lines echo_of(const MurvalRun& run, int count) {
  // A missing heading gives a negative position. The empty result then fails the comparison with
  // the expected echo, where going on would form an iterator before the first line.
  const int at = run.print_position("   HLA  COMMUNICATION SPECIFICATION");
  if (at < 0) return {};
  const Lines lines = run.print_lines();
  const auto first = lines.begin() + at;
  // The count is cut to what the print holds: with the heading at index 100 of 110 lines, a count
  // of 24 gives 10 lines.
  return Lines(first, first + std::min<long>(count, lines.end() - first));
}

TEST(HlaGroupRuns, TheIrregularExampleWithTheGroupChecksClean) {
  const Lines golden = {
      "   HLA  COMMUNICATION SPECIFICATION",
      "   --------------------------------",
      "",
      "   Host name       :  file://hla/catenary.ldat",
      "   Port            :       0",
      "   Federation name :  catenary",
      "   Federate name   :  murval",
      "   Option for exporting visualization data:     1  ON",
      "   Number of imported bodies              :     1  ",
      "   Number of exported forces              :     1  ",
      "   Number of enabled segment length var.  :     0  NONE",
      "   Number of exported bodies              :     1  ",
      "",
      "   Vessel   Body Object",
      "        1   Vessel1",
      "",
      "   Vessel motion interpolation method     :     3   3. order polynomial",
      "",
      "    Line Segment Element     End   External force object",
      "       1       1       1       2   TopForce",
      "",
      "   Type          Number   Body Object",
      "   Vessel             1   Riser/vessel",
  };
  // The variable's value has leading blanks. The expected echo is the same for both environments,
  // with the export option as 1 ON, so it shows the deck's own value even when the variable says
  // off.
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{}, std::vector<std::string>{"HLA_EXPORT=  off"}}) {
    SCOPED_TRACE(env.empty() ? "HLA_EXPORT unset" : env[0]);
    const MurvalRun run(irregular_check(kDeck), env);
    EXPECT_EQ(run.exit_code(), 0) << run.text("job.prt");
    // One line more than the 23 expected is taken, and the blank added below must equal it, so an
    // echo that runs on past its last table fails too.
    EXPECT_EQ(echo_of(run, static_cast<int>(golden.size()) + 1),
              [&] {
                Lines g = golden;
                g.push_back("");
                return g;
              }())
        << run.text("job.prt");
    EXPECT_EQ(run.print_position("   DATA GROUP HLA   COMM  SPEC  IS UNSUCCESSFULLY READ"), -1);
  }
}

TEST(HlaGroupRuns, BadDecksFailTheInputWithTheirMarkedLines) {
  struct Case {
    const char* what;
    // Applied in turn to the valid deck, each a text to find and its replacement.
    std::vector<std::pair<std::string, std::string>> edits;
    std::string line;  // of the print file
  };
  // The NIMPB case also adds a second vessel card, so that the cards still agree with the count of
  // 2 and just the limit NVES is broken. The expected lines of the missing motion file and the
  // undecodable card carry no error mark; there the exit code and the closing message show the
  // failure.
  const std::vector<Case> cases = {
      {"illegal IVIS", {{"  1     1      1      0      1\n", "  5     1      1      0      1\n"}},
       "   Option for exporting visualization data:     5  Illegal value"},
      {"NIMPB above NVES",
       {{"  1     1      1      0      1\n", "  1     2      1      0      1\n"},
        {"  1     Vessel1      3\n", "  1     Vessel1      3\n  1     Vessel2      3\n"}},
       "   Number of imported bodies              :     2  Illegal value (> NVES)"},
      {"illegal IVES", {{"  1     Vessel1      3\n", "  2     Vessel1      3\n"}},
       "        2   Vessel1    *** ERROR - illegal IVES ***"},
      {"method 7", {{"  1     Vessel1      3\n", "  1     Vessel1      7\n"}},
       "   Vessel motion interpolation method     :     7   *** ERROR INPUT ***"},
      {"a missing motion file",
       {{"  1     Vessel1      3\n", "  1     Vessel1      -1  no_such_motions.txt\n"}},
       "   Vessel motion interpolation method     :    -1   Linear interpolation"},
      {"a type SHIP", {{"  VESS  1       Riser/vessel\n", "  SHIP  1       Riser/vessel\n"}},
       "   *** SHIP ***       1   Riser/vessel    *** ERROR - illegal TYPE ***"},
      {"an undecodable card", {{"file://hla/catenary.ldat\n0\n", "file://hla/catenary.ldat\n0x\n"}},
       "   Host name       :  file://hla/catenary.ldat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The deck is edited before it goes into the example, so an edit cannot hit similar text
    // elsewhere in the input.
    const MurvalRun run(irregular_check(murval_edited(kDeck, c.edits)));
    EXPECT_NE(run.exit_code(), 0);
    EXPECT_TRUE(run.printed(c.line)) << run.text("job.prt");
    // The same message that the clean runs must not print.
    EXPECT_TRUE(run.printed("   DATA GROUP HLA   COMM  SPEC  IS UNSUCCESSFULLY READ"))
        << run.text("job.prt");
  }
}

}  // namespace
}  // namespace tendra::test::hla_group_runs_test
