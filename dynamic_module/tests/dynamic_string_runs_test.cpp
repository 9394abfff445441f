// Time-domain runs of kavrin, losteg and murval on the taut string of the
// fixtures (100.1 m at 20 kN, no drag), its second support on a vessel that
// stays where it is. Dynamic nodal forces: a harmonic force at mid-span
// below the first mode settles to the forced response of the damped string
// in closed form, in the nonlinear and in the linear analysis, which agree
// with each other; a force acts only between its switch-on and switch-off
// times; a load history on a file acts as the same load given in the
// input; the static analysis' nodal loads keep acting, scaled by their
// factor; a restart goes on with the force of its basis run. A restart that
// changes the method is refused. On the string of two bars, a single
// oscillator, the phase error of the nonlinear analysis falls with the
// square of the time step. The run record counts the Newton iterations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::dynamic_string_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
// The string: stretched length, tension, transverse mass per metre (line
// and contents over the stretched length, added mass of the 0.2 m
// cylinder).
constexpr double kLength = 100.1, kTension = 20.0;
const double kMass = (0.040 + 0.8 * 0.010) * 100.0 / kLength + 1.025 * kPi * 0.2 * 0.2 / 4.0;

constexpr int kDisplacements = 147, kStaticDisplacements = 39, kVelocities = 146;
constexpr int kStaticCoordinates = 40;

// The string of `elements` bars with its second support on a vessel, through
// kavrin and losteg once per element count and static load (a transverse
// force on the mid node, in kN); murval runs in the same folder.
class StringJob {
 public:
  static StringJob& get(int elements, double static_load = 0.0) {
    static std::map<std::pair<int, double>, std::unique_ptr<StringJob>> jobs;
    std::unique_ptr<StringJob>& job = jobs[{elements, static_load}];
    if (!job) job = std::make_unique<StringJob>(elements, static_load);
    return *job;
  }
  bool statics_ok() const { return statics_ok_; }

  // A murval run on `input` with its print file <name>.prt and the dump and
  // result files <files>_dmp.db, <files>_dyn.ffi, ... (<name>'s own by
  // default).
  int run(const std::string& name, const std::string& input, std::string files = "") {
    if (files.empty()) files = name;
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << input;
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {name + ".inp", name + ".prt", "model.db", "sys.db", files + "_dmp.db",
                               files + "_irr.ffi", files + "_dyn.ffi", files + ".raf"},
                              name + ".txt");
  }
  std::vector<double> dumped(const std::string& name, int n) const {
    return murval_dumped_array(dir_.path(name + "_dmp.db"), n);
  }
  std::vector<std::string> print(const std::string& name) const {
    return murval_lines_of(murval_read_file(dir_.path(name + ".prt")));
  }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }

  StringJob(int elements, double static_load) : dir_("string_job") {
    const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
    const std::string model = murval_string_on_vessel(elements);
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ostringstream load;
    load << "  1  0  1.0  1  1\n  1  1  " << elements / 2 + 1 << "  2  " << static_load
         << "  GLOBAL\n";
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << murval_edited(murval_read_file(fixtures + "/taut_string_static.inp"),
                         static_load == 0.0
                             ? MurvalEdits{}
                             : MurvalEdits{{"  0       0       1.0     1      1\n", load.str()},
                                           {"VOLU\nDISP\n", "VOLU\nDISP\nSFOR\n"}});
    statics_ok_ = murval_run_statics(dir_) == 0;
  }

 private:
  TempDir dir_;
  bool statics_ok_ = false;
};

