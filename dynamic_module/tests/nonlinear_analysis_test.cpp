// Whole nonlinear time-domain runs of murval. A taut string whose end is
// swayed by its vessel below resonance settles to the standing wave of the
// closed form; the stroke stored for its heaving vessel end is that end's
// rise from its static place, kept whole by a restart. On the catenary
// riser in its regular wave, the vessel moving as its transfer functions
// give: a run whose steps are all forced into four sub-steps ends in the
// state of a run with a quarter of the time step; a run continued by a
// restart ends in the state of one run over the whole time. The same holds
// in the storm's irregular sea, whose sub-steps read the series at their
// own times, and a second run that reads the stored sea moves as the run
// that generated it. Runs the driver cannot serve stop before the first
// step with their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::nonlinear_analysis_test {
namespace {

// The text of the bundled example `leaf`.
std::string example_text(std::string_view leaf) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.push_back('/');
  path.append(leaf);
  return murval_read_file(path);
}

// An input with the envelope window put after the run, so that the run
// ends without statistics.
std::string with_envelope_after_run(const std::string& text) {
  constexpr std::string_view kEnvelope =
      "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\n";
  const std::size_t end = text.rfind("END");
  std::string out = text.substr(0, end);
  out.append(kEnvelope);
  out.append(text, end);
  return out;
}

// The bundled nonlinear input with `edits` (first occurrence of each `from`
// replaced by its `to`) and the envelope window put after the run.
std::string nonlinear_input(const MurvalEdits& edits) {
  return with_envelope_after_run(
      murval_edited(example_text("catenary_riser_nonlinear.inp"), edits));
}

// The bundled input's wave line (periods, steps a period, wave, motion code)
// and its integration line (ITFREQ, type, iterations, accuracy, continue
// code, IVARST, information code), and edits that replace them.
constexpr const char* kWaveLine = "  2     80      1      1";
constexpr const char* kIntegrationLine = "  1       1     10          1.0E-6    1         2       0";
std::pair<std::string, std::string> periods(int nper, int nstppr) {
  return {kWaveLine, "  " + std::to_string(nper) + "  " + std::to_string(nstppr) + "  1  1"};
}
std::pair<std::string, std::string> integration(std::string line) {
  return {kIntegrationLine, std::move(line)};
}

// The bundled irregular-sea input over `time` seconds at the time step `dt`
// with the wave and motion data `data` (NEW, OLD or NONE each) from the
// start time `tbeg`, its integration line replaced by `e2` and its start-up
// shortened to 2 s, the envelope window put after the run.
std::string irregular_input(const std::string& time, const std::string& dt, const std::string& e2,
                            const std::string& data = "NEW    NEW",
                            const std::string& tbeg = "0.0") {
  return with_envelope_after_run(
      murval_edited(example_text("catenary_riser_irregular.inp"),
                    {{"  1      300.0  0.1   NEW    NEW    NONE   0.0   0",
                      "  1  " + time + "  " + dt + "  " + data + "  NONE  " + tbeg + "  0"},
                     {"  1       1     10          1.0E-6    1         3       0", e2},
                     {"0.01       10.0", "0.01       2.0"}}));
}

