// Whole MURVAL runs (after kavrin and losteg) of the bundled irregular-sea
// analysis, cut to 10 s, that take their waves and vessel motions from the
// irregular-sea file an earlier run generated (IRWAV and IRMOT OLD), the
// file damaged: a key its reader refuses, an entry of its table past its
// records, a kinematics block or a motion series that holds a value that is
// not a number, a kinematics block of zeros (a still sea in a sea state of
// 4 m). Each is refused where
// the file is read with the exit code of a damaged file and a line naming
// it, and the files the run reads keep their bytes. A wave-frequency series
// of more steps than the series arrays can count is an input error naming
// the steps of group D4.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::damaged_irregular_sea_file_runs_test {
namespace {

namespace fs = std::filesystem;

constexpr int kDamagedFile = 4, kInputError = 1;

const std::vector<std::string> kNames = {"job.inp", "job.prt", "job.db",  "sys.db",
                                         "dmp.db",  "irr.ffi", "dyn.ffi", "job.raf"};

std::string irregular_input(std::string_view data) {
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp"),
      {{"  1      300.0  0.1   NEW    NEW ", "  1      10.0  0.1   " + std::string(data) + " "}});
}

// The run on the file generated before: the wave procedure group belongs
// to new wave data only.
std::string old_data_input() {
  std::string text = irregular_input("OLD    OLD");
  const std::size_t from = text.find("IRREGULAR WAVE PROCEDURE\n");
  const std::size_t to = text.find("IRREGULAR TIME PARAMETERS\n");
  EXPECT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  if (from != std::string::npos && to != std::string::npos && from < to) {
    text.erase(from, to - from);
  }
  return text;
}

bool has_line(const std::string& text, std::string_view line) {
  for (const std::string& l : murval_lines_of(text)) {
    if (l == line) return true;
  }
  return false;
}

// Array n of the irregular-sea file: its entry in the table and its values.
struct SeaFileWords : MurvalDatabaseWords {
  using MurvalDatabaseWords::MurvalDatabaseWords;
  std::int32_t& entry(int n, int w) { return word((std::int64_t{word(3)} - 1) * 128 + 2 * (n - 1) + w); }
  void fill(int n, float value) {
    const std::int64_t at = (std::int64_t{entry(n, 1)} - 1) * 128;
    for (std::int64_t k = 1; k <= entry(n, 2); ++k) std::memcpy(&word(at + k), &value, 4);
  }
};

