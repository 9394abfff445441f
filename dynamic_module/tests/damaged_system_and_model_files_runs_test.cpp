// Whole MURVAL runs (the bundled eigenvalue analysis and the regular-wave
// data check, after kavrin and losteg) on a system file or model database
// whose control data are not those of an array database or that are cut
// short before their arrays: each ends with that file's exit code and a
// line naming it, found where the run restores the system, and every file
// the run reads keeps its bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::damaged_system_and_model_files_runs_test {
namespace {

namespace fs = std::filesystem;

constexpr int kModelDatabase = 3, kSystemFile = 4;

TEST(DamagedSystemAndModelFiles, EachEndsWithItsFilesCodeAndALineNamingIt) {
  const CatenaryStatics& statics = CatenaryStatics::get();
  ASSERT_EQ(statics.losteg_exit(), 0);
  const auto words = [](std::string_view leaf, int k, std::int32_t value) {
    return [leaf, k, value](const TempDir& d) {
      MurvalDatabaseWords w(d.path(leaf));
      w.word(k) = value;
      w.save();
    };
  };
  const auto cut = [](std::string_view leaf, std::uintmax_t bytes) {
    return [leaf, bytes](const TempDir& d) { fs::resize_file(d.path(leaf), bytes); };
  };
  struct Case {
    std::string_view what;
    std::string_view input;  // of the examples
    std::function<void(const TempDir&)> damage;
    int exit_code;
    std::string message;
  };
  const std::string no_control = "NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START";
  const std::string cut_short = "ARRAYS BEYOND THE END OF THE FILE (CUT SHORT)";
  const Case cases[] = {
      {"a system file whose control data are 5 words", "catenary_riser_eigen.inp",
       words("sys.db", 2, 5), kSystemFile, "   DAMAGED DATABASE sys.db: " + no_control},
      {"a system file whose highest array is 5", "catenary_riser_eigen.inp",
       words("sys.db", 6, 5), kSystemFile, "   DAMAGED DATABASE sys.db: " + no_control},
      {"an empty system file", "catenary_riser_regular.inp", cut("sys.db", 0), kSystemFile,
       "   DAMAGED DATABASE sys.db: " + no_control},
      {"a system file cut short", "catenary_riser_regular.inp", cut("sys.db", 600'000),
       kSystemFile, "   DAMAGED DATABASE sys.db: " + cut_short},
      {"a model database cut short", "catenary_riser_regular.inp", cut("job.db", 300'000),
       kModelDatabase, "   DAMAGED DATABASE job.db: " + cut_short},
      {"an empty model database", "catenary_riser_eigen.inp", cut("job.db", 0), kModelDatabase,
       "   DAMAGED DATABASE job.db: " + cut_short},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("murval_damaged_file");
    std::ofstream(dir.path("job.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/" + std::string(c.input));
    fs::copy_file(statics.model(), dir.path("job.db"));
    fs::copy_file(statics.system(), dir.path("sys.db"));
    c.damage(dir);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
    }
    EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                                 {"job.inp", "job.prt", "job.db", "sys.db", "dmp.db", "irr.ffi",
                                  "dyn.ffi", "job.raf"},
                                 "terminal.txt"),
              c.exit_code)
        << murval_read_file(dir.path("terminal.txt"));
    bool found = false;
    for (const std::string& l : murval_lines_of(murval_read_file(dir.path("job.prt")))) {
      found = found || l == c.message;
    }
    EXPECT_TRUE(found) << murval_read_file(dir.path("job.prt"));
    for (const auto& [path, bytes] : before) EXPECT_EQ(murval_read_file(path), bytes) << path;
  }
}

}  // namespace
}  // namespace tendra::test::damaged_system_and_model_files_runs_test
