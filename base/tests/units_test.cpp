/*
 * Drives the unit layer through its public calls against real files and checks I/O statuses, lines
 * read back and, where the layout matters, the exact bytes on disk. The unit table is shared by
 * the whole process, so the fixture resets it around each test and the same unit numbers can be
 * used again. The two small builders supply the settings for sequential and direct opens, and
 * tests change a copy when they need something unusual. Many tests close a unit before looking at
 * its file, because written lines wait in a buffer until a flush or a close.
 */
#include "base/units.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"

namespace tendra::units_test {
namespace {

namespace fs = std::filesystem;

// TearDown runs before tmp_ is destroyed, so the units are closed while the directory object is
// still alive.
class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override { units_reset(); }
  void TearDown() override { units_reset(); }
  std::string path(const char* leaf) const { return tmp_.path(leaf); }
  // Reads the file past the unit layer and in binary, so it shows just the bytes that have been
  // flushed, with line ends untouched.
  static std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  TempDir tmp_{"units"};
};

UnitOpen seq(int status) {
  UnitOpen o;
  o.status = status;
  return o;
}

// The record length has to be set here, since unit_open refuses a direct unit whose length is zero
// or less.
UnitOpen direct(int status) {
  UnitOpen o;
  o.status = status;
  o.direct = true;
  o.formatted = false;
  o.recl_words = kRecordWords;
  return o;
}

// Blanks at both ends of a line and a line of no characters must survive the round trip.
TEST_F(UnitsTest, SequentialLinesRoundTripWithEndOfFile) {
  const std::string f = path("lines.txt");
  ASSERT_EQ(unit_open(20, f, seq(kOpenNew)), 0);
  EXPECT_EQ(unit_write(20, "first"), 0);
  EXPECT_EQ(unit_write(20, ""), 0);
  EXPECT_EQ(unit_write(20, "  third  "), 0);
  ASSERT_EQ(unit_close(20, kCloseKeep), 0);
  EXPECT_EQ(slurp(f), "first\n\n  third  \n");

  ASSERT_EQ(unit_open(20, f, seq(kOpenOld)), 0);
  std::string line;
  EXPECT_EQ(unit_read(20, line), 0);
  EXPECT_EQ(line, "first");
  EXPECT_EQ(unit_read(20, line), 0);
  EXPECT_EQ(line, "");
  EXPECT_EQ(unit_read(20, line), 0);
  EXPECT_EQ(line, "  third  ");
  EXPECT_EQ(unit_read(20, line), kIoEnd);
  // The end of file is not a one-time event: a further read finds no bytes again and gives the
  // same status.
  EXPECT_EQ(unit_read(20, line), kIoEnd);
}

TEST_F(UnitsTest, PromptStaysOnItsLineAndReachesTheFile) {
  const std::string f = path("prompt.txt");
  ASSERT_EQ(unit_open(20, f, seq(kOpenNew)), 0);
  EXPECT_EQ(unit_write_prompt(20, "NAME: "), 0);
  // The unit is still open here, so the text can be in the file only because the prompt call
  // flushed it.
  EXPECT_EQ(slurp(f), "NAME: ") << "a prompt is flushed at once";
  EXPECT_EQ(unit_write(20, "answer"), 0);
  ASSERT_EQ(unit_close(20, kCloseKeep), 0);
  EXPECT_EQ(slurp(f), "NAME: answer\n");
  EXPECT_EQ(unit_write_prompt(20, "x"), kIoNotConnected);
}

// A count of zero or below writes nothing and succeeds, so the file starts with exactly three
// newlines.
TEST_F(UnitsTest, EmptyLinesByCountAndTheStatusOfAFailedWrite) {
  const std::string f = path("empty.txt");
  ASSERT_EQ(unit_open(20, f, seq(kOpenNew)), 0);
  EXPECT_EQ(unit_write_empty(20, 3), 0);
  EXPECT_EQ(unit_write_empty(20, 0), 0);
  EXPECT_EQ(unit_write_empty(20, -2), 0);
  EXPECT_EQ(unit_write(20, "x"), 0);
  ASSERT_EQ(unit_close(20, kCloseKeep), 0);
  EXPECT_EQ(slurp(f), "\n\n\nx\n");
  // The status is that of the first write that fails, and the remaining empty lines are not tried.
  EXPECT_EQ(unit_write_empty(20, 2), kIoNotConnected);
}

// The end of file closes a record when some bytes were read before it; kIoEnd comes only on the
// read after that.
TEST_F(UnitsTest, LastLineWithoutNewlineIsARecord) {
  const std::string f = path("nonl.txt");
  std::ofstream(f) << "a\nlast";
  ASSERT_EQ(unit_open(3, f, seq(kOpenReadOnly)), 0);
  std::string line;
  EXPECT_EQ(unit_read(3, line), 0);
  EXPECT_EQ(unit_read(3, line), 0);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(unit_read(3, line), kIoEnd);
}

// Lines are cut at exactly 1 MiB, whatever the blocks the file is read in:
// the cut part comes with its status, the rest as the next line.
TEST_F(UnitsTest, LinesLongerThanOneMebibyteAreCutExactly) {
  constexpr std::size_t kMiB = 1024 * 1024;
  struct Case {
    const char* what;
    std::string before;  // lines ahead of the long one, which shift the blocks
    std::size_t length;  // of the long line
  };
  // The reader fetches 64 KiB blocks, so 1 MiB is 16 of them and the first cut falls on a block
  // edge. The three bytes of "ab" and its newline move the cut inside a block. The last case gives
  // three cut reads and half a MiB as the remainder.
  const Case cases[] = {{"exactly 1 MiB", "", kMiB},
                        {"1 MiB and five bytes", "", kMiB + 5},
                        {"1 MiB and five bytes, blocks shifted", "ab\n", kMiB + 5},
                        {"three and a half MiB, blocks shifted", "a\nbcd\n", 7 * kMiB / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string f = path("long.txt");
    std::ofstream(f, std::ios::binary | std::ios::trunc)
        << c.before << std::string(c.length, 'x') << "\nnext\n";
    ASSERT_EQ(unit_open(3, f, seq(kOpenReadOnly)), 0);
    std::string line;
    for (auto k = std::count(c.before.begin(), c.before.end(), '\n'); k > 0; --k) {
      ASSERT_EQ(unit_read(3, line), 0);
    }
    // A line of exactly 1 MiB skips this loop: its newline is found with no room left but nothing
    // left to store, so it is read as a complete line.
    std::size_t left = c.length;
    while (left > kMiB) {
      ASSERT_EQ(unit_read(3, line), kIoRecordLength);
      EXPECT_EQ(line, std::string(kMiB, 'x'));
      left -= kMiB;
    }
    ASSERT_EQ(unit_read(3, line), 0);
    EXPECT_EQ(line, std::string(left, 'x'));
    ASSERT_EQ(unit_read(3, line), 0);
    EXPECT_EQ(line, "next");
    EXPECT_EQ(unit_read(3, line), kIoEnd);
    // Without this close the next case would reopen the same file on the same unit, which keeps
    // the connection and its position at the end.
    unit_close(3);
  }
}

// Positions are byte offsets of line starts. After two lines the unit stands at 8, one backspace
// takes it to 4 and a further one to 0.
TEST_F(UnitsTest, BackspaceAndRewindReposition) {
  const std::string f = path("bs.txt");
  std::ofstream(f) << "one\ntwo\nthree\n";
  ASSERT_EQ(unit_open(7, f, seq(kOpenOld)), 0);
  std::string line;
  unit_read(7, line);
  unit_read(7, line);
  ASSERT_EQ(line, "two");
  EXPECT_EQ(unit_backspace(7), 0);
  unit_read(7, line);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(unit_backspace(7), 0);
  EXPECT_EQ(unit_backspace(7), 0);
  unit_read(7, line);
  EXPECT_EQ(line, "one");
  // A write after reading ends the file after the written record.
  EXPECT_EQ(unit_write(7, "TWO"), 0);
  // The rewind also flushes the pending "TWO", which the following reads then find in the file.
  // The line "three" is gone because the write cut the file at offset 4.
  EXPECT_EQ(unit_rewind(7), 0);
  unit_read(7, line);
  EXPECT_EQ(line, "one");
  unit_read(7, line);
  EXPECT_EQ(line, "TWO");
  EXPECT_EQ(unit_read(7, line), kIoEnd);
  unit_close(7);
  EXPECT_EQ(slurp(f), "one\nTWO\n");
}

// Opening leaves the old content alone; it is the first write, at offset 0, that cuts the file
// there. Without the cut the tail of the longer text would follow "new".
TEST_F(UnitsTest, WritingAnExistingFileFromTheStartReplacesIt) {
  const std::string f = path("old.lis");
  std::ofstream(f) << "a much longer previous content\nwith two lines\n";
  ASSERT_EQ(unit_open(4, f, seq(kOpenUnknown)), 0);
  unit_write(4, "new");
  unit_close(4);
  EXPECT_EQ(slurp(f), "new\n");
}

TEST_F(UnitsTest, OpenStatusCodes) {
  const std::string missing = path("missing.dat");
  const std::string present = path("present.dat");
  std::ofstream(present) << "x\n";
  // These failures come back as system error numbers, so the test asks only for a non-zero status.
  EXPECT_NE(unit_open(10, missing, seq(kOpenOld)), 0);
  EXPECT_NE(unit_open(10, missing, seq(kOpenReadOnly)), 0);
  EXPECT_FALSE(unit_connected(10));
  EXPECT_NE(unit_open(10, present, seq(kOpenNew)), 0);
  // A name of blanks is trimmed to nothing and refused before any file is touched.
  EXPECT_NE(unit_open(10, "   ", seq(kOpenUnknown)), 0);
  EXPECT_NE(unit_open(10, tmp_.dir().string(), seq(kOpenReadOnly)), 0);
  // The failed attempts above must leave unit 10 free for this open, which in turn allows reads
  // but no writes.
  EXPECT_EQ(unit_open(10, present, seq(kOpenReadOnly)), 0);
  EXPECT_EQ(unit_write(10, "refused"), kIoReadOnly);
  EXPECT_EQ(unit_open(11, missing, seq(kOpenUnknown)), 0);
  EXPECT_TRUE(fs::exists(missing));
}

TEST_F(UnitsTest, OneFileOneUnit) {
  const std::string f = path("shared.dat");
  ASSERT_EQ(unit_open(12, f, seq(kOpenUnknown)), 0);
  EXPECT_EQ(unit_open(12, f, seq(kOpenUnknown)), 0);  // same unit, same file: kept
  // Files are matched by device and inode, not by unit number or spelling of the name, and a
  // refused open leaves unit 13 unconnected.
  EXPECT_EQ(unit_open(13, f, seq(kOpenUnknown)), kIoAlreadyConnected);
  EXPECT_FALSE(unit_connected(13));
}

TEST_F(UnitsTest, ReopenOfAConnectedFileMayNotChangeItsSettings) {
  // Differs from the first open in the record length alone, so that case fails for no other
  // reason.
  UnitOpen other_recl = direct(kOpenOld);
  other_recl.recl_words = 64;
  struct Case {
    const char* what;
    UnitOpen first;
    UnitOpen again;
    int ios;
  };
  // Status old is accepted on a connected file because the file certainly exists, while new is
  // refused for the same reason. Unknown is accepted only when the unit was opened as unknown.
  const Case cases[] = {
      {"same settings", seq(kOpenUnknown), seq(kOpenUnknown), 0},
      {"status old", seq(kOpenUnknown), seq(kOpenOld), 0},
      {"direct after sequential", seq(kOpenUnknown), direct(kOpenOld), kIoCannotChange},
      {"sequential after direct", direct(kOpenUnknown), seq(kOpenOld), kIoCannotChange},
      {"other record length", direct(kOpenUnknown), other_recl, kIoCannotChange},
      {"status new", seq(kOpenUnknown), seq(kOpenNew), kIoCannotChange},
      {"status new after new", seq(kOpenNew), seq(kOpenNew), kIoCannotChange},
      {"unknown after old", seq(kOpenOld), seq(kOpenUnknown), kIoCannotChange},
      {"read-only after read-write", seq(kOpenUnknown), seq(kOpenReadOnly), kIoCannotChange},
      {"read-write after read-only", seq(kOpenReadOnly), seq(kOpenOld), kIoCannotChange},
      {"read-only again", seq(kOpenReadOnly), seq(kOpenReadOnly), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Unit 12 must be closed before its file is removed, or the next open would not start from a
    // clean state.
    units_reset();
    const std::string f = path("reopen.dat");
    fs::remove(f);
    // Old and read-only opens do not create a file, so one has to be there first.
    if (c.first.status == kOpenOld || c.first.status == kOpenReadOnly) {
      std::ofstream(f) << "line\n";
    }
    ASSERT_EQ(unit_open(12, f, c.first), 0);
    EXPECT_EQ(unit_open(12, f, c.again), c.ios);
    // A refused reopen leaves the connection as it was.
    const UnitOpen& in_force = c.ios == 0 ? c.again : c.first;
    EXPECT_TRUE(unit_connected(12));
    EXPECT_EQ(unit_record_words(12), in_force.direct ? in_force.recl_words : 0);
    if (!in_force.direct) {
      // The outcome follows the first open, which shows that a refused change to read-only did not
      // stop writes, and a refused change to read-write did not allow them.
      EXPECT_EQ(unit_write(12, "more"), c.first.status == kOpenReadOnly ? kIoReadOnly : 0);
    }
  }
}

TEST_F(UnitsTest, RecordNumbersPastTheOffsetRangeAreRefusedNotWrapped) {
  const std::string f = path("wrap.ffi");
  ASSERT_EQ(unit_open(11, f, direct(kOpenNew)), 0);
  // The marker in record 2 is what a wrapped offset would overwrite; it is read back at the end.
  const std::int32_t mark[1] = {77};
  ASSERT_EQ(unit_write_record(11, 2, mark, sizeof mark), 0);
  // Record 2^55 + 2 starts at byte 2^64 + 512, which wraps to record 2.
  const std::int64_t highest = (INT64_MAX - kRecordBytes) / kRecordBytes + 1;
  // The second number would wrap to byte 0, which is record 1. The third is the first number above
  // the limit.
  const std::int64_t cases[] = {(std::int64_t{1} << 55) + 2, (std::int64_t{1} << 55) + 1,
                                highest + 1, INT64_MAX};
  std::int32_t w[1] = {-1};
  for (const std::int64_t rec : cases) {
    SCOPED_TRACE(rec);
    const std::int32_t other[1] = {99};
    EXPECT_EQ(unit_write_record(11, rec, other, sizeof other), kIoBadRecord);
    EXPECT_EQ(unit_read_record(11, rec, w, sizeof w), kIoBadRecord);
  }
  // The highest record whose offset exists is simply past the end.
  EXPECT_EQ(unit_read_record(11, highest, w, sizeof w), kIoPastEnd);
  EXPECT_EQ(unit_read_record(11, 2, w, sizeof w), 0);
  EXPECT_EQ(w[0], 77);
  // The refused writes have not lengthened the file either.
  EXPECT_EQ(unit_record_count(11), 2);
}

TEST_F(UnitsTest, InquireByUnitAndByName) {
  const std::string f = path("inq.dat");
  // Asking about a file that does not exist is no error: exists is false and unit 0 means that no
  // unit holds it.
  const NameInquiry none = unit_inquire_name(f);
  EXPECT_FALSE(none.exists);
  EXPECT_EQ(none.unit, 0);
  ASSERT_EQ(unit_open(15, f, seq(kOpenNew)), 0);
  EXPECT_TRUE(unit_connected(15));
  EXPECT_EQ(unit_file_name(15), fs::weakly_canonical(f).string());
  const NameInquiry q = unit_inquire_name(f);
  EXPECT_TRUE(q.exists);
  EXPECT_EQ(q.unit, 15);
  EXPECT_EQ(q.full_name, fs::weakly_canonical(f).string());
  unit_close(15);
  EXPECT_FALSE(unit_connected(15));
  EXPECT_EQ(unit_file_name(15), "");
  // The terminal units are connected without any open call.
  EXPECT_TRUE(unit_connected(kUnitStdin));
  EXPECT_TRUE(unit_connected(kUnitStdout));
}

TEST_F(UnitsTest, CloseDispositionsAndScratch) {
  const std::string f = path("del.dat");
  ASSERT_EQ(unit_open(16, f, seq(kOpenNew)), 0);
  unit_write(16, "x");
  EXPECT_EQ(unit_close(16, kCloseDelete), 0);
  EXPECT_FALSE(fs::exists(f));
  // Closing is harmless to repeat, so callers need not track whether a unit is open.
  EXPECT_EQ(unit_close(16), 0);  // not connected: silently nothing

  ASSERT_EQ(unit_open(17, "ignored", seq(kOpenScratch)), 0);
  // The generated name has to be fetched now, as it is lost with the connection when the unit
  // closes.
  const std::string scratch = unit_file_name(17);
  EXPECT_TRUE(fs::exists(scratch));
  unit_write(17, "tmp");
  unit_close(17);
  EXPECT_FALSE(fs::exists(scratch));
}

// Writes records 2 and 4 only, so the file shows the gaps, the byte order and the padding of a
// short record in one go.
TEST_F(UnitsTest, DirectRecordsAreLittleEndianWordsWithoutMarkers) {
  const std::string f = path("direct.ffi");
  ASSERT_EQ(unit_open(11, f, direct(kOpenNew)), 0);
  EXPECT_EQ(unit_record_words(11), kRecordWords);
  std::array<std::int32_t, kRecordWords> rec{};
  for (int k = 0; k < kRecordWords; ++k) rec[k] = 1000 + k;
  EXPECT_EQ(unit_write_record(11, 2, rec.data(), sizeof rec), 0);
  const std::int32_t short_rec[3] = {1, -2, 0x01020304};
  EXPECT_EQ(unit_write_record(11, 4, short_rec, sizeof short_rec), 0);
  // The count comes from the file size, so it includes records 1 and 3, which were never written.
  EXPECT_EQ(unit_record_count(11), 4);
  unit_close(11);

  const std::string bytes = slurp(f);
  ASSERT_EQ(bytes.size(), 4u * kRecordBytes);
  // Record 1 was never written: a hole of zeros.
  EXPECT_EQ(bytes.substr(0, kRecordBytes), std::string(kRecordBytes, '\0'));
  // Word 1 of record 2 is 1000 = 0x3E8, least significant byte first.
  EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordBytes]), 0xE8);
  EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordBytes + 1]), 0x03);
  // Record 4: the three words, then zero fill.
  const std::string r4 = bytes.substr(3 * kRecordBytes);
  // Word 3 of the record occupies bytes 8 to 11, and 0x01020304 puts 0x04 first and 0x01 last.
  EXPECT_EQ(static_cast<unsigned char>(r4[8]), 0x04);
  EXPECT_EQ(static_cast<unsigned char>(r4[11]), 0x01);
  EXPECT_EQ(r4.substr(12), std::string(kRecordBytes - 12, '\0'));

  ASSERT_EQ(unit_open(11, f, direct(kOpenReadOnly)), 0);
  std::array<std::int32_t, kRecordWords> back{};
  EXPECT_EQ(unit_read_record(11, 2, back.data(), sizeof back), 0);
  EXPECT_EQ(back, rec);
  // A read may ask for less than a record and gets its leading words, here two of them.
  std::int32_t two[2] = {};
  EXPECT_EQ(unit_read_record(11, 4, two, sizeof two), 0);
  EXPECT_EQ(two[1], -2);
  EXPECT_EQ(unit_read_record(11, 5, two, sizeof two), kIoPastEnd);
  EXPECT_EQ(unit_read_record(11, 0, two, sizeof two), kIoBadRecord);
  EXPECT_EQ(unit_write_record(11, 1, two, sizeof two), kIoReadOnly);
  std::string line;
  // Line reads are refused on a direct unit even though the file is open and readable.
  EXPECT_EQ(unit_read(11, line), kIoWrongAccess);
}

