// Whole MURVAL runs (after kavrin and losteg, each in a process of its own)
// of the taut string with VIV loads from a VIV result file, whose response
// vectors the VIV response plots at the end of the run read back: with the
// file as the VIV module writes it for this model the standard deviation
// plot gives the VIV module's column, |r| / sqrt(2) of the stored response
// r at the mid node; a response vector of another length than the model's
// equations give it (a file of another model, or damaged), or one that lies
// beyond the file's records, is refused with the exit code of a damaged
// file and a line naming the file and the key.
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
#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/viv_result_file.h"

namespace tendra::test::viv_response_plot_file_runs_test {
namespace {

namespace fs = std::filesystem;

constexpr int kDamagedFile = 4;
constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kOmega = 0.02;
// The response of the mid node's transverse equation on the file.
constexpr double kResponseRe = 0.3, kResponseIm = 0.4;

// The taut string through kavrin and losteg, with a VIV result file of one
// response frequency written for its model.
class VivFiles {
 public:
  VivFiles() : dir_("viv_plot_source") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << murval_string_on_vessel(kElements);
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp");
    statics_ = murval_run_statics(dir_);
    if (statics_ != 0) return;
    const std::vector<std::int32_t> mpar = murval_system_array(path("sys.db"), 16);
    const std::vector<std::int32_t> madof = murval_system_array(path("sys.db"), 20);
    const std::vector<std::int32_t> meqn = murval_system_array(path("sys.db"), 24);
    const int nnod = mpar[0], nel = mpar[1], nsky = mpar[11];
    neq_ = mpar[10];
    VivResultContent c;
    c.vivctl[0] = nnod, c.vivctl[1] = nel, c.vivctl[9] = 2, c.vivctl[17] = 1;
    c.freq = {static_cast<float>(kOmega)};
    c.values = {0.1F};
    c.modes = {std::vector<double>(static_cast<std::size_t>(nnod), 0.0)};
    std::vector<double> load(2 * static_cast<std::size_t>(neq_), 0.0);
    std::vector<double> response = load;
    // The mid node's second dof (global Y, across the string).
    const int e = meqn[static_cast<std::size_t>(madof[static_cast<std::size_t>(kMid - 1)])];
    if (e > 0) {
      load[2 * static_cast<std::size_t>(e - 1)] = 0.5;
      response[2 * static_cast<std::size_t>(e - 1)] = kResponseRe;
      response[2 * static_cast<std::size_t>(e - 1) + 1] = kResponseIm;
    }
    c.loads = {load};
    c.responses = {response};
    c.damping = {std::vector<double>(static_cast<std::size_t>(nsky), 0.0)};
    c.added_mass = {std::vector<double>(static_cast<std::size_t>(nel), 1.0)};
    write_viv_result_file(path("viv.ffi"), c);
  }
  int statics_exit() const { return statics_; }
  int equations() const { return neq_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_;
  int statics_ = -1;
  int neq_ = 0;
};

// Two periods of the response frequency; the plots over one period.
std::string viv_input() {
  const double period = 2.0 * std::numbers::pi / kOmega;
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nVIV plots\nAnalysis run\n"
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

// The words of the VIV result file: its key (record 1) and the entry of
// key n in its table (word 1 the first record, 2 the count).
struct VivFileWords : MurvalDatabaseWords {
  using MurvalDatabaseWords::MurvalDatabaseWords;
  std::int32_t& key(int k) { return word(k); }
  std::int32_t& entry(int n, int w) {
    return word((std::int64_t{key(3)} - 1) * 128 + 2 * (n - 1) + w);
  }
};

// murval in `dir` on copies of the source's files, the VIV result file
// changed by `damage` first. The exit code.
int viv_run(const VivFiles& source, const TempDir& dir,
            const std::function<void(VivFileWords&)>& damage) {
  for (const std::string_view leaf : {"model.db", "sys.db", "viv.ffi"}) {
    fs::copy_file(source.path(leaf), dir.path(leaf));
  }
  VivFileWords file(dir.path("viv.ffi"));
  damage(file);
  file.save();
  std::ofstream(dir.path("job.inp"), std::ios::binary) << viv_input();
  return murval_run_program(dir, TENDRA_MURVAL_EXE,
                            {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                             "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                            "terminal.txt");
}

TEST(VivResponsePlotFile, TheResponseVectorsAreTheModelsOrTheFileIsRefused) {
  const VivFiles source;
  ASSERT_EQ(source.statics_exit(), 0);
  // One response frequency: key 14 its mode shape, 15 its load vector, 16
  // its response vector.
  constexpr int kResponse = 16;
  const std::int64_t records =
      static_cast<std::int64_t>(fs::file_size(source.path("viv.ffi"))) / 512;

  {
    const TempDir dir("viv_plot_whole");
    ASSERT_EQ(viv_run(source, dir, [](VivFileWords&) {}), 0)
        << murval_read_file(dir.path("job.prt"));
    bool found = false;
    for (const Block& b : parse_kurvex(murval_lines_of(murval_read_file(dir.path("job.kvx"))))) {
      if (b.matrix.find("standard deviation, line") == std::string::npos) continue;
      ASSERT_GE(b.rows.size(), static_cast<std::size_t>(kMid));
      found = true;
      EXPECT_NEAR(b.rows[kMid - 1][2], std::hypot(kResponseRe, kResponseIm) / std::sqrt(2.0), 1e-4);
    }
    EXPECT_TRUE(found);
  }

  // The line names the file by the path it was opened on.
  const std::string line = ": KEY " + std::to_string(kResponse) + " OF ";
  struct Case {
    std::string_view what;
    std::function<void(VivFileWords&)> damage;
    std::string message;
  };
  const std::string equations =
      "2 X " + std::to_string(source.equations()) + " EQUATIONS OF THE MODEL";
  constexpr std::int32_t kFar = 134'217'728;
  const Case cases[] = {
      {"a response vector of a model of five equations fewer",
       [&](VivFileWords& w) { w.entry(kResponse, 2) -= 10; },
       line + std::to_string(2 * source.equations() - 10) + " VALUES, NOT THE " +
           std::to_string(2 * source.equations()) + " OF " + equations},
      {"a response vector of 2^31 - 1 values",
       [](VivFileWords& w) { w.entry(kResponse, 2) = 2'147'483'647; },
       line + "2147483647 VALUES, NOT THE " + std::to_string(2 * source.equations()) + " OF " +
           equations},
      {"a response vector far past the file", [](VivFileWords& w) { w.entry(kResponse, 1) = kFar; },
       line + std::to_string(2 * source.equations()) + " VALUES AT RECORD " + std::to_string(kFar) +
           " BEYOND THE " + std::to_string(records) + " RECORDS OF THE FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir("viv_plot_damaged");
    EXPECT_EQ(viv_run(source, dir, c.damage), kDamagedFile)
        << murval_read_file(dir.path("terminal.txt"));
    const std::string print = murval_read_file(dir.path("job.prt"));
    bool found = false;
    const std::string wanted = "   DAMAGED DATABASE " + dir.path("viv.ffi") + c.message;
    for (const std::string& l : murval_lines_of(print)) found = found || l == wanted;
    EXPECT_TRUE(found) << wanted << "\n" << print;
  }
}

}  // namespace
}  // namespace tendra::test::viv_response_plot_file_runs_test
