// Whole-program coupled runs in the co-simulation federation: kavrin and
// losteg (a static analysis of the coupled AR model with its floater body on
// the fixed top node) and then murval, a nonlinear irregular-sea analysis
// with the group HLA COMMSPEC against the stand-in library's in-process
// federation, one process each. The coupled model's set-up runs between the
// federation set-up's three synchronisation points; the time loop then stops
// at the coupled bodies, whose steps it does not take yet. A body model in
// the mass unit "mG" stops the set-up with the unit message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"
#include "bodies/coupling_file_writer.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::coupled_federation_runs_test {
namespace {

// A program whose virtual machine runs under AddressSanitizer needs the
// machine's own signal handlers and no leak check at its exit.
const std::string kJvmAsanOptions =
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";

// The body floats at its static place on the fixed top node, without lines.
CouplingFixture body_fixture(const std::string& mass_unit) {
  CouplingFixture f;
  f.wave_drift = false;
  f.selected_regular = 0;
  f.floating = true;
  f.body_position = {400.0F, 0.0F, -10.0F, 0.0F, 0.0F, 3.1415927F};
  f.mass_unit = mass_unit;
  f.item_tables = true;
  return f;
}

const std::string kStatic =
    "LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n"
    "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nCALM\n"
    "STATIC CONDITION INPUT\n0 1 1.0 1 1\nCOMPUTATIONAL PROCEDURE\nFEM\n"
    "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n10 50 1.0E-6\nVOLU\nDISP\nEND\n";

// The bundled irregular analysis over 1 s for the AR model in calm water,
// with the group: no slender-system export, nothing imported or exported by
// the line model.
std::string dynamic_input() {
  const std::string text =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp");
  return murval_edited(text, {{"CATRIS", "ARBODY"},
                              {"STORM ", "CALM  "},
                              {"  1      300.0  0.1   NEW", "  1      1.0    0.1   NEW"},
                              {"\nEND\n",
                               "\nHLA COMMUNICATION SPECIFICATION\nlocalhost\n8989\ncoupled\n"
                               "murval\n  0     0      0      0      0\nEND\n"}});
}

// The whole chain in a directory of its own: kavrin on the coupled AR model
// with its units edited by `units`, losteg's analysis with the body model in
// the mass unit `static_mass`, then murval with the body model `murval_body`
// (its pregenerated data and time-series files beside it), the scenario
// `scenario` and the call log calls.log.
class CoupledChain {
 public:
  CoupledChain(const MurvalEdits& units, const std::string& static_mass,
               const CouplingFixture& murval_body, const std::string& scenario)
      : dir_("coupled_federation") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << murval_edited(
        murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/coupled_ar_moored.inp"),
        units);
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << kStatic;
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << dynamic_input();
    std::ofstream(dir_.path("scenario.txt"), std::ios::binary) << scenario;
    EXPECT_EQ(write_coupling_files(body_fixture(static_mass), dir_.path("static.vekta"), "", ""), 0);
    EXPECT_EQ(write_coupling_files(murval_body, dir_.path("ifnini.vekta"),
                                   dir_.path("ifnpre.vekta"), dir_.path("ifntsf.ffi")),
              0);
    statics_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                                  "kavrin.txt");
    if (statics_ == 0) {
      statics_ = murval_run_program(
          dir_, TENDRA_LOSTEG_EXE,
          {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi", "static.vekta"},
          "losteg.txt");
    }
    if (statics_ != 0) return;
    exit_ = murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db", "job_irr.ffi", "job_dyn.ffi",
         "job.raf", "ifnini.vekta", "ifnpre.vekta", "ifntsf.ffi"},
        "terminal.txt",
        {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions,
         "TENDRA_HLA_SCENARIO=" + dir_.path("scenario.txt"),
         "TENDRA_HLA_LOG=" + dir_.path("calls.log")});
  }
  int statics_exit() const { return statics_; }
  int exit_code() const { return exit_; }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }
  std::string statics_report() const {
    return text("kavrin.prt") + text("losteg.txt") + text("losteg.prt");
  }
  std::vector<std::string> print_lines() const { return murval_lines_of(text("job.prt")); }
  std::vector<std::string> log() const { return murval_lines_of(text("calls.log")); }
  // Position of `line` among the print lines, -1 when missing.
  int printed_at(std::string_view line) const {
    const std::vector<std::string> lines = print_lines();
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }

 private:
  TempDir dir_;
  int statics_ = -1;
  int exit_ = -1;
};

const std::string kScenario =
    "object \"simManager\" \"ZUV.SimManager\"\n"
    "value \"simManager\" \"stopRequested\" 0.0 0\n";

// The fields of a log line.
std::vector<std::string> fields_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> f;
  for (std::string s; in >> s;) f.push_back(s);
  return f;
}

// ω² = g k tanh(k h) by Newton's method in double precision.
double wave_number(double omega, double g, double h) {
  double k = omega * omega / g;
  for (int i = 0; i < 100; ++i) {
    const double t = std::tanh(k * h);
    const double f = g * k * t - omega * omega;
    const double df = g * t + g * k * h * (1.0 - t * t);
    const double step = f / df;
    k -= step;
    if (std::abs(step) < 1e-15 * k) break;
  }
  return k;
}

