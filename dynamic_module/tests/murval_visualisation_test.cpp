// murval on the bundled irregular example with visualisation storage: the
// recording federate of the stand-in library writes the recording file of
// the run, one export per storage step.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::murval_visualisation_test {
namespace {

// A program whose virtual machine runs under AddressSanitizer needs the
// machine's own signal handlers and no leak check at its exit.
const std::string kJvmAsanOptions =
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";

std::string irregular_with(std::string_view group) {
  std::string text =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp");
  const std::size_t at = text.rfind("\nEND");
  text.replace(at, 4, "\n" + std::string(group) + "\nEND");
  // A short run: 40 seconds of the series.
  const std::size_t t = text.find("  1      1024.0  0.5   0.5");
  if (t != std::string::npos) text.replace(t, 26, "  1      40.0    0.5   0.5");
  return text;
}

TEST(MurvalVisualisation, TheRecordingHoldsEveryStorageStep) {
  const MurvalRun run(
      irregular_with("STORE VISUALIZATION RESPONSE\n0.0 1.0E6 2.0 VIS\nSTORE ALL ALL"),
      {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions});
  ASSERT_EQ(run.exit_code(), 0) << run.text("terminal.txt") << run.text("job.prt");
  // The print file job.prt has no "_": the recording is "_dynamic_vis.ldat" beside it.
  const std::string file = run.path("_dynamic_vis.ldat");
  EXPECT_TRUE(run.printed("   Visualization data is successfully written to"));
  EXPECT_TRUE(run.printed("   " + file));
  EXPECT_TRUE(run.printed("   with time step:            2.0000000"));
  const std::vector<std::string> log = murval_lines_of(run.text("_dynamic_vis.ldat"));
  ASSERT_GE(log.size(), 2U);
  EXPECT_EQ(log[1], "join \"vis-tendra\" 2.0");
  int advances = 0;
  double last = 0.0;
  for (const std::string& line : log) {
    if (line.rfind("advance ", 0) != 0) continue;
    const double t = std::stod(line.substr(8));
    EXPECT_GT(t, last) << line;
    last = t;
    ++advances;
  }
  EXPECT_GE(advances, 10);
  EXPECT_EQ(log.back(), "resign");
}

}  // namespace
}  // namespace tendra::test::murval_visualisation_test
