// Runs of the murval program whose input gives the special-load groups
// (slug force, dynamic current, time-domain loading, imported flow and
// water kinematics): a faulty group stops the input with its message and a
// non-zero exit, a sound one is read and echoed, after which the run stops
// where the model or the analysis cannot take it, never reporting success;
// the dynamic current, the moonpool columns, fluid in the riser and a
// growing segment change the run as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "database/array_views.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::special_load_runs_test {
namespace {

// The bundled regular-wave run of `kind` (nonlinear or linear) with
// `groups` before its END and, with `indint`, the internal-flow indicator
// of E1 set to 2.
std::string bundled_with(std::string_view kind, std::string_view groups, bool indint = false) {
  MurvalEdits edits = {{"\nEND\n", "\n" + std::string(groups) + "END\n"}};
  if (indint) edits.emplace_back("\n  1     1            5", "\n  2     1            5");
  std::string path = TENDRA_EXAMPLES_DIR;
  path += "/catenary_riser_";
  path += kind;
  path += ".inp";
  return murval_edited(murval_read_file(path), edits);
}
std::string nonlinear_with(std::string_view groups, bool indint = false) {
  return bundled_with("nonlinear", groups, indint);
}

constexpr std::string_view kMoonpool =
    "WATER KINEMATICS CONDITION\nRIGI MOON COLU\n1\nVESSEL 1 -20.0 -5.0\n1\n";

constexpr std::string_view kCompleted =
    "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---";

TEST(SpecialLoadRuns, FaultyGroupsStopTheInputWithTheirMessages) {
  struct Case {
    std::string_view name;
    std::string input;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"loading without a load type",
       nonlinear_with("TIME DOMAIN LOADING\n"),
       {"   Expected load type not found", "   *** ERROR RETURN FROM ROUTINE - REDE13 - ***"}},
      {"segment variation twice",
       nonlinear_with("TIME DOMAIN LOADING\nSEGV 1\n1 1 0.0 1.0 0.1\nSEGV 1\n1 1 0.0 1.0 0.1\n"),
       {"   Multiple load type specified"}},
      {"flow variation on a file",
       nonlinear_with("TIME DOMAIN LOADING\nPRES 1 FILE\n1 0.0 1.0 2.0 3.0\n"),
       {"   Input specification CINPUT . . . . .  : FILE  ** NOT YET IMPL. **",
        "   *** ERROR RETURN FROM ROUTINE - RTDL09 - ***"}},
      {"VIV loads without a file",
       nonlinear_with("TIME DOMAIN LOADING\nPELT 1 NOFILE\nDOMI\n"),
       {"   *** ERROR RETURN FROM ROUTINE - REDE13 - ***"}},
      {"winch runs on a file",
       nonlinear_with("TIME DOMAIN LOADING\nWINC 1 FILE\n1 0.0 1.0 1.0\n"),
       {"   *** ERROR RETURN FROM ROUTINE - RTDL12 - ***"}},
      {"moonpool with its top at its bottom",
       nonlinear_with("WATER KINEMATICS CONDITION\nRIGID MOONPOOL COLUMN\n1\n"
                      "VESSEL 1 -5.0 -5.0\n1\n"),
       {"   Upper local Z-coord. for moonpool (L) :  -5.000      "
        "** ERROR INPUT: ZLUP less than ZLLOW **"}},
      {"slug entering before the start",
       nonlinear_with("SLUG FORCE SPECIFICATION\n-1.0 0 10.0 200.0 4.0\n", true),
       {"   Time when slug enters (T) ............:   -1.000  ** ERROR INPUT - EARLY SLUG "
        "RELEASE"}},
      {"flow data of one riser line",
       nonlinear_with("IMPORT FLOW DATA\n1 REPL flow.dat\n", true),
       {"   Main riser line      :   1  ** ERROR **"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MurvalRun run(c.input);
    EXPECT_NE(run.exit_code(), 0);
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << l;
    EXPECT_TRUE(run.printed("   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"));
    EXPECT_EQ(run.print_position(kCompleted), -1);
  }
}

TEST(SpecialLoadRuns, SoundGroupsAreReadAndTheRunStopsWhereTheModelOrTheAnalysisCannotTakeThem) {
  struct Case {
    std::string_view name;
    std::string input;
    std::string echo;     // a line of the group's echo
    std::string refusal;  // where the run stops
  };
  const std::vector<Case> cases = {
      // The catenary riser has one line and no winches.
      {"winch run",
       nonlinear_with("TIME DOMAIN LOADING\nWINC 1\n1 0.0 10.0 0.5\n"),
       "   Winch run specification:", "No winches exist"},
      {"segment variation on a line the system lacks",
       nonlinear_with("TIME DOMAIN LOADING\nSEGV 1\n2 1 0.0 10.0 0.1\n"),
       "   Segment length variation :",
       "Segment length variation specified for line no:       2"},
      {"overlapping segment variations",
       nonlinear_with("TIME DOMAIN LOADING\nSEGV 2\n1 1 0.0 10.0 0.1\n1 1 5.0 20.0 0.1\n"),
       "   Segment length variation :", "TSTART < TEND for multiple segment variations"},
      {"VIV loads from a file that is not there",
       nonlinear_with("TIME DOMAIN LOADING\nPELT 1 FILE no_such_ifnviv.ffi\nDOMI\n"),
       "   Time Domain VIV ...:", "*** ERROR: The TD VIV input file cannot be opened:"},
      {"moonpool column on a vessel the system lacks",
       bundled_with("linear", "WATER KINEMATICS CONDITION\nRIGI MOON COLU\n1\n"
                              "VESSEL 2 -20.0 -5.0\n1\n"),
       "   Rigid moonpool column:", "   Rigid MoonPool Colomn specified for Vessel no :     2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MurvalRun run(c.input);
    EXPECT_NE(run.exit_code(), 0);
    const int echo = run.print_position(c.echo);
    EXPECT_GE(echo, 0);
    EXPECT_GT(run.print_position("                    --- END OF DIRECTLY GIVEN INPUT DATA ---"),
              echo);
    EXPECT_TRUE(run.printed(c.refusal));
    EXPECT_EQ(run.print_position(kCompleted), -1);
    // A misspelt VIV result file is not created by the attempt to read it.
    EXPECT_FALSE(std::filesystem::exists(run.path("no_such_ifnviv.ffi")));
  }
}

// A slug travelling up the catenary riser: its group is read and the run
// goes through its time loop with the slug's loads to the end.
TEST(SpecialLoadRuns, SlugFlowRunCompletes) {
  // One wave period of 10 s: the slug, entering at 1 s at 4 m/s, is inside
  // the riser for the rest of the run.
  const MurvalRun run(
      murval_edited(nonlinear_with("SLUG FORCE SPECIFICATION\n1.0 0 10.0 200.0 4.0\n", true),
                    {{"  2     80      1      1", "  1     80      1      1"}}));
  EXPECT_EQ(run.exit_code(), 0);
  EXPECT_TRUE(run.printed("   Time when slug enters (T) ............:    1.000"));
  EXPECT_GE(run.print_position(kCompleted), 0);
}

// The largest difference of two arrays of one length.
double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
  EXPECT_EQ(a.size(), b.size());
  double d = 0.0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    d = std::max(d, std::abs(a[i] - b[i]));
  }
  return d;
}

// The catenary riser's statics with the model's current (1.0, 0.5 and 0.1
// m/s towards x at z = 0, -100 and -300 m) in the static analysis, once.
class CurrentStatics {
 public:
  static const CurrentStatics& get() {
    static const CurrentStatics job;
    return job;
  }
  const TempDir& dir() const { return dir_; }
  int exits() const { return kavrin_ == 0 && losteg_ == 0 ? 0 : 1; }

