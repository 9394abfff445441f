// The coupling files of a coupled run written by the body-file program from
// the text description of the vessel body, then kavrin and losteg on the
// buoy carrying a riser, each a process of its own: the buoy described by
// its mass, centre of gravity, waterplane, restoring and lift settles where
// the hand equilibrium of its lift against its waterplane and the riser
// says. Bad description lines are refused with their number and reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::body_file_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1025.0;
constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0;
constexpr double kRiserWeight = (100.0 - kRho * 0.0491) * kG;

const std::string kStatic =
    "LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n"
    "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nCALM\n"
    "STATIC CONDITION INPUT\n0 1 1.0 1 1\nCOMPUTATIONAL PROCEDURE\nFEM\n"
    "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n1 50 1.0E-5\nVOLU\nDISP\nFLOA\nEND\n";

// A buoy of 1500 m2 waterplane lifting 3 MN beyond its weight.
const std::string kBuoy =
    "# a buoy at the top of the riser\n"
    "BODY BODY1\n"
    "POSITION 400.0 0.0 -10.0 0.0 0.0 3.1415927\n"
    "MASS 1.5E6\n"
    "INERTIA 8.0E8 0.0 8.0E8 0.0 0.0 1.2E9\n"
    "CENTRE_OF_GRAVITY 0.0 0.0 1.0\n"
    "ADDED_MASS 1.0E5 0 0 0 0 0   # the 6 x 6 matrix row by row\n"
    "           0 1.0E5 0 0 0 0\n"
    "           0 0 5.0E5 0 0 0\n"
    "           0 0 0 1.0E8 0 0\n"
    "           0 0 0 0 1.0E8 0\n"
    "           0 0 0 0 0 1.0E8\n"
    "WATERPLANE 1500.0\n"
    "RESTORING 8.0E8 8.0E8   # roll, pitch\n"
    "LIFT 3.0E6\n"
    "END\n";

double final_z(const std::string& path, int node) {
  return final_static_state(path).coordinates.at(static_cast<std::size_t>(3 * node - 1));
}

// The body-file program on `description` in `dir`: its exit code.
int bodyfile(const TempDir& dir, const std::string& description) {
  std::ofstream(dir.path("buoy.txt"), std::ios::binary) << description;
  const std::string command = "cd '" + dir.dir().string() + "' && '" TENDRA_BODYFILE_EXE
                              "' buoy.txt ifnini.vekta ifnpre.vekta ifntsf.ffi > bodyfile.txt 2>&1";
  return exit_code_of(std::system(command.c_str()));
}

TEST(BodyFileRuns, TheDescribedBuoySettlesAtItsHandEquilibrium) {
  TempDir dir("body_file");
  ASSERT_EQ(bodyfile(dir, kBuoy), 0) << read_file(dir.path("bodyfile.txt"));
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << static_fixture("coupled_buoy_riser.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << kStatic;
  ASSERT_EQ(run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                        "kavrin.txt"),
            0);
  ASSERT_EQ(run_program(dir, TENDRA_LOSTEG_EXE,
                        {"static.inp", "job.prt", "model.db", "sys.db", "dump.db", "sta.ffi",
                         "ifnini.vekta"},
                        "terminal.txt"),
            0)
      << read_file(dir.path("terminal.txt")) << read_file(dir.path("job.prt"));
  // The lift less the waterplane's and the riser's stiffness holds the
  // riser, a bar stretched by its own weight.
  const double dz = (3.0E6 - 0.5 * kRiserWeight * kRiserLength) /
                    (kRho * kG * 1500.0 + kRiserEA / kRiserLength);
  EXPECT_NEAR(final_z(dir.path("sta.ffi"), 11) + 10.0, dz, 1e-4 * dz);
  // The body force print shows the described buoy's weight.
  bool weight = false;
  for (const std::string& l : lines_of(read_file(dir.path("job.prt")))) {
    if (l.rfind("     Grav/buoy", 0) == 0) weight = l.find("-0.1472E+08") != std::string::npos;
  }
  EXPECT_TRUE(weight) << read_file(dir.path("job.prt"));
}

TEST(BodyFileRuns, BadLinesAreRefusedWithTheirNumberAndReason) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"MASS 1.5E6\n", "MASS -1.5E6\n", "buoy.txt: line 4: MASS must be positive"},
      {"MASS 1.5E6\n", "MASS 1.5E6 kg\n", "buoy.txt: line 4: MASS: kg is not a number"},
      {"WATERPLANE 1500.0\n", "WATERPLANE\n", "buoy.txt: line 13: WATERPLANE takes 1 values, 0 are given"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nLIFT 1.0E6\n", "buoy.txt: line 16: LIFT given twice"},
      {"LIFT 3.0E6\n", "LIFTS 3.0E6\n", "buoy.txt: line 15: unknown keyword LIFTS"},
      {"BODY BODY1\n", "BODY BUOY\n",
       "buoy.txt: line 2: the body is named BODY1, the name its floater force model gives"},
      {"END\n", "END\nMASS 1.0\n", "buoy.txt: line 17: text after END"},
      {"0 0 0 0 0 1.0E8\n", "0 0 0 0 1.0E8\n", "buoy.txt: line 7: ADDED_MASS takes 36 values, 35 are given"},
      {"MASS 1.5E6\n", "", "buoy.txt: no MASS line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir("body_file_refusal");
    EXPECT_EQ(bodyfile(dir, replaced(kBuoy, c.from, c.to)), 1);
    EXPECT_EQ(read_file(dir.path("bodyfile.txt")), "bodyfile: " + std::string(c.message) + "\n");
    EXPECT_FALSE(std::ifstream(dir.path("ifnini.vekta")).good());
  }
}

}  // namespace
}  // namespace tendra::test::body_file_runs_test
