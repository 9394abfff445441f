/*
 * Pins the exact text that the array database's message and print routines write to a numbered
 * unit, and the store of unit names behind SAVUNI. A print test puts a UnitCapture on unit 41,
 * calls a routine with that unit and compares the captured lines blank for blank. The message
 * tests assemble the expected lines from a heading, a body taken from a table and a closing label
 * line. SAVUNI keeps its names between calls, so the test that stores them calls savuni_reset at
 * both ends.
 */
#include "database/dms_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::dms_messages_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kUnit = 41;
const std::string kLabel7 = "     Detected by a DMS-routine called with label     7";
const Lines kErrorHead = {"", "", "", " *** ERROR return from a  V E K T A  library routine"};
const Lines kWarningHead = {"", "", "", " *** WARNING from a  V E K T A  library routine"};

Lines concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ErrCase {
  int code;
  Lines body;
};

// Every array-manager message with I1 = 42, I2 = 1234, I3 = 17 and label 7.
TEST(DmsErr, EveryCodePrintsItsTextWithHeadingAndLabel) {
  // I1, I2 and I3 have different values, so an argument printed in the wrong place shows up. Code
  // 14 uses all three, code 23 the first two and code 13 none. Field widths differ between
  // messages: 42 stands after four blanks in code 11 and after two in code 12.
  const std::vector<ErrCase> cases = {
      {1,
       {"     Primary storage requested for an array (no.    42 )",
        "     already occupying storage  -  old storage used"}},
      {2, {"     File unit no.  42 is already defined"}},
      {11, {"     Illegal data array number ( =    42 ) specified"}},
      {12,
       {"     Illegal number of words per element ( =  42 )",
        "     specified for array number  1234"}},
      {13, {"     The DMS \"book-keeping-system\" (MCM) is corrupt"}},
      {14,
       {"     Available primary (\"core\") storage (of        42 words)",
        "     exceeded (by      1234 words) for array number    17"}},
      {15, {"     Implicit data array specification is incorrect"}},
      {16,
       {"     Primary storage address requested for",
        "     an array ( no.    42 ) having no storage"}},
      {17, {"     Zero or negative file unit or file address specified"}},
      {18, {"     An undefined file unit ( =   42 ) is specified"}},
      {19, {"     Error during transfer of array number    42"}},
      {20, {"     Incorrect control data (MCM) retrieved from file"}},
      {21, {"     Copying :  data array    42  does not exist"}},
      {22, {"     Copying :  data array    42  too small"}},
      {23, {"     Copying :  data array    42 and  1234 of diff. type"}},
      {24,
       {"     Primary storage allocation attempted for", "     an undefined array  (no.    42 )"}},
      {25, {"     Primary storage address requested for", "     an undefined array  (no.    42 )"}},
      {26, {"     Negative dimension specified for array number    42"}},
      {27, {"     Negative shrinking (i.e. expansion) attempted", "     for array number    42"}},
      {28, {"     Maximum number of files (5) already defined"}},
      {30,
       {"     Attempt to redefine an array ( no.    42 ) for which",
        "     primary storage is already reserved"}},
  };
  for (const ErrCase& c : cases) {
    SCOPED_TRACE(c.code);
    UnitCapture out(kUnit);
    DMSERR(c.code, 42, 1234, 17, 7, kUnit);
    // Codes up to 10 are warnings: 1 and 2 get the warning heading, 11 and above the error
    // heading.
    const Lines expected =
        concat(concat(c.code <= 10 ? kWarningHead : kErrorHead, c.body), Lines{kLabel7});
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(DmsErr, LabelZeroOmitsLabelLineAndUnitZeroPrintsNothing) {
  UnitCapture out(kUnit);
  DMSERR(14, 100, 5, 11, 0, kUnit);
  // Neighbouring string literals join, so the braces hold two body lines, not four, and no label
  // line follows them.
  EXPECT_EQ(out.lines(), concat(kErrorHead, {"     Available primary (\"core\") storage (of       "
                                             "100 words)",
                                             "     exceeded (by         5 words) for array number"
                                             "    11"}));
  UnitCapture quiet(kUnit + 1);
  DMSERR(14, 100, 5, 11, 3, 0);
  DMSERR(14, 100, 5, 11, 3, -1);
  EXPECT_TRUE(quiet.lines().empty());
}

struct ErnCase {
  int code;
  Lines body;
};

TEST(DmsErn, EveryCodePrintsItsTextAndCountsErrorsOnly) {
  // Codes 16 to 21 print this line first and their own reason below it.
  const std::string cannot = "     Array  ALPHA  cannot be defined/redefined";
  const std::vector<ErnCase> cases = {
      {11, {"     Array name  ALPHA  is too long"}},
      {12, {"     Illegal character encountered in array name  ALPHA"}},
      {13,
       {"     Illegal \"character number\" ( =        42 ) encountered",
        "     during conversion from numbers to name - corrupt data?"}},
      {14,
       {"     Subroutine DMSANN is called out of order",
        "     (or the DMS \"book-keeping-system\" is corrupt)"}},
      {15,
       {"     The DMS \"book-keeping-system\" exceeds available",
        "     storage space in work array by     42 words"}},
      {16, {cannot, "     Implicit numbering is requested, but not specified"}},
      {17, {cannot, "     The array name already exists (for array no.   42)"}},
      {18, {cannot, "     Maximum number of data arrays ( =  42 ) has alreadybeen defined"}},
      {19, {cannot, "     Explicit numbering is requested, but not specified"}},
      {20, {cannot, "     The DMS \"book-keeping-system\" is corrupt"}},
      {21, {cannot, "     Illegal array number ( =   42 ) requested"}},
      {22, {"     Storage allocation/release attempted for a non-", "     existing array (ALPHA)"}},
      {23, {"     Name requested for an illegal array number (=   42)"}},
      {24, {"     Pointer requested for an undefined array (ALPHA)"}},
      {25, {"     Inconsistent (corrupt) DMS-info for array ALPHA"}},
  };
  for (const ErnCase& c : cases) {
    SCOPED_TRACE(c.code);
    UnitCapture out(kUnit);
    // Starting from -3 shows that an error lowers the caller's count by one, to -4; from 0, a
    // routine that simply set -1 would pass too.
    int count = -3;
    DMSERN(c.code, "ALPHA", 42, 0, 7, kUnit, count);
    Lines expected = concat(kErrorHead, c.body);
    // Code 14 ends without the label line although label 7 is passed, so it is left out of the
    // expectation.
    if (c.code != 14) expected.push_back(kLabel7);
    EXPECT_EQ(out.lines(), expected);
    EXPECT_EQ(count, -4);
  }
}

TEST(DmsErn, WarningFiftyOneIsBareAndUncounted) {
  UnitCapture out(kUnit);
  int count = 0;
  DMSERN(51, "BETA", 0, 0, 7, kUnit, count);
  EXPECT_EQ(out.lines(), (Lines{"     Occured for array  BETA"}));
  EXPECT_EQ(count, 0);
}

TEST(DmsErn, SilentUnitStillCountsErrors) {
  // The count runs on through both calls: error 17 takes it from 0 to -1 and warning 51 leaves it
  // there. With unit 0 the count is what tells the caller of the error.
  int count = 0;
  DMSERN(17, "X", 11, 0, 1, 0, count);
  EXPECT_EQ(count, -1);
  DMSERN(51, "X", 0, 0, 1, 0, count);
  EXPECT_EQ(count, -1);
}

TEST(PrintRoutines, IntegerArrayFiveToALine) {
  UnitCapture out(kUnit);
  // Seven values fill one line of five and one of two. Each value takes 13 columns, and
  // 2147483647, the largest signed 32-bit integer, still has three blanks before it.
  const std::vector<std::int32_t> a = {1, -2, 300, 4000, 50000, 6, 2147483647};
  // A successful print leaves ierr as the caller had it, 5 here, where SAVUNI sets it to 0.
  int ierr = 5;
  PRIIAR("KEY   ", 7, a, kUnit, ierr);
  EXPECT_EQ(out.lines(), (Lines{"", "       ARRAY KEY   (1:      7)  ", "",
                                "            1           -2          300         4000        50000",
                                "            6   2147483647"}));
  EXPECT_EQ(ierr, 5);
}

TEST(PrintRoutines, EmptyArrayHasOnlyTheHeading) {
  UnitCapture out(kUnit);
  int ierr = 0;
  PRIIAR("MFP(I)", 0, {}, kUnit, ierr);
  EXPECT_EQ(out.lines(), (Lines{"", "       ARRAY MFP(I)(1:      0)  ", ""}));
}

TEST(PrintRoutines, RealArraySixToALineInExponentForm) {
  UnitCapture out(kUnit);
  // The mantissa starts with 0 and the exponent makes up for it: 1234 prints as 0.1234E+04 and
  // 1e-5 as 0.1000E-04. The seventh value goes on to a second line.
  const std::vector<float> a = {1.0f, -2.5f, 0.0f, 1234.0f, 1e-5f, 3.0f, 7.0f};
  int ierr = 0;
  PRIRAR("RA    ", 7, a, kUnit, ierr);
  EXPECT_EQ(out.lines(),
            (Lines{"", "       ARRAY RA    (1:      7)  ", "",
                   "  0.1000E+01 -0.2500E+01  0.0000E+00  0.1234E+04  0.1000E-04  0.3000E+01",
                   "  0.7000E+01"}));
}

TEST(PrintRoutines, SingleValue) {
  UnitCapture out(kUnit);
  int ierr = 0;
  PRIIVA("NLA   ", 10503, kUnit, ierr);
  EXPECT_EQ(out.lines(), (Lines{"       NLA    :    10503"}));
}

TEST(SavedUnitNames, StoreAndFetchEachName) {
  savuni_reset();
  // With nothing stored yet, fetching name 2 succeeds and overwrites the "x" in the first element
  // with six blanks.
  std::vector<std::string> u = {"x", "", "", ""};
  int ierr = 9;
  SAVUNI(u, 2, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(u[0], "      ");
  u = {"s", "m", "Mg", "kN"};
  // Option 0 stores all four names, padded to six characters; options 1 to 4 each hand one back in
  // the first element, so a one-element vector is enough.
  SAVUNI(u, 0, kUnit, ierr);
  const char* expected[4] = {"s     ", "m     ", "Mg    ", "kN    "};
  for (int iop = 1; iop <= 4; ++iop) {
    std::vector<std::string> one(1);
    SAVUNI(one, iop, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(one[0], expected[iop - 1]);
  }
  savuni_reset();
}

TEST(SavedUnitNames, IllegalOptionReportsAndFails) {
  UnitCapture out(kUnit);
  std::vector<std::string> u(4);
  int ierr = 0;
  SAVUNI(u, 5, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  // Stops the test here on a short report, because the lines below index from both ends.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "   *** ERROR RETURN FROM ROUTINE - SAVUNI - ***");
  EXPECT_EQ(lines[lines.size() - 2], "       ILLEGAL UNIT NUMBER    5 REQUESTED");
  EXPECT_EQ(lines.back(), "");
}

}  // namespace
}  // namespace tendra::dms_messages_test
