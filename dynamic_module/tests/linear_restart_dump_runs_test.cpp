// Whole MURVAL restarts of a linear analysis on the dump of its basis run
// (the bundled linear example of the catenary riser cut to one wave period
// of 20 steps): the basis run's own files go on from step 21; a dump whose
// control data give one of the time loop's working arrays fewer elements
// than the model sizes it with (row 1, word n set to 0 for array n, as a
// dump of a smaller model or a damaged one has it) is refused with the
// restart dump's exit code and a line naming the array, its count and the
// count the model gives it, before the restart writes a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::linear_restart_dump_runs_test {
namespace {

namespace fs = std::filesystem;

// A restart of 20 more steps of the basis run LIN001.
constexpr std::string_view kRestartInput =
    "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example\nLinear restart\nAnalysis run\n"
    "  REST    REGU   CATRIS  STORM  STAT01  NOIRR   LIN002\n"
    "RESTART PARAMETERS MURVAL\n  20  0  LIN001  1\nEND\n";

class LinearRestartDump : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(CatenaryStatics::get().losteg_exit(), 0);
    basis_ = new TempDir("murval_linear_basis");
    std::ofstream(basis_->path("job.inp"), std::ios::binary) << murval_edited(
        murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_linear.inp"),
        {{"  5     80", "  1     20"}});
    fs::copy_file(CatenaryStatics::get().model(), basis_->path("job.db"));
    fs::copy_file(CatenaryStatics::get().system(), basis_->path("sys.db"));
    ASSERT_EQ(murval_run_program(*basis_, TENDRA_MURVAL_EXE, kMurvalJobNames, "terminal.txt"), 0)
        << murval_read_file(basis_->path("job.prt"));
  }
  static void TearDownTestSuite() {
    delete basis_;
    basis_ = nullptr;
  }
  // Copies of the basis run's files and the restart's input in `dir`, the
  // dump's element count of array `zeroed` set to 0 (none when 0).
  static void prepare(const TempDir& dir, int zeroed) {
    std::ofstream(dir.path("job.inp"), std::ios::binary) << kRestartInput;
    for (const std::string_view leaf : {"job.db", "sys.db", "dmp.db", "dyn.ffi"}) {
      fs::copy_file(basis_->path(leaf), dir.path(leaf));
    }
    if (zeroed > 0) {
      MurvalDatabaseWords dump(dir.path("dmp.db"));
      dump.control(0, zeroed) = 0;
      dump.save();
    }
  }
  static int restart(const TempDir& dir) {
    return murval_run_program(dir, TENDRA_MURVAL_EXE, kMurvalJobNames, "terminal.txt");
  }
  static TempDir* basis_;
};
TempDir* LinearRestartDump::basis_ = nullptr;

TEST_F(LinearRestartDump, TheBasisRunsOwnDumpServesTheRestart) {
  const TempDir dir("murval_linear_restart");
  prepare(dir, 0);
  ASSERT_EQ(restart(dir), 0) << murval_read_file(dir.path("job.prt"));
  EXPECT_TRUE(murval_has_line(murval_read_file(dir.path("job.prt")),
                              "    YOU MAY RESTART THIS RUN STARTING WITH TIME STEP         41"));
}

// The model: 111 nodes of 6 degrees of freedom, 110 elements of order 12,
// one vessel, its equations and prescribed degrees of freedom.
TEST_F(LinearRestartDump, AWorkingArrayOfTooFewElementsInTheDumpIsRefused) {
  const int ndof = 111 * 6, nel = 110;
  const std::vector<std::int32_t> mpar = murval_system_array(CatenaryStatics::get().system(), 16);
  ASSERT_GE(mpar.size(), 11u);
  const int neq = mpar[10], nprescribed = mpar[8];
  ASSERT_GT(nprescribed, 0);
  struct Case {
    int array;
    long long need;
  };
  const Case cases[] = {
      {140, neq},                      // displacement by equation at the step's start
      {142, ndof},                     // velocity at the step's start
      {147, ndof},                     // dynamic displacement
      {156, 2 * ndof},                 // right-hand side and remembered loads
      {162, 1LL * nprescribed * neq},  // load columns of the prescribed values
      {163, 144LL * nel},              // element matrices
      {205, 18},                       // vessel state
      {226, 18},                       // vessel output rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array);
    const TempDir dir("murval_linear_restart_dump");
    prepare(dir, c.array);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), murval_read_file(e.path().string()));
    }
    EXPECT_EQ(restart(dir), 4);
    const std::string print = murval_read_file(dir.path("job.prt"));
    EXPECT_TRUE(murval_has_line(
        print, "   DAMAGED DATABASE dmp.db: ARRAY " + std::to_string(c.array) +
                   " OF 0 ELEMENTS OF 2 WORDS, NOT " + std::to_string(c.need) + " OF 2"))
        << print;
    for (const auto& [path, bytes] : before) EXPECT_TRUE(murval_read_file(path) == bytes) << path;
  }
}

}  // namespace
}  // namespace tendra::test::linear_restart_dump_runs_test
