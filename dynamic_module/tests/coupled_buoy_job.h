// Test helper: whole jobs of the buoy at the top of the coupled riser
// fixture (static_module/tests/fixtures/coupled_buoy_riser.inp), the
// coupled job ARBODY: its static and dynamic inputs, bodyfile on a body
// description and kavrin on the fixture, each a process of its own.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// One load step of everything of the job ARBODY in calm water.
inline const std::string kCoupledBuoyStatic =
    "LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n"
    "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nCALM\n"
    "STATIC CONDITION INPUT\n0 1 1.0 1 1\nCOMPUTATIONAL PROCEDURE\nFEM\n"
    "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n1 50 1.0E-5\nVOLU\nDISP\nFLOA\nEND\n";

// The bundled irregular riser analysis made the job ARBODY in calm water,
// without start-up ramp or Rayleigh damping, its line of duration, step and
// file use `time_line`; with `store_displacements` it stores the
// displacements of every node.
inline std::string coupled_buoy_dynamic_input(const std::string& time_line,
                                              bool store_displacements) {
  MurvalEdits edits = {{"CATRIS", "ARBODY"},
                       {"STORM ", "CALM  "},
                       {"  1      300.0  0.1   NEW    NEW    NONE", time_line}};
  if (store_displacements) {
    edits.push_back({"  2                   1                    0 ",
                     "  2                   1                    1 "});
  }
  edits.push_back({"  4.0     0.5    1.0    0.0  0.001", "  4.0     0.5    1.0    0.0  0.0"});
  edits.push_back({"0.01       10.0      0", "0.01       0.0       0"});
  if (store_displacements)
    edits.push_back({"\nEND\n", "\nDISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\nEND\n"});
  return murval_edited(
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_irregular.inp"), edits);
}

// bodyfile in `dir` on the description `text` (written to <stem>.txt) into
// the coupling files <stem>_ini.vekta, <stem>_pre.vekta and <stem>_tsf.ffi,
// its terminal output in <stem>_bodyfile.txt. Its exit code (-1 when it did
// not exit).
inline int coupled_buoy_bodyfile(const TempDir& dir, const std::string& text,
                                 const std::string& stem) {
  std::ofstream(dir.path(stem + ".txt"), std::ios::binary) << text;
  const std::string command = "cd '" + dir.dir().string() + "' && '" TENDRA_BODYFILE_EXE "' " +
                              stem + ".txt " + stem + "_ini.vekta " + stem + "_pre.vekta " + stem +
                              "_tsf.ffi > " + stem + "_bodyfile.txt 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The fixture as model.inp, kCoupledBuoyStatic as static.inp and `dynamic`
// as job.inp written in `dir`, and kavrin run there on the model into
// model.db (print kavrin.prt, terminal kavrin.txt): kavrin's exit code.
inline int coupled_buoy_kavrin(const TempDir& dir, const std::string& dynamic) {
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/coupled_buoy_riser.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << kCoupledBuoyStatic;
  std::ofstream(dir.path("job.inp"), std::ios::binary) << dynamic;
  return murval_run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                            "kavrin.txt");
}

}  // namespace tendra::test
