/*
 * Checks how numbered arrays are released, shortened, copied and cleared inside one work array of
 * 2000 words. The helper db opens it, place_filled places array n and fills it with 1000*n+k, and
 * the tests then compare start words, the free pointer and contents, so a misplaced word tells
 * which array it came from. Storage begins at word 101; when an array gives up words, those above
 * it move down as far as their element size allows. The last two tests switch to a program-wide
 * placement without word pairing and restore the paired one.
 */
#include "database/release_compact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/tests/dms_test_support.h"

namespace tendra::release_compact_test {
namespace {

using test::open_db;
using test::place_filled;

constexpr int kNla = 20;

// MCP begins at word 2*20+1 = 41. An entry from 11 up is the start word of that array, or 0 when
// it has no storage, and entry 1 is the next free word.
int mcp(const WorkArray& wa, int n) {
  return wa.word(2 * kNla + n);
}
int free_ptr(const WorkArray& wa) {
  return mcp(wa, 1);
}

// Array n still holds the words place_filled gave it.
void expect_filled(const WorkArray& wa, int n, int nel, int nwpe) {
  for (int k = 1; k <= nel * nwpe; ++k) {
    // ASSERT leaves this helper at the first wrong word, but the calling test goes on.
    ASSERT_EQ(wa.word(mcp(wa, n) + k - 1), 1000 * n + k) << "array " << n << " word " << k;
  }
}

WorkArray db(bool zero_flag_on = true) {
  WorkArray wa(2000);
  // A negative table length opens the work array with the zero flag off, so freed words keep their
  // contents. EXPECT is used because ASSERT cannot return from a function that gives a value.
  EXPECT_EQ(open_db(wa, zero_flag_on ? kNla : -kNla, true, 0), 0);
  return wa;
}

TEST(Release, TopmostArrayGivesItsWordsBackWithoutMoving) {
  WorkArray wa = db();
  place_filled(wa, 11, 5, 1);
  const int before = free_ptr(wa);
  place_filled(wa, 12, 7, 2);
  int ierr = 0;
  DMSREL(wa.words(), 12, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(free_ptr(wa), before);
  EXPECT_EQ(mcp(wa, 12), 0);
  // A release gives up the storage but keeps the definition, 7 elements of 2 words.
  EXPECT_EQ(DMSINF(wa.words(), 12, 1), 7);
  EXPECT_EQ(DMSINF(wa.words(), 12, 2), 2);
  expect_filled(wa, 11, 5, 1);
  // Array 11 ends at 105 and is paired up to 106, so 12 had words 107..120.
  for (int k = before; k < before + 14; ++k) EXPECT_EQ(wa.word(k), 0);  // zero flag on
}

TEST(Release, ArraysAboveMoveDownWithTheirContents) {
  WorkArray wa = db();
  place_filled(wa, 11, 10, 1);  // 101..110
  place_filled(wa, 12, 3, 2);   // 111..116
  place_filled(wa, 13, 4, 3);   // 118..129, free 131
  const int old12 = mcp(wa, 12), old13 = mcp(wa, 13), old_free = free_ptr(wa);
  int ierr = 0;
  DMSREL(wa.words(), 11, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mcp(wa, 11), 0);
  EXPECT_EQ(mcp(wa, 12), 101);
  EXPECT_EQ(mcp(wa, 13), 109);  // 107 lowered to even 106, next multiple of 3 is 108
  EXPECT_LT(mcp(wa, 12), old12);
  EXPECT_LT(mcp(wa, 13), old13);
  expect_filled(wa, 12, 3, 2);
  expect_filled(wa, 13, 4, 3);
  // Array 13 now has words 109..120; 120 is even, so the next free word is 121. Its old end 129
  // had been rounded up to 130, hence 131 before.
  EXPECT_EQ(free_ptr(wa), 121);
  EXPECT_EQ(old_free - free_ptr(wa), 10);
  for (int k = 121; k < old_free; ++k) EXPECT_EQ(wa.word(k), 0);
  // The moved arrays are placed as a fresh placement would place them.
  int pos = 0;
  DMSADR(wa.words(), 13, pos, 1, ierr);
  // The position counts in elements of 3 words: (109 - 1) / 3 + 1 = 37.
  EXPECT_EQ(pos, 37);
}

TEST(Release, ZeroFlagOffLeavesFreedWords) {
  WorkArray wa = db(false);
  place_filled(wa, 11, 4, 1);
  place_filled(wa, 12, 4, 1);
  int ierr = 0;
  DMSREL(wa.words(), 12, 1, ierr);
  EXPECT_EQ(wa.word(105), 12001);
}

TEST(Shrink, NextArrayThatWouldNotMoveStaysAndCountIsSet) {
  WorkArray wa = db();
  place_filled(wa, 11, 4, 1);  // 101..104, free 105
  place_filled(wa, 12, 2, 2);  // 105..108
  int ierr = 0;
  DMSSHR(wa.words(), 11, 3, 1, ierr);  // b = 104 -> 12 would start at 105 again
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(DMSINF(wa.words(), 11, 1), 3);
  EXPECT_EQ(mcp(wa, 12), 105);
  expect_filled(wa, 12, 2, 2);
  EXPECT_EQ(free_ptr(wa), 109);
}

TEST(Shrink, RefusalsChangeNothing) {
  struct Case {
    int n, nw;
  };
  // Number 10 lies below the first user array, 21 above the table, -1 is no count and 5 would
  // lengthen the array. A fresh work array and ierr per case keep the error count at -1.
  for (const Case c : {Case{10, 1}, Case{21, 1}, Case{11, -1}, Case{11, 5}}) {
    WorkArray wa = db();
    place_filled(wa, 11, 4, 1);
    int ierr = 0;
    DMSSHR(wa.words(), c.n, c.nw, 1, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(DMSINF(wa.words(), 11, 1), 4);
    EXPECT_EQ(free_ptr(wa), 105);
  }
}

TEST(Shrink, UnplacedArrayOnlyChangesItsCount) {
  WorkArray wa = db();
  int ierr = 0;
  DMSDEF(wa.words(), 14, 9, 2, 1, ierr);
  DMSSHR(wa.words(), 14, 4, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(DMSINF(wa.words(), 14, 1), 4);
  EXPECT_EQ(free_ptr(wa), 101);
}

TEST(ReleaseList, RangesAreReleasedFromTheTopDown) {
  WorkArray wa = db();
  for (int n = 11; n <= 13; ++n) place_filled(wa, n, 2, 1);
  place_filled(wa, 14, 3, 1);
  int ierr = 0;
  // A negative number closes the range that the number before it opens, so 11, -13 means 11 to 13;
  // zeros fill the unused places.
  DMSRL5(wa.words(), 11, -13, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  for (int n = 11; n <= 13; ++n) EXPECT_EQ(mcp(wa, n), 0);
  EXPECT_EQ(mcp(wa, 14), 101);
  expect_filled(wa, 14, 3, 1);
}

TEST(ReleaseList, BackwardRangeFailsAfterEarlierEntries) {
  WorkArray wa = db();
  for (int n = 15; n <= 20; ++n) place_filled(wa, n, 1, 1);
  int ierr = 0;
  // Number 20 is released as an entry of its own before the range down to 15 is refused, and that
  // release is not undone.
  DMSRL5(wa.words(), 20, -15, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(mcp(wa, 20), 0);
  for (int n = 15; n <= 19; ++n) EXPECT_NE(mcp(wa, n), 0);
}

TEST(ReleaseFromMark, ReleasesEverythingAtOrAbove) {
  WorkArray wa = db();
  for (int n = 11; n <= 14; ++n) place_filled(wa, n, 3, 1);
  const int mark = mcp(wa, 12);
  DMSZRO(wa.words(), 12);
  EXPECT_NE(mcp(wa, 11), 0);
  for (int n = 12; n <= 14; ++n) EXPECT_EQ(mcp(wa, n), 0);
  EXPECT_EQ(free_ptr(wa), mark);
  EXPECT_EQ(wa.word(mark), 0);
  EXPECT_EQ(DMSINF(wa.words(), 14, 1), 3);
  DMSZRO(wa.words(), 12);  // no storage: nothing
  EXPECT_EQ(free_ptr(wa), mark);
  // This releases the storage of all four arrays and puts the free pointer back to 101; their
  // definitions stay.
  DMSZRO(wa.words(), -1);
  for (int n = 11; n <= 14; ++n) EXPECT_EQ(mcp(wa, n), 0);
  EXPECT_EQ(free_ptr(wa), 101);
  EXPECT_EQ(DMSINF(wa.words(), 11, 2), 1);
  EXPECT_EQ(wa.word(3), 0);
}

TEST(ClearFreeSpace, UpToTheHighWaterMark) {
  WorkArray wa = db(false);
  place_filled(wa, 11, 6, 1);
  DMSZRO(wa.words(), 11);
  EXPECT_EQ(wa.word(101), 11001);  // zero flag off
  DMSCLR(wa.words());
  for (int k = 101; k <= 106; ++k) EXPECT_EQ(wa.word(k), 0);
  // The highest word used, 106, outlives the release and tells DMSCLR how far to clear.
  EXPECT_EQ(DMSHDR(wa.words(), 6), 106);
}

TEST(Copy, IntoUndefinedTargetDefinesAndPlacesIt) {
  WorkArray wa = db();
  place_filled(wa, 11, 3, 2);
  int ierr = 0;
  DMSCPY(wa.words(), 11, 15, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(DMSINF(wa.words(), 15, 1), 3);
  EXPECT_EQ(DMSINF(wa.words(), 15, 2), 2);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(wa.word(mcp(wa, 15) + k), 11001 + k);
}

TEST(Copy, IntoLargerTargetOverwritesOnlyTheSourceLength) {
  WorkArray wa = db();
  place_filled(wa, 11, 3, 1);
  place_filled(wa, 12, 5, 1);
  int ierr = 0;
  DMSCPY(wa.words(), 11, 12, 1, ierr);
  EXPECT_EQ(ierr, 0);
  const int q = mcp(wa, 12);
  EXPECT_EQ(wa.word(q), 11001);
  EXPECT_EQ(wa.word(q + 2), 11003);
  EXPECT_EQ(wa.word(q + 3), 12004);
  EXPECT_EQ(DMSINF(wa.words(), 12, 1), 5);
}

TEST(Copy, ControlArrayCanBeCopiedOut) {
  WorkArray wa = db();
  int ierr = 0;
  DMSCPY(wa.words(), 8, 11, 1, ierr);  // MCP, copied after 11 was placed
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mcp(wa, 11), 101);
  // The copy shows the pointers as they are after the placement: free word 121 and start 101 for
  // array 11. Taken earlier, it would show 101 and 0. MCP(8) is the start of the table itself, 41.
  EXPECT_EQ(wa.word(101), free_ptr(wa));
  EXPECT_EQ(wa.word(101 + 7), 2 * kNla + 1);
  EXPECT_EQ(wa.word(101 + 10), 101);
}

TEST(Copy, EmptyTargetWithStorageIsPlacedAnew) {
  WorkArray wa = db();
  place_filled(wa, 12, 0, 1);  // one word of storage
  place_filled(wa, 11, 8, 1);
  int ierr = 0;
  // Array 12 is empty and sits below its source, so giving up its one word can move 11 down during
  // the copy. A source address taken before that move would read wrong words.
  DMSCPY(wa.words(), 11, 12, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NE(mcp(wa, 12), 101);
  EXPECT_EQ(DMSINF(wa.words(), 12, 1), 8);
  expect_filled(wa, 11, 8, 1);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(wa.word(mcp(wa, 12) + k), 11001 + k);
}

TEST(Copy, Refusals) {
  WorkArray wa = db();
  place_filled(wa, 11, 4, 1);
  place_filled(wa, 12, 2, 1);  // too small
  place_filled(wa, 13, 4, 2);  // other element size
  int ierr = 0;
  DMSCPY(wa.words(), 5, 14, 1, ierr);   // source number: 11
  DMSCPY(wa.words(), 11, 10, 1, ierr);  // target below 11: 11
  DMSCPY(wa.words(), 14, 15, 1, ierr);  // no storage: 21
  DMSCPY(wa.words(), 11, 12, 1, ierr);  // 22
  DMSCPY(wa.words(), 11, 13, 1, ierr);  // 23
  // ierr is not reset between the calls: each refusal lowers it by one, and word 3 of the work
  // array keeps the same count.
  EXPECT_EQ(ierr, -5);
  EXPECT_EQ(wa.word(3), -5);
  expect_filled(wa, 12, 2, 1);
  expect_filled(wa, 13, 4, 2);
}

TEST(WordCopy, CountsAndOverlap) {
  std::vector<std::int32_t> a = {1, 2, 3, 4, 5, 6};
  std::vector<std::int32_t> b(6, 0);
  CPYWRD(a, b, 0);
  EXPECT_EQ(b, std::vector<std::int32_t>(6, 0));
  CPYWRD(a, b, 4);
  EXPECT_EQ(b, (std::vector<std::int32_t>{1, 2, 3, 4, 0, 0}));
  // The words must be copied upward here; from the top down the result would be 5 6 5 6 5 6.
  CPYWRD(std::span<const std::int32_t>(a).subspan(2), a, 4);  // downward, overlapping
  EXPECT_EQ(a, (std::vector<std::int32_t>{3, 4, 5, 6, 5, 6}));
}

// The placement of the VIV module, which does not pair words.
class UnpairedPlacement : public ::testing::Test {
 protected:
  void SetUp() override { set_array_placement(ArrayPlacement::kUnpaired); }
  // The placement is a setting of the whole program, so it must go back to paired even when a test
  // stops at an ASSERT; TearDown runs then too.
  void TearDown() override { set_array_placement(ArrayPlacement::kPaired); }
};

TEST_F(UnpairedPlacement, ArraysFollowWithoutGapsAndDoublesStayOnElementBoundaries) {
  struct Case {
    int n, nel, nwpe, start, next_free;
  };
  // From the free word 101: five integers, a double array, an empty array,
  // a single integer and a double array that must skip one word.
  const Case cases[] = {{11, 5, 1, 101, 106}, {12, 3, 2, 107, 113}, {13, 0, 1, 113, 114},
                        {14, 1, 1, 114, 115}, {15, 2, 2, 115, 119}};
  WorkArray wa = db();
  // Array 12 skips word 106, since a two-word element must start at an odd word: (107 - 1) % 2 =
  // 0. The empty array still takes word 113, and 15 starts right at 115.
  for (const Case& c : cases) {
    int ierr = 0, pos = 0;
    DEFAL1(wa.words(), c.n, c.nel, c.nwpe, pos, 1, ierr);
    ASSERT_EQ(ierr, 0) << c.n;
    EXPECT_EQ(mcp(wa, c.n), c.start) << c.n;
    EXPECT_EQ(pos, (c.start - 1) / c.nwpe + 1) << c.n;
    EXPECT_EQ(free_ptr(wa), c.next_free) << c.n;
    EXPECT_EQ((c.start - 1) % c.nwpe, 0) << c.n;
  }
  // The other modules' placement of the same first two arrays pairs words.
  set_array_placement(ArrayPlacement::kPaired);
  WorkArray paired = db();
  int ierr = 0, pos = 0;
  DEFAL1(paired.words(), 11, 5, 1, pos, 1, ierr);
  EXPECT_EQ(free_ptr(paired), 107);
  DEFAL1(paired.words(), 12, 3, 2, pos, 1, ierr);
  EXPECT_EQ(mcp(paired, 12), 107);
  // ARFADR places unpaired whatever the program's placement.
  DMSDEF(paired.words(), 13, 1, 1, 1, ierr);
  ARFADR(paired.words(), 13, pos, 1, ierr);
  DMSDEF(paired.words(), 14, 1, 1, 1, ierr);
  // Pairing would leave word 114 unused and put array 14 at 115.
  ARFADR(paired.words(), 14, pos, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mcp(paired, 13), 113);
  EXPECT_EQ(mcp(paired, 14), 114);
}

TEST_F(UnpairedPlacement, ShorteningMovesTheArraysBehindToTheNextWordEvenWhenItIsEven) {
  WorkArray wa = db();
  place_filled(wa, 11, 5, 1);  // 101..105
  place_filled(wa, 12, 3, 1);  // 106..108
  place_filled(wa, 13, 2, 2);  // 109..112
  int ierr = 0;
  // Array 11 now ends at 104 and 12 takes 105..107; 13 cannot start at 108, so it and the free
  // pointer stay.
  DMSSHR(wa.words(), 11, 4, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mcp(wa, 12), 105);
  EXPECT_EQ(mcp(wa, 13), 109);  // 108 is no multiple of 2 words from word 1
  expect_filled(wa, 12, 3, 1);
  expect_filled(wa, 13, 2, 2);
  EXPECT_EQ(free_ptr(wa), 113);
  DMSREL(wa.words(), 12, 1, ierr);
  EXPECT_EQ(mcp(wa, 13), 105);
  expect_filled(wa, 13, 2, 2);
  EXPECT_EQ(free_ptr(wa), 109);
  // ARSHRK shortens unpaired whatever the program's placement.
  set_array_placement(ArrayPlacement::kPaired);
  // Array 11 ends at 103 and leaves 104 free, but the double array needs an odd word, so 13 stays
  // at 105.
  ARSHRK(wa.words(), 11, 3, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mcp(wa, 13), 105);
  EXPECT_EQ(free_ptr(wa), 109);
  DMSREL(wa.words(), 11, 1, ierr);
  EXPECT_EQ(mcp(wa, 13), 101);
  EXPECT_EQ(free_ptr(wa), 105);
}

}  // namespace
}  // namespace tendra::release_compact_test
