/*
 * Exercises a database of numbered arrays that live in one work array of 32-bit words, together
 * with the control data describing them. A test opens the database, defines an array by element
 * count and words per element, places it at the free pointer, and then reaches it by position or
 * through the element getters and setters. Definition and placement are separate steps, and DEFAL1
 * and DEFAL5 do both. Failures lower the caller's status and word 3 by one instead of setting
 * them, so several refusals add up. Positions count from 1 in units of the array's own element
 * size, which is why placement must respect alignment.
 */
#include "database/numbered_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "database/file_damage.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"

namespace tendra::numbered_arrays_test {
namespace {

using Lines = std::vector<std::string>;
using test::open_db;

constexpr int kPrint = 42;

// Start word of array n, or 0 while it has no storage. Entries below 6 are reused for bookkeeping,
// entry 1 being the free pointer. Word 6 holds NLA, the length of each control array.
int mcp(const WorkArray& wa, int n) {
  return wa.word(2 * wa.word(6) + n);
}
// Words per element of array n, from the second control array. The element count is in word n
// itself.
int mel(const WorkArray& wa, int n) {
  return wa.word(wa.word(6) + n);
}

TEST(Opening, LayoutWithSecondaryStorage) {
  WorkArray wa(1000);
  wa.word(1000) = 77;
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  EXPECT_EQ(wa.word(1), 40);
  EXPECT_EQ(wa.word(2), 100);
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(wa.word(4), kPrint);
  EXPECT_EQ(wa.word(5), 0);
  // The control arrays are entered as arrays 6 to 10 in their own tables: 20 elements of one word
  // each, starting at 1, 21, 41, 61 and 81.
  for (int k = 6; k <= 10; ++k) {
    EXPECT_EQ(wa.word(k), 20) << k;
    EXPECT_EQ(mel(wa, k), 1) << k;
    EXPECT_EQ(mcp(wa, k), (k - 6) * 20 + 1) << k;
  }
  // MCP(1) is the first free word and MCP(2) the size of the work array. MCP(3) starts level with
  // the free pointer but is one below it after a placement.
  EXPECT_EQ(mcp(wa, 1), 101);
  EXPECT_EQ(mcp(wa, 2), 1000);
  EXPECT_EQ(mcp(wa, 3), 101);
  EXPECT_EQ(wa.word(1000), 0);  // the whole work array is cleared
  EXPECT_EQ(DMSFRE(wa.words()), 900);
}

TEST(Opening, NegativeNumberClearsOnlyControlDataAndSetsZeroFlagOff) {
  WorkArray wa(500);
  for (int k = 1; k <= 500; ++k) wa.word(k) = -9;
  ASSERT_EQ(open_db(wa, -20, false, kPrint), 0);
  // Without secondary storage there are three control arrays rather than five, so 3 * 20 = 60
  // words, and entries 9 and 10 stay 0.
  EXPECT_EQ(wa.word(2), 60);
  EXPECT_EQ(wa.word(5), 1);
  EXPECT_EQ(wa.word(9), 0);
  EXPECT_EQ(wa.word(10), 0);
  // Clearing reaches the first free word, 61, and stops there; word 62 keeps its old value.
  EXPECT_EQ(wa.word(61), 0);
  EXPECT_EQ(wa.word(62), -9);
  EXPECT_EQ(mcp(wa, 1), 61);
  EXPECT_EQ(DMSINF(wa.words(), 11, 4), 0);
}

TEST(Opening, IllegalParametersAreReported) {
  struct Case {
    int nwiwa, nla;
  };
  // NLA must leave room for numbers from 11 upward, whatever its sign. The message repeats the
  // arguments as given, so -10 keeps its minus.
  for (const Case c : {Case{500, 10}, Case{100, 20}, Case{600, -10}}) {
    UnitCapture out(kPrint);
    WorkArray wa(500);
    int ierr = 0;
    DMSOPN(wa.words(), c.nwiwa, c.nla, 1, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(wa.word(3), -1);
    Lines expected = {"", "", "", " *** ERROR RETURN - V E K T A LIBRARY ROUTINE DMSOPN ***"};
    expected.push_back(
        Line().A("     ILLEGAL PARAMETER(S) : NWIWA, NLA  =").I(c.nwiwa, 8).I(c.nla, 8).str());
    EXPECT_EQ(out.lines(), expected);
  }
}

// Expected outcome for one array: start is its first word, position the same place counted in
// elements, and free_after the free pointer once it is placed.
struct PlaceCase {
  int nel, nwpe, start, position, free_after;
};

// NLA = 20 with secondary storage: control data of 100 words, free pointer 101.
TEST(Placement, FirstArrayFallsOnItsElementGrid) {
  // The start is the first word from the free pointer on where start - 1 is a multiple of the
  // element size, and position is (start - 1) / size + 1. For 5 elements of 3 words, 101 and 102
  // do not fit the rule but 103 does, giving 102 / 3 + 1 = 35. The array ends at 117 and the next
  // free word, 118, is raised to 119.
  const std::vector<PlaceCase> cases = {
      {3, 1, 101, 101, 105},  // 104 raised to odd
      {4, 1, 101, 101, 105}, {5, 2, 101, 51, 111},
      {5, 3, 103, 35, 119},  {0, 1, 101, 101, 103},  // an empty array still takes a word
      {0, 2, 101, 51, 103},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.nel << "x" << c.nwpe);
    WorkArray wa(1000);
    ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
    int ierr = 0;
    int iadr = 0;
    DEFAL1(wa.words(), 11, c.nel, c.nwpe, iadr, 5, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(mcp(wa, 11), c.start);
    EXPECT_EQ(iadr, c.position);
    EXPECT_EQ(mcp(wa, 1), c.free_after);
    EXPECT_EQ(mcp(wa, 3), c.free_after - 1);
  }
}

TEST(Placement, DoubleArraysAreAlignedAfterOddSizedOnes) {
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0;
  int a = 0, b = 0, c = 0;
  DEFAL1(wa.words(), 11, 3, 3, a, 1, ierr);  // words 103..111, free 113
  // Word 112 is free after array 11, but the pointer is raised to odd, so two-word elements can
  // start at 113: 112 / 2 + 1 = 57. Four words later array 13 starts at 117.
  DEFAL1(wa.words(), 12, 2, 2, b, 1, ierr);
  DEFAL1(wa.words(), 13, 1, 1, c, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(mcp(wa, 12), 113);
  EXPECT_EQ(b, 57);
  EXPECT_EQ(mcp(wa, 13), 117);
  for (int n : {11, 12, 13}) {
    int pos = 0;
    DMSADR(wa.words(), n, pos, 1, ierr);
    // This is the rule that makes positions exact: start - 1 must divide evenly by the element
    // size.
    EXPECT_EQ((mcp(wa, n) - 1) % mel(wa, n), 0);
  }
  // Positions count from 1, so b + 1 is the second element of array 12.
  dble_view(wa.words())(b + 1) = 2.5;
  EXPECT_EQ(DPGET1(wa.words(), dble_view(wa.words()), 12, 2), 2.5);
}

TEST(Placement, SecondPlacementWarnsAndKeepsOldStorage) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0, iadr = 0;
  DEFAL1(wa.words(), 12, 5, 2, iadr, 1, ierr);
  const int free = mcp(wa, 1);
  int again = 0;
  // A repeated request is a warning, not an error: the status stays 0, the old position comes back
  // and the free pointer does not move.
  ARRPLC(wa.words(), 12, again, 33, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(again, iadr);
  EXPECT_EQ(mcp(wa, 1), free);
  EXPECT_EQ(out.lines(), (Lines{"", "", "", " *** WARNING from a  V E K T A  library routine",
                                "     Primary storage requested for an array (no.    12 )",
                                "     already occupying storage  -  old storage used",
                                "     Detected by a DMS-routine called with label    33"}));
}

struct DefErr {
  int n, nel, nwpe, code;
};

TEST(Definition, RefusalsLowerStatusAndCounterOnce) {
  // The last column is the error code: 11 for a number outside 11 to NLA, 12 for a bad element
  // size, 26 for a negative count and 30 for changing an array that has storage.
  const std::vector<DefErr> cases = {
      {10, 1, 1, 11},  {21, 1, 1, 11},  {11, 1, 0, 12},
      {11, 1, 11, 12}, {11, -1, 1, 26}, {15, 2, 2, 30},  // 15 is placed below
  };
  for (const DefErr& c : cases) {
    SCOPED_TRACE(c.n);
    UnitCapture out(kPrint);
    WorkArray wa(1000);
    ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
    int ierr = 0, iadr = 0;
    DEFAL1(wa.words(), 15, 4, 1, iadr, 1, ierr);
    ASSERT_EQ(ierr, 0);
    // Starting from -2 shows that the call subtracts one, giving -3, while word 3 goes from 0 to
    // -1 on its own.
    ierr = -2;
    DMSDEF(wa.words(), c.n, c.nel, c.nwpe, 1, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_EQ(wa.word(3), -1);
    EXPECT_EQ(wa.word(15), 4);  // an array with storage keeps its definition
    EXPECT_EQ(mel(wa, 15), 1);
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], " *** ERROR return from a  V E K T A  library routine");
  }
}

// Until an array is placed nothing depends on its shape, so a new definition simply replaces the
// old one.
TEST(Definition, UnplacedArrayCanBeRedefined) {
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0;
  DMSDEF(wa.words(), 11, 4, 1, 1, ierr);
  DMSDEF(wa.words(), 11, 7, 3, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(DMSINF(wa.words(), 11, 1), 7);
  EXPECT_EQ(DMSINF(wa.words(), 11, 2), 3);
  EXPECT_EQ(DMSINF(wa.words(), 11, 3), 0);
}

TEST(Placement, ExhaustedSpaceReportsShortfallAndLeavesNoStorage) {
  UnitCapture pu(INSPAR(2));
  WorkArray wa(200);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0, iadr = 0;
  // An array may end exactly on the last word. The free pointer then stands at 201, one past the
  // work array, and the free space is 0.
  DEFAL1(wa.words(), 11, 50, 2, iadr, 9, ierr);  // words 101..200: the space is full
  EXPECT_EQ(ierr, 0);
  DEFAL1(wa.words(), 12, 10, 1, iadr, 9, ierr);
  EXPECT_EQ(ierr, -1);
  // The failed array keeps a zero start, so it still counts as not placed.
  EXPECT_EQ(mcp(wa, 12), 0);
  EXPECT_EQ(mcp(wa, 1), 201);
  const Lines lines = pu.lines();
  const Lines tail(lines.end() - 6, lines.end());
  EXPECT_EQ(tail, (Lines{"", "       REQUESTED STORAGE FOR ARRAY    12 IS        10 WORDS",
                         "       CURRENT NON-OCCUPIED SPACE IS         0 OUT OF TOTALLY       200",
                         "", "       REDUCE PROBLEM OR INCREASE WORK ARRAYS", ""}));
  EXPECT_EQ(lines[1], "   *** ERROR RETURN FROM ROUTINE - DEFAL1 - ***");
}

TEST(Placement, UndefinedAndCorruptArraysAreRefused) {
  WorkArray wa(1000);
  // The three failures below share one status, which falls to -3 in step with word 3.
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0, iadr = -5;
  ARRPLC(wa.words(), 11, iadr, 1, ierr);  // undefined: code 24
  EXPECT_EQ(ierr, -1);
  ARRPLC(wa.words(), 5, iadr, 1, ierr);  // code 11
  EXPECT_EQ(ierr, -2);
  wa.word(20 + 12) = -1;  // MEL(12) negative: code 13
  ARRPLC(wa.words(), 12, iadr, 1, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(wa.word(3), -3);
}

// All valid numbers are defined first, and a zero among them is passed over. Placement then goes
// through the list again and ends at the first zero, so array 13 after the gap gets a definition
// but no storage.
TEST(DefineFive, StopsAtFirstNumberThatIsNotPositive) {
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0, label = 0;
  int a[5] = {9, 9, 9, 9, 9};
  DEFAL5(wa.words(), 2, 11, 4, 0, 0, 13, 4, 0, 0, 0, 0, a[0], a[1], a[2], a[3], a[4], label, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(a[0], 51);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[2], 0);  // array 13 is defined but not placed
  // Placement labels run 200, 210, 220, 230, 240 for the first to fifth array. Placement ended at
  // the second entry, hence 210.
  EXPECT_EQ(label, 210);
  EXPECT_EQ(DMSINF(wa.words(), 13, 1), 4);
  EXPECT_EQ(DMSINF(wa.words(), 13, 3), 0);
}

TEST(DefineFive, PlacesAllFiveInOrder) {
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0, label = 0;
  int a[5] = {};
  DEFAL5(wa.words(), 1, 11, 1, 12, 2, 13, 3, 14, 0, 15, 5, a[0], a[1], a[2], a[3], a[4], label,
         ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(label, 240);
  // The sizes are 1, 2, 3, 0 and 5 words. Each start is the previous end plus one, raised to odd:
  // 101, 103, 105, then 108 raised to 109, and 111 because the empty array takes word 109.
  EXPECT_EQ((std::vector<int>(a, a + 5)), (std::vector<int>{101, 103, 105, 109, 111}));
}

TEST(DefineFive, FailedDefinitionReportsWithLabel100) {
  UnitCapture pu(INSPAR(2));
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0, label = 0;
  int a[5] = {};
  // Number 99 is above NLA, so the call fails while defining, which is what label 100 stands for.
  DEFAL5(wa.words(), 1, 11, 1, 99, 2, 0, 0, 0, 0, 0, 0, a[0], a[1], a[2], a[3], a[4], label, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(label, 100);
  EXPECT_EQ(pu.lines().at(2), "   *** AT OR NEAR LABEL  100, IERR =   -1   ***");
}

TEST(DefineFive, FailedPlacementReportsTheFreeSpace) {
  UnitCapture pu(INSPAR(2));
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0, label = 0;
  int a[5] = {};
  // Array 11 takes words 101..110; array 12 does not fit the 890 words left.
  DEFAL5(wa.words(), 1, 11, 10, 12, 2000, 0, 0, 0, 0, 0, 0, a[0], a[1], a[2], a[3], a[4], label,
         ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(label, 210);
  EXPECT_EQ(a[0], 101);
  EXPECT_EQ(a[1], 0);
  // Array 11 ends at word 110, so 1000 - 110 = 890 words are reported free.
  EXPECT_EQ(pu.lines(),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - DEFAL5 - ***",
                   "   *** AT OR NEAR LABEL  210, IERR =   -1   ***", "", "",
                   "       CURRENT NON-OCCUPIED SPACE IS       890 OUT OF TOTALLY      1000", "",
                   "       REDUCE PROBLEM OR INCREASE WORK ARRAYS", ""}));
}

TEST(Positions, ControlArraysAndQueries) {
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0, pos = 0;
  DMSADR(wa.words(), 8, pos, 1, ierr);
  EXPECT_EQ(pos, 41);
  int p6 = 0, p7 = 0, p9 = 0, p10 = 0, unused = 0;
  // A zero number just skips its pair here, unlike placement in DEFAL5, since arrays 9 and 10
  // after it are still found.
  DMSAD5(wa.words(), 6, p6, 7, p7, 0, unused, 9, p9, 10, p10, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<int>({p6, p7, p9, p10}), std::vector<int>({1, 21, 61, 81}));
  EXPECT_EQ(INGET1(wa.words(), 8, 1), 101);  // MCP(1), the free pointer
  // Queries answer -1 for a number outside 6 to NLA and do not lower the status, as the last check
  // shows.
  EXPECT_EQ(DMSINF(wa.words(), 5, 1), -1);
  EXPECT_EQ(DMSINF(wa.words(), 21, 1), -1);
  EXPECT_EQ(DMSINF(wa.words(), 11, 6), 0);
  EXPECT_EQ(DMSHDR(wa.words(), 1), 20);
  EXPECT_EQ(DMSHDR(wa.words(), 2), kPrint);
  EXPECT_EQ(DMSHDR(wa.words(), 4), 101);
  EXPECT_EQ(DMSHDR(wa.words(), 5), 1000);
  EXPECT_EQ(DMSHDR(wa.words(), 7), 0);
  EXPECT_EQ(DMSHDR(wa.words(), 10), 0);
  EXPECT_EQ(DMSSTA(wa.words()), 0);
}

// Three different failures bring the status to -3. The successful definition between them does not
// reset it, and a failed look-up leaves the position as it was.
TEST(Positions, UndefinedOrUnplacedArraysAreErrors) {
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0, pos = 123;
  DMSADR(wa.words(), 11, pos, 1, ierr);  // undefined: 25
  DMSDEF(wa.words(), 11, 3, 1, 1, ierr);
  DMSADR(wa.words(), 11, pos, 1, ierr);  // no storage: 16
  DMSADR(wa.words(), 5, pos, 1, ierr);   // number: 11
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(pos, 123);
}

TEST(ElementAccess, GettersAndSettersOfTheThreeViews) {
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0, ia = 0, ra = 0, da = 0;
  DEFAL1(wa.words(), 11, 3, 1, ia, 1, ierr);
  DEFAL1(wa.words(), 12, 4, 1, ra, 1, ierr);
  DEFAL1(wa.words(), 13, 2, 2, da, 1, ierr);
  ASSERT_EQ(ierr, 0);
  PUTIN1(wa.words(), 11, 3, -7);
  // Element i of an array at position p is at p + i - 1 in the view of its type, so the third
  // integer is at ia + 2.
  EXPECT_EQ(wa.word(ia + 2), -7);
  EXPECT_EQ(INGET1(wa.words(), 11, 3), -7);
  const f1view<float> rw = real_view(wa.words());
  PUTRE1(wa.words(), rw, 12, 4, 0.25f);
  EXPECT_EQ(wa.real(ra + 3), 0.25f);
  EXPECT_EQ(REGET1(wa.words(), real_view(wa.words()), 12, 4), 0.25f);
  wa.dble(da + 1) = -3.5;
  EXPECT_EQ(DPGET1(wa.words(), dble_view(wa.words()), 13, 2), -3.5);
  EXPECT_EQ(wa.word(3), 0);
}

TEST(ElementAccess, FailedPositionIsReportedWithoutTouchingStorage) {
  UnitCapture pu(INSPAR(2));
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  // Array 14 was never defined, so there is no position to read from. The getter gives 0 and
  // reports on the unit from INSPAR(2), even though the database was opened with print unit 0.
  const float r = REGET1(wa.words(), real_view(wa.words()), 14, 3);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(wa.word(3), -1);
  EXPECT_EQ(pu.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - REGET1 - ***",
                               "   *** AT OR NEAR LABEL  100, IERR =   -1   ***", "",
                               "       Called for DMS array    14",
                               "       and index                3", "", ""}));
}

// An index read from a file may lie outside its array: the single-element
// getters report it as a failing look-up and give 0, the setter stores
// nothing, and the checked word read gives none, at both ends of the array
// and far beyond the work array.
TEST(ElementAccess, IndexOutsideTheArrayIsRefused) {
  UnitCapture pu(INSPAR(2));
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0, ra = 0, da = 0;
  DEFAL1(wa.words(), 12, 4, 1, ra, 1, ierr);
  DEFAL1(wa.words(), 13, 2, 2, da, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // Arrays after them hold values the getters must not return.
  for (int k = 1; k <= 1000 - (ra + 3); ++k) wa.real(ra + 3 + k) = 9.0f;
  const f1view<float> rw = real_view(wa.words());
  const f1view<double> dw = dble_view(wa.words());
  // The indexes are one below the array, one past its end, a negative one and one far beyond the
  // work array.
  for (const int i : {0, 5, -1, 2'000'000'000}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(REGET1(wa.words(), rw, 12, i), 0.0f);
    // Array 13 has two elements, so 5 becomes 3, the first index past its end.
    EXPECT_EQ(DPGET1(wa.words(), dw, 13, i < 5 ? i : i - 2), 0.0);
    PUTRE1(wa.words(), rw, 12, i, 7.0f);
    EXPECT_FALSE(array_word(wa.words(), 12, i).has_value());
  }
  // The zeros from opening are still there, so the setter wrote nothing inside the array. The 9
  // just after it shows that index 5 did not spill over.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(wa.real(ra + k - 1), 0.0f) << k;
  EXPECT_EQ(wa.real(ra + 4), 9.0f);
  EXPECT_EQ(pu.lines()[1], "   *** ERROR RETURN FROM ROUTINE - REGET1 - ***");
  EXPECT_EQ(pu.lines()[4], "       Called for DMS array    12");
  EXPECT_EQ(pu.lines()[5], "       and index                0");
  // Inside the array, and for array numbers outside 11..NLA or arrays
  // without storage.
  PUTRE1(wa.words(), rw, 12, 4, 0.5f);
  EXPECT_EQ(REGET1(wa.words(), rw, 12, 4), 0.5f);
  wa.dble(da + 1) = 2.5;
  EXPECT_EQ(DPGET1(wa.words(), dw, 13, 2), 2.5);
  EXPECT_EQ(array_word(wa.words(), 12, 4), wa.word(ra + 3));
  // The numbers are one below 11, an array never placed, one above NLA, and a value too large for
  // 32 bits, which must be refused rather than cut to a smaller number.
  for (const std::int64_t n : {10LL, 14LL, 21LL, 2'147'483'648LL}) {
    EXPECT_FALSE(array_word(wa.words(), n, 1).has_value()) << n;
  }
}

TEST(PositionTable, FillsAndStopsAtFirstFailure) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0, pos = 0;
  DEFAL1(wa.words(), 12, 4, 2, pos, 1, ierr);
  // Entry n - 1 belongs to array n. The start value -1 tells entries that are never written from
  // those set to 0 for arrays without storage.
  std::vector<std::int32_t> iadr(20, -1);
  CORADA(wa.words(), iadr, 20, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(iadr[7], 41);  // array 8
  EXPECT_EQ(iadr[10], 0);  // array 11: no storage
  EXPECT_EQ(iadr[11], 51);
  EXPECT_EQ(iadr[4], -1);  // below 6: untouched
  // A core pointer off its element grid stops the fill at that array.
  wa.word(2 * 20 + 12) = 102;
  CORADA(wa.words(), iadr, 20, kPrint, ierr);
  EXPECT_EQ(ierr, -1);  // DMSADR lowered it, the error stack kept it
  EXPECT_EQ(out.lines(),
            (Lines{"", "       DMS ARRAY NUMBER  :      12", "       NUMBER OF ELEMENTS:       4",
                   "       BYTES PER WORD   .:       2", "       ADDRESS IN IWA   .:     102", "",
                   "", "   *** ERROR RETURN FROM ROUTINE - CORADA - ***",
                   "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::numbered_arrays_test
