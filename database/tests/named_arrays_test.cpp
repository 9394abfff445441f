/*
 * Exercises an array database that has a name table added to it: preparing the table, packing
 * names into integer codes, defining arrays by name, then finding, placing and releasing them. The
 * usual start is named_db, which opens the database and has DMSANN append the table before an
 * array is placed, since that call is refused once storage is in use. All state sits in the work
 * array, so results are read both through queries and from raw words. Word 3 is the status: a
 * refused call lowers it by one and a later success does not reset it, so expected values run -1,
 * -2, -3 within a test.
 */
#include "database/named_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/tests/dms_test_support.h"

namespace tendra::named_arrays_test {
namespace {

using Lines = std::vector<std::string>;
using test::open_db;

constexpr int kPrint = 43;

// A database of NLA 30 with secondary storage and a name table.
WorkArray named_db(int numbering, int letter, int print = 0) {
  WorkArray wa(2000);
  // The minus sign on 30 turns the zero flag off, so opening clears the control data but not the
  // rest of the work array.
  EXPECT_EQ(open_db(wa, -30, true, print), 0);
  // The second argument selects implicit (1) or explicit (0) numbering, the third turns letter
  // conversion on, and the last is the label repeated in messages.
  DMSANN(wa.words(), numbering, letter, 1);
  EXPECT_EQ(wa.word(3), 0);
  return wa;
}

// A view into the work array, so a write through it changes the database. Element 0 is the next
// number to hand out. Element 2 starts at 10 and becomes 12 once 11 and 12 are named, or 25 once
// 25 is.
std::span<std::int32_t> table(WorkArray& wa) {
  return name_table(wa.words());
}

TEST(NameTable, PreparedAtTheFreePointerAfterOpening) {
  WorkArray wa(2000);
  // Filling with -1 makes sure that the zeros found below were written by the calls under test.
  for (int k = 1; k <= 2000; ++k) wa.word(k) = -1;
  ASSERT_EQ(open_db(wa, -30, true, 0), 0);
  DMSANN(wa.words(), 1, 1, 1);
  // Five control arrays of 30 words end at word 150, and the table adds 2 * 30 words, 151 to 210.
  EXPECT_EQ(wa.word(2), 210);
  EXPECT_EQ(DMSHDR(wa.words(), 4), 211);  // free pointer moved past the table
  EXPECT_EQ(wa.word(2 * 30 + 5), 151);    // MCP(5)
  EXPECT_EQ(DMSHDR(wa.words(), 7), 11);
  EXPECT_EQ(DMSHDR(wa.words(), 8), 1);
  EXPECT_EQ(DMSHDR(wa.words(), 9), 10);
  for (int k = 154; k <= 210; ++k) ASSERT_EQ(wa.word(k), 0) << k;  // cleared: zero flag off
  // The tens digit of the mode stands for secondary storage. The last digit is 1 for implicit
  // numbering, 2 for explicit, 3 without a name table and 0 for corrupt data.
  EXPECT_EQ(DMSMOD(wa.words()), 11);
}

TEST(NameTable, RefusedOutOfOrderOrWithoutRoom) {
  UnitCapture out(kPrint);
  {
    WorkArray wa = named_db(0, 0, kPrint);
    DMSANN(wa.words(), 0, 0, 5);  // second call
    EXPECT_EQ(wa.word(3), -1);
    EXPECT_EQ(wa.word(2), 210);
  }
  {
    WorkArray wa(2000);
    ASSERT_EQ(open_db(wa, 30, true, kPrint), 0);
    int ierr = 0, pos = 0;
    DEFAL1(wa.words(), 11, 1, 1, pos, 1, ierr);
    DMSANN(wa.words(), 1, 0, 5);  // an array is placed already
    EXPECT_EQ(wa.word(3), -1);
    EXPECT_EQ(DMSMOD(wa.words()), 13);
  }
  {
    WorkArray wa(200);
    ASSERT_EQ(open_db(wa, 30, false, kPrint), 0);  // 90 words of control data
    DMSANN(wa.words(), 1, 0, 5);                   // 60 more: fits in 200
    EXPECT_EQ(wa.word(3), 0);
    // 90 + 60 = 150 words cannot fit in 120. The message gives 31 rather than 30, which is the
    // next free word, 151, less 120.
    WorkArray small(120);
    ASSERT_EQ(open_db(small, 30, false, kPrint), 0);
    DMSANN(small.words(), 1, 0, 5);
    EXPECT_EQ(small.word(3), -1);
    EXPECT_EQ(small.word(2 * 30 + 5), 0);
  }
  const Lines lines = out.lines();
  const Lines order = {"",
                       "",
                       "",
                       " *** ERROR return from a  V E K T A  library routine",
                       "     Subroutine DMSANN is called out of order",
                       "     (or the DMS \"book-keeping-system\" is corrupt)"};
  ASSERT_GE(lines.size(), 18u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6), order);
  EXPECT_EQ(Lines(lines.begin() + 6, lines.begin() + 12), order);
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"     The DMS \"book-keeping-system\" exceeds available",
                   "     storage space in work array by     31 words",
                   "     Detected by a DMS-routine called with label     5"}));
}

