// Test helper: the model database that kavrin writes from the bundled
// example (made once per test program), and runs of the losteg executable in
// a process of its own, in a private directory, with its six file names on
// standard input and chosen environment variables.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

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

#include "base/tests/temp_dir.h"

namespace tendra::test {

inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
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
    const std::string command =
        "cd '" + dir_.dir().string() + "' && printf '%s\\n' '" + std::string(TENDRA_EXAMPLES_DIR) +
        "/catenary_riser.inp' kavrin.prt model.db | '" TENDRA_KAVRIN_EXE "' > terminal.txt 2>&1";
    exit_ = exit_code_of(std::system(command.c_str()));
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
    std::ofstream(dir_.path("names.txt"))
        << "job.inp\njob.prt\njob.db\njob_sys.db\njob_dump.db\njob_sta.ffi\n";
    if (prepare) prepare(dir_);
    std::string settings = "env -u TENDRA_LOSTEG_MEM -u TENDRA_MAXSTA_IFNSTA";
    for (const std::string& e : env) settings += " '" + e + "'";
    const std::string command = "cd '" + dir_.dir().string() + "' && " + settings + " '" +
                                TENDRA_LOSTEG_EXE "' < names.txt > terminal.txt 2>&1";
    exit_code_ = exit_code_of(std::system(command.c_str()));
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

// True when `line` is one of `lines`.
inline bool has_line(const std::vector<std::string>& lines, std::string_view line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

}  // namespace tendra::test
