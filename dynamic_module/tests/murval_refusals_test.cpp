// Whole runs of murval on files that a careless or hostile user may give
// it: each run ends with its documented exit code and a message, and every
// input and earlier output keeps its bytes; inputs the user may read but
// not write serve a complete run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::murval_refusals_test {
namespace {

namespace fs = std::filesystem;

// A refused file name fails the file opening with a status beyond the exit
// codes, which the exit code caps; a failed write ends a run with 1.
constexpr int kFileRefused = 255;
constexpr int kOutputFailed = 1;
constexpr int kRafRefused = 1;
constexpr int kModelDatabase = 3;
constexpr int kSystemFile = 4;
constexpr int kRestartDump = 4;

const std::vector<std::string> kNames = {"job.inp", "job.prt", "job.db",  "sys.db",
                                         "dmp.db",  "irr.ffi", "dyn.ffi", "job.raf"};

// `names` with entry k (from 0) replaced by `name`.
std::vector<std::string> named(std::size_t k, std::string name) {
  std::vector<std::string> n = kNames;
  n[k] = std::move(name);
  return n;
}

bool has_line(const std::string& text, std::string_view line) {
  for (const std::string& l : murval_lines_of(text)) {
    if (l == line) return true;
  }
  return false;
}

using DatabaseWords = MurvalDatabaseWords;

// The job's model database (job.db) or system file (sys.db) with `damage`.
std::function<void(const TempDir&)> damaged(std::string_view leaf,
                                            std::function<void(DatabaseWords&)> damage) {
  return [leaf, damage](const TempDir& d) {
    DatabaseWords db(d.path(leaf));
    damage(db);
    db.save();
  };
}

// Arrays of the example's files: the model database's list of environment
// integer arrays (KAVRIN's base 600 + 11); the system's KEYPAR (word 6 the
// real words of an element, 13 the identifier pairs, 46 the mass
// formulation, 72 the 3-D seafloor switch), its node numbers of the elements (MNPC), first degree of freedom
// of each node (MADOF), equation of each degree of freedom (MEQN, 654 free
// equations and 12 constraint equations) and start of each element's ten
// coefficients in an array of 1102 (word 2 of a pair).
constexpr int kEnvironmentArrays = 611, kKeypar = 15, kElementNodes = 17, kNodeDofs = 20,
              kDofEquations = 24, kCoefficientStarts = 390;
constexpr std::int32_t kLargest = 2'147'483'647;

struct Refusal {
  std::string_view what;
  std::function<void(const TempDir&)> prepare;  // more files, after the copies
  std::vector<std::string> names;               // standard input
  int exit_code;
  std::string_view file;  // where the message is: print or terminal
  std::string message;    // a whole line of it
};

TEST(MurvalRefusals, EachEndsWithItsCodeAndMessageAndKeepsEveryFile) {
  const CatenaryStatics& statics = CatenaryStatics::get();
  ASSERT_EQ(statics.kavrin_exit(), 0);
  ASSERT_EQ(statics.losteg_exit(), 0);
  const Refusal cases[] = {
      {"print file named as the system file", {}, named(1, "./sys.db"), kFileRefused,
       "terminal.txt", "    SAME FILE AS THE SYSTEM FILE - NOT OPENED"},
      // The first of the two names fails.
      {"dynamic results named as the model database", {}, named(6, "job.db"), kFileRefused,
       "terminal.txt", "    SAME FILE AS THE DYNAMIC RESULTS FILE - NOT OPENED"},
      {"file of named arrays named as the model database", {}, named(7, "job.db"), kRafRefused,
       "terminal.txt", "Error Opening raf_file   : job.db"},
      {"print file on a full device", {}, named(1, "/dev/full"), kOutputFailed, "terminal.txt",
       " *** MURVAL: OUTPUT TO FILE /dev/full FAILED: No space left on device"},
      {"environment arrays of the model database past its last array",
       damaged("job.db", [](DatabaseWords& db) { db.at(kEnvironmentArrays, 1) = kLargest; }),
       kNames, kModelDatabase, "job.prt",
       "   DAMAGED DATABASE job.db: ARRAYS 2147483647 TO 2147483648 (ENVIRONMENT INTEGER ARRAYS) "
       "OUTSIDE THE DATABASE"},
      {"system file whose KEYPAR is cut short",
       damaged("sys.db", [](DatabaseWords& db) { db.control(0, kKeypar) = 60; }), kNames,
       kSystemFile, "job.prt", "   DAMAGED DATABASE sys.db: NO WORD 150 IN ARRAY 15 (KEYPAR)"},
      {"system file with another length of an element's real data",
       damaged("sys.db", [](DatabaseWords& db) { ++db.at(kKeypar, 6); }), kNames, kSystemFile,
       "job.prt", "   DAMAGED DATABASE sys.db: KEYPAR WORD 6 IS 14, NOT 13"},
      {"system file with an element node beyond the nodes",
       damaged("sys.db", [](DatabaseWords& db) { db.at(kElementNodes, 1) = 112; }), kNames,
       kSystemFile, "job.prt", "   DAMAGED DATABASE sys.db: WORD 1 OF ARRAY 17 IS 112, OUTSIDE 1 TO 111"},
      {"system file with degrees of freedom out of order",
       damaged("sys.db", [](DatabaseWords& db) { db.at(kNodeDofs, 2) = -5; }), kNames,
       kSystemFile, "job.prt", "   DAMAGED DATABASE sys.db: WORD 2 OF ARRAY 20 IS -5, OUTSIDE 1 TO 667"},
      {"system file with an equation past the equations",
       damaged("sys.db", [](DatabaseWords& db) { db.at(kDofEquations, 137) = 655; }), kNames,
       kSystemFile, "job.prt",
       "   DAMAGED DATABASE sys.db: WORD 137 OF ARRAY 24 IS 655, OUTSIDE -12 TO 654"},
      {"system file with an element's coefficients before their array",
       damaged("sys.db", [](DatabaseWords& db) { db.at(kCoefficientStarts, 42) = -65536; }),
       kNames, kSystemFile, "job.prt",
       "   DAMAGED DATABASE sys.db: WORD 42 OF ARRAY 390 IS -65536, OUTSIDE 1 TO 1093"},
      {"system file with a mass formulation beyond its options",
       damaged("sys.db", [](DatabaseWords& db) { db.at(kKeypar, 46) = 2; }), kNames, kSystemFile,
       "job.prt", "   DAMAGED DATABASE sys.db: KEYPAR WORD 46 IS 2, NOT 0 OR 1"},
      {"system file with more identifiers than their array holds",
       damaged("sys.db", [](DatabaseWords& db) { db.at(kKeypar, 13) = 2; }), kNames, kSystemFile,
       "job.prt", "   DAMAGED DATABASE sys.db: KEYPAR WORD 13: ARRAY 52 OF 4 ELEMENTS, NOT 6"},
      {"system file asking for a 3-D seafloor it does not hold",
       damaged("sys.db", [](DatabaseWords& db) { db.at(kKeypar, 72) = 1; }), kNames, kSystemFile,
       "job.prt",
       "   DAMAGED DATABASE sys.db: KEYPAR WORD 72 IS 1, BUT ARRAYS 335 TO 337 HOLD NO 3-D "
       "SEAFLOOR GRID"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("murval_refusal");
    std::ofstream(dir.path("job.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_eigen.inp");
    fs::copy_file(statics.model(), dir.path("job.db"));
    fs::copy_file(statics.system(), dir.path("sys.db"));
    if (c.prepare) c.prepare(dir);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
    }
    const int code = murval_run_program(dir, TENDRA_MURVAL_EXE, c.names, "terminal.txt");
    EXPECT_EQ(code, c.exit_code) << murval_read_file(dir.path("terminal.txt"));
    const std::string where = murval_read_file(dir.path(c.file));
    EXPECT_TRUE(has_line(where, c.message)) << where;
    for (const auto& [path, bytes] : before) EXPECT_EQ(murval_read_file(path), bytes) << path;
  }
}

// The basis run of a restart: the bundled nonlinear analysis cut to one
// wave period of 20 steps, its envelopes after the run.
std::string basis_input() {
  std::string text = murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_nonlinear.inp"),
      {{"  2     80      1      1", "  1  20  1  1"}});
  text.insert(text.rfind("END"), "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\n");
  return text;
}

constexpr std::string_view kRestartInput =
    "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nRestart\nAnalysis run\n"
    "  REST    REGU   CATRIS  STORM  STAT01  NOIRR   REG003\n"
    "RESTART PARAMETERS MURVAL\n  20  0  REG002  1\nEND\n";

// A restart takes the basis run's system, input stores and result layout
// from its dump: a dump damaged in one of them ends the restart with the
// dump's code and a message naming it, before the restart writes a word.
TEST(MurvalRefusals, ARestartRefusesADamagedDumpOfItsBasisRun) {
  const CatenaryStatics& statics = CatenaryStatics::get();
  ASSERT_EQ(statics.losteg_exit(), 0);
  TempDir basis("murval_basis");
  std::ofstream(basis.path("job.inp"), std::ios::binary) << basis_input();
  fs::copy_file(statics.model(), basis.path("job.db"));
  fs::copy_file(statics.system(), basis.path("sys.db"));
  ASSERT_EQ(murval_run_program(basis, TENDRA_MURVAL_EXE, kNames, "terminal.txt"), 0)
      << murval_read_file(basis.path("job.prt"));
  // Arrays of the dump: KEYPAR (word 36 the static current profile, 41
  // the skew nodes, 74 the rigid connections, all 0), MPAR (word 3 the
  // degrees of freedom, 7 the constraint equations, 12 of them, all
  // prescribed as word 9 counts),
  // the integer store of the input (45 words) and its group table (word 17
  // the time-domain procedure), and the layout of the result file (word 2
  // the stored displacement steps).
  constexpr int kMpar = 16, kGroupTable = 103, kResultLayout = 132;
  struct DumpDamage {
    std::string_view what;
    int array, word;
    std::int32_t value;
    std::string message;
  };
  const DumpDamage cases[] = {
      {"more degrees of freedom than their arrays hold", kMpar, 3, kLargest,
       "   DAMAGED DATABASE dmp.db: MPAR WORD 3: ARRAY 19 OF 666 ELEMENTS, NOT 2147483647"},
      {"fewer prescribed equations than constraint equations", kMpar, 9, 11,
       "   DAMAGED DATABASE dmp.db: MPAR WORDS 9 AND 10 (11, 0) DO NOT SUM TO MPAR WORD 7 (12)"},
      {"time-domain procedure past the integer store", kGroupTable, 17, 40,
       "   DAMAGED DATABASE dmp.db: GROUP 17 AT WORD 40 OF ARRAY 101 OF 45 WORDS"},
      {"no time-domain procedure", kGroupTable, 17, 0,
       "   DAMAGED DATABASE dmp.db: GROUP 17 AT WORD 0 OF ARRAY 101 OF 45 WORDS"},
      {"stored steps beyond the result file's table", kResultLayout, 2, kLargest,
       "   DAMAGED DATABASE dmp.db: ARRAY 132 LAYS OUT 2147483672 ARRAYS, BEYOND THE 200000 OF "
       "THE DYNAMIC RESULT FILE"},
      {"a negative count of stored steps", kResultLayout, 2, -3,
       "   DAMAGED DATABASE dmp.db: WORD 2 OF ARRAY 132 IS -3, NEGATIVE"},
      {"a current profile past the environment's profiles", kKeypar, 36, kLargest,
       "   DAMAGED DATABASE dmp.db: KEYPAR WORD 36: ARRAY 715 OF 1 ELEMENTS, NOT 2147483647"},
      {"more skew nodes than skew systems", kKeypar, 41, kLargest,
       "   DAMAGED DATABASE dmp.db: KEYPAR WORD 41: ARRAY 71 OF 9 ELEMENTS, NOT 19327352823"},
      {"more rigid connections than slave nodes", kKeypar, 74, kLargest,
       "   DAMAGED DATABASE dmp.db: KEYPAR WORD 74: ARRAY 382 OF 111 ELEMENTS, NOT 2147483647"},
  };
  for (const DumpDamage& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("murval_restart_refusal");
    std::ofstream(dir.path("job.inp"), std::ios::binary) << kRestartInput;
    for (const std::string_view leaf : {"job.db", "sys.db", "dmp.db", "dyn.ffi"}) {
      fs::copy_file(basis.path(leaf), dir.path(leaf));
    }
    DatabaseWords dump(dir.path("dmp.db"));
    dump.at(c.array, c.word) = c.value;
    dump.save();
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
    }
    EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE, kNames, "terminal.txt"), kRestartDump);
    const std::string print = murval_read_file(dir.path("job.prt"));
    EXPECT_TRUE(has_line(print, c.message)) << print;
    for (const auto& [path, bytes] : before) EXPECT_EQ(murval_read_file(path), bytes) << path;
  }
}