// Each character becomes a two-digit group, its ASCII code less 30, with four groups to a word and
// 00 for an unused place. "AB" is 65 and 66, hence 35360000. "ALPHA12" puts A, 1 and 2 in the
// second word as 35, 19, 20, 00.
TEST(NameCodes, EncodeAndDecode) {
  WorkArray wa = named_db(1, 0);
  struct Case {
    const char* name;
    std::int32_t c1, c2;
  };
  for (const Case c :
       {Case{"AB", 35360000, 0}, Case{"!", 3000000, 0}, Case{"~~~~~~~~", 96969696, 96969696},
        Case{"ALPHA12", 35465042, 35192000}, Case{"abcd", 67686970, 0}}) {
    SCOPED_TRACE(c.name);
    std::int32_t c1 = -1, c2 = -1;
    DMSNCD(wa.words(), c.name, 1, c1, c2);
    EXPECT_EQ(c1, c.c1);
    EXPECT_EQ(c2, c.c2);
    std::string name;
    int nchar = -1;
    DMSDCD(wa.words(), c1, c2, 1, name, nchar);
    EXPECT_EQ(name.substr(0, static_cast<std::size_t>(nchar)), c.name);
    // The decoded text is padded to eight characters, so nchar is what tells where the name ends.
    EXPECT_EQ(name.size(), 8u);
  }
  EXPECT_EQ(wa.word(3), 0);
}

TEST(NameCodes, LetterConversionFlag) {
  WorkArray on = named_db(1, 1);
  WorkArray off = named_db(1, 0);
  std::int32_t a1, a2, b1, b2;
  DMSNCD(on.words(), "alpha", 1, a1, a2);
  DMSNCD(on.words(), "ALPHA", 1, b1, b2);
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);
  DMSNCD(off.words(), "alpha", 1, a1, a2);
  EXPECT_NE(a1, b1);
}

TEST(NameCodes, IllegalNamesAndCodes) {
  UnitCapture out(kPrint);
  WorkArray wa = named_db(1, 0, kPrint);
  std::int32_t c1, c2;
  // Nine characters are one more than two words of four groups can hold.
  DMSNCD(wa.words(), "NINECHARS", 3, c1, c2);
  EXPECT_EQ(wa.word(3), -1);
  DMSNCD(wa.words(), "AB CD", 3, c1, c2);
  EXPECT_EQ(wa.word(3), -2);
  EXPECT_EQ(c1, 35360000);  // the part built before the blank
  DMSNCD(wa.words(), "", 3, c1, c2);
  EXPECT_EQ(wa.word(3), -3);
  std::string name;
  int nchar = 0;
  // Decoding stops at the bad group, keeps the A from group 35 and still pads the text to eight.
  DMSDCD(wa.words(), 35029900, 0, 3, name, nchar);  // group 2 gives character 32
  EXPECT_EQ(wa.word(3), -4);
  EXPECT_EQ(nchar, 1);
  EXPECT_EQ(name, "A       ");
  const Lines lines = out.lines();
  // A message here takes six lines with its own text on the fifth, so message m has it at index 6
  // * (m - 1) + 4: 4, 10 and 22 for the first, second and fourth.
  EXPECT_EQ(lines[4], "     Array name  NINECHARS  is too long");
  EXPECT_EQ(lines[10], "     Illegal character encountered in array name  AB CD");
  EXPECT_EQ(lines[22], "     Illegal \"character number\" ( =        32 ) encountered");
}

