#include "database/raf_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/raf_messages.h"
#include "database/tests/raf_fixture.h"

namespace tendra::raf_file_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kUnit = 33;
constexpr int kMsg = 82;

// A private directory for the files of one test.
class RafFile : public test::RafLibraryTest {
 protected:
  std::string path(const std::string& leaf) const { return tmp_.path(leaf); }

  std::vector<unsigned char> bytes(const std::string& leaf) const {
    std::ifstream f(path(leaf), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  void put_bytes(const std::string& leaf, std::size_t at, const void* data, std::size_t n) const {
    std::fstream f(path(leaf), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  }
  // Key-block bytes first..first+n-1 (one-based) as text.
  std::string key(const std::string& leaf, std::size_t first, std::size_t n) const {
    const std::vector<unsigned char> b = bytes(leaf);
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(first - 1),
                       b.begin() + static_cast<std::ptrdiff_t>(first - 1 + n));
  }
  void put_key(const std::string& leaf, std::size_t first, std::string_view text) const {
    put_bytes(leaf, first - 1, text.data(), text.size());
  }
  // Word w (one-based) of record rec of a file.
  std::int32_t word(const std::string& leaf, int rec, int w) const {
    const std::vector<unsigned char> b = bytes(leaf);
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + (rec - 1) * 512 + (w - 1) * 4, 4);
    return v;
  }
  // Creates a file with room for maxarr arrays and closes it.
  void make(const std::string& leaf, int maxarr) {
    int ierr = 0;
    RAFNEW(kUnit, path(leaf), "UNKNOWN", maxarr, ierr);
    ASSERT_EQ(ierr, 0);
    RAFCLS(kUnit, ierr);
    ASSERT_EQ(ierr, 0);
  }

  TempDir tmp_{"raf"};
};

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::vector<std::int32_t> iota_ints(int n, int from) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), from);
  return v;
}

