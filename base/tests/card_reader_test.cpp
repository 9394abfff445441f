/*
 * Feeds short texts to the card reader through CardInput and checks the decoded values, the
 * settings and the message lines. A test loads a card with NXTCRD and then decodes its items in
 * order. The decoders share one current card, one item position and one status, so the order of
 * calls matters, and FRDRST goes back to column 1. Variables get a marker value first, because the
 * reader leaves them alone when it finds no item. Tests in which the reader may end the process
 * run it in a child process, without the fixture.
 */
#include "base/card_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/data_groups.h"
#include "base/packed_text.h"
#include "base/tests/card_input.h"
#include "base/tests/card_reader_fixture.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::card_reader_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kMsg = 62;

using CardReader = test::CardReaderFixture;

// FRDGET leaves v alone when k is no setting, so 12345 comes back for an index that does not
// exist, such as 0 or 267.
std::int32_t setting(int k) {
  std::int32_t v = 12345;
  FRDGET(k, v);
  return v;
}

// The card's columns follow the first six settings, so column 1 is setting 7 and column 260 is
// setting 266.
char column(int c) {
  return CRDCHR(setting(c + 6));
}

TEST_F(CardReader, StartValuesAndSettings) {
  EXPECT_EQ(setting(1), 0);
  EXPECT_EQ(setting(2), 0);
  EXPECT_EQ(setting(3), 5);
  EXPECT_EQ(setting(4), 6);
  EXPECT_EQ(setting(5), 24);
  EXPECT_EQ(setting(6), 0);
  EXPECT_EQ(setting(7), pack4(" "));
  FRDSET(5, 16);
  EXPECT_EQ(setting(5), 16);
  FRDSET(0, 99);
  FRDSET(7, 99);
  EXPECT_EQ(setting(0), 12345);  // unchanged
  EXPECT_EQ(setting(267), 12345);
}

// Characters past column 260 are dropped, here from the Q on. The second card is short and checks
// that the rest is blanked, as column 260 held Z on the card before.
TEST_F(CardReader, CardHoldsTwoHundredSixtyColumns) {
  std::string longline(300, 'x');
  longline[0] = 'A';
  longline[259] = 'Z';
  longline[260] = 'Q';
  CardInput in(longline + "\nabc\n");
  NXTCRD();
  EXPECT_EQ(setting(7), pack4("A"));    // column 1
  EXPECT_EQ(setting(266), pack4("Z"));  // column 260
  EXPECT_EQ(setting(267), 12345);
  NXTCRD();
  EXPECT_EQ(column(3), 'c');
  EXPECT_EQ(column(4), ' ');
  EXPECT_EQ(column(260), ' ');
}

TEST_F(CardReader, CommentCardsAreSkippedOnlyByAnApostropheInColumnOne) {
  CardInput in("'comment\n  'quoted 7\n");
  NXTCRD();
  std::string first(7, ' ');
  DECC1(first, 7);
  EXPECT_EQ(first, "'quoted");
}

// The second DECC1 meets the ampersand and fetches the next line itself. That line belongs to the
// same card, so its apostrophe is text.
TEST_F(CardReader, CommentTestDoesNotApplyToContinuationCards) {
  CardInput in("FIRST &\n'SECOND\n");
  NXTCRD();
  std::string a(7, ' ');
  std::string b(7, ' ');
  DECC1(a, 7);
  DECC1(b, 7);
  EXPECT_EQ(a, "FIRST  ");
  EXPECT_EQ(b, "'SECOND");
}

TEST_F(CardReader, TabsAndCarriageReturnsSeparateItems) {
  CardInput in("1\t2\t\t3\r\n");
  NXTCRD();
  int a = 0, b = 0, c = 0;
  FRDIN3(a, b, c);
  EXPECT_EQ(FRDSTA(), 0);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));
}

// An absent item leaves its variable as it was, so b keeps -1 while c still gets 3. Running out of
// items does the same, and neither is an error in FRDSTA.
TEST_F(CardReader, SlashStandsForOneAbsentItem) {
  CardInput in("1 / 3\n1 2\n");
  NXTCRD();
  int a = -1, b = -1, c = -1;
  FRDIN3(a, b, c);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, -1, 3}));
  NXTCRD();
  int x[6] = {-1, -1, -1, -1, -1, -1};
  FRDIN6(x[0], x[1], x[2], x[3], x[4], x[5]);
  EXPECT_EQ((std::vector<int>(x, x + 6)), (std::vector<int>{1, 2, -1, -1, -1, -1}));
  EXPECT_EQ(FRDSTA(), 0);
}

