// Test helper: a whole static job on a body-file description, in a
// directory of its own: bodyfile writes the coupling files from the text,
// then kavrin and losteg run, each a process of its own.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test {

// One load step of everything of the coupled job ARBODY in calm water.
inline const std::string kDescribedBodiesStatic =
    "LOSG CONTROL INFORMATION\ncoupled bodies\nstatic run\nof ARBODY\n**** 3.6\n"
    "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nCALM\n"
    "STATIC CONDITION INPUT\n0 1 1.0 1 1\nCOMPUTATIONAL PROCEDURE\nFEM\n"
    "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n1 50 1.0E-5\nVOLU\nDISP\nFLOA\nEND\n";

// bodyfile on `description`, kavrin on the static fixture `model` and
// losteg on `statics`, in a directory tagged `tag`; each step runs only
// when the one before it exited 0.
class DescribedBodiesRun {
 public:
  DescribedBodiesRun(std::string_view tag, const std::string& description,
                     const std::string& model, const std::string& statics = kDescribedBodiesStatic)
      : dir_(tag) {
    std::ofstream(dir_.path("bodies.txt"), std::ios::binary) << description;
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << static_fixture(model);
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    const std::string command =
        "cd '" + dir_.dir().string() +
        "' && '" TENDRA_BODYFILE_EXE
        "' bodies.txt ifnini.vekta ifnpre.vekta ifntsf.ffi > bodyfile.txt 2>&1";
    exit_ = exit_code_of(std::system(command.c_str()));
    if (exit_ == 0)
      exit_ = run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                          "kavrin.txt");
    if (exit_ == 0) {
      exit_ = run_program(
          dir_, TENDRA_LOSTEG_EXE,
          {"static.inp", "job.prt", "model.db", "sys.db", "dump.db", "sta.ffi", "ifnini.vekta"},
          "terminal.txt");
    }
  }
  // The exit code of the first step that failed, or 0.
  int exit_code() const { return exit_; }
  // What the three programs said, for failure messages.
  std::string report() const {
    return read_file(dir_.path("bodyfile.txt")) + read_file(dir_.path("kavrin.prt")) +
           read_file(dir_.path("terminal.txt")) + read_file(dir_.path("job.prt"));
  }
  // The lines of losteg's print.
  std::vector<std::string> print_lines() const { return lines_of(read_file(dir_.path("job.prt"))); }
  // Coordinate `k` (0 x, 1 y, 2 z) of node `node` at the last load step.
  double coordinate(int node, int k) const {
    return final_static_state(dir_.path("sta.ffi"))
        .coordinates.at(static_cast<std::size_t>(3 * (node - 1) + k));
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

}  // namespace tendra::test
