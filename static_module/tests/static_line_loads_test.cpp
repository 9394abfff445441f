// Temperature, internal pressure and kill-and-choke lines in the static
// analysis, run through kavrin and losteg: a straight bar line between two
// supports heated or pressurised (its stress-free length grows by
// (1 + alpha dT)(1 + beta p)), held at both ends or pulled by a force at a
// free end, applied in the first load group or ramped in a second one; and
// a vertical riser carrying an external kill-and-choke line, whose weight
// and tension the riser takes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/static_line_loads.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::static_line_loads_test {
namespace {

// One job: the model through kavrin, the static input through losteg.
class Job : public ProgramJob {
 public:
  using ProgramJob::ProgramJob;
  std::vector<double> forces(int s, int line = 1) const {
    return column("Static forces", s, 2, line);
  }
  std::vector<double> heights(int s, int line = 1) const {
    return column("Static XZ configuration", s, 2, line);
  }
};

// The bar line of line_loads_bar.inp: 100 m stressfree in 20 elements
// between z = 10 and z = 110, the upper support raised to 111; EA, and the
// expansion coefficients as the single-precision segment record holds them.
constexpr double kEA = 1.0e5, kL = 100.0, kBottom = 10.0, kSpan = 101.0, kPull = 1000.0;
const double kAlpha = static_cast<double>(1.0e-4f), kBeta = static_cast<double>(1.0e-6f);
constexpr int kSteps = 10;

// Loads that vary along the line, so that its nodes move even when both
// ends are held: the temperature rises linearly from the reference 20 at
// element 1 to 70 at element 20 (a mean rise of 25 over equal elements);
// the pressure falls from 3000 at the lower end by 20 per metre (a mean of
// 2000 at mid-length).
const std::string kTempLoad = "TEMP 2\n  1  1  1  20.0\n  1  1  -20  70.0\n";
const std::string kPresLoad = "PRES 1\n  1  3000.0  20.0  0.0\n";
const double kHeated = kAlpha * 25.0, kPressurised = kBeta * 2000.0;
const std::string kSecondGroup = "LOAD GROUP DATA\n  10     50     1.0E-12\n";
// The upper end free along the line and pulled up by kPull.
const std::string kNoPull = "0       0       1.0     1      1";
const std::string kPullUp = "1       0       1.0     1      1\n  1  1  21  3  1000.0  GLOBAL";

std::string bar_model(bool free_top) {
  std::string m = static_fixture("line_loads_bar.inp");
  if (free_top) {
    m = replaced(m, "  2      0     1   1   1   0    0    0    GLOBAL  NO",
                 "  2      0     1   1   0   0    0    0    GLOBAL  NO");
  }
  return m;
}

std::string bar_statics(const std::string& loads, const std::string& groups) {
  return replaced(replaced(static_fixture("line_loads_bar_static.inp"), "@LOADS", loads),
                  "@GROUPS\n", groups);
}

// Every element's stress-free length grows by (1 + e) with e its share of
// the load: held at both ends the line carries EA (D / L0 - 1) with L0 the
// sum of the stress-free lengths; pulled by F at its free end it carries F
// and reaches z = bottom + L0 (1 + F/EA). This holds whichever group
// applies the load: the ramp of a second group ends where the first group
// would.
TEST(TemperatureAndPressure, StressFreeLengthOfTheHeldAndOfThePulledLine) {
  struct Case {
    const char* name;
    bool free_top;
    std::string groups;
    double expansion;  // mean relative growth of the stress-free lengths
  };
  const Case cases[] = {
      {"heated in group 1", false, kTempLoad, kHeated},
      {"heated in group 2", false, kSecondGroup + kTempLoad, kHeated},
      {"pressurised in group 1", false, kPresLoad, kPressurised},
      {"pressurised in group 2", false, kSecondGroup + kPresLoad, kPressurised},
      {"pulled, heated in group 1", true, "SFOR\n" + kTempLoad, kHeated},
      {"pulled, pressurised in group 2", true, "SFOR\n" + kSecondGroup + kPresLoad,
       kPressurised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Job job(bar_model(c.free_top), bar_statics(c.free_top ? kPullUp : kNoPull, c.groups));
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const int last = c.groups.find("LOAD GROUP") != std::string::npos ? 2 * kSteps : kSteps;
    const double L0 = kL * (1.0 + c.expansion);
    const double N = c.free_top ? kPull : kEA * (kSpan / L0 - 1.0);
    const std::vector<double> f = job.forces(last);
    ASSERT_EQ(f.size(), 20u);
    for (std::size_t e = 0; e < f.size(); ++e) EXPECT_NEAR(f[e], N, 1e-5 * N) << e + 1;
    const std::vector<double> z = job.heights(last);
    ASSERT_EQ(z.size(), 21u);
    const double top = c.free_top ? kBottom + L0 * (1.0 + kPull / kEA) : kBottom + kSpan;
    EXPECT_NEAR(z.back(), top, 1e-6 * top);
  }
}

// The load of a second group ramps with j / NSTEP: half way through the
// group the stress-free lengths have grown by half.
TEST(TemperatureAndPressure, SecondGroupRampsLinearly) {
  const Job job(bar_model(false), bar_statics(kNoPull, kSecondGroup + kTempLoad));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  // Before the group the line carries its pretension only.
  const double n0 = kEA * (kSpan / kL - 1.0);
  const double half = kEA * (kSpan / (kL * (1.0 + 0.5 * kHeated)) - 1.0);
  EXPECT_NEAR(job.forces(kSteps)[0], n0, 1e-5 * n0);
  EXPECT_NEAR(job.forces(kSteps + kSteps / 2)[0], half, 1e-5 * half);
}

// A restart after the first load group of a run may add a group that
// heats the line: the restart builds the temperature records anew and ends
// where one run of both groups ends.
TEST(TemperatureAndPressure, ARestartAddsTheHeatingGroup) {
  Job job(bar_model(false), bar_statics(kNoPull, ""));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  std::string restart = replaced(bar_statics(kNoPull, kSecondGroup + kTempLoad),
                                 "  1       ARCAB   1", "  2       ARCAB   1");
  restart = replaced(restart, "RUN IDENTIFICATION\n  STAT01\n",
                     "  STAT01\nRUN IDENTIFICATION\n  STAT02\n");
  ASSERT_EQ(job.restart(restart), 0) << job.text("restart.txt") << job.text("restart.prt");
  EXPECT_NE(job.text("restart.txt").find(" Load step    11 of    20"), std::string::npos);
  const double N = kEA * (kSpan / (kL * (1.0 + kHeated)) - 1.0);
  const std::vector<double> f = job.forces(2 * kSteps);
  ASSERT_EQ(f.size(), 20u);
  for (std::size_t e = 0; e < f.size(); ++e) EXPECT_NEAR(f[e], N, 1e-5 * N) << e + 1;
}

// An entry that names no line or main riser line of the model stops
// the set-up of the analysis with the record builder's report.
TEST(TemperatureAndPressure, SpecificationsOutsideTheModelStopTheSetUp) {
  const std::vector<std::string> refused = {"", "   *** ERROR RETURN FROM ROUTINE - NONSTA - ***",
                                            "   *** AT OR NEAR LABEL 7200, IERR =  -11   ***"};
  struct Case {
    std::string load;
    std::vector<std::string> report;
  };
  const Case cases[] = {
      {"TEMP 1\n  2  ALL  ALL  70.0\n",
       {"*** Illegal line specification! ***", "Line no. for temperature variation .  :       2",
        "Legal line numbers are between 1 and       1", "",
        "   *** ERROR RETURN FROM ROUTINE - INITAP - ***",
        "   *** AT OR NEAR LABEL 7025, IERR =   -2   ***"}},
      {"PRES 1\n  7  3000.0  20.0  0.0\n",
       {"*** Flow specification error ***", "    Specified Main Riser Line no       7",
        "    is not found. Legal MRLs are:", "           1", "",
        "   *** ERROR RETURN FROM ROUTINE - INITAP - ***",
        "   *** AT OR NEAR LABEL 7130, IERR =  -13   ***"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load);
    const Job job(bar_model(false), bar_statics(kNoPull, c.load));
    EXPECT_NE(job.exit_code(), 0);
    const std::vector<std::string> lines = lines_of(job.text("job.prt"));
    EXPECT_TRUE(contains_block(lines, c.report)) << job.text("job.prt");
    EXPECT_TRUE(contains_block(lines, refused));
  }
}

// A vertical riser of two lines, line 1 from the anchor up to the joint,
// line 2 from the top down to it, carries an external kill-and-choke line
// along both: its tension T acts up at the top (at end 1 of line 2, against
// that line's direction), and its weight less buoyancy adds to the riser's.
// The top is free vertically and pulled up by F, so the tension at
// stressfree height s above the anchor is F + T - w (L - s). A force
// variation step raises F by its increment and leaves T as it is, though
// the record of another variation group follows the increments.
TEST(KillAndChokeLine, RiserTakesTheLinesTensionAndWeight) {
  const double g = 9.81, rho = static_cast<double>(1.025f);
  const double diameter = static_cast<double>(0.1f);
  const double area = diameter * diameter * std::numbers::pi / 4.0;
  const double riser = (static_cast<double>(0.040f) - rho * static_cast<double>(0.0020f)) * g;
  const double kill =
      (static_cast<double>(0.02f) + static_cast<double>(0.01f)) * g - area * rho * g;
  const double w = riser + kill, T = 50.0, L = 100.0;
  const std::string statics = static_fixture("line_loads_kill_static.inp");
  const std::string varied =
      replaced(replaced(statics, "  1       ARCAB   1", "  1       ARCAB   2"), "END\n",
               "PARA VARI DEFI\n  1 0 0 1 50 1.0E-12\nSPEC FORC INCR\n  10.0\n"
               "CURR VARI INCR\n  1.0 0.0\nLOSG PRIN CONT\n  1 1\nEND\n");
  struct Case {
    const char* name;
    std::string statics;
    int step;
    double F;
  };
  for (const Case& c : {Case{"load group", statics, kSteps, 100.0},
                        Case{"force variation", varied, kSteps + 1, 110.0}}) {
    SCOPED_TRACE(c.name);
    const Job job(static_fixture("line_loads_kill.inp"), c.statics);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::vector<double> up = job.forces(c.step, 1), down = job.forces(c.step, 2);
    ASSERT_EQ(up.size(), 10u);
    ASSERT_EQ(down.size(), 10u);
    for (int e = 1; e <= 10; ++e) {
      const double s = 5.0 * e - 2.5;
      const double below = c.F + T - w * (L - s), above = c.F + T - w * s;
      EXPECT_NEAR(up[static_cast<std::size_t>(e - 1)], below, 1e-4 * below) << "line 1, " << e;
      EXPECT_NEAR(down[static_cast<std::size_t>(e - 1)], above, 1e-4 * above) << "line 2, " << e;
    }
  }
}

// A temperature for one element is looked up by line, segment and element
// number: element 1 of line 2 is element 11 of the model, whose nodes are
// numbered otherwise (line 2 runs from the top super node down).
TEST(TemperatureAndPressure, TheRecordNamesTheElementOfTheLine) {
  const std::string statics = replaced(static_fixture("line_loads_kill_static.inp"), "SFOR\n",
                                       "SFOR\nTEMP 1\n  2  1  1  70.0\n");
  const Job job(static_fixture("line_loads_kill.inp"), statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  EXPECT_TRUE(contains_block(lines_of(job.text("job.prt")),
                             {"Specified temperature variation", "-------------------------------",
                              "Element          Start         End",
                              "     no           temp        temp",
                              "     11      20.000      70.000"}))
      << job.text("job.prt");
}

// The kill-and-choke records become nodal-load entries: the riser lines
// without the type word, the four reals as they are; a line that follows no
// riser line or more than an entry holds is refused.
TEST(KillAndChokeLine, RecordsBecomeLoadEntries) {
  // Two lines of a model of 3 riser lines (records of 5 integers).
  const std::vector<std::int32_t> iakcli = {2, 2, 3, 1, 0, 1, 1, 2, 0, 0};
  const std::vector<float> rakcli = {0.1f, 0.02f, 0.01f, 50.0f, 0.2f, 0.03f, 0.0f, 70.0f};
  constexpr int kUnit = 61;
  UnitCapture out(kUnit);
  std::vector<std::int32_t> ikc;
  std::vector<float> rkc;
  ASSERT_TRUE(kill_choke_entries(2, 3, iakcli, rakcli, ikc, rkc, kUnit));
  EXPECT_EQ(ikc, (std::vector<std::int32_t>{2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                            1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(rkc, rakcli);
  for (const std::vector<std::int32_t>& bad : {std::vector<std::int32_t>{2, 0, 0, 0, 0},
                                               std::vector<std::int32_t>{2, 4, 1, 2, 3}}) {
    std::vector<std::int32_t> i;
    std::vector<float> r;
    EXPECT_FALSE(kill_choke_entries(1, 3, bad, rakcli, i, r, kUnit)) << bad[1];
  }
}

}  // namespace
}  // namespace tendra::test::static_line_loads_test
