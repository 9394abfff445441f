// The external-simulator message codec: records built from items, and replies
// split into fields and read back as text, integers and reals.
#include "coupling/vorx_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tendra::test::vorx_codec_test {
namespace {

class VorxCodec : public ::testing::Test {
 protected:
  // The message buffer and the reply store are global, so each test starts and ends with them
  // cleared.
  void SetUp() override { vorx_codec_reset(); }
  void TearDown() override { vorx_codec_reset(); }

  static std::string message() {
    int len = 0;
    VORX_LENGTH(len);
    // The string gets exactly the reported length, because the copy pads or cuts to its target.
    // The '?' would show characters not written, and max() keeps a negative length from turning
    // into a huge size.
    std::string out(static_cast<std::size_t>(std::max(len, 0)), '?');
    VORX_COPY_MESSAGE(out, len);
    return out;
  }

  // Stores `reply` whole and returns the store's status (0 on entry).
  static int store(std::string_view reply) {
    int ierr = 0;
    VORX_STORE_REPLY(reply, static_cast<int>(reply.size()), ierr);
    return ierr;
  }

  // The remaining fields as texts of `width` characters.
  static std::vector<std::string> fields(std::size_t width = 12) {
    std::vector<std::string> out;
    // Reads until a call reports that no field is left, so the reply is used up afterwards and
    // needs VORX_REWIND_REPLY to be read again.
    for (;;) {
      std::string t(width, '#');
      int ierr = 0;
      VORX_GET_TEXT(t, ierr);
      if (ierr != 0) break;
      // For a blank field find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an
      // empty text.
      out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
    }
    return out;
  }
};

TEST_F(VorxCodec, OneRecordEndsInCarriageReturnAndItsLengthCountsIt) {
  int cap = 4;
  VORX_BEGIN(cap);
  // A requested capacity below 10 is raised to 10, and the caller's variable is updated.
  EXPECT_EQ(cap, 10);
  EXPECT_EQ(vorx_message_capacity(), 10);
  VORX_PUT_TEXT("$NEWMD");
  VORX_PUT_INT(1);
  VORX_PUT_INT(1);
  VORX_PUT_REAL(0.0F);
  VORX_PUT_REAL(57.29578F);
  VORX_END_RECORD();
  int len = 0;
  VORX_LENGTH(len);
  // 6 for the name, 2 for each integer with its comma, 8 and 9 for the two reals with theirs, and
  // 1 for the carriage return.
  EXPECT_EQ(len, 28);
  EXPECT_EQ(message(), "$NEWMD,1,1,0.00000,57.29578\r");
  // 10 -> 16 -> 25 -> 38 as the items arrived.
  EXPECT_EQ(vorx_message_capacity(), 38);
}

TEST_F(VorxCodec, GrowthTakesHalfAgainOrWhatTheItemNeeds) {
  // Growth takes the larger of the capacity * 3 / 2 + 1, in whole numbers, and what the item
  // needs: 10 gives 16.
  int cap = 4;
  VORX_BEGIN(cap);
  VORX_PUT_TEXT("ABCDEFGHIJ");  // needs 11: max(16, 11)
  EXPECT_EQ(vorx_message_capacity(), 16);
  // Starting again drops the old message but not its buffer, so the capacity stays 16 although cap
  // asks for 10.
  VORX_BEGIN(cap);
  EXPECT_EQ(vorx_message_capacity(), 16);  // a larger buffer is kept
  VORX_PUT_TEXT(std::string(24, 'X'));     // needs 26: max(16 * 3 / 2 + 1, 26)
  EXPECT_EQ(vorx_message_capacity(), 26);
  VORX_PUT_TEXT("Y");  // needs 28: max(40, 28)
  EXPECT_EQ(vorx_message_capacity(), 40);
  // No record was ended, so the message has no carriage return.
  EXPECT_EQ(message(), std::string(24, 'X') + ",Y");
}

TEST_F(VorxCodec, RecordsAreJoinedByCarriageReturnLineFeedAndTheLastLosesItsLineFeed) {
  int cap = 10;
  VORX_BEGIN(cap);
  VORX_PUT_TEXT("$NENMD");
  VORX_PUT_INT(2);
  VORX_PUT_REAL(-0.5F);
  VORX_END_RECORD();
  // The first item after a record end gets no comma in front.
  VORX_PUT_TEXT("$NEPMD");
  VORX_PUT_INT(-7);
  // Single precision holds about 1234.567871 here, which is why 1234.56787 is expected and not
  // 1234.56789.
  VORX_PUT_REAL(1234.567891F);
  VORX_END_RECORD();
  EXPECT_EQ(message(), "$NENMD,2,-0.50000\r\n$NEPMD,-7,1234.56787\r");
}

TEST_F(VorxCodec, ItemsAreLeftAdjustedTrimmedAndCutToTheirFields) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*put)();
    const char* field;
  };
  // Text is cut at 24 characters. Integers have 8 places including the sign, so 99999999 fits and
  // -10000000 does not. Reals have 20 places with 5 decimals; 1.0E15F needs 15 digits, a point and
  // 5 decimals, which is 21. A number that does not fit fills its field with asterisks.
  const Case cases[] = {
      {"30-character text", [] { VORX_PUT_TEXT("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"); },
       "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"text with inner blanks", [] { VORX_PUT_TEXT("  A B  "); }, "A B"},
      {"blank text", [] { VORX_PUT_TEXT("    "); }, ""},
      {"empty text", [] { VORX_PUT_TEXT(""); }, ""},
      {"widest integer", [] { VORX_PUT_INT(99999999); }, "99999999"},
      {"integer too wide", [] { VORX_PUT_INT(123456789); }, "********"},
      {"widest negative integer", [] { VORX_PUT_INT(-9999999); }, "-9999999"},
      {"negative integer too wide", [] { VORX_PUT_INT(-10000000); }, "********"},
      {"real below 1", [] { VORX_PUT_REAL(0.5F); }, "0.50000"},
      {"real rounded to 5 decimals", [] { VORX_PUT_REAL(2.0F / 3.0F); }, "0.66667"},
      {"real too wide", [] { VORX_PUT_REAL(1.0E15F); }, "********************"},
  };
  for (const Case& c : cases) {
    int cap = 10;
    VORX_BEGIN(cap);
    c.put();
    VORX_END_RECORD();
    EXPECT_EQ(message(), std::string(c.field) + "\r") << c.what;
  }
}

