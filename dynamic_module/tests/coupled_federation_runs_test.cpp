// Whole-program coupled runs in the co-simulation federation: kavrin and
// losteg (a static analysis of the coupled AR model with its floater body on
// the fixed top node) and then murval, a nonlinear irregular-sea analysis
// with the group HLA COMMSPEC against the stand-in library's in-process
// federation, one process each. The coupled model's set-up runs between the
// federation set-up's three synchronisation points (its waves, a diffracted
// wave, an imported ship, mooring-line systems); the time loop then takes
// the coupled body through its steps, exchanging with the federation at the
// end of each exchange interval, to the run's normal end. Body models the
// coupled set-up refuses stop it with their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"
#include "bodies/coupling_file_writer.h"
#include "dynamic_module/tests/murval_run.h"
#include "environment/tests/dispersion_oracle.h"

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
// with the group: no slender-system export, nothing imported by the line
// model, and the floater bodies of `exported` exported by it under their
// names.
std::string dynamic_input(const std::vector<std::string>& exported = {}) {
  std::string counts = "  0     0      0      0      " + std::to_string(exported.size()) + "\n";
  for (std::size_t b = 0; b < exported.size(); ++b) {
    counts += "FLOA  " + std::to_string(b + 1) + "  " + exported[b] + "\n";
  }
  const std::string text =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp");
  return murval_edited(text, {{"CATRIS", "ARBODY"},
                              {"STORM ", "CALM  "},
                              {"  1      300.0  0.1   NEW", "  1      1.0    0.1   NEW"},
                              {"\nEND\n",
                               "\nHLA COMMUNICATION SPECIFICATION\nlocalhost\n8989\ncoupled\n"
                               "murval\n" + counts + "END\n"}});
}

// The whole chain in a directory of its own: kavrin on the coupled AR model
// with its units edited by `units`, losteg's analysis with the body model in
// the mass unit `static_mass`, then murval with the body model `murval_body`
// (its pregenerated data and time-series files beside it), the scenario
// `scenario` and the call log calls.log.
class CoupledChain {
 public:
  CoupledChain(const MurvalEdits& units, const std::string& static_mass,
               const CouplingFixture& murval_body, const std::string& scenario,
               const std::string& job = dynamic_input())
      : dir_("coupled_federation") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << murval_edited(
        murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/coupled_ar_moored.inp"),
        units);
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << kStatic;
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << job;
    std::ofstream(dir_.path("scenario.txt"), std::ios::binary) << scenario;
    CouplingFixture static_body = murval_body;
    static_body.mass_unit = static_mass;
    // The static run has no federation to take a force from.
    static_body.imported_force.clear();
    EXPECT_EQ(write_coupling_files(static_body, dir_.path("static.vekta"), "", ""), 0);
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

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The last line of a run that went through all its steps.
const std::string kCompleted =
    "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---";

const std::string kScenario =
    "object \"simManager\" \"ZUV.SimManager\"\n"
    "value \"simManager\" \"stopRequested\" 0.0 0\n";

// Another federate's ship, with estimates and without acceleration.
const std::string kShip =
    "object \"ship\" \"ZUV.Body\"\n"
    "value \"ship\" \"position\" 0.0 400 0 -9 0 0 3.1415927\n"
    "value \"ship\" \"velocity\" 0.0 0 0 0 0 0 0\n"
    "value \"ship\" \"est_position\" 0.0 400 0 -9 0 0 3.1415927\n"
    "value \"ship\" \"est_velocity\" 0.0 0 0 0 0 0 0\n";

// Another federate's force on the body.
const std::string kTug =
    "object \"tug\" \"ZUV.ExternalForce\"\n"
    "value \"tug\" \"force\" 0.0 1000 0 0 0 0 0\n";

// The fields of a log line.
std::vector<std::string> fields_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> f;
  for (std::string s; in >> s;) f.push_back(s);
  return f;
}

using tendra::test::wave_number;

