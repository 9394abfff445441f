// The linear time-domain analysis through whole runs of kavrin, losteg and
// murval: a taut string whose top is surged harmonically by its vessel,
// against the closed-form standing wave of the bar; the same string swayed,
// whose histories in the linear and the nonlinear analysis agree with each
// other and with the standing wave of the string; the catenary riser in its
// irregular sea, its top moving with the stored vessel motions; the
// interface run for the frequency-domain module; a restart that asks for a
// changed integration, and one in the irregular sea that reads on where its
// basis run stopped; the models the analysis refuses before any step; and
// the export files, whose records are the stored steps on the static state
// and which a restart continues, as it continues the stored stroke series.
// In the irregular sea of either driver: a run without vessel motions,
// groups whose faults stop the input, and an irregular-sea file whose table
// lost a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/analysis_drivers.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/taut_line_fixture.h"
#include "environment/prestochastic/irregular_sea_file.h"

namespace tendra::test::linear_analysis_test {
namespace {

using Edits = std::vector<std::pair<std::string, std::string>>;

std::string edited_fixture(std::string_view leaf, const Edits& edits) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  std::string text = murval_read_file(path);
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// The taut string of the fixtures with its second support carried by a
// vessel at the support's static position.
const Edits kStringOnVessel = {
    {"  2      1     2       0     0       0     0",
     "  2      1     2       1     0       0     0"},
    {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
     "  2      1     1   1   1   0    0    0    GLOBAL  NO"},
    {"  100.0          0.0  -100.0   100.1     0.0  -100.0\n",
     "  100.0          0.0  -100.0   100.1     0.0  -100.0\n  1  NONE  100.1  0.0  -100.0  0.0\n"}};

// kavrin and losteg on the vessel-carried taut string, then murval runs on
// dynamic inputs, one after another in the same folder.
class StringJob {
 public:
  StringJob() : dir_("linear_job") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << edited_fixture("taut_string.inp", kStringOnVessel);
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << edited_fixture("taut_string_static.inp", {});
    kavrin_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                                 "kavrin.txt");
    losteg_ = murval_run_program(
        dir_, TENDRA_LOSTEG_EXE,
        {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"}, "losteg.txt");
  }

  bool statics_ok() const { return kavrin_ == 0 && losteg_ == 0; }
  int murval(const std::string& input) {
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                               "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                              "terminal.txt");
  }
  std::vector<std::string> lines(std::string_view leaf) const {
    return murval_lines_of(murval_read_file(dir_.path(leaf)));
  }
  bool printed(std::string_view line) const {
    const std::vector<std::string> l = lines("job.prt");
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_;
  int kavrin_ = -1, losteg_ = -1;
};

// Dynamic input of a linear run: run code, the top's surge amplitude a and
// circular frequency w, NPER periods of NSTPPR steps, the start-up time and
// the stiffness-proportional Rayleigh factor.
std::string linear_input(std::string_view run, double a, double w, int nper, int nstppr,
                         double startup, double A2) {
  const double period = 2.0 * std::acos(-1.0) / w;
  return "MURVAL CONTROL INFORMATION 3.6\nTaut string\nLinear analysis\nTest\n  " +
         std::string(run) + "    REGU   STRING  CALM   STAT01  NOIRR   LIN001\n" +
         "REGULAR WAVE ANALYSIS\n  " + std::to_string(nper) + "  " + std::to_string(nstppr) +
         "  0  2\n" + "REGULAR VESSEL MOTION\n  " + std::to_string(a) +
         "  0.0  0.0  0.0  0.0  0.0  " + std::to_string(period) + "\n  0 0 0 0 0 0\n" +
         "REGWAV PRINT OPTIONS\n  0  0  0\n" + "TIME DOMAIN PROCEDURE\n  1  1  0  0  0  0\n" +
         "  4.0  0.5  1.0  0.0  " + std::to_string(A2) + "\n  1  1  5  0.01  " +
         std::to_string(startup) + "  0  0  0  0\n" +
         "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
}

// The work array a run left in its dump, with the listed arrays fetched.
class DumpedRun {
 public:
  DumpedRun(const std::string& file, std::initializer_list<int> arrays) : wa_(400'000) {
    const int unit = INSPAR(34);
    UnitOpen how;
    how.status = kOpenOld, how.direct = true, how.formatted = false, how.recl_words = 128;
    ok_ = unit_open(unit, file, how) == 0;
    int ierr = 0;
    if (ok_) DMSRST(wa_.words(), wa_.size(), unit, INSPAR(3), 0, 0, ierr);
    for (int n : arrays) {
      if (ierr == 0) DMSFET(wa_.words(), n, 0, 0, 0, 0, 0, ierr);
    }
    ok_ = ok_ && ierr == 0;
    unit_close(unit);
  }
  bool ok() const { return ok_; }
  std::span<double> dbls(int n) { return ArrayViews(wa_.words()).dbls(n); }
  std::span<std::int32_t> ints(int n) { return ArrayViews(wa_.words()).ints(n); }

 private:
  WorkArray wa_;
  bool ok_ = false;
};

TEST(LinearRun, ASurgedTautStringSettlesToTheStandingWaveOfTheBar) {
  StringJob job;
  ASSERT_TRUE(job.statics_ok());
  // Surge of 0.01 m at 10 rad/s, below the first axial mode (about 20
  // rad/s): 80 periods of 40 steps after a start-up of 10 s.
  const double a = 0.01, w = 10.0;
  const int nper = 80, nstppr = 40;
  ASSERT_EQ(job.murval(linear_input("ANAL", a, w, nper, nstppr, 10.0, 0.0005)), 0);
  DumpedRun dump(job.path("job_dmp.db"), {40, 146, 147});
  ASSERT_TRUE(dump.ok());
  const std::span<double> x = dump.dbls(40), v = dump.dbls(146), u = dump.dbls(147);
  ASSERT_EQ(x.size(), 3U * 41);
  // Axial waves along the stretched string: mass of structure and contents
  // per stretched metre (no axial added mass), the fixture's EA.
  const double L = 100.1, m = (0.040 + 0.8 * 0.010) * 100.0 / L, EA = 2.0E4;
  const double k = w * std::sqrt(m / EA);
  const double period = 2.0 * std::acos(-1.0) / w;
  const double t = nper * period;  // the motion repeats every period
  double worst = 0.0;
  for (int n = 0; n < 41; ++n) {
    const double s = x[3 * static_cast<std::size_t>(n)];
    const double U = a * std::sin(k * s) / std::sin(k * L);
    const double du = u[3 * static_cast<std::size_t>(n)] - U * std::sin(w * t);
    const double dv = v[3 * static_cast<std::size_t>(n)] / w - U * std::cos(w * t);
    worst = std::max({worst, std::abs(du), std::abs(dv)});
  }
  EXPECT_LT(worst, 0.02 * a);
}

// A file of numbered arrays that a run left (the dynamic result file, the
// irregular-sea file), read on the unit it was written for.
class StoredArrays {
 public:
  StoredArrays(const std::string& path, int unit) : unit_(unit) {
    UnitOpen how;
    how.status = kOpenReadOnly, how.direct = true, how.formatted = false;
    how.recl_words = kRecordWords;
    unit_close(unit_);
    if (unit_open(unit_, path, how) == 0) GETKAR(unit_, key_, names_, table_, 0, status_);
  }
  ~StoredArrays() { unit_close(unit_); }
  StoredArrays(const StoredArrays&) = delete;
  StoredArrays& operator=(const StoredArrays&) = delete;

  bool ok() const { return status_ == 0; }
  std::vector<std::int32_t> ints(int n) {
    std::vector<std::int32_t> v(length(n));
    int ierr = 0;
    GETIAR(unit_, table_, v, n, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return v;
  }
  std::vector<float> reals(int n) {
    std::vector<float> v(length(n));
    int ierr = 0;
    GETRAR(unit_, table_, v, n, 1, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return v;
  }

 private:
  std::size_t length(int n) const {
    const std::size_t k = 2 * static_cast<std::size_t>(n - 1);
    return table_[k] > 0 ? static_cast<std::size_t>(table_[k + 1]) : 0;
  }
  static constexpr int kPrint = 77;
  UnitCapture print_{kPrint};
  int unit_, status_ = -1;
  std::array<std::int32_t, 10> key_{};
  std::vector<std::string> names_ = std::vector<std::string>(40);
  std::vector<std::int32_t> table_ = std::vector<std::int32_t>(400'000);
};

// The string's sway: input of a run of driver ITDMET (1 linear, 2
// nonlinear) in which the vessel sways a sin(wt + 90 deg), ramped in over
// all but two of NPER periods of 50 steps, every node's displacements
// stored at every step.
std::string sway_input(int itdmet, double a, double w, int nper) {
  const double period = 2.0 * std::numbers::pi / w;
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nSway of the vessel end\nTest\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   SWAY01\n"
     << "REGULAR WAVE ANALYSIS\n  " << nper << "     50       0      2\n"
     << "REGULAR VESSEL MOTION\n  0.0  " << a << "  0.0  0.0  0.0  0.0  "
     << Line().F(period, 12, 6).str() << "\n  0.0  90.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  " << itdmet << "   1   1   0   0   0\n  4.0  0.5  1.0  0.0  0.0\n"
     << "  1   1   5   0.01  " << Line().F((nper - 2) * period, 12, 6).str() << "   0   0   0   0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n";
  if (itdmet == 2) in << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-7   1   0   0\n";
  in << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  1.0E5  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// The stored displacement histories of a run: per stored node its number
// and its sway (y) at every step, from the time series on the result file.
struct SwayHistories {
  std::vector<int> nodes;
  std::vector<std::vector<double>> sway;
};

SwayHistories sway_histories(const StringJob& job) {
  SwayHistories h;
  DumpedRun dump(job.path("job_dmp.db"), {160});
  EXPECT_TRUE(dump.ok());
  StoredArrays file(job.path("job_dyn.ffi"), INSPAR(24));
  EXPECT_TRUE(file.ok());
  if (!dump.ok() || !file.ok()) return h;
  const std::vector<std::int32_t> ipdyn = file.ints(1);
  const int steps = ipdyn[1], stored = ipdyn[2], ndof = ipdyn[11];
  // Displacement steps follow the 15 head arrays, each node's series the
  // steps, component after component.
  for (int k = 1; k <= stored; ++k) {
    h.nodes.push_back(dump.ints(160)[4 * static_cast<std::size_t>(k - 1) + 3]);
    const std::vector<float> series = file.reals(15 + steps + k);
    EXPECT_EQ(series.size(), static_cast<std::size_t>(ndof * steps)) << k;
    h.sway.emplace_back(series.begin() + std::min<std::ptrdiff_t>(steps, std::ssize(series)),
                        series.begin() + std::min<std::ptrdiff_t>(2 * steps, std::ssize(series)));
  }
  return h;
}

TEST(LinearRun, LinearAndNonlinearHistoriesOfASwayedStringFollowTheStandingWave) {
  // The string's end swayed by a thousandth of its length at 0.6 of its
  // first circular frequency; the transverse wave speed c = sqrt(T / m)
  // with the added mass of the water. Once the ramp is over, both drivers
  // give u(x, t) = a sin(kx) / sin(kL) cos(wt), k = w / c.
  const double L = 100.1, T = 20.0, a = 1e-3 * L;
  const double m = (0.040 + 0.8 * 0.010) * 100.0 / L + 1.025 * std::numbers::pi * 0.2 * 0.2 / 4.0;
  const double c = std::sqrt(T / m), w = 0.6 * std::numbers::pi * c / L, k = w / c;
  const double top = a / std::sin(k * L);  // the largest sway of the string
  const int nper = 10, steps = 50 * nper;
  StringJob job;
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.murval(sway_input(1, a, w, nper)), 0);
  const SwayHistories linear = sway_histories(job);
  ASSERT_EQ(job.murval(sway_input(2, a, w, nper)), 0);
  const SwayHistories nonlinear = sway_histories(job);
  DumpedRun dump(job.path("job_dmp.db"), {40});
  ASSERT_TRUE(dump.ok());
  ASSERT_EQ(linear.nodes.size(), 41U);
  ASSERT_EQ(nonlinear.nodes, linear.nodes);
  const double dt = 2.0 * std::numbers::pi / w / 50;
  double apart = 0.0, off = 0.0;
  for (std::size_t i = 0; i < linear.nodes.size(); ++i) {
    ASSERT_EQ(linear.sway[i].size(), static_cast<std::size_t>(steps));
    ASSERT_EQ(nonlinear.sway[i].size(), static_cast<std::size_t>(steps));
    const double x = dump.dbls(40)[3 * static_cast<std::size_t>(linear.nodes[i] - 1)];
    for (int s = 0; s < steps; ++s) {
      const double lin = linear.sway[i][static_cast<std::size_t>(s)];
      const double non = nonlinear.sway[i][static_cast<std::size_t>(s)];
      apart = std::max(apart, std::abs(lin - non));
      // The last period, after the ramp and a period of settling.
      if (s + 1 <= steps - 50) continue;
      const double want = top * std::sin(k * x) * std::cos(w * (s + 1) * dt);
      off = std::max({off, std::abs(lin - want), std::abs(non - want)});
    }
  }
  EXPECT_LT(apart, 0.01 * top);
  EXPECT_LT(off, 0.01 * top);
}

// Runs of murval in one directory against the catenary riser's statics,
// each with its own input and print file, naming the dump and result files
// of `files`.
class RiserJob {
 public:
  RiserJob() : dir_("linear_riser_job") {}

  int run(std::string_view name, const std::string& input, std::string_view files) {
    const CatenaryStatics& statics = CatenaryStatics::get();
    EXPECT_EQ(statics.losteg_exit(), 0);
    const std::string n(name), f(files);
    std::ofstream(dir_.path(n + ".inp"), std::ios::binary) << input;
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {n + ".inp", n + ".prt", statics.model(), statics.system(),
                               f + "_dmp.db", f + "_irr.ffi", f + "_dyn.ffi", f + ".raf"},
                              n + ".txt");
  }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::vector<std::string> lines(std::string_view leaf) const {
    return murval_lines_of(murval_read_file(dir_.path(leaf)));
  }
  bool printed(std::string_view name, std::string_view line) const {
    const std::vector<std::string> l = lines(std::string(name) + ".prt");
    return std::find(l.begin(), l.end(), line) != l.end();
  }

 private:
  TempDir dir_;
};

// The catenary riser in its irregular sea, analysed linearly for `time`
// seconds from `tbeg` seconds into the series, with the wave and motion data
// `data` and the vessel motions scaled by `scale` (x, y, z and the
// rotations; none: unscaled), ramped in over 10 s.
std::string irregular_linear_input(double time, const std::string& scale,
                                   const std::string& data = "NEW    NEW",
                                   const std::string& tbeg = "0.0") {
  std::string in =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp");
  const std::string d1 = "  1      " + std::to_string(time) + "  0.1   " + data + "    NONE   " +
                         tbeg + (scale.empty() ? "   0" : "   1\n  " + scale);
  const MurvalEdits edits = {
      {"  1      300.0  0.1   NEW    NEW    NONE   0.0   0", d1},
      {"  2                   1                    0              0       0           0",
       "  1                   1                    0              0       0           0"},
      {"NONLINEAR INTEGRATION PROCEDURE\n", "ENVELOPE CURVE SPECIFICATION\n"},
      {"  1       1     10          1.0E-6    1         3       0",
       "  0  0  0  1.0E5  1.0E6  0  0  0  0"}};
  return murval_edited(in, edits);
}

TEST(LinearRun, InTheIrregularSeaTheTopMovesWithTheStoredVesselMotion) {
  // 5 s in steps of 0.1 s on the series 0.5 s apart: step 50 falls on the
  // eleventh sample. The rotations are scaled away, so the top node moves
  // with the vessel's scaled translations, ramped to 20 d^3 - 45 d^4 +
  // 36 d^5 - 10 d^6 at d = 5 / 10.
  const std::array<double, 3> scale = {2.0, 0.5, 1.5};
  const MurvalRun run(irregular_linear_input(5.0, "2.0  0.5  1.5  0.0  0.0  0.0"));
  ASSERT_EQ(run.exit_code(), 0);
  EXPECT_TRUE(run.printed("    YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         51"));
  DumpedRun dump(run.path("job_dmp.db"), {20, 147, 379});
  ASSERT_TRUE(dump.ok());
  const std::span<std::int32_t> support = dump.ints(379), madof = dump.ints(20);
  int top = 0;
  for (std::size_t n = 0; 10 * n < support.size(); ++n) {
    if (support[10 * n] == 2) top = static_cast<int>(n) + 1;
  }
  ASSERT_GT(top, 0);
  const double d = 0.5, ramp = 20 * std::pow(d, 3) - 45 * std::pow(d, 4) + 36 * std::pow(d, 5) -
                               10 * std::pow(d, 6);
  StoredArrays irr(run.path("job_irr.ffi"), INSPAR(23));
  ASSERT_TRUE(irr.ok());
  const std::size_t first = static_cast<std::size_t>(madof[static_cast<std::size_t>(top - 1)] - 1);
  double moved = 0.0;
  for (int dof = 1; dof <= 6; ++dof) {
    const std::vector<float> series = irr.reals(irr_wf_motion_slot(1, dof));
    ASSERT_GE(series.size(), 11U) << dof;
    const double want =
        dof <= 3 ? series[10] * scale[static_cast<std::size_t>(dof - 1)] * ramp : 0.0;
    EXPECT_NEAR(dump.dbls(147)[first + static_cast<std::size_t>(dof - 1)], want,
                1e-6 * (1.0 + std::abs(want)))
        << dof;
    moved = std::max(moved, std::abs(want));
  }
  EXPECT_GT(moved, 1e-3);  // the vessel moved
}

std::string restart_input(int more_steps, int change) {
  return "MURVAL CONTROL INFORMATION 3.6\nTaut string\nRestart\nTest\n"
         "  REST    REGU   STRING  CALM   STAT01  NOIRR   LIN001\nRESTART PARAMETERS\n  " +
         std::to_string(more_steps) + "  " + std::to_string(change) + "  LIN001  1\nEND\n";
}

TEST(LinearRun, ARestartGoesOnFromTheDumpAsIfTheRunHadNotStopped) {
  const double a = 0.01, w = 10.0;
  StringJob whole;
  ASSERT_TRUE(whole.statics_ok());
  ASSERT_EQ(whole.murval(linear_input("ANAL", a, w, 25, 40, 5.0, 0.0005)), 0);
  // Velocities, displacements, the vessel's state and output rows and the
  // carried node's prescribed displacements.
  const std::initializer_list<int> compared = {146, 147, 205, 226, 238};
  DumpedRun straight(whole.path("job_dmp.db"), compared);
  ASSERT_TRUE(straight.ok());

  StringJob job;
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.murval(linear_input("ANAL", a, w, 20, 40, 5.0, 0.0005)), 0);
  namespace fs = std::filesystem;
  for (const char* f : {"job_dmp.db", "job_dyn.ffi"}) {
    fs::copy_file(job.path(f), job.path(std::string(f) + ".basis"));
  }
  // A restart that would change the integration is refused.
  EXPECT_NE(job.murval(restart_input(200, 1)), 0);
  const std::vector<std::string> prt = job.lines("job.prt");
  const std::vector<std::string> refusal = {"   *** ERROR RETURN FROM ROUTINE - LINDYN - ***",
                                            "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***",
                                            "",
                                            "       Change in time step is not allowed when",
                                            "       restarting linear dynamic analysis",
                                            ""};
  EXPECT_NE(std::search(prt.begin(), prt.end(), refusal.begin(), refusal.end()), prt.end());

  for (const char* f : {"job_dmp.db", "job_dyn.ffi"}) {
    fs::copy_file(job.path(std::string(f) + ".basis"), job.path(f),
                  fs::copy_options::overwrite_existing);
  }
  ASSERT_EQ(job.murval(restart_input(200, 0)), 0);
  EXPECT_TRUE(job.printed("    YOU MAY RESTART THIS RUN STARTING WITH TIME STEP       1001"));
  const std::vector<std::string> terminal = job.lines("terminal.txt");
  EXPECT_NE(std::find(terminal.begin(), terminal.end(),
                      "        820 of      1000 steps completed ( 10%)"),
            terminal.end());
  DumpedRun restarted(job.path("job_dmp.db"), compared);
  ASSERT_TRUE(restarted.ok());
  for (int n : compared) {
    const std::span<double> want = straight.dbls(n), got = restarted.dbls(n);
    ASSERT_EQ(got.size(), want.size()) << n;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i], want[i], 1e-9 * (a * w * w + std::abs(want[i]))) << n << " " << i;
    }
  }
  // The vessel went on moving: after 25 periods it passes its mean position
  // at the speed a w of the harmonic surge, and its output row puts it at
  // its reference position (single precision in the model database).
  EXPECT_NEAR(restarted.dbls(205)[0], 0.0, 1e-9 * a);
  EXPECT_NEAR(restarted.dbls(205)[6], a * w, 0.01 * a * w);
  EXPECT_NEAR(restarted.dbls(226)[0], 100.1, 1e-5);
}

TEST(LinearRun, AnIrregularSeaRestartReadsOnWhereItsBasisRunStopped) {
  // 5 s from a start 250 s into the stored series, then a restart for 50
  // more steps, against one run of 10 s: the restart goes on with the
  // samples, the block and the buffers where the basis run left them, and
  // reads the series' second block of 512 samples (256 s) at 256 s; the
  // vessel goes on with its stored motions, half ramped in at the restart.
  RiserJob job;
  const std::string scale = "1.0  1.0  1.0  1.0  1.0  1.0";
  ASSERT_EQ(job.run("basis", irregular_linear_input(5.0, scale, "NEW    NEW", "250.0"), "basis"),
            0);
  ASSERT_EQ(job.run("whole", irregular_linear_input(10.0, scale, "NEW    NEW", "250.0"), "whole"),
            0);
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nRestart\nAnalysis run\n"
      "  REST    IRRE   CATRIS  STORM  STAT01  IRR001  IRR002\n"
      "RESTART PARAMETERS MURVAL\n  50  0  IRR001  1\nEND\n";
  ASSERT_EQ(job.run("restart", restart, "basis"), 0) << murval_read_file(job.path("restart.prt"));
  EXPECT_TRUE(
      job.printed("restart", "    YOU MAY RESTART THIS RUN STARTING WITH TIME STEP        101"));
  for (int n : {147, 146}) {
    const std::vector<double> got = murval_dumped_array(job.path("basis_dmp.db"), n);
    const std::vector<double> want = murval_dumped_array(job.path("whole_dmp.db"), n);
    ASSERT_EQ(got.size(), want.size()) << n;
    double diff = 0.0, size = 0.0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      diff = std::max(diff, std::abs(got[i] - want[i]));
      size = std::max(size, std::abs(want[i]));
    }
    EXPECT_GT(size, 1e-2) << n;  // the riser moved
    EXPECT_LT(diff, 1e-10 * size) << n;
  }
}

