#include "base/record_transfer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::record_transfer_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Words = std::vector<std::int32_t>;

constexpr int kDb = 31;   // direct-access unit of the tests
constexpr int kMsg = 92;  // message unit

Words counting(int n, int first = 1) {
  Words w(static_cast<std::size_t>(n));
  std::iota(w.begin(), w.end(), first);
  return w;
}

// A database file of 128-word records on unit kDb in a private directory.
class RecordTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    int ierr = 0;
    OPNFIL(file_.string(), kDb, 1, 30, 0, 0, 0, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override { units_reset(); }

  // The words of the file as stored, read past the unit layer.
  Words file_words() {
    unit_flush(kDb);
    std::ifstream f(file_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Words w(bytes.size() / 4);
    if (!w.empty()) std::memcpy(w.data(), bytes.data(), 4 * w.size());
    return w;
  }
  // Word k (from 1) of record `rec` in the file.
  static std::int32_t word(const Words& w, int rec, int k) {
    return w.at(static_cast<std::size_t>(128 * (rec - 1) + k - 1));
  }

  TempDir tmp_{"fil_rec"};
  fs::path file_ = tmp_.dir() / "db.dat";
};

TEST_F(RecordTransfer, DatranMoves300WordsAsRecordsOf128128And44) {
  const Words out = counting(300);
  Words buf = out;
  int rec = 5, ierr = 9;
  DATRAN(kDb, 1, rec, buf, 300, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rec, 8);

  const Words f = file_words();
  ASSERT_EQ(f.size(), 7u * 128u);  // records 1 to 7; 1 to 4 never written
  EXPECT_EQ(word(f, 1, 1), 0);
  EXPECT_EQ(word(f, 5, 1), 1);
  EXPECT_EQ(word(f, 5, 128), 128);
  EXPECT_EQ(word(f, 6, 1), 129);
  EXPECT_EQ(word(f, 7, 44), 300);
  EXPECT_EQ(word(f, 7, 45), 0);  // the rest of the last record is zero
  EXPECT_EQ(word(f, 7, 128), 0);

  // Back with both readers; each leaves the record number after the block.
  Words in(300, -1);
  rec = 5;
  DATRAN(kDb, 2, rec, in, 300, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rec, 8);
  EXPECT_EQ(in, out);

  Words in2(300, -1);
  rec = 5;
  DAREAD(kDb, rec, in2, 300, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rec, 8);
  EXPECT_EQ(in2, out);

  // Advancing only: the same record number, the file untouched.
  rec = 5;
  DATRAN(0, 0, rec, std::span<std::int32_t>(), 300, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rec, 8);
  EXPECT_EQ(file_words(), f);
}

TEST_F(RecordTransfer, DawritChainsBlocksThatDatranReadsBack) {
  const Words a = counting(129, 1000), b = counting(3, -7);
  int rec = 1, ierr = 0;
  DAWRIT(kDb, rec, a, 129, ierr);  // 129 words: two records, the second with one word
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rec, 3);
  DAWRIT(kDb, rec, b, 3, ierr);
  EXPECT_EQ(rec, 4);

  const Words f = file_words();
  ASSERT_EQ(f.size(), 3u * 128u);
  EXPECT_EQ(word(f, 2, 1), 1128);
  EXPECT_EQ(word(f, 2, 2), 0);
  EXPECT_EQ(word(f, 3, 3), -5);

  Words in(132, 0);
  rec = 1;
  DATRAN(kDb, 2, rec, in, 129, ierr);
  ASSERT_EQ(ierr, 0);
  DATRAN(kDb, 2, rec, std::span<std::int32_t>(in).subspan(129), 3, ierr);
  EXPECT_EQ(rec, 4);
  Words want = a;
  want.insert(want.end(), b.begin(), b.end());
  EXPECT_EQ(in, want);
}

