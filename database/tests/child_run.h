// Test helper: runs this test program again in a process of its own, with
// only the tests that `filter` selects and `variable` set to `value` for it,
// so that a file one process wrote is read back by another. The calling
// test fails when the process cannot start or does not end with exit 0.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace tendra {

inline void run_child(const char* variable, const char* value, const std::string& filter) {
  ::setenv(variable, value, 1);
  const std::string option = "--gtest_filter=" + filter;
  std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(option.c_str()),
                             nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
  ::unsetenv(variable);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

}  // namespace tendra
