// The readers of the earlier modules' files: SYSFIL and INPFIL over the
// files that kavrin and losteg write for the bundled catenary-riser example,
// with the dynamic input's control arrays 101 to 104 filled by hand.
#include "dynamic_module/input/earlier_module_data.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupled/body_databases.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/coupling_files.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupling_file_writer.h"
#include "database/array_views.h"
#include "database/named_arrays.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/tests/murval_run.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"
#include "environment/current/current_setup.h"

namespace tendra::test::earlier_module_data_test {
namespace {

constexpr int kPrint = 77;
constexpr int kWords = 3'000'000;
constexpr int kModelUnit = 10, kSystemUnit = 15;

std::string file_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// `text` with the first `from` replaced by `to`; a missing `from` fails.
std::string with(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

int run(const TempDir& dir, std::string_view exe, const std::vector<std::string>& names,
        std::string_view terminal) {
  std::string command = "cd '" + dir.dir().string() + "' && printf '%s\\n'";
  for (const std::string& n : names) command += " '" + n + "'";
  command += " | env -u TENDRA_LOSTEG_MEM -u TENDRA_MAXSTA_IFNSTA '" + std::string(exe) + "' > '" +
             std::string(terminal) + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// kavrin on the bundled model, then losteg on the static input: model.db and
// sys.db in a directory of their own.
class StaticJob {
 public:
  explicit StaticJob(const std::string& statics) {
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    kavrin_ =
        run(dir_, TENDRA_KAVRIN_EXE,
            {std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser.inp", "kavrin.prt", "model.db"},
            "kavrin.txt");
    if (kavrin_ == 0) {
      losteg_ = run(dir_, TENDRA_LOSTEG_EXE,
                    {"static.inp", "static.prt", "model.db", "sys.db", "dump.db", "sta.ffi"},
                    "losteg.txt");
    }
  }
  bool ok() const { return kavrin_ == 0 && losteg_ == 0; }
  std::string report() const {
    return file_text(dir_.path("kavrin.txt")) + file_text(dir_.path("losteg.txt")) +
           file_text(dir_.path("static.prt"));
  }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_{"murval_inputs"};
  int kavrin_ = -1;
  int losteg_ = -1;
};

std::string example_statics() {
  std::string path = TENDRA_EXAMPLES_DIR;
  path += "/catenary_riser_static.inp";
  return file_text(path);
}

const StaticJob& example_job() {
  static const StaticJob job(example_statics());
  return job;
}

// The same static run with current state 1 of the environment.
const StaticJob& current_job() {
  static const StaticJob job(with(example_statics(), "  0       0                       1.0",
                                  "  0       1                       1.0"));
  return job;
}

UnitOpen direct(int status) {
  UnitOpen how;
  how.status = status;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  return how;
}

// Words of the groups of the dynamic input, by group number.
struct Group {
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
};
using Groups = std::map<int, Group>;

// The start of a dynamic run over a job's files: the database restored from
// the system file and the input control arrays 101 to 104 holding `groups`
// one after another, as the group readers leave them.
class DynamicStart {
 public:
  DynamicStart(const StaticJob& job, const Groups& groups, std::string system = "sys.db")
      : print_(kPrint), wa_(kWords) {
    unit_close(kModelUnit);
    unit_close(kSystemUnit);
    EXPECT_EQ(unit_open(kModelUnit, job.path("model.db"), direct(kOpenReadOnly)), 0);
    EXPECT_EQ(unit_open(kSystemUnit, job.path(system), direct(kOpenReadOnly)), 0);
    int ierr = 0;
    DMSRST(iwa(), kWords, kSystemUnit, INSPAR(3), kPrint, 1, ierr);
    EXPECT_EQ(ierr, 0);
    int p101 = 0, p102 = 0, p103 = 0, p104 = 0;
    DEFAL1(iwa(), 101, 400, 1, p101, 1, ierr);
    DEFAL1(iwa(), 102, 400, 1, p102, 1, ierr);
    DEFAL1(iwa(), 103, 41, 1, p103, 1, ierr);
    DEFAL1(iwa(), 104, 41, 1, p104, 1, ierr);
    EXPECT_EQ(ierr, 0);
    int ip = 1, rp = 1;
    for (const auto& [g, words] : groups) {
      int_view(iwa())(p103 + g - 1) = ip;
      int_view(iwa())(p104 + g - 1) = rp;
      for (const std::int32_t w : words.ints) int_view(iwa())(p101 + ip++ - 1) = w;
      for (const float w : words.reals) real_view(iwa())(p102 + rp++ - 1) = w;
    }
    ids_.fill(std::string(6, ' '));
    ids_[0] = "CATRIS";
    ids_[1] = "STORM";
    ids_[3] = "STAT01";
  }
  ~DynamicStart() {
    unit_close(kModelUnit);
    unit_close(kSystemUnit);
  }

  std::span<std::int32_t> iwa() { return wa_.words(); }
  std::array<std::string, 20>& ids() { return ids_; }
  ArrayViews views() { return ArrayViews(iwa()); }
  std::vector<std::string> lines() const { return print_.lines(); }
  bool printed(std::string_view line) const {
    for (const std::string& l : lines()) {
      if (l == line) return true;
    }
    return false;
  }
  std::string listing() const {
    std::string all;
    for (const std::string& l : lines()) all += l + "\n";
    return all;
  }
  // Integer word k of group g (array 101), real word k (array 102).
  int in_int(int g, int k) {
    return views().ints(101)[static_cast<std::size_t>(views().ints(103)[g - 1] + k - 2)];
  }
  float in_real(int g, int k) {
    return views().reals(102)[static_cast<std::size_t>(views().ints(104)[g - 1] + k - 2)];
  }

  int sysfil(int IANAL) {
    int ierr = 0;
    SYSFIL(iwa(), 1, IANAL, ids_, kPrint, ierr);
    return ierr;
  }
  int inpfil(int IANAL, int IRUNCO = 1) {
    int ierr = 0;
    const int nves = views().ints(15)[52];
    std::string vessel;
    INPFIL(iwa(), 0, IANAL, ids_[0], ids_[1], nves, std::span<std::string>(ids_).subspan(10, 10),
           vessel, units_, 600, INSPAR(5), INSPAR(6), INGET1(iwa(), 6, 6), IRUNCO, kPrint, ierr);
    analysis_ = IANAL;
    vessel_ = vessel;
    return ierr;
  }
  const std::array<std::string, 4>& units() const { return units_; }
  const std::string& vessel() const { return vessel_; }
  // The analysis type as INPFIL gave it back.
  int analysis() const { return analysis_; }

 private:
  UnitCapture print_;
  WorkArray wa_;
  std::array<std::string, 20> ids_;
  std::array<std::string, 4> units_;
  std::string vessel_;
  int analysis_ = 0;
};

// Group words of the runs: E1 with ITDMET 2 and the start-up duration.
Group time_domain_procedure(float start_up) {
  Group e1{std::vector<std::int32_t>(14, 0), std::vector<float>(14, 0.0F)};
  e1.ints[0] = 2;
  e1.reals[13] = start_up;
  return e1;
}

Groups regular_run() {
  return {{5, {{5, 50, 1, 1}, {}}}, {6, {{1, 1, 2}, {}}}, {17, time_domain_procedure(25.0F)}};
}

// D1 (IRCNO 1, NEW wave and motion) with TIME, DT and the start word, D4
// with the series step DTHF.
Groups irregular_run(float TIME, float DT, float DTHF, int start = 0) {
  const int steps = DT > 0.0F ? static_cast<int>(std::lround(TIME / DT)) : 0;
  return {{9, {{1, 2, 2, 0, steps, start, 0}, {TIME, DT, 0.0F}}},
          {12, {{1, 11, 11}, {DTHF}}},
          {17, time_domain_procedure(10.0F)}};
}

// A copy of the job's system file whose KEYPAR word `word` is `value`.
std::string system_file_with(const StaticJob& job, int word, int value) {
  const std::string leaf =
      "sys_" + std::to_string(word) + "_" + std::to_string(value + 1000) + ".db";
  std::filesystem::copy_file(job.path("sys.db"), job.path(leaf),
                             std::filesystem::copy_options::overwrite_existing);
  WorkArray wa(kWords);
  unit_close(kSystemUnit);
  EXPECT_EQ(unit_open(kSystemUnit, job.path(leaf), direct(kOpenOld)), 0);
  int ierr = 0;
  DMSRST(wa.words(), kWords, kSystemUnit, INSPAR(3), 0, 1, ierr);
  DMSFET(wa.words(), 15, 0, 0, 0, 0, 1, ierr);
  PUTIN1(wa.words(), 15, word, value);
  DMSSTO(wa.words(), 15, 0, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(kSystemUnit);
  return leaf;
}

class ModelReaders : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(example_job().ok()) << example_job().report(); }
};

// ---------------------------------------------------------------------------
// SYSFIL

TEST_F(ModelReaders, SystemFileOfTheExampleIsAcceptedAndItsVesselPrinted) {
  DynamicStart d(example_job(), regular_run());
  ASSERT_EQ(d.sysfil(2), 0) << d.listing();
  EXPECT_EQ(system_file_outputs().subdivision, 1);
  EXPECT_EQ(system_file_outputs().coupling_mode, 0);
  // The arrays of the analysis are in primary storage, the body arrays one
  // word each.
  for (const int n : {15, 16, 17, 20, 24, 60, 76, 350}) {
    EXPECT_GT(DMSINF(d.iwa(), n, 3), 0) << n;
  }
  EXPECT_EQ(DMSINF(d.iwa(), 331, 1), 1);
  EXPECT_EQ(DMSINF(d.iwa(), 332, 1), 1);
  const int na = INGET1(d.iwa(), 6, 6);
  EXPECT_GT(DMSINF(d.iwa(), na, 3), 0);
  const std::vector<std::string> vessel = {
      "     VESSEL DATA (from LOSTEG): Vessel no:  1",
      "     " + std::string(40, '-'),
      "     Vessel heading (deg)                - DIRX        0.00",
      "     Global coordinates of vessel origin - XCG         0.00",
      "                                           YCG         0.00",
      "                                           ZG          0.00"};
  const auto lines = d.lines();
  ASSERT_GE(lines.size(), vessel.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()), vessel);
}

// A nonlinear run with boundary changes (E13 load type 10) sets its
// equation system up anew: the skyline pointers, the system matrix and the
// sparse scratch (25, 43, 323) are left on the file.
TEST_F(ModelReaders, NonlinearRunWithBoundaryChangesLeavesTheMatricesOnTheFile) {
  for (const bool changes : {false, true}) {
    Groups g = regular_run();
    if (changes) {
      std::vector<std::int32_t> e13(52, 0);
      e13[0] = 12, e13[1] = 1, e13[2] = 51, e13[3] = 2, e13[50] = 10, e13[51] = 1;
      g[37] = {e13, {}};
    }
    DynamicStart d(example_job(), g);
    ASSERT_EQ(d.sysfil(2), 0) << d.listing();
    for (const int n : {24, 26, 42, 44, 89, 322, 324, 399}) {
      if (DMSINF(d.iwa(), n, 1) > 0) {
        EXPECT_GT(DMSINF(d.iwa(), n, 3), 0) << n;
      }
    }
    for (const int n : {25, 43}) {
      ASSERT_GT(DMSINF(d.iwa(), n, 1), 0) << n;
      EXPECT_EQ(DMSINF(d.iwa(), n, 3) > 0, !changes) << n;
    }
  }
}

TEST_F(ModelReaders, IdentifiersThatDifferFromTheStaticRunAreCountedAndListed) {
  struct Case {
    const char* riser;
    const char* env;
    const char* condition;
    int ierr;
  };
  for (const Case c : {Case{"OTHER", "STORM", "STAT01", -1}, Case{"CATRIS", "CALM", "STAT01", -1},
                       Case{"CATRIS", "STORM", "STAT02", -1}, Case{"X", "Y", "Z", -3}}) {
    DynamicStart d(example_job(), regular_run());
    d.ids()[0] = c.riser;
    d.ids()[1] = c.env;
    d.ids()[3] = c.condition;
    EXPECT_EQ(d.sysfil(2), c.ierr) << c.riser << c.env << c.condition;
    auto padded = [](std::string s) { return s.resize(6, ' '), s; };
    const auto lines = d.lines();
    const std::vector<std::string> tail = {
        "IDENTIFIER MISMATCH - ",
        std::string(51, ' ').append("IDRIS  IDENV  IDSTA"),
        "GIVEN IDENTIFIERS FOR RISER SYSTEM (IDRIS),",
        "ENVIRONMENT (IDENV) AND STATIC CONDITION (IDSTA) - " + padded(c.riser) + " " +
            padded(c.env) + " " + padded(c.condition),
        "DO NOT CORRESPOND TO IDENTIFIERS FROM STATIC RUN - CATRIS STORM  STAT01",
        "",
        "",
        "",
        "MODIFY AND TRY AGAIN - GOOD LUCK"};
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 9, lines.end()), tail) << d.listing();
  }
}

TEST_F(ModelReaders, OnlyAFiniteElementStaticRunIsAnalysed) {
  struct Case {
    int icmet;
    int ierr;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {{-3,
                                    -1,
                                    {"     L O S T E G  ANALYSIS NOT SUCCESSFULLY COMPLETED",
                                     "     ICMET =       -3 (ERROR INDICATOR FROM LOSTEG)    ",
                                     "     CORRECT ERRORS AND TRY TO RERUN  L O S T E G    "}},
                                   {1,
                                    -2,
                                    {"     CATENARY RUN OF LOSTEG ONLY - FEM ANALYSIS REQUIRED",
                                     "     ICMET =        1 (VALUES OF 3 AND 5 LEGAL)           ",
                                     "     RERUN  L O S T E G  WITH FEM OR CATFEM RUN OPTION"}},
                                   {4, 0, {}}};
  for (const Case& c : cases) {
    const std::string leaf = system_file_with(example_job(), 40, c.icmet);
    DynamicStart d(example_job(), regular_run(), leaf);
    EXPECT_EQ(d.sysfil(2), c.ierr) << c.icmet;
    if (c.lines.empty()) continue;
    const auto lines = d.lines();
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), c.lines) << d.listing();
    EXPECT_TRUE(d.printed("   *** ERROR RETURN FROM ROUTINE - SYSFIL - ***")) << d.listing();
  }
}