TEST_F(RecordTransfer, DareadOfOneRecordLeavesTheRestOfTheArrayAlone) {
  const Words out = counting(256);
  int rec = 1, ierr = 0;
  DAWRIT(kDb, rec, out, 256, ierr);
  ASSERT_EQ(ierr, 0);
  for (int n : {128, 129}) {
    Words in(200, -1);
    rec = 1;
    DAREAD(kDb, rec, in, n, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(rec, n == 128 ? 2 : 3);
    EXPECT_EQ(in[static_cast<std::size_t>(n - 1)], n);
    EXPECT_EQ(in[static_cast<std::size_t>(n)], -1);
  }
}

TEST_F(RecordTransfer, DatranChecksItsArgumentsInOrder) {
  struct Case {
    int unit, direction, rec, n, ierr, rec_after;
  } cases[] = {
      {0, 7, -4, 0, 0, -4},  // nothing to move: no check at all
      {kDb, 1, 1, -1, -995, 1}, {0, 1, 1, 5, -991, 1},
      {100, 2, 1, 5, -991, 1},  {kDb, 3, 1, 5, -992, 1},
      {kDb, -1, 1, 5, -992, 1}, {kDb, 1, 0, 5, -993, 0},
      {0, 0, 0, 5, -993, 0},  // advancing checks the record number, not the unit
      {-3, 0, 2, 128, 0, 3},    {0, 0, 2, 129, 0, 4},
      {kDb, 1, 1, 11, -995, 1},  // more words than the array holds
      {kDb, 2, 1, 11, -995, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.unit << " " << c.direction << " " << c.rec << " " << c.n);
    Words a(10, 4);
    int rec = c.rec, ierr = 1;
    DATRAN(c.unit, c.direction, rec, a, c.n, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(rec, c.rec_after);
    EXPECT_EQ(a, Words(10, 4));
  }
  EXPECT_TRUE(file_words().empty());
}

TEST_F(RecordTransfer, DareadAndDawritCheckUnitAndRecord) {
  struct Case {
    int unit, rec, n, ierr;
  } cases[] = {
      {0, 0, 0, 0},       {0, 0, -5, 0},  // n <= 0 does nothing
      {0, 1, 5, -991},    {100, 1, 5, -991},  {kDb, 0, 5, -992},
      {kDb, -8, 5, -992}, {kDb, 1, 11, -995},  // more words than the array holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.unit << " " << c.rec << " " << c.n);
    Words a(10, 4);
    int rec = c.rec, ierr = 1;
    DAWRIT(c.unit, rec, a, c.n, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(rec, c.rec);
    rec = c.rec;
    ierr = 1;
    DAREAD(c.unit, rec, a, c.n, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(rec, c.rec);
    EXPECT_EQ(a, Words(10, 4));
  }
  EXPECT_TRUE(file_words().empty());
}

// A record number read from a damaged file may sit at the top of the 32-bit
// range: the block and the record number after it must stay inside it.
TEST_F(RecordTransfer, BlocksPastTheLastRecordNumberAreRefused) {
  constexpr int kTop = 2147483647;
  struct Case {
    const char* what;
    int direction, rec, n, ierr, rec_after;
  } datran[] = {
      {"read at the top", 2, kTop, 1, -993, kTop},
      {"write at the top", 1, kTop, 1, -993, kTop},
      {"advance at the top", 0, kTop, 1, -993, kTop},
      {"two records from the top - 1", 2, kTop - 1, 129, -993, kTop - 1},
      {"advance to the top", 0, kTop - 1, 128, 0, kTop},
      {"read of the last record: past the end", 2, kTop - 1, 128, -kIoPastEnd, kTop},
  };
  Words a(200, 4);
  for (const Case& c : datran) {
    SCOPED_TRACE(c.what);
    int rec = c.rec, ierr = 1;
    DATRAN(kDb, c.direction, rec, a, c.n, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(rec, c.rec_after);
  }
  struct Pair {
    int rec, n, ierr;
  } pairs[] = {{kTop, 1, -992}, {kTop - 1, 129, -992}, {kTop - 2, 257, -992}};
  for (const Pair& c : pairs) {
    SCOPED_TRACE(::testing::Message() << c.rec << " " << c.n);
    int rec = c.rec, ierr = 1;
    DAWRIT(kDb, rec, a, c.n, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(rec, c.rec);
    DAREAD(kDb, rec, a, c.n, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(rec, c.rec);
  }
  EXPECT_EQ(a, Words(200, 4));
  EXPECT_TRUE(file_words().empty());
}

// A read past the end of the file fails at record 3: DATRAN steps past the
// failed record, DAREAD stays on it.
TEST_F(RecordTransfer, FailedRecordStopsTheTransferWithTheNegatedStatus) {
  Words a = counting(300);
  int rec = 1, ierr = 0;
  DATRAN(kDb, 1, rec, a, 256, ierr);
  ASSERT_EQ(ierr, 0);

  Words in(300, 0);
  rec = 1;
  DATRAN(kDb, 2, rec, in, 300, ierr);
  EXPECT_EQ(ierr, -kIoPastEnd);
  EXPECT_EQ(rec, 4);
  EXPECT_EQ(in[255], 256);

  // A block of whole records that runs past the end fails at its first
  // missing record as well.
  Words in4(512, 0);
  rec = 1;
  DATRAN(kDb, 2, rec, in4, 512, ierr);
  EXPECT_EQ(ierr, -kIoPastEnd);
  EXPECT_EQ(rec, 4);
  EXPECT_EQ(Words(in4.begin(), in4.begin() + 256), Words(a.begin(), a.begin() + 256));

  rec = 1;
  DAREAD(kDb, rec, in, 300, ierr);
  EXPECT_EQ(ierr, -kIoPastEnd);
  EXPECT_EQ(rec, 3);

  // A unit that is not connected fails on its first record.
  rec = 1;
  DATRAN(50, 1, rec, a, 10, ierr);
  EXPECT_EQ(ierr, -kIoNotConnected);
  EXPECT_EQ(rec, 2);
  rec = 1;
  DAWRIT(50, rec, a, 10, ierr);
  EXPECT_EQ(ierr, -kIoNotConnected);
  EXPECT_EQ(rec, 1);
}

TEST_F(RecordTransfer, ReadOnlyFileRefusesWrites) {
  Words a = counting(10);
  int rec = 1, ierr = 0;
  DAWRIT(kDb, rec, a, 10, ierr);
  unit_close(kDb);
  OPNFIL(file_.string(), kDb, 5, 30, 0, 0, 0, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  rec = 1;
  DAWRIT(kDb, rec, a, 10, ierr);
  EXPECT_EQ(ierr, -kIoReadOnly);
  rec = 1;
  DATRAN(kDb, 1, rec, a, 10, ierr);
  EXPECT_EQ(ierr, -kIoReadOnly);
  Words in(10, 0);
  rec = 1;
  DATRAN(kDb, 2, rec, in, 10, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(in, a);
}

TEST_F(RecordTransfer, SingleRecordPrimitives) {
  Words a = counting(128, 50), in(128, 0);
  int ios = 1;
  DARECW(kDb, 1, 2, ios, a, 128);
  EXPECT_EQ(ios, 0);
  RECRWD(kDb, 2, in, 1, 2, ios);  // one word of the record
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(in[0], 50);
  EXPECT_EQ(in[1], 0);
  RECRWD(kDb, 4, a, 3, 1, ios);
  DARECW(kDb, 2, 4, ios, in, 128);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(in[2], 52);
  EXPECT_EQ(in[3], 0);

  // Other directions and options do nothing.
  const Words before = file_words();
  Words b(128, 7);
  DARECW(kDb, 3, 1, ios, b, 128);
  EXPECT_EQ(ios, 0);
  RECRWD(kDb, 1, b, 128, 0, ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(b, Words(128, 7));
  EXPECT_EQ(file_words(), before);

  // Longer than a record or than the array.
  Words big(129, 1);
  DARECW(kDb, 1, 1, ios, big, 129);
  EXPECT_EQ(ios, kIoRecordLength);
  RECRWD(kDb, 1, std::span<std::int32_t>(big).first(5), 6, 2, ios);
  EXPECT_EQ(ios, kIoRecordLength);
  EXPECT_EQ(big, Words(129, 1));
}

TEST(TransferErrorPrint, LinesForEachCode) {
  const Lines head{"", "", "", " *** ERROR DURING DATA TRANSFER TO/FROM :"};
  struct Case {
    int unit, rec, ierr;
    Lines tail;
  } cases[] = {
      {12, 0, -992, {"     FILE UNIT   12  (AT ADDRESS     0  )", "     ILLEGAL FILE ADDRESS"}},
      {0, 17, -991, {"     FILE UNIT    0  (AT ADDRESS    17  )", "     ILLEGAL FILE UNIT"}},
      {31,
       123456,
       -kIoPastEnd,
       {"     FILE UNIT   31  (AT ADDRESS123456  )",
        "     ERROR CODE = 5008   (SYSTEM PARAMETER)"}},
      // Codes of the other family come out as system codes.
      {31,
       1,
       -993,
       {"     FILE UNIT   31  (AT ADDRESS     1  )",
        "     ERROR CODE =  993   (SYSTEM PARAMETER)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ierr);
    UnitCapture msg(kMsg);
    DAERRP(c.unit, c.rec, kMsg, c.ierr);
    Lines want = head;
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(msg.lines(), want);
  }
  UnitCapture msg(kMsg);
  DAERRP(12, 1, kMsg, 0);
  testing::internal::CaptureStderr();
  DAERRP(12, 1, 0, -992);
  DAERRP(12, 1, -kMsg, -992);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(msg.lines().empty());
}

}  // namespace
}  // namespace tendra::record_transfer_test