TEST_F(UnitsTest, TruncatedRecordIsPastTheEnd) {
  const std::string f = path("trunc.ffi");
  // One whole record and 100 bytes of a second: the count rounds down to 1, and record 2 is
  // treated as absent although part of it exists.
  std::ofstream(f, std::ios::binary) << std::string(kRecordBytes + 100, 'x');
  ASSERT_EQ(unit_open(12, f, direct(kOpenReadOnly)), 0);
  EXPECT_EQ(unit_record_count(12), 1);
  std::int32_t w = 0;
  EXPECT_EQ(unit_read_record(12, 1, &w, sizeof w), 0);
  EXPECT_EQ(unit_read_record(12, 2, &w, sizeof w), kIoPastEnd);
}

TEST_F(UnitsTest, RecordOperationsCheckTheirUnit) {
  std::int32_t w = 0;
  EXPECT_EQ(unit_write_record(50, 1, &w, sizeof w), kIoNotConnected);
  EXPECT_EQ(unit_write(50, "x"), kIoNotConnected);
  const std::string f = path("seq.txt");
  ASSERT_EQ(unit_open(21, f, seq(kOpenNew)), 0);
  EXPECT_EQ(unit_write_record(21, 1, &w, sizeof w), kIoWrongAccess);
  ASSERT_EQ(unit_open(22, path("d.ffi"), direct(kOpenNew)), 0);
  // One word more than a record holds; it is refused, not cut or spread over the next record.
  std::vector<char> big(kRecordBytes + 4);
  EXPECT_EQ(unit_write_record(22, 1, big.data(), big.size()), kIoRecordLength);
  UnitOpen bad = direct(kOpenNew);
  bad.recl_words = 0;
  EXPECT_EQ(unit_open(23, path("e.ffi"), bad), kIoRecordLength);
  EXPECT_EQ(unit_open(-1, path("f.ffi"), seq(kOpenNew)), kIoBadUnit);
}