// A system file with coupled bodies (KEYPAR word 71) whose coupling files
// are not there: every coupled run ends at their opening, after the checks
// that come before it.
TEST_F(ModelReaders, CoupledBodiesAreCheckedThenStopWithoutTheirCouplingFiles) {
  struct Case {
    int nsbody;
    int IANAL;
    int IRWAV;
    int ierr;               // -2: the open's status for a file that is not there
    const char* line;       // printed
    bool body_model_asked;  // the opening of the coupling files reported
  };
  const Case cases[] = {
      {-1, 2, 2, -1,
       "     ** ERROR: Negative number of QAVO bodies from  file ifnsys: NSBODY =     -1", false},
      {1, 3, 1, -1, "     ** ERROR: Old data file for wave kinematics or  motions can not be used",
       false},
      {1, 3, 2, -2, "   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***", true},
      {1, 2, 2, -2, "   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***", true},
  };
  // Standard input names a coupling file that does not exist.
  const TempDir names("coupling_names");
  for (const Case& c : cases) {
    {
      std::ofstream(names.path("stdin.txt")) << names.path("absent.vekta") << '\n';
      UnitOpen how;
      how.status = kOpenOld;
      unit_close(kUnitStdin);
      ASSERT_EQ(unit_open(kUnitStdin, names.path("stdin.txt"), how), 0);
    }
    const std::string leaf = system_file_with(example_job(), 71, c.nsbody);
    Groups g = c.IANAL == 3 ? irregular_run(100.0F, 0.1F, 0.5F) : regular_run();
    if (c.IANAL == 3) g[9].ints[1] = c.IRWAV;
    DynamicStart d(example_job(), g, leaf);
    // The environment of a coupled run is the static run's.
    d.ids()[1] = "OTHER";
    EXPECT_EQ(d.sysfil(c.IANAL), c.ierr) << c.nsbody;
    EXPECT_TRUE(d.printed(c.line)) << d.listing();
    EXPECT_EQ(d.printed("   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***"), c.body_model_asked);
    EXPECT_FALSE(d.printed("IDENTIFIER MISMATCH - ")) << d.listing();
    if (c.nsbody > 0) {
      EXPECT_EQ(d.ids()[1], "STORM ");
    }
  }
  unit_close(kUnitStdin);
}