TEST_F(VorxCodec, CopyBlankPadsAndStopsAtTheDestination) {
  int cap = 10;
  VORX_BEGIN(cap);
  VORX_PUT_TEXT("AB");
  VORX_END_RECORD();
  std::string dest(6, '?');
  // The length 5 covers the three characters of the message and two blanks; the sixth character is
  // left alone.
  VORX_COPY_MESSAGE(dest, 5);
  EXPECT_EQ(dest, "AB\r  ?");
  std::string tiny(2, '?');
  // The length 40 is larger than the target, so the target's own two characters set the limit.
  VORX_COPY_MESSAGE(tiny, 40);
  EXPECT_EQ(tiny, "AB");
}

TEST_F(VorxCodec, ReplySplitsAtCommasUpToItsLastStar) {
  struct Case {
    std::string reply;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"A,1,2.5*          ", {"A", "1", "2.5"}},
      {"A,1,2.5   ", {"A", "1", "2.5"}},   // no "*": all N characters
      {"*X,1", {"*X", "1"}},               // position 1 is never a terminator
      {"A,B*C*", {"A", "B*C"}},            // the last "*" wins
      {"A , B,C ,*", {"A", " B", "C ,"}},  // a final comma stays in the last field
      {"P,Q,*", {"P", "Q,"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store(c.reply), 0) << c.reply;
    // fields() strips trailing blanks, so "A " compares equal to "A", while the leading blank of "
    // B" is kept and checked.
    EXPECT_EQ(fields(), c.fields) << c.reply;
  }
}