TEST_F(UnitsTest, StopRunFlushesClosesAndExitsNonZero) {
  const std::string f = path("print.lis");
  // The statement runs in a child process, so the exit does not end the test run. The line can
  // reach the file only through the child's own flush and close.
  EXPECT_EXIT(
      {
        unit_open(4, f, seq(kOpenUnknown));
        unit_write(4, "last words before the stop");
        stop_run(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(slurp(f), "last words before the stop\n");
}

// The lines add up to about 539 kB, which passes the 256 KiB write buffer twice and leaves a rest
// for the close. On reading, lines straddle the 64 KiB blocks.
TEST_F(UnitsTest, ManyLinesSurviveTheBuffer) {
  const std::string f = path("big.lis");
  ASSERT_EQ(unit_open(4, f, seq(kOpenNew)), 0);
  for (int k = 0; k < 50000; ++k) unit_write(4, "line " + std::to_string(k));
  unit_close(4);
  ASSERT_EQ(unit_open(4, f, seq(kOpenReadOnly)), 0);
  std::string line;
  int n = 0;
  while (unit_read(4, line) == 0) {
    ASSERT_EQ(line, "line " + std::to_string(n));
    ++n;
  }
  EXPECT_EQ(n, 50000);
}

}  // namespace
}  // namespace tendra::units_test