// A run of the string: the method (1 linear, 2 nonlinear), NPER periods of
// NSTPPR steps of the vessel's (motionless) period, the mass-proportional
// Rayleigh factor, and the E10 component lines.
struct ForceRun {
  int itdmet = 2;
  int nper = 1, nstppr = 40;
  double period = 20.0;
  double A1 = 0.0, A2 = 0.0;
  int damping_option = 1;  // E1: 0 linearised damping matrix, 1 updated
  bool store = false;      // every node's displacements at every step
  std::vector<std::string> components;
  std::string file;  // the file of the load histories, if any
  float nodal_factor = 1.0F;  // the static nodal loads' factor of group A6
  // E2: ITFREQ, iteration type, iterations, accuracy, continue code,
  // IVARST, information code.
  std::string integration = "1   1   10   1.0E-9   1   0   0";
};

std::string force_input(const ForceRun& f) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nNodal force\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   NOD001\n"
     << "REGULAR WAVE ANALYSIS\n  " << f.nper << "  " << f.nstppr << "  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << Line().F(f.period, 14, 8).str()
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  " << f.itdmet << "  1  " << (f.store ? 1 : 0) << "  0  0  0\n"
     << "  4.0  0.5  1.0  " << f.A1 << "  " << f.A2 << "\n  1  1  5  0.01  0.0  0  0  0  "
     << f.damping_option << "\n";
  if (f.store) in << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n";
  if (f.itdmet == 2) in << "NONLINEAR INTEGRATION PROCEDURE\n  " << f.integration << "\n";
  if (!f.components.empty()) {
    in << "DYNAMIC NODAL FORCES\n  " << f.components.size() << "  "
       << (f.file.empty() ? "NOFILE" : "FILE  " + f.file) << "\n";
    for (const std::string& c : f.components) in << "  " << c << "\n";
  }
  if (f.nodal_factor != 1.0F) {
    in << "STATIC LOAD CONDITION\n  1.0  " << f.nodal_factor << "  1.0\n";
  }
  in << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  return in.str();
}

// A transverse (global Y) force on node `node` of the line.
std::string y_force(int node, int type, double on, double off, double p1, double p2, double p3) {
  std::ostringstream c;
  c << "1  1  " << node << "  2  GLOBAL  " << type << "  " << on << "  " << off << "  " << p1
    << "  " << p2 << "  " << p3;
  return c.str();
}

// The transverse motion of a run at its end, relative to the static state:
// position along the string, displacement and velocity of every node.
struct Transverse {
  std::vector<double> x, u, v;
};

Transverse transverse(const StringJob& job, const std::string& name, int itdmet) {
  const std::vector<double> x = job.dumped(name, kStaticCoordinates);
  const std::vector<double> u = job.dumped(name, kDisplacements);
  const std::vector<double> v = job.dumped(name, kVelocities);
  // The nonlinear analysis holds the total displacements, the linear one
  // those from the static state.
  const std::vector<double> u0 =
      itdmet == 2 ? job.dumped(name, kStaticDisplacements) : std::vector<double>(u.size(), 0.0);
  Transverse t;
  EXPECT_EQ(u.size(), x.size());  // three dofs a node
  for (std::size_t n = 0; 3 * n + 2 < std::min({x.size(), u.size(), v.size(), u0.size()}); ++n) {
    t.x.push_back(x[3 * n]);
    t.u.push_back(u[3 * n + 1] - u0[3 * n + 1]);
    t.v.push_back(v[3 * n + 1]);
  }
  return t;
}

// Forced response of the string m u_tt + c u_t - T u_xx = F d(x - x0)
// sin(w t) with fixed ends: u = Im(U(x) e^{iwt}), U = F sin(k x) sin(k (L -
// x0)) / (T k sin(k L)) for x <= x0 (mirrored beyond), k^2 = (m w^2 - i c
// w) / T.
std::complex<double> forced_string(double x, double x0, double F, double w, double c) {
  using C = std::complex<double>;
  const C k = std::sqrt(C(kMass * w * w, -c * w) / kTension);
  const double a = std::min(x, x0), b = std::max(x, x0);
  return F * std::sin(k * a) * std::sin(k * (kLength - b)) / (kTension * k * std::sin(k * kLength));
}

