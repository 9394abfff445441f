// Whole MURVAL restarts on the files of their basis run damaged or taken
// from another run or model: the dump's counts of the time loop's working
// arrays, the dynamic result file's key and pointer table, and the dump's
// stamps of its model and run. Each ends with the restart dump's exit code
// and its line, before the restart writes a word: every file keeps its
// bytes, the dynamic result file its size.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::restart_basis_files_runs_test {
namespace {

namespace fs = std::filesystem;

constexpr int kRestartFiles = 4;

// The basis run: the bundled nonlinear analysis cut to one wave period of
// 20 steps, its result identifier `id`, its steps subdivided where the
// iteration fails (so that its dump holds the step-save areas).
std::string basis_input(std::string_view id) {
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_nonlinear.inp"),
      {{"  2     80      1      1", "  1  20  1  1"}, {"REG002", std::string(id)}});
}

// A restart of 20 more steps of the basis run REG002.
constexpr std::string_view kRestartInput =
    "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nRestart\nAnalysis run\n"
    "  REST    REGU   CATRIS  STORM  STAT01  NOIRR   REG003\n"
    "RESTART PARAMETERS MURVAL\n  20  0  REG002  1\nEND\n";

// One basis run in its own folder, on `model` and the catenary system file.
struct BasisRun {
  BasisRun(std::string_view id, const std::string& model) : dir("murval_restart_basis") {
    std::ofstream(dir.path("job.inp"), std::ios::binary) << basis_input(id);
    fs::copy_file(model, dir.path("job.db"));
    fs::copy_file(CatenaryStatics::get().system(), dir.path("sys.db"));
    exit_code = murval_run_program(dir, TENDRA_MURVAL_EXE, kMurvalJobNames, "terminal.txt");
  }
  TempDir dir;
  int exit_code = -1;
};

// The catenary riser's model with another peak period of its wind sea (Hs
// 4 m, Tp 11 s for 10 s): another model database, whose system file is
// the catenary riser's.
std::string other_model(const TempDir& dir) {
  std::ofstream(dir.path("other.inp"), std::ios::binary) << murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser.inp"),
      {{"\n  4.0  10.0\n", "\n  4.0  11.0\n"}});
  EXPECT_EQ(murval_run_program(dir, TENDRA_KAVRIN_EXE, {"other.inp", "other.prt", "other.db"},
                               "other.txt"),
            0);
  return dir.path("other.db");
}

// The words of the dynamic result file: its key (record 1) and the entry of
// array n in its pointer table (word 1 the first record, 2 the count).
struct ResultFileWords : MurvalDatabaseWords {
  using MurvalDatabaseWords::MurvalDatabaseWords;
  std::int32_t& key(int k) { return word(k); }
  std::int32_t& entry(int n, int w) {
    return word((std::int64_t{key(3)} - 1) * 128 + 2 * (n - 1) + w);
  }
};

struct Case {
  std::string_view what;
  std::function<void(const TempDir&)> damage;  // of the copies in the folder
  std::string message;
};

void expect_refused(const Case& c, const TempDir& basis, const TempDir& dir) {
  SCOPED_TRACE(c.what);
  std::ofstream(dir.path("job.inp"), std::ios::binary) << kRestartInput;
  for (const std::string_view leaf : {"job.db", "sys.db", "dmp.db", "dyn.ffi"}) {
    fs::copy_file(basis.path(leaf), dir.path(leaf), fs::copy_options::skip_existing);
  }
  c.damage(dir);
  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& e : fs::directory_iterator(dir.dir())) {
    before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
  }
  EXPECT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE, kMurvalJobNames, "terminal.txt"),
            kRestartFiles)
      << murval_read_file(dir.path("terminal.txt"));
  const std::string print = murval_read_file(dir.path("job.prt"));
  EXPECT_TRUE(murval_has_line(print, c.message)) << print;
  for (const auto& [path, bytes] : before) EXPECT_EQ(murval_read_file(path), bytes) << path;
}

class RestartBasisFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(CatenaryStatics::get().losteg_exit(), 0);
    basis_ = new BasisRun("REG002", CatenaryStatics::get().model());
    ASSERT_EQ(basis_->exit_code, 0) << murval_read_file(basis_->dir.path("job.prt"));
  }
  static void TearDownTestSuite() {
    delete basis_;
    basis_ = nullptr;
  }
  static BasisRun* basis_;
};
BasisRun* RestartBasisFiles::basis_ = nullptr;