TEST_F(ModelReaders, IrregularTimeStepIsAnIntegerFractionOfTheSeriesStep) {
  struct Case {
    float DTHF, DT, TIME;
    int ierr;
    float fitted_dt;
    int factor, steps;
    float fitted_time;
    const char* message;  // a line the run prints, or empty
  };
  const Case cases[] = {
      {0.5F, 0.1F, 100.0F, 0, 0.1F, 5, 1000, 100.0F, ""},
      {0.5F, 0.102F, 100.0F, 0, 0.1F, 5, 1000, 100.0F, "     Modified time step values:"},
      {0.5F, 0.11F, 100.0F, -1, 0, 0, 0, 0, "     SHOULD BE AN INTEGER"},
      {0.4F, -4.0F, 100.0F, 0, 0.1F, 4, 1000, 100.0F, ""},
      // Length rounded to whole steps, halves away from zero.
      {0.5F, 0.1F, 100.04F, 0, 0.1F, 5, 1000, 100.0F, ""},
      {0.5F, 0.1F, 100.05F, 0, 0.1F, 5, 1001, 100.1F, ""},
      // A step of ten series steps or more gives no factor at all.
      {0.5F, 5.0F, 100.0F, -1, 0, 0, 0, 0, "     SHOULD BE AN INTEGER"},
      {0.5F, 6.0F, 100.0F, -1, 0, 0, 0, 0, "     Inconsistent time step values"},
  };
  for (const Case& c : cases) {
    DynamicStart d(example_job(), irregular_run(c.TIME, c.DT, c.DTHF, 1235));
    const int ierr = d.sysfil(3);
    EXPECT_EQ(ierr, c.ierr) << c.DT << "\n" << d.listing();
    if (*c.message != '\0') {
      EXPECT_TRUE(d.printed(c.message)) << c.DT << "\n" << d.listing();
    }
    if (c.ierr != 0) continue;
    if (*c.message == '\0') {
      EXPECT_FALSE(d.printed("     Inconsistent time step values")) << c.DT;
    }
    EXPECT_FLOAT_EQ(d.in_real(9, 2), c.fitted_dt) << c.DT;
    EXPECT_EQ(d.in_int(9, 5), c.steps) << c.DT;
    EXPECT_FLOAT_EQ(d.in_real(9, 1), c.fitted_time) << c.DT;
    EXPECT_EQ(system_file_outputs().subdivision, c.factor);
    // Start 12.35 s: sample nint(12.35 / DTHF) + 1.
    EXPECT_EQ(d.in_int(9, 6), static_cast<int>(std::lround(12.35 / c.DTHF)) + 1) << c.DT;
  }
}