// A fixture text of the dynamic tests with `edits` made.
std::string fixture_with(std::string_view leaf, const MurvalEdits& edits) {
  return murval_edited(
      murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/" + std::string(leaf)), edits);
}

// Runs of murval in one directory against the catenary riser's statics;
// each run has its own input and print file and names the dump and the
// result files of `files`.
class NonlinearJob {
 public:
  NonlinearJob() : dir_("nonlinear_job") {}

  // The statics of a model of its own (kavrin and losteg on the texts) in
  // place of the catenary riser's; true when both complete.
  bool own_statics(const std::string& model, const std::string& statics) {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    model_ = dir_.path("model.db");
    system_ = dir_.path("sys.db");
    return murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                              "kavrin.txt") == 0 &&
           murval_run_program(
               dir_, TENDRA_LOSTEG_EXE,
               {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"},
               "losteg.txt") == 0;
  }

  int run(std::string_view name, const std::string& input, std::string_view files,
          const std::vector<std::string>& env = {}) {
    if (model_.empty()) {
      const CatenaryStatics& statics = CatenaryStatics::get();
      EXPECT_EQ(statics.losteg_exit(), 0);
      model_ = statics.model();
      system_ = statics.system();
    }
    const std::string n(name), f(files);
    std::ofstream(dir_.path(n + ".inp"), std::ios::binary) << input;
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {n + ".inp", n + ".prt", model_, system_, f + "_dmp.db",
                               f + "_irr.ffi", f + "_dyn.ffi", f + ".raf"},
                              n + ".txt", env);
  }

  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::vector<std::string> print(std::string_view name) const {
    return murval_lines_of(murval_read_file(dir_.path(std::string(name) + ".prt")));
  }
  bool printed(std::string_view name, std::string_view line) const {
    const std::vector<std::string> lines = print(name);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Array n (doubles) of the work array that the run dumped on `files`.
  std::vector<double> dumped(std::string_view files, int n) const {
    return murval_dumped_array(dir_.path(std::string(files) + "_dmp.db"), n);
  }

 private:
  TempDir dir_;
  std::string model_, system_;
};

// The largest difference of two states relative to the largest
// displacement of the first from the static state.
double relative_difference(const std::vector<double>& a, const std::vector<double>& b,
                           const std::vector<double>& statics) {
  double diff = 0.0, size = 0.0;
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    diff = std::max(diff, std::abs(a[i] - b[i]));
    size = std::max(size, std::abs(a[i] - statics[i]));
  }
  EXPECT_GT(size, 0.1);  // the riser moved
  return diff / size;
}

constexpr int kDisplacements = 147, kStaticDisplacements = 39, kVelocities = 146;
constexpr int kStaticCoordinates = 40;

// The displacements (1e-9) and velocities (1e-8) of run A against those of
// run B, relative to B's static displacements.
void expect_same_motion(NonlinearJob& job, const std::string& a, const std::string& b) {
  const std::vector<double> statics = job.dumped(b, kStaticDisplacements);
  EXPECT_LT(relative_difference(job.dumped(a, kDisplacements), job.dumped(b, kDisplacements),
                                statics),
            1e-9);
  EXPECT_LT(relative_difference(job.dumped(a, kVelocities), job.dumped(b, kVelocities), statics),
            1e-8);
}

