/*
 * Builds small time-series files in a temporary directory, damages some of them, and checks what
 * the open, size, read, close and inquiry routines return and print. TsfWriter lays a file out in
 * 128-word records, sample_version fills it with values computed from their index, and the
 * TimeSeries fixture resets the reader's process-wide cache around each test. A typical test
 * writes a file, opens it on kUnit with OPNTSF, then calls GTSDIM or RTS, which load the key and
 * tables through TSFKEY. Messages go to unit kMsg, where UnitCapture collects them for comparison
 * line by line; a message unit of 0 keeps the routines silent.
 */
#include "database/time_series.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::time_series_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kUnit = 28;
constexpr int kMsg = 83;

// One version of a series as the file holds it.
struct Version {
  // Only the length of part A is stored here: the writer fills it with the word 77, and RTS skips
  // over it without reading it.
  int part_a = 5;
  std::vector<std::int32_t> part_b;
  std::vector<std::int32_t> header;
  std::vector<float> samples;
};

// Writes a time-series file record by record: key in record 1, directory,
// one version table per series, then the parts of each version, every
// structure on whole records.
class TsfWriter {
 public:
  // The defaults match the kind and version words the reader compares with the key, so tests pass
  // other strings to get a file that is refused.
  explicit TsfWriter(std::string kind = "TSF ", std::string version = " 2.1")
      : kind_(std::move(kind)), version_(std::move(version)) {}

  // Both numbers count from 1, and adding the same pair again replaces the earlier version. Series
  // may go up to 512 and versions up to 102, the sizes of the directory and the version table in
  // write().
  void add(int series, int ver, Version v) { series_[series][ver] = std::move(v); }

  // Assembles the whole file in memory and writes it at the end, because the tables hold record
  // numbers that are known only after the parts are placed. Without a directory, key word 0 is 0
  // and records 2 to 5 stay zero, while the series data still goes to its usual place.
  void write(const std::string& path, bool with_directory = true) const {
    std::vector<std::int32_t> file(128, 0);
    // Copies words to a 1-based record and grows the file to whole records, so the tail of a
    // part's last record is zero. Two words at record 11 start at word 1280 and extend the file to
    // 1408 words. An empty part writes nothing.
    auto put = [&](int rec, const std::vector<std::int32_t>& words) {
      const std::size_t at = static_cast<std::size_t>(rec - 1) * 128;
      const std::size_t need = at + (words.size() + 127) / 128 * 128;
      if (file.size() < need) file.resize(need, 0);
      std::copy(words.begin(), words.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    };
    auto records = [](std::size_t n) { return static_cast<int>((n + 127) / 128); };
    std::vector<std::int32_t> key(25, 0);
    // Word 0 of the key is the first record of the directory, and 0 tells the reader that there is
    // none.
    key[0] = with_directory ? 2 : 0;
    key[1] = pack4(kind_);
    key[2] = pack4(version_);
    put(1, key);
    std::vector<std::int32_t> dir(512, 0);
    // The directory takes records 2 to 5, so the first version table starts at record 6 and, at
    // four records, the first version's parts start at record 10. Several tests rely on these
    // numbers when they patch bytes on disk.
    int next = 2 + records(512);
    for (const auto& [s, versions] : series_) {
      // The directory gives the first record of each series' version table; entries left at 0 mean
      // that the series is absent.
      dir[static_cast<std::size_t>(s - 1)] = next;
      std::vector<std::int32_t> table(510, 0);
      const int table_rec = next;
      next += records(510);
      for (const auto& [ver, v] : versions) {
        // Each version owns five words: its first record, then the lengths in words of its four
        // parts. Version 102 starts at word 505 and ends at word 509, the last one of the table.
        std::int32_t* e = &table[static_cast<std::size_t>(5 * (ver - 1))];
        e[0] = next;
        e[1] = v.part_a;
        e[2] = static_cast<std::int32_t>(v.part_b.size());
        e[3] = static_cast<std::int32_t>(v.header.size());
        e[4] = static_cast<std::int32_t>(v.samples.size());
        put(next, std::vector<std::int32_t>(static_cast<std::size_t>(v.part_a), 77));
        next += records(static_cast<std::size_t>(v.part_a));
        put(next, v.part_b);
        next += records(v.part_b.size());
        put(next, v.header);
        next += records(v.header.size());
        std::vector<std::int32_t> s_words(v.samples.size());
        // Copies the bit patterns of the floats, since the file holds plain 32-bit words and the
        // reader puts them back without conversion.
        std::memcpy(s_words.data(), v.samples.data(), 4 * v.samples.size());
        put(next, s_words);
        next += records(v.samples.size());
      }
      // The table's records were reserved before the parts were placed, so it can be written now
      // that its entries are filled in.
      put(table_rec, table);
    }
    if (with_directory) put(2, dir);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(file.data()),
            static_cast<std::streamsize>(4 * file.size()));
  }