TEST_F(ModelReaders, ModifiedTimeStepIsPrintedWithTheOldAndNewValues) {
  DynamicStart d(example_job(), irregular_run(100.0F, 0.102F, 0.5F));
  ASSERT_EQ(d.sysfil(3), 0) << d.listing();
  const auto lines = d.lines();
  const std::vector<std::string> expected = {
      "     Inconsistent time step values",
      "     Time step in pre-stochastic analysis (DTHF) =           0.5000",
      "     Simulation time step (DT)                   =           0.1020",
      "     Gives time step factor                      =           4.9020",
      "     Modified time step values:",
      "     Time step in pre-stochastic analysis (DTHF) =           0.5000",
      "     Simulation time step (DT)                   =           0.1000",
      "     Time step factor                            =           5.0000"};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), expected);
}

// ---------------------------------------------------------------------------
// INPFIL

TEST_F(ModelReaders, RegularAnalysisTakesTheWaveAndTheVesselMotionFromTheDatabase) {
  DynamicStart d(example_job(), regular_run());
  ASSERT_EQ(d.sysfil(2), 0) << d.listing();
  // The vessel moved in its body row (heading kept): its x and y go to
  // REGTRA words 15 and 17, and word 19 takes the height its motions refer
  // to, that of the transfer functions' reference point (0 in the example).
  int tbody = 0;
  int ierr = 0;
  ARPOIN(d.iwa(), "TBODY", tbody, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  dble_view(d.iwa())(tbody) = 10.0;
  dble_view(d.iwa())(tbody + 1) = 20.0;
  dble_view(d.iwa())(tbody + 2) = -5.0;
  ASSERT_EQ(d.inpfil(2), 0) << d.listing();
  ArrayViews a = d.views();
  // Regular wave 1 of STORM: amplitude 2, period 10, direction 0.
  const auto ipareg = a.ints(133);
  EXPECT_EQ(std::vector<int>(ipareg.begin(), ipareg.begin() + 8),
            (std::vector<int>{5, 50, 250, 1, 1, 1, 1, 2}));
  EXPECT_EQ(ipareg[10], 1);
  const auto rpareg = a.reals(134);
  EXPECT_FLOAT_EQ(rpareg[0], 10.0F);
  EXPECT_FLOAT_EQ(rpareg[1], 2.0F * 3.14159265F / 10.0F);
  EXPECT_FLOAT_EQ(rpareg[2], 2.0F);
  EXPECT_FLOAT_EQ(rpareg[3], 0.0F);
  // CONST: depth, the densities and viscosity, g, pi, the second general
  // constant, the wave period.
  const auto c = a.reals(130);
  ASSERT_GE(c.size(), 9U);
  EXPECT_FLOAT_EQ(c[0], 300.0F);
  EXPECT_FLOAT_EQ(c[2], 1.025F);
  EXPECT_FLOAT_EQ(c[4], 9.81F);
  EXPECT_FLOAT_EQ(c[5], 3.1415927F);
  EXPECT_FLOAT_EQ(c[6], 1.0F);
  EXPECT_FLOAT_EQ(c[8], 10.0F);
  // IPINP: environment 1 with one sea state, one wave, one current state;
  // vessel 1 on transfer function 1 of 7 directions (4 given, completed by
  // symmetry) and 4 frequencies.
  const auto ipinp = a.ints(115);
  EXPECT_EQ(std::vector<int>(ipinp.begin(), ipinp.begin() + 7),
            (std::vector<int>{1, 1, 1, 1, 1, 7, 4}));
  EXPECT_EQ(ipinp[49], 1);
  // TRAN01: six blocks of 7 x 4 pairs, pair (d, f) at d + 7 (f - 1): heave
  // 0.9 at 315 deg (the mirror of 45), 0.8 at 180 deg and the second
  // frequency, 0.4 at phase 90 deg at 360 deg and the third.
  const auto tran = a.reals(90);
  ASSERT_EQ(tran.size(), 6U * 56U);
  const auto heave = [&](int dir, int freq, int part) {
    return tran[static_cast<std::size_t>(112 + 2 * (dir - 1 + 7 * (freq - 1)) + part)];
  };
  EXPECT_FLOAT_EQ(heave(6, 1, 0), 0.9F);
  EXPECT_FLOAT_EQ(heave(4, 2, 0), 0.8F);
  EXPECT_NEAR(heave(7, 3, 0), 0.0F, 1e-7F);
  EXPECT_FLOAT_EQ(heave(7, 3, 1), 0.4F);
  for (std::size_t k = 0; k < 112; ++k) EXPECT_EQ(tran[k], 0.0F) << k;
  // REGTRA: the heave pair interpolated at omega = 0.2 pi between 0.6
  // (0.4 at 90 deg) and 0.8 (0.1 at 180 deg) at direction 0:
  // t = (0.2 pi - 0.6) / 0.2, (-0.1 t, 0.4 (1 - t)).
  const auto regtra = a.reals(135);
  ASSERT_EQ(regtra.size(), 20U);
  const double t = (0.2 * 3.14159265358979 - 0.6) / 0.2;
  EXPECT_NEAR(regtra[4], -0.1 * t, 2e-6);
  EXPECT_NEAR(regtra[5], 0.4 * (1.0 - t), 2e-6);
  for (const int k : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11}) EXPECT_NEAR(regtra[k], 0.0F, 1e-6F) << k;
  EXPECT_EQ(regtra[14], 10.0F);
  EXPECT_EQ(regtra[16], 20.0F);
  EXPECT_EQ(regtra[18], 0.0F);
  // Start-up: 25 s at DT = 10 / 50.
  EXPECT_EQ(d.in_int(17, 9), 125);
  // The units, the vessel's transfer function and the run's vessel.
  EXPECT_EQ(d.units(), (std::array<std::string, 4>{"S     ", "M     ", "MG    ", "KN    "}));
  EXPECT_EQ(d.ids()[10], "FPSO  ");
  EXPECT_EQ(d.vessel(), "FPSO  ");
  // Without diffraction ICWKTR is 12 zeros.
  EXPECT_EQ(DMSINF(d.iwa(), 206, 1), 12);
  // The model-database arrays are released for the analysis.
  EXPECT_EQ(DMSINF(d.iwa(), 610, 3), 0);
  for (const std::string line :
       {"     REGULAR WAVE DATA (from KAVRIN)", "     PERIOD               10.000",
        "     AMPLITUDE             2.000", "     DIRECTION (deg)       0.000",
        "     Duration of start-up procedure .....:       25.000",
        "     No of time steps in start-up proced.:          125",
        "          1   FPSO       10.00     20.00     -5.00      0.00"}) {
    EXPECT_TRUE(d.printed(line)) << line << "\n" << d.listing();
  }
}

