/*
 * Runs the two card-group readers READA2 and READ_STORE_VISRESP on card text and compares their
 * error code, their output arrays and their exact print lines. A test gives the cards to a
 * CardInput, loads the group's heading card with NXTCRD, calls the reader and then looks at where
 * it stopped. The print goes to unit kPrint, where a UnitCapture collects it. Card reader and
 * units keep state outside the test objects, so the fixture resets both. Expected print is put
 * together from small builders for headings, echo lines and the error exit.
 */
#include "base/shared_group_readers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/tests/card_input.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::shared_group_readers_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPrint = 65;
// An accepted item is echoed with 17 blanks where a refused one has "** ERROR INPUT **", also 17
// characters, so the line length does not depend on the outcome.
const std::string kOk(17, ' ');

// The current card outlives the CardInput that supplied it, and kPrint is used again by the next
// test, so neither may carry over.
class SharedGroupReaders : public ::testing::Test {
 protected:
  void SetUp() override { units_reset(); }
  void TearDown() override {
    card_reader_reset();
    units_reset();
  }
};

// First word, blank padded to eight characters, of the card the reader stands on: "NEXT GROUP"
// gives "NEXT    ". FRDRST comes before the decoding so that the word is taken from the start of
// the card, whatever has been decoded from it. A group reader that ends well must leave the
// following card current and unread for its successor.
std::string current_word() {
  FRDRST();
  std::string w(8, ' ');
  DECC1(w, 8);
  return w;
}

// The underline is fixed text, as long as the title for a module name of six letters, which both
// names used here have.
Lines heading_a2(std::string_view module) {
  return {"",
          "",
          "   " + std::string(module) + " PRINT SWITCHES" + std::string(35, ' ') + "DATA GROUP A2",
          "   ---------------------",
          "",
          ""};
}

// Printed once for an attempt to read beyond the last card, so the number of copies in the output
// tells how many attempts were made.
const Lines kEofWarning{"", "", " *** WARNING FROM FREAD - END OF FILE",
                        "     NO DECODING OF THIS CARD IMAGE"};

// The switch card has values, a dollar sign and free text, and none of it may cause an error. The
// code starts at 7 to show that READA2 sets it to 0 itself.
TEST_F(SharedGroupReaders, PrintSwitchGroupIsReadAndIgnored) {
  for (const auto& [module, name] : {std::pair{PrintSwitchModule::kStatic, "LOSTEG"},
                                     std::pair{PrintSwitchModule::kDynamic, "MURVAL"}}) {
    UnitCapture out(kPrint);
    CardInput in(std::string(name) + " PRINT SWITCHES\n1 0 1 $ anything\nNEXT GROUP\n", kPrint);
    NXTCRD();
    int ierr = 7;
    READA2(module, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(current_word(), "NEXT    ");
    Lines expected = heading_a2(name);
    expected.insert(expected.end(), {"   WARNING - PRINT SWITCHes IGNORED", "", ""});
    EXPECT_EQ(out.lines(), expected);
  }
}

// The heading is the last card, so the switch card is missing. The blank 80-column image in the
// error message is the card that could not be read; one warning comes before it and two after it,
// three in all.
TEST_F(SharedGroupReaders, PrintSwitchGroupAtEndOfFile) {
  UnitCapture out(kPrint);
  CardInput in("LOSTEG PRINT SWITCHES\n", kPrint);
  NXTCRD();
  int ierr = 0;
  READA2(PrintSwitchModule::kStatic, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(FRDEOF());
  Lines expected = heading_a2("LOSTEG");
  expected.insert(expected.end(), kEofWarning.begin(), kEofWarning.end());
  expected.insert(expected.end(),
                  {"", "", " *** ERROR - THIS CARD IMAGE IS ILLEGAL :", std::string(80, ' ')});
  for (int k = 0; k < 2; ++k)
    expected.insert(expected.end(), kEofWarning.begin(), kEofWarning.end());
  EXPECT_EQ(out.lines(), expected);
}

constexpr int kLines = 10;

// What one call of READ_STORE_VISRESP left behind, copied out so that it can be compared after the
// capture has ended.
struct VisResult {
  int ierr = 0;
  // 1 is store, 0 is no store and 7 is the value set before the call, hence a flag the reader did
  // not write.
  std::array<std::string, 3> flags;  // per column, one digit per line
  Lines lines;
  std::vector<std::int32_t> ipar;
  std::vector<float> rpar;
  int inext = 0;
  int rnext = 0;
};

// Puts the group heading before `cards`, loads it and runs the reader on tables filled with marker
// values. The card reader still holds its last card on return, so the caller can use
// current_word() although the CardInput here is gone.
VisResult read_vis(int mode, const std::string& cards) {
  UnitCapture out(kPrint);
  CardInput in("STORE VISUALIZATION RESPONSE\n" + cards, kPrint);
  NXTCRD();
  VisResult r;
  // Exactly the table of the lines: a write beyond it is caught by the sanitizer build.
  std::vector<std::int32_t> flags(3 * kLines, 7);
  // The next free positions count from 1: with inext = 3 the first integer goes to r.ipar[2], and
  // with rnext = 2 the first real to r.rpar[1]. The markers on either side show writes outside the
  // reader's own slots.
  r.ipar.assign(4, -1);
  r.rpar.assign(5, -1.0f);
  r.inext = 3;
  r.rnext = 2;
  r.ierr = 99;
  READ_STORE_VISRESP(mode, r.ipar, r.rpar, r.inext, r.rnext, flags, kLines, kPrint, r.ierr);
  for (int k = 0; k < 3; ++k) {
    // The table is stored column by column: line l of column k, both from 0, is element k * kLines
    // + l. One digit per flag works because the values are 0, 1 or 7.
    for (int l = 0; l < kLines; ++l) r.flags[k] += static_cast<char>('0' + flags[k * kLines + l]);
  }
  r.lines = out.lines();
  return r;
}

// The label tells which part of the group failed: 1000 is the card with time window and file kind,
// 2000 the storage cards after it.
Lines error_exit(int label) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - READ_STORE_VISRESP - ***",
          "   *** AT OR NEAR LABEL " + std::to_string(label) + ", IERR =   -1   ***", ""};
}