 private:
  std::string kind_;
  std::string version_;
  std::map<int, std::map<int, Version>> series_;
};

// Each value follows from its 1-based index, so a test can tell a shifted read from a right one:
// header word 3 is 103, sample 200 is 50.0 and sample 300 is 75.0. The first word of part B
// carries the bits of dt, which RTS hands back.
Version sample_version(int n_header, int n_samples, float dt) {
  Version v;
  v.part_b = {std::bit_cast<std::int32_t>(dt), 12345};
  for (int k = 1; k <= n_header; ++k) v.header.push_back(100 + k);
  for (int k = 1; k <= n_samples; ++k) v.samples.push_back(0.25f * static_cast<float>(k));
  return v;
}

class TimeSeries : public ::testing::Test {
 protected:
  // The reader keeps its current file and tables in process-wide state, so a test must not start
  // with those of the one before.
  void SetUp() override { time_series_reset(); }
  void TearDown() override {
    time_series_reset();
    // Resetting the reader does not close anything, so the unit layer is reset as well.
    units_reset();
  }
  std::string path(const std::string& leaf) const { return tmp_.path(leaf); }

  // A file with series 12 (version 3: header 3, 200 samples) and series 512
  // (version 102: header 1, 1 sample), opened on kUnit.
  void open_standard(const std::string& leaf = "waves.ts") {
    // The two series cover an ordinary case and the far corner of both tables: 512 is the last
    // directory word and 102 the last version entry.
    TsfWriter w;
    w.add(12, 3, sample_version(3, 200, 0.1f));
    w.add(512, 102, sample_version(1, 1, 0.5f));
    w.write(path(leaf));
    // The trailing blanks act as a fixed-length name field; OPNTSF strips them before opening and
    // writes the full name back into a field of the same length.
    std::string name = path(leaf) + std::string(40, ' ');
    int ierr = 0;
    OPNTSF(kUnit, name, kOpenReadOnly, kMsg, ierr);
    ASSERT_EQ(ierr, 0);
  }

  TempDir tmp_{"tsf"};
};

