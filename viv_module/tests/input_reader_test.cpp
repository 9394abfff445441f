// The input loop of PELTOS: identifier lookup, end of input, the check
// after END and the defaults of the groups not given.
#include "viv_module/input/input_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "viv_module/tests/viv_input_run.h"

namespace tendra::test::input_reader_test {
namespace {

// A correct section group with one segment, the mandatory group that most inputs here need to pass
// the check after END.
const std::string kSections = "SECTION PROPERTY SPECIFICATION\n1\n1\n";

// The code tells where the reading ended: -1 for input that runs out or a card that is no
// identifier, -2 for a group that stops the reading at once, -3 for the check after END.
TEST(InputReader, EndsOfTheInputAndIllegalIdentifiers) {
  struct Case {
    std::string what, text;
    int ierr;
    std::string message;
  };
  // The segment table case announces 3 segments but holds one row, so the input runs out inside
  // the group. FINI is refused as a card although the end group's own keyword is FINI.
  const Case cases[] = {
      {"only comment cards", "' one\n' two\n", -1, "     but no FINI card was found !"},
      {"end of file before END", viv_control(1) + kSections, -1,
       "     EOF was found on file : case.inp            "},
      {"end of file inside the segment table",
       viv_control(1) + "SECTION PROPERTY SPECIFICATION\n3\n1\n", -1,
       "     but no FINI card was found !"},
      {"a blank card between groups", viv_control(1) + "\n" + kSections + "END\n", -1,
       "     Empty input file assumed ! "},
      {"FINI as the last card", viv_control(1) + kSections + "FINI\n", -1,
       " *** ERROR - THIS CARD IMAGE IS ILLEGAL :"},
      {"response type 3 stops the reading at once", viv_control(3) + "FINI\nEND\n", -2,
       "   *** ERROR RETURN FROM ROUTINE - RINPUT - ***"},
      {"no SECT PROP SPEC", viv_control(1) + "END\n", -3,
       "     Mandatory data group :  SECT PROP SPEC is not given."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VivInputRun r = viv_input_run(c.text);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_TRUE(viv_printed(r.lines, c.message));
  }
  // FINI would be reported as illegal if it were read, so the missing message shows that the
  // reading stopped at the control group before it.
  const VivInputRun stopped = viv_input_run(viv_control(3) + "FINI\nEND\n");
  EXPECT_FALSE(viv_printed(stopped.lines, "ILLEGAL"));
  // A failed check after END also keeps the summary from being printed.
  const VivInputRun missing = viv_input_run(viv_control(1) + "END\n");
  EXPECT_FALSE(viv_printed(missing.lines, "Summary of cross section properties"));
}

TEST(InputReader, LongIdentifiersNameTheirGroupByFourCharactersAWord) {
  // SPECIFICATIONS and SPECIFICATION both shorten to SPEC, so the plural still finds the SECT PROP
  // SPEC group.
  const VivInputRun r = viv_input_run(viv_control(1) +
                                      "SECTION PROPERTY SPECIFICATIONS\n1\n1\n"
                                      "SECTION PROP\n2\nEND\n");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_TRUE(r.table.sections.given);
  EXPECT_TRUE(viv_printed(r.lines, " SECTION PROP"));
  // The work-array size that holds when no WORK ARRAY DIMENSION group is given.
  EXPECT_EQ(r.nwiwa, 9'000'000);
}

TEST(InputReader, GroupsNotGivenTakeTheirDefaults) {
  // Control, sections and END are enough for a run without errors, so the values below come from
  // no card of their own groups.
  const VivInputRun r = viv_input_run(viv_control(1) + kSections + "END\n");
  ASSERT_EQ(r.ierr, 0);
  const VIV_GROUP_TABLE& t = r.table;
  EXPECT_EQ(r.nwiwa, 9'000'000);
  EXPECT_EQ(t.eigen.eigenvalues, 10);
  EXPECT_EQ(t.eigen.MAXIT, 5);
  EXPECT_EQ(t.eigen.MAXNIV, 0);
  EXPECT_FLOAT_EQ(t.response.CONLIM, 1.0E-4F);
  EXPECT_EQ(t.response.MAX_NITER, 30);
  EXPECT_EQ(t.response.IPRINT, 1);
  EXPECT_EQ(t.response.ILIM, 1);
  // The response iteration always has a method to run.
  EXPECT_EQ(t.response.IFRIT, 1);
  EXPECT_EQ(t.response.IOPFRC, 0);
  EXPECT_EQ(t.response.NUDDF, 0);
  EXPECT_EQ(t.result_print.IPRCNG, 1);
  EXPECT_EQ(t.rkvx_print.IPRCRV, 0);
  // The input ended with END, yet the table's entry for it carries the keyword FINI, padded to 12
  // characters.
  EXPECT_EQ(t.end.keyword, "FINI        ");
  EXPECT_TRUE(t.end.given);
}

TEST(InputReader, ErrorsOfEveryGroupAreListedAfterEnd) {
  // Three groups are wrong and the section group between them is right. None of the three stops
  // the reading, so the result is -3, not -2, and one run lists them all.
  const VivInputRun r =
      viv_input_run(viv_control(1) + "EIGENVALUE PRINT OPTIONS\n3 3\n" + kSections +
                    "PELTOS RESULT PRINT\n1 0 2 1 1\nRESPONSE ANALYSIS PARAMETERS\n1.2\nEND\n");
  EXPECT_EQ(r.ierr, -3);
  EXPECT_TRUE(viv_printed(r.lines, "     Data group :  EIGE PRIN OPTI"));
  EXPECT_TRUE(viv_printed(r.lines, "     Data group :  PELT RESU PRIN"));
  EXPECT_TRUE(viv_printed(r.lines, "     Data group :  RESP ANAL PARA"));
  // Exactly three: the correct groups must not be listed as well.
  EXPECT_EQ(viv_count(r.lines, "is not given correctly."), 3);
}

TEST(InputReader, AGroupGivenTwiceKeepsItsLastReading) {
  // The second size, 4000000, replaces the first. The repetition is reported in the print but is
  // no error, so ierr stays 0.
  const VivInputRun r = viv_input_run(viv_control(1) + kSections +
                                      "WORK ARRAY DIMENSION\n3000000\n"
                                      "WORK ARRAY DIMENSION\n4000000\nEND\n");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.nwiwa, 4'000'000);
  EXPECT_TRUE(viv_printed(r.lines, "     The datagroup WORK ARRAY DIMENSION has been"));
}

// Positions count from 1, which leaves 0 free to mean that there is no such character, for a blank
// string and an empty one alike.
TEST(InputReader, FirstNonBlank) {
  EXPECT_EQ(FSTNBL("   ab"), 4);
  EXPECT_EQ(FSTNBL("    "), 0);
  EXPECT_EQ(FSTNBL(""), 0);
  EXPECT_EQ(FSTNBL("x"), 1);
}

}  // namespace
}  // namespace tendra::test::input_reader_test