TEST(DynamicNodalForces, AHarmonicForceBelowTheFirstModeSettlesToTheDampedStringsResponse) {
  // F = 0.01 kN at mid-span with a period of 20 s, 0.63 of the string's
  // first natural frequency; mass-proportional damping A1 = 0.1 lets the
  // start-up die out (by e^-15 over 300 s) and enters the closed form as c
  // = A1 m. Both analyses run 15 periods of 40 steps.
  StringJob& job = StringJob::get(40);
  ASSERT_TRUE(job.statics_ok());
  const double F = 0.01, period = 20.0, w = 2.0 * kPi / period, A1 = 0.1;
  const double x0 = kLength / 2.0;
  std::vector<Transverse> runs;
  for (const int itdmet : {2, 1}) {
    ForceRun f;
    f.itdmet = itdmet, f.nper = 15, f.nstppr = 40, f.period = period, f.A1 = A1;
    f.components = {y_force(21, 2, 0.0, 1.0E5, F, period, 0.0)};
    const std::string name = itdmet == 2 ? "harmonic_nonlinear" : "harmonic_linear";
    ASSERT_EQ(job.run(name, force_input(f)), 0) << name;
    runs.push_back(transverse(job, name, itdmet));
    const Transverse& t = runs.back();
    ASSERT_EQ(t.x.size(), 41U);
    // At the end time (whole periods) sin(wt) = 0: u = Im U, v / w = Re U.
    const double peak = std::abs(forced_string(x0, x0, F, w, A1 * kMass));
    double worst = 0.0;
    for (std::size_t n = 0; n < t.x.size(); ++n) {
      const std::complex<double> U = forced_string(t.x[n], x0, F, w, A1 * kMass);
      worst = std::max({worst, std::abs(t.u[n] - U.imag()), std::abs(t.v[n] / w - U.real())});
    }
    EXPECT_LT(worst, 0.01 * peak) << name;
  }
  // The two analyses of the same small motion agree closely.
  double peak = 0.0, diff = 0.0;
  for (std::size_t n = 0; n < runs[0].x.size(); ++n) {
    peak = std::max(peak, std::abs(runs[0].v[n] / w));
    diff = std::max({diff, std::abs(runs[0].u[n] - runs[1].u[n]),
                     std::abs(runs[0].v[n] - runs[1].v[n]) / w});
  }
  EXPECT_LT(diff, 0.001 * peak);
}


TEST(DynamicNodalForces, ActOnlyFromTheirSwitchOnTimeUntilTheirSwitchOffTime) {
  // Steps of 0.5 s. A force switched on at 10 s (cosine-shaped, so that it
  // is F at once) leaves the string at rest through step 19 and moves it
  // in step 20; a constant force switched off at 5 s acts as the same
  // force left on with its opposite switched on at 5 s.
  StringJob& job = StringJob::get(40);
  ASSERT_TRUE(job.statics_ok());
  const double F = 0.01;
  for (const int itdmet : {2, 1}) {
    const std::string tag = std::to_string(itdmet);
    const auto run = [&](const std::string& name, int nstppr,
                         const std::vector<std::string>& components) {
      ForceRun f;
      f.itdmet = itdmet, f.nper = 1, f.nstppr = nstppr, f.period = 0.5 * nstppr;
      f.components = components;
      EXPECT_EQ(job.run(name + tag, force_input(f)), 0) << name << tag;
      return transverse(job, name + tag, itdmet);
    };
    const std::string later = y_force(21, 2, 10.0, 1.0E5, F, 20.0, 90.0);
    const Transverse before = run("before", 19, {later});
    const Transverse at = run("at", 20, {later});
    ASSERT_EQ(before.u.size(), 41U);
    ASSERT_EQ(at.u.size(), 41U);
    for (std::size_t n = 0; n < before.u.size(); ++n) {
      EXPECT_LT(std::abs(before.u[n]), 1e-12) << tag << " node " << n + 1;
      EXPECT_LT(std::abs(before.v[n]), 1e-12) << tag << " node " << n + 1;
    }
    EXPECT_GT(at.u[20], 1e-4) << tag;  // pushed along the force

    const Transverse off = run("off", 40, {y_force(11, 1, 0.0, 5.0, F, 0.0, 0.0)});
    const Transverse opposed = run("opposed", 40, {y_force(11, 1, 0.0, 1.0E5, F, 0.0, 0.0),
                                                   y_force(11, 1, 5.0, 1.0E5, -F, 0.0, 0.0)});
    double moved = 0.0, diff = 0.0;
    for (std::size_t n = 0; n < off.u.size() && n < opposed.u.size(); ++n) {
      moved = std::max(moved, std::abs(off.u[n]));
      diff = std::max(diff, std::abs(off.u[n] - opposed.u[n]));
    }
    EXPECT_GT(moved, 1e-3) << tag;
    EXPECT_LT(diff, 1e-9 * moved) << tag;
  }
}

