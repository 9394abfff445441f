// The single-riser readers: the system type and identifier (group 11) and
// the standard configurations SA, SB, SC and SD with their storage in the
// system array block.
#include "input_module/riser_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "input_module/tests/group_reader_fixture.h"

namespace tendra::test::riser_groups_test {
namespace {

// Each test puts card text in place, calls one reader and then compares the error code, the card
// left current, the printed listing and the arrays the reader defined. Array numbers are offsets
// from S: low offsets are read back as integers (line types, line ends, boundary codes), S22 and
// some later ones as reals. The fixture members and the work array are shared by all reads within
// a test, so a test that reads again with the same S calls WorkArrayReset first.
constexpr int S = 620;
constexpr int S22 = S + 22;

class RiserGroupsTest : public GroupReaderTest {
 protected:
  // Reads a standard configuration (2 SA, 3 SB, 4 SC, 5 SD); returns IERR.
  int read(int which, std::string_view text) {
    // The cards must be in place before the call, since the reader takes its input from them and
    // not from an argument.
    cards(text);
    int ierr = 0;
    switch (which) {
      case 2:
        RISD02(nsnod, nlin, idim, S, S22, vesref, iwa(), kUnit, ierr);
        break;
      case 3:
        RISD03(nsnod, nlin, idim, S, S22, vesref, iwa(), kUnit, ierr);
        break;
      case 4:
        RISD04(nsnod, nlin, idim, S, S22, vesref, iwa(), kUnit, ierr);
        break;
      // RISD05 takes no vesref, as SD has no vessel card. A value of which outside 2 to 4 also
      // ends up here.
      default:
        RISD05(nsnod, nlin, idim, S, S22, iwa(), kUnit, ierr);
        break;
    }
    return ierr;
  }
  std::int32_t nsnod = 0;
  std::int32_t nlin = 0;
  std::vector<std::int32_t> idim = {200, 0, 0, 200, 50, 50, 10, 400};
  // Six blanks per entry: identifiers come back padded to six characters, so a card with VES1 is
  // compared as "VES1  ".
  std::vector<std::string> vesref = std::vector<std::string>(10, "      ");
};

TEST_F(RiserGroupsTest, SystemTypeAndIdentifier) {
  struct Case {
    std::string_view card;
    int ierr;
    int type;
    std::string_view id;
    std::string_view play;
  };
  const Case cases[] = {
      {"SA RISER1", 0, 1, "RISER1", "NONE  "},
      {"SB SYS EXTRA", 0, 2, "SYS   ", "NONE  "},  // no pipe-lay type read for SB
      {"SD SYS", 0, 4, "SYS   ", "NONE  "},
      {"AR SYS LAY1", 0, 5, "SYS   ", "LAY1  "},
      {"AR SYS", 0, 5, "SYS   ", "NONE  "},
      {"SE SYS", -1, 0, "SYS   ", "NONE  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    cards("NEW SINGRISE\n" + std::string(c.card) + "\nNEXT\n");
    // The start values differ from what an accepted row expects, so type 0 after SE shows that no
    // type was set, and "NONE  " in play can only come from the reader.
    std::int32_t type = 0;
    std::string id = "      ";
    std::string play = "XXXXXX";
    int ierr = 0;
    RISD01(type, id, play, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(play, c.play);
    // The listing mentions the pipe-lay type only when one was read: true for "AR SYS LAY1", false
    // for "AR SYS" just after it. The check therefore depends on the listing of an earlier row not
    // being counted.
    EXPECT_EQ(printed("PIPE LAY TYPE"), c.play != "NONE  ");
    EXPECT_EQ(current_card(), "NEXT");
  }
  // The rejected type: echo remark, then the error-stack report, then the
  // block naming the system.
  const int remark = find_line("     SINGLE RISER TYPE . . .:    SE      *** ERROR INPUT ***");
  // These searches run after the loop and concern its last row, SE. Comparing line positions
  // checks the order of the output as well as its presence.
  const int report = find_line("   *** ERROR RETURN FROM ROUTINE - RISD01 - ***");
  const int block = find_line(" ERROR READING ** CHATYP **  IN SINGLE RISER DESCRIPTION");
  EXPECT_GE(remark, 0);
  EXPECT_GT(report, remark);
  EXPECT_GT(block, report);
  EXPECT_GE(find_line(" FOR SYSTEM WITH IDENTIFIER: SYS"), 0);
}

TEST_F(RiserGroupsTest, SaStoresTopologyBoundaryAndVessel) {
  // Three supernodes give two line cards, each with the line type and the supernodes at its two
  // ends. The cards 1 1 2 and 2 2 3 are stored by column: types {1, 2}, first ends {1, 2}, second
  // ends {2, 3}.
  ASSERT_EQ(read(2,
                 "SINGRISESA\n"
                 "3\n"
                 "1 1 2\n"
                 "2 2 3\n"
                 "-300.0 400.0 -10.0 80.0 10.0\n"
                 "2 TSNBRA\n"
                 "7 VES1 1.0 2.0 3.0 45.0\n"
                 "NEXT\n"),
            0);
  EXPECT_EQ(current_card(), "NEXT");
  EXPECT_EQ(nsnod, 3);
  EXPECT_EQ(nlin, 2);
  EXPECT_EQ(ints(S + 2), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(ints(S + 3), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(ints(S + 4), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(ints(S + 5), (std::vector<std::int32_t>{1, 2, 3}));
  // One boundary code per supernode: 1 for the fixed lower end, 4 for the TSNBRA supernode
  // between, 2 for the upper end on the vessel. S+18 holds the vessel number, here 1 for supernode
  // 3 although the card says 7.
  EXPECT_EQ(ints(S + 6), (std::vector<std::int32_t>{1, 4, 2}));
  EXPECT_EQ(ints(S + 18), (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(reals(S22), (std::vector<float>{-300.0F, 400.0F, -10.0F, 80.0F, 10.0F}));
  EXPECT_EQ(reals(S + 28), (std::vector<float>{1.0F, 2.0F, 3.0F, 45.0F}));
  EXPECT_EQ(vesref[0], "VES1  ");
  // SA has no seafloor, so its two arrays stay undefined; SB defines both even when its seafloor
  // option is 0.
  EXPECT_FALSE(defined(S + 7));
  EXPECT_FALSE(defined(S + 23));
  // The vessel number on the card is not used.
  EXPECT_TRUE(printed("Vessel no. . . . . . . . . . . . . . :         1  DUMMY INPUT"));
}

TEST_F(RiserGroupsTest, SaRejections) {
  struct Case {
    std::string_view cards;
    std::string_view message;
  };
  // Each row is valid up to its last card, so the rows fail at successive stages: the supernode
  // count, a line with equal ends, XU of zero, then the type and the number of the intermediate
  // supernode. With three supernodes, number 3 is the upper end and cannot be the intermediate
  // one.
  const Case cases[] = {
      {"1\n", "** ERROR INPUT**"},
      {"2\n1 1 1\n", "** ERROR INPUT **"},
      {"2\n1 1 2\n-300.0 0.0 -10.0 80.0 10.0\n", " *** ERROR INPUT *** XU > 0. !"},
      // A fixed intermediate supernode belongs to SB only.
      {"3\n1 1 2\n1 2 3\n-300.0 400.0 -10.0 80.0 10.0\n2 TSNFIX\n", "*** ERROR INPUT ***"},
      {"3\n1 1 2\n1 2 3\n-300.0 400.0 -10.0 80.0 10.0\n3 TSNBRA\n", " *** ERROR INPUT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    riser_groups_reset();
    WorkArrayReset();
    // The closing NEXT card keeps the input from ending at the faulty card.
    EXPECT_EQ(read(2, "SINGRISESA\n" + std::string(c.cards) + "NEXT\n"), -1);
    EXPECT_TRUE(printed(c.message));
    EXPECT_TRUE(printed("RISD02"));
  }
}

TEST_F(RiserGroupsTest, SbSeafloorStorage) {
  struct Case {
    int ibtang;
    std::string_view seafloor_card;
    std::vector<float> s23;
  };
  const double rad = std::numbers::pi / 180.0;
  const Case cases[] = {
      // No seafloor: S+23 defined and cleared, not left with leftover words.
      {0, "", std::vector<float>(9, 0.0F)},
      // Springs: the seafloor at the lower end's Z in word 6.
      {1, "100 50 60 0.5 0.6\n", {100, 50, 60, 0.5F, 0.6F, -300, 0, 0, 0}},
      // Sloped seafloor: radians, and word 6 the lower end's Z, from which
      // the seafloor takes its reference level.
      {2,
       "30.0 2.0 -250 10 20\n",
       {static_cast<float>(30 * rad), static_cast<float>(2 * rad), -250, 10, 20, -300, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ibtang);
    WorkArrayReset();
    // The seafloor card is an empty string for option 0, so the vessel card then follows the
    // geometry card directly.
    ASSERT_EQ(read(3, "SINGRISESB\n2 " + std::to_string(c.ibtang) +
                          "\n1 1 2\n-300.0 400.0 -10.0 45.0 10.0 -200 150\n" +
                          std::string(c.seafloor_card) + "1 NONE\nNEXT\n"),
              0);
    EXPECT_EQ(ints(S + 7), (std::vector<std::int32_t>{c.ibtang, 0}));
    // The size is asserted before the words are indexed. The tolerance allows for the conversion
    // from degrees, such as 30 to about 0.5236.
    const std::vector<float> s23 = reals(S + 23);
    ASSERT_EQ(s23.size(), 9U);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(s23[i], c.s23[i], 1e-6) << "word " << i + 1;
    // SB order: ZL, ZA, XU, ZU, lower angle, upper angle, XA; the lower end
    // lies flat on a seafloor with springs.
    const float lower_angle = c.ibtang == 1 ? 90.0F : 45.0F;
    // The geometry card has another order than the array: ZL, XU, ZU, lower angle, upper angle,
    // ZA, XA. The sixth value on the card, -200, thus becomes word 2.
    EXPECT_EQ(reals(S22),
              (std::vector<float>{-300.0F, -200.0F, 400.0F, -10.0F, lower_angle, 10.0F, 150.0F}));
    EXPECT_EQ(current_card(), "NEXT");
  }
  EXPECT_TRUE(printed("DEFINITION OF SEAFLOOR: "));
}

TEST_F(RiserGroupsTest, SbAnchorMustLieBetweenTheEnds) {
  const std::string head = "SINGRISESB\n3 0\n1 1 2\n1 2 3\n-300.0 400.0 -10.0 45.0 10.0 -200 ";
  // XU is 400, so an anchor at 150 is accepted and one at 450 is refused with the other cards
  // unchanged. TSNFIX gives the intermediate supernode code 1, the same as the lower end.
  ASSERT_EQ(read(3, head + "150\n2 TSNFIX\n1 NONE\nNEXT\n"), 0);
  EXPECT_EQ(ints(S + 6), (std::vector<std::int32_t>{1, 1, 2}));
  WorkArrayReset();
  EXPECT_EQ(read(3, head + "450\n2 TSNFIX\n1 NONE\nNEXT\n"), -1);
  EXPECT_TRUE(printed("X-COORDINATE OF ANCHOR POINT IS OUT OF RANGE, XA = "));
}

TEST_F(RiserGroupsTest, ScAndSd) {
  // SC and SD have a single line, so one line type is read and no card with line ends. SC has its
  // free end (code 5) below and the vessel (code 2) above; SD is fixed below and free above.
  ASSERT_EQ(read(4, "SINGRISESC\n-10.0 5.0\n3\n1 TF1\nNEXT\n"), 0);
  EXPECT_EQ(ints(S + 2), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(ints(S + 6), (std::vector<std::int32_t>{5, 2}));
  EXPECT_EQ(ints(S + 18), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(reals(S22), (std::vector<float>{-10.0F, 5.0F}));
  EXPECT_EQ(vesref[0], "TF1   ");

  // Without this reset the vessel arrays that SC defined would still be there, and the checks
  // below that SD leaves them undefined would fail.
  WorkArrayReset();
  ASSERT_EQ(read(5, "SINGRISESD\n-300.0 2.0\n4\nNEXT\n"), 0);
  EXPECT_EQ(ints(S + 6), (std::vector<std::int32_t>{1, 5}));
  EXPECT_EQ(reals(S22), (std::vector<float>{-300.0F, 2.0F}));
  EXPECT_FALSE(defined(S + 18));
  EXPECT_FALSE(defined(S + 28));

  WorkArrayReset();
  // Line type 0 is refused, and the vessel position array is not defined although a vessel card
  // follows.
  EXPECT_EQ(read(4, "SINGRISESC\n-10.0 5.0\n0\n1 TF1\n"), -1);
  EXPECT_TRUE(printed("*** ERROR INPUT *** "));
  EXPECT_FALSE(defined(S + 28));
}

}  // namespace
}  // namespace tendra::test::riser_groups_test
