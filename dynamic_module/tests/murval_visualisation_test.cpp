// murval on the bundled irregular example with visualisation storage: the
// recording federate of the stand-in library writes the recording file of
// the run, one export per storage step, and the node coordinates of each
// export are the static positions plus the displacements of that step on the
// dynamic result file, read back here in a second process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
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
  // A short run: 30 seconds of a series of 40.
  const std::size_t t = text.find("  1      1024.0  0.5   0.5");
  if (t != std::string::npos) text.replace(t, 26, "  1      40.0    0.5   0.5");
  return murval_edited(text, {{"  1      300.0  0.1   NEW", "  1      30.0   0.1   NEW"}});
}

TEST(MurvalVisualisation, TheRecordingHoldsEveryStorageStep) {
  const MurvalRun run(
      irregular_with("STORE VISUALIZATION RESPONSE\n0.0 1.0E6 2.0 VIS\nSTORE ALL ALL"),
      {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions});
  ASSERT_EQ(run.exit_code(), 0) << run.text("terminal.txt") << run.text("job.prt");
  // The print file job.prt has no "_": the recording is "job_dynamic_vis.ldat" beside it.
  const std::string file = run.path("job_dynamic_vis.ldat");
  EXPECT_TRUE(run.printed("   Visualization data is successfully written to"));
  EXPECT_TRUE(run.printed("   " + file));
  EXPECT_TRUE(run.printed("   with time step:            2.0000000"));
  const std::vector<std::string> log = murval_lines_of(run.text("job_dynamic_vis.ldat"));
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

// The values of attribute `attribute_handle` of the line system (object 1) that
// the recording holds for each export time: 3 the node coordinates, 4 the
// element end results.
std::map<double, std::vector<double>> recorded_values(const std::string& text,
                                                      std::string_view attribute_handle) {
  std::map<double, std::vector<double>> out;
  for (const std::string& line : murval_lines_of(text)) {
    std::istringstream in(line);
    std::string verb, object, attribute, time, type;
    int n = 0;
    in >> verb >> object >> attribute >> time >> type >> n;
    if (verb != "update" || object != "1" || attribute != attribute_handle || time == "-") {
      continue;
    }
    std::vector<double>& v = out[std::stod(time)];
    for (std::string x; in >> x;) v.push_back(std::stod(x));
  }
  return out;
}

TEST(MurvalVisualisation, RecordsTheNodeCoordinatesOfEveryExportStep) {
  // The displacements of every node of both segments stored at every step
  // of dt 0.1 s (the time-domain procedure's storage switch on).
  constexpr double kDt = 0.1;
  std::string input = irregular_with(
      "DISPLACEMENT RESPONSE STORAGE\n  1  2  0\n  1  1  ALL\n  1  2  ALL\n"
      "STORE VISUALIZATION RESPONSE\n0.0 1.0E6 2.0 VIS\nSTORE ALL ALL");
  input = murval_edited(input, {{"  2                   1                    0 ",
                                 "  2                   1                    1 "}});
  const MurvalRun run(input, {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions});
  ASSERT_EQ(run.exit_code(), 0) << run.text("terminal.txt") << run.text("job.prt");
  const std::string log = run.text("job_dynamic_vis.ldat");
  const auto recorded = recorded_values(log, "3");
  ASSERT_GE(recorded.size(), 10U);

  // The static positions the displacements are counted from.
  const std::vector<double> x0 = murval_dumped_array(run.path("job_dmp.db"), 40);
  DynamicResultFile file(run.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  const std::vector<std::int32_t> ipdyn = file.ints(1);
  const int steps = ipdyn[1], nodes = ipdyn[2], ndof = ipdyn[11];
  const std::vector<std::int32_t> stored = file.ints(6);
  // Line, segment, node of the segment and node of the model per stored node.
  ASSERT_EQ(stored.size(), 4 * static_cast<std::size_t>(nodes));
  ASSERT_GE(ndof, 3);
  // Each stored node's series: per value of the node, all steps in turn.
  std::vector<std::vector<float>> series;
  for (int j = 1; j <= nodes; ++j) series.push_back(file.reals(15 + steps + j));
  int compared = 0;
  for (const auto& [t, exported] : recorded) {
    SCOPED_TRACE(t);
    ASSERT_EQ(exported.size(), x0.size());
    const long step = std::lround(t / kDt);
    ASSERT_GE(step, 1);
    ASSERT_LE(step, steps);
    for (int j = 0; j < nodes; ++j) {
      const std::size_t n =
          static_cast<std::size_t>(stored[4 * static_cast<std::size_t>(j) + 3] - 1);
      ASSERT_EQ(series[static_cast<std::size_t>(j)].size(), static_cast<std::size_t>(ndof * steps));
      for (std::size_t c = 0; c < 3; ++c) {
        const float d = series[static_cast<std::size_t>(j)][c * static_cast<std::size_t>(steps) +
                                                            static_cast<std::size_t>(step - 1)];
        const double want = x0.at(3 * n + c) + d;
        // The file keeps the displacement in single precision.
        EXPECT_NEAR(exported.at(3 * n + c), want, 1e-6 * std::max(1.0, std::fabs(want)))
            << "node " << n + 1 << " coordinate " << c;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 3 * nodes * static_cast<int>(recorded.size()));
  // The element end results are those of each step too: in the sea state
  // they differ from one export to the next.
  const auto results = recorded_values(log, "4");
  ASSERT_EQ(results.size(), recorded.size());
  int changed = 0;
  for (auto at = std::next(results.begin()); at != results.end(); ++at) {
    if (at->second != std::prev(at)->second) ++changed;
  }
  EXPECT_EQ(changed, static_cast<int>(results.size()) - 1);
}

}  // namespace
}  // namespace tendra::test::murval_visualisation_test
