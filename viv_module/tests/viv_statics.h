// Test helper: a job folder with the model database and the system file
// that kavrin and losteg write, each run in a process of its own, for the
// vertical riser example or an edited copy of its inputs, and runs of the
// peltos executable against such a folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/tests/temp_dir.h"

namespace tendra::test::viv_statics {

// Whole, through the stream buffer: a character at a time, the unoptimised
// test code under the sanitizers takes a second for a database file.
inline std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream text;
  text << f.rdbuf();
  return std::move(text).str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

inline std::string example(const std::string& leaf) {
  const std::string dir = TENDRA_EXAMPLES_DIR;
  return read_text(dir + "/" + leaf);
}

// `text` with the first `from` of each pair replaced by its `to`; a `from`
// not found fails the test.
using Edits = std::vector<std::pair<std::string, std::string>>;
inline std::string edited(std::string text, const Edits& edits) {
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// The rows of numbers that follow the first line of `print` containing
// `heading`, `skip` lines below it, up to the first line that is not one.
inline std::vector<std::vector<double>> rows_after(const std::vector<std::string>& print,
                                                   const std::string& heading, std::size_t skip) {
  std::vector<std::vector<double>> rows;
  for (std::size_t k = 0; k < print.size(); ++k) {
    if (print[k].find(heading) == std::string::npos) continue;
    for (std::size_t r = k + skip; r < print.size(); ++r) {
      std::istringstream in(print[r]);
      std::vector<double> row;
      double v = 0.0;
      while (in >> v) row.push_back(v);
      if (row.empty() || !in.eof()) break;
      rows.push_back(row);
    }
    break;
  }
  return rows;
}

// Runs `exe` in `dir` with `names` on standard input; its exit code.
inline int run_program(const TempDir& dir, const std::string& exe,
                       std::initializer_list<std::string> names, const std::string& terminal) {
  std::string list;
  for (const std::string& n : names) list += n + "\\n";
  const std::string command = "cd '" + dir.dir().string() + "' && printf '" + list + "' | '" +
                              exe + "' > '" + terminal + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// kavrin and losteg on the two input texts in a folder of their own.
class Statics {
 public:
  Statics(const std::string& model, const std::string& statics) : dir_("viv_statics") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    kavrin_ = run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                          "kavrin.txt");
    losteg_ = run_program(dir_, TENDRA_LOSTEG_EXE,
                          {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"},
                          "losteg.txt");
  }
  std::string system() const { return dir_.path("sys.db"); }
  // The folder of the model database (model.db) and the system file.
  const TempDir& folder() const { return dir_; }
  bool ran() const { return kavrin_ == 0 && losteg_ == 0; }
  std::string report() const {
    return read_text(dir_.path("kavrin.txt")) + read_text(dir_.path("losteg.txt"));
  }

 private:
  TempDir dir_;
  int kavrin_ = -1, losteg_ = -1;
};

// The vertical riser example, once per test program.
inline const Statics& riser_statics() {
  static const Statics s(example("viv_riser.inp"), example("viv_riser_static.inp"));
  return s;
}

// One peltos run on `input` against the system file `system`: job.prt,
// job.kvx and the VIV result file viv.ffi (or a blank fourth name).
class PeltosJob {
 public:
  PeltosJob(const std::string& input, const std::string& system, bool result_file = true)
      : dir_("viv_job") {
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    exit_ = run_program(dir_, TENDRA_PELTOS_EXE,
                        {"job.inp", dir_.path("job.prt"), system, result_file ? "viv.ffi" : " "},
                        "terminal.txt");
  }
  int exit_code() const { return exit_; }
  std::vector<std::string> print() const { return lines_of(read_text(dir_.path("job.prt"))); }
  std::vector<std::string> kvx() const { return lines_of(read_text(dir_.path("job.kvx"))); }
  std::string path(const std::string& name) const { return dir_.path(name); }
  // A file the run wrote in its directory; empty when there is none.
  std::string file(const std::string& name) const { return read_text(dir_.path(name)); }
  std::string report() const {
    return read_text(dir_.path("terminal.txt")) + read_text(dir_.path("job.prt"));
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

}  // namespace tendra::test::viv_statics
