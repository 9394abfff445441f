// Test helper: whole runs on the chain of the benchmark (bench/chain/), a
// mooring chain in 200 m of water: its files and its statics, kavrin and
// losteg each a process of its own.
#pragma once

#include <string>
#include <string_view>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// The path of the benchmark chain's file `leaf`.
inline std::string chain_case(std::string_view leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/../../bench/chain/").append(leaf);
  return path;
}

// kavrin on chain_wd0200.inp and losteg on chain_wd0200_static.inp in
// `dir`: model.db, sys.db, dump.db and sta.ffi there (prints kavrin.prt and
// losteg.prt). The first non-zero exit code, or 0.
inline int chain_statics(const TempDir& dir) {
  const int kavrin = murval_run_program(
      dir, TENDRA_KAVRIN_EXE, {chain_case("chain_wd0200.inp"), "kavrin.prt", "model.db"},
      "kavrin.txt");
  if (kavrin != 0) return kavrin;
  return murval_run_program(dir, TENDRA_LOSTEG_EXE,
                            {chain_case("chain_wd0200_static.inp"), "losteg.prt", "model.db",
                             "sys.db", "dump.db", "sta.ffi"},
                            "losteg.txt");
}

}  // namespace tendra::test