TEST_F(ModelReaders, IrregularAnalysisTakesTheSeaStateAndKeepsTheEnvironmentForTheSeries) {
  DynamicStart d(example_job(), irregular_run(100.0F, 0.25F, 1.0F));
  ASSERT_EQ(d.sysfil(3), 0) << d.listing();
  ASSERT_EQ(d.inpfil(3), 0) << d.listing();
  ArrayViews a = d.views();
  // JONSWAP Hs 4, Tp 10: the peak period is the characteristic period.
  EXPECT_NEAR(a.reals(130)[8], 10.0F, 1e-4F);
  EXPECT_EQ(a.ints(115)[0], 1);
  // The environment's arrays stay for the irregular-sea generation.
  for (const int n : {611, 612, 614, 615}) EXPECT_GT(DMSINF(d.iwa(), n, 3), 0) << n;
  // Start-up: 10 s at the fitted DT 0.25.
  EXPECT_EQ(d.in_int(17, 9), 40);
  EXPECT_TRUE(d.printed("     IRREGULAR WAVE DATA (from KAVRIN)")) << d.listing();
  EXPECT_TRUE(d.printed("     TYPE OF SPECTRUM                  JONSWAP        - ")) << d.listing();
  // Hs / 2.0039 x 0.5 is the standard deviation of the amplitudes.
  EXPECT_TRUE(d.printed("     PEAK PERIOD                        10.000     0.000")) << d.listing();
  EXPECT_TRUE(d.printed("     SIGNIFICANT WAVE HEIGHT             4.000     0.000"));
  EXPECT_TRUE(d.printed("     (STANDARD DEV. OF AMPLITUDES        0.998     0.000)"));
  EXPECT_TRUE(d.printed("     LONGCRESTED (unidirectional) SEA ")) << d.listing();
}

TEST_F(ModelReaders, RegularAnalysisWithoutWaveOrGivenMotionIsRefused) {
  Groups g = regular_run();
  g[5].ints = {5, 50, 0, 1};
  DynamicStart d(example_job(), g);
  ASSERT_EQ(d.sysfil(2), 0) << d.listing();
  EXPECT_EQ(d.inpfil(2), -2);
  EXPECT_TRUE(d.printed(" No wave case specified:     IRWCN =     0")) << d.listing();
}

TEST_F(ModelReaders, WaveCaseBeyondTheEnvironmentIsRefused) {
  Groups g = regular_run();
  g[5].ints = {5, 50, 2, 1};
  DynamicStart d(example_job(), g);
  ASSERT_EQ(d.sysfil(2), 0) << d.listing();
  EXPECT_EQ(d.inpfil(2), -2);
  EXPECT_TRUE(d.printed("     NO DATA FOR WAVE CASE NO    2 ON FILE")) << d.listing();
}

// The wave routine of the coupled bodies and the body table TBODY are
// needed: without them the model database is not read on (a failure, not a
// warning). The coupled case has no body database in arrays 331 and 332,
// so the body model defines no regular wave.
TEST_F(ModelReaders, MissingBodyTableOrBodyWavesFailTheRead) {
  for (const bool coupled : {true, false}) {
    Groups g = regular_run();
    g[1] = {{1, 2, 1}, {}};
    DynamicStart d(example_job(), g);
    ASSERT_EQ(d.sysfil(2), 0) << d.listing();
    if (coupled) {
      PUTIN1(d.iwa(), 15, 71, 1);
    } else {
      int ierr = 0;
      DMSREL(d.iwa(), 350, 1, ierr);
      ASSERT_EQ(ierr, 0);
    }
    EXPECT_EQ(d.inpfil(2), -1) << coupled;
    EXPECT_TRUE(d.printed("   *** ERROR RETURN FROM ROUTINE - INPFIL - ***")) << d.listing();
    EXPECT_EQ(d.printed("   *** ERROR RETURN FROM ROUTINE - QAVWAV - ***"), coupled);
    EXPECT_EQ(d.printed("No regular wave conditions are defined by QAVO"), coupled);
    // The environment of a coupled run is not looked up in the database.
    EXPECT_EQ(d.printed("     REGULAR WAVE DATA (from KAVRIN)"), !coupled);
  }
}

