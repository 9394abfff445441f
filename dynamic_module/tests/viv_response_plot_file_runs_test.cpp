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
#include "dynamic_module/tests/viv_string_files.h"

namespace tendra::test::viv_response_plot_file_runs_test {
namespace {

namespace fs = std::filesystem;

constexpr int kDamagedFile = 4;
// The response of the mid node's transverse equation on the file.
constexpr double kResponseRe = 0.3, kResponseIm = 0.4;

// murval in `dir` on copies of the source's files, the VIV result file
// changed by `damage` first. The exit code.
int viv_run(const VivStringFiles& source, const TempDir& dir,
            const std::function<void(VivFileWords&)>& damage) {
  viv_string_job(source, dir, damage, viv_string_input("VIV plots"));
  return viv_string_run(dir);
}

TEST(VivResponsePlotFile, TheResponseVectorsAreTheModelsOrTheFileIsRefused) {
  const VivStringFiles source("viv_plot_source", {{kResponseRe, kResponseIm}});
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
      ASSERT_GE(b.rows.size(), static_cast<std::size_t>(kVivStringMid));
      found = true;
      EXPECT_NEAR(b.rows[kVivStringMid - 1][2],
                  std::hypot(kResponseRe, kResponseIm) / std::sqrt(2.0), 1e-4);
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
