// Whole nonlinear time-domain runs (kavrin, losteg, murval, each in a
// process of its own) of lines held by contact, in still water, where the
// time run must keep the static state: a pipe laid on a Coulomb soil, whose
// vertical soil force per length is the pipe's submerged weight at every
// step; and a line draped over a roller, whose contact force stays the
// static analysis' reaction, is stored every step as a contact array of the
// dynamic result file and written, step by step, to the contact-force
// series beside the print file, with its extremes at the end of the run,
// and a restart goes on writing both files;
// and an inner pipe resting in an outer one, whose pipe-in-pipe contact
// loads are exported every stored step as the static analysis left them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/contact_side_files.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/soil_envelopes.h"

namespace tendra::test::contact_runs_test {
namespace {

// The static analysis' contact fixtures.
std::string contact_fixture(std::string_view leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/../../../static_module/tests/fixtures/").append(leaf);
  return murval_read_file(path);
}

// The regular wave of no height that a regular-wave analysis of a still sea
// needs, in place of the environment's `water` line.
std::string with_still_wave(std::string model, const std::string& water,
                            const std::string& depth) {
  return murval_edited(std::move(model),
                       {{water, depth + "  0  1  0\nREGULAR WAVE DATA\n  1  0.0  10.0  0.0"}});
}

// The nonlinear analysis of `idris` over `periods` wave periods of 20 steps
// of 0.5 s, the statistics window over the whole run; `forces` is the force
// storage group's first line, if forces are stored: those of line 1's first
// segment.
std::string still_water_run(std::string_view idris, std::string_view forces = {},
                            int periods = 1) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nContact in still water\nNonlinear analysis\n"
     << "Analysis run\n  ANAL  REGU  " << idris << "  CALM  STAT01  NOIRR  REG001\n"
     << "REGULAR WAVE ANALYSIS\n  " << periods << "  20  1  0\n"
     << "REGULAR WAVE LOADING\n  1  1  2\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  " << (forces.empty() ? 0 : 1) << "  0  0\n"
     << "  4.0  0.5  1.0  0.0  0.0\n"
     << "  1  1  5  0.01  0.0  0  0  0  0\n"
     // A state at rest changes by round-off alone from pass to pass: the
     // last iterate is accepted.
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  4  1.0E-6  1  0  0\n"
     << (forces.empty() ? "" : "FORCE RESPONSE STORAGE\n" + std::string(forces) + "\n  1  1  ALL\n")
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// kavrin on `model`, losteg on `statics`, then murval on `dynamics`, in a
// directory of their own; the print file job_1.prt (a restart's job_2.prt),
// so that both runs' side files are "job_condyn.asc" and "job_contts.asc".
class ContactRun {
 public:
  ContactRun(const std::string& model, const std::string& statics, const std::string& dynamics)
      : dir_("contact_run") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << dynamics;
    exit_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                               "kavrin.txt");
    if (exit_ != 0) return;
    exit_ = murval_run_program(dir_, TENDRA_LOSTEG_EXE,
                               {"static.inp", "losteg.prt", "model.db", "sys.db", "sta_dmp.db",
                                "sta.ffi"},
                               "losteg.txt");
    if (exit_ != 0) return;
    exit_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                               {"job.inp", "job_1.prt", "model.db", "sys.db", "job_dmp.db",
                                "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "terminal.txt");
  }
  int exit_code() const { return exit_; }
  // A restart of the time run in the same directory on the input `restart`,
  // with the print file job_2.prt; its exit code.
  int restart(const std::string& restart) {
    std::ofstream(dir_.path("rest.inp"), std::ios::binary) << restart;
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {"rest.inp", "job_2.prt", "model.db", "sys.db", "job_dmp.db",
                               "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                              "rest.txt");
  }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }
  std::string report() const {
    return text("kavrin.txt") + text("losteg.txt") + text("terminal.txt") + text("job_1.prt");
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

// The pipe of soil_pipe.inp: submerged weight per length, length, soil
// points, vertical soil spring.
constexpr double kPipeWeight = (0.25 - 1.025 * 0.12566371) * 9.81;
constexpr double kPipeLength = 100.0, kVerticalSpring = 200.0;
constexpr int kSoilPoints = 60;

TEST(SoilContactRun, TheSoilCarriesThePipesWeightAtEveryStep) {
  const ContactRun run(with_still_wave(contact_fixture("soil_pipe.inp"),
                                       "  100.0  0          0        0", "  100.0"),
                       contact_fixture("soil_pipe_static.inp"), still_water_run("PIPE"));
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  // The extremes over the run of the soil force and of the embedment: both
  // the static state's, away from the ends that the supports bend.
  SoilEnvelopes e;
  ASSERT_NO_FATAL_FAILURE(
      read_soil_envelopes(run.text("job_1.kvx"), static_cast<std::size_t>(kSoilPoints), e));
  const Block &force = e.force, &sinking = e.sinking, &contact = e.contact;
  int checked = 0;
  for (std::size_t i = 0; i < force.rows.size(); ++i) {
    const double s = force.rows[i][0];
    EXPECT_EQ(contact.rows[i][1], 1.0) << "in contact all the time at " << s;
    if (s < 0.4 * kPipeLength || s > 0.6 * kPipeLength) continue;
    ++checked;
    EXPECT_NEAR(force.rows[i][1], kPipeWeight, 1e-4 * kPipeWeight) << s;
    EXPECT_NEAR(force.rows[i][2], kPipeWeight, 1e-4 * kPipeWeight) << s;
    EXPECT_NEAR(sinking.rows[i][2], -kPipeWeight / kVerticalSpring, 1e-4 * kPipeWeight) << s;
  }
  EXPECT_GT(checked, 5);
}

// The line of roller_ar.inp on its roller; the static analysis writes the
// side file of the cross-section program, so the time run writes its two.
std::string roller_model() {
  std::string model = with_still_wave(contact_fixture("roller_ar.inp"), "300.0 0 0 0", "300.0");
  return murval_edited(std::move(model), {{"AR ARROL\n", "AR ARROL MOSKEL\n"}});
}

std::string roller_statics() {
  return murval_edited(
      contact_fixture("contact_static.inp"),
      {{"@IDRIS", "ARROL"},
       {"@GROUPS\n", "LOAD GROUP DATA\n  5  50  1.0E-10\nDISP\nROLL\n"
                     "LOAD GROUP DATA\n  10  50  1.0E-5\nVOLU\n"}});
}

TEST(RollerContactRun, TheRollerHoldsTheStaticReactionAndEveryStepIsStoredAndWritten) {
  constexpr int kSteps = 20, kForceElements = 21;
  const ContactRun run(roller_model(), roller_statics(),
                       still_water_run("ARROL", "  1  1  0"));
  ASSERT_EQ(run.exit_code(), 0) << run.report();

  // The static reaction: words 7 to 9 of the roller element's contact
  // result, the load on the contact point's node in global axes (checked
  // against the line's equilibrium by the static analysis' own tests).
  const std::vector<std::int32_t> words = murval_system_array(run.path("sys.db"), 313);
  std::vector<double> statics(words.size() / 2);
  std::memcpy(statics.data(), words.data(), statics.size() * sizeof(double));
  ASSERT_GE(statics.size(), 12u);
  const double F[3] = {statics[6], statics[7], statics[8]};
  const double magnitude = std::hypot(F[0], F[1], F[2]);
  ASSERT_GT(magnitude, 10.0);

  // Contact arrays of the dynamic result file: after the 21 + Nf + Sf
  // numbers of the storage (no displacements or curvatures) come the four
  // contact description arrays, then per stored force step the roller
  // array (6 values per roller), then the point array (force and its
  // magnitude per contact point).
  DynamicResultFile file(run.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  const int base = 21 + kForceElements + kSteps;
  std::vector<std::vector<float>> points;
  for (int s = 1; s <= kSteps; ++s) {
    SCOPED_TRACE(s);
    ASSERT_EQ(file.length(base + 3 + s), 6);
    ASSERT_EQ(file.length(base + 3 + kSteps + s), 4);
    // The roller's resultant, in the frame line's axes, is that force.
    const std::vector<float> roller = file.reals(base + 3 + s);
    EXPECT_NEAR(std::hypot(roller[0], roller[1], roller[2]), magnitude, 1e-3 * magnitude);
    points.push_back(file.reals(base + 3 + kSteps + s));
    const std::vector<float>& p = points.back();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], F[k], 1e-3 * magnitude) << "component " << k;
    EXPECT_NEAR(p[3], std::hypot(p[0], p[1], p[2]), 1e-6 * magnitude);
  }

  // The contact-force series holds one line per step: the time and the
  // stored force of the point (E10.4, four digits).
  const std::vector<ContactSeriesRow> series = contact_series(run.text("job_contts.asc"));
  ASSERT_EQ(series.size(), static_cast<std::size_t>(kSteps));
  for (int s = 1; s <= kSteps; ++s) {
    SCOPED_TRACE(s);
    const ContactSeriesRow& r = series[static_cast<std::size_t>(s - 1)];
    EXPECT_DOUBLE_EQ(r.t, 0.5 * s);
    for (std::size_t k = 0; k < 3; ++k) {
      const double stored = points[static_cast<std::size_t>(s - 1)][k];
      // Half a unit of the fourth digit of 0.dddd E+ee.
      const double digit = stored == 0.0 ? 0.0 : std::floor(std::log10(std::abs(stored))) + 1.0;
      EXPECT_NEAR(r.f[k], stored, 0.5e-4 * std::pow(10.0, digit) * (1.0 + 1e-6)) << r.line;
    }
  }

  // The extremes file ends with the point's largest and smallest resultant.
  const ContactExtremes extremes = contact_last_extremes(run.text("job_condyn.asc"));
  EXPECT_EQ(extremes.point, 1);
  EXPECT_NEAR(extremes.largest, magnitude, 1e-3 * magnitude);
  EXPECT_NEAR(extremes.smallest, magnitude, 1e-3 * magnitude);
  EXPECT_LE(extremes.smallest, extremes.largest);
}

// The roller run and a restart for as many steps again in its directory,
// against one run over the whole time: the restart goes on writing the two
// files of the cross-section program after its basis run's records, so
// that the contact-force series is the one run's, and the extremes of the
// whole time follow the basis run's.
TEST(RollerContactRun, ARestartGoesOnWritingTheFilesOfTheCrossSectionProgram) {
  ContactRun run(roller_model(), roller_statics(), still_water_run("ARROL"));
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  const std::string basis_extremes = run.text("job_condyn.asc");
  ASSERT_FALSE(basis_extremes.empty());
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nContact in still water\nRestart\nAnalysis run\n"
      "  REST  REGU  ARROL  CALM  STAT01  NOIRR  REG002\n"
      "RESTART PARAMETERS MURVAL\n  20  0  REG001  1\nEND\n";
  ASSERT_EQ(run.restart(restart), 0) << run.text("rest.txt") << run.text("job_2.prt");
  const ContactRun whole(roller_model(), roller_statics(), still_water_run("ARROL", {}, 2));
  ASSERT_EQ(whole.exit_code(), 0) << whole.report();

  const auto numbers = [](const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x = 0.0; in >> x;) v.push_back(x);
    return v;
  };
  const std::vector<std::string> got = murval_lines_of(run.text("job_contts.asc"));
  const std::vector<std::string> want = murval_lines_of(whole.text("job_contts.asc"));
  ASSERT_EQ(want.size(), 40U);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t s = 0; s < want.size(); ++s) {
    const std::vector<double> a = numbers(got[s]), b = numbers(want[s]);
    ASSERT_EQ(a.size(), b.size()) << got[s];
    EXPECT_EQ(a[0], 0.5 * static_cast<double>(s + 1)) << got[s];
    // The restart's state is the one run's to round-off; four digits.
    for (std::size_t k = 1; k < b.size(); ++k) {
      EXPECT_NEAR(a[k], b[k], 1e-3 * std::abs(b[k])) << got[s];
    }
  }

