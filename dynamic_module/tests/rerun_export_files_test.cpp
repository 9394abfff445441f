// Whole-program runs of murval on the catenary riser example that export
// the element forces: a rerun in the same folder replaces the files that
// the first run wrote, the default export name follows the print file, and
// a file of the run itself is never taken for an export file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::rerun_export_files_test {
namespace {

// The nonlinear example with the forces of line 1's first segment stored
// every step and exported in format `format`, under `name` when it is given.
std::string exporting_run(int format, const std::string& name = {}) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser_nonlinear.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  2     80      1      1", "  1     20      1      1"},
       {"  2                   1                    0              0       0           0",
        "  2                   1                    0              1       0           0"},
       {"\nEND", "\nFORCE RESPONSE STORAGE\n  1  1  " + std::to_string(format) +
                     (name.empty() ? "" : "  " + name) + "\n  1  1  ALL\nEND"}});
}

// murval in `dir` on job.inp against the catenary riser's statics, with the
// print file `print` and the dynamic results file `results`.
int murval_in(const TempDir& dir, const std::string& print, const std::string& results) {
  const CatenaryStatics& statics = CatenaryStatics::get();
  EXPECT_EQ(statics.losteg_exit(), 0);
  return murval_run_program(dir, TENDRA_MURVAL_EXE,
                            {"job.inp", print, statics.model(), statics.system(), "job_dmp.db",
                             "job_irr.ffi", results, "job.raf"},
                            "terminal.txt");
}

bool has_line(const std::string& text, const std::string& line) {
  for (const std::string& l : murval_lines_of(text)) {
    if (l == line) return true;
  }
  return false;
}

TEST(RerunExportFiles, ASecondRunInTheSameFolderReplacesTheFirstRunsExport) {
  const TempDir dir("rerun_export");
  std::ofstream(dir.path("job.inp"), std::ios::binary) << exporting_run(1);
  ASSERT_EQ(murval_in(dir, "moor.prt", "job_dyn.ffi"), 0) << murval_read_file(dir.path("moor.prt"));
  // A print file without "_" names the export after its part before the
  // extension.
  const std::string first = murval_read_file(dir.path("moor_elmfor.asc"));
  const std::string first_key = murval_read_file(dir.path("key_moor_elmfor.txt"));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(murval_lines_of(first).size(), 20u);
  for (const char* leaf : {"moor_elmfor.asc", "key_moor_elmfor.txt"}) {
    const std::string line = std::string(" EXPORT FILE OPENED: ") + leaf;
    EXPECT_TRUE(has_line(murval_read_file(dir.path("moor.prt")), line)) << leaf;
    EXPECT_TRUE(has_line(murval_read_file(dir.path("terminal.txt")), line)) << leaf;
  }

  ASSERT_EQ(murval_in(dir, "moor.prt", "job_dyn.ffi"), 0) << murval_read_file(dir.path("moor.prt"));
  EXPECT_EQ(murval_read_file(dir.path("moor_elmfor.asc")), first);
  EXPECT_EQ(murval_read_file(dir.path("key_moor_elmfor.txt")), first_key);
}

TEST(RerunExportFiles, AnExportNamedLikeAFileOfTheRunIsRefusedAndTheFileKept) {
  const TempDir dir("export_own_file");
  // The binary export "res" would be the run's own dynamic results file.
  std::ofstream(dir.path("job.inp"), std::ios::binary) << exporting_run(2, "res");
  EXPECT_NE(murval_in(dir, "job.prt", "res.bin"), 0);
  EXPECT_TRUE(has_line(murval_read_file(dir.path("job.prt")),
                       " EXPORT FILE IS ALREADY A FILE OF THIS RUN: res.bin"));
  EXPECT_GT(std::filesystem::file_size(dir.path("res.bin")), 0u);
}

}  // namespace
}  // namespace tendra::test::rerun_export_files_test