TEST_F(CardReader, DollarEndsTheDataOfTheCard) {
  CardInput in("$ 5\n1.0 $ 2.0\n");
  NXTCRD();
  int a = -1;
  FRDIN1(a);
  EXPECT_EQ(a, -1);
  // Setting 2 is the flag that a dollar sign was met. Later decodes change nothing until NXTCRD or
  // FRDRST clears it.
  EXPECT_EQ(setting(2), 1);
  FRDIN1(a);
  EXPECT_EQ(a, -1);
  NXTCRD();
  EXPECT_EQ(setting(2), 0);
  float x = -1, y = -1, z = -1;
  FRDRE2(x, y);
  FRDRE1(z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, -1.0f);
  EXPECT_EQ(z, -1.0f);
  FRDRST();  // decoding restarts at column 1 and the flag clears
  EXPECT_EQ(setting(2), 0);
  FRDRE1(z);
  EXPECT_EQ(z, 1.0f);
}

// The 99 after the ampersand is not read. The next NXTCRD moves on to the line with 4, since
// FRDIN3 already took the continuation line.
TEST_F(CardReader, AmpersandContinuesOnTheNextLine) {
  CardInput in("1 & 99 ignored\n2 3\n4\n");
  NXTCRD();
  int a = 0, b = 0, c = 0;
  FRDIN3(a, b, c);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));
  NXTCRD();
  FRDIN1(a);
  EXPECT_EQ(a, 4);
}

// While the slash is still special, DECC1 takes the one in column 1 as an absent item and leaves
// name blank. Trailing blanks in the arguments of FRDSPC are accepted.
TEST_F(CardReader, SwitchedOffCharactersAreOrdinaryForTextDecoders) {
  CardInput in("/DATA/FILE.DAT\n");
  NXTCRD();
  FRDSPC("on", "OFF");  // not a known text: nothing changes
  std::string name(14, ' ');
  DECC1(name, 14);
  EXPECT_EQ(name, std::string(14, ' '));
  FRDRST();
  FRDSPC("ALL ", "OFF ");
  DECC1(name, 14);
  EXPECT_EQ(name, "/DATA/FILE.DAT");
  // Numeric entries treat the three characters as special whatever the switches.
  FRDRST();
  int v = 7;
  FRDIN1(v);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(FRDSTA(), 0);
}