TEST_F(RafFile, CreatedFileMatchesTheWorkedExample) {
  int ierr = 0;
  RAFNEW(kUnit, path("dyn.raf"), "new", 20000, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(raf_control(kUnit).mfpnxt, 629);
  RAFCLS(kUnit, ierr);
  ASSERT_EQ(ierr, 0);

  const std::vector<unsigned char> b = bytes("dyn.raf");
  ASSERT_EQ(b.size(), 628u * 512u);  // key block and 313 table blocks
  EXPECT_EQ(key("dyn.raf", 1, 16), "RAFLIB     2   1");
  EXPECT_EQ(key("dyn.raf", 17, 40), std::string("PC x86-64 / Linux") + std::string(23, ' '));
  EXPECT_EQ(key("dyn.raf", 57, 4), "  14");
  EXPECT_EQ(key("dyn.raf", 61, 48), "20240501  090503  000000  000000  000000  000000");
  EXPECT_EQ(key("dyn.raf", 109, 8), "   0   0");
  EXPECT_EQ(key("dyn.raf", 117, 60),
            "       3   20000       0     629       0   0     626     512");
  EXPECT_EQ(key("dyn.raf", 177, 848), std::string(848, ' '));
  EXPECT_TRUE(std::all_of(b.begin() + 1024, b.end(), [](unsigned char c) { return c == 0; }));
}

TEST_F(RafFile, ArraysGoToWholeRecordsAfterTheTable) {
  int ierr = 0;
  RAFNEW(kUnit, path("a.raf"), "U", 20000, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<std::int32_t> ten = iota_ints(10, 1);
  RAFPIN(ten, 10, 1, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(raf_control(kUnit).mfpnxt, 630);
  const std::vector<double> d(200, 2.5);  // 400 words: 4 records
  RAFPDP(d, 200, 64, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<float> r(129, 1.5f);  // 129 words: 2 records
  RAFPRE(r, 129, 65, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(raf_control(kUnit).mfpnxt, 636);
  EXPECT_EQ(raf_control(kUnit).mfpcur, 65);
  RAFCLS(kUnit, ierr);
  ASSERT_EQ(ierr, 0);

  // Entry 1 and entry 64 in block 1 (records 3-4), entry 65 in block 2.
  EXPECT_EQ(word("a.raf", 3, 1), 629);
  EXPECT_EQ(word("a.raf", 3, 2), 1);
  EXPECT_EQ(word("a.raf", 3, 3), 10);
  EXPECT_EQ(word("a.raf", 3, 4), 10);
  EXPECT_EQ(word("a.raf", 4, 125), 630);
  EXPECT_EQ(word("a.raf", 4, 126), 3);
  EXPECT_EQ(word("a.raf", 4, 127), 200);
  EXPECT_EQ(word("a.raf", 5, 1), 634);
  EXPECT_EQ(word("a.raf", 5, 2), 2);
  EXPECT_EQ(word("a.raf", 5, 3), 129);
  EXPECT_EQ(word("a.raf", 629, 10), 10);
  double first = 0;
  const std::vector<unsigned char> b = bytes("a.raf");
  std::memcpy(&first, b.data() + 629 * 512, 8);
  EXPECT_EQ(first, 2.5);
  // The close wrote the write time and the new control values.
  EXPECT_EQ(key("a.raf", 77, 16), "20240501  090503");
  EXPECT_EQ(key("a.raf", 93, 16), "  000000  000000");
  EXPECT_EQ(key("a.raf", 117, 60), "       3   20000      65     636       0   0     626     512");
}

TEST_F(RafFile, ReopenedFileReadsBack) {
  make("b.raf", 300);
  int ierr = 0;
  RAFOLD(kUnit, path("b.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<std::int32_t> v = iota_ints(300, -7);
  const std::vector<double> d = {1.0 / 3.0, -2e300, 5e-310};
  RAFPIN(v, 300, 7, kUnit, ierr);
  RAFPDP(d, 3, 300, kUnit, ierr);
  std::vector<float> scratch(3);
  RAFPDW(d, 2, scratch, 299, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  RAFCLS(kUnit, ierr);
  ASSERT_EQ(ierr, 0);

  RAFOLD(kUnit, path("b.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> vi(300);
  raf_read_int(vi, 300, 7, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(vi, v);
  std::vector<double> di(3);
  raf_read_double(di, 3, 300, kUnit, ierr);
  EXPECT_EQ(di, d);
  std::vector<float> fi(2);
  raf_read_real(fi, 2, 299, kUnit, ierr);
  EXPECT_EQ(fi, (std::vector<float>{static_cast<float>(d[0]), static_cast<float>(d[1])}));
  RafEntry e;
  raf_entry(299, kUnit, e, ierr);
  EXPECT_EQ(e.type, kRafReal);
  EXPECT_EQ(e.held, 2);
  RAFCLS(kUnit, ierr);
  // The close of a file that was read records the read time.
  EXPECT_EQ(key("b.raf", 93, 16), "20240501  090503");
}

TEST_F(RafFile, RewritesAndTheirRefusals) {
  UnitCapture out(kMsg);
  int ierr = 0;
  RAFNEW(kUnit, path("c.raf"), "N", 100, ierr);
  RAFINI(kMsg);
  const std::vector<std::int32_t> v = iota_ints(10, 1);
  RAFPIN(v, 10, 5, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  RAFPIN(v, 6, 5, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  RafEntry e;
  raf_entry(5, kUnit, e, ierr);
  EXPECT_EQ(e.reserved, 10);
  EXPECT_EQ(e.held, 6);
  std::vector<std::int32_t> eleven = iota_ints(11, 1);
  RAFPIN(eleven, 11, 5, kUnit, ierr);
  EXPECT_EQ(ierr, -1027);
  const std::vector<float> r(4, 1.0f);
  RAFPRE(r, 4, 5, kUnit, ierr);
  EXPECT_EQ(ierr, -1025);
  // A refused write leaves the entry as it was.
  raf_entry(5, kUnit, e, ierr);
  EXPECT_EQ(e.type, kRafInteger);
  EXPECT_EQ(e.held, 6);
  RAFPIN(v, 1, 0, kUnit, ierr);
  EXPECT_EQ(ierr, -1069);
  RAFPIN(v, 1, 101, kUnit, ierr);
  EXPECT_EQ(ierr, -1069);
  std::vector<std::int32_t> back(10);
  raf_read_int(back, 10, 6, kUnit, ierr);
  EXPECT_EQ(ierr, -1048);
  raf_read_int(back, 5, 5, kUnit, ierr);
  EXPECT_EQ(ierr, -1026);

  const Lines l = out.lines();
  // The type refusal shows the array context of its kind.
  const Lines type_msg = {pad(" *** RAFLIB ERROR - 24-05-01 09:05:03 - Routine RFFNFP:", 80),
                          pad(" *** File 33 / Array 5 / Address 7 / Elements 6 / Msg_no 1025:", 80),
                          pad(" *** Array type mismatch", 75), "", " *** Error return from RAFPRE"};
  auto at = std::search(l.begin(), l.end(), type_msg.begin(), type_msg.end());
  EXPECT_NE(at, l.end());
}

TEST_F(RafFile, TableBlocksSurviveTheCacheOverManyBlocks) {
  int ierr = 0;
  RAFNEW(kUnit, path("d.raf"), "U", 1000, ierr);
  // 1000 arrays span 16 blocks, more than the 10 cached: changed blocks
  // are written when they are swapped out.
  for (int a = 1; a <= 1000; ++a) {
    const std::vector<std::int32_t> v = {a, -a};
    RAFPIN(v, a % 2 + 1, a, kUnit, ierr);
    ASSERT_EQ(ierr, 0) << a;
  }
  // Touch the first blocks again after they were swapped out.
  const std::vector<std::int32_t> one = {7};
  RAFPIN(one, 1, 3, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  RAFCLS(kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  RAFOLD(kUnit, path("d.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  for (int a : {1, 2, 3, 64, 65, 640, 641, 999, 1000}) {
    RafEntry e;
    raf_entry(a, kUnit, e, ierr);
    EXPECT_EQ(e.address, 34 + a) << a;  // one record per array after a 32-record table
    EXPECT_EQ(e.held, a == 3 ? 1 : a % 2 + 1) << a;
    std::vector<std::int32_t> v(2);
    raf_read_int(v, e.held, a, kUnit, ierr);
    EXPECT_EQ(v[0], a == 3 ? 7 : a) << a;
  }
}

TEST_F(RafFile, FileTableLimitsAndClosingNothing) {
  int ierr = 0;
  for (int k = 0; k < 10; ++k) {
    RAFNEW(40 + k, path("f" + std::to_string(k)), "U", 10, ierr);
    ASSERT_EQ(ierr, 0) << k;
  }
  RAFNEW(50, path("f10"), "U", 10, ierr);
  EXPECT_EQ(ierr, 1038);  // no unit set: the error comes back positive
  EXPECT_TRUE(raf_failed(ierr));
  RAFNEW(41, path("again"), "U", 10, ierr);
  EXPECT_EQ(ierr, 1037);
  RAFCLS(77, ierr);
  EXPECT_EQ(ierr, 0);
  RAFNEW(41, path("x"), "Q", 10, ierr);
  EXPECT_EQ(ierr, 1040);
  RAFNEW(41, path("x"), "U", 0, ierr);
  EXPECT_EQ(ierr, 1046);
}

TEST_F(RafFile, BlankNamesAndInitialisation) {
  UnitCapture out(kMsg);
  std::vector<std::int32_t> msg = {kMsg};
  int ierr = 0;
  INIRAF("NEW", "   ", 20000, kUnit, msg, kMsg, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"*** ERROR IN INIRAF ***", "No File name Specified"}));

  const fs::path here = fs::current_path();
  fs::current_path(tmp_.dir());
  RAFNEW(kUnit, "  ", "N", 5, ierr);
  EXPECT_EQ(ierr, 0);
  RAFCLS(kUnit, ierr);
  fs::current_path(here);
  EXPECT_TRUE(fs::exists(tmp_.dir() / "raf033.raf"));

  ierr = 0;
  INIRAF("NEW", path("i.raf") + "   ", 20000, kUnit, msg, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  INIRAF("OLD", path("i.raf"), 0, kUnit, msg, kMsg, ierr);  // closes and reopens
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(raf_control(kUnit).mfpmax, 20000);
}

// Damaged and foreign files: each open fails with the library's message,
// leaves the unit closed and the slot free.
TEST_F(RafFile, DamagedKeyBlocksAreRefused) {
  struct Case {
    std::string what;
    std::size_t at;
    std::string text;
    int code;
  };
  const Case cases[] = {
      {"signature", 1, "RAFLIX  ", -1020},
      {"revision 3", 9, "   3", -1029},
      {"undecodable", 125, "  2x0000", -1064},
      {"MFPADR", 117, "       1", -1060},
      {"MFPMAX", 125, "       0", -1061},
      {"MFPCUR", 133, "     400", -1062},
      {"MFPNXT before table end", 141, "      10", -1063},
      {"MFPNXT two past the end of the file", 141, "      14", -1063},
      {"MFPNXT far past the end of the file", 141, "99999999", -1063},
      {"machine 9", 57, "   9", -1070},
      {"machine 0", 57, "   0", -1070},
  };
  UnitCapture out(kMsg);
  for (const Case& c : cases) {
    make("k.raf", 300);
    put_key("k.raf", c.at, c.text);
    std::vector<std::int32_t> msg = {kMsg};
    int ierr = 0;
    RAFINI(kMsg);
    RAFOLD(kUnit, path("k.raf"), ierr);
    EXPECT_EQ(ierr, c.code) << c.what;
    EXPECT_FALSE(unit_connected(kUnit)) << c.what;
    ierr = 0;
    INIRAF("OLD", path("k.raf"), 0, kUnit, msg, kMsg, ierr);
    EXPECT_EQ(ierr, -1) << c.what;
  }
  // Every slot is free again: ten files open.
  int ierr = 0;
  for (int k = 0; k < 10; ++k) {
    RAFNEW(40 + k, path("g" + std::to_string(k)), "U", 10, ierr);
    EXPECT_EQ(ierr, 0) << k;
  }
}

// An 11-record file: key block, a table of four blocks (records 3-10) and
// one array at record 11. The next free record may be the one after the
// file, never beyond it, where the next array would leave a hole of
// gigabytes.
TEST_F(RafFile, NextFreeRecordBeyondTheFileIsRefused) {
  int ierr = 0;
  make("n.raf", 256);
  RAFOLD(kUnit, path("n.raf"), ierr);
  const std::vector<std::int32_t> v = iota_ints(10, 1);
  RAFPIN(v, 10, 1, kUnit, ierr);
  RAFCLS(kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(fs::file_size(path("n.raf")), 11u * 512);
  ASSERT_EQ(key("n.raf", 141, 8), "      12");

  UnitCapture out(kMsg);
  put_key("n.raf", 141, "99999999");
  RAFINI(kMsg);
  RAFOLD(kUnit, path("n.raf"), ierr);
  EXPECT_EQ(ierr, -1063);
  EXPECT_FALSE(unit_connected(kUnit));
  const Lines lines = out.lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("Inconsistent CHKEY: MFPNXT =") != std::string::npos &&
                                  l.find("99999999") != std::string::npos;
                         }),
            lines.end());
  RAFPIN(v, 10, 2, kUnit, ierr);
  EXPECT_EQ(ierr, -1022);  // no file open on the unit: nothing written
  EXPECT_EQ(fs::file_size(path("n.raf")), 11u * 512);

  // The record right after the file is where the next array goes.
  put_key("n.raf", 141, "      12");
  RAFOLD(kUnit, path("n.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  RAFPIN(v, 10, 2, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  RAFCLS(kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(fs::file_size(path("n.raf")), 12u * 512);
  EXPECT_EQ(word("n.raf", 12, 10), 10);
}

TEST_F(RafFile, TruncatedFilesAndDamagedEntries) {
  int ierr = 0;
  make("t.raf", 100);
  fs::resize_file(path("t.raf"), 700);  // half a key block
  RAFOLD(kUnit, path("t.raf"), ierr);
  EXPECT_EQ(ierr, 1036);
  EXPECT_FALSE(unit_connected(kUnit));

  // An entry whose type or size is damaged is refused, not followed.
  make("e.raf", 100);
  RAFOLD(kUnit, path("e.raf"), ierr);
  const std::vector<std::int32_t> v = iota_ints(4, 1);
  RAFPIN(v, 4, 1, kUnit, ierr);
  RAFPIN(v, 4, 2, kUnit, ierr);
  RAFCLS(kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const std::int32_t bad_type = 9;
  put_bytes("e.raf", 2 * 512 + 4, &bad_type, 4);  // entry 1, type
  const std::int32_t huge = 1000000;
  put_bytes("e.raf", 2 * 512 + 24, &huge, 4);  // entry 2, elements reserved
  RAFOLD(kUnit, path("e.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  RAFPIN(v, 4, 1, kUnit, ierr);
  EXPECT_EQ(ierr, 1032);
  RAFPIN(v, 4, 2, kUnit, ierr);
  EXPECT_EQ(ierr, 1031);
  RAFPIN(v, 4, 3, kUnit, ierr);  // a sound entry still works
  EXPECT_EQ(ierr, 0);
  std::vector<std::int32_t> shorter(2);
  RAFPIN(shorter, 4, 4, kUnit, ierr);  // the caller's array holds fewer than N
  EXPECT_EQ(ierr, 1045);
  RafEntry e;
  raf_entry(4, kUnit, e, ierr);
  EXPECT_EQ(e.address, 0);
}

TEST_F(RafFile, FilesOfTheOtherByteOrderAreReadNotWritten) {
  make("m.raf", 100);
  int ierr = 0;
  RAFOLD(kUnit, path("m.raf"), ierr);
  const std::vector<std::int32_t> v = {1, 256, -2, 0x01020304};
  RAFPIN(v, 4, 1, kUnit, ierr);
  RAFCLS(kUnit, ierr);
  // Turn it into a file of machine 8: key text stays, words are reversed.
  put_key("m.raf", 57, "   8");
  std::vector<unsigned char> b = bytes("m.raf");
  auto swap_words = [&](std::size_t from, std::size_t n) {
    for (std::size_t w = 0; w < n; ++w) std::reverse(&b[from + 4 * w], &b[from + 4 * w + 4]);
  };
  swap_words(2 * 512, 256);  // table block 1
  swap_words(6 * 512, 4);    // array 1 at record 7
  put_bytes("m.raf", 0, b.data(), b.size());

  RAFOLD(kUnit, path("m.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> back(4);
  raf_read_int(back, 4, 1, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(back, v);
  RAFPIN(v, 4, 2, kUnit, ierr);
  EXPECT_EQ(ierr, 1071);
  RAFCLS(kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(unit_connected(kUnit));

  put_key("m.raf", 57, "  15");  // same byte order, another computer
  RAFOLD(kUnit, path("m.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  RAFPIN(v, 4, 2, kUnit, ierr);
  EXPECT_EQ(ierr, 1071);
}

TEST_F(RafFile, RevisionZeroFilesAreConverted) {
  make("r.raf", 256);  // four table blocks, m = 3
  put_key("r.raf", 9, "   0   0");
  // Revision 0 kept entry 64 of block k at entry 64 of block k + 1.
  const std::int32_t marker[4] = {41, 1, 0, 0};
  put_bytes("r.raf", (2 + 2) * 512 + 252 * 4, marker, 16);  // block 2, entry 64
  int ierr = 0;
  RAFOLD(kUnit, path("r.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  RAFCLS(kUnit, ierr);
  EXPECT_EQ(word("r.raf", 4, 125), 41);  // block 1, entry 64
  EXPECT_EQ(key("r.raf", 9, 8), "   2   1");
  EXPECT_EQ(key("r.raf", 169, 8), "     512");
}

}  // namespace
}  // namespace tendra::raf_file_test