TEST(NonlinearRuns, AStringSwayedBelowResonanceSettlesToTheStandingWave) {
  // The taut string of the eigenvalue tests (100.1 m at 20 kN, no drag),
  // its second support carried by a vessel that sways a sin(wt + 90 deg),
  // w = 0.6 of the string's first circular frequency, the motion ramped in
  // over four periods of 50 steps. After six periods (the top at +a, at
  // rest) the
  // string is u(x) = a sin(kx) / sin(kL), k = w / c, c = sqrt(T / m).
  constexpr double kPi = std::numbers::pi;
  const double L = 100.1, T = 20.0, a = 0.1;
  const double m = (0.040 + 0.8 * 0.010) * 100.0 / L + 1.025 * kPi * 0.2 * 0.2 / 4.0;
  const double c = std::sqrt(T / m), w = 0.6 * kPi * c / L, period = 2.0 * kPi / w;
  const std::string model = fixture_with(
      "taut_string.inp",
      {{"  2      1     2       0     0       0     0", "  2      1     2       1     0       0     0"},
       {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
        "  2      1     1   1   1   0    0    0    GLOBAL  NO"},
       {"  100.0          0.0  -100.0   100.1     0.0  -100.0\n",
        "  100.0          0.0  -100.0   100.1     0.0  -100.0\n  1  NONE  100.1  0.0  -100.0  0.0\n"}});
  NonlinearJob job;
  ASSERT_TRUE(job.own_statics(model, fixture_with("taut_string_static.inp", {})));
  std::ostringstream dyn;
  dyn << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nSway of the vessel end\nAnalysis run\n"
      << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   REG001\n"
      << "REGULAR WAVE ANALYSIS\n  6     50       0      2\n"
      << "REGULAR VESSEL MOTION\n  0.0  " << a << "  0.0  0.0  0.0  0.0  "
      << Line().F(period, 12, 6).str() << "\n  0.0  90.0  0.0  0.0  0.0  0.0\n"
      << "REGWAV PRINT OPTIONS\n  0  0  0\n"
      << "TIME DOMAIN PROCEDURE\n  2   1   0   0   0   0\n  4.0  0.5  1.0  0.0  0.0\n"
      << "  1   1   5   0.01  " << Line().F(4.0 * period, 12, 6).str() << "   0   0   0   0\n"
      << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-7   1   0   0\n"
      << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  ASSERT_EQ(job.run("sway", dyn.str(), "sway"), 0);
  const std::vector<double> u = job.dumped("sway", kDisplacements);
  const std::vector<double> u0 = job.dumped("sway", kStaticDisplacements);
  const std::vector<double> x = job.dumped("sway", kStaticCoordinates);
  ASSERT_EQ(u.size(), x.size());  // three dofs a node
  const double k = w / c;
  double worst = 0.0;
  for (std::size_t n = 0; 3 * n + 2 < x.size(); ++n) {
    const double want = a * std::sin(k * x[3 * n]) / std::sin(k * L);
    worst = std::max(worst, std::abs(u[3 * n + 1] - u0[3 * n + 1] - want));
  }
  EXPECT_LT(worst, 0.02 * a / std::sin(k * L));
}

TEST(NonlinearRuns, StepsForcedIntoFourSubStepsEndAsTheQuarterStepRun) {
  NonlinearJob job;
  // One wave period: 10 steps each done as 4 sub-steps, against 40 steps.
  const std::string forced = nonlinear_input(
      {periods(1, 10),
       integration("  1       1     10          1.0E-6    1        -2       1")});
  const std::string fine = nonlinear_input(
      {periods(1, 40),
       integration("  1       1     10          1.0E-6    1         0       0")});
  ASSERT_EQ(job.run("forced", forced, "forced"), 0);
  ASSERT_EQ(job.run("fine", fine, "fine"), 0);
  expect_same_motion(job, "forced", "fine");
  // Every step of the forced run is reported with its four sub-steps.
  EXPECT_TRUE(job.printed("forced", Line().X(5).A("Subdivision of basic time step:").I(10, 9)
                                        .A(" of").I(10, 9).A(" steps").str()));
  for (int step = 1; step <= 10; ++step) {
    EXPECT_TRUE(job.printed("forced", Line().X(5).I(step, 9).F(step * 1.0, 15, 3).X(5).I(4, 9).str()))
        << step;
  }
  // Without subdivision there is nothing to report on it.
  EXPECT_FALSE(job.printed("fine", "   Information on subdivision of basic time step"));
}