TEST(DefineByName, ImplicitNumberingHandsOutNumbersUpward) {
  UnitCapture out(kPrint);
  WorkArray wa = named_db(1, 0, kPrint);
  // Number 0 asks the database to choose. Element count, words per element and label follow.
  DMSDFN(wa.words(), "ALPHA", 0, 10, 1, 7);
  DMSDFN(wa.words(), "BETA", 0, 4, 2, 7);
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(DMSNUM(wa.words(), "ALPHA", 7), 11);
  EXPECT_EQ(DMSNUM(wa.words(), "BETA", 7), 12);
  EXPECT_EQ(table(wa)[0], 13);
  EXPECT_EQ(table(wa)[2], 12);
  EXPECT_EQ(DMSINM(wa.words(), "BETA", 1), 4);
  EXPECT_EQ(DMSINM(wa.words(), "BETA", 2), 2);
  // Under implicit numbering a known name is refused even with an identical definition, and no
  // number is used up.
  DMSDFN(wa.words(), "ALPHA", 0, 10, 1, 7);
  EXPECT_EQ(wa.word(3), -1);
  EXPECT_EQ(table(wa)[0], 13);
  EXPECT_EQ(out.lines(), (Lines{"", "", "", " *** ERROR return from a  V E K T A  library routine",
                                "     Array  ALPHA  cannot be defined/redefined",
                                "     The array name already exists (for array no.   11)",
                                "     Detected by a DMS-routine called with label     7"}));
}

TEST(DefineByName, ExplicitNumbering) {
  WorkArray wa = named_db(0, 0);
  DMSDFN(wa.words(), "GAMMA", 25, 3, 1, 1);
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(DMSNUM(wa.words(), "GAMMA", 1), 25);
  EXPECT_EQ(table(wa)[2], 25);
  DMSDFN(wa.words(), "GAMMA", 25, 6, 2, 1);  // redefinition under the same name
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(DMSINM(wa.words(), "GAMMA", 1), 6);
  DMSDFN(wa.words(), "GAMMA", 26, 1, 1, 1);  // the name belongs to 25
  EXPECT_EQ(wa.word(3), -1);
  DMSDFN(wa.words(), "DELTA", 0, 1, 1, 1);  // implicit not prepared
  EXPECT_EQ(wa.word(3), -2);
  DMSDFN(wa.words(), "DELTA", 31, 1, 1, 1);  // outside 11..NLA
  EXPECT_EQ(wa.word(3), -3);
  EXPECT_EQ(DMSMOD(wa.words()), 12);
}

TEST(DefineByName, ExplicitNumberUnderImplicitNumberingAndRefusedDefinition) {
  UnitCapture out(kPrint);
  WorkArray wa = named_db(1, 0, kPrint);
  // With implicit numbering a number may be given only for an array that is already defined, and
  // 20 is not defined yet.
  DMSDFN(wa.words(), "EPS", 20, 1, 1, 4);  // code 19
  EXPECT_EQ(wa.word(3), -1);
  // An array defined by number can be named under either numbering, and is
  // then found by its name.
  int ierr = 0;
  DMSDEF(wa.words(), 20, 5, 1, 4, ierr);
  DMSDFN(wa.words(), "EPS", 20, 5, 1, 4);
  // Still the -1 of the first refusal, so naming the defined array succeeded.
  EXPECT_EQ(wa.word(3), -1);
  EXPECT_EQ(DMSNUM(wa.words(), "EPS", 4), 20);
  // A refused definition adds the warning naming the array.
  DMSDFN(wa.words(), "EPS", 20, 5, 11, 4);
  EXPECT_EQ(wa.word(3), -2);
  const Lines lines = out.lines();
  EXPECT_EQ(lines[5], "     Explicit numbering is requested, but not specified");
  EXPECT_EQ(lines.back(), "     Occured for array  EPS");
}

TEST(DefineByName, NoNumberLeft) {
  WorkArray wa = named_db(1, 0);
  // Numbers 11 to 30 serve 20 names; the next would be 31, above NLA.
  for (int k = 11; k <= 30; ++k) DMSDFN(wa.words(), "A" + std::to_string(k), 0, 1, 1, 1);
  EXPECT_EQ(wa.word(3), 0);
  DMSDFN(wa.words(), "LAST", 0, 1, 1, 1);
  EXPECT_EQ(wa.word(3), -1);
  EXPECT_EQ(DMSNUM(wa.words(), "A30", 1), 30);
}

TEST(DefineByName, TooLongNameGivesCode11ThenWarning) {
  UnitCapture out(kPrint);
  WorkArray wa = named_db(1, 0, kPrint);
  DMSDFN(wa.words(), "TOOLONGNAME", 0, 1, 1, 2);
  // The error and the warning after it lower the status by one together.
  EXPECT_EQ(wa.word(3), -1);
  EXPECT_EQ(table(wa)[0], 11);
  EXPECT_EQ(out.lines().back(), "     Occured for array  TOOLONGNAME");
}

