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

// Checks the body-file program end to end by running executables and reading the files they leave
// behind. One test passes a buoy description through the body-file program, then a riser model
// through kavrin and losteg, and compares the final position with a closed-form balance. The other
// makes one edit at a time to the same description and expects an exact refusal message and no
// initial-state file. Both go through bodyfile(), which starts the program inside the test's own
// temporary directory, so runs share no files. In the coupled run the order matters: losteg is
// given the database named in the kavrin call and the ifnini.vekta made from the description.
constexpr double kG = 9.81, kRho = 1025.0;
// These repeat the riser data of the coupled_buoy_riser.inp fixture for the hand calculation, so a
// change to the fixture's riser must be made here too.
constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0;
// Submerged weight per metre: mass per metre less displaced water, times gravity. (100 - 1025 *
// 0.0491) * 9.81 = 49.67 * 9.81, about 487 N/m.
constexpr double kRiserWeight = (100.0 - kRho * 0.0491) * kG;

// Adjacent literals are joined with nothing between them, so each input record needs its own \n;
// dropping one would run two records together.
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

// Nodes count from 1 and the coordinates lie as x, y, z per node, so z of node n is at zero-based
// index 3n - 1: node 11 reads index 32.
double final_z(const std::string& path, int node) {
  return final_static_state(path).coordinates.at(static_cast<std::size_t>(3 * node - 1));
}

// The body-file program on `description` in `dir`: its exit code.
int bodyfile(const TempDir& dir, const std::string& description) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program is started. A named stream would still be open at that point.
  std::ofstream(dir.path("buoy.txt"), std::ios::binary) << description;
  // The cd lets the files be passed by bare name, and the refusal messages begin with exactly that
  // name, "buoy.txt:". Error output is sent to the same file as normal output, so bodyfile.txt
  // holds whatever the program prints on either.
  const std::string command = "cd '" + dir.dir().string() + "' && '" TENDRA_BODYFILE_EXE
                              "' buoy.txt ifnini.vekta ifnpre.vekta ifntsf.ffi > bodyfile.txt 2>&1";
  // std::system returns a platform-dependent status, which has to be converted before it can be
  // compared with 0 or 1.
  return exit_code_of(std::system(command.c_str()));
}