TEST_F(VorxCodec, EmptyFieldsFailTheSplitAfterCountingThem) {
  struct Case {
    const char* reply;
    int count;
  };
  // The count includes the empty field at which the split stops: in "A,,B*" that is the second
  // one, and B is not reached.
  const Case cases[] = {{"A,,B*", 2}, {",A*", 1}, {"A,   *", 2}, {"    *", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(store(c.reply), -2) << c.reply;
    int count = 0;
    VORX_FIELD_COUNT(count);
    EXPECT_EQ(count, c.count) << c.reply;
  }
  // A reply with no content has no fields and is not a failure.
  EXPECT_EQ(store(""), 0);
  int count = -1;
  VORX_FIELD_COUNT(count);
  EXPECT_EQ(count, 0);
}

TEST_F(VorxCodec, ANewReplyDiscardsTheOldFieldsAndAShorterOneReusesTheStore) {
  ASSERT_EQ(store("LONGNAME,11,22,33*      "), 0);
  std::string t(8, ' ');
  int ierr = 0;
  // Moves the read position forward, so the next store has to set it back to the first field as
  // well as replace the text.
  VORX_GET_TEXT(t, ierr);
  EXPECT_EQ(store("Z,9*"), 0);
  EXPECT_EQ(fields(), (std::vector<std::string>{"Z", "9"}));
  // fields() has read everything, so the position goes back to the start before the second field
  // is read as a number.
  VORX_REWIND_REPLY();
  VORX_SKIP_FIELD(ierr);
  EXPECT_EQ(ierr, 0);
  std::int32_t v = 0;
  VORX_GET_INT(v, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v, 9);
  VORX_SKIP_FIELD(ierr);
  EXPECT_EQ(ierr, -1);
}

TEST_F(VorxCodec, TextFieldsAreCutToTheTargetAndLeaveItAloneWhenNoneIsLeft) {
  ASSERT_EQ(store("$NEWMDXYZ,7*"), 0);
  std::string t(8, '#');
  // Starts at 5 to show that a successful read sets the status to 0.
  int ierr = 5;
  VORX_GET_TEXT(t, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, "$NEWMDXY");
  // The Z that did not fit is gone: a read takes up the whole field, and the next one starts after
  // the comma.
  VORX_GET_TEXT(t, ierr);
  EXPECT_EQ(t, "7       ");
  t = "keep";
  VORX_GET_TEXT(t, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(t, "keep");
}

TEST_F(VorxCodec, IntegerFieldsReadInFreeFormat) {
  struct Case {
    const char* field;
    int ierr;
    std::int32_t value;  // -77 = unchanged
  };
  // Reading follows Fortran's free format: a blank ends the number, and a slash ends the input, so
  // "/" and a blank field succeed and leave the value as it was. Values outside 32 bits fail and
  // leave it unchanged too. The lowest integer is written as -2147483647 - 1 because 2147483648
  // does not fit an int.
  const Case cases[] = {
      {"12", 0, 12},
      {"  -34  ", 0, -34},
      {"+5", 0, 5},
      {"12 34", 0, 12},
      {"8/", 0, 8},
      {"/", 0, -77},
      {"   ", 0, -77},
      {"2147483647", 0, 2147483647},
      {"-2147483648", 0, -2147483647 - 1},
      {"2147483648", -2, -77},
      {"-2147483649", -2, -77},
      {"ABC", -2, -77},
      {"1.5", -2, -77},
      {"12A", -2, -77},
      {"-", -2, -77},
      {"99999999999999999999999", -2, -77},
  };
  for (const Case& c : cases) {
    // The field stands between two others because a blank one is accepted there; as the last field
    // it would already fail the split, as "A,   *" does.
    ASSERT_EQ(store(std::string("R,") + c.field + ",E*"), 0) << c.field;
    std::string name(4, ' ');
    int ierr = 0;
    VORX_GET_TEXT(name, ierr);
    std::int32_t v = -77;
    VORX_GET_INT(v, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.field;
    EXPECT_EQ(v, c.value) << c.field;
    // The field is consumed whatever its value: the next one is "E".
    VORX_GET_TEXT(name, ierr);
    EXPECT_EQ(name, "E   ") << c.field;
  }
}

// Replies come from an unchecked peer and become thruster commands: a value
// that single precision cannot hold, and the words a Fortran reader would
// take as infinite or not a number, are unreadable fields.
TEST_F(VorxCodec, RealFieldsReadInFreeFormatAndNeverAsInfinite) {
  struct Case {
    const char* field;
    int ierr;
    float value;  // -77 = unchanged
  };
  // The upper limit applies after rounding to single precision: 3.4028235E38 rounds to the largest
  // finite value and is accepted, while 3.4028236E38 would round to infinity and is refused. An
  // exponent may be written with D as in Fortran, but needs digits after it.
  const Case cases[] = {
      {"2.5", 0, 2.5F},
      {" -0.5 ", 0, -0.5F},
      {"1.5E3", 0, 1500.0F},
      {"1.5e-3", 0, 1.5E-3F},
      {"2.5D2", 0, 250.0F},
      {"12", 0, 12.0F},
      {".25", 0, 0.25F},
      {"3.", 0, 3.0F},
      {"+7.0E+0", 0, 7.0F},
      {"3.4028235E38", 0, 3.4028235E38F},  // the largest single-precision value
      {"1.0E-50", 0, 0.0F},                // below the smallest: zero
      {"   ", 0, -77.0F},
      {"3.4028236E38", -2, -77.0F},
      {"1.0E39", -2, -77.0F},
      {"-1.0E39", -2, -77.0F},
      {"1E999999999999", -2, -77.0F},
      {"Inf", -2, -77.0F},
      {"-Infinity", -2, -77.0F},
      {"NaN", -2, -77.0F},
      {"1.5E", -2, -77.0F},
      {"1.2.3", -2, -77.0F},
      {"0x10", -2, -77.0F},
      {".", -2, -77.0F},
      {"ABC", -2, -77.0F},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(store(std::string("R,") + c.field + ",E*"), 0) << c.field;
    int ierr = 0;
    VORX_SKIP_FIELD(ierr);
    float v = -77.0F;
    VORX_GET_REAL(v, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.field;
    EXPECT_EQ(v, c.value) << c.field;
  }
}

TEST_F(VorxCodec, ReadingPastTheLastFieldFailsWithoutConsuming) {
  ASSERT_EQ(store("A*"), 0);
  int ierr = 0;
  VORX_SKIP_FIELD(ierr);
  // These values must survive the failed reads, so a caller can preset a default.
  std::int32_t i = 3;
  float r = 4.0F;
  VORX_GET_INT(i, ierr);
  EXPECT_EQ(ierr, -1);
  VORX_GET_REAL(r, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(r, 4.0F);
  VORX_REWIND_REPLY();
  std::string t(1, ' ');
  VORX_GET_TEXT(t, ierr);
  EXPECT_EQ(t, "A");
}

TEST_F(VorxCodec, ANumberIsReadFromTheFirst48CharactersOfItsField) {
  // The field has 47 blanks and then "12", 49 characters in all. The first 48 end after the 1, so
  // the 2 is not seen; reading the whole field would give 12.
  ASSERT_EQ(store("R," + std::string(47, ' ') + "1" + "2,E*"), 0);
  int ierr = 0;
  VORX_SKIP_FIELD(ierr);
  std::int32_t v = 0;
  VORX_GET_INT(v, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v, 1);
}

}  // namespace
}  // namespace tendra::test::vorx_codec_test
