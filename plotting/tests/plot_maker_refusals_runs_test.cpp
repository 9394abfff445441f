// The plot maker under bad input, as whole runs: KAVRIN and LOSTEG on the
// bundled AR cable write its static results file, and the plot maker is
// run on damaged copies of it (key, table, control record and connectivity
// words changed in place), on files that are no static results file, and
// with a plot file name that is a file the run reads (under another
// spelling, through a hard link) or is no regular file. Each is refused with
// exit code 1 and its line on standard error, before any plot file is
// written, and every file the run reads is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "plotting/tests/ar_cable_plot_runs.h"

namespace tendra::test::plot_maker_refusals_runs_test {
namespace {

constexpr std::size_t kRecordBytes = 512;

using ar_cable_plot_runs::ar_cable_statics;
using ar_cable_plot_runs::read_whole;
using ar_cable_plot_runs::run_in;
using ar_cable_plot_runs::write_whole;

// Word `word` (from 0) of record `record` (from 1) of a file's bytes.
std::int32_t word_at(const std::string& bytes, std::int64_t record, std::int64_t word) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + (record - 1) * kRecordBytes + 4 * word, 4);
  return v;
}
void set_word(std::string& bytes, std::int64_t record, std::int64_t word, std::int32_t v) {
  std::memcpy(bytes.data() + (record - 1) * kRecordBytes + 4 * word, &v, 4);
}

// The table entry of array n: its first record (k 0) or its count (k 1).
void set_table(std::string& bytes, int n, int k, std::int32_t v) {
  const std::int64_t table = word_at(bytes, 1, 2);
  const std::int64_t at = 2 * (n - 1) + k;
  set_word(bytes, table + at / 128, at % 128, v);
}
std::int32_t table_entry(const std::string& bytes, int n, int k) {
  const std::int64_t table = word_at(bytes, 1, 2);
  const std::int64_t at = 2 * (n - 1) + k;
  return word_at(bytes, table + at / 128, at % 128);
}

// KAVRIN and LOSTEG on the AR cable, once for the suite: 21 nodes, 20
// elements, 10 load steps, so the last step's coordinates are array 43.
class PlotMakerRefusals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("maker_refusals");
    status_ = ar_cable_statics(*dir_);
    static_results_ = read_whole(dir_->path("ar_sta.ffi"));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << "the static analysis of the AR cable failed"; }

  struct Run {
    int exit_code = -1;
    std::string errors;
  };
  // The plot maker in `dir` with `arguments`.
  static Run make(const TempDir& dir, const std::string& arguments) {
    Run r;
    r.exit_code =
        run_in(dir, "'" TENDRA_PLOT_MAKER_EXE "' " + arguments + " > maker.out 2> maker.err");
    r.errors = read_whole(dir.path("maker.err"));
    return r;
  }

  static TempDir* dir_;
  static int status_;
  static std::string static_results_;
};

TempDir* PlotMakerRefusals::dir_ = nullptr;
int PlotMakerRefusals::status_ = -1;
std::string PlotMakerRefusals::static_results_;

TEST_F(PlotMakerRefusals, TheExampleFileIsPlotted) {
  ASSERT_EQ(table_entry(static_results_, 43, 1), 63);  // 3 x 21 coordinates
  TempDir dir("maker_good");
  write_whole(dir.path("sta.ffi"), static_results_);
  // An older plot file of the name is replaced.
  write_whole(dir.path("out.plo"), std::string(4096, 'x'));
  const Run run = make(dir, "sta.ffi out.plo");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(read_whole(dir.path("out.plo")).substr(0, 16), std::string(16, 'x'));
  EXPECT_EQ(read_whole(dir.path("sta.ffi")), static_results_);
}

