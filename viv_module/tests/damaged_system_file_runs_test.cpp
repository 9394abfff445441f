// Whole runs of peltos on the bundled VIV job with a damaged copy of its
// system file (after kavrin and losteg, each in a process of its own): no
// control data of an array database, cut short before its arrays, a record
// length that is not the system's own. Each ends with the exit code of a
// damaged file and a line naming the file, before any analysis, and the
// system file keeps its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::damaged_system_file_runs_test {
namespace {

using namespace viv_statics;
namespace fs = std::filesystem;

constexpr int kDamagedFile = 4;

// Word k (from 1) of the file at `path`.
struct FileWords {
  explicit FileWords(std::string p) : path(std::move(p)) {
    const std::string bytes = read_text(path);
    words.resize(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), 4 * words.size());
  }
  std::int32_t& word(std::int64_t k) { return words.at(static_cast<std::size_t>(k - 1)); }
  // Word i of array n (its first record is control word 4 NLA + n).
  std::int32_t& at(int n, int i) {
    return word((std::int64_t{word(4 * std::int64_t{word(6)} + n)} - 1) * 128 + i);
  }
  void save() const {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(words.data()),
               static_cast<std::streamsize>(4 * words.size()));
  }
  std::string path;
  std::vector<std::int32_t> words;
};

TEST(DamagedSystemFile, EachIsRefusedAsDamageOfTheSystemFile) {
  const Statics& statics = riser_statics();
  ASSERT_TRUE(statics.ran()) << statics.report();
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"control data of 5 words",
       [](const std::string& p) {
         FileWords w(p);
         w.word(2) = 5;
         w.save();
       },
       "   DAMAGED DATABASE sys.db: NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START"},
      {"an empty file", [](const std::string& p) { fs::resize_file(p, 0); },
       "   DAMAGED DATABASE sys.db: NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START"},
      {"a file cut short", [](const std::string& p) { fs::resize_file(p, 600'000); },
       "   DAMAGED DATABASE sys.db: ARRAYS BEYOND THE END OF THE FILE (CUT SHORT)"},
      {"another length of an element's real data",
       [](const std::string& p) {
         FileWords w(p);
         ++w.at(15, 6);
         w.save();
       },
       "   DAMAGED DATABASE sys.db: KEYPAR WORD 6 IS 14, NOT 13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("viv_damaged_system");
    fs::copy_file(statics.system(), dir.path("sys.db"));
    c.damage(dir.path("sys.db"));
    const std::string before = read_text(dir.path("sys.db"));
    std::ofstream(dir.path("job.inp"), std::ios::binary) << example("viv_riser_viv.inp");
    const int code = run_program(dir, TENDRA_PELTOS_EXE, {"job.inp", "job.prt", "sys.db", "viv.ffi"},
                                 "terminal.txt");
    EXPECT_EQ(code, kDamagedFile) << read_text(dir.path("terminal.txt"));
    const std::vector<std::string> lines = lines_of(read_text(dir.path("job.prt")));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
        << read_text(dir.path("job.prt"));
    EXPECT_EQ(read_text(dir.path("sys.db")), before);
  }
}

}  // namespace
}  // namespace tendra::test::damaged_system_file_runs_test