  const std::string extremes = run.text("job_condyn.asc");
  ASSERT_GT(extremes.size(), basis_extremes.size());
  EXPECT_EQ(extremes.substr(0, basis_extremes.size()), basis_extremes);
  const std::vector<double> a = numbers(murval_lines_of(extremes).back());
  const std::vector<double> b = numbers(murval_lines_of(whole.text("job_condyn.asc")).back());
  ASSERT_EQ(a.size(), 5U);
  ASSERT_EQ(b.size(), a.size());
  for (const std::size_t k : {1U, 3U}) EXPECT_NEAR(a[k], b[k], 1e-4 * std::abs(b[k])) << k;
}

// The inner pipe of pip_span_ar.inp rests in the outer pipe's bore. Its
// contact loads, exported every stored step (four values per contact
// element of the pair, in the outer pipe's element axes), stay those of
// the static analysis; the outer pipe's end elements, beyond the inner
// pipe, touch nothing.
TEST(PipeInPipeContactRun, TheExportedContactLoadsStayTheStaticOnes) {
  constexpr int kSteps = 20, kEntries = 11;
  const double inner_weight = (0.14 - 1.025 * 0.0314) * 9.81 * 90.0;
  const ContactRun run(
      with_still_wave(contact_fixture("pip_span_ar.inp"), "300.0 0 0 0", "300.0"),
      murval_edited(contact_fixture("contact_static.inp"),
                    {{"@IDRIS", "ARPIS"},
                     {"@GROUPS\n", "LOAD GROUP DATA\n  1  50  1.0E-10\nDISP\nPIPE\n"
                                   "LOAD GROUP DATA\n  10  50  1.0E-6\nVOLU\n"}}),
      still_water_run("ARPIS", "  1  1  1  pip_for  0"));
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  const std::vector<std::int32_t> words = murval_system_array(run.path("sys.db"), 313);
  std::vector<double> statics(words.size() / 2);
  std::memcpy(statics.data(), words.data(), statics.size() * sizeof(double));
  ASSERT_GE(statics.size(), 12u * kEntries);

  std::string name;
  for (const auto& f : std::filesystem::directory_iterator(run.path(""))) {
    const std::string leaf = f.path().filename().string();
    if (leaf.find("cntfor") != std::string::npos && leaf.rfind("key_", 0) != 0) name = leaf;
  }
  ASSERT_FALSE(name.empty());
  const std::vector<std::string> records = murval_lines_of(run.text(name));
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kSteps));
  for (int s = 1; s <= kSteps; ++s) {
    SCOPED_TRACE(s);
    std::istringstream in(records[static_cast<std::size_t>(s - 1)]);
    std::vector<double> v;
    for (double x = 0.0; in >> x;) v.push_back(x);
    ASSERT_EQ(v.size(), 1u + 4u * kEntries);
    EXPECT_NEAR(v[0], 0.5 * s, 1e-6);
    for (int i = 0; i < kEntries; ++i) {
      for (int k = 0; k < 4; ++k) {
        const double want = statics[static_cast<std::size_t>(12 * i + k)];
        EXPECT_NEAR(v[static_cast<std::size_t>(1 + 4 * i + k)], want, 1e-3 * inner_weight)
            << "entry " << i + 1 << " value " << k + 1;
      }
    }
  }
  // The loads carry the inner pipe's weight (the outer pipe's elements lie
  // nearly level, so their axes differ little); its ends touch nothing.
  double sum[3] = {};
  for (int i = 0; i < kEntries; ++i) {
    for (int k = 0; k < 3; ++k) sum[k] += statics[static_cast<std::size_t>(12 * i + k)];
  }
  EXPECT_NEAR(std::hypot(sum[0], sum[1], sum[2]), inner_weight, 1e-2 * inner_weight);
  for (const int i : {0, kEntries - 1}) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(statics[static_cast<std::size_t>(12 * i + k)], 0.0);
  }
}

}  // namespace
}  // namespace tendra::test::contact_runs_test