TEST(NonlinearRuns, ARestartContinuesTheRunAsOneRunOverTheWholeTime) {
  NonlinearJob job;
  const std::pair<std::string, std::string> tight =
      integration("  1       1     20          1.0E-12   1         2       0");
  // Two wave periods of 20 steps, or one and a restart for 20 more.
  const std::string basis =
      nonlinear_input({periods(1, 20), tight});
  const std::string whole =
      nonlinear_input({periods(2, 20), tight});
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nRestart\nAnalysis run\n"
      "  REST    REGU   CATRIS  STORM  STAT01  NOIRR   REG003\n"
      "RESTART PARAMETERS MURVAL\n  20  0  REG002  1\nEND\n";
  ASSERT_EQ(job.run("basis", basis, "basis"), 0);
  EXPECT_TRUE(job.printed("basis", " YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         21"));
  {
    // Another process reads the head of the basis run's result file: the
    // control array (20 steps of 0.5 s), the model arrays and the header.
    DynamicResultFile file(job.path("basis_dyn.ffi"));
    ASSERT_TRUE(file.ok());
    for (int n = 1; n <= 15; ++n) {
      if (n < 6 || n > 8) {
        EXPECT_GT(file.length(n), 0) << n;
      }
    }
    const std::vector<std::int32_t> ipdyn = file.ints(1);
    ASSERT_EQ(ipdyn.size(), 60U);
    EXPECT_EQ(ipdyn[9], 20);   // steps
    EXPECT_EQ(ipdyn[15], 2);   // regular waves
    EXPECT_EQ(ipdyn[16], 2);   // nonlinear
    EXPECT_EQ(file.ints(4).size(), 150U);
    const std::vector<float> head = file.reals(13);
    ASSERT_EQ(head.size(), 20U);
    EXPECT_FLOAT_EQ(head[0], 0.5F);
    EXPECT_FLOAT_EQ(head[9], 0.5F);
    EXPECT_FLOAT_EQ(head[10], 10.0F);
  }
  ASSERT_EQ(job.run("whole", whole, "whole"), 0);
  ASSERT_EQ(job.run("restart", restart, "basis"), 0);
  EXPECT_TRUE(
      job.printed("restart", " YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         41"));
  const std::vector<double> statics = job.dumped("whole", kStaticDisplacements);
  EXPECT_LT(relative_difference(job.dumped("basis", kDisplacements),
                                job.dumped("whole", kDisplacements), statics),
            1e-10);
  EXPECT_LT(relative_difference(job.dumped("basis", kVelocities),
                                job.dumped("whole", kVelocities), statics),
            1e-10);
}

// The taut string of 20 elements on its vessel, which heaves a sin(wt +
// 90 deg) (w 0.6 of the string's first circular frequency), ramped in over
// the first period: NPER periods of 40 steps, the forces of all elements
// and the stroke of the vessel end stored every second step. `id` names
// the run.
constexpr double kHeave = 0.1;
double heave_period() {
  const double L = 100.1, T = 20.0;
  const double m = (0.040 + 0.8 * 0.010) * 100.0 / L + 1.025 * std::numbers::pi * 0.2 * 0.2 / 4.0;
  const double w = 0.6 * std::numbers::pi * std::sqrt(T / m) / L;
  // As the input holds it.
  return std::stod(Line().F(2.0 * std::numbers::pi / w, 12, 6).str());
}
std::string heaving_string_input(int nper, const std::string& id) {
  const std::string period = Line().F(heave_period(), 12, 6).str();
  std::ostringstream dyn;
  dyn << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nHeave of the vessel end\nAnalysis run\n"
      << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   " << id << "\n"
      << "REGULAR WAVE ANALYSIS\n  " << nper << "     40       0      2\n"
      << "REGULAR VESSEL MOTION\n  0.0  0.0  " << kHeave << "  0.0  0.0  0.0  " << period
      << "\n  0.0  0.0  90.0  0.0  0.0  0.0\n"
      << "REGWAV PRINT OPTIONS\n  0  0  0\n"
      << "TIME DOMAIN PROCEDURE\n  2   1   0   1   0   1\n  4.0  0.5  1.0  0.0  0.0\n"
      << "  1   1   5   0.01  " << period << "   0   0   0   0\n"
      << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
      << "FORCE RESPONSE STORAGE\n  2  1  0\n  1  1  ALL\n"
      << "STROKE RESPONSE STORAGE\n  2  2  0  0.0  0.0  0.0  1  1\n"
      << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  return dyn.str();
}

// The stroke series of a dynamic result file, behind the last second contact
// array of the layout its control array gives, and the force time series
// before it.
struct NonlinearStroke {
  std::vector<float> stroke;
  std::vector<std::vector<float>> force_series;
};
NonlinearStroke stored_stroke_of(const std::string& path) {
  DynamicResultFile file(path);
  EXPECT_TRUE(file.ok()) << path;
  if (!file.ok()) return {};
  const std::vector<std::int32_t> ipdyn = file.ints(1);
  const int sd = ipdyn[1], nd = ipdyn[2], sf = ipdyn[4], nf = ipdyn[5], sc = ipdyn[7],
            nc = ipdyn[8];
  NonlinearStroke s;
  s.stroke = file.reals(sd + 3 * sf + sc + nd + nf + nc + 25);
  for (int e = 1; e <= nf; ++e) s.force_series.push_back(file.reals(15 + sd + nd + sf + e));
  return s;
}