// The interface run for the frequency-domain module (IRUNCO -1, FREQDOMAPARA
// words 4 and 5): a positive wave case with vessel motion hands over every
// vessel's directions and frequencies; without motion there are no transfer
// functions to hand over.
TEST_F(ModelReaders, FrequencyDomainInterfaceHandsOverTheTransferFunctions) {
  {
    DynamicStart d(example_job(), {{29, {{0, 0, 0, 2, 1}, {}}}});
    ASSERT_EQ(d.sysfil(4), 0) << d.listing();
    ASSERT_EQ(d.inpfil(4, -1), 0) << d.listing();
    EXPECT_EQ(d.analysis(), 4);
    ArrayViews a = d.views();
    const auto counts = a.ints(109);
    EXPECT_EQ(std::vector<int>(counts.begin(), counts.end()), (std::vector<int>{7, 4, 7, 4}));
    // Directions 0, 45, 90, 180, 270, 315, 360 degrees, in radians.
    const double deg = 3.14159265358979 / 180.0;
    const std::vector<double> dirs = {0, 45, 90, 180, 270, 315, 360};
    ASSERT_EQ(a.reals(110).size(), dirs.size());
    for (std::size_t k = 0; k < dirs.size(); ++k) {
      EXPECT_NEAR(a.reals(110)[k], dirs[k] * deg, 1e-5) << k;
    }
    const auto freqs = a.reals(111);
    EXPECT_EQ(std::vector<float>(freqs.begin(), freqs.end()),
              (std::vector<float>{0.2F, 0.4F, 0.6F, 0.8F}));
    EXPECT_EQ(a.ints(133)[3], 1);
    EXPECT_EQ(a.ints(133)[4], 2);
  }
  {
    DynamicStart d(example_job(), {{29, {{0, 0, 0, 0, 1}, {}}}});
    ASSERT_EQ(d.sysfil(4), 0) << d.listing();
    EXPECT_EQ(d.inpfil(4, -1), -6);
    EXPECT_TRUE(d.printed("     TRF MUST BE SPECIFIED FOR HUXLAN DATA TRANSFER")) << d.listing();
  }
}

TEST_F(ModelReaders, CurrentOfTheStaticRunReachesTheCurrentModel) {
  const StaticJob& job = current_job();
  ASSERT_TRUE(job.ok()) << job.report();
  DynamicStart d(job, regular_run());
  ASSERT_EQ(d.sysfil(2), 0) << d.listing();
  ASSERT_EQ(d.inpfil(2), 0) << d.listing();
  ArrayViews a = d.views();
  EXPECT_EQ(a.ints(15)[35], 1);
  // The current-model arrays live in the model database, read through the
  // system file's control data after the release of the database arrays.
  const int n0 = a.ints(15)[92];
  EXPECT_GE(n0, 600);
  int ierr = 0;
  current_setup_reset();
  ICDTND(d.iwa(), real_view(d.iwa()), kPrint, ierr);
  ASSERT_EQ(ierr, 0) << d.listing();
  // The profile of current state 1: 1.0 at the surface, 0.5 at -100 m.
  float u = 0, v = 0, w = 0;
  int iret = 0;
  CUREVA(0.0F, 0.0F, 0.0F, 0.0F, u, v, w, iret);
  EXPECT_GE(iret, 0);
  EXPECT_NEAR(u, 1.0F, 1e-5F);
  CUREVA(0.0F, 0.0F, -100.0F, 0.0F, u, v, w, iret);
  EXPECT_NEAR(u, 0.5F, 1e-5F);
}

// ---------------------------------------------------------------------------
// Coupled bodies: the example's system file with one coupled body (KEYPAR
// word 71) and the coupling files of the body fixture.

// The coupling files of `c` in a directory of their own, named on standard
// input in the order the coupled set-up reads them; the units and the body
// model's process-wide state are given back at the end.
class CouplingFiles {
 public:
  explicit CouplingFiles(const CouplingFixture& c = {}) {
    EXPECT_EQ(write_coupling_files(c, dir_.path("ifnini.vekta"), dir_.path("ifnpre.vekta"),
                                   dir_.path("ifntsf.ffi")),
              0);
    std::ofstream(dir_.path("stdin.txt")) << dir_.path("ifnini.vekta") << '\n'
                                          << dir_.path("ifnpre.vekta") << '\n'
                                          << dir_.path("ifntsf.ffi") << '\n';
    UnitOpen how;
    how.status = kOpenOld;
    unit_close(kUnitStdin);
    EXPECT_EQ(unit_open(kUnitStdin, dir_.path("stdin.txt"), how), 0);
  }
  ~CouplingFiles() {
    for (const int unit : {kUnitStdin, 16, 17, 18}) unit_close(unit);
    NSPFRE();
    body_storage_reset();
    force_model_entries_reset();
    current_model_reset();
  }
  CouplingFiles(const CouplingFiles&) = delete;
  CouplingFiles& operator=(const CouplingFiles&) = delete;

 private:
  TempDir dir_{"coupling_files"};
  UnitCapture terminal_{kUnitStdout};
};

// Body array n of the body database in array 331, found through the start
// table in array 332.
std::span<std::int32_t> body_array(DynamicStart& d, int n) {
  const ArrayViews a = d.views();
  const std::span<std::int32_t> body = a.ints(331);
  const std::int32_t first = a.ints(332)[static_cast<std::size_t>(n - 1)];
  if (first < 1) return {};
  return body.subspan(static_cast<std::size_t>(first - 1),
                      static_cast<std::size_t>(DMSINF(body, n, 1)));
}

float body_real(DynamicStart& d, int n, int k) {
  return std::bit_cast<float>(body_array(d, n)[static_cast<std::size_t>(k - 1)]);
}

