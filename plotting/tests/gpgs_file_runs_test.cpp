// ZINDEL's OPEN-GPGS-FILE with a quoted name, as whole runs: the name of a
// file that holds data and is no pseudo-file (analysis results, a binary
// file) is refused with its line and a failing exit code, and the file
// keeps its bytes; a pseudo-file of the name, or an empty file, is made a
// new pseudo-file, which the unquoted name then opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/tests/temp_dir.h"
#include "plotting/tests/ar_cable_plot_runs.h"

namespace tendra::test::gpgs_file_runs_test {
namespace {

using ar_cable_plot_runs::read_whole;
using ar_cable_plot_runs::run_in;
using ar_cable_plot_runs::write_whole;

struct ZindelRun {
  int exit_code = -1;
  std::string transcript;
};

// zindel in `dir` on the commands `script` (written to script.in there).
ZindelRun run_zindel(const TempDir& dir, const std::string& script) {
  write_whole(dir.path("script.in"), script);
  const std::string command =
      "env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" TENDRA_ZINDEL_HOME
      "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' '" TENDRA_ZINDEL_EXE
      "' < script.in > transcript.out 2>&1";
  ZindelRun run;
  run.exit_code = run_in(dir, command);
  run.transcript = read_whole(dir.path("transcript.out"));
  return run;
}

TEST(GpgsFileRuns, AQuotedNameReplacesOnlyAPseudoFile) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case kept[] = {
      {"results.dat", "   1.0   2.0   3.0\n   4.0   5.0   6.0\n"},
      {"dump.db", std::string("\x01\x00\x00\x00\xff\xfe\x00\x7f", 8) + std::string(504, '\0')},
  };
  for (const Case& c : kept) {
    SCOPED_TRACE(c.name);
    const TempDir dir("zindel_gpgs_kept");
    write_whole(dir.path(c.name), c.bytes);
    const ZindelRun run =
        run_zindel(dir, std::string("OPEN-GPGS-FILE \"") + c.name + "\"\nLIST-OPEN-FILES\nSTOP\n");
    EXPECT_NE(run.exit_code, 0) << run.transcript;
    EXPECT_NE(run.transcript.find(std::string("    ") + c.name +
                                  " IS NO GPGS PSEUDO-FILE: IT IS NOT REPLACED BY A NEW ONE"),
              std::string::npos)
        << run.transcript;
    EXPECT_NE(run.transcript.find("    LABELING PSEUDO-FILE FAILED "), std::string::npos);
    EXPECT_EQ(read_whole(dir.path(c.name)), c.bytes);
    // The table keeps the pseudo-file unconnected.
    EXPECT_NE(run.transcript.find(" GPGS pseudo file ...... NOT CONNECTED"), std::string::npos)
        << run.transcript;
  }

  // A pseudo-file of the name and an empty file become new pseudo-files.
  const TempDir dir("zindel_gpgs_replaced");
  write_whole(dir.path("empty.qdl"), "");
  const ZindelRun run = run_zindel(dir,
                                   "OPEN-GPGS-FILE \"pictures.qdl\"\nCLOSE-GPGS-FILE\n"
                                   "OPEN-GPGS-FILE \"pictures.qdl\"\nCLOSE-GPGS-FILE\n"
                                   "OPEN-GPGS-FILE pictures.qdl\nCLOSE-GPGS-FILE\n"
                                   "OPEN-GPGS-FILE \"empty.qdl\"\nCLOSE-GPGS-FILE\n"
                                   "OPEN-GPGS-FILE empty.qdl\nSTOP\n");
  EXPECT_EQ(run.exit_code, 0) << run.transcript;
  EXPECT_EQ(run.transcript.find("IS NO GPGS PSEUDO-FILE"), std::string::npos) << run.transcript;
  EXPECT_GT(std::filesystem::file_size(dir.path("empty.qdl")), 0u);
}

}  // namespace
}  // namespace tendra::test::gpgs_file_runs_test