// The body model exports its waves, its body has a diffracted wave and
// takes its motions and a force from other federates: the coupled set-up
// registers the two wave objects after the federation's own set-up and
// before the first synchronisation point, sends their first values and
// hands over the z-attributes before the second and finds the remote ship
// and tug before the third; the run then goes through its steps to its
// normal end.
TEST(CoupledFederationRuns, TheCoupledSetUpRunsBetweenTheSynchronisationPoints) {
  CouplingFixture body = body_fixture("kg");
  body.wave_export = true;
  // Four z-attributes of 10 x 30 / 4 values, the wave's reference point
  // 10 m ahead of the body.
  body.diffraction = {1, 4, 10, 30, 0, 0, 0};
  body.diffraction_reals = {0.5F, 2.0F, 10.0F, 0.0F, 0.0F};
  body.imported_body = "ship";
  body.imported_force = "tug";
  const CoupledChain run({}, "kg", body, kScenario + kShip + kTug);
  ASSERT_EQ(run.statics_exit(), 0) << run.statics_report();
  EXPECT_EQ(run.exit_code(), 0) << run.text("job.prt");
  const int completed = run.printed_at(" Initializing HLA communication... completed");
  const int end = run.printed_at(kCompleted);
  EXPECT_GE(completed, 0) << run.text("job.prt");
  EXPECT_GT(end, completed) << run.text("job.prt");
  EXPECT_GE(run.printed_at(" Conversion factor to N    =    1.0000000000000000     "), 0)
      << run.text("job.prt");

  const std::vector<std::string> log = run.log();
  const auto at = [&](const std::string& line) {
    const auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  };

  // The coupled classes follow the line model's: the diffracted wave is
  // class 11 and the long-crested wave class 12, each published with its
  // attributes and their type codes before any object is registered.
  for (const char* line : {"class 11 \"ZUV.DiffractedWave\"", "class 12 \"ZUV.LongCrestedWave\"",
                           "publish 11 50:1 51:3 52:3 53:2 54:2 55:2 56:2 57:2 58:2 59:2 60:2 "
                           "61:2 62:2",
                           "publish 12 63:1 64:3 65:2 66:2"}) {
    EXPECT_GE(at(line), 0) << line;
  }
  const int first = at("register 4 11 \"BODY1_diffraction\"");
  ASSERT_GE(first, 0) << run.text("calls.log");
  // From the first registration on, each update cut after its count: four
  // z-attributes of 10 x 30 / 4 values, handed over after their first
  // (zero) values; twenty wave components, from 11 to 30 grid steps of the
  // pregenerated series, two values each. The scenario's ship and tug,
  // objects 2 and 3, are the imported body and force found before the third
  // point. Then, at the end of each exchange interval of 0.5 s, the body
  // model's diffracted wave goes out with its reference point and its time,
  // the body model asks for the time advance and so does the line model's
  // export; the run resigns at its end.
  const std::vector<std::string> want = {
      "register 4 11 \"BODY1_diffraction\"",
      "initialize 4 50:3 51:2 52:3 53:75 54:75 55:75 56:75",
      "register 5 12 \"LongCrestedWave\"",
      "initialize 5 63:1 64:3 65:40 66:40",
      "sync \"Object_Registration_Completed\"",
      "update 4 50 - 1 3",
      "update 4 51 - 3 2",
      "update 4 52 - 3 3",
      "update 4 53 - 2 75",
      "update 4 54 - 2 75",
      "update 4 55 - 2 75",
      "update 4 56 - 2 75",
      "divest 4 53 1",
      "divest 4 54 1",
      "divest 4 55 1",
      "divest 4 56 1",
      "update 5 63 - 1 1",
      "update 5 64 - 3 3",
      "update 5 65 - 2 40",
      "update 5 66 - 2 40",
      "sync \"Object_Initialization_Completed\"",
      "sync \"Object_Discovery_Completed\"",
      "update 4 52 0.5 3 3",
      "advance 0.5",
      "advance 0.5",
      "update 4 52 1.0 3 3",
      "advance 1.0",
      "advance 1.0",
      "resign"};
  std::vector<std::string> shape;
  std::vector<std::vector<std::string>> fields;
  for (std::size_t k = static_cast<std::size_t>(first); k < log.size(); ++k) {
    std::vector<std::string> f = fields_of(log[k]);
    if (f.at(0) != "update") {
      if (f.at(0) == "receive") continue;
      shape.push_back(log[k]);
    } else {
      ASSERT_GE(f.size(), 6U) << log[k];
      shape.push_back(f[0] + " " + f[1] + " " + f[2] + " " + f[3] + " " + f[4] + " " + f[5]);
    }
    fields.push_back(std::move(f));
  }
  ASSERT_EQ(shape, want) << run.text("calls.log");
  const auto values = [&](std::size_t k) {
    std::vector<double> v;
    for (std::size_t i = 6; i < fields[k].size(); ++i) v.push_back(std::stod(fields[k][i]));
    return v;
  };
  // iInfo (words 3, 4 and 2 of the record), rInfo (the first two reals).
  EXPECT_EQ(values(5), (std::vector<double>{10, 30, 4}));
  EXPECT_EQ(values(6), (std::vector<double>{0.5, 2.0}));
  // The reference point 10 m ahead of the body at (400, 0) turned by pi:
  // x + a cos psi, y + a sin psi, psi in single precision.
  const float psi = 3.1415927F;
  const std::vector<double> position = values(7);
  ASSERT_EQ(position.size(), 3U);
  EXPECT_NEAR(position[0], 400.0 + 10.0 * std::cos(static_cast<double>(psi)), 1e-4);
  EXPECT_NEAR(position[1], 10.0 * std::sin(static_cast<double>(psi)), 1e-6);
  EXPECT_EQ(position[2], static_cast<double>(psi));
  for (std::size_t k = 8; k < 12; ++k) EXPECT_EQ(values(k), std::vector<double>(75, 0.0)) << k;
  EXPECT_EQ(values(16), (std::vector<double>{20}));
  EXPECT_EQ(values(17), (std::vector<double>{0.5, 0.0, 0.0}));
  // fourInfo: each component's circular frequency and its wave number in
  // the body model's 350 m of water.
  const std::vector<double> info = values(18);
  ASSERT_EQ(info.size(), 40U);
  const double dw = 6.2831855 / (4096.0 * 0.5);
  for (std::size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const double w = info[2 * i], k = info[2 * i + 1];
    EXPECT_NEAR(w, static_cast<double>(11 + i) * dw, 1e-6 * w);
    EXPECT_NEAR(k, wave_number(w, 9.81, 350.0), 2e-4 * k);
  }
  // fourComp: the body model's components (0.01, -0.005) times their
  // number, scaled by 2 / sqrt(N) for the 4096 steps of its series.
  const std::vector<double> comp = values(19);
  ASSERT_EQ(comp.size(), 40U);
  for (std::size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const double n = static_cast<double>(i + 1);
    EXPECT_NEAR(comp[2 * i], 0.01 * n / 32.0, 1e-6 * n);
    EXPECT_NEAR(comp[2 * i + 1], -0.005 * n / 32.0, 1e-6 * n);
  }
}

