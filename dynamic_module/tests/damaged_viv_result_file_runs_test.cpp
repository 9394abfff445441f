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

namespace tendra::test::damaged_viv_result_file_runs_test {
namespace {

namespace fs = std::filesystem;

constexpr int kDamagedFile = 4;
constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kOmega = 0.02;

// The taut string through kavrin and losteg, with a VIV result file of one
// response frequency written for its model.
class VivFiles {
 public:
  VivFiles() : dir_("viv_damaged_source") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << murval_string_on_vessel(kElements);
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp");
    statics_ = murval_run_statics(dir_);
    if (statics_ != 0) return;
    const std::vector<std::int32_t> mpar = murval_system_array(path("sys.db"), 16);
    const std::vector<std::int32_t> madof = murval_system_array(path("sys.db"), 20);
    const std::vector<std::int32_t> meqn = murval_system_array(path("sys.db"), 24);
    nnod_ = mpar[0], nel_ = mpar[1], neq_ = mpar[10], nsky_ = mpar[11];
    VivResultContent c;
    c.vivctl[0] = nnod_, c.vivctl[1] = nel_, c.vivctl[9] = 2;
    c.freq = {static_cast<float>(kOmega)};
    c.values = {0.1F};
    c.modes = {std::vector<double>(static_cast<std::size_t>(nnod_), 0.0)};
    std::vector<double> load(2 * static_cast<std::size_t>(neq_), 0.0);
    const int e = meqn[static_cast<std::size_t>(madof[static_cast<std::size_t>(kMid - 1)])];
    if (e > 0) load[2 * static_cast<std::size_t>(e - 1)] = 0.5;
    c.loads = {load};
    c.responses = c.loads;
    c.damping = {std::vector<double>(static_cast<std::size_t>(nsky_), 0.0)};
    c.added_mass = {std::vector<double>(static_cast<std::size_t>(nel_), 1.0)};
    write_viv_result_file(path("viv.ffi"), c);
  }
  int statics_exit() const { return statics_; }
  int equations() const { return neq_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_;
  int statics_ = -1;
  int nnod_ = 0, nel_ = 0, neq_ = 0, nsky_ = 0;
};

std::string viv_input() {
  const double period = 2.0 * std::numbers::pi / kOmega;
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nVIV loads\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   VIV001\n"
     << "REGULAR WAVE ANALYSIS\n  2  314  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << Line().F(period, 14, 8).str()
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n"
     << "  4.0  0.5  1.0  0.0  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
     << "TIME DOMAIN LOADING\nPELT  1  FILE  viv.ffi\nALL  0.0  280495  1.0\nEND\n";
  return in.str();
}

// The words of the VIV result file: its key (record 1), the entry of key n
// in its table (word 1 the first record, 2 the count) and word w of key n.
struct VivFileWords : MurvalDatabaseWords {
  using MurvalDatabaseWords::MurvalDatabaseWords;
  std::int32_t& key(int k) { return word(k); }
  std::int32_t& entry(int n, int w) {
    return word((std::int64_t{key(3)} - 1) * 128 + 2 * (n - 1) + w);
  }
  std::int32_t& value(int n, int w) { return word((std::int64_t{entry(n, 1)} - 1) * 128 + w); }
};

TEST(DamagedVivResultFile, EachCountThatSizesTheImportIsCheckedBeforeItIsAllocated) {
  const VivFiles source;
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
    for (const std::string_view leaf : {"model.db", "sys.db", "viv.ffi"}) {
      fs::copy_file(source.path(leaf), dir.path(leaf));
    }
    VivFileWords damaged(dir.path("viv.ffi"));
    c.damage(damaged);
    damaged.save();
    std::ofstream(dir.path("job.inp"), std::ios::binary) << viv_input();
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
    }
    EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                                 {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                  "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                 "terminal.txt"),
              kDamagedFile)
        << murval_read_file(dir.path("terminal.txt"));
    const std::string print = murval_read_file(dir.path("job.prt"));
    bool found = false;
    for (const std::string& l : murval_lines_of(print)) found = found || l == c.message;
    EXPECT_TRUE(found) << c.message << "\n" << print;
    for (const auto& [path, bytes] : before) EXPECT_EQ(murval_read_file(path), bytes) << path;
  }
}

}  // namespace
}  // namespace tendra::test::damaged_viv_result_file_runs_test