// The body model exports its waves: the set-up registers the long-crested
// wave between the federation's own objects and the first synchronisation
// point, sends its first values before the second and discovers nothing
// before the third; the run then stops at the coupled bodies of the time
// loop with the line that names them.
TEST(CoupledFederationRuns, TheCoupledSetUpRunsBetweenTheSynchronisationPoints) {
  CouplingFixture body = body_fixture("kg");
  body.wave_export = true;
  const CoupledChain run({}, "kg", body, kScenario);
  ASSERT_EQ(run.statics_exit(), 0) << run.statics_report();
  EXPECT_EQ(run.exit_code(), 1) << run.text("job.prt");
  const int completed = run.printed_at(" Initializing HLA communication... completed");
  const int stop = run.printed_at(" *** NONDYN: coupled vessel bodies are not available yet");
  EXPECT_GE(completed, 0) << run.text("job.prt");
  EXPECT_GT(stop, completed) << run.text("job.prt");
  for (const char* line : {" Conversion factor to N    =    1.0000000000000000     ",
                           "   *** ERROR RETURN FROM ROUTINE - NONDYN - ***",
                           "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"}) {
    EXPECT_GE(run.printed_at(line), 0) << line << "\n" << run.text("job.prt");
  }

  const std::vector<std::string> log = run.log();
  const auto at = [&](const std::string& line) {
    const auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  };
  const int sync1 = at("sync \"Object_Registration_Completed\"");
  const int sync2 = at("sync \"Object_Initialization_Completed\"");
  const int sync3 = at("sync \"Object_Discovery_Completed\"");
  ASSERT_GE(sync1, 0) << run.text("calls.log");
  ASSERT_GT(sync2, sync1);
  ASSERT_GT(sync3, sync2);
  EXPECT_EQ(sync3 + 1, static_cast<int>(log.size())) << "nothing after the set-up";

  // The coupled classes after the line model's: the long-crested wave is
  // class 12, published with its four attributes and their type codes.
  const int klass = at("class 12 \"ZUV.LongCrestedWave\"");
  EXPECT_GE(klass, 0);
  const int publish = at("publish 12 63:1 64:3 65:2 66:2");
  EXPECT_GT(publish, klass);
  const int reg = at("register 2 12 \"LongCrestedWave\"");
  EXPECT_GT(reg, publish);
  EXPECT_LT(reg, sync1);
  // Twenty components from 11 to 30 grid steps of the pregenerated series,
  // two values each.
  EXPECT_EQ(reg + 1, at("initialize 2 63:1 64:3 65:40 66:40"));
  for (int k = sync1 + 1; k < sync2; ++k) {
    EXPECT_EQ(fields_of(log[static_cast<std::size_t>(k)]).at(0), "update") << log[static_cast<std::size_t>(k)];
  }
  EXPECT_EQ(log[static_cast<std::size_t>(sync1 + 1)], "update 2 63 - 1 1 20");
  // fourInfo: each component's circular frequency and its wave number in
  // the body model's 350 m of water.
  std::vector<std::string> info;
  for (int k = sync1 + 1; k < sync2; ++k) {
    const std::vector<std::string> f = fields_of(log[static_cast<std::size_t>(k)]);
    if (f.size() > 2 && f[1] == "2" && f[2] == "65") info = f;
  }
  ASSERT_EQ(info.size(), 46U) << "update 2 65 - 2 40 and the values";
  const double dw = 6.2831855 / (4096.0 * 0.5);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const double w = std::stod(info[static_cast<std::size_t>(6 + 2 * i)]);
    const double k = std::stod(info[static_cast<std::size_t>(7 + 2 * i)]);
    EXPECT_NEAR(w, (11 + i) * dw, 1e-6 * w);
    EXPECT_NEAR(k, wave_number(w, 9.81, 350.0), 2e-4 * k);
  }
  // Nothing is asked of the other federates: no object to discover.
  for (int k = sync2 + 1; k < sync3; ++k) ADD_FAILURE() << log[static_cast<std::size_t>(k)];
}

// A model in tonnes whose body model names its mass unit "mG": the static
// run takes it (the consistency check ignores case), the coupled set-up
// refuses it with its line before any call for the coupled classes.
TEST(CoupledFederationRuns, ABodyModelInMassUnitSmallMCapitalGIsRefused) {
  const CoupledChain run({{"S M KG N 9.81 1.0", "S M MG KN 9.81 1.0"}}, "Mg", body_fixture("mG"),
                         kScenario);
  ASSERT_EQ(run.statics_exit(), 0) << run.statics_report();
  EXPECT_NE(run.exit_code(), 0);
  const int factor = run.printed_at(" Conversion factor to N    =    1000.0000000000000     ");
  const int unit = run.printed_at("     UNIT OF MASS NOT VALID FOR HLA SIMULATION");
  EXPECT_GE(factor, 0) << run.text("job.prt");
  EXPECT_GT(unit, factor) << run.text("job.prt");
  const std::vector<std::string> lines = run.print_lines();
  ASSERT_LT(static_cast<std::size_t>(unit + 3), lines.size());
  EXPECT_EQ(lines[static_cast<std::size_t>(unit + 2)], "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***");
  EXPECT_EQ(lines[static_cast<std::size_t>(unit + 3)], "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***");
  EXPECT_LT(run.printed_at(" OBJECT_REGISTRATION_COMPLETED synchronization..."), 0);
  const std::vector<std::string> log = run.log();
  ASSERT_FALSE(log.empty());
  for (const std::string& line : log) {
    const std::vector<std::string> f = fields_of(line);
    EXPECT_FALSE(f.size() > 1 && f[0] == "class" && std::stoi(f[1]) > 6) << line;
    EXPECT_NE(f.at(0), "register") << line;
    EXPECT_NE(f.at(0), "sync") << line;
  }
}

}  // namespace
}  // namespace tendra::test::coupled_federation_runs_test
