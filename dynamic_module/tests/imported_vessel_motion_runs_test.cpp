// A ship's sinusoidal heave imported through the stand-in library's
// federation moves the catenary riser's vessel as the same heave given as
// the vessel's harmonic motion of a regular-wave analysis does: the vessel
// exports the heave's own acceleration, and the top tension swings as in
// the harmonic run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::imported_vessel_motion_runs_test {
namespace {

const std::string kJvmAsanOptions =
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";

constexpr double kPi = 3.141592653589793;
constexpr double kHeave = 2.0;    // m
constexpr double kPeriod = 10.0;  // s
constexpr double kOmega = 2.0 * kPi / kPeriod;
constexpr double kExchange = 0.5;  // s: the irregular-sea series' increment
constexpr double kDuration = 30.0;
constexpr double kRampEnd = 10.0;        // the start-up ramp of the example
constexpr double kEnvelopeStart = 15.0;  // the tension envelopes from here

// Both runs without waves: the regular wave of the model's environment is
// made calm (kavrin and losteg run again on that model), and the irregular
// run reads no wave kinematics; the current acts in both.
class CalmModel {
 public:
  static const CalmModel& get() {
    static const CalmModel model;
    return model;
  }
  std::string model() const { return dir_.path("model.db"); }
  std::string system() const { return dir_.path("sys.db"); }
  bool ok() const { return ok_; }

 private:
  CalmModel() : dir_("imported_heave_statics") {
    const std::string examples = TENDRA_EXAMPLES_DIR;
    std::ofstream(dir_.path("model.inp"))
        << murval_edited(murval_read_file(examples + "/catenary_riser.inp"),
                         {{"  1     2.0        10.0    0.0", "  1     0.0        10.0    0.0"}});
    std::ofstream(dir_.path("static.inp"))
        << murval_read_file(examples + "/catenary_riser_static.inp");
    ok_ = murval_run_statics(dir_) == 0;
  }
  TempDir dir_;
  bool ok_ = false;
};

// One murval run on the calm model; `env` its environment.
class CalmRun {
 public:
  CalmRun(const std::string& input, const std::vector<std::string>& env) : dir_("imported_heave") {
    const CalmModel& m = CalmModel::get();
    EXPECT_TRUE(m.ok());
    std::ofstream(dir_.path("job.inp")) << input;
    exit_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", m.model(), m.system(), "job_dmp.db",
                                "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "terminal.txt", env);
  }
  int exit_code() const { return exit_; }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }
  std::string text(const std::string& leaf) const { return murval_read_file(dir_.path(leaf)); }
  // The top element's effective tension range (maximum less minimum) of
  // the force envelope.
  double top_tension_range() const {
    for (const Block& b : parse_kurvex(murval_lines_of(text("job.kvx")))) {
      if (b.matrix != "Force envelope curve, line   1" || b.rows.empty()) continue;
      return b.rows.back()[2] - b.rows.back()[1];
    }
    ADD_FAILURE() << "no force envelope\n" << text("job.prt");
    return 0.0;
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

const std::string kEnvelope = "ENVELOPE CURVE SPECIFICATION\n  0  1  0  15.0  1.0E6  0  0  0  2\n";

// The harmonic heave as REGULAR VESSEL MOTION: 300 steps of 0.1 s.
std::string harmonic_input() {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nCatenary riser\nHarmonic heave\nAnalysis run\n"
     << "  ANAL    REGU   CATRIS  STORM  STAT01  NOIRR   REG001\n"
     << "REGULAR WAVE ANALYSIS\n  3  100  1  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  " << kHeave << "  0.0  0.0  0.0  " << kPeriod
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGULAR WAVE LOADING\n  1  1  2\nREGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
     << "  1  1  5  0.01  10.0  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\n"
     << kEnvelope << "END\n";
  return in.str();
}

// The irregular example over 30 s without wave kinematics, the ship imported
// with interpolation method `method` and the vessel exported as "rig".
std::string imported_input(int method) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser_irregular.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  1      300.0  0.1   NEW    NEW", "  1      30.0   0.1   NONE   NEW"},
       {"\nEND\n", "\n" + kEnvelope +
                       "HLA COMMUNICATION SPECIFICATION\nlocalhost\n8989\ncatenary\nmurval\n"
                       "  1  1  0  0  1\n  1  ship  " +
                       std::to_string(method) + "\n  VESS  1  rig\nEND\n"}});
}