TEST(IrregularSeaRun, WithoutVesselMotionsTheVesselStaysWhileTheWavesMoveTheRiser) {
  // The storm's waves with no vessel motions (IRMOT 0), in the linear and
  // the nonlinear analysis: the run completes, the node the vessel carries
  // keeps its static position and the rest of the riser moves.
  struct Case {
    std::string what;
    std::string input;
    bool linear;
    std::string note;  // the restart note of the driver
  };
  const std::vector<Case> cases = {
      {"linear", irregular_linear_input(5.0, "", "NEW    NONE"), true,
       "    YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         51"},
      {"nonlinear",
       murval_edited(
           murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp"),
           {{"  1      300.0  0.1   NEW    NEW    NONE   0.0   0",
             "  1      5.0    0.1   NEW    NONE   NONE   0.0   0"}}),
       false, " YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         51"}};
  for (const Case& c : cases) {
    const MurvalRun run(c.input);
    ASSERT_EQ(run.exit_code(), 0) << c.what << "\n" << run.text("job.prt");
    EXPECT_TRUE(run.printed(c.note)) << c.what;
    DumpedRun dump(run.path("job_dmp.db"), {20, 39, 147, 379});
    ASSERT_TRUE(dump.ok()) << c.what;
    const std::span<std::int32_t> support = dump.ints(379), madof = dump.ints(20);
    const std::span<double> u = dump.dbls(147), u0 = dump.dbls(39);
    // The linear analysis holds the dynamic part, the nonlinear the whole
    // displacement.
    if (!c.linear) {
      ASSERT_EQ(u.size(), u0.size()) << c.what;
    }
    const auto moved = [&](std::size_t i) { return c.linear ? u[i] : u[i] - u0[i]; };
    int carried = 0;
    for (std::size_t n = 0; 10 * n < support.size(); ++n) {
      if (support[10 * n] != 2) continue;
      ++carried;
      // By equation in the linear analysis, by node in the nonlinear.
      const std::size_t per = u.size() / (madof.size() - 1);
      const std::size_t first = c.linear ? static_cast<std::size_t>(madof[n] - 1) : per * n;
      const std::size_t last = c.linear ? static_cast<std::size_t>(madof[n + 1] - 1) : first + per;
      for (std::size_t i = first; i < last; ++i) {
        EXPECT_NEAR(moved(i), 0.0, 1e-12) << c.what << " value " << i;
      }
    }
    EXPECT_EQ(carried, 1) << c.what;
    double largest = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) largest = std::max(largest, std::abs(moved(i)));
    EXPECT_GT(largest, 1e-3) << c.what;
  }
}

