// Test helper: whole jobs on the taut bar across a uniform current of the
// fixture taut_bar_in_current.inp (kavrin, losteg and murval, each a process
// of its own): its statics, then a nonlinear run in calm that holds it
// where the statics left it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// The dynamic tests' fixture file `leaf` (dynamic_module/tests/fixtures/).
inline std::string taut_bar_fixture(std::string_view leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

// The nonlinear run of four periods of 100 steps in calm, mass-proportional
// damping 0.5, its second title line `title` and its model identifier `id`.
inline std::string taut_bar_calm_run(std::string_view title, std::string_view id) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut bar in current\n" << title << "\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   " << id << "\n"
     << "REGULAR WAVE ANALYSIS\n  4  100  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  10.0\n"
     << "  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// `model` as model.inp and the fixture's static input as static.inp in
// `dir`, and kavrin and losteg run there (prints kavrin.prt, losteg.prt):
// the first non-zero exit code, or 0.
inline int taut_bar_statics(const TempDir& dir, const std::string& model) {
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model;
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << taut_bar_fixture("taut_bar_in_current_static.inp");
  return murval_run_statics(dir);
}

// taut_bar_calm_run(title, id) as job.inp in `dir` after
// taut_bar_statics, and murval run on it (print job.prt, dump job_dmp.db):
// murval's exit code.
inline int taut_bar_calm_murval(const TempDir& dir, std::string_view title, std::string_view id) {
  std::ofstream(dir.path("job.inp"), std::ios::binary) << taut_bar_calm_run(title, id);
  return murval_run_named(dir, "job");
}

}  // namespace tendra::test
