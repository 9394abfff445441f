// Whole runs of kavrin on files and inputs that a careless or hostile user
// may give it: each run ends with its documented exit code and a message,
// and every input and earlier output keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"
#include "input_module/tests/kavrin_run.h"

namespace tendra::test::kavrin_refusals_test {
namespace {

namespace fs = std::filesystem;

constexpr int kUsable = 0;
constexpr int kUnusable = 2;
constexpr int kFatal = 1;

std::string file_text(const std::string& path) {
  return KavrinRun::read(path);
}

// `text` with the first `from` replaced by `to`; a missing `from` fails the
// test.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool has_whole_line(const std::string& text, std::string_view line) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l == line) return true;
  }
  return false;
}

struct Refusal {
  std::string_view what;
  std::string input;                            // job.inp
  std::function<void(const TempDir&)> prepare;  // more files
  std::string names;                            // standard input
  int exit_code;
  std::string_view file;  // where the message is
  std::string message;    // a whole line of it, or text within a line
};

TEST(KavrinRefusals, EachEndsWithItsCodeAndMessageAndKeepsEveryFile) {
  const std::string example = example_input();
  const auto earlier_database = [](const TempDir& d) {
    std::ofstream(d.path("old.db"), std::ios::binary) << std::string(1024, 'D');
    fs::create_symlink(d.path("job.inp"), d.path("link.db"));
  };
  const Refusal cases[] = {
      {"model database through a link to the input", example, earlier_database,
       "job.inp\njob.prt\nlink.db\n", kFatal, "terminal.txt",
       "    SAME FILE AS THE MODEL DATABASE - NOT OPENED"},
      {"print file named as an earlier database under another spelling", example, earlier_database,
       "job.inp\n./old.db\nold.db\n", kFatal, "terminal.txt",
       "    SAME FILE AS THE MODEL DATABASE - NOT OPENED"},
      {"a thousand million elements in a segment",
       replaced(example, "  1      0      0      50     250.0",
                "  1      0      0      1000000000 250.0"),
       {},
       "job.inp\njob.prt\njob.db\n",
       kUnusable,
       "job.prt",
       "*** ERROR INPUT *** NELSEG > 1E6"},
      {"print file on a full device",
       example,
       {},
       "job.inp\n/dev/full\njob.db\n",
       kFatal,
       "terminal.txt",
       " *** KAVRIN: OUTPUT TO FILE /dev/full FAILED: No space left on device"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("kavrin_refusal");
    std::ofstream(dir.path("job.inp"), std::ios::binary) << c.input;
    if (c.prepare) c.prepare(dir);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), file_text(e.path().string()));
    }
    std::ofstream(dir.path("names.txt")) << c.names;
    const std::string command = "cd '" + dir.dir().string() +
                                "' && '" TENDRA_KAVRIN_EXE "' < names.txt > terminal.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exit_code)
        << file_text(dir.path("terminal.txt"));
    const std::string where = file_text(dir.path(c.file));
    EXPECT_TRUE(has_whole_line(where, c.message) || where.find(c.message) != std::string::npos)
        << where;
    for (const auto& [path, bytes] : before) EXPECT_EQ(file_text(path), bytes) << path;
  }
}

// Input without line ends, or binary throughout, ends the run as a fatal
// error with a print file of bounded length.
TEST(KavrinRefusals, EndlessOrBinaryInputEndsTheRun) {
  for (const std::string input : {"/dev/zero", "/dev/urandom"}) {
    SCOPED_TRACE(input);
    KavrinRun run("", input + "\njob.prt\njob.db\n");
    EXPECT_NE(run.exit_code(), kUsable);
    EXPECT_LT(run.print_file().size(), 4u << 20);
  }
}

}  // namespace
}  // namespace tendra::test::kavrin_refusals_test
