// The arbitrary-system reader (group 16): supernodes, lines, boundary
// conditions, seafloor, support vessels, springs, kill and choke lines and
// rigid connections in the system array block, with the unit conversions of
// the rotational springs and the sloped seafloor.
#include "input_module/topology_groups.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "input_module/tests/group_reader_fixture.h"

namespace tendra::test::topology_groups_test {
namespace {

// Each test composes the body of one group from card strings, and read() adds the heading and a
// closing NEXT card, runs RISD06 and returns its error code. The cards follow a fixed order: the
// counts, the seafloor, the lines, the fixed and then the free supernodes, and after them the
// cards for whatever optional items the counts announce. Results are checked in the control words
// w, the vessel identifiers and the arrays numbered from S. Most tests reuse kChain and vary only
// what comes before or after it.
constexpr int S = 620;
constexpr int S22 = S + 22;

// Three supernodes in a chain: supernode 1 fixed to the seafloor, 2 and 3
// free, no vessel.
constexpr std::string_view kChain =
    "1 1 2\n"
    "1 2 3\n"
    "1 0 1 1 1 0 0 0 GLOBAL\n"
    "0.0 0.0 -300.0 / / / 30.0 45.0\n"
    "3 400.0 0.0 -10.0\n"
    "2 200.0 0.0 -150.0\n";

class TopologyTest : public GroupReaderTest {
 protected:
  int read(std::string_view body) {
    // Resetting here lets a test call read() repeatedly with the same array numbers, and keeps
    // arrays of an earlier call from satisfying a later check.
    WorkArrayReset();
    cards("ARBISYSTAR\n" + std::string(body) + "NEXT\n");
    int ierr = 0;
    // The indices into w are zero-based, so w[6] is control word 7. The literal 10 is the room in
    // vesref, the limit that the count of 11 vessels exceeds in ControlCardRejections.
    RISD06(w[0], w[1], w[6], w[7], w[9], idim, w[10], 10, vesref, S, S22, iwa(), kUnit, ierr);
    return ierr;
  }
  // The AR control array words that the reader writes (1, 2, 7, 8, 10, 11).
  std::vector<std::int32_t> w = std::vector<std::int32_t>(13, -7);
  std::vector<std::int32_t> idim = {200, 0, 0, 200, 50, 50, 10, 400};
  std::vector<std::string> vesref = std::vector<std::string>(10, "      ");
};

TEST_F(TopologyTest, ChainWithFreeSupernodes) {
  // The count card gives only the number of supernodes; the rest takes defaults, here two lines,
  // one fixed supernode and none of the optional items. In kChain the slashes let the second set
  // of coordinates default to the first, 0, 0, -300, and supernode 3 comes before 2, yet storage
  // is by supernode number.
  ASSERT_EQ(read("3\n0\n" + std::string(kChain)), 0);
  EXPECT_EQ(current_card(), "NEXT");
  // The words start at -7, so a zero here shows that the reader wrote it.
  EXPECT_EQ((std::vector<std::int32_t>{w[0], w[1], w[6], w[7], w[9], w[10]}),
            (std::vector<std::int32_t>{3, 2, 0, 0, 0, 0}));
  EXPECT_EQ(ints(S + 5), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(ints(S + 6), (std::vector<std::int32_t>{3, 5, 5}));
  EXPECT_EQ(ints(S + 7), (std::vector<std::int32_t>{0, 0}));
  // Six words per supernode: the fixity codes of supernode 1 come first, and the two free ones are
  // all zero.
  EXPECT_EQ(ints(S + 8),
            (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ints(S + 18), (std::vector<std::int32_t>{0, 0, 0}));
  // Two words per supernode: the reference system, 1 for GLOBAL, and a flag that is set by YES on
  // the boundary card.
  EXPECT_EQ(ints(S + 19), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0}));
  // Nine words per supernode: the ninth, and all but the coordinates of a
  // free supernode, are zero however the storage was used before.
  EXPECT_EQ(reals(S22), (std::vector<float>{0,   0, -300, 0, 0, -300, 30, 45, 0,  //
                                            200, 0, -150, 0, 0, 0,    0,  0,  0,  //
                                            400, 0, -10,  0, 0, 0,    0,  0,  0}));
  EXPECT_EQ(reals(S + 23), std::vector<float>(9, 0.0F));
  // Arrays of optional items with a count of zero are not defined at all: springs (S+13, S+25),
  // kill and choke lines (S+14, S+26), rigid connections (S+17) and vessels (S+28).
  for (int n : {S + 13, S + 14, S + 17, S + 25, S + 26, S + 28}) EXPECT_FALSE(defined(n)) << n;
}

TEST_F(TopologyTest, ControlCardRejections) {
  struct Case {
    std::string_view card;
    std::string_view message;
  };
  // The counts stand in the order supernodes, lines, fixed supernodes, vessels, rigid connections,
  // springs, kill and choke lines. Each row puts one of them out of range, for example 4 fixed
  // supernodes out of 3; the last row makes both final counts negative.
  const Case cases[] = {
      {"1\n", "** ERROR INPUT**"},
      {"3 0\n", "** ERROR INPUT**"},
      {"3 2 4\n", "** ERROR INPUT**"},
      {"3 2 1 11\n", " ** ERROR INPUT **"},
      {"3 2 1 0 -1\n", "*** ERROR INPUT ***"},
      {"3 2 1 0 0 -1 -1\n", "*** ERROR INPUT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(read(std::string(c.card) + "0\n" + std::string(kChain)), -1);
    EXPECT_TRUE(printed(c.message));
    // The cards after the count card are valid, so the missing supernode heading shows that the
    // group stopped before reading them.
    EXPECT_FALSE(printed("Supernode identification :"));
  }
  // Both the springs and the kill and choke lines are echoed before the stop.
  EXPECT_TRUE(printed("Number of kill & choke lines"));
}

TEST_F(TopologyTest, SeafloorOptions) {
  const double rad = std::numbers::pi / 180.0;
  struct Case {
    std::string_view cards;
    int ierr;
    std::vector<float> s23;
    std::string_view message;
  };
  // Word 6 holds the seafloor level from the first card, so later values of the second card move
  // up by one: in the first row 10 and 5 are the card's sixth and seventh values but words 7 and
  // 8. A level of 0.0 is refused with option 1, while option 0 ignores the values after it.
  const Case cases[] = {
      {"1 -300.0\n100 50 60 0.5 0.6 10 5\n",
       0,
       {100, 50, 60, 0.5F, 0.6F, -300, 10, 5, 0},
       "Seafloor damping:"},
      {"1 0.0\n", -1, {}, "*** ERROR INPUT ***"},
      {"-1 -300.0\n100 50 60 0.5 0.6\n",
       0,
       {100, 50, 60, 0.5F, 0.6F, -300, 0, 0, 0},
       "NEW HORIZONTAL SEAFLOOR"},
      {"2 -300.0 0\n90.0 3.0 -280 10 20\n",
       0,
       {static_cast<float>(90 * rad), static_cast<float>(3 * rad), -280, 10, 20, -300, 0, 0, 0},
       "DEFINITION OF SEAFLOOR: "},
      // A 3-D seafloor reads neither card.
      {"2 -300.0 3\n", 0, std::vector<float>(9, 0.0F), " SOFTENING VERTICAL SPRING"},
      {"0 5.0 7\n", 0, std::vector<float>(9, 0.0F), "*** DUMMY INPUT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    EXPECT_EQ(read("3\n" + std::string(c.cards) + std::string(kChain)), c.ierr);
    EXPECT_TRUE(printed(c.message));
    // A refused row has no expected words to compare.
    if (c.ierr != 0) continue;
    const std::vector<float> s23 = reals(S + 23);
    ASSERT_EQ(s23.size(), 9U);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(s23[i], c.s23[i], 1e-6) << "word " << i + 1;
  }
}

TEST_F(TopologyTest, FixedSupernodeChecks) {
  struct Case {
    std::string_view card_a;
    std::string_view message;
  };
  // Only the boundary card of supernode 1 varies. The rows cover no fixed direction, a reference
  // system that is absent, unknown, or VESSEL without any vessel, a fixity code of 2, and a last
  // word that is not a valid answer.
  const Case cases[] = {
      {"1 0 0 0 0 0 0 0 GLOBAL", "*Free node specified as fixed node:"},
      {"1 0 1 1 1 0 0 0",
       "* Specify reference system for boundaries (GLOBAL, SKEW-G, VESSEL, SKEW-V):"},
      {"1 0 1 1 1 0 0 0 LOCAL", "* Error in reference system for boundaries (GLOBAL, "},
      {"1 0 1 1 1 0 0 0 VESSEL", "* Not possible to specify vessel bounadaries for super node:"},
      {"1 0 2 1 1 0 0 0 GLOBAL", "** ERROR INPUT **"},
      {"1 0 1 1 1 0 0 0 GLOBAL MAY", "** ERROR INPUT **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card_a);
    EXPECT_EQ(read("2\n0\n1 1 2\n" + std::string(c.card_a) + "\n0 0 -300\n2 400 0 -10\n"), -1);
    EXPECT_TRUE(printed(c.message));
    EXPECT_TRUE(printed("RISD06"));
  }
  // A supernode given twice stops at once.
  EXPECT_EQ(read("2\n0\n1 1 2\n1 0 1 1 1 0 0 0 GLOBAL\n0 0 -300\n1 400 0 -10\n"), -1);
  EXPECT_TRUE(printed("ISNOD =     1 *** ERROR INPUT ***"));
  // Skew boundary systems: the two vectors must differ.
  EXPECT_EQ(read("2\n0\n1 1 2\n1 0 1 1 1 0 0 0 SKEW-G\n0 0 -300\n1 0 0 1 0 0\n2 400 0 -10\n"), -1);
  EXPECT_TRUE(printed("Specified skew boundary systems"));
  // Only the first vector is given, 0 0 1, and the second defaults to 0 1 0. S+29 has six words
  // per supernode, with zeros for the free one, and S+19 shows system 2 with the YES flag set.
  ASSERT_EQ(read("2\n0\n1 1 2\n1 0 1 1 1 0 0 0 SKEW-G YES\n0 0 -300\n0 0 1\n2 400 0 -10\n"), 0);
  EXPECT_EQ(reals(S + 29), (std::vector<float>{0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ints(S + 19), (std::vector<std::int32_t>{2, 1, 0, 0}));
}

TEST_F(TopologyTest, SupportVesselsAreSortedByNumber) {
  const std::string head = "2 1 1 2\n0\n1 1 2\n1 1 1 1 1 0 0 0 VESSEL\n0 0 -300\n2 400 0 -10\n";
  // Vessel 2 is given first, but identifiers and positions, four words per vessel, are stored by
  // vessel number.
  ASSERT_EQ(read(head + "2 TFB 10 20 30 90\n1 TFA 1 2 3 45\n"), 0);
  EXPECT_EQ(w[10], 2);
  EXPECT_EQ(vesref[0], "TFA   ");
  EXPECT_EQ(vesref[1], "TFB   ");
  EXPECT_EQ(reals(S + 28), (std::vector<float>{1, 2, 3, 45, 10, 20, 30, 90}));
  EXPECT_EQ(ints(S + 6), (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(ints(S + 18), (std::vector<std::int32_t>{1, 0}));

  EXPECT_EQ(read(head + "1 TFB\n1 TFA\n"), -1);
  // The remark is expected twice because both vessels of the duplicate pair are reported.
  EXPECT_EQ(times_printed("Vessel no,:   1 is specified more than once !!"), 2);
  EXPECT_EQ(read(head + "1 TFA\n2 TFA\n"), -1);
  EXPECT_EQ(times_printed("Transferfunction ID : TFA    is specified more than once !!"), 2);
}

TEST_F(TopologyTest, SpringsAreStoredPerRadian) {
  const std::string head = "3 2 1 0 0 3\n0\n" + std::string(kChain);
  ASSERT_EQ(read(head + "1 1 1 5 100.0 2.0 0.1\n"
                        "0 0 -2 1 50.0\n"
                        "2 1 -1 4 -3\n"
                        "0 0 10 1 20 2\n"),
            0);
  EXPECT_EQ(w[6], 3);
  // Six words per spring: the third and fourth card values, the line and its end, then the first
  // word of its values in S+25 and the number of points. Values begin with two damping words
  // followed by a pair per point, so the springs start at 1, 5 and 9, and the last, with 3 points,
  // ends at 9 + 2 + 6 - 1 = 16.
  EXPECT_EQ(ints(S + 13), (std::vector<std::int32_t>{1, 5, 1, 1, 1, 1,   //
                                                     -2, 1, 0, 0, 5, 1,  //
                                                     -1, 4, 2, 1, 9, 3}));
  const std::vector<float> v = reals(S + 25);
  ASSERT_EQ(v.size(), 16U);
  // A value per degree is multiplied by 57.2958 to give one per radian; a displacement in degrees
  // is divided by it.
  const double per_rad = 180.0 / std::numbers::pi;
  EXPECT_NEAR(v[0], 2.0 * per_rad, 1e-3);    // linear damping, per radian
  EXPECT_NEAR(v[1], 0.1, 1e-7);              // stiffness-proportional, as given
  EXPECT_NEAR(v[2], 100.0 * per_rad, 1e-2);  // 5729.58 per radian
  EXPECT_EQ(v[3], 0.0F);
  // The second spring acts in direction 1, a translation, so its stiffness of 50 is stored
  // unscaled.
  EXPECT_EQ((std::vector<float>{v[4], v[5], v[6], v[7]}), (std::vector<float>{0, 0, 50, 0}));
  // Nonlinear rotational characteristic: displacements in radians.
  EXPECT_NEAR(v[10], 0.0, 1e-7);
  EXPECT_NEAR(v[12], 10.0, 1e-6);
  EXPECT_NEAR(v[13], 1.0 / per_rad, 1e-7);
  EXPECT_NEAR(v[15], 2.0 / per_rad, 1e-7);
}

TEST_F(TopologyTest, SpringRejections) {
  const std::string head = "3 2 1 0 0 1\n0\n" + std::string(kChain);
  struct Case {
    std::string_view cards;
    std::string_view message;
  };
  const Case cases[] = {
      {"1 1 1 7 10.0\n", "*** ERROR INPUT ***"},
      {"3 1 1 1 10.0\n", "*** ERROR INPUT ***"},
      {"0 0 -4 1 10.0\n", "*** ERROR INPUT ***"},
      {"1 1 1 1 -1.2\n", "No of points in stiffness characteristic :         1"},
      {"1 1 1 12 -2\n5 1 6 2\n", "*** ERROR INPUT ***"},
      {"1 1 1 1 -2\n0 0 -1 1\n", "*** ERROR INPUT ***"},
      // More points than the storage could hold: rejected before any is read.
      {"1 1 1 1 -1.0E30\n", "*** ERROR INPUT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    EXPECT_EQ(read(head + std::string(c.cards)), -1);
    EXPECT_TRUE(printed(c.message));
  }
  // The characteristic card fails the group when it cannot be decoded.
  EXPECT_EQ(read(head + "1 1 1 1 -2\n0 0 1x 1\n"), -1);
  EXPECT_FALSE(defined(S + 25));
}

TEST_F(TopologyTest, KillAndChokeLines) {
  const std::string head = "3 2 1 0 0 0 1\n0\n" + std::string(kChain);
  ASSERT_EQ(read(head + "2 0.1 0.02 0.01 50.0 2 2 1\n"), 0);
  EXPECT_EQ(w[7], 1);
  // The first card value, then the number of riser lines and their numbers. The four reals go to
  // S+26 in card order.
  EXPECT_EQ(ints(S + 14), (std::vector<std::int32_t>{2, 2, 2, 1}));
  EXPECT_EQ(reals(S + 26), (std::vector<float>{0.1F, 0.02F, 0.01F, 50.0F}));
  // One riser line number out of range lowers the status by one.
  EXPECT_EQ(read(head + "1 0.1 0.02 0.01 50.0 2 1 5\n"), -1);
  EXPECT_TRUE(printed("Illegal line number:    5"));
  EXPECT_EQ(read("3 2 1 0 0 0 2\n0\n" + std::string(kChain) +
                 "1 0.1 0.02 0.01 50.0 2 3 5\n1 0.1 0.02 0.01 50.0 1 1\n"),
            -2);
}

TEST_F(TopologyTest, RigidConnections) {
  // The fifth count asks for one rigid connection, stored as its pair of supernodes; supernode 0
  // is refused.
  ASSERT_EQ(read("3 2 1 0 1\n0\n" + std::string(kChain) + "2 3\n"), 0);
  EXPECT_EQ(ints(S + 17), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(read("3 2 1 0 1\n0\n" + std::string(kChain) + "0 3\n"), -1);
}

}  // namespace
}  // namespace tendra::test::topology_groups_test