 private:
  CurrentStatics() : dir_("murval_current_statics") {
    const std::string examples = TENDRA_EXAMPLES_DIR;
    kavrin_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE,
                                 {examples + "/catenary_riser.inp", "kavrin.prt", "model.db"},
                                 "kavrin.txt");
    const std::string statics = murval_edited(
        murval_read_file(examples + "/catenary_riser_static.inp"),
        {{"\n  0       0                       1.0", "\n  0       1                       1.0"}});
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    losteg_ = murval_run_program(
        dir_, TENDRA_LOSTEG_EXE,
        {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"}, "losteg.txt");
  }
  TempDir dir_;
  int kavrin_ = -1, losteg_ = -1;
};

// A nonlinear run of the bundled input with `groups`, on the statics with
// current, with the current-variation file cur.dat holding `profiles`.
class CurrentRun {
 public:
  CurrentRun(std::string_view groups, std::string_view profiles) : dir_("murval_current") {
    const CurrentStatics& statics = CurrentStatics::get();
    EXPECT_EQ(statics.exits(), 0);
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << nonlinear_with(groups);
    std::ofstream(dir_.path("cur.dat"), std::ios::binary) << profiles;
    exit_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", statics.dir().path("model.db"),
                                statics.dir().path("sys.db"), "job_dmp.db", "job_irr.ffi",
                                "job_dyn.ffi", "job.raf"},
                               "terminal.txt");
  }
  int exit_code() const { return exit_; }
  std::vector<double> dumped(int n) const {
    return murval_dumped_array(dir_.path("job_dmp.db"), n);
  }
  std::vector<float> dumped_profile(int n) const {
    return murval_dumped<float>(dir_.path("job_dmp.db"), n);
  }
  std::vector<std::string> print_lines() const {
    return murval_lines_of(murval_read_file(dir_.path("job.prt")));
  }
  bool printed(std::string_view line) const {
    const auto lines = print_lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool on_terminal(std::string_view line) const {
    const auto lines = murval_lines_of(murval_read_file(dir_.path("terminal.txt")));
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

constexpr std::string_view kCurrentGroup = "DYNAMIC CURRENT VARIATION\ncur.dat\n";

// The run lasts two wave periods of 80 steps of 0.125 s: its last current
// is that of 20 s.
TEST(SpecialLoadRuns, DynamicCurrentFollowsItsFileThroughTheRun) {
  const CurrentRun still("", "");
  ASSERT_EQ(still.exit_code(), 0);
  // A file that repeats the static profile changes nothing.
  const CurrentRun repeated(kCurrentGroup,
                            "' the static profile again: direction, speed, level\n1\n3 5.0\n"
                            "0.0 1.0 0.0\n0.0 0.5 -100.0\n0.0 0.1 -300.0\n");
  ASSERT_EQ(repeated.exit_code(), 0);
  EXPECT_TRUE(repeated.on_terminal(" OPEN STATUS -OK- for FILE cur.dat"));
  const std::vector<double> base = still.dumped(147);
  EXPECT_LE(largest_difference(repeated.dumped(147), base), 1e-9);

  // Twice the speeds from 1 s on, turning towards y and the middle level
  // sinking by 50 m until 1000 s: at 20 s the components are (1 - f) and f
  // of the doubled speeds, f = 19/999, and the middle level -100 - 50 f.
  const CurrentRun varied(kCurrentGroup,
                          "2\n3 1.0\n0.0 2.0 0.0\n0.0 1.0 -100.0\n0.0 0.2 -300.0\n"
                          "3 1000.0\n90.0 2.0 0.0\n90.0 1.0 -150.0\n90.0 0.2 -300.0\n");
  ASSERT_EQ(varied.exit_code(), 0);
  const double f = 19.0 / 999.0;
  const std::vector<float> level = varied.dumped_profile(53), direction = varied.dumped_profile(54),
                           speed = varied.dumped_profile(55);
  ASSERT_GE(level.size(), 3u);
  ASSERT_GE(speed.size(), 3u);
  const double expect_speed[] = {2.0, 1.0, 0.2}, expect_level[] = {0.0, -100.0 - 50.0 * f, -300.0};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(speed[i], expect_speed[i] * std::hypot(1.0 - f, f), 1e-5);
    EXPECT_NEAR(direction[i], std::atan2(f, 1.0 - f), 1e-5);
    EXPECT_NEAR(level[i], expect_level[i], 1e-4);
  }
  // The loads follow: the riser is pushed further by the stronger current.
  EXPECT_GT(largest_difference(varied.dumped(147), base), 0.1);
}

TEST(SpecialLoadRuns, FaultyCurrentFileEndsTheRunAfterTheStepsDone) {
  struct Case {
    std::string_view name, profiles;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a profile of two levels", "1\n2 1.0\n0.0 1.0 0.0\n0.0 0.1 -300.0\n",
       {"       MISMATCH BETWEEN INITIAL NUMBERS OF CURRENT LEVELS",
        "       INITIAL NUMERS,    NCUR   =      3", "       LEVELS TO BE READ, NCURIN =      2"}},
      {"no profile", "0\n", {"       ERROR INPUT : NDYCUR =          0"}},
      {"a second profile missing", "2\n3 1.0\n0.0 1.0 0.0\n0.0 0.5 -100.0\n0.0 0.1 -300.0\n",
       {"       ERROR DETECTED READING FILE UNIT :     29"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CurrentRun run(kCurrentGroup, c.profiles);
    EXPECT_NE(run.exit_code(), 0);
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << l;
    EXPECT_TRUE(run.printed("   *** ERROR RETURN FROM ROUTINE - RCUDYN - ***"));
    EXPECT_TRUE(run.printed("   *** ERROR RETURN FROM ROUTINE - NONDYN - ***"));
    EXPECT_FALSE(run.printed(std::string(kCompleted)));
  }
}

// A rigid moonpool column on the vessel: the water of the riser's nodes
// between its levels moves with the vessel. A column below the riser's
// nodes changes nothing; one about the riser's top (at -10 m) changes the
// loads there, in the nonlinear and the linear analysis.
TEST(SpecialLoadRuns, MoonpoolColumnsMoveTheWaterWithTheVessel) {
  // The nonlinear runs over one wave period.
  const auto one_period = [](std::string_view groups) {
    return murval_edited(nonlinear_with(groups),
                         {{"  2     80      1      1", "  1     80      1      1"}});
  };
  const MurvalRun without(one_period(""));
  ASSERT_EQ(without.exit_code(), 0);
  const MurvalRun below(
      one_period("WATER KINEMATICS CONDITION\nRIGI MOON COLU\n1\nVESSEL 1 -400.0 -390.0\n1\n"));
  ASSERT_EQ(below.exit_code(), 0);
  const MurvalRun about_top(one_period(kMoonpool));
  ASSERT_EQ(about_top.exit_code(), 0);
  EXPECT_GE(about_top.print_position(kCompleted), 0);
  const auto dyndis = [](const MurvalRun& r) {
    return murval_dumped_array(r.path("job_dmp.db"), 147);
  };
  const std::vector<double> base = dyndis(without);
  EXPECT_LE(largest_difference(dyndis(below), base), 1e-12);
  EXPECT_GT(largest_difference(dyndis(about_top), base), 1e-6);

  const MurvalRun linear_without(bundled_with("linear", ""));
  const MurvalRun linear(bundled_with("linear", kMoonpool));
  ASSERT_EQ(linear_without.exit_code(), 0);
  ASSERT_EQ(linear.exit_code(), 0);
  EXPECT_GE(linear.print_position(kCompleted), 0);
  EXPECT_GT(largest_difference(dyndis(linear), dyndis(linear_without)), 1e-6);
}

// A riser of 20 beam elements of 5 m hanging in still water from a top on
// a motionless vessel at -10 m, its main riser line running up from the
// free lower end; consistent mass in the static analysis.
constexpr std::string_view kHangingRiser = R"(KAVRIN IDENTIFICATION TEXT 3.6
Hanging riser
One beam line from a free lower end up to its top on a vessel
Units: s, m, Mg, kN
UNIT NAMES SPECIFICATION
   S    M      MG   KN     9.81  1.0
NEW SINGLE RISER
  AR    RISER
ARBITRARY SYSTEM AR
  2      1     1       1     0       0     0
  0       0.0   0
  1       2       1
  1      1     1   1   1   0    0    1    GLOBAL  NO
  0.0            0.0  -10.0    0.0       0.0  -10.0
  2      0.0   0.0   -110.0
  1  NONE  0.0  0.0  -10.0  0.0
MAIN RISER LINE
  1   1
  0.0  1  0.0  0.0
NEW LINE DATA
  1       1     0                0
  1      0      0      20     100.0
NEW COMPONENT CRS1
  1       20.0         0.0           0.0
  0.100    0.05       0.01       0.02
  1           1    1    0              0
  1.0E6
  100.0
  100.0
  0.0  1.0  0.0  1.0  0.0     0.0     2      0.25
  1500.0                  0.0
ENVIRONMENT IDENTIFICATION
Still water
CALM
WATER AND WAVE
  300.0  0          0        0
ENVIRONMENT CONSTANTS
  1.3E-3   1.025   1.188E-6
END
)";

// The hanging riser through kavrin and losteg once; its nonlinear runs of
// 40 s of still water in steps of 0.2 s with the groups `groups`, in the
// same folder.
class HangingRiserRuns {
 public:
  static const HangingRiserRuns& get() {
    static const HangingRiserRuns job;
    return job;
  }
  bool statics_ok() const { return statics_ok_; }
  // The run's exit code; the axial force of each of the 20 elements at its
  // end less the static one (at the element's middle, the first word of
  // the element results).
  // Internal-flow loads are on (INDINT 2) unless `flow` is false.
  int run(const std::string& name, const std::string& groups, std::vector<double>& tension,
          bool flow = true) const {
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary)
        << "MURVAL CONTROL INFORMATION 3.6\nHanging riser\nInternal flow\nAnalysis run\n"
           "  ANAL    REGU   RISER   CALM   STAT01  NOIRR   FLO001\n"
           "REGULAR WAVE ANALYSIS\n  1  200  0  2\n"
           "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  40.0\n"
           "  0.0  0.0  0.0  0.0  0.0  0.0\n"
           "REGWAV PRINT OPTIONS\n  0  0  0\n"
           "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.0\n"
        << (flow ? "  2" : "  1") << "  1  5  0.01  0.0  0  0  0  1\n"
        << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
        << groups << "END\n";
    const int code = murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {name + ".inp", name + ".prt", "model.db", "sys.db", name + "_dmp.db", name + "_irr.ffi",
         name + "_dyn.ffi", name + ".raf"},
        name + ".txt");
    tension.clear();
    if (code != 0) return code;
    const std::vector<double> statics = murval_dumped_array(dir_.path(name + "_dmp.db"), 41);
    const std::vector<double> last = murval_dumped_array(dir_.path(name + "_dmp.db"), 157);
    EXPECT_EQ(statics.size(), last.size());
    EXPECT_EQ(last.size() % 20, 0u);
    const std::size_t words = last.size() / 20;
    for (std::size_t e = 0; e < 20 && words > 0 && (e + 1) * words <= statics.size(); ++e) {
      tension.push_back(last[e * words] - statics[e * words]);
    }
    return code;
  }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }

 private:
  HangingRiserRuns() : dir_("murval_hanging_riser") {
    const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << kHangingRiser;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << murval_edited(
        murval_read_file(fixtures + "/taut_string_static.inp"),
        {{"Taut string", "Hanging riser"}, {"  1       STRING", "  1       RISER "}});
    statics_ok_ = murval_run_statics(dir_) == 0;
  }
  TempDir dir_;
  bool statics_ok_ = false;
};

