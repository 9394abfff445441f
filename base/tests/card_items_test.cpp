/*
 * Feeds cards from a temporary file to the item decoders and checks the decoded value, the status
 * from FRDSTA and often the position left on the card. CardInput must be built before NXTCRD
 * fetches the first card; each decoder then takes the next item, so calls follow the order of the
 * text. Errors count the status down from 0 until FRDRST clears it, and end of file is a status
 * value of its own. The reader and units are shared state, so the fixture resets them around each
 * test.
 */
#include "base/card_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/packed_text.h"
#include "base/tests/card_input.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::card_items_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kMsg = 63;

class CardItems : public ::testing::Test {
 protected:
  void SetUp() override { units_reset(); }
  void TearDown() override {
    card_reader_reset();
    units_reset();
  }
};

// Reads slot 6 of the reader, which the tests also set to move along a card. It is a column
// counted from 1, just past the last item: after "12" in columns 1 and 2 it is 3.
int item_position() {
  std::int32_t v = 0;
  FRDGET(6, v);
  return v;
}

struct IntCase {
  const char* item;
  int value;
  int status;
};

TEST_F(CardItems, IntegerItems) {
  // Decoding stops at the first bad character but keeps what came before, so "12a" gives 12 with
  // status -1. For "2147483648" the final 8 would take 214748364 past the limit, so it is refused
  // and 214748364 remains.
  const IntCase cases[] = {
      {"12", 12, 0},
      {"-7", -7, 0},
      {"+5", 5, 0},
      {"007", 7, 0},
      {"-", 0, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483647", -2147483647, 0},
      // A digit that would pass 2147483647 is refused, not wrapped round.
      {"2147483648", 214748364, -1},
      {"-99999999999", -999999999, -1},
      {"1.5", 1, -1},
      {"1E3", 1, -1},
      {"1,2", 1, -1},
      {"1*2", 1, -1},
      {"12a", 12, -1},
      {"+-3", 0, -1},
      {"1/2", 1, -1},
      {"1&2", 1, -1},
      {"1$", 1, -1},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.item);
    CardInput in(std::string(c.item) + "\n");
    NXTCRD();
    int v = -12345;
    FRDIN1(v);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(FRDSTA(), c.status);
    // The whole item is passed over even if decoding stopped early: after "1.5" the position is 4,
    // not 2.
    EXPECT_EQ(item_position(), static_cast<int>(std::string(c.item).size()) + 1);
  }
}

TEST_F(CardItems, SeveralIntegersInCardOrder) {
  CardInput in("12 -7 +5\n");
  NXTCRD();
  int a = 0, b = 0, c = 0;
  FRDIN3(a, b, c);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{12, -7, 5}));
}

struct RealCase {
  const char* item;
  double single_value;
  double double_value;
  int status;
};

TEST_F(CardItems, RealItemsInBothPrecisions) {
  // An item without digits is 0 and no error, and a bare "E" adds no exponent. The whole part has
  // the same limit as an integer item. A refused exponent is dropped and the mantissa kept, so
  // "1E99999999999" gives 1. "1E-50" underflows to 0 in single precision without an error.
  const RealCase cases[] = {
      {"-2.5E-3", -0.0025, -0.0025, 0},
      {"1e3", 1000, 1000, 0},
      {"1.E2", 100, 100, 0},
      {".5", 0.5, 0.5, 0},
      {"+.5", 0.5, 0.5, 0},
      {"1.5e+2", 150, 150, 0},
      {"0.1", 0.1, 0.1, 0},
      {"1E", 1, 1, 0},
      {".", 0, 0, 0},
      {"E5", 0, 0, 0},
      {"0E99", 0, 0, 0},
      {"3.4E38", 3.4e38, 3.4e38, 0},
      {"1E-50", 0, 1e-50, 0},
      // The tenth fraction character onwards is passed over unchecked.
      {"1.1234567891", 1.123456789, 1.123456789, 0},
      {"1.123456789xyz", 1.123456789, 1.123456789, 0},
      {"2147483647.5", 2147483647.5, 2147483647.5, 0},
      {"1D3", 1, 1, -1},
      {"1.2.3", 1.2, 1.2, -1},
      {"1.5x", 1.5, 1.5, -1},
      {"1E2.5", 100, 100, -1},
      {"1E2E3", 100, 100, -1},
      {"1,5", 1, 1, -1},
      {"2147483648", 214748364, 214748364, -1},
      {"1E99999999999", 1, 1, -1},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.item);
    // The item stands on the card twice, once for each precision.
    CardInput in(std::string(c.item) + " " + c.item + "\n");
    NXTCRD();
    float x = -12345.0f;
    FRDRE1(x);
    EXPECT_FLOAT_EQ(x, static_cast<float>(c.single_value));
    EXPECT_EQ(FRDSTA(), c.status);
    // The status must be cleared first, because after an illegal character later numbers decode to
    // zero. The position is then put on the blank between the two copies.
    FRDRST();
    FRDSET(6, static_cast<int>(std::string(c.item).size()) + 1);
    double d = -12345.0;
    FRDDP1(d);
    EXPECT_DOUBLE_EQ(d, c.double_value);
    EXPECT_EQ(FRDSTA(), c.status);
  }
}

