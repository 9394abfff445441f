/*
 * Checks the routines from which a module's input is built, first one at a time and then together
 * in a loop over a small input. In that loop READID finds the group of the current card, a branch
 * reads the cards that belong to it, and CHKMDG reports at the end which groups were not given.
 * The routines share the reader's current card and item position, so each must leave them where
 * the next one expects them. Output arguments are often preset to odd values, to show whether a
 * routine wrote to them. Printed text goes to unit 64 and is compared line by line.
 */
#include "base/data_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/packed_text.h"
#include "base/shared_group_readers.h"
#include "base/tests/card_input.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::data_groups_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPrint = 64;

// An entry is three words of four characters run together, and a group's number is its place
// counted from 1. A shorter entry such as END matches as if filled with blanks.
constexpr std::string_view kTable[] = {"MURVCONTINFO", "LOSTPRINSWIT", "CURRPROFDATA", "END"};

class DataGroups : public ::testing::Test {
 protected:
  void SetUp() override { units_reset(); }
  void TearDown() override {
    card_reader_reset();
    units_reset();
  }
};

Lines error_return(std::string_view name, const std::string& label_and_status) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + std::string(name) + " - ***",
          "   *** AT OR NEAR LABEL " + label_and_status + "   ***", ""};
}

// MURVAL gives MURV, and words that the card lacks come back blank. Lower case is not matched
// until the second mode is ON, and a failed lookup leaves number alone.
TEST_F(DataGroups, IdentifierCardsAreLookedUpByTheirFirstFourCharacters) {
  UnitCapture out(kPrint);
  CardInput in("MURVAL CONTROL INFORMATION extra\nEND\nmurval control information\n", kPrint);
  IdWords words;
  int number = 0;
  int ierr = 5;
  NXTCRD();
  READID(kTable, words, 4, number, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(words, (IdWords{"MURV", "CONT", "INFO"}));
  NXTCRD();
  READID(kTable, words, 4, number, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(words, (IdWords{"END ", "    ", "    "}));
  NXTCRD();
  READID(kTable, words, 4, number, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(number, 4);  // unchanged
  EXPECT_EQ(out.lines(), error_return("READID", " 700, IERR =   -1"));
  FRDMOD("OFF", "ON", "OFF", "ENG");
  // The failed lookup has already read the words, so the card is restarted before it is looked up
  // again.
  FRDRST();
  READID(kTable, words, 4, number, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(number, 1);
}

// A blank card and an empty file give the same status. Unit 0 drops the report but not the status.
TEST_F(DataGroups, NoIdentifierMeansEmptyInput) {
  for (const char* input : {"   \n", ""}) {
    SCOPED_TRACE(input);
    UnitCapture out(kPrint);
    CardInput in(input);
    IdWords words;
    int number = 0;
    int ierr = 0;
    NXTCRD();
    READID(kTable, words, 4, number, kPrint, ierr);
    EXPECT_EQ(ierr, -999);
    Lines expected = error_return("READID", " 710, IERR = -999");
    expected.insert(expected.end(), {"       EMPTY INPUT FILE ASSUMED", "", ""});
    EXPECT_EQ(out.lines(), expected);
    READID(kTable, words, 4, number, 0, ierr);  // unit 0: silent
    EXPECT_EQ(ierr, -999);
    EXPECT_EQ(out.lines(), expected);
  }
}

// The last argument limits the search to that many entries: CURR is entry 3 and is not found among
// the first 2. A miss gives 0, as does a limit of 0 or less.
TEST_F(DataGroups, FindIdentifierInTable) {
  EXPECT_EQ(IFIND3(kTable, IdWords{"CURR", "PROF", "DATA"}, 4), 3);
  EXPECT_EQ(IFIND3(kTable, IdWords{"CURR", "PROF", "DATA"}, 2), 0);
  EXPECT_EQ(IFIND3(kTable, IdWords{"END", "", ""}, 4), 4);
  EXPECT_EQ(IFIND3(kTable, IdWords{"MURV", "CONT", "INFO"}, 0), 0);
  EXPECT_EQ(IFIND3(kTable, IdWords{"MURV", "CONT", "INFO"}, -1), 0);
}

// The outcome is in second: -1 for no match, with first left alone, 0 for one match, else the
// place of the second. Places count names of two words each, so 8 names fill 16 words. A third
// match, as at 6, is ignored.
TEST_F(DataGroups, FindNameTwiceInList) {
  auto list_with = [](std::vector<int> at) {
    std::vector<std::int32_t> list;
    for (int k = 1; k <= 8; ++k) {
      const bool here = std::find(at.begin(), at.end(), k) != at.end();
      list.push_back(pack4(here ? "RISE" : "OTHE"));
      list.push_back(pack4(here ? "R1" : "R"));
    }
    return list;
  };
  const std::int32_t name[2] = {pack4("RISE"), pack4("R1")};
  struct Case {
    std::vector<int> at;
    int first, second;
  };
  for (const Case& c :
       {Case{{3, 7}, 3, 7}, Case{{3}, 3, 0}, Case{{}, 99, -1}, Case{{2, 5, 6}, 2, 5}}) {
    const auto list = list_with(c.at);
    int first = 99, second = 99;
    FNDID2(name, list, 8, first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST_F(DataGroups, TextAndValueHelpers) {
  std::int32_t words[3] = {1, 2, 3};
  // Six characters take two words, the second filled up with blanks, and the third word is not
  // touched.
  PACKA4("ABCDEF", words, 6);
  EXPECT_EQ(unpack4(words[0]), "ABCD");
  EXPECT_EQ(unpack4(words[1]), "EF  ");
  EXPECT_EQ(words[2], 3);
  PACKA4("XY", words, 0);
  EXPECT_EQ(unpack4(words[0]), "ABCD");
  PACKA4("XY", words, 9);  // beyond the text: blanks
  EXPECT_EQ(unpack_text(words), "XY          ");

  std::string text = "abcdef";
  FILBLK(text, 3);
  EXPECT_EQ(text, "   def");
  FILBLK(text, -2);
  EXPECT_EQ(text, "   def");

  std::int32_t iv[6] = {0, 0, 0, 0, 0, 0};
  SETIV5(3, iv, 1, 2, 3, 4, 5);
  EXPECT_EQ((std::vector<std::int32_t>(iv, iv + 6)), (std::vector<std::int32_t>{1, 2, 3, 0, 0, 0}));
  // A count above 5 is cut to 5. The sixth element shows that nothing is written past the five
  // values.
  SETIV5(9, iv, 6, 7, 8, 9, 10);
  EXPECT_EQ((std::vector<std::int32_t>(iv, iv + 6)),
            (std::vector<std::int32_t>{6, 7, 8, 9, 10, 0}));
  float rv[2] = {0, 0};
  SETRV5(0, rv, 1, 2, 3, 4, 5);
  EXPECT_EQ(rv[0], 0.0f);
  SETRV5(5, rv, 1.5f, 2.5f, 3, 4, 5);
  EXPECT_EQ(rv[1], 2.5f);
}

// A slash uses up its place: r[1] keeps -1 and 2.5 goes to r[2]. Elements beyond the last item
// also keep their value, and RDINTS does not go on to the next line to fill them.
TEST_F(DataGroups, ReadValuesToTheEndOfTheCard) {
  CardInput in("9 4 5\n1.5 /  2.5   \n");
  NXTCRD();
  int first = 0;
  FRDIN1(first);
  EXPECT_TRUE(CARDBL());
  std::int32_t a[5] = {-1, -1, -1, -1, -1};
  RDINTS(a, 5);
  EXPECT_EQ((std::vector<std::int32_t>(a, a + 5)), (std::vector<std::int32_t>{4, 5, -1, -1, -1}));
  EXPECT_FALSE(CARDBL());
  NXTCRD();
  float r[4] = {-1, -1, -1, -1};
  RDREAS(r, 4);
  EXPECT_EQ((std::vector<float>(r, r + 4)), (std::vector<float>{1.5f, -1, 2.5f, -1}));
}

// PRBOX3 leaves ierr at -4 here, so an earlier status is kept. Titles are 60 wide, and 6
// characters on either side bring a box line to 72, the length of the border.
TEST_F(DataGroups, CardEchoAndTitleBox) {
  UnitCapture out(kPrint);
  CardInput in("  12 34 ABC\n");
  NXTCRD();
  PRCARD(12, kPrint);
  PRCARD(12, 0);
  int ierr = -4;
  const std::string t1 = columns("RISER ANALYSIS", 60);
  const std::string t2 = columns("", 60);
  const std::string t3 = columns("CASE 3", 60);
  PRBOX3({t1, t2, t3}, kPrint, ierr);
  EXPECT_EQ(ierr, -4);
  const std::string border = " +" + std::string(68, '-') + "-+";
  const std::string blank = " !" + std::string(68, ' ') + " !";
  EXPECT_EQ(out.lines(), (Lines{"     12: " + columns("  12 34 ABC", 260), border, blank,
                                " !    " + t1 + "     !", " !    " + t2 + "     !",
                                " !    " + t3 + "     !", blank, border}));
  EXPECT_EQ(border.size(), 72u);
}

struct VersionCase {
  const char* text;
  int version;
};

TEST_F(DataGroups, InputFileVersions) {
  const VersionCase cases[] = {{"3.6", 30600},     {"3.6   ", 30600}, {"3.6.1", 30601},
                               {"4", 40000},       {"", 0},           {"   ", 0},
                               {".5", 50000},      {"3..6", 30600},   {"-1.2", -9800},
                               {"1.2.3.4", 10203}, {"3.", 30000}};
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.text);
    int version = -1;
    int ierr = 0;
    GTINVE(c.text, version, kPrint, ierr);
    EXPECT_EQ(version, c.version);
    EXPECT_EQ(ierr, 0);
  }
}

// Blanks may follow the text but not precede it. Numbers too large for an int get the same report
// as illegal characters: 300000 times 10000 is 3000000000, above 2147483647.
TEST_F(DataGroups, IllegalVersionTexts) {
  for (const char* text : {"3.6A", " 3.6", "1-2", "3.99999999999", "300000.0"}) {
    SCOPED_TRACE(text);
    UnitCapture out(kPrint);
    int version = -1;
    int ierr = 0;
    GTINVE(text, version, kPrint, ierr);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(ierr, -1);
    Lines expected{"", "", "   *** Illegal characters found in CHVERS: " + std::string(text), "",
                   ""};
    const Lines report = error_return("GTINVE", "7000, IERR =   -1");
    expected.insert(expected.end(), report.begin(), report.end());
    EXPECT_EQ(out.lines(), expected);
  }
}

// The list of active sections ends at its first blank, so "ACE BD" means A, C and E. Group 1
// belongs to D only and is not missed; group 2 is needed through C and group 4 through E. Group 5
// is given, so two are missing and ierr is minus that count.
TEST_F(DataGroups, MandatoryGroupsOfActiveSections) {
  UnitCapture out(kPrint);
  const std::string_view table[] = {"AAAABBBBCCCC", "DDDDEEEEFFFF", "GGGGHHHHIIII", "JJJJKKKKLLLL",
                                    "MMMM"};
  const GroupClass classes[] = {{"D", "MANDATORY"},
                                {"DC", "MANDATORY"},
                                {"A", "OPTIONAL"},
                                {"E", "MANDATORY"},
                                {"ABCDE", "MANDATORY"}};
  const std::int32_t given[] = {0, 0, 0, 0, 1};
  int ierr = 5;
  CHKMDG(5, given, "ACE BD", classes, table, kPrint, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(
      out.lines(),
      (Lines{"", "", "   ** ERROR INPUT : MANDATORY DATA GROUP DDDD  EEEE  FFFF    IS NOT GIVEN",
             "", "", "   ** ERROR INPUT : MANDATORY DATA GROUP JJJJ  KKKK  LLLL    IS NOT GIVEN"}));
  CHKMDG(0, given, "ACE", classes, table, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
}

// A module input loop over a small table, as every module runs it.
void run_input_loop(int unit, std::vector<std::int32_t>& given, int& ierr) {
  constexpr GroupClass kClasses[] = {
      {"A", "MANDATORY"}, {"A", "DEFAULT"}, {"AB", "MANDATORY"}, {"A", "OPTIONAL"}};
  IdWords words;
  int number = 0;
  NXTCRD();
  for (;;) {
    // READID must start at column 1 of the current card, whichever branch of the last pass loaded
    // it.
    FRDRST();
    READID(kTable, words, 4, number, unit, ierr);
    if (ierr == -999) break;
    if (ierr == -1) {
      // SKPCRD stops on the next card that begins with a letter, so the next pass looks that card
      // up without a NXTCRD.
      SKPCRD(1);
      continue;
    }
    given[number - 1] = 1;
    if (number == 4) break;
    if (number == 1) {
      std::string version_text(8, ' ');
      // READID has taken the three identifier words, so the next item on the same card is the
      // version text.
      DECC1(version_text, 8);
      int version = 0;
      GTINVE(version_text, version, unit, ierr);
      std::array<std::string, 3> titles;
      for (std::string& t : titles) {
        NXTCRD();
        t.assign(60, ' ');
        DECT1(t, 60);
      }
      PRBOX3({titles[0], titles[1], titles[2]}, unit, ierr);
      // The last title is still the current card, so the next identifier card has to be loaded.
      // READA2 in the other branch moves on by itself.
      NXTCRD();
    } else if (number == 2) {
      READA2(PrintSwitchModule::kStatic, unit, ierr);
    }
  }
  CHKMDG(4, given, "A", kClasses, kTable, unit, ierr);
}

TEST_F(DataGroups, InputLoopWithKnownUnknownAndMissingGroups) {
  UnitCapture out(kPrint);
  CardInput in(
      "' Data-group loop fixture\n"
      "MURVAL CONTROL INFORMATION 3.6\n"
      "First title line\n"
      "  Second title line\n"
      "Third\ttitle line\r\n"
      "LOSTEG PRINT SWITCHES\n"
      "1 0 0 1\n"
      "UNKNOWN DATA GROUP\n"
      "1 2 3\n"
      "' a comment among the skipped cards\n"
      "4 5 6\n"
      "END\n"
      "NOT READ\n",
      kPrint);
  std::vector<std::int32_t> given(4, 0);
  int ierr = 0;
  run_input_loop(kPrint, given, ierr);
  // This status comes from CHKMDG, called last: one mandatory group, CURR, is missing. The -1 for
  // the unknown card was overwritten by later lookups.
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(given, (std::vector<std::int32_t>{1, 1, 0, 1}));
  const std::string border = " +" + std::string(68, '-') + "-+";
  const std::string blank = " !" + std::string(68, ' ') + " !";
  const auto boxed = [](std::string_view t) { return " !    " + columns(t, 60) + "     !"; };
  // Blanks before a title are dropped, a tab inside it becomes one blank, and the carriage return
  // does not show.
  Lines expected{border,
                 blank,
                 boxed("First title line"),
                 boxed("Second title line"),
                 boxed("Third title line"),
                 blank,
                 border,
                 "",
                 "",
                 "   LOSTEG PRINT SWITCHES" + std::string(35, ' ') + "DATA GROUP A2",
                 "   ---------------------",
                 "",
                 "",
                 "   WARNING - PRINT SWITCHes IGNORED",
                 "",
                 ""};
  const Lines unknown = error_return("READID", " 700, IERR =   -1");
  expected.insert(expected.end(), unknown.begin(), unknown.end());
  expected.insert(
      expected.end(),
      {"", "", " *** ERROR - THIS CARD IMAGE IS ILLEGAL :", " " + columns("UNKNOWN DATA GROUP", 79),
       " THE    2 CARD IMAGES SUBSEQUENT TO THIS ARE SKIPPED", "", "",
       "   ** ERROR INPUT : MANDATORY DATA GROUP CURR  PROF  DATA    IS NOT GIVEN"});
  EXPECT_EQ(out.lines(), expected);
}

}  // namespace
}  // namespace tendra::data_groups_test