// 0.1 Mg/m of fluid between `rear` and `front` metres up the empty riser:
// the tension at each element's middle grows by the weight of the fluid
// below that point, 0.1 x 9.81 kN a metre, so by 0.1 x 9.81 x 20 = 19.62
// kN above 20 m of fluid.
void expect_fluid_weight_below(const std::vector<double>& tension, double rear, double front) {
  ASSERT_EQ(tension.size(), 20u);
  const double per_metre = 0.1 * 9.81;
  for (int e = 1; e <= 20; ++e) {
    SCOPED_TRACE(e);
    const double middle = 5.0 * e - 2.5;
    const double below = std::clamp(middle - rear, 0.0, front - rear) * per_metre;
    EXPECT_NEAR(tension[static_cast<std::size_t>(e - 1)], below, 0.02 * per_metre * 20.0);
  }
}

// A slug of 20 m and 2 Mg (0.1 Mg/m over the empty riser) entering the
// riser's lower end at 1 m/s: after 40 s it lies between 20 and 40 m up the
// riser.
TEST(SpecialLoadRuns, SlugWeightHangsFromTheElementsAboveIt) {
  const HangingRiserRuns& job = HangingRiserRuns::get();
  ASSERT_TRUE(job.statics_ok());
  std::vector<double> tension;
  ASSERT_EQ(job.run("slug", "SLUG FORCE SPECIFICATION\n  0.0  1  20.0  2.0  1.0\n", tension), 0);
  expect_fluid_weight_below(tension, 20.0, 40.0);
}