// Echo lines of the group, built field by field.
std::string time_line(std::string_view label, std::string_view value, bool ok = true) {
  // The value is right-aligned in 16 columns, so "0.000" gets 11 blanks before it. It must not be
  // longer than 16 characters, as the subtraction is unsigned.
  return "   " + std::string(label) + std::string(16 - value.size(), ' ') + std::string(value) +
         "  " + (ok ? kOk : "** ERROR INPUT **");
}
std::string storage_line(std::string_view word, bool ok = true) {
  return "   Specification of storage: " + columns(word, 7) + "   " +
         (ok ? kOk : "** ERROR INPUT **");
}
std::string response_line(std::string_view keyword, bool ok = true) {
  return "   Response specification  : " + columns(keyword, 12) + "   " +
         (ok ? kOk : "** ERROR INPUT **");
}
std::string lines_line(std::string_view text, bool ok = true) {
  // Used when a text such as ALL stands in place of line numbers. Numbers are echoed on lines of
  // their own under a bare "Line specification" title.
  return "   Line specification. . . : " + columns(text, 4) + "   " +
         (ok ? kOk : "** ERROR INPUT **");
}
constexpr std::string_view kStart = "Start time for response storage. . . : ";
constexpr std::string_view kFinish = "Finishing time for response storage. : ";
constexpr std::string_view kStep = "Time step for response storage . . . : ";

const Lines kVisHeading{"", "", "   STORE VISUALIZATION RESPONSE",
                        "   ----------------------------"};

// Mode 1 reads a card with start, finish, step and file kind before the storage cards; the cards
// for modes 0 and 2 in the tests below begin with the storage cards.
TEST_F(SharedGroupReaders, VisualisationGroupOfTheDynamicModule) {
  const VisResult r = read_vis(1,
                               "0 100 0.5 RAF\n"
                               "STORE ALL ALL\n"
                               "NOSTORE LONG-STRESS 2 -5 9\n"
                               "END\n");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(current_word(), "END     ");
  EXPECT_EQ(r.flags, (std::array<std::string, 3>{"1111111111", "1111111111", "1000011101"}));
  // One integer, 2 for RAF, and three reals were stored, so the next free positions move from 3 to
  // 4 and from 2 to 5.
  EXPECT_EQ(r.ipar, (std::vector<std::int32_t>{-1, -1, 2, -1}));
  EXPECT_EQ(r.rpar, (std::vector<float>{-1.0f, 0.0f, 100.0f, 0.5f, -1.0f}));
  EXPECT_EQ(r.inext, 4);
  EXPECT_EQ(r.rnext, 5);
  Lines expected = kVisHeading;
  expected.insert(
      expected.end(),
      {time_line(kStart, "0.000"), time_line(kFinish, "100.000"), time_line(kStep, "0.500"),
       "   Responses for visualization stored on: RAF-FILE  " + kOk, "", storage_line("STORE"),
       response_line("ALL"), lines_line("ALL"), "", storage_line("NOSTORE"),
       response_line("LONG-STRESS"),
       "   Line specification. . . :", "      Line number .  . . . :       2   " + kOk,
       "      To line number . . . :       5   " + kOk,
       "      Line number .  . . . :       9   " + kOk});
  EXPECT_EQ(r.lines, expected);
}