// The body on four mooring lines whose systems go to the federation: each
// system is a ZUV.SlenderSystem object registered under its name with the
// sizes of its nodes and elements, sends a systemInfo that repeats those
// sizes, and runs from its anchor, 400 m out and 150 m below the body's
// 10 m draught, to its fairlead 30 m out and 10 m below the body.
TEST(CoupledFederationRuns, TheMooringLineSystemsJoinWithTheirRegisteredSizes) {
  CouplingFixture body = body_fixture("kg");
  body.mooring_lines = 4;
  body.export_lines = true;
  body.line_centre = {400.0F, 0.0F, -10.0F, 3.1415927F};
  const CoupledChain run({}, "kg", body, kScenario);
  ASSERT_EQ(run.statics_exit(), 0) << run.statics_report();
  EXPECT_EQ(run.exit_code(), 0) << run.text("job.prt");
  EXPECT_GE(run.printed_at(kCompleted), 0) << run.text("job.prt");
  const std::vector<std::string> log = run.log();
  // Object, its attribute sizes by handle, its first values by handle, and
  // the values the steps send, by the time advance that follows them and by
  // handle.
  struct Sent {
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::pair<int, std::vector<double>>> values;
    std::vector<std::pair<std::string, std::pair<int, std::vector<double>>>> steps;
  };
  std::vector<std::pair<std::string, Sent>> systems;  // by registration
  std::vector<std::string> objects;
  bool running = false;
  std::size_t next_advance = 0;
  std::vector<std::string> advances;
  for (const std::string& line : log) {
    if (line == "sync \"Object_Discovery_Completed\"") running = true;
    const std::vector<std::string> f = fields_of(line);
    if (f.size() < 2) continue;
    if (f[0] == "advance") {
      if (advances.empty() || advances.back() != f[1]) advances.push_back(f[1]);
      next_advance = advances.size();
    }
    if (f[0] == "register" && f[2] == "9") {
      objects.push_back(f[1]);
      systems.emplace_back(f[3], Sent{});
    }
    const auto it = std::find(objects.begin(), objects.end(), f[1]);
    if (it == objects.end()) continue;
    Sent& s = systems[static_cast<std::size_t>(it - objects.begin())].second;
    if (f[0] == "initialize") {
      for (std::size_t k = 2; k < f.size(); ++k) {
        const std::size_t colon = f[k].find(':');
        s.sizes.emplace_back(std::stoi(f[k].substr(0, colon)), std::stoi(f[k].substr(colon + 1)));
      }
    } else if (f[0] == "update") {
      std::vector<double> v;
      for (std::size_t k = 6; k < f.size(); ++k) v.push_back(std::stod(f[k]));
      ASSERT_EQ(v.size(), static_cast<std::size_t>(std::stoi(f[5]))) << line;
      if (!running) {
        s.values.emplace_back(std::stoi(f[2]), v);
      } else {
        s.steps.push_back({std::to_string(next_advance), {std::stoi(f[2]), v}});
      }
    }
  }
  ASSERT_EQ(systems.size(), 4U) << run.text("calls.log");
  EXPECT_EQ(advances, (std::vector<std::string>{"0.5", "1.0"}));
  constexpr double kPi = 3.14159265358979;
  for (std::size_t n = 0; n < systems.size(); ++n) {
    SCOPED_TRACE(n);
    const auto& [name, s] = systems[n];
    EXPECT_EQ(name, "\"LSYS" + std::to_string(n + 1) + "\"");
    // The eight attributes of the class (handles 39 to 46), each sent once
    // with as many values as registered.
    ASSERT_EQ(s.sizes.size(), 8U);
    ASSERT_EQ(s.values.size(), 8U);
    for (std::size_t a = 0; a < 8; ++a) {
      EXPECT_EQ(s.values[a].first, s.sizes[a].first);
      EXPECT_EQ(static_cast<int>(s.values[a].second.size()), s.sizes[a].second);
    }
    // systemInfo (NN, NE, NS, NL, 1) against the sizes of nodeCoordinates
    // (3 NN), elementResults (NE), segmentDiameter (NS) and elementLineMap
    // (2 NL).
    const std::vector<double>& info = s.values[0].second;
    ASSERT_EQ(info.size(), 5U);
    EXPECT_EQ(3 * info[0], s.sizes[1].second);
    EXPECT_EQ(info[1], s.sizes[2].second);
    EXPECT_EQ(info[2], s.sizes[3].second);
    EXPECT_EQ(2 * info[3], s.sizes[7].second);
    EXPECT_EQ(info[4], 1.0);
    EXPECT_EQ(info[0], 11.0);
    EXPECT_EQ(info[1], 10.0);
    // The lines 90 degrees apart, the pattern turned with the body.
    const double th = kPi / 2.0 * static_cast<double>(n) + 3.1415927;
    const std::vector<double>& xyz = s.values[1].second;
    const std::array<double, 6> ends = {400.0 + 400.0 * std::cos(th), 400.0 * std::sin(th), -160.0,
                                        400.0 + 30.0 * std::cos(th), 30.0 * std::sin(th), -20.0};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(xyz[k], ends[k], 1e-3) << k;
      EXPECT_NEAR(xyz[xyz.size() - 3 + k], ends[3 + k], 1e-3) << k;
    }
    // In each exchange interval the system's nodes and element results go
    // out again with their registered sizes, before the interval's time
    // advance. The sea is calm and the body holds its static place on the
    // line model's top node: anchor and fairlead stay where the set-up sent
    // them.
    std::vector<std::string> intervals;
    for (const auto& [t, sent] : s.steps) {
      SCOPED_TRACE(t);
      if (intervals.empty() || intervals.back() != t) intervals.push_back(t);
      const auto size = std::find_if(s.sizes.begin(), s.sizes.end(),
                                     [&](const auto& h) { return h.first == sent.first; });
      ASSERT_NE(size, s.sizes.end()) << sent.first;
      EXPECT_EQ(static_cast<int>(sent.second.size()), size->second) << sent.first;
      if (sent.first != s.sizes[1].first) continue;
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(sent.second[k], ends[k], 1e-3) << k;
        EXPECT_NEAR(sent.second[sent.second.size() - 3 + k], ends[3 + k], 1e-3) << k;
      }
    }
    EXPECT_EQ(intervals, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(s.steps.size(), 4U);
  }
}