TEST(NonlinearRuns, TheStrokeIsTheHeaveOfTheVesselEndAndARestartKeepsItsSeries) {
  NonlinearJob job;
  ASSERT_TRUE(job.own_statics(murval_string_on_vessel(20),
                              fixture_with("taut_string_static.inp", {})));
  // One run of 160 steps, and 80 steps with a restart for 80 more.
  ASSERT_EQ(job.run("whole", heaving_string_input(4, "HEA003"), "whole"), 0)
      << murval_read_file(job.path("whole.prt"));
  ASSERT_EQ(job.run("basis", heaving_string_input(2, "HEA001"), "basis"), 0);
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nTaut string\nRestart\nAnalysis run\n"
      "  REST    REGU   STRING  CALM   STAT01  NOIRR   HEA002\n"
      "RESTART PARAMETERS MURVAL\n  80  0  HEA001  1\nEND\n";
  ASSERT_EQ(job.run("restart", restart, "basis"), 0) << murval_read_file(job.path("restart.prt"));
  const NonlinearStroke want = stored_stroke_of(job.path("whole_dyn.ffi"));
  const NonlinearStroke got = stored_stroke_of(job.path("basis_dyn.ffi"));

  // Stroke k belongs to step 2k; once the heave is ramped in (40 steps) the
  // vessel end stands a cos(wt) above its static place, the closed form of
  // the prescribed motion.
  const double period = heave_period(), dt = period / 40.0;
  const double w = 2.0 * std::numbers::pi / period;
  ASSERT_EQ(want.stroke.size(), 160U);
  for (std::size_t k = 21; k <= 80; ++k) {
    const double t = 2.0 * static_cast<double>(k) * dt;
    EXPECT_NEAR(want.stroke[k - 1], kHeave * std::cos(w * t), 1e-6) << "stroke " << k;
  }
  // The restart's file holds the one run's series where a reader of the
  // layout looks for it, its basis run's strokes kept in place.
  ASSERT_EQ(got.stroke.size(), want.stroke.size());
  for (std::size_t k = 0; k < 80; ++k) {
    EXPECT_NEAR(got.stroke[k], want.stroke[k], 1e-6) << "stroke " << k + 1;
  }
  // Every element's force series of the 80 stored steps (7 values each) is
  // whole and the one run's.
  ASSERT_EQ(want.force_series.size(), 20U);
  ASSERT_EQ(got.force_series.size(), want.force_series.size());
  for (std::size_t e = 0; e < want.force_series.size(); ++e) {
    const std::vector<float>& f = want.force_series[e];
    ASSERT_EQ(f.size(), 7U * 80U) << e;
    ASSERT_EQ(got.force_series[e].size(), f.size()) << e;
    float scale = 0.0F;
    for (const float x : f) scale = std::max(scale, std::abs(x));
    EXPECT_GT(scale, 0.0F) << e;
    for (std::size_t j = 0; j < f.size(); ++j) {
      EXPECT_NEAR(got.force_series[e][j], f[j], 1e-5 * scale)
          << "element " << e + 1 << " value " << j;
    }
  }
}

