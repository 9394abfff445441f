// Whole-program runs of the dynamic tension variation: the taut string's
// far end hangs in z on a tensioner of stiffness kd from a heaving vessel,
// which carries it in x and y. The end's heave follows the string's forced
// response, in the linear and in the nonlinear time domain alike.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::tension_variation_runs_test {
namespace {

constexpr double kHeave = 0.1, kPeriod = 200.0, kKd = 0.2;

// The string of the fixtures with its second support on vessel 1, free in z.
std::string string_on_tensioner() {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/taut_string.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  2      1     2       0     0       0     0",
        "  2      1     2       1     0       0     0"},
       {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
        "  2      1     1   1   0   0    0    0    GLOBAL  NO"},
       {"  100.0          0.0  -100.0   100.1     0.0  -100.0\n",
        "  100.0          0.0  -100.0   100.1     0.0  -100.0\n"
        "  1  NONE  100.1  0.0  -100.0  0.0\n"}});
}

// Three periods of the vessel's heave by method `itdmet` (1 linear, 2
// nonlinear), 400 steps a period after a 50 s start-up, with stiffness
// damping against the start's transients; envelopes over the last period.
std::string tensioner_run(int itdmet) {
  return "MURVAL CONTROL INFORMATION 3.6\nTaut string\nTension variation\nTest\n"
         "  ANAL  REGU  STRING  CALM  STAT01  NOIRR  TVR001\n"
         "REGULAR WAVE ANALYSIS\n  3  400  0  2\n"
         "REGULAR VESSEL MOTION\n  0.0  0.0  " + std::to_string(kHeave) +
         "  0.0  0.0  0.0  " + std::to_string(kPeriod) + "\n  0 0 0 0 0 0\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  " + std::to_string(itdmet) +
         "  1  0  0  0  0\n  4.0  0.5  1.0  0.0  1.0\n  1  1  5  0.01  50.0  0  0  0  0\n" +
         (itdmet == 2 ? "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  0  0\n" : "") +
         "DYNAMIC TENSION VARIATION\n  2  " + std::to_string(kKd) + "  0.0  0.0  0\n"
         "ENVELOPE CURVE SPECIFICATION\n  1  1  1  400.0  1.0E6  0  0  0  2\nEND\n";
}

TEST(TensionVariationRuns, TheTensionerEndHeavesAsTheForcedStringWithASpringEnd) {
  // A string of tension T and mass m per length (structure, contents and
  // added mass), fixed at one end; at the other a spring kd to a support
  // heaving s sin(wt): the end's amplitude is kd s / (T k cot(kL) + kd)
  // with k = w / sqrt(T / m).
  const double pi = std::acos(-1.0);
  const double T = 2.0e4 * 0.1 / 100.0, L = 100.1;
  const double m = 0.040 + 0.8 * 0.010 + 1.025 * pi * 0.2 * 0.2 / 4.0;
  const double k = 2.0 * pi / kPeriod / std::sqrt(T / m);
  const double amplitude = kKd * kHeave / (T * k / std::tan(k * L) + kKd);
  const TempDir dir("tension_variation");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << string_on_tensioner();
  std::string statics = TENDRA_DYNAMIC_FIXTURE_DIR;
  statics.append("/taut_string_static.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_read_file(statics);
  ASSERT_EQ(murval_run_statics(dir), 0) << murval_read_file(dir.path("losteg.prt"));
  std::vector<double> ends;
  for (const int itdmet : {1, 2}) {
    SCOPED_TRACE(itdmet);
    const std::string job = itdmet == 1 ? "lin" : "non";
    std::ofstream(dir.path(job + ".inp"), std::ios::binary) << tensioner_run(itdmet);
    ASSERT_EQ(murval_run_named(dir, job), 0) << murval_read_file(dir.path(job + ".prt"));
    bool found = false;
    for (const Block& b : parse_kurvex(murval_lines_of(murval_read_file(dir.path(job + ".kvx"))))) {
      if (b.matrix != "Displacement envelope curves, line   1") continue;
      found = true;
      ASSERT_FALSE(b.rows.empty());
      const std::vector<double>& end = b.rows.back();
      ASSERT_EQ(end.size(), 7u);
      EXPECT_NEAR(end[0], 100.0, 1e-6);
      // Z-MIN and Z-MAX: the forced amplitude, to the start's transients
      // left and the four digits of the file.
      EXPECT_NEAR(-end[5], amplitude, 2e-3 * amplitude);
      EXPECT_NEAR(end[6], amplitude, 2e-3 * amplitude);
      ends.push_back(end[6]);
    }
    EXPECT_TRUE(found);
  }
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0], ends[1], 1e-3 * amplitude);
}

}  // namespace
}  // namespace tendra::test::tension_variation_runs_test