// The restart of the undamaged files of the basis run goes on from step 21.
TEST_F(RestartBasisFiles, TheBasisRunsOwnFilesServeTheRestart) {
  TempDir dir("murval_restart_whole");
  std::ofstream(dir.path("job.inp"), std::ios::binary) << kRestartInput;
  for (const std::string_view leaf : {"job.db", "sys.db", "dmp.db", "dyn.ffi"}) {
    fs::copy_file(basis_->dir.path(leaf), dir.path(leaf));
  }
  ASSERT_EQ(murval_run_program(dir, TENDRA_MURVAL_EXE, kMurvalJobNames, "terminal.txt"), 0)
      << murval_read_file(dir.path("job.prt"));
  EXPECT_TRUE(murval_has_line(murval_read_file(dir.path("job.prt")),
                              " YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         41"));
}

// The time loop's working arrays come with the dump: an element count of
// the control data set to 0 (row 1, word n for array n) is refused against
// the count the model gives the array (111 nodes of 6 degrees of freedom,
// 110 elements of 16 extremes, one vessel of 9 direction cosines and 18
// motions) or the slots of the step-save table (240 words) in their areas.
TEST_F(RestartBasisFiles, AWorkingArrayOfNoElementsInTheDumpIsRefused) {
  const auto counted_zero = [](int n) {
    return [n](const TempDir& d) {
      MurvalDatabaseWords dump(d.path("dmp.db"));
      dump.control(0, n) = 0;
      dump.save();
    };
  };
  const int ndof = 111 * 6;
  const std::string damaged = "   DAMAGED DATABASE dmp.db: ";
  const Case cases[] = {
      {"prescribed velocities at the step's end", counted_zero(223),
       damaged + "ARRAY 223 OF 0 ELEMENTS OF 2 WORDS, NOT " + std::to_string(ndof) + " OF 2"},
      {"vessel direction cosines", counted_zero(225),
       damaged + "ARRAY 225 OF 0 ELEMENTS OF 2 WORDS, NOT 9 OF 2"},
      {"vessel motions", counted_zero(226), damaged + "ARRAY 226 OF 0 ELEMENTS OF 2 WORDS, NOT 18 OF 2"},
      {"element extremes", counted_zero(229),
       damaged + "ARRAY 229 OF 0 ELEMENTS OF 2 WORDS, NOT " + std::to_string(16 * 110) + " OF 2"},
      {"step-save table", counted_zero(230), damaged + "ARRAY 230 OF 0 ELEMENTS OF 1 WORDS, NOT 240 OF 1"},
      {"integer step-save area", counted_zero(231),
       damaged + "SLOT 1 OF ARRAY 231 AT WORD 1 OF 440, OUTSIDE ITS 0"},
      {"double step-save area", counted_zero(233),
       damaged + "SLOT 1 OF ARRAY 233 AT WORD 1 OF " + std::to_string(2 * ndof) + ", OUTSIDE ITS 0"},
      {"support history", counted_zero(238),
       damaged + "ARRAY 238 OF 0 ELEMENTS OF 2 WORDS, NOT " + std::to_string(ndof) + " OF 2"},
  };
  for (const Case& c : cases) {
    TempDir dir("murval_restart_dump");
    expect_refused(c, basis_->dir, dir);
  }
}