// The line model exports the floater body to the federation: at the end of
// each exchange interval its motions go out as the coupled bodies' steps
// left them. In calm water, held by the line model's top node at the static
// equilibrium, the body stays at the place the static analysis left it in,
// without velocity or acceleration.
// `subdivision`: the run's line on the subdivision of its steps.
void body_holds_its_static_place(const std::string& job, const std::string& subdivision) {
  const CouplingFixture body = body_fixture("kg");
  const CoupledChain run({}, "kg", body, kScenario, job);
  ASSERT_EQ(run.statics_exit(), 0) << run.statics_report();
  EXPECT_EQ(run.exit_code(), 0) << run.text("job.prt");
  EXPECT_GE(run.printed_at(kCompleted), 0) << run.text("job.prt");
  EXPECT_GE(run.printed_at(subdivision), 0) << run.text("job.prt");

  // The static place: losteg's coordinates of the top node the body sits
  // on (the last row of its last node table), and its body table's angles.
  std::array<double, 6> place{};
  const std::vector<std::string> statics = murval_lines_of(run.text("losteg.prt"));
  bool nodes = false, bodies = false;
  for (const std::string& line : statics) {
    const std::vector<std::string> f = fields_of(line);
    if (line.find("X-coord.") != std::string::npos) nodes = true;
    if (line.find("Initial position for all bodies") != std::string::npos) bodies = true;
    if (nodes && f.size() == 4 && f[0] == "11") {
      for (std::size_t k = 0; k < 3; ++k) place[k] = std::stod(f[k + 1]);
    }
    if (bodies && f.size() == 7 && f[0] == "BODY1") {
      for (std::size_t k = 3; k < 6; ++k) place[k] = std::stod(f[k + 1]) * kDegree;
    }
  }
  ASSERT_TRUE(nodes && bodies) << run.text("losteg.prt");

  // The exported body's position, velocity and acceleration (its first
  // three attributes) by exchange time.
  const std::vector<std::string> log = run.log();
  std::string object;
  std::vector<std::string> times;
  std::vector<std::array<std::vector<double>, 3>> motions;
  int first_attribute = 0;
  for (const std::string& line : log) {
    const std::vector<std::string> f = fields_of(line);
    if (f.size() >= 4 && f[0] == "register" && f[3] == "\"floater\"") object = f[1];
    if (f.size() >= 3 && f[0] == "initialize" && f[1] == object) {
      first_attribute = std::stoi(f[2].substr(0, f[2].find(':')));
    }
    if (f.size() < 6 || f[0] != "update" || f[1] != object || f[3] == "-") continue;
    const int k = std::stoi(f[2]) - first_attribute;
    if (k < 0 || k > 2) continue;
    if (times.empty() || times.back() != f[3]) {
      times.push_back(f[3]);
      motions.emplace_back();
    }
    for (std::size_t i = 6; i < f.size(); ++i) {
      motions.back()[static_cast<std::size_t>(k)].push_back(std::stod(f[i]));
    }
  }
  ASSERT_FALSE(object.empty()) << run.text("calls.log");
  EXPECT_EQ(times, (std::vector<std::string>{"0.5", "1.0"})) << run.text("calls.log");
  for (std::size_t t = 0; t < motions.size(); ++t) {
    SCOPED_TRACE(times[t]);
    const auto& [position, velocity, acceleration] = motions[t];
    ASSERT_EQ(position.size(), 6U);
    ASSERT_EQ(velocity.size(), 6U);
    ASSERT_EQ(acceleration.size(), 6U);
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_NEAR(position[k], place[k], k < 3 ? 1e-4 : 1e-5) << k;
      EXPECT_NEAR(velocity[k], 0.0, 1e-6) << k;
      EXPECT_NEAR(acceleration[k], 0.0, 1e-6) << k;
    }
  }
}