TEST(NonlinearRuns, RunsTheDriverCannotServeStopBeforeTheFirstStep) {
  const std::string e2 = kIntegrationLine;
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> env;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"more stored steps than arrays on the result file",
       nonlinear_input({periods(700, 80),
                        {"  2                   1                    0", "  2                   1                    1"},
                        {e2, e2 + "\nDISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL"}}),
       {"TENDRA_MAXDYN_IFNDYN=50000"},
       {"Max no of arrays on file ifndyn :   50000", "Increase MAXDYN by setting the environmental ",
        "parameter: TENDRA_MAXDYN_IFNDYN"}},
      {"a forced subdivision deeper than the step counters",
       nonlinear_input({periods(2000, 80),
                        integration("  1       1     10          1.0E-6    1       -20       0")}),
       {},
       {"*** ERROR in NONDYN", "Forced step subdivision IVARST = -20 cannot be used with"}},
  };
  NonlinearJob job;
  for (const Case& c : cases) {
    const int code = job.run("bad", c.input, "bad", c.env);
    EXPECT_NE(code, 0) << c.name;
    for (const std::string& l : c.lines) EXPECT_TRUE(job.printed("bad", l)) << c.name << ": " << l;
    EXPECT_TRUE(job.printed("bad", "   *** ERROR RETURN FROM ROUTINE - NONDYN - ***")) << c.name;
    const std::string terminal = murval_read_file(job.path("bad.txt"));
    EXPECT_EQ(terminal.find("Starting time domain simulation..."), std::string::npos) << c.name;
  }
}

