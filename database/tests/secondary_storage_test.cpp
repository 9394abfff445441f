/*
 * Exercises the movement of arrays and control data between a work array and direct-access files
 * of 128-word records. A writing test registers a file with DMSFIL, assigns arrays to it with
 * DMSASG, writes them with DMSSTO and saves the control data with DMSDMP or, for the whole
 * sequence, DADUMP. A reading test calls DMSRST on a second work array first, because DMSFET finds
 * the arrays through the restored unit and record tables. Damage is made by poking words of the
 * finished file between the two halves. The last tests add a model fingerprint to the unused end
 * of a dump's control data.
 */
#include "database/secondary_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/control_data.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/tests/dms_test_support.h"

namespace tendra::secondary_storage_test {
namespace {

using Lines = std::vector<std::string>;
using test::DaFile;
using test::open_db;
using test::place_filled;

constexpr int kPrint = 44;
constexpr int kUnit = 10;

// NLA, the highest array number, is read from the work array itself, so the three accessors below
// also work on a restored database. Each table they index has NLA words and counts array numbers
// from 1.
int nla(const WorkArray& wa) {
  return wa.word(6);
}
// The core pointer of array n, an index into the same work array; with NLA 20, array 11 has its
// pointer in word 51. Zero means the array has no place in primary storage, so check that before
// using the result as an index.
int mcp(const WorkArray& wa, int n) {
  return wa.word(2 * nla(wa) + n);
}
// Entries from 6 up hold the file unit an array is assigned to, while entries 1 to 5 are the file
// slots and hold the units that DMSFIL defined. The table exists only in a database opened with
// secondary storage.
int mfu(const WorkArray& wa, int n) {
  return wa.word(3 * nla(wa) + n);
}
// Parallel to mfu: for an array this is the record where it starts on file, zero until it is
// stored; for a file slot it is the next free record of that file.
int mrk(const WorkArray& wa, int n) {
  return wa.word(4 * nla(wa) + n);
}

// ierr runs on through the calls, each error lowering it by one while a warning leaves it alone.
// The second definition of unit 10 therefore still gives 0, the sixth file gives -1 and the two
// illegal calls bring it to -3.
TEST(FileSlots, DefinitionWarningsAndLimits) {
  UnitCapture out(kPrint);
  WorkArray wa(2000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0;
  DMSFIL(wa.words(), 10, 5, 1, ierr);
  DMSFIL(wa.words(), 10, 9, 2, ierr);  // warning 2, next free record kept
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mfu(wa, 1), 10);
  EXPECT_EQ(mrk(wa, 1), 5);
  EXPECT_EQ(mfu(wa, 2), 0);
  // Units 11 to 14 together with unit 10 fill the five slots.
  for (int u = 11; u <= 14; ++u) DMSFIL(wa.words(), u, 1, 3, ierr);
  EXPECT_EQ(ierr, 0);
  DMSFIL(wa.words(), 15, 1, 4, ierr);  // sixth file
  EXPECT_EQ(ierr, -1);
  DMSFIL(wa.words(), 0, 1, 5, ierr);
  DMSFIL(wa.words(), 16, 0, 5, ierr);
  EXPECT_EQ(ierr, -3);
  const Lines lines = out.lines();
  // Each message takes six lines: three blank, a heading, the text and the label. The texts of the
  // second and third messages are thus at indexes 10 and 16.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6),
            (Lines{"", "", "", " *** WARNING from a  V E K T A  library routine",
                   "     File unit no.  10 is already defined",
                   "     Detected by a DMS-routine called with label     2"}));
  EXPECT_EQ(lines[10], "     Maximum number of files (5) already defined");
  EXPECT_EQ(lines[16], "     Zero or negative file unit or file address specified");
}

// A negative array number closes a range that starts at the number before it, so 11, -14 means 11
// to 14, and zeros fill unused places. One ierr serves all the calls, so only its change from one
// check to the next tells whether a call failed.
TEST(FileSlots, AssignmentNeedsADefinedFileAndLegalNumbers) {
  WorkArray wa(2000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0;
  DMSASG(wa.words(), 10, 11, 0, 0, 0, 0, 1, ierr);  // unit not defined: 18
  EXPECT_EQ(ierr, -1);
  DMSFIL(wa.words(), 10, 3, 1, ierr);
  DMSASG(wa.words(), 10, 6, 11, -14, 20, 0, 1, ierr);
  // Still the -1 of the first call: this assignment added no error.
  EXPECT_EQ(ierr, -1);
  for (int n : {6, 11, 12, 13, 14, 20}) EXPECT_EQ(mfu(wa, n), 10) << n;
  EXPECT_EQ(mfu(wa, 15), 0);
  DMSASG(wa.words(), 10, 19, 21, 0, 0, 0, 1, ierr);  // 21 above NLA: stops there
  EXPECT_EQ(ierr, -2);
  // Numbers 1 to 5 are file slots, so 6 is the lowest number that this test assigns.
  DMSASG(wa.words(), 10, 5, 0, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, -3);
  DMSASG(wa.words(), 10, 16, -12, 0, 0, 0, 1, ierr);  // backward range: 15
  EXPECT_EQ(ierr, -4);
  // Array 16 was assigned before the backward range was met; an error in the list does not undo
  // what came earlier in it.
  EXPECT_EQ(mfu(wa, 16), 10);
}

// Without secondary storage the control data of NLA 20 are three tables of 20 words, and the name
// table added by DMSANN starts at word 61. That is also 3 * 20 + 1, where a file slot would be
// written if the call were not refused.
TEST(FileSlots, DatabaseWithoutSecondaryStorageIsRefused) {
  WorkArray wa(2000);
  ASSERT_EQ(open_db(wa, 20, false, 0), 0);
  DMSANN(wa.words(), 1, 0, 1);
  const int t1 = wa.word(61);
  int ierr = 0;
  DMSFIL(wa.words(), 10, 3, 1, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(wa.word(61), t1);  // the name table, where MFU(1) would be
}

TEST(StoreAndFetch, ArraysFollowOneAnotherFromTheFilesNextFreeRecord) {
  DaFile file(kUnit);
  ASSERT_EQ(file.open_status(), 0);
  WorkArray wa(2000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  place_filled(wa, 11, 100, 1);
  place_filled(wa, 12, 100, 2);
  int ierr = 0;
  DMSFIL(wa.words(), kUnit, 5, 1, ierr);
  DMSASG(wa.words(), kUnit, 11, 12, 0, 0, 0, 1, ierr);
  DMSSTO(wa.words(), 11, -12, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // Each array starts on a new record. Array 11 has 100 words and takes record 5; array 12 has 100
  // elements of 2 words, so its 200 words take records 6 and 7 and leave 8 as the next free
  // record. Its last word is at index 200 - 128 - 1 = 71 of record 7.
  EXPECT_EQ(mrk(wa, 11), 5);
  EXPECT_EQ(mrk(wa, 12), 6);
  EXPECT_EQ(mrk(wa, 1), 8);
  EXPECT_EQ(file.record(5)[99], 11100);
  EXPECT_EQ(file.record(6)[0], 12001);
  EXPECT_EQ(file.record(7)[71], 12200);
  wa.word(mcp(wa, 11)) = -5;
  // Array 11 already has a record address, so the store reuses it and the file's next free record
  // does not move.
  DMSSTO(wa.words(), 11, 0, 0, 0, 0, 1, ierr);  // rewritten in place
  EXPECT_EQ(mrk(wa, 11), 5);
  EXPECT_EQ(mrk(wa, 1), 8);
  EXPECT_EQ(file.record(5)[0], -5);
  // Fetch overwrites primary storage, or places the array first.
  wa.word(mcp(wa, 11)) = 0;
  int ierr2 = 0;
  // Releasing array 12 clears its core pointer, so the fetch must place it anew, while array 11
  // still has its place and is only overwritten.
  DMSREL(wa.words(), 12, 1, ierr2);
  DMSFET(wa.words(), 11, 12, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(wa.word(mcp(wa, 11)), -5);
  ASSERT_NE(mcp(wa, 12), 0);
  for (int k = 1; k <= 200; ++k) ASSERT_EQ(wa.word(mcp(wa, 12) + k - 1), 12000 + k);
}

TEST(StoreAndFetch, ArraysWithoutStorageFileOrAddressAreSkipped) {
  DaFile file(kUnit);
  WorkArray wa(2000);
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  int ierr = 0;
  DMSFIL(wa.words(), kUnit, 2, 1, ierr);
  DMSDEF(wa.words(), 11, 10, 1, 1, ierr);  // no storage
  place_filled(wa, 12, 10, 1);             // not assigned
  place_filled(wa, 13, 0, 1);              // no elements
  // The list names 11 and 13 without a minus sign, so it is two single arrays and not a range;
  // array 12 stays without a file.
  DMSASG(wa.words(), kUnit, 11, 13, 0, 0, 0, 1, ierr);
  DMSSTO(wa.words(), 11, -13, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  // Skipping is no error and uses up no record: the next free record stays 2 and nothing reaches
  // the file.
  EXPECT_EQ(mrk(wa, 1), 2);
  EXPECT_EQ(file.words().size(), 0u);
  DMSFET(wa.words(), 11, -13, 0, 0, 0, 1, ierr);  // never stored: skipped
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mcp(wa, 11), 0);
}

TEST(StoreAndFetch, FailedTransferIsPrintedAndReported) {
  UnitCapture out(kPrint);
  WorkArray wa(2000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  place_filled(wa, 11, 3, 1);
  int ierr = 0;
  DMSFIL(wa.words(), 98, 4, 1, ierr);  // unit 98 is not connected
  DMSASG(wa.words(), 98, 11, 0, 0, 0, 0, 1, ierr);
  DMSSTO(wa.words(), 11, 0, 0, 0, 0, 6, ierr);
  EXPECT_EQ(ierr, -1);
  // A failed write must not advance the next free record, or the file would keep a gap for an
  // array that was never written.
  EXPECT_EQ(mrk(wa, 1), 4);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[3], " *** ERROR DURING DATA TRANSFER TO/FROM :");
  EXPECT_EQ(lines[4], "     FILE UNIT   98  (AT ADDRESS     4  )");
  // The transfer routine prints its own block first and the calling routine's error message
  // follows, so the latter is looked for at the end of the output.
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{"     Error during transfer of array number    11",
                   "     Detected by a DMS-routine called with label     6"}));
}

// The sequence of a writing module: room for the control data, arrays after
// it, the control data with their file addresses at record 1 last.
void write_database(WorkArray& wa, int unit) {
  // The arrays go out first because DMSSTO enters their record addresses in the control data; a
  // copy saved earlier would restore with no addresses to fetch from. The ASSERT below leaves only
  // this helper, so a caller goes on even after it fails.
  int ierr = 0;
  // Rounds up to whole records: 280 words need (280 + 127) / 128 = 3, so arrays start at record 4,
  // while 200 words need 2 and arrays start at record 3. The tests that damage array records rely
  // on these positions.
  const int room = (wa.word(2) + 127) / 128;
  DMSFIL(wa.words(), unit, room + 1, 1, ierr);
  DMSASG(wa.words(), unit, 11, -nla(wa), 0, 0, 0, 1, ierr);
  DMSSTO(wa.words(), 11, -nla(wa), 0, 0, 0, 1, ierr);
  int rec = 1;
  DMSDMP(wa.words(), unit, rec, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // DMSDMP moves rec past what it wrote; landing exactly on the first array's record shows that
  // the control data filled the reserved room and did not run into the arrays.
  EXPECT_EQ(rec, room + 1);
}

TEST(Restore, ControlDataComesBackWithoutCorePointers) {
  DaFile file(kUnit);
  WorkArray wa(3000);
  // The negative NLA switches the zero flag off for a database of 40 arrays, and the flag travels
  // to the restoring run with the control data.
  ASSERT_EQ(open_db(wa, -40, true, kPrint), 0);
  DMSANN(wa.words(), 1, 0, 1);
  DMSDFN(wa.words(), "FIRST", 0, 7, 3, 1);
  place_filled(wa, 11, 7, 3);
  place_filled(wa, 30, 50, 2);
  write_database(wa, kUnit);

  WorkArray rd(5000);
  // A pattern that is neither zero nor an array value, so a cleared word would show.
  for (int k = 1; k <= 5000; ++k) rd.word(k) = 0x5A5A5A5A;
  int ierr = 0;
  DMSRST(rd.words(), 5000, kUnit, 1, kPrint + 1, 3, ierr);
  ASSERT_EQ(ierr, 0);
  const int len = rd.word(2);
  // Five tables of 40 words plus 80 words for the names.
  EXPECT_EQ(len, 7 * 40);
  // The print unit comes from the restoring call and not from the file, which was written with
  // kPrint.
  EXPECT_EQ(rd.word(4), kPrint + 1);
  // The first three core pointers describe the working space, so they are set for the size of this
  // work array: it runs from word 281 to word 5000 and nothing in it is used yet.
  EXPECT_EQ(mcp(rd, 1), len + 1);
  EXPECT_EQ(mcp(rd, 2), 5000);
  EXPECT_EQ(mcp(rd, 3), len + 1);
  for (int n = 11; n <= 40; ++n) EXPECT_EQ(mcp(rd, n), 0) << n;
  EXPECT_EQ(rd.word(len + 1), 0x5A5A5A5A);  // zero flag off: nothing cleared
  EXPECT_EQ(DMSNUM(rd.words(), "FIRST", 1), 11);
  EXPECT_EQ(DMSINF(rd.words(), 30, 1), 50);
  EXPECT_EQ(DMSINF(rd.words(), 30, 4), kUnit);
  DMSFET(rd.words(), 11, 30, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 1; k <= 100; ++k) ASSERT_EQ(rd.word(mcp(rd, 30) + k - 1), 30000 + k);
  for (int k = 1; k <= 21; ++k) ASSERT_EQ(rd.word(mcp(rd, 11) + k - 1), 11000 + k);
}

TEST(Restore, ZeroFlagOnClearsTheWorkingSpace) {
  DaFile file(kUnit);
  WorkArray wa(3000);
  ASSERT_EQ(open_db(wa, 40, true, 0), 0);
  place_filled(wa, 12, 5, 1);
  write_database(wa, kUnit);
  WorkArray rd(500);
  for (int k = 1; k <= 500; ++k) rd.word(k) = -1;
  int ierr = 0;
  DMSRST(rd.words(), 500, kUnit, 1, 0, 3, ierr);
  ASSERT_EQ(ierr, 0);
  // Without a name table the control data end at word 200, so the clearing must begin at 201 and
  // reach the last word of the work array.
  for (int k = 201; k <= 500; ++k) ASSERT_EQ(rd.word(k), 0) << k;
}

struct Damage {
  const char* what;
  // Changes the good file (control data of NLA 40 with a name table: 280
  // words in records 1 to 3, arrays from record 4).
  void (*spoil)(DaFile&);
  // The length told to DMSRST, which may be less than the 5000 words really there.
  int nwiwa;
  int code;  // DMSERR code of the restore
};

TEST(Restore, DamagedOrForeignFilesAreRefusedSafely) {
  const std::vector<Damage> cases = {
      {"empty file", [](DaFile& f) { f.truncate_words(0); }, 5000, 19},
      {"truncated control data", [](DaFile& f) { f.truncate_words(200); }, 5000, 19},
      {"control length 25", [](DaFile& f) { f.poke(2, 25); }, 5000, 20},
      {"control length above 7 NLA", [](DaFile& f) { f.poke(2, 281); }, 5000, 20},
      {"control length not a layout", [](DaFile& f) { f.poke(2, 250); }, 5000, 20},
      {"huge NLA and length",
       [](DaFile& f) {
         // 700000000 is 7 * 100000000 and fits in 32 bits, so the length agrees with the layout
         // for a named database. The pair must still be refused as incorrect control data, not as
         // a work array that is too short.
         f.poke(6, 100000000);
         f.poke(2, 700000000);
       },
       5000, 20},
      {"core-pointer base", [](DaFile& f) { f.poke(1, 81); }, 5000, 20},
      {"MEL of a control array", [](DaFile& f) { f.poke(40 + 8, 2); }, 5000, 20},
      {"core pointer of MCP", [](DaFile& f) { f.poke(80 + 8, 1); }, 5000, 20},
      {"name-table start", [](DaFile& f) { f.poke(80 + 5, 150); }, 5000, 20},
      {"highest named number", [](DaFile& f) { f.poke(203, 41); }, 5000, 20},
      {"words per element 11", [](DaFile& f) { f.poke(40 + 12, 11); }, 5000, 20},
      {"negative element count", [](DaFile& f) { f.poke(12, -3); }, 5000, 20},
      {"error counter at the 32-bit minimum", [](DaFile& f) { f.poke(3, INT32_MIN); }, 5000, 20},
      {"positive error counter", [](DaFile& f) { f.poke(3, 7); }, 5000, 20},
      {"garbage",
       [](DaFile& f) {
         // The multiplication wraps to 32 bits and gives the same scattered words on each run, so
         // a failure can be repeated.
         std::vector<std::int32_t> w(512);
         for (std::size_t k = 0; k < w.size(); ++k)
           w[k] = static_cast<std::int32_t>(k * 2654435761u);
         f.replace(w);
       },
       5000, 20},
      {"longer than the work array", [](DaFile&) {}, 250, 14},
      {"work array below any control data", [](DaFile&) {}, 20, 14},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    // A new file for each case, written whole and then spoiled, so no damage carries over to the
    // next one.
    DaFile file(kUnit);
    {
      WorkArray wa(3000);
      ASSERT_EQ(open_db(wa, -40, true, 0), 0);
      DMSANN(wa.words(), 1, 0, 1);
      place_filled(wa, 12, 30, 1);
      write_database(wa, kUnit);
    }
    d.spoil(file);
    UnitCapture out(kPrint);
    // Full size whatever nwiwa says: a restore that writes past the length it was given lands in
    // words that are still zero and is caught by the loop at the end, which has nothing to check
    // when nwiwa is 5000.
    WorkArray rd(5000);
    int ierr = 0;
    DMSRST(rd.words(), d.nwiwa, kUnit, 1, kPrint, 3, ierr);
    EXPECT_EQ(ierr, -1);
    const Lines lines = out.lines();
    // The heading is searched for because a transfer error prints its own block ahead of it. The
    // check that follows makes sure a line exists after the heading before head[1] is read.
    const auto head = std::find(lines.begin(), lines.end(),
                                " *** ERROR return from a  V E K T A  library routine");
    ASSERT_TRUE(head != lines.end() && head + 1 != lines.end());
    switch (d.code) {
      case 19:
        // Number 6 is the control data itself, which is transferred as an array of that number.
        EXPECT_EQ(head[1], "     Error during transfer of array number     6");
        break;
      case 20:
        EXPECT_EQ(head[1], "     Incorrect control data (MCM) retrieved from file");
        break;
      default:
        EXPECT_EQ(head[1], Line()
                               .A("     Available primary (\"core\") storage (of")
                               .I(d.nwiwa, 10)
                               .A(" words)")
                               .str());
    }
    EXPECT_EQ(lines.back(), "     Detected by a DMS-routine called with label     3");
    for (int k = d.nwiwa + 1; k <= 5000; ++k) ASSERT_EQ(rd.word(k), 0) << "written beyond NWIWA";
  }
}

// The error counter travels with the control data and goes on counting in
// the restoring run; a stored value that no run could leave is refused, and
// the refusal itself counts without arithmetic on that value.
TEST(Restore, ErrorCounterIsKeptOnlyWithinItsRange) {
  // One stored counter with the ierr of the restore and the value DMSSTA gives afterwards. A
  // refused value is dropped, and the counter then holds just the refusal, -1.
  struct Case {
    std::int32_t stored;
    int ierr;
    std::int32_t after_restore;
  };
  // The cases stand on both sides of each limit: zero and kLowestErrorCounter are kept, 1 and
  // kLowestErrorCounter - 1 are refused, and the two ends of the 32-bit range would overflow if
  // they were counted on from or negated.
  const Case cases[] = {
      {0, 0, 0},
      {-2, 0, -2},
      {dms::kLowestErrorCounter, 0, dms::kLowestErrorCounter},
      {dms::kLowestErrorCounter - 1, -1, -1},
      {INT32_MIN, -1, -1},
      {1, -1, -1},
      {INT32_MAX, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    DaFile file(kUnit);
    {
      WorkArray wa(3000);
      ASSERT_EQ(open_db(wa, 40, true, 0), 0);
      place_filled(wa, 12, 30, 1);
      write_database(wa, kUnit);
    }
    file.poke(3, c.stored);
    // Word 172 is the record address of array 12. The restore accepts it, and only the later fetch
    // fails, which gives the test an error to count.
    file.poke(4 * 40 + 12, 999);  // array 12 at a record beyond the end of the file
    WorkArray rd(5000);
    int ierr = 0;
    DMSRST(rd.words(), 5000, kUnit, 1, 0, 3, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(DMSSTA(rd.words()), c.after_restore);
    if (ierr != 0) continue;
    // The transfer report of the fetch lowers the restored counter by one.
    DMSFET(rd.words(), 12, 0, 0, 0, 0, 3, ierr);
    // ierr and the counter are separate: ierr goes down from the 0 passed in, while the counter
    // goes on from the restored value. With -2 on the file the fetch gives ierr -1 and DMSSTA -3.
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(DMSSTA(rd.words()), c.after_restore - 1);
  }
}

// The restore judges only the control data, so each of these files restores with ierr 0 and the
// damage appears when the array is fetched. Array 12 is in record 3 and array 13, with 300 words,
// in records 4 to 6.
TEST(Restore, FetchFromDamagedArrayRecordsFails) {
  DaFile file(kUnit);
  {
    WorkArray wa(3000);
    ASSERT_EQ(open_db(wa, 40, true, 0), 0);
    place_filled(wa, 12, 30, 1);
    place_filled(wa, 13, 300, 1);
    write_database(wa, kUnit);
  }
  {
    // An element count far beyond the work array: the placement refuses it.
    file.poke(13, 400000000);
    WorkArray rd(5000);
    int ierr = 0;
    DMSRST(rd.words(), 5000, kUnit, 1, 0, 3, ierr);
    ASSERT_EQ(ierr, 0);
    DMSFET(rd.words(), 13, 0, 0, 0, 0, 3, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(mcp(rd, 13), 0);
    // Puts the true count back so that the next block tests the address alone.
    file.poke(13, 300);
  }
  {
    // A file address beyond the end of the file.
    file.poke(4 * 40 + 12, 999);
    WorkArray rd(5000);
    int ierr = 0;
    DMSRST(rd.words(), 5000, kUnit, 1, 0, 3, ierr);
    ASSERT_EQ(ierr, 0);
    DMSFET(rd.words(), 12, 0, 0, 0, 0, 3, ierr);
    EXPECT_EQ(ierr, -1);
  }
  {
    // A file cut inside the last array.
    file.poke(4 * 40 + 12, 3);
    // 612 words leave records 1 to 4 whole and 100 words of record 5. Array 12 in record 3 can
    // still be read, but array 13 needs data up to record 6.
    file.truncate_words(128 * 4 + 100);
    WorkArray rd(5000);
    int ierr = 0;
    DMSRST(rd.words(), 5000, kUnit, 1, 0, 3, ierr);
    ASSERT_EQ(ierr, 0);
    DMSFET(rd.words(), 12, 0, 0, 0, 0, 3, ierr);
    EXPECT_EQ(ierr, 0);
    DMSFET(rd.words(), 13, 0, 0, 0, 0, 3, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(rd.word(3), -1);
  }
}

TEST(Dump, CompleteDatabaseThatRestoresAndPrintsProgress) {
  DaFile file(27);
  UnitCapture out(kPrint);
  WorkArray wa(12000);
  ASSERT_EQ(open_db(wa, 500, true, kPrint), 0);
  place_filled(wa, 11, 20, 1);
  place_filled(wa, 399, 10, 2);
  place_filled(wa, 498, 5, 3);
  place_filled(wa, 500, 3, 1);
  place_filled(wa, 450, 4, 1);  // neither in 11..399 nor among the three highest
  int ierr = 0;
  DADUMP(wa.words(), 27, 0, 1, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The control data are written twice to the same sectors: first to take up the room before the
  // arrays, then again once the arrays have their addresses. 2500 words make 20 records, so array
  // 11 starts at record 21.
  EXPECT_EQ(
      out.lines(),
      (Lines{"", "", "", "    MCM TRANSFERRED TO FILE UNIT  27", "    FROM SECTOR    1 TO   20", "",
             "", "", "    ARRAYS   11 -  399 ASSIGNED TO FILE  27",
             "    ARRAYS   11 -  399 TRANSFERRED TO FILE  27", "",
             "    MCM TRANSFERRED TO FILE UNIT  27", "    FROM SECTOR    1 TO   20"}));
  EXPECT_EQ(mrk(wa, 11), 21);
  WorkArray rd(12000);
  DMSRST(rd.words(), 12000, 27, 1, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // Array 450 has no record address on the file, so asking for it is no error and it stays without
  // a core pointer.
  DMSFET(rd.words(), 11, 399, 498, 500, 450, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rd.word(mcp(rd, 399) + 19), 399020);
  EXPECT_EQ(rd.word(mcp(rd, 498) + 14), 498015);
  EXPECT_EQ(rd.word(mcp(rd, 500)), 500001);
  EXPECT_EQ(mcp(rd, 450), 0);  // not part of the dump
}

TEST(Dump, SilentOnSuccessAndReportsFailure) {
  UnitCapture out(kPrint);
  {
    DaFile file(27);
    WorkArray wa(12000);
    ASSERT_EQ(open_db(wa, 500, true, 0), 0);
    place_filled(wa, 11, 20, 1);
    int ierr = 0;
    DADUMP(wa.words(), 27, 0, 0, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(out.lines().empty());
  }
  WorkArray wa(12000);
  ASSERT_EQ(open_db(wa, 500, true, 0), 0);
  int ierr = 0;
  DADUMP(wa.words(), 97, 0, 0, kPrint, ierr);  // unit not connected
  EXPECT_EQ(ierr, -1);
  // The successful dump above printed nothing to the same capture, so the whole output can be
  // compared with the failure report alone.
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - DADUMP - ***",
                                "   *** AT OR NEAR LABEL 1800, IERR =   -1   ***", "",
                                "       ERROR DURING DUMP OF MCM TO FILE UNIT    97", "", ""}));
}

// A model database of NLA 40 (280 words of control data, room for a stamp in
// record 3) on `file`; `seed` changes one word of array 30.
void write_model(DaFile& file, int seed) {
  WorkArray wa(3000);
  ASSERT_EQ(open_db(wa, -40, true, 0), 0);
  DMSANN(wa.words(), 1, 0, 1);
  DMSDFN(wa.words(), "FIRST", 0, 7, 3, 1);
  place_filled(wa, 11, 7, 3);
  place_filled(wa, 30, 50, 2);
  // Word 18 of the 100 words in array 30, changed in primary storage before it is written: seed 1
  // turns 30018 into 30019, and seed 0 leaves the model as it is.
  wa.word(mcp(wa, 30) + 17) += seed;
  write_database(wa, file.unit());
}

TEST(ModelStamp, ADumpCarriesTheFingerprintOfItsModelAndReadsAsBefore) {
  DaFile model(kUnit, "model");
  write_model(model, 0);
  const std::optional<std::uint64_t> fingerprint = dms_model_fingerprint(kUnit, 1);
  ASSERT_TRUE(fingerprint.has_value());

  // The same model written again has the same fingerprint; one word changed
  // gives another; a file of no database has none.
  DaFile same(kUnit + 1, "same");
  write_model(same, 0);
  EXPECT_EQ(dms_model_fingerprint(kUnit + 1, 1), fingerprint);
  DaFile other(kUnit + 2, "other");
  write_model(other, 1);
  // Needed before the comparison, since an empty optional also differs from the fingerprint and
  // would let the next check pass for the wrong reason.
  ASSERT_TRUE(dms_model_fingerprint(kUnit + 2, 1).has_value());
  EXPECT_NE(dms_model_fingerprint(kUnit + 2, 1), fingerprint);
  DaFile text(kUnit + 3, "text");
  text.replace(std::vector<std::int32_t>(300, pack4("text")));
  EXPECT_FALSE(dms_model_fingerprint(kUnit + 3, 1).has_value());
  EXPECT_FALSE(dms_model_stamp(kUnit + 3, 1).has_value());
  // A return of 0 does not prove that a stamp was written: a target that holds no database gives 0
  // too and is left untouched. Read the stamp back to know.
  EXPECT_EQ(dms_stamp_from_model(kUnit, 1, kUnit + 3, 1), 0);
  EXPECT_EQ(text.words(), std::vector<std::int32_t>(300, pack4("text")));

  // A dump (NLA 500: 2500 words of control data) is stamped after it is
  // written; the stamp changes no word that a reader of the dump reads.
  DaFile dump(27, "dump");
  WorkArray wa(12000);
  ASSERT_EQ(open_db(wa, 500, true, 0), 0);
  place_filled(wa, 11, 20, 1);
  place_filled(wa, 500, 3, 1);
  int ierr = 0;
  DADUMP(wa.words(), 27, 0, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FALSE(dms_model_stamp(27, 1).has_value());
  const std::vector<std::int32_t> unstamped = dump.words();
  ASSERT_EQ(dms_stamp_from_model(kUnit, 1, 27, 1), 0);
  EXPECT_EQ(dms_model_stamp(27, 1), fingerprint);
  const std::vector<std::int32_t> stamped = dump.words();
  ASSERT_EQ(stamped.size(), unstamped.size());
  for (std::size_t k = 0; k < stamped.size(); ++k) {
    if (stamped[k] != unstamped[k]) {
      // k counts from 0, so these are words 2501 to 2505, directly after the 2500 words of control
      // data and inside record 20, which ends at word 2560.
      EXPECT_TRUE(k >= 2500 && k < 2505) << k;
    }
  }
  WorkArray rd(12000);
  DMSRST(rd.words(), 12000, 27, 1, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  DMSFET(rd.words(), 11, 500, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rd.word(mcp(rd, 11) + 19), 11020);
  // The stamp's check word guards it: one changed word and it is no stamp.
  dump.poke(2503, stamped[2502] ^ 1);
  EXPECT_FALSE(dms_model_stamp(27, 1).has_value());
  // Sixteen upper-case hexadecimal digits, with the leading zero kept.
  EXPECT_EQ(dms_fingerprint_text(0x0123456789ABCDEFULL), "0123456789ABCDEF");
}

// The stamp may use only what is left over in the last record of the control data. Here 5 * 128 =
// 640 words fill five records exactly, and the next word belongs to array 11 in record 6, so the
// call must leave the file as it is and still return 0.
TEST(ModelStamp, ControlDataEndingOnARecordBoundaryLeaveNoRoom) {
  DaFile model(kUnit, "model");
  write_model(model, 0);
  DaFile full(kUnit + 1, "full");
  WorkArray wa(3000);
  ASSERT_EQ(open_db(wa, 128, true, 0), 0);  // 640 words: five whole records
  place_filled(wa, 11, 5, 1);
  write_database(wa, kUnit + 1);
  const std::vector<std::int32_t> before = full.words();
  EXPECT_EQ(dms_stamp_from_model(kUnit, 1, kUnit + 1, 1), 0);
  EXPECT_EQ(full.words(), before);
  EXPECT_FALSE(dms_model_stamp(kUnit + 1, 1).has_value());
}

}  // namespace
}  // namespace tendra::secondary_storage_test
