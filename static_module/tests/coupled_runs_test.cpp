// Static runs of an AR system coupled with a rigid vessel body, each losteg
// run a process of its own: kavrin writes the model database of a system
// with one floater force model, the coupling-file writer the body system's
// initial-condition file, and losteg, given that file's name after its own
// six, restores the body database, checks it against the model, places the
// body and stores the system; a second process reads the stored arrays
// back. Damaged or inconsistent body systems stop the generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_utils.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupling_file_writer.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "input_module/tests/job_text.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/elastic_catenary.h"
#include "static_module/tests/line_force_rows.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::coupled_runs_test {
namespace {

constexpr int kReadPrint = 89;
constexpr int kGenerationStopped = 5;
constexpr int kAnalysisStopped = 6;

constexpr std::string_view kHead =
    "LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n";

// The static input: a data check (run type 0) or an analysis (1) of ARBODY.
// The current profile the input names is not the run's: the body system
// gives the current.
std::string static_input(int run_type) {
  return job({kHead, std::to_string(run_type), " ARBODY 1\nRUN IDENTIFICATION\nSTAT01\n",
              "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 1 1.0 1 1\n",
              "COMPUTATIONAL PROCEDURE\nFEM\nFEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n",
              "10 50 1.0E-6\nVOLU\nDISP\nEND\n"});
}

// kavrin's database of the coupled model `model`, written once per model.
std::string model_database(const std::string& model) {
  static std::map<std::string, std::unique_ptr<TempDir>> made;
  std::unique_ptr<TempDir>& dir = made[model];
  if (!dir) {
    dir = std::make_unique<TempDir>("coupled_model");
    std::ofstream(dir->path("model.inp"), std::ios::binary) << model;
    const int exit = run_program(*dir, TENDRA_KAVRIN_EXE,
                                 {"model.inp", "kavrin.prt", "model.db"}, "kavrin.txt");
    EXPECT_EQ(exit, 0) << read_file(dir->path("kavrin.prt"));
  }
  return dir->path("model.db");
}

// One losteg run of the coupled model in a directory of its own: model.db
// from kavrin, ifnini.vekta from the coupling-file writer (after which
// `prepare` may change the directory), standard input the six file names
// and `coupling` (the name of the initial-condition file).
class CoupledRun {
 public:
  CoupledRun(int run_type, const CouplingFixture& fixture = {},
             const std::function<void(const TempDir&)>& prepare = {},
             const std::string& model = static_fixture("coupled_ar.inp"),
             std::string coupling = "ifnini.vekta") {
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << static_input(run_type);
    std::filesystem::copy_file(model_database(model), dir_.path("model.db"));
    EXPECT_EQ(write_coupling_files(fixture, dir_.path("ifnini.vekta"), "", ""), 0);
    if (prepare) prepare(dir_);
    exit_ = run_program(dir_, TENDRA_LOSTEG_EXE,
                        {"static.inp", "job.prt", "model.db", "sys.db", "dump.db", "sta.ffi",
                         coupling},
                        "terminal.txt");
  }
  // A restart of the run on the static input `statics` (restart.inp, print
  // file restart.prt, terminal restart.txt) with the run's other files;
  // returns its exit code.
  int restart(const std::string& statics) const {
    std::ofstream(dir_.path("restart.inp"), std::ios::binary) << statics;
    return run_program(dir_, TENDRA_LOSTEG_EXE,
                       {"restart.inp", "restart.prt", "model.db", "sys.db", "dump.db", "sta.ffi",
                        "ifnini.vekta"},
                       "restart.txt");
  }
  int exit_code() const { return exit_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::vector<std::string> print_lines() const { return lines_of(read_file(path("job.prt"))); }
  std::vector<std::string> terminal_lines() const {
    return lines_of(read_file(path("terminal.txt")));
  }
  std::string report() const {
    return read_file(path("terminal.txt")) + read_file(path("job.prt"));
  }

 private:
  TempDir dir_{"coupled_run"};
  int exit_ = -1;
};

// `want` as consecutive lines of `lines`.
bool has_block(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  return std::search(lines.begin(), lines.end(), want.begin(), want.end()) != lines.end();
}

UnitOpen direct_access(int status) {
  UnitOpen how;
  how.status = status;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  return how;
}

// The system file in `path` restored into a work array of this process,
// with arrays `arrays` fetched.
class StoredSystem {
 public:
  StoredSystem(const std::string& path, std::initializer_list<int> arrays) : wa_(4'000'000) {
    UnitCapture print(kReadPrint);
    const int unit = INSPAR(26);
    unit_close(unit);
    EXPECT_EQ(unit_open(unit, path, direct_access(kOpenReadOnly)), 0);
    int ierr = 0;
    DMSRST(wa_.words(), wa_.size(), unit, INSPAR(3), kReadPrint, 1, ierr);
    EXPECT_EQ(ierr, 0);
    for (const int n : arrays) DMSFET(wa_.words(), n, 0, 0, 0, 0, 1, ierr);
    EXPECT_EQ(ierr, 0);
    unit_close(unit);
  }
  std::span<std::int32_t> ints(int n) { return int_array(wa_.words(), n); }
  std::span<float> reals(int n) { return real_array(wa_.words(), n); }
  std::span<double> doubles(int n) { return double_array(wa_.words(), n); }
  int count(int n) { return DMSINF(wa_.words(), n, 1); }