TEST(IrregularSeaRun, BadGroupsStopTheRunWithTheirLines) {
  // The bundled irregular input with one group spoilt: the input is refused
  // before any analysis, with the group's lines and a non-zero exit.
  struct Case {
    std::string what;
    MurvalEdits edits;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a wave series of one sample",
       {{"  1      1024.0  0.5   0.5", "  1      1.0     1.0   0.5"}},
       {"   NO OF WF TIME STEPS ................:          1 = 2 **  0   ** ERROR INPUT, MIN 1",
        "   *** ERROR RETURN FROM ROUTINE - READD4 - ***",
        "   *** AT OR NEAR LABEL  902, IERR =   -3   ***"}},
      {"kinematics points to be given, none given",
       {{"  1  1  0  NODE  1.0  -300.0  0.0  0", "  1  1  1  NODE"}},
       {"   *** ERROR RETURN FROM ROUTINE - READD2 - ***",
        "   *** AT OR NEAR LABEL 3002, IERR =   -1   ***",
        "NO SPECIFIED POINTS FOR IRREGULAR KINEMATICS"}},
      {"motion series of a vessel out of order",
       {{"NEW    NEW    NONE", "NEW    FILE   NONE"},
        {"TIME DOMAIN PROCEDURE\n", "WFMO TIME SERIES\n  2  a.asc  ASCI\nTIME DOMAIN PROCEDURE\n"}},
       {"   VESSEL NUMBER ......................:      2   ** INCORRECT VESSEL ORDER",
        "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"}},
      {"a low-frequency spectrum of decreasing frequencies",
       {{"NEW    NEW    NONE", "NEW    NEW    NEW "},
        {"TIME DOMAIN PROCEDURE\n",
         "LFMO SPECTRUM SURGE\n  2\n  0.02 1.\n  0.01 2.\nLFMO SPECTRUM SWAY\n  1\n  0.02 1.\n"
         "LFMO SPECTRUM YAW\n  1\n  0.02 1.\nTIME DOMAIN PROCEDURE\n"}},
       {"           2              0.010**              2.000",
        "    NEGATIVE FREQ. OR DECREASING ORDER", "   *** ERROR RETURN FROM ROUTINE - READD5 - ***"}},
  };
  const std::string input =
      murval_edited(murval_read_file(std::string(TENDRA_EXAMPLES_DIR) +
                                     "/catenary_riser_irregular.inp"),
                    {{"  1      300.0  0.1", "  1      5.0    0.1"}});
  for (const Case& c : cases) {
    const MurvalRun run(murval_edited(input, c.edits));
    EXPECT_EQ(run.exit_code(), 1) << c.what;
    for (const std::string& l : c.lines) EXPECT_TRUE(run.printed(l)) << c.what << ": " << l;
    for (const std::string& l : run.terminal_lines()) {
      EXPECT_NE(l, "Starting time domain simulation...") << c.what;
    }
  }
}

