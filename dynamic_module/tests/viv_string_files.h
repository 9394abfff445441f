// Test helper: the taut string of 20 elements on a motionless vessel through
// kavrin and losteg, with a VIV result file of one response frequency
// written for its model, and murval runs with VIV loads from copies of
// those files (the VIV result file changed first where a test damages it).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "base/fortran_format.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/viv_result_file.h"

namespace tendra::test {

inline constexpr int kVivStringElements = 20, kVivStringMid = kVivStringElements / 2 + 1;
// The response frequency on the VIV result file, rad/s.
inline constexpr double kVivStringOmega = 0.02;

// The words of a VIV result file: its key (record 1), the entry of key n in
// its table (word 1 the first record, 2 the count) and word w of key n.
struct VivFileWords : MurvalDatabaseWords {
  using MurvalDatabaseWords::MurvalDatabaseWords;
  std::int32_t& key(int k) { return word(k); }
  std::int32_t& entry(int n, int w) {
    return word((std::int64_t{key(3)} - 1) * 128 + 2 * (n - 1) + w);
  }
  std::int32_t& value(int n, int w) { return word((std::int64_t{entry(n, 1)} - 1) * 128 + w); }
};

// The taut string's model database and system file in a directory named
// after `dir`, with viv.ffi beside them: a load of 0.5 on the mid node's
// transverse equation (global Y); its response is (re, im) of `response`
// with word 18 of the control record 1, or without `response` the load
// vector again.
class VivStringFiles {
 public:
  explicit VivStringFiles(const std::string& dir,
                          std::optional<std::pair<double, double>> response = std::nullopt)
      : dir_(dir) {
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << murval_string_on_vessel(kVivStringElements);
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/taut_string_static.inp");
    statics_ = murval_run_statics(dir_);
    if (statics_ != 0) return;
    const std::vector<std::int32_t> mpar = murval_system_array(path("sys.db"), 16);
    const std::vector<std::int32_t> madof = murval_system_array(path("sys.db"), 20);
    const std::vector<std::int32_t> meqn = murval_system_array(path("sys.db"), 24);
    const int nnod = mpar[0], nel = mpar[1], nsky = mpar[11];
    neq_ = mpar[10];
    VivResultContent c;
    c.vivctl[0] = nnod, c.vivctl[1] = nel, c.vivctl[9] = 2, c.vivctl[17] = response ? 1 : 0;
    c.freq = {static_cast<float>(kVivStringOmega)};
    c.values = {0.1F};
    c.modes = {std::vector<double>(static_cast<std::size_t>(nnod), 0.0)};
    std::vector<double> load(2 * static_cast<std::size_t>(neq_), 0.0);
    std::vector<double> vector = load;
    const int e =
        meqn[static_cast<std::size_t>(madof[static_cast<std::size_t>(kVivStringMid - 1)])];
    if (e > 0) {
      load[2 * static_cast<std::size_t>(e - 1)] = 0.5;
      vector[2 * static_cast<std::size_t>(e - 1)] = response ? response->first : 0.5;
      vector[2 * static_cast<std::size_t>(e - 1) + 1] = response ? response->second : 0.0;
    }
    c.loads = {load};
    c.responses = {vector};
    c.damping = {std::vector<double>(static_cast<std::size_t>(nsky), 0.0)};
    c.added_mass = {std::vector<double>(static_cast<std::size_t>(nel), 1.0)};
    write_viv_result_file(path("viv.ffi"), c);
  }
  int statics_exit() const { return statics_; }
  int equations() const { return neq_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_;
  int statics_ = -1;
  int neq_ = 0;
};

// The murval input of the string with VIV loads from viv.ffi at the response
// frequency: `periods` periods of it in `steps` steps each, the nonlinear
// time step, the displacements stored; `title` the second title line and
// `extra` cards before END.
inline std::string viv_string_input(const std::string& title, int periods = 2, int steps = 314,
                                    const std::string& extra = "") {
  const double period = 2.0 * std::numbers::pi / kVivStringOmega;
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\n"
     << title << "\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   VIV001\n"
     << "REGULAR WAVE ANALYSIS\n  " << periods << "  " << steps << "  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << Line().F(period, 14, 8).str()
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n"
     << "  4.0  0.5  1.0  0.0  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
     << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
     << "TIME DOMAIN LOADING\nPELT  1  FILE  viv.ffi\nALL  0.0  280495  1.0\n"
     << extra << "END\n";
  return in.str();
}

// Copies of the source's model.db, sys.db and viv.ffi in `dir`, viv.ffi
// changed by `damage`, and job.inp there holding `input`.
inline void viv_string_job(const VivStringFiles& source, const TempDir& dir,
                           const std::function<void(VivFileWords&)>& damage,
                           const std::string& input) {
  for (const std::string_view leaf : {"model.db", "sys.db", "viv.ffi"}) {
    std::filesystem::copy_file(source.path(leaf), dir.path(leaf));
  }
  VivFileWords file(dir.path("viv.ffi"));
  damage(file);
  file.save();
  std::ofstream(dir.path("job.inp"), std::ios::binary) << input;
}

// murval in `dir` on job.inp there (job.prt, job_dyn.ffi, ...; the terminal
// output terminal.txt). The exit code.
inline int viv_string_run(const TempDir& dir) {
  return murval_run_program(dir, TENDRA_MURVAL_EXE,
                            {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                             "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                            "terminal.txt");
}

}  // namespace tendra::test
