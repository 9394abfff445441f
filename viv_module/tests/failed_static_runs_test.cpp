// Whole runs of peltos on the system file of a losteg run that stored no
// static state: a static analysis whose equilibrium iterations failed, one
// whose start configuration could not be read, and a data check. kavrin and
// losteg write the files of the vertical riser example, each in a process
// of its own; peltos refuses every such file with a message that names the
// cause and ends with exit code 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::failed_static_runs_test {
namespace {

using namespace viv_statics;

constexpr int kFailed = 6;

bool printed(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(FailedStaticRuns, PeltosRefusesASystemFileWithoutStaticState) {
  const std::string model = example("viv_riser.inp");
  const std::string statics = example("viv_riser_static.inp");
  std::string iterations = statics;
  // Both load groups in one step of one iteration to an accuracy no step
  // reaches.
  for (int k = 0; k < 2; ++k) {
    iterations = edited(iterations, {{"  10     50     1.0E-5", "  1      1      1.0E-12"}});
  }
  const std::string not_completed = "     L O S T E G  ANALYSIS NOT SUCCESSFULLY COMPLETED";
  struct Case {
    const char* what;
    std::string statics;
    int losteg_exit;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"failed iterations",
       iterations,
       kFailed,
       {not_completed, "     ICMET =       -3 (ERROR INDICATOR FROM LOSTEG)    "}},
      {"start configuration file missing",
       edited(statics, {{"  FEM\n'\nFEM ANALYSIS PARAMETERS\n",
                         "  STAFEM\n'\nSTAFEM ANALYSIS PARAMETERS\nmissing.txt 1\n"}}),
       kFailed,
       {not_completed, "     ICMET =        0 (ERROR INDICATOR FROM LOSTEG)    "}},
      {"data check",
       edited(statics, {{"  1       VIVRIS", "  0       VIVRIS"}}),
       0,
       {" *** VIVADM: NO STATIC STATE ON THE SYSTEM FILE - ARRAY   39 DISTOT HOLDS         0 OF"
        "       372 VALUES"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Statics files(model, c.statics);
    EXPECT_EQ(files.ran() ? 0 : kFailed, c.losteg_exit) << files.report();
    const PeltosJob run(example("viv_riser_viv.inp"), files.system());
    EXPECT_EQ(run.exit_code(), kFailed) << run.report();
    const std::vector<std::string> lines = run.print();
    for (const std::string& line : c.lines) EXPECT_TRUE(printed(lines, line)) << run.report();
    EXPECT_FALSE(printed(lines, "  The program has completed the analysis successfully. "));
  }
}

}  // namespace
}  // namespace tendra::test::failed_static_runs_test
