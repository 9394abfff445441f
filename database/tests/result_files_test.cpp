/*
 * Checks the result-file routines on real files of 128-word records, with the key in record 1 and
 * the table, names and arrays behind it. NewFile starts such a file through PUTKAR; the array
 * writers then keep the next free record in the key and the place of each array in mfp, and a
 * further PUTKAR stores the table for a later GETKAR. Raw records are read beside the library's
 * own readers, so the layout is checked as well as the round trip. The later tests damage the file
 * or the key and compare status, printed report and guard words. Messages count key words from 1,
 * the vectors from 0.
 */
#include "database/result_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "database/tests/dms_test_support.h"

namespace tendra::result_files_test {
namespace {

using Lines = std::vector<std::string>;
using test::DaFile;

constexpr int kUnit = 11;
constexpr int kPrint = 45;
constexpr std::int32_t kGuard = 0x7777;

std::vector<std::string> twenty_names() {
  std::vector<std::string> names;
  for (int k = 0; k < 20; ++k) {
    char buf[16];
    // Six characters per name, which the file keeps as one word of 4 and one of 2.
    std::snprintf(buf, sizeof buf, "NAM%03d", k + 1);
    names.emplace_back(buf);
  }
  return names;
}

// A new result file with a table of 100 arrays and 20 names, written as the
// modules start one: table, names and key on an empty file.
struct NewFile {
  // Opened first, as members are initialised in this order and the constructor body writes to the
  // unit.
  DaFile file{kUnit, "res"};
  std::vector<std::int32_t> key = std::vector<std::int32_t>(10, 0);
  std::vector<std::int32_t> mfp = std::vector<std::int32_t>(200, 0);
  std::vector<std::string> names = twenty_names();
  // PUTKAR must set this to 0; the start value -99 shows if it does not.
  int ierr = -99;
  NewFile() {
    // KEY(2) is the number of arrays, with two words each in mfp (first record, word count), and
    // KEY(5) the number of names. PUTKAR with mode 4 fills in the record numbers.
    key[1] = 100;
    key[4] = 20;
    PUTKAR(kUnit, key, names, mfp, 4, ierr);
  }
};

TEST(ResultFileLayout, TableNamesAndFirstArrayOnANewFile) {
  NewFile f;
  ASSERT_EQ(f.ierr, 0);
  EXPECT_EQ(f.key[2], 2);  // table from record 2 (200 words: records 2 and 3)
  EXPECT_EQ(f.key[5], 4);  // names at record 4
  EXPECT_EQ(f.key[6], 5);  // first array at record 5
  // The array writers take no unit argument: they find it in KEY(10).
  EXPECT_EQ(f.key[9], kUnit);
  EXPECT_EQ(f.file.record(1)[1], 100);
  EXPECT_EQ(f.file.record(1)[6], 5);
  // NAM001: "NAM0" and "01" followed by two blanks, first character lowest.
  const std::vector<std::int32_t> names = f.file.record(4);
  EXPECT_EQ(names[0], 0x304D414E);
  EXPECT_EQ(names[1], 0x20203130);
  // With two words per name, name 20 is in words 38 and 39.
  EXPECT_EQ(names[39], 0x20203032);  // NAM020
}

TEST(ResultFileLayout, StoreRewriteAndReadBack) {
  NewFile f;
  ASSERT_EQ(f.ierr, 0);
  std::vector<std::int32_t> a(300);
  for (int k = 0; k < 300; ++k) a[static_cast<std::size_t>(k)] = 7000 + k;
  int ierr = -9;
  PUTIAR(f.key, f.mfp, a, 7, 300, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // Array n has its pair at 2*(n-1), here 12. Its 300 words take three records of 128, numbers 5
  // to 7, so 8 is the next free one.
  EXPECT_EQ(f.mfp[12], 5);
  EXPECT_EQ(f.mfp[13], 300);
  EXPECT_EQ(f.key[6], 8);
  a[299] = -1;
  // Count 0 rewrites array 7 where it lies, with the length from mfp, and the next free record
  // does not move. The last word is in the third record, at 299 - 256 = 43.
  PUTIAR(f.key, f.mfp, a, 7, 0, kPrint, ierr);  // rewrite in place
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(f.key[6], 8);
  EXPECT_EQ(f.file.record(7)[299 - 256], -1);
  // Mode 3 writes the table, with the pair that PUTIAR entered in memory, to the records it
  // already has.
  PUTKAR(kUnit, f.key, f.names, f.mfp, 3, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(f.file.record(2)[12], 5);

  // Fresh vectors, so that what is compared can come from the file alone.
  std::vector<std::int32_t> key(10), mfp(200);
  std::vector<std::string> names(20);
  GETKAR(kUnit, key, names, mfp, 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(key, f.key);
  EXPECT_EQ(mfp, f.mfp);
  EXPECT_EQ(names, f.names);
  std::vector<std::int32_t> b(300);
  GETIAR(kUnit, mfp, b, 7, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(b, a);
}

TEST(ResultFileLayout, RealAndDoubleArraysAndNegativeRewrite) {
  NewFile f;
  std::vector<float> r = {1.5f, -2.0f, 3.25f, 0.0f, 1e30f, -1e-30f};
  std::vector<double> d = {3.141592653589793, -2.718281828459045, 1e300};
  int ierr = 0;
  PUTRAR(f.key, f.mfp, r, 1, 2, 3, kPrint, ierr);  // 2 elements of 3 words
  ASSERT_EQ(ierr, 0);
  PUTDAR(f.key, f.mfp, d, 100, 3, 2, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(f.mfp[0], 5);
  EXPECT_EQ(f.mfp[198], 6);
  EXPECT_EQ(f.key[6], 7);
  // Count -1 also rewrites with the stored length, but sets KEY(7) to the record after this array.
  // That is record 6, where array 100 lies: it can still be read here, but the next new array
  // would overwrite it.
  PUTRAR(f.key, f.mfp, r, 1, -1, 3, kPrint, ierr);  // rewrite, next free record after it
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(f.key[6], 6);
  std::vector<float> r2(6);
  std::vector<double> d2(3);
  GETRAR(kUnit, f.mfp, r2, 1, 3, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  GETDAR(kUnit, f.mfp, d2, 100, 2, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(r2, r);
  EXPECT_EQ(d2, d);
}

TEST(ResultFileLayout, NamesFirstPutTheTableAfterTheArrays) {
  DaFile file(kUnit, "res");
  std::vector<std::int32_t> key(10, 0), mfp(20, 0);
  std::vector<std::string> names = {"ABCDEF", "GH"};
  key[1] = 10;
  key[4] = 2;
  int ierr = 0;
  // Mode 2 writes the names without a table, so they take record 2. Array 4 then needs records 3
  // and 4 for its 129 words, and mode 3 places the table behind it at 5.
  PUTKAR(kUnit, key, names, mfp, 2, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(key[5], 2);
  EXPECT_EQ(key[6], 3);
  EXPECT_EQ(file.record(2)[0], 0x44434241);  // "ABCD"
  EXPECT_EQ(file.record(2)[1], 0x20204645);  // "EF  "
  EXPECT_EQ(file.record(2)[3], 0x20202020);  // "GH" padded: characters 5, 6 blank
  std::vector<std::int32_t> a(129, 1);
  PUTIAR(key, mfp, a, 4, 129, kPrint, ierr);
  PUTKAR(kUnit, key, names, mfp, 3, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(mfp[6], 3);
  EXPECT_EQ(key[2], 5);
  EXPECT_EQ(key[6], 6);
}

TEST(NameConversion, FourPlusTwoCharacters) {
  std::vector<std::string> names = {"ABCDEF", "XY"};
  std::vector<std::int32_t> buf(4, 0);
  int ierr = -5;
  KEYCNV(names, buf, 2, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(buf, (std::vector<std::int32_t>{0x44434241, 0x20204645, 0x20205958, 0x20202020}));
  // Decoding respects a longer receiver: the ten-character string stays ten long and is filled
  // with blanks.
  std::vector<std::string> back = {"", "zzzzzzzzzz"};
  KEYCNV(back, buf, 2, 2, kPrint, ierr);
  EXPECT_EQ(back[0], "ABCDEF");
  EXPECT_EQ(back[1], "XY        ");
  UnitCapture out(kPrint);
  KEYCNV(back, buf, 2, 3, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"       ** WRONG IOP :   3 LEGAL VALUES - 1 AND 2 ", ""}));
}

TEST(ResultFileKey, KeyWrittenForAnotherUnit) {
  NewFile f;
  f.file.close();
  ASSERT_EQ(unit_open(12, f.file.path().string(),
                      UnitOpen{kOpenReadOnly, true, false, kRecordWords, false}),
            0);
  std::vector<std::int32_t> key(10), mfp(200);
  std::vector<std::string> names(20);
  int ierr = 0;
  GETKAR(12, key, names, mfp, 1, ierr);
  // The status is positive: the key names unit 11 while the file is read on 12, yet the key is
  // still delivered.
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(key[9], kUnit);
  EXPECT_EQ(key[1], 100);
  unit_close(12);
}

// Builds the part of the PUTRAR report that follows the message: the arguments of the call, then
// the key in rows of five, each value in 13 columns. PUTIAR prints longer dotted labels and no
// line for words per element, so its test spells the lines out.
std::vector<std::string> debug_block(int lfu, int n, int maxarr, int ne, int nwe,
                                     const std::vector<std::int32_t>& key) {
  std::vector<std::string> l = {"", "       DEBUG - INFORMATION ", ""};
  char buf[120];
  std::snprintf(buf, sizeof buf, "       Logical file unit................: LFU    =%8d", lfu);
  l.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "       Array number.....................: NUMBER =%8d", n);
  l.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "       Maximum array number.............: MAXARR =%8d", maxarr);
  l.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "       Number of elements...............: NE     =%8d", ne);
  l.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "       Number of words per real element.: NWE    =%8d", nwe);
  l.emplace_back(buf);
  l.insert(l.end(), {"", "       ARRAY KEY   (1:     10)  ", ""});
  std::string row;
  for (int k = 0; k < 10; ++k) {
    std::snprintf(buf, sizeof buf, " %12d", key[static_cast<std::size_t>(k)]);
    row += buf;
    if (k % 5 == 4) {
      l.push_back(row);
      row.clear();
    }
  }
  return l;
}

TEST(ArrayWriters, NumberOutsideTheTable) {
  NewFile f;
  const std::vector<float> r(5, 1.0f);
  // The numbers just outside the 1..100 of the table. The writers refuse them with -4, while
  // GETIAR gives -2 for the same numbers.
  for (int n : {0, 101}) {
    UnitCapture out(kPrint);
    int ierr = 0;
    PUTRAR(f.key, f.mfp, r, n, 5, 1, kPrint, ierr);
    EXPECT_EQ(ierr, -4);
    Lines expected = {"",
                      "   *** ERROR RETURN FROM ROUTINE - PUTRAR - ***",
                      "   *** AT OR NEAR LABEL  900, IERR =   -4   ***",
                      "",
                      "       FILE TRANSFER ERROR",
                      "       Aarray number outside legal range "};
    const Lines dbg = debug_block(kUnit, n, 100, 5, 1, f.key);
    expected.insert(expected.end(), dbg.begin(), dbg.end());
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(ArrayWriters, IntegerDebugLabelsAndBadUnit) {
  NewFile f;
  const std::vector<std::int32_t> a(5, 1);
  {
    UnitCapture out(kPrint);
    int ierr = 0;
    PUTIAR(f.key, f.mfp, a, 0, 5, kPrint, ierr);
    EXPECT_EQ(ierr, -4);
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(Lines(lines.begin() + 9, lines.begin() + 13),
              (Lines{"       Logical file unit...................: LFU    =      11",
                     "       Array number........................: NUMBER =       0",
                     "       Maximum array number................: MAXARR =     100",
                     "       Number of elements..................: NE     =       5"}));
    EXPECT_EQ(lines[13], "");
  }
  UnitCapture out(kPrint);
  std::vector<std::int32_t> key = f.key;
  key[9] = 0;
  int ierr = 0;
  PUTIAR(key, f.mfp, a, 3, 5, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - PUTIAR - ***",
                                "   *** AT OR NEAR LABEL  910, IERR =   -1   ***", "",
                                "       FILE UNIT (KEY(10)) INCORRECT (LT.1) "}));
}

TEST(ArrayWriters, RewriteOfAnArrayTheTableDoesNotLocate) {
  NewFile f;
  UnitCapture out(kPrint);
  const std::vector<std::int32_t> a(5, 1);
  int ierr = 0;
  // Count 0 needs a stored location, but array 9 has the pair 0, 0; the report prints that pair
  // and the key.
  PUTIAR(f.key, f.mfp, a, 9, 0, kPrint, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(out.lines(),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - PUTIAR - ***",
                   "   *** AT OR NEAR LABEL  920, IERR =   -2   ***", "",
                   "       ARRAY -MFP- INCORRECT FOR ARRAY NO.        9", "       NE =    0", "",
                   "       ARRAY MFP(I)(1:      2)  ", "", "            0            0", "",
                   "       ARRAY KEY   (1:     10)  ", "",
                   "            0          100            2            0           20",
                   "            4            5            0            0           11"}));
}

TEST(ArrayReaders, NotStoredAndTransferFailure) {
  NewFile f;
  std::vector<float> r(10);
  {
    UnitCapture out(kPrint);
    int ierr = 0;
    GETRAR(kUnit, f.mfp, r, 8, 1, kPrint, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(
        out.lines(),
        (Lines{"", "   *** ERROR RETURN FROM ROUTINE - GETRAR - ***",
               "   *** AT OR NEAR LABEL   95, IERR =   -2   ***", "", "       FILE TRANSFER ERROR",
               "       FILE NO.   11     ARRAY NO.        8", "       IS NOT STORED ON FILE"}));
  }
  UnitCapture out(kPrint);
  f.mfp[14] = 40;  // array 8 at record 40, beyond the end of the file
  f.mfp[15] = 10;
  int ierr = 0;
  GETRAR(kUnit, f.mfp, r, 8, 1, kPrint, ierr);
  // The status is the transfer code made negative, here 5008, and the report gives label 90
  // instead of the 95 for an array that is not stored.
  EXPECT_EQ(ierr, -kIoPastEnd);
  const Lines lines = out.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "   *** AT OR NEAR LABEL   90, IERR =-5008   ***");
  char buf[80];
  std::snprintf(buf, sizeof buf, "       FILE TRANSFER ERROR, ERROR CODE = %5d", kIoPastEnd);
  EXPECT_EQ(lines[4], buf);
  EXPECT_EQ(lines[5], "       FILE NO.   11     ARRAY NO.        8");
}

// Damaged or foreign files: each case gives a failure status and writes
// nothing beyond the caller's arrays (the guard words after them).
struct KeyDamage {
  const char* what;
  // A plain function pointer, so the lambdas cannot capture. In them, poke takes a word number of
  // the file counted from 1: poke(2, 101) changes KEY(2), which is key[1].
  void (*spoil)(NewFile&);
  int iop;
  int ierr;
};

TEST(DamagedResultFiles, KeyNamesAndTableAreCheckedAgainstTheCallersArrays) {
  // A status from -2 down names the key word refused, as -5 for KEY(5), while -1 means that a read
  // failed. Cutting at 128 + 100 words ends the file inside the first record of the table.
  const std::vector<KeyDamage> cases = {
      {"empty file", [](NewFile& f) { f.file.truncate_words(0); }, 0, -1},
      {"key record cut short", [](NewFile& f) { f.file.truncate_words(100); }, 0, -1},
      {"table longer than the caller's", [](NewFile& f) { f.file.poke(2, 101); }, 0, -2},
      {"negative table length", [](NewFile& f) { f.file.poke(2, -5); }, 3, -2},
      {"huge table length", [](NewFile& f) { f.file.poke(2, 2000000000); }, 0, -2},
      {"more names than the caller's", [](NewFile& f) { f.file.poke(5, 21); }, 0, -5},
      {"no names", [](NewFile& f) { f.file.poke(5, 0); }, 2, -5},
      {"name record missing", [](NewFile& f) { f.file.poke(6, 0); }, 0, -6},
      {"names beyond the end", [](NewFile& f) { f.file.poke(6, 900); }, 0, -1},
      {"table beyond the end", [](NewFile& f) { f.file.poke(3, 900); }, 0, -1},
      {"table record missing", [](NewFile& f) { f.file.poke(3, 0); }, 3, -3},
      {"table cut short", [](NewFile& f) { f.file.truncate_words(128 + 100); }, 0, -1},
      {"names at the last record number", [](NewFile& f) { f.file.poke(6, INT32_MAX); }, 0, -1},
      {"table at the last record number", [](NewFile& f) { f.file.poke(3, INT32_MAX); }, 0, -1},
  };
  for (const KeyDamage& c : cases) {
    SCOPED_TRACE(c.what);
    NewFile f;
    ASSERT_EQ(f.ierr, 0);
    c.spoil(f);
    // GETKAR has no argument for a print unit; its reports go to the one INSPAR(2) names.
    UnitCapture out(INSPAR(2));
    // One element more than the spans passed below, kept as a guard behind them.
    std::vector<std::int32_t> key(11, kGuard), mfp(201, kGuard);
    std::vector<std::string> names(21, "guard");
    // Modes 2 and 3 read the names or the table by a key the caller holds, so the key is read
    // first with mode 1.
    if (c.iop == 2 || c.iop == 3) {
      int ierr = 0;
      GETKAR(kUnit, std::span(key).first(10), std::span(names).first(20), std::span(mfp).first(200),
             1, ierr);
    }
    int ierr = 0;
    GETKAR(kUnit, std::span(key).first(10), std::span(names).first(20), std::span(mfp).first(200),
           c.iop, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(key[10], kGuard);
    EXPECT_EQ(mfp[200], kGuard);
    EXPECT_EQ(names[20], "guard");
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "   *** ERROR RETURN FROM ROUTINE - GETKAR - ***");
  }
}

TEST(DamagedResultFiles, ArrayReadsAreCheckedAgainstTableAndReceiver) {
  NewFile f;
  std::vector<std::int32_t> a(300, 5);
  int ierr = 0;
  PUTIAR(f.key, f.mfp, a, 7, 300, kPrint, ierr);
  PUTKAR(kUnit, f.key, f.names, f.mfp, 3, ierr);
  ASSERT_EQ(ierr, 0);
  struct Case {
    const char* what;
    int n;
    std::size_t receiver;
    int ierr;
  };
  // The stored array has 300 words, so a receiver of 299 is one short.
  const std::vector<Case> cases = {
      {"number above the table", 101, 300, -2},
      {"number zero", 0, 300, -2},
      {"stored length above the receiver", 7, 299, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCapture out(kPrint);
    std::vector<std::int32_t> b(c.receiver + 1, kGuard);
    GETIAR(kUnit, f.mfp, std::span(b).first(c.receiver), c.n, kPrint, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(b.back(), kGuard);
    EXPECT_EQ(out.lines().at(4), "       FILE TRANSFER ERROR");
  }
  // A file-pointer entry at the last 32-bit record number: refused, the
  // record number after the array would not exist.
  {
    UnitCapture out(kPrint);
    std::vector<std::int32_t> mfp = f.mfp;
    mfp[2 * (7 - 1)] = INT32_MAX;
    std::vector<std::int32_t> b(300, kGuard);
    GETIAR(kUnit, mfp, b, 7, kPrint, ierr);
    EXPECT_EQ(ierr, -993);
    // The receiver keeps its guard value throughout, so nothing was transferred before the
    // refusal.
    EXPECT_EQ(b, std::vector<std::int32_t>(300, kGuard));
    EXPECT_EQ(out.lines().at(4), "       FILE TRANSFER ERROR, ERROR CODE =   993");
  }
  // The array cut short on the file.
  UnitCapture out(kPrint);
  // Array 7 lies in records 5 to 7 and needs 300 - 256 = 44 words of the last; 10 are left there.
  f.file.truncate_words(128 * 6 + 10);
  std::vector<std::int32_t> b(300);
  GETIAR(kUnit, f.mfp, b, 7, kPrint, ierr);
  EXPECT_EQ(ierr, -kIoPastEnd);
  // A rewrite whose stored length is more than the caller gives.
  const std::vector<std::int32_t> small(100, 1);
  // Count 0 takes the 300 words noted in mfp as the length, more than the 100 given.
  PUTIAR(f.key, f.mfp, small, 7, 0, kPrint, ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(DamagedResultFiles, WriterRefusesKeysBeyondTheCallersArrays) {
  DaFile file(kUnit, "res");
  std::vector<std::int32_t> key(10, 0), mfp(20, 0);
  std::vector<std::string> names(2, "AAAAAA");
  key[1] = 11;  // 22 words for a table of 20
  key[4] = 2;
  UnitCapture out(INSPAR(2));
  int ierr = 0;
  PUTKAR(kUnit, key, names, mfp, 4, ierr);
  EXPECT_EQ(ierr, -2);
  key[1] = 10;
  // Three names are announced but two are given. The status is -1 for this and for the count of 0
  // below.
  key[4] = 3;
  PUTKAR(kUnit, key, names, mfp, 4, ierr);
  EXPECT_EQ(ierr, -1);
  key[4] = 0;
  PUTKAR(kUnit, key, names, mfp, 2, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  // The capture spans the three calls, so these indexes run through their reports in order, and
  // another refusal added before one of them would shift it.
  EXPECT_EQ(lines[4], "       KEY(   2 ) HAS ILLEGAL VALUE ");
  EXPECT_EQ(lines[10], "       KEY(   5 ) HAS ILLEGAL VALUE ");
  EXPECT_EQ(lines[13], "   *** AT OR NEAR LABEL  990, IERR =    0?  ***");
  EXPECT_EQ(lines.size(), 16u);
}

TEST(DamagedResultFiles, GetkarReportListsTheKey) {
  NewFile f;
  // KEY(6) is the record of the names. The report lists the key as it was read, and the other
  // entries are those NewFile left: 100 arrays, table at 2, 20 names, next free record 5, unit 11.
  f.file.poke(6, 0);
  UnitCapture out(INSPAR(2));
  std::vector<std::int32_t> key(10), mfp(200);
  std::vector<std::string> names(20);
  int ierr = 0;
  GETKAR(kUnit, key, names, mfp, 0, ierr);
  EXPECT_EQ(ierr, -6);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - GETKAR - ***",
                                "   *** AT OR NEAR LABEL  910, IERR =   -6   ***", "",
                                "       KEY(   6 ) HAS ILLEGAL VALUE ", "",
                                "          KEY(1)  :     0", "          KEY(2)  :   100",
                                "          KEY(3)  :     2", "          KEY(4)  :     0",
                                "          KEY(5)  :    20", "          KEY(6)  :     0",
                                "          KEY(7)  :     5", "          KEY(8)  :     0",
                                "          KEY(9)  :     0", "          KEY(10) :    11", "", ""}));
}

}  // namespace
}  // namespace tendra::result_files_test
