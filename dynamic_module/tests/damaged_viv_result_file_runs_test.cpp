// Whole MURVAL runs (after kavrin and losteg, each in a process of its own)
// of the taut string with VIV loads from a VIV result file whose counts are
// damaged: each count that sizes what MURVAL reads is checked against the
// file's records and the model before anything is allocated by it, and the
// run ends with the exit code of a damaged file it reads and a line naming
// the file; the files the run reads keep their bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/viv_result_file.h"
#include "dynamic_module/tests/viv_string_files.h"

namespace tendra::test::damaged_viv_result_file_runs_test {
namespace {

namespace fs = std::filesystem;

constexpr int kDamagedFile = 4;

TEST(DamagedVivResultFile, EachCountThatSizesTheImportIsCheckedBeforeItIsAllocated) {
  const VivStringFiles source("viv_damaged_source");
  ASSERT_EQ(source.statics_exit(), 0);
  const std::int64_t records = static_cast<std::int64_t>(fs::file_size(source.path("viv.ffi"))) / 512;
  VivFileWords file(source.path("viv.ffi"));
  const std::int64_t table_at = file.key(3), names_at = file.key(6);
  const std::int64_t ctl_at = file.entry(11, 1), load_count = file.entry(15, 2);
  ASSERT_EQ(load_count, 2 * source.equations());
  constexpr std::int32_t kLargest = 2'147'483'647, kFar = 134'217'728;
  const std::string beyond = " BEYOND THE " + std::to_string(records) + " RECORDS OF THE FILE";
  const std::string line = "   DAMAGED DATABASE viv.ffi: ";
  struct Case {
    std::string_view what;
    std::function<void(VivFileWords&)> damage;
    std::string message;
  };
  const Case cases[] = {
      {"a table at no record", [](VivFileWords& w) { w.key(3) = 0; },
       line + "THE TABLE OF KEY(2) 200000 AT KEY(3) 0" + beyond},
      {"a table of 2^31 - 1 arrays", [](VivFileWords& w) { w.key(2) = kLargest; },
       line + "THE TABLE OF KEY(2) 2147483647 AT KEY(3) " + std::to_string(table_at) + beyond},
      {"2^31 - 1 identifiers", [](VivFileWords& w) { w.key(5) = kLargest; },
       line + "THE NAMES OF KEY(5) 2147483647 AT KEY(6) " + std::to_string(names_at) + beyond},
      {"a control record of 2^31 - 1 words", [](VivFileWords& w) { w.entry(11, 2) = kLargest; },
       line + "KEY 11 OF 2147483647 VALUES AT RECORD " + std::to_string(ctl_at) + beyond},
      {"a billion response frequencies", [](VivFileWords& w) { w.value(11, 17) = 1'000'000'000; },
       line + "RESPONSE FREQUENCIES 1000000000 (WORD 17 OF KEY 11) OUTSIDE 0 TO " +
           std::to_string(source.equations()) + " EQUATIONS AND THE KEYS OF A TABLE OF 200000"},
      {"more frequencies than the file gives values",
       [](VivFileWords& w) { w.entry(12, 2) = 5; },
       line + "RESPONSE FREQUENCIES 1 (WORD 17 OF KEY 11), BUT KEY 12 OF 5 VALUES"},
      {"a load vector far past the file", [](VivFileWords& w) { w.entry(15, 1) = kFar; },
       line + "KEY 15 OF " + std::to_string(load_count) + " VALUES AT RECORD " +
           std::to_string(kFar) + beyond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("viv_damaged_run");
    viv_string_job(source, dir, c.damage, viv_string_input("VIV loads"));
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
    }
    EXPECT_EQ(viv_string_run(dir), kDamagedFile) << murval_read_file(dir.path("terminal.txt"));
    const std::string print = murval_read_file(dir.path("job.prt"));
    bool found = false;
    for (const std::string& l : murval_lines_of(print)) found = found || l == c.message;
    EXPECT_TRUE(found) << c.message << "\n" << print;
    for (const auto& [path, bytes] : before) EXPECT_EQ(murval_read_file(path), bytes) << path;
  }
}

}  // namespace
}  // namespace tendra::test::damaged_viv_result_file_runs_test