// The federation's ship: the heave sent at each exchange, with its velocity
// and acceleration, `lead` seconds ahead of its time: the interpolation of
// the imported samples reaches a sample one exchange interval after it
// arrives (methods 1, 2, 5), two with methods 3 and 4, so that the vessel
// follows kHeave sin(kOmega t) (times the start-up ramp) as in the harmonic
// run.
std::string ship_scenario(double lead) {
  std::ostringstream s;
  s.precision(17);
  s << "object \"simManager\" \"ZUV.SimManager\"\n"
    << "value \"simManager\" \"stopRequested\" 0.0 0\n"
    << "object \"ship\" \"ZUV.Body\"\n";
  for (int k = 0; k * kExchange <= kDuration + 1.0; ++k) {
    const double t = k * kExchange, w = kOmega * (t + lead);
    s << "value \"ship\" \"position\" " << t << " 0 0 " << kHeave * std::sin(w) << " 0 0 0\n"
      << "value \"ship\" \"velocity\" " << t << " 0 0 " << kHeave * kOmega * std::cos(w)
      << " 0 0 0\n"
      << "value \"ship\" \"acceleration\" " << t << " 0 0 "
      << -kHeave * kOmega * kOmega * std::sin(w) << " 0 0 0\n";
  }
  return s.str();
}

// The handle that the call log's line `kind A B "NAME" ...` gives NAME, the
// second field when `second`; empty when there is none.
std::string handle_of(const std::vector<std::string>& log, const std::string& kind,
                      const std::string& name, bool second, const std::string& first = "") {
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string k, a, b, n;
    in >> k >> a >> b >> n;
    if (k == kind && n == "\"" + name + "\"" && (first.empty() || a == first)) {
      return second ? b : a;
    }
  }
  return {};
}

TEST(ImportedVesselMotionRuns, AnImportedHeaveMovesTheRiserAsTheHarmonicHeave) {
  ASSERT_TRUE(CalmModel::get().ok());
  const CalmRun harmonic(harmonic_input(), {});
  ASSERT_EQ(harmonic.exit_code(), 0) << harmonic.text("job.prt");
  const double range = harmonic.top_tension_range();
  // The heave of 2 m swings the top tension by tens of kN.
  ASSERT_GT(range, 10.0);

  struct Case {
    int method;
    double lead;
  };
  for (const Case c : {Case{1, kExchange}, Case{3, 2.0 * kExchange}}) {
    SCOPED_TRACE("method " + std::to_string(c.method));
    const TempDir files("imported_heave_files");
    std::ofstream(files.path("scenario.txt")) << ship_scenario(c.lead);
    const CalmRun run(imported_input(c.method),
                      {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions,
                       "TENDRA_HLA_SCENARIO=" + files.path("scenario.txt"),
                       "TENDRA_HLA_LOG=" + files.path("calls.log")});
    ASSERT_EQ(run.exit_code(), 0) << run.text("job.prt");
    const std::vector<std::string> log = murval_lines_of(murval_read_file(files.path("calls.log")));
    const std::string body_class = handle_of(log, "class", "ZUV.Body", false);
    const std::string rig = handle_of(log, "register", "rig", false);
    const std::string acceleration = handle_of(log, "attribute", "acceleration", true, body_class);
    ASSERT_FALSE(rig.empty());
    ASSERT_FALSE(acceleration.empty());

    // The exported heave acceleration after the ramp: the heave's own.
    int compared = 0;
    double worst = 0.0;
    for (const std::string& line : log) {
      std::istringstream in(line);
      std::string kind, object, attribute, time;
      int type = 0, n = 0;
      in >> kind >> object >> attribute >> time >> type >> n;
      if (kind != "update" || object != rig || attribute != acceleration || time == "-") continue;
      const double t = std::stod(time);
      if (t < kRampEnd) continue;
      std::vector<double> a(static_cast<std::size_t>(n));
      for (double& x : a) in >> x;
      ASSERT_EQ(a.size(), 6U);
      const double exact = -kHeave * kOmega * kOmega * std::sin(kOmega * t);
      worst = std::max(worst, std::abs(a[2] - exact));
      ++compared;
    }
    EXPECT_GE(compared, 40);
    EXPECT_LE(worst, 0.02 * kHeave * kOmega * kOmega);

    // The top tension's dynamic part as in the harmonic run.
    EXPECT_NEAR(run.top_tension_range(), range, 0.02 * range);
  }
}

}  // namespace
}  // namespace tendra::test::imported_vessel_motion_runs_test
