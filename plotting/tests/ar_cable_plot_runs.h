// Test helper: whole runs for the plotting programs' tests: files read and
// written whole, commands run in a test directory, and KAVRIN and LOSTEG on
// the bundled AR cable, each a process of its own, for its static results.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/tests/temp_dir.h"

namespace tendra::test::ar_cable_plot_runs {

// The bytes of the file at `path` (empty when it cannot be read).
inline std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file at `path` made `bytes`.
inline void write_whole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The shell `command` run in `dir`: its exit code (-1 when it did not exit).
inline int run_in(const TempDir& dir, const std::string& command) {
  const int status = std::system(("cd '" + dir.dir().string() + "' && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// KAVRIN and LOSTEG in `dir` on the bundled AR cable: ar.db, ar_sys.db,
// ar_dump.db and the static results file ar_sta.ffi (prints ar.prt and
// ar_sta.prt, terminal output kavrin.out and losteg.out). The first
// non-zero exit code, or 0.
inline int ar_cable_statics(const TempDir& dir) {
  const std::string ex = TENDRA_EXAMPLES_DIR;
  std::ofstream(dir.path("kavrin.names")) << ex << "/ar_cable.inp\nar.prt\nar.db\n";
  std::ofstream(dir.path("losteg.names"))
      << ex << "/ar_cable_static.inp\nar_sta.prt\nar.db\nar_sys.db\nar_dump.db\nar_sta.ffi\n";
  int status = run_in(dir, "'" TENDRA_KAVRIN_EXE "' < kavrin.names > kavrin.out 2>&1");
  if (status == 0) status = run_in(dir, "'" TENDRA_LOSTEG_EXE "' < losteg.names > losteg.out 2>&1");
  return status;
}

}  // namespace tendra::test::ar_cable_plot_runs