 private:
  WorkArray wa_;
};

// Body array n of a body database `words` whose start table is `starts`.
std::span<const std::int32_t> body_array(std::span<const std::int32_t> words,
                                         std::span<const std::int32_t> starts, int n) {
  const auto first = static_cast<std::size_t>(starts[static_cast<std::size_t>(n - 1)]);
  const auto count = static_cast<std::size_t>(DMSINF(words, n, 1));
  return words.subspan(first - 1, count);
}

TEST(CoupledRuns, DataCheckRestoresPlacesAndStoresTheBody) {
  const CoupledRun run(0);
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  // The file-opening log on the terminal.
  EXPECT_TRUE(has_block(run.terminal_lines(),
                        {" File opening sequence for QAVO-TENDRA coupling", "",
                         " TENDRA module LOSTEG", "", " ifnini.vekta - ",
                         " OPEN STATUS  -OK-  for FILE ifnini.vekta", "",
                         " - 1 Files open for LOSTEG"}))
      << read_file(run.path("terminal.txt"));
  // The texts and the identification box of the initial condition.
  const std::vector<std::string> lines = run.print_lines();
  const std::string edge = "     +" + std::string(71, '-') + "+";
  EXPECT_TRUE(has_block(
      lines, {"     SYSTEM DESCRIPTION TEXT - TXSYS", "     -------------------------------", "",
              "     Coupled AR test system: turret moored vessel",
              "     one riser to the turret"}))
      << run.report();
  EXPECT_TRUE(has_block(
      lines,
      {edge, "     !   Initial condition is successfully read from :                       !",
       "     !" + std::string(71, ' ') + "!",
       "     !   run  5-SEP-2012 14:07  by LOSTEG V3.6.1    linked 24-DEC-2011  9:30 !", edge}));

  StoredSystem sys(run.path("sys.db"), {15, 60, 329, 330, 331, 332, 339});
  // Body BODY1 at end 2 of element 4 of line 1 (a beam), six coupled dofs,
  // with words 1 to 4 of its body record: the identifier and two zeros.
  const std::array<std::int32_t, 11> iqavbo = {4, 2, 2, 6, 1, 1, 4,
                                               pack4("BODY"), pack4("1   "), 0, 0};
  ASSERT_EQ(sys.count(329), 11);
  EXPECT_TRUE(std::equal(iqavbo.begin(), iqavbo.end(), sys.ints(329).begin()));
  // Turned 180 degrees about z: diag(-1, -1, 1).
  const std::array<double, 9> tinbod = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  ASSERT_EQ(sys.count(330), 9);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(sys.doubles(330)[k], tinbod[k], 1E-6) << k;
  const std::array<float, 6> sisik = {1.0E3F, 2.0E3F, 3.0E3F, 4.0E4F, 5.0E4F, 6.0E4F};
  ASSERT_EQ(sys.count(339), 6);
  EXPECT_TRUE(std::equal(sisik.begin(), sisik.end(), sys.reals(339).begin()));

  // The body system's environment and current are the run's: water density
  // and depth in RKEY, three current levels of condition 1 in KEYPAR.
  EXPECT_EQ(sys.reals(60)[1], 1025.0F);
  EXPECT_EQ(sys.reals(60)[4], 350.0F);
  const auto keypar = sys.ints(15);
  EXPECT_EQ(keypar[70], 1);  // NSBODY
  EXPECT_EQ(keypar[15], 3);  // current levels
  EXPECT_EQ(keypar[35], 1);  // current condition
  EXPECT_EQ(keypar[84], 1);  // current points

  // Array 331 is the body database as its first free word sizes it, array
  // 332 the start of each of its 900 array numbers; the body arrays in 331
  // hold the words the writer put in.
  const std::vector<std::int32_t> written = coupling_database(CouplingFixture{}, false);
  EXPECT_EQ(sys.count(332), 900);
  EXPECT_EQ(sys.count(331), DMSHDR(written, 4));
  const std::span<const std::int32_t> body = sys.ints(331);
  const std::span<const std::int32_t> starts = sys.ints(332);
  std::vector<std::int32_t> written_starts(900, 0);
  {
    UnitCapture print(kReadPrint);
    std::vector<std::int32_t> copy = written;
    int ierr = 0;
    CORADA(copy, written_starts, 900, kReadPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The set-up writes control words of array 11 (223 among them); the
  // words it reads stand as written.
  const auto control = body_array(body, starts, 11);
  const auto written_control = body_array(written, written_starts, 11);
  for (const int w : {1, 2, 5, 6, 9, 10, 26, 27, 28, 92, 186, 187, 188}) {
    EXPECT_EQ(control[static_cast<std::size_t>(w - 1)],
              written_control[static_cast<std::size_t>(w - 1)])
        << w;
  }
  EXPECT_EQ(control[222], 1);
  for (const int n : {12, 20, 22, 25, 67, 68, 81}) {
    const auto mine = body_array(body, starts, n);
    const auto theirs = body_array(written, written_starts, n);
    ASSERT_EQ(mine.size(), theirs.size()) << n;
    EXPECT_TRUE(std::equal(mine.begin(), mine.end(), theirs.begin())) << n;
  }
}

// The first formation couples the body into the line: the body conditions
// come from the line's end node and the body velocities from its state;
// the body system matrices sum the body's forces, and the wave set-up of
// the force summation refuses the writer's sea, which selects both a
// regular and an irregular condition.
TEST(CoupledRuns, AnalysisStopsWhereTheBodyModelIsMissing) {
  const CoupledRun run(1);
  EXPECT_EQ(run.exit_code(), kAnalysisStopped) << run.report();
  const std::vector<std::string> lines = run.print_lines();
  EXPECT_TRUE(has_block(
      lines, {"       ERROR in wave parameters, IREW =     1 IIRW =     1",
              "       One of the parameters must be > 0 and the other = 0", "",
              " *** ERROR RETURN FROM ROUTINE - WAVETP",
              " *** AT OR NEAR LABEL  100, IERR =   -1   ***", "", "",
              " *** ERROR RETURN FROM ROUTINE - FORESS",
              " *** AT OR NEAR LABEL    0, IERR =   -1   ***", "", "",
              " *** ERROR RETURN FROM ROUTINE - SYMATR",
              " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "", "",
              " *** ERROR RETURN FROM ROUTINE - QAVO_BODY",
              " *** AT OR NEAR LABEL 1000, IERR =   -1   ***"}))
      << run.report();
  for (const std::string_view routine : {"TNDQAV", "DYFORM"}) {
    EXPECT_TRUE(has_line(lines, "   *** ERROR RETURN FROM ROUTINE - " + std::string(routine) +
                                    " - ***"))
        << routine;
  }
  for (const std::string& l : lines) {
    for (const std::string_view passed : {"QAVCND", "BODVEL", "QAVDAT"}) {
      EXPECT_EQ(l.find(passed), std::string::npos) << l;
    }
  }
}

// Body 1 floating on four mooring lines 90 degrees apart, in an irregular
// sea without wave drift, at the upper end of a line stiff enough for the
// static iterations to start from its stressfree shape: every formation
// solves the lines for the body at its static position, sums the body's
// forces into the body system matrices and its stiffness by perturbation,
// and the run converges and prints the body's forces. The lines pull
// equally, their horizontal forces cancel, and the hydrostatic stiffness
// holds the weight.
TEST(CoupledRuns, AnalysisSolvesTheMooringLinesOfTheBody) {
  CouplingFixture fixture;
  fixture.mooring_lines = 4;
  fixture.wave_drift = false;
  fixture.selected_regular = 0;
  fixture.floating = true;
  fixture.body_position = {400.0F, 0.0F, -10.0F, 0.0F, 0.0F, 3.1415927F};
  fixture.line_centre = {400.0F, 0.0F, -10.0F, 3.1415927F};
  const CoupledRun run(1, fixture, {}, static_fixture("coupled_ar_moored.inp"));
  EXPECT_EQ(run.exit_code(), 0) << run.report();
  const std::vector<std::string> lines = run.print_lines();
  EXPECT_TRUE(has_line(
      lines, "   --- THE TENDRA STATIC MODULE  L O S T E G   IS SUCCESSFULLY COMPLETED ---"))
      << run.report();
  const std::vector<std::array<double, 4>> rows = line_force_rows(lines);
  ASSERT_EQ(rows.size(), 4U) << run.report();
  std::array<double, 3> sum{};
  for (const std::array<double, 4>& r : rows) {
    EXPECT_NEAR(r[0], rows[0][0], 1e-4 * rows[0][0]);
    EXPECT_LT(r[3], 0.0);  // the chain hangs from the fairlead
    for (std::size_t k = 0; k < 3; ++k) sum[k] += r[k + 1];
  }
  EXPECT_NEAR(sum[0], 0.0, 1e-4 * rows[0][0]);
  EXPECT_NEAR(sum[1], 0.0, 1e-4 * rows[0][0]);
  EXPECT_NEAR(sum[2], 4.0 * rows[0][3], 1e-4 * rows[0][0]);
  // The body's rows of its static forces: the hydrostatic stiffness
  // against the weight, to the four digits of the print.
  const auto force_row = [&](std::string_view name) {
    std::array<double, 6> r{};
    for (const std::string& l : lines) {
      if (l.rfind("     " + std::string(name), 0) != 0) continue;
      std::istringstream in(l.substr(5 + name.size()));
      for (double& v : r) in >> v;
    }
    return r;
  };
  const std::array<double, 6> stiffness = force_row("Stiffness"), weight = force_row("Grav/buoy");
  EXPECT_LT(weight[2], -2.0e7);
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(stiffness[k] + weight[k], 0.0, 1e-3 * std::abs(weight[2])) << k;
  for (const std::string& l : lines) {
    for (const std::string_view passed :
         {"GELIFO", "CABLE_SOLVER", "FEM routine", "SYMATR", "FORESS", "BODY FORCES",
          "QAVO_BODY", "QAVO_STIFFNESS", "BODY_STIFFNESS", "CALCFOR", "ERROR"}) {
      EXPECT_EQ(l.find(passed), std::string::npos) << l;
    }
  }
}

// Body 1 as a buoy at the free upper end of a riser clamped 290 m below it,
// on four mooring lines 90 degrees apart whose pattern is centred on the
// riser or 5 m aside; its hydrostatic force holds its weight and lifts by a
// further 4 MN at its start position. All loads come in one step. The buoy
// moves by (dx, dz) until its lift less the heave stiffness k dz holds the
// riser and the lines, and the lines' horizontal pulls balance the riser's:
// the riser (its bending neglected) and every line are elastic catenaries
// between their fixed ends and the buoy, the lines' fairleads 30 m out
// from and 10 m below the buoy's origin, the buoy staying level.
TEST(CoupledRuns, BuoyAtTheFreeRiserTopSettlesOnItsRiserAndMooringLines) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kLift = 4.0E6, kHeave = 1025.0 * 9.81 * 2000.0, x0 = 400.0, z0 = -10.0;
  constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0;
  constexpr double kRiserWeight = (100.0 - 1025.0 * 0.0491) * 9.81;
  constexpr double kAnchorRadius = 400.0, kFairleadRadius = 30.0, kAnchorZ = z0 - 150.0;
  constexpr double kFairleadDrop = 10.0;
  constexpr double kChainLength = 450.0, kChainWeight = 1200.0, kChainEA = 5.0E8;
  // Line k (from 0) leaves the pattern's centre towards angle k pi / 2 + pi;
  // the buoy, turned half a turn, has its fairlead on the same side.
  const auto anchor = [&](double centre, int k) {
    const double th = k * kPi / 2.0 + kPi;
    return std::array<double, 2>{centre + kAnchorRadius * std::cos(th),
                                 kAnchorRadius * std::sin(th)};
  };
  const auto fairlead = [&](double dx, int k) {
    const double th = k * kPi / 2.0 + kPi;
    return std::array<double, 2>{x0 + dx + kFairleadRadius * std::cos(th),
                                 kFairleadRadius * std::sin(th)};
  };
  // Force of line k on the buoy (global x, y, z).
  const auto line_force = [&](double centre, double dx, double dz, int k) {
    const std::array<double, 2> a = anchor(centre, k), f = fairlead(dx, k);
    const double ux = a[0] - f[0], uy = a[1] - f[1], span = std::hypot(ux, uy);
    const std::array<double, 2> hv =
        catenary_end_force(span, z0 + dz - kFairleadDrop - kAnchorZ, kChainLength,
                           kChainWeight, kChainEA, 0.25 * kChainWeight * kChainLength,
                           0.75 * kChainWeight * kChainLength);
    return std::array<double, 3>{hv[0] * ux / span, hv[0] * uy / span, -hv[1]};
  };
  // Force of the riser's top on the buoy: a bar stretched by its own weight
  // when upright.
  const auto riser_force = [&](double dx, double dz) {
    const double bar = kRiserEA * dz / kRiserLength + 0.5 * kRiserWeight * kRiserLength;
    if (dx == 0.0) return std::array<double, 2>{0.0, bar};
    const std::array<double, 2> hv =
        catenary_end_force(std::abs(dx), kRiserLength + dz, kRiserLength, kRiserWeight, kRiserEA,
                           1.0E-3 * bar, bar);
    return std::array<double, 2>{dx > 0.0 ? hv[0] : -hv[0], hv[1]};
  };
  const auto unbalanced = [&](double centre, double dx, double dz) {
    std::array<double, 2> f = riser_force(dx, dz);
    f = {-f[0], kLift - kHeave * dz - f[1]};
    for (int k = 0; k < 4; ++k) {
      const std::array<double, 3> l = line_force(centre, dx, dz, k);
      f[0] += l[0];
      f[1] += l[2];
    }
    return f;
  };

  struct Case {
    const char* what;
    double centre;  // x of the mooring pattern's centre
  };
  for (const Case c : {Case{"pattern on the riser", x0}, Case{"pattern 5 m aside", x0 + 5.0}}) {
    SCOPED_TRACE(c.what);
    // Newton's method on the two balances, differences for the slopes.
    double dx = c.centre - x0, dz = 0.1;
    for (int it = 0; it < 30; ++it) {
      const std::array<double, 2> r = unbalanced(c.centre, dx, dz);
      const double h = 1.0E-4;
      const std::array<double, 2> rx = unbalanced(c.centre, dx + h, dz);
      const std::array<double, 2> rz = unbalanced(c.centre, dx, dz + h);
      const double a = (rx[0] - r[0]) / h, b = (rz[0] - r[0]) / h;
      const double e = (rx[1] - r[1]) / h, g = (rz[1] - r[1]) / h;
      const double det = a * g - b * e;
      const double sx = c.centre == x0 ? 0.0 : (g * r[0] - b * r[1]) / det;
      dx -= sx;
      dz -= (a * r[1] - e * r[0]) / det;
    }
    const std::array<double, 2> residual = unbalanced(c.centre, dx, dz);
    ASSERT_LT(std::abs(residual[0]) + std::abs(residual[1]), 1.0);

    CouplingFixture fixture;
    fixture.mooring_lines = 4;
    fixture.wave_drift = false;
    fixture.selected_regular = 0;
    fixture.selected_current = 0;
    fixture.floating = true;
    fixture.excess_buoyancy = static_cast<float>(kLift);
    fixture.body_position = {400.0F, 0.0F, -10.0F, 0.0F, 0.0F, 3.1415927F};
    fixture.line_centre = {static_cast<float>(c.centre), 0.0F, -10.0F, 3.1415927F};
    // The body forces are single precision: the buoy's heave is resolved
    // to about 1e-6 m, which a displacement norm can show to 1e-5 when the
    // buoy moves a decimetre.
    const auto one_step = [](const TempDir& dir) {
      std::ofstream(dir.path("static.inp"), std::ios::binary)
          << replaced(static_input(1), "10 50 1.0E-6\nVOLU\nDISP\n",
                      "1 50 1.0E-5\nVOLU\nDISP\nFLOA\n");
    };
    const CoupledRun run(1, fixture, one_step, static_fixture("coupled_buoy_riser.inp"));
    ASSERT_EQ(run.exit_code(), 0) << run.report();
    const std::vector<std::string> lines = run.print_lines();
    EXPECT_TRUE(has_line(
        lines, "   --- THE TENDRA STATIC MODULE  L O S T E G   IS SUCCESSFULLY COMPLETED ---"))
        << run.report();
    for (const std::string& l : lines) EXPECT_EQ(l.find("NOT ACHIEVED"), std::string::npos) << l;

    StoredSystem sys(run.path("sys.db"), {15});
    const int nres = sys.ints(15)[11];
    // `nres` words of results for each of up to 200 elements.
    const FinalStaticState f = final_static_state(run.path("sta.ffi"), std::max(nres, 0) * 200);
    ASSERT_EQ(f.coordinates.size(), 33U);
    // Node 11, the riser's top, is the buoy's origin; the riser's bending,
    // which the catenary leaves out, holds the buoy about a millimetre
    // nearer the riser's axis.
    EXPECT_NEAR(f.coordinates[30], x0 + dx, 5e-3);
    EXPECT_NEAR(f.coordinates[31], 0.0, 1e-6);
    EXPECT_NEAR(f.coordinates[32], z0 + dz, 1e-4);
    // The top element's axial force is the tension at its middle, half an
    // element's weight below the top.
    const std::array<double, 2> top = riser_force(dx, dz);
    const double middle = std::hypot(top[0], top[1] - 0.05 * kRiserWeight * kRiserLength);
    EXPECT_NEAR(f.results[static_cast<std::size_t>(9 * nres)], middle, 5e-4 * middle);
    // Each line's pull on the buoy as its catenary gives it.
    const std::vector<std::array<double, 4>> rows = line_force_rows(lines);
    ASSERT_EQ(rows.size(), 4U) << run.report();
    for (int k = 0; k < 4; ++k) {
      const std::array<double, 3> l = line_force(c.centre, dx, dz, k);
      const std::array<double, 4>& r = rows[static_cast<std::size_t>(k)];
      const double tol = 1e-4 * std::abs(l[2]);
      EXPECT_NEAR(r[0], std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]), tol) << k;
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i + 1], l[i], tol) << k << " " << i;
    }
  }
}

