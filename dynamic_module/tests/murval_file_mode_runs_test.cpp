// A co-simulation whose host is a file ("file://" and a path): murval joins
// the stand-in library's recording federate, which stands in for the
// simulation manager and the imported ship; the ship's motions come from a
// motion file, the run ends normally, and the recording holds the
// exchange: the stand-ins discovered, the exported vessel moving with the
// file's heave, and the resignation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::murval_file_mode_runs_test {
namespace {

const std::string kJvmAsanOptions =
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";

// The irregular example over 1 s (ten steps of 0.1 s, two exchange
// intervals of 0.5 s) with the HLA communication group on the host
// `host`: the ship imported on vessel 1 with its motions from the file
// `motions` (method -1), the vessel exported as "rig".
std::string file_mode_input(const std::string& host, const std::string& motions) {
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp"),
      {{"  1      300.0  0.1   NEW", "  1      1.0    0.1   NEW"},
       {"\nEND\n", "\nHLA COMMUNICATION SPECIFICATION\n" + host +
                       "\n8989\ncatenary\nmurval\n  1  1  0  0  1\n  1  ship  -1  " + motions +
                       "\n  VESS  1  rig\nEND\n"}});
}

TEST(MurvalFileModeRuns, AFileModeRunRecordsItsExchangeAndEndsNormally) {
  const TempDir files("murval_file_mode");
  const std::string recording = files.path("cosim.ldat");
  // Three records (position, velocity, acceleration) for each of the
  // run's imports, and one exchange more: the ship 1 m above the vessel's
  // reference point.
  std::ostringstream motions;
  for (int k = 0; k < 4; ++k) {
    motions << 0.5 * k << " 0 0 1 0 0 0\n"
            << 0.5 * k << " 0 0 0 0 0 0\n"
            << 0.5 * k << " 0 0 0 0 0 0\n";
  }
  std::ofstream(files.path("motions.txt")) << motions.str();
  const MurvalRun run(file_mode_input("file://" + recording, files.path("motions.txt")),
                      {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions});
  ASSERT_EQ(run.exit_code(), 0) << run.text("terminal.txt") << run.text("job.prt");
  EXPECT_TRUE(run.printed(" Initializing HLA communication... completed"));
  for (const std::string& line : murval_lines_of(run.text("terminal.txt"))) {
    EXPECT_EQ(line.find("Object not found"), std::string::npos) << line;
  }

  ASSERT_TRUE(std::filesystem::exists(recording));
  const std::vector<std::string> log = murval_lines_of(murval_read_file(recording));
  ASSERT_GE(log.size(), 3U);
  EXPECT_EQ(log[0], "quenbar-log 1");
  EXPECT_EQ(log[1], "join \"catenary\" 0.5");
  EXPECT_EQ(log.back(), "resign");
  // The stand-ins of the other federates, discovered by name; the three
  // synchronisation points.
  std::string rig, position;
  int discovered = 0, synchronised = 0;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string kind, a, b, name;
    in >> kind >> a >> b >> name;
    if (kind == "discover" &&
        ((b == "1" && name == "\"simManager\"") || (b == "3" && name == "\"ship\""))) {
      ++discovered;
    }
    if (kind == "sync") ++synchronised;
    if (kind == "register" && b == "3" && name == "\"rig\"") rig = a;
    if (kind == "attribute" && a == "3" && name == "\"position\"") position = b;
  }
  EXPECT_EQ(discovered, 2);
  EXPECT_EQ(synchronised, 3);
  ASSERT_FALSE(rig.empty());
  ASSERT_FALSE(position.empty());
  // The exported vessel has the file's heave of 1 m, reached at the end of
  // the first interval, times the start-up ramp of 10 s (100 steps): 20
  // d^3 - 45 d^4 + 36 d^5 - 10 d^6 at d = step / 100; the time advances to
  // the ends of both intervals follow.
  int exported = 0;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string kind, object, attribute, time;
    int type = 0, n = 0;
    in >> kind >> object >> attribute >> time >> type >> n;
    if (kind != "update" || object != rig || attribute != position || time == "-") continue;
    std::vector<double> p(static_cast<std::size_t>(n));
    for (double& x : p) in >> x;
    ASSERT_EQ(p.size(), 6U);
    const double d = std::stod(time) / 10.0;
    const double ramp = d * d * d * (20.0 - 45.0 * d + 36.0 * d * d - 10.0 * d * d * d);
    EXPECT_NEAR(p[2], ramp, 1e-7) << line;
    ++exported;
  }
  EXPECT_EQ(exported, 2);
  for (const char* advance : {"advance 0.5", "advance 1.0"}) {
    EXPECT_NE(std::find(log.begin(), log.end(), std::string(advance)), log.end()) << advance;
  }
}

}  // namespace
}  // namespace tendra::test::murval_file_mode_runs_test