// The same with steps subdivided only when they diverge (up to three
// levels), and with every step computed as two half steps from the state,
// the coupled body's included, saved at its start.
TEST(CoupledFederationRuns, TheBodyHoldsItsStaticPlaceThroughTheSteps) {
  const std::pair<const char*, const char*> cases[] = {
      {"3", "     No subdivision of basic time step was required."},
      {"-1", "     Subdivision of basic time step:       10 of       10 steps"}};
  for (const auto& [ivarst, subdivision] : cases) {
    SCOPED_TRACE(ivarst);
    const std::string e2 = std::string("1.0E-6    1         ") + ivarst + " ";
    body_holds_its_static_place(
        murval_edited(dynamic_input({"floater"}), {{"1.0E-6    1         3 ", e2}}), subdivision);
  }
}

// The coupled body takes a step every five line steps (the body model's
// 0.5 s series increment over the run's 0.1 s step): a start-up ramp of
// 10.3 s, 103 line steps, is cut to the 100 that end on a body step, with
// the warning; a ramp of 100 steps stays as it is.
TEST(CoupledFederationRuns, TheStartUpRampEndsOnABodyStep) {
  struct Case {
    const char* start_up;
    std::vector<std::string> warning;  // empty: none
  };
  const std::vector<Case> cases = {
      {"10.3", {"*** WARNING ***", "The number of time steps in startup procedure is modified",
                "Specified : NTRAMP =        103", "Modified  : NTRAMP =        100"}},
      {"10.0", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start_up);
    const std::string job = murval_edited(
        dynamic_input(), {{"0.01       10.0      0", std::string("0.01       ") + c.start_up +
                                                         "      0"}});
    const CoupledChain run({}, "kg", body_fixture("kg"), kScenario, job);
    ASSERT_EQ(run.statics_exit(), 0) << run.statics_report();
    EXPECT_EQ(run.exit_code(), 0) << run.text("job.prt");
    const std::vector<std::string> lines = run.print_lines();
    const int warned = run.printed_at("The number of time steps in startup procedure is modified");
    if (c.warning.empty()) {
      EXPECT_LT(warned, 0) << run.text("job.prt");
      continue;
    }
    ASSERT_GE(warned, 1) << run.text("job.prt");
    const std::vector<std::string> block(lines.begin() + warned - 1,
                                         lines.begin() + std::min<std::size_t>(
                                                             lines.size(), warned + 3));
    EXPECT_EQ(block, c.warning);
  }
}