TEST_F(CardItems, ExponentBeyondTheRangeOfTheTypeIsRefused) {
  // The limit depends on the type asked for: 1E39 fits a double but not a float, whose largest
  // value is about 3.4E38, and 1E309 passes the double range as well. A refused exponent leaves
  // the mantissa, 1.
  CardInput in("1E39 1E39 1E309\n");
  NXTCRD();
  double d = 0;
  float x = 0;
  FRDDP1(d);
  EXPECT_DOUBLE_EQ(d, 1e39);
  EXPECT_EQ(FRDSTA(), 0);
  FRDRE1(x);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(FRDSTA(), -1);
  FRDRST();
  // Column 10 is the blank after the second 1E39, so the next item is 1E309.
  FRDSET(6, 10);
  FRDDP1(d);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(FRDSTA(), -1);
}

TEST_F(CardItems, MinusSignAloneIsNegativeZero) {
  CardInput in("- -\n");
  NXTCRD();
  float x = 1;
  double d = 1;
  FRDRE1(x);
  FRDDP1(d);
  // This comparison also holds for -0.0, so only the signbit checks below prove that the sign was
  // kept.
  EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(std::signbit(x));
  EXPECT_TRUE(std::signbit(d));
}

TEST_F(CardItems, AfterAnIllegalCharacterLaterNumbersDecodeToZero) {
  // Only "1x" counts as an error. The later items are still consumed and their signs kept, so -3.5
  // becomes -0.0 and the status stays at -1.
  CardInput in("1x 25 -3.5 7.25\n");
  NXTCRD();
  int a = 0, b = 0;
  float x = 1, y = 1;
  FRDIN2(a, b);
  FRDRE2(x, y);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(std::signbit(x));
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(FRDSTA(), -1);
}

// The limit caps the characters in steps of 8: 24 lets four through, 16 three and -1 none, while
// 40 still gives four because the word holds no more.
struct WordCase {
  const char* item;
  const char* mode1;
  int limit;
  const char* word;
  int status;
};

TEST_F(CardItems, TextWords) {
  // Lower case with the mode off and a leading digit are both counted as errors, yet the text is
  // still delivered. A lone "/" is an absent item and leaves the word as it was, unlike limit -1,
  // which blanks it.
  const WordCase cases[] = {
      {"ABCDEF", "OFF", 24, "ABCD", 0}, {"AB", "OFF", 24, "AB  ", 0},
      {"a1", "OFF", 24, "a1  ", -1},    {"abc", "ON", 24, "ABC ", 0},
      {"ABCDEF", "OFF", 16, "ABC ", 0}, {"ABCDEF", "OFF", -1, "    ", 0},
      {"ABCDEF", "OFF", 40, "ABCD", 0}, {"A/&$", "OFF", 24, "A/&$", 0},
      {"1AB", "OFF", 24, "1AB ", -1},   {"/", "OFF", 24, "zzzz", 0},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.item);
    CardInput in(std::string(c.item) + "\n");
    // The modes and the limit are set after CardInput is built, since its constructor calls
    // card_reader_reset.
    FRDMOD(c.mode1, "OFF", "OFF", "ENG");
    FRDSET(5, c.limit);
    NXTCRD();
    std::int32_t w = pack4("zzzz");
    FRDTX1(w);
    EXPECT_EQ(unpack4(w), c.word);
    EXPECT_EQ(FRDSTA(), c.status);
  }
}