// The example's upper section as a CRS5 section of five offset points of a
// circle: the regular-wave run prints the section's two-dimensional added
// mass and damping before its first step and steps the surface-crossing
// elements through the wave (the formation lacked the section's tables and
// the wave and crashed).
TEST(NonlinearRuns, ACrs5SectionRunsThroughTheRegularWaveAfterItsSectionCoefficients) {
  const std::string crs1 =
      "NEW COMPONENT CRS1\n  2       20.0         0.0           0.0\n"
      "  0.140    0.0491       0.0324       0.08\n  1           1    1    0              0\n"
      "  5.0E5\n  50.0\n  100.0\n  0.0  1.0  0.0  1.0  0.0     0.0     2      0.25\n"
      "  2000.0                  0.5\n";
  const std::string crs5 =
      "NEW COMPONENT CRS5\n  2       20.0\n  0.140    0.0491       0.0324       0.08\n"
      "  1           1    1    0\n  5.0E5\n  50.0  50.0\n  100.0\n"
      "  0.0  0.128  0.128  0.0  0.0503  0.0  0.0  0.0\n  5 30 6 10\n  1  0.0     0.125\n"
      "  2  0.0884  0.0884\n  3  0.125   0.0\n  4  0.0884 -0.0884\n  5  0.0    -0.125\n"
      "  2000.0  0.5  0.5\n";
  TempDir dir("murval_crs5");
  const std::string model = example_text("catenary_riser.inp");
  ASSERT_NE(model.find(crs1), std::string::npos);
  std::ofstream(dir.path("model.inp"), std::ios::binary) << murval_edited(model, {{crs1, crs5}});
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << example_text("catenary_riser_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0) << murval_read_file(dir.path("losteg.prt"));
  std::ofstream(dir.path("job.inp"), std::ios::binary)
      << example_text("catenary_riser_nonlinear.inp");
  const int code = murval_run_program(dir, TENDRA_MURVAL_EXE,
                                      {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                       "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                      "terminal.txt");
  const std::vector<std::string> lines = murval_lines_of(murval_read_file(dir.path("job.prt")));
  EXPECT_EQ(code, 0) << murval_read_file(dir.path("terminal.txt"));
  const auto at = [&](std::string_view l) {
    return std::find(lines.begin(), lines.end(), l) - lines.begin();
  };
  const auto table = at("     ** A D D E D   M A S S   A N D   D A M P I N G **");
  const auto first_step = at("   STRUCTURAL DAMPING RATIOS  (damping in % of critical)");
  ASSERT_LT(table, static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_LT(table, first_step);
  EXPECT_LT(at("         3      0.1250      0.0000"), first_step);
  EXPECT_LT(at("      - RESULTS ARE FOR WAVE FREQUENCY = 0.628"), first_step);
}

TEST(NonlinearRuns, IterationTypeFourRunsAsTrueNewtonWithAWarning) {
  NonlinearJob job;
  const std::string type4 = nonlinear_input(
      {periods(1, 10),
       integration("  1       4     10          1.0E-6    1         0       0")});
  const std::string type1 = nonlinear_input(
      {periods(1, 10),
       integration("  1       1     10          1.0E-6    1         0       0")});
  ASSERT_EQ(job.run("type4", type4, "type4"), 0);
  ASSERT_EQ(job.run("type1", type1, "type1"), 0);
  for (const char* l : {"*** WARNING ***", "Not possible to perform modified Newton-Raphson",
                        " iteration !", "True Newton-Raphson will be used (ISOLIT=1)."}) {
    EXPECT_TRUE(job.printed("type4", l)) << l;
  }
  EXPECT_EQ(job.dumped("type4", kDisplacements), job.dumped("type1", kDisplacements));
}

TEST(NonlinearRuns, AnIrregularSeaRunStepsThroughTheGeneratedSeries) {
  // The bundled irregular input over 5 s: the series are generated for the
  // one vessel of the run, and the steps read the kinematics and the heave.
  std::string input = example_text("catenary_riser_irregular.inp");
  const std::string from = "  1      300.0  0.1   NEW    NEW    NONE   0.0   0";
  const std::size_t at = input.find(from);
  ASSERT_NE(at, std::string::npos);
  input.replace(at, from.size(), "  1      5.0    0.1   NEW    NEW    NONE   0.0   0");
  NonlinearJob job;
  ASSERT_EQ(job.run("irregular", with_envelope_after_run(input), "irregular"), 0);
  EXPECT_TRUE(job.printed("irregular", " YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         51"));
  // The heave moved the top node.
  const std::vector<double> u = job.dumped("irregular", kDisplacements);
  const std::vector<double> u0 = job.dumped("irregular", kStaticDisplacements);
  double moved = 0.0;
  for (std::size_t i = 0; i < u.size(); ++i) moved = std::max(moved, std::abs(u[i] - u0[i]));
  EXPECT_GT(moved, 1e-3);
}

TEST(NonlinearRuns, IrregularSeaStepsForcedIntoFourSubStepsEndAsTheQuarterStepRun) {
  // 0.1 s steps each done as four sub-steps, against 0.025 s steps: the
  // sub-steps read the wave kinematics and the heave at their own times,
  // a fifth or a twentieth of a series increment apart, and every repeated
  // step reads its samples from where the step before it left the series.
  NonlinearJob job;
  const std::string forced =
      irregular_input("3.0", "0.1", "  1       1     10          1.0E-6    1        -2       1");
  const std::string fine =
      irregular_input("3.0", "0.025", "  1       1     10          1.0E-6    1         0       0");
  ASSERT_EQ(job.run("forced", forced, "forced"), 0);
  ASSERT_EQ(job.run("fine", fine, "fine"), 0);
  expect_same_motion(job, "forced", "fine");
  EXPECT_TRUE(job.printed("forced", Line()
                                        .X(5)
                                        .A("Subdivision of basic time step:")
                                        .I(30, 9)
                                        .A(" of")
                                        .I(30, 9)
                                        .A(" steps")
                                        .str()));
}

TEST(NonlinearRuns, IrregularSeaStepsThatDivergeAreRepeatedAsTwoHalfSteps) {
  // One iteration to an accuracy no step reaches: every 0.1 s step diverges
  // and is repeated as two sub-steps, whose single iterations the continue
  // code accepts, exactly as it accepts those of a run at 0.05 s.
  NonlinearJob job;
  const std::string halved =
      irregular_input("6.0", "0.1", "  1       1      1          1.0E-14   1         1       1");
  const std::string fine =
      irregular_input("6.0", "0.05", "  1       1      1          1.0E-14   1         0       0");
  ASSERT_EQ(job.run("halved", halved, "halved"), 0);
  ASSERT_EQ(job.run("fine", fine, "fine"), 0);
  expect_same_motion(job, "halved", "fine");
  for (int step : {1, 5, 30, 60}) {
    EXPECT_TRUE(
        job.printed("halved", Line().X(5).I(step, 9).F(step * 0.1, 15, 3).X(5).I(2, 9).str()))
        << step;
  }
}

TEST(NonlinearRuns, AnIrregularSeaRestartReadsOnWhereItsBasisRunStopped) {
  // 5 s from a start 250 s into the stored series, then a restart for 50
  // more steps, against one run of 10 s: the restart goes on with the
  // samples, the block and the buffers where the basis run left them, and
  // reads the series' second block of 512 samples (256 s) at 256 s.
  NonlinearJob job;
  const std::string e2 = "  1       1     20          1.0E-12   1         2       0";
  const std::string basis = irregular_input("5.0", "0.1", e2, "NEW    NEW", "250.0");
  const std::string whole = irregular_input("10.0", "0.1", e2, "NEW    NEW", "250.0");
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nRestart\nAnalysis run\n"
      "  REST    IRRE   CATRIS  STORM  STAT01  IRR001  IRR002\n"
      "RESTART PARAMETERS MURVAL\n  50  0  IRR001  1\nEND\n";
  ASSERT_EQ(job.run("basis", basis, "basis"), 0);
  ASSERT_EQ(job.run("whole", whole, "whole"), 0);
  ASSERT_EQ(job.run("restart", restart, "basis"), 0);
  EXPECT_TRUE(
      job.printed("restart", " YOU MAY RESTART THIS RUN STARTING WITH TIME STEP        101"));
  const std::vector<double> statics = job.dumped("whole", kStaticDisplacements);
  EXPECT_LT(relative_difference(job.dumped("basis", kDisplacements),
                                job.dumped("whole", kDisplacements), statics),
            1e-10);
  EXPECT_LT(relative_difference(job.dumped("basis", kVelocities), job.dumped("whole", kVelocities),
                                statics),
            1e-10);
}

TEST(NonlinearRuns, ASecondRunOnTheStoredSeaMovesAsTheRunThatGeneratedIt) {
  // The first run generates the series onto its irregular-sea file; a
  // second run reads them from a copy of that file (old data) instead.
  NonlinearJob job;
  const std::string e2 = "  1       1     10          1.0E-6    1         0       0";
  ASSERT_EQ(job.run("first", irregular_input("5.0", "0.1", e2), "first"), 0);
  std::filesystem::copy_file(job.path("first_irr.ffi"), job.path("second_irr.ffi"));
  ASSERT_EQ(job.run("second", irregular_input("5.0", "0.1", e2, "OLD    OLD"), "second"), 0)
      << murval_read_file(job.path("second.prt"));
  EXPECT_EQ(job.dumped("second", kDisplacements), job.dumped("first", kDisplacements));
  EXPECT_EQ(job.dumped("second", kVelocities), job.dumped("first", kVelocities));
}

TEST(NonlinearRuns, StoringForcesLeavesTheMotionAsItIs) {
  // The element forces of the stored steps are formed at the converged
  // state of each step: the run goes on exactly as one that stores nothing,
  // and the top element's axial force is stored at every step.
  NonlinearJob job;
  const std::pair<std::string, std::string> period = periods(1, 20);
  const std::string e2 = kIntegrationLine;
  const std::string plain = nonlinear_input({period});
  const std::string stored = nonlinear_input(
      {period,
       {"  2                   1                    0              0",
        "  2                   1                    0              1"},
       {e2, e2 + "\nFORCE RESPONSE STORAGE\n  1  1  0\n  1  1  ALL"}});
  ASSERT_EQ(job.run("plain", plain, "plain"), 0);
  ASSERT_EQ(job.run("stored", stored, "stored"), 0);
  const std::vector<double> statics = job.dumped("plain", kStaticDisplacements);
  EXPECT_LT(relative_difference(job.dumped("plain", kDisplacements),
                                job.dumped("stored", kDisplacements), statics),
            1e-12);
  EXPECT_LT(relative_difference(job.dumped("plain", kVelocities),
                                job.dumped("stored", kVelocities), statics),
            1e-12);
}

}  // namespace
}  // namespace tendra::test::nonlinear_analysis_test
