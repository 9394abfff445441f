// A VIV-loaded nonlinear time-domain run end to end (kavrin, losteg and
// murval, each in a process of its own): the taut string of
// taut_string.inp takes from a VIV result file written for its model a slow
// harmonic load at mid-span, damping at every transverse equation and the
// added mass of its elements. Far below the string's first natural
// frequency and with the free vibration damped out, the mid-span node
// follows the static deflection of a point load on the string, whose
// halves stretch as they turn (about F L / (4 T), 6 % less at this load);
// the run ends with the VIV response plots of the key-results file. A
// VIV-loaded run whose roller contact moves to other elements stops at the
// step that finds the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "database/result_files.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/viv_result_file.h"
#include "dynamic_module/tests/viv_string_files.h"

namespace tendra::test::viv_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
// Stress-free length, span between the supports and axial stiffness.
constexpr double kLength = 100.0, kSpan = 100.1, kEA = 2.0E4;
constexpr double kForce = 0.5;      // VIV load amplitude at mid-span
constexpr double kOmega = kVivStringOmega;  // rad/s, a twenty-fifth of the first mode's
constexpr double kDamping = 0.2;    // per transverse equation: about half critical in mode 1
constexpr int kPeriods = 2, kStepsPerPeriod = 314;

// The taut string with a motionless vessel at its second support, or the
// model `model` with its static input `statics`, through kavrin and losteg.
class VivJob {
 public:
  VivJob()
      : VivJob(murval_string_on_vessel(kElements),
               murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) +
                                "/taut_string_static.inp")) {}
  VivJob(const std::string& model, const std::string& statics) : dir_("viv_run") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    statics_ = murval_run_statics(dir_);
  }
  int statics_exit() const { return statics_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }

  // The VIV result file of the model: the load `force` at the mid-span
  // node's transverse equation, the damping matrix with kDamping on the
  // diagonal of every transverse equation, added-mass coefficient 1
  // everywhere.
  void write_viv_file(double force = kForce) {
    const std::vector<std::int32_t> mpar = murval_system_array(path("sys.db"), 16);
    const std::vector<std::int32_t> madof = murval_system_array(path("sys.db"), 20);
    const std::vector<std::int32_t> meqn = murval_system_array(path("sys.db"), 24);
    const std::vector<std::int32_t> msky = murval_system_array(path("sys.db"), 25);
    ASSERT_GE(mpar.size(), 12u);
    const int nnod = mpar[0], nel = mpar[1], neq = mpar[10], nsky = mpar[11];
    VivResultContent c;
    c.vivctl[0] = nnod, c.vivctl[1] = nel, c.vivctl[9] = 2;
    c.freq = {static_cast<float>(kOmega)};
    c.values = {0.1F};
    c.modes = {std::vector<double>(static_cast<std::size_t>(nnod), 0.0)};
    std::vector<double> load(2 * static_cast<std::size_t>(neq), 0.0);
    std::vector<double> damping(static_cast<std::size_t>(nsky), 0.0);
    for (int n = 1; n <= nnod; ++n) {
      const int e = meqn[static_cast<std::size_t>(madof[static_cast<std::size_t>(n - 1)])];
      if (e <= 0) continue;
      damping[static_cast<std::size_t>(msky[static_cast<std::size_t>(e - 1)] - 1)] = kDamping;
      if (n == kMid) load[2 * static_cast<std::size_t>(e - 1)] = force;
    }
    c.loads = {load};
    c.responses = c.loads;
    c.damping = {damping};
    c.added_mass = {std::vector<double>(static_cast<std::size_t>(nel), 1.0)};
    write_viv_result_file(path("viv.ffi"), c);
  }

  int run(const std::string& input) {
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                               "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                              "terminal.txt");
  }

 private:
  TempDir dir_;
  int statics_ = -1;
};

// The mid-span deflection under a static point load F: the two halves,
// straight, of length l = sqrt((S/2)^2 + y^2) and tension
// T = EA (l - L/2) / (L/2), carry F = 2 T y / l (solved by bisection).
double point_load_deflection(double F) {
  const auto carried = [](double y) {
    const double l = std::hypot(0.5 * kSpan, y);
    return 2.0 * kEA * (l - 0.5 * kLength) / (0.5 * kLength) * y / l;
  };
  double a = 0.0, b = 10.0;
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (a + b);
    (carried(m) < F ? a : b) = m;
  }
  return 0.5 * (a + b);
}

std::string viv_input() {
  return viv_string_input("VIV loads", kPeriods, kStepsPerPeriod,
                          "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\n");
}