TEST_F(CardItems, DecodeCharactersUpToTheFieldLength) {
  CardInput in("EFF-AX-FORCE 7\nab /x\n");
  NXTCRD();
  std::string ch(4, 'z');
  DECC1(ch, 4);
  EXPECT_EQ(ch, "EFF-");
  // Only four characters fit, but the whole 12-character item is consumed, so the next decoder
  // finds the 7.
  EXPECT_EQ(item_position(), 13);
  int v = 0;
  FRDIN1(v);
  EXPECT_EQ(v, 7);
  NXTCRD();
  // The switches serve different decoders: the first governs text words, the second DECC1 and the
  // letter test of NXTALF, the third DECT1.
  FRDMOD("OFF", "ON", "OFF", "ENG");
  std::string longer(6, 'z');
  DECC1(longer, 4);
  EXPECT_EQ(longer, "AB  zz");  // only min(nw, L) characters are blanked
  DECC1(longer, 4);             // the "/" makes the item absent
  EXPECT_EQ(longer, "AB  zz");
  DECC1(longer, 4);
  EXPECT_EQ(longer, "X   zz");
  EXPECT_EQ(FRDSTA(), 0);
}

TEST_F(CardItems, DecodeTextOfFixedLengthBlanksIncluded) {
  CardInput in("NAME  A B  7\nNAME  A B  7\na/b $c\n");
  NXTCRD();
  std::string ct(8, 'z');
  DECT1(ct, 8);
  EXPECT_EQ(ct, "NAME  A ");
  int v = 0;
  FRDIN1(v);
  EXPECT_EQ(v, 7);  // the B in column 9 is never read
  NXTCRD();
  std::string six(6, 'z');
  // Length 0 means the length of the string itself, here 6, whereas DECC1 treats 0 as an error.
  DECT1(six, 0);
  EXPECT_EQ(six, "NAME  ");
  EXPECT_EQ(item_position(), 7);
  NXTCRD();
  FRDMOD("OFF", "OFF", "ON", "ENG");
  DECT1(six, 6);
  // "/" is an ordinary character here and does not make the item absent.
  EXPECT_EQ(six, "A/B $C");
  EXPECT_EQ(FRDSTA(), 0);
}

TEST_F(CardItems, NextItemTextOrNumber) {
  CardInput in("ALL 3\n12\n  &\nNAME\n\nall\n");
  std::int32_t w = pack4("zzzz");
  // A flag of 0 means a text word was taken. With -1 the item stays unread, so FRDIN1 can still
  // fetch the 12 as a number.
  int iflag = 5;
  int v = 0;
  NXTCRD();
  NXTALF(w, iflag);
  EXPECT_EQ(iflag, 0);
  EXPECT_EQ(unpack4(w), "ALL ");
  FRDIN1(v);
  EXPECT_EQ(v, 3);
  NXTCRD();
  NXTALF(w, iflag);
  EXPECT_EQ(iflag, -1);
  FRDIN1(v);
  EXPECT_EQ(v, 12);
  NXTCRD();
  NXTALF(w, iflag);  // "&" continues whatever its switch
  EXPECT_EQ(iflag, 0);
  EXPECT_EQ(unpack4(w), "NAME");
  NXTCRD();
  NXTALF(w, iflag);
  EXPECT_EQ(iflag, -1);
  NXTCRD();
  NXTALF(w, iflag);
  EXPECT_EQ(iflag, -1);  // lower case is no letter with the modes off
  FRDMOD("OFF", "ON", "OFF", "ENG");
  FRDRST();
  NXTALF(w, iflag);
  EXPECT_EQ(iflag, 0);
  EXPECT_EQ(FRDSTA(), -1);  // the text-word test upper-cases only with mode 1
  NXTCRD();
  NXTALF(w, iflag);
  // The flag is 0 at end of file too, so a caller must ask FRDEOF before relying on the word.
  EXPECT_TRUE(FRDEOF());
  EXPECT_EQ(iflag, 0);
}

// The sign of the unit picks the language: 63 writes English and -63 Norwegian, both to unit 63,
// while 0 writes no message. The status results are the same in all three cases.
struct LengthMessageCase {
  int unit;
  Lines range;
  Lines too_long;
  Lines negative;
  Lines zero;
};

class CardItemsLanguage : public CardItems,
                          public ::testing::WithParamInterface<LengthMessageCase> {};

