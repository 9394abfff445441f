// The support-vessel transfer-function readers (groups 46 to 56): the
// control data and their refusals, the order of directions and frequencies,
// the forms of the transfer-function values, the completion of directions by
// symmetry and the array block that TRADES fills.
#include "input_module/transfer_function_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "input_module/tests/group_reader_fixture.h"

namespace tendra::test::transfer_function_groups_test {
namespace {

constexpr float kDeg = 3.14159265F / 180.0F;

class TransferFunctionTest : public GroupReaderTest {
 protected:
  std::array<std::int32_t, 22> stat{};
};

TEST_F(TransferFunctionTest, ControlDataAndTheirRefusals) {
  struct Case {
    std::string_view card;
    int ierr;
    std::array<int, 4> stored;  // NDIR, NFREQ, ISYM, IFORM
    std::string_view remark;
  };
  const Case cases[] = {
      {"1 4 2 1", 0, {1, 4, 0, 1}, "DUMMY PARAMETER"},
      {"4 10 0 3", 0, {4, 10, 0, 3}, "NO SYMMETRY"},
      {"8 4 2 2", 0, {8, 4, 2, 2}, "SYMMETRY ABOUT XV-ZV AND YV-ZV PLANE"},
      {"3 4 0 1", -1, {3, 4, 0, 1}, "*** ERROR INPUT ***, ILLEGAL VALUE"},
      {"2 4 0 1", -1, {2, 4, 0, 1}, "*** ERROR INPUT ***, ILLEGAL VALUE"},
      // No direction at all, or a negative count, leaves nothing to read.
      {"0 4 0 1", -1, {0, 4, 0, 1}, "*** ERROR INPUT ***, ILLEGAL VALUE"},
      {"-4 4 0 1", -1, {-4, 4, 0, 1}, "*** ERROR INPUT ***, ILLEGAL VALUE"},
      {"4 3 0 1", -1, {4, 3, 0, 1}, "*** ERROR INPUT ***, ILLEGAL VALUE"},
      {"4 4 3 1", -1, {4, 4, 3, 1}, "*** ERROR INPUT ***, ILLEGAL VALUE"},
      {"4 4 0 4", -1, {4, 4, 0, 4}, "*** ERROR INPUT ***, ILLEGAL VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    stat.fill(0);
    cards("HFTR CONTROL DATA\n" + std::string(c.card) + "\nNEXT GROUP\n");
    int ndir = 0, isym = 0, iform = 0;
    std::int32_t nfreq = 0;
    int ierr = 0;
    TRAD03(ndir, nfreq, isym, iform, stat, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ((std::array<int, 4>{ndir, nfreq, isym, iform}), c.stored);
    EXPECT_EQ(vessel_status(stat, 48), c.ierr == 0 ? 1 : -1);
    EXPECT_TRUE(printed(c.remark));
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(TransferFunctionTest, DirectionsAndFrequenciesMustAscend) {
  struct Case {
    bool directions;
    std::string_view cards;
    int ierr;
    std::string_view message;
  };
  const Case cases[] = {
      {true, "1 0.0\n2 90.0\n3 180.0\n4 270.0\n", 0, ""},
      {true, "1 0.0\n2 90.0\n3 90.0\n4 270.0\n", -1, "*** ERROR INPUT ***"},
      {true, "1 0.0\n3 90.0\n", -1, "*** ERROR INPUT ***, IHEAD :   3 EXPECTED VALUE :   2"},
      {true, "5 0.0\n", -1, "*** ERROR INPUT ***, ILLEGAL VALUE OF IHEAD"},
      {false, "1 0.2\n2 0.4\n3 0.6\n4 0.8\n", 0, ""},
      {false, "1 0.2\n2 0.6\n3 0.4\n4 0.8\n", -1, "*** ERROR INPUT ***"},
      {false, "1 0.2\n2 0.4\n4 0.6\n", -1, "*** ERROR INPUT ***, IFREQ :   4 EXPECTED VALUE :   3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    stat.fill(0);
    cards((c.directions ? "WAVE DIRECTIONS\n" : "WAVE FREQUENCIES\n") + std::string(c.cards) +
          "NEXT GROUP\n");
    std::vector<float> values(4, 0.0F);
    int ierr = 0;
    if (c.directions) {
      TRAD04(values, 4, stat, kUnit, ierr);
    } else {
      TRAD05(values, 4, stat, kUnit, ierr);
    }
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(vessel_status(stat, c.directions ? 49 : 50), c.ierr == 0 ? 1 : -1);
    if (!c.message.empty()) {
      EXPECT_TRUE(printed(c.message));
    } else {
      EXPECT_FALSE(printed("ERROR"));
    }
  }
}

TEST_F(TransferFunctionTest, ValueFormsAndMotionsNotGiven) {
  struct Case {
    int iform;
    std::string_view card;
    float re, im;
  };
  const Case cases[] = {
      {1, "1 1 0.5 -0.25", 0.5F, -0.25F}, {2, "1 1 2.0 90.0", 0.0F, 2.0F},
      {2, "1 1 2.0 180.0", -2.0F, 0.0F},  {3, "1 1 2.0 3.14159265", -2.0F, 0.0F},
      {1, "1 1 0.5", 0.5F, 0.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    stat.fill(0);
    // One direction, four frequencies; pairs not given stay zero.
    std::string text = "HFTR FUNCTION SURGE\n" + std::string(c.card) + "\n";
    for (int f = 2; f <= 4; ++f) text += "1 " + std::to_string(f) + "\n";
    cards(text + "NEXT GROUP\n");
    std::vector<float> tf(8, 9.0F);
    int ierr = 0;
    TRAD06(tf, 1, 4, 1, c.iform, stat, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(tf[0], c.re, 1e-6);
    EXPECT_NEAR(tf[1], c.im, 1e-6);
    for (std::size_t k = 2; k < 8; ++k) EXPECT_EQ(tf[k], 0.0F);
    // Surge alone satisfies all six motion groups.
    for (int g = 51; g <= 56; ++g) EXPECT_EQ(vessel_status(stat, g), 1) << g;
  }
  stat.fill(0);
  cards("HFTR FUNCTION HEAVE\n1 5 1.0 0.0\nNEXT GROUP\n");
  std::vector<float> tf(8, 0.0F);
  int ierr = 0;
  TRAD06(tf, 1, 4, 3, 1, stat, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(printed("*** ERROR INPUT ***, ILLEGAL VALUE OF IFREQ"));
  EXPECT_EQ(vessel_status(stat, 53), -1);
  EXPECT_EQ(vessel_status(stat, 51), 0);
}

// Directions (degrees) and the motion's value per direction (one real
// frequency) after completion by symmetry.
struct Completed {
  std::vector<float> dirs;
  std::vector<float> values;
};

Completed complete(int J, int isym, std::vector<float> input) {
  const int ndir = static_cast<int>(input.size());
  std::vector<float> dirs(4 * input.size(), 0.0F);
  std::vector<float> tf(4 * input.size(), 0.0F);
  for (int d = 0; d < ndir; ++d) {
    dirs[static_cast<std::size_t>(d)] = input[static_cast<std::size_t>(d)] * kDeg;
    tf[static_cast<std::size_t>(d)] = static_cast<float>(d + 1);
  }
  int ntot = 0;
  int ierr = 0;
  SYMTRI(J, isym, 1, ndir, dirs, tf, 1, ntot, INSPAR(2), ierr);
  EXPECT_EQ(ierr, 0);
  Completed c;
  for (int d = 0; d < ntot; ++d) {
    c.dirs.push_back(std::round(dirs[static_cast<std::size_t>(d)] / kDeg * 1000.0F) / 1000.0F);
    c.values.push_back(tf[static_cast<std::size_t>(d)]);
  }
  return c;
}

TEST(SymmetryCompletion, DirectionsAndSigns) {
  struct Case {
    int J;
    int isym;
    std::vector<float> input;
    std::vector<float> dirs;
    std::vector<float> values;  // input direction k carries the value k
  };
  const Case cases[] = {
      // About the XV-ZV plane: 180 is not mirrored; surge keeps its sign.
      {1,
       1,
       {0, 45, 90, 135, 180},
       {0, 45, 90, 135, 180, 225, 270, 315, 360},
       {1, 2, 3, 4, 5, 4, 3, 2, 1}},
      // Sway, roll and yaw change sign.
      {2, 1, {0, 45, 90, 135}, {0, 45, 90, 135, 225, 270, 315, 360}, {1, 2, 3, 4, -4, -3, -2, -1}},
      {3, 1, {0, 90, 180}, {0, 90, 180, 270, 360}, {1, 2, 3, 2, 1}},
      {4, 1, {0, 90, 180}, {0, 90, 180, 270, 360}, {1, 2, 3, -2, -1}},
      {5, 1, {0, 90, 180}, {0, 90, 180, 270, 360}, {1, 2, 3, 2, 1}},
      {6, 1, {0, 90, 180}, {0, 90, 180, 270, 360}, {1, 2, 3, -2, -1}},
      // Quarter circle: first about the YV-ZV plane (90 not mirrored;
      // surge, pitch and yaw change sign), then about the XV-ZV plane.
      {1,
       2,
       {0, 45, 90},
       {0, 45, 90, 135, 180, 225, 270, 315, 360},
       {1, 2, 3, -2, -1, -2, 3, 2, 1}},
      {2,
       2,
       {0, 45, 90},
       {0, 45, 90, 135, 180, 225, 270, 315, 360},
       {1, 2, 3, 2, 1, -2, -3, -2, -1}},
      {3, 2, {0, 45, 90}, {0, 45, 90, 135, 180, 225, 270, 315, 360}, {1, 2, 3, 2, 1, 2, 3, 2, 1}},
      {6,
       2,
       {0, 45, 90},
       {0, 45, 90, 135, 180, 225, 270, 315, 360},
       {1, 2, 3, -2, -1, 2, -3, -2, -1}},
      // No symmetry: unchanged.
      {1, 0, {0, 90, 180, 270}, {0, 90, 180, 270}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("J " + std::to_string(c.J) + " ISYM " + std::to_string(c.isym));
    const Completed got = complete(c.J, c.isym, c.input);
    EXPECT_EQ(got.dirs, c.dirs);
    EXPECT_EQ(got.values, c.values);
  }
}

TEST(SymmetryCompletion, HighestDirectionMustFitTheSymmetryCode) {
  const struct {
    int isym;
    float highest;
    int ierr;
  } cases[] = {{0, 360.5F, 0},  {0, 361.0F, -1}, {1, 180.5F, 0},
               {1, 181.0F, -1}, {2, 90.5F, 0},   {2, 91.0F, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highest);
    std::vector<float> dirs = {0.0F, c.highest * kDeg, 0, 0, 0, 0, 0, 0};
    std::vector<float> tf(8, 0.0F);
    int ntot = 0;
    int ierr = 0;
    SYMTRI(1, c.isym, 1, 2, dirs, tf, 1, ntot, INSPAR(2), ierr);
    EXPECT_EQ(ierr, c.ierr);
  }
}

class TradesTest : public TransferFunctionTest {
 protected:
  int group(int g, std::string_view text) {
    cards(std::string(text) + "NEXT GROUP\n");
    int ierr = 0;
    TRADES(g, idim, a601, ids, a614, a615, state, next, iwa(), kUnit, ierr);
    return ierr;
  }
  std::vector<std::int32_t> idim = {200, 0, 0, 200, 50, 50, 10, 400};
  std::vector<std::int32_t> a601 = std::vector<std::int32_t>(8, 0);
  std::vector<std::string> ids = std::vector<std::string>(50, "      ");
  std::vector<std::int32_t> a614 = std::vector<std::int32_t>(50, 0);
  std::vector<std::int32_t> a615 = std::vector<std::int32_t>(50, 0);
  VesselState state;
  int next = 700;
};

TEST_F(TradesTest, VesselArrayBlock) {
  ASSERT_EQ(group(46, "SUPPORT VESSEL IDENTIFICATION\nBarge\nBARGE1\n"), 0);
  EXPECT_EQ(a601[5], 1);
  EXPECT_EQ(a614[0], 700);
  EXPECT_EQ(a615[0], 701);
  EXPECT_EQ(next, 710);
  EXPECT_EQ(ids[0], "BARGE1");
  ASSERT_EQ(group(47, "HFTR REFERENCE POSITION\n-5.0\n"), 0);
  ASSERT_EQ(group(47, "HFTR REFERENCE POSITION\n2.5\n"), 0);
  EXPECT_TRUE(printed("(replaces previously given data)"));
  EXPECT_EQ(reals(701), (std::vector<float>{2.5F}));
  ASSERT_EQ(group(48, "HFTR CONTROL DATA\n2 4 2 1\n"), -1) << "two directions are refused";
  WorkArrayReset();
  a601[5] = 0;
  next = 700;
  ASSERT_EQ(group(46, "SUPPORT VESSEL IDENTIFICATION\nBarge\nBARGE1\n"), 0);
  ASSERT_EQ(group(48, "HFTR CONTROL DATA\n-4 4 2 1\n"), -1);
  EXPECT_EQ(count(702), 0) << "no negative array size";
  // Control data in error that leave no room for the directions: the
  // direction cards are skipped, not stored beyond the array.
  EXPECT_EQ(group(49, "WAVE DIRECTIONS\n1 0.0\n2 90.0\n"), -1);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  // A second group 48 for one vessel stops the run.
  EXPECT_EQ(group(48, "HFTR CONTROL DATA\n4 4 0 1\n"), -10);
}

TEST_F(TradesTest, MotionGroupsCompleteTheirDirections) {
  ASSERT_EQ(group(46, "SUPPORT VESSEL IDENTIFICATION\nBarge\nBARGE1\n"), 0);
  // Groups 49 to 56 before group 48 have no arrays: the run stops.
  EXPECT_EQ(group(49, "WAVE DIRECTIONS\n1 0.0\n"), -10);
  ASSERT_EQ(group(48, "HFTR CONTROL DATA\n1 4 2 1\n"), 0);
  EXPECT_EQ(count(702), 1) << "ISYM 0 for one direction";
  ASSERT_EQ(group(49, "WAVE DIRECTIONS\n1 30.0\n"), 0);
  ASSERT_EQ(group(50, "WAVE FREQUENCIES\n1 0.2\n2 0.4\n3 0.6\n4 0.8\n"), 0);
  ASSERT_EQ(group(55, "HFTR FUNCTION PITCH\n1 1 1.0 0.5\n1 2 2.0\n1 3 3.0\n1 4 4.0\n"), 0);
  EXPECT_EQ(ints(700), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(reals(708), (std::vector<float>{1.0F, 0.5F, 2.0F, 0, 3.0F, 0, 4.0F, 0}));
  EXPECT_NEAR(reals(702).at(0), 30.0F, 1e-4);

  // Four directions over a quarter circle give 9 directions (0 to 360).
  WorkArrayReset();
  a601[5] = 0;
  next = 700;
  state = VesselState();
  ASSERT_EQ(group(46, "SUPPORT VESSEL IDENTIFICATION\nBarge\nBARGE1\n"), 0);
  ASSERT_EQ(group(48, "HFTR CONTROL DATA\n4 4 2 1\n"), 0);
  ASSERT_EQ(group(49, "WAVE DIRECTIONS\n1 0.0\n2 30.0\n3 60.0\n4 90.0\n"), 0);
  std::string sway = "HFTR FUNCTION SWAY\n";
  for (int f = 1; f <= 4; ++f) {
    for (int d = 1; d <= 4; ++d) {
      sway += std::to_string(d) + " " + std::to_string(f) + " " + std::to_string(10 * d + f) + "\n";
    }
  }
  ASSERT_EQ(group(52, sway), 0);
  // 0, 30, 60, 90; mirrored about the YV-ZV plane 120, 150, 180 (90 is on
  // it); about the XV-ZV plane 210 to 360 (180 is on it).
  const int ntot = 13;
  ASSERT_EQ(ints(700).at(0), ntot);
  const std::vector<float> dirs = reals(702);
  ASSERT_EQ(dirs.size(), 16U);
  for (int d = 0; d < ntot; ++d)
    EXPECT_NEAR(dirs[static_cast<std::size_t>(d)], 30.0F * d, 1e-3) << d;
  // Sway (value 10 d + f for input direction d) at 150 degrees, the mirror
  // of 30 about the YV-ZV plane (same sign), and at 210, the mirror of 150
  // about the XV-ZV plane (sign changed): pair (d, f) at d + NTOT (f - 1).
  const std::vector<float> tf = reals(705);
  const auto re = [&](int d, int f) {
    return tf[static_cast<std::size_t>(2 * (d - 1 + ntot * (f - 1)))];
  };
  EXPECT_EQ(re(2, 3), 23.0F);
  EXPECT_EQ(re(6, 3), 23.0F);
  EXPECT_EQ(re(8, 3), -23.0F);
  EXPECT_EQ(re(13, 4), -14.0F);
}

TEST_F(TradesTest, ClosingReportsMissingGroups) {
  ASSERT_EQ(group(46, "SUPPORT VESSEL IDENTIFICATION\nBarge\nBARGE1\n"), 0);
  ASSERT_EQ(group(47, "HFTR REFERENCE POSITION\n0.0\n"), 0);
  // The next vessel finds groups 48 to 56 of the first missing.
  EXPECT_EQ(group(46, "SUPPORT VESSEL IDENTIFICATION\nBarge\nBARGE2\n"), -1);
  EXPECT_TRUE(printed("*** ERROR RETURN FROM TRADES ***    9"));
  EXPECT_TRUE(printed(" FOR SUPPORT VESSEL IDENTIFIER :BARGE1"));
  EXPECT_EQ(ids[1], "BARGE2");
}

}  // namespace
}  // namespace tendra::test::transfer_function_groups_test