// The restart writes into the dynamic result file where its key and table
// say: a table entry or key word that points outside the file's records,
// or a control or header array of another length, is refused before it.
TEST_F(RestartBasisFiles, ADamagedKeyOrPointerTableOfTheResultFileIsRefused) {
  const std::string file = basis_->dir.path("dyn.ffi");
  const std::int64_t records = static_cast<std::int64_t>(fs::file_size(file)) / 512;
  ResultFileWords basis(file);
  const std::int64_t next = basis.key(7);
  ASSERT_EQ(next, records + 1);
  const auto damaged = [](std::function<void(ResultFileWords&)> change) {
    return [change](const TempDir& d) {
      ResultFileWords w(d.path("dyn.ffi"));
      change(w);
      w.save();
    };
  };
  const std::int64_t first16 = basis.entry(16, 1), count16 = basis.entry(16, 2);
  const std::int64_t first17 = basis.entry(17, 1);
  const std::string on = ", NOT BEFORE KEY(7) " + std::to_string(next) + " ON " +
                         std::to_string(records) + " RECORDS";
  const std::string line = "   DAMAGED DATABASE dyn.ffi: ";
  // 2^27 records of 512 bytes: 64 GiB into the file.
  constexpr std::int32_t kFar = 134'217'728;
  const Case cases[] = {
      {"an array's first record far past the file", damaged([](ResultFileWords& w) { w.entry(16, 1) = kFar; }),
       line + "ARRAY 16 OF " + std::to_string(count16) + " ELEMENTS AT RECORDS " +
           std::to_string(kFar) + " TO " + std::to_string(kFar + (count16 + 127) / 128 - 1) + on},
      {"a negative count", damaged([](ResultFileWords& w) { w.entry(17, 2) = -5; }),
       line + "ARRAY 17 OF -5 ELEMENTS AT RECORDS " + std::to_string(first17) + " TO " +
           std::to_string(first17 - 1) + on},
      {"a count past the file", damaged([](ResultFileWords& w) { w.entry(16, 2) = 2'147'483'647; }),
       line + "ARRAY 16 OF 2147483647 ELEMENTS AT RECORDS " + std::to_string(first16) + " TO " +
           std::to_string(first16 + 16'777'215) + on},
      {"the next free record past the file", damaged([](ResultFileWords& w) { w.key(7) = kFar; }),
       line + "KEY(7) " + std::to_string(kFar) + ": NO RECORD OF THE " + std::to_string(records) +
           " ON FILE"},
      {"a table of no arrays", damaged([](ResultFileWords& w) { w.key(2) = 0; }),
       line + "ITS KEY RECORD REFUSED BY ITS READER (STATUS -2)"},
      {"a key written for another unit", damaged([](ResultFileWords& w) { w.key(10) = 99; }),
       line + "KEY(10) 99: NOT ITS UNIT 13"},
      {"control words longer than the dump's", damaged([](ResultFileWords& w) { w.entry(1, 2) = 70; }),
       line + "ARRAY 1 OF 70 ELEMENTS, NOT 1 TO 60"},
      {"no run header", damaged([](ResultFileWords& w) { w.entry(13, 1) = 0; }),
       line + "ARRAY 13 NOT STORED"},
  };
  for (const Case& c : cases) {
    TempDir dir("murval_restart_results");
    expect_refused(c, basis_->dir, dir);
  }
}

// A dump whose control data no run writes, or that is cut short before
// its arrays, is damage of the dump.
TEST_F(RestartBasisFiles, ADumpWithoutItsControlDataOrCutShortIsRefused) {
  const auto changed = [](std::function<void(const std::string&)> change) {
    return [change](const TempDir& d) { change(d.path("dmp.db")); };
  };
  const std::string line = "   DAMAGED DATABASE dmp.db: ";
  const Case cases[] = {
      {"a control data length of 5 words", changed([](const std::string& path) {
         MurvalDatabaseWords w(path);
         w.word(2) = 5;
         w.save();
       }),
       line + "NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START"},
      {"an empty dump", changed([](const std::string& path) { fs::resize_file(path, 0); }),
       line + "NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START"},
      {"a dump cut after a megabyte",
       changed([](const std::string& path) { fs::resize_file(path, 1 << 20); }),
       line + "ARRAYS BEYOND THE END OF THE FILE (CUT SHORT)"},
  };
  for (const Case& c : cases) {
    TempDir dir("murval_restart_cut");
    expect_refused(c, basis_->dir, dir);
  }
}

// The dump names its model and its run: a restart given the dump of
// another run (REG001, with the result file of REG002) or the model
// database of another model is refused, naming both.
TEST_F(RestartBasisFiles, TheDumpOfAnotherRunOrModelIsRefused) {
  TempDir other("murval_restart_other");
  const std::string model = other_model(other);
  const BasisRun foreign("REG001", CatenaryStatics::get().model());
  ASSERT_EQ(foreign.exit_code, 0);
  const Case cases[] = {
      {"the dump of another run",
       [&](const TempDir& d) { fs::copy_file(foreign.dir.path("dmp.db"), d.path("dmp.db"), fs::copy_options::overwrite_existing); },
       "   DUMP dmp.db IS NOT THE BASIS RUN'S OF THE DYNAMIC RESULT FILE dyn.ffi"},
      {"the model database of another model",
       [&](const TempDir& d) { fs::copy_file(model, d.path("job.db"), fs::copy_options::overwrite_existing); },
       "   DUMP dmp.db BELONGS TO ANOTHER MODEL THAN THE MODEL DATABASE job.db"},
  };
  for (const Case& c : cases) {
    TempDir dir("murval_restart_foreign");
    expect_refused(c, basis_->dir, dir);
  }
}

}  // namespace
}  // namespace tendra::test::restart_basis_files_runs_test
