// A system file and a model database of two different models, end to end
// (kavrin and losteg on each model, murval in a process of its own): the
// taut string of the fixtures in forty and in thirty-six elements, both with the
// riser identifier STRING, so that the identifiers agree. Murval given the
// one model's database and the other's system file refuses the pair before
// its analysis, naming both files and both fingerprints, with the exit
// code of a damaged file other than the model database; given each
// model's own pair it runs the string's eigenvalue analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::foreign_system_file_runs_test {
namespace {

constexpr double kPi = 3.14159265358979;

// The string of `elements` bars through kavrin and losteg in `dir`.
int string_statics(const TempDir& dir, int elements) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/taut_string.inp");
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_edited(murval_read_file(path),
                       {{"  1      0      0      40     100.0",
                         "  1      0      0      " + std::to_string(elements) + "     100.0"}});
  std::string statics = TENDRA_DYNAMIC_FIXTURE_DIR;
  statics.append("/taut_string_static.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_read_file(statics);
  return murval_run_statics(dir);
}

const char* const kEigen =
    "MURVAL CONTROL INFORMATION 3.6\nEigenvalue analysis\nSystem file check\nTest\n"
    "  ANAL    EIGE   STRING  CALM   STAT01  NOIRR   EIG001\n"
    "FREE VIBRATION OPTIONS\n  3  2\n  0.0   0.0   0.0   1   5   0   0.0   30\n"
    "EIGENVALUE PRINT OPTIONS\n  2  1  0\nEND\n";

// murval in `dir` on job.inp with the model database `model` and the system
// file `system` (paths). The exit code.
int eigen_run(const TempDir& dir, const std::string& model, const std::string& system) {
  std::ofstream(dir.path("job.inp"), std::ios::binary) << kEigen;
  return murval_run_program(
      dir, TENDRA_MURVAL_EXE,
      {"job.inp", "job.prt", model, system, "job_dmp.db", "job_irr.ffi", "job_dyn.ffi", "job.raf"},
      "job.txt");
}

bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& l : lines) {
    if (l == wanted) return true;
  }
  return false;
}

TEST(ForeignSystemFileRuns, ASystemFileOfAnotherModelIsRefusedByName) {
  const TempDir forty("foreign_sys_40"), thirty_six("foreign_sys_36");
  ASSERT_EQ(string_statics(forty, 40), 0) << murval_read_file(forty.path("losteg.prt"));
  ASSERT_EQ(string_statics(thirty_six, 36), 0) << murval_read_file(thirty_six.path("losteg.prt"));

  // Each model with its own system file: the lowest transverse mode of the
  // string, pi / L sqrt(T / m), within the discretisation's few percent.
  const double L = 100.1, T = 20.0;
  const double m = (0.040 + 0.8 * 0.010) * 100.0 / L + 1.025 * kPi * 0.2 * 0.2 / 4.0;
  const double omega = kPi / L * std::sqrt(T / m);
  for (const TempDir* dir : {&forty, &thirty_six}) {
    ASSERT_EQ(eigen_run(*dir, "model.db", "sys.db"), 0) << murval_read_file(dir->path("job.prt"));
    const auto rows =
        murval_eigenvalue_rows(murval_lines_of(murval_read_file(dir->path("job.prt"))));
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows[0][1], omega, 0.03 * omega);
  }

  // The forty-element model's database with the thirty-six-element system file.
  const TempDir mixed("foreign_sys_mixed");
  const int code = eigen_run(mixed, forty.path("model.db"), thirty_six.path("sys.db"));
  const std::vector<std::string> prt = murval_lines_of(murval_read_file(mixed.path("job.prt")));
  EXPECT_EQ(code, 4);
  EXPECT_TRUE(has_line(prt, "   SYSTEM FILE " + thirty_six.path("sys.db") +
                                " BELONGS TO ANOTHER MODEL THAN THE MODEL DATABASE " +
                                forty.path("model.db")))
      << murval_read_file(mixed.path("job.prt"));
  int fingerprints = 0;
  for (const std::string& l : prt) {
    if (l.rfind("   MODEL FINGERPRINT OF THE ", 0) == 0) ++fingerprints;
  }
  EXPECT_EQ(fingerprints, 2);
  EXPECT_TRUE(murval_eigenvalue_rows(prt).empty());
  EXPECT_FALSE(has_line(prt,
                        "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS "
                        "SUCCESSFULLY COMPLETED ---"));
}

}  // namespace
}  // namespace tendra::test::foreign_system_file_runs_test