TEST_F(TimeSeries, ReadsASeriesVersionBack) {
  const std::string leaf = "waves.ts";
  TsfWriter w;
  w.add(12, 3, sample_version(3, 200, 0.1f));
  w.write(path(leaf));
  // A relative name with blanks on both sides goes in, and the absolute name comes back
  // left-aligned in the same field. The 300 blanks leave room for the longer name, which would
  // otherwise not be written back.
  std::string name = "  " + std::string(fs::relative(path(leaf)).string()) + std::string(300, ' ');
  int ierr = 0;
  OPNTSF(kUnit, name, kOpenReadOnly, kMsg, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(name.substr(0, path(leaf).size() + 1), path(leaf) + " ");  // the full name

  int nhead = 0;
  int nts = 0;
  GTSDIM(kUnit, 12, 3, nhead, nts, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nhead, 3);
  EXPECT_EQ(nts, 200);

  // The array is larger than the stored header, and the -1 filling shows that RTS writes three
  // words and no more, although the header occupies a whole record.
  std::vector<std::int32_t> head(10, -1);
  std::vector<float> ts(200);
  float dt = 0;
  // NHEAD and NTS pass the available room in and the number of elements out, so they have to be
  // set again before each RTS call.
  nhead = 10;
  nts = 200;
  RTS(kUnit, 12, 3, nhead, nts, dt, head, ts, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(dt, 0.1f);
  EXPECT_EQ(nhead, 3);
  EXPECT_EQ(nts, 200);
  EXPECT_EQ(head[2], 103);
  EXPECT_EQ(head[3], -1);
  EXPECT_EQ(ts[0], 0.25f);
  EXPECT_EQ(ts[199], 50.0f);
  CLSTSF(kUnit, 1, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(unit_connected(kUnit));
}

TEST_F(TimeSeries, SeriesAndVersionBounds) {
  UnitCapture out(kMsg);
  open_standard();
  int nhead = 0;
  int nts = 0;
  int ierr = 0;
  // Series 512 with version 102 is the highest pair accepted; the calls below go one past each
  // limit, and one uses series 0.
  GTSDIM(kUnit, 512, 102, nhead, nts, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nts, 1);
  GTSDIM(kUnit, 513, 1, nhead, nts, kMsg, ierr);
  EXPECT_EQ(ierr, -3);
  GTSDIM(kUnit, 12, 103, nhead, nts, kMsg, ierr);
  EXPECT_EQ(ierr, -4);
  std::vector<std::int32_t> head(1);
  std::vector<float> ts(1);
  float dt = 0;
  // RTS zeroes its counts when a number is out of range, while GTSDIM leaves them as they were.
  RTS(kUnit, 0, 1, nhead, nts, dt, head, ts, kMsg, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(nhead, 0);
  // The expected texts hold the full path, but the reader keeps names in a field of 64 characters,
  // so the temporary path has to fit in it.
  const std::string name = path("waves.ts");
  EXPECT_EQ(
      out.lines(),
      (Lines{"", " *** ERROR *** KOLVETS.LIBRARY routine: -GTSDIM-", " File name....: " + name,
             " File unit....:    28", " Illegal timeseries number..:   513", "", "",
             " *** ERROR *** KOLVETS.LIBRARY routine: -GTSDIM-", " File name....: " + name,
             " File unit....:    28", " Timeseries number.......:    12",
             " Illegal version number..:   103", "", "",
             " *** ERROR *** KOLVETS.LIBRARY routine: -RTS-", " File name..............: " + name,
             " File number............:    28", " Illegal series number..:     0", ""}));
}

TEST_F(TimeSeries, WarningsForAbsentSeriesAndVersionsAndAShortHeader) {
  UnitCapture out(kMsg);
  open_standard();
  const std::string name = path("waves.ts");
  // The value 7 belongs to no stored length, which makes an unwanted change of the counts visible.
  int nhead = 7;
  int nts = 7;
  int ierr = 0;
  GTSDIM(kUnit, 11, 3, nhead, nts, kMsg, ierr);
  EXPECT_EQ(ierr, 2);
  GTSDIM(kUnit, 12, 4, nhead, nts, kMsg, ierr);
  EXPECT_EQ(ierr, 3);
  EXPECT_EQ(nhead, 7);  // left alone after a warning
  std::vector<std::int32_t> head(2);
  std::vector<float> ts(200);
  float dt = 0;
  // Room for two of the three header words: RTS returns the first two with warning 4 and still
  // delivers all 200 samples.
  nhead = 2;
  nts = 200;
  RTS(kUnit, 12, 3, nhead, nts, dt, head, ts, kMsg, ierr);
  EXPECT_EQ(ierr, 4);
  EXPECT_EQ(nhead, 2);
  EXPECT_EQ(nts, 200);
  EXPECT_EQ(head, (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(ts[1], 0.5f);
  nhead = 2;
  nts = 200;
  // An absent version sets both counts to 0 in RTS, unlike GTSDIM above.
  RTS(kUnit, 12, 9, nhead, nts, dt, head, ts, kMsg, ierr);
  EXPECT_EQ(ierr, 3);
  EXPECT_EQ(nts, 0);
  EXPECT_EQ(out.lines(), (Lines{"",
                                " === WARNING === KOLVETS.LIBRARY routine: -GTSDIM-",
                                " File " + name + " does not contain time series number:   11",
                                "",
                                "",
                                " === WARNING === KOLVETS.LIBRARY routine: -GTSDIM-",
                                " File " + name + ":Time series number.......:   12",
                                " have no version number...:    4",
                                "",
                                "",
                                " === WARNING === KOLVETS.LIBRARY routine: -RTS-",
                                " File:" + name,
                                " Time Series number.version :   12.03",
                                " Time Series header exceeds current array",
                                " Number of elements returned:    2",
                                " Number of elements present :    3",
                                "",
                                "",
                                " === WARNING === KOLVETS.LIBRARY routine: -RTS-",
                                " File " + name,
                                " Time Series number.......:   12",
                                " have no version number...:    9",
                                ""}));
}

TEST_F(TimeSeries, TooFewSamplesOfRoomReadsNothing) {
  open_standard();
  std::vector<std::int32_t> head(3);
  std::vector<float> ts(199, -1.0f);
  float dt = 0;
  int nhead = 3;
  // With room for 199 of 200 samples RTS returns -7, puts the needed size 200 in NTS and leaves
  // the sample array alone. The header and dt have been read by then; just the samples are held
  // back.
  int nts = 199;
  int ierr = 0;
  RTS(kUnit, 12, 3, nhead, nts, dt, head, ts, 0, ierr);
  EXPECT_EQ(ierr, -7);
  EXPECT_EQ(nts, 200);
  EXPECT_EQ(ts[0], -1.0f);
}

TEST_F(TimeSeries, TablesAreCachedPerUnitAndSeries) {
  open_standard();
  std::vector<std::int32_t> head(3);
  std::vector<float> ts(200);
  float dt = 0;
  int nhead = 3;
  int nts = 200;
  int ierr = 0;
  RTS(kUnit, 12, 3, nhead, nts, dt, head, ts, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // Clear series 12's version table on disk: the second read of the same
  // series still uses the cached table, a switch of series reloads it.
  {
    std::fstream f(path("waves.ts"), std::ios::binary | std::ios::in | std::ios::out);
    // Series 12 comes first in the file, so its version table fills records 6 to 9, which start at
    // byte 5 * 512. The inner scope closes the stream, so the zeros are in the file before the
    // next read.
    f.seekp(5 * 512);
    const std::vector<char> zero(4 * 512, 0);
    f.write(zero.data(), static_cast<std::streamsize>(zero.size()));
  }
  nhead = 3;
  nts = 200;
  // Header and samples are read from disk again, but their record numbers come from the cached
  // table, so the read succeeds.
  RTS(kUnit, 12, 3, nhead, nts, dt, head, ts, 0, ierr);
  EXPECT_EQ(ierr, 0);
  GTSDIM(kUnit, 512, 102, nhead, nts, 0, ierr);
  EXPECT_EQ(ierr, 0);
  // Series 512 has replaced the cached table, so this call loads the zeroed one; a first record of
  // 0 means an absent version, hence warning 3.
  GTSDIM(kUnit, 12, 3, nhead, nts, 0, ierr);
  EXPECT_EQ(ierr, 3);
}

TEST_F(TimeSeries, FilesThatAreNoTimeSeriesFiles) {
  // `code` is what TSFKEY itself returns, and `report` holds the first lines printed. GTSDIM turns
  // each of these failures into -1, so the code is checked by a direct call.
  struct Case {
    std::string what;
    TsfWriter writer;
    bool directory;
    int code;
    Lines report;
  };
  const std::string name = path("x.ts");
  std::vector<Case> cases;
  cases.push_back(
      {"another version", TsfWriter("TSF ", " 2.0"), true, -2,
       Lines{" *** ERROR *** KOLVETS.LIBRARY routine: -TSFVER-", " File version conflict",
             " File name: " + name, " File unit:   28", " File created as version:TSF  2.0",
             " Current file version is:TSF  2.1"}});
  cases.push_back({"another kind", TsfWriter("ABC ", " 2.1"), true, -1,
                   Lines{" *** ERROR *** KOLVETS.LIBRARY routine: -TSFVER-",
                         " The current file is not initialized as a KOLVETS.TSFile",
                         " File name: " + name, " File unit:   28"}});
  cases.push_back({"no directory", TsfWriter(), false, -1,
                   Lines{" *** ERROR *** KOLVETS.LIBRARY routine: -TSFKEY-",
                         " The current file is probably not initialized as a KOLVETS.TSFile",
                         " File name: " + name, " File unit:   28"}});
  for (Case& c : cases) {
    UnitCapture out(kMsg);
    c.writer.add(1, 1, sample_version(1, 1, 1.0f));
    c.writer.write(name, c.directory);
    std::string field = name + "  ";
    int ierr = 0;
    OPNTSF(kUnit, field, kOpenReadOnly, kMsg, ierr);
    // Opening succeeds for all three files because OPNTSF does not look at the key; the first call
    // that needs the tables finds the problem.
    ASSERT_EQ(ierr, 0) << c.what;
    int nhead = 5;
    int nts = 5;
    GTSDIM(kUnit, 1, 1, nhead, nts, kMsg, ierr);
    EXPECT_EQ(ierr, -1) << c.what;
    EXPECT_EQ(nts, 0) << c.what;
    Lines expect = c.report;
    for (std::string& l : expect) {
      // The reader prints this line with the name filled up to 64 characters, after a label of 12.
      if (l.rfind(" File name: ", 0) == 0) l.resize(12 + 64, ' ');
    }
    Lines got = out.lines();
    ASSERT_GE(got.size(), expect.size()) << c.what;
    // GTSDIM adds its own heading after the report of TSFKEY, so just the leading lines are
    // compared.
    got.resize(expect.size());
    EXPECT_EQ(got, expect) << c.what;
    // The failure is not cached as a file without series.
    int again = 0;
    // A cached unit would skip the key check and give 0 here. The same code as before shows that
    // the failed load dropped the unit.
    TSFKEY(kUnit, 1, 0, again);
    EXPECT_EQ(again, c.code) << c.what;
    CLSTSF(kUnit, 0, kMsg, ierr);
  }
}

TEST_F(TimeSeries, DamagedTablesAndTruncatedFilesFailCleanly) {
  TsfWriter w;
  // The file has 15 records: key 1, directory 2 to 5, table 6 to 9, parts A, B and header in 10 to
  // 12, and 300 samples in 13 to 15.
  w.add(3, 1, sample_version(2, 300, 1.0f));
  w.write(path("d.ts"));
  const std::uintmax_t size = fs::file_size(path("d.ts"));
  std::vector<std::int32_t> head(4);
  std::vector<float> ts(400);
  // Cut the file at every record boundary: reads past the end fail with the
  // transfer status, never beyond the arrays.
  for (std::uintmax_t cut = 0; cut < size; cut += 512) {
    time_series_reset();
    const std::string leaf = "cut" + std::to_string(cut) + ".ts";
    fs::copy_file(path("d.ts"), path(leaf));
    fs::resize_file(path(leaf), cut);
    std::string name = path(leaf);
    int ierr = 0;
    OPNTSF(kUnit, name, kOpenReadOnly, 0, ierr);
    ASSERT_EQ(ierr, 0);
    int nhead = 4;
    int nts = 400;
    float dt = 0;
    RTS(kUnit, 3, 1, nhead, nts, dt, head, ts, 0, ierr);
    EXPECT_LT(ierr, 0) << cut;
    EXPECT_EQ(nts, 0) << cut;
    CLSTSF(kUnit, 1, 0, ierr);
  }
  // A negative length in a version entry is refused.
  {
    std::fstream f(path("d.ts"), std::ios::binary | std::ios::in | std::ios::out);
    const std::int32_t negative = -5000;
    f.seekp(5 * 512 + 3 * 4);  // series 3's table at record 6, entry 1, header length
    f.write(reinterpret_cast<const char*>(&negative), 4);
  }
  std::string name = path("d.ts");
  int ierr = 0;
  OPNTSF(kUnit, name, kOpenReadOnly, 0, ierr);
  int nhead = 4;
  int nts = 400;
  float dt = 0;
  RTS(kUnit, 3, 1, nhead, nts, dt, head, ts, 0, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(nhead, 0);
}

// Series 3, version 1 of a 15-record file: key record 1, directory 2-5,
// version table 6-9, then parts A to D in records 10, 11, 12 and 13-15. An
// entry whose parts run past the end of the file, or past the 32-bit record
// numbers, is refused before any read.
TEST_F(TimeSeries, VersionEntriesPointingPastTheFileAreRefused) {
  // The largest 32-bit value; rounding such a length up to whole records needs more than 32 bits,
  // which these cases exercise.
  constexpr std::int32_t kTop = 2147483647;
  struct Case {
    const char* what;
    int word;  // of the version entry, 1 to 5
    std::int32_t value;
    int ierr;
  };
  // The intact entry is 10, 5, 2, 2, 300 and ends at record 10 + 1 + 1 + 1 + 3 - 1 = 15. Starting
  // at 11 gives 16, one past the file. 385 samples need four records and also end at 16, while 384
  // fill three records exactly and pass.
  const Case cases[] = {
      {"first record near 2.1e9", 1, 2147483000, -1},
      {"first record at the top", 1, kTop, -1},
      {"first record one too far", 1, 11, -1},
      {"part A of 2^31 - 1 words", 2, kTop, -1},
      {"part B above 2^31 - 128 words", 3, kTop - 100, -1},
      {"header of 2^31 - 1 words", 4, kTop, -1},
      {"2^31 - 1 samples", 5, kTop, -1},
      {"samples into a record the file lacks", 5, 385, -1},
      {"samples filling the last record", 5, 384, 0},
  };
  TsfWriter w;
  w.add(3, 1, sample_version(2, 300, 1.0f));
  w.write(path("good.ts"));
  ASSERT_EQ(fs::file_size(path("good.ts")), 15u * 512);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time_series_reset();
    // Disconnects the unit left by the previous case before its file is removed and copied afresh.
    units_reset();
    const std::string leaf = path("spoilt.ts");
    fs::remove(leaf);
    fs::copy_file(path("good.ts"), leaf);
    {
      std::fstream f(leaf, std::ios::binary | std::ios::in | std::ios::out);
      // The version table starts at record 6, and the entry of version 1 is its first five words,
      // so word 4 lies 12 bytes into the table.
      f.seekp(5 * 512 + 4 * (c.word - 1));
      f.write(reinterpret_cast<const char*>(&c.value), 4);
    }
    std::string name = leaf;
    int ierr = 0;
    OPNTSF(kUnit, name, kOpenReadOnly, 0, ierr);
    ASSERT_EQ(ierr, 0);
    UnitCapture out(kMsg);
    // Values that the file cannot hold, so that zeros after a refusal must come from GTSDIM.
    int nhead = -5;
    int nts = -5;
    GTSDIM(kUnit, 3, 1, nhead, nts, kMsg, ierr);
    EXPECT_EQ(ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(nhead, 0);
      EXPECT_EQ(nts, 0);
      EXPECT_EQ(out.lines(),
                (Lines{"", " *** ERROR *** KOLVETS.LIBRARY routine: -GTSDIM-", " File " + leaf,
                       " Damaged version table, time series number:    3", ""}));
    }
    std::vector<std::int32_t> head(4, -9);
    std::vector<float> ts(400, -9.0f);
    nhead = 4;
    nts = 400;
    float dt = -9.0f;
    RTS(kUnit, 3, 1, nhead, nts, dt, head, ts, 0, ierr);
    EXPECT_EQ(ierr, c.ierr);
    if (c.ierr != 0) {
      EXPECT_EQ(nhead, 0);
      EXPECT_EQ(nts, 0);
      // The arrays keep their filling, which shows that the entry was refused before any transfer
      // into them.
      EXPECT_EQ(head, std::vector<std::int32_t>(4, -9));
      EXPECT_EQ(ts[0], -9.0f);
    } else {
      EXPECT_EQ(nts, c.value);
      EXPECT_EQ(ts[299], 75.0f);
      // Samples 301 to 384 are the zero padding of the last record, taken as data because the
      // changed entry counts them.
      EXPECT_EQ(ts[300], 0.0f);
    }
    CLSTSF(kUnit, 1, 0, ierr);
  }
}

TEST_F(TimeSeries, AnEmptyFileFailsAtItsKeyRecord) {
  // Opening an empty file works; the failure appears when TSFKEY tries record 1.
  std::ofstream(path("empty.ts")).close();
  std::string name = path("empty.ts");
  int ierr = 0;
  OPNTSF(kUnit, name, kOpenReadOnly, 0, ierr);
  ASSERT_EQ(ierr, 0);
  UnitCapture out(kMsg);
  TSFKEY(kUnit, 1, kMsg, ierr);
  // TSFKEY returns ten times the transfer status, which keeps it apart from its own small codes:
  // status -5008 becomes -50080.
  EXPECT_EQ(ierr, -10 * kIoPastEnd);
  std::string shown = " File name: " + name;
  shown.resize(12 + 64, ' ');
  // Two reports follow each other: the one for a file without a usable key, then the transfer
  // report with label 920, which ends with the lines of the transfer layer.
  EXPECT_EQ(out.lines(),
            (Lines{" *** ERROR *** KOLVETS.LIBRARY routine: -TSFKEY-",
                   " The current file is probably not initialized as a KOLVETS.TSFile", shown,
                   " File unit:   28", " *** ERROR *** KOLVETS.LIBRARY routine: -TSFKEY-",
                   " Error return from VEKTA-DMS routine......: -GETREC-  at label 920", shown,
                   " File unit:  28", "", "", "", " *** ERROR DURING DATA TRANSFER TO/FROM :",
                   "     FILE UNIT   28  (AT ADDRESS     1  )",
                   "     ERROR CODE = 5008   (SYSTEM PARAMETER)"}));
}

TEST_F(TimeSeries, OpenFailuresAndOverlongNames) {
  UnitCapture out(kMsg);
  std::string name = path("missing.ts");
  int ierr = 0;
  OPNTSF(kUnit, name, kOpenOld, kMsg, ierr);
  EXPECT_EQ(ierr, -2);  // ENOENT
  // The name is refused before any open is tried. Since kOpenUnknown might create a file, the
  // check below makes sure that no file with the name cut to 255 characters appeared.
  std::string longer = path(std::string(300, 'n'));
  OPNTSF(kUnit, longer, kOpenUnknown, kMsg, ierr);
  EXPECT_EQ(ierr, -kIoNameTooLong);
  EXPECT_FALSE(fs::exists(longer.substr(0, 255)));
  // The opening lines up to the first ERROR CODE come from OPNFIL, the rest from OPNTSF. The
  // overlong name has no computer error flag line, because no system status belongs to it.
  EXPECT_EQ(out.lines(), (Lines{"",
                                "",
                                "",
                                " *** ERROR DURING OPENING OF FILE UNIT   28",
                                "     ERROR CODE =    2  (SYSTEM PARAMETER)",
                                "",
                                " *** ERROR *** KOLVETS.LIBRARY routine: -OPNTSF-",
                                " File name..........:" + name,
                                " Logical file unit..:   28",
                                " Error flag value...:   -2",
                                "",
                                " *** Computer error flag =    2",
                                "",
                                "",
                                " *** ERROR *** KOLVETS.LIBRARY routine: -OPNTSF-",
                                " File name longer than 255 characters",
                                " File name..........:" + longer,
                                " Logical file unit..:   28",
                                " Error flag value...:-5011",
                                ""}));
}

TEST_F(TimeSeries, InquiryByUnitAndByName) {
  UnitCapture out(kMsg);
  open_standard();
  int unit = kUnit;
  std::string name(300, ' ');
  std::string acc(10, ' ');
  std::string form(11, ' ');
  bool exists = false;
  bool open = false;
  int next = 0;
  int recl = 0;
  int ios = 0;
  int ierr = 0;
  GETFIF(unit, name, acc, form, exists, open, next, recl, 0, ios, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(exists && open);
  EXPECT_EQ(recl, 512);
  EXPECT_EQ(acc, "DIRECT    ");
  // A unit number outside 1 to 127 selects the inquiry by name, which then fills in the unit the
  // file is open on.
  unit = 0;
  name = path("waves.ts") + "   ";
  GETFIF(unit, name, acc, form, exists, open, next, recl, 0, ios, ierr);
  EXPECT_EQ(unit, kUnit);
  // Five characters cannot hold the full name, so the inquiry fails instead of cutting it. LOPEN
  // is already set by then, while LEXIST and the record length keep their starting values, as the
  // report below shows.
  std::string small(5, ' ');
  unit = kUnit;
  GETFIF(unit, small, acc, form, exists, open, next, recl, kMsg, ios, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(ios, kIoNameTooLong);
  unit = 0;
  std::string blank(8, ' ');
  // Neither a unit nor a name is given. The negative print unit asks for the error lines alone,
  // without the list of parameters.
  GETFIF(unit, blank, acc, form, exists, open, next, recl, -kMsg, ios, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines l = out.lines();
  // The first failure prints 5 error lines and 10 parameter lines, the second 4 error lines, which
  // makes 19.
  ASSERT_EQ(l.size(), 19u);
  EXPECT_EQ(l[0], " *** ERROR RETURN FROM ROUTINE -GETFIF-, IERR =  -2 ***");
  EXPECT_EQ(l[1], "     ERROR RETURN FROM THE -INQUIRE BY UNIT- STATEMENT:");
  EXPECT_EQ(l[4], "     SYSTEM STATUS ... IOS    = 5011");
  EXPECT_EQ(l[5], "     RETURN PARAMETERS FROM ROUTINE -GETFIF-");
  EXPECT_EQ(l[7], "     UNIT NUMBER ..... IUNIT  =    28");
  EXPECT_EQ(l[11], "     EXIST FLAG ...... LEXIST =     F");
  EXPECT_EQ(l[12], "     OPENED FLAG ..... LOPEN  =     T");
  EXPECT_EQ(l[14], "     RECORD LENGTH ... IRECL  =     0");
  EXPECT_EQ(l[15], " *** ERROR RETURN FROM ROUTINE -GETFIF-, IERR =  -1 ***");
  EXPECT_EQ(l[16], "     ILLEGAL INQUIRE TYPE SPECIFICATION:");
}

}  // namespace
}  // namespace tendra::time_series_test