// Body models the coupled set-up refuses, each with its lines, then INIHLA's
// report at the label of the phase, and no coupled object registered: in a
// model in tonnes a body model whose mass unit is "mG" (the static run
// takes it: the consistency check ignores case), refused before any call
// for the coupled classes; a body that takes over a z-attribute of a
// diffracted wave it does not own, refused before the first value is sent;
// an imported body that no other federate registered, with the bridge's two
// texts.
TEST(CoupledFederationRuns, BodyModelsTheCoupledSetUpRefuses) {
  CouplingFixture tonnes = body_fixture("mG"), diffraction = body_fixture("kg"),
                  ship = body_fixture("kg"), thrust = body_fixture("kg");
  diffraction.diffraction = {0, 0, 0, 0, 1, 6, 0};
  ship.imported_body = "ship";
  thrust.imported_force = "tug";
  struct Case {
    const char* what;
    MurvalEdits units;
    std::string static_mass;
    CouplingFixture body;
    const char* factor;               // the unit check's last line
    std::vector<std::string> lines;   // the refusal, before an empty line
    const char* label;                // of INIHLA's report
    bool coupled_classes;             // their handles were asked for
  };
  const std::vector<Case> cases = {
      {"mass unit mG", {{"S M KG N 9.81 1.0", "S M MG KN 9.81 1.0"}}, "Mg", tonnes,
       " Conversion factor to N    =    1000.0000000000000     ",
       {"     UNIT OF MASS NOT VALID FOR HLA SIMULATION"},
       "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***", false},
      {"z-attribute not owned", {}, "kg", diffraction,
       " Conversion factor to N    =    1.0000000000000000     ",
       {" HLA_COUPLED_SETUP: body 1 takes over z-attribute 6 of a diffracted wave it does not own"},
       "   *** AT OR NEAR LABEL 3000, IERR =   -1   ***", true},
      {"imported body missing", {}, "kg", ship,
       " Conversion factor to N    =    1.0000000000000000     ",
       {" Object discovery...", "     Object not found", "     No object 'ship' of class 3"},
       "   *** AT OR NEAR LABEL 3000, IERR =   -1   ***", true},
      {"imported force missing", {}, "kg", thrust,
       " Conversion factor to N    =    1.0000000000000000     ",
       {" Object discovery...", "     Object not found", "     No object 'tug' of class 4"},
       "   *** AT OR NEAR LABEL 3000, IERR =   -1   ***", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CoupledChain run(c.units, c.static_mass, c.body, kScenario);
    ASSERT_EQ(run.statics_exit(), 0) << run.statics_report();
    EXPECT_NE(run.exit_code(), 0);
    std::vector<std::string> block = c.lines;
    block.insert(block.end(), {"", "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***", c.label});
    const std::vector<std::string> lines = run.print_lines();
    const auto at = std::search(lines.begin(), lines.end(), block.begin(), block.end());
    ASSERT_NE(at, lines.end()) << run.text("job.prt");
    const int factor = run.printed_at(c.factor);
    EXPECT_GE(factor, 0) << run.text("job.prt");
    EXPECT_LT(factor, at - lines.begin());
    bool coupled = false;
    const std::vector<std::string> log = run.log();
    ASSERT_FALSE(log.empty());
    for (const std::string& line : log) {
      const std::vector<std::string> f = fields_of(line);
      coupled = coupled || (f.size() > 1 && f[0] == "class" && std::stoi(f[1]) > 6);
      EXPECT_NE(f.at(0), "register") << line;
      EXPECT_NE(f.at(0), "update") << line;
      EXPECT_NE(line, "sync \"Object_Discovery_Completed\"");
    }
    EXPECT_EQ(coupled, c.coupled_classes) << run.text("calls.log");
  }
}

}  // namespace
}  // namespace tendra::test::coupled_federation_runs_test