TEST(BodyFileRuns, TheDescribedBuoySettlesAtItsHandEquilibrium) {
  TempDir dir("body_file");
  // An assertion rather than an expectation: without ifnini.vekta the losteg run below has no body
  // to couple to.
  ASSERT_EQ(bodyfile(dir, kBuoy), 0) << read_file(dir.path("bodyfile.txt"));
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << static_fixture("coupled_buoy_riser.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << kStatic;
  // model.db is named again in the losteg call, so this run has to succeed first.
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
  // The top of a bar hanging under its own weight rises by (T - wL/2) L / EA under a top pull T.
  // Setting T to the lift less the waterplane force rho g A dz gives the formula above: (3.0E6 -
  // 70657) / (15.083E6 + 1.724E6), about 0.1743 m. The buoy's own weight is absent because the
  // lift is what remains beyond it. Node 11 starts at z = -10, hence the + 10.
  EXPECT_NEAR(final_z(dir.path("sta.ffi"), 11) + 10.0, dz, 1e-4 * dz);
  // The body force print shows the described buoy's weight.
  bool weight = false;
  // A later matching row overwrites an earlier one, so the last "Grav/buoy" row in the print
  // decides. The expected figure is 1.5E6 * 9.81 = 14.715E6 N, printed to four digits as
  // 0.1472E+08 and negative because it acts downwards.
  for (const std::string& l : lines_of(read_file(dir.path("job.prt")))) {
    if (l.rfind("     Grav/buoy", 0) == 0) weight = l.find("-0.1472E+08") != std::string::npos;
  }
  // Also fails when no such row is printed, since the flag starts false.
  EXPECT_TRUE(weight) << read_file(dir.path("job.prt"));
}

TEST(BodyFileRuns, BadLinesAreRefusedWithTheirNumberAndReason) {
  // One edit of kBuoy and the message it must provoke.
  struct Case {
    // Must match kBuoy character for character, including the newline. With the newline in the
    // match, an empty replacement removes the whole line.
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
      // The body system's lines come first; later bodies are named in order.
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nSEA 4.0 9.0 0.5\n", "buoy.txt: line 16: SEA comes before the first BODY line"},
      {"BODY BODY1\n", "CURRENT 0 1 0\nCURRENT -10 1 0\nCURRENT -5 1 0\nBODY BODY1\n",
       "buoy.txt: line 4: CURRENT: the levels must fall"},
      {"BODY BODY1\n", "TIME_STEP 0.5 0.1\nBODY BODY1\n",
       "buoy.txt: line 2: TIME_STEP: the step must be positive and the duration at least one step"},
      {"BODY BODY1\n", "WAVE_SERIES 3 0\nBODY BODY1\n",
       "buoy.txt: line 2: WAVE_SERIES: the cosine series take a whole number of components from 1 to "
       "10000"},
      {"END\n", "BODY BODY3\nMASS 1.0\nEND\n",
       "buoy.txt: line 16: the body is named BODY2, the name its floater force model gives"},
      {"END\n", "BODY BODY2\nEND\n", "buoy.txt: line 16: BODY2: no MASS line"},
      // Mooring lines.
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nLINE 400 0 -400  0 0 0  300 10  1200 0  5E8  0 0\n",
       "buoy.txt: line 16: LINE: the anchor lies below the body model's sea floor, z -350"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nLINE 400 0 -300  0 0 0  300 2.5  1200 0  5E8  0 0\n",
       "buoy.txt: line 16: LINE: the elements are a whole number from 1 to 200"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nLINE 400 0 -300  0 0 0  300 10  100 200  5E8  0 0\n",
       "buoy.txt: line 16: LINE: the line must be heavier than its buoyancy"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nLINE 400 0 -300  0 0 0  300 10  1200 0\n",
       "buoy.txt: line 16: LINE takes 13 values, 10 are given"},
      // Drift tables.
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nDRIFT_DIRECTIONS 0 1.0 2.0\n",
       "buoy.txt: line 16: DRIFT_DIRECTIONS: the directions run from 0 to 2 pi (6.2831853)"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nDRIFT_DIRECTIONS 0 3.1415927 6.2831853\n",
       "buoy.txt: line 16: DRIFT_DIRECTIONS: the directions are at most pi/4 (0.7853982) apart"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nDRIFT_FREQUENCIES 0.2 0.4 0.7\n",
       "buoy.txt: line 16: DRIFT_FREQUENCIES: the frequencies are equally spaced"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nDRIFT 3 1 2 3\n", "buoy.txt: line 16: DRIFT needs the SEA line"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nDRIFT_DIRECTIONS 0 0.7853982 1.5707963 2.3561945 3.1415927\n"
       "  3.9269908 4.712389 5.4977871 6.2831853\n",
       "buoy.txt: drift directions and frequencies without a DRIFT table"},
      // Positioning.
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nPOSITIONING 400 0 3.1415927  0 0 0\n",
       "buoy.txt: POSITIONING needs a THRUSTER line"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nPOSITIONING 400 0 3.1415927  0 0 0\nTHRUSTER 10 0 -5 0\n",
       "buoy.txt: line 17: THRUSTER: the largest thrust must be positive"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nPOSITIONING_CONTROL 1 1 1  0 0 0  0.5\n",
       "buoy.txt: POSITIONING_CONTROL needs the POSITIONING line"},
      {"LIFT 3.0E6\n",
       "LIFT 3.0E6\nPOSITIONING 400 0 3.1415927  0 0 0\nPOSITIONING_CONTROL 1 1 1  0 -1 0  0.5\n",
       "buoy.txt: line 17: POSITIONING_CONTROL: the gains must not be negative"},
      {"LIFT 3.0E6\n",
       "LIFT 3.0E6\nPOSITIONING 400 0 3.1415927  0 0 0\nPOSITIONING_CONTROL 1 1 1  0 0 0  0\n",
       "buoy.txt: line 17: POSITIONING_CONTROL: the filter frequency must be positive"},
      // Tanks of computed liquid centre.
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nCOMPUTED_TANK 0 0 0  0 1E6 1000 1E5\n",
       "buoy.txt: line 16: COMPUTED_TANK has no TANK_BOX or TANK_CYLINDER part"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nTANK_BOX 1  0 0 0  10 10 10\n",
       "buoy.txt: line 16: TANK_BOX needs a COMPUTED_TANK line before it"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nCOMPUTED_TANK 0 0 0  0 1E6 1000 1E5\nTANK_BOX 1  0 0 0  10 10 10\n"
       "TANK_BOX -1  2.5 0 -1  5 12 12\n",
       "buoy.txt: line 18: TANK_BOX: a part cut out reaches beyond the parts added before it"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nCOMPUTED_TANK 0 0 0  0 1E6 1000 1E5\nTANK_CYLINDER 1  0 0 0  3 150 4 4\n",
       "buoy.txt: line 17: TANK_CYLINDER: the part lies outside x -300 to 600, y and z -100 to 100 of "
       "the tank axes"},
      // Wind and current coefficients.
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nWIND_COEFFICIENTS 30 0 1 0 0 0 0 0\n",
       "buoy.txt: line 16: WIND_COEFFICIENTS needs the WIND line"},
      {"LIFT 3.0E6\n", "LIFT 3.0E6\nCURRENT_LINEAR 0 1 0 0 0 0 0\n",
       "buoy.txt: line 16: CURRENT_LINEAR needs the CURRENT lines"},
      {"BODY BODY1\n",
       "SEA 4.0 9.0 0.5\nBODY BODY1\nDRIFT_DIRECTIONS 0 0.7853982 1.5707963 2.3561945 3.1415927 "
       "3.9269908 4.712389 5.4977871 6.2831853\nDRIFT_FREQUENCIES 0.2 0.4\nDRIFT 3 1 2 3\n",
       "buoy.txt: line 6: DRIFT takes the freedom and 18 values, 3 are given"},
      {"BODY BODY1\n", "CURRENT 0 1 0\nBODY BODY1\nCURRENT_LINEAR 0 1 0 0 0 0\n",
       "buoy.txt: line 4: CURRENT_LINEAR takes rows of 7 values (direction and six coefficients), "
       "6 values are given"},
  };
  for (const Case& c : cases) {
    // The cases share the checks below, so the expected message is attached to a failure to tell
    // which one it was.
    SCOPED_TRACE(c.message);
    // A new directory per case, so that no ifnini.vekta from another case can disturb the last
    // check.
    TempDir dir("body_file_refusal");
    EXPECT_EQ(bodyfile(dir, replaced(kBuoy, c.from, c.to)), 1);
    // The whole output is compared, not searched: the program must print this single line and
    // nothing else, so a second complaint about the same text would fail too.
    EXPECT_EQ(read_file(dir.path("bodyfile.txt")), "bodyfile: " + std::string(c.message) + "\n");
    // A stream on a file that does not exist is not good, so this shows that a refused description
    // leaves no initial-state file for losteg to pick up.
    EXPECT_FALSE(std::ifstream(dir.path("ifnini.vekta")).good());
  }
}

}  // namespace
}  // namespace tendra::test::body_file_runs_test