TEST(VivRun, TheSlowVivLoadDeflectsTheStringStaticallyAndTheRunPlotsItsResponse) {
  VivJob job;
  ASSERT_EQ(job.statics_exit(), 0) << job.text("kavrin.txt") << job.text("losteg.txt");
  job.write_viv_file();
  ASSERT_EQ(job.run(viv_input()), 0) << job.text("terminal.txt") << job.text("job.prt");

  // The mid-span node's transverse displacement over the second period,
  // read back from the stored steps: its amplitude is the point load's
  // static deflection, the dynamic amplification being 1 + O((w / w1)^2).
  DynamicResultFile file(job.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  double lo = 0.0, hi = 0.0;
  for (int s = kStepsPerPeriod + 1; s <= kPeriods * kStepsPerPeriod; ++s) {
    const std::vector<float> d = file.reals(15 + s);
    ASSERT_EQ(d.size(), 3u * (kElements + 1));
    const double y = d[3 * (kMid - 1) + 1];
    lo = std::min(lo, y), hi = std::max(hi, y);
  }
  const double deflection = point_load_deflection(kForce);
  EXPECT_NEAR(0.5 * (hi - lo), deflection, 0.005 * deflection);
  EXPECT_NEAR(hi + lo, 0.0, 0.02 * deflection);

  // The VIV response plots: snapshots, stability and standard deviation.
  int snapshots = 0, stability = 0, deviation = 0;
  for (const Block& b : parse_kurvex(murval_lines_of(job.text("job.kvx")))) {
    snapshots += b.matrix.find("snap shots, line") != std::string::npos;
    stability += b.matrix.find("stability, line") != std::string::npos;
    deviation += b.matrix.find("standard deviation, line") != std::string::npos;
  }
  EXPECT_GE(snapshots, 1);
  EXPECT_EQ(stability, 1);
  EXPECT_EQ(deviation, 1);
}

// The roller fixture of the contact runs with its frame carried by a vessel
// that surges 8 m: the roller slides along under the line, whose elements
// it then touches in turn. Its static input with the contact runs' load
// groups.
std::string contact_fixture(std::string_view leaf) {
  return murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) +
                          "/../../../static_module/tests/fixtures/" + std::string(leaf));
}
std::string roller_on_vessel() {
  return murval_edited(contact_fixture("roller_ar.inp"),
                       {{"4 2 4 0 0 0 0", "4 2 4 1 0 0 0"},
                        {"3 0 1 1 1 1 1 1 GLOBAL NO", "3 1 1 1 1 1 1 1 GLOBAL NO"},
                        {"4 0 1 1 1 1 1 1 GLOBAL NO", "4 1 1 1 1 1 1 1 GLOBAL NO"},
                        {"0.0 0.0 -101.0 0.0 0.0 -101.0\n",
                         "0.0 0.0 -101.0 0.0 0.0 -101.0\n1 NONE 0.0 0.0 -101.0 0.0\n"}});
}
std::string roller_statics() {
  return murval_edited(
      contact_fixture("contact_static.inp"),
      {{"@IDRIS", "ARROL"},
       {"@GROUPS\n", "LOAD GROUP DATA\n  5  50  1.0E-10\nDISP\nROLL\n"
                     "LOAD GROUP DATA\n  10  50  1.0E-5\nVOLU\n"}});
}

TEST(VivRun, AContactThatMovesToOtherElementsStopsTheRun) {
  // The VIV loads' damping matrix has the profile of the VIV analysis, which
  // an equation system set up anew for the roller's new elements no longer
  // has: the step that finds the change stops the run.
  VivJob job(roller_on_vessel(), roller_statics());
  ASSERT_EQ(job.statics_exit(), 0) << job.text("kavrin.txt") << job.text("losteg.txt");
  job.write_viv_file(0.0);
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nRoller on a vessel\nVIV loads\nAnalysis run\n"
     << "  ANAL    REGU   ARROL  CALM   STAT01  NOIRR   VIV001\n"
     << "REGULAR WAVE ANALYSIS\n  1  40  0  2\n"
     << "REGULAR VESSEL MOTION\n  8.0  0.0  0.0  0.0  0.0  0.0  20.0\n"
     << "  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  0.0  0.0\n  1  1  5  0.01  0.0  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n"
     << "TIME DOMAIN LOADING\nPELT  1  FILE  viv.ffi\nALL  0.0  280495  1.0\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  EXPECT_NE(job.run(in.str()), 0);
  const std::vector<std::string> lines = murval_lines_of(job.text("job.prt"));
  const std::vector<std::string> want = {
      "   *** ERROR ***",
      "       Time domain VIV cannot be combined with change",
      "       in finite element topology, e.g. due to change in",
      "       boundary conditions, contact, winching.",
      "       Topology change detected at:"};
  const auto at = std::find(lines.begin(), lines.end(), want[1]);
  ASSERT_NE(at, lines.end()) << job.text("job.prt");
  ASSERT_GE(at - lines.begin(), 1);
  EXPECT_EQ(std::vector<std::string>(at - 1, std::min(at + 4, lines.end())), want);
  const std::string label = "   *** AT OR NEAR LABEL 7600, IERR =   -1   ***";
  EXPECT_NE(std::find(lines.begin(), lines.end(), label), lines.end());
  EXPECT_EQ(job.text("job.prt").find("YOU MAY RESTART"), std::string::npos);
}

}  // namespace
}  // namespace tendra::test::viv_runs_test