TEST(IrregularSeaRun, ARunOnADamagedIrregularSeaFileStopsBeforeItsFirstStep) {
  // A first run generates the sea; a second reads it back from a copy whose
  // table has lost the first kinematics block.
  RiserJob job;
  const std::string example =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp");
  const auto input = [&](const std::string& data) {
    return murval_edited(example, {{"  1      300.0  0.1   NEW    NEW ",
                                    "  1      5.0    0.1   " + data + " "}});
  };
  ASSERT_EQ(job.run("first", input("NEW    NEW"), "first"), 0);
  std::filesystem::copy_file(job.path("first_irr.ffi"), job.path("second_irr.ffi"));
  {
    const int unit = INSPAR(23);
    UnitOpen how;
    how.status = kOpenOld, how.direct = true, how.formatted = false;
    how.recl_words = kRecordWords;
    unit_close(unit);
    ASSERT_EQ(unit_open(unit, job.path("second_irr.ffi"), how), 0);
    UnitCapture print(77);
    std::array<std::int32_t, 10> key{};
    std::vector<std::string> names(40);
    std::vector<std::int32_t> table(400'000);
    int ierr = 0;
    GETKAR(unit, key, names, table, 0, ierr);
    ASSERT_EQ(ierr, 0);
    table[2 * static_cast<std::size_t>(irr_kin_block_slot(1, 0) - 1)] = 0;
    PUTKAR(unit, key, names, table, 3, ierr);
    EXPECT_EQ(ierr, 0);
    unit_close(unit);
  }
  ASSERT_NE(job.run("second", input("OLD    OLD"), "second"), 0);
  EXPECT_TRUE(job.printed(
      "second", " IRREGULAR-SEA FILE IFNIRR DOES NOT MATCH ITS CONTROL DATA: KINEMATICS BLOCK"));
  for (const std::string& l : job.lines("second.txt")) {
    EXPECT_NE(l, "Starting time domain simulation...");
  }
}

TEST(LinearRun, TheInterfaceRunDumpsTheModelAndTheVesselOfEachNode) {
  std::string input =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_linear.inp");
  const std::size_t at = input.find("  ANAL    REGU");
  ASSERT_NE(at, std::string::npos);
  input.replace(at, 6, "  HUXL");
  const MurvalRun run(input);
  ASSERT_EQ(run.exit_code(), 0);
  EXPECT_TRUE(run.printed("    YOU MAY RESTART THIS RUN STARTING WITH TIME STEP          2"));
  EXPECT_TRUE(run.printed(" AT TIME 0.2500E+00"));
  for (const std::string& l : run.terminal_lines()) {
    EXPECT_NE(l, "Starting time domain simulation...");
  }
  // The vessel of every node that a vessel carries (the riser's top), and
  // the element matrices, one full block per element.
  DumpedRun dump(run.path("job_dmp.db"), {108, 114, 379});
  ASSERT_TRUE(dump.ok());
  const std::span<std::int32_t> vessels = dump.ints(108), support = dump.ints(379);
  ASSERT_EQ(support.size(), 10 * vessels.size());
  int carried = 0;
  for (std::size_t n = 0; n < vessels.size(); ++n) {
    EXPECT_EQ(vessels[n], support[10 * n] == 2 ? support[10 * n + 1] : 0) << n;
    carried += vessels[n] == 1 ? 1 : 0;
  }
  EXPECT_EQ(carried, 1);
  const std::span<double> ekt = dump.dbls(114);
  ASSERT_EQ(ekt.size(), 144U * (vessels.size() - 1));
  for (std::size_t e = 0; e < ekt.size(); e += 144) {
    EXPECT_GT(*std::max_element(ekt.begin() + static_cast<std::ptrdiff_t>(e),
                                ekt.begin() + static_cast<std::ptrdiff_t>(e + 144)),
              0.0)
        << e / 144;
  }
}

// A work array of the taut line with the input stores of a linear
// regular-wave analysis, and the dynamic result file on its unit.
class RefusedModel {
 public:
  RefusedModel() : line(TautLineData{2}), dir_("linear_refused") {
    for (int n : {101, 103, 104, 133}) define(n, n == 101 ? 10 : n == 133 ? 30 : 41);
    int adr = 0, ierr = 0;
    DEFAL1(line.wa.words(), 102, 10, 1, adr, 0, ierr);
    // The static state that a finished static run stores: DISTOT, COODEF
    // and ELRES.
    const auto keypar = line.ints(15), mpar = line.ints(16);
    const int nnod = mpar[0];
    for (const auto& [n, count] : {std::pair{39, keypar[6] * nnod}, std::pair{40, 3 * nnod},
                                   std::pair{41, keypar[11] * keypar[68]}}) {
      DEFAL1(line.wa.words(), n, count, 2, adr, 0, ierr);
    }
    line.ints(101)[0] = 1, line.ints(101)[1] = 2;
    UnitOpen how;
    how.status = kOpenNew, how.direct = true, how.formatted = false, how.recl_words = 128;
    unit_open(INSPAR(24), dir_.path("dyn.ffi"), how);
    key[9] = INSPAR(24);
  }
  ~RefusedModel() { unit_close(INSPAR(24)); }
  RefusedModel(const RefusedModel&) = delete;
  RefusedModel& operator=(const RefusedModel&) = delete;

  int run(int unit) {
    int ierr = 0;
    LINDYN(line.wa.words(), irr_key, names, irr_table, key, names, table, 100, 2, 1, 1, unit, ierr);
    return ierr;
  }

  TautLine line;

 private:
  void define(int n, int count) {
    int adr = 0, ierr = 0;
    DEFAL1(line.wa.words(), n, count, 1, adr, 0, ierr);
    std::fill(line.ints(n).begin(), line.ints(n).end(), 0);
  }
  TempDir dir_;
  std::vector<std::int32_t> key = std::vector<std::int32_t>(10, 0),
                            irr_key = std::vector<std::int32_t>(10, 0),
                            table = std::vector<std::int32_t>(200, 0),
                            irr_table = std::vector<std::int32_t>(20, 0);
  std::vector<std::string> names = std::vector<std::string>(20, std::string(6, ' '));
};

TEST(LinearRun, ModelsTheLinearAnalysisCannotTakeAreRefusedBeforeTheirArrays) {
  struct Case {
    int keypar_word, value;  // 0: the segment's cross-section type
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {74,
       1,
       {"       RIGID SUPERNODE CONNECTIONS ARE NOT YET",
        "       IMPLEMENTED FOR LINEAR DYNAMIC ANALYSIS", ""}},
      {38,
       2,
       {"       NEW SOIL COMPONENT IS NOT YET", "       IMPLEMENTED FOR LINEAR DYNAMIC ANALYSIS",
        ""}},
      {71, 1, {"", "   Coupled analysis not applicable for linearized dynamic anaysis", ""}},
      {0, 9, {"       CRS4 IS NOT ALLLOWED IN LINEAR ANLYSIS", ""}},
      {0, 11, {"       CRS6 IS NOT ALLLOWED IN LINEAR ANLYSIS", ""}},
  };
  constexpr int kPrint = 72;
  for (const Case& c : cases) {
    RefusedModel m;
    if (c.keypar_word > 0) {
      m.line.ints(15)[static_cast<std::size_t>(c.keypar_word - 1)] = c.value;
    } else {
      m.line.ints(26)[12] = c.value;
    }
    UnitCapture print(kPrint);
    EXPECT_EQ(m.run(kPrint), -1) << c.value;
    std::vector<std::string> want = {"", "   *** ERROR RETURN FROM ROUTINE - LINDYN - ***"};
    want.push_back(c.keypar_word > 0 ? "   *** AT OR NEAR LABEL 1010, IERR =   -1   ***"
                                     : "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***");
    want.push_back("");
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(print.lines(), want) << c.value;
    EXPECT_LE(DMSINF(m.line.wa.words(), 112, 1), 0) << c.value;
  }
}

// The bundled linear input over NPER periods of 80 steps, every eighth step
// stored for all nodes and elements of the riser's upper segment and
// exported: displacements to lin_dis.asc, forces to lin_for.bin, curvatures
// to lin_cur.asc.
std::string exporting_linear_input(int nper) {
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_linear.inp"),
      {{"  5     80      1      1\n", "  " + std::to_string(nper) + "     80      1      1\n"},
       {"  1                1                    0              0       0           0\n",
        "  1                1                    1              1       1           0\n"},
       {"ENVELOPE CURVE SPECIFICATION\n",
        "DISPLACEMENT RESPONSE STORAGE\n  8  1  1  lin_dis\n  1  2  ALL\n"
        "FORCE RESPONSE STORAGE\n  8  1  2  lin_for  0\n  1  2  ALL\n"
        "CURVATURE RESPONSE STORAGE\n  8  1  1  lin_cur\n  1  2  ALL\n"
        "ENVELOPE CURVE SPECIFICATION\n"}});
}

