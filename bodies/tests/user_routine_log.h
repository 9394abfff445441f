// Test helper for the Fortran user routine library
// (bodies/tests/user_libs/fortran_user_routines.f90, whose path the tests
// get as TENDRA_TEST_FORTRAN_USER_LIB): points the library's log at a file
// of its own for the helper's lifetime, reads the calls back, and makes the
// routines return a chosen IERR. The environment is restored at the end.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"

namespace tendra::test {

// One argument as the routine logged it: integers, reals (singles and
// doubles, both read into doubles) or 120-character texts.
struct LoggedArgument {
  char kind = ' ';  // I, R, D or T
  std::vector<long long> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
};

struct LoggedCall {
  std::string routine;
  int count = 0;                       // the number of arguments the routine takes
  std::map<int, LoggedArgument> args;  // by argument number from 1

  const LoggedArgument& arg(int n) const {
    static const LoggedArgument none;
    const auto it = args.find(n);
    return it == args.end() ? none : it->second;
  }
  long long int_arg(int n, std::size_t i = 0) const {
    const LoggedArgument& a = arg(n);
    return i < a.ints.size() ? a.ints[i] : -999999;
  }
  double real_arg(int n, std::size_t i = 0) const {
    const LoggedArgument& a = arg(n);
    return i < a.reals.size() ? a.reals[i] : -999999.0;
  }
  // A single-precision argument's values as the routine had them.
  std::vector<float> singles(int n) const {
    const LoggedArgument& a = arg(n);
    return std::vector<float>(a.reals.begin(), a.reals.end());
  }
};

class UserRoutineLog {
 public:
  UserRoutineLog() : dir_("user_routine_log"), path_(dir_.path("calls.txt")) {
    ::setenv("TENDRA_USER_ROUTINE_LOG", path_.c_str(), 1);
    ::unsetenv("TENDRA_USER_ROUTINE_IERR");
  }
  ~UserRoutineLog() {
    ::unsetenv("TENDRA_USER_ROUTINE_LOG");
    ::unsetenv("TENDRA_USER_ROUTINE_IERR");
  }
  UserRoutineLog(const UserRoutineLog&) = delete;
  UserRoutineLog& operator=(const UserRoutineLog&) = delete;

  // The routines return IERR from now on.
  void fail_with(int ierr) const {
    ::setenv("TENDRA_USER_ROUTINE_IERR", std::to_string(ierr).c_str(), 1);
  }
  const std::string& path() const { return path_; }

  // Every call logged so far, in order.
  std::vector<LoggedCall> calls() const {
    std::vector<LoggedCall> out;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string routine;
      int n = 0;
      char kind = ' ';
      if (!(s >> routine >> n >> kind)) continue;
      if (n == 0) {
        out.push_back({routine, 0, {}});
        s >> out.back().count;
        continue;
      }
      if (out.empty()) continue;
      LoggedArgument a;
      a.kind = kind;
      if (kind == 'T') {
        // Each text is 120 characters between bars, after one blank.
        for (std::size_t p = line.find('|'); p != std::string::npos && p + 121 < line.size() + 1;
             p = line.find('|', p + 122)) {
          a.texts.push_back(line.substr(p + 1, 120));
        }
      } else if (kind == 'I') {
        long long v = 0;
        while (s >> v) a.ints.push_back(v);
      } else {
        // strtod, which also takes values below the normal range.
        std::string token;
        while (s >> token) a.reals.push_back(std::strtod(token.c_str(), nullptr));
      }
      out.back().args[n] = a;
    }
    return out;
  }

 private:
  TempDir dir_;
  std::string path_;
};

}  // namespace tendra::test
