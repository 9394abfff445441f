// The readers of the section properties of the segments and the response
// analysis parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viv_module/input/group_readers.h"
#include "viv_module/tests/viv_reader_fixture.h"

namespace tendra::test::section_groups_test {
namespace {

// The status is minus the number of errors found, and reading goes on after each of them. The rows
// are stored as given, not sorted: 1, 3, 2 stays in that order and yields -2, one for each
// misplaced row.
TEST(SectionProperties, NumberingErrorsAreCollectedAndTheTableStored) {
  struct Case {
    std::string what, cards;
    int ierr;
    std::vector<int> first_column;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"segments in order, one given by its number only",
       "SECT PROP SPEC\n2\n1\n2 0 3 0 0 0\nEND\n",
       0,
       {1, 2},
       {}},
      {"segments 1, 3, 2",
       "SECT PROP SPEC\n3\n1\n3\n2\nEND\n",
       -2,
       {1, 3, 2},
       {"     Segment      3 given as number     2", "     Segment      2 given as number     3"}},
      {"two rows numbered 2",
       "SECT PROP SPEC\n3\n1\n2\n2\nEND\n",
       -2,
       {1, 2, 2},
       {"     given for segments no.      2 and      3",
        "     Segment      2 given as number     3"}},
      {"a negative property number",
       "SECT PROP SPEC\n1\n1 0 -1\nEND\n",
       -1,
       {1},
       {"** ERROR INPUT **"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VIV_GROUP_TABLE t = fresh_viv_table();
    const VivRead r = viv_read(t, RSECPS, c.cards);
    EXPECT_EQ(r.ierr, c.ierr);
    // The reader stops at the next group's card and hands back its first word, padded to four
    // characters. This holds after errors too, so the caller can go on from there.
    EXPECT_EQ(r.next, "END ");
    EXPECT_TRUE(t.sections.given);
    ASSERT_EQ(t.sections.NSEGP, static_cast<int>(c.first_column.size()));
    // Rows and columns of the table count from 1, while the expected vector counts from 0.
    for (int i = 1; i <= t.sections.NSEGP; ++i) {
      EXPECT_EQ(t.sections.at(i, 1), c.first_column[static_cast<std::size_t>(i - 1)]);
    }
    for (const std::string& m : c.messages) EXPECT_TRUE(viv_printed(r.lines, m)) << m;
  }
}

TEST(SectionProperties, ReferencedPropertyGroupsBecomeMandatory) {
  VIV_GROUP_TABLE t = fresh_viv_table();
  // Each row has one non-zero property reference, in column 3 and column 6. Two groups turn
  // mandatory from these, and the zeros leave the other two as they were.
  const VivRead r = viv_read(t, RSECPS, "SECT PROP SPEC\n2\n1 0 4 0 0 0\n2 0 0 0 0 1\nEND\n");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(t.added_mass.status, "MANDATORY");
  EXPECT_EQ(t.strouhal.status, "MANDATORY");
  // The status text is nine characters wide, hence the trailing blank that brings it to the length
  // of MANDATORY.
  EXPECT_EQ(t.excitation_zones.status, "OPTIONAL ");
  EXPECT_EQ(t.lift.status, "OPTIONAL ");
  EXPECT_EQ(t.sections.at(1, 3), 4);
  EXPECT_EQ(t.sections.at(2, 6), 1);
}

TEST(SectionProperties, NoSegmentsIsRefused) {
  VIV_GROUP_TABLE t = fresh_viv_table();
  const VivRead r = viv_read(t, RSECPS, "SECT PROP SPEC\n0\nEND\n");
  // Unlike a numbering error, a count of zero leaves the group marked as not given, so there is no
  // table to read afterwards.
  EXPECT_EQ(r.ierr, -3);
  EXPECT_FALSE(t.sections.given);
  EXPECT_TRUE(viv_printed(r.lines, "     Illegal number of segments :        0"));
  EXPECT_EQ(r.next, "END ");
}

TEST(ResponseAnalysisParameters, StatusIsMinusTheWarningsOfTheGroup) {
  struct Case {
    std::string what, cards;
    int ierr;
    // Tells whether the group is kept, which does not follow from the status: several cases give
    // -2 and are stored, but the illegal pair of IFRIT and ILIM gives -2 and is not.
    bool stored;
    std::string remark;
  };
  // On the data card ILIM is the fifth value, IOPFRC the seventh and IFRIT the eighth. The sixth
  // announces how many frequency lines follow, so a 3 there needs three more cards before END.
  const Case cases[] = {
      {"defaults", "RESP ANAL PARA\n\nEND\n", 0, true, "Fixed point method"},
      {"RELDAM 1.2", "RESP ANAL PARA\n1.2\nEND\n", -1, true, "** WARNING : More than 100% **"},
      {"CONLIM 0 and MAX_NITER 0", "RESP ANAL PARA\n0.1 0.0 0\nEND\n", -2, true,
       "** ERROR INPUT **"},
      {"ILIM 5 and IOPFRC 2", "RESP ANAL PARA\n0 1E-4 30 1 5 0 2 1\nEND\n", -2, true,
       "ERROR input."},
      {"IFRIT 1 with ILIM 4", "RESP ANAL PARA\n0 1E-4 30 1 4 0 1 1\nEND\n", -2, false,
       "Illegal input combination"},
      {"IFRIT 2 with ILIM 4", "RESP ANAL PARA\n0 1E-4 30 6 4 0 0 2\nEND\n", 0, true,
       "Newton-Raphson method"},
      {"three dominating frequencies", "RESP ANAL PARA\n0 1E-4 30 3 1 3 1 1\n4\n\n2\nEND\n", 0,
       true, "User defined order of dominating frequencies."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VIV_GROUP_TABLE t = fresh_viv_table();
    const VivRead r = viv_read(t, RRSPAR, c.cards);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(t.response.given, c.stored);
    EXPECT_TRUE(viv_printed(r.lines, c.remark));
    EXPECT_EQ(r.next, "END ");
  }
  VIV_GROUP_TABLE t = fresh_viv_table();
  viv_read(t, RRSPAR, "RESP ANAL PARA\n0 1E-4 30 3 1 3 1 1\n4\n\n2\nEND\n");
  // The blank second card yields 4, the same as the card before it, and still counts as one of the
  // three.
  EXPECT_EQ(t.response.IDFRQ, (std::vector<std::int32_t>{4, 4, 2}));
  EXPECT_EQ(t.response.IOPFRC, 1);
  // A correct group given again fails through its repeat warning.
  const VivRead again = viv_read(t, RRSPAR, "RESP ANAL PARA\n\nEND\n");
  EXPECT_EQ(again.ierr, -1);
  EXPECT_TRUE(t.response.IDFRQ.empty());
}

}  // namespace
}  // namespace tendra::test::section_groups_test