// A finish of 5 before the start of 10 and a negative step are both marked, and the valid file
// kind is still echoed after them. Only then does the reader leave, with nothing stored and the
// free positions unmoved.
TEST_F(SharedGroupReaders, TimeWindowChecksAreAllEchoedBeforeTheExit) {
  const VisResult r = read_vis(1, "10 5 -1 VIS\nSTORE ALL ALL\n");
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(r.inext, 3);
  EXPECT_EQ(r.ipar, (std::vector<std::int32_t>{-1, -1, -1, -1}));
  Lines expected = kVisHeading;
  expected.insert(expected.end(), {time_line(kStart, "10.000"), time_line(kFinish, "5.000", false),
                                   time_line(kStep, "-1.000", false),
                                   "   Responses for visualization stored on: VIS-FILE  " + kOk});
  const Lines exit = error_exit(1000);
  expected.insert(expected.end(), exit.begin(), exit.end());
  EXPECT_EQ(r.lines, expected);
  // The file kind is checked as well; the defaults stand for absent items.
  const VisResult kind = read_vis(1, "/ / / TXT\nSTORE ALL ALL\nEND\n");
  EXPECT_EQ(kind.ierr, -1);
  // Four heading lines come first, so the window is at 4 to 6 and the file kind at 7.
  ASSERT_GE(kind.lines.size(), 8u);
  EXPECT_EQ(kind.lines[4], time_line(kStart, "0.000"));
  EXPECT_EQ(kind.lines[5], time_line(kFinish, "1000000.000"));
  EXPECT_EQ(kind.lines[7], "   Responses for visualization stored on: TXT-FILE  ** ERROR INPUT **");
}

struct VisCase {
  const char* name;
  int mode;
  const char* cards;
  int ierr;
  // Expected for failing cards too: lines handled before the error keep their new flags, as
  // nothing is rolled back.
  std::array<std::string, 3> flags;
};