// The catenary riser's model with its wind sea given as a table of eight
// points of a Pierson-Moskowitz-like density peaking at 0.6 rad/s.
std::string tabulated_sea_model() {
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser.inp"),
      {{"  1     9                  0               0               0",
        "  1     5                  0               0               0"},
       {"' significant wave height Hs (m)  peak period Tp (s)  (peakedness left off: computed)\n"
        "  4.0  10.0\n",
        "  8\n  0.3 0.0\n  0.4 0.0377\n  0.5 1.104\n  0.6 2.229\n  0.7 2.060\n"
        "  0.8 1.478\n  0.9 0.9807\n  1.0 0.6413\n"}});
}

// A numerically defined sea spectrum is read over the points its count
// gives: a count its table cannot hold ends the run as damage of the model
// database, whichever reader meets it first; a sound table gives the peak
// period of its highest point.
TEST(MurvalRefusals, ANumericalSpectrumIsReadNoFurtherThanItsTable) {
  TempDir dir("murval_tabulated_sea");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << tabulated_sea_model();
  ASSERT_EQ(murval_run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                               "kavrin.txt"),
            0);
  ASSERT_EQ(murval_run_program(dir, TENDRA_LOSTEG_EXE,
                               {std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_static.inp",
                                "losteg.prt", "model.db", "sys.db", "sdmp.db", "sta.ffi"},
                               "losteg.txt"),
            0);
  std::ofstream(dir.path("job.inp"), std::ios::binary) << murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp"),
      {{"  ANAL    IRRE", "  DATA    IRRE"}});
  // The environment's sea-state codes (word 5 the wind sea's points) and
  // the table of 8 frequencies and 8 densities.
  constexpr int kSeaCodes = 713;
  struct Count {
    std::int32_t points;
    int exit_code;
    std::string line;
  };
  const Count cases[] = {
      {8, 0, "     PEAK PERIOD                        10.472     0.000"},
      {9, kModelDatabase,
       "   DAMAGED DATABASE job.db: NUMERICAL SPECTRUM OF 9 POINTS: ARRAY 718 OF 16 WORDS, NOT 18"},
      {0, kModelDatabase,
       "   DAMAGED DATABASE job.db: NUMERICAL SPECTRUM OF 0 POINTS: ARRAY 718 OF 16 WORDS, NOT 2"},
      {kLargest, kModelDatabase,
       "   DAMAGED DATABASE job.db: NUMERICAL SPECTRUM OF 2147483647 POINTS: ARRAY 718 OF 16 "
       "WORDS, NOT 4294967294"},
  };
  for (const Count& c : cases) {
    SCOPED_TRACE(c.points);
    fs::copy_file(dir.path("model.db"), dir.path("job.db"), fs::copy_options::overwrite_existing);
    DatabaseWords model(dir.path("job.db"));
    ASSERT_EQ(model.at(kSeaCodes, 1), 5);
    model.at(kSeaCodes, 5) = c.points;
    model.save();
    const std::string bytes = murval_read_file(dir.path("job.db"));
    EXPECT_EQ(murval_run_program(
                  dir, TENDRA_MURVAL_EXE,
                  {"job.inp", "job.prt", "job.db", "sys.db", "dmp.db", "irr.ffi", "dyn.ffi", "job.raf"},
                  "terminal.txt"),
              c.exit_code);
    const std::string print = murval_read_file(dir.path("job.prt"));
    EXPECT_TRUE(has_line(print, c.line)) << print;
    EXPECT_EQ(murval_read_file(dir.path("job.db")), bytes);
  }
}