TEST_P(CardItemsLanguage, BadLengthArgumentsOfTheTextDecoders) {
  const LengthMessageCase& c = GetParam();
  UnitCapture msg(kMsg);
  CardInput in("ABCDEFGH IJ KL\n", c.unit);
  NXTCRD();
  std::string ch(4, 'z');
  DECC1(ch, 0);
  EXPECT_EQ(ch, "zzzz");
  EXPECT_EQ(FRDSTA(), -1);
  EXPECT_EQ(msg.lines(), c.range);
  DECC1(ch, 261);
  EXPECT_EQ(FRDSTA(), -2);
  FRDRST();
  // The two refused calls took nothing from the card, so this one still starts at "ABCDEFGH". A
  // length beyond the string is only a warning: four characters are decoded and the status stays
  // 0.
  DECC1(ch, 10);
  EXPECT_EQ(ch, "ABCD");
  EXPECT_EQ(FRDSTA(), 0);
  Lines expected = c.range;
  // The captured lines accumulate over the test, and FRDRST does not remove them. The range
  // message appears twice, for lengths 0 and 261.
  expected.insert(expected.end(), c.range.begin(), c.range.end());
  expected.insert(expected.end(), c.too_long.begin(), c.too_long.end());
  EXPECT_EQ(msg.lines(), expected);
  std::string ct(4, 'z');
  DECT1(ct, -3);
  EXPECT_EQ(FRDSTA(), -1);
  std::string empty;
  DECT1(empty, 2);
  EXPECT_EQ(FRDSTA(), -2);
  EXPECT_EQ(ct, "zzzz");
  expected.insert(expected.end(), c.negative.begin(), c.negative.end());
  expected.insert(expected.end(), c.zero.begin(), c.zero.end());
  EXPECT_EQ(msg.lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Units, CardItemsLanguage,
    ::testing::Values(
        LengthMessageCase{
            kMsg,
            {"", "", " *** ERROR IN DECC1 ***", "     PARAMETER NW OUT OF RANGE"},
            {"", "", " *** WARNING FROM DECC1", "     ACTUAL LENGTH OF INPUT STRING IS:    4",
             "     SPECIFIED LENGTH (NW)           :   10", "      4 CHARACTERS ARE DECODED"},
            {"", "", " *** ERROR IN DECT1", " *** NEGATIVE VALUE OF NW (=      -3)"},
            {"", "", " *** ERROR IN DECT1", " *** ACTUAL LENGTH OF CTEXT IS ZERO OR NEGATIVE"}},
        LengthMessageCase{
            -kMsg,
            {"", "", " *** FEIL I DECC1 ***", "     PARAMETER NW HAR ULOVLIG VERDI"},
            {"", "", " *** ADVARSEL FRA DECC1", "     VIRKELIG LENGDE P] INNDATA STRENG:    4",
             "     SPESIFISERT LENGDE (NW)          :   10", "      4 TEGN TOLKES"},
            {"", "", " *** FEIL I DECT1", " *** NEGATIV VERDI P] NW (=      -3)"},
            {"", "", " *** FEIL I DECT1", " *** CTEXT HAR LENGDE NULL ELLER NEGATIV"}},
        LengthMessageCase{0, {}, {}, {}, {}}));

TEST_F(CardItems, ItemReachingColumn260ExhaustsTheCard) {
  // The A sits in column 260 and the B in 261, so the second word finds no item and keeps its old
  // value.
  CardInput in(std::string(259, ' ') + "A" + "B\n");
  NXTCRD();
  std::int32_t w = pack4("zzzz");
  std::int32_t v = pack4("zzzz");
  FRDTX2(w, v);
  EXPECT_EQ(unpack4(w), "A   ");  // column 261 is not read
  EXPECT_EQ(unpack4(v), "zzzz");
  EXPECT_EQ(item_position(), kCardColumns + 1);
}

TEST_F(CardItems, ManyIllegalCharactersAreNeverTakenForEndOfFile) {
  std::string input;
  // Each card holds 257 illegal characters and a "&" that leads on to the next card, 10280 such
  // characters in all. The status must stop one above the end-of-file value, or bad input would
  // look like the end of the file.
  for (int k = 0; k < 40; ++k) input.append(257, 'x').append(" &\n");
  CardInput in(input + "1\n");
  NXTCRD();
  int v = 0;
  for (int k = 0; k < 40; ++k) FRDIN1(v);
  EXPECT_EQ(FRDSTA(), kFreadEndOfFile + 1);
  EXPECT_FALSE(FRDEOF());
}

TEST_F(CardItems, NothingIsDecodedAtEndOfFile) {
  CardInput in("");
  NXTCRD();
  int v = 4;
  float x = 4;
  std::string ch(2, 'z');
  // Both lengths would normally be refused and lower the status, so the unchanged end-of-file
  // status shows that the end is tested first.
  DECC1(ch, 0);  // not even the length check
  DECT1(ch, -1);
  FRDIN1(v);
  FRDRE1(x);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(ch, "zz");
  EXPECT_EQ(FRDSTA(), kFreadEndOfFile);
}

}  // namespace
}  // namespace tendra::card_items_test