TEST(DynamicNodalForces, ARestartGoesOnWithTheForceOfItsBasisRun) {
  // 60 s of the harmonic force in one run, or 40 s and a restart for 40
  // more steps of 0.5 s.
  StringJob& job = StringJob::get(40);
  ASSERT_TRUE(job.statics_ok());
  const std::string force = y_force(21, 2, 0.0, 1.0E5, 0.01, 20.0, 0.0);
  for (const int itdmet : {2, 1}) {
    const std::string tag = std::to_string(itdmet);
    ForceRun f;
    f.itdmet = itdmet, f.nstppr = 40, f.period = 20.0, f.A1 = 0.1, f.components = {force};
    f.nper = 3;
    ASSERT_EQ(job.run("whole" + tag, force_input(f)), 0) << tag;
    f.nper = 2;
    ASSERT_EQ(job.run("basis" + tag, force_input(f)), 0) << tag;
    const std::string restart =
        "MURVAL CONTROL INFORMATION 3.6\nTaut string\nRestart\nAnalysis run\n"
        "  REST    REGU   STRING  CALM   STAT01  NOIRR   NOD002\n"
        "RESTART PARAMETERS MURVAL\n  40  0  NOD001  1\nEND\n";
    ASSERT_EQ(job.run("restart" + tag, restart, "basis" + tag), 0) << tag;
    const Transverse whole = transverse(job, "whole" + tag, itdmet);
    const Transverse continued = transverse(job, "basis" + tag, itdmet);
    ASSERT_EQ(whole.u.size(), continued.u.size());
    double size = 0.0, diff = 0.0;
    for (std::size_t n = 0; n < whole.u.size(); ++n) {
      size = std::max(size, std::abs(whole.u[n]));
      diff = std::max(diff, std::abs(whole.u[n] - continued.u[n]));
    }
    EXPECT_GT(size, 1e-3) << tag;
    EXPECT_LT(diff, 1e-9 * size) << tag;
    // The nonlinear run record keeps the time step and ends at 60 s, so
    // that the run can be restarted again.
    if (itdmet != 2) continue;
    DynamicResultFile file(job.path("basis" + tag + "_dyn.ffi"));
    ASSERT_TRUE(file.ok()) << tag;
    const std::vector<float> record = file.reals(13);
    ASSERT_GE(record.size(), 11U) << tag;
    EXPECT_EQ(record[0], 0.5F) << tag;
    EXPECT_EQ(record[9], 0.5F) << tag;
    EXPECT_EQ(record[10], 60.0F) << tag;
  }
}