TEST(DamagedIrregularSeaFile, EachDamageIsRefusedWhereTheFileIsRead) {
  const CatenaryStatics& statics = CatenaryStatics::get();
  ASSERT_EQ(statics.losteg_exit(), 0);
  TempDir source("murval_irregular_source");
  std::ofstream(source.path("job.inp"), std::ios::binary) << irregular_input("NEW    NEW");
  fs::copy_file(statics.model(), source.path("job.db"));
  fs::copy_file(statics.system(), source.path("sys.db"));
  ASSERT_EQ(murval_run_program(source, TENDRA_MURVAL_EXE, kNames, "terminal.txt"), 0)
      << murval_read_file(source.path("job.prt"));
  const std::int64_t records = static_cast<std::int64_t>(fs::file_size(source.path("irr.ffi"))) / 512;
  SeaFileWords file(source.path("irr.ffi"));
  // Arrays of the file: the first vessel's surge series (7) and the
  // kinematics blocks (24 on) of the 111 nodes.
  constexpr int kSurge = 7, kFirstBlock = 24;
  const std::int64_t block_values = file.entry(kFirstBlock, 2);
  ASSERT_GT(block_values, 0);
  constexpr std::int32_t kFar = 134'217'728;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string line = "   DAMAGED DATABASE irr.ffi: ";
  struct Case {
    std::string_view what;
    std::function<void(SeaFileWords&)> damage;
    std::string message;
  };
  const Case cases[] = {
      {"a table of no arrays", [](SeaFileWords& w) { w.word(2) = 0; },
       line + "ITS KEY RECORD REFUSED BY ITS READER (STATUS -2)"},
      {"a key written for another unit", [](SeaFileWords& w) { w.word(10) = 99; },
       line + "KEY(10) 99: NOT ITS UNIT 12"},
      {"a kinematics block far past the file", [](SeaFileWords& w) { w.entry(kFirstBlock + 1, 1) = kFar; },
       line + "ARRAY 25 OF " + std::to_string(block_values) + " ELEMENTS AT RECORDS " +
           std::to_string(kFar) + " TO " + std::to_string(kFar + (block_values + 127) / 128 - 1) +
           ", NOT BEFORE KEY(7) " + std::to_string(records + 1) + " ON " + std::to_string(records) +
           " RECORDS"},
      {"a kinematics block of NaN", [nan](SeaFileWords& w) { w.fill(kFirstBlock, nan); },
       line + "VALUE 1 OF ARRAY 24 IS NOT A NUMBER"},
      {"a surge series of NaN", [nan](SeaFileWords& w) { w.fill(kSurge, nan); },
       line + "VALUE 1 OF ARRAY 7 IS NOT A NUMBER"},
      {"a kinematics block of zeros", [](SeaFileWords& w) { w.fill(kFirstBlock, 0.0F); },
       line + "ARRAY 24 OF " + std::to_string(block_values) + " KINEMATICS VALUES HOLDS ONLY ZEROS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("murval_irregular_damaged");
    for (const std::string_view leaf : {"job.db", "sys.db", "irr.ffi"}) {
      fs::copy_file(source.path(leaf), dir.path(leaf));
    }
    SeaFileWords damaged(dir.path("irr.ffi"));
    c.damage(damaged);
    damaged.save();
    std::ofstream(dir.path("job.inp"), std::ios::binary) << old_data_input();
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
    }
    EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE, kNames, "terminal.txt"), kDamagedFile)
        << murval_read_file(dir.path("terminal.txt"));
    const std::string print = murval_read_file(dir.path("job.prt"));
    EXPECT_TRUE(has_line(print, c.message)) << c.message << "\n" << print;
    for (const auto& [path, bytes] : before) EXPECT_EQ(murval_read_file(path), bytes) << path;
  }
  // The undamaged file serves the run.
  TempDir dir("murval_irregular_whole");
  for (const std::string_view leaf : {"job.db", "sys.db", "irr.ffi"}) {
    fs::copy_file(source.path(leaf), dir.path(leaf));
  }
  std::ofstream(dir.path("job.inp"), std::ios::binary) << old_data_input();
  EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE, kNames, "terminal.txt"), 0)
      << murval_read_file(dir.path("job.prt"));
}

// A wave-frequency series of 1e9 s at 0.5 s is 2^31 steps, more than a
// 32-bit count of its arrays' values: refused naming the steps.
TEST(DamagedIrregularSeaFile, ASeriesTooLongForItsArraysIsAnInputErrorNamingIt) {
  const CatenaryStatics& statics = CatenaryStatics::get();
  ASSERT_EQ(statics.losteg_exit(), 0);
  TempDir dir("murval_irregular_length");
  std::ofstream(dir.path("job.inp"), std::ios::binary) << murval_edited(
      irregular_input("NEW    NEW"), {{"  1      1024.0  0.5   0.5", "  1      1.0E9  0.5   0.5"}});
  fs::copy_file(statics.model(), dir.path("job.db"));
  fs::copy_file(statics.system(), dir.path("sys.db"));
  EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE, kNames, "terminal.txt"), kInputError);
  EXPECT_TRUE(has_line(murval_read_file(dir.path("job.prt")),
                       "   NO OF WF TIME STEPS ................: 2147483648 = 2 ** 31   ** ERROR "
                       "INPUT, MAX 28"))
      << murval_read_file(dir.path("job.prt"));
}

}  // namespace
}  // namespace tendra::test::damaged_irregular_sea_file_runs_test