// The basis of a restart from the data check `run`: its system file as the
// dump, and a static results file of run STAT01.
void restart_basis(const CoupledRun& run) {
  std::filesystem::copy_file(run.path("sys.db"), run.path("dump.db"),
                             std::filesystem::copy_options::overwrite_existing);
  const int unit = INSPAR(22);
  unit_close(unit);
  ASSERT_EQ(unit_open(unit, run.path("sta.ffi"), direct_access(kOpenUnknown)), 0);
  std::vector<std::int32_t> key = {0, 20000, 0, 10, 10, 0, 0, 0, 0, unit};
  std::vector<std::string> names(10, std::string(6, ' '));
  names[0] = "ARBODY";
  names[1] = "STAT01";
  std::vector<std::int32_t> mfp(2 * 20000, 0);
  int ierr = 0;
  PUTKAR(unit, key, names, mfp, 4, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(unit);
}

// Sets word `word` of body array `n` in array 331 of the system file `path`
// (332 the starts of the body arrays).
void patch_body_word(const std::string& path, int n, int word, std::int32_t value) {
  UnitCapture print(kReadPrint);
  WorkArray wa(4'000'000);
  const int unit = INSPAR(26);
  unit_close(unit);
  ASSERT_EQ(unit_open(unit, path, direct_access(kOpenOld)), 0);
  int ierr = 0;
  DMSRST(wa.words(), wa.size(), unit, INSPAR(3), kReadPrint, 1, ierr);
  DMSFET(wa.words(), 331, 332, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const std::int32_t first = int_array(wa.words(), 332)[static_cast<std::size_t>(n - 1)];
  int_array(wa.words(), 331)[static_cast<std::size_t>(first + word - 2)] = value;
  DMSSTO(wa.words(), 331, 0, 0, 0, 0, 1, ierr);
  int rec = INSPAR(3);
  DMSDMP(wa.words(), unit, rec, 1, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(unit);
}

// A restart that sets the current up again tabulates the body system's
// current from the basis run's body database; it must be the current the
// basis run was generated with.
TEST(CoupledRuns, RestartFindsTheBasisRunsCurrent) {
  const std::string input =
      job({kHead, "2 ARBODY 1\nSTAT01\nRUN IDENTIFICATION\nSTAT02\n",
           "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 1 1.0 1 1\n",
           "FEM ANALYSIS PARAMETERS\n",
           "LOAD GROUP DATA\n10 50 1.0E-6\nVOLU\nDISP\nEND\n"});
  {
    const CoupledRun run(0);
    ASSERT_EQ(run.exit_code(), 0) << run.report();
    restart_basis(run);
    const int exit = run.restart(input);
    const std::vector<std::string> lines = lines_of(read_file(run.path("restart.prt")));
    EXPECT_TRUE(has_line(lines, "   RESTART FROM LOAD STEP .............:      1"));
    for (const std::string& l : lines) EXPECT_EQ(l.find("- GENDAT -"), std::string::npos) << l;
    EXPECT_NE(exit, kGenerationStopped);
  }
  {
    const CoupledRun run(0);
    ASSERT_EQ(run.exit_code(), 0) << run.report();
    // The body system's current profile of the basis run cut to two levels.
    patch_body_word(run.path("sys.db"), 67, 5, 2);
    restart_basis(run);
    EXPECT_EQ(run.restart(input), kGenerationStopped);
    const std::vector<std::string> lines = lines_of(read_file(run.path("restart.prt")));
    EXPECT_TRUE(has_block(lines, {"", "", "", "       *** ERROR ***",
                                  "       Number of levels for current definition",
                                  "       is not consistent with the previous run",
                                  "       Number of levels previous run .. :       3",
                                  "       Number of levels this run ...... :       2"}))
        << read_file(run.path("restart.prt"));
  }
}

// A second floater force model makes two coupled bodies in the model.
std::string two_floaters() {
  return replaced(static_fixture("coupled_ar.inp"), "' number of floater force models\n1\n",
                  "' number of floater force models\n2\nBODY2\n1 1 6 2 0.0 0.0 0.0 0\n");
}

// Overwrites the four bytes of word `word` (one-based) of `path`.
void damage_word(const std::string& path, long word, std::int32_t value) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((word - 1) * 4);
  f.write(reinterpret_cast<const char*>(&value), 4);
}

// A body system whose first body carries distributed hydrodynamic force
// elements and whose second is a small body of three degrees of freedom
// (the bodies not hydrodynamically coupled, which the coupling refuses):
// their masses are formed in the set-up and the data check goes through.
TEST(CoupledRuns, DataCheckFormsElementAndSmallBodyMasses) {
  CouplingFixture fixture;
  fixture.two_bodies = true;
  fixture.hydrodynamic_coupling = false;
  fixture.dhf_elements = true;
  const CoupledRun run(0, fixture, {}, two_floaters());
  EXPECT_EQ(run.exit_code(), 0) << run.report();
}

struct BadRun {
  std::string_view what;
  CouplingFixture fixture;
  std::function<void(const TempDir&)> prepare;
  std::string model;
  std::string coupling;
  std::vector<std::string> print;     // consecutive lines of the print file
  std::vector<std::string> terminal;  // consecutive lines of the terminal
};

CouplingFixture with_error_flag() {
  CouplingFixture c;
  c.error_flag = -1;
  return c;
}
CouplingFixture with_version(int minor) {
  CouplingFixture c;
  c.version = {3, 6, minor};
  return c;
}

TEST(CoupledRuns, BodySystemsThatCannotBeCoupledStopTheGeneration) {
  const std::string model = static_fixture("coupled_ar.inp");
  const std::vector<BadRun> cases = {
      {"a coupling file that is not there",
       {},
       {},
       model,
       "missing.vekta",
       {"   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***",
        "   *** AT OR NEAR LABEL 1000, IERR =   -2   ***", "",
        "ERROR OPENING FILE (UNIT  16) :missing.vekta"},
       {" OPEN STATUS  ERROR for FILE missing.vekta", "", " - 1 Files open for LOSTEG"}},
      {"the error flag of a failed body run",
       with_error_flag(),
       {},
       model,
       "ifnini.vekta",
       {"     *** ERROR FLAG ON INIFIL, JOB ABORTED ***", "",
        "         FOR IDENTIFICATION OF ERROR :", "         CHECK OUTPUT FILE FROM THE LOSTEG",
        "         RUN WHERE THIS DATA WHERE GENERATED", "",
        " *** ERROR RETURN FROM ROUTINE - REAINI",
        " *** AT OR NEAR LABEL  250, IERR =  -10   ***"},
       {}},
      {"a body program version out of range",
       with_version(100),
       {},
       model,
       "ifnini.vekta",
       {"     !   run  5-SEP-2012 14:07  by LOSTEG V-------- linked 24-DEC-2011  9:30 !",
        "     +" + std::string(71, '-') + "+", "",
        "     *** ERROR - THE INITIAL CONDITION FILE <dir>/ifnini.vekta HOLDS NO PROGRAM VERSION",
        "         VERSION WORDS 186-188: 3 6 100 (0 TO 99, 0 TO 99, -9 TO 99)", "",
        "   *** ERROR RETURN FROM ROUTINE - QAVREA - ***",
        "   *** AT OR NEAR LABEL 1001, IERR =   -1   ***"},
       {" *** LOSTEG FAILED, EXIT CODE 5:",
        "     *** ERROR - THE INITIAL CONDITION FILE <dir>/ifnini.vekta HOLDS NO PROGRAM VERSION",
        "         VERSION WORDS 186-188: 3 6 100 (0 TO 99, 0 TO 99, -9 TO 99)"}},
      {"two floaters for one body",
       {},
       {},
       two_floaters(),
       "ifnini.vekta",
       {"       Mismatch in number of bodies", "", "       QAVO   : NBDY   =    1",
        "       TENDRA : NSBODY =    2", "", "   *** ERROR RETURN FROM ROUTINE - QAVCHK - ***",
        "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***"},
       {" *** LOSTEG FAILED, EXIT CODE 5:", "     Mismatch in number of bodies",
        "     QAVO   : NBDY   =    1", "     TENDRA : NSBODY =    2"}},
      // Word NLA + 1 of the control data: the first free word of the body
      // database, which sizes the body-system work array.
      {"damaged control data",
       {},
       [](const TempDir& d) { damage_word(d.path("ifnini.vekta"), 1801, -40); },
       model,
       "ifnini.vekta",
       {"QAVO control data: work array size         -40, array count     900", "",
        "   *** ERROR RETURN FROM ROUTINE - QAVWRK - ***",
        "   *** AT OR NEAR LABEL  103, IERR =   -1   ***"},
       {}},
  };
  for (const BadRun& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    const CoupledRun run(0, c.fixture, c.prepare, c.model, c.coupling);
    EXPECT_EQ(run.exit_code(), kGenerationStopped) << run.report();
    const std::vector<std::string> lines = run.print_lines();
    // A message names a file by the path that the program opened.
    const auto in_run = [&](std::vector<std::string> want) {
      for (std::string& l : want) {
        if (const std::size_t at = l.find("<dir>/"); at != std::string::npos) {
          l.replace(at, 6, run.path(""));
        }
      }
      return want;
    };
    EXPECT_TRUE(has_block(lines, in_run(c.print))) << run.report();
    EXPECT_TRUE(has_line(lines, "   *** ERROR RETURN FROM ROUTINE - GENDAT - ***"));
    if (!c.terminal.empty()) {
      EXPECT_TRUE(has_block(run.terminal_lines(), in_run(c.terminal))) << run.report();
    }
    EXPECT_EQ(std::filesystem::file_size(run.path("sys.db")), 0u);
  }
}

// Body 1's external force comes from the routine gfexfo_ of a user library
// (the Fortran one the bodies' tests build) that the body system names by
// its path. The data check loads it and names where it came from.
TEST(CoupledRuns, DataCheckLoadsTheUserLibraryTheBodySystemNames) {
  CouplingFixture fixture;
  fixture.user_force_library = TENDRA_TEST_FORTRAN_USER_LIB;
  const CoupledRun run(0, fixture);
  ASSERT_EQ(run.exit_code(), 0) << run.report();
  const std::string resolved =
      std::filesystem::canonical(TENDRA_TEST_FORTRAN_USER_LIB).string();
  const std::vector<std::string> lines = run.print_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "    USER ROUTINE gfexfo_ LOADED FROM " + resolved),
            1)
      << run.report();
}