TEST_F(SharedGroupReaders, StorageCards) {
  const VisCase cases[] = {
      {"mode 0 keeps the axial force",
       0,
       "NOSTORE LONG-STRESS 7\nEND\n",
       0,
       {"7777771777", "7777770777", "7777770777"}},
      {"five characters make STORE",
       0,
       "STORED LONG-STRESS 7\nEND\n",
       0,
       {"7777771777", "7777770777", "7777771777"}},
      {"RES-CURVATURE is the curvature",
       0,
       "STORE RES-CURVATURE 3\nEND\n",
       0,
       {"7717777777", "7717777777", "7707777777"}},
      {"mode 2 stores all",
       2,
       "STORE EFF-AX-FORCE 1\nEND\n",
       0,
       {"1777777777", "1777777777", "1777777777"}},
      {"later cards override",
       2,
       "STORE ALL ALL\nNOSTORE RES-CURV 4 -6\nEND\n",
       0,
       {"1111111111", "1110001111", "1111111111"}},
      {"empty range", 0, "STORE ALL 4 -2\nEND\n", 0, {"7771777777", "7771777777", "7771777777"}},
      {"range needs a single line first",
       0,
       "STORE ALL 1 -3 -5\nEND\n",
       -1,
       {"1117777777", "1117777777", "1117777777"}},
      {"range end beyond the lines",
       0,
       "STORE ALL 1 -999\nEND\n",
       -1,
       {"1777777777", "1777777777", "1777777777"}},
      {"line beyond the lines",
       0,
       "STORE ALL 11\nEND\n",
       -1,
       {"7777777777", "7777777777", "7777777777"}},
      {"line zero", 0, "STORE ALL 2 0\nEND\n", -1, {"7177777777", "7177777777", "7177777777"}},
      {"absent line", 0, "STORE ALL 2 /\nEND\n", -1, {"7177777777", "7177777777", "7177777777"}},
      {"dollar ends the list",
       0,
       "STORE ALL 2 $ 3\nEND\n",
       0,
       {"7177777777", "7177777777", "7177777777"}},
      {"no lines", 0, "STORE ALL\nEND\n", -1, {"7777777777", "7777777777", "7777777777"}},
      {"unknown keyword",
       0,
       "STORE STRESS 1\nEND\n",
       -1,
       {"7777777777", "7777777777", "7777777777"}},
      {"text other than ALL",
       0,
       "STORE ALL BOTH\nEND\n",
       -1,
       {"7777777777", "7777777777", "7777777777"}},
      {"illegal line number",
       0,
       "STORE ALL 1.5\nEND\n",
       -1,
       {"7777777777", "7777777777", "7777777777"}},
      {"blank storage card", 0, "\nEND\n", -1, {"7777777777", "7777777777", "7777777777"}},
      {"end of file inside the group",
       0,
       "STORE ALL 1\n",
       -1,
       {"1777777777", "1777777777", "1777777777"}},
      {"lines continue on the next card",
       0,
       "STORE ALL 1 &\n3\nEND\n",
       0,
       {"1717777777", "1717777777", "1717777777"}},
  };
  for (const VisCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VisResult r = read_vis(c.mode, c.cards);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.flags, c.flags);
    if (c.ierr == 0) {
      EXPECT_EQ(current_word(), "END     ");
    } else {
      // Without this check the iterator end() - 4 could lie before the start of a short output.
      ASSERT_GE(r.lines.size(), 4u);
      EXPECT_EQ(Lines(r.lines.end() - 4, r.lines.end()), error_exit(2000));
    }
  }
}

TEST_F(SharedGroupReaders, LineListErrorsAreEchoed) {
  struct Case {
    const char* cards;
    Lines tail;  // the lines before the error exit
  };
  // The spacing is part of the comparison: a number above the table size is reported as "Line
  // number  . . . . :", while zero and accepted numbers have "Line number .  . . . :". A range end
  // loses its sign in the echo, -999 giving 999, but a second range end in a row is shown as read,
  // -5.
  const Case cases[] = {
      {"STORE ALL 1 -3 -5\n",
       {"      Line number .  . . . :       1   " + kOk,
        "      To line number . . . :       3   " + kOk,
        "      To line number . . . :      -5   ** ERROR INPUT **"}},
      {"STORE ALL 1 -999\n",
       {"      Line number .  . . . :       1   " + kOk,
        "      To line number . . . :     999   ** ERROR INPUT **",
        "      Exceeds maximum number of lines: NTLINE =     10"}},
      {"STORE ALL 11\n",
       {"   Line specification. . . :", "      Line number  . . . . :      11   ** ERROR INPUT **",
        "      Exceeds maximum number of lines: NTLINE =     10"}},
      {"STORE ALL 0\n",
       {response_line("ALL"), "   Line specification. . . :",
        "      Line number .  . . . :       0   ** ERROR INPUT **"}},
      {"STORE ALL\n",
       {response_line("ALL"), "   Line specification. . . :", "      No lines specified!"}},
      {"STORE STRESS\n", {"", storage_line("STORE"), response_line("STRESS", false)}},
      {"STORE ALL BOTH\n",
       {storage_line("STORE"), response_line("ALL"), lines_line("BOTH", false)}},
      {"\n", {"   ----------------------------", "", storage_line("", false)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const VisResult r = read_vis(0, c.cards);
    ASSERT_GE(r.lines.size(), c.tail.size() + 4);
    // Compares just the lines directly before the four of the error exit, so a case lists no more
    // than it is about. A stray line between the two would shift the window and fail.
    EXPECT_EQ(Lines(r.lines.end() - 4 - c.tail.size(), r.lines.end() - 4), c.tail);
    EXPECT_EQ(Lines(r.lines.end() - 4, r.lines.end()), error_exit(2000));
  }
}

}  // namespace
}  // namespace tendra::shared_group_readers_test