// The job's system file made one of a coupled body.
std::string coupled_system_file(const StaticJob& job) {
  const std::string leaf = "sys_coupled.db";
  murval_coupled_system_file(job.path("sys.db"), job.path(leaf), job.path("model.db"), 1);
  return leaf;
}

Groups coupled_eigen_run() {
  return {{1, {{1, 1, 1}, {}}}};
}

// The data check's system file holds arrays 331 and 332 of one word each:
// the body database restored into them is kept, not read over, when the
// system arrays of the analysis are fetched. The eigenvalue set-up runs the
// body model's current, and the environment is the body model's.
TEST_F(ModelReaders, CoupledEigenvalueRunKeepsTheRestoredBodiesAndTheirEnvironment) {
  const CouplingFiles files;
  const std::string leaf = coupled_system_file(example_job());
  DynamicStart d(example_job(), coupled_eigen_run(), leaf);
  ASSERT_EQ(d.sysfil(1), 0) << d.listing();
  EXPECT_EQ(system_file_outputs().coupling_mode, 3);
  EXPECT_EQ(DMSINF(d.iwa(), 332, 1), 900);
  // GRAV, RHOW, RHOA, DEPTH of the body model; the initial-condition branch
  // marks the control array.
  ASSERT_FALSE(body_array(d, 12).empty());
  EXPECT_EQ(body_real(d, 12, 1), 9.81F);
  EXPECT_EQ(body_real(d, 12, 4), 350.0F);
  EXPECT_EQ(body_array(d, 11)[222], 1);
  // Current condition 1, a profile: 0.8 and 0.1 at its -50 m level.
  float u = 0, v = 0, w = 0;
  int iret = 0;
  CUREVA(0.0F, 0.0F, -50.0F, 0.0F, u, v, w, iret);
  EXPECT_EQ(iret, 0);
  EXPECT_FLOAT_EQ(u, 0.8F);
  EXPECT_FLOAT_EQ(v, 0.1F);

  ASSERT_EQ(d.inpfil(1), 0) << d.listing();
  const auto c = d.views().reals(130);
  ASSERT_EQ(c.size(), 10U);
  EXPECT_EQ(std::vector<float>(c.begin(), c.begin() + 4),
            (std::vector<float>{350.0F, 1.226F, 1025.0F, 1.88E-6F}));
  EXPECT_EQ(c[5], 3.1415927F);
  EXPECT_EQ(c[6], 1.0F);
  EXPECT_FALSE(d.printed("   *** ERROR RETURN FROM ROUTINE - INPFIL - ***")) << d.listing();
}

// Every failure of the coupled set-up stops the system-file read with its
// own report and SYSFIL's: the label of the sizing (1000) or of the body
// arrays' initial data (1331).
TEST_F(ModelReaders, CoupledSetUpFailuresStopTheSystemFileRead) {
  struct Case {
    const char* what;
    CouplingFixture fixture;
    int IANAL;
    int ITDMET;
    float DT;
    int ierr;
    int label;
    std::string line;
  };
  CouplingFixture no_sea, flagged, version, no_blocks;
  no_sea.selected_irregular = 0;
  flagged.error_flag = -1;
  version.version = {3, 6, 100};
  no_blocks.nbuf = 0;
  const std::vector<Case> cases = {
      {"no series blocks", no_blocks, 3, 2, 0.1F, -1, 1331,
       "     *** Body time-series block length NBUF =       0 - must be above 0"},
      {"linear",
       {},
       2,
       1,
       0.1F,
       -5,
       1331,
       "Linear dynamic analysis not applicable for coupled analysis"},
      {"time step", {}, 3, 2, 0.12F, -1, 1331, "       SHOULD BE AN INTEGER"},
      {"no irregular sea", no_sea, 3, 2, 0.1F, -1, 1000, "No irregular wave condition is selected"},
      {"error flag", flagged, 1, 0, 0.1F, -1, 1331,
       "     *** ERROR FLAG ON INIFIL, JOB ABORTED ***"},
      {"version", version, 1, 0, 0.1F, -1, 1331,
       "     !   run  5-SEP-2012 14:07  by LOSTEG V-------- linked 24-DEC-2011  9:30 !"},
  };
  const std::string leaf = coupled_system_file(example_job());
  for (const Case& c : cases) {
    const CouplingFiles files(c.fixture);
    Groups g = c.IANAL == 3   ? irregular_run(100.0F, c.DT, 0.5F)
               : c.IANAL == 2 ? regular_run()
                              : coupled_eigen_run();
    if (c.IANAL != 1) g[17].ints[0] = c.ITDMET;
    DynamicStart d(example_job(), g, leaf);
    EXPECT_EQ(d.sysfil(c.IANAL), c.ierr) << c.what;
    EXPECT_TRUE(d.printed(c.line)) << c.what << "\n" << d.listing();
    EXPECT_TRUE(d.printed("   *** ERROR RETURN FROM ROUTINE - SYSFIL - ***")) << c.what;
    EXPECT_TRUE(d.printed(Line()
                              .A("   *** AT OR NEAR LABEL ")
                              .I(c.label, 4)
                              .A(", IERR =")
                              .I(c.ierr, 5)
                              .A("   ***")
                              .str()))
        << c.what << "\n"
        << d.listing();
  }
}

// A time-domain run whose body database the set-up has restored from the
// pregenerated-data file, as the nonlinear set-up leaves it once the
// bodies' time-domain preparation runs: the system file is read as an
// uncoupled one, then the coupling files are opened and the database is
// restored into arrays 331 and 332 by hand.
void restore_pregenerated_bodies(DynamicStart& d, int IANAL) {
  PUTIN1(d.iwa(), 15, 71, 1);
  int ierr = 0;
  QAVOPN(2, kPrint, ierr);
  if (ierr == 0) DMSREL(d.iwa(), 331, 1, ierr);
  if (ierr == 0) DMSREL(d.iwa(), 332, 1, ierr);
  int nwork = 0, npdms = 0;
  if (ierr == 0) QAVWRK(2, IANAL, d.iwa(), nwork, npdms, kPrint, ierr);
  int pos = 0;
  if (ierr == 0) DEFAL1(d.iwa(), 332, npdms, 1, pos, 1, ierr);
  if (ierr == 0) DEFAL1(d.iwa(), 331, nwork, 1, pos, 1, ierr);
  ASSERT_EQ(ierr, 0) << d.listing();
  std::array<std::int32_t, 10> key{};
  REA_INIPRE(d.views().ints(331), d.views().ints(332), nwork, key, kPrint, ierr);
  ASSERT_EQ(ierr, 0) << d.listing();
}