TEST(CoupledRuns, AUserLibraryThatCannotBeLoadedStopsTheGeneration) {
  const std::string without = TENDRA_TEST_INITIALISATION_ONLY_LIB;
  const std::string bare = "libtendra_test_fortran_user_routines.so";
  struct Case {
    std::string library;
    std::string status;  // the failure line
    std::string why;     // the line after it
  };
  const Case cases[] = {
      {"/nonexistent/libuser.so", "LIBRARY NOT FOUND",
       "/nonexistent/libuser.so: cannot open shared object file: No such file or directory"},
      {without, "ROUTINE NOT FOUND", without + ": undefined symbol: gfexfo_"},
      // The loader would look for a bare name in its own directories.
      {bare, "LIBRARY NOT FOUND",
       "LIBRARY NAME WITHOUT \"/\": GIVE THE PATH OF THE LIBRARY, NOT " + bare},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    CouplingFixture fixture;
    fixture.user_force_library = c.library;
    const CoupledRun run(0, fixture);
    EXPECT_EQ(run.exit_code(), kGenerationStopped) << run.report();
    const std::vector<std::string> failure = {
        "", fixed_width("*** ERROR *** IN OPENING LIBRARY, " + c.status, 60), c.why};
    EXPECT_TRUE(has_block(run.print_lines(), failure)) << run.report();
    EXPECT_TRUE(has_block(run.terminal_lines(), failure)) << run.report();
    EXPECT_TRUE(has_line(run.print_lines(), "   *** ERROR RETURN FROM ROUTINE - GENDAT - ***"));
  }
}

}  // namespace
}  // namespace tendra::test::coupled_runs_test

