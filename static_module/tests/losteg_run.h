// Test helper: the model database that kavrin writes from the bundled
// example (made once per test program), runs of the losteg executable in a
// process of its own, in a private directory, with its six file names on
// standard input and chosen environment variables, and whole jobs (kavrin on
// a model text, then losteg on a static input) in a directory of their own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/temp_dir.h"
#include "input_module/tests/job_text.h"

namespace tendra::test {

// Whole, through the stream buffer: a character at a time, the unoptimised
// test code under the sanitizers takes a second for a database file.
inline std::string read_file(const std::string& path) {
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

inline int exit_code_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The static tests' fixture file `name` (static_module/tests/fixtures/).
inline std::string static_fixture(std::string_view name) {
  std::string path = TENDRA_STATIC_FIXTURE_DIR "/";
  path += name;
  return read_file(path);
}

// The bundled example file `leaf`.
inline std::string bundled_example(std::string_view leaf) {
  std::string path = TENDRA_EXAMPLES_DIR "/";
  path += leaf;
  return read_file(path);
}

// `text` with the first `from` replaced by `to`; a missing `from` fails the
// test.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
  return replace(std::move(text), from, to);
}

// Runs the program `exe` in `dir` with `names` on standard input, one a
// line, and its terminal output in the file `terminal`. Both LOSTEG
// variables are unset, then the settings `env` ("NAME=value") made. Returns
// the program's exit code (-1 when it did not exit).
inline int run_program(const TempDir& dir, std::string_view exe,
                       const std::vector<std::string>& names, std::string_view terminal,
                       const std::vector<std::string>& env = {}) {
  std::string command = "cd '" + dir.dir().string() + "' && printf '%s\\n'";
  for (const std::string& n : names) command += " '" + n + "'";
  command += " | env -u TENDRA_LOSTEG_MEM -u TENDRA_MAXSTA_IFNSTA";
  for (const std::string& e : env) command += " '" + e + "'";
  command += " '" + std::string(exe) + "' > '" + std::string(terminal) + "' 2>&1";
  return exit_code_of(std::system(command.c_str()));
}

// The bundled KAVRIN example's model database, written once.
class ExampleDatabase {
 public:
  static const ExampleDatabase& get() {
    static const ExampleDatabase db;
    return db;
  }
  const std::string& path() const { return path_; }
  int kavrin_exit() const { return exit_; }

 private:
  ExampleDatabase() : dir_("losteg_model") {
    path_ = dir_.path("model.db");
    exit_ = run_program(
        dir_, TENDRA_KAVRIN_EXE,
        {TENDRA_EXAMPLES_DIR "/catenary_riser.inp", "kavrin.prt", "model.db"},
        "terminal.txt");
  }
  TempDir dir_;
  std::string path_;
  int exit_ = -1;
};

class LostegRun {
 public:
  // Writes `input` as job.inp and runs losteg with the environment settings
  // `env` ("NAME=value"; both LOSTEG variables are unset otherwise). Files:
  // job.inp, job.prt, job.db (a copy of the example's model database),
  // job_sys.db, job_dump.db, job_sta.ffi; `prepare` may write files into the
  // directory first.
  explicit LostegRun(std::string_view input, std::vector<std::string> env = {},
                     const std::function<void(const TempDir&)>& prepare = {})
      : dir_("losteg") {
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    std::filesystem::copy_file(ExampleDatabase::get().path(), dir_.path("job.db"));
    if (prepare) prepare(dir_);
    exit_code_ = run_program(
        dir_, TENDRA_LOSTEG_EXE,
        {"job.inp", "job.prt", "job.db", "job_sys.db", "job_dump.db", "job_sta.ffi"},
        "terminal.txt", env);
  }