// The body model's regular wave (amplitude 2, period 10, direction 0.3 rad)
// moves to the nearest frequency that its series of 4096 steps of 0.5
// resolves: 205 x 2 pi / 2048, a period of 2048 / 205; 20 series steps a
// period, so 100 steps a period give the ratio 5.
TEST_F(ModelReaders, CoupledRegularRunTakesTheBodyModelsWave) {
  const CouplingFiles files;
  Groups g = regular_run();
  g[1] = {{1, 2, 1}, {}};
  g[5] = {{5, 100, 1, 0}, {}};
  DynamicStart d(example_job(), g);
  ASSERT_EQ(d.sysfil(2), 0) << d.listing();
  restore_pregenerated_bodies(d, 2);
  ASSERT_EQ(d.inpfil(2), 0) << d.listing();
  const ArrayViews a = d.views();
  const auto ipareg = a.ints(133);
  EXPECT_EQ(std::vector<int>(ipareg.begin(), ipareg.begin() + 8),
            (std::vector<int>{5, 100, 500, 1, 0, 1, 1, 2}));
  EXPECT_EQ(ipareg[10], 5);
  const double period = 2048.0 / 205.0;
  const auto rpareg = a.reals(134);
  EXPECT_NEAR(rpareg[0], period, 1e-4);
  EXPECT_NEAR(rpareg[1], 2.0 * 3.14159265358979 / period, 1e-6);
  EXPECT_EQ(rpareg[2], 2.0F);
  EXPECT_EQ(rpareg[3], 0.3F);
  const auto c = a.reals(130);
  EXPECT_EQ(c[0], 350.0F);
  EXPECT_NEAR(c[8], period, 1e-4);
  // Start-up: 25 s at DT = period / 100.
  EXPECT_EQ(d.in_int(17, 9), static_cast<int>(std::lround(25.0 / (period / 100.0))));
  EXPECT_TRUE(d.printed("REGULAR WAVE DATA (from QAVO)")) << d.listing();
  EXPECT_TRUE(d.printed("Period ..........:       9.9902")) << d.listing();
  EXPECT_FALSE(d.printed("     REGULAR WAVE DATA (from KAVRIN)"));
}

// The vessels' rows of TBODY follow one row per coupled body: a table with
// the vessel's row only has none for the vessel of a coupled run.
TEST_F(ModelReaders, CoupledRunWithoutTheVesselsBodyRowIsRefused) {
  const CouplingFiles files;
  Groups g = regular_run();
  g[1] = {{1, 2, 1}, {}};
  g[5] = {{5, 100, 1, 1}, {}};
  DynamicStart d(example_job(), g);
  ASSERT_EQ(d.sysfil(2), 0) << d.listing();
  restore_pregenerated_bodies(d, 2);
  EXPECT_EQ(d.inpfil(2), -1);
  EXPECT_TRUE(d.printed("   DAMAGED DATABASE : BODY TABLE TBODY SHORTER THAN 2 ROWS"))
      << d.listing();
}

// The body model's irregular condition (wind sea code 22: Hs 4, T 9)
// becomes environment 1 of the database: its arrays are entered in the
// directory's environment lists (B + 11, B + 12) where the pre-stochastic
// generation looks them up, as a JONSWAP sea of peak frequency 2 pi / 9,
// gamma 1.5475 and alpha 0.010795.
TEST_F(ModelReaders, CoupledIrregularRunTakesTheBodyModelsSea) {
  const CouplingFiles files;
  Groups g = irregular_run(100.0F, 0.1F, 0.5F);
  g[1] = {{1, 3, 1}, {}};
  g[9].ints[0] = 3;  // the body model's condition replaces the case
  g[9].ints[2] = 0;
  DynamicStart d(example_job(), g);
  ASSERT_EQ(d.sysfil(3), 0) << d.listing();
  restore_pregenerated_bodies(d, 3);
  ASSERT_EQ(d.inpfil(3), 0) << d.listing();
  const ArrayViews a = d.views();
  EXPECT_EQ(d.in_int(9, 1), 1);
  EXPECT_EQ(std::vector<int>({d.in_int(12, 1), d.in_int(12, 2), d.in_int(12, 3)}),
            (std::vector<int>{2, 12, 0}));  // the seed, the series' 2^12 steps
  const auto ipinp = a.ints(115);
  EXPECT_EQ(std::vector<int>(ipinp.begin(), ipinp.begin() + 4), (std::vector<int>{1, 1, 0, 0}));
  const int e = a.ints(611)[0];
  const int r = a.ints(612)[0];
  EXPECT_GT(e, 612);
  EXPECT_EQ(r, e + 3);
  const auto sea_states = a.ints(e);
  EXPECT_EQ(std::vector<int>(sea_states.begin(), sea_states.end()), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(a.ints(e + 1)[0], 3);
  EXPECT_EQ(a.reals(r)[0], 350.0F);
  const auto spectrum = a.reals(r + 1);
  ASSERT_EQ(spectrum.size(), 7U);
  EXPECT_NEAR(spectrum[0], 2.0 * 3.14159265358979 / 9.0, 1e-6);
  EXPECT_NEAR(spectrum[1], 0.010795, 1e-6);
  EXPECT_NEAR(spectrum[3], 1.5475, 1e-4);
  EXPECT_EQ(d.in_int(17, 9), 100);
  EXPECT_FALSE(d.printed("     IRREGULAR WAVE DATA (from KAVRIN)"));
}

}  // namespace
}  // namespace tendra::test::earlier_module_data_test
