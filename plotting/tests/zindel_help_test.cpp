// zindel --help says how the plotting module is started and ends at once,
// without reading a command or opening a file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "base/tests/temp_dir.h"

namespace tendra::test::zindel_help_test {
namespace {

TEST(ZindelHelp, SaysHowToStartItAndEnds) {
  TempDir dir("zindel_help");
  const std::string command = "cd '" + dir.dir().string() +
                              "' && '" TENDRA_ZINDEL_EXE "' --help < /dev/null > out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(dir.path("out.txt"));
  const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(out.find("zindel < plots.zin"), std::string::npos) << out;
  EXPECT_NE(out.find("TENDRA_HOME"), std::string::npos) << out;
  // No banner: nothing was run.
  EXPECT_EQ(out.find("Tendra-PM:"), std::string::npos) << out;
}

}  // namespace
}  // namespace tendra::test::zindel_help_test