TEST(DynamicNodalForces, AHistoryOnAFileActsAsTheSameForceGivenInTheInput) {
  // A force growing by 0.01 kN/s at mid-span: from two levels of a file (0
  // at 0 s, 10 kN at 1000 s) or as the input's ramp load.
  StringJob& job = StringJob::get(40);
  ASSERT_TRUE(job.statics_ok());
  std::ofstream(job.path("ramp.txt"), std::ios::binary) << "2\n1  0.0\n0.0\n1  1000.0\n10.0\n";
  for (const int itdmet : {2, 1}) {
    const std::string tag = std::to_string(itdmet);
    ForceRun f;
    f.itdmet = itdmet, f.nper = 1, f.nstppr = 40, f.period = 20.0;
    f.components = {"1  1  21  2  GLOBAL"};
    f.file = "ramp.txt";
    ASSERT_EQ(job.run("file" + tag, force_input(f)), 0) << tag;
    f.components = {y_force(21, 3, 0.0, 1.0E5, 0.01, 0.0, 0.0)};
    f.file.clear();
    ASSERT_EQ(job.run("ramp" + tag, force_input(f)), 0) << tag;
    const std::string opened = " OPEN STATUS -OK- for FILE ramp.txt";
    const std::vector<std::string> shown =
        itdmet == 2 ? murval_lines_of(murval_read_file(job.path("file2.txt"))) : job.print("file1");
    EXPECT_NE(std::find(shown.begin(), shown.end(), itdmet == 2 ? opened : "   " + opened),
              shown.end())
        << tag;
    const Transverse from_file = transverse(job, "file" + tag, itdmet);
    const Transverse ramp = transverse(job, "ramp" + tag, itdmet);
    ASSERT_EQ(from_file.u.size(), ramp.u.size());
    double size = 0.0, diff = 0.0;
    for (std::size_t n = 0; n < ramp.u.size(); ++n) {
      size = std::max(size, std::abs(ramp.u[n]));
      diff = std::max(diff, std::abs(from_file.u[n] - ramp.u[n]));
    }
    EXPECT_GT(size, 0.1) << tag;
    EXPECT_LT(diff, 1e-6 * size) << tag;
  }
}

TEST(DynamicNodalForces, TheStaticNodalLoadsKeepActingAndScaleByTheirFactor) {
  // The statics of the string carry 0.05 kN across the mid node. Without
  // dynamic forces the string stays where the statics left it; with the
  // nodal-force factor 2 of the static load condition it settles, damped,
  // at twice the static deflection F L / (4 T), 0.063 m.
  StringJob& job = StringJob::get(40, 0.05);
  ASSERT_TRUE(job.statics_ok());
  const double deflection = 0.05 * kLength / (4.0 * kTension);
  for (const int itdmet : {2, 1}) {
    const std::string tag = std::to_string(itdmet);
    ForceRun f;
    f.itdmet = itdmet, f.nper = 15, f.nstppr = 40, f.period = 20.0, f.A1 = 0.1;
    ASSERT_EQ(job.run("kept" + tag, force_input(f)), 0) << tag;
    f.nodal_factor = 2.0F;
    ASSERT_EQ(job.run("doubled" + tag, force_input(f)), 0) << tag;
    const Transverse kept = transverse(job, "kept" + tag, itdmet);
    const Transverse doubled = transverse(job, "doubled" + tag, itdmet);
    ASSERT_EQ(kept.u.size(), 41U);
    ASSERT_EQ(doubled.u.size(), 41U);
    // The static deflection itself, from the nonlinear run's static state.
    const std::vector<double> u0 = job.dumped("kept2", kStaticDisplacements);
    ASSERT_EQ(u0.size(), 123U);
    EXPECT_NEAR(u0[61], deflection, 0.01 * deflection);
    for (std::size_t n = 0; n < kept.u.size(); ++n) {
      EXPECT_LT(std::abs(kept.u[n]), 1e-6 * deflection) << tag << " node " << n + 1;
    }
    EXPECT_NEAR(u0[61] + doubled.u[20], 2.0 * u0[61], 0.01 * deflection) << tag;
  }
}

