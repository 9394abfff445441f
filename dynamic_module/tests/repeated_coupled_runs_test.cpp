// A coupled nonlinear time-domain run of murval repeated on the same
// coupling files: kavrin and losteg (a static analysis of the coupled AR
// model with its floater body on the fixed top node), then murval twice on
// the body model's initial-condition, pregenerated-data and time-series
// files, each program a process of its own. The first run writes its body
// arrays back into the pregenerated-data file; the second reads that file
// again and ends with the first run's results.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "bodies/coupling_file_writer.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::repeated_coupled_runs_test {
namespace {

const std::string kStatic =
    "LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n"
    "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nCALM\n"
    "STATIC CONDITION INPUT\n0 1 1.0 1 1\nCOMPUTATIONAL PROCEDURE\nFEM\n"
    "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n10 50 1.0E-6\nVOLU\nDISP\nEND\n";

const std::string kCompleted =
    "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---";

// The body floats at its static place on the fixed top node, without lines.
CouplingFixture body_fixture() {
  CouplingFixture f;
  f.wave_drift = false;
  f.selected_regular = 0;
  f.floating = true;
  f.body_position = {400.0F, 0.0F, -10.0F, 0.0F, 0.0F, 3.1415927F};
  return f;
}

// The bundled irregular analysis over 1 s for the AR model in calm water.
std::string dynamic_input() {
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp"),
      {{"CATRIS", "ARBODY"},
       {"STORM ", "CALM  "},
       {"  1      300.0  0.1   NEW", "  1      1.0    0.1   NEW"}});
}

class CoupledJob {
 public:
  CoupledJob() : dir_("repeated_coupled") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/coupled_ar_moored.inp");
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << kStatic;
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << dynamic_input();
    EXPECT_EQ(write_coupling_files(body_fixture(), dir_.path("static.vekta"), "", ""), 0);
    EXPECT_EQ(write_coupling_files(body_fixture(), dir_.path("ifnini.vekta"),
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
  }
  int statics_exit() const { return statics_; }
  // Run n of murval: print file run<n>.prt, dynamic results run<n>_dyn.ffi.
  int run(int n) const {
    const std::string r = "run" + std::to_string(n);
    return murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {"job.inp", r + ".prt", "model.db", "sys.db", r + "_dmp.db", r + "_irr.ffi", r + "_dyn.ffi",
         r + ".raf", "ifnini.vekta", "ifnpre.vekta", "ifntsf.ffi"},
        r + ".txt");
  }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_;
  int statics_ = -1;
};

TEST(RepeatedCoupledRuns, ASecondRunOnTheCouplingFilesGivesTheFirstRunsResults) {
  const CoupledJob job;
  ASSERT_EQ(job.statics_exit(), 0) << job.text("losteg.prt");
  ASSERT_EQ(job.run(1), 0) << job.text("run1.txt") << job.text("run1.prt");
  ASSERT_EQ(job.run(2), 0) << job.text("run2.txt") << job.text("run2.prt");
  for (const int n : {1, 2}) {
    EXPECT_NE(job.text("run" + std::to_string(n) + ".prt").find(kCompleted), std::string::npos)
        << n;
  }
  // Every array of the two dynamic result files, word for word.
  DynamicResultFile first(job.path("run1_dyn.ffi")), second(job.path("run2_dyn.ffi"));
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(first.key()[0], second.key()[0]);
  int compared = 0;
  for (int n = 1; n <= first.key()[0] + 10; ++n) {
    ASSERT_EQ(first.length(n), second.length(n)) << "array " << n;
    if (first.length(n) == 0) continue;
    EXPECT_EQ(first.ints(n), second.ints(n)) << "array " << n;
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace tendra::test::repeated_coupled_runs_test