TEST_F(PlotMakerRefusals, DamagedAndForeignStaticResultsAreRefusedWithALine) {
  struct Case {
    std::string what;
    std::function<std::string(std::string)> input;
    std::string line;
  };
  std::mt19937 random(93);
  std::string noise(5000, ' ');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  const auto patched = [](auto change) {
    return [change](std::string b) {
      change(b);
      return b;
    };
  };
  const std::vector<Case> cases = {
      {"a text file", [](std::string) { return std::string("not a result file\n"); },
       "not a static results file: in.ffi"},
      {"random bytes", [&](std::string) { return noise; }, "not a static results file: in.ffi"},
      {"a table longer than the file",
       patched([](std::string& b) { set_word(b, 1, 1, 2147483647); }),
       "not a static results file: in.ffi"},
      {"a coordinate count of a billion",
       patched([](std::string& b) { set_table(b, 43, 1, 1000000000); }),
       "the static results file in.ffi is damaged: array 43 of 1000000000 elements at record " +
           std::to_string(table_entry(static_results_, 43, 0)) +
           " does not lie on its 423 records"},
      {"coordinates placed past the end",
       patched([](std::string& b) { set_table(b, 43, 0, 2147483647); }),
       "the static results file in.ffi is damaged: array 43 of 63 elements at record 2147483647 "
       "does not lie on its 423 records"},
      {"a step count past the table",
       patched([](std::string& b) { set_word(b, table_entry(b, 1, 0), 9, 2147483647); }),
       "the static results file in.ffi is damaged: 2147483647 steps in the control record, "
       "beyond its table"},
      {"a node count the coordinates do not hold",
       patched([](std::string& b) { set_word(b, table_entry(b, 1, 0), 3, 1000000000); }),
       "the static results file in.ffi is damaged: the last step's 63 coordinates, not three for "
       "each of 1000000000 nodes"},
      {"an element joining a node the step does not have",
       patched([](std::string& b) { set_word(b, table_entry(b, 6, 0), 7, 22); }),
       "the static results file in.ffi is damaged: element 4 joins node 22 of 21"},
      {"element results of no whole element",
       patched([](std::string& b) { set_table(b, 44, 1, 399); }),
       "the static results file in.ffi is damaged: the last step's 399 element results, not 20 "
       "for each element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("maker_damaged");
    const std::string input = c.input(static_results_);
    write_whole(dir.path("in.ffi"), input);
    const Run run = make(dir, "in.ffi out.plo");
    EXPECT_EQ(run.exit_code, 1) << run.errors;
    EXPECT_EQ(run.errors, "zindel_plot_maker: " + c.line + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.plo")));
    EXPECT_EQ(read_whole(dir.path("in.ffi")), input);
  }
}

TEST_F(PlotMakerRefusals, APlotFileThatTheRunReadsOrThatIsNoRegularFileIsRefused) {
  struct Case {
    std::string what, arguments, line;
  };
  const std::vector<Case> cases = {
      {"the static results file", "sta.ffi sta.ffi",
       "the plot file sta.ffi is the file sta.ffi that the run reads"},
      {"the static results file by another path", "sta.ffi ../" + std::string("RUN") + "/sta.ffi",
       "the plot file ../RUN/sta.ffi is the file sta.ffi that the run reads"},
      {"a hard link of the static results file", "sta.ffi link.ffi",
       "the plot file link.ffi is the file sta.ffi that the run reads"},
      {"a print file a request reads", "sta.ffi ar_sta.prt envelope ar_sta.prt",
       "the plot file ar_sta.prt is the file ar_sta.prt that the run reads"},
      {"a folder", "sta.ffi folder", "the plot file folder exists and is not a regular file"},
      {"a device", "sta.ffi /dev/null", "the plot file /dev/null exists and is not a regular file"},
      {"a request reading a device", "sta.ffi out.plo envelope /dev/zero",
       "/dev/zero is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("maker_output");
    write_whole(dir.path("sta.ffi"), static_results_);
    write_whole(dir.path("ar_sta.prt"), "a print file\n");
    ASSERT_EQ(::link(dir.path("sta.ffi").c_str(), dir.path("link.ffi").c_str()), 0);
    std::filesystem::create_directory(dir.path("folder"));
    std::string arguments = c.arguments;
    if (const auto at = arguments.find("RUN"); at != std::string::npos)
      arguments.replace(at, 3, dir.dir().filename().string());
    std::string line = c.line;
    if (const auto at = line.find("RUN"); at != std::string::npos)
      line.replace(at, 3, dir.dir().filename().string());
    const Run run = make(dir, arguments);
    EXPECT_EQ(run.exit_code, 1) << run.errors;
    EXPECT_EQ(run.errors, "zindel_plot_maker: " + line + "\n");
    EXPECT_EQ(read_whole(dir.path("sta.ffi")), static_results_);
    EXPECT_EQ(read_whole(dir.path("ar_sta.prt")), "a print file\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("folder")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.plo")));
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
  }
}

}  // namespace
}  // namespace tendra::test::plot_maker_refusals_runs_test
