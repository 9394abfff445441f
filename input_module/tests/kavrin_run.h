// Test helper: runs the kavrin executable in a process of its own on an
// input text, in a private directory, with its three file names on standard
// input, and keeps the exit code, the print file and the model database.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"

namespace tendra::test {

class KavrinRun {
 public:
  // Writes `input` as job.inp and runs kavrin with `names` on standard input
  // (by default job.inp, job.prt, job.db).
  explicit KavrinRun(std::string_view input, std::string_view names = "job.inp\njob.prt\njob.db\n")
      : dir_("kavrin") {
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    std::ofstream(dir_.path("names.txt")) << names;
    const std::string command = "cd '" + dir_.dir().string() +
                                "' && '" TENDRA_KAVRIN_EXE "' < names.txt > terminal.txt 2>&1";
    const int status = std::system(command.c_str());
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int exit_code() const { return exit_code_; }
  std::string print_file() const { return read(dir_.path("job.prt")); }
  std::string terminal() const { return read(dir_.path("terminal.txt")); }
  std::string database_path() const { return dir_.path("job.db"); }
  std::uintmax_t database_bytes() const {
    std::error_code ec;
    const auto n = std::filesystem::file_size(database_path(), ec);
    return ec ? 0 : n;
  }

  // The lines of the print file.
  std::vector<std::string> print_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(print_file());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  // Whole, through the stream buffer: a character at a time, the unoptimised
  // test code under the sanitizers takes a second for a database file.
  static std::string read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    return std::move(text).str();
  }

 private:
  TempDir dir_;
  int exit_code_ = -1;
};

// The bundled example input.
inline std::string example_input() {
  return KavrinRun::read(TENDRA_EXAMPLES_DIR "/catenary_riser.inp");
}

}  // namespace tendra::test
