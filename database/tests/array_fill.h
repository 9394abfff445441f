// Test helper: numbered arrays defined in a work array and filled with given
// values (integers, single or double precision), each definition checked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::test {

class ArrayFill {
 public:
  explicit ArrayFill(WorkArray& wa) : wa_(wa) {}

  // Array n defined with nel integers.
  std::span<std::int32_t> ints(int n, int nel) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, nel, 1, p, 0, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    return wa_.words().subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(nel));
  }
  void set_ints(int n, const std::vector<std::int32_t>& v) {
    std::copy(v.begin(), v.end(), ints(n, static_cast<int>(v.size())).begin());
  }
  void set_reals(int n, const std::vector<float>& v) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, static_cast<int>(v.size()), 1, p, 0, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    for (std::size_t k = 0; k < v.size(); ++k) wa_.real(p + static_cast<int>(k)) = v[k];
  }
  void set_dbles(int n, const std::vector<double>& v) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, static_cast<int>(v.size()), 2, p, 0, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    for (std::size_t k = 0; k < v.size(); ++k) wa_.dble(p + static_cast<int>(k)) = v[k];
  }

 private:
  WorkArray& wa_;
};

}  // namespace tendra::test