TEST(StringRestarts, ARestartThatChangesTheMethodIsRefusedWithBothMethods) {
  // A nonlinear and a linear basis run of 10 steps, each restarted with a
  // changed integration whose E1 names the other method.
  StringJob& job = StringJob::get(40);
  ASSERT_TRUE(job.statics_ok());
  for (const int basis : {2, 1}) {
    const std::string tag = std::to_string(basis);
    ForceRun f;
    f.itdmet = basis, f.nper = 1, f.nstppr = 10, f.period = 5.0;
    ASSERT_EQ(job.run("method" + tag, force_input(f)), 0) << tag;
    const int other = 3 - basis;
    const std::string restart =
        "MURVAL CONTROL INFORMATION 3.6\nTaut string\nRestart\nAnalysis run\n"
        "  REST    REGU   STRING  CALM   STAT01  NOIRR   NOD002\n"
        "RESTART PARAMETERS MURVAL\n  10  1  NOD001  1\n"
        "TIME DOMAIN PROCEDURE\n  " + std::to_string(other) + "  1  0  0  0  0\n"
        "  4.0  0.5  1.0  0.0  0.0\n  1  1  5  0.01  0.0  0  0  0  0\nEND\n";
    EXPECT_NE(job.run("changed" + tag, restart, "method" + tag), 0) << tag;
    const std::vector<std::string> lines = job.print("changed" + tag);
    const std::vector<std::string> refusal = {
        "   *** ERROR RETURN FROM ROUTINE - INIRES - ***",
        "   *** AT OR NEAR LABEL 1000, IERR =    0?  ***",
        "   *** NB - IERR DECREMENTED TO -1          ***",
        "",
        "",
        "       IT IS NOT ALLOWED TO CHANGE TYPE OF ANALYSIS",
        "       ITDMET ORIGINAL - " + Line().I(basis, 2).str(),
        "       ITDMET THIS RUN - " + Line().I(other, 2).str(),
        "",
        "",
        "",
        std::string("   *** ERROR RETURN FROM ROUTINE - ") + (other == 2 ? "NONDYN" : "LINDYN") +
            " - ***"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), refusal.begin(), refusal.end()), lines.end())
        << tag;
    const std::string terminal = murval_read_file(job.path("changed" + tag + ".txt"));
    EXPECT_EQ(terminal.find("Starting time domain simulation..."), std::string::npos) << tag;
  }
}

TEST(StringRestarts, AChainOfRestartsGoesOnAsOneRun) {
  // 30 s of a harmonic force in one run, or 10 s and two restarts of 10 s
  // each, the second restarting the first; the linearised damping matrix
  // of the basis run's first step damps all three.
  StringJob& job = StringJob::get(40);
  ASSERT_TRUE(job.statics_ok());
  for (const int itdmet : {2, 1}) {
    const std::string tag = std::to_string(itdmet);
    ForceRun f;
    f.itdmet = itdmet, f.nstppr = 20, f.period = 10.0, f.A1 = 0.05, f.A2 = 0.01;
    f.damping_option = 0;
    f.components = {y_force(21, 2, 0.0, 1.0E5, 0.01, 10.0, 0.0)};
    f.nper = 3;
    ASSERT_EQ(job.run("straight" + tag, force_input(f)), 0) << tag;
    f.nper = 1;
    ASSERT_EQ(job.run("chain" + tag, force_input(f)), 0) << tag;
    // The result file keeps the identifiers of the run that made it.
    for (const std::string ids : {"NOD002  20  0  NOD001", "NOD003  20  0  NOD001"}) {
      const std::string restart =
          "MURVAL CONTROL INFORMATION 3.6\nTaut string\nRestart\nAnalysis run\n"
          "  REST    REGU   STRING  CALM   STAT01  NOIRR   " +
          ids.substr(0, 6) + "\nRESTART PARAMETERS MURVAL\n" + ids.substr(6) + "  1\nEND\n";
      ASSERT_EQ(job.run("link" + ids.substr(5, 1) + tag, restart, "chain" + tag), 0)
          << tag << " " << ids << "\n"
          << murval_read_file(job.path("link" + ids.substr(5, 1) + tag + ".prt"));
    }
    const Transverse straight = transverse(job, "straight" + tag, itdmet);
    const Transverse chained = transverse(job, "chain" + tag, itdmet);
    ASSERT_EQ(straight.u.size(), chained.u.size());
    double size = 0.0, diff = 0.0;
    for (std::size_t n = 0; n < straight.u.size(); ++n) {
      size = std::max(size, std::abs(straight.u[n]));
      diff = std::max({diff, std::abs(straight.u[n] - chained.u[n]),
                       std::abs(straight.v[n] - chained.v[n]) * f.period});
    }
    EXPECT_GT(size, 1e-4) << tag;
    EXPECT_LT(diff, 1e-9 * size) << tag;
  }
}