TEST(NamedQueries, UnknownNames) {
  UnitCapture out(kPrint);
  WorkArray wa = named_db(1, 0, kPrint);
  EXPECT_EQ(DMSNUM(wa.words(), "NOSUCH", 1), 0);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_EQ(DMSINM(wa.words(), "NOSUCH", 1), -1);
  // The blank makes this name illegal, yet the query answers -1 as for an unknown name, without a
  // message or a change of status.
  EXPECT_EQ(DMSINM(wa.words(), "BAD NAME", 1), -1);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(wa.word(4), kPrint);
  // Releasing and placing need an existing array, so unlike the queries above they lower the
  // status.
  DMSRLN(wa.words(), "NOSUCH", 6);
  EXPECT_EQ(wa.word(3), -1);
  EXPECT_EQ(out.lines().at(5), "     existing array (NOSUCH)");
  EXPECT_EQ(DMSPNM(wa.words(), "NOSUCH", 6), 0);
  EXPECT_EQ(wa.word(3), -2);
}

TEST(NamedQueries, PositionPlacesOnceAndReleaseByName) {
  WorkArray wa = named_db(1, 0);
  DMSDFN(wa.words(), "VEC", 0, 6, 2, 1);
  const int free0 = DMSHDR(wa.words(), 4);
  const int pos = DMSPNM(wa.words(), "VEC", 1);
  // The free pointer 211 is already on a two-word boundary, so the position, counted in two-word
  // elements, is (211 - 1) / 2 + 1 = 106.
  EXPECT_EQ(pos, (free0 - 1) / 2 + 1);
  const int free1 = DMSHDR(wa.words(), 4);
  EXPECT_GT(free1, free0);
  EXPECT_EQ(DMSPNM(wa.words(), "VEC", 1), pos);
  EXPECT_EQ(DMSHDR(wa.words(), 4), free1);
  DMSRLN(wa.words(), "VEC", 1);
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(DMSINM(wa.words(), "VEC", 3), 0);
  EXPECT_EQ(DMSINM(wa.words(), "VEC", 1), 6);  // definition and name stay
  // VEC is the only array placed, so its release brings the free pointer back to its old value.
  EXPECT_EQ(DMSHDR(wa.words(), 4), free0);
  EXPECT_EQ(DMSNUM(wa.words(), "VEC", 1), 11);
}

TEST(NamedQueries, NameOfANumber) {
  WorkArray wa = named_db(1, 0);
  DMSDFN(wa.words(), "ZETA", 0, 1, 1, 1);
  std::string name = "xxxxxxxxxxxx";
  int nchar = -1;
  DMSGNM(wa.words(), 11, 1, name, nchar);
  EXPECT_EQ(name, "ZETA    ");
  EXPECT_EQ(nchar, 4);
  // A valid number without a name is no error: the text is blank and the length 0. Number 31 lies
  // above NLA and is refused.
  DMSGNM(wa.words(), 12, 1, name, nchar);
  EXPECT_EQ(name, "        ");
  EXPECT_EQ(nchar, 0);
  EXPECT_EQ(wa.word(3), 0);
  DMSGNM(wa.words(), 31, 1, name, nchar);
  EXPECT_EQ(wa.word(3), -1);
}

TEST(DatabaseMode, AllStatesAndCorruptEntries) {
  {
    WorkArray wa(1000);
    ASSERT_EQ(open_db(wa, 20, false, 0), 0);
    EXPECT_EQ(DMSMOD(wa.words()), 3);
    DMSANN(wa.words(), 0, 0, 1);
    EXPECT_EQ(DMSMOD(wa.words()), 2);
  }
  {
    WorkArray wa = named_db(1, 0);
    table(wa)[0] = 5;  // a next number from 1 to 10 is corrupt
    EXPECT_EQ(DMSMOD(wa.words()), 10);
    EXPECT_EQ(wa.word(3), -1);
    // Word 9 is 0 without secondary storage and NLA with it. A value of -1 is neither, so even the
    // tens digit is lost.
    wa.word(9) = -1;
    EXPECT_EQ(DMSMOD(wa.words()), 0);
    EXPECT_EQ(wa.word(3), -2);
  }
}

}  // namespace
}  // namespace tendra::named_arrays_test