// Input, model database and system file that the user may read but not
// write (a shared job folder, a read-only checkout) serve a complete run.
// The superuser may write any file, so the run is made as another user
// then.
TEST(MurvalRefusals, ReadOnlyInputsServeACompleteRun) {
  const CatenaryStatics& statics = CatenaryStatics::get();
  TempDir dir("murval_read_only");
  std::ofstream(dir.path("job.inp"), std::ios::binary)
      << murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_eigen.inp");
  fs::copy_file(statics.model(), dir.path("job.db"));
  fs::copy_file(statics.system(), dir.path("sys.db"));
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const std::string_view leaf : {"job.inp", "job.db", "sys.db"}) {
    ASSERT_EQ(::chmod(dir.path(leaf).c_str(), 0444), 0);
    inputs.emplace_back(dir.path(leaf), murval_read_file(dir.path(leaf)));
  }
  std::string as_user;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(dir.dir().c_str(), 0777), 0);
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  std::string command = "cd '" + dir.dir().string() + "' && printf '%s\\n'";
  for (const std::string& n : kNames) command += " '" + n + "'";
  command += " | env -u TENDRA_MURVAL_MEM -u TENDRA_MAXIRR_IFNIRR -u TENDRA_MAXDYN_IFNDYN -u "
             "HLA_EXPORT " + as_user + "'" TENDRA_MURVAL_EXE "' > terminal.txt 2>&1";
  const int status = std::system(command.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_EQ(code, 0) << murval_read_file(dir.path("terminal.txt"))
                     << murval_read_file(dir.path("job.prt"));
  for (const auto& [path, bytes] : inputs) EXPECT_EQ(murval_read_file(path), bytes) << path;
}

}  // namespace
}  // namespace tendra::test::murval_refusals_test
