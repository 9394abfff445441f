// Whole-program regular-wave runs of the taut string whose vessel does not
// move: without a vessel, or with one whose motion code is 0. The linear
// and the nonlinear drivers end normally, and in still water of a wave of
// no height the string keeps its static tension EA (l - l0) / l0.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::still_vessel_runs_test {
namespace {

std::string fixture(const char* leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

// A regular-wave analysis over one period of a wave of no height, the
// vessels not moving (motion code 0), by the time-domain method `itdmet`
// (1 linear, 2 nonlinear).
std::string still_run(int itdmet) {
  return "MURVAL CONTROL INFORMATION 3.6\nTaut string\nStill vessel\nTest\n"
         "  ANAL  REGU  STRING  CALM  STAT01  NOIRR  REG001\n"
         "REGULAR WAVE ANALYSIS\n  1  20  1  0\n"
         "REGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  " +
         std::to_string(itdmet) +
         "  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.0\n  1  1  5  0.01  0.0  0  0  0  0\n" +
         (itdmet == 2 ? "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  0  0\n" : "") +
         "ENVELOPE CURVE SPECIFICATION\n  1  1  1  0.0  1.0E6  0  0  0  2\nEND\n";
}

TEST(StillVesselRuns, RegularRunsEndNormallyAndKeepTheStaticTension) {
  // The string's supports are 100.1 m apart, its stress-free length 100 m.
  constexpr double kEA = 2.0e4, kTension = kEA * 0.1 / 100.0;
  const std::string still_wave =
      "  300.0  0  1  0\nREGULAR WAVE DATA\n  1  0.0  10.0  0.0\n";
  struct Case {
    const char* what;
    std::string model;
    int itdmet;
  };
  const Case cases[] = {
      {"no vessel, linear", fixture("taut_string.inp"), 1},
      {"no vessel, nonlinear", fixture("taut_string.inp"), 2},
      {"a vessel of motion code 0, linear", murval_string_on_vessel(40), 1},
      {"a vessel of motion code 0, nonlinear", murval_string_on_vessel(40), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir("still_vessel");
    std::ofstream(dir.path("model.inp"), std::ios::binary)
        << murval_edited(c.model, {{"  300.0  0          0        0\n", still_wave}});
    std::ofstream(dir.path("static.inp"), std::ios::binary) << fixture("taut_string_static.inp");
    std::ofstream(dir.path("job.inp"), std::ios::binary) << still_run(c.itdmet);
    ASSERT_EQ(murval_run_statics(dir), 0) << murval_read_file(dir.path("losteg.prt"));
    ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE,
                                 {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                  "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                 "terminal.txt"),
              0)
        << murval_read_file(dir.path("job.prt"));
    bool found = false;
    for (const Block& b : parse_kurvex(murval_lines_of(murval_read_file(dir.path("job.kvx"))))) {
      if (b.matrix != "Force envelope curve, line   1") continue;
      found = true;
      ASSERT_EQ(b.rows.size(), 40u);
      for (const std::vector<double>& row : b.rows) {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_NEAR(row[1], kTension, 1e-3 * kTension) << row[0];
        EXPECT_NEAR(row[2], kTension, 1e-3 * kTension) << row[0];
      }
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace tendra::test::still_vessel_runs_test