TEST(StringFreeVibration, ThePhaseErrorFallsWithTheSquareOfTheTimeStep) {
  // The string of two bars is one oscillator across its mid node. One
  // period of a harmonic force of 20 s starts it from rest and leaves it
  // free; at 60 s the state of runs with steps of 0.5, 0.25 and 0.125 s is
  // compared with one of 1/64 s. The average-acceleration Newmark scheme
  // keeps the amplitude and lags the phase by (w dt)^2 / 12 a radian per
  // radian, so each halving of the step cuts the error by 4.
  StringJob& job = StringJob::get(2);
  ASSERT_TRUE(job.statics_ok());
  const double period = 20.0, w = 2.0 * kPi / period;
  const auto state = [&](int nstppr) {
    ForceRun f;
    f.nper = 1, f.nstppr = nstppr, f.period = 60.0;
    f.components = {y_force(2, 2, 0.0, period, 0.01, period, 0.0)};
    const std::string name = "free" + std::to_string(nstppr);
    EXPECT_EQ(job.run(name, force_input(f)), 0) << name;
    const Transverse t = transverse(job, name, 2);
    EXPECT_EQ(t.u.size(), 3U);
    return t.u.size() == 3 ? std::complex<double>(t.u[1], t.v[1] / w) : std::complex<double>();
  };
  const std::complex<double> reference = state(3840);
  ASSERT_GT(std::abs(reference), 1e-3);
  std::vector<double> error;
  for (const int nstppr : {120, 240, 480}) error.push_back(std::abs(state(nstppr) - reference));
  EXPECT_NEAR(error[0] / error[1], 4.0, 0.4);
  EXPECT_NEAR(error[1] / error[2], 4.0, 0.4);
}

// The stored transverse (Y) displacement of node `node` at every step of a
// run that stored every node of its line.
std::vector<double> stored_sway(const StringJob& job, const std::string& name, int node) {
  DynamicResultFile file(job.path(name + "_dyn.ffi"));
  EXPECT_TRUE(file.ok()) << name;
  if (!file.ok()) return {};
  const std::vector<std::int32_t> ipdyn = file.ints(1);
  const int steps = ipdyn[1], ndof = ipdyn[11];
  const std::vector<float> series = file.reals(15 + steps + node);
  EXPECT_EQ(series.size(), static_cast<std::size_t>(ndof) * steps) << name;
  if (series.size() < 2 * static_cast<std::size_t>(steps)) return {};
  return {series.begin() + steps, series.begin() + 2 * steps};
}

// The extremes of a sampled history, each placed by the parabola through
// its sample and the two beside it: time (in steps) and value.
std::vector<std::pair<double, double>> extremes(const std::vector<double>& y) {
  std::vector<std::pair<double, double>> e;
  for (std::size_t i = 1; i + 1 < y.size(); ++i) {
    const double a = y[i - 1], b = y[i], c = y[i + 1];
    if ((b - a) * (c - b) >= 0.0) continue;
    const double curve = a - 2.0 * b + c;
    e.emplace_back(static_cast<double>(i) + 0.5 * (a - c) / curve,
                   b - (c - a) * (c - a) / (8.0 * curve));
  }
  return e;
}

