// losteg's visualisation export of a coupled run: bodyfile writes the
// initial-condition file of a buoy at the top of a riser from its text, and
// losteg, asked to store the visualisation response, sets the coupled model
// up for the export and records the buoy under the name its floater force
// model gives it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/visualisation_recording.h"

namespace tendra::test::losteg_coupled_visualisation_test {
namespace {

const std::string kStatic =
    "LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n"
    "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nCALM\n"
    "STATIC CONDITION INPUT\n0 1 1.0 1 1\nCOMPUTATIONAL PROCEDURE\nFEM\n"
    "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n1 50 1.0E-5\nVOLU\nDISP\nFLOA\n"
    "STORE VISUALIZATION RESPONSE\nSTORE ALL ALL\nEND\n";

const std::string kBuoy =
    "BODY BODY1\nPOSITION 400.0 0.0 -10.0 0.0 0.0 3.1415927\nMASS 1.5E6\n"
    "INERTIA 8.0E8 0.0 8.0E8 0.0 0.0 1.2E9\nCENTRE_OF_GRAVITY 0.0 0.0 1.0\n"
    "WATERPLANE 1500.0\nRESTORING 8.0E8 8.0E8\nLIFT 3.0E6\nEND\n";

TEST(LostegCoupledVisualisation, TheRecordingNamesTheBodyByItsFloaterForceModel) {
  TempDir dir("losteg_coupled_visualisation");
  std::ofstream(dir.path("buoy.txt"), std::ios::binary) << kBuoy;
  const std::string command = "cd '" + dir.dir().string() + "' && '" TENDRA_BODYFILE_EXE
                              "' buoy.txt ifnini.vekta ifnpre.vekta ifntsf.ffi > bodyfile.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir.path("bodyfile.txt"));
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/coupled_buoy_riser.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << kStatic;
  ASSERT_EQ(run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                        "kavrin.txt"),
            0);
  // The stand-in library's virtual machine needs its own signal handlers
  // and no leak check at the exit under AddressSanitizer.
  ASSERT_EQ(run_program(dir, TENDRA_LOSTEG_EXE,
                        {"static.inp", "vis.prt", "model.db", "sys.db", "dump.db", "sta.ffi",
                         "ifnini.vekta"},
                        "losteg.txt",
                        {"QUENBAR_PATH=" TENDRA_QUENBAR_JAR,
                         "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"}),
            0)
      << read_file(dir.path("vis.prt"));
  EXPECT_EQ(registered_bodies(read_file(dir.path("vis_static_vis.ldat"))),
            std::vector<std::string>{" \"BODY1\""});
}

}  // namespace
}  // namespace tendra::test::losteg_coupled_visualisation_test