  int exit_code() const { return exit_code_; }
  std::string print_file() const { return read_file(dir_.path("job.prt")); }
  std::vector<std::string> print_lines() const { return lines_of(print_file()); }
  std::string terminal() const { return read_file(dir_.path("terminal.txt")); }
  std::vector<std::string> terminal_lines() const { return lines_of(terminal()); }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_;
  int exit_code_ = -1;
};

// Files written into a job's directory before its programs run: name, text.
using JobFiles = std::vector<std::pair<std::string, std::string>>;

// One job in a directory of its own: kavrin on the model text (model.inp,
// kavrin.prt, model.db; terminal kavrin.txt), then, when kavrin succeeded,
// losteg on the static input (static.inp, the print file, model.db, sys.db,
// dump.db, sta.ffi; terminal terminal.txt), both LOSTEG variables unset.
// Before kavrin runs, `files` are written beside the inputs and `prepare`
// may put more into the directory. The print file's name names the
// key-results and side files too; `env` ("NAME=value") is set for losteg.
// The exit code is kavrin's when it failed, losteg's otherwise.
class ProgramJob {
 public:
  ProgramJob(const std::string& model, const std::string& statics, const JobFiles& files = {},
             const std::function<void(const TempDir&)>& prepare = {},
             std::string print_file = "job.prt", const std::vector<std::string>& env = {})
      : print_(std::move(print_file)), key_results_(key_results_of(print_)) {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    for (const auto& [name, text] : files) std::ofstream(dir_.path(name), std::ios::binary) << text;
    if (prepare) prepare(dir_);
    exit_ = run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                        "kavrin.txt");
    if (exit_ == 0) {
      exit_ = run_program(dir_, TENDRA_LOSTEG_EXE,
                          {"static.inp", print_, "model.db", "sys.db", "dump.db", "sta.ffi"},
                          "terminal.txt", env);
    }
  }
  ProgramJob(const ProgramJob&) = delete;
  ProgramJob& operator=(const ProgramJob&) = delete;

  // A restart run of losteg in the job's directory on the static input
  // `statics` (restart.inp), with the environment settings `env`: print file
  // restart.prt, terminal restart.txt; the model database, system file, dump
  // and static results file are the job's. The key results read from here
  // on are the restart's. Returns its exit code.
  int restart(const std::string& statics, const std::vector<std::string>& env = {}) {
    std::ofstream(dir_.path("restart.inp"), std::ios::binary) << statics;
    key_results_ = key_results_of("restart.prt");
    return run_program(dir_, TENDRA_LOSTEG_EXE,
                       {"restart.inp", "restart.prt", "model.db", "sys.db", "dump.db", "sta.ffi"},
                       "restart.txt", env);
  }

  int exit_code() const { return exit_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::string text(std::string_view leaf) const { return read_file(dir_.path(leaf)); }
  // losteg's print file of the job (not of a restart).
  std::string print_file() const { return text(print_); }
  std::vector<std::string> print_lines() const { return lines_of(print_file()); }
  std::vector<std::string> terminal_lines() const { return lines_of(text("terminal.txt")); }
  // What to show when the job failed: both terminals and the print file.
  std::string report() const { return text("kavrin.txt") + text("terminal.txt") + print_file(); }

  // Column `c` (1 or 2) of the key-results block `title` of line `line` and
  // step `s`, from the last run's key-results file; an absent block fails
  // the test.
  std::vector<double> column(std::string_view title, int s, int c, int line = 1) const {
    char step[16];
    std::snprintf(step, sizeof step, "%5d", s);
    const std::string head = "MATRIX    " + std::string(title) + ", line" +
                             Line().I(line, 4).str() + " / step" + step;
    std::vector<double> values;
    bool inside = false;
    for (const std::string& l : lines_of(text(key_results_))) {
      if (l.rfind("MATRIX", 0) == 0) {
        inside = l == head;
        continue;
      }
      if (!inside || l.size() < 12 || (l.rfind("VALUES", 0) != 0 && l[0] != ' ')) continue;
      double x = 0.0, y = 0.0;
      if (std::sscanf(l.c_str() + 6, "%lf %lf", &x, &y) == 2) values.push_back(c == 1 ? x : y);
    }
    EXPECT_FALSE(values.empty()) << head;
    return values;
  }

 private:
  // The key-results file that goes with the print file `print`.
  static std::string key_results_of(std::string_view print) {
    return std::string(print.substr(0, print.rfind('.'))) + ".kvx";
  }

  TempDir dir_{"program_job"};
  std::string print_;
  std::string key_results_;
  int exit_ = -1;
};

// True when `line` is one of `lines`.
inline bool has_line(const std::vector<std::string>& lines, std::string_view line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

}  // namespace tendra::test