TEST(StringDamping, RayleighDampingDecaysAFreeVibrationAtItsDampingRatio) {
  // The string of two bars is one oscillator across its mid node: k = 4T/L
  // and, with consistent mass, m L / 3 on the node, so w^2 = 12 T / (m L^2).
  // The statics hold it 0.0625 m aside by 0.05 kN, which the dynamic run
  // takes away (nodal-force factor 0): it swings freely, and Rayleigh
  // damping C = A1 M + A2 K takes each swing down by exp(-2 pi z / sqrt(1 -
  // z^2)), z = A1 / (2w) + A2 w / 2. The linearised damping matrix (formed
  // once, turned with the element) and the one formed anew in every step
  // damp alike, under true and under modified Newton iterations.
  StringJob& job = StringJob::get(2, 0.05);
  ASSERT_TRUE(job.statics_ok());
  const double w = std::sqrt(12.0 * kTension / (kMass * kLength * kLength));
  const double A1 = 0.02, A2 = 0.05, zeta = A1 / (2.0 * w) + A2 * w / 2.0;
  const double period = 2.0 * kPi / w;
  const int nstppr = 64;
  struct Case {
    int option;
    std::string iteration;  // E2: ITFREQ, type, iterations, accuracy, ...
  };
  const Case cases[] = {{0, "1   1   10   1.0E-9   1   0   0"},
                        {1, "1   1   10   1.0E-9   1   0   0"},
                        {0, "1   3   20   1.0E-9   1   0   0"},
                        {1, "1   3   20   1.0E-9   1   0   0"}};
  for (const Case& c : cases) {
    const std::string name = "decay" + std::to_string(c.option) + c.iteration.substr(4, 1);
    SCOPED_TRACE(name);
    ForceRun f;
    f.nper = 7, f.nstppr = nstppr, f.period = period, f.A1 = A1, f.A2 = A2;
    f.damping_option = c.option, f.store = true, f.nodal_factor = 0.0F;
    f.integration = c.iteration;
    ASSERT_EQ(job.run(name, force_input(f)), 0);
    const std::vector<std::pair<double, double>> e = extremes(stored_sway(job, name, 2));
    ASSERT_GE(e.size(), 12U);
    // The swing from one extreme to the next, and the same five periods on.
    const double first = std::abs(e[0].second - e[1].second);
    const double later = std::abs(e[10].second - e[11].second);
    const double decrement = std::log(first / later) / 5.0;
    const double measured = decrement / std::sqrt(4.0 * kPi * kPi + decrement * decrement);
    const double t_d = (e[10].first - e[0].first) / 5.0 * period / nstppr;
    EXPECT_NEAR(t_d, period / std::sqrt(1.0 - zeta * zeta), 0.002 * period);
    EXPECT_NEAR(measured, zeta, 0.01 * zeta);
  }
}

TEST(StringIterations, TheRunRecordCountsTheNewtonIterationsOfTheRun) {
  // Every second step iterates, three times, since the accuracy asked can
  // never be met and the continue code accepts the last iterate: 40 steps
  // take 60 iterations, at most 3 a step; they stand in the last two
  // entries of the run record (array 13) of the dynamic result file.
  StringJob& job = StringJob::get(40);
  ASSERT_TRUE(job.statics_ok());
  ForceRun f;
  f.nper = 1, f.nstppr = 40, f.period = 20.0;
  f.components = {y_force(21, 2, 0.0, 1.0E5, 0.01, 20.0, 0.0)};
  f.integration = "2   1   3   1.0E-30   1   0   0";
  ASSERT_EQ(job.run("iterations", force_input(f)), 0);
  DynamicResultFile file(job.path("iterations_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  const std::vector<float> record = file.reals(13);
  ASSERT_EQ(record.size(), 20U);
  EXPECT_EQ(record[18], 60.0F);
  EXPECT_EQ(record[19], 3.0F);
}

}  // namespace
}  // namespace tendra::test::dynamic_string_runs_test
