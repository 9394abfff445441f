// Test helper: a dynamic result file started on its unit as a run starts
// it (a table of `table` arrays, `names` identifiers, the key record), with
// readers of its arrays; empty when an array was never written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/result_files.h"
#include "database/tests/dms_test_support.h"

namespace tendra::test {

class NewResultFile {
 public:
  NewResultFile(int unit, int table, int names, int print)
      : file(unit, "ifndyn"), key(10, 0), mfp(2 * static_cast<std::size_t>(table), 0),
        unit_(unit), print_(print) {
    key[1] = table;
    key[4] = names;
    const std::vector<std::string> ids(static_cast<std::size_t>(names), "NAME  ");
    int ierr = 0;
    PUTKAR(unit, key, ids, mfp, 4, ierr);
    EXPECT_EQ(ierr, 0);
  }

  std::vector<std::int32_t> ints(int n) const {
    std::vector<std::int32_t> a(length(n));
    if (a.empty()) return a;
    int ierr = 0;
    GETIAR(unit_, mfp, a, n, print_, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return a;
  }
  std::vector<float> reals(int n) const {
    std::vector<float> a(length(n));
    if (a.empty()) return a;
    int ierr = 0;
    GETRAR(unit_, mfp, a, n, 1, print_, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return a;
  }

  DaFile file;
  std::vector<std::int32_t> key, mfp;

 private:
  std::size_t length(int n) const {
    const std::size_t k = 2 * static_cast<std::size_t>(n - 1);
    return mfp[k] > 0 ? static_cast<std::size_t>(mfp[k + 1]) : 0;
  }
  int unit_, print_;
};

}  // namespace tendra::test