// A flag of 0 is given both for a slash and for a card with no more items. The item position tells
// them apart: 6 for the slash, 261 for the end.
TEST_F(CardReader, NextItemReportsWhatItFound) {
  CardInput in("  AB / $\n");
  NXTCRD();
  int flag = 0;
  NXTITM(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(setting(6), 3);
  // The next search starts after this position, so it is set to the B, the last column of the
  // item.
  FRDSET(6, 4);
  NXTITM(flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(setting(6), 6);
  NXTITM(flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(setting(6), 8);
  NXTITM(flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(setting(6), kCardColumns + 1);
  // With switches honoured and "/" off, the slash begins an item.
  FRDSPC("/", "OFF");
  FRDSET(6, 4);
  // The flag is also read on entry: 1 asks for the switches to be honoured.
  flag = 1;
  NXTITM(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(setting(6), 6);
}

// The search starts at the column after the position, and a position below 0 counts as the start
// of the card. INT_MAX is tried because adding 1 to it would overflow an int. The position is set
// again before each call, since a search can move it.
TEST_F(CardReader, ItemSearchStartsAfterTheItemPositionWhereverItStands) {
  CardInput in(std::string(kCardColumns - 1, ' ') + "Z\n");
  NXTCRD();
  struct Case {
    int position;
    bool found;  // the "Z" in column 260 is the next item
  };
  const Case cases[] = {{-5, true},
                        {0, true},
                        {kCardColumns - 1, true},
                        {kCardColumns, false},
                        {kCardColumns + 1, false},
                        {INT_MAX, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    FRDSET(6, c.position);
    int flag = 0;
    NXTITM(flag);
    EXPECT_EQ(flag, c.found ? 1 : 0);
    EXPECT_EQ(setting(6), c.found ? kCardColumns : kCardColumns + 1);
    FRDSET(6, c.position);
    EXPECT_EQ(CARDBL(), c.found);
    FRDSET(6, c.position);
    std::int32_t word = pack4("none");
    int iflag = 5;
    NXTALF(word, iflag);
    EXPECT_EQ(iflag, c.found ? 0 : -1);
    EXPECT_EQ(unpack4(word), c.found ? "Z   " : "none");
  }
}

TEST_F(CardReader, InitialisationRestoresEveryStartValue) {
  UnitCapture msg(kMsg);
  CardInput in("abc\n", kMsg);
  NXTCRD();
  FRDSET(6, 2);
  FRDMRK(1);
  for (int k = 2; k <= 6; ++k) FRDSET(k, 40 + k);
  FRDMOD("ON", "ON", "ON", "NOR");
  FRDSPC("ALL", "OFF");
  FRDEOW(0);
  FRDLIM(0);  // one more end of file would stop the run
  FRDINI();
  std::vector<std::int32_t> settings;
  for (int k = 1; k <= 6; ++k) settings.push_back(setting(k));
  EXPECT_EQ(settings, (std::vector<std::int32_t>{0, 0, 5, 6, 24, 0}));
  EXPECT_EQ(column(1), ' ');
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(frd_mode(k), k == 4 ? 1 : 0) << k;
  for (const char c : {'$', '/', '&'}) EXPECT_TRUE(frd_switch_on(c)) << c;
  EXPECT_EQ(UPCHAR('{'), '{');  // the English letter set
  // FRDINI has put the message unit back to 6, so the captured unit must be set again before
  // messages can be checked.
  FRDSET(4, kMsg);
  FRDMRK(2);  // the marker line is blank again
  FRDEND();   // warning on, and the limit of 10 lets the run go on
  EXPECT_EQ(msg.lines(),
            (Lines{"", "  *** ERROR IN FREAD *** ILLEGAL CHARACTER", " " + columns("", 259),
                   " " + columns("", 79), "", "", "", " *** WARNING FROM FREAD - END OF FILE",
                   "     NO DECODING OF THIS CARD IMAGE"}));
}

// The sign of the message unit picks the language: 62 writes English and -62 Norwegian, both to
// unit 62, and 0 writes nothing.
struct LanguageCase {
  int unit;  // message unit as set in the reader
  Lines eof;
  Lines illegal_title;
};

class CardReaderLanguage : public CardReader, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(CardReaderLanguage, EndOfFileWarningInTheUnitsLanguage) {
  const LanguageCase& c = GetParam();
  UnitCapture msg(kMsg);
  CardInput in("", c.unit);
  NXTCRD();
  EXPECT_EQ(FRDSTA(), kFreadEndOfFile);
  EXPECT_TRUE(FRDEOF());
  EXPECT_EQ(msg.lines(), c.eof);
}

// FRDIN1 keeps the 1 and stops at the point, so the marker line has its star under column 2. With
// unit 0 no text is written, but the status is still -1.
TEST_P(CardReaderLanguage, IllegalCharacterReportShowsCardAndMarker) {
  const LanguageCase& c = GetParam();
  UnitCapture msg(kMsg);
  CardInput in("1.5 25\n", c.unit);
  NXTCRD();
  int a = 0;
  FRDIN1(a);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(FRDSTA(), -1);
  Lines report{""};
  for (const auto& t : c.illegal_title) report.push_back(t);
  report.push_back(" " + columns("1.5 25", 259));
  report.push_back(" " + columns(" *", 79));
  report.push_back("");
  const Lines once = c.unit == 0 ? Lines{} : report;
  EXPECT_EQ(msg.lines(), once);
  // Later items of the card decode to 0 and the report comes again.
  FRDIN1(a);
  EXPECT_EQ(a, 0);
  Lines twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(msg.lines(), twice);
}

INSTANTIATE_TEST_SUITE_P(
    Units, CardReaderLanguage,
    ::testing::Values(LanguageCase{kMsg,
                                   {"", "", " *** WARNING FROM FREAD - END OF FILE",
                                    "     NO DECODING OF THIS CARD IMAGE"},
                                   {"  *** ERROR IN FREAD *** ILLEGAL CHARACTER"}},
                      LanguageCase{-kMsg,
                                   {"", "", " *** ADVARSEL FRA FREAD - SLUTT P] FIL",
                                    "     INGEN DEKODING AV DETTE KORTBILDET"},
                                   {"  *** FEIL I FREAD *** ULOVLIG TEGN"}},
                      LanguageCase{0, {}, {}}));

TEST_F(CardReader, EndOfFileWarningCanBeSwitchedOff) {
  UnitCapture msg(kMsg);
  CardInput in("", kMsg);
  FRDEOW(0);
  NXTCRD();
  EXPECT_TRUE(FRDEOF());
  EXPECT_TRUE(msg.lines().empty());
}

TEST_F(CardReader, EndOfFileDuringContinuationEndsTheSearch) {
  UnitCapture msg(kMsg);
  CardInput in("1 &\n", kMsg);
  NXTCRD();
  int a = 0, b = -1;
  FRDIN2(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
  EXPECT_TRUE(FRDEOF());
  // The warning only: no illegal-character report for the end of the file.
  EXPECT_EQ(msg.lines(), (Lines{"", "", " *** WARNING FROM FREAD - END OF FILE",
                                "     NO DECODING OF THIS CARD IMAGE"}));
}

// The x is in column 120, past the 79 columns of the marker line, so that line is blank: 80
// characters with the leading blank. The status is set all the same.
TEST_F(CardReader, IllegalCharacterBeyondColumnEightyIsCountedNotMarked) {
  UnitCapture msg(kMsg);
  CardInput in(std::string(119, ' ') + "x\n", kMsg);
  NXTCRD();
  int a = 0;
  FRDIN1(a);
  EXPECT_EQ(FRDSTA(), -1);
  const Lines lines = msg.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], std::string(80, ' '));
}

// SKPCRD leaves the first card that begins with a letter as the current card, so DECC1 reads END
// without another NXTCRD. The count is 2 because the comment line and the END card are left out.
TEST_F(CardReader, SkipsIllegalCardsUpToTheNextIdentifier) {
  for (const int unit : {kMsg, -kMsg}) {
    SCOPED_TRACE(unit);
    UnitCapture msg(kMsg);
    CardInput in("BAD CARD 1\n 2 3\n'comment\n4\n  END\n", unit);
    NXTCRD();
    SKPCRD(1);
    std::string word(4, ' ');
    DECC1(word, 4);
    EXPECT_EQ(word, "END ");
    const std::string count = unit > 0 ? " THE    2 CARD IMAGES SUBSEQUENT TO THIS ARE SKIPPED"
                                       : " DE    2 ETTERFOLGENDE KORTBILDER ER HOPPET OVER";
    const std::string title = unit > 0 ? " *** ERROR - THIS CARD IMAGE IS ILLEGAL :"
                                       : " *** FEIL - DETTE KORTBILDET ER ULOVLIG :";
    EXPECT_EQ(msg.lines(), (Lines{"", "", title, " " + columns("BAD CARD 1", 79), count}));
  }
}

TEST_F(CardReader, SkipWithoutPrintSwitchIsSilent) {
  UnitCapture msg(kMsg);
  CardInput in("BAD\nNEXT\n", kMsg);
  NXTCRD();
  SKPCRD(0);
  EXPECT_TRUE(CRDALF());
  EXPECT_TRUE(msg.lines().empty());
}

TEST_F(CardReader, SkipRunningIntoEndOfFileStopsWithoutCount) {
  UnitCapture msg(kMsg);
  CardInput in("BAD\n1\n2\n", kMsg);
  NXTCRD();
  SKPCRD(1);
  EXPECT_TRUE(FRDEOF());
  EXPECT_EQ(
      msg.lines(),
      (Lines{"", "", " *** ERROR - THIS CARD IMAGE IS ILLEGAL :", " " + columns("BAD", 79), "", "",
             " *** WARNING FROM FREAD - END OF FILE", "     NO DECODING OF THIS CARD IMAGE"}));
}

// Lower-case letters count once the first or the second mode is ON; either alone is enough, as the
// first two cards show.
TEST_F(CardReader, CardBeginsWithALetterByTheModes) {
  CardInput in("  end\n  end\n  [X\n  12\n\n");
  NXTCRD();
  EXPECT_FALSE(CRDALF());
  FRDMOD("ON", "OFF", "OFF", "ENG");
  EXPECT_TRUE(CRDALF());
  NXTCRD();
  FRDMOD("OFF", "ON", "OFF", "ENG");
  EXPECT_TRUE(CRDALF());
  NXTCRD();
  EXPECT_FALSE(CRDALF());  // national letters are no letters A to Z
  NXTCRD();
  EXPECT_FALSE(CRDALF());
  NXTCRD();
  EXPECT_FALSE(CRDALF());  // blank card
  NXTCRD();
  EXPECT_FALSE(CRDALF());  // end of file
  EXPECT_EQ(setting(6), 0);
}

TEST_F(CardReader, UpperCasingFollowsTheLetterSet) {
  EXPECT_EQ(UPCHAR('a'), 'A');
  EXPECT_EQ(UPCHAR('z'), 'Z');
  EXPECT_EQ(UPCHAR('{'), '{');
  EXPECT_EQ(UPCHAR('1'), '1');
  // In the Norwegian set the braces are lower-case letters with the brackets as their capitals, 32
  // lower in code: 123 becomes 91. The tilde is no letter and stays.
  FRDMOD("OFF", "OFF", "OFF", "NOR");
  EXPECT_EQ(UPCHAR('{'), '[');
  EXPECT_EQ(UPCHAR('}'), ']');
  EXPECT_EQ(UPCHAR('~'), '~');
  FRDMOD("OFF", "OFF", "OFF", "ENG ");
  EXPECT_EQ(UPCHAR('|'), '|');
}

TEST_F(CardReader, RestartKeepsTheCard) {
  CardInput in("x 5\n");
  NXTCRD();
  int a = 0;
  FRDIN1(a);
  EXPECT_EQ(FRDSTA(), -1);
  FRDRST();
  EXPECT_EQ(FRDSTA(), 0);
  EXPECT_EQ(setting(6), 0);
  EXPECT_EQ(column(1), 'x');
}

// Runs in a child process: reads past the end of an empty file until the
// reader stops the process.
void read_past_end(const std::string& input, const std::string& messages, int unit_sign,
                   int limit) {
  units_reset();
  UnitOpen ro;
  ro.status = kOpenReadOnly;
  unit_open(kCardInputUnit, input, ro);
  unit_open(kMsg, messages, UnitOpen{});
  card_reader_reset();
  FRDSET(3, kCardInputUnit);
  FRDSET(4, unit_sign * kMsg);
  // A limit of 10 is not passed on, so that call tests the reader's own start value.
  if (limit != 10) FRDLIM(limit);
  // One hundred reads are far more than the start limit, so exit code 0 means that the reader
  // never stopped the run.
  for (int k = 0; k < 100; ++k) NXTCRD();
  std::exit(0);
}

Lines file_lines(const std::string& path) {
  Lines out;
  std::ifstream f(path);
  for (std::string s; std::getline(f, s);) out.push_back(s);
  return out;
}

TEST(CardReaderDeathTest, EleventhEndOfFileStopsTheRunAfterFlushingUnits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = ::testing::TempDir();
  const std::string input = dir + "tendra_eof_empty.inp";
  std::ofstream(input).close();
  for (const int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    const std::string messages = dir + "tendra_eof_messages.txt";
    // The whole file is compared below, so no messages of an earlier pass may be left in it.
    std::remove(messages.c_str());
    EXPECT_EXIT(read_past_end(input, messages, sign, 10),
                ::testing::ExitedWithCode(kFreadAbortExitCode), "");
    const Lines lines = file_lines(messages);
    const Lines warning = sign > 0 ? Lines{"", "", " *** WARNING FROM FREAD - END OF FILE",
                                           "     NO DECODING OF THIS CARD IMAGE"}
                                   : Lines{"", "", " *** ADVARSEL FRA FREAD - SLUTT P] FIL",
                                           "     INGEN DEKODING AV DETTE KORTBILDET"};
    Lines expected;
    // Ten ends of file are let through. The eleventh still writes its warning before the abort
    // line, which makes 11.
    for (int k = 0; k < 11; ++k) expected.insert(expected.end(), warning.begin(), warning.end());
    expected.push_back(sign > 0 ? " *** PROGRAM ABORTED BY FREAD!"
                                : " *** PROGRAMMET AVBRUTT AV FREAD!");
    EXPECT_EQ(lines, expected);
  }
  std::remove(input.c_str());
}

TEST(CardReaderDeathTest, NegativeLimitNeverStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = ::testing::TempDir();
  const std::string input = dir + "tendra_eof_empty2.inp";
  std::ofstream(input).close();
  EXPECT_EXIT(read_past_end(input, dir + "tendra_eof_messages2.txt", 0, -1),
              ::testing::ExitedWithCode(0), "");
  std::remove(input.c_str());
}

}  // namespace
}  // namespace tendra::card_reader_test