std::vector<std::vector<double>> ascii_records(const std::vector<std::string>& lines) {
  std::vector<std::vector<double>> rows;
  for (const std::string& l : lines) {
    std::istringstream in(l);
    std::vector<double> row;
    for (double v; in >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// The records of a binary export file of `values` reals each, as gfortran
// reads them back.
std::vector<std::vector<double>> binary_records(const std::string& path, int values,
                                                int records) {
  const std::string cmd = std::string(TENDRA_EXPORT_ORACLE) + " binary " +
                          std::to_string(values) + " " + std::to_string(records) + " '" + path +
                          "'";
  FILE* p = ::popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  std::vector<std::vector<double>> rows;
  if (p == nullptr) return rows;
  std::array<char, 64> buf{};
  std::size_t k = 0;
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) {
    char* end = nullptr;
    const long bits = std::strtol(buf.data(), &end, 10);
    if (end == buf.data()) {
      ADD_FAILURE() << path << ": record " << rows.size() + 1 << " unreadable: " << buf.data();
      break;
    }
    if (k % static_cast<std::size_t>(values) == 0) rows.emplace_back();
    rows.back().push_back(std::bit_cast<float>(static_cast<std::int32_t>(bits)));
    ++k;
  }
  ::pclose(p);
  return rows;
}

// One kind of export against the stored steps of the dynamic result file:
// the step arrays from `first_array` on (`per_item` values per item), and
// for each item of the file's selection list (array `list`) the exported
// values, each the static value `base(item, j)` plus the stored dynamic
// value `stored_index[j]` of the item.
struct ExportCheck {
  std::string what;
  std::vector<std::vector<double>> records;
  int first_array, list, per_item;
  std::vector<int> stored_index;
};

TEST(LinearRun, ExportedRecordsAreTheStoredStepsAddedToTheStaticState) {
  // One period of 80 steps of 0.125 s: ten records, each one second apart.
  // The linear analysis stores dynamic parts; its exports give positions
  // and total element forces and curvatures.
  RiserJob job;
  ASSERT_EQ(job.run("lin", exporting_linear_input(1), "lin"), 0);
  StoredArrays file(job.path("lin_dyn.ffi"), INSPAR(24));
  ASSERT_TRUE(file.ok());
  const std::vector<std::int32_t> ipdyn = file.ints(1), keypar = file.ints(4);
  const int sd = ipdyn[1], nd = ipdyn[2], sf = ipdyn[4], nf = ipdyn[5], sc = ipdyn[7],
            nc = ipdyn[8], ndof = ipdyn[11], nfv = ipdyn[12], nkv = ipdyn[14];
  ASSERT_EQ(sd, 10);
  ASSERT_EQ(sf, 10);
  ASSERT_EQ(sc, 10);
  ASSERT_EQ(nd, 61);
  ASSERT_EQ(nf, 60);
  ASSERT_EQ(nc, 60);
  ASSERT_EQ(ndof, 6);
  DumpedRun dump(job.path("lin_dmp.db"), {40, 41});
  ASSERT_TRUE(dump.ok());
  const std::span<double> coodef = dump.dbls(40), elres = dump.dbls(41);
  const std::size_t nrf = static_cast<std::size_t>(keypar[11]);

  // Beams: ten forces (result words 1-6, 13-16), four curvatures (9-12).
  const std::vector<int> force_words = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16};
  const std::vector<ExportCheck> kinds = {
      {"displacements", ascii_records(job.lines("lin_dis.asc")), 16, 6, ndof, {0, 1, 2}},
      {"forces", binary_records(job.path("lin_for.bin"), 1 + 10 * nf, sf), 16 + sd + nd, 7, nfv,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"curvatures", ascii_records(job.lines("lin_cur.asc")), 16 + sd + nd + sf + nf, 8, nkv,
       {0, 1, 2, 3}}};
  for (const ExportCheck& k : kinds) {
    const std::vector<std::int32_t> list = file.ints(k.list);
    const std::size_t items = list.size() / 4, width = k.stored_index.size();
    ASSERT_EQ(k.records.size(), 10U) << k.what;
    double moved = 0.0;
    for (std::size_t s = 0; s < k.records.size(); ++s) {
      const std::vector<double>& got = k.records[s];
      ASSERT_EQ(got.size(), 1 + width * items) << k.what << " record " << s;
      EXPECT_EQ(got[0], static_cast<double>(s + 1)) << k.what << " record " << s;
      const std::vector<float> stored = file.reals(k.first_array + static_cast<int>(s));
      ASSERT_EQ(stored.size(), static_cast<std::size_t>(k.per_item) * items) << k.what;
      for (std::size_t i = 0; i < items; ++i) {
        const std::size_t g = static_cast<std::size_t>(list[4 * i + 3] - 1);
        for (std::size_t j = 0; j < width; ++j) {
          const double dyn = stored[static_cast<std::size_t>(k.per_item) * i +
                                    static_cast<std::size_t>(k.stored_index[j])];
          const double base =
              k.list == 6 ? coodef[3 * g + j]
              : k.list == 7 ? elres[nrf * g + static_cast<std::size_t>(force_words[j] - 1)]
                            : elres[nrf * g + 8 + j];
          const double want = base + dyn;
          // Both sides single precision: the export rounds the sum.
          EXPECT_NEAR(got[1 + width * i + j], want, 2.5e-7 * (std::abs(want) + std::abs(dyn)))
              << k.what << " record " << s << " item " << i << " value " << j;
          moved = std::max(moved, std::abs(dyn));
        }
      }
    }
    EXPECT_GT(moved, 0.0) << k.what;
  }
  EXPECT_TRUE(std::filesystem::exists(job.path("key_lin_for.txt")));
}

TEST(LinearRun, ARestartedRunGoesOnWritingItsExportFiles) {
  // 80 steps and a restart for 80 more against one run of 160: the
  // restart appends to the basis run's files, which end as the one run's.
  RiserJob job;
  ASSERT_EQ(job.run("whole", exporting_linear_input(2), "whole"), 0);
  namespace fs = std::filesystem;
  for (const char* f : {"lin_dis.asc", "lin_for.bin", "lin_cur.asc", "key_lin_dis.txt"}) {
    fs::rename(job.path(f), job.path(std::string("whole_") + f));
  }
  ASSERT_EQ(job.run("basis", exporting_linear_input(1), "basis"), 0);
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nRestart\nAnalysis run\n"
      "  REST    REGU   CATRIS  STORM  STAT01  NOIRR   LIN002\n"
      "RESTART PARAMETERS MURVAL\n  80  0  LIN001  1\nEND\n";
  ASSERT_EQ(job.run("restart", restart, "basis"), 0) << murval_read_file(job.path("restart.prt"));
  EXPECT_TRUE(
      job.printed("restart", "    YOU MAY RESTART THIS RUN STARTING WITH TIME STEP        161"));
  EXPECT_EQ(job.lines("key_lin_dis.txt"), job.lines("whole_key_lin_dis.txt"));
  const std::vector<std::pair<std::vector<std::vector<double>>, std::vector<std::vector<double>>>>
      files = {
          {ascii_records(job.lines("lin_dis.asc")), ascii_records(job.lines("whole_lin_dis.asc"))},
          {ascii_records(job.lines("lin_cur.asc")), ascii_records(job.lines("whole_lin_cur.asc"))},
          {binary_records(job.path("lin_for.bin"), 601, 20),
           binary_records(job.path("whole_lin_for.bin"), 601, 20)}};
  for (std::size_t f = 0; f < files.size(); ++f) {
    const auto& [got, want] = files[f];
    ASSERT_EQ(want.size(), 20U) << f;
    ASSERT_EQ(got.size(), want.size()) << f;
    for (std::size_t s = 0; s < want.size(); ++s) {
      ASSERT_EQ(got[s].size(), want[s].size()) << f << " record " << s;
      for (std::size_t j = 0; j < want[s].size(); ++j) {
        // The restart's state equals the one run's to about 1e-9; printed
        // in single precision.
        EXPECT_NEAR(got[s][j], want[s][j], 1e-6 * std::abs(want[s][j]) + 1e-9)
            << f << " record " << s << " value " << j;
      }
    }
  }
}

// The exporting input without its export files, and with the stroke of the
// top over the riser line stored every eighth step as well.
std::string stroke_linear_input(int nper) {
  return murval_edited(exporting_linear_input(nper),
                       {{"  1                1                    1              1       1"
                         "           0\n",
                         "  1                1                    1              1       1"
                         "           1\n"},
                        {"  8  1  1  lin_dis\n", "  8  1  0\n"},
                        {"  8  1  2  lin_for  0\n", "  8  1  0  lin_for  0\n"},
                        {"  8  1  1  lin_cur\n", "  8  1  0\n"},
                        {"ENVELOPE CURVE SPECIFICATION\n",
                         "STROKE RESPONSE STORAGE\n  8  2  0  0.0  0.0  0.0  1  1\n"
                         "ENVELOPE CURVE SPECIFICATION\n"}});
}

// The stroke series of a dynamic result file, found behind the last second
// contact array of the layout its control array gives, and the force time
// series, which lie before it.
struct StoredStroke {
  std::vector<float> stroke;
  std::vector<std::vector<float>> force_series;
};

StoredStroke stored_stroke(const std::string& path) {
  StoredArrays file(path, INSPAR(24));
  EXPECT_TRUE(file.ok()) << path;
  if (!file.ok()) return {};
  const std::vector<std::int32_t> ipdyn = file.ints(1);
  const int sd = ipdyn[1], nd = ipdyn[2], sf = ipdyn[4], nf = ipdyn[5], sc = ipdyn[7],
            nc = ipdyn[8];
  StoredStroke s;
  s.stroke = file.reals(sd + 3 * sf + sc + nd + nf + nc + 25);
  for (int e = 1; e <= nf; ++e) s.force_series.push_back(file.reals(15 + sd + nd + sf + e));
  return s;
}

TEST(LinearRun, ARestartedRunKeepsTheStrokeSeriesOfTheBasisRun) {
  // 80 steps and a restart for 80 more against one run of 160, the stroke
  // stored every eighth step: the restart's file holds the one run's
  // series of 20 strokes where a reader of the layout looks for it, and the
  // element time series before it stay whole.
  RiserJob job;
  ASSERT_EQ(job.run("whole", stroke_linear_input(2), "whole"), 0)
      << murval_read_file(job.path("whole.prt"));
  ASSERT_EQ(job.run("basis", stroke_linear_input(1), "basis"), 0);
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nRestart\nAnalysis run\n"
      "  REST    REGU   CATRIS  STORM  STAT01  NOIRR   LIN002\n"
      "RESTART PARAMETERS MURVAL\n  80  0  LIN001  1\nEND\n";
  ASSERT_EQ(job.run("restart", restart, "basis"), 0) << murval_read_file(job.path("restart.prt"));
  const StoredStroke want = stored_stroke(job.path("whole_dyn.ffi"));
  const StoredStroke got = stored_stroke(job.path("basis_dyn.ffi"));
  ASSERT_EQ(want.stroke.size(), 40U);
  ASSERT_EQ(got.stroke.size(), want.stroke.size());
  double moved = 0.0;
  for (std::size_t k = 0; k < want.stroke.size(); ++k) {
    EXPECT_NEAR(got.stroke[k], want.stroke[k], 1e-5 * std::abs(want.stroke[k]) + 1e-9) << k;
    moved = std::max(moved, std::abs(static_cast<double>(want.stroke[k])));
  }
  EXPECT_GT(moved, 0.0);
  for (const StoredStroke* s : {&want, &got}) {
    ASSERT_FALSE(s->force_series.empty());
    for (std::size_t e = 0; e < s->force_series.size(); ++e) {
      EXPECT_EQ(s->force_series[e].size(), s->force_series[0].size()) << e;
    }
  }
}

}  // namespace
}  // namespace tendra::test::linear_analysis_test