// Imported flow of density 10 in the lowest four elements (flow area 0.01:
// 0.1 Mg/m), ramped in from 1 s to 30 s so that the riser follows it
// quasi-statically; the other elements get no data and no flow load.
TEST(SpecialLoadRuns, ImportedFlowWeightHangsFromTheElementsAboveIt) {
  const HangingRiserRuns& job = HangingRiserRuns::get();
  ASSERT_TRUE(job.statics_ok());
  std::ofstream(job.path("flow.dat"), std::ios::binary)
      << "Fluid in the lowest 20 m\nTIME 1.0\n1 4 0.0 0.0\nTIME 30.0\n1 4 10.0 0.0\n"
         "TIME 100.0\n1 4 10.0 0.0\nEND\n";
  std::vector<double> tension;
  ASSERT_EQ(job.run("flow", "IMPORT FLOW DATA\n  0 REPL flow.dat\n", tension), 0);
  expect_fluid_weight_below(tension, 0.0, 20.0);
}

// The riser's one segment grows by 0.025 m/s from 1 s to 21 s: each element
// gets its share of the 0.5 m, so the node s metres below the top sinks by
// 0.5 s / 100 (the strain under the riser's weight is of order 1e-4), and
// the free end, node 1, by the whole 0.5 m.
TEST(SpecialLoadRuns, AGrowingSegmentLowersTheHangingRisersFreeEndByRateTimesDuration) {
  const HangingRiserRuns& job = HangingRiserRuns::get();
  ASSERT_TRUE(job.statics_ok());
  std::vector<double> tension;
  ASSERT_EQ(
      job.run("segment", "TIME DOMAIN LOADING\nSEGV 1\n  1  1  1.0  21.0  0.025\n", tension, false),
      0)
      << murval_read_file(job.path("segment.prt"));
  const std::vector<double> x0 = murval_dumped_array(job.path("segment_dmp.db"), 40);
  const std::vector<double> x = murval_dumped_array(job.path("segment_dmp.db"), 138);
  ASSERT_EQ(x.size(), 3U * 21);
  ASSERT_EQ(x0.size(), x.size());
  for (std::size_t n = 0; n < 21; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_NEAR(x[3 * n + 2] - x0[3 * n + 2], -0.5 * (100.0 - 5.0 * n) / 100.0, 0.01 * 0.5);
    EXPECT_NEAR(x[3 * n], x0[3 * n], 1e-6);
  }
}

// The hanging riser in a uniform current of 0.5 m/s towards x through kavrin
// and losteg once, in a folder of its own.
class CurrentOffsetJob {
 public:
  static const CurrentOffsetJob& get() {
    static const CurrentOffsetJob job;
    return job;
  }
  bool statics_ok() const { return ok_; }
  // A murval run of `steps` steps of 0.2 s with mass-proportional damping
  // 0.5 and the current file cur.dat holding `profiles`.
  int run(const std::string& name, int steps, const std::string& profiles) const {
    std::ofstream(dir_.path("cur.dat"), std::ios::binary) << profiles;
    std::ostringstream in;
    in << "MURVAL CONTROL INFORMATION 3.6\nHanging riser\nCurrent\nAnalysis run\n"
       << "  ANAL    REGU   RISER   CALM   STAT01  NOIRR   CUR001\n"
       << "REGULAR WAVE ANALYSIS\n  1  " << steps << "  0  2\n"
       << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << steps * 0.2
       << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
       << "REGWAV PRINT OPTIONS\n  0  0  0\n"
       << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.5  0.0\n"
       << "  1  1  5  0.01  0.0  0  0  0  1\n"
       << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
       << kCurrentGroup << "END\n";
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << in.str();
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {name + ".inp", name + ".prt", "model.db", "sys.db", name + "_dmp.db",
                               name + "_irr.ffi", name + "_dyn.ffi", name + ".raf"},
                              name + ".txt");
  }
  std::vector<double> dumped(const std::string& name, int n) const {
    return murval_dumped_array(dir_.path(name + "_dmp.db"), n);
  }
  std::string print(const std::string& name) const {
    return murval_read_file(dir_.path(name + ".prt"));
  }

 private:
  CurrentOffsetJob() : dir_("murval_current_offset") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << murval_edited(
        std::string(kHangingRiser),
        {{"  300.0  0          0        0", "  300.0  0          0        1"},
         {"  1.188E-6\nEND\n",
          "  1.188E-6\nNEW CURRENT STATE\n  1  2  0\n  0.0  0.0  0.5\n  -300.0  0.0  0.5\nEND\n"}});
    const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << murval_edited(murval_read_file(fixtures + "/taut_string_static.inp"),
                         {{"Taut string", "Hanging riser"},
                          {"  1       STRING", "  1       RISER "},
                          {"  0       0       1.0", "  0       1       1.0"},
                          {"VOLU\nDISP\n", "VOLU\nDISP\nCURR\n"},
                          {"  5      50     1.0E-6", "  10     50     1.0E-6"}});
    ok_ = murval_run_statics(dir_) == 0;
  }
  TempDir dir_;
  bool ok_ = false;
};

// The current file turns the static current round, to 0.5 m/s towards -x,
// by 20 s and keeps it so: the riser swings over and settles where losteg
// would put it in that current, the mirror image of its static offset (1 %
// of the offset).
TEST(SpecialLoadRuns, ACurrentFileOfOneProfileSettlesTheRiserWhereTheStaticCurrentPutsIt) {
  const CurrentOffsetJob& job = CurrentOffsetJob::get();
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.run("turned", 1000, "1\n2 20.0\n180.0 0.5 0.0\n180.0 0.5 -300.0\n"), 0)
      << job.print("turned");
  const std::vector<double> x = job.dumped("turned", 138), x0 = job.dumped("turned", 40);
  ASSERT_EQ(x.size(), 3U * 21);
  ASSERT_EQ(x0.size(), x.size());
  // Node 1 is the free end; the top hangs from x = 0.
  const double offset = x0[0];
  EXPECT_GT(offset, 1.0);
  for (std::size_t n = 0; n < 21; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_NEAR(x[3 * n], -x0[3 * n], 0.01 * offset);
    EXPECT_NEAR(x[3 * n + 2], x0[3 * n + 2], 0.01 * offset);
  }
}

}  // namespace
}  // namespace tendra::test::special_load_runs_test
